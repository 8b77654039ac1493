#pragma once
// The lip-sync object as the hierarchy's build pass sees it: comment actions that speak through it hand it
// their text name, and it prepares its mouth shapes from that name's ".liptext" and ".lipbcha" data. The
// playback itself comes with the lip-sync widgets.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CLipsync : public CHierarchyObject
{
    TV_RTTI_CLASS(CLipsync, CHierarchyObject)

public:
    // Does nothing for an empty name.
    virtual void PrepareLipsync(const std::string& textName);
    const std::string& GetPreparedName() const { return m_PreparedName; }

private:
    std::string m_PreparedName;
};

// What the lip-sync comment actions ("CInvokeLipsyncCommentAction", "CInvokeLipsyncMajorCommentAction")
// offer the build pass: the lip-sync object they speak through and the text they speak.
class ILipsyncCommentAction
{
public:
    virtual ~ILipsyncCommentAction() = default;
    virtual std::shared_ptr<CLipsync> GetLipsync() const = 0;
    virtual std::string GetTextName() const = 0;
};
} // namespace Tovra

#pragma once
// Named text styles for comments: a font and a colour, kept in the project file as one table node that
// registers itself as the game's preset table when the project initialises it.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CCommentPreset : public CHierarchyObject
{
    TV_RTTI_CLASS(CCommentPreset, CHierarchyObject)

public:
    const std::string& GetPresetName() const { return m_PresetName; }
    // Empty: the preset names no font.
    const std::string& GetFontName() const { return m_FontName; }
    const color& GetFontColor() const { return m_FontColor; }
    // A colour of all zeros stands for none: the comment keeps its own.
    bool HasFontColor() const
    {
        return m_FontColor.r != 0.0f || m_FontColor.g != 0.0f || m_FontColor.b != 0.0f || m_FontColor.a != 0.0f;
    }
    void SetPreset(const std::string& name, const std::string& font, const color& fontColor)
    {
        m_PresetName = name;
        m_FontName = font;
        m_FontColor = fontColor;
    }

private:
    std::string m_PresetName;
    std::string m_FontName;
    color m_FontColor{0.0f, 0.0f, 0.0f, 0.0f};
};

class CProject_CommentPresets : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_CommentPresets, CHierarchyObject)

public:
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;

    // The first preset of that name (exact case) in the registered table; empty without a table or match.
    static std::shared_ptr<CCommentPreset> FindCommentPreset(const std::string& name);
    static std::shared_ptr<CCommentPreset> FindPreset(const std::string& name) { return FindCommentPreset(name); }
};
} // namespace Tovra

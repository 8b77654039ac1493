#pragma once
// The travel map as the back key sees it: found in a hierarchy, open or closed. Its locations, travel and
// fast-forward steps come with the travel-map subsystem.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CHierarchy;

class CGameMap : public CWidget
{
    TV_RTTI_CLASS(CGameMap, CWidget)

public:
    static std::shared_ptr<CGameMap> FindInHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    bool IsOpen() const { return m_Open; }
    void Open();
    void Close();

private:
    bool m_Open = false;
};
} // namespace Tovra

#pragma once
// The settings nodes of a project file: project-wide options not tied to one scene.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CProject_Settings : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_Settings, CHierarchyObject)
};

class CProject_PortingSettings : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_PortingSettings, CHierarchyObject)

public:
    // A loaded porting-settings node is always empty.
    void OnLoad() override;
};

class CPlatformGroupBinding : public CHierarchyObject
{
    TV_RTTI_CLASS(CPlatformGroupBinding, CHierarchyObject)
};

class CProject_TapSettings : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_TapSettings, CHierarchyObject)

public:
    void OnLoad() override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath,
                          const std::string& text) override;

    bool m_TapInMenu = false;
    bool m_TapInGame = true;
    bool m_MissTapInMenu = false;
    bool m_MissTapInGame = true;
    bool m_MissTapInHO = true;
    bool m_HighlightSwitchersOnMissTap = true;
    int32_t m_HighlightSwitchersOnMissTapCount = 10;
    bool m_EnableTouchEffectsOnSwitchers = true;
    float m_MinimalHOItemSizeInCm = 1.0f;
};
} // namespace Tovra

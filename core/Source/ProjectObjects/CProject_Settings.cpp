/*
 * Registers the settings node types of a project with the reflection system and gives two of them
 * work to do on load. Porting settings drop their children, while tap settings hand themselves to
 * the CProject at the root of their hierarchy, which then gives them out through GetTapSettings.
 * Only the tap settings have reflected fields.
 */
#include "core/Source/ProjectObjects/CProject_Settings.h"

#include <cstdlib>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_Settings, 2)
TV_RTTI_IMPLEMENT(CProject_TapSettings, 2)
TV_RTTI_IMPLEMENT(CProject_PortingSettings, 10)
TV_RTTI_IMPLEMENT(CPlatformGroupBinding, 10)

bool CProject_Settings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CPlatformGroupBinding::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CProject_PortingSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CProject_PortingSettings::OnLoad()
{
    CHierarchyObject::OnLoad();
    CHierarchy* hierarchy = GetHierarchyPtr();
    // The count is read again on each pass and child 0 is taken, so no index goes stale as the
    // list shrinks.
    while (GetChildCount() > 0)
    {
        std::shared_ptr<CHierarchyObject> child = GetChild(0);
        // Without a hierarchy to destroy the child, or with an empty slot, the entry is only
        // removed from the list.
        if (hierarchy != nullptr && child)
            hierarchy->DestroyObject(child);
        else
            RemChild(0);
    }
}

void CProject_TapSettings::OnLoad()
{
    CHierarchyObject::OnLoad();
    CHierarchy* hierarchy = GetHierarchyPtr();
    CHierarchyObject* root = hierarchy ? hierarchy->GetRootPtr() : nullptr;
    // The type name must match exactly, so a root of a derived class is passed over. The project
    // keeps a weak reference and refuses a second node while the first is alive.
    if (root != nullptr && root->GetTypeInfo()->GetName() == "CProject")
        root->GetSelfAs<CProject>()->RegisterTapSettings(GetSelfAs<CProject_TapSettings>());
}

bool CProject_TapSettings::LoadMissingField(const std::string& name, const std::string& groupPath,
                                            const std::string& text)
{
    // This name is not among the registered fields; a file giving it "5" sets the highlight count
    // to 5.
    if (name == "Miss Tap Count In Game")
    {
        // Text that does not start with a number gives 0, not the default of 10.
        m_HighlightSwitchersOnMissTapCount = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
        return true;
    }
    return CHierarchyObject::LoadMissingField(name, groupPath, text);
}

bool CProject_TapSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tap In Menu", &CProject_TapSettings::m_TapInMenu));
    type->AddField(CreateField("", "Tap In Game", &CProject_TapSettings::m_TapInGame));
    type->AddField(CreateField("", "Miss Tap In Menu", &CProject_TapSettings::m_MissTapInMenu));
    type->AddField(CreateField("", "Miss Tap In Game", &CProject_TapSettings::m_MissTapInGame));
    type->AddField(CreateField("", "Miss Tap In HO", &CProject_TapSettings::m_MissTapInHO));
    type->AddField(CreateField("", "Highlight Switchers On Miss Tap",
                               &CProject_TapSettings::m_HighlightSwitchersOnMissTap));
    type->AddField(CreateField("", "Highlight Switchers On Miss Tap Count",
                               &CProject_TapSettings::m_HighlightSwitchersOnMissTapCount));
    type->AddField(CreateField("", "Enable Touch Effects On Switchers",
                               &CProject_TapSettings::m_EnableTouchEffectsOnSwitchers));
    type->AddField(
        CreateField("", "Minimal HOItem size in cm", &CProject_TapSettings::m_MinimalHOItemSizeInCm));
    return true;
}
} // namespace Tovra

/*
 * Shows one collectible through the inherited achievement panel. Choosing a "Collectible" in the
 * editor copies its id into the inherited "Achievement", so the base code presents the same
 * object. On entering a location the panel looks at the collectible's completed and seen flags to
 * decide whether "OnFirstShow" runs.
 */
#include "core/Source/GameObjects/Achievements/CCollectibleItemPanel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Achievements/CCollectible.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCollectibleItemPanel, 0)

namespace
{
// Used for the registration and for the comparison in OnPropertyChange, which must agree or
// "Achievement" would stop following the choice.
constexpr const char* kCollectibleField = "Collectible";
constexpr const char* kInheritedProperties[] = {"Achievement",         "Progress Bar",
                                                "Progress Max Value",  "Progress Label",
                                                "Was Posted Icon",     "Progress Visualizations",
                                                "Progressive Visualization"};
} // namespace

bool CCollectibleItemPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", kCollectibleField, &CCollectibleItemPanel::m_Collectible)) |
        FieldDescription("Select a Collectible object to be presented by this object.");
    type->AddField(SetFieldFlags(CreateField("Events", "OnFirstShow"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("This event will be invokend during first visit to this location after collecting "
                         "connected collectible.");
    return true;
}

// Locks the listed properties against editing without changing their values; a name that isn't
// found is skipped.
void CCollectibleItemPanel::ConfigureProperties()
{
    for (const char* name : kInheritedProperties)
    {
        if (std::shared_ptr<IProperty> property = FindProperty(name, ""))
            property->SetReadOnly(true);
    }
}

void CCollectibleItemPanel::EnterLocation()
{
    CAchievementItemPanel::EnterLocation();
    // Empty when no collectible is chosen or it no longer exists. An entry before completion
    // leaves the seen flag alone, so the first entry after completion still fires.
    std::shared_ptr<CCollectible> collectible = m_Collectible.lock();
    // The flag belongs to the collectible: of several panels showing it, only the first one entered fires.
    if (!collectible || !collectible->IsCompleted() || collectible->IsAlreadySeen())
        return;
    FireActions("OnFirstShow");
    collectible->SetAlreadySeen(true);
}

void CCollectibleItemPanel::OnCreate(bool loading)
{
    CAchievementItemPanel::OnCreate(loading);
    if (!loading)
        ConfigureProperties();
}

// Repeats the locking for a loaded panel, since OnCreate leaves it out while loading.
void CCollectibleItemPanel::OnLoad()
{
    CAchievementItemPanel::OnLoad();
    ConfigureProperties();
}

void CCollectibleItemPanel::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr || field->GetName() != kCollectibleField)
        return;
    // Written through the property rather than the member, so the change is handled like an edit
    // of "Achievement" itself.
    if (std::shared_ptr<IProperty> achievement = FindProperty("Achievement", ""))
        achievement->SetValue(m_Collectible.GetId());
}

void CCollectibleItemPanel::OnVisibilityChange()
{
    CAchievementItemPanel::OnVisibilityChange();
}
} // namespace Tovra

/*
 * Builds the collectible on top of the event achievement: the base counts the collections, and
 * this code adds the "OnCollected" event and keeps the presentation switched off. Notify compares
 * the state before and after the base has counted, so the event marks the step into Completed. The
 * property rules are applied once the object is created or loaded, and OnPropertyChange restores
 * the two presentation flags whenever a later change turns them round.
 */
#include "core/Source/GameObjects/Achievements/CCollectible.h"

#include <array>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCollectible, 0)

namespace
{
// These names are matched against the registered fields both by lookup and by comparison in
// OnPropertyChange. A renamed field would no longer be found, and its rule would lapse silently.
constexpr const char* kPresentOnCompletion = "Present On Completion";
constexpr const char* kNoPresentation = "No Presentation";
constexpr const char* kCollectibleDescriptionGroup = "Description";

struct SPropertyName
{
    const char* m_Name;
    const char* m_Group;
};
// The inherited properties a collectible does not let the editor change, after the two presentation flags.
constexpr std::array<SPropertyName, 10> kLockedProperties = {{{"Count", "Repetition"},
                                                              {"Unique", "Context"},
                                                              {"Title", kCollectibleDescriptionGroup},
                                                              {"Description", kCollectibleDescriptionGroup},
                                                              {"Completed Description", kCollectibleDescriptionGroup},
                                                              {"Icon Name", kCollectibleDescriptionGroup},
                                                              {"Completed Icon Name", kCollectibleDescriptionGroup},
                                                              {"Score", kCollectibleDescriptionGroup},
                                                              {"Hidden", kCollectibleDescriptionGroup},
                                                              {"Present On Next Enter Event", kCollectibleDescriptionGroup}}};
} // namespace

bool CCollectible::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Already seen", &CCollectible::m_AlreadySeen)) | FieldFlags(kFieldReadOnly);
    type->AddTrigger(CreateTrigger<>("OnCollected"));
    return true;
}

int32_t CCollectible::Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event)
{
    // Read before the base call, which moves the state. With "Count" 2 and one repetition done,
    // the next collection goes from Possible to Completed and fires; a third finds Completed on
    // both sides and stays silent.
    const int32_t before = GetState();
    const int32_t state = CEventAchievement::Notify(container, event);
    // Only the event that completes it: a state that was Completed already is answered again unchanged.
    if (state == EAchievementState::Completed && before != EAchievementState::Completed)
        FireEvent("OnCollected");
    return state;
}

// Forces values only for the two presentation flags. The properties of the table are just locked
// and keep whatever value they hold. A property that isn't found is passed over.
void CCollectible::ConfigureProperties()
{
    if (std::shared_ptr<IProperty> present = FindProperty(kPresentOnCompletion, kCollectibleDescriptionGroup))
    {
        present->SetValue(false);
        present->SetReadOnly(true);
    }
    if (std::shared_ptr<IProperty> noPresentation = FindProperty(kNoPresentation, "General"))
    {
        noPresentation->SetValue(true);
        noPresentation->SetReadOnly(true);
    }
    for (const SPropertyName& locked : kLockedProperties)
    {
        if (std::shared_ptr<IProperty> property = FindProperty(locked.m_Name, locked.m_Group))
            property->SetReadOnly(true);
    }
}

// When loading, the rules wait for OnLoad, which applies them after the base class has finished
// its own load step.
void CCollectible::OnCreate(bool loading)
{
    CAchievement::OnCreate(loading);
    if (!loading)
        ConfigureProperties();
}

void CCollectible::OnLoad()
{
    CEventAchievement::OnLoad();
    ConfigureProperties();
}

void CCollectible::OnPropertyChange(const CClassField* field)
{
    // The change this method makes comes back here as a second call. That call finds the flag at
    // its forced value, takes neither branch below and so ends the recursion: true is set to
    // false, then false is left alone.
    CEventAchievement::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    const bool present = name == kPresentOnCompletion;
    if (!present && name != kNoPresentation)
        return;
    // The group comes from the field itself, so the lookup needs no second copy of the group
    // names.
    std::shared_ptr<IProperty> property = FindProperty(std::string(name), std::string(field->GetGroupPath()));
    bool value = false;
    if (!property || !property->GetValue(value))
        return;
    // Setting through the property announces the change, as an edit does.
    if (present && value)
        property->SetValue(false);
    else if (!present && !value)
        property->SetValue(true);
}
} // namespace Tovra

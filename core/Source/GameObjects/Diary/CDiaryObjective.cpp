/*
 * Registers the fields of the three objective classes, tells the text tools which fonts an
 * objective may need, and switches the map panel on and off. An objective is plain data here: its
 * state word and its action lists are changed and fired by the page generator, not by this code.
 * The map panel does its work in Update, which watches its parent and calls Refresh when the
 * parent comes into view. Refresh in turn asks the hint system about the listed locations.
 */
#include "core/Source/GameObjects/Diary/CDiaryObjective.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryObjective, 0)
TV_RTTI_IMPLEMENT(CDiaryObjectiveStyle, 0)
TV_RTTI_IMPLEMENT(CDiaryMapObjective, 0)

namespace
{
// Filled once by RegisterMembers and read by FindLegacyField, so the old field name can be
// answered with the very field object that was registered. The handle is locked on use, which
// gives null if the field is gone.
SFieldHandle s_MapObjectiveHierarchiesField;
} // namespace

bool CDiaryObjective::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Title", &CDiaryObjective::m_Title)) | FieldFlags(kFieldLocalized) |
        FieldDescription("Localized title of the objective.");
    type->AddField(CreateField("", "Description", &CDiaryObjective::m_Description)) | FieldFlags(kFieldLocalized) |
        FieldDescription("Localized brief description of the objective.");
    type->AddField(CreateField("", "Stan zadania", &CDiaryObjective::m_State)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Associated page", &CDiaryObjective::m_AssociatedPage));
    type->AddField(CreateField("", "Use in live tile", &CDiaryObjective::m_UseInLiveTile)) |
        FieldDescription("Whether objective can be used in live tiles notifications. Currently used on Metro "
                         "platform");
    type->AddField(CreateField("", "Associated live tile graphic", &CDiaryObjective::m_LiveTileGraphic)) |
        FieldDescription("Graphic file which is associated with objective. Max size is 2KB, 1024x1024. Currently "
                         "used in live tile notifications on Metro platform");
    // The page generator fires these lists by the same strings through FireActions, so a name
    // changed here must change there too.
    for (const char* list : {"OnUnlocked", "OnCompleted"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CDiaryObjectiveStyle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CDiaryMapObjective::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_MapObjectiveHierarchiesField.Set(type->AddField(CreateVectorField("", "Hierarchies", &CDiaryMapObjective::m_Hierarchies)) |
                           FieldDescription("A reference to Hierarchies, about which the information is provided."));
    return true;
}

std::shared_ptr<CDiaryPage> CDiaryObjective::GetAssociatedPage() const
{
    return m_AssociatedPage.lock();
}

// Reports the active and the inactive font for a text, since the same title or description is
// drawn in one style while the objective is open and in the other once it is completed. Both names
// carry the suffix of the content kind. Other text names go to the base class.
void CDiaryObjective::GetTextFontName(const std::string& textName, int32_t contentKind,
                                      std::vector<std::string>& fonts, const std::string& extra)
{
    const std::string suffix = GetContentTypeSuffix(contentKind);
    if (textName == "Title")
    {
        fonts.push_back("DiaryObjectiveTitleActive" + suffix);
        fonts.push_back("DiaryObjectiveTitleInactive" + suffix);
        return;
    }
    if (textName == "Description")
    {
        fonts.push_back("DiaryObjectiveDescriptionActive" + suffix);
        fonts.push_back("DiaryObjectiveDescriptionInactive" + suffix);
        return;
    }
    CHierarchyObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CDiaryMapObjective::Update(float frameTime)
{
    CPanel::Update(frameTime);
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    // On difficulties 2 and 3 the panel is kept hidden on each update, and the parent is not
    // watched at all.
    if (profile && (profile->GetDifficulty() == 2 || profile->GetDifficulty() == 3))
    {
        if (IsVisible())
            SetVisible(false);
        return;
    }
    std::shared_ptr<CHierarchyObject> parent = GetParent();
    const bool parentVisible = parent && parent->IsVisible();
    // Only the change from hidden to visible searches for hints, so the search does not run on
    // each frame. The remembered flag starts false, so a parent already visible at the first
    // update also counts as a change.
    if (parentVisible && !m_ParentVisible)
        Refresh();
    m_ParentVisible = parentVisible;
}

void CDiaryMapObjective::Refresh()
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    if (!project || !hints)
        return;
    // An entry that is empty, or whose location the project cannot find, is skipped. If none
    // resolves, the panel keeps the visibility it had.
    for (const reference_ptr<CProject_Hierarchy>& entry : m_Hierarchies)
    {
        std::shared_ptr<CProject_Hierarchy> node = entry.lock();
        std::shared_ptr<CHierarchy> location = node ? project->FindProjectNodeFor(node.get()) : nullptr;
        if (location)
            SetVisible(hints->HasHintIn(location));
    }
}

std::shared_ptr<CClassField> CDiaryMapObjective::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                                 bool& wholeValue)
{
    // Data saved with the single ungrouped "Hierarchy" is led to the "Hierarchies" vector. Names
    // inside a group, and other names, are left to the panel.
    if (groupPath.empty() && name == "Hierarchy")
    {
        wholeValue = false;
        return s_MapObjectiveHierarchiesField.m_Field.lock();
    }
    return CPanel::FindLegacyField(name, groupPath, wholeValue);
}
} // namespace Tovra

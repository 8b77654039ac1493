/*
 * Holds back parts of a scene by language or by visibility. The localized widget compares its list
 * with the file system's language and keeps the result in a flag that its visibility test reads.
 * The delayed widget either loads its children at once or sets a pending flag, which a later
 * visibility change acts on and an unload clears.
 */
#include "core/Source/Widgets/CLocalizedWidget.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLocalizedWidget, 0)
TV_RTTI_IMPLEMENT(CDelayedResourceWidget, 0)

// ---- CLocalizedWidget --------------------------------------------------------------------------------------

void CLocalizedWidget::UpdateLocalizationVisibility()
{
    const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
    std::string language = files ? files->GetLanguage() : std::string();
    ToLowerAscii(language);
    for (std::string& entry : m_VisibleLocalizations)
    {
        // Both sides are lower-cased, so "EN" in the list matches "en". An empty list never
        // matches and leaves the widget hidden.
        ToLowerAscii(entry);
        if (entry == language)
        {
            m_LanguageMatches = true;
            return;
        }
    }
}

void CLocalizedWidget::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    UpdateLocalizationVisibility();
}

void CLocalizedWidget::OnLoad()
{
    CWidget::OnLoad();
    // The check is repeated because the language list may only be filled in by the load.
    UpdateLocalizationVisibility();
}

bool CLocalizedWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Visible Localizations", &CLocalizedWidget::m_VisibleLocalizations)) |
        FieldDescription("Localizations for which widget would be visible");
    return true;
}

// ---- CDelayedResourceWidget --------------------------------------------------------------------------------

void CDelayedResourceWidget::LoadResourcesForChildren()
{
    TV_LOG_INFO(1, "Delayed Load Resources %s", GetPath().c_str());
    // Two passes, as the hierarchy makes them: every object loads, then every object hears it is loaded.
    const std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    for (int pass = 0; pass < 2; ++pass)
    {
        CHierarchyIterator walk(self);
        // The walk starts at this widget, so the first step skips it; otherwise the first pass
        // would call this widget's own LoadResources and come back here.
        walk.Advance();
        for (; std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
        {
            if (pass == 0)
                object->LoadResources();
            else
                object->OnLoadResources();
        }
    }
}

void CDelayedResourceWidget::LoadResources()
{
    CHierarchyObject2D::LoadResources();
    if (CanLoadResourcesNow() && IsVisible())
        LoadResourcesForChildren();
    else
        m_Pending = true;
}

void CDelayedResourceWidget::UnloadResources()
{
    CHierarchyObject2D::UnloadResources();
    // Without this, showing the widget after an unload would load the children's resources again.
    m_Pending = false;
}

void CDelayedResourceWidget::OnVisibilityChange()
{
    CHierarchyObject2D::OnVisibilityChange();
    if (m_Pending && IsVisible())
    {
        // Cleared before loading, so a visibility change raised during the load cannot start a
        // second one. Hiding and showing the widget later does not load again either.
        m_Pending = false;
        LoadResourcesForChildren();
    }
}

bool CDelayedResourceWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

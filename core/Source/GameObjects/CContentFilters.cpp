/*
 * Decides whether groups of scene objects are shown, or kept at all. The filters that override
 * IsVisible ask in one order: the base class may refuse, an object without a project is shown, and
 * then the filter's own condition decides. CGameContentFilter instead sets its visibility when a
 * location is entered, and CPlatformFilter destroys its children at load. The two filters tied to
 * "game.json" read through CGameJsonSwitch, which remembers its last answer. CCheatProfileFilter
 * also registers a monitor, through which a profile change refreshes the subtree.
 */
#include "core/Source/GameObjects/CContentFilters.h"

#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Profile/IProfileMonitor.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CContentFilter, 0)
TV_RTTI_IMPLEMENT(CGameContentFilter, 0)
TV_RTTI_IMPLEMENT(CVarFilter, 0)
TV_RTTI_IMPLEMENT(CExternalLinksFilter, 0)
TV_RTTI_IMPLEMENT(CDebugFilter, 0)
TV_RTTI_IMPLEMENT(CCheatProfileFilter, 0)
TV_RTTI_IMPLEMENT(CPlatformFilter, 0)

namespace
{
// The field flag of a value the build settings give per platform.
constexpr uint32_t kPerPlatformFieldFlag = 0x400000;
// The game runs as a release build: debug is never enabled.
constexpr bool kDebugBuild = false;

std::shared_ptr<CProject> FilterProject(const CHierarchyObject& filter)
{
    // The cast gives null both when there is no project and when it is not a CProject, so callers
    // check the result.
    return std::dynamic_pointer_cast<CProject>(filter.GetProject());
}
} // namespace

bool IsGameJsonSwitchOn(const std::string& name)
{
    std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager;
    std::string value;
    // A missing manager, a failed lookup and an empty text all read as off, so StringToBool is
    // given only non-empty text.
    if (!json || !json->GetString(name, value) || value.empty())
        return false;
    return StringToBool(value);
}

bool CGameJsonSwitch::IsOn(const std::string& name) const
{
    const std::shared_ptr<IJSONManager>& json = SceneServices().m_JSONManager;
    if (!json)
        return false;
    const uint64_t revision = json->GetRevision();
    // The answer is reused only while manager, revision and name all match. For example, the first
    // question at revision 5 reads the text, later ones at 5 return m_On, and one at 6 reads
    // again. The manager is part of the key because another manager could report the same number.
    // With kNoRevision a change could not be noticed, so the text is read on every call.
    if (revision != IJSONManager::kNoRevision && json.get() == m_Manager && revision == m_Revision && name == m_Name)
        return m_On;
    m_On = IsGameJsonSwitchOn(name);
    // The raw pointer is only compared, never followed, so the cache neither owns the manager nor
    // keeps it alive.
    m_Manager = json.get();
    m_Revision = revision;
    m_Name = name;
    return m_On;
}

// ---- CContentFilter ------------------------------------------------------------------------------------

bool CContentFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Content Type", &CContentFilter::m_ContentType), 0x40));
    return true;
}

bool CContentFilter::IsVisible() const
{
    if (!CHierarchyObject2D::IsVisible())
        return false;
    // Without a project there is no edition to compare with, so the base class's answer stands.
    if (!HasProject())
        return true;
    std::shared_ptr<CProject> project = FilterProject(*this);
    // A project that is not a CProject counts as outside the collector's edition: type 0 shows and
    // type 1 hides.
    const bool collectors = project && project->IsCE();
    if (m_ContentType == 1)
        return collectors;
    if (m_ContentType == 0)
        return !collectors;
    return false;
}

// ---- CGameContentFilter --------------------------------------------------------------------------------

bool CGameContentFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Content Type", &CGameContentFilter::m_ContentType), 0x40)) |
        FieldDescription("Select Game Content Type in which the contents should be visible. See also the "
                         "description of Invert function property.");
    type->AddField(CreateField("", "Invert function", &CGameContentFilter::m_Invert)) |
        FieldDescription("If selected, the children will be hidden in selected Game Content, and visible in others.");
    return true;
}

// The result is stored with SetVisible rather than worked out on each question, so a content type
// that changes during the visit counts from the next entry.
void CGameContentFilter::EnterLocation()
{
    CWidget::EnterLocation();
    std::shared_ptr<CProject> project = FilterProject(*this);
    if (!project)
    {
        // No project is treated as no match: hidden normally, shown when inverted.
        SetVisible(m_Invert);
        return;
    }
    const bool match = project->GetCurrentContentType() == m_ContentType;
    // With m_ContentType 2 and current content 2, the group shows, or hides when m_Invert is set;
    // with current content 1 both results swap.
    SetVisible(m_Invert ? !match : match);
}

// ---- CVarFilter, CExternalLinksFilter, CDebugFilter -----------------------------------------------------

bool CVarFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Var name", &CVarFilter::m_VarName)) |
        FieldDescription("Provide a name for the var in game.json to be checked.");
    type->AddField(CreateField("", "Show children if var is true", &CVarFilter::m_ShowIfTrue)) |
        FieldDescription("When selected, contents are filtered out if the var is false or does not exist.");
    return true;
}

bool CVarFilter::IsVisible() const
{
    if (!CHierarchyObject2D::IsVisible())
        return false;
    if (!HasProject())
        return true;
    // Comparing the two flags covers both directions: a switch that is off shows the group when
    // m_ShowIfTrue is false. A missing variable reads as off, so it gives that same result.
    return m_Switch.IsOn(m_VarName) == m_ShowIfTrue;
}

bool CExternalLinksFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        CreateField("", "Show children if external links allowed", &CExternalLinksFilter::m_ShowIfAllowed));
    return true;
}

bool CExternalLinksFilter::IsVisible() const
{
    if (!CHierarchyObject2D::IsVisible())
        return false;
    if (!HasProject())
        return true;
    // The same comparison with a fixed switch name: if "allow_external_links" is missing, links
    // count as not allowed.
    return m_Switch.IsOn("allow_external_links") == m_ShowIfAllowed;
}

bool CDebugFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Show children if debug is enabled", &CDebugFilter::m_ShowIfDebug)) |
        FieldDescription("When selected, contents are filtered out if the game is built in Debug or RD mode.");
    return true;
}

bool CDebugFilter::IsVisible() const
{
    if (!CHierarchyObject2D::IsVisible())
        return false;
    if (!HasProject())
        return true;
    return kDebugBuild == m_ShowIfDebug;
}

// ---- CCheatProfileFilter -------------------------------------------------------------------------------

// Holds its filter weakly: the profile manager may outlive the filter's hierarchy.
class CCheatProfileFilter::ProfileMonitor final : public CProfileMonitorBase
{
public:
    explicit ProfileMonitor(const std::shared_ptr<CCheatProfileFilter>& filter) : m_Filter(filter) {}
    void OnActiveProfileChanged(const std::shared_ptr<IProfile>& /*profile*/) override
    {
        // The lock fails once the filter is gone, which makes a late notification do nothing.
        // While it succeeds, the local pointer keeps the filter alive through the refresh.
        if (std::shared_ptr<CCheatProfileFilter> filter = m_Filter.lock())
            filter->RefreshVisibility();
    }

private:
    std::weak_ptr<CCheatProfileFilter> m_Filter;
};

bool CCheatProfileFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Only Cheat Profile", &CCheatProfileFilter::m_OnlyCheatProfile));
    return true;
}

bool CCheatProfileFilter::IsVisible() const
{
    if (!CVisibleObject::IsVisible())
        return false;
    if (!HasProject())
        return true;
    return CProfileManager::IsCheatProfileActive();
}

void CCheatProfileFilter::OnCreate(bool loading)
{
    CVisibleObject::OnCreate(loading);
    // While loading, the registration is left to OnLoad; a filter created directly registers here.
    if (!loading)
        RegisterMonitor();
}

void CCheatProfileFilter::OnLoad()
{
    CVisibleObject::OnLoad();
    OnVisibilityChange();
    RegisterMonitor();
}

void CCheatProfileFilter::Destroy()
{
    CVisibleObject::Destroy();
    // The monitor is taken back here so that the profile manager is not left with one for a
    // destroyed filter.
    UnregisterMonitor();
}

void CCheatProfileFilter::RegisterMonitor()
{
    // One monitor at a time: a second registration takes the first one's place instead of leaving it behind.
    UnregisterMonitor();
    // The monitor is created even without a profile manager; HasMonitor therefore tells that one
    // exists, not that it was added to a manager.
    m_Monitor = std::make_shared<ProfileMonitor>(GetSelfAs<CCheatProfileFilter>());
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->AddProfileMonitor(m_Monitor);
}

void CCheatProfileFilter::UnregisterMonitor()
{
    // This makes the call harmless when nothing is registered, which RegisterMonitor relies on the
    // first time and Destroy on a repeated call.
    if (!m_Monitor)
        return;
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->RemoveProfileMonitor(m_Monitor);
    // Reset comes last because the manager needs the same pointer to find the monitor to remove.
    m_Monitor.reset();
}

void CCheatProfileFilter::RefreshVisibility()
{
    OnVisibilityChange();
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    // The subtree is gathered into owning pointers before anything is notified, so a reaction that
    // removes an object cannot invalidate the loop.
    CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
    {
        // The filter was already notified above, so it is passed over if the collected list
        // contains it.
        if (object.get() == this)
            continue;
        // Objects that are not visible objects have nothing to refresh; those below them are still
        // reached, because the list is flat.
        if (CVisibleObject* visible = object->GetAsVisible())
            visible->OnVisibilityChange();
    }
}

// ---- CPlatformFilter -----------------------------------------------------------------------------------

bool CPlatformFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Remove", &CPlatformFilter::m_Remove), kPerPlatformFieldFlag)) |
        FieldDescription("Check this field using multivalue groups for removing contents for some platforms");
    return true;
}

void CPlatformFilter::OnLoad()
{
    CHierarchyObject::OnLoad();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // An edited hierarchy keeps the contents, so they can still be edited for the other platforms.
    if (!hierarchy || hierarchy->GetCreationFlag1() || !m_Remove)
        return;
    // Always the live first child: destroying one child may take others with it, so no snapshot of the
    // child list is walked.
    while (GetChildCount() > 0)
    {
        std::shared_ptr<CHierarchyObject> child = GetChild(0);
        const uint32_t before = GetChildCount();
        hierarchy->DestroyObject(child);
        // If a destroy call did not shorten the list, another try could repeat forever. With 3
        // children, a call that leaves 1 lets the loop go on, while one that still leaves 3 ends
        // it.
        if (GetChildCount() >= before)
            break;
    }
}
} // namespace Tovra

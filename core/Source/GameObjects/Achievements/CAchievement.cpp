/*
 * Keeps one achievement's progress in step with the online services, the profile manager's record
 * and the container that feeds it events. Creation or loading ends in Activate, which gathers the
 * service handles and then joins the nearest container above. From then on progress changes go
 * through SetProgress, which stores what it accepts, while Restore reads the services' value back
 * without storing it. Moves in the hierarchy leave the old container and join the new one, and
 * changes that may affect which events count mark the container's index stale.
 */
#include "core/Source/GameObjects/Achievements/CAchievement.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/IAchievementsService.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/UnifiedAchievement.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfileManager.h"

namespace Tovra
{
// Abstract for the editor (flag 4): content places only the kinds.
static_assert(CAchievement::kPendingState == EAchievementState::Pending);

TV_RTTI_IMPLEMENT(CAchievement, 4)

namespace
{
// OnPropertyChange compares a field's group with this same constant, so a field registered under
// it has the service handles rebuilt when it is edited.
constexpr const char* kIdentifiersGroup = "Identifiers";
constexpr const char* kDescriptionGroup = "Description";
constexpr const char* kAchievementImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";

// Compares ids without locking the references, so an object that has since gone still counts as
// held.
bool HoldsObject(const std::vector<reference_ptr<CHierarchyObject>>& references, const NILO_GUID& id)
{
    return std::any_of(references.begin(), references.end(),
                       [&id](const reference_ptr<CHierarchyObject>& reference) { return reference.GetId() == id; });
}
} // namespace

bool CAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField(kIdentifiersGroup, "Primary Type", &CAchievement::m_PrimaryType)) | FieldFlags(0x40);
    type->AddField(CreateField(kIdentifiersGroup, "GameCenter ID", &CAchievement::m_GameCenterId));
    type->AddField(CreateField(kIdentifiersGroup, "Facebook ID", &CAchievement::m_FacebookId));
    type->AddField(CreateField(kIdentifiersGroup, "GameCircle ID", &CAchievement::m_GameCircleId));
    type->AddField(CreateField(kIdentifiersGroup, "Steam ID", &CAchievement::m_SteamId));
    type->AddField(CreateField(kIdentifiersGroup, "GooglePlay Games ID", &CAchievement::m_GooglePlayId));
    type->AddField(CreateField(kDescriptionGroup, "Title", &CAchievement::m_Title)) | FieldFlags(0x8) |
        FieldDescription("Title usedin achievement visualisation.");
    type->AddField(CreateField(kDescriptionGroup, "Description", &CAchievement::m_Description)) | FieldFlags(0x8) |
        FieldDescription("Description used in achievement visualisation.");
    type->AddField(CreateField(kDescriptionGroup, "Completed Description", &CAchievement::m_CompletedDescription)) |
        FieldFlags(0x8) |
        FieldDescription("Description used in achievement visualisation when achievement if finished.");
    type->AddField(CreateField(kDescriptionGroup, "Icon Name", &CAchievement::m_IconName)) | FieldFlags(0x4) |
        FieldFileFilter(kAchievementImageFilter) | FieldDescription("Icon used in achievement visualisation.");
    type->AddField(CreateField(kDescriptionGroup, "Completed Icon Name", &CAchievement::m_CompletedIconName)) |
        FieldFlags(0x4) | FieldFileFilter(kAchievementImageFilter) |
        FieldDescription("Icon used in achievement visualisation when achievement if finished.");
    type->AddField(CreateField(kDescriptionGroup, "Score", &CAchievement::m_Score)) |
        FieldDescription("Used by GameCenter and other external systems. Number of points this achievement is "
                         "worth when finished.");
    type->AddField(CreateField(kDescriptionGroup, "Hidden", &CAchievement::m_Hidden)) |
        FieldDescription("If set to true achievement will not be displayed in achievements list until it is not "
                         "finished.");
    type->AddField(
        CreateField(kDescriptionGroup, "Present On Next Enter Event", &CAchievement::m_PresentOnNextEnterEvent)) |
        FieldDescription("Is set to true achievement notification will not be displayed when its state is changed "
                         "but after entering next location. This allows to correctly display achievements "
                         "obtained in HO  Scenes and minigames.");
    type->AddField(CreateField("Context", "Unique", &CAchievement::m_Unique)) |
        FieldDescription("When checked every event source can contrubute only once to achievement progress.");
    type->AddField(CreateField("Context", "Visited Objects", &CAchievement::m_VisitedObjects)) | FieldFlags(0x1);
    type->AddField(CreateField(kDescriptionGroup, "Progress", &CAchievement::m_Progress)) | FieldFlags(0x1);
    type->AddField(CreateField("", "WasPosted", &CAchievement::m_WasPosted)) | FieldFlags(0x1) |
        FieldDescription("To which social networks was this achievement posted.");
    type->AddField(CreateField("General", "No Presentation", &CAchievement::m_NoPresentation)) |
        FieldDescription("If set to true then notifications connected witch this achievement will not be "
                         "displayed.");
    // The two storage lists form one table, paired by index, but are saved as separate fields;
    // StorageMatches checks that they still fit together.
    type->AddField(CreateField("", "ObjectStorage", &CAchievement::m_ObjectStorage)) | FieldFlags(0x1);
    type->AddField(CreateField("", "ProgressStorage", &CAchievement::m_ProgressStorage)) | FieldFlags(0x1);
    return true;
}

int32_t CAchievement::Notify(const std::shared_ptr<CAchievementContainer>& /*container*/,
                             const SAchievementEvent& /*event*/)
{
    return EAchievementState::Pending;
}

// The services get the progress first, because IsCompleted asks them when there are handles and
// the profile record should reflect the value just pushed. An open achievement is recorded too, as
// not completed.
void CAchievement::Store()
{
    if (m_Unified)
        m_Unified->SetProgress(m_Progress);
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->SetAchievementCompleted(GetName().c_str(), IsCompleted());
}

void CAchievement::Restore()
{
    NotifyCountedKindsChanged();
    // Assigned directly rather than through SetProgress, so the value may go down and is not
    // pushed straight back to the services.
    if (m_Unified)
        m_Progress = m_Unified->GetProgress();
    OnProgressRestored();
}

void CAchievement::Reset()
{
    NotifyCountedKindsChanged();
    if (KeepsProgressOnReset())
        return;
    // Zero is never above the current progress, so without force SetProgress would ignore it.
    SetProgress(0.0f, true);
    OnProgressRestored();
}

bool CAchievement::IsCompleted() const
{
    // The exact comparison works because SetProgress clamps to exactly 1.0f; a progress of 0.999
    // is still open.
    return m_Unified ? m_Unified->IsCompleted() : m_Progress == 1.0f;
}

void CAchievement::AddWasPosted(int32_t networks)
{
    // The networks are bits that add up over calls: 1 followed by 4 leaves 5.
    m_WasPosted |= networks;
    Store();
}

// With different lengths there is no telling which value belongs to which object, so both lists
// are dropped. Only the call that finds the mismatch gets false; the next one sees two empty
// lists, which match.
bool CAchievement::StorageMatches()
{
    if (m_ObjectStorage.size() == m_ProgressStorage.size())
        return true;
    m_ObjectStorage.clear();
    m_ProgressStorage.clear();
    return false;
}

// The value is left untouched when the answer is false, so a caller can preset its default.
bool CAchievement::GetStoredProgress(const std::shared_ptr<CRttiClass>& object, int32_t& value)
{
    if (!object || !StorageMatches())
        return false;
    for (size_t i = 0; i < m_ObjectStorage.size(); ++i)
    {
        if (m_ObjectStorage[i].GetId() == object->GetGuid())
        {
            value = m_ProgressStorage[i];
            return true;
        }
    }
    return false;
}

// An object already in the table has its value overwritten, so it never gets a second entry here.
void CAchievement::StoreProgress(const std::shared_ptr<CRttiClass>& object, int32_t value)
{
    if (!object || !StorageMatches())
        return;
    for (size_t i = 0; i < m_ObjectStorage.size(); ++i)
    {
        if (m_ObjectStorage[i].GetId() == object->GetGuid())
        {
            m_ProgressStorage[i] = value;
            return;
        }
    }
    // Both lists grow together; appending to just one would make the next StorageMatches empty
    // them.
    m_ObjectStorage.emplace_back(MakeReference(object->GetGuid()));
    m_ProgressStorage.push_back(value);
}

void CAchievement::Activate()
{
    // SetParent moves the registration only once this is set; before that it changes nothing but
    // the parent.
    m_Active = true;
    BuildUnifiedAchievement();
    RegisterInContainer();
}

void CAchievement::SetProgress(float progress, bool force)
{
    // A NaN from a damaged save or a division counts as no progress instead of passing the clamp.
    const float value = progress == progress ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    // At 0.5, a request for 0.3 or for 0.5 again returns here and nothing is stored, while 1.7 has
    // been clamped to 1 and goes through. With force even an equal value is stored again.
    if (!(m_Progress < value) && !force)
        return;
    m_Progress = value;
    Store();
}

// Starts at the parent and walks up afresh on each call, so after a move the answer already
// describes the new place. Null when no ancestor is a container.
std::shared_ptr<CAchievementContainer> CAchievement::FindContainer() const
{
    for (std::shared_ptr<CHierarchyObject> above = GetParent(); above; above = above->GetParent())
    {
        if (std::shared_ptr<CAchievementContainer> container = DynamicCast<CAchievementContainer>(above))
            return container;
    }
    return nullptr;
}

void CAchievement::NotifyCountedKindsChanged()
{
    if (std::shared_ptr<CAchievementContainer> container = FindContainer())
        container->MarkEventIndexStale();
}

void CAchievement::RegisterInContainer()
{
    std::shared_ptr<CAchievementContainer> container = FindContainer();
    // Remembered even when null, so that no earlier container stays on record. The pointer is weak
    // and does not keep the container alive.
    m_JoinedContainer = container;
    if (container)
        container->AddAchievement(GetSelfAs<CAchievement>());
}

void CAchievement::UnregisterFromContainer()
{
    // An ancestor's move has already taken the achievement to its new place when it hears of it: the
    // container it joined is no longer the one above it, and must not keep counting it.
    std::shared_ptr<CAchievementContainer> joined = m_JoinedContainer.lock();
    m_JoinedContainer.reset();
    if (joined)
        joined->RemoveAchievement(this);
    // Also covers a container above that is not the joined one; the comparison avoids removing
    // from the same container twice.
    if (std::shared_ptr<CAchievementContainer> container = FindContainer(); container && container != joined)
        container->RemoveAchievement(this);
}

bool CAchievement::CanContribute(const std::shared_ptr<CRttiClass>& object) const
{
    return !m_Unique || !object || !HoldsObject(m_VisitedObjects, object->GetGuid());
}

// Does not look for an existing entry, so ask CanContribute first or the list gathers duplicates.
// Without "Unique" nothing is recorded, and objects seen in that time count as new if it is
// switched on later.
void CAchievement::RecordContribution(const std::shared_ptr<CRttiClass>& object)
{
    if (m_Unique && object)
        m_VisitedObjects.emplace_back(MakeReference(object->GetGuid()));
}

void CAchievement::ForceComplete()
{
    if (IsCompleted())
        return;
    // The progress is set and stored before the event goes out, so whoever handles the report
    // already finds the new progress.
    SetProgress(1.0f);
    std::shared_ptr<CRttiClass> self = GetSelf();
    ReportAchievementEvent(self, EAchievementEvent::Collect, EAchievementCategory::Achievement, self);
}

void CAchievement::SyncGlobalCompletion()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    // Looks up the same name that Store writes under. A record of "not completed" leaves the
    // progress alone, and an achievement already at 1 is not stored again, as SetProgress is
    // called without force.
    if (profiles && profiles->IsAchievementCompleted(GetName().c_str()))
        SetProgress(1.0f);
}

// ---- Online services -------------------------------------------------------------------------------------

const std::string& CAchievement::IdentifierFor(int32_t kind) const
{
    // The order must follow the credentials kinds, which start at 1: kind 1 reads the first entry
    // and kind 5 the last.
    const std::string* const byKind[] = {&m_GameCenterId, &m_FacebookId, &m_GameCircleId, &m_SteamId,
                                         &m_GooglePlayId};
    if (kind >= 1 && kind < kServiceKinds)
        return *byKind[kind - 1];
    // Kind 0, or a number out of range, has no identifier of its own and takes the first one
    // filled in.
    for (const std::string* id : byKind)
    {
        if (!id->empty())
            return *id;
    }
    // Reached only when all five are empty, so this is an empty string; returning a member keeps
    // the reference valid.
    return m_GooglePlayId;
}

void CAchievement::AddServiceHandle(int32_t kind, std::vector<std::shared_ptr<IAchievement>>& handles)
{
    const std::string& id = IdentifierFor(kind);
    // The first identifier that is not empty becomes the service id, even if no service then
    // yields a handle. With an empty identifier for the primary kind, it comes from the next kind
    // asked.
    if (m_ServiceId.empty())
        m_ServiceId = id;
    const std::shared_ptr<IFeaturePack>& pack = SceneServices().m_FeaturePack;
    if (!pack || id.empty())
        return;
    // A kind's achievements are those of its sign-in service; kind 0's need none.
    std::shared_ptr<ICredentialsService> credentials;
    if (kind != kNoService)
    {
        credentials = pack->GetCredentialsService(static_cast<Credentials::Type>(kind));
        // Null credentials select the kind-less service, so going on would ask the wrong service
        // for this kind's identifier.
        if (!credentials)
            return;
    }
    std::shared_ptr<IAchievementsService> service = pack->GetAchievementsService(credentials);
    if (!service)
        return;
    if (std::shared_ptr<IAchievement> handle = service->GetAchievement(id))
        handles.push_back(std::move(handle));
}

void CAchievement::BuildUnifiedAchievement()
{
    // Must be cleared before the handles are gathered, since AddServiceHandle fills it only while
    // it is empty; otherwise an edited identifier would leave the old one standing.
    m_ServiceId.clear();
    m_Unified.reset();
    // The primary kind first, then every other kind in order, the kind-less service last.
    UnifiedAchievement::Handles handles;
    // A primary kind of 4 gives the order 4, 1, 2, 3, 5, 0; a primary kind of 0 gives 0, 1, 2, 3,
    // 4, 5. The two checks below keep a kind from being asked twice.
    AddServiceHandle(m_PrimaryType, handles);
    for (int32_t kind = 1; kind < kServiceKinds; ++kind)
    {
        if (kind != m_PrimaryType)
            AddServiceHandle(kind, handles);
    }
    if (m_PrimaryType != kNoService)
        AddServiceHandle(kNoService, handles);
    m_Unified = UnifiedAchievement::Create(handles);
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CAchievement::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    // While loading, activation is left to OnLoad, so that the handles are looked up with the
    // loaded identifiers.
    if (!loading)
        Activate();
}

void CAchievement::OnLoad()
{
    CHierarchyObject::OnLoad();
    // Loaded into an achievement registered already, the fields change under the container's index.
    NotifyCountedKindsChanged();
    Activate();
}

void CAchievement::Destroy()
{
    // Leaving comes first because FindContainer needs the parents, which the base class may let go
    // of.
    UnregisterFromContainer();
    m_ServiceId.clear();
    m_Unified.reset();
    CHierarchyObject::Destroy();
}

void CAchievement::SetParent(CHierarchyObject* parent)
{
    // The container is left while the old parent is still in place and joined once the new one is,
    // so FindContainer gives the right answer each time. An inactive achievement has no
    // registration to move and waits for Activate.
    if (m_Active)
        UnregisterFromContainer();
    CHierarchyObject::SetParent(parent);
    if (m_Active)
        RegisterInContainer();
}

void CAchievement::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    UnregisterFromContainer();
    CHierarchyObject::OnParentMoved(moved, depth);
    RegisterInContainer();
}

void CAchievement::OnPropertyChange(const CClassField* field)
{
    if (field != nullptr)
    {
        // Every identifier counts, not only the first two kinds': an edit takes effect at once.
        if (field->GetGroupPath() == kIdentifiersGroup)
            BuildUnifiedAchievement();
    }
    // Runs for any field and also for a null one, since fields outside the identifiers can change
    // which events count too.
    NotifyCountedKindsChanged();
    CHierarchyObject::OnPropertyChange(field);
}
} // namespace Tovra

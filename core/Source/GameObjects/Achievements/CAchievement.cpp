#include "core/Source/GameObjects/Achievements/CAchievement.h"

#include <algorithm>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/IAchievementsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/UnifiedAchievement.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "Include/RTTI/TriggerDefImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAchievement, 0)
TV_RTTI_IMPLEMENT(CEventAchievement, 0)
TV_RTTI_IMPLEMENT(CCollectible, 0)

namespace
{
constexpr const char* kIdentifiersGroup = "Identifiers";
constexpr const char* kDescriptionGroup = "Description";
constexpr const char* kAchievementImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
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
    type->AddField(
        CreateField(kDescriptionGroup, "Present On Next Enter Event", &CAchievement::m_PresentOnNextEnterEvent)) |
        FieldDescription("Is set to true achievement notification will not be displayed when its state is changed "
                         "but after entering next location. This allows to correctly display achievements "
                         "obtained in HO  Scenes and minigames.");
    type->AddField(CreateField("", "Progress", &CAchievement::m_Progress));
    type->AddField(CreateField("General", "No Presentation", &CAchievement::m_NoPresentation)) |
        FieldDescription("If set to true then notifications connected witch this achievement will not be "
                         "displayed.");
    return true;
}

void CAchievement::Activate()
{
    m_Active = true;
    BuildUnifiedAchievement();
    RegisterWithContainer();
}

const std::string& CAchievement::IdentifierFor(int32_t kind) const
{
    const std::string* const byKind[] = {&m_GameCenterId, &m_FacebookId, &m_GameCircleId, &m_SteamId,
                                         &m_GooglePlayId};
    if (kind >= 1 && kind < kServiceKinds)
        return *byKind[kind - 1];
    for (const std::string* id : byKind)
    {
        if (!id->empty())
            return *id;
    }
    return m_GooglePlayId;
}

void CAchievement::BuildUnifiedAchievement()
{
    m_ServiceId.clear();
    m_Unified.reset();
    // The primary kind first, then every other kind in order, the kind-less service last.
    int32_t order[kServiceKinds + 1];
    int32_t count = 0;
    order[count++] = m_PrimaryType;
    for (int32_t kind = 1; kind < kServiceKinds; ++kind)
    {
        if (kind != m_PrimaryType)
            order[count++] = kind;
    }
    if (m_PrimaryType != kNoService)
        order[count++] = kNoService;
    const std::shared_ptr<IFeaturePack>& pack = SceneServices().m_FeaturePack;
    UnifiedAchievement::Handles handles;
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string& id = IdentifierFor(order[i]);
        if (m_ServiceId.empty())
            m_ServiceId = id;
        std::shared_ptr<IAchievementsService> service = pack ? pack->GetAchievementsService(order[i]) : nullptr;
        if (!service || id.empty())
            continue;
        if (std::shared_ptr<IAchievement> handle = service->FindAchievement(id))
            handles.push_back(std::move(handle));
    }
    m_Unified = UnifiedAchievement::Create(handles);
}

void CAchievement::OnPropertyChange(const CClassField* field)
{
    if (field != nullptr)
    {
        const std::string_view name = field->GetName();
        if (name == "Primary Type" || name == "GameCenter ID" || name == "Facebook ID")
            BuildUnifiedAchievement();
    }
    CHierarchyObject::OnPropertyChange(field);
}

bool CAchievement::IsCompleted() const
{
    return m_Unified ? m_Unified->IsCompleted() : m_Progress == 1.0f;
}

void CAchievement::SetProgress(float progress, bool force)
{
    // A NaN from a damaged save or a division counts as no progress instead of passing the clamp.
    const float value = progress == progress ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    if (value <= m_Progress && !force)
        return;
    m_Progress = value;
    if (m_Unified)
        m_Unified->SetProgress(value);
    OnProgressChanged();
}

void CAchievement::SetParent(CHierarchyObject* parent)
{
    CHierarchyObject::SetParent(parent);
    if (parent != nullptr)
        RegisterWithContainer();
}

void CAchievement::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    if (!loading)
        Activate();
}

void CAchievement::OnLoad()
{
    CHierarchyObject::OnLoad();
    Activate();
}

void CAchievement::RegisterWithContainer()
{
    if (m_Registered)
        return;
    for (std::shared_ptr<CHierarchyObject> above = GetParent(); above; above = above->GetParent())
    {
        if (auto container = DynamicCast<CAchievementContainer>(above))
        {
            container->AddAchievement(GetSelfAs<CAchievement>());
            m_Registered = true;
            return;
        }
    }
}

void CAchievementContainer::AddAchievement(std::shared_ptr<CAchievement> achievement)
{
    if (!achievement)
        return;
    m_Achievements.push_back(achievement);
    if (achievement->TestFlag1())
        m_LiveAchievements.push_back(achievement);
    achievement.reset();
}

bool CEventAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Count", &CEventAchievement::m_Count));
    type->AddField(CreateField("", "Unique", &CEventAchievement::m_Unique));
    type->AddField(CreateField("", "State", &CEventAchievement::m_State));
    type->AddField(CreateField("Context", "Visited Objects", &CEventAchievement::m_VisitedObjects)) |
        FieldFlags(0x1);
    type->AddField(CreateField("Context", "Repetition Count", &CEventAchievement::m_SavedRepetitionCount)) |
        FieldFlags(0x1);
    return true;
}

void CEventAchievement::SetRepetitionCount(int64_t count)
{
    m_RepetitionCount = count;
    m_SavedRepetitionCount = static_cast<int32_t>(
        std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
}

void CEventAchievement::OnLoad()
{
    SetRepetitionCount(std::max(m_SavedRepetitionCount, 0));
    if (m_State != kPossible && m_State != kPending && m_State != kCompleted)
        m_State = kPending;
    CAchievement::OnLoad();
}

bool CEventAchievement::HasVisited(const CRttiClass& source) const
{
    const NILO_GUID& id = source.GetGuid();
    return std::any_of(m_VisitedObjects.begin(), m_VisitedObjects.end(),
                       [&id](const reference_ptr<CHierarchyObject>& visited) { return visited.GetId() == id; });
}

void CEventAchievement::Collect(const std::shared_ptr<CRttiClass>& source)
{
    if (IsCompleted() || (m_Unique && source && HasVisited(*source)))
        return;
    ReportAchievementEvent(source, EAchievementEvent::Collect, EAchievementCategory::Unknown, GetSelf());
}

bool CEventAchievement::NotifyEvent(const SAchievementEvent& event)
{
    if (event.Event != EAchievementEvent::Collect || event.Subject.get() != this || m_State == kCompleted)
        return false;
    if (m_State == kPending)
        m_State = kPossible;
    if (m_RepetitionCount < std::numeric_limits<int64_t>::max())
        SetRepetitionCount(m_RepetitionCount + 1);
    const int64_t count = m_Count > 0 ? m_Count : 1;
    SetProgress(static_cast<float>(static_cast<double>(std::min(m_RepetitionCount, count)) /
                                   static_cast<double>(count)));
    if (m_Unique && event.Source)
        m_VisitedObjects.emplace_back(MakeReference(event.Source->GetGuid()));
    if (m_RepetitionCount >= count)
    {
        m_State = kCompleted;
        SetProgress(1.0f);
        OnEventCompleted();
    }
    return true;
}

bool CCollectible::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTrigger(CreateTrigger<>("OnCollected"));
    return true;
}

void CCollectible::OnEventCompleted()
{
    FireEvent("OnCollected");
}
} // namespace Tovra

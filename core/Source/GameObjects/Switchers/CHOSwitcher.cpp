/*
 * Keeps a switcher usable only while at least one hidden-object scene behind it is active, and
 * lets its particle effect show that. The scenes, of two unrelated classes, are wrapped behind one
 * interface and collected from the loaded target hierarchy and from the mini HO zoom.
 * RefreshInstances is the centre: it builds the list when needed, asks the wrappers, and brings
 * input and particle into line. It runs on each update with time passing and before each
 * IsInteractive answer, so the state follows the scenes without any notification from them.
 */
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOSwitcher, 0)

namespace
{
constexpr const char* kHOSwitcherCloseUpCursor = "Close Up";
// The content kind of the extras, whose scenes only the extras' switchers lead to.
constexpr int32_t kExtrasContentType = 2;

// Without a project the answer is false, so the list is then built from the ordinary scenes.
bool IsExtrasContentCurrent()
{
    std::shared_ptr<CProject> project = CProject::GetInstance();
    return project && project->GetCurrentContentType() == kExtrasContentType;
}

// Falls back to 0 when there is no profile manager or no active profile.
int32_t ActiveDifficulty()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    return profile ? profile->GetDifficulty() : 0;
}
} // namespace

// ---- The wrappers --------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> cSimpleHoInstanceWrapper::GetInstance() const
{
    return m_Instance.lock();
}

// A scene that starts on entering counts before it runs, since the player must be able to go in to
// start it. A scene that no longer exists is simply inactive, so stale wrappers in the list do no
// harm.
bool cSimpleHoInstanceWrapper::IsActive() const
{
    std::shared_ptr<CHOInstance> instance = m_Instance.lock();
    return instance && (instance->IsLaunchOnEnter() || instance->IsRunning());
}

int32_t cSimpleHoInstanceWrapper::GetOrder() const
{
    std::shared_ptr<CHOInstance> instance = m_Instance.lock();
    return instance ? instance->GetOrderNumber() : 0;
}

bool cSimpleHoInstanceWrapper::IsFinished() const
{
    std::shared_ptr<CHOInstance> instance = m_Instance.lock();
    return instance && instance->IsFinished(false);
}

void cSimpleHoInstanceWrapper::Start()
{
    if (std::shared_ptr<CHOInstance> instance = m_Instance.lock())
        instance->StartHoGame();
}

std::shared_ptr<CHierarchyObject> cIHOSInstanceWrapper::GetInstance() const
{
    return m_Instance.lock();
}

// Either condition is enough: a search that could start lets the player in, and one already
// enabled keeps the way open even if its start conditions have stopped holding.
bool cIHOSInstanceWrapper::IsActive() const
{
    std::shared_ptr<CIHOSInstance> instance = m_Instance.lock();
    return instance && (instance->CheckStartConditions() || instance->IsSearchEnabled());
}

bool cIHOSInstanceWrapper::IsFinished() const
{
    std::shared_ptr<CIHOSInstance> instance = m_Instance.lock();
    return instance && instance->IsFinished();
}

void cIHOSInstanceWrapper::Start()
{
    // Outright: the switcher asks first whether the search is available (its conditions, or a start pending).
    if (std::shared_ptr<CIHOSInstance> instance = m_Instance.lock())
        instance->DoStartInstance();
}

// ---- The switcher --------------------------------------------------------------------------------------

CHOSwitcher::~CHOSwitcher() = default;

bool CHOSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    SetDefaultFieldGroup("Logic");
    type->AddField(CreateField("Logic", "Particle", &CHOSwitcher::m_Particle)) |
        FieldDescription("The particle effect to be played on the HO Switcher when a HO instance is active.");
    type->AddField(CreateField("Logic", "Mini Ho Zoom", &CHOSwitcher::m_MiniHoZoom)) |
        FieldDescription("A reference to ZoomContent containing a mini HO.");
    type->AddField(CreateField("Logic", "Show tooltip", &CHOSwitcher::m_ShowTooltip));
    SetDefaultFieldGroup("");
    return true;
}

std::shared_ptr<CZoomContent> CHOSwitcher::GetMiniHoZoom() const
{
    return m_MiniHoZoom.lock();
}

// Appends without sorting. BuildInstanceList clears the list first, so an instance added from
// elsewhere lasts only until the next build.
void CHOSwitcher::AddHoInstance(const std::shared_ptr<CHOInstance>& instance)
{
    if (instance)
        m_Instances.push_back(std::make_shared<cSimpleHoInstanceWrapper>(instance));
}

void CHOSwitcher::BuildInstanceList()
{
    m_ListBuilt = true;
    m_Instances.clear();
    const bool extras = IsExtrasContentCurrent();
    auto take = [this, extras](const std::shared_ptr<CHOInstance>& instance)
    {
        // Both sides must agree: in the extras only extras scenes are taken, and in the rest of
        // the game only the others. A scene of the wrong kind would otherwise make the switcher
        // usable where it can't be played.
        if (instance && instance->IsExtrasInstance() == extras)
            AddHoInstance(instance);
    };
    std::shared_ptr<CHierarchy> target = std::dynamic_pointer_cast<CHierarchy>(GetTargetLoadedHierarchy());
    // Remembers that a target is set but wasn't loaded, so that RefreshInstances builds again once
    // it is. Without any target there is nothing to wait for and the flag stays false.
    m_BuiltWithoutTarget = !target && GetTargetHierarchy() != nullptr;
    if (target)
    {
        std::shared_ptr<CHierarchyObjectCollection> found =
            target->FindObjectsOfType(CHOInstance::GetStaticTypeInfo());
        for (uint32_t i = 0; found && i < found->GetCount(); ++i)
            take(DynamicCast<CHOInstance>(found->GetAt(i)));
        // These instances come from a list shared by all hierarchies, so each is matched against
        // the target by pointer. The extras test is not applied to them.
        for (size_t i = 0; i < CIHOSInstance::GetInstancesCount(); ++i)
        {
            std::shared_ptr<CIHOSInstance> instance = CIHOSInstance::GetInstanceAt(i);
            if (instance && instance->GetHierarchyPtr() == target.get())
                m_Instances.push_back(std::make_shared<cIHOSInstanceWrapper>(instance));
        }
    }
    // Searched apart from the target, so the scenes of a mini HO count even while the target
    // hierarchy isn't loaded.
    if (std::shared_ptr<CZoomContent> mini = m_MiniHoZoom.lock())
    {
        std::shared_ptr<CHierarchyObjectCollection> found =
            mini->CollectDescendantsOfType(CHOInstance::GetStaticTypeInfoPtr());
        for (uint32_t i = 0; found && i < found->GetCount(); ++i)
            take(DynamicCast<CHOInstance>(found->GetAt(i)));
    }
    // Ascending order: scenes numbered 5, 1 and 3 end up as 1, 3, 5. The sort isn't stable, so
    // scenes with equal numbers may come out in either order.
    std::sort(m_Instances.begin(), m_Instances.end(),
              [](const std::shared_ptr<cHoInstanceWrapper>& a, const std::shared_ptr<cHoInstanceWrapper>& b)
              { return a->GetOrder() < b->GetOrder(); });
}

void CHOSwitcher::SetParticleActive(bool active)
{
    std::shared_ptr<CParticleEffect2D> particle = m_Particle.lock();
    if (!particle)
        return;
    if (active)
        particle->ResumeEmitters();
    else
        particle->StopEmitters();
}

// Works from differences: the input state is compared with what the scenes call for, and input is
// switched only when the two disagree. Calling it repeatedly with nothing changed therefore has no
// further effect on input.
void CHOSwitcher::RefreshInstances()
{
    if (!m_ListBuilt || (m_BuiltWithoutTarget && GetTargetLoadedHierarchy()))
        BuildInstanceList();
    bool active = false;
    for (const std::shared_ptr<cHoInstanceWrapper>& wrapper : m_Instances)
    {
        if (wrapper->IsActive())
        {
            active = true;
            break;
        }
    }
    bool manageParticle = true;
    // At this difficulty the emitters are stopped on every refresh and the later steps leave the
    // particle alone. Input still follows the scenes, so the switcher works without the visual
    // hint.
    if (ActiveDifficulty() == kNoParticleDifficulty)
    {
        manageParticle = false;
        if (std::shared_ptr<CParticleEffect2D> particle = m_Particle.lock())
            particle->StopEmitters();
    }
    // Input is already right, but the particle may not be, for instance after the difficulty was
    // changed: with an active scene, input on and emitters stopped, only the emitters are resumed.
    // Comparing with IsEmitting avoids repeating the call each frame.
    if (active == IsInputEnabled())
    {
        std::shared_ptr<CParticleEffect2D> particle = m_Particle.lock();
        if (manageParticle && particle && particle->IsEmitting() != active)
            SetParticleActive(active);
        return;
    }
    // Reached only when input has to change. When the last active scene ends, active is false
    // while input is still on, so the emitters stop and input is disabled.
    if (manageParticle)
        SetParticleActive(active);
    if (active)
        EnableInput();
    else
        DisableInput();
}

void CHOSwitcher::Update(float frameTime)
{
    CHierarchySwitcher::Update(frameTime);
    // A frame without elapsed time skips the refresh; a query through IsInteractive still does it.
    if (frameTime > 0.0f)
        RefreshInstances();
}

void CHOSwitcher::OnCreate(bool loading)
{
    CHierarchySwitcher::OnCreate(loading);
    // A loaded switcher is left to OnLoad, which looks at the fixed flag before touching the
    // cursor.
    if (!loading)
        SetCursorName(kHOSwitcherCloseUpCursor);
}

void CHOSwitcher::OnLoad()
{
    CHierarchySwitcher::OnLoad();
    // Data saved before the flag existed gets the cursor once; the flag keeps an author's later choice.
    if (!IsFixedSwitcher())
    {
        SetCursorName(kHOSwitcherCloseUpCursor);
        m_BoolFields |= kFixedSwitcherBit;
    }
}

void CHOSwitcher::FireClickEvents(int32_t kind, const vec2& position)
{
    CHierarchySwitcher::FireClickEvents(kind, position);
    // Any click opens the mini HO, a right one too.
    if (std::shared_ptr<CZoomContent> mini = m_MiniHoZoom.lock())
        mini->ShowFrom(GetSelfAs<CHierarchyObject>());
}

// Const only in its signature: a call may rebuild the instance list, switch input and start or
// stop the particle. Don't call it while walking m_Instances, since a rebuild would invalidate the
// iterators.
bool CHOSwitcher::IsInteractive() const
{
    // The answer follows the scenes behind the switcher, which the refresh brings up to date first.
    const_cast<CHOSwitcher*>(this)->RefreshInstances();
    return CHierarchySwitcher::IsInteractive();
}
} // namespace Tovra

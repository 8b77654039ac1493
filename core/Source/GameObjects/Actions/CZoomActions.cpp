/*
 * Implements scene zooming, scale animation, zoom countdown and fast-forward as actions with a
 * common shape: RegisterMembers publishes the fields, and DoFireAction resolves its weak target
 * and answers false when there is nothing to act on. Most of them hand the work to the object they
 * find and are finished at once. CSuddenZoomAction is the exception, as firing only starts a run
 * that its Update then carries on frame by frame. CDecZoomCounterAction also has a dry run, which
 * searches for its counter in the same order as the real one.
 */
#include "core/Source/GameObjects/Actions/CZoomActions.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CSuddenZoom.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBlockZoomingAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CUnblockZoomingAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CUnzoomAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CZoomToPointAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSuddenZoomAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStartSuddenZoomAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDecZoomCounterAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CFastForwardAction, kClassActionLogic)

namespace
{
constexpr const char* kZoomSceneHelp = "The scene to apply the zoom to.";
constexpr const char* kZoomTimeHelp = "Duration of the zooming effect.";
constexpr const char* kBlockAfterHelp = "When selected, zooming will be disabled after the animation ends.";

// Blocking and unblocking share one field list.
template <class C>
void RegisterZoomBlockFields(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Taken through C because the two classes each declare their own m_Target and share no base
    // that holds it.
    type->AddField(CreateField("", "Target", &C::m_Target)) | FieldDescription(kZoomSceneHelp);
}
} // namespace

bool CBlockZoomingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterZoomBlockFields<CBlockZoomingAction>(type);
    return true;
}

bool CBlockZoomingAction::DoFireAction()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.lock();
    if (!scene)
        return false;
    // The strong pointer from lock keeps the scene alive for the length of this call; the action
    // itself holds no ownership between firings.
    scene->SetZoomingBlocked(true);
    return true;
}

bool CUnblockZoomingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterZoomBlockFields<CUnblockZoomingAction>(type);
    return true;
}

bool CUnblockZoomingAction::DoFireAction()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.lock();
    if (!scene)
        return false;
    scene->SetZoomingBlocked(false);
    return true;
}

bool CUnzoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CUnzoomAction::m_Target)) | FieldDescription(kZoomSceneHelp);
    type->AddField(CreateField("", "Time", &CUnzoomAction::m_Time)) | FieldDescription(kZoomTimeHelp);
    type->AddField(CreateField("", "Block zooming", &CUnzoomAction::m_BlockZooming)) |
        FieldDescription(kBlockAfterHelp);
    return true;
}

bool CUnzoomAction::DoFireAction()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.lock();
    if (!scene)
        return false;
    // The zoom is started before the block is set, as in CZoomToPointAction. With the option off
    // the action leaves the blocked state alone, so it does not lift a block set earlier.
    scene->ZoomToAnchor(m_Time);
    if (m_BlockZooming)
        scene->SetZoomingBlocked(true);
    return true;
}

bool CZoomToPointAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CZoomToPointAction::m_Target)) | FieldDescription(kZoomSceneHelp);
    type->AddField(CreateField("", "Position", &CZoomToPointAction::m_Position)) |
        FieldDescription("Select a position on the screen that should be in the center after zooming.");
    type->AddField(CreateField("", "Time", &CZoomToPointAction::m_Time)) | FieldDescription(kZoomTimeHelp);
    type->AddField(CreateField("", "Block zooming", &CZoomToPointAction::m_BlockZooming)) |
        FieldDescription(kBlockAfterHelp);
    return true;
}

bool CZoomToPointAction::DoFireAction()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.lock();
    if (!scene)
        return false;
    scene->ZoomToMaxCenteredOn(m_Position, m_Time);
    // Blocked at once: the animation just started runs on, only the player's own zooming is refused.
    if (m_BlockZooming)
        scene->SetZoomingBlocked(true);
    return true;
}

bool CSuddenZoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Only the four settings become fields. The running flag and the elapsed time are left out, so
    // a run in progress is not part of the registered data.
    type->AddField(CreateField("", "Zoom target", &CSuddenZoomAction::m_ZoomTarget));
    type->AddField(CreateField("", "Start scale", &CSuddenZoomAction::m_StartScale));
    type->AddField(CreateField("", "End scale", &CSuddenZoomAction::m_EndScale));
    type->AddField(CreateField("", "Zoom time", &CSuddenZoomAction::m_ZoomTime));
    return true;
}

// Prepares a run without touching the scale; the first Update after it applies one. Firing again
// during a run starts over from elapsed time 0.
bool CSuddenZoomAction::DoFireAction()
{
    // Only tests that the target exists now. The pointer is not kept, so Update has to lock it
    // again each frame.
    if (!m_ZoomTarget.lock())
        return false;
    // A time of infinity or NaN from a file would keep the animation running for good.
    if (!std::isfinite(m_ZoomTime) || m_ZoomTime < kMinZoomTime)
        m_ZoomTime = kMinZoomTime;
    m_Running = true;
    m_Elapsed = 0.0f;
    return true;
}

void CSuddenZoomAction::Update(float frameTime)
{
    // The base update comes before the running test, so it gets its frame even while no animation
    // runs.
    CActionLogic::Update(frameTime);
    if (!m_Running)
        return;
    m_Elapsed += frameTime;
    // Clamping the time makes the last step land on the end scale. With a time of 0.3, elapsed
    // 0.29 and a frame of 0.016 the sum is 0.306; it becomes 0.3 and t is exactly 1. The method
    // goes on after clearing the flag because this final scale must still be applied.
    if (m_ZoomTime <= m_Elapsed)
    {
        m_Running = false;
        m_Elapsed = m_ZoomTime;
    }
    // DoFireAction raises a zero or negative time to kMinZoomTime before it sets m_Running, which
    // keeps 0 out of this division.
    const float t = m_Elapsed / m_ZoomTime;
    // Linear on each axis separately: from 1 to 2, at 0.15 of 0.3 seconds, t is 0.5 and the scale
    // 1.5.
    const vec2 scale{m_StartScale.x + (m_EndScale.x - m_StartScale.x) * t,
                     m_StartScale.y + (m_EndScale.y - m_StartScale.y) * t};
    // A target that disappears during the run gets no more scales, but the time still runs out and
    // ends the run.
    if (std::shared_ptr<CHierarchyObject2D> target = m_ZoomTarget.lock())
        target->SetScale(scale);
}

bool CStartSuddenZoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CStartSuddenZoomAction::m_Target));
    return true;
}

bool CStartSuddenZoomAction::DoFireAction()
{
    std::shared_ptr<CSuddenZoom> zoom = m_Target.lock();
    // False covers both a target that is gone and a zoom object that refuses to start.
    return zoom && zoom->StartSuddenZoom();
}

bool CDecZoomCounterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CDecZoomCounterAction::m_Target));
    return true;
}

std::shared_ptr<CZoomContent> CDecZoomCounterAction::GetZoomContent() const
{
    // A named content that is gone is not replaced by the enclosing one.
    if (!m_Target.IsEmpty())
        return m_Target.lock();
    // The qualified name is needed: this class has a GetZoomContent of its own, and a plain call
    // would enter this method again without end.
    return DynamicCast<CZoomContent>(CHierarchyObject::GetZoomContent());
}

std::shared_ptr<CFullscreenZoomLogic> CDecZoomCounterAction::GetFullscreenZoomLogic() const
{
    return DynamicCast<CFullscreenZoomLogic>(FindAncestorOfType(CFullscreenZoomLogic::GetStaticTypeInfoPtr()));
}

// At most one counter goes down per firing. The fullscreen logic is tried only when no content was
// found, which includes a named content that no longer exists.
bool CDecZoomCounterAction::DoFireAction()
{
    if (std::shared_ptr<CZoomContent> content = GetZoomContent())
    {
        TV_LOG_INFO(1, "Decrementing zoom counter in action CDecZoomCounterAction");
        content->DecExpiredCounter();
        return true;
    }
    if (std::shared_ptr<CFullscreenZoomLogic> logic = GetFullscreenZoomLogic())
    {
        TV_LOG_INFO(1, "Decrementing fullscreen zoom counter in action CDecZoomCounterAction");
        logic->DecrementCounter();
        return true;
    }
    return false;
}

// Follows the same order of search as DoFireAction but leaves the counters alone. It answers true
// even when neither a content nor a fullscreen logic is found, where the real firing answers
// false.
bool CDecZoomCounterAction::DoFakeFireAction()
{
    if (std::shared_ptr<CZoomContent> content = GetZoomContent())
        content->FireExpiredIfLast();
    else if (std::shared_ptr<CFullscreenZoomLogic> logic = GetFullscreenZoomLogic())
        logic->FireExpiredIfLast();
    return true;
}

bool CFastForwardAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "With Resources", &CFastForwardAction::m_WithResources)) |
        FieldDescription("When selected, the game will load resources in fast forward mode.");
    // No member stands behind this field. Its name is the key that CheckStopConditions passes to
    // CheckConditions, so the two strings must stay equal.
    type->AddField(SetFieldFlags(CreateField("", "Stop Conditions"), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    return true;
}

bool CFastForwardAction::CheckStopConditions()
{
    return CheckConditions("Stop Conditions", true);
}

bool CFastForwardAction::DoFireAction()
{
    // Fails both when there is no project and when the project is of another type than CProject.
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    if (!project)
        return false;
    // The action passes itself along so that the project knows which action started the run; the
    // answer is the project's own.
    return project->FastForward(GetSelfAs<CHierarchyObject>(), m_WithResources);
}
} // namespace Tovra

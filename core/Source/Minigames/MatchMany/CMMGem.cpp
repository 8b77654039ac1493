/*
 * Takes a gem through idling, hovering, clicking, turning into another kind and destruction, and
 * gives shields and obstacles their small differences. Update drives the frames: an idle gem swaps
 * between two animations as loops finish, while a transforming gem shrinks, takes its new look at
 * the middle and grows back. The inherited state decides which of these runs and whether hovering
 * starts a highlight. The board supplies the group to highlight and receives accepted clicks.
 */
#include "core/Source/Minigames/MatchMany/CMMGem.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMGem, 0)
TV_RTTI_IMPLEMENT(CMMShield, 0)
TV_RTTI_IMPLEMENT(CMMObstacle, 0)

namespace
{
constexpr float kFullTurn = 6.2831855f;

// The ease of the transformation: Catmull-Rom through -0.1, 0, 1, 1.1, so 0 at the start and 1 at the end
// with a soft overshoot on neither side.
float TransformationEase(float t)
{
    const float p0 = -0.1f;
    const float p1 = 0.0f;
    const float p2 = 1.0f;
    const float p3 = 1.1f;
    // With these points the sum is 0.5 * (1.1 t + 2.7 t^2 - 1.8 t^3), which gives 0 at t = 0, 0.5
    // at t = 0.5 and 1 at t = 1.
    return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
}

float GemLookRandom01()
{
    // The remainder is at most 9999, so the result stays below 1 and moves in steps of 0.0001.
    return static_cast<float>(NiloRand(ERandomStream::AnimationShuffle) % 10000) / 10000.0f;
}
} // namespace

bool CMMGem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMGem;
    type->AddField(CreateField("", "Idle random interval", &C::m_IdleRandomInterval));
    type->AddField(CreateField("", "Idle animation", &C::m_IdleAnimation)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kAnimationFilter);
    type->AddField(CreateField("", "Idle special animation", &C::m_IdleSpecialAnimation)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(MatchManyNames::kAnimationFilter);
    return true;
}

bool CMMShield::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CMMObstacle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

CMMGem::CMMGem() = default;
CMMGem::~CMMGem() = default;

// ---- Looks ---------------------------------------------------------------------------------------------

void CMMGem::ShowLoopingAnimation(const std::string& name)
{
    SetTexture(name);
    SetLoop(true);
    Play();
}

void CMMGem::RestartIdle()
{
    // The timer starts part way into the interval: with an interval of 8 and a draw of 0.25 it
    // starts at 2, leaving 6 seconds. Gems with the same interval therefore do not all come due
    // together.
    m_IdleTimer = m_IdleRandomInterval * GemLookRandom01();
    if (!m_IdleAnimation.empty())
        ShowLoopingAnimation(m_IdleAnimation);
}

bool CMMGem::ChangeTemplate(const std::shared_ptr<CMMObject>& source)
{
    if (!source)
        return false;
    // The look stays as it is for now; Update or EndTransformation copies the template later. Only
    // a weak pointer is kept, so a template that vanishes before then leaves the gem with its old
    // look.
    m_NewTemplate = source;
    m_Progress = 0.0f;
    m_State = kTransforming;
    return true;
}

void CMMGem::CopyFromTemplate(const std::shared_ptr<CMMObject>& source)
{
    if (!source)
        return;
    SetTexture(source->GetStageTexture(0));
    SetTemplate(source);
    m_DestructionType = source->GetDestructionType();
    if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
    {
        // Counting down keeps the remaining indexes valid if a child leaves the list as soon as it
        // is destroyed.
        for (uint32_t i = GetChildCount(); i > 0; --i)
        {
            if (std::shared_ptr<CHierarchyObject> child = GetChild(i - 1))
                hierarchy->DestroyObject(child);
        }
        const std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
        for (uint32_t i = 0; i < source->GetChildCount(); ++i)
        {
            if (std::shared_ptr<CHierarchyObject> child = source->GetChild(i))
                hierarchy->CloneObject(child, self);
        }
    }
    if (m_DestructionType == kCustomScenario && source->GetDestroyScenario())
        RetargetScenario(GetDestroyScenario());
    if (source->GetIdleScenario())
        RetargetScenario(GetIdleScenario());
    for (int32_t i = 0; i < 4; ++i)
        StageField(i) = source->GetStageTexture(i);
    m_DestructionTexture = source->GetDestructionTexture();
    m_GhostTexture = source->GetGhostTexture();
    m_DestroySound = source->GetDestroySound();
    if (std::shared_ptr<CMMGem> gem = DynamicCast<CMMGem>(source))
    {
        // The idle interval is not taken over, so the timer below is drawn from this gem's own
        // interval.
        m_IdleAnimation = gem->m_IdleAnimation;
        m_IdleSpecialAnimation = gem->m_IdleSpecialAnimation;
    }
    m_GhostTarget = reference_ptr<CHierarchyObject2D>(source->GetGhostTarget());
    m_IdleTimer = m_IdleRandomInterval * GemLookRandom01();
    if (!m_IdleAnimation.empty())
        ShowLoopingAnimation(m_IdleAnimation);
}

// ---- Hover ---------------------------------------------------------------------------------------------

void CMMGem::HighlightGroup()
{
    // The flag is set before the group is known and stays set when the group proves too small, so
    // RefreshHighlight can try again later.
    m_Highlighted = true;
    m_HoverGroup.clear();
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    if (!board)
        return;
    for (const std::shared_ptr<CMMObject>& member : board->GetGroupOf(GetSelfAs<CMMObject>()))
    {
        // Only plain gems: a class derived from the gem is no gem of the group.
        if (member && member->GetTypeInfo().get() == CMMGem::GetStaticTypeInfoPtr())
            m_HoverGroup.push_back(std::static_pointer_cast<CMMGem>(member));
    }
    if (m_HoverGroup.size() <= 2)
    {
        m_HoverGroup.clear();
        return;
    }
    for (const std::weak_ptr<CMMGem>& entry : m_HoverGroup)
    {
        if (std::shared_ptr<CMMGem> gem = entry.lock())
            gem->SetScale(vec2{kHoverScale, kHoverScale});
    }
}

void CMMGem::UnhighlightGroup()
{
    m_Highlighted = false;
    for (const std::weak_ptr<CMMGem>& entry : m_HoverGroup)
    {
        if (std::shared_ptr<CMMGem> gem = entry.lock())
            gem->SetScale(vec2{1.0f, 1.0f});
    }
    m_HoverGroup.clear();
}

void CMMGem::RefreshHighlight()
{
    if (m_Highlighted)
        HighlightGroup();
}

void CMMGem::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CMMObject::FireMouseEnter(from, position);
    if (m_State != kIdle)
        return;
    std::shared_ptr<CMMTile> tile = GetTile();
    if (tile && !tile->GetShield())
        HighlightGroup();
}

void CMMGem::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CMMObject::FireMouseLeave(to, position);
    UnhighlightGroup();
}

void CMMGem::FireClickEvents(int32_t kind, const vec2& position)
{
    CMMObject::FireClickEvents(kind, position);
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    // The base class has already seen the click, whatever is decided here. The checks from here on
    // only decide whether the board hears of it.
    if (!board || !board->IsGameActive() || board->IsBusy() || board->IsHintScreenVisible())
        return;
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor;
    if (!cursor || !cursor->GetCurrentCursor().visible)
        return;
    if (std::shared_ptr<CMMTile> tile = GetTile(); tile && tile->GetShield())
        return;
    board->OnGemClicked(GetSelfAs<CMMGem>());
}

// ---- Destruction and frame -----------------------------------------------------------------------------

void CMMGem::Destroy(float delay)
{
    CMMObject::Destroy(delay);
    if (std::shared_ptr<CMMTile> tile = GetTile(); tile && tile->GetShield())
        tile->DestroyShield(delay);
}

bool CMMGem::IsAnimating(float& remaining)
{
    // This relies on the order of the state enum: each state from kDestroying through
    // kTransforming counts as animating. On this path remaining is left unwritten.
    if (m_State >= kDestroying && m_State <= kTransforming)
        return true;
    return CPanel::IsAnimating(remaining);
}

void CMMGem::EndTransformation()
{
    SetScale(vec2{1.0f, 1.0f});
    SetRotation(0.0f);
    m_State = kIdle;
    // A frame long enough to carry the turn past its middle and its end at once still gives the new look.
    if (std::shared_ptr<CMMObject> source = m_NewTemplate.lock())
    {
        m_NewTemplate.reset();
        CopyFromTemplate(source);
    }
}

void CMMGem::FastForward()
{
    CMMObject::FastForward();
    if (m_State == kTransforming)
    {
        m_Progress = 1.0f;
        EndTransformation();
    }
}

void CMMGem::Update(float frameTime)
{
    if (!m_Started)
    {
        RestartIdle();
        UnhighlightGroup();
        m_Started = true;
    }
    if (m_State == kIdle)
    {
        if (m_IdleRandomInterval > 0.0f)
            m_IdleTimer += frameTime;
        std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(GetImage());
        // Animations are swapped only when a loop has ended, so neither is cut off half way.
        if (image && image->HasLooped())
        {
            // With an interval of 8, a 3-second idle loop and a timer starting at 1, the loop ends
            // read 4, 7 and 10, so the third one brings the special animation. The timer then
            // restarts, and a special loop shorter than 8 seconds ends below the interval and
            // gives way to the idle animation.
            if (m_IdleTimer > m_IdleRandomInterval)
            {
                if (!m_IdleSpecialAnimation.empty())
                {
                    ShowLoopingAnimation(m_IdleSpecialAnimation);
                    m_IdleTimer = 0.0f;
                }
            }
            else if (!m_IdleAnimation.empty() && GetTextureName() == m_IdleSpecialAnimation)
            {
                ShowLoopingAnimation(m_IdleAnimation);
                m_IdleTimer = 0.0f;
            }
        }
    }
    else if (m_State == kTransforming)
    {
        m_Progress += frameTime;
        // A progress that is NaN fails the comparison with 1, so the finite test is what ends the
        // turn in that case.
        if (m_Progress > 1.0f || !std::isfinite(m_Progress))
        {
            m_Progress = 1.0f;
            EndTransformation();
        }
        else
        {
            const float p = m_Progress;
            // At p = 0.25 the ease receives and returns 0.5, so the gem is at half size after a
            // quarter turn. At p = 0.5 the scale is 0, and at p = 0.75 it is back to a half.
            const float scale = p < 0.5f ? 1.0f - TransformationEase(2.0f * p) : TransformationEase(2.0f * p - 1.0f);
            SetScale(vec2{scale, scale});
            SetRotation(p * kFullTurn);
            // The look changes on the first frame at or past the middle, where the gem is near its
            // smallest. Resetting the pointer before the copy keeps later frames of the same turn
            // from copying again.
            if (p >= 0.5f)
            {
                if (std::shared_ptr<CMMObject> source = m_NewTemplate.lock())
                {
                    m_NewTemplate.reset();
                    CopyFromTemplate(source);
                }
            }
        }
    }
    CMMObject::Update(frameTime);
}

// ---- Shield and obstacle -------------------------------------------------------------------------------

void CMMShield::OnLoad()
{
    CMMObject::OnLoad();
    // Gems test their tile for a shield themselves on mouse enter and click, so blocking them does
    // not depend on the shield catching the mouse.
    SetNoInput(true);
}

void CMMObstacle::Destroy(float delay)
{
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    // Starting at stage 0 with three stages, two hits show stages 1 and 2 and the third destroys
    // the obstacle. While the win scenario plays, one hit is enough at any stage.
    if (m_CurrentStage >= GetStageCount() - 1 || (board && board->IsWinScenarioPlaying()))
    {
        CMMObject::Destroy(delay);
        return;
    }
    // The delay has no effect on this path: the next texture is set at once.
    ++m_CurrentStage;
    SetTexture(GetStageTexture(m_CurrentStage));
}
} // namespace Tovra

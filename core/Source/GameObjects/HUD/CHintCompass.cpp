/*
 * Turns an arrow panel towards the object a hint is about, then lets it tremble there. PointAtHint
 * picks the object for the hint's kind and passes its absolute position to PointAt, which works
 * out the turn and its duration but moves nothing. Update then plays the phases frame by frame:
 * the turn, the stand-still wait and the random tremble. The two share the start angle, turn,
 * duration, elapsed time and remaining wait, so a new PointAt restarts the sequence from the
 * arrow's current angle.
 */
#include "core/Source/GameObjects/HUD/CHintCompass.h"

#include <cmath>
#include <numbers>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHintCompass, 0)

namespace
{
constexpr float kCompassFullCircle = 2.0f * std::numbers::pi_v<float>;

// Fields that are no numbers (damaged content) leave the arrow where it is rather than spin it into nothing.
void SetArrowRotation(CPanel& arrow, float rotation)
{
    if (std::isfinite(rotation))
        arrow.SetRotation(rotation);
}
} // namespace

bool CHintCompass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Arrow panel", &CHintCompass::m_Arrow)) |
        FieldDescription("Panel which represents compass' arrow");
    // PointAt divides by this to get the duration: at 0.5, a quarter circle takes half a second.
    type->AddField(CreateField("", "Rotation speed", &CHintCompass::m_RotationSpeed)) |
        FieldDescription("Speed of rotation in full circles per second");
    type->AddField(CreateField("", "Stand still time", &CHintCompass::m_StandStillTime)) |
        FieldDescription(
            "For how long should arrow stand still after pointing in right direction. If negative, "
            "arrow will stand still forever");
    type->AddField(CreateField("", "Clockwise tremble", &CHintCompass::m_ClockwiseTremble)) |
        FieldDescription("How far should arrow tremble clockwise");
    type->AddField(CreateField("", "Counterclockwise tremble", &CHintCompass::m_CounterclockwiseTremble)) |
        FieldDescription("How far should arrow tremble counterclockwise");
    return true;
}

// A null result means there is nothing to point at, and PointAtHint then leaves the arrow and any
// turn under way as they are.
std::shared_ptr<CHierarchyObject2D> CHintCompass::GetPointedObject(const SHintData& hint)
{
    switch (hint.m_Kind)
    {
    case kHintCollect:
        return hint.m_Object;
    case kHintUse:
        return hint.m_Target;
    case kHintItemOnObject:
        return hint.m_Item;
    case kHintMinigame:
        return hint.m_Minigame;
    case kHintHO:
        return hint.m_HoItem;
    case kHintSwitcher:
    case kHintMinigameSwitcher:
        return hint.m_Switcher;
    case kHintZoomSwitcher:
        return hint.m_ZoomSwitcher;
    case kHintCloseZoom:
    {
        std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContent();
        return open ? open->FindCloseButton() : nullptr;
    }
    case kHintItemV2OnObject:
    case kHintPickUpItemV2:
        return hint.m_ItemV2 ? hint.m_ItemV2->GetWidget(false) : nullptr;
    default:
        return nullptr;
    }
}

void CHintCompass::PointAtHint(const std::shared_ptr<SHintData>& hint)
{
    if (!hint)
        return;
    if (std::shared_ptr<CHierarchyObject2D> object = GetPointedObject(*hint))
    {
        // The position is read once per call, so the arrow doesn't follow an object that moves
        // later.
        const vec2 position = object->GetPositionAbsolute();
        PointAt(position.x, position.y);
    }
}

void CHintCompass::PointAt(float x, float y)
{
    std::shared_ptr<CPanel> arrow = m_Arrow.lock();
    if (!arrow)
        return;
    const vec2& origin = arrow->GetPositionAbsolute();
    // The angle is measured from (0, -1), so rotation zero has to mean an arrow pointing along
    // negative y.
    const float target = vec2::GetAngleTo(vec2{0.0f, -1.0f}, vec2{x - origin.x, y - origin.y});
    // Whole circles are dropped and the sign kept: 7.0 becomes about 0.72.
    m_Start = std::fmod(arrow->GetRotationAbsolute(), kCompassFullCircle);
    float turn = target - m_Start;
    // More than half a circle one way is replaced by the rest of the circle the other way: from
    // 0.5 to 6.0 the turn of 5.5 becomes about -0.78.
    if (turn > std::numbers::pi_v<float>)
        turn -= kCompassFullCircle;
    m_Turn = std::fmod(turn, kCompassFullCircle);
    // No turn takes no time, whatever the speed (0 / 0 would be no number at all).
    m_Duration = m_Turn == 0.0f ? 0.0f : std::fabs(m_Turn / (m_RotationSpeed * kCompassFullCircle));
    m_Elapsed = 0.0f;
    m_StandStillRemaining = m_StandStillTime;
}

void CHintCompass::Update(float frameTime)
{
    CPanel::Update(frameTime);
    std::shared_ptr<CPanel> arrow = m_Arrow.lock();
    if (!arrow)
        return;
    if (m_Elapsed < m_Duration)
    {
        m_Elapsed += frameTime;
        // The frame that reaches the duration uses exactly 1, so a long frame can't overshoot the
        // target.
        const float progress = m_Elapsed < m_Duration ? m_Elapsed / m_Duration : 1.0f;
        SetArrowRotation(*arrow, m_Start + m_Turn * progress);
        return;
    }
    // A negative stand-still time is tested apart from the countdown, so the tremble below is
    // never reached.
    if (m_StandStillTime < 0.0f || m_StandStillRemaining > 0.0f)
    {
        m_StandStillRemaining -= frameTime;
        return;
    }
    const float low = -m_CounterclockwiseTremble;
    const float high = m_ClockwiseTremble;
    // A stream of its own: a draw every frame for as long as the player waits would shift every later draw of
    // the game, and the game's draws (a song's pause at the sound card's time) would shift the tremble.
    const float r =
        low + static_cast<float>(NiloRand(ERandomStream::HintCompass) % 10000) / 10000.0f * (high - low);
    // The draw acts as a rate and adds to the current rotation: with tremble limits 0.1 and 0.2, a
    // draw of 5000 gives 0.05, or 0.001 over a 0.02 second frame.
    SetArrowRotation(*arrow, arrow->GetRotation() + r * frameTime);
}
} // namespace Tovra

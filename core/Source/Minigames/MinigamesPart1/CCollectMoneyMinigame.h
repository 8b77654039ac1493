#pragma once
// A pile of junk over something the player has to find. Loose pieces (an empty "Tag") are dragged or
// grabbed aside and rise to the top of the pile when touched; tagged pieces stay put and content hears their
// own events. A piece may not come to rest over a closed area: dropped there it slides back along its way, in
// twentieths, to the first clear place. The game never decides a win itself: content finishes it.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CWidget;
struct SEventCallInfo;
struct SGrabGestureEventInfo;

// One piece of the pile; a non-empty "Tag" fixes it in place.
class CCollectMoneyMGObject : public CMinigameObject
{
    TV_RTTI_CLASS(CCollectMoneyMGObject, CMinigameObject)

public:
    const std::string& GetTag() const { return m_Tag; }
    void SetTag(const std::string& tag) { m_Tag = tag; }

private:
    std::string m_Tag;
};

namespace CollectMoney
{
// A rectangle's corners in absolute coordinates, taken round it: local (0,0), (w,0), (w,h), (0,h).
using SOutline = std::array<vec2, 4>;

SOutline OutlineOf(CHierarchyObject2D& widget);
// An edge of a crosses an edge of b (ends included); parallel edges never cross.
bool OutlinesCross(const SOutline& a, const SOutline& b);
// Inside the widget's own rectangle, borders included; a rectangle without area holds nothing.
bool IsPointInWidget(const vec2& point, CWidget* widget);
} // namespace CollectMoney

class CCollectMoneyMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCollectMoneyMinigame, CBaseMinigame)

public:
    // The fraction of a drop's way each step of the slide back covers is 1 / kDropSteps.
    static constexpr int kDropSteps = 20;

    void SetJunkParent(const std::shared_ptr<CHierarchyObject>& parent) { m_JunkParent.Set(parent); }
    void AddClosedArea(const std::shared_ptr<CWidget>& area);
    const std::vector<reference_ptr<CWidget>>& GetClosedAreas() const { return m_ClosedAreas; }
    const vec2& GetDragStartPosition() const { return m_DragStartPosition; }

    // Old content kept the closed areas as single fields "Grab Closed Area 1", "... 2": they load into the list.
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    void InitializeGame() override;

    void JunkClicked(const SEventCallInfo& info);
    void JunkDragStart(const SEventCallInfo& info);
    void JunkDragEnd(const SEventCallInfo& info);
    void JunkGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void JunkGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab);

    // Where a piece dropped at its present place comes to rest: there when clear of every closed area,
    // else the first clear twentieth of its way back, at worst the drag start.
    vec2 FindRestingPlace(CCollectMoneyMGObject& piece);

private:
    void PlaySoundIfSet(const std::string& name);

    static SFieldHandle s_ClosedAreasField;

    reference_ptr<CHierarchyObject> m_JunkParent;
    std::vector<reference_ptr<CWidget>> m_ClosedAreas;
    std::string m_GrabSound;
    std::string m_DropSound;

    vec2 m_DragStartPosition{0.0f, 0.0f};
    // Kept between drops so that a drop test allocates nothing once the areas have been seen.
    std::vector<std::pair<std::shared_ptr<CWidget>, CollectMoney::SOutline>> m_AreaScratch;
};
} // namespace Tovra

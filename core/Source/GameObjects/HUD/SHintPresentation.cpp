// The hint presentation: the last hint of a search shown by its kind, with a multi-flight, a floating
// scenario from the start marker to the object or a scenario played on the object; a comment, the camera;
// the followers that keep effects on moving objects, the delayed plays, and the stop of everything.

#include <cfloat>
#include <cmath>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CMultiFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// How long the camera takes to frame a hint's objects.
constexpr float kHintFocusTime = 0.25f;

// Passes an empty pointer through as null, so callers test once for both "no object" and "not a
// 2-D object". The raw pointer owns nothing and is good only while the caller holds the object.
CHierarchyObject2D* As2D(const std::shared_ptr<CHierarchyObject>& object)
{
    return object ? object->GetAs2D() : nullptr;
}

// Where a hint points on the object, in absolute scene coordinates: an HO item's own hint point, else the
// object's position.
vec2 HintPointOf(const std::shared_ptr<CHierarchyObject>& object)
{
    CHierarchyObject2D* object2D = As2D(object);
    // An empty object or one without a 2-D form gives the origin, a valid point: callers that must
    // not point there test the object first, as the cases of PresentHints do.
    if (object2D == nullptr)
        return vec2{0.0f, 0.0f};
    const vec2 position = object2D->GetPositionAbsolute();
    // The hint point is kept in the item's local space. Subtracting the world image of the local
    // origin leaves only the offset, turned and scaled as the item is. With the origin at (100,
    // 50) and the hint point at (110, 50) in the world, (10, 0) is added to the position.
    if (const auto* item = dynamic_cast<const CHOItemBase*>(object.get()))
        return position + object2D->LocalToWorld(item->GetHintPoint(), false) -
               object2D->LocalToWorld(vec2{0.0f, 0.0f}, false);
    return position;
}

// The first track of the scenario and the 2-D object it animates (either may be empty).
std::shared_ptr<CTrack> FirstTrack(const CScenario& scenario)
{
    return scenario.GetTrackCount() > 0 ? scenario.GetTrack(0) : nullptr;
}

std::shared_ptr<CHierarchyObject2D> AnimatedObject(const std::shared_ptr<CTrack>& track)
{
    return track ? DynamicCast<CHierarchyObject2D>(track->GetTarget()) : nullptr;
}

// A point in absolute coordinates taken into the space the animated object's position is kept in.
vec2 IntoParentSpace(const CHierarchyObject2D* animated, const vec2& point)
{
    // Key values and positions of an animated object are relative to its parent, while hint points
    // are absolute, so a point must pass through here before it is written into a key. With no
    // animated object there is no space to convert to and the point stays as it is.
    return animated != nullptr ? animated->WorldToParent(point, false) : point;
}

// The reverse of IntoParentSpace: PlayFloatingEffect uses it to get the absolute place of a
// template's own first key, so that the flight's length is measured between two points of the same
// space.
vec2 FromParentSpace(const CHierarchyObject2D* animated, const vec2& point)
{
    return animated != nullptr ? animated->ParentToWorld(point, false) : point;
}

std::shared_ptr<CBaseScene2D> SceneOf(const std::shared_ptr<CHierarchyObject>& object)
{
    return object ? DynamicCast<CBaseScene2D>(object->GetScene()) : nullptr;
}

float Distance(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// A copy of an effect placed inside the effect itself, or one that carries the hint system along, holds the
// effect again: the next play copies the copy too (and a copied hint system plays effects of its own), so the
// tree grows deeper and wider with every hint or glimmer until loading or the frame gives out. Such content
// is refused, the effect named.
bool MayCopyEffect(const CHierarchyObject& effect, const CHierarchyObject* where, const CHierarchyObject& hints)
{
    // An empty place cannot lie inside the effect, so for it only the second test, on the hint
    // system, decides.
    const bool intoItself = where != nullptr && (where == &effect || where->IsDescendantOf(&effect));
    if (!intoItself && !hints.IsDescendantOf(&effect))
        return true;
    TV_LOG_WARNING(0, "Hint effect '%s' holds the hint system or the place its copy plays in; not played",
                   effect.GetPath().c_str());
    return false;
}

// Whether playing a copy can only have changed the copy itself: no action anywhere in it, and every track
// moving something of the copy. A copy that reaches further may have changed the effect it was made from.
bool KeepsToItself(const CHierarchyObject& object, const CHierarchyObject& copy)
{
    // Called on the copy itself first and then down its tree; `copy` stays the root throughout, so
    // each track is measured against the whole copy and not against its own branch.
    if (const_cast<CHierarchyObject&>(object).AsListAction() != nullptr)
        return false;
    if (const CTrack* track = dynamic_cast<const CTrack*>(&object))
    {
        const std::shared_ptr<CHierarchyObject> moved = track->GetTarget();
        // A track that moves nothing passes, and so does one moving the root of the copy, which is
        // not its own descendant and needs the separate comparison.
        if (moved && moved.get() != &copy && !moved->IsDescendantOf(&copy))
            return false;
    }
    for (const CHierarchyObject* child : object.GetChildren())
    {
        if (child != nullptr && !KeepsToItself(*child, copy))
            return false;
    }
    return true;
}
} // namespace

// ---- Showing the hints ---------------------------------------------------------------------------------

void SHintPresentation::PresentHints(const HintList& hints,
                                     const std::shared_ptr<CHierarchyObject2D>& startMarker)
{
    // Only the last record is shown; those before it matter just for the comment of a switcher
    // hint. An empty list or an empty last record shows nothing and leaves the last hint point as
    // it was.
    if (hints.empty() || !hints.back())
        return;
    const SHintData& hint = *hints.back();
    const std::shared_ptr<CHierarchyObject> start = startMarker;
    std::shared_ptr<CHierarchyObject> a;
    std::shared_ptr<CHierarchyObject> b;
    // The cases fill `a` and `b` with the objects the camera is to frame and clear this flag where
    // it must stay put. A case that finds its object missing can leave the flag set, since
    // FocusCamera does nothing for an empty `a`.
    bool camera = true;
    switch (hint.m_Kind)
    {
    case kHintCollect:
        a = hint.m_Object;
        if (a)
        {
            SetLastHintPoint(HintPointOf(a));
            FlyOrFloatTo(m_Owner.m_ItemFlight, m_Owner.m_ItemHintScenario, start, a);
            ShowComment(hint.m_Object->GetPickUpHintText());
        }
        break;
    case kHintUse:
        a = hint.m_Target;
        if (a)
        {
            // A target with a presentation of its own replaces the flight or floating effect only;
            // the hint point, the comment and the camera are handled the same way for both.
            if (hint.m_Target->HasOwnHintPresentation())
                hint.m_Target->ShowHint();
            else
                FlyOrFloatTo(m_Owner.m_AEFlight, m_Owner.m_AEHintScenario, start, a);
            SetLastHintPoint(HintPointOf(a));
            ShowComment(hint.m_Target->GetUseHintText());
        }
        break;
    case kHintItemOnObject:
        ShowItemHint(hint, start, a, b);
        break;
    case kHintMinigame:
        // The minigame shows the hint itself, so no effect, hint point or comment is set here; it
        // is passed on only as the place for the camera.
        a = hint.m_Minigame;
        if (hint.m_Minigame)
            hint.m_Minigame->ShowHint();
        break;
    case kHintHO:
        a = hint.m_HoItem;
        if (hint.m_HoItem)
            SetLastHintPoint(HintPointOf(a));
        // Three forms of the scene: as a plain object search the effect goes to the item; in
        // minigame form the replacing minigame shows its hint, and the scene's own board is asked
        // only when there is no such minigame. The item can be empty, in which case the camera
        // stays where it is.
        if (hint.m_HoInstance && !hint.m_HoInstance->IsInMinigameForm())
            FlyOrFloatTo(m_Owner.m_HOItemFlight, m_Owner.m_HOHintScenario, start, a);
        else if (hint.m_HoInstance)
        {
            if (std::shared_ptr<CBaseMinigame> replacement = hint.m_HoInstance->GetHoMinigame())
                replacement->ShowHint();
            else if (std::shared_ptr<CHoMinigameBase> board = hint.m_HoInstance->GetHoMinigameObject())
                board->ShowHintEffect();
        }
        break;
    case kHintSwitcher:
        a = hint.m_Switcher;
        if (a)
            SetLastHintPoint(HintPointOf(a));
        // The effect depends on the sort of switcher, but the words come from the hints behind it,
        // so the whole list is handed on and not just this record.
        PresentSwitcherHint(hint.m_Switcher, start);
        ShowSwitcherComment(hints);
        break;
    case kHintZoomSwitcher:
        a = hint.m_ZoomSwitcher;
        if (a)
        {
            SetLastHintPoint(HintPointOf(a));
            FlyOrFloatTo(m_Owner.m_ZoomSwitcherFlight, m_Owner.m_ZoomSwitcherHintScenario, start, a);
        }
        break;
    case kHintMinigameSwitcher:
        a = hint.m_Switcher;
        if (a)
        {
            SetLastHintPoint(HintPointOf(a));
            FlyOrFloatTo(m_Owner.m_MGSwitcherFlight, m_Owner.m_MGSwitcherHintScenario, start, a);
        }
        break;
    case kHintCloseZoom:
    {
        // `a` stays empty here and the camera is left alone; the effect leads to the close button
        // of the open zoom and borrows the flight and scenario of the zoom switchers.
        camera = false;
        std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContent();
        std::shared_ptr<CHierarchyObject2D> close = open ? open->FindCloseButton() : nullptr;
        if (close)
            FlyOrFloatTo(m_Owner.m_ZoomSwitcherFlight, m_Owner.m_ZoomSwitcherHintScenario, start, close);
        break;
    }
    case kHintMap:
        camera = false;
        if (hint.m_GameMap)
            hint.m_GameMap->ShowMapHint(*this);
        break;
    case kHintItemV2OnObject:
        ShowItemV2Hint(hint, start, a, b);
        break;
    case kHintItemOnHook:
        camera = false;
        if (hint.m_Hook)
            hint.m_Hook->ShowItemHint(hint.m_Item);
        break;
    case kHintItemV2OnHook:
        camera = false;
        if (hint.m_Hook)
            hint.m_Hook->ShowItemV2Hint(hint.m_ItemV2);
        break;
    case kHintHook:
        camera = false;
        if (hint.m_Hook)
            hint.m_Hook->ShowHint();
        break;
    case kHintPickUpItemV2:
    {
        // Two widgets are in play: the effect and the last hint point go to the one now shown, the
        // camera to the one GetWidget returns. Without a shown widget the break leaves the switch
        // with `a` empty, so the camera does not move either.
        std::shared_ptr<CWidget> shown = hint.m_ItemV2 ? hint.m_ItemV2->GetShownWidget() : nullptr;
        if (!shown)
            break;
        a = hint.m_ItemV2->GetWidget(false);
        SetLastHintPoint(HintPointOf(shown));
        FlyOrFloatTo(m_Owner.m_ItemFlight, m_Owner.m_ItemHintScenario, start, shown);
        hint.m_ItemV2->ShowInOwner();
        break;
    }
    default:
        // A kind without a case of its own shows nothing and moves nothing. A new kind in
        // EHintKind needs a case above to be seen by the player.
        camera = false;
        break;
    }
    if (camera)
        FocusCamera(a, b);
}

// `a` and `b` are results for the caller's FocusCamera: the item's widget and the target. They are
// set only after both the item and the target are known to be there, so an incomplete record
// leaves the camera still.
void SHintPresentation::ShowItemHint(const SHintData& hint, const std::shared_ptr<CHierarchyObject>& start,
                                     std::shared_ptr<CHierarchyObject>& a,
                                     std::shared_ptr<CHierarchyObject>& b)
{
    if (!hint.m_Item || !hint.m_Target)
        return;
    std::shared_ptr<CHierarchyObject> widget = hint.m_Item->GetOwner();
    a = widget;
    b = hint.m_Target;
    std::shared_ptr<CMultiFlight> flight;
    float arrival = 0.0f;
    if (hint.m_Item->IsInInventorySlot())
    {
        // The inventory is told about the item whether or not a flight can be made; the flight or
        // floating effect comes on top of it.
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->ShowItemHint(hint.m_Item);
        // One flight covers the whole way from the start over the item to the target. Only when it
        // cannot be made do two floating effects take its place, one for each leg.
        flight = StartFlightVia(m_Owner.m_ItemInInventoryFlight, start, widget, hint.m_Target);
        if (!flight)
            arrival = PlayFloatingEffectBetween(m_Owner.m_ItemInInvHintScenario, widget, start, 0.0f);
    }
    else
    {
        flight = StartFlightVia(m_Owner.m_ItemFlight, start, widget, hint.m_Target);
        // Mind the order of arguments: the floating calls take the destination first and the
        // origin second, the flight calls take the route in its natural order. The result is the
        // time from now until the effect reaches the item.
        if (!flight)
            arrival = PlayFloatingEffectBetween(m_Owner.m_ItemHintScenario, widget, start, 0.0f);
    }
    // The second effect leaves the item when the first has arrived there.
    if (!flight)
        PlayFloatingEffectBetween(m_Owner.m_AEHintScenario, hint.m_Target, widget, arrival);
    SetLastHintPoint(HintPointOf(hint.m_Target));
    ShowComment(hint.m_Target->GetUseHintText());
}

void SHintPresentation::ShowItemV2Hint(const SHintData& hint, const std::shared_ptr<CHierarchyObject>& start,
                                       std::shared_ptr<CHierarchyObject>& a,
                                       std::shared_ptr<CHierarchyObject>& b)
{
    std::shared_ptr<CWidget> shown = hint.m_ItemV2 ? hint.m_ItemV2->GetShownWidget() : nullptr;
    if (!shown || !hint.m_Target)
        return;
    a = hint.m_ItemV2->GetWidget(false);
    b = hint.m_Target;
    // The same two legs as in ShowItemHint, but without a special pair of effects for an inventory
    // slot: the flight is tried first, and the second floating effect waits for the first one's
    // arrival.
    if (!StartFlightVia(m_Owner.m_ItemFlight, start, shown, hint.m_Target))
    {
        const float arrival = PlayFloatingEffectBetween(m_Owner.m_ItemHintScenario, shown, start, 0.0f);
        PlayFloatingEffectBetween(m_Owner.m_AEHintScenario, hint.m_Target, shown, arrival);
    }
    SetLastHintPoint(HintPointOf(hint.m_Target));
    ShowComment(hint.m_Target->GetUseHintText());
    hint.m_ItemV2->ShowInOwner();
}

void SHintPresentation::ShowComment(const std::string& text) const
{
    // An object without a hint text gives an empty string, and then no comment is brought up.
    if (!text.empty())
        CComment::InvokeMinorComment(text, m_Owner.m_CommentShowTime, m_Owner.GetHierarchy(), true, true);
}

void SHintPresentation::FocusCamera(const std::shared_ptr<CHierarchyObject>& a,
                                    const std::shared_ptr<CHierarchyObject>& b) const
{
    // The first object's scene decides whether anything happens: without one the camera stays,
    // even if `b` has a scene.
    std::shared_ptr<CBaseScene2D> sceneA = SceneOf(a);
    if (!sceneA)
        return;
    // The focus works in the scene's own units: the objects' absolute positions.
    const vec2 pointA = HintPointOf(a);
    std::shared_ptr<CBaseScene2D> sceneB = SceneOf(b);
    if (!b)
    {
        // The calls take two points to bring into view; a single object is given as the same point
        // twice.
        sceneA->BringPointsIntoView(pointA, pointA, kHintFocusTime);
        return;
    }
    // `sceneA` is known to be set here, so equality also means that `b` has a scene. Both points
    // then go into one call, because two calls on one scene would each aim at its own point.
    if (sceneB == sceneA)
    {
        sceneA->BringPointsIntoView(pointA, HintPointOf(b), kHintFocusTime);
        return;
    }
    // The objects lie in different scenes, for example an item in a zoom and a target outside it,
    // so each scene moves to its own object. A second object without a 2-D scene leaves only the
    // first to be framed.
    sceneA->PanPointsIntoView(pointA, pointA, kHintFocusTime);
    if (sceneB)
    {
        const vec2 pointB = HintPointOf(b);
        sceneB->PanPointsIntoView(pointB, pointB, kHintFocusTime);
    }
}

// ---- Switcher hints ------------------------------------------------------------------------------------

void SHintPresentation::PresentSwitcherHint(const std::shared_ptr<CHierarchySwitcher>& switcher,
                                            const std::shared_ptr<CHierarchyObject>& start)
{
    if (!switcher)
        return;
    // The tests go from the special to the general: a hidden-object switcher has its own effects,
    // then comes the one that needs two taps, and what is left is treated as a way to another
    // location.
    if (switcher->IsKindOf(CHOSwitcher::GetStaticTypeInfoPtr()))
    {
        FlyOrFloatTo(m_Owner.m_HOSwitcherFlight, m_Owner.m_HOSwitcherHintScenario, start, switcher);
        return;
    }
    if (switcher->NeedsTwoTaps())
    {
        // The touch context of the switcher itself serves as the hint, so those of the others are
        // put away first and no flight or scenario is played.
        if (std::shared_ptr<CProject> project = CProject::GetInstance())
            project->HideOtherTouchContexts(switcher);
        switcher->ShowTouchContextAgain();
        return;
    }
    const std::string image = switcher->GetHintImage();
    if (std::shared_ptr<CMultiFlight> flight =
            StartFlightTo(m_Owner.m_LocationSwitcherFlight, start, switcher))
    {
        // The image is set on the running copy, not on the template, so the next switcher's flight
        // does not inherit it.
        if (!image.empty())
            flight->SetReferenceIcon(image);
        return;
    }
    float arrival = 0.0f;
    // With floating effects off there is no fly-to leg: the arrival stays 0 and the scenario below
    // plays on the switcher alone.
    if (m_Owner.m_FloatingHintEffect)
        arrival = PlayFloatingEffectBetween(m_Owner.m_FlyToLocationSwitcherScenario, switcher, start, 0.0f);
    // The cast gives nothing when the field holds a particle effect: it has been played by then,
    // and the image and keys below concern a scenario only.
    std::shared_ptr<CScenario> played =
        DynamicCast<CScenario>(PlayEffectOn(m_Owner.m_LocationSwitcherHintScenario, switcher, nullptr));
    if (!played || image.empty())
        return;
    std::shared_ptr<CTrack> track = FirstTrack(*played);
    if (std::shared_ptr<CHierarchyObject2D> animated = AnimatedObject(track))
    {
        if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(animated))
            panel->SetTexture(image);
        const uint32_t keys = track->GetKeyCount();
        // The first and the last key are tied to the switcher, those between keep the template's
        // values. With 5 keys the indices are 0 and 4; with 1 key both are 0, and the break below
        // keeps that key from being entered twice.
        for (uint32_t index : {0u, keys > 0 ? keys - 1 : 0u})
        {
            if (std::shared_ptr<CKeyVec2> key = DynamicCast<CKeyVec2>(track->GetKey(index)))
                m_KeyFollowers.push_back(SKeyFollower{key, switcher});
            if (keys < 2)
                break;
        }
    }
    // The scenario starts on the switcher when the fly-to effect arrives there.
    if (m_Owner.m_FloatingHintEffect)
    {
        // PlayEffectOn has already started the copy, so it must be halted before it is queued;
        // otherwise it would run on the switcher while the fly-to effect is still on its way.
        played->Stop();
        PlayScenarioDelayed(played, arrival);
    }
}

void SHintPresentation::ShowSwitcherComment(const HintList& hints)
{
    // The decrement in the condition comes before the body, so the walk starts at the record
    // before the last: with 4 records it looks at 2, 1, 0. With one record or none there is
    // nothing behind the switcher and the loop does not run.
    for (size_t i = hints.size() >= 2 ? hints.size() - 1 : 0; i-- > 0;)
    {
        // The records behind the last are read without a test, so the list must hold no empty
        // entries.
        const SHintData& behind = *hints[i];
        std::shared_ptr<CGameObject> named;
        switch (behind.m_Kind)
        {
        case kHintCollect:
            named = behind.m_Object;
            break;
        case kHintUse:
        case kHintItemOnObject:
            named = behind.m_Target;
            break;
        case kHintMinigame:
            named = behind.m_Minigame;
            break;
        case kHintHO:
            if (behind.m_HoInstance)
                ShowComment(behind.m_HoInstance->GetSwitcherHintText());
            return;
        default:
            // Kinds without a text of their own here, such as a further switcher, are passed over
            // in search of an earlier record that names something to do.
            continue;
        }
        if (named)
            ShowComment(named->GetSwitcherHintText());
        // The nearest record of a fitting kind ends the walk even when its object is empty, so at
        // most one comment comes up.
        return;
    }
}

// ---- Flights -------------------------------------------------------------------------------------------

std::shared_ptr<CMultiFlight>
SHintPresentation::StartFlightTo(const FlightField& field, const std::shared_ptr<CHierarchyObject>& start,
                                 const std::shared_ptr<CHierarchyObject>& target)
{
    // An empty start is not filtered out: it keeps its place in the list, so the target is still
    // the second point of the route.
    return CreateFlight(field, ObjectList{start, target});
}

std::shared_ptr<CMultiFlight>
SHintPresentation::StartFlightVia(const FlightField& field, const std::shared_ptr<CHierarchyObject>& start,
                                  const std::shared_ptr<CHierarchyObject>& via,
                                  const std::shared_ptr<CHierarchyObject>& target)
{
    return CreateFlight(field, ObjectList{start, via, target});
}

std::shared_ptr<CMultiFlight> SHintPresentation::CreateFlight(const FlightField& field,
                                                              const ObjectList& objects)
{
    // An empty result is the sign for the callers to fall back on floating effects. It comes back
    // when floating effects are off, when the template is gone or belongs to no hierarchy, and
    // when the copy is refused or fails.
    if (!m_Owner.m_FloatingHintEffect)
        return nullptr;
    std::shared_ptr<CMultiFlight> flight = field.lock();
    std::shared_ptr<CHierarchy> hierarchy = flight ? flight->GetHierarchy() : nullptr;
    if (!hierarchy)
        return nullptr;
    std::shared_ptr<CHierarchyObject> parent;
    std::shared_ptr<CProject> project = CProject::GetInstance();
    std::shared_ptr<IHierarchy> active = project ? project->GetActiveHierarchy() : nullptr;
    if (std::shared_ptr<CHierarchyRoot> root = active ? active->GetRoot() : nullptr)
    {
        // The copy goes into the first 2-D scene directly below the active hierarchy's root. If
        // there is none the parent stays empty and is passed on that way.
        for (CHierarchyObject* child : root->GetChildren())
        {
            if (child != nullptr && child->IsKindOf(CBaseScene2D::GetStaticTypeInfoPtr()))
            {
                parent = child->GetSelfAs<CHierarchyObject>();
                break;
            }
        }
    }
    if (!MayCopyEffect(*flight, parent.get(), m_Owner))
        return nullptr;
    std::shared_ptr<CMultiFlight> clone = DynamicCast<CMultiFlight>(hierarchy->CloneObject(flight, parent));
    if (!clone)
        return nullptr;
    std::vector<std::weak_ptr<CHierarchyObject2D>> points;
    // An object that is not 2-D becomes an empty entry and is not dropped, so the positions in the
    // list still match those of the route.
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        points.push_back(DynamicCast<CHierarchyObject2D>(object));
    // The points are handed over before the start, so the flight has its route when it begins to
    // run.
    clone->SetReferenceObjects(points);
    clone->Start();
    clone->SetLayerRecursive(CHintSystem::kFlightLayer);
    return clone;
}

std::shared_ptr<CMultiFlight> SHintPresentation::CreateFlightThroughPoints(const FlightField& field,
                                                                           const std::vector<vec2>& points)
{
    if (!m_Owner.m_FloatingHintEffect)
        return nullptr;
    std::shared_ptr<CMultiFlight> flight = field.lock();
    std::shared_ptr<CHierarchy> hierarchy = flight ? flight->GetHierarchy() : nullptr;
    if (!hierarchy)
        return nullptr;
    // Unlike CreateFlight, which uses the active scene, this puts the copy under the hint system's
    // parent for temporary objects, the subtree StopEffects goes through. The points are fixed
    // positions, so no object is followed.
    std::shared_ptr<CHierarchyObject2D> parent = m_Owner.GetHintTempObjectsParent();
    if (!MayCopyEffect(*flight, parent.get(), m_Owner))
        return nullptr;
    std::shared_ptr<CMultiFlight> clone = DynamicCast<CMultiFlight>(hierarchy->CloneObject(flight, parent));
    if (!clone)
        return nullptr;
    clone->SetReferencePositions(points);
    clone->Start();
    return clone;
}

// ---- Floating and plain effects ------------------------------------------------------------------------

float SHintPresentation::PlayFloatingEffect(const ScenarioField& field,
                                            const std::shared_ptr<CHierarchyObject>& target,
                                            const std::shared_ptr<CHierarchyObject>& start,
                                            const vec2& targetPoint, const vec2& startPoint,
                                            bool useTemplateStart, bool addHudPosition, float delay)
{
    // Without floating, the effect is played on the target at once and the delay is ignored. The
    // arrival of 0 lets callers that chain effects start the next one immediately as well.
    if (!m_Owner.m_FloatingHintEffect)
    {
        PlayEffectOn(field, target, nullptr);
        return 0.0f;
    }
    std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(field.lock());
    std::shared_ptr<CHierarchyObject2D> parent = m_Owner.GetHintTempObjectsParent();
    // If nothing can be played the leg counts as taking no time: the arrival is the moment it
    // would have started.
    if (!scenario || !parent || !MayCopyEffect(*scenario, parent.get(), m_Owner))
        return delay;
    std::shared_ptr<CScenario> clone = CopyEffect(scenario, parent);
    if (!clone)
        return delay;
    std::shared_ptr<CTrack> track = FirstTrack(*clone);
    std::shared_ptr<CHierarchyObject2D> animated = AnimatedObject(track);
    const CHierarchyObject2D* space = animated.get();
    // These two stay in absolute coordinates for the distance below, while the keys get the
    // converted values; mixing them up would give a wrong flight time as soon as the animated
    // object's parent is moved or scaled.
    vec2 from = startPoint;
    vec2 to = targetPoint;
    float keyOneTime = 0.0f;
    std::shared_ptr<CKeyVec2> keyOne;
    const uint32_t keys = track ? track->GetKeyCount() : 0;
    for (uint32_t i = 0; i < keys; ++i)
    {
        std::shared_ptr<CKeyVec2> key = DynamicCast<CKeyVec2>(track->GetKey(i));
        if (!key)
            continue;
        vec2 value = key->GetValue();
        if (i == 0)
        {
            // The origin is chosen in this order: the start object, the template's own first key
            // if asked for, the given point. Only the first can move, so only it is entered as a
            // follower.
            if (start)
            {
                from = HintPointOf(start);
                value = IntoParentSpace(space, from);
                m_KeyFollowers.push_back(SKeyFollower{key, start});
            }
            else if (useTemplateStart)
            {
                // The key keeps the template's value; it is just translated to an absolute point
                // so that the distance can be measured from it.
                from = FromParentSpace(space, value);
            }
            else
            {
                value = IntoParentSpace(space, startPoint);
            }
            if (addHudPosition)
            {
                if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
                    value = value + hud->GetPosition();
            }
        }
        else
        {
            // Each key after the first gets the same destination, so the way is covered between
            // keys 0 and 1 and whatever the template does later happens at the target.
            if (target)
            {
                to = HintPointOf(target);
                value = IntoParentSpace(space, to);
                m_KeyFollowers.push_back(SKeyFollower{key, target});
            }
            else
            {
                value = IntoParentSpace(space, targetPoint);
            }
            // Key 1 is where the effect arrives. Its time is kept because it has to be stretched
            // together with the scenario, and it is what the caller learns as the arrival.
            if (i == 1)
            {
                keyOne = key;
                keyOneTime = key->GetTimeOffset();
            }
        }
        key->SetValue(value);
    }
    std::shared_ptr<CBaseScene2D> scene = SceneOf(target ? target : start);
    float speed = m_Owner.m_FloatingHintEffectSpeed;
    if (scene)
    {
        // The speed is given in view units and the distance in scene units. The length of the
        // converted vector is the speed in the scene: if 500 becomes 1000 there, a way of 2000
        // takes 2 seconds at any zoom of this kind.
        const vec2 scaled = scene->ViewVectorToScene(vec2{speed, 0.0f});
        speed = std::sqrt(scaled.x * scaled.x + scaled.y * scaled.y);
    }
    // Not above 1 also catches a speed that is no number.
    if (!(speed > 1.0f))
        speed = 1.0f;
    float time = Distance(to, from) / speed;
    // Written as a negation so that a time that is no number also ends up as the minimum. Objects
    // close together get the minimum too, since a very short flight could hardly be seen.
    if (!(time >= m_Owner.m_FloatingHintEffectMinTime))
        time = m_Owner.m_FloatingHintEffectMinTime;
    const float duration = clone->UpdateDuration();
    float arrival = keyOneTime;
    // The template is stretched to the computed time and key 1 keeps its share of it: with a
    // duration of 2, key 1 at 0.5 and a time of 4, the arrival is 0.5 * 4 / 2 = 1. Without a key
    // 1, a duration or a finite time the template's own timing stays.
    if (keyOne && duration > 0.0f && std::isfinite(time))
    {
        arrival = keyOneTime * time / duration;
        keyOne->SetTimeOffset(arrival);
        clone->SetDuration(time);
        // Read back from the key, so that the caller waits for the time the key really holds after
        // the duration was changed.
        arrival = keyOne->GetTimeOffset();
    }
    // The copy removes itself once it has played; StopEffects also goes by this mark to tell
    // copies it must clear away from other scenarios.
    clone->SetAutoDelete(true);
    PlayScenarioDelayed(clone, delay);
    // Counted from now and not from the copy's start, so it can be used directly as the delay of
    // an effect that sets out from the target.
    return arrival + delay;
}

// Closes what BeginEffectCopies opened. The saved form is dropped with it, so a change to the
// effect between two runs shows up in the next one.
void SHintPresentation::EndEffectCopies()
{
    m_CopyingEffects = false;
    m_SavedEffectSource.reset();
    m_SavedEffectParent.reset();
    m_SavedEffect.reset();
}

std::shared_ptr<CScenario> SHintPresentation::CopyEffect(const std::shared_ptr<CScenario>& effect,
                                                         const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!m_CopyingEffects)
        return effect->CloneForTarget(parent, nullptr);
    // A saved form fits only one effect under one parent. Both are remembered weakly, so if either
    // has been destroyed the comparison fails and a new form is made. Five objects with the same
    // effect and parent cost one save and five copies.
    if (!m_SavedEffect || m_SavedEffectSource.lock() != effect || m_SavedEffectParent.lock() != parent)
    {
        m_SavedEffect = effect->SaveForCloning(parent);
        m_SavedEffectSource = effect;
        m_SavedEffectParent = parent;
    }
    return effect->CloneFromSaved(m_SavedEffect, parent, nullptr);
}

std::shared_ptr<CHierarchyObject>
SHintPresentation::PlayEffectOn(const ScenarioField& field, const std::shared_ptr<CHierarchyObject>& target,
                                const std::shared_ptr<CHierarchyObject>& parent)
{
    std::shared_ptr<CHierarchyObject> effect = field.lock();
    if (!effect)
        return nullptr;
    // Without a parent of the caller's own, the copy lives among the temporary objects, where
    // StopEffects finds it.
    std::shared_ptr<CHierarchyObject> where = parent ? parent : m_Owner.GetHintTempObjectsParent();
    if (!where || !MayCopyEffect(*effect, where.get(), m_Owner))
        return nullptr;
    // A scenario and a particle effect are the two things that can be played here; any other
    // object in the field gives an empty result.
    if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(effect))
        return PlayScenarioOn(scenario, target, where);
    if (std::shared_ptr<CParticleEffect2D> particles = DynamicCast<CParticleEffect2D>(effect))
        return PlayParticleEffectOn(particles, target, where);
    return nullptr;
}

std::shared_ptr<CScenario> SHintPresentation::PlayScenarioOn(const std::shared_ptr<CScenario>& scenario,
                                                             const std::shared_ptr<CHierarchyObject>& target,
                                                             const std::shared_ptr<CHierarchyObject>& parent)
{
    // A scenario without a track is not played, so nothing would ever take its copy away again: each glimmer
    // left one more beside the object, saved with the game and loaded back. No copy is made of it.
    if (!scenario || !FirstTrack(*scenario))
        return nullptr;
    // Copies of one effect on several objects come from one saved form while each played copy kept to
    // itself. One saved beside its own place is given a passing name for the save, which an earlier copy
    // holds from the second on: the save would differ, so each is saved anew.
    const bool fromSaved = m_CopyingEffects && scenario->GetParentPtr() != parent.get();
    std::shared_ptr<CScenario> clone =
        fromSaved ? CopyEffect(scenario, parent) : scenario->CloneForTarget(parent, nullptr);
    if (!clone)
        return nullptr;
    std::shared_ptr<CTrack> track = FirstTrack(*clone);
    // The copy is checked again, as it may lack the track its template has. It would not be played
    // and so not delete itself, which is why it is destroyed here.
    if (!track)
    {
        if (std::shared_ptr<CHierarchy> hierarchy = clone->GetHierarchy())
            hierarchy->DestroyObject(clone);
        return nullptr;
    }
    clone->SetAutoDelete(true);
    std::shared_ptr<CHierarchyObject2D> animated = AnimatedObject(track);
    if (animated && target)
    {
        m_EffectFollowers.push_back(SEffectFollower{clone, target, animated});
        // UpdateFollowers moves the object only when it next runs; placing it now keeps the effect
        // from appearing first where the template had it.
        animated->SetPositionAbsolute(HintPointOf(target));
    }
    // Asked before the play, which may take the copy apart; what the play reaches is what it is asked about.
    const bool keptToItself = fromSaved && KeepsToItself(*clone, *clone);
    clone->Play();
    // With the saved form gone, CopyEffect saves the effect anew for the next object and so picks
    // up what this play may have changed in it.
    if (fromSaved && !keptToItself)
        m_SavedEffect.reset();
    return clone;
}

std::shared_ptr<CParticleEffect2D>
SHintPresentation::PlayParticleEffectOn(const std::shared_ptr<CParticleEffect2D>& effect,
                                        const std::shared_ptr<CHierarchyObject>& target,
                                        const std::shared_ptr<CHierarchyObject>& parent)
{
    std::shared_ptr<CHierarchy> hierarchy = effect ? effect->GetHierarchy() : nullptr;
    std::shared_ptr<CParticleEffect2D> clone =
        hierarchy ? DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, parent)) : nullptr;
    if (!clone)
        return nullptr;
    // The place is set once and no follower is entered, so the particles do not move along with a
    // target that moves, unlike the scenarios of PlayScenarioOn.
    if (target)
        clone->SetPositionAbsolute(HintPointOf(target));
    clone->SetAutoDelete(true);
    clone->Play();
    return clone;
}

bool SHintPresentation::PlayGlimmering(const std::shared_ptr<CWidget>& widget)
{
    // The copy is put beside the widget, in the widget's own parent, and not among the temporary
    // objects; those serve only when there is no parent. The result is true whether or not an
    // effect was played.
    PlayEffectOn(m_Owner.m_GlimmeringScenario, widget, widget ? widget->GetParent() : nullptr);
    return true;
}

// ---- Delays and followers ------------------------------------------------------------------------------

void SHintPresentation::PlayScenarioDelayed(const std::shared_ptr<CScenario>& scenario, float delay)
{
    if (!scenario)
        return;
    // The list holds the scenario weakly, so waiting does not keep it alive. A delay of 0 or less
    // plays at once instead of waiting for the next update.
    if (delay > 0.0f)
        m_DelayedPlays.push_back(SDelayedPlay{scenario, delay});
    else
        scenario->Play();
}

namespace
{
// Counts the entries' time down and hands each whose time is up to the call, taken out of the list first (the
// call may add entries); an entry whose scenario is gone just leaves.
template <class TCall>
void TakeDueEntries(std::vector<SHintPresentation::SDelayedPlay>& entries, float dt, const TCall& call)
{
    // Backwards, so that taking an entry out does not shift those still to be visited, and entries
    // the call appends are not counted down in the same round.
    for (size_t i = entries.size(); i-- > 0;)
    {
        // The call may also shorten the list, as StopEffects does when it clears the delayed
        // plays, so the index is tested again before use.
        if (i >= entries.size())
            continue;
        SHintPresentation::SDelayedPlay& entry = entries[i];
        std::shared_ptr<CScenario> scenario = entry.m_Scenario.lock();
        // With 0.05 left and steps of 0.016 the entry stands at 0.034, 0.018 and 0.002 and is
        // taken on the fourth update, when it drops below 0.
        entry.m_Remaining -= dt;
        if (scenario && !(entry.m_Remaining <= 0.0f))
            continue;
        // `entry` refers into the list and must not be used after this; the local pointer keeps
        // the scenario alive for the call.
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        if (scenario)
            call(scenario);
    }
}
} // namespace

void SHintPresentation::UpdateDelayedPlays(float dt)
{
    TakeDueEntries(m_DelayedPlays, dt, [](const std::shared_ptr<CScenario>& scenario) { scenario->Play(); });
}

void SHintPresentation::UpdateStoppedClones(float dt)
{
    // The entries come from StopEffects with the fade time as their remaining time, so a stopped
    // copy is destroyed once it has faded out.
    TakeDueEntries(m_StoppedClones, dt,
                   [](const std::shared_ptr<CScenario>& scenario)
                   {
                       // One played again meanwhile finishes and deletes itself, and is saved while it plays.
                       if (scenario->IsPlaying())
                       {
                           scenario->SetFlags(kObjectLeftOutOfStream, false);
                           return;
                       }
                       if (std::shared_ptr<CHierarchy> hierarchy = scenario->GetHierarchy())
                           hierarchy->DestroyObject(scenario);
                   });
}

void SHintPresentation::UpdateFollowers()
{
    for (size_t i = m_KeyFollowers.size(); i-- > 0;)
    {
        // An entry lives as long as its key, which goes when the copied scenario does. If only the
        // target is gone the entry stays and the key keeps its last value.
        std::shared_ptr<CKeyVec2> key = m_KeyFollowers[i].m_Key.lock();
        if (!key)
        {
            m_KeyFollowers.erase(m_KeyFollowers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        std::shared_ptr<CHierarchyObject> target = m_KeyFollowers[i].m_Target.lock();
        // The track is reached through the key's parent, because the conversion needs the animated
        // object's space as it is now: the parent of that object may have moved as well as the
        // target.
        std::shared_ptr<CTrack> track = DynamicCast<CTrack>(key->GetParent());
        std::shared_ptr<CHierarchyObject2D> animated = AnimatedObject(track);
        if (target && animated)
            key->SetValue(IntoParentSpace(animated.get(), HintPointOf(target)));
    }
    for (size_t i = m_EffectFollowers.size(); i-- > 0;)
    {
        // A reference into the list: after the erase below it is no longer valid, and the continue
        // makes sure it is not touched again.
        const SEffectFollower& entry = m_EffectFollowers[i];
        if (entry.m_Scenario.expired())
        {
            m_EffectFollowers.erase(m_EffectFollowers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        std::shared_ptr<CHierarchyObject> target = entry.m_Target.lock();
        std::shared_ptr<CHierarchyObject2D> animated = entry.m_Animated.lock();
        // Here the animated object itself is moved to the target, while the loop above only
        // rewrites keys and leaves the motion to the track.
        if (target && animated)
            animated->SetPositionAbsolute(HintPointOf(target));
    }
}

// ---- Several objects and paths -------------------------------------------------------------------------

void SHintPresentation::ShowHintOnObjects(const ObjectList& objects)
{
    if (CreateFlight(m_Owner.m_AEFlight, objects))
        return;
    // From here to EndEffectCopies the copies of the one scenario share a saved form; see
    // CopyEffect. No return may be put between the two calls, or the mode would stay on.
    BeginEffectCopies();
    float t = 0.0f;
    std::shared_ptr<CHierarchyObject> previous;
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        // Empty objects are left out and `previous` is not changed, so the next leg starts from
        // the last object that was there.
        if (!object)
            continue;
        // Each delay is the last one plus the last arrival, which already contains the last delay.
        t += PlayFloatingEffectBetween(m_Owner.m_AEHintScenario, object, previous, t);
        // If each leg takes 1 second, the arrivals returned are 1, 2 and 4, and the legs start at
        // 0, 1, 3 and 7 seconds.
        previous = object;
    }
    EndEffectCopies();
}

void SHintPresentation::ShowHintOnObjectsFromButton(const ObjectList& objects)
{
    if (CreateFlight(m_Owner.m_AEFlight, objects))
        return;
    BeginEffectCopies();
    float t = 0.0f;
    std::shared_ptr<CHierarchyObject> previous;
    std::shared_ptr<CWidget> button = m_Owner.GetHintButton();
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (!object)
            continue;
        if (button)
        {
            const vec2 from = button->GetPositionAbsolute();
            // The button's position counts only for the first leg, as its starting point, since
            // `previous` is still empty then. Later legs start from the previous object, and the
            // target point is not used because the object is given.
            t += PlayFloatingEffect(m_Owner.m_AEHintScenario, object, previous, from, from, false, false, t);
        }
        else
        {
            t += PlayFloatingEffectBetween(m_Owner.m_AEHintScenario, object, previous, t);
        }
        previous = object;
    }
    EndEffectCopies();
}

void SHintPresentation::ShowHintPath(const std::vector<vec2>& points)
{
    if (CreateFlightThroughPoints(m_Owner.m_AEFlight, points))
        return;
    BeginEffectCopies();
    float t = 0.0f;
    vec2 previous{0.0f, 0.0f};
    for (size_t i = 0; i < points.size(); ++i)
    {
        // With no objects given, nothing is followed and the points are fixed. The first leg
        // starts at the template's own first key, shifted by the HUD's position, so the initial
        // (0, 0) in `previous` is not used; each later leg starts at the point before it.
        t += PlayFloatingEffect(m_Owner.m_AEHintScenario, nullptr, nullptr, points[i], previous, i == 0,
                                i == 0, t);
        previous = points[i];
    }
    EndEffectCopies();
}

// ---- Stopping ------------------------------------------------------------------------------------------

void SHintPresentation::StopEffects()
{
    std::shared_ptr<CHierarchyObject2D> parent = m_Owner.GetHintTempObjectsParent();
    if (!parent)
        return;
    // Cleared first, so that no waiting scenario is started after the stop. Those scenarios are
    // still in the subtree and are dealt with below as not yet played.
    m_DelayedPlays.clear();
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    // The list is a snapshot that owns its objects: playing a scenario to its end can remove it
    // from the tree, which would upset a walk over the live children.
    parent->CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
    {
        std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object);
        if (!scenario)
            continue;
        if (scenario->IsPlaying())
        {
            scenario->Stop();
            if (scenario->IsAutoDelete())
            {
                // Stopped, it only fades out and goes: a game saved meanwhile must not bring it back, since a
                // loaded copy would stand there half faded for good, with nothing left to remove it.
                scenario->SetFlags(kObjectLeftOutOfStream, true);
                // Stopping does not bring a copy to its end, so it would not delete itself;
                // UpdateStoppedClones destroys it when the fade time is over. Scenarios without
                // the auto-delete mark are stopped and left in place.
                m_StoppedClones.push_back(SDelayedPlay{scenario, CHintSystem::kStopFadeTime});
            }
        }
        else
        {
            // A scenario not yet played finishes (and removes itself) at once.
            scenario->Play();
            scenario->FastForward();
        }
    }
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
    {
        // A pass of its own over the same snapshot, after the scenarios, so it also covers effects
        // whose scenario was just stopped or run to its end.
        if (std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(object))
            effect->StopEmitters();
    }
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
    {
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
        {
            widget->SetForceColor(true);
            // The same constant as the wait given to the stopped copies above: if the fade took
            // longer than that wait, the copies would vanish before they had faded out.
            widget->FadeOut(CHintSystem::kStopFadeTime);
        }
    }
}
} // namespace Tovra

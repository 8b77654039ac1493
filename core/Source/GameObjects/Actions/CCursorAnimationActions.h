#pragma once
// A short cut-in at the pointer, and a multi-flight started from an event list. While the cut-in plays the
// system cursor is hidden, a widget may stand in for it, the held item's icon is hidden, item drops and the
// screen's widgets may be blocked and chosen objects are lifted above the scene; the target's end undoes it
// all through "ShowCursor". The cut-in is also undone when the location is left or the action goes, and a
// loaded game never finds one playing: a cut-in whose end was lost would leave the cursor hidden and the
// screen blocked for good.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CHierarchyObject2D;
class CMultiFlight;
class CWidget;

class CPlayCursorAnimationAction : public CActionLogic
{
    TV_RTTI_CLASS(CPlayCursorAnimationAction, CActionLogic)

public:
    static constexpr uint32_t kReverseAnimationBit = 0x1000;
    // The cursor's request layer the cut-in hides the cursor with.
    static constexpr int32_t kCursorRequest = 13;
    // The entry of the active-widget filter that blocks the screen.
    static constexpr int32_t kFilterEntry = 7;
    static constexpr int32_t kLiftedLayer = 12;
    // The layer an object gets back when none was saved for it (after loading a game).
    static constexpr int32_t kDefaultLayer = 7;
    // The inventory's grab modes are 0 to 3; this stands for "no item was held".
    static constexpr int32_t kNoGrabMode = 4;

    void Update(float frameTime) override;
    void OnLoad() override;
    void LeaveLocation() override;
    void Destroy() override;
    bool DoFakeFireAction() override;
    // Ends the cut-in: the cursor, the held item, the input and the layers come back.
    virtual void ShowCursor();

    bool IsPlaying() const { return m_Playing; }
    int32_t GetSavedGrabMode() const { return m_SavedGrabMode; }
    // An entry of "Affected Objects"; an empty object stands for an entry that no longer resolves.
    void AddAffectedObject(const std::shared_ptr<CHierarchyObject2D>& object);

protected:
    bool DoFireAction() override;

private:
    // Puts the following widget at the pointer when nothing is held, or the held item does not follow it.
    void PlaceWidgetAtPointer();

    reference_ptr<CHierarchyObject> m_Target;
    reference_ptr<CWidget> m_CursorWidget;
    bool m_FollowCursor = false;
    bool m_BlockItemDrop = false;
    bool m_BlockScreen = true;
    std::vector<reference_ptr<CHierarchyObject2D>> m_AffectedObjects;
    bool m_Playing = false;

    std::vector<int32_t> m_SavedLayers;
    int32_t m_SavedGrabMode = kNoGrabMode;
};

class CInvokeMultiFlightAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeMultiFlightAction, CActionLogic)

public:
    void AddReferencePoint(const std::shared_ptr<CHierarchyObject2D>& point);

protected:
    // A new copy of the template under the flight root for every firing, flying through the points that
    // still exist.
    bool DoFireAction() override;

private:
    reference_ptr<CMultiFlight> m_MultiFlight;
    reference_ptr<CHierarchyObject> m_FlightRoot;
    std::vector<reference_ptr<CHierarchyObject2D>> m_ReferencePoints;
};
} // namespace Tovra

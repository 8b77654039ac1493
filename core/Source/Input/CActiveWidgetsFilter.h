#pragma once
// The one place that holds what the player may touch now. Each game situation (a tutorial step, the hidden-
// object penalty, an item in use, a dialog or a cut-scene) owns one entry under its filter id, and only the
// entry with the highest id is in force: it may allow objects and classes, block classes and restrict the
// gesture kinds. Widgets being dragged or grabbed are never hit, so the widget under them can be found. The
// widgets input manager embeds the filter; the scene's hit test and the gesture set-up ask it.

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
// The beginning of the debug line for a widget the filter keeps out of the hit test while it is dragged.
inline constexpr const char* kFilterUsedWidgetLine = "Input filter used widget: ";

// Filter ids of the game situations.
enum EInputFilterId : int32_t
{
    INPUT_FILTER_EVIDENCE = 0,
    INPUT_FILTER_MINIGAME = 1,
    INPUT_FILTER_HO_PUNISH = 2,
    INPUT_FILTER_INV_ITEM = 3,
    INPUT_FILTER_MATCHMANY = 5,
    INPUT_FILTER_CUTSCENE = 6,
    INPUT_FILTER_CURSOR_ANIMATION = 7,
    INPUT_FILTER_SUDDEN_ZOOM = 8,
    INPUT_FILTER_MAPSWITCH = 9,
    INPUT_FILTER_TUTORIAL = 10,
    INPUT_FILTER_DIALOG = 11,
};

// "EVIDENCE" ... "DIALOG"; "UNKNOWN" for any other id.
const char* InputFilterIdToString(int32_t id);

struct SInputFilterEntry
{
    int32_t id = 0;
    std::vector<std::string> blockedClasses;
    std::vector<NILO_GUID> allowedObjects;
    std::vector<std::string> allowedClasses;
    // When not empty, the only gesture kinds that may be recognised.
    std::set<int32_t> gestures;
    std::vector<NILO_GUID> gestureExemptObjects;

    // Gestures alone do not make an entry: it limits no widget.
    bool IsEmpty() const { return blockedClasses.empty() && allowedObjects.empty() && allowedClasses.empty(); }
};

class CActiveWidgetsFilter final : public IActiveWidgetsFilter
{
public:
    void ClearAllowedObjects(int32_t id) override;
    void AddAllowedObject(const CRttiClass& object, int32_t id) override;
    void ClearBlockedClasses(int32_t id) override;
    void AddBlockedClass(const std::string& className, int32_t id) override;
    void ClearAllowedClasses(int32_t id) override;
    void ClearFilter(int32_t id) override;
    void AddAllowedClass(const std::string& className, int32_t id) override;
    void ClearGestures(int32_t id) override;
    void SetGestures(const std::set<int32_t>& gestures, int32_t id) override;
    void ClearGestureExemptObjects(int32_t id) override;
    void AddGestureExemptObject(const CRttiClass& object, int32_t id) override;
    bool IsWidgetAllowed(const CWidget* widget) override;
    void ClearAll() override;
    std::string GetDescription() override;
    void SetForceNoFilter(bool force) override { m_ForceNoFilter = force; }
    void AddDraggedWidget(const std::shared_ptr<CWidget>& widget) override;
    void RemoveDraggedWidget(const CWidget* widget) override;
    void FilterExpectedGestures(const CWidget& widget, std::set<int32_t>& gestures) override;
    void SetLowestIdInForce(int32_t id) override { m_LowestIdInForce = id; }
    // The same filter over gesture types as bits (type t is bit t).
    uint32_t FilterExpectedGestureBits(const CWidget& widget, uint32_t gestures) const;

    // "Input filter: " with the description, then one line per dragged widget.
    void CollectDebugLines(std::vector<std::string>& lines);
    const std::list<SInputFilterEntry>& GetEntries() const { return m_Entries; }
    bool IsForceNoFilter() const { return m_ForceNoFilter; }

private:
    SInputFilterEntry* Find(int32_t id);
    SInputFilterEntry& FindOrCreate(int32_t id);
    void DiscardEmptyTrailingEntries();

    // Sorted by id, equal ids in their order of creation; the last one is in force.
    std::list<SInputFilterEntry> m_Entries;
    bool m_ForceNoFilter = false;
    int32_t m_LowestIdInForce = 0;
    struct SDragged
    {
        const CWidget* key = nullptr;
        std::weak_ptr<CWidget> widget;
    };
    std::vector<SDragged> m_Dragged;
};
} // namespace Tovra

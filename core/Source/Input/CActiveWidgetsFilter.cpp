/*
 * Stores input restrictions per filter id and answers, from the last entry of a sorted list, which
 * widgets may be hit and which gestures they may expect. The adders and SetGestures create an
 * entry on demand through FindOrCreate, while the clear methods that take an id only empty its
 * lists and leave the entry in place. IsWidgetAllowed and GetDescription drop empty entries from
 * the end before they look, so a cleared situation gives way to the next lower one there. Dragged
 * widgets are kept apart from the entries, by address for comparison and by weak pointer for
 * lifetime.
 */
#include "core/Source/Input/CActiveWidgetsFilter.h"

#include <algorithm>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
const char* InputFilterIdToString(int32_t id)
{
    switch (id)
    {
    case INPUT_FILTER_EVIDENCE:
        return "EVIDENCE";
    case INPUT_FILTER_MINIGAME:
        return "MINIGAME";
    case INPUT_FILTER_HO_PUNISH:
        return "HO_PUNISH";
    case INPUT_FILTER_INV_ITEM:
        return "INV_ITEM";
    case INPUT_FILTER_MATCHMANY:
        return "MATCHMANY";
    case INPUT_FILTER_CUTSCENE:
        return "CUTSCENE";
    case INPUT_FILTER_CURSOR_ANIMATION:
        return "CURSOR_ANIMATION";
    case INPUT_FILTER_SUDDEN_ZOOM:
        return "SUDDEN_ZOOM";
    case INPUT_FILTER_MAPSWITCH:
        return "MAPSWITCH";
    case INPUT_FILTER_TUTORIAL:
        return "TUTORIAL";
    case INPUT_FILTER_DIALOG:
        return "DIALOG";
    default:
        return "UNKNOWN";
    }
}

namespace
{
bool HoldsGuid(const std::vector<NILO_GUID>& guids, const NILO_GUID& guid)
{
    return std::find(guids.begin(), guids.end(), guid) != guids.end();
}

bool HoldsName(const std::vector<std::string>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// Returns null for an id without an entry, so the clear methods can do nothing instead of creating
// an empty entry.
SInputFilterEntry* CActiveWidgetsFilter::Find(int32_t id)
{
    for (SInputFilterEntry& entry : m_Entries)
    {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

SInputFilterEntry& CActiveWidgetsFilter::FindOrCreate(int32_t id)
{
    if (SInputFilterEntry* entry = Find(id))
        return *entry;
    // Inserting before the first larger id keeps the list sorted, which the use of back()
    // elsewhere depends on. With entries 0, 3 and 10, id 6 goes in front of 10; with no larger id
    // it goes to the end and becomes the last entry.
    auto place = std::find_if(m_Entries.begin(), m_Entries.end(),
                              [id](const SInputFilterEntry& entry) { return entry.id > id; });
    SInputFilterEntry entry;
    entry.id = id;
    return *m_Entries.insert(place, std::move(entry));
}

void CActiveWidgetsFilter::DiscardEmptyTrailingEntries()
{
    // Stops at the first entry that still limits widgets, so an empty entry below it stays until
    // it becomes the last. With 3 filled and 6 and 10 empty, both 10 and 6 go and 3 is the last
    // one.
    while (!m_Entries.empty() && m_Entries.back().IsEmpty())
        m_Entries.pop_back();
}

void CActiveWidgetsFilter::ClearAllowedObjects(int32_t id)
{
    if (SInputFilterEntry* entry = Find(id))
        entry->allowedObjects.clear();
}

void CActiveWidgetsFilter::AddAllowedObject(const CRttiClass& object, int32_t id)
{
    FindOrCreate(id).allowedObjects.push_back(object.GetGuid());
}

void CActiveWidgetsFilter::ClearBlockedClasses(int32_t id)
{
    if (SInputFilterEntry* entry = Find(id))
        entry->blockedClasses.clear();
}

void CActiveWidgetsFilter::AddBlockedClass(const std::string& className, int32_t id)
{
    FindOrCreate(id).blockedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearAllowedClasses(int32_t id)
{
    if (SInputFilterEntry* entry = Find(id))
        entry->allowedClasses.clear();
}

void CActiveWidgetsFilter::ClearFilter(int32_t id)
{
    ClearBlockedClasses(id);
    ClearAllowedClasses(id);
    ClearAllowedObjects(id);
    ClearGestures(id);
    ClearGestureExemptObjects(id);
}

void CActiveWidgetsFilter::AddAllowedClass(const std::string& className, int32_t id)
{
    FindOrCreate(id).allowedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearGestures(int32_t id)
{
    if (SInputFilterEntry* entry = Find(id))
        entry->gestures.clear();
}

void CActiveWidgetsFilter::SetGestures(const std::set<int32_t>& gestures, int32_t id)
{
    FindOrCreate(id).gestures = gestures;
}

void CActiveWidgetsFilter::ClearGestureExemptObjects(int32_t id)
{
    if (SInputFilterEntry* entry = Find(id))
        entry->gestureExemptObjects.clear();
}

void CActiveWidgetsFilter::AddGestureExemptObject(const CRttiClass& object, int32_t id)
{
    FindOrCreate(id).gestureExemptObjects.push_back(object.GetGuid());
}

bool CActiveWidgetsFilter::IsWidgetAllowed(const CWidget* widget)
{
    if (widget == nullptr)
        return false;
    // Asked for every widget the picking walk meets: no reference is taken per widget.
    for (const SDragged& dragged : m_Dragged)
    {
        // Comes before the m_ForceNoFilter test, so a dragged widget is refused even when the
        // filter is switched off. The expired test matters because a new widget may be created at
        // the address of a destroyed one and must not be taken for it.
        if (dragged.key == widget && !dragged.widget.expired())
            return false;
    }
    if (m_ForceNoFilter)
        return true;
    DiscardEmptyTrailingEntries();
    if (m_Entries.empty())
        return true;
    const SInputFilterEntry& entry = m_Entries.back();
    // The list is sorted, so when the last id is below the limit all the others are too, and
    // nothing is restricted. With a limit of 10, a last entry 6 is ignored and a last entry 11
    // applies.
    if (entry.id < m_LowestIdInForce)
        return true;
    // An object allowed by GUID passes whatever its class, so this precedes the class walk.
    if (HoldsGuid(entry.allowedObjects, widget->GetGuid()))
        return true;
    // Walks from the widget's own class towards its bases, and the first class named in either
    // list decides. If a base is blocked and a class derived from it is allowed, widgets of the
    // derived class pass while the base's other widgets are refused.
    for (std::shared_ptr<CTypeInfo> type = widget->GetTypeInfo(); type; type = type->GetBaseType())
    {
        // The allowed list is read first, so a class named in both counts as allowed.
        if (HoldsName(entry.allowedClasses, type->GetName()))
            return true;
        if (HoldsName(entry.blockedClasses, type->GetName()))
            return false;
    }
    // A widget with no class in either list passes, so an allowed list restricts nothing by
    // itself; it only makes exceptions to blocked base classes.
    return true;
}

void CActiveWidgetsFilter::ClearAll()
{
    m_Entries.clear();
}

std::string CActiveWidgetsFilter::GetDescription()
{
    DiscardEmptyTrailingEntries();
    return m_Entries.empty() ? "NO FILTER" : InputFilterIdToString(m_Entries.back().id);
}

void CActiveWidgetsFilter::AddDraggedWidget(const std::shared_ptr<CWidget>& widget)
{
    // Null is ignored. A widget added twice gets two records, and one RemoveDraggedWidget call
    // removes both, so the calls are not counted.
    if (widget)
        m_Dragged.push_back(SDragged{widget.get(), widget});
}

void CActiveWidgetsFilter::RemoveDraggedWidget(const CWidget* widget)
{
    // Also sweeps out records of widgets destroyed while they were dragged.
    m_Dragged.erase(std::remove_if(m_Dragged.begin(), m_Dragged.end(),
                                   [widget](const SDragged& dragged)
                                   { return dragged.key == widget || dragged.widget.expired(); }),
                    m_Dragged.end());
}

void CActiveWidgetsFilter::FilterExpectedGestures(const CWidget& widget, std::set<int32_t>& gestures)
{
    if (m_Entries.empty())
        return;
    const SInputFilterEntry& entry = m_Entries.back();
    // An empty gesture set means no restriction, not that every gesture is forbidden.
    if (entry.gestures.empty() || HoldsGuid(entry.gestureExemptObjects, widget.GetGuid()))
        return;
    for (auto it = gestures.begin(); it != gestures.end();)
    {
        // erase returns the iterator after the removed element, so the loop advances by hand only
        // when the gesture stays.
        if (entry.gestures.count(*it) == 0)
            it = gestures.erase(it);
        else
            ++it;
    }
}

uint32_t CActiveWidgetsFilter::FilterExpectedGestureBits(const CWidget& widget, uint32_t gestures) const
{
    if (m_Entries.empty())
        return gestures;
    const SInputFilterEntry& entry = m_Entries.back();
    if (entry.gestures.empty() || HoldsGuid(entry.gestureExemptObjects, widget.GetGuid()))
        return gestures;
    uint32_t allowed = 0;
    for (int32_t type : entry.gestures)
    {
        // Shifting by a negative amount or by 32 and more is undefined, so types outside 0 to 31
        // are left out of the mask. Entry gestures {1, 3} give the mask 10, and expected bits 6
        // (types 1 and 2) come out as 2, type 1 alone.
        if (type >= 0 && type < 32)
            allowed |= 1u << static_cast<uint32_t>(type);
    }
    return gestures & allowed;
}

void CActiveWidgetsFilter::CollectDebugLines(std::vector<std::string>& lines)
{
    lines.push_back("Input filter: " + GetDescription());
    for (const SDragged& dragged : m_Dragged)
    {
        // A widget destroyed during its drag still gets a line, with "empty ptr" in place of its
        // name, until RemoveDraggedWidget sweeps its record.
        std::shared_ptr<CWidget> widget = dragged.widget.lock();
        std::string line = kFilterUsedWidgetLine + (widget ? widget->GetName() : std::string("empty ptr"));
        if (m_ForceNoFilter)
            line += "(force no filter)";
        lines.push_back(line);
    }
}
} // namespace Tovra

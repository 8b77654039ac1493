/*
 * Plays a timeline: a track moves a time through its keys and writes the blended value into one
 * property of a target object, while a second kind of track fires actions at its keys instead.
 * Keys arrive as child objects or as one packed store, which answers first once it exists; keys
 * that are all floats are also laid out flat, so that a forward frame or the parent scenario's
 * frame arrays can read them directly. The resolved target, the flat keys and the sorted order are
 * cached, so a change to keys or target has to pass through MarkKeysStale or
 * RefreshPropertyChoices. Playback begins with Start, advances in Update and ends by itself at the
 * last key, or at the first when run backwards.
 */
#include "core/Source/Objects/CTrack.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Objects/CAction.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTrack, 0)
TV_RTTI_IMPLEMENT(CFireActionsTrack, 0)

namespace
{
// SaveCustomData writes its block under this id and LoadCustomData looks for the same one, so the
// number is part of the saved format.
constexpr uint32_t kTrackKeyDataChunk = 3;
// The two field names serve registration, the lookups in the setters and the comparison in
// OnPropertyChange, so all three have to go on using these constants.
constexpr const char* kTrackObjectField = "Object";
constexpr const char* kTrackPropertyField = "Property";

// The first matching cast decides. A result of 0 means no known kind, and GetKeyDataType then
// reports no common type for the whole track.
int32_t KeyTypeIdOf(const CKey* key)
{
    if (DynamicCast<CKeyBaseFloat>(key->GetSelf()))
        return kValueKindFloat;
    if (DynamicCast<CKeyBool>(key->GetSelf()))
        return kValueKindBool;
    if (DynamicCast<CKeyColor>(key->GetSelf()))
        return kValueKindColor;
    if (DynamicCast<CKeyQuaternion>(key->GetSelf()))
        return kValueKindQuaternion;
    if (DynamicCast<CKeyString>(key->GetSelf()))
        return kValueKindString;
    if (DynamicCast<CKeyVec2>(key->GetSelf()))
        return kValueKindVec2;
    if (DynamicCast<CKeyVec3>(key->GetSelf()))
        return kValueKindVec3;
    return 0;
}

// Inserts before the first entry whose time is strictly greater; appending means the list may need a sort.
template <class T, class TimeOf>
bool InsertByTime(std::vector<T*>& list, T* item, TimeOf&& timeOf)
{
    const float time = timeOf(item);
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        // Being strict, the test puts a new item behind those with the same time: a new 2 added to
        // 1, 2, 5 lands just before the 5.
        if (timeOf(*it) > time)
        {
            list.insert(it, item);
            return false;
        }
    }
    list.push_back(item);
    return true;
}
} // namespace

// ---- Children ----------------------------------------------------------------------------------------------

void CTrack::AddChild(CHierarchyObject* child)
{
    if (CKey* key = dynamic_cast<CKey*>(child))
    {
        if (InsertByTime(m_Keys, key, [](const CKey* k) { return k->GetTimeOffset(); }))
            m_NeedsSort = true;
        // The flat copy and the scenario's frame state were built from the list without this key.
        MarkKeysStale();
    }
    else if (CAction* action = dynamic_cast<CAction*>(child))
    {
        if (InsertByTime(m_Actions, action, [](const CAction* a) { return a->GetTimeOffset(); }))
            m_NeedsSort = true;
    }
    CHierarchyObject::AddChild(child);
}

void CTrack::RemChild(uint32_t index)
{
    // An index out of range skips the typed lists and is left to the base class.
    if (index < GetChildCount())
    {
        // Fetched before the base call, because afterwards the index no longer names this child.
        CHierarchyObject* child = GetChildPtr(index);
        // The search is by address, so a child that is neither key nor action simply matches
        // nothing in either list.
        m_Keys.erase(std::remove(m_Keys.begin(), m_Keys.end(), child), m_Keys.end());
        m_Actions.erase(std::remove(m_Actions.begin(), m_Actions.end(), child), m_Actions.end());
        MarkKeysStale();
    }
    CHierarchyObject::RemChild(index);
}

std::vector<CHierarchyObject*> CTrack::DetachAllChildren()
{
    // The typed lists hold bare pointers to children the base class is about to hand over, so they
    // are emptied first. A key store is not a child and stays.
    m_Keys.clear();
    m_Actions.clear();
    MarkKeysStale();
    return CHierarchyObject::DetachAllChildren();
}

void CTrack::Destroy()
{
    m_KeyData.reset();
    m_Keys.clear();
    m_Actions.clear();
    MarkKeysStale();
    // With store and keys gone this sets the flat key count to 0 and drops pointers that may have
    // led into the store just released.
    RefreshFlatKeys();
    ForgetLiveTarget();
    CHierarchyObject::Destroy();
}

std::shared_ptr<CAction> CTrack::GetAction(uint32_t index) const
{
    if (index >= m_Actions.size())
        return {};
    return m_Actions[index]->GetSelfAs<CAction>();
}

std::shared_ptr<CAction> CTrack::GetLastAction() const
{
    return m_Actions.empty() ? nullptr : m_Actions.back()->GetSelfAs<CAction>();
}

// Gives the last action before the first one that starts at or after the time, or -1 if there is
// none. With starts 1, 3, 5 a time of 3 gives 0, because an action starting exactly then does not
// count; FindKeyIndex does count such a key.
int32_t CTrack::GetActionIndexAt(float seconds)
{
    if (m_NeedsSort)
        SortKeys();
    for (size_t i = 0; i < m_Actions.size(); ++i)
    {
        if (m_Actions[i]->GetTimeOffset() >= seconds)
            return static_cast<int32_t>(i) - 1;
    }
    return static_cast<int32_t>(m_Actions.size()) - 1;
}

// ---- Target ------------------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CTrack::GetTarget() const
{
    return m_Object.lock();
}

bool CTrack::ResolveTargetField(std::shared_ptr<CRttiClass>& object, std::shared_ptr<CClassField>& field)
{
    const CClassField* resolved = nullptr;
    if (!ResolveTarget(object, resolved))
        return false;
    // ResolveTarget has just filled or confirmed this member, so the caller gets shared ownership
    // of the same field that the raw pointer names.
    field = m_ResolvedField;
    return true;
}

bool CTrack::ResolveTarget(std::shared_ptr<CRttiClass>& object, const CClassField*& field)
{
    std::shared_ptr<CRttiClass> target = m_Object.base_reference_ptr::lock();
    if (!target || m_Property.empty())
        return false;
    const CClassTypeInfo* type = target->GetTypeInfo().get();
    // The field is kept per class, not per object: another target of the same class reuses it. A
    // failed lookup leaves the field empty and is therefore tried again at the next call.
    if (type != m_pResolvedType || !m_ResolvedField)
    {
        // The class is checked once per class: "Object" names a scene object.
        if (!target->IsKindOf(CHierarchyObject::GetStaticTypeInfoPtr()))
            return false;
        m_pResolvedType = type;
        m_ResolvedField.reset();
        const size_t dot = m_Property.find('.');
        // Only exactly one dot means group and name. "Position.x" looks for x in group Position
        // and "Alpha" for Alpha in the unnamed group, while "A.b.c" has two dots and looks for
        // just A in the unnamed group.
        const bool twoParts = dot != std::string::npos && m_Property.find('.', dot + 1) == std::string::npos;
        if (twoParts)
            m_ResolvedField = type->FindFieldInGroup(m_Property.substr(0, dot), m_Property.substr(dot + 1));
        else
            m_ResolvedField = type->FindFieldInGroup("", m_Property.substr(0, dot));
        if (!m_ResolvedField)
            return false;
    }
    object = std::move(target);
    field = m_ResolvedField.get();
    return true;
}

// Keeps the target's bare address between frames so that most of the lookup can be skipped. It has
// to succeed before m_LiveTarget or m_LiveValueKind is read for a write.
bool CTrack::ResolveLiveTarget()
{
    if (m_LiveTarget.m_pObject != nullptr && m_Object.GetId() == m_LiveTargetId)
    {
        const uint32_t stamp = GetChildListStamp();
        // An unchanged stamp means the child lists have not changed since the last check, so the
        // kept address still holds.
        if (stamp == m_LiveStamp)
            return true;
        // The weak owner is asked first because m_pObject is a bare pointer: the call behind the
        // && may only be made while the object lives.
        if (!m_LiveTargetOwner.expired() && m_LiveTarget.m_pObject->TestFlag1())
        {
            m_LiveStamp = stamp;
            return true;
        }
    }
    ForgetLiveTarget();
    // Read before the lookup, so a child list changed during it leaves an older stamp behind and
    // the next call checks again.
    const uint32_t stamp = GetChildListStamp();
    std::shared_ptr<CRttiClass> object;
    const CClassField* field = nullptr;
    if (!ResolveTarget(object, field))
        return false;
    m_LiveTarget.m_pObject = object.get();
    m_LiveTarget.m_pField = field;
    // Exactly the fields WriteFieldValue stores in place; any other goes through its conversions.
    if (field->GetTypeId() == TimelineDetail::kPlainTypeId<float> && !field->IsVector())
        m_LiveTarget.m_pDirectFloat = static_cast<float*>(field->GetValueAddress(object.get()));
    m_LiveValueKind = GetFieldValueKind(*field);
    // A weak reference: the track notices the target's end but does not prolong its life.
    m_LiveTargetOwner = object;
    m_LiveTargetId = m_Object.GetId();
    m_LiveStamp = stamp;
    return true;
}

void CTrack::ForgetLiveTarget()
{
    // The remembered id and stamp may stay, since ResolveLiveTarget looks at the object pointer
    // first and finds it null.
    m_LiveTarget = {};
    m_LiveTargetOwner.reset();
    m_LiveValueKind = 0;
}

std::shared_ptr<IProperty> CTrack::GetTargetProperty()
{
    std::shared_ptr<CRttiClass> object;
    std::shared_ptr<CClassField> field;
    if (!ResolveTargetField(object, field))
        return {};
    return object->GetPropertyForField(field);
}

void CTrack::SetTarget(const NILO_GUID& objectId)
{
    if (std::shared_ptr<IProperty> property = FindProperty(kTrackObjectField, ""))
        property->SetValue(objectId);
    // Repeated here, so the old lookup is dropped whether or not setting the value led to
    // OnPropertyChange.
    RefreshPropertyChoices();
}

void CTrack::SetProperty(const std::string& name, const std::string& group)
{
    // The form ResolveTarget takes apart again: group "Position" and name "x" become "Position.x",
    // and a name without a group stays bare.
    const std::string text = group.empty() ? name : group + "." + name;
    if (std::shared_ptr<IProperty> property = FindProperty(kTrackPropertyField, ""))
        property->SetValue(text);
    RefreshPropertyChoices();
}

// The game has no editor list to fill; what a new target or property needs is a fresh field lookup.
void CTrack::RefreshPropertyChoices()
{
    m_pResolvedType = nullptr;
    m_ResolvedField.reset();
    ForgetLiveTarget();
    MarkFrameStateStale();
}

void CTrack::OnLoad()
{
    CHierarchyObject::OnLoad();
    // Loading can replace keys, target and property alike, so nothing derived from the earlier
    // ones may be kept.
    MarkKeysStale();
    RefreshPropertyChoices();
}

void CTrack::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (field != nullptr && (field->GetName() == kTrackObjectField || field->GetName() == kTrackPropertyField))
        RefreshPropertyChoices();
}

// ---- Keys --------------------------------------------------------------------------------------------------

uint32_t CTrack::GetKeyCount() const
{
    // Once there is a store it decides the count, even while key objects are still in m_Keys. Code
    // that walks the keys by this count has to read them through accessors that make the same
    // choice.
    return m_KeyData ? m_KeyData->GetCount() : static_cast<uint32_t>(m_Keys.size());
}

std::shared_ptr<CKey> CTrack::GetKey(uint32_t index)
{
    if (m_NeedsSort)
        SortKeys();
    // Answers from the key objects alone, so a track whose keys exist only in the store returns
    // null here although GetKeyCount is not 0.
    if (index >= m_Keys.size())
        return {};
    return m_Keys[index]->GetSelfAs<CKey>();
}

int32_t CTrack::FindKeyIndex(float seconds)
{
    if (m_NeedsSort)
        SortKeys();
    const uint32_t count = GetKeyCount();
    // The scan begins at the second key, so a time before the first key still gives 0, and -1 is
    // left for a track without keys. With keys at 1, 3, 5 a time of 0.5 gives 0, 3 gives 1 and 9
    // gives 2. A caller that must wait for the first key has to compare its time itself.
    for (uint32_t i = 1; i < count; ++i)
    {
        float time = 0.0f;
        if (GetKeyTime(i, time) && time > seconds)
            return static_cast<int32_t>(i) - 1;
    }
    return static_cast<int32_t>(count) - 1;
}

std::shared_ptr<CKey> CTrack::GetKeyAt(float seconds)
{
    const int32_t index = FindKeyIndex(seconds);
    if (index < 0)
        return {};
    float here = 0.0f;
    float next = 0.0f;
    // Picks the nearer neighbour, and a tie stays with the earlier key. With keys at 1 and 3, a
    // time of 2.5 is 0.5 from the next and 1.5 from this one, so the next wins; at 2 both are 1
    // away and the first is kept.
    if (GetKeyTime(static_cast<uint32_t>(index), here) && GetKeyTime(static_cast<uint32_t>(index) + 1, next) &&
        next - seconds < seconds - here)
        return GetKey(static_cast<uint32_t>(index) + 1);
    return GetKey(static_cast<uint32_t>(index));
}

// Each getter made from this asks the store if there is one and otherwise the key object, checking
// the index before the list is read. The result is false when no value of that type could be had,
// and callers have to test it.
#define TV_TRACK_KEY_GETTER(Name, ValueType)                                                                 \
    bool CTrack::Name(uint32_t index, ValueType& value) const                                                \
    {                                                                                                        \
        if (m_KeyData)                                                                                       \
            return m_KeyData->TryGetValue(index, value);                                                     \
        return index < m_Keys.size() && TryGetKeyValue(m_Keys[index], value);                          \
    }
TV_TRACK_KEY_GETTER(GetKeyString, std::string)
TV_TRACK_KEY_GETTER(GetKeyVec3, vec3)
TV_TRACK_KEY_GETTER(GetKeyVec2, vec2)
TV_TRACK_KEY_GETTER(GetKeyColor, color)
TV_TRACK_KEY_GETTER(GetKeyBool, bool)
TV_TRACK_KEY_GETTER(GetKeyFloat, float)
#undef TV_TRACK_KEY_GETTER

bool CTrack::SetKeyVec2(uint32_t index, const vec2& value)
{
    // Raised ahead of the write and even for an index that then fails. It costs no more than a
    // rebuild, which happens at the next use and so sees the new value.
    MarkKeysStale();
    if (m_KeyData)
        return m_KeyData->TrySetValue(index, value);
    if (index >= m_Keys.size())
        return false;
    // A key of another type is refused rather than converted.
    auto* key = dynamic_cast<CKeyVec2*>(m_Keys[index]);
    if (key == nullptr)
        return false;
    key->SetValue(value);
    return true;
}

bool CTrack::GetKeyMode(uint32_t index, int32_t& mode) const
{
    if (m_KeyData)
        return m_KeyData->TryGetMode(index, mode);
    if (index >= m_Keys.size())
        return false;
    mode = m_Keys[index]->GetBlendMode();
    return true;
}

bool CTrack::SetKeyTime(uint32_t index, float seconds)
{
    MarkKeysStale();
    if (m_KeyData)
        return m_KeyData->TrySetTime(index, seconds);
    if (index >= m_Keys.size())
        return false;
    // The key keeps its place in the list for now, even if its new time passes a neighbour's;
    // EndKeyEdit brings the list back into order.
    m_Keys[index]->SetTimeOffset(seconds);
    return true;
}

bool CTrack::KeysEqual(uint32_t i, uint32_t j) const
{
    if (m_KeyData)
        return m_KeyData->AreValuesEqual(i, j);
    if (i >= m_Keys.size() || j >= m_Keys.size())
        return false;
    return m_Keys[i]->IsValueEqual(m_Keys[j]->GetSelfAs<CKey>());
}

void CTrack::EndKeyEdit()
{
    // Lets SortKeys past its first test although no added child raised m_NeedsSort. The setters
    // have cleared m_KeysInOrder, so the order really is checked.
    m_EditDone = true;
    SortKeys();
}

void CTrack::SortKeys()
{
    // Out of an edit and with nothing appended, the list is taken as it stands.
    if (!m_EditDone && !m_NeedsSort)
        return;
    // Found in order and not changed since: the duration asks on every play, a looping scenario every pass,
    // and the check reads every key object.
    if (!m_NeedsSort && m_KeysInOrder)
        return;
    const auto earlier = [](const CKey* a, const CKey* b) { return a->GetTimeOffset() < b->GetTimeOffset(); };
    // Sorted lists are the rule; only a new order needs new flat keys.
    if (!m_Keys.empty() && !std::is_sorted(m_Keys.begin(), m_Keys.end(), earlier))
    {
        // std::sort does not keep the order of equal times. The check above accepts equal
        // neighbours, so a list already in order is left exactly as it was.
        std::sort(m_Keys.begin(), m_Keys.end(), earlier);
        MarkKeysStale();
    }
    else if (m_Keys.empty())
        std::sort(m_Actions.begin(), m_Actions.end(), &ActionEndsBefore);
    m_NeedsSort = false;
    // Set after MarkKeysStale, which clears it. Without keys it stays false, so a track of actions
    // is sorted again at each call that passes the first test.
    m_KeysInOrder = !m_Keys.empty();
}

// The kind shared by all the keys, or 0 if there are none, if one is of no known kind or if they
// differ: float, float, bool ends with 0 at the third key.
int32_t CTrack::GetKeyDataType() const
{
    int32_t type = 0;
    for (const CKey* key : m_Keys)
    {
        const int32_t id = KeyTypeIdOf(key);
        if (type == 0 && id != 0)
            type = id;
        else if (type != 0 && id != type)
            return 0;
        else if (type == 0 && id == 0)
            return 0;
    }
    return type;
}

bool CTrack::RemoveRedundantKeys()
{
    // True tells the caller that the track holds neither keys nor actions; every other outcome is
    // false, whether or not keys were removed.
    if (GetKeyCount() == 0 && m_Actions.empty())
        return true;
    if (GetKeyCount() <= 2)
        return false;
    // Forces the order check past both early returns, because neighbours are compared below and
    // have to be neighbours in time.
    m_NeedsSort = true;
    SortKeys();
    uint32_t i = 1;
    while (i + 1 < GetKeyCount())
    {
        // A key goes when it equals both neighbours, so the two ends of a constant run remain and
        // the curve keeps its shape. Values 4, 4, 4, 4, 7 become 4, 4, 7. After a removal i stays,
        // since the next key has moved into its place. Keys in a store are left alone.
        if (KeysEqual(i - 1, i) && KeysEqual(i, i + 1) && !m_KeyData && m_pHierarchy != nullptr)
        {
            // Held so that the address compared in the erase below still belongs to this key after
            // DestroyObject.
            std::shared_ptr<CHierarchyObject> key = m_Keys[i]->GetSelfAs<CHierarchyObject>();
            m_pHierarchy->DestroyObject(key);
            // A deferred destruction detaches at once; make sure the list follows either way.
            m_Keys.erase(std::remove(m_Keys.begin(), m_Keys.end(), key.get()), m_Keys.end());
            MarkKeysStale();
        }
        else
        {
            ++i;
        }
    }
    return false;
}

// ---- Evaluation --------------------------------------------------------------------------------------------

template <class T>
bool CTrack::ApplyKeyObjects(const STimelineTarget& target, uint32_t index, float fraction)
{
    int32_t mode = 0;
    if (index >= m_Keys.size() || !GetKeyMode(index, mode))
        return false;
    T value{};
    // Exactly on a key there is nothing to blend, which is also how the last key can be applied
    // although no key follows it.
    if (fraction == 0.0f)
    {
        if (!TryGetKeyValue(m_Keys[index], value))
            return false;
    }
    else
    {
        // Reads the list without a range check and so counts on the key count passed along with
        // it.
        const auto get = [this](uint32_t j, T& out) { return TryGetKeyValue(m_Keys[j], out); };
        if (!InterpolateKeyValues<T>(mode, static_cast<uint32_t>(m_Keys.size()), index, fraction, get, value))
            return false;
    }
    return WriteTargetValue(target, value);
}

bool CTrack::ApplyKey(int32_t index, float fraction)
{
    if (index < 0 || !ResolveLiveTarget())
        return false;
    // A copy: the target's change notification may rebind this track.
    const STimelineTarget target = m_LiveTarget;
    const uint32_t i = static_cast<uint32_t>(index);
    // The store is handed the target and applies its own values. Key objects are read as the kind
    // of the target's field instead, so a key that cannot give that kind writes nothing.
    if (m_KeyData)
        return m_KeyData->Apply(target, i, fraction);
    switch (m_LiveValueKind)
    {
    case kValueKindVec2:
        return ApplyKeyObjects<vec2>(target, i, fraction);
    case kValueKindColor:
        return ApplyKeyObjects<color>(target, i, fraction);
    case kValueKindFloat:
        return ApplyKeyObjects<float>(target, i, fraction);
    case kValueKindBool:
        return ApplyKeyObjects<bool>(target, i, fraction);
    case kValueKindVec3:
        return ApplyKeyObjects<vec3>(target, i, fraction);
    case kValueKindString:
        return ApplyKeyObjects<std::string>(target, i, fraction);
    default:
        return false;
    }
}

// The result tells whether there were keys to evaluate, not whether the target took the value.
bool CTrack::EvaluateAt(float seconds)
{
    const uint32_t count = GetKeyCount();
    // A lone key has no segment, so its value holds for any time.
    if (count < 2)
    {
        if (count == 0)
            return false;
        ApplyKey(0, 0.0f);
        return true;
    }
    const int32_t i = FindKeyIndex(seconds);
    if (i < 0)
    {
        ApplyKey(0, 0.0f);
        return true;
    }
    // From the last key on there is no next key to blend towards, so its value is held.
    if (static_cast<uint32_t>(i) == count - 1)
        return GoToLastKey();
    return EvaluateSegment(i, seconds);
}

bool CTrack::EvaluateSegment(int32_t i, float seconds)
{
    float t0 = 0.0f;
    float t1 = 0.0f;
    if (!GetKeyTime(static_cast<uint32_t>(i), t0) || !GetKeyTime(static_cast<uint32_t>(i) + 1, t1))
        return false;
    // Derived from the two times as the stores and the frame arena derive it, so every path blends alike.
    ApplyKey(i, TrackSegmentFraction(t1, TrackSegmentInverse(t0, t1), seconds));
    return true;
}

void CTrack::RefreshFlatKeys()
{
    // Flag and count are reset before anything can return, so a track whose keys are not all
    // floats ends with a count of 0. AdvanceFlatFloat then declines it, and the copy is not tried
    // again until a key changes.
    m_FlatKeysStale = false;
    m_pFlatRecords = nullptr;
    m_pFlatValues = nullptr;
    m_FlatKeyCount = 0;
    if (m_KeyData)
    {
        if (const float* values = m_KeyData->GetFloatValues())
        {
            // The store's own arrays are used without a copy. They last as long as the store, so
            // whoever replaces it has to mark the keys stale.
            m_pFlatRecords = m_KeyData->GetRecords();
            m_pFlatValues = values;
            m_FlatKeyCount = m_KeyData->GetCount();
        }
        return;
    }
    m_FlatRecordsCopy.clear();
    m_FlatValuesCopy.clear();
    for (const CKey* key : m_Keys)
    {
        float value = 0.0f;
        if (!TryGetKeyValue(key, value))
            return;
        // The middle value, the segment's inverse length, needs the next key's time and is filled
        // in by the loop below.
        m_FlatRecordsCopy.push_back({key->GetTimeOffset(), 0.0f, key->GetBlendMode()});
        m_FlatValuesCopy.push_back(value);
    }
    // Written as i + 1 < size so that an empty list does not wrap around. The last record keeps
    // its 0 because no segment starts there.
    for (size_t i = 0; i + 1 < m_FlatRecordsCopy.size(); ++i)
    {
        CTrackData::SKeyRecord& record = m_FlatRecordsCopy[i];
        record.m_Inverse = TrackSegmentInverse(record.m_Time, m_FlatRecordsCopy[i + 1].m_Time);
    }
    // Published only once the whole list has been copied; before that, growing the vectors could
    // move their contents.
    m_pFlatRecords = m_FlatRecordsCopy.data();
    m_pFlatValues = m_FlatValuesCopy.data();
    m_FlatKeyCount = static_cast<uint32_t>(m_Keys.size());
}

// ---- The scenario's frame state ----------------------------------------------------------------------------

CTrack::~CTrack()
{
    // The scenario's links hold this track as a bare pointer. UnbindFrameState leaves the host
    // set, so it is told even if the slot has already been given back.
    if (m_pFrameHost != nullptr)
        m_pFrameHost->ForgetTrackFrame(this);
}

void CTrack::MarkKeysStale()
{
    m_FlatKeysStale = true;
    m_KeysInOrder = false;
    MarkFrameStateStale();
}

void CTrack::MarkFrameStateStale()
{
    // A track without a slot may have just become able to play from one.
    if (m_pFrameHost != nullptr)
        m_pFrameHost->InvalidateTrackFrames();
    else if (CScenario* scenario = dynamic_cast<CScenario*>(GetParentPtr()))
        scenario->InvalidateTrackFrames();
}

// Offers the track's playback to the scenario's frame arrays. Every refusal comes before the first
// push, so false leaves the three vectors as they were.
bool CTrack::AppendFrameState(std::vector<STrackFrameState>& frames, std::vector<STrackFrameLink>& links,
                              std::vector<STrackFrameKey>& keys)
{
    // Actions need the full Update, and a track that already has a slot must not get a second one.
    if (!PlaysFromFrameState() || !m_Actions.empty() || m_pFrame != nullptr)
        return false;
    // Sorting comes before the flat copy, because a new order marks that copy stale.
    if (m_NeedsSort)
        SortKeys();
    if (m_FlatKeysStale)
        RefreshFlatKeys();
    if (m_FlatKeyCount < 2 || !ResolveLiveTarget() || m_LiveTarget.m_pDirectFloat == nullptr ||
        m_LiveValueKind != kValueKindFloat)
        return false;
    STrackFrameState state;
    state.m_Time = m_Time;
    state.m_KeyIndex = m_KeyIndex;
    // Taken before this track's keys are added: if 5 keys are already there and this track brings
    // 3, they occupy 5 to 7 and the first is 5.
    state.m_FirstKey = static_cast<uint32_t>(keys.size());
    state.m_KeyCount = m_FlatKeyCount;
    state.m_pTarget = m_LiveTarget.m_pDirectFloat;
    state.m_Notify = ReactsToPropertyChange(*m_LiveTarget.m_pObject);
    state.m_Running = m_Running;
    state.m_Forward = m_Forward;
    frames.push_back(state);
    // Pushed together with the state, so one index names both entries.
    links.push_back({m_LiveTarget.m_pObject, m_LiveTarget.m_pField, this});
    for (uint32_t i = 0; i < m_FlatKeyCount; ++i)
        keys.push_back({m_pFlatRecords[i].m_Time, m_pFlatValues[i], m_pFlatRecords[i].m_Inverse,
                        m_pFlatRecords[i].m_Mode});
    return true;
}

// Renews just what depends on the target; time, key index and keys in the slot are kept. False
// means that the target can no longer be written as a plain float.
bool CTrack::RecheckFrameTarget(STrackFrameState& state, STrackFrameLink& link)
{
    if (!ResolveLiveTarget() || m_LiveTarget.m_pDirectFloat == nullptr || m_LiveValueKind != kValueKindFloat)
        return false;
    state.m_pTarget = m_LiveTarget.m_pDirectFloat;
    link.m_pTargetObject = m_LiveTarget.m_pObject;
    link.m_pField = m_LiveTarget.m_pField;
    state.m_Notify = ReactsToPropertyChange(*m_LiveTarget.m_pObject);
    return true;
}

// True whenever the answer is uncertain, since a needless call is harmless while a missed one
// would leave the object unaware of its new value.
bool ReactsToPropertyChange(const CRttiClass& object)
{
#if defined(__GXX_ABI_VERSION)
    // Compares the vtable entry a virtual call would go through with the base's (the common C++ ABI of GCC
    // and Clang: a member pointer to a virtual function holds the entry's byte offset in the vtable, marked
    // by bit 0 of its pointer word, or of its adjustment word on ARM). Equal entries are the same, empty,
    // function; anything else is called.
    struct SMemberPointer
    {
        uintptr_t m_Pointer;
        ptrdiff_t m_Adjust;
    };
    void (CRttiClass::*member)(const CClassField*) = &CRttiClass::OnPropertyChange;
    // The copy below is meaningful only if a member pointer consists of exactly these two words.
    static_assert(sizeof(member) == sizeof(SMemberPointer));
    SMemberPointer raw{};
    std::memcpy(&raw, &member, sizeof(raw));
#if defined(__arm__) || defined(__aarch64__)
    if ((raw.m_Adjust & 1) == 0)
        return true;
    const uintptr_t offset = raw.m_Pointer;
#else
    if ((raw.m_Pointer & 1) == 0)
        return true;
    // Takes the marker bit off again: an entry 16 bytes into the vtable is stored as 17.
    const uintptr_t offset = raw.m_Pointer - 1;
#endif
    const auto entry = [offset](const CRttiClass& instance)
    {
        // Under this ABI the vtable pointer is the first word of the object, and memcpy reads it
        // without breaking aliasing rules.
        const char* vtable = nullptr;
        std::memcpy(&vtable, static_cast<const void*>(&instance), sizeof(vtable));
        const void* function = nullptr;
        std::memcpy(&function, vtable + offset, sizeof(function));
        return function;
    };
    // A plain base object, made at the first call, supplies the entry to compare with.
    static const CRttiClass s_Plain;
    return entry(object) != entry(s_Plain);
#else
    return true;
#endif
}

void CTrack::BindFrameState(CScenario* owner, STrackFrameState* slot, uint32_t index)
{
    m_pFrame = slot;
    m_pFrameHost = owner;
    m_FrameSlot = index;
}

// Copies the position back so that playback goes on where the slot left it. The host pointer
// stays, so later key changes and the destructor still reach the scenario.
void CTrack::UnbindFrameState()
{
    if (m_pFrame == nullptr)
        return;
    m_Time = m_pFrame->m_Time;
    m_KeyIndex = m_pFrame->m_KeyIndex;
    m_Running = m_pFrame->m_Running;
    m_Forward = m_pFrame->m_Forward;
    m_pFrame = nullptr;
}

// The short path for a forward frame over float keys. False is returned only before anything has
// moved, so Update can do the same frame the general way.
bool CTrack::AdvanceFlatFloat(float frameTime)
{
    if (m_FlatKeysStale)
        RefreshFlatKeys();
    const uint32_t count = m_FlatKeyCount;
    const int32_t index = KeyIndexRef();
    // Past the first key, inside the keys, a float member resolved and nothing destroyed or moved since.
    if (index < 0 || static_cast<uint32_t>(index) + 1 >= count || m_LiveTarget.m_pDirectFloat == nullptr ||
        m_LiveValueKind != kValueKindFloat || m_LiveStamp != GetChildListStamp() ||
        !(m_Object.GetId() == m_LiveTargetId))
        return false;
    // From here on the frame has to be finished in this method: returning false now would make
    // Update add frameTime a second time.
    const float time = TimeRef() + frameTime;
    TimeRef() = time;
    const CTrackData::SKeyRecord* records = m_pFlatRecords;
    uint32_t i = static_cast<uint32_t>(index);
    // A long frame may pass several keys, and a key exactly at the time counts as reached. With
    // keys at 0, 1, 2 and a step from 0.9 to 2.1 the index goes from 0 to 2, the last, and the
    // track stops.
    while (i + 1 < count && records[i + 1].m_Time <= time)
        ++i;
    KeyIndexRef() = static_cast<int32_t>(i);
    if (i + 1 == count)
    {
        // Lowered before the last value is written, so a restart made by the target's change
        // notification is not undone afterwards.
        RunningRef() = false;
        GoToLastKey();
        return true;
    }
    const float f = TrackSegmentFraction(records[i + 1].m_Time, records[i].m_Inverse, time);
    const float* values = m_pFlatValues;
    float value = values[i];
    if (f != 0.0f)
    {
        const auto get = [values](uint32_t j, float& out)
        {
            out = values[j];
            return true;
        };
        // No value could be blended, but the time has already moved, so the frame still counts as
        // done.
        if (!InterpolateKeyValues<float>(records[i].m_Mode, count, i, f, get, value))
            return true;
    }
    // A copy: the change notification may rebind this track.
    const STimelineTarget target = m_LiveTarget;
    // An unchanged value is neither stored nor announced, so a flat stretch of the curve raises no
    // notifications.
    if (*target.m_pDirectFloat != value)
    {
        *target.m_pDirectFloat = value;
        target.m_pObject->OnPropertyChange(target.m_pField);
    }
    return true;
}

bool CTrack::GoToFirstKey()
{
    if (GetKeyCount() == 0)
        return false;
    ApplyKey(0, 0.0f);
    return true;
}

// True means that there is a last key, even if no target could be resolved to receive its value.
bool CTrack::GoToLastKey()
{
    const uint32_t count = GetKeyCount();
    if (count == 0)
        return false;
    ApplyKey(static_cast<int32_t>(count) - 1, 0.0f);
    return true;
}

void CTrack::Update(float frameTime)
{
    // Children are updated for the sake of actions; a track of keys alone skips the walk.
    if (!m_Actions.empty())
        CHierarchyObject::Update(frameTime);
    if (!RunningRef())
        return;
    if (ForwardRef() && AdvanceFlatFloat(frameTime))
        return;
    const int32_t count = static_cast<int32_t>(GetKeyCount());
    float keyTime = 0.0f;
    if (ForwardRef())
    {
        TimeRef() += frameTime;
        // An index of -1 means the first key has not been reached, and until then the target is
        // left untouched. FindKeyIndex would give 0 even before that key, hence the explicit time
        // test.
        if (KeyIndexRef() == -1)
        {
            if (!GetKeyTime(0, keyTime) || keyTime > TimeRef())
                return;
            KeyIndexRef() = FindKeyIndex(TimeRef());
        }
        while (KeyIndexRef() + 1 < count && GetKeyTime(static_cast<uint32_t>(KeyIndexRef() + 1), keyTime) &&
               keyTime <= TimeRef())
            ++KeyIndexRef();
        if (KeyIndexRef() + 1 == count)
        {
            // As on the short path, the flag falls before the write so that a restart from the
            // notification survives.
            RunningRef() = false;
            GoToLastKey();
            return;
        }
        // The index is the last key at or before the time, which is what the segment search would find.
        EvaluateSegment(KeyIndexRef(), TimeRef());
        return;
    }
    else
    {
        TimeRef() -= frameTime;
        if (KeyIndexRef() == -1)
        {
            // Running backwards, the track waits in the same way until the time has come down to
            // the last key.
            if (count == 0 || !GetKeyTime(static_cast<uint32_t>(count - 1), keyTime) || keyTime < TimeRef())
                return;
            KeyIndexRef() = FindKeyIndex(TimeRef());
        }
        // Steps down past each key at or above the time. With keys at 0, 2, 4 and a time of 1.5
        // the index goes from 2 to 0; at a time of 0 it reaches -1, which ends the pass on the
        // first key.
        while (KeyIndexRef() >= 0 && GetKeyTime(static_cast<uint32_t>(KeyIndexRef()), keyTime) && keyTime >= TimeRef())
            --KeyIndexRef();
        if (KeyIndexRef() < 0)
        {
            RunningRef() = false;
            GoToFirstKey();
            return;
        }
    }
    EvaluateAt(TimeRef());
}

// ---- Playback ----------------------------------------------------------------------------------------------

void CTrack::Start(float seconds, bool forward)
{
    // Playing needs at least one segment, so with fewer than two keys Start turns to the actions.
    if (GetKeyCount() >= 2)
    {
        TimeRef() = seconds;
        ForwardRef() = forward;
        // Back to waiting: the next frame finds the index anew from the time set above.
        KeyIndexRef() = -1;
        // Shows the starting value at once instead of a frame later.
        SeekTo(seconds);
        RunningRef() = true;
        // Here rather than in a frame: a first copy allocates. Every change to a key reaches the track
        // (its setters, fields, children and loads mark the keys stale), so unchanged keys keep their copy
        // and the scenario its frame state, and a looping scenario starts its next pass without either.
        if (m_FlatKeysStale)
            RefreshFlatKeys();
        return;
    }
    for (CAction* action : m_Actions)
        action->Start();
}

void CTrack::Pause(bool pause)
{
    if (GetKeyCount() != 0)
    {
        RunningRef() = !pause;
        return;
    }
    for (CAction* action : m_Actions)
        action->SetPaused(pause);
}

float CTrack::GetEndTime()
{
    // Must come first, since the end is read from the last entry of the list.
    SortKeys();
    const uint32_t count = GetKeyCount();
    if (count != 0)
    {
        float time = 0.0f;
        GetKeyTime(count - 1, time);
        return time;
    }
    // Counted only without keys. A last action that starts at 3 and lasts 2 makes the track end at
    // 5.
    if (!m_Actions.empty())
        return m_Actions.back()->GetTimeOffset() + m_Actions.back()->GetDuration();
    return 0.0f;
}

void CTrack::ResetActions()
{
    for (CAction* action : m_Actions)
        action->ResetInitState();
}

void CTrack::SeekTo(float seconds)
{
    // Writes the value for that time but moves neither the track's time nor its key index, and
    // does nothing on a track with actions.
    if (m_Actions.empty() && GetKeyCount() != 0 && FindKeyIndex(seconds) >= 0)
        EvaluateAt(seconds);
}

void CTrack::FinishPlayback(float seconds, int32_t how)
{
    // With keys, how picks the value left behind: 0 the first key's, 1 the last key's, 2 the one
    // at seconds; any other number leaves the target as it is. Actions are skipped for 0 and
    // otherwise run up to seconds.
    if (GetKeyCount() >= 2)
    {
        RunningRef() = false;
        if (how == 0)
            ApplyKey(0, 0.0f);
        else if (how == 1)
            GoToLastKey();
        else if (how == 2)
            EvaluateAt(seconds);
        return;
    }
    if (how != 0)
        RunActionsOnceTo(seconds);
}

void CTrack::JumpToEnd(float seconds)
{
    if (GetKeyCount() >= 2)
    {
        RunningRef() = false;
        // Just zero or not matters here: with five keys, 0 applies key 0 and both 0.5 and 100
        // apply key 4.
        ApplyKey(seconds == 0.0f ? 0 : static_cast<int32_t>(GetKeyCount()) - 1, 0.0f);
        return;
    }
    if (seconds != 0.0f)
        RunActionsOnceTo(seconds);
}

void CTrack::RunActionsOnceTo(float seconds)
{
    // A copy: an action's events may edit the list.
    const std::vector<CAction*> actions = m_Actions;
    // All actions are started before the first is advanced, and each then gets the whole length as
    // a single frame.
    for (CAction* action : actions)
        action->Start();
    for (CAction* action : actions)
        action->Update(seconds);
}

void CTrack::SetTime(float seconds)
{
    // Has to be set before PlaceKeyIndex, which searches by this time.
    TimeRef() = seconds;
    PlaceKeyIndex();
    for (CAction* action : m_Actions)
        action->SetPlayingTime(seconds);
}

void CTrack::SetTimeDirect(float seconds)
{
    TimeRef() = seconds;
    PlaceKeyIndex();
}

void CTrack::PlaceKeyIndex()
{
    // A frame moves the key index forward only and blends the segment it names, so after a time set back
    // the frame would hold a later key's value. An index of -1 (waiting for the first key) waits on.
    if (KeyIndexRef() >= 0)
        KeyIndexRef() = FindKeyIndex(TimeRef());
}

// ---- Key store ---------------------------------------------------------------------------------------------

bool CTrack::CanStoreKeyData() const
{
    const CScenario* scenario = dynamic_cast<const CScenario*>(GetParentPtr());
    // The scenario has to be the direct parent; under any other parent the keys stay objects.
    return scenario != nullptr && scenario->StoresTrackData();
}

bool CTrack::ConvertKeysToStore()
{
    if (!CanStoreKeyData())
        return false;
    // An existing store is kept as it is, so a repeated call does no work.
    if (m_KeyData)
        return true;
    // Raised to force the order check, because searches in the finished store expect ascending
    // times.
    m_NeedsSort = true;
    SortKeys();
    const int32_t type = GetKeyDataType();
    m_KeyData = CTrackData::Build(type, m_Keys);
    MarkKeysStale();
    // Without a store the key objects go on answering, so a failed conversion loses no keys.
    if (!m_KeyData)
    {
        TV_LOG_ERROR(0, "Failed to create Track binary data for property %s (type: %s) in %s", m_Property.c_str(),
                     CTrackData::GetTypeName(type), GetPath().c_str());
        return false;
    }
    return true;
}

void CTrack::PrepareBinarySave(std::vector<std::shared_ptr<CHierarchyObject>>& leftOut)
{
    // If the conversion fails no key is flagged, and the key objects are saved in the usual way.
    if (m_Keys.empty() || !ConvertKeysToStore())
        return;
    // The store now answers every key query; the key objects stay out of the stream and go after the save.
    for (CKey* key : m_Keys)
    {
        key->SetFlags(kObjectLeftOutOfStream, true);
        leftOut.push_back(key->GetSelfAs<CHierarchyObject>());
    }
}

bool CTrack::HasCustomData(bool /*binary*/)
{
    return CanStoreKeyData();
}

bool CTrack::SaveCustomData(IStreamWriter& writer)
{
    // The hierarchy's binary save converted the keys before its walk; a store is only written here.
    if (!CanStoreKeyData() || !m_KeyData)
        return true;
    const uint32_t start = BeginCustomDataChunk(kTrackKeyDataChunk, writer);
    // The size is known only once the store has been written, so it is handed over when the chunk
    // is closed.
    const uint32_t size = m_KeyData->Write(writer);
    EndCustomDataChunk(start, size, writer);
    return true;
}

bool CTrack::LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer)
{
    CHierarchyObject::LoadCustomData(reader, replacer);
    const uint32_t size = OpenCustomDataChunk(kTrackKeyDataChunk, reader);
    // No block means the keys, if there are any, came as child objects.
    if (size == 0)
        return true;
    std::shared_ptr<IStream> stream = reader.GetStream();
    // Compared before the buffer is allocated, so a damaged size cannot ask for a huge one: a
    // block that claims 4000 bytes with 120 left is refused. Without a stream nothing counts as
    // remaining.
    const uint64_t remaining = stream ? stream->GetSize() - stream->Tell() : 0;
    if (size > remaining)
    {
        TV_LOG_ERROR(0, "Track key data of %s is damaged: its block claims %u bytes, %u remain", GetPath().c_str(),
                     size, static_cast<uint32_t>(remaining));
        m_KeyData.reset();
        // Damage is logged and costs the track its stored keys, but it does not make the load
        // fail.
        return true;
    }
    std::vector<uint8_t> bytes(size);
    if (reader.Read(bytes.data(), size) != size)
    {
        TV_LOG_ERROR(0, "Track key data of %s is damaged: the block could not be read", GetPath().c_str());
        m_KeyData.reset();
        return true;
    }
    std::string error;
    m_KeyData = CTrackData::Read(bytes.data(), size, error);
    // Needed whether or not reading worked, since the flat pointers may still lead into the store
    // just replaced.
    MarkKeysStale();
    if (!m_KeyData)
        TV_LOG_ERROR(0, "Track key data of %s is damaged: %s", GetPath().c_str(), error.c_str());
    return true;
}

bool CTrack::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", kTrackObjectField, &CTrack::m_Object)) |
        FieldDescription("Select an object which will have one of its properties animated by this Track.");
    type->AddField(CreateField("", kTrackPropertyField, &CTrack::m_Property)) | FieldFlags(kFieldPickedFromList) |
        FieldDescription("The property which will have its value animated by this Track.");
    return true;
}

// ---- CFireActionsTrack -------------------------------------------------------------------------------------

int32_t CFireActionsTrack::LastKeyReachedAt(float seconds)
{
    if (m_NeedsSort)
        SortKeys();
    // Stays -1 before the first key, where FindKeyIndex would give 0. A key exactly at the time
    // counts: with keys at 1, 3, 3, 5 a time of 3 gives 2.
    int32_t last = -1;
    for (size_t i = 0; i < m_Keys.size() && m_Keys[i]->GetTimeOffset() <= seconds; ++i)
        last = static_cast<int32_t>(i);
    return last;
}

void CFireActionsTrack::FireKey(int32_t index)
{
    // Checked at each firing, because the actions of an earlier key may have shortened the list.
    if (index < 0 || static_cast<size_t>(index) >= m_Keys.size())
        return;
    // The key's actions may destroy it; keep it alive for the call.
    std::shared_ptr<CHierarchyObject> key = m_Keys[static_cast<size_t>(index)]->GetSelfAs<CHierarchyObject>();
    key->FireActions("OnFire");
}

void CFireActionsTrack::Start(float seconds, bool forward)
{
    TimeRef() = seconds;
    ForwardRef() = forward;
    // Stands for a pass not yet begun in either direction; a backward Update turns it into the
    // last index. Nothing fires until then.
    KeyIndexRef() = -1;
    RunningRef() = true;
}

void CFireActionsTrack::Pause(bool pause)
{
    if (!m_Keys.empty())
        RunningRef() = !pause;
}

float CFireActionsTrack::GetEndTime()
{
    SortKeys();
    return m_Keys.empty() ? 0.0f : m_Keys.back()->GetTimeOffset();
}

void CFireActionsTrack::SortKeys()
{
    if (!m_EditDone && !m_NeedsSort)
        return;
    // Unlike the base version this does not remember a checked order, so each call that passes the
    // test sorts.
    std::sort(m_Keys.begin(), m_Keys.end(),
              [](const CKey* a, const CKey* b) { return a->GetTimeOffset() < b->GetTimeOffset(); });
    m_NeedsSort = false;
}

void CFireActionsTrack::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (!RunningRef())
        return;
    // A key's actions may release this track, and its members are still used after they return.
    std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    const int32_t count = static_cast<int32_t>(m_Keys.size());
    if (ForwardRef())
    {
        TimeRef() += frameTime;
        if (KeyIndexRef() < 0)
            KeyIndexRef() = -1;
        const int32_t target = LastKeyReachedAt(TimeRef());
        // A long frame fires each key it passes, in order. With keys at 1, 2, 3 and a step from
        // 0.5 to 2.5 the target is 1, so keys 0 and 1 fire.
        while (KeyIndexRef() < target)
        {
            // Advanced before firing, so the key's actions already find it counted as passed.
            ++KeyIndexRef();
            FireKey(KeyIndexRef());
        }
        // A track without keys also stops here in its first forward frame, as -1 + 1 is not below
        // 0.
        if (KeyIndexRef() + 1 >= count)
            RunningRef() = false;
        return;
    }
    if (KeyIndexRef() == -1)
        KeyIndexRef() = count - 1;
    TimeRef() -= frameTime;
    // A key fires as the time drops below it, the first key included, so a backward pass fires every key
    // once and then stops.
    const int32_t target = LastKeyReachedAt(TimeRef());
    // The target is the last key still at or before the time and does not fire yet. With keys at 1
    // and 3, a step from 4 to 2 fires the key at 3 alone.
    while (KeyIndexRef() > target)
    {
        FireKey(KeyIndexRef());
        --KeyIndexRef();
    }
    if (KeyIndexRef() < 0)
        RunningRef() = false;
}

// Moving the time fires the keys on the way, in the direction of the move.
void CFireActionsTrack::SetTime(float seconds)
{
    std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    if (TimeRef() <= seconds)
    {
        const std::vector<CKey*> keys = m_Keys;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const float time = keys[i]->GetTimeOffset();
            // Both ends count: with keys at 1, 2, 3 a move from 1 to 2 fires the first two,
            // including the one at the old time.
            if (time >= TimeRef() && time <= seconds)
                FireKey(static_cast<int32_t>(i));
        }
    }
    else
    {
        // Going back, the key at the new time is left out: with keys at 1, 2, 3 a move from 3 to 1
        // fires the keys at 3 and 2.
        const int32_t low = LastKeyReachedAt(seconds);
        for (int32_t i = LastKeyReachedAt(TimeRef()); i > low; --i)
            FireKey(i);
    }
    // Stored last, because the choice of keys above compares against the old time.
    TimeRef() = seconds;
}

void CFireActionsTrack::FinishPlayback(float seconds, int32_t /*how*/)
{
    // Playback is off before the remaining keys fire, so an action that starts the track again is
    // not overruled.
    RunningRef() = false;
    SetTime(seconds);
    TimeRef() = seconds;
}

void CFireActionsTrack::JumpToEnd(float seconds)
{
    // The 0 has no effect, since FinishPlayback ignores its second argument in this class.
    FinishPlayback(seconds, 0);
}

bool CFireActionsTrack::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra

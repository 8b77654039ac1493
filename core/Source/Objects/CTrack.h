#pragma once
// A child of a scenario that animates one reflected property of one target object. Its children are keys
// (values at times, blended between neighbours) and timed actions (running on their own clocks). It keeps
// its keys sorted by time and its actions by end time, runs its own copy of the scenario's time, and writes
// the value for that time into the target's property. Once its keys were converted into a key store (a
// binary save) every key query goes to the store. CFireActionsTrack runs each key's "OnFire" actions when
// its time is passed instead of writing a property.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CTrackData.h"
#include "core/Source/Objects/TrackFrameState.h"

namespace Tovra
{
class CAction;
class CKey;
class CScenario;

class CTrack : public CHierarchyObject
{
    TV_RTTI_CLASS(CTrack, CHierarchyObject)

public:
    // Actions.
    uint32_t GetActionCount() const { return static_cast<uint32_t>(m_Actions.size()); }
    // Empty for an index at or past the count.
    std::shared_ptr<CAction> GetAction(uint32_t index) const;
    std::shared_ptr<CAction> GetLastAction() const;
    int32_t GetActionIndexAt(float seconds);

    // Target.
    std::shared_ptr<CHierarchyObject> GetTarget() const;
    std::shared_ptr<IProperty> GetTargetProperty();
    // The target object and its field the track writes; false when either is missing.
    bool ResolveTargetField(std::shared_ptr<CRttiClass>& object, std::shared_ptr<CClassField>& field);
    void SetTarget(const NILO_GUID& objectId);
    void SetProperty(const std::string& name, const std::string& group);
    const std::string& GetPropertyText() const { return m_Property; }

    // Keys.
    uint32_t GetKeyCount() const;
    std::shared_ptr<CKey> GetKey(uint32_t index);
    const std::vector<CKey*>& GetKeyList() const { return m_Keys; }
    int32_t FindKeyIndex(float seconds);
    std::shared_ptr<CKey> GetKeyAt(float seconds);
    bool GetKeyString(uint32_t index, std::string& value) const;
    bool GetKeyVec3(uint32_t index, vec3& value) const;
    bool GetKeyVec2(uint32_t index, vec2& value) const;
    // False when the key holds no vector.
    bool SetKeyVec2(uint32_t index, const vec2& value);
    bool GetKeyColor(uint32_t index, color& value) const;
    bool GetKeyBool(uint32_t index, bool& value) const;
    bool GetKeyFloat(uint32_t index, float& value) const;
    bool GetKeyMode(uint32_t index, int32_t& mode) const;
    // Inline: the frame's key search reads it for every track.
    bool GetKeyTime(uint32_t index, float& seconds) const
    {
        if (m_KeyData)
            return m_KeyData->TryGetTime(index, seconds);
        if (index >= m_Keys.size())
            return false;
        seconds = m_Keys[index]->GetTimeOffset();
        return true;
    }
    bool SetKeyTime(uint32_t index, float seconds);
    bool KeysEqual(uint32_t i, uint32_t j) const;
    void BeginKeyEdit() { m_EditDone = false; }
    void EndKeyEdit();
    virtual void SortKeys();
    int32_t GetKeyDataType() const;
    bool RemoveRedundantKeys();
    const std::shared_ptr<CTrackData>& GetKeyData() const { return m_KeyData; }
    void SetKeyData(const std::shared_ptr<CTrackData>& data)
    {
        m_KeyData = data;
        MarkKeysStale();
    }
    // A key's time, value or mode changed outside the track's own setters.
    void OnKeyChanged() { MarkKeysStale(); }

    // Playback, driven by the scenario.
    virtual void Start(float seconds, bool forward);
    void SetForward(bool forward) { ForwardRef() = forward; }
    bool IsForward() const { return m_pFrame != nullptr ? m_pFrame->m_Forward : m_Forward; }
    virtual void Pause(bool pause);
    virtual float GetEndTime();
    void ResetActions();
    virtual void SeekTo(float seconds);
    virtual void FinishPlayback(float seconds, int32_t how);
    virtual void JumpToEnd(float seconds);
    virtual void SetTime(float seconds);
    // Sets the time only (no key is written, no action is sought).
    virtual void SetTimeDirect(float seconds);
    float GetTime() const { return m_pFrame != nullptr ? m_pFrame->m_Time : m_Time; }
    bool IsRunning() const { return m_pFrame != nullptr ? m_pFrame->m_Running : m_Running; }
    bool EvaluateAt(float seconds);
    bool GoToFirstKey();
    bool GoToLastKey();
    bool ApplyKey(int32_t index, float fraction);

    // Key store conversion for binary saves.
    virtual bool CanStoreKeyData() const;
    // Builds the key store from the key children when the track may and has none; the children are kept
    // (the caller leaves them out of the stream and destroys them later). Logs when no store fits.
    bool ConvertKeysToStore();

    void PrepareBinarySave(std::vector<std::shared_ptr<CHierarchyObject>>& leftOut) override;
    void Update(float frameTime) override;
    void AddChild(CHierarchyObject* child) override;
    void RemChild(uint32_t index) override;
    std::vector<CHierarchyObject*> DetachAllChildren() override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    bool HasCustomData(bool binary) override;
    bool SaveCustomData(IStreamWriter& writer) override;
    bool LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer) override;

    ~CTrack() override;

    // The scenario's frame state. A plain float track (no actions, float keys, a float member as target)
    // appends its slot and keys; false, nothing appended, for any other track.
    bool AppendFrameState(std::vector<STrackFrameState>& frames, std::vector<STrackFrameLink>& links,
                          std::vector<STrackFrameKey>& keys);
    // After the objects changed: the target and field again; false when the track can no longer play from
    // its slot.
    bool RecheckFrameTarget(STrackFrameState& state, STrackFrameLink& link);
    // From now on the time, key index and running state live in the slot (at that index of the owner's).
    void BindFrameState(CScenario* owner, STrackFrameState* slot, uint32_t index);
    // Copies the slot's state back into the track, which owns it again.
    void UnbindFrameState();
    // The scenario whose frame state holds this track since it was last built; kept after an unbind, so the
    // frame that unbound it still knows the track was played from its slot. Null once it let the track go.
    const CScenario* GetFrameStateHost() const { return m_pFrameHost; }
    uint32_t GetFrameSlot() const { return m_FrameSlot; }
    void ReleaseFrameStateHost()
    {
        UnbindFrameState();
        m_pFrameHost = nullptr;
    }

protected:
    // Whatever the frame read of the keys must be read again.
    void MarkKeysStale();
    // After the time was set from outside: the key index names the segment the time lies in again.
    void PlaceKeyIndex();
    void MarkFrameStateStale();
    virtual bool PlaysFromFrameState() const { return true; }
    // The playing state, in the scenario's slot while the track has one. A slot whose key index, running
    // state or direction may change drops the segment it copied.
    float& TimeRef() { return m_pFrame != nullptr ? m_pFrame->m_Time : m_Time; }
    int32_t& KeyIndexRef() { return SlotDroppingSegment() != nullptr ? m_pFrame->m_KeyIndex : m_KeyIndex; }
    bool& RunningRef() { return SlotDroppingSegment() != nullptr ? m_pFrame->m_Running : m_Running; }
    bool& ForwardRef() { return SlotDroppingSegment() != nullptr ? m_pFrame->m_Forward : m_Forward; }
    STrackFrameState* SlotDroppingSegment()
    {
        if (m_pFrame != nullptr)
            m_pFrame->DropSegment();
        return m_pFrame;
    }

    void RefreshPropertyChoices();
    // The live target and its field, without copying the field's pointer (the per-frame path).
    bool ResolveTarget(std::shared_ptr<CRttiClass>& object, const CClassField*& field);
    // Writes the value at the time inside the segment that starts at key i (i below the last key).
    bool EvaluateSegment(int32_t i, float seconds);
    // Starts every action, then updates each once by the time (a finish or a jump with fewer than two keys).
    void RunActionsOnceTo(float seconds);
    template <class T>
    bool ApplyKeyObjects(const STimelineTarget& target, uint32_t index, float fraction);

    std::string m_Property;
    std::vector<CKey*> m_Keys;
    bool m_EditDone = true;
    bool m_NeedsSort = true;
    // The key list was found in time order, and no key changed since.
    bool m_KeysInOrder = false;
    std::shared_ptr<CTrackData> m_KeyData;

    // The resolved field, kept while the target's class stays the same.
    const CClassTypeInfo* m_pResolvedType = nullptr;
    std::shared_ptr<CClassField> m_ResolvedField;

    // The target and field the frame writes, resolved once: used without taking a reference while the object
    // lives, is live in the scene and the "Object" reference still names it; resolved again otherwise.
    bool ResolveLiveTarget();
    void ForgetLiveTarget();
    std::weak_ptr<CRttiClass> m_LiveTargetOwner;

    // The frame of a float track read from flat key arrays and written straight into a float member; false
    // (nothing done) when the track is not in that state, so the general path runs instead.
    bool AdvanceFlatFloat(float frameTime);
    // Points the flat arrays at the float store, or copies the float keys into the track's own arrays; no
    // arrays when some key holds no float.
    void RefreshFlatKeys();
    std::vector<CTrackData::SKeyRecord> m_FlatRecordsCopy;
    std::vector<float> m_FlatValuesCopy;

    // What every frame of a playing track reads, together so that a frame touches few cache lines of a
    // track; a scene plays thousands of them.
    float m_Time = 0.0f;
    int32_t m_KeyIndex = -1;
    bool m_Forward = true;
    bool m_Running = false;
    bool m_FlatKeysStale = true;
    int32_t m_LiveValueKind = 0;
    uint32_t m_FlatKeyCount = 0;
    // The scene's child-list stamp when the live target was last checked: while it stays, no object was
    // destroyed or moved, so the target still lives and is still live.
    uint32_t m_LiveStamp = 0;
    const CTrackData::SKeyRecord* m_pFlatRecords = nullptr;
    const float* m_pFlatValues = nullptr;
    STimelineTarget m_LiveTarget;
    NILO_GUID m_LiveTargetId;
    reference_ptr<CHierarchyObject> m_Object;
    std::vector<CAction*> m_Actions;

    STrackFrameState* m_pFrame = nullptr;
    CScenario* m_pFrameHost = nullptr;
    uint32_t m_FrameSlot = 0;
};

class CFireActionsTrack : public CTrack
{
    TV_RTTI_CLASS(CFireActionsTrack, CTrack)

public:
    void Start(float seconds, bool forward) override;
    void Pause(bool pause) override;
    float GetEndTime() override;
    void SortKeys() override;
    void FinishPlayback(float seconds, int32_t how) override;
    void JumpToEnd(float seconds) override;
    void SetTime(float seconds) override;
    bool CanStoreKeyData() const override { return false; }
    // The key index counts the keys fired, whatever the time is set to.
    void SetTimeDirect(float seconds) override { TimeRef() = seconds; }
    void Update(float frameTime) override;
    void OnLoad() override {}

protected:
    bool PlaysFromFrameState() const override { return false; }

private:
    // The last key at or before the time, -1 when the time lies before the first key.
    int32_t LastKeyReachedAt(float seconds);
    void FireKey(int32_t index);
};
} // namespace Tovra

#pragma once
// The compact key store of a track: the keys' values in one typed array and a parallel array of {time, mode}
// records, in the track's sorted key order. A track whose keys were converted (when its hierarchy was saved
// in binary form) answers every key query from its store. The block format: u32 type id, u32 count N, the N
// values (f32 components; one byte per bool; u32 length and bytes per text), then N records {f32 time;
// i32 mode}; little-endian throughout.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Objects/TimelineMath.h"
#include "core/Source/Objects/TrackFrameState.h"

namespace Tovra
{
class CKey;
class IStreamWriter;

class CTrackData
{
public:
    virtual ~CTrackData() = default;

    virtual int32_t GetTypeId() const = 0;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Records.size()); }
    // Appends the block's bytes (type id onward) and answers how many.
    virtual uint32_t Serialize(std::vector<uint8_t>& bytes) const = 0;
    uint32_t Write(IStreamWriter& writer) const;

    virtual bool TryGetValue(uint32_t /*index*/, std::string& /*value*/) const { return false; }
    virtual bool TryGetValue(uint32_t /*index*/, vec3& /*value*/) const { return false; }
    virtual bool TryGetValue(uint32_t /*index*/, vec2& /*value*/) const { return false; }
    virtual bool TryGetValue(uint32_t /*index*/, color& /*value*/) const { return false; }
    virtual bool TryGetValue(uint32_t /*index*/, bool& /*value*/) const { return false; }
    virtual bool TryGetValue(uint32_t /*index*/, float& /*value*/) const { return false; }
    virtual bool TrySetValue(uint32_t /*index*/, const std::string& /*value*/) { return false; }
    virtual bool TrySetValue(uint32_t /*index*/, const vec3& /*value*/) { return false; }
    virtual bool TrySetValue(uint32_t /*index*/, const vec2& /*value*/) { return false; }
    virtual bool TrySetValue(uint32_t /*index*/, const color& /*value*/) { return false; }
    virtual bool TrySetValue(uint32_t /*index*/, bool /*value*/) { return false; }
    virtual bool TrySetValue(uint32_t /*index*/, float /*value*/) { return false; }
    bool TryGetMode(uint32_t index, int32_t& mode) const;
    bool TrySetMode(uint32_t index, int32_t mode);
    bool TryGetTime(uint32_t index, float& seconds) const
    {
        if (index >= GetCount())
            return false;
        seconds = m_Records[index].m_Time;
        return true;
    }
    bool TrySetTime(uint32_t index, float seconds);
    virtual bool AreValuesEqual(uint32_t i, uint32_t j) const = 0;
    // Writes the value at the fraction of the segment that starts at key `index` (the key's own value at
    // fraction 0); false when nothing was written.
    virtual bool Apply(const STimelineTarget& target, uint32_t index, float fraction) const = 0;

    // A store of that type filled from the keys that hold a value of it, in list order; empty for a type
    // without a store (0, quaternions).
    static std::shared_ptr<CTrackData> Build(int32_t typeId, const std::vector<CKey*>& keys);
    // The store a block describes. Every count and length is checked against the block: a damaged block gives
    // an empty pointer and the reason.
    static std::shared_ptr<CTrackData> Read(const uint8_t* data, uint32_t size, std::string& error);
    // The name of a type id for log lines.
    static const char* GetTypeName(int32_t typeId);

    struct SKeyRecord
    {
        float m_Time = 0.0f;
        // TrackSegmentInverse of the segment this key starts, 0 for the last key: derived from the times
        // whenever they are built, read or edited, never part of the block.
        float m_Inverse = 0.0f;
        int32_t m_Mode = 0;
    };
    // The records in key order. The arrays are sized once, when the store is built or read, so a reader may
    // keep these pointers for as long as it keeps the store.
    const SKeyRecord* GetRecords() const { return m_Records.data(); }
    // The values of a float store in key order; null for every other type.
    virtual const float* GetFloatValues() const { return nullptr; }

    // Changes with every edit of any store's keys, so a reader that copied keys knows to copy them again.
    static uint32_t GetEditStamp() { return s_EditStamp.load(std::memory_order_relaxed); }

protected:
    // The reciprocal lengths of the segments that start at `first` to `last` (clamped to the keys).
    void DeriveInverses(uint32_t first, uint32_t last);

    static void NoteEdit() { s_EditStamp.fetch_add(1, std::memory_order_relaxed); }
    inline static std::atomic<uint32_t> s_EditStamp{0};

    std::vector<SKeyRecord> m_Records;
};
} // namespace Tovra

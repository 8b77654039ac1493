/*
 * Keeps a track's keys as parallel arrays, one of typed values and one of records with time, mode
 * and segment inverse, and converts them to and from a little-endian byte block. Build fills a
 * store from key objects and Read fills one from a block; both pick the template instance by value
 * kind. Write serializes the store into memory first and hands the writer the finished block. The
 * inverses depend on neighbouring times, so they are never written but derived again on append, on
 * a time edit and after a read. Serialize and ReadBody must keep the same field order.
 */
#include "core/Source/Objects/CTrackData.h"

#include <cstring>

#include "core/Source/Objects/CKey.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
namespace
{
// Shifting out the lowest byte first fixes the byte order whatever the host's is: 258 becomes 02
// 01 00 00.
void AppendTrackU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes the float's bit pattern, so a value comes back bit for bit; 1.0 becomes 00 00 80 3F.
void AppendTrackF32(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    AppendTrackU32(bytes, bits);
}

// A cursor over a block that refuses to read past its end.
struct STrackBlockCursor
{
    const uint8_t* m_pData;
    uint32_t m_Size;
    uint32_t m_At = 0;

    // Cannot wrap below zero, because m_At is advanced only after a check that the bytes are
    // there. New read code must check first too.
    uint32_t Remaining() const { return m_Size - m_At; }
    // Builds the value byte by byte, so the data needs no alignment. A failed read leaves both the
    // cursor and the output as they were.
    bool ReadU32(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        value = static_cast<uint32_t>(m_pData[m_At]) | (static_cast<uint32_t>(m_pData[m_At + 1]) << 8) |
                (static_cast<uint32_t>(m_pData[m_At + 2]) << 16) | (static_cast<uint32_t>(m_pData[m_At + 3]) << 24);
        m_At += 4;
        return true;
    }
    bool ReadF32(float& value)
    {
        uint32_t bits = 0;
        if (!ReadU32(bits))
            return false;
        std::memcpy(&value, &bits, sizeof(value));
        return true;
    }
};

// Float components per value of the types stored as raw floats.
template <class T>
constexpr uint32_t kTrackFloatsPer = sizeof(T) / sizeof(float);

// The store for one value type; N is the kind number written into the block and must match the
// case that reads it. Index i names the same key in m_Values and m_Records, so both must grow
// together.
template <class T, int32_t N>
class track_data final : public CTrackData
{
    using ValueArgument = std::conditional_t<std::is_same_v<T, bool> || std::is_same_v<T, float>, T, const T&>;
    using Storage = std::vector<T>;

public:
    int32_t GetTypeId() const override { return N; }

    // Appends to whatever the vector already holds and returns only the bytes added. The layout is
    // kind, count, all values, then a time and mode per key: three bool keys take 8 + 3 + 24 = 35
    // bytes.
    uint32_t Serialize(std::vector<uint8_t>& bytes) const override
    {
        const size_t before = bytes.size();
        AppendTrackU32(bytes, static_cast<uint32_t>(N));
        AppendTrackU32(bytes, GetCount());
        if (GetCount() != 0)
        {
            for (uint32_t i = 0; i < GetCount(); ++i)
                AppendValue(bytes, i);
            for (const SKeyRecord& record : m_Records)
            {
                AppendTrackF32(bytes, record.m_Time);
                AppendTrackU32(bytes, static_cast<uint32_t>(record.m_Mode));
            }
        }
        return static_cast<uint32_t>(bytes.size() - before);
    }

    bool TryGetValue(uint32_t index, T& value) const override
    {
        if (index >= GetCount())
            return false;
        value = m_Values[index];
        return true;
    }
    bool TrySetValue(uint32_t index, ValueArgument value) override
    {
        if (index >= GetCount())
            return false;
        m_Values[index] = value;
        NoteEdit();
        return true;
    }
    // Gives direct access to the values without a copy; the pointer stays usable only until the
    // vector reallocates or the store is destroyed. The compile-time branch is needed because the
    // other types have no float array to return.
    const float* GetFloatValues() const override
    {
        if constexpr (std::is_same_v<T, float>)
            return m_Values.data();
        else
            return nullptr;
    }
    // Compares the values alone; times and modes play no part. An index out of range counts as not
    // equal.
    bool AreValuesEqual(uint32_t i, uint32_t j) const override
    {
        return i < GetCount() && j < GetCount() && m_Values[i] == m_Values[j];
    }
    bool Apply(const STimelineTarget& target, uint32_t index, float fraction) const override
    {
        if (!target || index >= GetCount())
            return false;
        T value{};
        // Exactly on a key the stored value is written without blending, so the last key can be
        // applied although no key follows it.
        if (fraction == 0.0f)
        {
            value = m_Values[index];
        }
        else
        {
            const auto get = [this](uint32_t j, T& out)
            {
                out = m_Values[j];
                return true;
            };
            if (!InterpolateKeyValues<T>(m_Records[index].m_Mode, GetCount(), index, fraction, get, value))
                return false;
        }
        return WriteTargetValue(target, value);
    }

    // Keys must be appended in time order for the segments to make sense. The new record starts
    // with inverse 0 as its segment has no end yet; the key before it now has one, so only that
    // inverse is derived. Appending a third key updates record 1.
    void Append(const T& value, float time, int32_t mode)
    {
        m_Values.push_back(value);
        m_Records.push_back({time, 0.0f, mode});
        if (GetCount() >= 2)
            DeriveInverses(GetCount() - 2, GetCount() - 2);
    }

    // Reads N values and N records from the cursor; false when the block is short.
    bool ReadBody(STrackBlockCursor& cursor, uint32_t count)
    {
        // Every value takes at least one byte and every record eight: a count the block cannot hold is
        // refused before anything is allocated.
        if (count > cursor.Remaining() / 9)
            return false;
        // Sized up front because ReadValue assigns by index. With three bool keys 27 bytes remain
        // after the header, and 27 / 9 just admits the count of 3.
        m_Values.resize(count);
        m_Records.resize(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!ReadValue(cursor, i))
                return false;
        }
        for (SKeyRecord& record : m_Records)
        {
            uint32_t mode = 0;
            if (!cursor.ReadF32(record.m_Time) || !cursor.ReadU32(mode))
                return false;
            record.m_Mode = static_cast<int32_t>(mode);
        }
        // The end is inclusive, but DeriveInverses stops at the key count, so passing the count is
        // harmless, also when it is 0.
        DeriveInverses(0, count);
        return true;
    }

private:

    void AppendValue(std::vector<uint8_t>& bytes, uint32_t i) const
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            bytes.push_back(m_Values[i] ? 1 : 0);
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            AppendTrackU32(bytes, static_cast<uint32_t>(m_Values[i].size()));
            bytes.insert(bytes.end(), m_Values[i].begin(), m_Values[i].end());
        }
        else
        {
            // Copies the value out and walks it as consecutive floats, which requires T to consist
            // of floats only. ReadValue relies on the same layout.
            const T value = m_Values[i];
            const float* components = reinterpret_cast<const float*>(&value);
            for (uint32_t c = 0; c < kTrackFloatsPer<T>; ++c)
                AppendTrackF32(bytes, components[c]);
        }
    }

    bool ReadValue(STrackBlockCursor& cursor, uint32_t i)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            if (cursor.Remaining() < 1)
                return false;
            m_Values[i] = cursor.m_pData[cursor.m_At++] != 0;
            return true;
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            uint32_t length = 0;
            // Comparing the length with what remains, instead of adding it to the position, keeps
            // a huge length from overflowing the sum.
            if (!cursor.ReadU32(length) || length > cursor.Remaining())
                return false;
            m_Values[i].assign(reinterpret_cast<const char*>(cursor.m_pData + cursor.m_At), length);
            cursor.m_At += length;
            return true;
        }
        else
        {
            T value{};
            float* components = reinterpret_cast<float*>(&value);
            for (uint32_t c = 0; c < kTrackFloatsPer<T>; ++c)
            {
                if (!cursor.ReadF32(components[c]))
                    return false;
            }
            m_Values[i] = value;
            return true;
        }
    }

    Storage m_Values;
};

// A key that yields no value of type T is left out, so store indices equal list indices only when
// every key holds a T.
template <class T, int32_t N>
std::shared_ptr<CTrackData> BuildTrackData(const std::vector<CKey*>& keys)
{
    auto data = std::make_shared<track_data<T, N>>();
    for (CKey* key : keys)
    {
        T value{};
        if (TryGetKeyValue(key, value))
            data->Append(value, key->GetTimeOffset(), key->GetBlendMode());
    }
    return data;
}

// A store that was only partly filled is dropped here, and the caller gets an empty pointer with
// the error set.
template <class T, int32_t N>
std::shared_ptr<CTrackData> ReadTrackData(STrackBlockCursor& cursor, uint32_t count, std::string& error)
{
    auto data = std::make_shared<track_data<T, N>>();
    if (!data->ReadBody(cursor, count))
    {
        error = "the block is shorter than its " + std::to_string(count) + " keys";
        return {};
    }
    return data;
}
} // namespace

uint32_t CTrackData::Write(IStreamWriter& writer) const
{
    std::vector<uint8_t> bytes;
    Serialize(bytes);
    return writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool CTrackData::TryGetMode(uint32_t index, int32_t& mode) const
{
    if (index >= GetCount())
        return false;
    mode = m_Records[index].m_Mode;
    return true;
}

// Needs no new inverses, since these depend on times alone.
bool CTrackData::TrySetMode(uint32_t index, int32_t mode)
{
    if (index >= GetCount())
        return false;
    m_Records[index].m_Mode = mode;
    NoteEdit();
    return true;
}

// Changes the time in place and moves no record, so keeping the keys in time order is up to the
// caller.
bool CTrackData::TrySetTime(uint32_t index, float seconds)
{
    if (index >= GetCount())
        return false;
    m_Records[index].m_Time = seconds;
    // The segments on either side of the key changed length.
    DeriveInverses(index == 0 ? 0 : index - 1, index);
    NoteEdit();
    return true;
}

// Recomputes the records from first to last, both included. The last key has no successor, so its
// own time stands in as the segment's end.
void CTrackData::DeriveInverses(uint32_t first, uint32_t last)
{
    const uint32_t count = GetCount();
    for (uint32_t i = first; i <= last && i < count; ++i)
    {
        const float next = i + 1 < count ? m_Records[i + 1].m_Time : m_Records[i].m_Time;
        m_Records[i].m_Inverse = TrackSegmentInverse(m_Records[i].m_Time, next);
    }
}

// Returns an empty pointer for a kind without a store type, quaternion among them; callers must
// check the result.
std::shared_ptr<CTrackData> CTrackData::Build(int32_t typeId, const std::vector<CKey*>& keys)
{
    switch (typeId)
    {
    case kValueKindFloat:
        return BuildTrackData<float, kValueKindFloat>(keys);
    case kValueKindBool:
        return BuildTrackData<bool, kValueKindBool>(keys);
    case kValueKindString:
        return BuildTrackData<std::string, kValueKindString>(keys);
    case kValueKindVec2:
        return BuildTrackData<vec2, kValueKindVec2>(keys);
    case kValueKindVec3:
        return BuildTrackData<vec3, kValueKindVec3>(keys);
    case kValueKindColor:
        return BuildTrackData<color, kValueKindColor>(keys);
    default:
        return {};
    }
}

// Null data counts as an empty block and fails at the header. The error text is set on each
// failure and left untouched on success.
std::shared_ptr<CTrackData> CTrackData::Read(const uint8_t* data, uint32_t size, std::string& error)
{
    STrackBlockCursor cursor{data, data != nullptr ? size : 0};
    uint32_t typeId = 0;
    uint32_t count = 0;
    if (!cursor.ReadU32(typeId) || !cursor.ReadU32(count))
    {
        error = "the block has no type and count";
        return {};
    }
    std::shared_ptr<CTrackData> store;
    switch (typeId)
    {
    case kValueKindFloat:
        store = ReadTrackData<float, kValueKindFloat>(cursor, count, error);
        break;
    case kValueKindBool:
        store = ReadTrackData<bool, kValueKindBool>(cursor, count, error);
        break;
    case kValueKindString:
        store = ReadTrackData<std::string, kValueKindString>(cursor, count, error);
        break;
    case kValueKindVec2:
        store = ReadTrackData<vec2, kValueKindVec2>(cursor, count, error);
        break;
    case kValueKindVec3:
        store = ReadTrackData<vec3, kValueKindVec3>(cursor, count, error);
        break;
    case kValueKindColor:
        store = ReadTrackData<color, kValueKindColor>(cursor, count, error);
        break;
    default:
        error = "unknown key type " + std::to_string(typeId);
        return {};
    }
    return store;
}

// For messages; it returns string literals, so the caller never frees them.
const char* CTrackData::GetTypeName(int32_t typeId)
{
    switch (typeId)
    {
    case kValueKindFloat:
        return "float";
    case kValueKindBool:
        return "bool";
    case kValueKindString:
        return "string";
    case kValueKindVec2:
        return "vec2";
    case kValueKindVec3:
        return "vec3";
    case kValueKindQuaternion:
        return "quaternion";
    case kValueKindColor:
        return "color";
    default:
        return "mixed or none";
    }
}
} // namespace Tovra

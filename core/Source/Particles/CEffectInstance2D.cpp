/*
 * Reads an effect's header and emitter descriptors from a stream and edits the emitter list. The
 * header comes first because its version selects both the smallest record size that limits the
 * count and the layout each emitter is read with. The edit methods raise m_Revision; Read does
 * not.
 */
#include "core/Source/Particles/CEffectInstance2D.h"

#include <cstring>

#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
namespace
{
// The fewest bytes an emitter record of each layout can take (empty texture, no curves), so a count the
// file cannot hold is refused before any record is made.
constexpr uint32_t kLegacyRecordBytes = 4 + 108 + 3 * (24 + 4 + 4) + (12 + 4 + 4) + (48 + 4 + 4);
// Comes to 265 bytes against 284 for the legacy layout, so 1100 remaining bytes admit 4 current
// emitters or 3 legacy ones.
constexpr uint32_t kCurrentRecordBytes =
    4 + 4 + 12 + 16 + 16 + 4 + 3 * 14 + 3 * (24 + 3 + 4) + (12 + 3 + 4) + (48 + 3 + 4);

uint32_t SmallestEmitterRecord(uint32_t version)
{
    return version < CEffectInstance2D::kFirstCurrentLayout ? kLegacyRecordBytes : kCurrentRecordBytes;
}
} // namespace

bool CEffectInstance2D::ReadHeader(CEffectFileReader& reader, uint32_t& version)
{
    uint32_t word = 0;
    if (!reader.Read(word))
        return false;
    const uint32_t candidate = word & 0xFFu;
    // The upper three bytes must match the mark and the low byte is the version. A low byte of 0
    // falls through to the layout without a mark.
    if ((word & 0xFFFFFF00u) == kVersionMark && candidate >= 1)
    {
        version = candidate;
        return reader.Read(m_OffsetStartTime) && reader.Read(m_GenMapSize) && reader.Read(m_GenMap);
    }
    version = 0;
    static_assert(sizeof(word) == sizeof(m_OffsetStartTime));
    // Without a mark the word already consumed is the start time itself, so its bits are copied,
    // not converted. The two map members keep their values.
    std::memcpy(&m_OffsetStartTime, &word, sizeof word);
    return true;
}

bool CEffectInstance2D::Read(const std::shared_ptr<IStreamReader>& stream)
{
    CEffectFileReader reader(stream);
    uint32_t version = 0;
    uint32_t count = 0;
    bool read = ReadHeader(reader, version) && reader.Read(count);
    // Checked before the resize, so a damaged count cannot trigger a huge allocation.
    if (read && (count > CEffectFileReader::kMaxEmitters || count > reader.BytesLeft() / SmallestEmitterRecord(version)))
        read = reader.Fail();
    if (read)
    {
        m_Emitters.resize(count);
        for (SEmitterDescriptor& emitter : m_Emitters)
        {
            if (!emitter.Read(reader, version))
            {
                read = false;
                break;
            }
        }
    }
    // A partly read list is never kept, though header values already read stay.
    if (!read)
        m_Emitters.clear();
    return read;
}

void CEffectInstance2D::AddEmitter()
{
    ++m_Revision;
    m_Emitters.emplace_back();
}

void CEffectInstance2D::RemoveEmitter(size_t index)
{
    // The revision rises even when the index is out of range and nothing is removed.
    ++m_Revision;
    if (index < m_Emitters.size())
        m_Emitters.erase(m_Emitters.begin() + static_cast<std::ptrdiff_t>(index));
}

void CEffectInstance2D::MoveEmitter(size_t from, size_t to)
{
    if (from == to)
        return;
    ++m_Revision;
    if (from >= m_Emitters.size())
        return;
    SEmitterDescriptor moved = m_Emitters[from];
    m_Emitters.erase(m_Emitters.begin() + static_cast<std::ptrdiff_t>(from));
    // The target index applies to the list after the removal: moving 0 to 2 in A B C D gives B C A
    // D, and a larger index than fits appends.
    if (to > m_Emitters.size())
        to = m_Emitters.size();
    m_Emitters.insert(m_Emitters.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}
} // namespace Tovra

/*
 * Turns the stream's own position into an offset within the package and has the loader read there.
 * Construction attaches the stream to the package and Close detaches it, after which reads deliver
 * nothing.
 */
#include "core/Source/FileSystem/CPackageFileStream.h"

#include "core/Source/FileSystem/CPackageLoader.h"
#include "core/Source/FileSystem/SFileMapEntry.h"

namespace Tovra
{
std::shared_ptr<CPackageFileStream>
CPackageFileStream::Create(const std::shared_ptr<const SFileMapEntry>& entry)
{
    if (!entry || !entry->package)
        return {};
    return std::make_shared<CPackageFileStream>(entry);
}

CPackageFileStream::CPackageFileStream(const std::shared_ptr<const SFileMapEntry>& entry) : m_Entry(entry)
{
    if (m_Entry && m_Entry->package)
        m_Entry->package->AttachStream();
}

CPackageFileStream::~CPackageFileStream()
{
    Close();
}

void CPackageFileStream::Close()
{
    // Detach comes before the reset, which may drop the last reference to the package. A repeated
    // Close, such as the destructor's, finds no entry and detaches nothing.
    if (m_Entry && m_Entry->package)
        m_Entry->package->DetachStream();
    m_Entry.reset();
    m_Position = 0;
}

uint32_t CPackageFileStream::Read(void* buffer, uint32_t count)
{
    if (!m_Entry || !m_Entry->package)
        return 0;
    // Cannot wrap, as Seek and Read keep the position within the size.
    const uint32_t available = m_Entry->size - m_Position;
    const uint32_t wanted = count < available ? count : available;
    if (wanted == 0)
        return 0;
    // The entry's end lets the loader read ahead: offset 1000, size 300 and position 100 read at
    // 1100 with end 1300.
    const uint32_t delivered = m_Entry->package->ReadAt(m_Entry->offset + m_Position, buffer, wanted,
                                                        GetName(), m_Entry->offset + m_Entry->size);
    m_Position += delivered;
    return delivered;
}

bool CPackageFileStream::Seek(int32_t offset, int32_t origin)
{
    const uint32_t size = GetSize();
    int64_t base = 0;
    switch (origin)
    {
    case 0:
        base = 0;
        break;
    case 1:
        base = m_Position;
        break;
    case 2:
        base = size;
        break;
    default:
        return false;
    }
    // 64 bits keep the sum from overflowing; a target equal to the size is accepted, and Read then
    // returns 0.
    const int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(size))
        return false;
    m_Position = static_cast<uint32_t>(target);
    return true;
}

uint32_t CPackageFileStream::GetSize()
{
    return m_Entry ? m_Entry->size : 0;
}

const char* CPackageFileStream::GetName()
{
    return m_Entry ? m_Entry->GetBareName() : "";
}
} // namespace Tovra

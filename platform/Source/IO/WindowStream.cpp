/*
 * Translates between positions in the run and positions in the parent, which lie m_Start apart. No
 * cursor is kept here: Read, Seek and Tell work on the parent's, so moving one moves the other.
 * After SetWindow a Seek is needed before the first Read, unless the parent already stands inside
 * the run.
 */
#include "platform/Source/IO/WindowStream.h"

#include <algorithm>

namespace Tovra
{
void WindowStream::SetWindow(IStream* parent, uint32_t start, uint32_t size)
{
    m_Parent = parent;
    m_Start = start;
    // Size 0 without a parent makes CanRead answer false, since Tell is 0 then too.
    m_Size = parent != nullptr ? size : 0;
}

uint8_t* WindowStream::GetData()
{
    uint8_t* data = m_Parent != nullptr ? m_Parent->GetData() : nullptr;
    return data != nullptr ? data + m_Start : nullptr;
}

uint32_t WindowStream::Read(void* buffer, uint32_t count)
{
    if (m_Parent == nullptr)
        return 0;
    // A parent moved outside the run (by someone else) reads nothing rather than bytes of its neighbours.
    const uint32_t position = m_Parent->Tell();
    if (position < m_Start || position - m_Start >= m_Size)
        return 0;
    // With start 100, size 50 and the parent at 140, a request for 20 bytes is cut to 10.
    return m_Parent->Read(buffer, std::min(count, m_Size - (position - m_Start)));
}

uint32_t WindowStream::Write(const void* /*buffer*/, uint32_t /*count*/)
{
    return 0;
}

bool WindowStream::Seek(int32_t offset, int32_t origin)
{
    if (m_Parent == nullptr)
        return false;
    int64_t base = 0;
    switch (origin)
    {
    case SEEK_ORIGIN_BEGIN:
        break;
    case SEEK_ORIGIN_CURRENT:
        base = Tell();
        break;
    case SEEK_ORIGIN_END:
        base = m_Size;
        break;
    default:
        return false;
    }
    const int64_t target = base + offset;
    // A target equal to the size is accepted: it is the end position, where Read gives 0.
    if (target < 0 || target > m_Size)
        return false;
    return m_Parent->Seek(static_cast<int32_t>(m_Start + target), SEEK_ORIGIN_BEGIN);
}

uint32_t WindowStream::Tell()
{
    if (m_Parent == nullptr)
        return 0;
    const uint32_t position = m_Parent->Tell();
    // Clamped to the run: with start 100 and size 50, a parent at 90 tells 0 and one at 170 tells
    // 50.
    return position > m_Start ? std::min(position - m_Start, m_Size) : 0;
}

bool WindowStream::CanRead()
{
    return Tell() < m_Size;
}

bool WindowStream::SetSize(uint32_t /*size*/)
{
    return false;
}

const char* WindowStream::GetName()
{
    return m_Parent != nullptr ? m_Parent->GetName() : "";
}
} // namespace Tovra

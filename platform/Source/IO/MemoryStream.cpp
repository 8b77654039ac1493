#include "platform/Source/IO/MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Tovra
{
namespace
{
// Object streams move a value of one to eight bytes at a time: those are copied inline, longer runs go to
// memmove (a write may come from the stream's own bytes). A small count is two overlapping words, both read
// before either is written, so overlapping bytes come out as memmove would leave them; a loop of byte copies
// cost a comparison per byte, which the instrumented builds count one call each.
template <class TWord>
inline void CopyTwoWords(uint8_t* target, const uint8_t* source, uint32_t count)
{
    TWord head;
    TWord tail;
    std::memcpy(&head, source, sizeof head);
    std::memcpy(&tail, source + count - sizeof tail, sizeof tail);
    std::memcpy(target, &head, sizeof head);
    std::memcpy(target + count - sizeof tail, &tail, sizeof tail);
}

inline void CopySmallOrMove(uint8_t* target, const uint8_t* source, uint32_t count)
{
    if (count >= 4)
    {
        if (count <= 8)
            CopyTwoWords<uint32_t>(target, source, count);
        else
            std::memmove(target, source, count);
    }
    else if (count >= 2)
    {
        CopyTwoWords<uint16_t>(target, source, count);
    }
    else if (count == 1)
    {
        *target = *source;
    }
}

struct SFreeBytes
{
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};

class MemoryStreamImpl final : public MemoryStream
{
public:
    MemoryStreamImpl(const char* name, bool writable, bool growable)
        : m_Name(name != nullptr ? name : ""), m_Writable(writable), m_Growable(growable)
    {
    }

    // Size bytes, zero unless uninitialised is asked for by a caller that overwrites every one of them.
    bool Own(uint32_t size, bool zeroed = true)
    {
        if (!Grow(size))
            return false;
        if (zeroed && size > 0)
            std::memset(m_Owned.get(), 0, size);
        m_Size = size;
        m_Data = size > 0 ? m_Owned.get() : nullptr;
        return true;
    }

    void View(uint8_t* data, uint32_t size)
    {
        m_View = true;
        m_Data = data;
        m_Size = size;
    }

    void Reserve(uint32_t capacity) { Grow(capacity); }

    uint8_t* GetData() override { return m_Data; }
    void Close() override {}

    uint32_t Read(void* buffer, uint32_t count) override
    {
        const uint32_t available = m_Position < m_Size ? m_Size - m_Position : 0;
        const uint32_t copied = std::min(count, available);
        CopySmallOrMove(static_cast<uint8_t*>(buffer), m_Data + m_Position, copied);
        m_Position += copied;
        return copied;
    }

    uint32_t Write(const void* buffer, uint32_t count) override
    {
        // An owned buffer takes writes whatever CanWrite says; a read-only view must not, since the caller's
        // bytes may be constant.
        if (count == 0 || (m_View && !m_Writable))
            return 0;
        // 32-bit sizes: a write that would pass 4 GiB is cut at the limit.
        const uint64_t end = static_cast<uint64_t>(m_Position) + count;
        // Written bytes need no zeroes first: the buffer only grows its capacity and then takes them.
        if (end > m_Size && m_Growable)
            Resize(static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX)), false);
        const uint32_t room = m_Position < m_Size ? m_Size - m_Position : 0;
        const uint32_t written = std::min(count, room);
        CopySmallOrMove(m_Data + m_Position, static_cast<const uint8_t*>(buffer), written);
        m_Position += written;
        return written;
    }

    bool Seek(int32_t offset, int32_t origin) override
    {
        uint32_t target = 0;
        switch (origin)
        {
        case SEEK_ORIGIN_BEGIN:
            target = static_cast<uint32_t>(offset);
            break;
        case SEEK_ORIGIN_CURRENT:
            target = static_cast<uint32_t>(offset) + m_Position;
            break;
        case SEEK_ORIGIN_END:
            target = static_cast<uint32_t>(offset) + m_Size;
            break;
        default:
            return false;
        }
        if (target > m_Size)
            return false;
        m_Position = target;
        return true;
    }

    uint32_t Tell() override { return m_Position; }
    bool CanRead() override { return m_Position < m_Size; }
    bool CanWrite() override { return m_Writable; }
    bool CanSeek() override { return true; }

    bool SetSize(uint32_t size) override
    {
        if (!m_Growable || !Resize(size, true))
            return false;
        if (m_Position > size)
            m_Position = size;
        return true;
    }

    uint32_t GetSize() override { return m_Size; }
    const char* GetName() override { return m_Name.c_str(); }

    uint8_t* ReserveAppend(uint32_t count, uint32_t& capacity) override
    {
        capacity = 0;
        if (m_View || !m_Growable || m_Position != m_Size || count > UINT32_MAX - m_Size ||
            !Grow(m_Size + count))
            return nullptr;
        capacity = m_Capacity;
        return m_Owned.get();
    }

    bool CommitAppend(uint32_t size) override
    {
        if (m_View || size < m_Size || size > m_Capacity)
            return false;
        m_Size = size;
        m_Position = size;
        m_Data = size > 0 ? m_Owned.get() : nullptr;
        return true;
    }

    bool ViewOther(const void* data, uint32_t size) override
    {
        if (!m_View)
            return false;
        View(static_cast<uint8_t*>(const_cast<void*>(data)), size);
        m_Position = 0;
        return true;
    }

private:
    // Capacity grows geometrically, so a stream written in small pieces moves its bytes O(log n) times; the
    // new capacity is left uninitialised.
    bool Grow(uint32_t needed)
    {
        if (needed <= m_Capacity)
            return true;
        const uint64_t doubled = std::max<uint64_t>(static_cast<uint64_t>(m_Capacity) * 2, 256);
        const uint32_t capacity =
            static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(needed, doubled), UINT32_MAX));
        // A buffer mostly in use is reallocated, which can extend it where it lies or move its pages
        // without copying them (a saved game's stream grows to megabytes); a large reservation holding
        // little is copied for its used bytes only.
        if (!m_View && m_Size >= m_Capacity / 2)
        {
            auto* moved = static_cast<uint8_t*>(std::realloc(m_Owned.get(), capacity));
            if (moved == nullptr)
                return false;
            static_cast<void>(m_Owned.release());
            m_Owned.reset(moved);
        }
        else
        {
            std::unique_ptr<uint8_t[], SFreeBytes> bytes(static_cast<uint8_t*>(std::malloc(capacity)));
            if (!bytes)
                return false;
            if (m_Size > 0 && !m_View)
                std::memcpy(bytes.get(), m_Owned.get(), m_Size);
            m_Owned = std::move(bytes);
        }
        m_Capacity = capacity;
        if (!m_View)
            m_Data = m_Size > 0 ? m_Owned.get() : nullptr;
        return true;
    }

    // Bytes uncovered by growing the size are zero when zeroed is set (SetSize); a write fills them itself.
    bool Resize(uint32_t size, bool zeroed)
    {
        if (!Grow(size))
            return false;
        if (zeroed && size > m_Size)
            std::memset(m_Owned.get() + m_Size, 0, size - m_Size);
        m_Size = size;
        m_Data = size > 0 ? m_Owned.get() : nullptr;
        return true;
    }

    std::unique_ptr<uint8_t[], SFreeBytes> m_Owned;
    uint32_t m_Capacity = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
    std::string m_Name;
    bool m_Writable = true;
    bool m_Growable = true;
    bool m_View = false;
};
} // namespace

std::shared_ptr<IStream> MemoryStream::Create(const char* name)
{
    return std::make_shared<MemoryStreamImpl>(name, true, true);
}

std::shared_ptr<IStream> MemoryStream::Create(uint32_t size, bool writable, const char* name)
{
    auto stream = std::make_shared<MemoryStreamImpl>(name, writable, true);
    stream->Own(size);
    return stream;
}

std::shared_ptr<IStream> MemoryStream::CreateUninitialized(uint32_t size, const char* name)
{
    auto stream = std::make_shared<MemoryStreamImpl>(name, true, true);
    if (!stream->Own(size, false))
        return nullptr;
    return stream;
}

std::shared_ptr<IStream> MemoryStream::CreateWithCapacity(uint32_t capacity, bool growable, const char* name)
{
    auto stream = std::make_shared<MemoryStreamImpl>(name, true, growable);
    if (growable)
        stream->Reserve(capacity);
    else
        stream->Own(capacity);
    return stream;
}

std::shared_ptr<IStream> MemoryStream::CreateFromData(const void* data, uint32_t size, bool writable,
                                                      bool copy, const char* name)
{
    if (data == nullptr)
        return Create(size, writable, name);
    if (copy)
    {
        auto stream = std::make_shared<MemoryStreamImpl>(name, writable, true);
        stream->Own(size);
        if (size > 0)
            std::memcpy(stream->GetData(), data, size);
        return stream;
    }
    auto stream = std::make_shared<MemoryStreamImpl>(name, writable, false);
    // The view writes into the caller's buffer only when the caller asked for a writable stream over it.
    stream->View(static_cast<uint8_t*>(const_cast<void*>(data)), size);
    return stream;
}
} // namespace Tovra

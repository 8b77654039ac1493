#include "Include/RTTI/ClassFieldImpl.h"

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/StreamReader.h"

namespace Tovra::FieldDetail
{
bool* NextFlagSlot()
{
    // An address stays valid until 16 further calls on the same thread.
    thread_local bool s_Ring[16] = {};
    thread_local uint32_t s_Next = 0;
    bool* slot = &s_Ring[s_Next];
    s_Next = (s_Next + 1) % 16;
    return slot;
}

uint32_t BytesLeft(IStreamReader& reader)
{
    // A stream that cannot seek has no size to tell.
    const std::shared_ptr<IStream> stream = reader.GetStream();
    return stream && stream->CanSeek() ? StreamReader::BytesLeft(reader) : 0;
}
} // namespace Tovra::FieldDetail

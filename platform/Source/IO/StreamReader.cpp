/*
 * Makes typed readers in two steps, construction and then Initialize, and hands one out only when
 * Initialize succeeds; opening by path joins the same route once the file stream exists.
 */
#include "platform/Source/IO/StreamReader.h"

#include "platform/Source/File/FileStream.h"

namespace Tovra
{
namespace
{
class StreamReaderImpl final : public StreamReader
{
};
} // namespace

std::shared_ptr<IStreamReader> StreamReader::Create(const std::shared_ptr<IStream>& stream,
                                                    bool closeOnDestroy)
{
    auto reader = std::make_shared<StreamReaderImpl>();
    // The reader is given its own shared pointer, which its constructor could not do: no
    // shared_ptr owns the object until make_shared returns.
    if (!reader->Initialize(reader, stream, closeOnDestroy))
        return nullptr;
    return reader;
}

std::shared_ptr<IStreamReader> StreamReader::OpenFile(const std::string& path, int32_t mode,
                                                      int32_t defaultLocation, int32_t buffering)
{
    std::shared_ptr<IStream> stream = FileStream::Open(path, mode, defaultLocation, buffering);
    if (!stream)
        return nullptr;
    return Create(stream, true);
}

uint32_t StreamReader::BytesLeft(IStreamReader& reader)
{
    const std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
        return 0;
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    // Unsigned subtraction would wrap past the end: size 10 at position 12 gives 0, not
    // 4294967294.
    return size > position ? size - position : 0;
}
} // namespace Tovra

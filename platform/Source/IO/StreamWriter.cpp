/*
 * Builds typed writers, each constructed first and then initialized on its stream, so that a
 * failed Initialize yields an empty pointer and not a half-made writer.
 */
#include "platform/Source/IO/StreamWriter.h"

#include "platform/Source/File/FileStream.h"

namespace Tovra
{
namespace
{
class StreamWriterImpl final : public StreamWriter
{
};
} // namespace

std::shared_ptr<IStreamWriter> StreamWriter::Create(const std::shared_ptr<IStream>& stream,
                                                    bool closeOnDestroy)
{
    auto writer = std::make_shared<StreamWriterImpl>();
    if (!writer->Initialize(writer, stream, closeOnDestroy))
        return nullptr;
    return writer;
}

std::shared_ptr<IStreamWriter> StreamWriter::OpenFile(const std::string& path, int32_t mode,
                                                      int32_t defaultLocation, int32_t buffering)
{
    std::shared_ptr<IStream> stream = FileStream::Open(path, mode, defaultLocation, buffering);
    if (!stream)
        return nullptr;
    // The stream is opened here and not returned, so the writer is told to close it.
    return Create(stream, true);
}
} // namespace Tovra

#pragma once
// Factories of typed readers.

#include <string>

#include "platform/Source/IO/BaseStreamReader.h"

namespace Tovra
{
class StreamReader : public BaseStreamReader
{
public:
    // Empty when the stream is empty.
    static std::shared_ptr<IStreamReader> Create(const std::shared_ptr<IStream>& stream,
                                                 bool closeOnDestroy = true);
    // FileStream::Open, then a reader that closes the file with it; empty when the file does not open.
    static std::shared_ptr<IStreamReader> OpenFile(const std::string& path, int32_t mode = 0,
                                                   int32_t defaultLocation = 0, int32_t buffering = 0);
    // The bytes between the reader's position and its stream's end, which a count read from the stream is
    // checked against; 0 without a stream.
    static uint32_t BytesLeft(IStreamReader& reader);
};
} // namespace Tovra

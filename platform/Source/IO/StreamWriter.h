#pragma once
// Factories of typed writers.

#include <string>

#include "platform/Source/IO/BaseStreamWriter.h"

namespace Tovra
{
class StreamWriter : public BaseStreamWriter
{
public:
    // Empty when the stream is empty.
    static std::shared_ptr<IStreamWriter> Create(const std::shared_ptr<IStream>& stream,
                                                 bool closeOnDestroy = true);
    // FileStream::Open, then a writer that closes the file with it; empty when the file does not open.
    static std::shared_ptr<IStreamWriter> OpenFile(const std::string& path, int32_t mode = 1,
                                                   int32_t defaultLocation = 0, int32_t buffering = 0);
};
} // namespace Tovra

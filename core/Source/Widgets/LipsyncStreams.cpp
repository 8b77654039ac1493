/*
 * Moves whole strings of bytes between memory and streams and cuts extensions off names; a
 * transfer succeeds only when the full byte count goes through.
 */
#include "core/Source/Widgets/LipsyncStreams.h"

#include <limits>

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
bool ReadWholeLipsyncStream(IStreamReader* reader, std::string& out)
{
    out.clear();
    std::shared_ptr<IStream> stream = reader != nullptr ? reader->GetStream() : nullptr;
    if (!stream)
        return false;
    const uint32_t size = stream->GetSize();
    // Reading starts at the current position: at 10 in a stream of 100 bytes, 90 are read. At the
    // very end the result is an empty string and success.
    const uint32_t position = stream->Tell();
    if (position > size)
        return false;
    out.resize(size - position);
    if (out.empty())
        return true;
    return reader->Read(out.data(), static_cast<uint32_t>(out.size())) == out.size();
}

bool WriteLipsyncBytes(IStreamWriter& writer, const std::string& bytes)
{
    // Write takes a 32-bit length, so a longer string is refused rather than cut short.
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return false;
    return writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

std::string LipsyncBaseName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace Tovra

/*
 * Converts lip-sync lines between XML text, a compact binary form and an in-memory map from start
 * millisecond to mouth code. The stream readers fetch all the bytes first and hand them to the
 * matching parser. Each parser fills a local map and moves it to the caller's timeline as its last
 * step, so a failed parse leaves that timeline as it was. Loading by name tries the binary form
 * and falls back to the text.
 */
#include "core/Source/Widgets/LipsyncTimeline.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/LipsyncStreams.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// A millisecond attribute read the way authors' tools write it (leading blanks, a sign, digits, anything
// after ignored; no digits is 0), but a value beyond 32 bits is refused instead of wrapping.
bool ParseLipsyncMilliseconds(const char* text, int32_t& value)
{
    value = 0;
    // A missing attribute reads as 0 and still succeeds.
    if (text == nullptr)
        return true;
    // strtoll sets errno on overflow but does not reset it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno == ERANGE || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}
} // namespace

bool ParseLipsyncTimelineText(std::string_view text, LipsyncTimeline& timeline)
{
    std::shared_ptr<IXMLNode> root = CXMLNodeEx::Create();
    root->Load(StreamReader::Create(MemoryStream::CreateFromData(text.data(), static_cast<uint32_t>(text.size()),
                                                                 false, true, "lipsync text"),
                                    true),
               0);
    if (!root->IsName("lipsync"))
        return false;
    LipsyncTimeline read;
    // Declared outside the loop because the end of the last "phn" in document order places the
    // closing rest key. Phonemes 0-120 and 120-300 give keys 0, 120 and a rest at 300; with no
    // phonemes the result is a single rest at 0.
    int32_t end = 0;
    const uint32_t count = root->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IXMLNode> child = root->GetChild(i);
        if (!child || !child->IsName("phn"))
            continue;
        int32_t start = 0;
        if (!ParseLipsyncMilliseconds(child->GetAttribute("msStart"), start) ||
            !ParseLipsyncMilliseconds(child->GetAttribute("msSEnd"), end))
        {
            TV_LOG_ERROR(0, "Lipsync text: phoneme %u has a time outside 32 bits", i);
            return false;
        }
        const char* code = child->GetText();
        // Of two phonemes with the same start, the later one in the document wins.
        read[start] = MakeLipKey(code != nullptr ? std::string_view(code) : std::string_view());
    }
    read[end] = MakeLipKey(kLipRestCode);
    timeline = std::move(read);
    return true;
}

bool ParseLipsyncTimelineBinary(std::string_view bytes, LipsyncTimeline& timeline)
{
    SLipsyncByteReader in(bytes);
    uint32_t magic = 0;
    uint32_t count = 0;
    if (!in.U32(magic) || magic != kLipsyncTimelineMagic || !in.U32(count))
        return false;
    // Eight bytes an entry: a count the file cannot hold fails the file before anything is reserved.
    if (count > in.Remaining() / 8)
        return false;
    LipsyncTimeline read;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t start = 0;
        uint16_t code = 0;
        uint16_t extension = 0;
        // These three results can go unchecked, since the count test has already ensured eight
        // bytes for each entry.
        in.I32(start);
        in.U16(code);
        in.U16(extension);
        read[start] = static_cast<LipKey>(code);
    }
    timeline = std::move(read);
    return true;
}

bool ReadLipsyncTimelineText(IStreamReader* reader, LipsyncTimeline& timeline)
{
    std::string text;
    // Empty text stops here, before the XML parser; the binary reader needs no such test because
    // reading the magic fails on no bytes.
    if (!ReadWholeLipsyncStream(reader, text) || text.empty())
        return false;
    return ParseLipsyncTimelineText(text, timeline);
}

bool ReadLipsyncTimelineBinary(IStreamReader* reader, LipsyncTimeline& timeline)
{
    std::string bytes;
    if (!ReadWholeLipsyncStream(reader, bytes))
        return false;
    return ParseLipsyncTimelineBinary(bytes, timeline);
}

std::string EncodeLipsyncTimelineBinary(const LipsyncTimeline& timeline)
{
    if (timeline.empty())
        return {};
    SLipsyncByteWriter out;
    out.U32(kLipsyncTimelineMagic);
    out.U32(static_cast<uint32_t>(timeline.size()));
    for (const auto& [start, code] : timeline)
    {
        // Together with the eight-byte header this makes 24 bytes for two entries. The size must
        // match the eight bytes an entry that the parser's count check assumes.
        out.I32(start);
        out.U16(static_cast<uint16_t>(code));
        // The code's sign extension: readers of a 32-bit code see the same signed value.
        out.U16(code < 0 ? 0xFFFFu : 0u);
    }
    // A member of a local is not moved implicitly on return, so without the move the buffer would
    // be copied.
    return std::move(out.bytes);
}

bool WriteLipsyncTimelineBinary(IStreamWriter* writer, const LipsyncTimeline& timeline)
{
    if (writer == nullptr || timeline.empty())
        return false;
    return WriteLipsyncBytes(*writer, EncodeLipsyncTimelineBinary(timeline));
}

bool LoadLipsyncTimeline(const std::string& baseName, LipsyncTimeline& timeline)
{
    timeline.clear();
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!files || baseName.empty())
        return false;
    if (std::shared_ptr<IStreamReader> binary = files->OpenStreamQuiet(baseName + kLipsyncTimelineBinaryExtension))
    {
        if (ReadLipsyncTimelineBinary(binary.get(), timeline))
            return true;
        timeline.clear();
    }
    std::shared_ptr<IStreamReader> text = files->OpenStream(baseName + kLipsyncTimelineTextExtension);
    // A text file that did not open arrives as a null reader, which the whole-stream read answers
    // with false.
    return ReadLipsyncTimelineText(text.get(), timeline);
}
} // namespace Tovra

/*
 * Plays the VP8 video of a WebM file, with an optional second movie file whose luma supplies the
 * transparency. DoCreate checks the container headers, DoLoad indexes the frames by time and file
 * position and creates the codecs, Update decodes forward to the frame for the clock, and Render
 * hands that frame's planes to the target. Colour and alpha each have an SPipeline holding the
 * reader, index, codec and latest image, and both follow one clock. VP8 frames depend on earlier
 * ones, so decoding runs in index order and going back in time restarts from the first entry.
 * Render may also decode the following frame during the conversion; the pipeline then keeps
 * showing the held planes until an update takes the new frame.
 */
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "newrenderer/Source/AnimatedElements/IMovieFrameTarget.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/Media/CodecLibraries.h"
#include "platform/Source/Threads/ParallelParts.h"

namespace Tovra
{
namespace
{
// libvpx's functions the decoder calls, bound when the process opens its first WebM movie; null when the
// library or one of them is missing (logged).
struct SVpxFunctions
{
    // decltype takes each pointer's type from the libvpx header without calling the function, so
    // the calls below are checked against the real prototypes while the addresses come from the
    // library at run time.
    decltype(&vpx_codec_dec_init_ver) m_DecInit = nullptr;
    decltype(&vpx_codec_vp8_dx) m_Vp8Interface = nullptr;
    decltype(&vpx_codec_decode) m_Decode = nullptr;
    decltype(&vpx_codec_get_frame) m_GetFrame = nullptr;
    decltype(&vpx_codec_control_) m_Control = nullptr;
    decltype(&vpx_codec_destroy) m_Destroy = nullptr;
    decltype(&vpx_codec_error) m_Error = nullptr;
    decltype(&vpx_codec_error_detail) m_ErrorDetail = nullptr;
};

const SVpxFunctions* VpxFunctions()
{
    return CCodecLibrary::BoundOnce<SVpxFunctions>(ECodecLibrary::Vpx,
        [](CCodecLibrary& library, SVpxFunctions& functions)
        {
            // The string and the member must name the same function: the member's type comes from
            // the header, and the compiler cannot tell whether the looked-up symbol matches it.
            library.Bind(functions.m_DecInit, "vpx_codec_dec_init_ver");
            library.Bind(functions.m_Vp8Interface, "vpx_codec_vp8_dx");
            library.Bind(functions.m_Decode, "vpx_codec_decode");
            library.Bind(functions.m_GetFrame, "vpx_codec_get_frame");
            library.Bind(functions.m_Control, "vpx_codec_control_");
            library.Bind(functions.m_Destroy, "vpx_codec_destroy");
            library.Bind(functions.m_Error, "vpx_codec_error");
            library.Bind(functions.m_ErrorDetail, "vpx_codec_error_detail");
        });
}

// Element identifiers of the Matroska/WebM container, marker bits included.
constexpr uint32_t kIdEbml = 0x1A45DFA3;
// The marker bits give the identifier's length: 0x42 is 0100 0010 in binary, its first set bit is
// the second one, so this identifier has two bytes. ReadVint must keep the marker for comparisons
// with these constants to hold.
constexpr uint32_t kIdDocType = 0x4282;
constexpr uint32_t kIdVoid = 0xEC;
constexpr uint32_t kIdSegment = 0x18538067;
constexpr uint32_t kIdInfo = 0x1549A966;
constexpr uint32_t kIdTimecodeScale = 0x2AD7B1;
constexpr uint32_t kIdTracks = 0x1654AE6B;
constexpr uint32_t kIdTrackEntry = 0xAE;
constexpr uint32_t kIdTrackNumber = 0xD7;
constexpr uint32_t kIdTrackType = 0x83;
constexpr uint32_t kIdCodecId = 0x86;
constexpr uint32_t kIdVideo = 0xE0;
constexpr uint32_t kIdPixelWidth = 0xB0;
constexpr uint32_t kIdPixelHeight = 0xBA;
constexpr uint32_t kIdCluster = 0x1F43B675;
constexpr uint32_t kIdTimecode = 0xE7;
constexpr uint32_t kIdSimpleBlock = 0xA3;
constexpr uint32_t kIdBlockGroup = 0xA0;
constexpr uint32_t kIdBlock = 0xA1;

constexpr uint64_t kVideoTrackType = 1;
// libvpx's real-time deadline (its encoder header names it; the decoder takes the same value).
constexpr long kRealtimeDeadline = 1;

// The header of one element. Its data is the half-open range from dataStart to dataEnd in absolute
// file positions, and dataEnd does not pass the parent's end, so a loop that jumps to dataEnd
// stays inside the parent.
struct SElement
{
    uint32_t id = 0;
    int64_t dataStart = 0;
    int64_t dataEnd = 0;
    bool unknownSize = false;
    // The declared size passes the end of its parent (or the file): a damaged or cut file.
    bool truncated = false;
};

// One frame found in a cluster. The timecode is still in the segment's units, since the scale may
// not be known yet; LoadPipeline converts it. The offset is an absolute file position.
struct SBlockRecord
{
    uint64_t track = 0;
    int64_t timecode = 0;
    int64_t offset = 0;
    uint32_t size = 0;
};

// What a track entry states about itself. Fields absent from the file stay zero or empty, and
// LoadPipeline refuses a zero side or a codec other than VP8.
struct SVideoTrack
{
    uint64_t number = 0;
    std::string codec;
    uint64_t width = 0;
    uint64_t height = 0;
};

// Reads EBML elements through the movie's reader; every position and size is bounded by the enclosing
// element and the file.
class CEbmlParser
{
public:
    CEbmlParser(CWebmDecoder::MkvReader& reader, int64_t fileSize) : m_Reader(reader), m_FileSize(fileSize) {}

    int64_t FileSize() const { return m_FileSize; }

    // The bound is tested before the read, so parsing stops at the parent's end even where the
    // file has more bytes.
    bool ReadByte(int64_t pos, int64_t end, uint8_t& value)
    {
        return pos < end && m_Reader.Read(pos, 1, &value) == 0;
    }

    // A variable-length integer; keepMarker keeps the length marker (element identifiers).
    bool ReadVint(int64_t& pos, int64_t end, uint64_t& value, int& length, bool keepMarker)
    {
        uint8_t first = 0;
        // A zero first byte has no marker bit within eight bytes. It is refused here because the
        // loop below needs a set bit in order to end.
        if (!ReadByte(pos, end, first) || first == 0)
            return false;
        length = 1;
        // The leading zero bits give the length: 0x1A is 0001 1010, so 0x80, 0x40 and 0x20 miss,
        // 0x10 hits, and the length is 4.
        while ((first & (0x80 >> (length - 1))) == 0)
            ++length;
        if (pos + length > end)
            return false;
        // For the bytes 0x42 0x86, keeping the marker gives 0x4286, while dropping it leaves 0x02
        // from the first byte and 0x0286, or 646, in all.
        value = keepMarker ? first : (first & (0xFF >> length));
        for (int i = 1; i < length; ++i)
        {
            uint8_t next = 0;
            if (!ReadByte(pos + i, end, next))
                return false;
            value = (value << 8) | next;
        }
        // The position moves after the whole integer has been read; a failed read leaves it where
        // it was.
        pos += length;
        return true;
    }

    // Reads the identifier and size and leaves pos at the start of the data, not after it. Callers
    // step over an element by setting pos to its dataEnd, or descend by starting at its dataStart.
    bool ReadElement(int64_t& pos, int64_t end, SElement& element)
    {
        uint64_t id = 0;
        uint64_t size = 0;
        int idLength = 0;
        int sizeLength = 0;
        // Longer identifiers are refused, so the value fits the 32-bit id it is cast to below.
        if (!ReadVint(pos, end, id, idLength, true) || idLength > 4)
            return false;
        if (!ReadVint(pos, end, size, sizeLength, false))
            return false;
        element.id = static_cast<uint32_t>(id);
        element.dataStart = pos;
        // A size whose value bits are all ones means unknown. In one byte that is 0xFF, which
        // reads as 127, equal to (1 << 7) - 1; in eight bytes it is 2^56 - 1.
        element.unknownSize = size == (1ULL << (7 * sizeLength)) - 1;
        element.truncated = false;
        if (element.unknownSize)
        {
            // The parent's end is only an upper limit here. ParseCluster looks for the real end,
            // and the other parsers stop at an element of unknown size.
            element.dataEnd = end;
        }
        else if (size > static_cast<uint64_t>(end - pos))
        {
            // The range is cut to the parent, so bytes that are present can still be walked;
            // readers that need the whole element check truncated.
            element.dataEnd = end;
            element.truncated = true;
        }
        else
        {
            element.dataEnd = pos + static_cast<int64_t>(size);
        }
        return true;
    }

    // Reads a big-endian integer of zero to eight bytes; an empty element gives 0 and succeeds. A
    // truncated or longer element is refused before value is touched, so the caller's default
    // survives.
    bool ReadUInt(const SElement& element, uint64_t& value)
    {
        const int64_t size = element.dataEnd - element.dataStart;
        if (element.truncated || size > 8)
            return false;
        value = 0;
        for (int64_t i = 0; i < size; ++i)
        {
            uint8_t next = 0;
            if (!ReadByte(element.dataStart + i, element.dataEnd, next))
                return false;
            value = (value << 8) | next;
        }
        return true;
    }

    // Reads at most 256 bytes, which bounds the allocation however large a size the file declares.
    bool ReadString(const SElement& element, std::string& value)
    {
        const int64_t size = element.dataEnd - element.dataStart;
        if (element.truncated || size > 256)
            return false;
        value.assign(static_cast<size_t>(size), '\0');
        if (size > 0 && m_Reader.Read(element.dataStart, static_cast<long>(size),
                                      reinterpret_cast<unsigned char*>(value.data())) != 0)
            return false;
        // Text may be padded with zeros: eight bytes holding "webm" and four zeros shrink to four
        // characters. Without a zero, find gives npos and the minimum keeps the full length.
        value.resize(std::min(value.size(), value.find('\0')));
        return true;
    }

private:
    CWebmDecoder::MkvReader& m_Reader;
    int64_t m_FileSize;
};

// The EBML header: its document type must be one this reader understands. Gives the segment's position.
bool ParseEbmlHeader(CWebmDecoder::MkvReader& reader, int64_t& ebmlEnd)
{
    long long total = 0;
    if (reader.Length(&total, nullptr) != 0 || total <= 0)
        return false;
    CEbmlParser parser(reader, total);
    int64_t pos = 0;
    SElement header;
    // The header must be the very first element and have a known, complete size, because the
    // search for the segment starts where the header ends.
    if (!parser.ReadElement(pos, total, header) || header.id != kIdEbml || header.unknownSize ||
        header.truncated)
        return false;
    std::string docType;
    for (int64_t child = header.dataStart; child < header.dataEnd;)
    {
        SElement element;
        if (!parser.ReadElement(child, header.dataEnd, element) || element.truncated || element.unknownSize)
            return false;
        // If the header has no document type, docType stays empty and the comparison below refuses
        // the file.
        if (element.id == kIdDocType && !parser.ReadString(element, docType))
            return false;
        child = element.dataEnd;
    }
    if (docType != "webm" && docType != "matroska")
        return false;
    // Written only on success. LoadPipeline refuses a pipeline whose position is negative.
    ebmlEnd = header.dataEnd;
    return true;
}

// Finds the first track entry of video type and ignores those after it. The result is written only
// when such an entry is found; a malformed element met before that makes the whole search fail.
bool ParseTracks(CEbmlParser& parser, const SElement& tracks, SVideoTrack& video)
{
    for (int64_t pos = tracks.dataStart; pos < tracks.dataEnd;)
    {
        SElement entry;
        if (!parser.ReadElement(pos, tracks.dataEnd, entry) || entry.unknownSize)
            return false;
        // Moved on before the entry is examined, so the continue below cannot read the same entry
        // again.
        pos = entry.dataEnd;
        if (entry.id != kIdTrackEntry)
            continue;
        SVideoTrack track;
        uint64_t type = 0;
        for (int64_t child = entry.dataStart; child < entry.dataEnd;)
        {
            SElement element;
            if (!parser.ReadElement(child, entry.dataEnd, element) || element.unknownSize)
                return false;
            child = element.dataEnd;
            // A field that is truncated or too long keeps its zero or empty default. For the type
            // this means that the entry does not count as video.
            if (element.id == kIdTrackNumber)
                parser.ReadUInt(element, track.number);
            else if (element.id == kIdTrackType)
                parser.ReadUInt(element, type);
            else if (element.id == kIdCodecId)
                parser.ReadString(element, track.codec);
            else if (element.id == kIdVideo)
            {
                for (int64_t setting = element.dataStart; setting < element.dataEnd;)
                {
                    SElement value;
                    if (!parser.ReadElement(setting, element.dataEnd, value) || value.unknownSize)
                        return false;
                    setting = value.dataEnd;
                    if (value.id == kIdPixelWidth)
                        parser.ReadUInt(value, track.width);
                    else if (value.id == kIdPixelHeight)
                        parser.ReadUInt(value, track.height);
                }
            }
        }
        if (type == kVideoTrackType)
        {
            video = track;
            return true;
        }
    }
    return false;
}

// The first frame of a block: its bytes follow the track number, the relative time, the flags and, for
// laced blocks, the lace sizes.
bool ParseBlock(CEbmlParser& parser, const SElement& block, int64_t clusterTimecode, SBlockRecord& record)
{
    int64_t pos = block.dataStart;
    const int64_t end = block.dataEnd;
    uint64_t track = 0;
    int length = 0;
    // The track number is a variable-length integer without its marker, so the byte 0x81 stands
    // for track 1.
    if (block.truncated || !parser.ReadVint(pos, end, track, length, false))
        return false;
    uint8_t header[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        if (!parser.ReadByte(pos + i, end, header[i]))
            return false;
    }
    pos += 3;
    // The block's time is a signed 16-bit offset from the cluster's, high byte first. The bytes
    // 0xFF 0xF6 give -10, so a block in a cluster at 1000 gets 990.
    const int16_t relative = static_cast<int16_t>(static_cast<uint16_t>(header[0] << 8 | header[1]));
    // Two bits of the flags choose the lacing: 0 for a single frame, 1 for Xiph, 2 for equal
    // sizes, 3 for EBML. Flags of 0x06 give 3.
    const int lacing = (header[2] >> 1) & 3;
    int64_t firstSize = -1;
    if (lacing != 0)
    {
        uint8_t countByte = 0;
        if (!parser.ReadByte(pos++, end, countByte))
            return false;
        // The byte stores the number of frames less one.
        const int frames = countByte + 1;
        if (lacing == 1)
        {
            // Each Xiph size is a sum of bytes that ends with one below 255: 255, 255, 90 make
            // 600. The last frame's size is not stored, hence one pass fewer than frames. Sizes
            // after the first are read too, because pos must end up at the first frame's data.
            for (int i = 0; i + 1 < frames; ++i)
            {
                int64_t size = 0;
                uint8_t next = 255;
                while (next == 255)
                {
                    if (!parser.ReadByte(pos++, end, next))
                        return false;
                    size += next;
                }
                if (i == 0)
                    firstSize = size;
            }
        }
        else if (lacing == 3)
        {
            // In EBML lacing the first size is absolute and later ones are differences. Only the
            // first value is used; the others are read just to move pos past them.
            for (int i = 0; i + 1 < frames; ++i)
            {
                uint64_t size = 0;
                if (!parser.ReadVint(pos, end, size, length, false))
                    return false;
                if (i == 0)
                    firstSize = static_cast<int64_t>(size);
            }
        }
        else
        {
            // The frames share the remaining bytes equally: 900 bytes in 3 frames give 300.
            firstSize = (end - pos) / frames;
        }
    }
    // Without lacing, or with a single laced frame under Xiph or EBML lacing, firstSize is still
    // -1 and the frame takes the rest of the block. A stated size that passes the block's end is
    // cut to the same.
    if (firstSize < 0 || firstSize > end - pos)
        firstSize = end - pos;
    // A block without frame bytes gets no record, so indexed frames have a size of at least 1.
    if (firstSize <= 0)
        return false;
    record.track = track;
    record.timecode = clusterTimecode + relative;
    record.offset = pos;
    record.size = static_cast<uint32_t>(firstSize);
    return true;
}

// Collects the blocks of one cluster; a cluster of unknown size ends where the next top-level element starts.
void ParseCluster(CEbmlParser& parser, const SElement& cluster, std::vector<SBlockRecord>& blocks,
                  int64_t& next)
{
    // Blocks that come before the cluster's timecode element count from zero.
    int64_t timecode = 0;
    int64_t pos = cluster.dataStart;
    while (pos < cluster.dataEnd)
    {
        const int64_t start = pos;
        SElement element;
        if (!parser.ReadElement(pos, cluster.dataEnd, element))
            break;
        // Top-level identifiers are the four-byte ones.
        if (cluster.unknownSize && element.id >= 0x10000000u)
        {
            // Steps back to the start of the header just read, so LoadPipeline reads this element
            // again as a child of the segment.
            pos = start;
            break;
        }
        if (element.unknownSize)
            break;
        pos = element.dataEnd;
        if (element.id == kIdTimecode)
        {
            uint64_t value = 0;
            // Limited to the 32-bit maximum, which leaves room in 64 bits for adding a block's
            // relative time.
            if (parser.ReadUInt(element, value))
                timecode =
                    static_cast<int64_t>(std::min<uint64_t>(value, std::numeric_limits<int32_t>::max()));
        }
        else if (element.id == kIdSimpleBlock)
        {
            SBlockRecord record;
            if (ParseBlock(parser, element, timecode, record))
                blocks.push_back(record);
        }
        else if (element.id == kIdBlockGroup)
        {
            // Of a group's children only the block itself is used; the rest are stepped over.
            for (int64_t child = element.dataStart; child < element.dataEnd;)
            {
                SElement inner;
                if (!parser.ReadElement(child, element.dataEnd, inner) || inner.unknownSize)
                    break;
                child = inner.dataEnd;
                SBlockRecord record;
                if (inner.id == kIdBlock && ParseBlock(parser, inner, timecode, record))
                    blocks.push_back(record);
            }
        }
    }
    next = pos;
}
} // namespace

// Returns 0 when all len bytes were read and -1 otherwise, so callers compare with 0 for success.
// A read of zero bytes succeeds on an open stream even with a null buffer.
int CWebmDecoder::MkvReader::Read(long long pos, long len, unsigned char* buf)
{
    if (!m_Stream || pos < 0 || len < 0)
        return -1;
    if (len == 0)
        return 0;
    const long long size = m_Stream->GetSize();
    // The length is compared with the bytes left after pos instead of adding the two, so a huge
    // length cannot overflow the sum.
    if (pos >= size || len > size - pos || buf == nullptr)
        return -1;
    if (!m_Stream->Seek(static_cast<uint32_t>(pos)))
        return -1;
    const uint32_t count = static_cast<uint32_t>(len);
    return m_Stream->Read(buf, count) == count ? 0 : -1;
}

// Either output may be null. Both get the same number because the whole stream is available from
// the start.
int CWebmDecoder::MkvReader::Length(long long* total, long long* available)
{
    if (!m_Stream)
        return -1;
    const long long size = m_Stream->GetSize();
    if (total != nullptr)
        *total = size;
    if (available != nullptr)
        *available = size;
    return 0;
}

bool CWebmDecoder::MkvReader::Open(const std::string& name)
{
    // The name is stored even when opening fails, for use in messages, and Close leaves it alone,
    // so LoadPipeline can open the same file again.
    m_Name = name;
    m_Stream.reset();
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    if (fileSystem)
        m_Stream = fileSystem->Open(name, false);
    return m_Stream != nullptr;
}

void CWebmDecoder::MkvReader::Close()
{
    m_Stream.reset();
}

CWebmDecoder::CWebmDecoder() = default;

CWebmDecoder::~CWebmDecoder()
{
    // The codec contexts are raw pointers made with new in InitCodec; Unload destroys and deletes
    // them.
    Unload();
}

// Logs the message with libvpx's own explanation. A null context means that there is no codec to
// ask, and the error text is then empty.
void CWebmDecoder::CodecError(vpx_codec_ctx* context, const char* message)
{
    const SVpxFunctions* vpx = VpxFunctions();
    const char* error = context != nullptr && vpx != nullptr ? vpx->m_Error(context) : "";
    const char* detail = context != nullptr && vpx != nullptr ? vpx->m_ErrorDetail(context) : nullptr;
    // The detail may be null, and a null string must not reach %s, hence the two formats.
    if (detail != nullptr)
        TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: %s, %s (%s)", message, error, detail);
    else
        TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: %s, %s", message, error);
}

// Checks just the container headers, of the colour file and of its companion if one exists. The
// frames are indexed in DoLoad. A companion that exists but cannot be read fails the whole movie.
bool CWebmDecoder::DoCreate(const std::string& fileName)
{
    m_FileName = fileName;
    if (!m_Colour.reader.Open(fileName))
        return false;
    const bool parsed = ParseEbmlHeader(m_Colour.reader, m_Colour.ebmlEnd);
    // Closed again whatever the result, so a created movie keeps no file open until it is loaded.
    m_Colour.reader.Close();
    if (!parsed)
    {
        TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: %s is not a WebM file", fileName.c_str());
        return false;
    }

    m_HasAlpha = false;
    const std::string alphaName = MakeAlphaName(fileName);
    if (MovieFileExists(alphaName))
    {
        m_HasAlpha = true;
        if (!m_Alpha.reader.Open(alphaName))
            return false;
        const bool alphaParsed = ParseEbmlHeader(m_Alpha.reader, m_Alpha.ebmlEnd);
        m_Alpha.reader.Close();
        if (!alphaParsed)
        {
            TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: %s is not a WebM file",
                            alphaName.c_str());
            return false;
        }
    }
    return true;
}

// Opens the file again, indexes the segment and checks the video track. On success the reader
// stays open, because ReadFrame fetches the frames from it during playback.
bool CWebmDecoder::LoadPipeline(SPipeline& pipeline)
{
    if (pipeline.ebmlEnd < 0 || !pipeline.reader.Open(pipeline.reader.GetName()))
        return false;
    long long total = 0;
    if (pipeline.reader.Length(&total, nullptr) != 0)
        return false;
    CEbmlParser parser(pipeline.reader, total);

    int64_t pos = pipeline.ebmlEnd;
    SElement segment;
    do
    {
        if (!parser.ReadElement(pos, total, segment))
            return false;
        // Padding between the header and the segment is stepped over; any other element found
        // there makes the load fail.
        if (segment.id == kIdVoid)
            pos = segment.dataEnd;
    } while (segment.id == kIdVoid);
    if (segment.id != kIdSegment)
        return false;
    pipeline.segmentLoaded = true;

    // Everything the file holds is indexed; a cut-off tail ends the index where the damage starts.
    int64_t timecodeScale = 1000000;
    SVideoTrack video;
    bool haveVideo = false;
    // Blocks of all tracks are gathered first and filtered after the loop, since the track and
    // info elements may follow the clusters.
    std::vector<SBlockRecord> blocks;
    for (pos = segment.dataStart; pos < segment.dataEnd;)
    {
        SElement element;
        if (!parser.ReadElement(pos, segment.dataEnd, element))
            break;
        if (element.id == kIdCluster)
        {
            int64_t next = element.dataEnd;
            ParseCluster(parser, element, blocks, next);
            if (next <= element.dataStart)
                break;
            // A cluster of known size is left at its declared end even if its parsing stopped
            // early. With an unknown size dataEnd is the segment's end, so only next tells where
            // the following element begins.
            pos = element.unknownSize ? next : element.dataEnd;
            continue;
        }
        // Without a size there is no telling where the next element starts, so the index ends with
        // what was found so far.
        if (element.unknownSize)
            break;
        pos = element.dataEnd;
        if (element.id == kIdInfo)
        {
            for (int64_t child = element.dataStart; child < element.dataEnd;)
            {
                SElement value;
                if (!parser.ReadElement(child, element.dataEnd, value) || value.unknownSize)
                    break;
                child = value.dataEnd;
                uint64_t scale = 0;
                // A scale of zero or above one billion is ignored and the default of 1000000
                // nanoseconds, one millisecond a tick, stays.
                if (value.id == kIdTimecodeScale && parser.ReadUInt(value, scale) && scale > 0 &&
                    scale <= 1000000000ULL)
                    timecodeScale = static_cast<int64_t>(scale);
            }
        }
        else if (element.id == kIdTracks && !haveVideo)
        {
            haveVideo = ParseTracks(parser, element, video);
        }
    }

    if (!haveVideo)
    {
        TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: %s has no video track",
                        pipeline.reader.GetName().c_str());
        return false;
    }
    if (video.codec != "V_VP8")
    {
        TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: %s has video of codec %s, not VP8",
                        pipeline.reader.GetName().c_str(), video.codec.c_str());
        return false;
    }
    if (video.width == 0 || video.height == 0 || video.width > kMaxMovieFrameSide || video.height > kMaxMovieFrameSide)
    {
        TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: %s has a video size of %llux%llu",
                        pipeline.reader.GetName().c_str(), static_cast<unsigned long long>(video.width),
                        static_cast<unsigned long long>(video.height));
        return false;
    }
    pipeline.width = static_cast<uint32_t>(video.width);
    pipeline.height = static_cast<uint32_t>(video.height);

    // Entries keep the order of the file, which is the order the codec must receive the frames in;
    // do not sort them by time.
    pipeline.index.clear();
    for (const SBlockRecord& block : blocks)
    {
        if (block.track != video.number)
            continue;
        // Timecodes count in the segment's scale; the index keeps milliseconds.
        const double milliseconds =
            static_cast<double>(block.timecode) * static_cast<double>(timecodeScale) / 1e6;
        SFrameEntry entry;
        // A timecode of 990 at a scale of 500000 gives 495 ms. The clamp comes before the cast
        // because converting a double outside the 32-bit range is undefined; fractions are cut
        // off.
        entry.timecode = static_cast<int32_t>(std::clamp(milliseconds, -2147483648.0, 2147483647.0));
        entry.offset = block.offset;
        entry.size = block.size;
        pipeline.index.push_back(entry);
    }
    // An empty index still counts as loaded; DecodeTo then finds no frame and Update returns
    // false.
    return true;
}

bool CWebmDecoder::InitCodec(SPipeline& pipeline)
{
    const SVpxFunctions* vpx = VpxFunctions();
    if (vpx == nullptr)
    {
        CodecError(nullptr, "Failed to initialize decoder");
        return false;
    }
    pipeline.codec = new vpx_codec_ctx_t{};
    if (vpx->m_DecInit(pipeline.codec, vpx->m_Vp8Interface(), nullptr, 0, VPX_DECODER_ABI_VERSION) !=
        VPX_CODEC_OK)
    {
        // The error text comes from the context, so it must be logged before the context is
        // deleted.
        CodecError(pipeline.codec, "Failed to initialize decoder");
        delete pipeline.codec;
        // A null codec is how DecodeTo, CanDecodeAhead and UnloadPipeline know that there is
        // nothing to decode with or destroy.
        pipeline.codec = nullptr;
        return false;
    }
    return true;
}

bool CWebmDecoder::DoLoad()
{
    GetAlphaTable();
    // Both pipelines are emptied first, so loading twice does not overwrite, and so lose, an
    // existing codec pointer.
    UnloadPipeline(m_Colour);
    UnloadPipeline(m_Alpha);
    if (!LoadPipeline(m_Colour))
        return false;
    if (!InitCodec(m_Colour))
        return false;
    // -1 means nothing decoded yet: DecodeTo adds one before it decodes, so the first frame is
    // index 0.
    m_Colour.lastDecoded = -1;
    m_Clock = 0.0f;
    if (!m_HasAlpha)
        return true;

    if (!LoadPipeline(m_Alpha))
        return false;
    // The two pictures are combined pixel by pixel, so a companion of another size is dropped and
    // the movie plays on without transparency.
    if (m_Alpha.width != m_Colour.width || m_Alpha.height != m_Colour.height)
    {
        LogAlphaSizeMismatch(m_Alpha.reader.GetName(), m_FileName);
        UnloadPipeline(m_Alpha);
        // Together with m_HasAlpha being cleared, this keeps later loads from trying the companion
        // again.
        m_Alpha.ebmlEnd = -1;
        m_HasAlpha = false;
        return true;
    }
    if (!InitCodec(m_Alpha))
        return false;
    m_Alpha.lastDecoded = -1;
    return true;
}

// Returns a pipeline to its unloaded state but keeps ebmlEnd and the reader's name, which
// LoadPipeline needs to load it again. It may be called on a pipeline that was never loaded.
void CWebmDecoder::UnloadPipeline(SPipeline& pipeline)
{
    pipeline.lastDecoded = -1;
    pipeline.index.clear();
    pipeline.buffer.clear();
    // The image lives in the codec's memory and would dangle once the codec is destroyed below;
    // the held planes may point there too.
    pipeline.image = nullptr;
    pipeline.ahead = -1;
    pipeline.showHeld = false;
    pipeline.held = SMovieFramePlanes();
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<uint8_t>().swap(pipeline.heldBytes);
    pipeline.segmentLoaded = false;
    pipeline.width = 0;
    pipeline.height = 0;
    if (pipeline.codec != nullptr)
    {
        // A codec exists only where its library's functions were bound.
        if (VpxFunctions()->m_Destroy(pipeline.codec) != VPX_CODEC_OK)
            CodecError(pipeline.codec, "Failed to destroy codec");
        delete pipeline.codec;
        pipeline.codec = nullptr;
    }
    pipeline.reader.Close();
}

void CWebmDecoder::Unload()
{
    m_Clock = 0.0f;
    UnloadPipeline(m_Colour);
    if (m_HasAlpha)
        UnloadPipeline(m_Alpha);
}

// Gives the size from the track header, which is 0 by 0 once the pipeline is unloaded; the result
// is true even then.
bool CWebmDecoder::GetSize(int& width, int& height)
{
    width = static_cast<int>(m_Colour.width);
    height = static_cast<int>(m_Colour.height);
    return true;
}

bool CWebmDecoder::GetTextureSize(int& width, int& height)
{
    return GetSize(width, height);
}

// No count is reported, even with the index loaded: callers get -1 together with false.
bool CWebmDecoder::GetFrameCount(int& count)
{
    count = -1;
    return false;
}

bool CWebmDecoder::ReadFrame(SPipeline& pipeline, const SFrameEntry& entry)
{
    // The buffer grows but does not shrink, so after a large frame it holds stale bytes past a
    // smaller one. Use the entry's size, not the buffer's, as the frame's length.
    if (pipeline.buffer.size() < entry.size)
        pipeline.buffer.resize(entry.size);
    if (pipeline.reader.Read(entry.offset, static_cast<long>(entry.size), pipeline.buffer.data()) == 0)
        return true;
    TV_RENDERER_LOG(RENDERER_LOG_ERROR, "CWebmDecoder error: cannot read a frame of %s",
                    pipeline.reader.GetName().c_str());
    return false;
}

namespace
{
// A VP8 key frame states its own size (the tag, the start code, then two 14-bit sides), and libvpx allocates
// and decodes every frame after it at that size whatever the track said: a damaged key frame of a small clip
// that claims sixteen thousand pixels a side cost hundreds of megabytes, zeroed page by page, and a second
// of decoding. A key frame may make the picture smaller (a clip that changes size), never larger than the
// track's, which is what the movie was sized for.
bool KeyFrameFitsTrack(const uint8_t* frame, uint32_t size, uint32_t width, uint32_t height)
{
    // A set lowest bit marks a frame that is not a key frame. Such frames, and data too short or
    // without the start code, state no size to compare and are left to libvpx to judge.
    if (size < 10 || (frame[0] & 1) != 0 || frame[3] != 0x9d || frame[4] != 0x01 || frame[5] != 0x2a)
        return true;
    // The side is stored low byte first, and the two top bits hold a scaling hint that the mask
    // removes: bytes 0x80 0x42 give 0x4280, and 0x0280, or 640, remains.
    const uint32_t frameWidth = (frame[6] | (uint32_t{frame[7]} << 8)) & 0x3fff;
    const uint32_t frameHeight = (frame[8] | (uint32_t{frame[9]} << 8)) & 0x3fff;
    return frameWidth <= width && frameHeight <= height;
}
} // namespace

// Decodes the frame that ReadFrame last put in the buffer; size must belong to that frame. The
// outcome is pipeline.image, which stays null when there is no picture to show.
void CWebmDecoder::DecodeRead(SPipeline& pipeline, uint32_t size)
{
    pipeline.image = nullptr;
    pipeline.imageReferenced = false;
    const SVpxFunctions* vpx = pipeline.codec != nullptr ? VpxFunctions() : nullptr;
    if (vpx == nullptr)
    {
        CodecError(nullptr, "Failed to decode frame");
        return;
    }
    if (!KeyFrameFitsTrack(pipeline.buffer.data(), size, pipeline.width, pipeline.height))
    {
        TV_RENDERER_LOG(RENDERER_LOG_ERROR,
                        "CWebmDecoder error: %s has a key frame larger than its video size of %ux%u",
                        pipeline.reader.GetName().c_str(), pipeline.width, pipeline.height);
        return;
    }
    if (vpx->m_Decode(pipeline.codec, pipeline.buffer.data(), size, nullptr, kRealtimeDeadline) !=
        VPX_CODEC_OK)
        CodecError(pipeline.codec, "Failed to decode frame");
    vpx_codec_iter_t iterator = nullptr;
    // Takes the codec's output until it runs out and keeps the last image. The pointer refers to
    // libvpx's memory, so nothing here frees it.
    while (vpx_image_t* image = vpx->m_GetFrame(pipeline.codec, &iterator))
        pipeline.image = image;
    int updates = 0;
    // Tells whether the frame updated a reference buffer. HoldForDecodeAhead relies on it to leave
    // the planes in place; if the query fails it stays false and the planes are copied.
    pipeline.imageReferenced =
        pipeline.image != nullptr &&
        vpx->m_Control(pipeline.codec, VP8D_GET_LAST_REF_UPDATES, &updates) == VPX_CODEC_OK && updates != 0;
}

void CWebmDecoder::DecodeFrame(SPipeline& pipeline, const SFrameEntry& entry)
{
    pipeline.image = nullptr;
    pipeline.imageReferenced = false;
    if (ReadFrame(pipeline, entry))
        DecodeRead(pipeline, entry.size);
}

// Moves a pipeline forward to the first frame at or after targetMs. Returns false without a codec,
// past the last frame, or when a frame gives no picture.
bool CWebmDecoder::DecodeTo(SPipeline& pipeline, int32_t targetMs)
{
    if (pipeline.codec == nullptr)
        return false;
    // With frames at 0, 40 and 80 ms, a target of 40 finds index 1, 50 finds index 2, and 81 finds
    // none.
    const auto found =
        std::find_if(pipeline.index.begin(), pipeline.index.end(),
                     [targetMs](const SFrameEntry& entry) { return entry.timecode >= targetMs; });
    if (found == pipeline.index.end())
        return false;
    const int32_t target = static_cast<int32_t>(found - pipeline.index.begin());
    uint32_t steps = 0;
    // Say frame 4 is shown and 5 was decoded ahead. A target of 4 skips this branch and the loop,
    // so the held planes stay up; a target of 7 takes frame 5 as the first step and then decodes 6
    // and 7.
    if (pipeline.ahead >= 0 && target >= pipeline.ahead)
    {
        // The frame decoded ahead is the one this update would have decoded first; it counts as its step.
        pipeline.ahead = -1;
        pipeline.showHeld = false;
        steps = 1;
        if (pipeline.image == nullptr)
            return false;
    }
    while (pipeline.lastDecoded < target)
    {
        // Limits the decoding of one update. With a limit of 3 and nothing decoded ahead, three
        // frames are decoded and the fourth pass stops. The last of them is shown, and the next
        // update continues from lastDecoded.
        if (steps++ == m_DecodeStepLimit)
        {
            NoteDecodeStepLimit("CWebmDecoder");
            return true;
        }
        // Advanced before decoding, so a frame that fails is not tried again and the next update
        // goes on with the one after it.
        ++pipeline.lastDecoded;
        pipeline.showHeld = false;
        DecodeFrame(pipeline, pipeline.index[static_cast<size_t>(pipeline.lastDecoded)]);
        if (pipeline.image == nullptr)
            return false;
    }
    return true;
}

bool CWebmDecoder::Update(float time, bool absolute)
{
    float clock = absolute ? time : m_Clock + time;
    // NaN compares false with everything, so it would slip past the rewind test and the clamp and
    // stay in m_Clock for later relative updates.
    if (std::isnan(clock))
        clock = 0.0f;
    // The codec can only go forward. Moving from 2.0 to 0.5 seconds therefore rewinds and decodes
    // again from index 0 up to the frame for 500 ms.
    if (m_Clock > clock)
        Rewind();
    m_Clock = clock;
    const double milliseconds = static_cast<double>(clock) * 1000.0;
    const int32_t target = static_cast<int32_t>(std::clamp(milliseconds, -2147483648.0, 2147483647.0));
    // When the colour has no frame for this time, for instance past its end, the companion is not
    // advanced either.
    if (!DecodeTo(m_Colour, target))
        return false;
    if (!m_HasAlpha)
        return true;
    return DecodeTo(m_Alpha, target);
}

namespace
{
// The planes of a decoded image where libvpx keeps them.
SMovieFramePlanes VpxImagePlanes(const vpx_image_t& image)
{
    // Only pointers and strides are taken, with no copy, so the result is good for as long as
    // libvpx keeps the image. The sizes are the display ones, which may be smaller than the
    // allocated frame.
    SMovieFramePlanes planes;
    planes.y = image.planes[VPX_PLANE_Y];
    planes.u = image.planes[VPX_PLANE_U];
    planes.v = image.planes[VPX_PLANE_V];
    planes.yStride = image.stride[VPX_PLANE_Y];
    planes.chromaStride = image.stride[VPX_PLANE_U];
    planes.width = image.d_w;
    planes.height = image.d_h;
    return planes;
}
} // namespace

bool CWebmDecoder::CanDecodeAhead() const
{
    const auto hasNext = [](const SPipeline& pipeline)
    {
        // Asks for a picture to show meanwhile, nothing already decoded ahead, and a further entry
        // in the index; so at most one frame is ever ahead.
        return pipeline.codec != nullptr && pipeline.image != nullptr && pipeline.ahead < 0 &&
               pipeline.lastDecoded >= 0 && static_cast<size_t>(pipeline.lastDecoded) + 1 < pipeline.index.size();
    };
    if (!hasNext(m_Colour) || GetParallelThreadCount() <= 1)
        return false;
    if (!m_HasAlpha)
        return true;
    // The companion's next frame must be the one the next update takes with the colour's.
    const size_t next = static_cast<size_t>(m_Colour.lastDecoded) + 1;
    // The order of these tests matters: hasNext and the equal positions prove that next lies
    // inside the companion's index before it is used there.
    return hasNext(m_Alpha) && m_Alpha.lastDecoded == m_Colour.lastDecoded &&
           m_Alpha.index[next].timecode == m_Colour.index[next].timecode;
}

// Reads the next frame's bytes and fixes the current picture in pipeline.held. It must run before
// DecodeAhead, which replaces the image, and needs CanDecodeAhead to have been true, since it uses
// the image and the next entry unchecked.
bool CWebmDecoder::HoldForDecodeAhead(SPipeline& pipeline)
{
    const SFrameEntry& next = pipeline.index[static_cast<size_t>(pipeline.lastDecoded) + 1];
    const bool read = ReadFrame(pipeline, next);
    // The read comes first because the frame's first byte tells whether it is a key frame, and
    // that decides between pointing at the planes and copying them.
    const bool nextIsKey = read && next.size > 0 && (pipeline.buffer[0] & 1) == 0;
    if (pipeline.imageReferenced && read && !nextIsKey)
        pipeline.held = VpxImagePlanes(*pipeline.image);
    else
        HoldPlanes(pipeline);
    return read;
}

// Decodes the bytes that HoldForDecodeAhead read. If that read failed, the position still advances
// with a null image, and DecodeTo reports the failure when an update reaches this frame.
void CWebmDecoder::DecodeAhead(SPipeline& pipeline, bool read)
{
    ++pipeline.lastDecoded;
    pipeline.image = nullptr;
    pipeline.imageReferenced = false;
    if (read)
        DecodeRead(pipeline, pipeline.index[static_cast<size_t>(pipeline.lastDecoded)].size);
    pipeline.ahead = pipeline.lastDecoded;
    // From here image is the coming frame, so Render has to show the held planes until DecodeTo
    // takes the new one.
    pipeline.showHeld = true;
}

void CWebmDecoder::HoldPlanes(SPipeline& pipeline)
{
    const vpx_image_t* image = pipeline.image;
    const uint32_t width = image->d_w;
    const uint32_t height = image->d_h;
    // Chroma has half the resolution, rounded up so that an odd last column or row keeps its
    // sample: 5 pixels need 3.
    const uint32_t chromaWidth = (width + 1) / 2;
    const uint32_t chromaHeight = (height + 1) / 2;
    // Rows keep some of the decoder's slack behind them, for converters that read whole vectors.
    const size_t yStride = (size_t{width} + 63) / 32 * 32;
    // The rounding leaves at least 32 spare bytes a row: a chroma width of 320 gives 383 / 32 =
    // 11, and 11 * 32 = 352.
    const size_t chromaStride = (size_t{chromaWidth} + 63) / 32 * 32;
    const size_t yBytes = yStride * height;
    const size_t chromaBytes = chromaStride * chromaHeight;
    // The extra 64 bytes give the end of the last plane some slack too. The plane pointers are
    // taken after the resize, which may move the memory.
    pipeline.heldBytes.resize(yBytes + 2 * chromaBytes + 64);
    uint8_t* y = pipeline.heldBytes.data();
    uint8_t* u = y + yBytes;
    uint8_t* v = u + chromaBytes;
    const auto copy = [](uint8_t* to, size_t toStride, const uint8_t* from, int32_t fromStride, uint32_t bytes,
                         uint32_t rows)
    {
        // Rows are copied one at a time because the strides differ. The source stride is signed
        // and widened before the multiplication, so a negative one steps backwards correctly.
        for (uint32_t row = 0; row < rows; ++row)
            std::memcpy(to + toStride * row, from + static_cast<ptrdiff_t>(fromStride) * row, bytes);
    };
    copy(y, yStride, image->planes[VPX_PLANE_Y], image->stride[VPX_PLANE_Y], width, height);
    copy(u, chromaStride, image->planes[VPX_PLANE_U], image->stride[VPX_PLANE_U], chromaWidth, chromaHeight);
    copy(v, chromaStride, image->planes[VPX_PLANE_V], image->stride[VPX_PLANE_V], chromaWidth, chromaHeight);
    SMovieFramePlanes& held = pipeline.held;
    held.y = y;
    held.u = u;
    held.v = v;
    held.yStride = static_cast<int32_t>(yStride);
    held.chromaStride = static_cast<int32_t>(chromaStride);
    held.width = width;
    held.height = height;
}



bool CWebmDecoder::Render(const std::shared_ptr<IMovieFrameTarget>& target)
{
    if (!target)
        return false;
    // The companion's luma, where it is shown from.
    SMovieFramePlanes alpha;
    // Stays null when there is no alpha picture, and the frame is then uploaded without one.
    const SMovieFramePlanes* alphaShown = nullptr;
    if (m_HasAlpha && m_Alpha.showHeld)
        alphaShown = &m_Alpha.held;
    else if (m_HasAlpha && m_Alpha.image != nullptr)
    {
        alpha = VpxImagePlanes(*m_Alpha.image);
        alphaShown = &alpha;
    }
    // An earlier render has already decoded ahead and no update has taken that frame, so the same
    // picture is shown again from the held planes.
    if (m_Colour.showHeld)
        return UploadFrame(*target, m_Colour.held, alphaShown);
    const vpx_image_t* image = m_Colour.image;
    if (image == nullptr)
        return false;
    // The next frame (which the next update most likely asks for) decodes while this one is converted.
    // libvpx decodes VP8 into memory of its own and reuses it: a frame that became a reference (nearly every
    // frame: each updates at least the last frame's) is only read while the next one decodes, since the
    // next predicts from it, and its memory is only given to a frame decoded after that; so it is converted
    // where it lies, and a render before the next decode shows it from there. Any other frame is copied out
    // first (about a third of the bytes the conversion writes), and so is every frame followed by a key
    // frame, which may change the size and with it reallocate all of libvpx's frames. A companion's frame
    // is held and decoded ahead alike, beside the colour's.
    using Clock = std::chrono::steady_clock;
    // Kept in a variable because decoding ahead changes the state it was derived from, and the
    // timing at the end needs the answer too.
    const bool canDecodeAhead = CanDecodeAhead();
    if (canDecodeAhead && (!m_DecodeAheadByCost || m_AheadChoice.Ahead()))
    {
        const Clock::time_point start = Clock::now();
        // Shared between this function and decodeNext. The braces evaluate their values in order,
        // so both pipelines are read and held before any decoding starts.
        struct SNext
        {
            CWebmDecoder* decoder;
            bool colourRead;
            bool alphaRead;
            Clock::duration decoding;
        } next{this, HoldForDecodeAhead(m_Colour), m_HasAlpha && HoldForDecodeAhead(m_Alpha), {}};
        // One pointer captured: the function keeps it in its own storage, with no allocation a frame.
        const std::function<void()> decodeNext = [shared = &next]
        {
            const Clock::time_point decodeStart = Clock::now();
            CWebmDecoder& decoder = *shared->decoder;
            decoder.DecodeAhead(decoder.m_Colour, shared->colourRead);
            if (decoder.m_HasAlpha)
                decoder.DecodeAhead(decoder.m_Alpha, shared->alphaRead);
            shared->decoding = Clock::now() - decodeStart;
        };
        // next and decodeNext live on this stack frame, so the decoding must have finished when
        // UploadFrame returns; next.decoding is read right after.
        const bool drawn =
            UploadFrame(*target, m_Colour.held, m_HasAlpha ? &m_Alpha.held : nullptr, &decodeNext);
        // The decoding time is subtracted because the serial path pays for it in Update: 9 ms in
        // all with 6 ms of decoding counts as 3 ms. Holding the planes is included, being a cost
        // of this path alone.
        m_AheadChoice.NoteAhead(std::chrono::nanoseconds(Clock::now() - start - next.decoding).count());
        return drawn;
    }
    const Clock::time_point start = Clock::now();
    const bool drawn = UploadFrame(*target, VpxImagePlanes(*image), alphaShown);
    // Noted only when decoding ahead was possible, so that the two costs are compared over frames
    // where there was a choice.
    if (canDecodeAhead)
        m_AheadChoice.NoteSerial(std::chrono::nanoseconds(Clock::now() - start).count());
    return drawn;
}

// Resets just the positions. The codecs, indexes and current pictures stay, so the old picture
// remains available until DecodeTo decodes from index 0 again; clearing ahead stops it from taking
// a frame of the earlier position.
void CWebmDecoder::Rewind()
{
    m_Clock = 0.0f;
    m_Colour.lastDecoded = -1;
    m_Colour.ahead = -1;
    m_Alpha.lastDecoded = -1;
    m_Alpha.ahead = -1;
}
} // namespace Tovra

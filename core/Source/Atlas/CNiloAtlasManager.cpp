/*
 * Maps image names to their place on larger atlas pages and answers lookups of rectangles, sizes
 * and transposition. Initialize reads the setting and, when it is on, LoadAtlases fills m_Textures
 * from binary chunk files or from XML. Both formats end in AddEntry, which checks the numbers,
 * divides pixels by the page size and stores one atlas_data for each image name. The loaders go
 * down level by level, from pack to page to image, over a shared cursor: CChunkReader for binary,
 * CSaxCursor for XML. Lookups read only the map, so they find nothing until a load has run.
 */
#include "core/Source/Atlas/CNiloAtlasManager.h"

#include <cmath>
#include <cstring>

#include "core/Source/Config/IConfig.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
const char kUseAtlasSetting[] = "UseAtlas";
const char kAtlasExtension[] = ".tovraatlas";
// Atlas descriptions are a few hundred kilobytes; anything near this is no atlas file.
constexpr uint32_t kMaxAtlasFileBytes = 256u * 1024u * 1024u;

// Adds a half and cuts off the fraction, so 99.5 becomes 100 and 99.4 becomes 99. This rounds
// correctly only for values that are not negative, and the value must fit 32 bits; AddEntry passes
// absolute extents up to kMaxExtent.
uint32_t RoundExtent(double value)
{
    return static_cast<uint32_t>(value + 0.5);
}

// A missing attribute and one with a null value both give an empty text, so callers can convert
// the result without a null test. The pointer comes from the element, so use it before the cursor
// moves on.
const char* FindAttribute(const SXMLSaxElement& element, const char* name)
{
    const auto attribute = element.m_Attributes.find(name);
    return attribute != element.m_Attributes.end() && attribute->second ? attribute->second : "";
}

std::string LowerAttribute(const SXMLSaxElement& element, const char* name)
{
    std::string value = FindAttribute(element, name);
    ToLowerAscii(value);
    return value;
}

// Accepts sizes from 1 to kMaxExtent inclusive; NaN and infinity fail. The binary loader asks once
// for a whole page, and AddEntry asks again because each XML image brings its own page size.
bool IsSanePageSize(float width, float height)
{
    // Below one pixel, dividing a large but finite coordinate by the size overflows to infinity.
    return std::isfinite(width) && std::isfinite(height) && width >= 1.0f && height >= 1.0f &&
           width <= CNiloAtlasManager::kMaxExtent && height <= CNiloAtlasManager::kMaxExtent;
}
} // namespace

// A strict less-than: two names that differ only in case are neither less nor greater, so an
// ordered container using this order treats them as one key. Passing c_str() ends the comparison
// at the first null character.
bool SNoCaseLess::operator()(const std::string& left, const std::string& right) const
{
    return CompareNoCase(left.c_str(), right.c_str()) < 0;
}

// The whole atlas file in memory with a cursor; every read is bounded by the limit it is given.
class CNiloAtlasManager::CChunkReader
{
public:
    // Offsets count from the start of the file, and size includes the header itself: a chunk at
    // 100 with size 30 has its end at 130, the first byte after it. The loaders pass end as the
    // limit for everything read inside the chunk.
    struct SHeader
    {
        uint64_t start = 0;
        uint64_t end = 0;
        uint8_t id = 0;
        uint8_t version = 0;
        uint32_t size = 0;
    };

    CChunkReader(std::vector<uint8_t> bytes, std::string fileName)
        : m_Bytes(std::move(bytes)), m_FileName(std::move(fileName))
    {
    }

    uint64_t Size() const { return m_Bytes.size(); }
    uint64_t Position() const { return m_Position; }
    const std::string& FileName() const { return m_FileName; }

    // The limit is compared by subtraction, which cannot overflow once the position is known to be
    // within it. With the position at 90 and a limit of 96, six bytes are read and seven are
    // refused; a refused read leaves the position where it was.
    bool ReadBytes(void* out, uint64_t count, uint64_t limit)
    {
        if (limit > m_Bytes.size() || m_Position > limit || count > limit - m_Position)
            return Truncated();
        // An empty vector may have a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (count != 0)
            std::memcpy(out, m_Bytes.data() + m_Position, static_cast<size_t>(count));
        m_Position += count;
        return true;
    }
    bool ReadU8(uint8_t& value, uint64_t limit) { return ReadBytes(&value, 1, limit); }
    // Put together byte by byte from the lowest, so the result does not depend on the machine's
    // byte order: 01 02 00 00 gives 513.
    bool ReadU32(uint32_t& value, uint64_t limit)
    {
        uint8_t raw[4];
        if (!ReadBytes(raw, 4, limit))
            return false;
        value = uint32_t{raw[0]} | uint32_t{raw[1]} << 8 | uint32_t{raw[2]} << 16 | uint32_t{raw[3]} << 24;
        return true;
    }
    // The four bytes are copied as a bit pattern, so NaN and infinity pass through here;
    // IsSanePageSize and AddEntry refuse them later.
    bool ReadFloat(float& value, uint64_t limit)
    {
        uint32_t bits = 0;
        if (!ReadU32(bits, limit))
            return false;
        std::memcpy(&value, &bits, sizeof(value));
        return true;
    }
    bool ReadBool(bool& value, uint64_t limit)
    {
        uint8_t byte = 0;
        if (!ReadU8(byte, limit))
            return false;
        value = byte != 0;
        return true;
    }
    // A 32-bit length followed by that many bytes without a terminator. The length is checked
    // before the assignment, so a damaged one cannot ask for a huge allocation. If that check
    // fails, the position stays just after the length.
    bool ReadString(std::string& value, uint64_t limit)
    {
        uint32_t length = 0;
        if (!ReadU32(length, limit))
            return false;
        if (limit > m_Bytes.size() || m_Position > limit || length > limit - m_Position)
            return Truncated();
        value.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), length);
        m_Position += length;
        return true;
    }

    // A chunk header, its size checked against the header and against what its parent has left.
    bool ReadHeader(SHeader& header, uint64_t limit)
    {
        // Kept before the reads move the position, because the size counts from the first header
        // byte.
        header.start = m_Position;
        if (!ReadU8(header.id, limit) || !ReadU8(header.version, limit) || !ReadU32(header.size, limit))
            return false;
        if (header.size < kChunkHeaderSize)
        {
            TV_LOG_ERROR(3, "Atlas chunk %u of %u bytes in %s is smaller than its header",
                         static_cast<uint32_t>(header.id), header.size, m_FileName.c_str());
            return false;
        }
        // Added in 64 bits, so even the largest 32-bit size cannot wrap around and pass the test
        // against the limit.
        header.end = header.start + header.size;
        if (header.end > limit)
            return Truncated();
        return true;
    }

    // Moves past the body of a chunk whose header was not accepted.
    void SkipRest(const SHeader& header) { m_Position = header.end; }

    // A child count cannot exceed what its parent's remaining bytes hold of chunk headers.
    bool CheckCount(uint32_t count, uint64_t limit)
    {
        // Multiplied in 64 bits so that a large count cannot wrap. With 50 bytes left and headers
        // of six bytes, 8 children are accepted and 9 refused. This bounds the loops of the
        // loaders before they start.
        if (m_Position > limit || uint64_t{count} * kChunkHeaderSize > limit - m_Position)
        {
            TV_LOG_ERROR(3, "Atlas file %s announces %u chunks where only %llu bytes remain",
                         m_FileName.c_str(), count,
                         static_cast<unsigned long long>(limit > m_Position ? limit - m_Position : 0));
            return false;
        }
        return true;
    }

private:
    // Returns false so that a failed check can log and leave in one statement. ReadHeader also
    // uses it when a chunk claims to reach beyond its parent.
    bool Truncated()
    {
        TV_LOG_ERROR(3, "Atlas file %s ends inside a chunk at offset %llu", m_FileName.c_str(),
                     static_cast<unsigned long long>(m_Position));
        return false;
    }

    std::vector<uint8_t> m_Bytes;
    std::string m_FileName;
    uint64_t m_Position = 0;
};

// The SAX reader's events as the atlas reader walks them: start and end tests by name, and a step that
// passes over texts.
class CNiloAtlasManager::CSaxCursor
{
public:
    explicit CSaxCursor(CXMLSaxParser& parser) : m_Parser(parser) {}

    // Returns false at the end of the document and on a parser error alike. From then on m_Valid
    // makes IsStart and IsEnd answer false, so loops that wait for an end tag must also test
    // IsValid or the result of Next.
    bool Next()
    {
        do
        {
            m_Element.Reset();
            if (!m_Parser.NextElement(m_Element) || m_Parser.HasError())
            {
                m_Valid = false;
                return false;
            }
        } while (m_Element.m_Type == XML_ELEMENT_TEXT);
        m_Valid = true;
        return true;
    }
    bool IsStart(const char* name) const { return Is(XML_ELEMENT_START, name); }
    bool IsEnd(const char* name) const { return Is(XML_ELEMENT_END, name); }
    bool IsValid() const { return m_Valid; }
    const SXMLSaxElement& Element() const { return m_Element; }

private:
    // Names are compared with exact case. Before the first Next there is no valid element and the
    // answer is false.
    bool Is(int32_t type, const char* name) const
    {
        return m_Valid && m_Element.m_Type == type && m_Element.m_Name &&
               std::strcmp(m_Element.m_Name, name) == 0;
    }

    CXMLSaxParser& m_Parser;
    SXMLSaxElement m_Element;
    bool m_Valid = false;
};

// Only stores the source functions. They are called anew at each use, so the config and file
// system need not exist yet at construction.
CNiloAtlasManager::CNiloAtlasManager(SAtlasSources sources) : m_Sources(std::move(sources))
{
}

CNiloAtlasManager::~CNiloAtlasManager() = default;

// A missing setting counts as off. Entries already in the map are not dropped when the switch is
// off; LoadAtlases clears them only when it runs.
void CNiloAtlasManager::Initialize()
{
    const std::shared_ptr<IConfig> config = m_Sources.config ? m_Sources.config() : nullptr;
    bool useAtlas = false;
    if (!config || !config->GetBool(kUseAtlasSetting, useAtlas))
    {
        // Written so that the settings file shows the switch the next time.
        if (config)
            config->SetBool(kUseAtlasSetting, false);
        return;
    }
    if (useAtlas)
        LoadAtlases();
}

// Ends the life of the references and pointers returned by GetAtlasTextureName and GetTextureRect,
// while an entry held through a shared pointer from Find lives on.
void CNiloAtlasManager::Clear()
{
    m_Textures.clear();
}

// Gives null for an unknown name. The returned share keeps the entry's data valid even if the map
// is cleared or the name is loaded again.
std::shared_ptr<atlas_data> CNiloAtlasManager::Find(const std::string& name) const
{
    const auto entry = m_Textures.find(name);
    return entry != m_Textures.end() ? entry->second : nullptr;
}

bool CNiloAtlasManager::HasTexture(const std::string& name)
{
    return m_Textures.count(name) != 0;
}

// The reference points into the stored entry, or to m_EmptyName for an unknown name. It must not
// be kept across a reload.
const std::string& CNiloAtlasManager::GetAtlasTextureName(const std::string& name)
{
    const auto entry = m_Textures.find(name);
    return entry != m_Textures.end() ? entry->second->atlasTextureName : m_EmptyName;
}

// Points to the four floats of the entry in the order left, top, right, bottom, as fractions of
// the page; an unknown name gets m_DefaultRect. As with the page name, a reload ends its validity.
const float* CNiloAtlasManager::GetTextureRect(const std::string& name)
{
    const auto entry = m_Textures.find(name);
    return entry != m_Textures.end() ? entry->second->rect : m_DefaultRect;
}

// Maps coordinates within the image to coordinates on the page. With the rectangle 0.25, 0.5,
// 0.75, 1 the input 0, 0, 0.5, 1 gives 0.25, 0.5, 0.5, 1, and for a flipped image 0.25, 0.5, 0.75,
// 0.75. For an unknown name the input is ignored and the default rectangle is written.
float* CNiloAtlasManager::TransformUV(float out[4], const std::string& name, const float in[4])
{
    const std::shared_ptr<atlas_data> entry = Find(name);
    if (!entry)
    {
        std::memcpy(out, m_DefaultRect, sizeof(m_DefaultRect));
        return out;
    }
    const float left = entry->rect[0];
    const float top = entry->rect[1];
    const float width = entry->rect[2] - entry->rect[0];
    const float height = entry->rect[3] - entry->rect[1];
    // A transposed image has its two axes exchanged inside the page.
    const float u0 = entry->flipped ? in[1] : in[0];
    const float v0 = entry->flipped ? in[0] : in[1];
    const float u1 = entry->flipped ? in[3] : in[2];
    const float v1 = entry->flipped ? in[2] : in[3];
    // All four inputs have been read into locals by now, so out and in may be the same array.
    out[0] = left + u0 * width;
    out[1] = top + v0 * height;
    out[2] = left + u1 * width;
    out[3] = top + v1 * height;
    return out;
}

// The transformer gets its own copy of the rectangle and flag, so it does not follow later
// reloads. An unknown name resets out to null, which callers must test.
void CNiloAtlasManager::CreateUVTransformer(std::shared_ptr<uv_transformer>& out, const std::string& name)
{
    const std::shared_ptr<atlas_data> entry = Find(name);
    if (!entry)
    {
        out.reset();
        return;
    }
    out = std::make_shared<uv_transformer>();
    std::memcpy(out->rect, entry->rect, sizeof(out->rect));
    out->flipped = entry->flipped;
}

bool CNiloAtlasManager::IsFlipped(const std::string& name)
{
    const std::shared_ptr<atlas_data> entry = Find(name);
    return entry && entry->flipped;
}

// Each output may be null when the caller does not need it; rect must have room for four floats.
// For an unknown name the outputs stay untouched, so test the result before using them.
bool CNiloAtlasManager::GetTextureInfo(const std::string& name, std::string* atlasTextureName, float* rect,
                                       bool* flipped, uint32_t* width, uint32_t* height, uint32_t* uniWidth,
                                       uint32_t* uniHeight)
{
    const std::shared_ptr<atlas_data> entry = Find(name);
    if (!entry)
        return false;
    if (atlasTextureName)
        *atlasTextureName = entry->atlasTextureName;
    if (rect)
        std::memcpy(rect, entry->rect, sizeof(entry->rect));
    if (flipped)
        *flipped = entry->flipped;
    if (width)
        *width = entry->width;
    if (height)
        *height = entry->height;
    if (uniWidth)
        *uniWidth = entry->uni_width;
    if (uniHeight)
        *uniHeight = entry->uni_height;
    return true;
}

// Clears first, so names from an earlier load do not linger. The order of the files matters: a
// name found again replaces the earlier entry, which lets the localized atlases, loaded last,
// override the general ones.
void CNiloAtlasManager::LoadAtlases()
{
    Clear();
    const std::shared_ptr<IFileSystem> fileSystem = m_Sources.fileSystem ? m_Sources.fileSystem() : nullptr;
    const std::string language = fileSystem ? fileSystem->GetLanguage() : std::string("en");
    // An empty optional selects the fixed file names below. A present value with empty package
    // lists still counts as package information, and then nothing is loaded.
    const std::optional<SAtlasPackages> built =
        m_Sources.readyPackages ? m_Sources.readyPackages() : std::optional<SAtlasPackages>();
    if (built)
    {
        // A build with load information names its atlases after its packages; there is no XML fallback.
        for (const std::string& package : built->packages)
        {
            // A package named base gives atlas_base.tovraatlas; its localized form below would be
            // atlas_base_en.tovraatlas for the language en.
            const std::string file = "atlas_" + package + kAtlasExtension;
            if (fileSystem && fileSystem->FileExists(file))
                LoadDescriptorsFromStream(file);
        }
        for (const std::string& package : built->localizedPackages)
        {
            const std::string file = "atlas_" + package + "_" + language + kAtlasExtension;
            if (fileSystem && fileSystem->FileExists(file))
                LoadDescriptorsFromStream(file);
        }
        return;
    }
    // Here the language stands in front without an underscore: atlas first, then enatlas for en.
    // Each of the two falls back to its own XML file independently.
    for (const std::string& base : {std::string("atlas"), language + "atlas"})
    {
        // A damaged binary file leads to the XML as well, not just a missing one. Images added
        // before the damage stay in the map unless the XML names them again.
        if (!LoadDescriptorsFromStream(base + kAtlasExtension))
            LoadDescriptorsFromXml(base + ".xml");
    }
}

// The file is one data chunk holding packs, packs hold pages and pages hold images, and each level
// starts with its child count. False means the file was missing or its structure broke; true can
// still mean that single chunks were passed over.
bool CNiloAtlasManager::LoadDescriptorsFromStream(const std::string& fileName)
{
    const std::shared_ptr<IFileSystem> fileSystem = m_Sources.fileSystem ? m_Sources.fileSystem() : nullptr;
    std::shared_ptr<IStreamReader> reader;
    if (fileSystem && fileSystem->FileExists(fileName))
        reader = fileSystem->OpenStream(fileName, true);
    const std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    if (!stream)
    {
        TV_LOG_WARNING(2, "File XXatlas.tovraatlas not found! Trying to load atlas.xml");
        return false;
    }

    const uint32_t size = stream->GetSize();
    // Tested before the buffer is allocated, since the size decides how much memory is taken.
    if (size > kMaxAtlasFileBytes)
    {
        TV_LOG_ERROR(3, "Atlas file %s of %u bytes is too large", fileName.c_str(), size);
        return false;
    }
    std::vector<uint8_t> bytes(size);
    const uint32_t read = size != 0 ? stream->Read(bytes.data(), size) : 0;
    // After a short read the buffer shrinks to what arrived, so the chunk limits refer to real
    // bytes and not to zero filling. An empty buffer fails at the first header.
    bytes.resize(read);
    CChunkReader chunks(std::move(bytes), fileName);

    const uint64_t limit = chunks.Size();
    CChunkReader::SHeader header;
    if (!chunks.ReadHeader(header, limit))
        return false;
    // A wrong root means that nothing in the file can be used, so this fails, unlike a wrong chunk
    // further down, which is only passed over.
    if (header.id != ATLASDATA_CHUNK || header.version != 1)
    {
        chunks.SkipRest(header);
        TV_LOG_ERROR(3, "Expected ATLASDATA_CHUNK in version %d", 1);
        return false;
    }
    uint32_t packCount = 0;
    if (!chunks.ReadU32(packCount, header.end) || !chunks.CheckCount(packCount, header.end))
        return false;
    for (uint32_t pack = 0; pack < packCount; ++pack)
    {
        if (!LoadPackFromStream(chunks, header.end))
            return false;
    }
    return true;
}

// False stops the whole file because the position can no longer be relied on. True lets the caller
// go on with the next pack, also when this one was not accepted.
bool CNiloAtlasManager::LoadPackFromStream(CChunkReader& reader, uint64_t limit)
{
    CChunkReader::SHeader header;
    if (!reader.ReadHeader(header, limit))
        return false;
    if (header.id != ATLASPACK_CHUNK || header.version != 1)
    {
        // The header's size is enough to step over a pack of another kind or version, so its
        // siblings can still be read.
        reader.SkipRest(header);
        TV_LOG_ERROR(3, "Expected ATLASPACK_CHUNK in version %d", 1);
        return true;
    }
    uint32_t pageCount = 0;
    if (!reader.ReadU32(pageCount, header.end) || !reader.CheckCount(pageCount, header.end))
        return false;
    for (uint32_t page = 0; page < pageCount; ++page)
    {
        if (!LoadAtlasFromStream(reader, header.end))
            return false;
    }
    return true;
}

// Reads the page's name and size once and hands them to each of its images. The result follows the
// same rule as for packs: only a broken structure gives false.
bool CNiloAtlasManager::LoadAtlasFromStream(CChunkReader& reader, uint64_t limit)
{
    CChunkReader::SHeader header;
    if (!reader.ReadHeader(header, limit))
        return false;
    if (header.id != ATLASTEXTURE_CHUNK || header.version != 1)
    {
        reader.SkipRest(header);
        TV_LOG_ERROR(3, "Expected ATLASTEXTURE_CHUNK in version %d", 1);
        return true;
    }
    // Names from binary files are used as stored, while the XML loader lowers theirs to lower
    // case.
    std::string pageName;
    float pageWidth = 0.0f;
    float pageHeight = 0.0f;
    uint32_t imageCount = 0;
    if (!reader.ReadString(pageName, header.end) || !reader.ReadFloat(pageWidth, header.end) ||
        !reader.ReadFloat(pageHeight, header.end) || !reader.ReadU32(imageCount, header.end) ||
        !reader.CheckCount(imageCount, header.end))
        return false;
    if (!IsSanePageSize(pageWidth, pageHeight))
    {
        // Every rectangle of the page would divide by this size.
        TV_LOG_ERROR(3, "Atlas page %s in %s has the invalid size %gx%g", pageName.c_str(),
                     reader.FileName().c_str(), static_cast<double>(pageWidth),
                     static_cast<double>(pageHeight));
        reader.SkipRest(header);
        return true;
    }
    for (uint32_t image = 0; image < imageCount; ++image)
    {
        if (!LoadTextureFromStream(reader, header.end, pageName, pageWidth, pageHeight))
            return false;
    }
    return true;
}

// Reads one image and adds it under its name. Version 1 ends after the flipped flag; version 2
// adds the two uni sizes.
bool CNiloAtlasManager::LoadTextureFromStream(CChunkReader& reader, uint64_t limit,
                                              const std::string& pageName, float pageWidth, float pageHeight)
{
    CChunkReader::SHeader header;
    if (!reader.ReadHeader(header, limit))
        return false;
    if (header.id != TEXTURE_CHUNK || (header.version != 1 && header.version != 2))
    {
        reader.SkipRest(header);
        TV_LOG_ERROR(3, "Expected TEXTURE_CHUNK in version %d", 2);
        return true;
    }
    std::string imageName;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool flipped = false;
    uint32_t uniWidth = 0;
    uint32_t uniHeight = 0;
    // The file stores left, right, top, bottom, whereas the entry's rectangle is left, top, right,
    // bottom. The order of these reads is the file format and must not change.
    if (!reader.ReadString(imageName, header.end) || !reader.ReadFloat(left, header.end) ||
        !reader.ReadFloat(right, header.end) || !reader.ReadFloat(top, header.end) ||
        !reader.ReadFloat(bottom, header.end) || !reader.ReadBool(flipped, header.end))
        return false;
    const bool hasUniSize = header.version == 2;
    if (hasUniSize && (!reader.ReadU32(uniWidth, header.end) || !reader.ReadU32(uniHeight, header.end)))
        return false;
    // A bad rectangle costs only this image: its chunk was read completely, so the next one can
    // follow.
    if (!AddEntry(imageName, pageName, pageWidth, pageHeight, left, right, top, bottom, flipped, hasUniSize,
                  uniWidth, uniHeight))
        TV_LOG_ERROR(3, "Atlas image %s in %s has an invalid rectangle", imageName.c_str(),
                     reader.FileName().c_str());
    return true;
}

// Example: on a page of 1024 by 512, left 256, right 512, top 0 and bottom 128 give the rectangle
// 0.25, 0, 0.5, 0.25 and the extents 256 by 128. If flipped, width and height become 128 and 256,
// while uni sizes without a recorded value stay 256 and 128. Returns false without touching the
// map when a number is unusable.
bool CNiloAtlasManager::AddEntry(const std::string& imageName, const std::string& pageName, float pageWidth,
                                 float pageHeight, float left, float right, float top, float bottom,
                                 bool flipped, bool hasUniSize, uint32_t uniWidth, uint32_t uniHeight)
{
    if (!IsSanePageSize(pageWidth, pageHeight) || !std::isfinite(left) || !std::isfinite(right) ||
        !std::isfinite(top) || !std::isfinite(bottom))
        return false;
    // Taken in double because the difference of two large finite floats could overflow to infinity
    // in float. The absolute value also accepts a left edge greater than the right; the rectangle
    // keeps that order.
    const double extentX = std::fabs(double{left} - double{right});
    const double extentY = std::fabs(double{top} - double{bottom});
    // Keeps the extents within what RoundExtent can convert to 32 bits.
    if (extentX > kMaxExtent || extentY > kMaxExtent)
        return false;

    auto entry = std::make_shared<atlas_data>();
    entry->atlasTextureName = pageName;
    entry->rect[0] = left / pageWidth;
    entry->rect[1] = top / pageHeight;
    entry->rect[2] = right / pageWidth;
    entry->rect[3] = bottom / pageHeight;
    entry->flipped = flipped;
    uint32_t width = RoundExtent(extentX);
    uint32_t height = RoundExtent(extentY);
    // Without a recorded size the page extents stand for it, taken before the exchange below.
    entry->uni_width = hasUniSize ? uniWidth : width;
    entry->uni_height = hasUniSize ? uniHeight : height;
    // The edges describe the image as it lies on the page; the exchange gives the size of the
    // upright image.
    if (flipped)
        std::swap(width, height);
    entry->width = width;
    entry->height = height;
    // A name seen before gets a new object instead of a change to the old one, so holders of the
    // earlier entry keep consistent data.
    m_Textures[imageName] = entry;
    return true;
}

// A missing file is passed over silently. Images are added while reading, so those before an error
// stay in the map.
void CNiloAtlasManager::LoadDescriptorsFromXml(const std::string& fileName)
{
    const std::shared_ptr<IFileSystem> fileSystem = m_Sources.fileSystem ? m_Sources.fileSystem() : nullptr;
    if (!fileSystem || !fileSystem->FileExists(fileName))
        return;
    const std::shared_ptr<IStreamReader> reader = fileSystem->OpenStream(fileName, false);
    CXMLSaxParser parser;
    if (!reader || !parser.Open(reader, 0))
        return;
    CSaxCursor cursor(parser);
    // The cursor has no element at first, so the first pass always steps. Anything before the
    // AtlasData start tag is ignored.
    while (!cursor.IsStart("AtlasData"))
    {
        if (!cursor.Next())
            return;
    }
    if (!cursor.Next())
        return;
    while (cursor.IsValid() && !cursor.IsEnd("AtlasData"))
    {
        // The pack loader is entered on the element after the start tag and returns on the element
        // after the end tag, so this branch must not step again.
        if (cursor.IsStart("AtlasPack"))
        {
            if (!cursor.Next() || !LoadXmlPack(cursor))
                return;
        }
        else if (!cursor.Next())
            return;
    }
}

// Expects the cursor just behind the pack's start tag. On success it stands behind the end tag;
// false means the document ended or failed, and the caller stops.
bool CNiloAtlasManager::LoadXmlPack(CSaxCursor& cursor)
{
    while (!cursor.IsEnd("AtlasPack"))
    {
        if (!cursor.IsValid())
            return false;
        if (cursor.IsStart("AtlasTexture"))
        {
            // Copied into a string before the cursor moves, since Next resets the element that
            // holds the attributes.
            const std::string pageName = LowerAttribute(cursor.Element(), "filename");
            if (!cursor.Next() || !LoadXmlAtlasTexture(cursor, pageName))
                return false;
        }
        else if (!cursor.Next())
            return false;
    }
    return cursor.Next();
}

// Follows the same cursor rule as LoadXmlPack: entered behind the start tag, left behind the end
// tag. Elements other than Texture are stepped over one at a time.
bool CNiloAtlasManager::LoadXmlAtlasTexture(CSaxCursor& cursor, const std::string& pageName)
{
    while (!cursor.IsEnd("AtlasTexture"))
    {
        if (!cursor.IsValid())
            return false;
        if (cursor.IsStart("Texture"))
        {
            // A reference to the cursor's current element, so all attributes must be read before
            // the next step.
            const SXMLSaxElement& element = cursor.Element();
            const std::string imageName = LowerAttribute(element, "filename");
            const float pageWidth = StringToFloat(FindAttribute(element, "atlas_width"));
            const float pageHeight = StringToFloat(FindAttribute(element, "atlas_height"));
            const float left = StringToFloat(FindAttribute(element, "left"));
            const float right = StringToFloat(FindAttribute(element, "right"));
            const float top = StringToFloat(FindAttribute(element, "top"));
            const float bottom = StringToFloat(FindAttribute(element, "bottom"));
            const bool flipped = StringToBool(FindAttribute(element, "flipped"));
            const int32_t uniWidth = StringToInt(FindAttribute(element, "uni_width"));
            const int32_t uniHeight = StringToInt(FindAttribute(element, "uni_height"));
            // The recorded-size flag is always set here, so the uni sizes come from the attributes
            // and the page extents do not stand in for them.
            if (!AddEntry(imageName, pageName, pageWidth, pageHeight, left, right, top, bottom, flipped, true,
                          static_cast<uint32_t>(uniWidth), static_cast<uint32_t>(uniHeight)))
                TV_LOG_ERROR(3, "Atlas image %s in page %s has an invalid page size or rectangle",
                             imageName.c_str(), pageName.c_str());
            // A Texture has no children: anything but its end stops the file.
            if (!cursor.Next() || !cursor.IsEnd("Texture"))
                return false;
        }
        // Steps over the Texture end tag just checked, or over an element of another name.
        if (!cursor.Next())
            return false;
    }
    return cursor.Next();
}

// Gives 1 for a picture stored whole, 3 for one stored in pieces and 0 for neither; the whole
// picture wins if both exist. Only the center piece is looked up, so GetWideTextureInfo can still
// fail on a missing side.
int32_t CNiloAtlasManager::GetWideTextureCount(const std::string& name)
{
    if (HasTexture(name))
        return 1;
    return HasTexture(InsertSuffix(name, "_center")) ? 3 : 0;
}

// Takes the count from GetWideTextureCount and fills that many names and pixel rectangles within
// the assembled picture. The index order is left, right, center, not the order on screen. The
// outputs may already be partly written when it returns false.
bool CNiloAtlasManager::GetWideTextureInfo(const std::string& name, int32_t count, std::string names[3],
                                           float rects[3][4], uint32_t& width, uint32_t& height)
{
    if (count == 1)
        names[0] = name;
    else if (count == 3)
    {
        names[0] = InsertSuffix(name, "_left");
        names[1] = InsertSuffix(name, "_right");
        names[2] = InsertSuffix(name, "_center");
    }
    else
    {
        TV_LOG_ERROR(1, "Filed to get WideTexture info. Unsupported count of textures: %d for %s", count,
                     name.c_str());
        return false;
    }
    for (int32_t piece = 0; piece < count; ++piece)
    {
        const std::shared_ptr<atlas_data> entry = Find(names[piece]);
        if (!entry)
        {
            TV_LOG_ERROR(1, "Filed to get WideTexture info. Can't find texture: %s for %s",
                         names[piece].c_str(), name.c_str());
            return false;
        }
        // For a single texture these are the final values; for three pieces each pass overwrites
        // them and the total is set at the end.
        width = entry->width;
        height = entry->height;
        rects[piece][0] = 0.0f;
        rects[piece][1] = 0.0f;
        rects[piece][2] = static_cast<float>(width);
        rects[piece][3] = static_cast<float>(height);
    }
    if (count == 1)
        return true;

    // Held in 64 bits so that the sums and the subtraction of the overlap below cannot wrap.
    const int64_t leftWidth = RoundExtent(rects[0][2] - rects[0][0]);
    const int64_t rightWidth = RoundExtent(rects[1][2] - rects[1][0]);
    const int64_t centerWidth = RoundExtent(rects[2][2] - rects[2][0]);
    const int64_t centerHeight = RoundExtent(rects[2][3] - rects[2][1]);
    // The pieces overlap their neighbours by 2 pixels so that no seam shows.
    if (leftWidth < 2 || rightWidth < 2)
    {
        TV_LOG_ERROR(1, "Filed to get WideTexture info. Error calculating offsets for: %s", name.c_str());
        return false;
    }
    // All pieces get the height of the center. Widths of 100 left, 200 center and 80 right give 0
    // to 100, 98 to 298 and 296 to 376, so the total is 376: the sum less 2 pixels for each of the
    // two seams.
    const auto set = [&](int32_t piece, int64_t left, int64_t right)
    {
        rects[piece][0] = static_cast<float>(left);
        rects[piece][1] = 0.0f;
        rects[piece][2] = static_cast<float>(right);
        rects[piece][3] = static_cast<float>(centerHeight);
    };
    set(0, 0, leftWidth);
    set(2, leftWidth - 2, leftWidth - 2 + centerWidth);
    set(1, leftWidth + centerWidth - 4, leftWidth + centerWidth - 4 + rightWidth);
    width = static_cast<uint32_t>(leftWidth + centerWidth + rightWidth - 4);
    height = static_cast<uint32_t>(centerHeight);
    return true;
}

// The suffix goes before the last dot: ui/bar.png with _left gives ui/bar_left.png. A name without
// a dot gets it at the end.
std::string CNiloAtlasManager::InsertSuffix(const std::string& name, const std::string& suffix)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}
} // namespace Tovra

namespace Tovra
{
// Answers 1 also for a picture that exists only in pieces, recognized by its center as in
// GetWideTextureCount, but it asks IsAtlasSourceTexture and not the manager's map.
int32_t INiloAtlasManager::IsInAtlas(const std::string& name)
{
    if (IsAtlasSourceTexture(name))
        return 1;
    return IsAtlasSourceTexture(CNiloAtlasManager::InsertSuffix(name, "_center")) ? 1 : 0;
}
} // namespace Tovra

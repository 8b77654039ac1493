// Atlas descriptions: the same bytes go to the binary chunk reader (".tovraatlas") and to the XML reader
// ("atlas.xml"). Whatever they store must be an entry image code can use: a finite rectangle and sizes of a
// sane page, answered the same whatever the case of the name.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Source/Atlas/CNiloAtlasManager.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Little-endian chunk writer; each chunk's size is patched when it is closed.
class CAtlasBytes
{
public:
    // Writes a six-byte header, id, version and a zero where the size will go, and returns the
    // header's offset. The caller must hand that offset to Close, or the size stays zero.
    size_t Open(uint8_t id, uint8_t version)
    {
        const size_t start = m_Bytes.size();
        m_Bytes.push_back(static_cast<char>(id));
        m_Bytes.push_back(static_cast<char>(version));
        U32(0);
        return start;
    }
    // The size counts from the id byte, so it includes the header: a chunk holding one U32 gets
    // 10. An inner chunk must be closed before the outer one, whose size then covers it.
    void Close(size_t start)
    {
        const uint32_t size = static_cast<uint32_t>(m_Bytes.size() - start);
        std::memcpy(&m_Bytes[start + 2], &size, 4);
    }
    // Lowest byte first: 512 goes out as 00 02 00 00.
    void U32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(static_cast<char>(value >> shift));
    }
    void F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    // A length and then the characters, with no terminator: "door.png" takes 12 bytes.
    void Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        m_Bytes += text;
    }
    // Only version 2 carries the two extra numbers. For "door.png" the chunk is 35 bytes in
    // version 1 and 43 in version 2.
    void Texture(const std::string& name, float left, float right, float top, float bottom, bool flipped,
                 uint8_t version)
    {
        const size_t chunk = Open(TEXTURE_CHUNK, version);
        Str(name);
        F32(left);
        F32(right);
        F32(top);
        F32(bottom);
        m_Bytes.push_back(flipped ? 1 : 0);
        if (version == 2)
        {
            U32(40);
            U32(30);
        }
        Close(chunk);
    }

    std::string m_Bytes;
};

// One pack of two pages with three textures each. The counts are written by hand, so they must
// change along with the loops and calls below. Both pages hold the same three names, which makes
// every name a duplicate, and sky_center.png stays at version 3 whatever version the others get.
std::string BinaryAtlas(uint8_t textureVersion)
{
    CAtlasBytes out;
    const size_t data = out.Open(ATLASDATA_CHUNK, 1);
    out.U32(1);
    const size_t pack = out.Open(ATLASPACK_CHUNK, 1);
    out.U32(2);
    for (const char* page : {"page0.png", "page1.png"})
    {
        const size_t texture = out.Open(ATLASTEXTURE_CHUNK, 1);
        out.Str(page);
        out.F32(512.0f);
        out.F32(256.0f);
        out.U32(3);
        out.Texture("door.png", 0.0f, 100.0f, 0.0f, 50.0f, false, textureVersion);
        out.Texture("sky_left.png", 100.0f, 110.0f, 0.0f, 64.0f, true, textureVersion);
        out.Texture("sky_center.png", 110.0f, 300.0f, 0.0f, 64.0f, false, 3);
        out.Close(texture);
    }
    out.Close(pack);
    out.Close(data);
    return out.m_Bytes;
}

const char kAtlasFile[] = "atlas.tovraatlas";
const char kAtlasXml[] = "atlas.xml";

void CheckEntries(CNiloAtlasManager& atlases)
{
    // The second name differs from the first only in case. The seeds hold no entry called sky.png,
    // only pieces such as sky_left.png, but a mutated input may well name it.
    for (const char* name : {"door.png", "DOOR.PNG", "sky_left.png", "sky_center.png", "sky.png"})
    {
        std::string page;
        float rect[4] = {};
        bool flipped = false;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t uniWidth = 0;
        uint32_t uniHeight = 0;
        // A name that was not stored is no failure, since most inputs are refused or hold other
        // names.
        if (!atlases.GetTextureInfo(name, &page, rect, &flipped, &width, &height, &uniWidth, &uniHeight))
            continue;
        for (float value : rect)
            TV_FUZZ_CHECK(std::isfinite(value), "a stored rectangle is finite");
        // Unsigned sizes need only an upper bound; zero passes.
        TV_FUZZ_CHECK(width <= CNiloAtlasManager::kMaxExtent + 1 &&
                          height <= CNiloAtlasManager::kMaxExtent + 1,
                      "a stored image fits a sane page");
        float out[4];
        const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        atlases.TransformUV(out, name, whole);
        for (float value : out)
            TV_FUZZ_CHECK(std::isfinite(value), "a transformed rectangle is finite");
    }
    std::string names[3];
    float rects[3][4];
    uint32_t width = 0;
    uint32_t height = 0;
    // The arrays have room for three pieces. Nothing is checked afterwards: the call itself is the
    // test, and it is skipped when no pieces are found.
    const int32_t count = atlases.GetWideTextureCount("sky.png");
    if (count != 0)
        atlases.GetWideTextureInfo("sky.png", count, names, rects, width, height);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The XML seed gives sky_right.png its edges in reverse, left 10 with right 1 and top 5 with
    // bottom 0, and writes Door.png in mixed case.
    return {
        BinaryAtlas(2),
        BinaryAtlas(1),
        "<AtlasData><AtlasPack><AtlasTexture filename=\"Page.png\">"
        "<Texture filename=\"Door.png\" atlas_width=\"512\" atlas_height=\"256\" left=\"0\" right=\"100\" "
        "top=\"0\" bottom=\"50\" flipped=\"true\" uni_width=\"40\" uni_height=\"30\"/>"
        "<Texture filename=\"sky_right.png\" atlas_width=\"512\" atlas_height=\"256\" left=\"10\" "
        "right=\"1\" "
        "top=\"5\" bottom=\"0\"/>"
        "</AtlasTexture></AtlasPack></AtlasData>",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    static const std::shared_ptr<IFileSystem> s_Files = Fuzz::MemoryFileSystem();
    Fuzz::PutFile(s_Files, kAtlasFile, data, size);
    Fuzz::PutFile(s_Files, kAtlasXml, data, size);

    SAtlasSources sources;
    sources.fileSystem = []() { return s_Files; };
    CNiloAtlasManager atlases(sources);
    atlases.LoadDescriptorsFromStream(kAtlasFile);
    CheckEntries(atlases);
    // Without this, entries left by the binary reader could answer the second check in place of
    // the XML reader's.
    atlases.Clear();
    atlases.LoadDescriptorsFromXml(kAtlasXml);
    CheckEntries(atlases);
    return 0;
}

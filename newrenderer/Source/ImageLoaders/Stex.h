#pragma once
// STEX, the engine's own texture container: a 28-byte header and the texture's levels, each optionally one
// LZ4 block. Files are made offline from DDS, PVR and PKM files by the converters here; the back ends read
// them first when they load a texture by name.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovra
{
class IStream;
struct STextureData;

inline constexpr uint32_t kStexMagic = 0x58455453; // "STEX"
inline constexpr uint32_t kStexHeaderSize = 28;
inline constexpr uint32_t kStexLevelRecordSize = 8;
inline constexpr uint16_t kStexVersion = 1;

enum EStexSourceKind : uint8_t
{
    STEX_SOURCE_ARGB = 1,
    STEX_SOURCE_DDS = 2,
    STEX_SOURCE_PVR = 3,
    STEX_SOURCE_ETC = 4,
};

// Bit 31 of a PVR source's format field: the PVR file had an alpha mask.
inline constexpr uint32_t kStexPvrAlphaBit = 0x80000000u;

struct SStexHeader
{
    uint32_t magic = kStexMagic;
    uint16_t version = kStexVersion;
    // Written as 1; readers ignore it.
    uint16_t marker = 1;
    uint32_t fileSize = 0;
    uint32_t headerSize = kStexHeaderSize;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t compressed = 0;
    uint8_t sourceKind = 0;
    uint8_t levelCount = 0;
    uint8_t reserved = 0;
    // By source kind: a four-character code (DDS), the PVR format index (PVR), the ETC format (ETC).
    uint32_t format = 0;
};

SStexHeader ParseStexHeader(const uint8_t bytes[kStexHeaderSize]);
void WriteStexHeader(const SStexHeader& header, uint8_t bytes[kStexHeaderSize]);
// The engine format a texture of this header has once loaded (DXT levels stay DXT, every other source
// becomes 32-bit ARGB); false, without a message, for a source kind or format no reader here knows.
bool StexTextureFormat(const SStexHeader& header, int32_t& format);

// ---- Converters. Each leaves out holding exactly the STEX file's bytes. Foreign input fails silently so the
// dispatcher can try the next converter; recognised input that is then rejected fails with a message.

// The facade's conversion: the source file's bytes in, an STEX file out.
bool ConvertToStex(const uint8_t* source, uint32_t size, bool compress, std::vector<uint8_t>& out);
bool ConvertToStex(const std::vector<uint8_t>& source, bool compress, std::vector<uint8_t>& out);
// Tries DDS, PVR and ETC in turn, each from the stream's starting position.
bool ConvertStreamToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out);
bool DDSToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out);
bool PVRToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out);
bool ETCToStex(const std::shared_ptr<IStream>& stream, bool compress, std::vector<uint8_t>& out);

// ---- Reading

// The size from the header alone; the stream is put back where it was.
bool PeekStexSize(IStream& stream, uint16_t& width, uint16_t& height);

// Reads an STEX file from the start of the stream into levels a back end can upload: DXT levels as stored,
// everything else converted to 32-bit ARGB. Levels: the header's count when mipmaps is set, else 1. A file
// that is not STEX fails silently; a damaged or unsupported one fails with a message naming it.
bool LoadStex(IStream& stream, const char* name, bool mipmaps, STextureData& out);
} // namespace Tovra

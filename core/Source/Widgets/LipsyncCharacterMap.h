#pragma once
// A lip-sync character map: which bitmap shows each mouth shape of a character, keyed by a mouth code of
// one or two characters. Authors write it as text (first line "#bitmaps", then lines of four tokens: code,
// unused, bitmap, unused); the game prefers the compact binary twin (".lipbcha") written from it when the
// hierarchies are built. The binary reader trusts nothing: counts, lengths and string indexes must fit the
// file, or the file fails as a whole and the text form is read instead.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

// A mouth code: the first character in the low byte, the second (or 0) in the high byte, ordered as a
// signed 16-bit value.
using LipKey = int16_t;
LipKey MakeLipKey(std::string_view code);
// The rest position, the closed mouth.
inline constexpr char kLipRestCode[] = "x";

using LipsyncCharacterMap = std::map<LipKey, std::string>;

inline constexpr uint32_t kLipsyncCharacterMagic = 0x3130434Cu; // "LC01"
inline constexpr char kLipsyncCharacterBinaryExtension[] = ".lipbcha";

// The name up to its last "." (the whole name without one) and the binary extension.
std::string LipsyncCharacterBinaryName(const std::string& name);

// Clears the map; reads the binary twin beside the name (quietly, by bare name), else the named text file.
bool LoadLipsyncCharacterMap(const std::string& name, LipsyncCharacterMap& map);
bool ReadLipsyncCharacterMapText(IStreamReader* reader, LipsyncCharacterMap& map);
bool ReadLipsyncCharacterMapBinary(IStreamReader* reader, LipsyncCharacterMap& map);
// The same readers over bytes in memory (the fuzz targets and the stream readers share them).
bool ParseLipsyncCharacterMapText(std::string_view text, LipsyncCharacterMap& map);
bool ParseLipsyncCharacterMapBinary(std::string_view bytes, LipsyncCharacterMap& map);
// The binary form's bytes; empty for an empty map.
std::string EncodeLipsyncCharacterMapBinary(const LipsyncCharacterMap& map);
// False for no stream, an empty map or a short write.
bool WriteLipsyncCharacterMapBinary(IStreamWriter* writer, const LipsyncCharacterMap& map);
// The bitmaps a map uses, sorted, each once; false when the map does not load.
bool GetLipsyncCharacterBitmaps(const std::string& name, std::vector<std::string>& out);
// The texture report's name for the same question.
inline bool CollectLipCharTextures(const std::string& name, std::vector<std::string>& out)
{
    return GetLipsyncCharacterBitmaps(name, out);
}
// Writes the binary twin of the named map into the folder through the file system's write stream (a
// temporary file put in place once complete); outPath receives folder + "/" + the twin's name.
bool ConvertLipsyncCharacterMap(const std::string& name, const std::string& folder, std::string& outPath,
                                uint32_t writeFlags);
} // namespace Tovra

/*
 * Loads, encodes and converts the maps from mouth codes to bitmap names. LoadLipsyncCharacterMap
 * tries the binary twin first and falls back to the text; both ways read the whole stream into
 * memory and pass it to a parser. The parsers add to the map they are given rather than replace
 * it, so the loader does the clearing. Conversion loads a map, encodes it in memory and writes the
 * bytes through the file system.
 */
#include "core/Source/Widgets/LipsyncCharacterMap.h"

#include <cstring>
#include <set>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/LipsyncStreams.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
constexpr char kCharacterMapHeader[] = "#bitmaps";
} // namespace

LipKey MakeLipKey(std::string_view code)
{
    // The unsigned casts keep a character above 0x7F from spreading its sign into the other byte.
    // "x" gives 0x0078 and "ab" gives 0x6261; characters after the second are ignored, so "abc"
    // shares the key of "ab".
    const uint8_t low = code.empty() ? 0 : static_cast<uint8_t>(code[0]);
    const uint8_t high = code.size() < 2 ? 0 : static_cast<uint8_t>(code[1]);
    return static_cast<LipKey>(static_cast<uint16_t>(low | (high << 8)));
}

std::string LipsyncCharacterBinaryName(const std::string& name)
{
    return LipsyncBaseName(name) + kLipsyncCharacterBinaryExtension;
}

bool ParseLipsyncCharacterMapText(std::string_view text, LipsyncCharacterMap& map)
{
    std::vector<std::string> lines;
    SplitString(Trim(text), lines, "\n", false, false);
    if (lines.empty() || lines.front().find(kCharacterMapHeader) == std::string::npos)
        return false;
    std::vector<std::string> tokens;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == '#')
            continue;
        // Runs of spaces between tokens are one separator: aligned columns are common in hand-written maps.
        tokens.clear();
        SplitString(line, tokens, " ", false, true);
        // Lines with another token count are skipped without failing the map, so a text with a
        // valid header and no usable line still succeeds.
        if (tokens.size() != 4)
            continue;
        // A later line with the same code replaces the earlier bitmap.
        map[MakeLipKey(tokens[0])] = tokens[2];
    }
    return true;
}

bool ParseLipsyncCharacterMapBinary(std::string_view bytes, LipsyncCharacterMap& map)
{
    SLipsyncByteReader in(bytes);
    uint32_t magic = 0;
    uint32_t stringCount = 0;
    uint32_t entryCount = 0;
    if (!in.U32(magic) || magic != kLipsyncCharacterMagic || !in.U32(stringCount) || !in.U32(entryCount))
        return false;
    // Each string takes at least its length word, each entry four bytes: a count the file cannot hold is
    // refused before anything is reserved.
    if (stringCount > in.Remaining() / 4 || entryCount > in.Remaining() / 4)
        return false;
    std::vector<std::string> strings;
    strings.reserve(stringCount);
    for (uint32_t i = 0; i < stringCount; ++i)
    {
        std::string_view text;
        if (!in.String(text))
            return false;
        strings.emplace_back(text);
    }
    // Checked again because the strings have used up part of the bytes counted before. Once this
    // holds, the U16 reads below cannot run out of data, which is why their results are not
    // tested.
    if (static_cast<uint64_t>(entryCount) * 4 > in.Remaining())
        return false;
    // Entries are gathered apart from the caller's map, so a bad index halfway through leaves that
    // map untouched.
    LipsyncCharacterMap read;
    for (uint32_t i = 0; i < entryCount; ++i)
    {
        uint16_t key = 0;
        uint16_t index = 0;
        in.U16(key);
        in.U16(index);
        if (index >= strings.size())
            return false;
        read[static_cast<LipKey>(key)] = strings[index];
    }
    for (auto& [key, bitmap] : read)
        map[key] = std::move(bitmap);
    return true;
}

bool ReadLipsyncCharacterMapText(IStreamReader* reader, LipsyncCharacterMap& map)
{
    std::string text;
    if (!ReadWholeLipsyncStream(reader, text) || text.empty())
        return false;
    return ParseLipsyncCharacterMapText(text, map);
}

bool ReadLipsyncCharacterMapBinary(IStreamReader* reader, LipsyncCharacterMap& map)
{
    std::string bytes;
    if (!ReadWholeLipsyncStream(reader, bytes))
        return false;
    return ParseLipsyncCharacterMapBinary(bytes, map);
}

std::string EncodeLipsyncCharacterMapBinary(const LipsyncCharacterMap& map)
{
    if (map.empty())
        return {};
    std::vector<std::string_view> strings;
    std::vector<std::pair<uint16_t, uint16_t>> entries;
    for (const auto& [key, bitmap] : map)
    {
        // Bitmaps used by several codes are stored once: codes mapped to "m1", "m2", "m1" give two
        // strings and the indexes 0, 1, 0. A map has at most 65536 different keys, so the index
        // fits in 16 bits.
        size_t index = 0;
        while (index < strings.size() && strings[index] != bitmap)
            ++index;
        if (index == strings.size())
            strings.push_back(bitmap);
        entries.emplace_back(static_cast<uint16_t>(key), static_cast<uint16_t>(index));
    }
    // The layout must match ParseLipsyncCharacterMapBinary: magic, string count, entry count, the
    // strings, then a key and an index for each entry.
    SLipsyncByteWriter out;
    out.U32(kLipsyncCharacterMagic);
    out.U32(static_cast<uint32_t>(strings.size()));
    out.U32(static_cast<uint32_t>(entries.size()));
    for (std::string_view text : strings)
        out.String(text);
    for (const auto& [key, index] : entries)
    {
        out.U16(key);
        out.U16(index);
    }
    return std::move(out.bytes);
}

bool WriteLipsyncCharacterMapBinary(IStreamWriter* writer, const LipsyncCharacterMap& map)
{
    if (writer == nullptr || map.empty())
        return false;
    return WriteLipsyncBytes(*writer, EncodeLipsyncCharacterMapBinary(map));
}

bool LoadLipsyncCharacterMap(const std::string& name, LipsyncCharacterMap& map)
{
    map.clear();
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!files || name.empty())
        return false;
    if (std::shared_ptr<IStreamReader> binary = files->OpenStreamQuiet(LipsyncCharacterBinaryName(name)))
    {
        if (ReadLipsyncCharacterMapBinary(binary.get(), map))
            return true;
        map.clear();
    }
    std::shared_ptr<IStreamReader> text = files->OpenStream(name);
    // A null stream needs no test here, since ReadWholeLipsyncStream answers false for a null
    // reader.
    return ReadLipsyncCharacterMapText(text.get(), map);
}

bool GetLipsyncCharacterBitmaps(const std::string& name, std::vector<std::string>& out)
{
    LipsyncCharacterMap map;
    if (!LoadLipsyncCharacterMap(name, map))
        return false;
    // The set both sorts the names and drops repeats; out is left alone when loading fails.
    std::set<std::string> bitmaps;
    for (const auto& entry : map)
        bitmaps.insert(entry.second);
    out.assign(bitmaps.begin(), bitmaps.end());
    return true;
}

bool ConvertLipsyncCharacterMap(const std::string& name, const std::string& folder, std::string& outPath,
                                uint32_t writeFlags)
{
    if (name.empty())
        return false;
    LipsyncCharacterMap map;
    if (!LoadLipsyncCharacterMap(name, map))
        return false;
    const std::string binaryName = LipsyncCharacterBinaryName(name);
    // outPath is set before the file is opened, so it can be filled although the conversion fails.
    outPath = folder + "/" + binaryName;
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    std::shared_ptr<IStreamWriter> writer = files ? files->WriteStream(binaryName, folder, writeFlags) : nullptr;
    if (!writer)
        return false;
    return WriteLipsyncCharacterMapBinary(writer.get(), map);
}
} // namespace Tovra

#pragma once
// A lip-sync line: which mouth code starts at which millisecond of a voice line. Authors write it as XML
// (".liptext": a "lipsync" root of "phn" elements with "msStart", "msSEnd" and the code as text); the build
// writes its compact binary twin (".lipbtex"), which the game reads first. A binary file whose count does
// not fit its length, and a text whose numbers do not fit 32 bits, fail as a whole.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/Source/Widgets/LipsyncCharacterMap.h"

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

using LipsyncTimeline = std::map<int32_t, LipKey>;

inline constexpr uint32_t kLipsyncTimelineMagic = 0x3130534Cu; // "LS01"
inline constexpr char kLipsyncTimelineTextExtension[] = ".liptext";
inline constexpr char kLipsyncTimelineBinaryExtension[] = ".lipbtex";

bool ParseLipsyncTimelineText(std::string_view text, LipsyncTimeline& timeline);
bool ParseLipsyncTimelineBinary(std::string_view bytes, LipsyncTimeline& timeline);
bool ReadLipsyncTimelineText(IStreamReader* reader, LipsyncTimeline& timeline);
bool ReadLipsyncTimelineBinary(IStreamReader* reader, LipsyncTimeline& timeline);
// The binary form's bytes, entries in ascending time; empty for an empty timeline.
std::string EncodeLipsyncTimelineBinary(const LipsyncTimeline& timeline);
bool WriteLipsyncTimelineBinary(IStreamWriter* writer, const LipsyncTimeline& timeline);
// Clears the timeline; reads base name + ".lipbtex" quietly, else base name + ".liptext".
bool LoadLipsyncTimeline(const std::string& baseName, LipsyncTimeline& timeline);
} // namespace Tovra

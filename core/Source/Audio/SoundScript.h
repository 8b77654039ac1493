#pragma once
// Shared pieces of the sound-script tree: the attribute readers of the script format, the pan rule, the
// random draws of the containers and the work log that containers and sample files write.

#include <cstdint>
#include <string>

#include "core/Source/Base/NiloConvert.h"

namespace Tovra
{
class IXMLNode;

// Scripts are content: a tree deeper than this is refused element by element, so a damaged or hostile
// script cannot exhaust the stack in the recursive load, clone and update.
inline constexpr int32_t kMaxSoundScriptDepth = 32;

// A script holds at most this many sample files (the children of its CSample elements): each plays as a
// voice of its own, loaded, streamed and mixed apart, and every play of the script makes them all again.
// Several times what a scene layers at once; a thousand stalled every frame for a tenth of a second.
inline constexpr uint32_t kMaxSoundScriptSampleFiles = 32;

// The sample files a script's load may still take, in document order, and how many it left out.
struct SSampleFileBudget
{
    uint32_t m_Left = kMaxSoundScriptSampleFiles;
    uint32_t m_LeftOut = 0;
};

// The value of the attribute when present (found set), else the default. A number that is not finite reads
// as the default: an infinite volume or time would stick for the rest of the sound's life.
float ReadFloatAttribute(IXMLNode& element, const char* name, float defaultValue, bool* found = nullptr);
int32_t ReadIntAttribute(IXMLNode& element, const char* name, int32_t defaultValue, bool* found = nullptr);
bool ReadBoolAttribute(IXMLNode& element, const char* name, bool defaultValue, bool* found = nullptr);

// Two pans of one side add up without passing full; opposite pans of equal size cancel.
float CombinePan(float a, float b);

// A uniform draw in [0, 1) in steps of 1/10000, and a uniform integer 0 to 0x7FFF, from the sound scripts'
// own stream of the engine's generator, which the start-up seed reaches.
float SoundRandom01();
int32_t SoundRandomInt();

// The work log: while the sound manager logs sound work the line goes to the engine log too; it always goes
// to the sound debug log when one is open. Both checks are cheap, so callers test them before formatting.
bool IsSoundWorkLogged();
bool IsSoundDebugLogOpen();
void WriteSoundDebugLine(const std::string& line);
// Writes "I:"/"E:" + prefix + message as the sound debug line, and the log line while work is logged.
void LogSoundWork(bool error, const void* identity, int32_t playId, int32_t depth, const std::string& message);
} // namespace Tovra

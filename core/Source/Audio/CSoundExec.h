#pragma once
// The sound manager's console commands, reached as "sound" (or "CSoundExec"): mute and unmute with a fade,
// sample data loading, the debug logs and the sound filter. The sound manager registers them when it starts
// and takes them back when it is released.

#include <cstdint>
#include <string>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
class CConsoleCommands;

class CSoundExec : public CRttiClass
{
    TV_RTTI_CLASS(CSoundExec, CRttiClass)

public:
    // The console's own requester, so its mute is one request among the game's.
    static constexpr uint32_t kConsoleMuteRequester = 0xDEADBEEF;

    // Adds the commands, in the order help lists them.
    static void RegisterCommands(CConsoleCommands& commands);

    static void mute();
    static void mute(float fadeSeconds);
    static void unmute();
    static void unmute(float fadeSeconds);
    static void reloadsounds();
    static void logsounds();
    static void logsounds(bool on);
    static void logwork();
    static void logwork(bool on);
    static void loaddata();
    static void unloaddata();
    static void setfilter(const std::string& pattern);
};
} // namespace Tovra

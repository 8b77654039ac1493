#pragma once
// The host's view of the engine (`IHostEngine`) answered by the engine root: start-up and shutdown through
// `CNilo`, the root's services, the loaded project and the process-wide dispatch queue. The game executable
// and the headless driver both start and stop the engine through it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Source/Host/HostEngine.h"

namespace Tovra
{
struct SNiloHostEngineOptions
{
    // The content root handed over as the init record's root paths; empty keeps the settings' own.
    std::string m_RootPaths;
    // Option pairs written over the settings at start-up, in this order.
    std::vector<std::pair<std::string, std::string>> m_Options;
    // The settings file without ".nilo"; empty for the executable's own.
    std::string m_ConfigName;
    // The "game.json" to read; empty for the one beside the executable.
    std::string m_GameJsonPath;
    // Holds each frame to the display's rate while no renderer waits for the display itself.
    bool m_PaceFrames = false;
};

std::unique_ptr<IHostEngine> CreateNiloHostEngine(SNiloHostEngineOptions options = {});
} // namespace Tovra

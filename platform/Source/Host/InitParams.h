#pragma once
// The record the host hands the engine root at start-up: the host itself, the device to configure for,
// optional overrides of settings and the factories of the objects libraries. Texts are borrowed for the call.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Tovra
{
class IHost;
class INilo;
class IObjectLibrary;

using ObjectsLibraryFactory = std::shared_ptr<IObjectLibrary> (*)(INilo* root);

struct SInitParams
{
    IHost* m_Host = nullptr;
    const char* m_ConfigName = nullptr;
    // The "game.json" to read; null for the one in the executable's folder.
    const char* m_GameJsonPath = nullptr;
    const char* m_DeviceName = nullptr;
    const char* m_SimulatedBuild = nullptr;
    int32_t m_LowResourcesMode = 0;
    const char* m_Language = nullptr;
    float m_WindowWidth = -1.0f;
    float m_WindowHeight = -1.0f;
    const char* m_StartupProject = nullptr;
    const char* m_ApplicationId = nullptr;
    std::vector<ObjectsLibraryFactory> m_ObjectsLibraryFactories;
    std::vector<std::pair<const char*, const char*>> m_Options;
    int32_t m_GenerateSnapshots = -1;
    int32_t m_UseSave = -1;
    int32_t m_NoMusic = -1;
    int32_t m_NoSound = -1;
    int32_t m_FakeDE = -1;
    int32_t m_UseAtlas = -1;
    int32_t m_DeviceForced = 0;
    int32_t m_RendererOption = 1;
    const char* m_RendererType = nullptr;
    const char* m_RootPaths = nullptr;
    int32_t m_LongDict = -1;
    uint8_t m_EditorMode = 0;
    // The engine's debug mode (debug drawing of game objects); the host leaves it off.
    bool m_DebugMode = false;
};
} // namespace Tovra

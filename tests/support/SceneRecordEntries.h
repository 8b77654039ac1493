#pragma once
// The entries of the scene and sound records a running root fills, each read as the address of its service
// (null when empty), for the tests that check who fills them: the root (tests/root) and the services the
// scene and game programs start without one (tests/scenes).

#include <iterator>

#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra::Test
{
struct SSceneRecordEntry
{
    const char* m_Name;
    const void* (*m_Read)();
};

inline constexpr SSceneRecordEntry kRootFilledEntries[] = {
    {"host", [] { return static_cast<const void*>(SceneServices().m_Host); }},
    {"config", [] { return static_cast<const void*>(SceneServices().m_Config.get()); }},
    {"file system", [] { return static_cast<const void*>(SceneServices().m_FileSystem.get()); }},
    {"locale", [] { return static_cast<const void*>(SceneServices().m_LocaleSystem.get()); }},
    {"json", [] { return static_cast<const void*>(SceneServices().m_JSONManager.get()); }},
    {"io", [] { return static_cast<const void*>(SceneServices().m_IOManager.get()); }},
    {"renderer", [] { return static_cast<const void*>(SceneServices().m_Renderer.get()); }},
    {"atlases", [] { return static_cast<const void*>(SceneServices().m_AtlasManager.get()); }},
    {"audio", [] { return static_cast<const void*>(SoundServices().m_Device.get()); }},
    {"sounds", [] { return static_cast<const void*>(SoundServices().m_SoundManager.get()); }},
    {"music", [] { return static_cast<const void*>(SceneServices().m_MusicManager.get()); }},
    {"profiles", [] { return static_cast<const void*>(SceneServices().m_ProfileManager.get()); }},
    {"effects", [] { return static_cast<const void*>(SceneServices().m_EffectManager.get()); }},
    {"input", [] { return static_cast<const void*>(SceneServices().m_Input.get()); }},
    {"cursor", [] { return static_cast<const void*>(SceneServices().m_Cursor.get()); }},
    {"curves", [] { return static_cast<const void*>(SceneServices().m_CurveManager.get()); }},
    {"event reporter", [] { return static_cast<const void*>(SceneServices().m_EventReporter.get()); }},
};
inline constexpr size_t kRootFilledEntryCount = std::size(kRootFilledEntries);
} // namespace Tovra::Test

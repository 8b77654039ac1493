#pragma once
// The media tests' world: the null renderer with a five-frame movie ("clip.webm", 32 x 32 at ten frames a
// second) and mouth textures, the fake audio device under the real sound manager with a ten-second
// soundtrack ("track.ogg"), a music manager that records what it was told, a content folder on the engine
// file system, a scenario that records how a movie panel drives it and a wide project's scene.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "tests/drawables/DrawablesTestSupport.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/RecordingMusic.h"

namespace Tovra::Test
{
// A scenario with a fixed length that keeps a journal of what its movie panel asks of it.
class CRecordingScenario : public CScenario
{
    TV_RTTI_CLASS(CRecordingScenario, CScenario)

public:
    float UpdateDuration() override
    {
        m_Journal.push_back("UpdateDuration");
        m_Duration = m_Length;
        return m_Duration;
    }
    void SetTime(float seconds) override
    {
        m_Journal.push_back("SetTime " + std::to_string(seconds));
        m_Time = seconds;
    }
    void ApplyTimeToTracks(float seconds) override { m_Journal.push_back("Apply " + std::to_string(seconds)); }
    void Play() override { m_Journal.push_back("Play"); }
    void Stop() override { m_Journal.push_back("Stop"); }
    void Update(float) override {}

    float m_Length = 4.0f;
    std::vector<std::string> m_Journal;
};

// A scene of a project whose native resolution is 1366 by 768.
class CWideMovieScene : public CBaseScene2D
{
    TV_RTTI_CLASS(CWideMovieScene, CBaseScene2D)

public:
    vec2 GetNativeResolution() const override { return vec2{1366.0f, 768.0f}; }
};

class CMediaFixture : public CDrawablesFixture
{
protected:
    class CFileEnvironment final : public IFileSystemEnvironment
    {
    public:
        CFileEnvironment() : m_Config("/nonexistent/tovra-media-test") {}
        IConfig* GetConfig() override { return &m_Config; }
        CConfig m_Config;
    };

    void SetUp() override;
    void TearDown() override;

    // Writes a content file; the file system looks again so that it is found.
    void WriteContent(const std::string& name, const std::string& bytes);
    std::string ReadContent(const std::string& name) const;
    // Loads a map whose root holds the given objects and loads its resources.
    void LoadMap(const std::string& objects);
    // One object of the map: its properties and children as XML.
    static std::string Object(const std::string& name, const std::string& className, int number,
                              const std::string& properties, const std::string& children = {});
    static std::string Prop(const std::string& name, const std::string& value);
    static std::string Ref(int number);
    // The live fake sounds that play the soundtrack.
    std::shared_ptr<CFakeSound> Soundtrack() const;

    template <typename T>
    std::shared_ptr<T> Find(const std::string& name)
    {
        return FindObjectNamed<T>(*hierarchy, name);
    }

    CScratchFolder m_Scratch{"media"};
    std::filesystem::path m_Game;
    CFileEnvironment m_FileEnvironment;
    std::shared_ptr<CFileSystem> m_Files;
    std::shared_ptr<CFakeAudioDevice> m_Device;
    std::shared_ptr<CSoundManager> m_Sounds;
    std::shared_ptr<CRecordingMusic> m_Music;
    SSceneServices m_PreviousServices;
    std::shared_ptr<CHierarchy> hierarchy;
};
} // namespace Tovra::Test

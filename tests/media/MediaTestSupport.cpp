/*
 * Builds the world each media test runs in and takes it down again. SetUp goes from the renderer
 * to the content folder, the sound manager and the scene services, and creates the hierarchy last,
 * because each stage uses what was made before it; TearDown ends the hierarchy first, while those
 * services are still in place. Tests then compose a map with Object, Prop and Ref, hand it to
 * LoadMap and look at the fake sound that Soundtrack returns.
 */
#include "tests/media/MediaTestSupport.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"

namespace Tovra::Test
{
TV_RTTI_IMPLEMENT(CRecordingScenario, 0)
TV_RTTI_IMPLEMENT(CWideMovieScene, 0)

bool CWideMovieScene::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CRecordingScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::vector<uint8_t> MediaFixtureFile(const std::string& name)
{
    // A file that can't be opened gives an empty vector, not a failure.
    std::ifstream in(TestDataFolder() / "movies" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

void CMediaFixture::SetUp()
{
    CDrawablesFixture::SetUp();
    renderer->files->Add("clip.webm", MediaFixtureFile("red.webm"));
    for (const char* mouth : {"rest.dds", "ee.dds", "o.dds", "a.dds", "b.dds"})
        renderer->files->Add(mouth, MakeDDS(16, 16, "DXT5"));
    m_RendererScope.emplace(SceneServices().m_Gfx2DRenderer, renderer);

    m_Game = std::filesystem::absolute(m_Scratch.Path()) / "Game";
    std::filesystem::create_directories(m_Game);
    m_FileEnvironment.m_Config.SetString("FileSystem.RootPaths", m_Game.string());
    m_FileEnvironment.m_Config.SetString("FileSystem.NoPacks", "1");
    m_Files = std::make_shared<CFileSystem>(&m_FileEnvironment);
    ASSERT_TRUE(m_Files->Initialize(false, false));
    m_Device = std::make_shared<CFakeAudioDevice>();
    m_Device->m_Files = {{"track.ogg", 10.0f}};
    SSoundServices sound;
    sound.m_FileSystem = m_Files;
    sound.m_Device = m_Device;
    sound.m_RegexMatch = [](const std::string& pattern, const std::string& text)
    { return text.find(pattern) != std::string::npos; };
    // The old manager goes before the services change and the new one is created after, so no
    // manager lives across the swap.
    CSoundManager::ReleaseInstance();
    SoundServices() = sound;
    CSoundManager::CreateInstance();
    m_Sounds = CSoundManager::GetInstance();
    m_Music = std::make_shared<CRecordingMusic>();

    // This copy is taken after the renderer scope was set, so it holds the test renderer. TearDown
    // therefore restores it before ending that scope; the other way round would leave the test
    // renderer in place.
    m_PreviousServices = SceneServices();
    SceneServices().m_FileSystem = m_Files;
    SceneServices().m_MusicManager = m_Music;
    // The movie is found through the engine file system as well as the renderer's.
    const std::vector<uint8_t> clip = MediaFixtureFile("red.webm");
    WriteContent("clip.webm", std::string(clip.begin(), clip.end()));
    hierarchy = CHierarchy::Create(false, false);
}

void CMediaFixture::TearDown()
{
    if (hierarchy && hierarchy->IsInitialized())
        hierarchy->Finalize();
    hierarchy.reset();
    SceneServices() = m_PreviousServices;
    m_Sounds.reset();
    CSoundManager::ReleaseInstance();
    SoundServices() = {};
    m_RendererScope.reset();
    CDrawablesFixture::TearDown();
}

void CMediaFixture::WriteContent(const std::string& name, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Refresh looks.
    std::ofstream(m_Game / name, std::ios::binary) << bytes;
    m_Files->Refresh(nullptr);
}

std::string CMediaFixture::ReadContent(const std::string& name) const
{
    std::ifstream in(m_Game / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CMediaFixture::Prop(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// The number is the last field: the same call names an object in Object and links to it from a
// property.
std::string CMediaFixture::Ref(int number)
{
    return "6543:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// Properties and children are inserted as they stand, so they must already be well-formed XML.
std::string CMediaFixture::Object(const std::string& name, const std::string& className, int number,
                                  const std::string& properties, const std::string& children)
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + Ref(number) + "\"><SCHEMA>" +
           properties + "</SCHEMA>" + children + "</OBJECT>";
}

// The root takes number 1, so the given objects need other numbers.
void CMediaFixture::LoadMap(const std::string& objects)
{
    const std::string xml = "<HIERARCHY>" + Object("Root", "CHierarchyRoot", 1, "", objects) + "</HIERARCHY>";
    hierarchy->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    hierarchy->LoadResources();
}

std::shared_ptr<CFakeSound> CMediaFixture::Soundtrack() const
{
    // A sample's sound starts in the manager's update after the play.
    m_Sounds->Update(0.0f);
    std::vector<std::shared_ptr<CFakeSound>> playing = m_Device->Playing("track.ogg");
    return playing.empty() ? nullptr : playing.front();
}
} // namespace Tovra::Test

#pragma once
// What every fuzz target shares. A target is one file, tests/fuzz/<Name>Fuzzer.cpp, that defines
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
//   std::vector<std::string> Tovra::Fuzz::MakeSeeds();
// The seeds are made with the engine's own writers, so they follow the formats as they are written today.
// LLVMFuzzerInitialize lives in FuzzSupport.cpp: it silences the logger, registers the reflected types, has
// background jobs finish in the call that starts them and, when TOVRA_FUZZ_SEED_DIR names a folder, writes
// the seeds there for libFuzzer to start from.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovra
{
class CHierarchy;
class IFileSystem;
class IStream;
class IStreamReader;

namespace Fuzz
{
std::vector<std::string> MakeSeeds();

// Inputs above this size are skipped: a larger one finds nothing a smaller one cannot, only slower.
inline constexpr size_t kMaxInputSize = 1u << 20;

// Reports a broken property of the code under test: prints why, hands the input to the driver (the smoke
// driver writes it out) and aborts, which libFuzzer also records as a crash.
[[noreturn]] void Fail(const char* why);
void SetFailHook(void (*hook)());

// A read-only memory stream over the input (no copy).
std::shared_ptr<IStream> StreamOn(const uint8_t* data, size_t size);
std::shared_ptr<IStreamReader> ReaderOn(const uint8_t* data, size_t size);
// Every byte of a memory stream.
std::string BytesOf(IStream& stream);

// A hierarchy document written into a text kept for the run, as the seed writer writes it: one joined of
// temporaries took some hundreds of blocks an input. A float is "nan" or its nine significant digits; a
// property's value goes between its opening and its closing.
void AppendNumber(std::string& text, int64_t number);
void AppendFloat(std::string& text, float value);
void OpenProperty(std::string& text, std::string_view name);
void CloseProperty(std::string& text);

// The bytes of a file of the demo game (content/demo/ of the source tree, found through TOVRA_SOURCE_DIR),
// such as "Game/fonts.nilofont"; empty when it cannot be read. Seeds come from it.
std::string DemoFile(const std::string& name);
// The names of the demo's files in a folder of it ("Game") that end with the extension (".xml").
std::vector<std::string> DemoFiles(const std::string& folder, const std::string& extension);

// Where the player's files go (profiles, saves, achievement states): TOVRA_FUZZ_USERDATA when set (a folder
// in memory makes the targets that write there several times faster), else "fuzz-userdata" in the working
// folder. The first call points XDG_DATA_HOME there and turns the disk flush of writes off.
const std::string& UserDataFolder();

// An engine file system that knows only the files put into it, for readers that open their input by name.
// Names are exact; the language is "en".
std::shared_ptr<IFileSystem> MemoryFileSystem();
// Replaces (or, with data null, removes) a file of that file system. The bytes are copied.
void PutFile(const std::shared_ptr<IFileSystem>& fileSystem, const std::string& name, const uint8_t* data,
             size_t size);

// A started engine root (over an empty content folder in the working directory): the hierarchy readers only
// build objects under a root. Starting one costs far more than reading an input, so the first scope starts
// it and the rest of the run shares it; ReleaseEngineRoot finalises it (the smoke driver calls it before it
// returns, since nothing can shut the root down cleanly once the process is exiting).
class CEngineRootScope
{
public:
    CEngineRootScope();
    CEngineRootScope(const CEngineRootScope&) = delete;
    CEngineRootScope& operator=(const CEngineRootScope&) = delete;
    bool IsStarted() const { return m_Started; }

private:
    bool m_Started = false;
};
void ReleaseEngineRoot();
// Something a target keeps for the whole run over the root (a project) that must go before the root does:
// ReleaseEngineRoot calls the function first.
void ReleaseBeforeEngineRoot(void (*release)());

// Drops what the renderer keeps of pictures and textures no object holds any more (the image cache by name,
// the texture stack, the device's lists), as a location switch lets them go: an input that loaded a picture
// then gives back what it took, and the next input finds the renderer as this one did.
void ForgetUnusedRendererResources();

// What a target builds once over the root and keeps for the run (a project with its maps): made on first
// use, released before the root, and replaced by assigning a new one.
template <typename TWorld>
std::unique_ptr<TWorld>& RunWorld()
{
    static std::unique_ptr<TWorld> s_World;
    if (!s_World)
    {
        s_World = std::make_unique<TWorld>();
        ReleaseBeforeEngineRoot([] { s_World.reset(); });
    }
    return s_World;
}
// The entry of a target that reads its input as hierarchy XML and plays with the tree: an input above
// kMaxInputSize, or one that finds no started root, is skipped (false); any other is read into a fresh
// hierarchy of that name (a Fuzz::SHierarchy), the tree checked, the exercise run on it and the tree checked
// again, and the hierarchy is gone, with the pictures its objects took, when this returns true. Checks of
// what must not outlive the tree (a scene left in a list, a tutorial still active) follow the call:
//     if (Fuzz::RunHierarchyInput(data, size, "zooms", [size](CHierarchy& zooms) { Exercise(zooms, size); }))
//         TV_FUZZ_CHECK(CZoomScene::GetZoomSceneCount() == before, "a zoom scene outlived its hierarchy");
bool RunHierarchyInput(const uint8_t* data, size_t size, const char* name, void (*exercise)(CHierarchy&, void*),
                       void* context);
template <typename TExercise>
bool RunHierarchyInput(const uint8_t* data, size_t size, const char* name, TExercise&& exercise)
{
    // Called through a plain function and a pointer to this frame's callable: no copy of the exercise and
    // no block taken for it, whatever it captures.
    auto call = [&exercise](CHierarchy& hierarchy) { exercise(hierarchy); };
    return RunHierarchyInput(
        data, size, name,
        [](CHierarchy& hierarchy, void* context) { (*static_cast<decltype(call)*>(context))(hierarchy); }, &call);
}
} // namespace Fuzz
} // namespace Tovra

#define TV_FUZZ_CHECK(condition, why)                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            ::Tovra::Fuzz::Fail(why);                                                                        \
    } while (false)

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

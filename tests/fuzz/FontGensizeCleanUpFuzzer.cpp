// Font scripts from arbitrary bytes through a resources set's "Clear redundant gensizes": the script read,
// the redundant generation sizes removed and the script written back (the memory file system has no path
// for it, so the write reports its failure). Nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr const char* kCleanUpScriptName = "cleanup.nilofont";

void IgnoreMessage(const std::string&, const std::string&) {}

} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {"<fontscript><font name=\"a\" source=\"a.ttf\" size=\"20\" gensize=\"20\"/>"
            "<language id=\"de\"><FONT name=\"b\" size=\"14\" gensize=\"11\" lineheight=\"3\"/></language>"
            "<font name=\"c\" gensize=\"abc\"/></fontscript>"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    static const std::shared_ptr<IFileSystem> s_Files = Fuzz::MemoryFileSystem();
    Fuzz::PutFile(s_Files, kCleanUpScriptName, data, size);
    // The scene services' file system is the memory one while an input runs.
    CSceneServiceScope<std::shared_ptr<IFileSystem>> swap(SceneServices().m_FileSystem, s_Files);
    CBuildSettings_Fonts::SetMessageHook(&IgnoreMessage);

    Fuzz::SHierarchy document("fonts");
    auto set = document->CreateObject<CBuildSettings_ResourcesSet>("Set", nullptr);
    set->m_FontsDefinitionsFile = kCleanUpScriptName;
    static constexpr float kFactors[] = {1.0f, 0.75f, 0.5f, 2.0f};
    set->m_DefaultGenSizeFactor = kFactors[size % 4];
    const int32_t removed = set->ClearRedundantGensizes();
    TV_FUZZ_CHECK(removed >= -1, "a count or the loading failure");
    CBuildSettings_Fonts::SetMessageHook(nullptr);
    return 0;
}

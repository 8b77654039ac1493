// The load information ("loadinfo.nilobin": the binary hierarchy of a build's reduced copy) from arbitrary
// bytes: read for a device as the file system's start reads it, then asked everything the start asks (the
// packages, the language packages, the dictionaries, the fonts file and scale, the movie format and the
// zoom factors). Nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
const char* const kDevices[] = {"windows", "windows_900p", "windows_1080p", "ipad", ""};
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    // The demo's package lists as its build would write them: the game package, a language package and a
    // dictionary, for the desktop's devices, and a high-resolution set beside the base one.
    SHierarchy document("loadinfo");
    auto info = document->CreateObject<CBuildSettings_LoadInfo>("Build", nullptr);
    info->m_LangPackages = {"en;Game_en", "de;Game_de;Fonts_de"};
    auto group = document->CreateObject<CBuildSettings_ResSetGroup>("Group", nullptr);
    auto base = document->CreateObject<CBuildSettings_ResSetLoadInfo>("Windows", group);
    base->m_SupportedDevices = {"windows"};
    base->m_Packages = {"Game"};
    base->m_LocPackages = {"Game_loc"};
    base->m_FontsDefinitionsFile = "fonts.nilofont";
    auto large = document->CreateObject<CBuildSettings_ResSetLoadInfo>("Large", group);
    large->m_SupportedDevices = {"windows_900p", "windows_1080p"};
    large->m_Packages = {"Game", "Game_hd"};
    info->SetResourcesSetsGroup(group);
    std::shared_ptr<IStream> memory = MemoryStream::Create("loadinfo");
    document->SaveToStream(StreamWriter::Create(memory, false));
    return {BytesOf(*memory)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    const char* device = kDevices[size % (sizeof kDevices / sizeof kDevices[0])];
    CLoadInfo info;
    if (!info.LoadForDevice(Fuzz::ReaderOn(data, size), device))
        return 0;
    TV_FUZZ_CHECK(info.IsLoaded(), "a load information that loaded answers as loaded");
    info.GetPackages();
    info.GetLocPackages();
    info.GetTextFiles();
    info.GetLanguagePackages();
    info.GetFontsDefinitionFile();
    info.GetFontScale();
    info.GetMovieFormat();
    info.IsCrop43FullscreenMovies();
    for (uint32_t sceneType = 0; sceneType <= CBuildSettings_ResourcesSet::kSceneTypeCount; ++sceneType)
    {
        float factor = 0.0f;
        info.GetMaxZoomFactor(sceneType, factor);
    }
    // The chosen set as the editor would treat it: its media readers, then new defaults and the full-screen
    // copy, which tell the set of every field it has.
    if (const std::shared_ptr<CBuildSettings_ResSetLoadInfo> set = info.GetResSetLoadInfo())
    {
        set->GetItemSlotScale();
        set->GetTextFiles();
        set->GetMaxZoomFactor(static_cast<uint32_t>(size));
        set->InitDefaults();
        TV_FUZZ_CHECK(set->m_FullscreenTargetFormat == set->m_TargetFormat, "defaults copy the target format");
        TV_FUZZ_CHECK(set->GetFontsDefinitionsFile() == "fonts.nilofont", "defaults name the font script");
    }
    return 0;
}

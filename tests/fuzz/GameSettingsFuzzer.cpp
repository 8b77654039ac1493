// What the game's two settings files mean once parsed, from arbitrary bytes: the settings store's
// "tovra.nilo" (elements OPTION by NAME, nested groups) asked for every setting the engine reads in every
// form, and "game.json" put in place of the running game's store and read by everything that reads it (the
// profile manager's limits, the splash screens, the game switches of content filters and conditions, the
// store's own values and arrays). The input is the settings text, a separator line, then the JSON text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Config/CConfig.h"
#include "core/Source/GameObjects/CContentFilters.h"
#include "core/Source/GameObjects/CSplashScreen.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
const std::string kSeparator = "\n--game.json--\n";

// Every setting the engine, its host and its tools read, and the switches of the demo's "game.json".
const char* const kSettings[] = {
    "STARTUP_PROJECT", "CURRENT_LANGUAGE",   "USE_SAVE",           "FileSystem.RootPaths",
    "FULLSCREEN",      "DISABLE_FULLSCREEN", "Helpers.Enabled",    "UseAtlas",
    "NO_SOUND",        "NO_MUSIC",           "FONT_FILE",          "PROFILES_IN_GAME_DIR",
    "RendererType",    "LOCALIZE_TEST",      "LOCALIZE_TEST_LANG", "LONG_DICT",
    "FAKE_DE",         "GENERATE_SNAPSHOTS"};
const char* const kSwitches[] = {
    "languages",          "demo_show_sign",          "wallpaper_folder", "splashscreen",
    "max_profiles_count", "disable_profile_backups", "streaming",        "showPAC"};

} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The demo's own files, and its settings with a nested group and numbers past the ranges.
    const std::string settings = DemoFile("tovra.nilo");
    const std::string json = DemoFile("game.json");
    return {settings + kSeparator + json,
            "<SETTINGS><OPTION NAME=\"FileSystem\"><OPTION NAME=\"RootPaths\">Game</OPTION></OPTION>"
            "<OPTION NAME=\"USE_SAVE\">99999999999</OPTION><OPTION NAME=\"FULLSCREEN\">-1e39</OPTION>"
            "<OPTION NAME=\"\">unnamed</OPTION></SETTINGS>" +
                kSeparator +
                "{\"max_profiles_count\": \"0x7fffffff\", \"disable_profile_backups\": \"TRUE\", "
                "\"splashscreen\": [{\"image\": \"a.png\", \"in\": \"nan\", \"hold\": -1e39}, 7, []]}"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find(kSeparator);
    const std::string settingsText = input.substr(0, split);
    const std::string jsonText =
        split == std::string::npos ? std::string() : input.substr(split + kSeparator.size());

    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    document->LoadFromBytes(settingsText.data(), static_cast<uint32_t>(settingsText.size()), "tovra.nilo");
    CConfig settings("/nonexistent/tovra-fuzz");
    settings.ReadConfigData(document, std::string());
    for (const char* name : kSettings)
    {
        std::string text;
        bool flag = false;
        double number = 0.0;
        float single = 0.0f;
        int32_t whole = 0;
        settings.GetString(name, text);
        settings.GetBool(name, flag);
        settings.GetDouble(name, number);
        settings.GetFloat(name, single);
        settings.GetInt(name, whole);
    }
    settings.IsWidescreen(true);
    settings.GetScreenWidth();
    settings.GetScreenHeight();

    auto store = std::make_shared<CJSONManager>("/nonexistent/game.json");
    store->InsertJsonData(jsonText);
    // The store that the game reads "game.json" through, replaced for this input.
    CSceneServiceScope<std::shared_ptr<IJSONManager>> scope(SceneServices().m_JSONManager, store);
    for (const char* name : kSwitches)
    {
        std::string text;
        store->GetString(name, text);
        store->GetValue(name);
        const uint32_t count = store->GetArraySize(name);
        for (uint32_t i = 0; i < count && i < 64; ++i)
            store->GetArrayMember(name, i, "image");
        IsGameJsonSwitchOn(name);
    }
    CProfileManager profiles;
    TV_FUZZ_CHECK(profiles.GetMaxProfileCount() >= 1,
                  "a profile limit from the game's settings is at least one");
    Fuzz::SHierarchy scene("settings");
    if (auto splash = DynamicCast<CSplashScreen>(scene->CreateObject("Splash", "CSplashScreen", nullptr)))
        splash->ParseSplashScreens();
    return 0;
}

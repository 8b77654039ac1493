// The preference store over a database file of any bytes: opening it either fails (a log line, no sets) or
// gives sets whose reads answer a stored value or the default, the same value each time.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Source/FeaturePack/FeaturePackImpl/SharedPreferences.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestHost.h"

using namespace Tovra;

namespace
{
// The data folder of the run; the store finds its database there through the scene's host.
const std::filesystem::path& PreferencesFuzzFolder()
{
    // The lambda runs once, on the first call, so the folder and the host are set up before the
    // first file is written. The process id in the name keeps fuzz processes running side by side
    // out of each other's database.
    static const std::filesystem::path folder = []
    {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("tovra_fuzz_preferences_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        // Static because SceneServices keeps a bare pointer to it after the lambda has returned.
        static Test::CTestHost s_Host;
        s_Host.SetSaveFolderName(made.string() + "/");
        SceneServices().m_Host = &s_Host;
        return made;
    }();
    return folder;
}

void WriteDatabase(const uint8_t* data, size_t size)
{
    // Truncating matters: without it a short input would keep the tail of a longer one before it.
    std::ofstream file(PreferencesFuzzFolder() / ".tovra_db", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadDatabase()
{
    std::ifstream file(PreferencesFuzzFolder() / ".tovra_db", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds = {""};
    // Starts the seed from an empty file and, through the folder's first use, installs the host
    // before any store is opened.
    WriteDatabase(nullptr, 0);
    CloseSharedPreferencesStore();
    if (const std::shared_ptr<SharedPreferences> named = CreateSharedPreferences("S"))
    {
        named->SetBool("posted", true);
        // The default set gets the same key with -7, so one seed holds 31 and -7 under one name in
        // two sets.
        named->SetInt("count", 0x1F);
        named->SetFloat("volume", 0.1f);
        named->SetString("message", "hello");
        if (const std::shared_ptr<SharedPreferences> defaults = CreateDefaultSharedPreferences())
            defaults->SetInt("count", -7);
    }
    // Closed before the file is read back as a seed.
    CloseSharedPreferencesStore();
    seeds.push_back(ReadDatabase());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    WriteDatabase(data, size);
    CloseSharedPreferencesStore();
    for (const char* name : {"S", ""})
    {
        const std::shared_ptr<SharedPreferences> preferences = CreateSharedPreferences(name);
        if (!preferences)
            continue;
        // The seed stores the first four keys, each with another type; here each key is read as
        // all four types, so mismatched reads are covered too.
        for (const char* key : {"posted", "count", "volume", "message", "missing"})
        {
            const bool flag = preferences->GetBool(key, true);
            TV_FUZZ_CHECK(preferences->GetBool(key, true) == flag, "a bool read gave two answers");
            const int number = preferences->GetInt(key, 12345);
            TV_FUZZ_CHECK(preferences->GetInt(key, 12345) == number, "an int read gave two answers");
            const float volume = preferences->GetFloat(key, 2.0f);
            const float again = preferences->GetFloat(key, 2.0f);
            // A stored NaN is unequal to itself, so two NaN answers count as the same.
            TV_FUZZ_CHECK(volume == again || (volume != volume && again != again),
                          "a float read gave two answers");
            // The defaults differ: a missing key may answer empty here and "x" next, so an empty
            // first text passes.
            const std::string text = preferences->GetString(key, nullptr);
            TV_FUZZ_CHECK(preferences->GetString(key, "x") == text || text.empty(),
                          "a text read gave two answers");
        }
        // Writing after the reads lets the checks on "S" see the input's data unchanged.
        preferences->SetInt("count", 3);
        preferences->SetString("message", nullptr);
    }
    CloseSharedPreferencesStore();
    return 0;
}

/*
 * Finds, loads and checks the movie module once, then answers from the remembered result. Get runs
 * the search under the state's mutex, trying the candidate files in order until one loads and
 * offers a table of the right version. A failure is remembered as well as a success, and
 * SetModuleFile clears either so that the next Get searches again.
 */
#include "platform/Source/Media/SystemMovieModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kSystemMovieModuleName = "libtovra-system-movie.so";

// Shared by the three public calls, which each hold the mutex while they touch it; api is non-null
// only after a load that passed the version check.
struct SSystemMovieModuleState
{
    std::mutex mutex;
    bool tried = false;
    void* handle = nullptr;
    const STovraSystemMovieApi* api = nullptr;
    std::string forcedFile;
};

SSystemMovieModuleState& ModuleState()
{
    static SSystemMovieModuleState state;
    return state;
}

std::string ExecutableFolder()
{
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string text(path.data(), static_cast<size_t>(length));
    const size_t slash = text.rfind('/');
    // "/opt/game/demo" gives "/opt/game"; an empty result makes the caller skip this folder.
    return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

std::vector<std::string> CandidateFiles(const std::string& forced)
{
    // A forced file is the sole candidate, so a failure there does not fall back to the usual
    // places.
    if (!forced.empty())
        return {forced};
    std::vector<std::string> files;
    if (const char* named = std::getenv("TOVRA_SYSTEM_MOVIE_MODULE"); named && *named)
        files.emplace_back(named);
    // Appended in place: g++ 12 warns of a bound it misreads in a chain of temporaries joined by operator+.
    const auto inFolder = [&files](std::string folder) {
        folder += '/';
        folder += kSystemMovieModuleName;
        files.push_back(std::move(folder));
    };
    if (std::string folder = ExecutableFolder(); !folder.empty())
        inFolder(std::move(folder));
#ifdef TOVRA_MODULE_DIR
    inFolder(TOVRA_MODULE_DIR);
#endif
    return files;
}

void LoadSystemMovieModule(SSystemMovieModuleState& state)
{
    // Set before the search, so a failed one is not repeated, nor its error logged again, at every
    // later Get.
    state.tried = true;
    std::string reason = "not found";
    for (const std::string& file : CandidateFiles(state.forcedFile))
    {
        // An absent file leaves reason alone, so the final message keeps the error of a candidate
        // that was there but failed.
        if (access(file.c_str(), F_OK) != 0)
            continue;
        // Binding everything now makes a module with an unresolved function fail here, where the
        // next candidate can still be tried.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
        {
            const char* error = dlerror();
            reason = error ? error : "dlopen failed";
            continue;
        }
        auto entry = reinterpret_cast<TovraSystemMovieEntry>(dlsym(handle, "TovraSystemMovieModule"));
        const STovraSystemMovieApi* api = entry ? entry(kSystemMovieApiVersion) : nullptr;
        // The version is checked in the table too, before any of its function pointers is used.
        if (!api || api->version != kSystemMovieApiVersion)
        {
            reason = file + " is not a system movie module of version " + std::to_string(kSystemMovieApiVersion);
            dlclose(handle);
            continue;
        }
        state.handle = handle;
        state.api = api;
        return;
    }
    TV_LOG_ERROR(1, "System movie decoder unavailable: %s (%s)", kSystemMovieModuleName, reason.c_str());
}
} // namespace

const STovraSystemMovieApi* CSystemMovieModule::Get()
{
    SSystemMovieModuleState& state = ModuleState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The lock is held through the load, so threads arriving together wait for one search and get
    // the same answer.
    if (!state.tried)
        LoadSystemMovieModule(state);
    return state.api;
}

bool CSystemMovieModule::IsLoaded()
{
    SSystemMovieModuleState& state = ModuleState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Reads the state without starting a load; false also after a failed search or a
    // SetModuleFile.
    return state.api != nullptr;
}

void CSystemMovieModule::SetModuleFile(const std::string& file)
{
    SSystemMovieModuleState& state = ModuleState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.forcedFile = file;
    state.tried = false;
    // A loaded module stays mapped: movies opened through it may still be alive.
    state.api = nullptr;
}
} // namespace Tovra

/*
 * Gives the menu tests control over process-wide state: the text services, the home environment
 * variables, the logger's outputs and the content folder. The guard objects change that state in
 * their constructors and undo it in their destructors. They restore what they found, so two guards
 * of one kind must end in the reverse order of their creation. Content files are not undone: they
 * stay on disk for later tests.
 */
#include "tests/actions_menu/MenuActionsTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <tuple>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/EngineEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The player's files go to the test's own folder: the menu actions' tests make profiles, and the play
// button's load a project, which only a root does.
const auto* const g_MenuActionsEnvironment = AddEngineEnvironment({.m_ScratchUserData = true});

const char* const kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR"};
}

SMenuTextServices::SMenuTextServices()
    : m_SavedDictionary(SceneServices().m_LocaleSystem), m_SavedJson(SceneServices().m_JSONManager)
{
    // The initializer list has already kept the old services, so replacing them here loses
    // nothing.
    SceneServices().m_LocaleSystem = m_Dictionary;
    SceneServices().m_JSONManager = m_Json;
}

SMenuTextServices::~SMenuTextServices()
{
    SceneServices().m_LocaleSystem = m_SavedDictionary;
    SceneServices().m_JSONManager = m_SavedJson;
}

STemporaryHome::STemporaryHome()
{
    // The process id keeps parallel test processes apart, the counter the homes of one process:
    // the second home of process 812 is home-812-2.
    static int number = 0;
    m_Home = std::filesystem::absolute("home-" + std::to_string(::getpid()) + "-" + std::to_string(++number));
    // A process id can come round again, so leftovers of an earlier run are removed before the
    // folder is made.
    std::filesystem::remove_all(m_Home);
    std::filesystem::create_directories(m_Home);
    for (const char* name : kHomeVariables)
    {
        // Only variables that were set get an entry; the destructor takes a missing entry to mean
        // unset. The value is copied before unsetenv, which may invalidate the pointer.
        if (const char* value = std::getenv(name))
            m_Saved[name] = value;
        unsetenv(name);
    }
    setenv("HOME", m_Home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_Home / ".config").c_str(), 1);
}

STemporaryHome::~STemporaryHome()
{
    for (const char* name : kHomeVariables)
    {
        const auto saved = m_Saved.find(name);
        if (saved != m_Saved.end())
            setenv(name, saved->second.c_str(), 1);
        else
            unsetenv(name);
    }
    // The overload with an error code reports a failed delete without throwing; an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(m_Home, ignored);
}

std::vector<std::string> STemporaryHome::Files() const
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Home))
    {
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), m_Home).generic_string());
    }
    // Directory iteration has no fixed order, so sorting lets tests compare the whole list.
    std::sort(files.begin(), files.end());
    return files;
}

struct CLevelLog::SOutput final : ILogCustomOutput
{
    void Output(char letter, const char*, int32_t, const char*, int32_t verbosity, const char* message) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A null message is kept as an empty line, since building a std::string from null is
        // undefined.
        m_Lines.emplace_back(letter, verbosity, message != nullptr ? message : "");
    }
    mutable std::mutex m_Mutex;
    std::vector<std::tuple<char, int, std::string>> m_Lines;
};

CLevelLog::CLevelLog() : m_Output(std::make_shared<SOutput>())
{
    // Without a logger nothing is registered, and every count stays 0.
    if (std::shared_ptr<LoggerImpl> logger = GetLogger())
        logger->AddCustomOutput(m_Output);
}

CLevelLog::~CLevelLog()
{
    if (std::shared_ptr<LoggerImpl> logger = GetLogger())
        logger->RemoveCustomOutput(m_Output);
}

int CLevelLog::CountAt(char letter, int verbosity, const std::string& line) const
{
    // Takes the same lock as Output, so a line logged from another thread can't change the vector
    // during the count.
    std::lock_guard<std::mutex> lock(m_Output->m_Mutex);
    return static_cast<int>(
        std::count(m_Output->m_Lines.begin(), m_Output->m_Lines.end(), std::make_tuple(letter, verbosity, line)));
}

void WriteContentFile(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::absolute("content") / name;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary: it closes at the end of this statement, so the bytes are on disk
    // before Refresh indexes the folder.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    if (std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem)
        files->Refresh(nullptr);
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A missing file and an empty one both give an empty string; neither is reported.
    bytes << file.rdbuf();
    return bytes.str();
}
} // namespace Tovra::Test

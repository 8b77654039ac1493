#include "core/Source/RTTI/CRttiCmdLine.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CLexer.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/ReflectionServices.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kAliasFileName = "aliasmap.txt";
constexpr uint32_t kAliasFileLimit = 1048576;
constexpr const char* kDefaultClass = "exec";

std::weak_ptr<CProject>& ConsoleProject()
{
    static std::weak_ptr<CProject> project;
    return project;
}

struct SAliasCache
{
    bool m_Valid = false;
    std::string m_Path;
    uint32_t m_Size = 0;
    std::filesystem::file_time_type m_Time{};
    std::map<std::string, std::string> m_Map;
    unsigned m_Reads = 0;
};

SAliasCache& AliasCache()
{
    static SAliasCache cache;
    return cache;
}

struct SCommandCandidate
{
    std::shared_ptr<CFunctionDef> m_Function;
    uint32_t m_Distance = 0;
};

bool IsSeparator(const SLexerToken& token)
{
    return token.m_Type == kTokenPunctuation && (token.m_Subtype == kPunctuationScope || token.m_Text == ".");
}

uint32_t Distance(const CFunctionDef& function, size_t argumentCount)
{
    const auto count = static_cast<int64_t>(function.GetArgCount());
    const auto given = static_cast<int64_t>(argumentCount);
    return static_cast<uint32_t>(count > given ? count - given : given - count);
}

// Where a class's functions of each name, or short name, stand in its function list, in list order, as the
// list stood at a registry generation: a line's candidates were found by comparing its name with every
// function of the current object's class (a scene object's class has a few hundred) and of the command
// class. Any change of a function list changes the generation, which drops every table. A table is kept for
// each class a line asked: with a few kept in turn, a player stepping through objects of more classes than
// that built one again for nearly every line, and a table of hundreds of names took as many blocks as it
// freed of the one it replaced only by chance.
class CFunctionsByName
{
public:
    // The list positions of the functions answering to the name; empty when none does.
    const std::vector<uint32_t>& Find(const CClassTypeInfo& type,
                                      const std::vector<std::shared_ptr<CFunctionDef>>& functions,
                                      const std::string& name)
    {
        // Taken after the list: asking for it may build the class's members, which changes the generation.
        const uint64_t generation = GetTypeRegistryGeneration();
        if (generation != m_Generation)
        {
            // A class taken out may leave its address to a new one: no table outlives the generation.
            m_Entries.clear();
            m_Generation = generation;
        }
        SEntry& entry = m_Entries[&type];
        if (entry.m_List != functions.data() || entry.m_Count != functions.size() || !entry.m_Built)
        {
            entry.m_Positions.clear();
            for (uint32_t i = 0; i < functions.size(); ++i)
            {
                const CFunctionDef* function = functions[i].get();
                if (function == nullptr)
                    continue;
                entry.m_Positions[function->GetName()].push_back(i);
                if (!function->GetShortName().empty() && function->GetShortName() != function->GetName())
                    entry.m_Positions[function->GetShortName()].push_back(i);
            }
            entry.m_List = functions.data();
            entry.m_Count = functions.size();
            entry.m_Built = true;
        }
        const auto found = entry.m_Positions.find(name);
        return found != entry.m_Positions.end() ? found->second : m_None;
    }

private:
    struct SEntry
    {
        const std::shared_ptr<CFunctionDef>* m_List = nullptr;
        size_t m_Count = 0;
        bool m_Built = false;
        std::unordered_map<std::string, std::vector<uint32_t>> m_Positions;
    };
    uint64_t m_Generation = 0;
    std::unordered_map<const CClassTypeInfo*, SEntry> m_Entries;
    std::vector<uint32_t> m_None;
};

// One for the process, kept to its end (a leak checker sees it from a global): lines may come from another
// thread than the console's (a test's, the command queue's), each taking the lock once.
struct SFunctionsByName
{
    std::mutex m_Lock;
    CFunctionsByName m_Tables;
};

SFunctionsByName& FunctionsByName()
{
    static auto* tables = new SFunctionsByName();
    return *tables;
}

// The functions of the class answering to the name, in list order; statics only where onlyStatic is set.
std::vector<SCommandCandidate> FindCandidates(const CClassTypeInfo& type, const std::string& name,
                                              size_t argumentCount, bool onlyStatic)
{
    // Asked before the lock: it may build the class's members, under the lock of member builds.
    const std::vector<std::shared_ptr<CFunctionDef>>& functions = type.GetFunctions();
    std::vector<SCommandCandidate> candidates;
    SFunctionsByName& tables = FunctionsByName();
    std::lock_guard<std::mutex> guard(tables.m_Lock);
    for (const uint32_t position : tables.m_Tables.Find(type, functions, name))
    {
        const std::shared_ptr<CFunctionDef>& function = functions[position];
        if (!onlyStatic || function->IsStatic())
            candidates.push_back({function, Distance(*function, argumentCount)});
    }
    return candidates;
}

// Calls the candidates nearest in parameter count first (list order on a tie); true at the first success.
// onCurrentObject: the candidates are the current object's own functions, members of which need no console flag.
bool CallCandidates(std::vector<SCommandCandidate>& candidates, const std::vector<const char*>& arguments,
                    CRttiClass* target, bool onCurrentObject)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SCommandCandidate& a, const SCommandCandidate& b)
                     { return a.m_Distance < b.m_Distance; });
    for (const SCommandCandidate& candidate : candidates)
    {
        std::string result;
        if (!candidate.m_Function->CallWithTextArgs(arguments.data(), static_cast<uint32_t>(arguments.size()),
                                                    target, &result, onCurrentObject))
            continue;
        if (!result.empty())
            TV_LOG_INFO(0, "Function '%s' returned '%s'", candidate.m_Function->GetName().c_str(),
                        result.c_str());
        return true;
    }
    return false;
}
} // namespace

std::shared_ptr<CProject> GetConsoleProject()
{
    return ConsoleProject().lock();
}

void SetConsoleProject(const std::shared_ptr<CProject>& project)
{
    ConsoleProject() = project;
}

void ParseAliasMap(const char* text, std::map<std::string, std::string>& map)
{
    CLexer lexer(PunctuationEndsName);
    if (!lexer.LoadText(text))
        return;
    SLexerToken oldName;
    SLexerToken equals;
    SLexerToken newName;
    while (lexer.ReadToken(oldName))
    {
        if (!lexer.ReadToken(equals) || equals.m_Text != "=")
            return;
        if (!lexer.ReadToken(newName))
            return;
        // A quoted empty name ("") names no class: as an alias it would stand for every line without one.
        if (oldName.m_Text.empty() || newName.m_Text.empty())
            continue;
        map[oldName.m_Text] = newName.m_Text;
    }
}

namespace
{
// The alias file's entries, read again only when the file changed; null when there is no such file.
const std::map<std::string, std::string>* CurrentAliasMap()
{
    SAliasCache& cache = AliasCache();
    IReflectionEnvironment* environment = ReflectionServices().m_Environment;
    IFileSystem* fileSystem = environment ? environment->GetFileSystem() : nullptr;
    if (!fileSystem || !fileSystem->FileExists(kAliasFileName))
    {
        cache.m_Valid = false;
        return nullptr;
    }
    // A loose file may be edited while the game runs; a packed one cannot change.
    const std::string path = fileSystem->GetFullPath(kAliasFileName);
    const uint32_t size = fileSystem->GetFileSize(kAliasFileName);
    std::error_code error;
    std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
    if (error)
        time = {};
    if (!cache.m_Valid || cache.m_Path != path || cache.m_Size != size || cache.m_Time != time)
    {
        cache.m_Valid = false;
        cache.m_Map.clear();
        if (size == 0 || size > kAliasFileLimit)
            return nullptr;
        std::shared_ptr<IStreamReader> reader = fileSystem->OpenStreamQuiet(kAliasFileName);
        if (!reader)
            return nullptr;
        std::string text;
        reader->ReadToEnd(text);
        ++cache.m_Reads;
        if (text.empty() || text.size() > kAliasFileLimit)
            return nullptr;
        ParseAliasMap(text.c_str(), cache.m_Map);
        TV_LOG_INFO(1, "Alias map loaded: %d entries", static_cast<int>(cache.m_Map.size()));
        cache.m_Path = path;
        cache.m_Size = size;
        cache.m_Time = time;
        cache.m_Valid = true;
    }
    return &cache.m_Map;
}
} // namespace

void LoadAliasMap(std::map<std::string, std::string>& map)
{
    if (const std::map<std::string, std::string>* aliases = CurrentAliasMap())
    {
        for (const auto& [oldName, newName] : *aliases)
            map[oldName] = newName;
    }
}

unsigned GetAliasMapReadCount()
{
    return AliasCache().m_Reads;
}

namespace
{
// The command classes' aliases in registry order, as they stood at a registry generation: a line naming a
// class by its alias, or a class nobody has (most mistyped lines), asked every class of the registry
// (hundreds) for its flags, one shared pointer taken and dropped per class. Setting an alias changes the
// generation, as a class registered or taken out does, so the list holds while the generation does.
struct SCommandClassAliases
{
    std::mutex m_Lock;
    uint64_t m_Generation = 0;
    std::vector<std::pair<std::string, std::weak_ptr<CClassTypeInfo>>> m_Aliases;
};

SCommandClassAliases& CommandClassAliases()
{
    static auto* aliases = new SCommandClassAliases();
    return *aliases;
}
} // namespace

std::shared_ptr<CClassTypeInfo> CRttiCmdLine::FindCommandClass(const std::string& text)
{
    if (std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(text))
        return type;
    SCommandClassAliases& index = CommandClassAliases();
    // Read before the walk: a class whose members the walk builds, or one another thread registers meanwhile,
    // moves the generation on, and the next question walks again.
    const uint64_t generation = GetTypeRegistryGeneration();
    std::unique_lock<std::mutex> guard(index.m_Lock);
    if (index.m_Generation != generation)
    {
        // Walked without the lock: building a class's members may run its registration, which may add
        // commands by alias and so come back here.
        guard.unlock();
        std::vector<std::pair<std::string, std::weak_ptr<CClassTypeInfo>>> aliases;
        const uint32_t count = GetTypeCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            std::shared_ptr<CTypeInfo> type = GetTypeByIndex(i);
            if (!type || !type->IsClass())
                continue;
            auto classType = std::static_pointer_cast<CClassTypeInfo>(type);
            // Only command classes name an alias (in their member registration): the others are not built
            // just to be asked.
            if ((classType->GetClassFlags() & kConsoleCommandClassFlags) != kConsoleCommandClassFlags)
                continue;
            if (!classType->GetConsoleAlias().empty())
                aliases.emplace_back(classType->GetConsoleAlias(), classType);
        }
        guard.lock();
        index.m_Aliases = std::move(aliases);
        index.m_Generation = generation;
    }
    for (const auto& [alias, type] : index.m_Aliases)
    {
        if (alias != text)
            continue;
        if (std::shared_ptr<CClassTypeInfo> found = type.lock())
            return found;
    }
    return {};
}

namespace
{
// Console lines run on the thread that runs the console; each keeps its own answer.
thread_local std::string t_ArgumentCut;
} // namespace

const std::string& CRttiCmdLine::GetArgumentCut()
{
    return t_ArgumentCut;
}

bool CRttiCmdLine::ExecuteCommand(const char* line, const std::shared_ptr<CProject>& project)
{
    // Only the command the line calls may see the answer; code that calls it later must not.
    struct SForgetCut
    {
        SForgetCut() { t_ArgumentCut.clear(); }
        ~SForgetCut() { t_ArgumentCut.clear(); }
    } forgetCut;
    if (line == nullptr)
        return false;
    CLexer lexer(PunctuationEndsName | ExtendedPunctuation);
    lexer.LoadText(line);

    SLexerToken first;
    if (!lexer.ReadToken(first))
        return false;

    std::string className = kDefaultClass;
    std::string functionName;
    bool qualified = false;
    bool pendingArgument = false;
    SLexerToken second;
    if (IsSeparator(first))
    {
        SLexerToken name;
        if (!lexer.ReadToken(name))
            return false;
        functionName = name.m_Text;
        qualified = true;
    }
    else if (!lexer.ReadToken(second))
    {
        functionName = first.m_Text;
    }
    else if (IsSeparator(second))
    {
        SLexerToken name;
        if (!lexer.ReadToken(name))
            return false;
        className = first.m_Text;
        functionName = name.m_Text;
        qualified = true;
    }
    else
    {
        functionName = first.m_Text;
        pendingArgument = true;
    }

    SetConsoleProject(project);

    // The argument list grows with the line; nothing bounds how many words a line may hold.
    std::vector<std::string> argumentTexts;
    auto accept = [](const SLexerToken& token)
    {
        if (token.m_Text.empty())
            return false;
        return token.m_Type != kTokenPunctuation || token.m_Text == "..." || token.m_Text == "..";
    };
    bool stopped = false;
    if (pendingArgument)
    {
        if (accept(second))
            argumentTexts.push_back(second.m_Text);
        else
        {
            stopped = true;
            t_ArgumentCut = second.m_Text;
        }
    }
    SLexerToken token;
    while (!stopped && lexer.ReadToken(token))
    {
        if (!accept(token))
        {
            t_ArgumentCut = token.m_Text;
            break;
        }
        argumentTexts.push_back(token.m_Text);
    }

    std::shared_ptr<CClassTypeInfo> commandClass = FindCommandClass(className);
    if (!commandClass)
    {
        TV_LOG_ERROR(0, "There is no class named '%s'", className.c_str());
        return false;
    }

    // The aliases rename arguments only: a line without any (most lines) neither asks the file system for the
    // file nor copies its entries.
    if (!argumentTexts.empty())
    {
        if (const std::map<std::string, std::string>* aliases = CurrentAliasMap())
        {
            for (std::string& argument : argumentTexts)
            {
                auto found = aliases->find(argument);
                if (found != aliases->end())
                    argument = found->second;
            }
        }
    }
    std::vector<const char*> arguments;
    arguments.reserve(argumentTexts.size());
    for (const std::string& argument : argumentTexts)
        arguments.push_back(argument.c_str());

    std::shared_ptr<CRttiClass> current;
    std::string reportedClass = className;
    if (!qualified)
    {
        // The console's current object lives with the game's commands; the command line only asks for it.
        if (IReflectionEnvironment* environment = ReflectionServices().m_Environment)
            current = environment->GetConsoleObject();
        if (current)
        {
            reportedClass = current->GetClassName();
            std::vector<SCommandCandidate> candidates =
                FindCandidates(*current->GetTypeInfo(), functionName, arguments.size(), false);
            if (CallCandidates(candidates, arguments, current.get(), true))
                return true;
        }
    }

    std::vector<SCommandCandidate> candidates =
        FindCandidates(*commandClass, functionName, arguments.size(), true);
    if (candidates.empty())
    {
        TV_LOG_ERROR(0, "There is no static function named '%s' in '%s'", functionName.c_str(),
                     reportedClass.c_str());
        return false;
    }
    if (CallCandidates(candidates, arguments, current.get(), false))
        return true;
    TV_LOG_ERROR(0, "There is no static function named '%s' in '%s' that match given parameters",
                 functionName.c_str(), reportedClass.c_str());
    return false;
}
} // namespace Tovra

#pragma once
// What the two console fuzz targets share: putting back what a line may change process-wide (the language,
// the debug switches, the console's mute, the sound logs and filter, the current object), so that each
// input starts where the one before did; telling the lines that leave the objects as they were from those
// that may change them; and cutting a script into lines.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Audio/CSoundExec.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/ProjectObjects/Project/ProjectCommands.h"
#include "tests/fuzz/FuzzSupport.h"

namespace Tovra::Fuzz
{
class CConsoleFuzzScope
{
public:
    explicit CConsoleFuzzScope(const std::shared_ptr<CRttiClass>& current) : m_DebugFlags(GetDebugFlags())
    {
        if (const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem)
            m_Language = files->GetLanguage();
        SetConsoleCurrentObject(current);
    }
    ~CConsoleFuzzScope()
    {
        // The language goes back the way the console changes it: dictionaries, atlases and the current
        // object's resources are loaded again.
        const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
        if (files && files->GetLanguage() != m_Language)
            CProjectCommands::language(m_Language.c_str());
        if (files && files->GetLanguage() != m_Language)
            files->SetLanguage(m_Language);
        ClearConsoleCurrentObject();
        CSoundExec::unmute(0.0f);
        CSoundExec::logsounds(false);
        CSoundExec::logwork(false);
        CSoundExec::setfilter(std::string());
        ClearDebugFlags(~m_DebugFlags);
        SetDebugFlags(m_DebugFlags);
    }
    CConsoleFuzzScope(const CConsoleFuzzScope&) = delete;
    CConsoleFuzzScope& operator=(const CConsoleFuzzScope&) = delete;

private:
    uint32_t m_DebugFlags;
    std::string m_Language;
};

// The lines of a script as the console takes them: at most limit of them, each up to its first zero byte
// and at most 4 KiB (the console's own line is shorter).
// The ends are found with memchr: a loop over the bytes is instrumented in a fuzz build, a callback per byte
// compared, and took a twentieth of the widget fields target's time.
// The same lines one at a time, each a view of the input: a target that reads each line once needs no
// string of its own for every one (a block each past a string's own room, and a list of them).
class CScriptLines
{
public:
    CScriptLines(const uint8_t* data, size_t size, size_t limit) : m_pData(data), m_Size(size), m_Left(limit)
    {
    }
    bool Next(std::string_view& line)
    {
        if (m_At > m_Size || m_Left == 0)
            return false;
        --m_Left;
        const void* newline = m_At < m_Size ? std::memchr(m_pData + m_At, '\n', m_Size - m_At) : nullptr;
        const size_t end =
            newline != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(newline) - m_pData) : m_Size;
        size_t length = std::min<size_t>(end - m_At, 4096);
        if (const void* zero = length != 0 ? std::memchr(m_pData + m_At, 0, length) : nullptr)
            length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - (m_pData + m_At));
        line = std::string_view(reinterpret_cast<const char*>(m_pData) + m_At, length);
        m_At = end + 1;
        return true;
    }

private:
    const uint8_t* m_pData;
    size_t m_Size;
    size_t m_Left;
    size_t m_At = 0;
};

inline std::vector<std::string> ScriptLines(const uint8_t* data, size_t size, size_t limit)
{
    std::vector<std::string> lines;
    CScriptLines walk(data, size, limit);
    for (std::string_view line; walk.Next(line);)
        lines.emplace_back(line);
    return lines;
}

inline std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Where the console's reader finds the first word of a line: past what it takes for blanks (the control
// characters, the space and every byte from 0x80 up) and past its comments; npos when nothing else is there.
// A line of bytes the fuzzer made often starts with some, and it still runs its command.
inline size_t CommandStart(const std::string& line)
{
    size_t at = 0;
    for (;;)
    {
        while (at < line.size() && static_cast<signed char>(line[at]) <= 32)
            ++at;
        if (line.compare(at, 2, "//") == 0)
            return std::string::npos;
        if (line.compare(at, 2, "/*") == 0)
        {
            const size_t close = line.find("*/", at + 2);
            if (close == std::string::npos)
                return std::string::npos;
            at = close + 2;
            continue;
        }
        return at < line.size() ? at : std::string::npos;
    }
}

// The first name of a line as the console's reader takes it (letters, digits and the separators of a
// class), in lower case; empty when the line holds no command. end is where the name ends in the line.
// A line that opens with a separator calls the default class, as "exec::rm" does: the reader takes "." as
// it takes "::" (".." and "..." are names of their own), with blanks before the name, so ".rm" and ". rm"
// are given as "::rm".
inline std::string CommandName(const std::string& line, size_t* end = nullptr)
{
    const size_t start = CommandStart(line);
    size_t at = start == std::string::npos ? line.size() : start;
    const bool scope = line.compare(at, 2, "::") == 0;
    const bool dot = !scope && at < line.size() && line[at] == '.' && line.compare(at, 2, "..") != 0;
    if (scope || dot)
    {
        at += scope ? 2 : 1;
        while (at < line.size() && static_cast<signed char>(line[at]) <= 32)
            ++at;
    }
    const size_t first = at;
    while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) != 0 || line[at] == '_' ||
                                line[at] == ':' || line[at] == '.'))
        ++at;
    if (end != nullptr)
        *end = at;
    std::string name = LowerCase(line.substr(first, at - first));
    return scope || dot ? "::" + name : name;
}

// The command a line calls, without the default class ("exec::map" is "map").
inline std::string CommandWord(const std::string& line)
{
    std::string word = CommandName(line);
    for (const char* prefix : {"exec::", "exec.", "::"})
    {
        if (word.rfind(prefix, 0) == 0)
            word.erase(0, std::char_traits<char>::length(prefix));
    }
    return word;
}

// Whether a line that ran only looked at the objects or moved the console's current object: it starts
// nothing that the frames after it would carry out. An object's "log" writes what it is into the log, and
// "GetChildCount" answers, as a listing does.
inline bool OnlyLooks(const std::string& line)
{
    const std::string word = CommandWord(line);
    for (const char* looking : {"ls", "listp", "getallp", "getp", "help", "getgamespeed", "achievlog", "cd",
                                "cdi", "cdm", "mem", "crashgame", "log", "getchildcount"})
    {
        if (word == looking)
            return true;
    }
    return false;
}

// Whether a line that ran left what it ran on as it was, or changed only what the scope and the target put
// back: a listing, a query, help or a move of the current object; a command of another class (sound, rtti,
// renderer); the game speed, the language, the debug switches, going to the background and back, a save
// request, exit. Any other line that ran (setp, rm, a function of the current object, a switch) may have
// changed the objects.
inline bool LeavesTheObjects(const std::string& line)
{
    if (CommandStart(line) == std::string::npos)
        return true;
    size_t end = 0;
    const std::string name = CommandName(line, &end);
    // The sound and music managers' own commands ("audio loaddata") touch no object.
    if ((name == "audio" || name == "music") && end < line.size() && line[end] == ' ')
        return true;
    const std::string word = CommandWord(line);
    if (word.find("::") != std::string::npos || word.find('.') != std::string::npos)
        return true;
    for (const char* kept : {"ls",       "listp",        "getallp",   "getp",
                             "help",     "getgamespeed", "achievlog", "cd",
                             "cdi",      "cdm",          "mem",       "setgamespeed",
                             "language", "debug",        "helpers",   "sleepandresume",
                             "savegame", "exit",         "crashgame", "genscrns",
                             "log",      "getchildcount"})
    {
        if (word == kept)
            return true;
    }
    return false;
}
} // namespace Tovra::Fuzz

#pragma once
// Turns one line of console text into a call of a reflected function: "cd Scene", "rtti.logcreated",
// "sound::mute 3". A line without a class goes to the class "exec"; the current console object's own
// functions are tried before the static ones unless the class was written out.

#include <map>
#include <memory>
#include <string>

namespace Tovra
{
class CClassTypeInfo;
class CProject;

class CRttiCmdLine
{
public:
    // True when a function was called successfully. Every failure but an empty or incomplete line is logged.
    static bool ExecuteCommand(const char* line, const std::shared_ptr<CProject>& project);
    // The punctuation the last line's argument list stopped at ("." of an unquoted file name), empty when the
    // line was read to its end. A command taking a name refuses a cut one instead of using what is left.
    static const std::string& GetArgumentCut();
    // The class a command names: by class name (and the registry's replaced names), else by console alias.
    static std::shared_ptr<CClassTypeInfo> FindCommandClass(const std::string& text);
};

// The project the last command line was run for; never kept alive by the console.
std::shared_ptr<CProject> GetConsoleProject();
void SetConsoleProject(const std::shared_ptr<CProject>& project);

// Fills map from "aliasmap.txt" (entries "old = new"; at most 1 MiB; problems are silent). The file is read
// again only when its size or time stamp changed since the last read.
void LoadAliasMap(std::map<std::string, std::string>& map);
// Parses the alias entries of a text into map; stops at the first entry without its equals sign.
void ParseAliasMap(const char* text, std::map<std::string, std::string>& map);
// How many times the alias file was actually read from disk (for diagnostics and tests).
unsigned GetAliasMapReadCount();
} // namespace Tovra

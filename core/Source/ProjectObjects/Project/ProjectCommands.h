#pragma once
// The game's console commands, global ones reached without a class ("cd Scene", "setp Visible 0", "map
// lake"): navigation through the console project's active hierarchy, the current object's properties, and
// the game and diagnostic commands. The engine root registers them when it starts the game and takes them
// back when it stops; `help` lists them in the order CmdExec.cpp gives the class "exec".

#include <functional>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CConsoleCommands;
class CHierarchyObject;
class CRttiClass;
class IProperty;

// The console's current object, stored by identifier so that a deleted object simply stops being found.
void SetConsoleCurrentObject(const std::shared_ptr<CRttiClass>& object);
void ClearConsoleCurrentObject();
std::shared_ptr<CHierarchyObject> GetConsoleCurrentObject();

// How "genscrns" starts the screenshot tour; without a starter the command only logs.
void SetScreenshotTourStarter(std::function<void(const std::string&)> starter);

class CProjectCommands
{
public:
    // Adds the commands to the class "exec".
    static void RegisterCommands(CConsoleCommands& commands);

    static std::shared_ptr<CHierarchyObject> GetObject(const char* command, const char* text);
    static std::shared_ptr<CHierarchyObject> GetObject(const char* command, int index);
    static std::shared_ptr<IProperty> GetObjectProperty(const char* command, const char* name,
                                                        const char* groupPath);
    static void DoLS(const std::shared_ptr<CHierarchyObject>& object, int level, int maximumLevel);

    // Navigation.
    static void cd(const char* name);
    static void cdm();
    static void cdm(const vec2& position);
    static void cdi(int index);
    static void ls();
    static void ls(int levels);
    static void rm();
    static void rm(const char* name);
    static void rmi(int index);
    // Properties.
    static void listp();
    static void getallp();
    static void getp(const char* name);
    static void getp(const char* groupPath, const char* name);
    static void setp(const char* name, const char* value);
    static void setp(const char* groupPath, const char* name, const char* value);
    // Game and diagnostics.
    static void savegame();
    static void map(const char* cheat);
    static void language(const char* code);
    static void mem();
    static void debug();
    static void helpers();
    static void exit();
    static void achievlog();
    static void crashgame();
    static void sleepandresume();
    static void savehierarchy();
    static void savehierarchy(const char* fileName);
    static void setgamespeed(float multiplier);
    static void getgamespeed();
    static void genscrns(const char* scriptFile);
};
} // namespace Tovra

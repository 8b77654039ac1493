#pragma once
// The in-game console's command classes. Every command is a static reflected function carrying the console
// flag; CRttiCmdLine finds it by class and name. "exec" holds the global commands; the three group classes
// are reached by their console aliases "rtti", "sound" and "renderer".
//
// Adding a command: declare a static function below, then append one line to the class's RegisterCommands
// in CmdExec.cpp, in the place where it should appear in "help":
//     AddCommand(type, "name", &exec::name) | FunctionHelp("what it does");
// Overloads share the name; the command line picks the one whose parameter count fits the line best.

#include <functional>
#include <memory>
#include <string>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
class CFunctionDef;
class CHierarchyObject;
class IProperty;
struct SAchievementEvent;

// The console's current object, stored by identifier so that a deleted object simply stops being found.
void SetConsoleCurrentObject(const std::shared_ptr<CRttiClass>& object);
void ClearConsoleCurrentObject();
std::shared_ptr<CHierarchyObject> GetConsoleCurrentObject();

// How "genscrns" starts the screenshot tour; without a starter the command only logs.
void SetScreenshotTourStarter(std::function<void(const std::string&)> starter);

class exec : public CRttiClass
{
    TV_RTTI_CLASS(exec, CRttiClass)

public:
    static std::string DescribeFunction(const CFunctionDef& function);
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
    static void help();
    static void help(const char* className);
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

class CRTTISystemExec : public CRttiClass
{
    TV_RTTI_CLASS(CRTTISystemExec, CRttiClass)

public:
    static void logcreated();
    static void loginstances();
};

class CRendererExec : public CRttiClass
{
    TV_RTTI_CLASS(CRendererExec, CRttiClass)

public:
    static void Switch(const std::string& name);
    static void reset();
    static void setgldebuglevel(unsigned int level);
    static void vsync();
    static void logtextures();
    static void forcevbcommitmode(bool on);
    static void forceibcommitmode(bool on);
};
} // namespace Tovra

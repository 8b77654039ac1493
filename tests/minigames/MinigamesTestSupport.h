#pragma once
// Shared pieces of the minigame tests: the game's services for the whole program, a hierarchy to build in,
// a cursor that writes down every request it gets, a renderer that keeps the debug lines it is given, an
// environment that answers the debug mode and the device's drag offset, and a fresh input service over a
// manual source for gestures driven the way the player makes them.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "tests/support/CursorDouble.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/SilentSoundManager.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra
{
class CHierarchy;
class CHUD;
class CProject;
class CProject_GameContent;
class IAchievementSink;
class IEventReporter;
class IFeaturePack;
class CManualInputSource;
class IHierarchyInput;
class IInput;
class ILowLevelInput;
} // namespace Tovra

namespace Tovra::Test
{
struct SMinigameHierarchy : SHierarchyHolder
{
    using SHierarchyHolder::SHierarchyHolder;
    SMinigameHierarchy() : SHierarchyHolder(std::string()) {}

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
};

// Each request as a line: "cursor 6 Use" (a type by its name), "cursor 6 -" (the level cleared), "image 8 name",
// "hide 8", "show 8", "remove 8".
class CJournalCursor final : public CCursorDouble
{
public:
    void SetCursorVisible(int32_t layer, bool visible) override;
    void RemoveCursor(int32_t layer) override;
    bool SetCursor(int32_t layer, const std::string& name, const vec2&, const vec2&, float) override;
    bool SetCursor(int32_t layer, const std::string& name, const vec2&) override;
    bool SetCursor(int32_t layer, const std::string& name) override;
    bool SetCursor(int32_t layer, int32_t cursorType) override;

    // The lines since the last call, and the journal emptied.
    std::vector<std::string> Take();

    std::vector<std::string> m_Lines;
};

// A journal cursor installed as the cursor service while the scope lives.
struct SJournalCursorScope
{
    SJournalCursorScope();
    ~SJournalCursorScope();
    SJournalCursorScope(const SJournalCursorScope&) = delete;
    SJournalCursorScope& operator=(const SJournalCursorScope&) = delete;
    CJournalCursor* operator->() const { return m_Cursor.get(); }

    std::shared_ptr<CJournalCursor> m_Cursor;
    std::shared_ptr<ICursor> m_Previous;
};

struct SDebugLine
{
    vec2 from;
    vec2 to;
    color value;
};

// Keeps the debug lines; nothing else of it is used.
class CLineRenderer final : public CGfxRenderer
{
public:
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override
    {
        m_Lines.push_back({from, to, value});
    }
    std::vector<SDebugLine> m_Lines;
};

// Answers the debug mode and the device's drag offset as the test sets them; the rest as no root would.
class CMinigameEnvironment final : public CQuietSceneEnvironment
{
public:
    bool IsDebugFlagSet(uint32_t mask) override { return (m_DebugFlags & mask) == mask; }
    vec2 GetDragOffset() override { return m_DragOffset; }

    uint32_t m_DebugFlags = 0;
    vec2 m_DragOffset;
};

// ---- The minigame's world as a test hears it: one journal, in order, of what reached content and the services.
// Lines: "trigger Minigame started", "actions OnStart", "sound Minigame_Finishing", "mechanics <name>",
// "achievement Enter", "achievement Finish+512", "analytics ce_minigamecomplete skip", "started <path>",
// "finished <path>", "skipped <path>" (the analytics notices), "reporter startmg <path>",
// "reporter finishmg <path> <time>", "reporter skipmg <path> <time>".
std::vector<std::string>& MinigameJournal();
// The journal's lines that begin with the prefix, in order.
std::vector<std::string> JournalLines(const std::string& prefix);

// A sound manager that writes "play <name>" into the journal for every sound played by name and keeps the
// copies it played, as a manager keeps its playing ones; the scope installs one and puts the previous back.
class CJournalSoundManager final : public CSilentSoundManager
{
public:
    std::shared_ptr<CSoundInstance> Play(const std::string& name, bool) override;
    std::vector<std::shared_ptr<CSoundInstance>> m_Playing;
};

struct SJournalSoundScope
{
    SJournalSoundScope();
    ~SJournalSoundScope();
    SJournalSoundScope(const SJournalSoundScope&) = delete;
    SJournalSoundScope& operator=(const SJournalSoundScope&) = delete;
    CJournalSoundManager* operator->() const { return m_Sounds.get(); }

    std::shared_ptr<CJournalSoundManager> m_Sounds = std::make_shared<CJournalSoundManager>();
    std::shared_ptr<ISoundManager> m_Previous;
};

// An event reporter that writes the minigame records into the journal.
std::shared_ptr<IEventReporter> MakeJournalReporter();

// A project that tells the journal of the sounds it plays and the achievement events it is given.
class CJournalProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string& name) override;
    void RegisterMechanicsSound(const std::string& name) override;
    std::shared_ptr<IAchievementSink> GetAchievements() const override { return m_Achievements; }

    std::shared_ptr<IAchievementSink> m_Achievements;
};

// A hierarchy with the journal project, the journal's analytics and event reporter installed, and helpers
// that hear a minigame's triggers and action lists into the journal. The journal starts empty.
struct SMinigameWorld : SMinigameHierarchy
{
    SMinigameWorld();
    ~SMinigameWorld();
    // The four triggers and the named action lists of the object go to the journal.
    void Hear(const std::shared_ptr<CHierarchyObject>& minigame,
              const std::vector<std::string>& lists = {"OnStart", "OnPaused", "OnSkipped", "OnFinished",
                                                       "OnShowHint"});
    // Only the named action lists of the object go to the journal ("actions <list>").
    void HearLists(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& lists);
    // A HUD in this hierarchy, registered as the one HUD.
    std::shared_ptr<CHUD> MakeHUD();

    std::shared_ptr<CJournalProject> m_Project = std::make_shared<CJournalProject>();
    std::shared_ptr<IFeaturePack> m_PreviousFeaturePack;
    std::shared_ptr<IEventReporter> m_PreviousReporter;
};

// ---- A game saved and loaded: the hierarchy's saved text, as a saved game holds it, and a new world that
// loaded it (its objects found with FindObjectNamed; the minigame then needs EnterLocation or LaunchGame).
std::string SavedText(SMinigameHierarchy& h);
// One field of an object as hierarchy XML writes it: <PROPERTY NAME="name">value</PROPERTY>.
std::string XmlProperty(const std::string& name, const std::string& value);
std::unique_ptr<SMinigameWorld> LoadedWorld(const std::string& text);

// A real project over the test's hierarchy, for what only a project answers: which hierarchy the player is
// in, its game time, its save request and its dialog event.
struct SProjectWorld
{
    SProjectWorld();
    ~SProjectWorld();
    SProjectWorld(const SProjectWorld&) = delete;
    SProjectWorld& operator=(const SProjectWorld&) = delete;

    SMinigameHierarchy h;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
};

// ---- Gestures handed to a piece directly, without the router.
// A drag record over the widget and at its absolute position; over nothing without one.
SDragGestureEventInfo DragRecordOver(const std::shared_ptr<CWidget>& over);
// A drag of the piece by each vertical step in turn, as the strips are dragged: the first update only arms the
// drag, and the piece is expected to draw the drag in the default drag layer.
void DragVertically(CWidget& piece, std::initializer_list<float> steps, bool release = true);

// A fresh input service over a manual source, the hierarchy's hit test and a clock the test moves, so that a
// press, moves and a release become the router's drags and grabs.
struct SGestureRig
{
    explicit SGestureRig(SMinigameHierarchy& hierarchy);
    ~SGestureRig();
    SGestureRig(const SGestureRig&) = delete;
    SGestureRig& operator=(const SGestureRig&) = delete;

    ILowLevelInput& Events() const;
    void Frame();
    // Advances the clock by that many milliseconds.
    void Wait(uint32_t ms);
    // Press at from, move in steps to to (a frame each), release there.
    void Drag(const vec2& from, const vec2& to, int steps = 4);
    void Press(const vec2& point);
    void MoveTo(const vec2& point);
    void Release(const vec2& point);

    SMinigameHierarchy& m_Hierarchy;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_Scope;
    std::optional<CSceneServiceScope<std::shared_ptr<IInput>>> m_InputScope;
};
} // namespace Tovra::Test

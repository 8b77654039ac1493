/*
 * Gives the game-object tests a started engine with known pictures, small maps to load and two
 * ways to watch events. A log probe starts a timer whose "OnStart" writes the event's name to the
 * log, and FiredEvents reads the names back in order. A counting action instead adds to a tally
 * shared by the whole program, so a test resets it before it counts. After a binary load the probe
 * timers are new objects, and ReconnectProbes wires them by name.
 */
#include "tests/gameobjects/GameObjectsTestSupport.h"

#include <map>

#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/GameObjects/Actions/CTimerActions.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Porting/WallpaperGenerator.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
WallpaperGenerator::Picture FilledPicture(int32_t width, int32_t height, uint8_t grey)
{
    auto picture = std::make_shared<SImageData>();
    picture->width = width;
    picture->height = height;
    picture->bpp = 3;
    // Three bytes a pixel with no row padding: 40 by 30 gives 3600 bytes, all of the same grey.
    picture->size = width * height * 3;
    picture->format = "RGB";
    picture->pixels.assign(static_cast<size_t>(picture->size), grey);
    return picture;
}

// The file system indexes the content folder at start-up, so the pictures are there before it starts.
void WriteElementPictures(const std::filesystem::path& content)
{
    WallpaperGenerator::WriteJpeg(FilledPicture(40, 30, 90), (content / "chest_closed.jpg").string());
    WallpaperGenerator::WriteJpeg(FilledPicture(48, 36, 200), (content / "chest_open.jpg").string());
}

// Initialised with the program's other globals, so the environment is registered before any test
// body runs.
const auto* const g_GameObjectsEnvironment =
    AddGameEnvironment({.m_PrepareContent = &WriteElementPictures, .m_FreshContent = true});
const std::string kProbePrefix = "Log for object '";

std::map<std::string, int>& Firings()
{
    // Built on first use, so it does not depend on the order in which globals are initialised.
    static std::map<std::string, int> firings;
    return firings;
}
} // namespace

// Counts "<its event>" each time it fires.
class CCountingAction : public CActionLogic
{
    TV_RTTI_CLASS(CCountingAction, CActionLogic)

protected:
    bool DoFireAction() override
    {
        // The key is the event being fired, not the action's name: "First" and "Second" held in an
        // "OnEnter" list both count under "OnEnter".
        ++Firings()[GetCurrentFiringEvent()];
        return true;
    }
};
TV_RTTI_IMPLEMENT(CCountingAction, 0)
bool CCountingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

SGameHierarchy::SGameHierarchy(bool editor) : SHierarchyHolder(editor)
{
    m_Hierarchy->SetProject(m_Project);
}

void SGameHierarchy::ProbeEvent(const std::shared_ptr<CHierarchyObject>& owner, const std::string& event)
{
    auto timer = Make<CTimer>(event);
    auto start = Make<CStartTimerAction>(event + "_Probe", owner);
    // The action finds its timer by GUID, written as text through the field as an editor would.
    EditFieldText(*start, "Target Timer", GuidToString(timer->GetGuid()));
    EXPECT_TRUE(timer->ConnectUniqueTriggerTo("OnStart", timer.get(), "log"));
    m_Probes.push_back(event);
}

void SGameHierarchy::ReconnectProbes()
{
    for (const std::string& probe : m_Probes)
    {
        auto timer = FindObjectNamed<CTimer>(*m_Hierarchy, probe);
        // A failed ASSERT leaves only this function; the calling test runs on.
        ASSERT_NE(timer, nullptr) << probe;
        timer->ConnectUniqueTriggerTo("OnStart", timer.get(), "log", false);
    }
}

std::string Prop(const std::string& name, const std::string& value)
{
    // The value goes in unescaped, so it must already be valid XML text.
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

std::string Obj(const std::string& name, const std::string& className, const std::string& properties,
                const std::string& children)
{
    // Shared by all calls, so each object built here gets its own GUID, the first ending in 101.
    static int number = 100;
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"4321:37:0:0:0:0:0:0:0:0:" +
           std::to_string(++number) + "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
}

void LoadMap(SGameHierarchy& h, const std::string& objects, bool inScene)
{
    const std::string body = inScene ? Obj("Scene", "CBaseScene2D", "", objects) : objects;
    h->LoadHierarchyFromNode(ParseXmlText("<HIERARCHY>" + Obj("Root", "CHierarchyRoot", "", body) + "</HIERARCHY>"),
                             true, nullptr);
    h->LoadResources();
}

std::vector<std::string> FiredEvents(const CCapturedLog& log)
{
    std::vector<std::string> events;
    for (const std::string& line : log.Lines())
    {
        const size_t at = line.find(kProbePrefix);
        if (at == std::string::npos)
            continue;
        const size_t begin = at + kProbePrefix.size();
        // In "Log for object 'OnEnter':" the name starts at 16 and the closing quote is at 23, so
        // seven characters are taken.
        const size_t end = line.find('\'', begin);
        events.push_back(line.substr(begin, end - begin));
    }
    return events;
}

void AddCountingAction(SGameHierarchy& h, const std::shared_ptr<CHierarchyObject>& owner, const std::string& event)
{
    h.Make<CCountingAction>(event + "_Count", owner);
}

int CountedFirings(const std::string& event)
{
    // An event that never fired gets a new entry of 0 here.
    return Firings()[event];
}

void ResetCountedFirings()
{
    Firings().clear();
}

std::string CursorAt(int32_t level)
{
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    return cursor ? cursor->GetCursor(level).name : "<no cursor service>";
}
} // namespace Tovra::Test

// Members of the neighbouring subsystems that the game objects call: character comments and the font texts
// of the elements, the travel map's showing, hiding and clicks, and its actions; the tutorials' old
// numbered targets and the arrow's three-part texture mapping; the achievements' online-service handles.
#include <gtest/gtest.h>

#include "core/Source/FeaturePack/IAchievementsService.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "tests/support/RecordingFeaturePack.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/UnifiedAchievement.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CPassiveElement.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/GameMap/CMapActions.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialArrow.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A controller with a duration that records every progress it is handed.
class CRecordingControler final : public CProgressControler
{
    TV_RTTI_CLASS(CRecordingControler, CProgressControler)

public:
    // Read from the field at each call, so a test can change the duration of a controller the map
    // already uses.
    float GetDuration() const override { return m_Duration; }
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>&) override
    {
        // The object handed in is ignored; the order and the number of entries are what the tests
        // check.
        m_Applied.push_back(progress);
    }
    float m_Duration = 0.5f;
    std::vector<float> m_Applied;
};
TV_RTTI_IMPLEMENT(CRecordingControler, 0)
bool CRecordingControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CComment> MakePanel(SGameHierarchy& h, const std::string& name, const std::string& kind,
                                    const std::string& font)
{
    // The label is a child of the panel, but the panel knows it only through the GUID written into
    // "Comment Text Label". Font, label and kind are all set before OnLoad, so the panel is
    // complete when it registers.
    auto panel = h.Make<CComment>(name);
    auto label = h.Make<CLabel>(name + " Text", panel);
    label->SetFontName(font);
    EditFieldText(*panel, "Comment Text Label", GuidToString(label->GetGuid()));
    EditFieldText(*panel, "Comment Type", kind);
    // A panel joins the registry as it loads.
    panel->OnLoad();
    return panel;
}
} // namespace

TEST(Neighbours, TheNeighbouringClassesCreateByName)
{
    SGameHierarchy h;
    for (const char* name :
         {"CComment", "CHUD", "CTutorialObject", "CTutorialStartObject", "CGestureTutorialObject",
          "CLocationSwitcherTutorialObject", "CTutorialArrow", "CItemObject", "CItemBox", "CInventory", "CAchievement",
          "CAnimationControllerState", "CGameMapLocation", "CGameMapMacroLocation", "CLockMapElementsAction",
          "CMarkAsVisitedAction", "CRefreshMapAction", "CControlMapAction", "CForceCurrentMapLocationAction",
          "CCurrentLocationNotifier", "CGameMap", "CZoomAmbientSound", "CMechanicsSound"})
    {
        // The class is picked by its name as text, the way map content names it, so a class that
        // is not registered fails here. The object's own name is the class name with "1" added,
        // and the type name is compared to show that the right class was made.
        std::shared_ptr<CHierarchyObject> object = h->CreateObject(std::string(name) + "1", name, nullptr);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->GetTypeInfo()->GetName(), name);
    }
}

TEST(CommentNeighbours, APanelOfTheAskedKindShowsTheTextUntilItsTimeRunsOut)
{
    SGameHierarchy h;
    EXPECT_FALSE(CComment::InvokeComment("Minor", "Default", "TXT_HELLO", 2.0f, h.m_Hierarchy, false, false))
        << "no panel yet";
    // Two panels of different kinds are registered, so a call that ignored the kind could show the
    // wrong one or return the wrong font.
    auto expert = MakePanel(h, "Expert", "Expert", "ExpertFont");
    auto minor = MakePanel(h, "Minor", "Minor", "MinorFont");
    // Hidden by hand first, so the later IsVisibleLocal check proves that the call itself brings
    // the panel back.
    minor->Hide();
    CCapturedLog log;
    // An empty text counts as success but must not open the panel, unlike the call above, which
    // fails for want of a panel.
    EXPECT_TRUE(CComment::InvokeMinorComment("", 2.0f, h.m_Hierarchy, false, false)) << "nothing to say";
    EXPECT_FALSE(minor->IsShown());
    EXPECT_TRUE(CComment::InvokeMinorComment("TXT_HELLO", 0.5f, h.m_Hierarchy, false, false));
    EXPECT_TRUE(minor->IsShown());
    EXPECT_TRUE(minor->IsVisibleLocal());
    EXPECT_FALSE(expert->IsShown()) << "only the asked kind";
    // The panel was given 0.5 seconds. After this step 0.3 have passed and it stays; after the
    // next it is 0.6 and it goes.
    minor->Update(0.3f);
    EXPECT_TRUE(minor->IsShown());
    minor->Update(0.3f);
    EXPECT_FALSE(minor->IsShown()) << "its half second is over";
    EXPECT_TRUE(log.Lines().empty()) << "comments say nothing in the log";

    std::string font;
    EXPECT_TRUE(CComment::GetCommentFont("Minor", "Default", font));
    EXPECT_EQ(font, "MinorFont");
    EXPECT_FALSE(CComment::GetCommentFont("minor", "Default", font)) << "kinds compare exactly";
}

TEST(CommentNeighbours, ElementsGatherTheCommentAndCursorContextFontsOrSayWhichIsMissing)
{
    SGameHierarchy h;
    // The active element asks for both the comment font and the cursor context font, the passive
    // one only for the latter. That is why the two are checked with different expected lists
    // below.
    auto door = h.Make<CActiveElement>("Door");
    auto painting = h.Make<CPassiveElement>("Painting");
    {
        // No comment panel, no HUD: the active element misses the comment font; without a HUD the cursor
        // context is not asked for.
        CCapturedLog log;
        std::vector<std::pair<std::string, std::string>> texts;
        door->GatherFontTexts(texts);
        painting->GatherFontTexts(texts);
        EXPECT_EQ(log.Count("[GatherFontTexts] Unable to get font name for ActiveElementHint from CComment in "), 1);
        EXPECT_EQ(log.Count("[GatherFontTexts] Unable to get font name for CursorContext"), 0);
        EXPECT_TRUE(texts.empty());
    }
    // With a HUD present but no label linked to it, the cursor context font is now asked for and
    // reported missing. Only the painting is asked, so no comment font message mixes in.
    auto hud = h.Make<CHUD>("HUD");
    hud->OnLoad();
    {
        CCapturedLog log;
        std::vector<std::pair<std::string, std::string>> texts;
        painting->GatherFontTexts(texts);
        EXPECT_EQ(log.Count("[GatherFontTexts] Unable to get font name for CursorContext from HUD in "), 1);
    }
    MakePanel(h, "Minor", "Minor", "MinorFont");
    auto context = h.Make<CLabel>("Context", hud);
    context->SetFontName("ContextFont");
    EditFieldText(*hud, "Cursor context label", GuidToString(context->GetGuid()));
    // A new capture starts once both fonts can be found, so the count of 0 at the end covers just
    // the two successful calls.
    CCapturedLog log;
    std::vector<std::pair<std::string, std::string>> texts;
    door->GatherFontTexts(texts);
    // Each pair is the font first, then the text it is used for. The comparison is exact, so the
    // order counts too: both comment texts come before the cursor context.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"MinorFont", "GPAction Hint"}, {"MinorFont", "Hint text on switcher"}, {"ContextFont", "Cursor Context"}};
    EXPECT_EQ(texts, expected);
    texts.clear();
    painting->GatherFontTexts(texts);
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, std::string>>{{"ContextFont", "Cursor Context"}}));
    EXPECT_EQ(log.Count("[GatherFontTexts]"), 0);
}

TEST(GameMapNeighbours, ShowingRunsTheControllerToItsEndAndHidingAHiddenMapDoesNothing)
{
    SGameHierarchy h;
    auto map = h.Make<CGameMap>("Map");
    auto controller = h.Make<CRecordingControler>("Controller");
    // The map drives the controller through this GUID link. Without it there would be no recorded
    // progress to compare.
    EditFieldText(*map, "Progress Controler", GuidToString(controller->GetGuid()));
    auto hints = h.Make<CHintSystem>("Hints");
    hints->OnLoad();
    ResetCountedFirings();
    for (const char* event : {"Show Start Action", "Show End Action", "Hide Start Action", "Hide End Action"})
        AddCountingAction(h, map, event);

    // A new map starts hidden, so this call must not fire even the start event.
    map->HideMap(false);
    EXPECT_EQ(CountedFirings("Hide Start Action"), 0) << "already hidden";
    map->ShowMap(false);
    EXPECT_TRUE(map->IsMapVisible());
    EXPECT_EQ(CountedFirings("Show Start Action"), 1);
    EXPECT_EQ(CountedFirings("Show End Action"), 0);
    EXPECT_TRUE(hints->IsTracked(map));
    // Five steps of 0.1 seconds cover the controller's 0.5 seconds exactly, so the end event is
    // due on the last step and not before.
    for (int frame = 0; frame < 5; ++frame)
        map->Update(0.1f);
    EXPECT_EQ(CountedFirings("Show End Action"), 1);
    ASSERT_EQ(controller->m_Applied.size(), 5u);
    // Strictly greater at each step: a repeated or backward value fails, while the exact curve
    // between the ends is left open.
    for (size_t i = 1; i < controller->m_Applied.size(); ++i)
        EXPECT_GT(controller->m_Applied[i], controller->m_Applied[i - 1]);
    EXPECT_FLOAT_EQ(controller->m_Applied.back(), 1.0f);
    // Once the end is reached a further update hands the controller nothing, so the count stays at
    // five.
    map->Update(0.1f);
    EXPECT_EQ(controller->m_Applied.size(), 5u) << "nothing while it stands still";

    // Fast-forwarding a hide ends it at once, with its end event once.
    map->HideMap(false);
    // One step of 0.1 out of 0.5 seconds leaves the hide unfinished, so FastForward has something
    // left to complete.
    map->Update(0.1f);
    float remaining = 0.0f;
    EXPECT_TRUE(map->IsAnimating(remaining));
    map->FastForward();
    EXPECT_FALSE(map->IsAnimating(remaining));
    EXPECT_FLOAT_EQ(map->GetShowProgress(), 0.0f);
    // Skipping ahead still hands the controller the final value. Otherwise whatever it drives
    // would stay at the half-hidden position.
    EXPECT_FLOAT_EQ(controller->m_Applied.back(), 0.0f);
    EXPECT_EQ(CountedFirings("Hide End Action"), 1);
    EXPECT_FALSE(hints->IsTracked(map));

    // A controller without a duration changes the map at once.
    controller->m_Duration = 0.0f;
    map->ShowMap(false);
    // The count goes from 1 to 2 with no Update in between, so both the end event and the final
    // progress come from inside ShowMap.
    EXPECT_EQ(CountedFirings("Show End Action"), 2);
    EXPECT_FLOAT_EQ(controller->m_Applied.back(), 1.0f);
}

TEST(GameMapNeighbours, TheControlActionShowsHidesAndToggles)
{
    struct SCase
    {
        const char* control;
        bool visibleBefore;
        bool visibleAfter;
    };
    // Control "0" shows, "1" hides and "2" toggles. Each is tried from both states, so showing a
    // visible map and hiding a hidden one are seen to change nothing.
    const SCase cases[] = {{"0", false, true}, {"0", true, true},  {"1", true, false},
                           {"1", false, false}, {"2", true, false}, {"2", false, true}};
    for (const SCase& c : cases)
    {
        SGameHierarchy h;
        auto map = h.Make<CGameMap>("Map");
        if (c.visibleBefore)
            map->ShowMap(true);
        // The action is not told which map to use; it finds the one in its hierarchy. Each case
        // builds its own hierarchy, so there is a single map to find.
        auto action = h.Make<CControlMapAction>("Control");
        EditFieldText(*action, "Control Type", c.control);
        EXPECT_TRUE(action->FireAction());
        EXPECT_EQ(map->IsMapVisible(), c.visibleAfter) << c.control << " " << c.visibleBefore;
    }
    SGameHierarchy empty;
    EXPECT_TRUE(empty.Make<CControlMapAction>("Control")->FireAction()) << "no map: nothing, still true";
}

TEST(GameMapNeighbours, ActionsLockMarkAndMakeCurrentOnlyTheLocationsTheyName)
{
    SGameHierarchy h;
    auto map = h.Make<CGameMap>("Map");
    auto harbour = h.Make<CGameMapLocation>("Harbour", map);
    auto hall = h.Make<CGameMapLocation>("Hall", map);
    auto town = h.Make<CGameMapMacroLocation>("Town", map);
    // Hidden on purpose: marking the place as visited must also make it visible again, which is
    // checked after the mark action.
    harbour->Hide();
    auto lock = h.Make<CLockMapElementsAction>("Lock");
    auto mark = h.Make<CMarkAsVisitedAction>("Mark");
    for (auto& action : std::vector<std::shared_ptr<CHierarchyObject>>{lock, mark})
    {
        std::shared_ptr<IProperty> targets = action->FindProperty("Targets", "");
        ASSERT_TRUE(targets);
        uint32_t index = 0;
        // Three kinds of target go in: a location, a macro-location and a GUID that belongs to no
        // object. The last must be passed over without making the action fail.
        for (const NILO_GUID& id : {harbour->GetGuid(), town->GetGuid(), NewNiloGuid()})
            EXPECT_TRUE(targets->InsertElementId(index++, id));
    }
    EXPECT_TRUE(lock->FireAction());
    EXPECT_TRUE(harbour->IsLocked());
    EXPECT_FALSE(hall->IsLocked()) << "not named";
    EXPECT_FALSE(town->IsLocked()) << "a macro-location follows its members";
    // The same action with "Lock" off releases the places it names, so one class serves both
    // directions.
    EditFieldText(*lock, "Lock", "0");
    EXPECT_TRUE(lock->FireAction());
    EXPECT_FALSE(harbour->IsLocked());

    EXPECT_TRUE(mark->FireAction());
    // One action sets all three flags. A click needs all of them, so marking a place as visited is
    // enough to open it to the player.
    EXPECT_TRUE(harbour->IsVisited() && harbour->IsReachable() && harbour->IsRevealed());
    EXPECT_TRUE(harbour->IsVisibleLocal());
    EXPECT_FALSE(town->IsVisited());

    auto force = h.Make<CForceCurrentMapLocationAction>("Force");
    EXPECT_TRUE(force->FireAction()) << "no location: nothing, still true";
    EditFieldText(*force, "Location", GuidToString(hall->GetGuid()));
    EXPECT_TRUE(force->FireAction());
    // Naming the place is enough: the action reaches the map that holds it and changes the current
    // location there.
    EXPECT_EQ(map->GetCurrentLocation(), hall);
}

TEST(GameMapNeighbours, OnlyAReachableVisitedPlaceThatIsNotTheCurrentOneReachesTheMap)
{
    SGameHierarchy h;
    auto map = h.Make<CGameMap>("Map");
    EditFieldText(*map, "Map Click Action Type", "1");
    auto harbour = h.Make<CGameMapLocation>("Harbour", map);
    auto hall = h.Make<CGameMapLocation>("Hall", map);
    ResetCountedFirings();
    AddCountingAction(h, harbour, "OnLocationClickedEx");
    AddCountingAction(h, harbour, "OnLocationClicked");
    // The current place counts under the same event name as the harbour, so a click wrongly
    // accepted on either of them shows up in the one tally.
    AddCountingAction(h, hall, "OnLocationClickedEx");
    map->SetCurrentLocation(hall);
    EXPECT_EQ(map->GetCurrentLocation(), hall);
    EXPECT_TRUE(hall->IsYouAreHere());
    // Only a place drawn on the map (revealed) takes clicks.
    for (auto& place : {harbour, hall})
    {
        place->SetReachable(true);
        place->SetVisited(true);
        place->SetRevealed(true);
    }

    CCapturedLog log;
    // From here each refused click breaks one condition while the others hold, and the tally must
    // stay at 0. The later count of 1 therefore belongs to the last click alone.
    harbour->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CountedFirings("OnLocationClickedEx"), 0) << "the map is hidden";
    map->ShowMap(true);
    hall->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CountedFirings("OnLocationClickedEx"), 0) << "the player is there";
    harbour->SetVisited(false);
    harbour->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CountedFirings("OnLocationClickedEx"), 0) << "not visited";
    // Put back before the right click, so that only the button can be the reason for the refusal.
    harbour->SetVisited(true);
    harbour->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_EQ(CountedFirings("OnLocationClickedEx"), 0) << "a right click is no click on a place";
    harbour->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CountedFirings("OnLocationClickedEx"), 1);
    EXPECT_EQ(CountedFirings("OnLocationClicked"), 1);
    // The capture has run since before the first click, so a single line also shows that none of
    // the refused clicks was logged.
    EXPECT_EQ(log.Count("Location clicked !"), 1);

    map->SetCurrentLocation(harbour);
    // The mark moves with the current location: the old place must lose it, or two places would
    // both claim the player.
    EXPECT_FALSE(hall->IsYouAreHere());
    EXPECT_TRUE(harbour->IsYouAreHere());
}
TEST(TutorialNeighbours, OldNumberedTargetsLoadIntoTheTargetsListAndPopUpsTakeNoClicks)
{
    SGameHierarchy h;
    // These GUIDs are fixed here because the tutorial's properties must name them. Obj numbers its
    // objects itself and does not tell the caller the number.
    const std::string key = "4321:37:0:0:0:0:0:0:0:0:9001";
    const std::string door = "4321:37:0:0:0:0:0:0:0:0:9002";
    LoadMap(h, "<OBJECT NAME=\"Key\" CLASSNAME=\"CPanel\" GUID=\"" + key + "\"><SCHEMA/></OBJECT>" +
                   "<OBJECT NAME=\"Door\" CLASSNAME=\"CPanel\" GUID=\"" + door + "\"><SCHEMA/></OBJECT>" +
                   Obj("Tutorial", "CTutorialObject",
                       Prop("Target3", key) + Prop("Target9", door) + Prop("Old.Target1", door) +
                           Prop("Target1", door)));
    auto tutorial = FindObjectNamed<CTutorialObject>(*h.m_Hierarchy, "Tutorial");
    ASSERT_TRUE(tutorial);
    ASSERT_EQ(tutorial->GetTargetCount(), 2u) << "Target9 and a grouped Target1 are no targets";
    // The list follows the order of the properties in the map, not their numbers: Target3 comes
    // first in the text and lands at index 0, Target1 at index 1. The unused numbers leave no
    // gaps.
    EXPECT_EQ(tutorial->GetTarget(0)->GetName(), "Key");
    EXPECT_EQ(tutorial->GetTarget(1)->GetName(), "Door");
    EXPECT_TRUE(tutorial->IsNoInput()) << "loaded";
    // Loading from a map and creating at run time are separate ways in, and input must be off
    // after both.
    EXPECT_TRUE(h.Make<CTutorialStartObject>("Start")->IsNoInput()) << "created";
    // Indices start at 0 but event names at 1, so index 0 gives "OnClickTarget1" and the eighth
    // target's event is "OnClickTarget8".
    EXPECT_EQ(CTutorialObject::TargetEventName(0), "OnClickTarget1");
    EXPECT_TRUE(CTutorialObject::GetStaticTypeInfo()->FindFieldInGroup("Events", "OnClickTarget8"));
}

TEST(TutorialNeighbours, TheArrowsCapsFollowTheTextureAndTheMiddleStretches)
{
    SGameHierarchy h;
    auto arrow = h.Make<CTutorialArrow>("Arrow");
    arrow->SetWidth(300.0f);
    arrow->SetHeight(40.0f);
    arrow->SetUVs(0.25f, 0.75f); // a 100-wide texture: caps of 25, a middle of 50 drawn 250 wide
    struct SCase
    {
        float x;
        float u;
    };
    // In a cap one pixel is one texel: 12.5 / 100 = 0.125, and on the right 0.75 + (287.5 - 275) /
    // 100 = 0.875. In the middle 250 pixels share half the texture: 0.25 + (150 - 25) / 250 * 0.5
    // = 0.5. The cases at 25 and 275 sit on the seams, where both formulas must agree.
    const SCase cases[] = {{0.0f, 0.0f},   {12.5f, 0.125f}, {25.0f, 0.25f}, {150.0f, 0.5f},
                           {275.0f, 0.75f}, {287.5f, 0.875f}, {300.0f, 1.0f}};
    for (const SCase& c : cases)
        EXPECT_NEAR(arrow->TextureUAt(c.x, 100.0f), c.u, 1e-5f) << c.x;
    EXPECT_FALSE(arrow->IsPointInside(10.0f, 10.0f)) << "no hitmap, no texture: never hit";
    arrow->AddWaverChange(1.0f, 2.0f, 3.0f, CTutorialArrow::kWaveX, 0.5f);
    EXPECT_EQ(arrow->GetWaverChangeCount(), 1u);
    // Both groups have a field called "Active", so it can be told apart only by looking it up
    // together with its group.
    for (const char* group : {"Fader Settings", "Waver Settings"})
        EXPECT_TRUE(CTutorialArrow::GetStaticTypeInfo()->FindFieldInGroup(group, "Active")) << group;
}
namespace
{
// An online service that knows a fixed set of identifiers and counts the handles it takes back.
class CFakeAchievements final : public IAchievementsService, public std::enable_shared_from_this<CFakeAchievements>
{
public:
    class CHandle final : public IAchievement
    {
    public:
        CHandle(std::weak_ptr<CFakeAchievements> service, std::string id) : m_Service(std::move(service)), m_Id(std::move(id)) {}
        // Null once the service is gone: a handle holds it weakly and does not keep it alive.
        std::shared_ptr<IAchievementsService> GetService() const override { return m_Service.lock(); }
        bool IsCompleted() const override { return m_Progress >= 1.0f; }
        void SetProgress(float progress) override { m_Progress = progress; }
        float GetProgress() const override { return m_Progress; }
        std::weak_ptr<CFakeAchievements> m_Service;
        std::string m_Id;
        float m_Progress = 0.0f;
    };
    explicit CFakeAchievements(std::string known) : m_Known(std::move(known)) {}
    std::shared_ptr<IAchievement> GetAchievement(const std::string& id) override
    {
        // An unknown identifier gives null, not an empty handle. weak_from_this yields a usable
        // pointer only while a shared_ptr owns the service, which is why the pack makes both with
        // make_shared.
        return id == m_Known ? std::make_shared<CHandle>(weak_from_this(), id) : nullptr;
    }
    // Only counts. The handle itself stays valid for as long as someone holds it.
    void ReleaseAchievement(const std::shared_ptr<IAchievement>&) override { ++m_Released; }
    void ResetAll() override {}
    void SetProfileMonitor(const std::shared_ptr<IProfileMonitor>&) override {}
    void SetNotificationPosition(int32_t) override {}
    std::string m_Known;
    int m_Released = 0;
};

// Signs in to every kind; only GameCenter and Facebook have achievements.
class CFakeFeaturePack final : public IFeaturePack
{
public:
    std::shared_ptr<ICredentialsService> GetCredentialsService(Credentials::Type kind) override
    {
        return std::make_shared<CSignedInCredentials>(kind);
    }
    std::shared_ptr<IAchievementsService> GetAchievementsService(std::shared_ptr<ICredentialsService> credentials) override
    {
        // Missing credentials become kind 0, which matches neither service and gives null. Kind 1
        // is GameCenter and kind 2 Facebook, the numbers that "Primary Type" uses in the test
        // below.
        const int32_t kind = credentials ? credentials->GetType() : 0;
        return kind == 1 ? m_GameCenter : kind == 2 ? m_Facebook : nullptr;
    }
    std::shared_ptr<CFakeAchievements> m_GameCenter = std::make_shared<CFakeAchievements>("gc.explorer");
    std::shared_ptr<CFakeAchievements> m_Facebook = std::make_shared<CFakeAchievements>("fb.explorer");
};

std::string HandleId(const std::shared_ptr<IAchievement>& handle)
{
    // The cast is unchecked, so only a non-null handle made by CFakeAchievements may be passed in.
    return static_cast<CFakeAchievements::CHandle&>(*handle).m_Id;
}
} // namespace

TEST(AchievementNeighbours, EveryServiceThatKnowsTheAchievementHoldsAHandleThePrimaryOneFirst)
{
    auto pack = std::make_shared<CFakeFeaturePack>();
    // The feature pack is shared by the whole program, so the earlier one is kept and put back for
    // the tests that follow.
    const std::shared_ptr<IFeaturePack> previous = SceneServices().m_FeaturePack;
    SceneServices().m_FeaturePack = pack;
    {
        // The inner block ends the hierarchy and its achievement while the fake pack is still
        // installed.
        SGameHierarchy h;
        auto achievement = h.Make<CAchievement>("Explorer");
        EXPECT_TRUE(achievement->IsActive());
        EXPECT_FALSE(achievement->GetUnifiedAchievement()) << "no identifiers yet";
        EXPECT_EQ(achievement->GetServiceId(), "");

        // Each edit of an identifier field rebuilds the handles. The first build takes one from
        // GameCenter, the second one from each service, the third both again with Facebook in
        // front.
        EditFieldText(*achievement, "Identifiers.GameCenter ID", "gc.explorer");
        EditFieldText(*achievement, "Identifiers.Facebook ID", "fb.explorer");
        EditFieldText(*achievement, "Identifiers.Primary Type", "2");
        ASSERT_TRUE(achievement->GetUnifiedAchievement());
        // A reference into the current build, so it is used only up to the next identifier edit,
        // which replaces that build.
        const UnifiedAchievement::Handles& handles = achievement->GetUnifiedAchievement()->GetHandles();
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(HandleId(handles[0]), "fb.explorer") << "the primary kind first";
        EXPECT_EQ(HandleId(handles[1]), "gc.explorer");
        EXPECT_EQ(achievement->GetServiceId(), "fb.explorer");
        // Three edits, three builds: the two earlier ones gave their handles back.
        EXPECT_EQ(pack->m_GameCenter->m_Released, 2);
        // Facebook's identifier was still empty in the first build, so it had one handle to take
        // back where GameCenter had two.
        EXPECT_EQ(pack->m_Facebook->m_Released, 1);

        achievement->SetProgress(0.5f);
        // Index 1 is the handle that is not primary, so this shows that the value is passed on
        // beyond the first service.
        EXPECT_FLOAT_EQ(handles[1]->GetProgress(), 0.5f) << "progress reaches every service";
        EXPECT_FALSE(achievement->IsCompleted());
        // Set on the primary handle alone. The other one stays at 0.5, yet the achievement counts
        // as completed.
        handles[0]->SetProgress(1.0f);
        EXPECT_TRUE(achievement->IsCompleted()) << "the primary service decides";

        EditFieldText(*achievement, "Identifiers.Facebook ID", "unknown");
        ASSERT_TRUE(achievement->GetUnifiedAchievement());
        // Facebook does not know the new identifier and gives no handle, so only GameCenter's is
        // left. The achievement stays usable although its primary service has dropped out.
        EXPECT_EQ(achievement->GetUnifiedAchievement()->GetHandles().size(), 1u);
        EXPECT_EQ(achievement->GetServiceId(), "unknown") << "the primary identifier even without a handle";
    }
    SceneServices().m_FeaturePack = previous;
    EXPECT_FALSE(UnifiedAchievement::Create({})) << "nothing to unify";
}
} // namespace Tovra::Test

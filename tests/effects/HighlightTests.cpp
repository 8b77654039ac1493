// The highlight's show-and-hide cycle, its overlay, typing, clicks, fast-forward and old files; the
// flashlight's reach events and drop; the extended highlight's cut of the screen round its spots.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Highlight/CHighLight.h"
#include "core/Source/GameObjects/Highlight/CHighLightEx.h"
#include "core/Source/GameObjects/Highlight/CHighLightSpot.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
const SGfxMeshBuilder& MeshOf(const std::shared_ptr<IGfxCustom2D>& overlay)
{
    return dynamic_cast<CGfxMesh2DBase&>(*overlay).GetMesh();
}

// A highlight in a scene with a label and a target panel; the fields are the file's.
struct SHighlightScene
{
    explicit SHighlightScene(const std::string& fields, const std::string& extra = {})
    {
        LoadMap(h,
                Obj("Chest", "CPanel", Prop("m_Width", "80") + Prop("m_Height", "60")) +
                    Obj("Text", "CLabel", Prop("m_Width", "300") + Prop("Caption", "Hello world")) +
                    Obj("HL", "CHighLight", fields) + extra,
                true);
        highlight = FindObjectNamed<CHighLight>(*h.m_Hierarchy, "HL");
        chest = FindObjectNamed<CPanel>(*h.m_Hierarchy, "Chest");
        label = FindObjectNamed<CLabel>(*h.m_Hierarchy, "Text");
    }
    void UseLabel() { highlight->SetLabel(label); }

    SGameHierarchy h;
    std::shared_ptr<CHighLight> highlight;
    std::shared_ptr<CPanel> chest;
    std::shared_ptr<CLabel> label;
};
} // namespace

TEST(Highlight, ActiveInTheFileInvokesOnEntryAndShowsAtOnceWithoutDelay)
{
    SHighlightScene s(Prop("HL Active", "1") + Prop("Fade time", "0"));
    ASSERT_NE(s.highlight, nullptr);
    CCapturedLog log;
    s.h->EnterLocation();
    const int invoked = log.FindLine("Root.Scene.HL: Invoke HL");
    ASSERT_GE(invoked, 0) << "the path of the highlight names it";
    EXPECT_GT(log.FindLine("Root.Scene.HL: HL Call On Show actions", invoked), invoked);
    EXPECT_TRUE(s.highlight->IsActive());
    EXPECT_FALSE(s.highlight->IsWaiting()) << "a delay of 0 shows inside Invoke";
    EXPECT_FLOAT_EQ(s.highlight->GetAlpha(), 200.0f / 255.0f) << "a fade time of 0 jumps to full alpha";
    EXPECT_TRUE(s.highlight->IsVisible());
}

TEST(Highlight, FullAlphaIsMaxAlphaOr1WithABackgroundAndMaxAlphaStaysInAByte)
{
    const struct
    {
        const char* fields;
        float full;
    } cases[] = {
        {"", 200.0f / 255.0f},
        {"<PROPERTY NAME=\"Background texture\">paper.png</PROPERTY>", 1.0f},
        {"<PROPERTY NAME=\"Max alpha\">400</PROPERTY>", 1.0f},
        {"<PROPERTY NAME=\"Max alpha\">-5</PROPERTY>", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        SHighlightScene s(c.fields);
        EXPECT_FLOAT_EQ(s.highlight->GetFullAlpha(), c.full);
    }
}

TEST(Highlight, OverlayHasEightVerticesAndFiveQuadsRoundTheTargetOrTheDefaultPoint)
{
    for (const bool withTarget : {false, true})
    {
        SCOPED_TRACE(withTarget ? "target" : "no target");
        SHighlightScene s(Prop("Radius", "50"));
        if (withTarget)
        {
            s.chest->SetPositionAbsolute(vec2{300.0f, 200.0f});
            s.highlight->SetTarget(s.chest);
        }
        s.highlight->Invoke();
        s.highlight->Update(0.01f);
        const SGfxMeshBuilder& mesh = MeshOf(s.highlight->GetOverlay());
        ASSERT_EQ(mesh.positions.size(), 8u);
        EXPECT_EQ(mesh.indices.size(), 30u) << "five quads of two triangles";
        const vec2 centre = withTarget ? vec2{300.0f, 200.0f} : vec2{512.0f, 384.0f};
        EXPECT_FLOAT_EQ(mesh.positions[2].x, centre.x - 50.0f);
        EXPECT_FLOAT_EQ(mesh.positions[2].y, centre.y - 50.0f);
        EXPECT_FLOAT_EQ(mesh.positions[5].x, centre.x + 50.0f);
        EXPECT_FLOAT_EQ(mesh.positions[5].y, centre.y + 50.0f);
        EXPECT_FLOAT_EQ(mesh.positions[7].x, 1024.0f);
        EXPECT_FLOAT_EQ(mesh.positions[7].y, 768.0f);
        EXPECT_FLOAT_EQ(mesh.texCoords[2 * 2], 0.1f);
        EXPECT_FLOAT_EQ(mesh.texCoords[7 * 2 + 1], 0.95f);
    }
}

TEST(Highlight, TypesAtShowSpeedAndTheFirstClickCompletesTheSecondFades)
{
    SHighlightScene s(Prop("Fade time", "0"));
    s.UseLabel();
    s.highlight->Invoke();
    EXPECT_EQ(s.label->GetText(), "");
    s.highlight->Update(0.1f);
    EXPECT_EQ(s.label->GetText(), "Hello") << "0.1 s at 50 characters a second";
    s.highlight->FireClickEvents(0, vec2{});
    EXPECT_EQ(s.label->GetText(), "Hello world");
    EXPECT_FALSE(s.highlight->IsFadingOut());
    s.highlight->FireClickEvents(0, vec2{});
    EXPECT_TRUE(s.highlight->IsFadingOut());
    CCapturedLog log;
    s.highlight->Update(0.01f);
    EXPECT_FALSE(s.highlight->IsActive());
    EXPECT_TRUE(log.HasLine("Root.Scene.HL: HL Call On Finished actions"));
    EXPECT_FALSE(s.label->IsVisible());
}

TEST(Highlight, TextEndingInABackslashStillTypesToItsEnd)
{
    SHighlightScene s(Prop("Fade time", "0") + Prop("Show time", "1"));
    s.UseLabel();
    s.label->SetText("ab\\");
    s.highlight->Invoke();
    for (int frame = 0; frame < 20; ++frame)
        s.highlight->Update(0.02f);
    EXPECT_EQ(s.label->GetText(), "ab\\");
    for (int frame = 0; frame < 60 && s.highlight->IsActive(); ++frame)
        s.highlight->Update(0.05f);
    EXPECT_FALSE(s.highlight->IsActive()) << "the show time runs once the text is complete";
}

TEST(Highlight, AnEscapeNeverShowsHalfTyped)
{
    SHighlightScene s(Prop("Fade time", "0"));
    s.UseLabel();
    s.label->SetText("a\\nb");
    s.highlight->Invoke();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 20; ++frame)
    {
        s.highlight->Update(0.02f);
        if (seen.empty() || seen.back() != s.label->GetText())
            seen.push_back(s.label->GetText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "a\\n", "a\\nb"}));
}

TEST(Highlight, FastForwardEndsTheHighlightWithItsFinishedEvent)
{
    SHighlightScene s(Prop("Delay time", "2"));
    s.UseLabel();
    s.highlight->Invoke();
    float remaining = 0.0f;
    EXPECT_TRUE(s.highlight->IsAnimating(remaining));
    CCapturedLog log;
    s.highlight->FastForward();
    EXPECT_FALSE(s.highlight->IsActive());
    EXPECT_TRUE(log.HasLine("Root.Scene.HL: HL Call On Finished actions"));
}

TEST(Highlight, OldTextFieldsBecomeAChildLabel)
{
    SHighlightScene s(Prop("Text", "Old words") + Prop("HL font", "DemoTitle") + Prop("Text width", "320") +
                      Prop("Line spacing", "4") + Prop("Text position", "100 120"));
    auto label = FindObjectNamed<CLabel>(*s.h.m_Hierarchy, "HighlightLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetParentPtr(), s.highlight.get());
    EXPECT_EQ(s.highlight->GetLabel(), label);
    EXPECT_EQ(label->GetText(), "Old words");
    EXPECT_EQ(label->GetFontName(), "DemoTitle");
    EXPECT_FLOAT_EQ(label->GetWidth(), 320.0f);
    EXPECT_FLOAT_EQ(label->GetLineSpacing(), 4.0f);
    EXPECT_FLOAT_EQ(label->GetPositionAbsolute().x, 100.0f);
    EXPECT_FLOAT_EQ(label->GetPositionAbsolute().y, 120.0f);
}

// A second Invoke while running restarts the show but keeps the way home and the one inventory lock.
TEST(Highlight, ASecondInvokeKeepsTheParentAndTheInventoryLockBalanced)
{
    SHighlightScene s(Prop("Fade time", "0") + Prop("Show time", "0.1"),
                      Obj("HUD", "CHUD", "") + Obj("Inventory", "CInventory", ""));
    auto inventory = CInventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(CHUD::GetInstance(), nullptr);
    const CHierarchyObject* home = s.highlight->GetParentPtr();
    s.highlight->Invoke();
    EXPECT_EQ(s.highlight->GetParentPtr(), CHUD::GetInstance().get());
    s.highlight->Update(0.02f);
    s.highlight->Invoke();
    EXPECT_EQ(inventory->GetHideCounter(), 1);
    EXPECT_TRUE(inventory->IsHidden());
    for (int frame = 0; frame < 40 && s.highlight->IsActive(); ++frame)
        s.highlight->Update(0.05f);
    EXPECT_FALSE(s.highlight->IsActive());
    EXPECT_EQ(s.highlight->GetParentPtr(), home) << "back under its own parent, not the HUD";
    EXPECT_EQ(inventory->GetHideCounter(), 0);
    EXPECT_FALSE(inventory->IsHidden());
}

TEST(Highlight, AnUnsizedHighlightKeepsAFiniteBackgroundRectangle)
{
    SHighlightScene s(Prop("Background texture", "paper.png") + Prop("Fade time", "0"));
    s.highlight->SetWidth(0.0f);
    s.highlight->SetHeight(0.0f);
    s.highlight->Invoke();
    const rect uv = s.highlight->GetOverlayUV();
    for (const float value : {uv.left, uv.top, uv.right, uv.bottom})
        EXPECT_TRUE(std::isfinite(value));
}

TEST(Highlight, FadeTimeZeroWithAZeroFrameDoesNotDivide)
{
    SHighlightScene s(Prop("Fade time", "0") + Prop("Max alpha", "0"));
    s.highlight->Invoke();
    EXPECT_TRUE(std::isfinite(s.highlight->GetAlpha()));
    EXPECT_TRUE(std::isfinite(s.highlight->GetColor().a));
}

// ---- Flashlight ----------------------------------------------------------------------------------------

TEST(Flashlight, ReachIsFoundOnTheTargetKeptInsideTheRadiusAndLostBeyond)
{
    SHighlightScene s(Prop("Follow the cursor", "1") + Prop("Fade time", "0") + Prop("Radius", "100"),
                      Obj("Spot", "CPanel", ""));
    // The pointer was last seen inside the game area, so the hit test answers.
    SceneServices().m_Input->GetPositionsTransformer()->Transform(vec2{50.0f, 50.0f});
    s.chest->SetPositionAbsolute(vec2{300.0f, 300.0f});
    s.highlight->SetTarget(s.chest);
    s.highlight->SetFlashlightSpot(FindObjectNamed<CPanel>(*s.h.m_Hierarchy, "Spot"));
    s.highlight->Invoke();
    CCapturedLog log;
    s.highlight->SetFlashlightSpotCenter(vec2{320.0f, 320.0f});
    s.highlight->SetFlashlightSpotCenter(vec2{330.0f, 320.0f});
    EXPECT_EQ(log.CountLine("Highlight in reach"), 1);
    s.highlight->SetFlashlightSpotCenter(vec2{380.0f, 300.0f});
    EXPECT_EQ(log.CountLine("Highlight out of reach"), 0) << "80 from the target is inside the radius";
    s.highlight->SetFlashlightSpotCenter(vec2{450.0f, 300.0f});
    EXPECT_EQ(log.CountLine("Highlight out of reach"), 1);
    EXPECT_FALSE(s.highlight->IsInReach());
    s.highlight->SetFlashlightSpotCenter(vec2{310.0f, 310.0f});
    EXPECT_EQ(log.CountLine("Highlight in reach"), 2);
}

TEST(Flashlight, RightClickDropsOnlyARunningFlashlightAndItNeverTimesOut)
{
    SHighlightScene s(Prop("Follow the cursor", "1") + Prop("Fade time", "0") + Prop("Show time", "0.1"));
    CCapturedLog log;
    EXPECT_FALSE(s.highlight->KeyboardKeyDown(2));
    s.highlight->Invoke();
    EXPECT_TRUE(s.highlight->KeyboardKeyDown(2));
    EXPECT_TRUE(log.HasLine("Root.Scene.HL: HL Call On Show Drop Flashlight"));
    for (int frame = 0; frame < 50; ++frame)
    {
        s.highlight->FireClickEvents(0, vec2{});
        s.highlight->Update(0.1f);
    }
    EXPECT_TRUE(s.highlight->IsActive()) << "only a close request ends a flashlight";
    EXPECT_TRUE(s.highlight->IsHighlightActive());
    s.highlight->RequestClose();
    s.highlight->Update(0.1f);
    EXPECT_FALSE(s.highlight->IsActive());
}

TEST(Flashlight, TheSceneListForgetsTheFlashlightOnLeaveAndDestroy)
{
    SHighlightScene s(Prop("Follow the cursor", "1"));
    auto scene = FindObjectNamed<CBaseScene2D>(*s.h.m_Hierarchy, "Scene");
    s.h->EnterLocation();
    EXPECT_EQ(scene->GetFlashlightCount(), 1u);
    s.h->LeaveLocation();
    EXPECT_EQ(scene->GetFlashlightCount(), 0u);
    s.h->EnterLocation();
    EXPECT_EQ(scene->GetFlashlightCount(), 1u);
    s.h->DestroyObject(std::static_pointer_cast<CHierarchyObject>(s.highlight));
    EXPECT_EQ(scene->GetFlashlightCount(), 0u);
}

// ---- Extended highlight --------------------------------------------------------------------------------

TEST(ExtendedHighlight, NoSpotsCoverTheScreenWithOneRectangle)
{
    std::vector<CHighLightEx::SSpotSquare> spots;
    std::vector<rect> rects;
    CHighLightEx::ComputeFillRects(spots, 1024.0f, 768.0f, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (rect{0.0f, 0.0f, 1024.0f, 768.0f}));
}

TEST(ExtendedHighlight, TwoSpotsInOneBandAreCutLeftToRight)
{
    // Given right first: the cut sorts by left edge.
    std::vector<CHighLightEx::SSpotSquare> spots = {{{600.0f, 300.0f}, 50.0f}, {{200.0f, 300.0f}, 50.0f}};
    std::vector<rect> rects;
    CHighLightEx::ComputeFillRects(spots, 1024.0f, 768.0f, rects);
    // The equal tops and bottoms make empty bands; the non-empty ones carry the spots' gaps.
    std::vector<rect> nonEmpty;
    for (const rect& r : rects)
        if (r.bottom > r.top)
            nonEmpty.push_back(r);
    EXPECT_EQ(nonEmpty, (std::vector<rect>{{0.0f, 0.0f, 1024.0f, 250.0f},
                                           {0.0f, 250.0f, 150.0f, 350.0f},
                                           {250.0f, 250.0f, 550.0f, 350.0f},
                                           {650.0f, 250.0f, 1024.0f, 350.0f},
                                           {0.0f, 350.0f, 1024.0f, 768.0f}}));
    EXPECT_FLOAT_EQ(spots[0].centre.x, 200.0f) << "sorted in place by left edge";
}

TEST(ExtendedHighlight, FadeTimeZeroEndsEachFadeInOneStepAndUnlocksTheInventory)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Inventory", "CInventory", "") + Obj("HLX", "CHighLightEx",
                                                     Prop("Fade time", "0") + Prop("Show time", "0.5"),
                                                     Obj("Spot", "CHighLightSpot", Prop("Radius", "40"))),
            true);
    auto highlight = FindObjectNamed<CHighLightEx>(*h.m_Hierarchy, "HLX");
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->GetSpotCount(), 1u);
    AddCountingAction(h, highlight, "OnShow");
    AddCountingAction(h, highlight, "OnHLFinished");
    ResetCountedFirings();
    highlight->Invoke();
    EXPECT_EQ(CInventory::GetInstance()->GetHideCounter(), 1);
    highlight->Update(0.01f);
    EXPECT_FALSE(highlight->IsFadingIn());
    EXPECT_EQ(CountedFirings("OnShow"), 1);
    highlight->Update(0.6f);
    EXPECT_TRUE(highlight->IsFadingOut());
    highlight->Update(0.01f);
    EXPECT_FALSE(highlight->IsActive());
    EXPECT_EQ(CountedFirings("OnHLFinished"), 1);
    EXPECT_EQ(CInventory::GetInstance()->GetHideCounter(), 0);
    const SGfxMeshBuilder& mesh = MeshOf(highlight->GetOverlay());
    EXPECT_EQ(mesh.positions.size() % 4, 0u);
}

TEST(HighlightSpot, WithoutATargetSitsAtTheScreenCentreWhateverItsOffset)
{
    SGameHierarchy h;
    auto spot = h.Make<CHighLightSpot>("Spot");
    spot->SetOffset(vec2{30.0f, 40.0f});
    EXPECT_EQ(spot->GetCenter(), (vec2{512.0f, 384.0f}));
}
} // namespace Tovra::Test

// Overlays and the widget effects: the black cover, the texture and text overlays, the fader and the
// highlighter.

#include <gtest/gtest.h>

#include "ScenesTestSupport.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Objects/COverlays.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra::Test
{
namespace
{
// Checks overlays and widget effects by driving them directly and reading the results back, both
// from the object and from the fake image behind it. Each test builds its own hierarchy, changes a
// widget through its public calls or its reflected fields, and passes time by hand, so fades and
// highlights run in fixed steps. The tests that use the fake renderer reset it first, because it
// is shared between tests. The project stub ignores every notification and answers no to every
// question, which is enough for an overlay that is created under a project.
class CQuietProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string&) override { return false; }
    void RegisterMechanicsSound(const std::string&) override {}
};
} // namespace

TEST(BlackOverlay, CoversTheNativeScreenWithTheBlackTextureAndIgnoresHiddenAncestors)
{
    CFakeRenderer::Get()->Reset();
    SHierarchyHolder holder;
    auto project = std::make_shared<CQuietProject>();
    // The project is set before the objects are made, so it is already there when the overlay's
    // OnCreate runs.
    holder->SetProject(project);
    auto parent = Make<CHierarchyObject2D>(*holder.m_Hierarchy, "Parent", nullptr);
    auto overlay = Make<CFullScreenBlackOverlay>(*holder.m_Hierarchy, "Black", parent);
    overlay->OnCreate(false);
    auto image = overlay->GetDrawable();
    ASSERT_TRUE(image);
    auto& fake = CFakeRenderer::Fake(*image);
    EXPECT_EQ(fake.m_Texture, "_blackTex.png");
    // Together with the position of -10, -10 checked below, this leaves a margin of 10 units on
    // every side of a 1024 by 768 screen: -10 + 1044 = 1034 and -10 + 788 = 778.
    EXPECT_EQ(fake.m_Size, (vec2{1044.0f, 788.0f}));
    EXPECT_TRUE(fake.m_Attribute);
    EXPECT_EQ(overlay->GetPositionAbsolute(), (vec2{-10.0f, -10.0f}));
    // Hidden after a fresh placement.
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(fake.m_Visible);
    // The parent is hidden before the overlay is shown, so the checks that follow pass only if the
    // overlay's visibility does not depend on its ancestors.
    parent->Hide();
    overlay->Show();
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_TRUE(fake.m_Visible);
    overlay->Hide();
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_FALSE(fake.m_Visible);
}

TEST(TextureOverlay, PushesItsFieldsIntoItsImageAndWarnsAboutTheColorTexture)
{
    CFakeRenderer::Get()->Reset();
    SHierarchyHolder holder;
    auto overlay = Make<CTextureOverlay>(*holder.m_Hierarchy, "Overlay", nullptr);
    auto type = overlay->GetTypeInfo();
    for (const auto& [name, text] :
         std::vector<std::pair<std::string, std::string>>{{"Texture Name", "logo.png"},
                                                          {"Coords (Top)", "0.25"},
                                                          {"Coords (Bottom)", "0.75"},
                                                          {"Coords (Left)", "0.25"},
                                                          {"Coords (Right)", "0.75"},
                                                          {"Alpha Blend Mode", "2"}})
    {
        auto field = type->FindFieldInGroup("", name);
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(field->SetFromString(overlay.get(), text.c_str(), 0)) << name;
        // The notification comes after the write, because it is the step at which the overlay can
        // pass the new value on to its image.
        overlay->NotifyFieldChanged(field.get());
    }
    auto& fake = CFakeRenderer::Fake(*overlay->GetDrawable());
    EXPECT_EQ(fake.m_Texture, "logo.png");
    EXPECT_EQ(fake.m_BlendMode, 2u);
    // The low edges come first, then the high ones: left and top are both 0.25, right and bottom
    // both 0.75.
    const float expected[4] = {0.25f, 0.25f, 0.75f, 0.75f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(fake.m_Uv[i], expected[i]) << i;
    CCapturedLog log;
    // The field is announced without being given a value, so the warning depends on the
    // notification alone.
    overlay->NotifyFieldChanged(type->FindFieldInGroup("", "Color texture").get());
    EXPECT_TRUE(log.Has("SetColorTexture is deprecated!"));

    // Each call steps a pulsing fade of the colour.
    overlay->FadeTest();
    const float first = overlay->GetColor().a;
    overlay->FadeTest();
    // Only growth is checked, not the size of a step. Two calls are few enough to stay on the
    // rising side of the pulse.
    EXPECT_GT(overlay->GetColor().a, first);
    // Red moves together with alpha, so the fade works on the colour as well as on the opacity.
    EXPECT_EQ(overlay->GetColor().r, overlay->GetColor().a);
}

TEST(TextOverlay, SizeFollowsTheTextAndSpaceWidthChangesNothing)
{
    CFakeRenderer::Get()->Reset();
    SHierarchyHolder holder;
    auto overlay = Make<CTextOverlay>(*holder.m_Hierarchy, "Text", nullptr);
    overlay->SetCaption("Hello");
    // An update without any time is enough for the size to catch up with the caption.
    overlay->Update(0.0f);
    // The fake renderer's text is 10 units wide per character: 5 characters give 50, and the 11 of
    // the longer caption, its space included, give 110.
    EXPECT_FLOAT_EQ(overlay->GetWidth(), 50.0f);
    overlay->SetCaption("Hello again");
    overlay->Update(0.0f);
    EXPECT_FLOAT_EQ(overlay->GetWidth(), 110.0f);
    EXPECT_FLOAT_EQ(overlay->GetHeight(), 20.0f);
    auto& fake = CFakeRenderer::Fake(*overlay->GetDrawable());
    const std::string before = fake.m_Text;
    auto field = overlay->GetTypeInfo()->FindFieldInGroup("", "Space Width");
    ASSERT_TRUE(field->SetFromString(overlay.get(), "5", 0));
    overlay->NotifyFieldChanged(field.get());
    EXPECT_EQ(fake.m_Text, before);
}

TEST(WidgetFader, ShortFadesFinishOnTheirFirstOrSecondStep)
{
    SHierarchyHolder holder;
    const struct
    {
        const char* m_Name;
        float m_StartAlpha;
        float m_Seconds;
        // Counts the updates until IsFading turns false. A fade of zero seconds still needs a
        // second update, while a widget that starts at full alpha is done after one.
        int m_StepsToFinish;
    } cases[] = {{"zero seconds", 0.0f, 0.0f, 2}, {"already visible", 1.0f, 1.0f, 1}};
    for (const auto& c : cases)
    {
        auto panel = Make<CPanel>(*holder.m_Hierarchy, "Panel", nullptr);
        panel->SetAlpha(c.m_StartAlpha);
        panel->FadeIn(c.m_Seconds);
        if (c.m_StartAlpha >= 1.0f)
        {
            // Read before the first update, while the fade is still running. A fade of one second
            // has a rate of 1 even with no alpha left to gain.
            EXPECT_FLOAT_EQ(panel->GetFader()->GetRate(), 1.0f);
        }
        int steps = 0;
        // The limit of 10 turns a fade that never ends into a failed count instead of an endless
        // loop.
        while (panel->IsFading() && steps < 10)
        {
            panel->Update(0.016f);
            ++steps;
        }
        EXPECT_EQ(steps, c.m_StepsToFinish) << c.m_Name;
        EXPECT_FLOAT_EQ(panel->GetColor().a, 1.0f) << c.m_Name;
    }
}

TEST(WidgetFader, DisablesDuringTheFadeAndRestoresEnabledStateAndBlendMode)
{
    SHierarchyHolder holder;
    const struct
    {
        bool m_Enabled;
        int32_t m_Blend;
    } cases[] = {{true, 0}, {false, 0}, {true, 3}};
    for (const auto& c : cases)
    {
        auto panel = Make<CPanel>(*holder.m_Hierarchy, "Panel", nullptr);
        // Both values are set before the fade starts, because it replaces them for its duration
        // and has to put these back at its end.
        panel->SetEnabled(c.m_Enabled);
        panel->SetBlendMode(c.m_Blend);
        panel->FadeOut(0.1f);
        EXPECT_FALSE(panel->IsEnabled());
        // Blend mode 0 is swapped for 1 while the fade runs; another mode, such as 3 in the last
        // case, is left alone.
        EXPECT_EQ(panel->GetBlendMode(), c.m_Blend == 0 ? 1 : c.m_Blend);
        for (int i = 0; i < 20 && panel->IsFading(); ++i)
            panel->Update(0.05f);
        EXPECT_FALSE(panel->IsFading());
        // The earlier state returns, not simply an enabled one: the second case starts disabled
        // and must end disabled.
        EXPECT_EQ(panel->IsEnabled(), c.m_Enabled);
        EXPECT_EQ(panel->GetBlendMode(), c.m_Blend);
        // A fade-out hides the widget at its end.
        EXPECT_FALSE(panel->IsVisibleLocal());
    }
}

TEST(WidgetFader, FastForwardEndsTheFadeAtItsTargetAlpha)
{
    SHierarchyHolder holder;
    auto panel = Make<CPanel>(*holder.m_Hierarchy, "Panel", nullptr);
    panel->SetAlpha(0.0f);
    panel->FadeIn(5.0f);
    // No update runs between the start and this call, so the whole five seconds are skipped here.
    panel->FastForward();
    EXPECT_FALSE(panel->IsFading());
    EXPECT_FLOAT_EQ(panel->GetColor().a, 1.0f);
    EXPECT_TRUE(panel->IsEnabled());
}

TEST(WidgetHighlighter, MaximumStrengthFollowsTheDisplayedSize)
{
    CFakeRenderer::Get()->Reset();
    SHierarchyHolder holder;
    auto scene = Make<CNonWideScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    scene->ZoomToAnchor(0.0f);
    const struct
    {
        float m_Width;
        // Strength falls with width along 1.5263158 - width / 475 and is held between 1.05 and
        // 1.4. The line meets those limits at widths of about 226 and 60, so 400 and 50 lie beyond
        // them, while 150 gives about 1.2105.
        float m_Expected;
    } cases[] = {{400.0f, 1.05f}, {50.0f, 1.4f}, {150.0f, 1.5263158f - 150.0f / 475.0f}};
    for (const auto& c : cases)
    {
        auto panel = Make<CPanel>(*holder.m_Hierarchy, "Panel", scene);
        panel->SetWidth(c.m_Width);
        // The height is the same in each case, so the differences in strength come from the width.
        panel->SetHeight(10.0f);
        panel->SetTexture("button.png");
        panel->StartHighlight(true);
        ASSERT_TRUE(panel->GetHighlighter());
        EXPECT_NEAR(panel->GetHighlighter()->GetMaximumStrength(), c.m_Expected, 1e-5f) << c.m_Width;
        EXPECT_TRUE(panel->GetHighlighter()->GetOverlay(2));
        // It grows to its maximum in 0.2 seconds, then falls back and is ended by its timer.
        panel->Update(0.1f);
        // The two steps add up to 0.25 seconds, past the 0.2 of the growth, so the scale must stop
        // at the maximum and not overshoot.
        panel->Update(0.15f);
        EXPECT_FLOAT_EQ(panel->GetScale().x, c.m_Expected);
        panel->EndHighlighter(false);
        EXPECT_NEAR(panel->GetHighlighterEndingTime(), 0.2f, 1e-5f);
        // Ten steps of 0.05 make 0.5 seconds, well over the 0.2 the ending needs. The hierarchy is
        // updated here rather than the panel alone.
        for (int i = 0; i < 10; ++i)
            holder.m_Hierarchy->Update(0.05f);
        EXPECT_FALSE(panel->GetHighlighter());
        EXPECT_EQ(panel->GetScale(), (vec2{1.0f, 1.0f}));
    }
}
} // namespace Tovra::Test

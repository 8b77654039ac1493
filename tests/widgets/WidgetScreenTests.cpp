// What the widgets take from the screen they are shown on: the hit margin for a size in centimetres, and
// the panel's own image giving way to the highlighter.

#include <gtest/gtest.h>

#include "WidgetsTestSupport.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
// Answers a fixed DPI and passes every other question to the environment it replaces.
class CDpiEnvironment : public ISceneEnvironment
{
public:
    CDpiEnvironment(ISceneEnvironment* inner, float dpi) : m_Inner(inner), m_Dpi(dpi) {}
    std::string GetDeviceName() override { return m_Inner->GetDeviceName(); }
    bool IsCurrentDevice(const std::string& name) override { return m_Inner->IsCurrentDevice(name); }
    int32_t GetPlatform() override { return m_Inner->GetPlatform(); }
    float GetScreenDPI() override { return m_Dpi; }
    std::vector<std::string> GetDeviceNames(int32_t platform) override { return m_Inner->GetDeviceNames(platform); }
    bool IsSceneZoomEnabled() override { return m_Inner->IsSceneZoomEnabled(); }
    vec2 GetDragOffset() override { return m_Inner->GetDragOffset(); }
    const char* GetDeviceValue(const char* key) override { return m_Inner->GetDeviceValue(key); }
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool readyOnly) override { return m_Inner->GetLoadInfo(readyOnly); }
    IEditorModeListner* GetEditorModeDispatcher() override { return m_Inner->GetEditorModeDispatcher(); }
    void SetApplicationActive(bool active) override { m_Inner->SetApplicationActive(active); }
    void RegisterShutdownCallback(void (*callback)()) override { m_Inner->RegisterShutdownCallback(callback); }

private:
    ISceneEnvironment* m_Inner;
    float m_Dpi;
};
} // namespace

TEST(WidgetHitMargin, UsesTheScreensDotsPerInchAndNinetySixWithoutARoot)
{
    SHierarchyHolder holder;
    auto widget = Make<CWidget>(*holder.m_Hierarchy, "W", nullptr);
    widget->SetWidth(20.0f);
    widget->SetHeight(10.0f);
    ASSERT_NE(SceneServices().m_Environment, nullptr);

    const struct
    {
        float dpi;
        float size;
    } cases[] = {{96.0f, 1.0f}, {200.0f, 1.0f}, {300.0f, 0.5f}, {96.0f, 0.1f}};
    for (const auto& row : cases)
    {
        CDpiEnvironment environment(SceneServices().m_Environment, row.dpi);
        CSceneEnvironmentScope scope(&environment);
        const vec2 expected = widget->ComputeHitAreaMargin(row.size, row.dpi);
        const vec2 margin = widget->GetHitAreaMargin(row.size);
        EXPECT_FLOAT_EQ(margin.x, expected.x) << row.dpi;
        EXPECT_FLOAT_EQ(margin.y, expected.y) << row.dpi;
    }
    // A centimetre at 200 dpi is about 78.7 pixels: the 20 x 10 box lacks about 58.7 and 68.7, half a side.
    {
        CDpiEnvironment environment(SceneServices().m_Environment, 200.0f);
        CSceneEnvironmentScope scope(&environment);
        const vec2 margin = widget->GetHitAreaMargin(1.0f);
        EXPECT_NEAR(margin.x, (78.74016f - 20.0f) * 0.5f, 1e-3f);
        EXPECT_NEAR(margin.y, (78.74016f - 10.0f) * 0.5f, 1e-3f);
    }
    CSceneEnvironmentScope none(nullptr);
    const vec2 fallback = widget->GetHitAreaMargin(1.0f);
    const vec2 at96 = widget->ComputeHitAreaMargin(1.0f, 96.0f);
    EXPECT_FLOAT_EQ(fallback.x, at96.x);
    EXPECT_FLOAT_EQ(fallback.y, at96.y);
}

TEST(PanelHighlight, ImageIsHiddenWhileHighlightedAndShownAgainWhenVisible)
{
    SHierarchyHolder holder;
    auto scene = Make<CBaseScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    auto panel = Make<CPanel>(*holder.m_Hierarchy, "Panel", scene);
    auto child = Make<CPanel>(*holder.m_Hierarchy, "Child", panel);
    panel->SetTexture("one.png");
    child->SetTexture("two.png");
    ASSERT_TRUE(panel->GetImage());
    ASSERT_TRUE(child->GetImage());
    ASSERT_TRUE(panel->GetImage()->IsVisible());

    // Child panels are highlighted with it, so theirs go too.
    panel->StartHighlight(true);
    EXPECT_FALSE(panel->GetImage()->IsVisible());
    EXPECT_FALSE(child->GetImage()->IsVisible());

    // The end by the timer shows both again.
    panel->EndHighlighter(false);
    holder->Update(0.5f);
    EXPECT_FALSE(panel->HasHighlighter());
    EXPECT_TRUE(panel->GetImage()->IsVisible());
    EXPECT_TRUE(child->GetImage()->IsVisible());

    // A panel hidden meanwhile stays hidden when its highlight ends.
    panel->StartHighlight(false);
    panel->Hide();
    panel->EndHighlighter(true);
    EXPECT_FALSE(panel->HasHighlighter());
    EXPECT_FALSE(panel->GetImage()->IsVisible());
    panel->Show();
    EXPECT_TRUE(panel->GetImage()->IsVisible());
}

// Only the "Visible" field passes a visibility on to the images of the panel and of the panels under it,
// whether it is set by the call or through the property an editor or a script writes; any other field's
// change leaves the images as they are.
TEST(PanelVisibility, TheVisibleFieldAloneReachesTheImagesBelow)
{
    SHierarchyHolder holder;
    auto scene = Make<CBaseScene2D>(*holder.m_Hierarchy, "Scene", nullptr);
    auto panel = Make<CPanel>(*holder.m_Hierarchy, "Panel", scene);
    auto child = Make<CPanel>(*holder.m_Hierarchy, "Child", panel);
    panel->SetTexture("one.png");
    child->SetTexture("two.png");
    ASSERT_TRUE(panel->GetImage());
    ASSERT_TRUE(child->GetImage());
    auto images = [&] { return std::pair{panel->GetImage()->IsVisible(), child->GetImage()->IsVisible()}; };

    panel->Hide();
    EXPECT_EQ(images(), std::pair(false, false));
    panel->Show();
    EXPECT_EQ(images(), std::pair(true, true));
    std::shared_ptr<IProperty> visible = panel->FindProperty("Visible", "|General|Graphics");
    ASSERT_TRUE(visible);
    visible->SetValue(false);
    EXPECT_EQ(images(), std::pair(false, false));
    visible->SetValue(true);
    EXPECT_EQ(images(), std::pair(true, true));

    // Put out of step on purpose: a change of another field must not set them again.
    child->GetImage()->SetVisible(false);
    panel->SetEnabled(false);
    panel->SetAlpha(0.5f);
    panel->SetPosition(vec2{10.0f, 0.0f});
    panel->FindProperty("Enabled", "")->SetValue(true);
    EXPECT_EQ(images(), std::pair(true, false));
}
} // namespace Tovra::Test

// The cursor service with its presets, its platform cursors (SDL calls recorded) and its image frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>

#include "InputTestSupport.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/Cursor/CCursorObject.h"
#include "core/Source/Cursor/CCursorPreset.h"
#include "core/Source/Cursor/ICursorImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
std::filesystem::path& ContentFolder()
{
    static std::filesystem::path s_Folder;
    return s_Folder;
}

// A square picture of one colour (B, G, R, A in the file writer's order).
void WritePicture(const std::filesystem::path& path, int32_t size, uint32_t bgra)
{
    std::string error;
    ASSERT_TRUE(WritePngFile(path.string(), std::vector<uint32_t>(static_cast<size_t>(size * size), bgra), size,
                             size, error))
        << error;
}

const auto* const g_Environment = AddGameEnvironment(
    {.m_PrepareContent =
         [](const std::filesystem::path& content)
     {
         ContentFolder() = content;
         WritePicture(content / "arrow32.png", 32, 0xFF2040C0u);
         WritePicture(content / "big64.png", 64, 0xFF102030u);
         WritePicture(content / "frame.png", 16, 0x80FF0000u);
         WritePicture(content / "wide33.png", 33, 0xFF102030u);
         WritePicture(content / "tall48.png", 48, 0xFF405060u);
         std::ofstream(content / "quarter.niloimage")
             << "<animatedimage fps=\"10\"><frame source=\"big64.png\" right=\"0.5\" bottom=\"0.5\"/></animatedimage>";
         std::ofstream(content / "three.niloimage")
             << "<animatedimage fps=\"10\"><frame source=\"frame.png\"/><frame source=\"arrow32.png\"/>"
                "<frame source=\"frame.png\" left=\"0\" right=\"0.5\"/></animatedimage>";
     },
     .m_AfterStart = nullptr,
     .m_BeforeFinalize = nullptr,
     .m_ScratchUserData = false,
     .m_FreshContent = true});

// Records the SDL calls; creation fails for pictures the test marks, as under SDL's dummy video driver.
class CRecordingCursorSystem final : public ICursorSystem
{
public:
    CursorHandle CreateColorCursor(const SCursorFrame& frame) override
    {
        m_Calls.push_back("create " + std::to_string(frame.width) + "x" + std::to_string(frame.height) + " at " +
                          std::to_string(frame.hotSpotX) + "," + std::to_string(frame.hotSpotY));
        m_Frames.push_back(frame);
        if (m_FailCreation)
            return nullptr;
        return reinterpret_cast<CursorHandle>(static_cast<uintptr_t>(++m_NextHandle));
    }
    void FreeCursor(CursorHandle) override { ++m_Freed; }
    void SetCursor(CursorHandle cursor) override
    {
        m_Calls.push_back("set " + std::to_string(reinterpret_cast<uintptr_t>(cursor)));
    }
    void ShowCursor(bool show) override { m_Calls.push_back(show ? "show" : "hide"); }
    void SetHandCursor() override { m_Calls.push_back("hand"); }

    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(m_Calls);
        return calls;
    }

    std::vector<std::string> m_Calls;
    std::vector<SCursorFrame> m_Frames;
    bool m_FailCreation = false;
    uintptr_t m_NextHandle = 0;
    int m_Freed = 0;
};

struct SCursorRig
{
    SCursorRig()
        : m_System(std::make_shared<CRecordingCursorSystem>()),
          m_Cursor(std::make_shared<CCursor>(std::make_shared<CSdlCursorImpl>(m_System)))
    {
    }
    std::shared_ptr<CRecordingCursorSystem> m_System;
    std::shared_ptr<CCursor> m_Cursor;
};

SImageData Picture(int32_t width, int32_t height, int32_t bytesPerPixel)
{
    SImageData image;
    image.width = width;
    image.height = height;
    image.bpp = bytesPerPixel;
    image.pixels.resize(static_cast<size_t>(width * height * bytesPerPixel));
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i);
    return image;
}
} // namespace

TEST(Cursor, TheHighestLayerIsShownAndRemovingItRevealsTheOneBelow)
{
    SCursorRig rig;
    EXPECT_TRUE(rig.m_Cursor->SetCursor(3, "arrow32.png"));
    EXPECT_TRUE(rig.m_Cursor->SetCursor(5, "system"));
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().layer, 5);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_SYSTEM);
    rig.m_System->Take();
    // A request below the top waits: nothing visible changes.
    EXPECT_TRUE(rig.m_Cursor->SetCursor(3, "arrow32.png", vec2{1, 1}, vec2{0, 0}, 0.0f));
    EXPECT_EQ(rig.m_System->Take(), std::vector<std::string>{});
    rig.m_Cursor->RemoveCursor(5);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().layer, 3);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_PLATFORM);
    // The empty name removes the layer's request.
    EXPECT_TRUE(rig.m_Cursor->SetCursor(3, ""));
    EXPECT_EQ(rig.m_Cursor->GetCursor(3).layer, -1);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().name, "");
}

// A hover places a request above the others and withdraws it again, over and over: each picture shows at its
// own size every time, and a request made after a withdrawn one (its entry reused) carries nothing of it.
TEST(Cursor, RequestsPlacedAndWithdrawnAgainShowEachPictureWhole)
{
    SCursorRig rig;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto object = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
    ASSERT_TRUE(object);
    rig.m_Cursor->SetCursorObject(object);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "big64.png"));
    const vec2 below = rig.m_Cursor->GetCursorSize();
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(rig.m_Cursor->SetCursor(8, "wide33.png"));
        EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_OBJECT);
        EXPECT_EQ(rig.m_Cursor->GetCursorSize(), object->GetImageSize());
        const vec2 hovered = rig.m_Cursor->GetCursorSize();
        EXPECT_TRUE(rig.m_Cursor->SetCursor(8, ""));
        EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().layer, 3);
        EXPECT_EQ(rig.m_Cursor->GetCursorSize(), below) << "round " << round;
        if (round > 0)
            EXPECT_EQ(hovered, (vec2{33.0f, 33.0f})) << "round " << round;
    }
    EXPECT_EQ(below, (vec2{64.0f, 64.0f}));

    rig.m_Cursor->SetCursorVisible(9, false);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(9, "big64.png", vec2{2.0f, 2.0f}));
    rig.m_Cursor->RemoveCursor(9);
    EXPECT_EQ(rig.m_Cursor->GetCursor(9).layer, -1);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(7, "arrow32.png"));
    const SCursorInfo fresh = rig.m_Cursor->GetCursor(7);
    EXPECT_EQ(fresh.layer, 7);
    EXPECT_EQ(fresh.name, "arrow32.png");
    EXPECT_TRUE(fresh.visible);
    EXPECT_EQ(fresh.scale, (vec2{1.0f, 1.0f}));
    EXPECT_EQ(fresh.displayKind, CURSOR_DISPLAY_PLATFORM);
    hierarchy->Finalize();
}

TEST(Cursor, PlatformCursorsAreBuiltOncePerImageAndHotSpotAndAre32PixelsAtMost)
{
    SCursorRig rig;
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "arrow32.png", vec2{1, 1}, vec2{0, 0}, 0.0f));
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "arrow32.png", vec2{1, 1}, vec2{0, 0}, 0.0f));
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "arrow32.png", vec2{1, 1}, vec2{-16, -16}, 0.0f));
    ASSERT_EQ(rig.m_System->m_Frames.size(), 2u);
    // The hot spot is relative to the picture's centre: (-16, -16) is the top-left corner.
    EXPECT_EQ(rig.m_System->m_Frames[0].hotSpotX, 15);
    EXPECT_EQ(rig.m_System->m_Frames[1].hotSpotX, 0);
    // The colour comes through in red, green, blue, alpha order: the file's pixel is red 20, green 40,
    // blue C0.
    EXPECT_EQ(rig.m_System->m_Frames[0].pixels[0], 0xFFC04020u);

    // Larger than the system cursor, scaled, or rotated: never a platform cursor; without a cursor object
    // the system arrow stands in.
    CCapturedLog log;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(3, "big64.png"));
    EXPECT_FALSE(rig.m_Cursor->SetCursor(4, "arrow32.png", vec2{2, 2}));
    EXPECT_FALSE(rig.m_Cursor->SetCursor(5, "arrow32.png", vec2{1, 1}, vec2{}, 45.0f));
    EXPECT_EQ(rig.m_System->m_Frames.size(), 2u);
    EXPECT_EQ(log.Count("Failed to set cursor, cursor object is empty"), 3);
    EXPECT_TRUE(rig.m_Cursor->IsPlatformCursorShown());
}

// Between two locations the project lets the old location's cursor object go before the next one makes its
// own: a picture asked for meanwhile waits with the system arrow and no warning, as it does at every switch.
TEST(Cursor, WithTheLocationsObjectLetGoAPictureWaitsQuietly)
{
    SCursorRig rig;
    rig.m_Cursor->SetCursorObject(std::weak_ptr<CCursorObject>());
    CCapturedLog log;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(3, "big64.png"));
    EXPECT_FALSE(rig.m_Cursor->SetCursor(4, "arrow32.png", vec2{2, 2}));
    EXPECT_EQ(log.Count("Failed to set cursor"), 0);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_SYSTEM);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().layer, 4) << "the request is kept for the next object";
}

// The location's object goes with its location when the game closes, and a request made after it (the
// project's own teardown) waits as quietly; a cursor that was never given an object still says so.
TEST(Cursor, AnObjectGoneWithItsLocationLeavesRequestsWaitingQuietly)
{
    SCursorRig rig;
    {
        CCapturedLog log;
        EXPECT_FALSE(rig.m_Cursor->SetCursor(3, "big64.png"));
        EXPECT_EQ(log.Count("Failed to set cursor, cursor object is empty"), 1) << "no object was ever given";
    }
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto object = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
    ASSERT_TRUE(object);
    rig.m_Cursor->SetCursorObject(object);
    hierarchy->DestroyObject(object);
    object.reset();
    ASSERT_FALSE(rig.m_Cursor->GetCursorObject());
    CCapturedLog log;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(4, "big64.png"));
    EXPECT_EQ(log.Count("Failed to set cursor"), 0);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_SYSTEM);
}

// A plain picture is refused from its header when it is larger than the system cursor; a described frame
// cut from a larger picture is measured by its cut and still becomes a platform cursor.
TEST(Cursor, OnlyAPlainPictureIsRefusedForItsSize)
{
    SCursorRig rig;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(3, "wide33.png"));
    EXPECT_FALSE(rig.m_Cursor->SetCursor(4, "big64.png", vec2{1, 1}, vec2{3, 3}, 0.0f));
    EXPECT_TRUE(rig.m_System->m_Frames.empty());
    ASSERT_TRUE(rig.m_Cursor->SetCursor(5, "quarter.niloimage"));
    ASSERT_EQ(rig.m_System->m_Frames.size(), 1u);
    EXPECT_EQ(rig.m_System->m_Frames[0].width, 32);
    EXPECT_EQ(rig.m_System->m_Frames[0].height, 32);
    EXPECT_EQ(rig.m_System->m_Frames[0].pixels[0], 0xFF302010u);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(6, "arrow32.png"));
    EXPECT_EQ(rig.m_System->m_Frames.size(), 2u);
}

// Under SDL's dummy video driver a cursor cannot be created: the request goes on to the cursor object.
TEST(Cursor, AFailedCreationFallsBackAndIsNotRetried)
{
    SCursorRig rig;
    rig.m_System->m_FailCreation = true;
    CCapturedLog log;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(3, "arrow32.png"));
    EXPECT_FALSE(rig.m_Cursor->SetCursor(4, "arrow32.png"));
    EXPECT_EQ(rig.m_System->m_Frames.size(), 1u);

    // A missing picture fails once; once it exists it is still not tried again.
    EXPECT_FALSE(rig.m_Cursor->SetCursor(5, "later.png"));
    WritePicture(ContentFolder() / "later.png", 8, 0xFFFFFFFFu);
    rig.m_System->m_FailCreation = false;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(5, "later.png"));
    EXPECT_EQ(rig.m_System->m_Frames.size(), 1u);
    // A file name ending in upper-case PNG is not decoded.
    EXPECT_FALSE(rig.m_Cursor->SetCursor(6, "arrow32.PNG"));
}

// A hover asks again and again for pictures the platform refused: the refusals it remembers answer only for
// their own picture and hot spot, however many refused pictures take turns.
TEST(Cursor, RefusalsAskedAgainAnswerOnlyForTheirOwnPictureAndHotSpot)
{
    SCursorRig rig;
    CCapturedLog log;
    rig.m_System->m_FailCreation = true;
    for (int round = 0; round < 3; ++round)
    {
        for (const char* name : {"arrow32.png", "frame.png", "quarter.niloimage"})
            EXPECT_FALSE(rig.m_Cursor->SetCursor(3, name, vec2{1, 1}, vec2{0, 0}, 0.0f)) << name;
    }
    EXPECT_EQ(rig.m_System->m_Frames.size(), 3u) << "each refused picture was tried once";

    rig.m_System->m_FailCreation = false;
    struct SCase
    {
        const char* m_Name;
        vec2 m_HotSpot;
        bool m_Built;
    };
    const SCase cases[] = {
        {"arrow32.png", vec2{0, 0}, false}, {"arrow32.png", vec2{4, 4}, true},
        {"arrow32.png", vec2{4, 0}, true},  {"frame.png", vec2{0, 0}, false},
        {"frame.png", vec2{0, 2}, true},    {"quarter.niloimage", vec2{0, 0}, false},
    };
    for (const SCase& row : cases)
    {
        const size_t before = rig.m_System->m_Frames.size();
        const bool shown = rig.m_Cursor->SetCursor(3, row.m_Name, vec2{1, 1}, row.m_HotSpot, 0.0f);
        EXPECT_EQ(shown, row.m_Built) << row.m_Name << " at " << row.m_HotSpot.x << "," << row.m_HotSpot.y;
        if (row.m_Built)
            EXPECT_EQ(rig.m_System->m_Frames.size(), before + 1) << row.m_Name;
    }
}

// A hover swaps the cursor object's picture for another and back: the picture shown is the only one visible,
// whether it changes or is asked for again.
TEST(Cursor, TheObjectShowsOnlyThePictureOfTheCurrentRequest)
{
    SCursorRig rig;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto object = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
    ASSERT_TRUE(object);
    rig.m_Cursor->SetCursorObject(object);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "big64.png"));
    const std::shared_ptr<IGfxImage2D> below = object->GetImage();
    ASSERT_TRUE(below);
    ASSERT_TRUE(object->IsCursorVisible());
    std::shared_ptr<IGfxImage2D> hovered;
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(rig.m_Cursor->SetCursor(8, "wide33.png"));
        hovered = object->GetImage();
        ASSERT_TRUE(hovered);
        EXPECT_NE(hovered, below);
        EXPECT_TRUE(hovered->IsVisible()) << "round " << round;
        EXPECT_FALSE(below->IsVisible()) << "round " << round;
        // The same request again keeps its picture shown.
        ASSERT_TRUE(rig.m_Cursor->SetCursor(8, "wide33.png"));
        EXPECT_EQ(object->GetImage(), hovered);
        EXPECT_TRUE(hovered->IsVisible()) << "round " << round;
        EXPECT_TRUE(rig.m_Cursor->SetCursor(8, ""));
        EXPECT_EQ(object->GetImage(), below);
        EXPECT_TRUE(below->IsVisible()) << "round " << round;
        EXPECT_FALSE(hovered->IsVisible()) << "round " << round;
    }
    // A picture that cannot be loaded leaves none shown.
    CCapturedLog log;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(8, "missing.png", vec2{2.0f, 2.0f}));
    EXPECT_EQ(log.Count("Failed to load cursor image: missing.png"), 1);
    EXPECT_FALSE(object->GetImage());
    EXPECT_FALSE(below->IsVisible());
    EXPECT_FALSE(hovered->IsVisible());
    hierarchy->Finalize();
}

// A picture shown again is given its tint and its hot spot's pivot only when they differ from what it holds:
// what the object's own colour or another caller changed in between is put right, and another hot spot or
// picture size moves the pivot.
TEST(Cursor, APictureShownAgainTakesItsTintAndPivotBackFromWhateverChangedThem)
{
    SCursorRig rig;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto object = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
    ASSERT_TRUE(object);
    rig.m_Cursor->SetCursorObject(object);
    const vec2 twice{2.0f, 2.0f};
    // Scaled, so that the object draws them. 64 pixels a side with the hot spot 4 right and down of the
    // centre: the pivot lies 36 pixels in.
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "big64.png", twice, vec2{4.0f, 4.0f}, 0.0f));
    const std::shared_ptr<IGfxImage2D> below = object->GetImage();
    ASSERT_TRUE(below);
    EXPECT_EQ(object->GetPivot(), (vec2{36.0f, 36.0f}));
    const auto hoverOnce = [&]
    {
        ASSERT_TRUE(rig.m_Cursor->SetCursor(8, "tall48.png", twice));
        EXPECT_EQ(object->GetPivot(), (vec2{24.0f, 24.0f})) << "the hovered picture's own centre";
        ASSERT_TRUE(rig.m_Cursor->SetCursor(8, ""));
        EXPECT_EQ(object->GetImage(), below);
    };
    hoverOnce();
    EXPECT_EQ(object->GetPivot(), (vec2{36.0f, 36.0f}));

    struct SChange
    {
        const char* m_What;
        std::function<void()> m_Apply;
    };
    const SChange changes[] = {
        {"the drawable tinted", [&] { below->SetColor(color{1.0f, 0.0f, 0.0f, 0.5f}); }},
        {"the pivot moved", [&] { object->SetPivot(vec2{0.0f, 0.0f}); }},
        {"both", [&]
         {
             below->SetColor(color{0.0f, 0.0f, 1.0f, 1.0f});
             object->SetPivot(vec2{-3.0f, 7.0f});
         }},
    };
    for (const SChange& change : changes)
    {
        change.m_Apply();
        // Shown again without a change of its own: the request below comes back on top.
        hoverOnce();
        const color& tint = below->GetColor();
        EXPECT_EQ((std::array<float, 4>{tint.r, tint.g, tint.b, tint.a}), (std::array<float, 4>{1, 1, 1, 1}))
            << change.m_What;
        EXPECT_EQ(object->GetPivot(), (vec2{36.0f, 36.0f})) << change.m_What;
    }

    // The same picture under another hot spot, and a request of its own tint.
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "big64.png", twice, vec2{-4.0f, -4.0f}, 0.0f));
    EXPECT_EQ(object->GetPivot(), (vec2{28.0f, 28.0f}));
    SCursorInfo tinted = rig.m_Cursor->GetCursor(3);
    tinted.tint = color{0.5f, 0.5f, 0.5f, 1.0f};
    ASSERT_TRUE(rig.m_Cursor->SetCursor(tinted));
    EXPECT_FLOAT_EQ(below->GetColor().r, 0.5f);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "big64.png", twice, vec2{-4.0f, -4.0f}, 0.0f));
    EXPECT_FLOAT_EQ(below->GetColor().r, 1.0f) << "the plain tint again";
    EXPECT_EQ(object->GetPivot(), (vec2{28.0f, 28.0f}));
    hierarchy->Finalize();
}

// A hover places its request and withdraws it at every pass, and the entry shows it again the way it was
// shown last. That must follow a picture the preset gives the type anew, a picture small enough for the
// platform and back, a cursor object replaced after the old one has gone, and the option that picks the
// preset.
TEST(Cursor, ARequestShownAgainFollowsItsPresetItsObjectAndTheOption)
{
    SCursorRig rig;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCursorObject> object = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
    ASSERT_TRUE(object);
    rig.m_Cursor->SetCursorObject(object);
    constexpr int32_t kCloseUp = 7;
    auto preset = std::make_shared<CCursorPreset>();
    preset->Entry(kCloseUp).image = "big64.png";
    auto custom = std::make_shared<CCursorPreset>();
    custom->SetCustomPreset(true);
    custom->Entry(kCloseUp).image = "wide33.png";
    rig.m_Cursor->SetCustomCursorEnabled(false);
    rig.m_Cursor->SetCursorPreset(preset);
    rig.m_Cursor->SetCustomCursorPreset(custom);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(1, "tall48.png"));

    // One pass of the pointer: the size and the kind of the hover's cursor, and the object's picture then.
    struct SShown
    {
        vec2 m_Size;
        int32_t m_Kind = -1;
        std::shared_ptr<IGfxImage2D> m_Image;
    };
    const auto hover = [&rig](const std::shared_ptr<CCursorObject>& drawer)
    {
        SShown shown;
        EXPECT_TRUE(rig.m_Cursor->SetCursor(3, "Close Up"));
        shown.m_Size = rig.m_Cursor->GetCursorSize();
        shown.m_Kind = rig.m_Cursor->GetCurrentCursor().displayKind;
        shown.m_Image = drawer->GetImage();
        if (shown.m_Kind == CURSOR_DISPLAY_OBJECT)
            EXPECT_TRUE(shown.m_Image && shown.m_Image->IsVisible());
        EXPECT_TRUE(rig.m_Cursor->SetCursor(3, ""));
        EXPECT_EQ(rig.m_Cursor->GetCursorSize(), (vec2{48.0f, 48.0f})) << "the picture below again";
        return shown;
    };
    const SShown first = hover(object);
    EXPECT_EQ(first.m_Size, (vec2{64.0f, 64.0f}));
    EXPECT_EQ(hover(object).m_Image, first.m_Image) << "the same picture again";

    preset->Entry(kCloseUp).image = "tall48.png";
    const SShown renamed = hover(object);
    EXPECT_EQ(renamed.m_Size, (vec2{48.0f, 48.0f}));
    EXPECT_NE(renamed.m_Image, first.m_Image);
    EXPECT_FALSE(first.m_Image->IsVisible());
    preset->Entry(kCloseUp).image = "arrow32.png";
    EXPECT_EQ(hover(object).m_Kind, CURSOR_DISPLAY_PLATFORM);
    EXPECT_EQ(hover(object).m_Kind, CURSOR_DISPLAY_PLATFORM);
    preset->Entry(kCloseUp).image = "big64.png";
    const SShown back = hover(object);
    EXPECT_EQ(back.m_Kind, CURSOR_DISPLAY_OBJECT);
    EXPECT_EQ(back.m_Image, first.m_Image);

    // The old object goes before the next one comes, as between two locations: the new one draws.
    hierarchy->DestroyObject(object);
    object.reset();
    std::shared_ptr<CCursorObject> next = hierarchy->CreateObject<CCursorObject>("Cursor2", nullptr);
    ASSERT_TRUE(next);
    rig.m_Cursor->SetCursorObject(next);
    const SShown drawnByNext = hover(next);
    EXPECT_EQ(drawnByNext.m_Kind, CURSOR_DISPLAY_OBJECT);
    EXPECT_EQ(drawnByNext.m_Size, (vec2{64.0f, 64.0f}));
    EXPECT_TRUE(drawnByNext.m_Image);

    rig.m_Cursor->SetCustomCursorEnabled(true);
    EXPECT_EQ(hover(next).m_Size, (vec2{33.0f, 33.0f})) << "the custom preset's picture";
    rig.m_Cursor->SetCustomCursorEnabled(false);
    EXPECT_EQ(hover(next).m_Size, (vec2{64.0f, 64.0f}));
    hierarchy->Finalize();
}

// A picture shown again the way it was shown last is seen exactly where one shown the first time would be:
// not while the cursor is not to be shown, and under the streaming switch not for the "Default" and
// "Pointer" types, while the others are.
TEST(Cursor, APictureShownAgainIsSeenOnlyWhereThePictureShownFirstWouldBe)
{
    for (const bool streaming : {false, true})
    {
        SCOPED_TRACE(streaming ? "streaming" : "not streaming");
        auto system = std::make_shared<CRecordingCursorSystem>();
        auto cursor = std::make_shared<CCursor>(std::make_shared<CSdlCursorImpl>(system), streaming);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        auto object = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
        ASSERT_TRUE(object);
        cursor->SetCursorObject(object);
        auto preset = std::make_shared<CCursorPreset>();
        preset->Entry(0).image = "big64.png";
        preset->Entry(7).image = "tall48.png";
        cursor->SetCustomCursorEnabled(false);
        cursor->SetCursorPreset(preset);
        cursor->SetCursor(-1, "Default");
        const std::shared_ptr<IGfxImage2D> below = object->GetImage();
        ASSERT_TRUE(below);
        EXPECT_EQ(below->IsVisible(), !streaming);
        std::shared_ptr<IGfxImage2D> hovered;
        for (int pass = 0; pass < 3; ++pass)
        {
            SCOPED_TRACE(pass);
            ASSERT_TRUE(cursor->SetCursor(3, "Close Up"));
            hovered = object->GetImage();
            ASSERT_TRUE(hovered);
            ASSERT_NE(hovered, below);
            EXPECT_TRUE(object->IsCursorVisible());
            EXPECT_TRUE(hovered->IsVisible());
            EXPECT_FALSE(below->IsVisible());
            ASSERT_TRUE(cursor->SetCursor(3, ""));
            EXPECT_EQ(object->GetImage(), below);
            EXPECT_EQ(object->IsCursorVisible(), !streaming);
            EXPECT_EQ(below->IsVisible(), !streaming);
            EXPECT_FALSE(hovered->IsVisible());
        }
        cursor->SetShown(false);
        for (int pass = 0; pass < 2; ++pass)
        {
            SCOPED_TRACE(pass);
            cursor->SetCursor(3, "Close Up");
            EXPECT_EQ(object->GetImage(), hovered);
            EXPECT_FALSE(object->IsCursorVisible());
            EXPECT_FALSE(hovered->IsVisible());
            cursor->SetCursor(3, "");
            EXPECT_FALSE(object->IsCursorVisible());
            EXPECT_FALSE(below->IsVisible());
        }
        cursor->SetShown(true);
        cursor->SetCursor(3, "Close Up");
        EXPECT_TRUE(hovered->IsVisible());
        // A hidden layer hides its picture, shown again or not.
        cursor->SetCursorVisible(3, false);
        EXPECT_FALSE(hovered->IsVisible());
        cursor->SetCursor(3, "");
        cursor->SetCursor(3, "Close Up");
        EXPECT_TRUE(hovered->IsVisible()) << "a request placed anew is visible";
        hierarchy->Finalize();
    }
}

// What a hover shows, as a frame would draw it: the request on top, the object's picture and where and how
// it stands, the renderer's screen-space picture, and the lines logged on the way.
struct SShownCursor
{
    std::string m_Name;
    std::string m_Image;
    vec2 m_HotSpot;
    vec2 m_Scale;
    float m_Rotation = 0.0f;
    int32_t m_Layer = 0;
    int32_t m_Kind = -1;
    bool m_Visible = false;
    vec2 m_Size;
    bool m_ObjectSeen = false;
    std::string m_Picture;
    bool m_PictureSeen = false;
    std::array<float, 4> m_Tint{};
    int m_OthersSeen = 0;
    vec2 m_Pivot;
    vec2 m_ObjectScale;
    float m_ObjectRotation = 0.0f;
    vec2 m_Position;
    std::string m_OnScreen;
    std::vector<std::string> m_Log;

    bool operator==(const SShownCursor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SShownCursor& shown)
{
    out << shown.m_Name << " (" << shown.m_Image << ") layer " << shown.m_Layer << " kind " << shown.m_Kind
        << (shown.m_Visible ? " visible" : " hidden") << " size " << shown.m_Size.x << "x" << shown.m_Size.y
        << " hot spot " << shown.m_HotSpot.x << "," << shown.m_HotSpot.y << " scale " << shown.m_Scale.x
        << " rotation " << shown.m_Rotation << "; object " << (shown.m_ObjectSeen ? "seen" : "unseen")
        << " with " << shown.m_Picture << (shown.m_PictureSeen ? " seen" : " unseen") << " tint "
        << shown.m_Tint[0] << "," << shown.m_Tint[1] << "," << shown.m_Tint[2] << "," << shown.m_Tint[3]
        << ", " << shown.m_OthersSeen << " others seen, pivot " << shown.m_Pivot.x << "," << shown.m_Pivot.y
        << " scale " << shown.m_ObjectScale.x << "," << shown.m_ObjectScale.y << " rotation "
        << shown.m_ObjectRotation << " at " << shown.m_Position.x << "," << shown.m_Position.y
        << "; on screen " << shown.m_OnScreen << "; log:";
    for (const std::string& line : shown.m_Log)
        out << " [" << line << "]";
    return out;
}

// A cursor with its object and a preset of two pictures drawn by the object ("Default" under everything, a
// hover's "Close Up" on layer 3), over an input whose pointer the test moves.
struct SHoverRig
{
    SHoverRig()
        : m_System(std::make_shared<CRecordingCursorSystem>()),
          m_Cursor(std::make_shared<CCursor>(std::make_shared<CSdlCursorImpl>(m_System))),
          m_Hierarchy(CHierarchy::Create(false, false)), m_Preset(std::make_shared<CCursorPreset>()),
          m_Custom(std::make_shared<CCursorPreset>()), m_Source(std::make_shared<CManualInputSource>())
    {
        m_Object = m_Hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
        m_Cursor->SetCursorObject(m_Object);
        m_Preset->Entry(0).image = "big64.png";
        m_Preset->Entry(kCloseUp).image = "tall48.png";
        m_Preset->Entry(kPickUp).image = "wide33.png";
        m_Custom->SetCustomPreset(true);
        m_Custom->Entry(0).image = "big64.png";
        m_Custom->Entry(kCloseUp).image = "wide33.png";
        m_Custom->Entry(kPickUp).image = "tall48.png";
        m_Cursor->SetCustomCursorEnabled(false);
        m_Cursor->SetCursorPreset(m_Preset);
        m_Cursor->SetCustomCursorPreset(m_Custom);
        if (std::shared_ptr<IInput> input = SceneServices().m_Input)
        {
            m_Previous = input->GetLowLevelSource();
            input->SetLowLevelSource(m_Source);
            if (IInputPositionsTransformer* transformer = input->GetPositionsTransformer())
            {
                transformer->SetOffset(vec2{});
                transformer->SetScale(vec2{1.0f, 1.0f});
            }
        }
        MovePointer(vec2{5.0f, 5.0f});
        m_Cursor->SetCursor(-1, "Default");
        Note();
    }
    ~SHoverRig()
    {
        m_Cursor->SetCursorObject({});
        m_Hierarchy->Finalize();
        if (std::shared_ptr<IInput> input = SceneServices().m_Input)
            input->SetLowLevelSource(m_Previous);
    }
    SHoverRig(const SHoverRig&) = delete;
    SHoverRig& operator=(const SHoverRig&) = delete;

    static void MovePointer(const vec2& position)
    {
        std::shared_ptr<IInput> input = SceneServices().m_Input;
        ILowLevelInputSource* source = input ? input->GetLowLevelSource().get() : nullptr;
        if (auto* manual = dynamic_cast<CManualInputSource*>(source); manual != nullptr && manual->m_Listener)
        {
            manual->m_Listener->MouseMove(position, 0);
            input->Update(nullptr);
        }
    }

    // The object's picture, kept so that a picture shown before and hidden again is seen to stay hidden.
    void Note()
    {
        if (std::shared_ptr<IGfxImage2D> image = m_Object ? m_Object->GetImage() : nullptr;
            image && std::find(m_Pictures.begin(), m_Pictures.end(), image) == m_Pictures.end())
            m_Pictures.push_back(image);
    }

    SShownCursor Shown(const CCapturedLog& log)
    {
        Note();
        SShownCursor shown;
        const SCursorInfo top = m_Cursor->GetCurrentCursor();
        shown.m_Name = top.name;
        shown.m_Image = top.image;
        shown.m_HotSpot = top.hotSpot;
        shown.m_Scale = top.scale;
        shown.m_Rotation = top.rotation;
        shown.m_Layer = top.layer;
        shown.m_Kind = top.displayKind;
        shown.m_Visible = top.visible;
        shown.m_Size = m_Cursor->GetCursorSize();
        const std::shared_ptr<IGfxImage2D> image = m_Object ? m_Object->GetImage() : nullptr;
        if (m_Object)
        {
            shown.m_ObjectSeen = m_Object->IsCursorVisible();
            shown.m_Pivot = m_Object->GetPivot();
            shown.m_ObjectScale = m_Object->GetScale();
            shown.m_ObjectRotation = m_Object->GetRotation();
            shown.m_Position = m_Object->GetPosition();
        }
        if (image)
        {
            shown.m_Picture = image->GetTextureName();
            shown.m_PictureSeen = image->IsVisible();
            const color& tint = image->GetColor();
            shown.m_Tint = {tint.r, tint.g, tint.b, tint.a};
        }
        for (const std::shared_ptr<IGfxImage2D>& other : m_Pictures)
            shown.m_OthersSeen += other != image && other->IsVisible() ? 1 : 0;
        auto* renderer = dynamic_cast<CGfxRenderer*>(SceneServices().m_Renderer.get());
        const std::shared_ptr<IGfxObject2D> onScreen = renderer ? renderer->GetScreenSpaceImage() : nullptr;
        if (IGfxImage2D* picture = onScreen ? onScreen->AsImage2D() : nullptr)
            shown.m_OnScreen = picture->GetTextureName();
        shown.m_Log = log.Lines();
        return shown;
    }

    static constexpr int32_t kCloseUp = 7;
    static constexpr int32_t kPickUp = 8;
    std::shared_ptr<CRecordingCursorSystem> m_System;
    std::shared_ptr<CCursor> m_Cursor;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CCursorObject> m_Object;
    std::shared_ptr<CCursorPreset> m_Preset;
    std::shared_ptr<CCursorPreset> m_Custom;
    std::shared_ptr<CManualInputSource> m_Source;
    std::shared_ptr<ILowLevelInputSource> m_Previous;
    std::vector<std::shared_ptr<IGfxImage2D>> m_Pictures;
};

// A hover shows its request again from what it kept of the last pass: how it was placed, how it was shown,
// each picture's fit and the renderer's picture. After each way any of that can change between two passes,
// the next pass (the pointer entering and leaving again) shows what a cursor that never kept anything shows
// for the same requests, and logs the same.
TEST(Cursor, AHoverAfterAChangeShowsWhatAFreshCursorWould)
{
    struct SRequest
    {
        std::string m_Name = "Close Up";
        vec2 m_Scale{2.0f, 2.0f};
        vec2 m_HotSpot{0.0f, 0.0f};
        float m_Rotation = 0.0f;
    };
    struct SCase
    {
        const char* m_What;
        // Between two passes of a cursor that kept them.
        std::function<void(SHoverRig&)> m_Change;
        // What a fresh cursor is given before its one pass (nothing where the change was made behind the
        // cursor's back: a fresh one shows its requests over it all the same).
        std::function<void(SHoverRig&)> m_Fresh;
        SRequest m_Request;
    };
    const auto none = [](SHoverRig&) {};
    const auto renamed = [](SHoverRig& rig)
    { rig.m_Preset->Entry(SHoverRig::kCloseUp).image = "wide33.png"; };
    const auto missing = [](SHoverRig& rig)
    { rig.m_Preset->Entry(SHoverRig::kCloseUp).image = "missing.png"; };
    const auto replaced = [](SHoverRig& rig)
    {
        auto next = std::make_shared<CCursorPreset>();
        next->Entry(0).image = "wide33.png";
        next->Entry(SHoverRig::kCloseUp).image = "big64.png";
        next->Entry(SHoverRig::kPickUp).image = "tall48.png";
        rig.m_Cursor->SetCursorPreset({});
        rig.m_Preset = next;
        rig.m_Cursor->SetCursorPreset(next);
    };
    const auto custom = [](SHoverRig& rig) { rig.m_Cursor->SetCustomCursorEnabled(true); };
    const auto objectReplaced = [](SHoverRig& rig)
    {
        rig.m_Hierarchy->DestroyObject(rig.m_Object);
        rig.m_Pictures.clear();
        rig.m_Object = rig.m_Hierarchy->CreateObject<CCursorObject>("Cursor2", nullptr);
        rig.m_Cursor->SetCursorObject(rig.m_Object);
    };
    const auto objectGone = [](SHoverRig& rig)
    {
        rig.m_Hierarchy->DestroyObject(rig.m_Object);
        rig.m_Pictures.clear();
        rig.m_Object.reset();
    };
    const auto hiddenWhileWithdrawn = [](SHoverRig& rig) { rig.m_Cursor->SetCursorVisible(3, false); };
    const auto pointerMoved = [](SHoverRig&) { SHoverRig::MovePointer(vec2{40.0f, 70.0f}); };
    const auto transformMoved = [](SHoverRig&)
    {
        if (IInputPositionsTransformer* transformer = SceneServices().m_Input->GetPositionsTransformer())
        {
            transformer->SetOffset(vec2{10.0f, 20.0f});
            transformer->SetScale(vec2{2.0f, 4.0f});
        }
    };
    const auto tinted = [](SHoverRig& rig)
    {
        for (const std::shared_ptr<IGfxImage2D>& picture : rig.m_Pictures)
            picture->SetColor(color{1.0f, 0.0f, 0.0f, 0.5f});
    };
    const auto objectMoved = [](SHoverRig& rig)
    {
        rig.m_Object->SetScale(vec2{5.0f, 5.0f});
        rig.m_Object->SetRotation(30.0f);
        rig.m_Object->SetPivot(vec2{-3.0f, 7.0f});
        rig.m_Object->SetPosition(vec2{300.0f, 200.0f});
    };
    const auto notShown = [](SHoverRig& rig) { rig.m_Cursor->SetShown(false); };
    const auto belowHidden = [](SHoverRig& rig) { rig.m_Cursor->SetCursorVisible(-1, false); };
    const auto tintedBelow = [](SHoverRig& rig)
    {
        SCursorInfo below = rig.m_Cursor->GetCursor(-1);
        below.tint = color{0.5f, 0.5f, 0.5f, 1.0f};
        rig.m_Cursor->SetCursor(below);
    };
    const SCase cases[] = {
        {"nothing", none, none, {}},
        {"the preset's entry given another picture", renamed, renamed, {}},
        {"the preset's entry given a missing picture", missing, missing, {}},
        {"the preset replaced", replaced, replaced, {}},
        {"the custom-cursor option toggled", custom, custom, {}},
        {"the cursor object replaced", objectReplaced, none, {}},
        {"the cursor object gone", objectGone, objectGone, {}},
        {"placed with another scale", none, none, {.m_Scale = {3.0f, 3.0f}}},
        {"placed with another hot spot", none, none, {.m_HotSpot = {5.0f, -6.0f}}},
        {"placed with another rotation", none, none, {.m_Rotation = 45.0f}},
        {"placed under another name", none, none, {.m_Name = "Pick Up"}},
        {"placed under a picture's own name", none, none, {.m_Name = "big64.png"}},
        {"the withdrawn layer hidden", hiddenWhileWithdrawn, hiddenWhileWithdrawn, {}},
        {"the pointer moved", pointerMoved, pointerMoved, {}},
        {"the pointer's transform moved", transformMoved, transformMoved, {}},
        {"the pictures tinted by someone else", tinted, none, {}},
        {"the object moved, scaled and turned by someone else", objectMoved, none, {}},
        {"the cursor not to be shown", notShown, notShown, {}},
        {"the layer below hidden", belowHidden, belowHidden, {}},
        {"the layer below given its own tint", tintedBelow, tintedBelow, {}},
    };
    // One pass: the hover's request placed, then withdrawn; what each showed.
    const auto pass = [](SHoverRig& rig, const SRequest& request)
    {
        std::array<SShownCursor, 2> shown;
        {
            CCapturedLog log;
            rig.m_Cursor->SetCursor(3, request.m_Name, request.m_Scale, request.m_HotSpot,
                                    request.m_Rotation);
            shown[0] = rig.Shown(log);
        }
        CCapturedLog log;
        rig.m_Cursor->SetCursor(3, "");
        shown[1] = rig.Shown(log);
        return shown;
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        std::array<SShownCursor, 2> kept;
        {
            SHoverRig rig;
            for (int round = 0; round < 2; ++round)
                pass(rig, SRequest{});
            c.m_Change(rig);
            kept = pass(rig, c.m_Request);
        }
        std::array<SShownCursor, 2> fresh;
        {
            SHoverRig rig;
            c.m_Fresh(rig);
            fresh = pass(rig, c.m_Request);
        }
        EXPECT_EQ(kept[0], fresh[0]) << "entered";
        EXPECT_EQ(kept[1], fresh[1]) << "left";
        // A picture the object draws is the one the renderer draws at the pointer.
        for (const SShownCursor& shown : kept)
        {
            if (shown.m_Kind == CURSOR_DISPLAY_OBJECT)
                EXPECT_EQ(shown.m_OnScreen, shown.m_Picture) << shown;
        }
    }
}

// A platform cursor placed and withdrawn again and again is built once and made current at every placing.
TEST(Cursor, APlatformCursorShownAgainIsTheOneBuilt)
{
    SCursorRig rig;
    ASSERT_TRUE(rig.m_Cursor->SetCursor(1, "system"));
    for (int round = 0; round < 3; ++round)
    {
        rig.m_System->Take();
        ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "arrow32.png"));
        const std::vector<std::string> calls = rig.m_System->Take();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "set 1"), calls.end()) << "round " << round;
        EXPECT_EQ(rig.m_Cursor->GetCursorSize(), (vec2{32.0f, 32.0f}));
        EXPECT_TRUE(rig.m_Cursor->SetCursor(3, ""));
        const std::vector<std::string> below = rig.m_System->Take();
        ASSERT_FALSE(below.empty());
        EXPECT_EQ(below.front(), "set 0") << "the system arrow again, round " << round;
    }
    EXPECT_EQ(rig.m_System->m_Frames.size(), 1u);
}

TEST(Cursor, ThreeFramesOfATenthOfASecondAnimateAtTenFramesASecond)
{
    SCursorRig rig;
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "three.niloimage"));
    ICursorImpl* impl = rig.m_Cursor->GetImplementation();
    ASSERT_EQ(rig.m_System->m_Frames.size(), 3u);
    EXPECT_EQ(rig.m_System->m_Frames[2].width, 8) << "the third frame is the left half of its picture";
    EXPECT_EQ(impl->GetFrameIndex(), 0);
    const int expected[] = {0, 1, 1, 2, 0, 0};
    const float steps[] = {0.05f, 0.06f, 0.05f, 0.1f, 0.1f, 0.02f};
    for (size_t i = 0; i < 6; ++i)
    {
        rig.m_Cursor->Update(steps[i]);
        EXPECT_EQ(impl->GetFrameIndex(), expected[i]) << i;
    }
    // A whole minute at once goes round whole cycles, not frame by frame: 0.08 s into frame 0 plus 200 cycles
    // is frame 0 again, and 60.15 s more lands 0.03 s into frame 2.
    rig.m_Cursor->Update(60.0f);
    EXPECT_EQ(impl->GetFrameIndex(), 0);
    rig.m_Cursor->Update(60.15f);
    EXPECT_EQ(impl->GetFrameIndex(), 2);
}

TEST(Cursor, HotSpotTypesMeasureTheImage)
{
    SCursorRig rig;
    SCursorInfo request;
    request.name = "Default";
    request.image = "arrow32.png";
    request.hotSpot = vec2{3, 4};
    const struct
    {
        int32_t m_Type;
        vec2 m_Expected;
    } cases[] = {{0, {3, 4}},     {1, {0, 0}},     {2, {0, -16}}, {7, {-16, -16}}, {9, {-16, 16}},
                 {15, {-8, -8}},  {17, {-8, 8}},   {18, {3, 4}},  {-3, {3, 4}}};
    for (const auto& c : cases)
    {
        request.hotSpotType = c.m_Type;
        EXPECT_EQ(rig.m_Cursor->CalculateHotSpot(request), c.m_Expected) << c.m_Type;
    }
    CCapturedLog log;
    request.image = "missing.png";
    request.hotSpotType = 7;
    EXPECT_EQ(rig.m_Cursor->CalculateHotSpot(request), (vec2{3, 4}));
    EXPECT_TRUE(log.HasLine("Failed to get image size: Default"));
}

TEST(CursorPresets, TypesResolveByExactNameAndPresetsRegisterOnce)
{
    EXPECT_EQ(CursorTypeToString(9), "Use");
    EXPECT_EQ(CursorTypeToString(40), "Unknown");
    EXPECT_EQ(CursorTypeToString(-1), "Unknown");
    EXPECT_EQ(StringToCursorType("Hand"), 2);
    EXPECT_EQ(StringToCursorType("hand"), 41);
    EXPECT_EQ(StringToCursorType("Custom 10"), 33);

    auto preset = std::make_shared<CCursorPreset>();
    preset->Entry(24).image = "custom1.png";
    preset->Entry(33).image = "arrow32.png";
    preset->Entry(33).hotSpot = vec2{-16, -16};
    preset->Entry(33).hintContextOffset = vec2{5, 6};
    SCursorInfo request;
    request.name = "Custom 10";
    ASSERT_TRUE(preset->ApplyToCursor(request));
    EXPECT_EQ(request.image, "arrow32.png") << "\"Custom 1\" is no prefix match";
    EXPECT_EQ(request.hintContextOffset, (vec2{5, 6}));
    request.name = "arrow32.png";
    EXPECT_FALSE(preset->ApplyToCursor(request));

    SCursorRig rig;
    rig.m_Cursor->SetCustomCursorEnabled(false);
    rig.m_Cursor->SetCursorPreset(preset);
    EXPECT_TRUE(rig.m_Cursor->SetCursor(12, "Custom 10"));
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().image, "arrow32.png");
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_PLATFORM);
    EXPECT_EQ(rig.m_Cursor->GetCursorImage("Hand", false), "");
    EXPECT_EQ(rig.m_Cursor->GetCursorImage("other.png", false), "other.png");
    EXPECT_EQ(rig.m_Cursor->GetCursorImage("Custom 1", true), "") << "no custom preset is registered";

    // A second preset is refused while the first lives; the custom one is spelled as the game spells it.
    CCapturedLog log;
    auto second = std::make_shared<CCursorPreset>();
    rig.m_Cursor->SetCursorPreset(second);
    EXPECT_TRUE(log.HasLine("Cursor preset already exists"));
    auto custom = std::make_shared<CCursorPreset>();
    custom->SetCustomPreset(true);
    rig.m_Cursor->SetCustomCursorPreset(custom);
    rig.m_Cursor->SetCustomCursorPreset(second);
    EXPECT_TRUE(log.HasLine("Custeom cursor preset already exists"));
    // Switching the option re-resolves every request from the other preset.
    rig.m_Cursor->SetCustomCursorEnabled(true);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().image, "");
    rig.m_Cursor->SetCustomCursorEnabled(false);
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().image, "arrow32.png");
}

// The preset's fields are named after their cursor type and reach that type's entry: the image under the
// type's name, the other values under the name and a suffix.
TEST(CursorPresets, EachFieldReachesTheEntryOfTheTypeItIsNamedAfter)
{
    ASSERT_TRUE(RegisterStaticTypes());
    auto type = CCursorPreset::GetStaticTypeInfo();
    ASSERT_EQ(type->GetOwnFields().size(), 1u + 4u * kCursorTypeCount);
    auto preset = std::make_shared<CCursorPreset>();
    struct SRow
    {
        const char* m_Field;
        int32_t m_Type;
        const void* (*m_Member)(CCursorPreset& preset, int32_t type);
    };
    const auto image = [](CCursorPreset& p, int32_t t) -> const void* { return &p.Entry(t).image; };
    const auto hotSpot = [](CCursorPreset& p, int32_t t) -> const void* { return &p.Entry(t).hotSpot; };
    const auto offset = [](CCursorPreset& p, int32_t t) -> const void*
    { return &p.Entry(t).hintContextOffset; };
    const auto kind = [](CCursorPreset& p, int32_t t) -> const void* { return &p.Entry(t).hotSpotType; };
    const SRow rows[] = {
        {"Hand", 2, image},
        {"Use HotSpot", 9, hotSpot},
        {"Custom 1 Hint Context Offset", 24, offset},
        {"Custom 10 HotSpot Type", 33, kind},
        {"Custom 10", 33, image},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.m_Field);
        const std::shared_ptr<CClassField> field = type->FindField(row.m_Field);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetName(), row.m_Field);
        EXPECT_EQ(field->GetMemberAddress(preset.get()), row.m_Member(*preset, row.m_Type));
    }
    EXPECT_EQ(type->FindField("Hand")->GetFileFilter(), "Cur (*.cur)");
    EXPECT_NE(type->FindField("Hand HotSpot Type")->GetFlags() & kFieldPickedFromList, 0u);
    EXPECT_FALSE(type->FindField("Hand Hotspot"));
}

TEST(Cursor, HidingTheTopLayerCreatesItsRequestAndHidesTheSystemCursor)
{
    auto system = std::make_shared<CRecordingCursorSystem>();
    CCursor cursor(std::make_shared<CSdlCursorImpl>(system), true);
    EXPECT_TRUE(cursor.SetCursor(1, "system"));
    cursor.SetCursorVisible(8, false);
    EXPECT_EQ(cursor.GetCurrentCursor().layer, 8);
    EXPECT_FALSE(cursor.IsCursorVisible(8));
    EXPECT_EQ(system->m_Calls.back(), "hide");
    EXPECT_TRUE(cursor.IsCursorVisible(9));
}

// A cursor scene torn down without handing its cursor object back: the next cursor change drops the
// finalised object with an error and falls back to the system arrow instead of drawing through it.
TEST(Cursor, AFinalizedCursorObjectIsDroppedAtTheNextChange)
{
    SCursorRig rig;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto object = hierarchy->CreateObject<CCursorObject>("Cursor", nullptr);
    ASSERT_TRUE(object);
    rig.m_Cursor->SetCursorObject(object);
    ASSERT_TRUE(rig.m_Cursor->SetCursor(3, "arrow32.png", vec2{2.0f, 2.0f}));
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_OBJECT);

    hierarchy->Finalize();
    ASSERT_FALSE(object->TestFlag1());
    CCapturedLog log;
    EXPECT_FALSE(rig.m_Cursor->SetCursor(4, "arrow32.png", vec2{2.0f, 2.0f}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Emergency clear of reference to finalized object!",
                                                     "Failed to set cursor, cursor object is empty"}));
    EXPECT_FALSE(rig.m_Cursor->GetCursorObject());
    EXPECT_EQ(rig.m_Cursor->GetCurrentCursor().displayKind, CURSOR_DISPLAY_SYSTEM);
}

TEST(CursorFrames, ComposingCutsClipsTintsAndKeepsTheDecodersByteOrder)
{
    SCursorFrame frame;
    // Alpha, red, green, blue in the picture become red, green, blue, alpha.
    const SImageData argb = Picture(4, 2, 4);
    ASSERT_TRUE(ComposeCursorFrame(argb, 0.0f, 0.0f, 1.0f, 1.0f, color{1, 1, 1, 1}, frame));
    EXPECT_EQ(frame.width, 4);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(frame.pixels[0], 0x00030201u);
    EXPECT_EQ(frame.pixels[5], 0x14171615u);
    const SImageData rgb = Picture(2, 2, 3);
    ASSERT_TRUE(ComposeCursorFrame(rgb, 0.5f, 0.5f, 1.0f, 1.0f, color{1, 1, 1, 1}, frame));
    EXPECT_EQ(frame.width, 1);
    EXPECT_EQ(frame.pixels[0], 0xFF0B0A09u);

    // Half alpha: alpha bytes times 127, shifted right by 8.
    ASSERT_TRUE(ComposeCursorFrame(argb, 0.0f, 0.0f, 1.0f, 1.0f, color{1, 1, 1, 0.5f}, frame));
    EXPECT_EQ(frame.pixels[5] >> 24, (20u * 127u) >> 8);
    EXPECT_EQ(frame.pixels[5] & 0xFF, (21u * 255u) >> 8);

    // A rectangle beyond the picture is clipped to it; an empty one, or a damaged picture, is refused.
    ASSERT_TRUE(ComposeCursorFrame(argb, 0.5f, -1.0f, 3.0f, 0.5f, color{1, 1, 1, 1}, frame));
    EXPECT_EQ(frame.width, 2);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(frame.pixels[0], 0x080B0A09u);
    EXPECT_FALSE(ComposeCursorFrame(argb, 0.5f, 0.5f, 0.5f, 1.0f, color{1, 1, 1, 1}, frame));
    EXPECT_FALSE(ComposeCursorFrame(argb, 2.0f, 0.0f, 3.0f, 1.0f, color{1, 1, 1, 1}, frame));
    EXPECT_FALSE(ComposeCursorFrame(argb, NAN, 0.0f, 1.0f, 1.0f, color{1, 1, 1, 1}, frame));
    SImageData damaged = argb;
    damaged.pixels.resize(7);
    EXPECT_FALSE(ComposeCursorFrame(damaged, 0.0f, 0.0f, 1.0f, 1.0f, color{1, 1, 1, 1}, frame));
    EXPECT_FALSE(ComposeCursorFrame(Picture(2, 2, 2), 0.0f, 0.0f, 1.0f, 1.0f, color{1, 1, 1, 1}, frame));
}
} // namespace Tovra::Test

// A deformable image whose picture is an animation: the mesh drawable plays it, the object fires its start,
// loop and end events, mirrors the frame and play state into its saved fields, and a loaded game resumes a
// running animation at its frame. The mesh's coordinates follow the frame's place in its page.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Effects/CDeformableImage.h"
#include "newrenderer/Source/AnimatedElements/StopMotionPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/Resources/INiloImageParser.h"
#include "newrenderer/Source/LowLevel/IRendererRes.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Four frames of a tenth of a second, each a quarter of one strip (a picture the content folder has).
class CWhirlStrip : public INiloImageParser
{
public:
    // Frame 1, for example, spans u from 0.25 to 0.5, which the playback test later reads back
    // from the vertex buffer.
    CWhirlStrip()
    {
        for (int index = 0; index < 4; ++index)
        {
            SAnimatedImageFrame frame;
            frame.duration = 0.1f;
            frame.left = static_cast<float>(index) / 4.0f;
            frame.right = static_cast<float>(index + 1) / 4.0f;
            m_Frames.push_back(frame);
        }
    }
    // Accepts one name only, so a picture of another name gets no frames from this parser.
    bool Parse(const std::string& fileName) override { return fileName == "whirl.niloimage"; }
    const std::vector<std::string>& GetSources() override { return m_Sources; }
    const std::vector<SAnimatedImageFrame>& GetFrames() override { return m_Frames; }
    bool GetBlendFrames() override { return false; }
    bool GetRandomStart() override { return false; }
    int32_t GetWidth() override { return 0; }
    int32_t GetHeight() override { return 0; }

private:
    std::vector<std::string> m_Sources = {"chest_closed.jpg"};
    std::vector<SAnimatedImageFrame> m_Frames;
};

class DeformablePlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The services are shared by the whole process. Only the parser factory is replaced, on a
        // copy, and TearDown puts the kept set back so that later tests see the original one. The
        // firing counters outlive a test as well, hence the reset.
        m_Kept = GetStopMotionServices();
        SStopMotionServices services = m_Kept;
        services.createParser = [] { return std::make_shared<CWhirlStrip>(); };
        SetStopMotionServices(services);
        ResetCountedFirings();
    }
    void TearDown() override { SetStopMotionServices(m_Kept); }

    // Two segments each way give the smallest mesh, one cell of four vertices. The extra
    // properties are appended to the object's own, which lets a test load a saved play state.
    std::shared_ptr<CDeformableImage> LoadWhirl(SGameHierarchy& h, const std::string& extra = {})
    {
        LoadMap(h,
                Obj("Whirl", "CDeformableImage",
                    Prop("Texture Name", "whirl.niloimage") + Prop("Segments X", "2") +
                        Prop("Segments Y", "2") + Prop("m_Width", "80") + Prop("m_Height", "80") + extra),
                true);
        std::shared_ptr<CDeformableImage> whirl = FindObjectNamed<CDeformableImage>(*h.m_Hierarchy, "Whirl");
        // The counting actions are attached once the object has been loaded, so the counters cover
        // what fires from here on. An object not found is returned as null for the caller to
        // assert on.
        if (whirl)
            for (const char* event : {"OnPlay", "OnLoop", "OnEnd"})
                AddCountingAction(h, whirl, event);
        return whirl;
    }

    SStopMotionServices m_Kept;
};

// The first texture coordinate of each vertex as the last rebuild wrote it.
std::vector<float> WrittenUs(CGfxMesh2DBase& mesh)
{
    // Stays empty when the range is invalid or the lock fails, so callers check the size before
    // they index it.
    std::vector<float> us;
    const auto& range = mesh.GetVertexRange();
    if (!range.IsValid())
        return us;
    const auto* bytes = static_cast<const uint8_t*>(
        range.GetBuffer()->Lock(static_cast<uint32_t>(range.offset), static_cast<uint32_t>(range.count)));
    if (!bytes)
        return us;
    for (int32_t vertex = 0; vertex < range.count; ++vertex)
    {
        float u = 0.0f;
        // A vertex takes 24 bytes and its first texture coordinate starts at byte 16. Copying the
        // bytes avoids reading a float through a pointer of another type.
        std::memcpy(&u, bytes + static_cast<size_t>(vertex) * 24 + 16, sizeof(u));
        us.push_back(u);
    }
    range.GetBuffer()->Unlock();
    return us;
}
} // namespace

TEST_F(DeformablePlaybackTest, PlayRunsTheFramesAndAnUnloopedPlayEndsOnTheLastWithItsEvents)
{
    SGameHierarchy h;
    std::shared_ptr<CDeformableImage> whirl = LoadWhirl(h);
    ASSERT_NE(whirl, nullptr);
    // The cast to a reference throws if the drawable is not the animated kind, which fails the
    // test at this line.
    auto& mesh = dynamic_cast<CGfxAnimatedCustom2D&>(*whirl->GetMesh());
    ASSERT_NE(mesh.GetAnimatedElement(), nullptr) << "the descriptor gives the mesh an animation";
    EXPECT_EQ(mesh.GetFrameCount(), 4u);

    whirl->Play();
    EXPECT_TRUE(mesh.IsPlaying());
    EXPECT_EQ(CountedFirings("OnPlay"), 1);
    whirl->Play();
    EXPECT_EQ(CountedFirings("OnPlay"), 1) << "a playing animation is not started again";
    float remaining = 0.0f;
    EXPECT_TRUE(whirl->IsAnimating(remaining)) << "at once, not only after the next update";

    // One update of 0.1 s is exactly one frame's duration, so the animation goes from frame 0 to
    // frame 1.
    whirl->Update(0.1f);
    EXPECT_EQ(whirl->GetPreviewFrame(), 1);
    EXPECT_TRUE(whirl->IsPlayingFlag());
    EXPECT_TRUE(whirl->IsAnimating(remaining)) << "an unlooped animation holds the scene until it ends";
    // The coordinates span the second quarter of the strip once the mesh is rebuilt for the new frame.
    mesh.PreRender(nullptr);
    const std::vector<float> us = WrittenUs(mesh);
    ASSERT_EQ(us.size(), 4u);
    // Vertices 0 and 1 are the left and right ends of the top row, so they carry the left and
    // right edge of frame 1.
    EXPECT_NEAR(us[0], 0.25f, 1e-5f);
    EXPECT_NEAR(us[1], 0.5f, 1e-5f);

    // These two steps reach frames 2 and 3. The last frame is still owed its own 0.1 s, so the end
    // comes with the fourth step, at 0.4 s, and not when frame 3 first shows.
    whirl->Update(0.1f);
    whirl->Update(0.1f);
    EXPECT_EQ(CountedFirings("OnEnd"), 0);
    whirl->Update(0.1f);
    EXPECT_EQ(CountedFirings("OnEnd"), 1);
    EXPECT_EQ(CountedFirings("OnLoop"), 0);
    EXPECT_FALSE(whirl->IsPlayingFlag());
    EXPECT_EQ(whirl->GetPreviewFrame(), 3) << "it stays on its last frame";
    whirl->Update(0.1f);
    EXPECT_EQ(CountedFirings("OnEnd"), 1) << "the end is told once";
}

TEST_F(DeformablePlaybackTest, ALoopedPlayLoopsWithItsEventAndFastForwardLeavesItRunning)
{
    SGameHierarchy h;
    std::shared_ptr<CDeformableImage> whirl = LoadWhirl(h, Prop("Looped", "1"));
    ASSERT_NE(whirl, nullptr);
    auto& mesh = *whirl->GetMesh();
    whirl->Play();
    EXPECT_TRUE(mesh.GetLoop());
    // Four steps of 0.1 s play the strip once, which wraps to frame 0 and fires one loop event.
    for (int step = 0; step < 4; ++step)
        whirl->Update(0.1f);
    EXPECT_EQ(CountedFirings("OnLoop"), 1);
    EXPECT_EQ(CountedFirings("OnEnd"), 0);
    EXPECT_EQ(whirl->GetPreviewFrame(), 0);
    float remaining = 0.0f;
    EXPECT_FALSE(whirl->IsAnimating(remaining)) << "a loop never holds the scene";
    // A loop has no end to run to, so the call must change nothing here.
    whirl->FastForward();
    EXPECT_TRUE(mesh.IsPlaying());

    // Clearing "Looped" reaches the animation, so a fast-forward now runs it to its end.
    EditFieldText(*whirl, "Looped", "0");
    EXPECT_FALSE(mesh.GetLoop());
    whirl->FastForward();
    EXPECT_FALSE(mesh.IsPlaying());
    // The end state is the same as that of a play that ran out: the last of frames 0 to 3, with
    // the end event fired once.
    EXPECT_EQ(mesh.GetFrame(), 3u);
    EXPECT_EQ(CountedFirings("OnEnd"), 1);
}

TEST_F(DeformablePlaybackTest, PreviewFrameHoldsTheFrameTheAnimationAcceptedAndStopFiresNothing)
{
    SGameHierarchy h;
    std::shared_ptr<CDeformableImage> whirl = LoadWhirl(h);
    ASSERT_NE(whirl, nullptr);
    EditFieldText(*whirl, "Preview Frame", "2");
    EXPECT_EQ(whirl->GetMesh()->GetFrame(), 2u);
    EXPECT_EQ(whirl->GetPreviewFrame(), 2);
    // Valid frames are 0 to 3. After the refusal the field holds neither 9 nor the earlier 2 but
    // 0.
    EditFieldText(*whirl, "Preview Frame", "9");
    EXPECT_EQ(whirl->GetPreviewFrame(), 0) << "a frame beyond the animation is refused";

    whirl->Play();
    // The play has moved on to frame 1 when it is stopped. The update after the stop must neither
    // advance it nor report an end.
    whirl->Update(0.1f);
    whirl->Stop();
    whirl->Update(0.1f);
    EXPECT_FALSE(whirl->IsPlayingFlag());
    EXPECT_EQ(CountedFirings("OnEnd"), 0);
    EXPECT_EQ(whirl->GetPreviewFrame(), 1) << "a stop keeps the frame";
}

TEST_F(DeformablePlaybackTest, ALoadedPlayingAnimationResumesAtItsFrameWithoutStartEvents)
{
    SGameHierarchy h;
    std::shared_ptr<CDeformableImage> whirl =
        LoadWhirl(h, Prop("Playing", "1") + Prop("Paused", "1") + Prop("Preview Frame", "2"));
    ASSERT_NE(whirl, nullptr);
    auto& mesh = *whirl->GetMesh();
    EXPECT_TRUE(mesh.IsPlaying());
    EXPECT_TRUE(mesh.IsPaused());
    EXPECT_EQ(mesh.GetFrame(), 2u);
    EXPECT_EQ(CountedFirings("OnPlay"), 0);
    // Half a second is longer than the whole strip of 0.4 s, so an animation that ignored the
    // pause would have left frame 2.
    whirl->Update(0.5f);
    EXPECT_EQ(whirl->GetPreviewFrame(), 2) << "paused";
    EXPECT_TRUE(whirl->IsPausedFlag());
    // Resuming continues from the held frame: one step leads from 2 to 3, and the object's paused
    // flag follows the mesh on that update.
    ASSERT_TRUE(mesh.Resume());
    whirl->Update(0.1f);
    EXPECT_EQ(whirl->GetPreviewFrame(), 3);
    EXPECT_FALSE(whirl->IsPausedFlag());
}

TEST_F(DeformablePlaybackTest, AStillPictureHasNoAnimationToPlay)
{
    SGameHierarchy h;
    LoadMap(h, Obj("Still", "CDeformableImage", Prop("Texture Name", "chest_open.jpg")), true);
    std::shared_ptr<CDeformableImage> still = FindObjectNamed<CDeformableImage>(*h.m_Hierarchy, "Still");
    ASSERT_NE(still, nullptr);
    auto& mesh = *still->GetMesh();
    // Asking the mesh directly is refused and reported by the return value; the object's own Play,
    // called below, returns nothing, so its flag is checked after an update.
    EXPECT_FALSE(mesh.Play(true));
    EXPECT_EQ(mesh.GetFrameCount(), 0u);
    still->Play();
    still->Update(0.1f);
    EXPECT_FALSE(still->IsPlayingFlag());
    float remaining = 0.0f;
    EXPECT_FALSE(still->IsAnimating(remaining)) << "nothing to wait for";
}
} // namespace Tovra::Test

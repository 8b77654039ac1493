// The tutorial arrow: its three-part mesh between its anchor and target, the layouts that must not divide by
// zero, the clamps of its texture coordinates and pivot, its fader's damping and its waver's changes.

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CTutorialArrow.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/tutorials/TutorialsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The id ends in the text given: anchor 1, target 2, arrow 3, the widget below 4 and the root 9.
// They must differ, as the arrow names its ends by them.
std::string ArrowXml(const std::string& name, const std::string& className, const std::string& guid,
                const std::string& properties)
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"4321:38:0:0:0:0:0:0:0:0:" + guid +
           "\"><SCHEMA>" + properties + "</SCHEMA></OBJECT>";
}

// Written in the x:y form that the position is loaded from; 100 and 300 become
// 100.000000:300.000000.
std::string Position(const vec2& at)
{
    return Prop("Transformation.Position", std::to_string(at.x) + ":" + std::to_string(at.y));
}

// An arrow from an anchor to a target, both 10 by 10 widgets at the given points, drawn with
// the 40 by 20 picture; loaded as a location is, so its drawable exists.
struct SArrow
{
    // `below`: objects that lie under the arrow.
    SArrow(const vec2& anchor, const vec2& target, const std::string& arrowProperties, const std::string& below = "")
    {
        // Order matters twice. The arrow comes last, so it lies over whatever `below` holds. Its
        // extra properties come after the picture, so a test can give Texture again and have the
        // later value count.
        const std::string children =
            ArrowXml("Anchor", "CWidget", "1", Position(anchor)) + ArrowXml("Target", "CWidget", "2", Position(target)) +
            below +
            ArrowXml("Arrow", "CTutorialArrow", "3",
                Prop("Widgets.Anchor", "4321:38:0:0:0:0:0:0:0:0:1") +
                    Prop("Widgets.Target", "4321:38:0:0:0:0:0:0:0:0:2") + Prop("Texture", kArrowPicture) +
                    arrowProperties);
        w.h->LoadHierarchyFromNode(
            ParseXmlText("<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" "
                         "GUID=\"4321:38:0:0:0:0:0:0:0:0:9\"><SCHEMA/>" +
                         children + "</OBJECT></HIERARCHY>"),
            true, nullptr);
        w.h->LoadResources();
        m_Arrow = FindObjectNamed<CTutorialArrow>(*w.h.m_Hierarchy, "Arrow");
        m_Anchor = FindObjectNamed<CWidget>(*w.h.m_Hierarchy, "Anchor");
        m_Target = FindObjectNamed<CWidget>(*w.h.m_Hierarchy, "Target");
    }

    STutorialsWorld w;
    std::shared_ptr<CTutorialArrow> m_Arrow;
    std::shared_ptr<CWidget> m_Anchor;
    std::shared_ptr<CWidget> m_Target;
};

// Positions run into the hundreds and texture coordinates from 0 to 1, hence the looser and the
// tighter tolerance.
void ExpectVertex(const CTutorialArrow::SVertex& vertex, float x, float y, float u, float v, int index)
{
    EXPECT_NEAR(vertex.m_Position.x, x, 1e-3f) << index;
    EXPECT_NEAR(vertex.m_Position.y, y, 1e-3f) << index;
    EXPECT_NEAR(vertex.m_UV.x, u, 1e-5f) << index;
    EXPECT_NEAR(vertex.m_UV.y, v, 1e-5f) << index;
}
} // namespace

TEST(TutorialArrow, TheEightVerticesStretchTheMiddleBetweenCapsOfTheTexturesOwnWidth)
{
    SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f}, Prop("Texture stretch.Start UV", "0.25") +
                                                             Prop("Texture stretch.End UV", "0.75"));
    ASSERT_NE(a.m_Arrow, nullptr);
    a.m_Arrow->Update(0.01f);
    ASSERT_TRUE(a.m_Arrow->HasDrawable());
    // 200 between the ends, caps of 10 (40 x 0.25): a middle of 180.
    const CTutorialArrow::SVertex* v = a.m_Arrow->GetVertices();
    // Vertices 0 to 3 are the start cap and 4 to 7 the end cap, each going clockwise from its
    // upper left corner. The middle has no vertices of its own: it spans from 1 and 2 to 4 and 7,
    // so the picture's columns 10 to 30 are stretched over 10 to 190.
    ExpectVertex(v[0], 0.0f, 0.0f, 0.0f, 0.0f, 0);
    ExpectVertex(v[1], 10.0f, 0.0f, 0.25f, 0.0f, 1);
    ExpectVertex(v[2], 10.0f, 20.0f, 0.25f, 1.0f, 2);
    ExpectVertex(v[3], 0.0f, 20.0f, 0.0f, 1.0f, 3);
    ExpectVertex(v[4], 190.0f, 0.0f, 0.75f, 0.0f, 4);
    ExpectVertex(v[5], 200.0f, 0.0f, 1.0f, 0.0f, 5);
    ExpectVertex(v[6], 200.0f, 20.0f, 1.0f, 1.0f, 6);
    ExpectVertex(v[7], 190.0f, 20.0f, 0.75f, 1.0f, 7);
    EXPECT_FLOAT_EQ(a.m_Arrow->GetWidth(), 200.0f);
    EXPECT_FLOAT_EQ(a.m_Arrow->GetHeight(), 20.0f);
    EXPECT_NEAR(a.m_Arrow->GetPositionAbsolute().x, 200.0f, 1e-3f) << "centred between the ends";

    const uint32_t builds = a.m_Arrow->GetRebuildCount();
    a.m_Arrow->Update(0.01f);
    EXPECT_EQ(a.m_Arrow->GetRebuildCount(), builds) << "nothing moved: no rebuild";
    // Straight below the anchor and again 200 away: the length stays while the angle goes from 0
    // to a quarter turn, positive because y points down.
    a.m_Target->SetPositionAbsolute(vec2{100.0f, 300.0f});
    a.m_Arrow->Update(0.01f);
    EXPECT_EQ(a.m_Arrow->GetRebuildCount(), builds + 1);
    EXPECT_NEAR(a.m_Arrow->GetRotationAbsolute(), 3.1415927f / 2.0f, 1e-4f) << "turned to point down";
}

TEST(TutorialArrow, TooShortToStretchItKeepsItsNaturalWidthCentredBetweenTheOffsetPoints)
{
    // The offsets pull the ends in to 104 and 120, which leaves 16 for two caps of 10 each. The
    // caps are not squeezed: the arrow is 20 long around the middle of 112, reaching from 102 to
    // 122.
    SArrow a(vec2{100.0f, 100.0f}, vec2{130.0f, 100.0f},
             Prop("Texture stretch.Start UV", "0.25") + Prop("Texture stretch.End UV", "0.75") +
                 Prop("Offsets.Anchor", "4") + Prop("Offsets.Target", "10"));
    a.m_Arrow->Update(0.01f);
    EXPECT_FLOAT_EQ(a.m_Arrow->GetWidth(), 20.0f) << "the caps only";
    EXPECT_NEAR(a.m_Arrow->GetPositionAbsolute().x, (104.0f + 120.0f) / 2.0f, 1e-3f);
}

TEST(TutorialArrow, LayoutsThatWouldDivideByZeroStayFinite)
{
    struct SCase
    {
        const char* name;
        vec2 target;
        std::string properties;
    };
    // Anchor and target at one point give neither length nor direction. With End UV 1 and Start UV
    // at 0 both caps are 0 wide as well, 40 x 0 and 40 x (1 - 1), so there is no width to take a
    // share of for the pivot. Start 0.8 with End 0.2 would leave the middle 0.2 - 0.8 = -0.6 of
    // the picture.
    const SCase cases[] = {
        {"anchor on target", vec2{100.0f, 100.0f}, ""},
        {"anchor on target, pivot set", vec2{100.0f, 100.0f}, Prop("Pivot UV", "0.5")},
        {"no caps and no length", vec2{100.0f, 100.0f},
         Prop("Texture stretch.End UV", "1") + Prop("Pivot UV", "0.5")},
        {"start past end", vec2{200.0f, 100.0f},
         Prop("Texture stretch.Start UV", "0.8") + Prop("Texture stretch.End UV", "0.2") + Prop("Pivot UV", "0.5")},
    };
    for (const SCase& c : cases)
    {
        SArrow a(vec2{100.0f, 100.0f}, c.target, c.properties);
        a.m_Arrow->Update(0.01f);
        const vec2 at = a.m_Arrow->GetPositionAbsolute();
        // False for infinity as well as for a value that is no number, so both outcomes of a float
        // division by zero are caught.
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.name;
        EXPECT_TRUE(std::isfinite(a.m_Arrow->GetRotationAbsolute())) << c.name;
        for (size_t i = 0; i < CTutorialArrow::kVertexCount; ++i)
            EXPECT_TRUE(std::isfinite(a.m_Arrow->GetVertices()[i].m_Position.x)) << c.name << " " << i;
    }
}

TEST(TutorialArrow, TextureCoordinatesAndPivotAreClampedWhenEdited)
{
    SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f}, "");
    struct SCase
    {
        const char* field;
        const char* value;
        float start;
        float end;
    };
    // One arrow takes the edits in turn, so the rows cannot be reordered. The rule is 0 <= start
    // <= end <= 1, and the value edited last wins: start 1.5 is cut to 1 and pushes the end from
    // 0.5 to 1, then end -0.5 is cut to 0 and pulls the start down to 0. The text "nan" counts as
    // 0.
    const SCase cases[] = {{"Texture stretch.End UV", "0.5", 0.0f, 0.5f},
                           {"Texture stretch.Start UV", "1.5", 1.0f, 1.0f},
                           {"Texture stretch.End UV", "-0.5", 0.0f, 0.0f},
                           {"Texture stretch.Start UV", "0.3", 0.3f, 0.3f},
                           {"Texture stretch.End UV", "nan", 0.0f, 0.0f},
                           {"Texture stretch.Start UV", "nan", 0.0f, 0.0f}};
    for (const SCase& c : cases)
    {
        EditFieldText(*a.m_Arrow, c.field, c.value);
        EXPECT_FLOAT_EQ(a.m_Arrow->GetStartUV(), c.start) << c.field << c.value;
        EXPECT_FLOAT_EQ(a.m_Arrow->GetEndUV(), c.end) << c.field << c.value;
    }
    // A binary map or the console's setp can give a coordinate that is no number: it is held at 0 (each
    // report of the change reported it again, for ever, before).
    for (const char* field : {"Texture stretch.Start UV", "Texture stretch.End UV"})
    {
        const std::shared_ptr<IProperty> property = a.m_Arrow->GetPropertyByName(field);
        ASSERT_NE(property, nullptr) << field;
        // Goes through the property and not through its text, so a check made while parsing would
        // not be enough.
        property->SetValue(std::numeric_limits<double>::quiet_NaN());
        EXPECT_FLOAT_EQ(a.m_Arrow->GetStartUV(), 0.0f) << field;
        // A comparison with a value that is no number is false, so this also fails if the end was
        // left as one.
        EXPECT_LE(a.m_Arrow->GetStartUV(), a.m_Arrow->GetEndUV()) << field;
    }
    EditFieldText(*a.m_Arrow, "Pivot UV", "2");
    EXPECT_FLOAT_EQ(a.m_Arrow->GetPivotUV(), 1.0f);
    EXPECT_FALSE(a.m_Arrow->IsPivotInCenter());
    // A pivot of 1 is a real place on the arrow. Centring is kept as -1 in the same field, so
    // switching it on discards the place edited before.
    a.m_Arrow->SetPivotInCenter(true);
    EXPECT_FLOAT_EQ(a.m_Arrow->GetPivotUV(), -1.0f) << "centring resets the pivot";
}

TEST(TutorialArrow, DampingShrinksTheFadersSwingToNothingOverItsTimeThenTheAlphaStays)
{
    SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f},
             Prop("Fader Settings.Active", "true") + Prop("Fader Settings.Damping time", "2"));
    // Runs frames of 0.05 s, so 20 of them make a second, and returns how far the alpha ranged.
    // low starts at 1 and high at 0 so that the alphas read take their place. Each call goes on
    // from where the last one ended, so the order of the calls matters.
    auto swing = [&](int frames) {
        float low = 1.0f;
        float high = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            a.m_Arrow->Update(0.05f);
            low = std::min(low, a.m_Arrow->GetColor().a);
            high = std::max(high, a.m_Arrow->GetColor().a);
        }
        return high - low;
    };
    const float early = swing(20);
    const float late = swing(20);
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, early / 2.0f);
    // Steps 0.1 s past the two seconds, so that rounding in the sum of the 40 steps before cannot
    // leave the damping unfinished.
    swing(2);
    const float settled = a.m_Arrow->GetColor().a;
    EXPECT_FLOAT_EQ(swing(20), 0.0f) << "past two seconds it stands still";
    EXPECT_FLOAT_EQ(a.m_Arrow->GetColor().a, settled);
}

TEST(TutorialArrow, AWaverOfFrequencyZeroHoldsStillUntilAQueuedChangeRaisesIt)
{
    // No frequency is given, so it is zero. The number in Affect goes with the field switched on:
    // 4 with Rotation here, 1 with X and 8 with Width in the next test.
    SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f},
             Prop("Waver Settings.Active", "true") + Prop("Waver Settings.Amplitude", "10") +
                 Prop("Waver Affected Fields.Rotation", "true") + Prop("Affect", "4") + Prop("Ampl Multipler", "1"));
    for (int i = 0; i < 5; ++i)
        a.m_Arrow->Update(0.1f);
    EXPECT_FLOAT_EQ(a.m_Arrow->GetWaverRotationOffset(), 0.0f);
    // The first number is the time the change takes and the second the frequency it leads to:
    // after 0.5 s of 1 the value is halfway from 0 to 2.
    a.m_Arrow->AddWaverChange(1.0f, 2.0f, 10.0f, 1, 0.0f);
    a.m_Arrow->Update(0.5f);
    EXPECT_NEAR(a.m_Arrow->GetWaverFrequency(), 1.0f, 1e-4f) << "half way to the new frequency";
    // Makes 1.1 s in all, past the end of the change: the frequency must stop at 2 and not run on
    // to 2.2.
    a.m_Arrow->Update(0.6f);
    EXPECT_FLOAT_EQ(a.m_Arrow->GetWaverFrequency(), 2.0f);
    EXPECT_EQ(a.m_Arrow->GetWaverChangeCount(), 0u) << "a finished change leaves the queue";
    a.m_Arrow->Update(0.1f);
    EXPECT_NE(a.m_Arrow->GetWaverRotationOffset(), 0.0f);
}

// A running waver lays the arrow again only when it moves an offset the layout reads: one that affects
// nothing, or whose frequency of zero holds its value, leaves the mesh as it was.
TEST(TutorialArrow, AWaverRebuildsTheMeshOnlyWhileItMovesWhatTheLayoutReads)
{
    struct SCase
    {
        const char* name;
        std::string properties;
        bool rebuilds;
    };
    const std::string waver = Prop("Waver Settings.Active", "true") + Prop("Waver Settings.Amplitude", "10") +
                              Prop("Ampl Multipler", "1");
    // The second row sets no frequency, so its waver is switched on for the rotation and yet holds
    // one value. The last three rows set 1, and each moves one offset that the layout reads.
    const SCase cases[] = {
        {"affects nothing", waver + Prop("Waver Settings.Frequency", "1"), false},
        {"rotation at frequency zero",
         waver + Prop("Waver Affected Fields.Rotation", "true") + Prop("Affect", "4"), false},
        {"x",
         waver + Prop("Waver Settings.Frequency", "1") + Prop("Waver Affected Fields.X", "true") +
             Prop("Affect", "1"),
         true},
        {"width",
         waver + Prop("Waver Settings.Frequency", "1") + Prop("Waver Affected Fields.Width", "true") +
             Prop("Affect", "8"),
         true},
        {"rotation",
         waver + Prop("Waver Settings.Frequency", "1") + Prop("Waver Affected Fields.Rotation", "true") +
             Prop("Affect", "4"),
         true},
    };
    constexpr int kFrames = 6;
    for (const SCase& c : cases)
    {
        SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f}, c.properties);
        // The first frame lays the mesh for the first time; counting starts after it, and since
        // the ends stand still, what follows is the waver's doing.
        a.m_Arrow->Update(0.01f);
        ASSERT_TRUE(a.m_Arrow->HasDrawable()) << c.name;
        const uint32_t builds = a.m_Arrow->GetRebuildCount();
        const CTutorialArrow::SVertex first = a.m_Arrow->GetVertices()[5];
        const float width = a.m_Arrow->GetWidth();
        const float rotation = a.m_Arrow->GetRotationAbsolute();
        for (int i = 0; i < kFrames; ++i)
            a.m_Arrow->Update(0.05f);
        const CTutorialArrow::SVertex last = a.m_Arrow->GetVertices()[5];
        // Exact comparison is meant here: a mesh that was not built again keeps identical numbers.
        // Vertex 5 is the far upper corner of the end cap, so it shows a change of length.
        const bool moved = last.m_Position.x != first.m_Position.x || a.m_Arrow->GetWidth() != width ||
                           a.m_Arrow->GetRotationAbsolute() != rotation;
        EXPECT_EQ(a.m_Arrow->GetRebuildCount(), builds + (c.rebuilds ? kFrames : 0)) << c.name;
        EXPECT_EQ(moved, c.rebuilds) << c.name;
    }
    // A still waver's arrow still follows its ends.
    SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f}, cases[0].properties);
    a.m_Arrow->Update(0.01f);
    a.m_Target->SetPositionAbsolute(vec2{100.0f, 300.0f});
    a.m_Arrow->Update(0.05f);
    EXPECT_NEAR(a.m_Arrow->GetRotationAbsolute(), 3.1415927f / 2.0f, 1e-4f);
}

// A setting of the arrow's own changed while the game runs (by a script or the console) is laid at the next
// frame, whatever its waver does: one that moves nothing no longer lays the arrow every frame for it.
TEST(TutorialArrow, ASettingChangedWhileItRunsIsLaidAtTheNextFrame)
{
    const std::string stillWaver = Prop("Waver Settings.Active", "true") + Prop("Waver Settings.Amplitude", "10") +
                                   Prop("Ampl Multipler", "1") + Prop("Waver Settings.Frequency", "1");
    // One round has a waver that affects nothing and the other has none. Neither gives a reason of
    // its own to lay the arrow again, so the edit alone has to.
    for (const std::string& properties : {stillWaver, std::string()})
    {
        SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f}, properties);
        a.m_Arrow->Update(0.01f);
        ASSERT_TRUE(a.m_Arrow->HasDrawable());
        // Texture coordinates are compared because End UV is the u of vertices 4 and 7, so the
        // edit shows there whatever the positions do.
        const auto uvs = [&a]
        {
            std::vector<float> all;
            for (size_t i = 0; i < CTutorialArrow::kVertexCount; ++i)
                all.insert(all.end(), {a.m_Arrow->GetVertices()[i].m_UV.x, a.m_Arrow->GetVertices()[i].m_UV.y});
            return all;
        };
        const std::vector<float> before = uvs();
        EditFieldText(*a.m_Arrow, "Texture stretch.End UV", "0.5");
        a.m_Arrow->Update(0.05f);
        EXPECT_NE(uvs(), before) << (properties.empty() ? "no waver" : "still waver");
        // Laid once for it: the frames after leave the mesh as it is.
        const uint32_t builds = a.m_Arrow->GetRebuildCount();
        a.m_Arrow->Update(0.05f);
        EXPECT_EQ(a.m_Arrow->GetRebuildCount(), builds);
    }
}

TEST(TutorialArrow, AnArrowMissingAnEndOrTextureDrawsNothing)
{
    SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f}, Prop("Texture", ""));
    a.m_Arrow->Update(0.01f);
    EXPECT_FALSE(a.m_Arrow->HasDrawable());
    // The count tells that no mesh was laid at all, not merely that none is drawn.
    EXPECT_EQ(a.m_Arrow->GetRebuildCount(), 0u);
}

// Only the arrow's solid pixels take a click, found through the same three parts the mesh draws: a point of
// the stretched middle samples the middle of the picture, not the place the point has on the widget.
// Elsewhere the click goes to what lies under the arrow.
TEST(TutorialArrow, OnlyItsSolidPixelsTakeClicksTheRestPassToWhatLiesUnder)
{
    // Caps of 10 and 16 of the picture's 40 columns (Start UV 0.25, End UV 0.6); 200 long, 20 high.
    SArrow a(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f},
             Prop("Texture stretch.Start UV", "0.25") + Prop("Texture stretch.End UV", "0.6") +
                 Prop("Hitmap file", kArrowHitmap),
             ArrowXml("Below", "CWidget", "4",
                      Position(vec2{0.0f, 0.0f}) + Prop("|General|Graphics.Width", "600") +
                          Prop("|General|Graphics.Height", "400")));
    auto below = FindObjectNamed<CWidget>(*a.w.h.m_Hierarchy, "Below");
    ASSERT_NE(below, nullptr);
    a.m_Arrow->Update(0.01f);
    // The cases below are worked out for a length of 200; another one would shift the parts they
    // aim at.
    ASSERT_FLOAT_EQ(a.m_Arrow->GetWidth(), 200.0f);
    // The pointer is in the game area, where the hierarchy looks for the widget under it.
    a.w.m_Input->GetPositionsTransformer()->Transform(vec2{150.0f, 100.0f});
    struct SCase
    {
        const char* name;
        vec2 local;
        bool solid;
    };
    // The middle maps 10 to 184 of the arrow onto the picture's columns 10 to 24. Local 30 falls
    // on column 10 + 20 / 174 x 14 = 11.6, where plain scaling of the whole arrow would give 30 /
    // 200 x 40 = 6, in the tail. Local 180 falls on 23.7 and not on 36, in the head. The caps are
    // not stretched: 190 is column 24 + 6 = 30.
    const SCase cases[] = {
        {"tail", {5.0f, 15.0f}, true},
        {"above the tail", {5.0f, 5.0f}, false},
        {"in the middle, past a tenth of the widget", {30.0f, 15.0f}, false},
        {"the middle's far end", {180.0f, 15.0f}, false},
        {"head", {190.0f, 15.0f}, true},
        {"above the head", {190.0f, 5.0f}, false},
        {"past the end", {210.0f, 15.0f}, false},
    };
    for (const SCase& c : cases)
    {
        // The cases are given in the arrow's own coordinates, measured from vertex 0, while the
        // hit test takes a point in the world.
        const vec2 point = a.m_Arrow->LocalToWorld(c.local, true);
        EXPECT_EQ(a.m_Arrow->IsPointInside(point.x, point.y), c.solid) << c.name;
        // The widget below is 600 by 400 and reaches past the arrow's end, so a miss here has
        // something to land on, even the point at 210.
        EXPECT_EQ(a.w.h->FindWidgetAt(point, false), c.solid ? std::shared_ptr<CWidget>(a.m_Arrow) : below) << c.name;
    }

    SArrow bare(vec2{100.0f, 100.0f}, vec2{300.0f, 100.0f}, "");
    bare.m_Arrow->Update(0.01f);
    // The same local point that was solid as the head above, so the missing hitmap is the reason
    // it is refused.
    const vec2 head = bare.m_Arrow->LocalToWorld(vec2{190.0f, 15.0f}, true);
    EXPECT_FALSE(bare.m_Arrow->IsPointInside(head.x, head.y)) << "without a hitmap it takes no click";
}
} // namespace Tovra::Test

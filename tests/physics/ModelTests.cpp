// 3-D model objects and the door: the camera's view, the projection over the widget's rectangle, the model
// transformation from its pivots and angles, one projective transform set on the mesh drawable, and the
// door leaf turned about its hinge by the open percentage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Source/GameObjects/Physics/C3DDoorObject.h"
#include "core/Source/Physics/C3DObject.h"
#include "core/Source/Physics/Math3D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Multiplying by this turns degrees into the radians that std::tan takes, so 30 degrees becomes
// about 0.5236.
constexpr float kDegree = 3.1415927f / 180.0f;

// The point times the matrix (row vector), all four components.
vec4 Transform(const matrix4& m, const vec3& p)
{
    // The fourth component is 1 so that the translation in m[12] to m[14] is added to the point.
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < 4; ++j)
    {
        // Row i, column j sits at m[i * 4 + j]. The result is not divided by w, so a caller that
        // wants a place on the widget must divide x and y by w itself.
        for (int i = 0; i < 4; ++i)
            out[j] += in[i] * m.m[i * 4 + j];
    }
    return vec4{out[0], out[1], out[2], out[3]};
}

// Clip space onto a widget of that size: x from -1 .. 1 to 0 .. width, y from 1 .. -1 to 0 .. height.
matrix4 OntoWidget(float width, float height)
{
    // The y scale is negative because clip space points up and the widget points down. For 200 x
    // 300, clip (-1, 1) gives x = -100 + 100 = 0 and y = -150 + 150 = 0, the top left corner.
    // Depth is flattened to 0.
    matrix4 screen = MatrixScale(width / 2.0f, -height / 2.0f, 0.0f);
    // The offsets sit in the translation row, which is multiplied by the point's w. They therefore
    // survive the later divide by w as exactly half the size.
    screen.m[12] = width / 2.0f;
    screen.m[13] = height / 2.0f;
    return screen;
}

// Allows the few units of rounding that EXPECT_FLOAT_EQ accepts, since the angles come out of
// float arithmetic. Values that are copied or halved are compared with == in the tests instead.
void ExpectVec3(const vec3& actual, const vec3& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Sets the size through the fields' text, the same way every other setting in these tests is
// changed, so the door's own reaction to an edit is part of what runs.
std::shared_ptr<C3DDoorObject> NewDoor(SGameHierarchy& h, float width = 200.0f, float height = 300.0f)
{
    auto door = h.Make<C3DDoorObject>("Cellar");
    EditFieldText(*door, "|General|Graphics.Width", std::to_string(width));
    EditFieldText(*door, "|General|Graphics.Height", std::to_string(height));
    return door;
}
} // namespace

TEST(Door, TheDefaultsStandEighteenDegreesOpenAboutTheRightEdge)
{
    SGameHierarchy h;
    auto door = h.Make<C3DDoorObject>("Cellar");
    // 18 degrees is 15 percent of the way from the closed angle, 0, to the open angle, 120.
    EXPECT_FLOAT_EQ(door->GetPoseAngle(), 18.0f);
    ExpectVec3(door->GetModelRotation(), vec3{0.0f, 0.0f, 18.0f});
    // The leaf is 0.914 wide and centred on x = 0, so its right edge, the default hinge, lies at x
    // = 0.457.
    EXPECT_EQ(door->GetModelRotationPivot(), (vec3{0.914f * 0.5f, 0.0f, 0.0f}));
}

TEST(Door, ANewDoorsCameraLooksAtTheLeafsMiddle)
{
    SGameHierarchy h;
    auto door = NewDoor(h);
    EXPECT_EQ(door->GetCameraPosition(), (vec3{-0.5f, -3.0f, 1.2f}));
    EXPECT_EQ(door->GetCameraTarget(), (vec3{0.0f, 0.0f, 0.95f}));
    // In view space the target lies straight ahead (the camera looks down -z), the eye at the origin.
    const vec4 target = Transform(door->GetViewMatrix(), door->GetCameraTarget());
    // x and y are compared with a tolerance because the view matrix is built from a normalised
    // direction and rounds. For z only the sign matters here.
    EXPECT_NEAR(target.x, 0.0f, 1e-5f);
    EXPECT_NEAR(target.y, 0.0f, 1e-5f);
    EXPECT_LT(target.z, 0.0f);
    const vec4 eye = Transform(door->GetViewMatrix(), door->GetCameraPosition());
    EXPECT_NEAR(eye.x, 0.0f, 1e-5f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-5f);
    // So the target shows in the middle of the widget.
    const vec4 shown = Transform(MatrixMultiply(MatrixMultiply(door->GetViewMatrix(), door->GetProjectionMatrix()),
                                                OntoWidget(200.0f, 300.0f)),
                                 door->GetCameraTarget());
    // The divide by w is needed because the projection is a perspective one. Clip (0, 0) then
    // lands on half of 200 and half of 300.
    EXPECT_NEAR(shown.x / shown.w, 100.0f, 1e-3f);
    EXPECT_NEAR(shown.y / shown.w, 150.0f, 1e-3f);
}

// Either side being zero leaves no usable aspect ratio, so each side is set to zero on its own.
// The projection is read right after each edit, without a refresh in between.
TEST(Door, AZeroSizedWidgetGivesTheIdentityProjection)
{
    SGameHierarchy h;
    auto door = h.Make<C3DDoorObject>("Cellar");
    EXPECT_NE(door->GetProjectionMatrix(), matrix4::Identity()) << "a new widget is 100 x 100";
    EditFieldText(*door, "|General|Graphics.Width", "0");
    EXPECT_EQ(door->GetProjectionMatrix(), matrix4::Identity());
    // The width is made valid again first, so that the next check fails only if a zero height
    // alone is not handled.
    EditFieldText(*door, "|General|Graphics.Width", "200");
    EXPECT_NE(door->GetProjectionMatrix(), matrix4::Identity());
    EditFieldText(*door, "|General|Graphics.Height", "0");
    EXPECT_EQ(door->GetProjectionMatrix(), matrix4::Identity());
}

// The angle is close + (open - close) x percentage / 100, and neither end limits it.
TEST(Door, ThePercentageTurnsTheLeafBetweenItsAnglesWithoutClamping)
{
    SGameHierarchy h;
    auto door = NewDoor(h);
    EditFieldText(*door, "Door.Open Percentage", "0");
    EXPECT_FLOAT_EQ(door->GetModelRotation().z, 0.0f);
    EditFieldText(*door, "Door.Open Percentage", "100");
    EXPECT_FLOAT_EQ(door->GetModelRotation().z, 120.0f);
    EditFieldText(*door, "Door.Close Angle", "-30");
    EditFieldText(*door, "Door.Open Percentage", "150");
    // With the closed angle at -30 and the open one at 120 the span is 150 degrees. 150 percent of
    // it is 225, and 225 - 30 = 195, well past the open angle.
    EXPECT_FLOAT_EQ(door->GetModelRotation().z, 150.0f * 1.5f - 30.0f);
}

// Hinges 0 and 1 are the left and right edges and turn the leaf about z. Hinge 2 is the foot and
// tilts it about x. The edits build on each other, so their order matters.
TEST(Door, TheHingeSetsThePivotAndTheAxis)
{
    SGameHierarchy h;
    auto door = NewDoor(h);
    EditFieldText(*door, "Door.Hinge Position", "0");
    EXPECT_EQ(door->GetModelRotationPivot(), (vec3{-0.914f * 0.5f, 0.0f, 0.0f}));
    ExpectVec3(door->GetModelRotation(), vec3{0.0f, 0.0f, 18.0f});
    EditFieldText(*door, "Door.Hinge Position", "2");
    // The leaf's foot lies on z = 0 and is centred on x = 0, so the pivot of the foot hinge is the
    // origin.
    EXPECT_EQ(door->GetModelRotationPivot(), (vec3{0.0f, 0.0f, 0.0f}));
    ExpectVec3(door->GetModelRotation(), vec3{18.0f, 0.0f, 0.0f});
    // An unknown hinge changes nothing.
    EditFieldText(*door, "Door.Hinge Position", "7");
    ExpectVec3(door->GetModelRotation(), vec3{18.0f, 0.0f, 0.0f});
    // Back on the right edge, the tilt of hinge 2 is overwritten.
    EditFieldText(*door, "Door.Hinge Position", "1");
    ExpectVec3(door->GetModelRotation(), vec3{0.0f, 0.0f, 18.0f});
}

TEST(Door, TheLeafIsOneTexturedRectangleRebuiltWhenItsSizeChanges)
{
    SGameHierarchy h;
    auto door = NewDoor(h);
    // The vertices are read only after a refresh, both here and after the width is edited below.
    door->RefreshRenderState();
    ASSERT_EQ(door->GetVertices().size(), 4u);
    // The leaf stands in the plane y = 0, centred on x and rising from z = 0 to 1.981. The corners
    // run foot left, foot right, top right, top left.
    EXPECT_EQ(door->GetVertices()[0].position, (vec3{-0.457f, 0.0f, 0.0f}));
    EXPECT_EQ(door->GetVertices()[2].position, (vec3{0.457f, 0.0f, 1.981f}));
    // Corner 3 is the top left one, so the texture's origin is at the top of the leaf.
    EXPECT_EQ(door->GetVertices()[3].u, 0.0f);
    EXPECT_EQ(door->GetVertices()[3].v, 0.0f);
    EXPECT_EQ(door->GetIndices(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // The reference is kept across the second refresh below. It must go on seeing the new corners,
    // which holds only if the drawable rewrites its mesh rather than replacing it.
    const auto& mesh = dynamic_cast<CGfxCustom2D&>(*door->GetDrawable()).GetMesh();
    EXPECT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.primitiveCount, 2u);
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));

    EditFieldText(*door, "Door.Width", "2");
    door->RefreshRenderState();
    // Half of the new width 2 puts the right foot corner at x = 1.
    EXPECT_EQ(door->GetVertices()[1].position, (vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(mesh.positions[1].x, 1.0f);
}

TEST(Door, TheDrawableTransformIsProjectiveAndKeepsW)
{
    SGameHierarchy h;
    auto door = NewDoor(h, 400.0f, 300.0f);
    EditFieldText(*door, "Door.Open Percentage", "100");
    door->RefreshRenderState();
    const matrix4& transform = door->GetDrawable()->GetTransform();
    // With row vectors the matrix applied first stands on the left: model, view, projection, then
    // the widget's rectangle. Another order gives a different transform.
    matrix4 expected = MatrixMultiply(MatrixMultiply(door->GetModelMatrix(), door->GetViewMatrix()),
                                      door->GetProjectionMatrix());
    expected = MatrixMultiply(expected, OntoWidget(400.0f, 300.0f));
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(transform.m[i], expected.m[i]) << i;
    // m[11] is what a point's z adds to its w. In an affine transform it is 0, and the perspective
    // would be lost.
    EXPECT_NE(transform.m[11], 0.0f) << "w comes from the depth";
    // Opened 120 degrees, the leaf is not parallel to the screen: its corners lie at different depths, so
    // their w differ.
    const vec4 hingeTop = Transform(transform, vec3{0.457f, 0.0f, 1.981f});
    const vec4 hingeFoot = Transform(transform, vec3{0.457f, 0.0f, 0.0f});
    EXPECT_GT(hingeTop.w, 0.0f);
    EXPECT_GT(hingeFoot.w, 0.0f);
    // The hinge corner stays where it is, while the free foot corner swings to about (0.914,
    // -0.79, 0), nearer to the camera at y = -3. Its w is therefore the smaller of the two.
    EXPECT_NE(hingeFoot.w, Transform(transform, vec3{-0.457f, 0.0f, 0.0f}).w);
}

TEST(ModelObject, TheModelTurnsAboutItsPivotInDegrees)
{
    SGameHierarchy h;
    auto model = h.Make<C3DObject>("Model");
    EditFieldText(*model, "|General|Graphics.Width", "100");
    EditFieldText(*model, "|General|Graphics.Height", "100");
    // A vector field takes its components as text separated by colons, in the order x, y, z.
    EditFieldText(*model, "Model Transformation.Rotation Pivot", "1:0:0");
    EditFieldText(*model, "Model Transformation.Rotation", "0:0:90");
    // A quarter turn about Z through (1, 0, 0) takes the origin to (1, -1, 0).
    const vec4 origin = Transform(model->GetModelMatrix(), vec3{0.0f, 0.0f, 0.0f});
    // Relative to the pivot the origin is (-1, 0, 0). The quarter turn makes that (0, -1, 0), and
    // adding the pivot back gives (1, -1, 0).
    EXPECT_NEAR(origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(origin.y, -1.0f, 1e-5f);
    EditFieldText(*model, "Model Transformation.Position", "0:0:5");
    // The pivot itself is not moved by the rotation, so this point shows the position alone.
    EXPECT_NEAR(Transform(model->GetModelMatrix(), vec3{1.0f, 0.0f, 0.0f}).z, 5.0f, 1e-5f);
}

TEST(ModelObject, TheFieldOfViewModeChoosesTheAxis)
{
    SGameHierarchy h;
    auto model = h.Make<C3DObject>("Model");
    EditFieldText(*model, "|General|Graphics.Width", "200");
    EditFieldText(*model, "|General|Graphics.Height", "100");
    // Vertical: 60 degrees across the height.
    EXPECT_NEAR(model->GetProjectionMatrix().m[5], 1.0f / std::tan(30.0f * kDegree), 1e-5f);
    // m[0] is m[5] divided by the aspect ratio of 200 / 100 = 2, so about 1.732 becomes 0.866.
    EXPECT_NEAR(model->GetProjectionMatrix().m[0], 0.5f / std::tan(30.0f * kDegree), 1e-5f);
    EditFieldText(*model, "Projection.Field Of View Mode", "0");
    // Mode 0 widens the angle by the aspect: 2 atan(tan(30 degrees) x 2) across the height.
    const float y = 1.0f / (std::tan(30.0f * kDegree) * 2.0f);
    // tan(30 degrees) x 2 is about 1.155, so m[5] drops to 0.866 and m[0] to 0.433. The picture
    // shows more in both directions than in the vertical mode.
    EXPECT_NEAR(model->GetProjectionMatrix().m[5], y, 1e-5f);
    EXPECT_NEAR(model->GetProjectionMatrix().m[0], y / 2.0f, 1e-5f);
}

TEST(ModelObject, APlainModelDrawsNothingButHasItsDrawable)
{
    SGameHierarchy h;
    auto model = h.Make<C3DObject>("Model");
    ASSERT_NE(model->GetDrawable(), nullptr);
    model->RefreshRenderState();
    EXPECT_TRUE(model->GetVertices().empty());
    // The default cull mode has reached the drawable, and the edit that follows reaches it without
    // another refresh.
    EXPECT_EQ(model->GetDrawable()->GetCullMode(), 2);
    EditFieldText(*model, "Rendering.Cull Mode", "1");
    EXPECT_EQ(model->GetDrawable()->GetCullMode(), 1);
    EditFieldText(*model, "Grid.Major", "-3");
    // The two grid counts have different lower limits: a major count may fall to 0, while a minor
    // count stays at 1 or more.
    EXPECT_EQ(model->GetMajor(), 0);
    EditFieldText(*model, "Grid.Minor", "0");
    EXPECT_EQ(model->GetMinor(), 1);
}
} // namespace Tovra::Test

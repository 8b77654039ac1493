/*
 * Checks the 2D text drawable: the vertex and index ranges it reserves, the quads it writes for
 * glyphs and their shadows, which calls mark those ranges dirty, how it finds its font, its draw
 * call and its world matrix. NewText sets font and string, activates the drawable and pre-renders
 * it once, so a test starts from buffers already written. After a later SetText the test
 * pre-renders again before it reads the new ranges. Setting, building and drawing are thus
 * separate steps, with the fixture's low-level renderer recording the draws.
 */
#include <cmath>

#include "newrenderer/Source/Interfaces/2D/CGfxText2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "tests/drawables/DrawablesTestSupport.h"

namespace Tovra::Test
{
class TextTest : public CDrawablesFixture
{
protected:
    // Font and text are set before activation, and PreRender comes last because it is what
    // reserves and fills the ranges; the caller gets a drawable whose ranges are clean.
    std::shared_ptr<CGfxText2D> NewText(const std::string& font, const std::string& text)
    {
        auto drawable = Make<CGfxText2D>(renderer->CreateText2D());
        drawable->SetFont(font);
        drawable->SetText(text);
        drawable->Activate();
        drawable->PreRender(lowLevel.get());
        return drawable;
    }
};

TEST_F(TextTest, ReservesTwentyQuadStepsAndRunsPerPage)
{
    auto text = NewText("Plain", "abc");
    ASSERT_TRUE(text->GetVertexRange().IsValid());
    // Space is reserved in steps of 20 quads: 20 × 4 = 80 vertices and 20 × 6 = 120 indices,
    // though the three glyphs write only 3 × 4 = 12 vertices.
    EXPECT_EQ(text->GetVertexRange().count, 80);
    EXPECT_EQ(text->GetIndexRange().count, 120);
    EXPECT_EQ(text->GetWrittenVertexCount(), 12u);
    // All three glyphs share page 0: one run.
    ASSERT_EQ(text->GetRuns().size(), 1u);
    EXPECT_EQ(text->GetRuns()[0].page, 0);
    EXPECT_EQ(text->GetRuns()[0].firstIndex, 0);
    EXPECT_EQ(text->GetRuns()[0].triangleCount, 6);

    // One glyph past the step moves to the next one: 40 quads, 160 vertices.
    text->SetText(std::string(21, 'a'));
    text->PreRender(lowLevel.get());
    EXPECT_EQ(text->GetVertexRange().count, 160);
}

TEST_F(TextTest, ShadowQuadsComeFirstAndDoubleTheRuns)
{
    auto text = NewText("Shadowed", "abc");
    // Each glyph writes two quads, so 3 × 2 × 4 = 24 vertices; the shadows share the page, which
    // keeps one run with twice the triangles.
    EXPECT_EQ(text->GetWrittenVertexCount(), 24u);
    ASSERT_EQ(text->GetRuns().size(), 1u);
    EXPECT_EQ(text->GetRuns()[0].triangleCount, 12);

    auto buffer = text->GetVertexRange().GetBuffer();
    ASSERT_TRUE(buffer);
    // Eight vertices are two quads: 0 to 3 the shadow of the first glyph, 4 to 7 the glyph itself.
    // The pairs follow each other glyph by glyph.
    const auto* vertices = static_cast<const SGfxVertex2D*>(
        buffer->Lock(static_cast<uint32_t>(text->GetVertexRange().offset), 8));
    ASSERT_NE(vertices, nullptr);
    // Glyph a: left 1, top 8, 6 × 8 under an origin 9 below the top; its shadow moved by (2, 3) first.
    EXPECT_EQ(vertices[0].x, 3.0f);
    // The glyph's top is 9 - 8 = 1, and the shadow's offset of 3 makes it 4.
    EXPECT_EQ(vertices[0].y, 4.0f);
    EXPECT_EQ(vertices[0].color, 0xFF000000u);
    EXPECT_EQ(vertices[4].x, 1.0f);
    EXPECT_EQ(vertices[4].y, 1.0f);
    EXPECT_EQ(vertices[4].color, 0xFFFFFFFFu);
    EXPECT_EQ(vertices[7].x, 7.0f);
    EXPECT_EQ(vertices[7].y, 9.0f);
    buffer->Unlock();
}

TEST_F(TextTest, UnchangedTextAndColourDirtyNothing)
{
    auto text = NewText("Plain", "abc");
    const int32_t offset = text->GetVertexRange().offset;
    EXPECT_FALSE(text->GetVertexRange().dirty);
    text->SetText("abc");
    // White is the colour the text already has, so this call must leave the ranges clean.
    text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(text->GetVertexRange().dirty);
    EXPECT_FALSE(text->GetIndexRange().dirty);
    // A new text of the same quad step keeps its ranges.
    text->SetText("cab");
    EXPECT_TRUE(text->GetVertexRange().dirty);
    text->PreRender(lowLevel.get());
    EXPECT_EQ(text->GetVertexRange().offset, offset);
}

TEST_F(TextTest, InvalidLeadBytesAreOneGlyphEach)
{
    // The length is given explicitly. 0x80 is a continuation byte without a lead and 0xC3 a lead
    // whose second byte is missing; each still takes a quad, so 2 × 4 = 8 vertices.
    auto text = NewText("Plain", std::string("\x80\xC3", 2));
    EXPECT_EQ(text->GetWrittenVertexCount(), 8u);
}

TEST_F(TextTest, MissingFontDrawsNothing)
{
    auto text = NewText("Nowhere", "abc");
    EXPECT_FALSE(text->GetVertexRange().IsValid());
    EXPECT_FALSE(text->Render(lowLevel.get()));
    EXPECT_EQ(text->GetWidth(), 0.0f);
    EXPECT_EQ(text->GetHeight(), 0.0f);
}

// A text that is not drawn keeps the font it looked up; a new name must not keep the old font.
TEST_F(TextTest, AnUndrawnTextFollowsItsFontNameThroughRenames)
{
    auto text = Make<CGfxText2D>(renderer->CreateText2D());
    text->SetText("abc");
    // Going back to the first name after the missing one shows that a failed lookup is not kept
    // either.
    for (const char* name : {"Shadowed", "Plain", "Missing", "Shadowed"})
    {
        SCOPED_TRACE(name);
        text->SetFont(name);
        const std::shared_ptr<IGfxFont> font = text->GetFont();
        EXPECT_EQ(font, text->GetFont());
        EXPECT_EQ(font, renderer->GetFont(name));
        const bool known = std::string(name) != "Missing";
        EXPECT_EQ(font && font->HasShadow(), std::string(name) == "Shadowed");
        EXPECT_EQ(text->GetHeight() > 0.0f, known);
    }
    // Drawn, it uses the font it captured for the same name.
    text->Activate();
    ASSERT_TRUE(text->GetFont());
    EXPECT_TRUE(text->GetFont()->HasShadow());
    text->SetFont("Plain");
    ASSERT_TRUE(text->GetFont());
    EXPECT_FALSE(text->GetFont()->HasShadow());
}

TEST_F(TextTest, DrawsItsPageInOneCallWithAlphaBlending)
{
    auto text = NewText("Plain", "abc");
    lowLevel->ClearRecords();
    // A blend factor different from the one the text draws with makes both halves visible: the
    // draw uses source alpha, and the old factor is back afterwards.
    lowLevel->SetSrcBlend(BLEND_ONE);
    EXPECT_TRUE(text->Render(lowLevel.get()));
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    EXPECT_EQ(lowLevel->draws[0].srcBlend, BLEND_SRC_ALPHA);
    EXPECT_EQ(lowLevel->draws[0].startIndex, static_cast<uint32_t>(text->GetIndexRange().offset));
    EXPECT_EQ(lowLevel->draws[0].primitives, 6u);
    EXPECT_EQ(lowLevel->GetSrcBlend(), BLEND_ONE);
}

TEST(TextSnapTest, NearestWholeNumberLeansDownInTheMiddle)
{
    struct SCase
    {
        float value;
        float expected;
    };
    // A tie goes down, 2.5 to 2, and -1.3 is pinned to 0, so the nearest whole number describes
    // the positive rows only.
    const SCase cases[] = {{2.5f, 2.0f},  {2.7f, 3.0f}, {-1.3f, 0.0f},
                           {2.45f, 2.0f}, {2.3f, 2.0f}, {7.0f, 7.0f}};
    for (const SCase& row : cases)
        EXPECT_EQ(CGfxText2D::SnapNearest(row.value), row.expected) << row.value;
}

TEST_F(TextTest, PixelSnapOnlyForUnscaledRightAngles)
{
    auto text = NewText("Plain", "abc");
    matrix4 place;
    place.m[12] = 10.7f;
    place.m[13] = 20.2f;
    text->SetTransform(place);
    matrix4 snapped = text->ComputeWorldMatrix(*lowLevel);
    EXPECT_EQ(snapped.m[12], 11.0f);
    EXPECT_EQ(snapped.m[13], 20.0f);

    // The angle is 45 degrees, where sine and cosine are equal, so one value fills all four
    // entries. Such a matrix must come back with its fractions, 10.7 and 20.2, untouched.
    const float c = std::cos(0.785398f);
    matrix4 turned = place;
    turned.m[0] = c;
    turned.m[1] = c;
    turned.m[4] = -c;
    turned.m[5] = c;
    text->SetTransform(turned);
    EXPECT_EQ(text->ComputeWorldMatrix(*lowLevel), turned);

    text->SetTransform(place);
    text->SetPixelSnap(false);
    EXPECT_EQ(text->ComputeWorldMatrix(*lowLevel), place);
}

TEST_F(TextTest, AlignOtherThanZeroOrOneAnchorsAtTheFarEdge)
{
    auto text = NewText("Plain", "abc");
    // Minus one on both axes is a half turn.
    matrix4 flipped;
    flipped.m[0] = -1.0f;
    flipped.m[5] = -1.0f;
    text->SetTransform(flipped);
    text->SetHorizontalAlign(7);
    const matrix4 seven = text->ComputeWorldMatrix(*lowLevel);
    text->SetHorizontalAlign(2);
    EXPECT_EQ(text->ComputeWorldMatrix(*lowLevel), seven);
    text->SetHorizontalAlign(0);
    // Shows that alignment does reach the matrix; without it the equality above could hold for any
    // value.
    EXPECT_NE(text->ComputeWorldMatrix(*lowLevel), seven);
}
} // namespace Tovra::Test

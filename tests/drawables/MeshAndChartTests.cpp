/*
 * Checks the meshes, particles, charts, wide images and shader drawables from the data they build
 * to the draw calls they issue. Most tests follow one path: fill the drawable, let PreRender build
 * or upload its data, clear the recorded calls, then Render and inspect what the recording
 * renderer noted. Order matters there, since buffer ranges are known only after an upload and
 * records from earlier work would spoil the counts. Mesh indices are compared both as written by
 * the caller and as rebased on the mesh's place in the vertex buffer. Tests that need no device
 * work on the objects directly.
 */
#include <cmath>
#include <functional>

#include "newrenderer/Source/Interfaces/2D/CGfxChart2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxShaderCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxWideImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxParticleEmitter2D.h"
#include "newrenderer/Source/LowLevel/cShaderVars.h"
#include "tests/drawables/DrawablesTestSupport.h"

namespace Tovra::Test
{
class MeshTest : public CDrawablesFixture
{
};

// Without a renderer an update still ends (reported false): the arrays keep it, and the next update is taken.
TEST(MeshWithoutRenderer, AnUpdateEndsSoTheNextOneIsTakenAndKeepsItsValues)
{
    CGfxCustom2D mesh;
    ASSERT_TRUE(mesh.Begin(1));
    mesh.AddVertex(0.0f, 0.0f);
    mesh.AddVertex(1.0f, 0.0f);
    mesh.AddVertex(0.0f, 1.0f);
    mesh.AddTriangle(0, 1, 2);
    ASSERT_TRUE(mesh.End());
    // Two rounds are needed: the second BeginUpdate is accepted only if the failed EndUpdate of
    // the first has closed its update.
    for (float x : {5.0f, 7.0f})
    {
        ASSERT_TRUE(mesh.BeginUpdate()) << x;
        // An update starts at the first element, so a single write replaces position 0 and leaves
        // the other two vertices alone.
        mesh.AddVertex(x, x);
        EXPECT_FALSE(mesh.EndUpdate()) << x;
        EXPECT_EQ(mesh.GetMesh().positions[0].x, x);
        EXPECT_FALSE(mesh.GetMesh().updating);
        // The mesh stays marked as changed, so the values kept in the arrays still count as not
        // uploaded.
        EXPECT_TRUE(mesh.GetMesh().dirty);
    }
    // With no update open, EndUpdate has nothing to close and reports false.
    EXPECT_FALSE(mesh.EndUpdate());
}

// The bulk writes leave a mesh as the same writes one by one leave it, in every mode: building appends, an
// update overwrites from its cursors and drops what goes past the end, and outside both nothing changes.
TEST(MeshBuilder, BulkVerticesAndCoordinatesWriteWhatOneByOneWrites)
{
    // A row sets the mode, how many elements are written first to move the cursors (before), and
    // how many are then written both ways for the comparison (count).
    struct SCase
    {
        const char* what;
        bool build;
        bool update;
        int before;
        uint32_t count;
    };
    // The update rows work on a mesh of 3 elements. With before 1 and count 3 the writes aim at
    // elements 1, 2 and 3, so the last one is dropped; with before 3 both writes fall outside.
    const SCase cases[] = {
        {"building", true, false, 0, 3},
        {"an update with room", false, true, 0, 2},
        {"an update past the end", false, true, 1, 3},
        {"an update at the end", false, true, 3, 2},
        {"neither", false, false, 0, 2},
    };
    const float x[] = {1.0f, 2.0f, 3.0f};
    const float y[] = {4.0f, 5.0f, 6.0f};
    const float z[] = {7.0f, 8.0f, 9.0f};
    for (const SCase& row : cases)
    {
        SGfxMeshBuilder single(true);
        SGfxMeshBuilder bulk(true);
        // Both builders get exactly the same preparation, so a later difference can only come from
        // the bulk calls.
        for (SGfxMeshBuilder* mesh : {&single, &bulk})
        {
            mesh->Begin(1);
            // Every mode but building needs a finished mesh to act on. Its coordinates are -1, a
            // value that is not written later, so an element that was overwritten can be told from
            // one left alone.
            if (!row.build)
            {
                for (int vertex = 0; vertex < 3; ++vertex)
                {
                    mesh->AddVertex(vec3{-1.0f, -1.0f, -1.0f});
                    mesh->AddColor(kOpaqueWhite);
                    mesh->AddTexCoord(-1.0f, -1.0f);
                    mesh->AddTexCoord2(-1.0f, -1.0f);
                    mesh->AddIndex(0);
                }
                mesh->End();
            }
            if (row.update)
                mesh->BeginUpdate();
            // One element goes into each of the five arrays, so that all five cursors advance
            // together.
            for (int skipped = 0; skipped < row.before; ++skipped)
            {
                mesh->AddVertex(vec3{});
                mesh->AddColor(kOpaqueWhite);
                mesh->AddTexCoord(0.0f, 0.0f);
                mesh->AddTexCoord2(0.0f, 0.0f);
                mesh->AddIndex(0);
            }
        }
        const color red{1.0f, 0.0f, 0.0f, 1.0f};
        const uint16_t indices[] = {2, 0, 1};
        for (uint32_t i = 0; i < row.count; ++i)
        {
            single.AddVertex(vec3{x[i], y[i], z[i]});
            single.AddColor(red);
            // The two coordinate sets take different pairs of the source arrays, so a bulk call
            // that mixed up its arguments or its target would show.
            single.AddTexCoord(y[i], x[i]);
            single.AddTexCoord2(z[i], y[i]);
            single.AddIndex(indices[i]);
        }
        bulk.AddVertices(x, y, z, row.count);
        bulk.AddColors(red, row.count);
        bulk.AddTexCoords(y, x, row.count);
        bulk.AddTexCoords2(z, y, row.count);
        bulk.AddIndices(indices, row.count);
        // The size is asserted and not just expected, because the loop below indexes the bulk
        // array up to the size of the other.
        ASSERT_EQ(bulk.positions.size(), single.positions.size()) << row.what;
        for (size_t i = 0; i < single.positions.size(); ++i)
        {
            EXPECT_EQ(bulk.positions[i].x, single.positions[i].x) << row.what << " " << i;
            EXPECT_EQ(bulk.positions[i].y, single.positions[i].y) << row.what << " " << i;
            EXPECT_EQ(bulk.positions[i].z, single.positions[i].z) << row.what << " " << i;
        }
        ASSERT_EQ(bulk.colours.size(), single.colours.size()) << row.what;
        for (size_t i = 0; i < single.colours.size(); ++i)
            EXPECT_TRUE(bulk.colours[i] == single.colours[i]) << row.what << " " << i;
        EXPECT_EQ(bulk.texCoords, single.texCoords) << row.what;
        EXPECT_EQ(bulk.texCoords2, single.texCoords2) << row.what;
        EXPECT_EQ(bulk.indices, single.indices) << row.what;
        EXPECT_EQ(bulk.primitiveCount, single.primitiveCount) << row.what;
        // The cursors decide where the next write of an update lands. Equal contents would not
        // reveal a cursor that had moved too far or too little.
        EXPECT_EQ(bulk.positionCursor, single.positionCursor) << row.what;
        EXPECT_EQ(bulk.colourCursor, single.colourCursor) << row.what;
        EXPECT_EQ(bulk.texCoordCursor, single.texCoordCursor) << row.what;
        EXPECT_EQ(bulk.texCoord2Cursor, single.texCoord2Cursor) << row.what;
        EXPECT_EQ(bulk.indexCursor, single.indexCursor) << row.what;
    }
}

TEST_F(MeshTest, BuildingDefinesTheMeshAndTheFirstPreRenderUploadsIt)
{
    auto mesh = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    mesh->Activate();
    ASSERT_TRUE(mesh->Begin(1));
    // A build is already open, so a second Begin is refused, and the vertices that follow still go
    // into the first.
    EXPECT_FALSE(mesh->Begin(1));
    mesh->AddVertex(0.0f, 0.0f, 0.0f);
    mesh->AddVertex(vec2{1.0f, 0.0f});
    mesh->AddVertex(0.0f, 1.0f);
    mesh->AddTriangle(0, 1, 2);
    EXPECT_TRUE(mesh->End());
    EXPECT_EQ(mesh->GetPrimitiveCount(), 1u);
    // The ranges in the shared buffers exist from this upload on, so their sizes and offsets are
    // read after it.
    mesh->PreRender(lowLevel.get());
    EXPECT_EQ(mesh->GetVertexRange().count, 3);
    EXPECT_EQ(mesh->GetIndexRange().count, 3);
    // Written indices count from the start of the vertex buffer. If the mesh's vertices began at
    // 6, its triangle 0, 1, 2 would be written as 6, 7, 8.
    const auto base = static_cast<uint16_t>(mesh->GetVertexRange().offset);
    EXPECT_EQ(mesh->GetWrittenIndices(),
              (std::vector<uint16_t>{base, uint16_t(base + 1), uint16_t(base + 2)}));

    // Update mode overwrites in place and ignores writes past the ends.
    ASSERT_TRUE(mesh->BeginUpdate());
    // Three positions exist, so the fourth write is dropped and the mesh does not grow.
    for (int vertex = 0; vertex < 4; ++vertex)
        mesh->AddVertex(5.0f, 5.0f);
    // This index replaces the first of 0, 1, 2 and leaves two places. The triangle that follows
    // needs three and is dropped whole instead of filling the two, hence the expected 2, 1, 2.
    mesh->AddIndex(2);
    mesh->AddTriangle(0, 0, 0);
    EXPECT_TRUE(mesh->EndUpdate());
    EXPECT_EQ(mesh->GetMesh().positions.size(), 3u);
    EXPECT_EQ(mesh->GetMesh().indices, (std::vector<uint16_t>{2, 1, 2}));
}

// What the index range holds, read back from its buffer.
std::vector<uint16_t> IndicesInRange(const CGfxMesh2DBase& mesh)
{
    const auto& range = mesh.GetIndexRange();
    // A mesh without an index range gives an empty list, and so does a lock that fails further
    // down.
    if (!range.IsValid())
        return {};
    const std::shared_ptr<cIndexBuffer> buffer = range.GetBuffer();
    const uint16_t* first =
        buffer->Lock16(static_cast<uint32_t>(range.offset), static_cast<uint32_t>(range.count));
    std::vector<uint16_t> indices;
    if (first != nullptr)
        indices.assign(first, first + range.count);
    // The indices are copied before this call, because the locked pointer must not be used after
    // it.
    buffer->Unlock();
    return indices;
}

// An upload after an update of the vertices alone leaves the index range as it is; every other change
// reaches it, rebased on wherever the vertices lie then. A second mesh takes the vertices after the first,
// so that the rebuild of the first with a vertex more moves it.
TEST_F(MeshTest, TheIndexRangeHoldsTheRebasedTrianglesAfterEveryKindOfChange)
{
    auto other = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    auto mesh = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    // Every build has two triangles, hence 6 indices, whatever the number of vertices. A rebuild
    // can thus move the vertices without changing how many indices it needs.
    auto build = [](CGfxCustom2D& target, int vertices)
    {
        target.Begin(1);
        for (int vertex = 0; vertex < vertices; ++vertex)
            target.AddVertex(static_cast<float>(vertex), 0.0f);
        target.AddTriangle(0, 1, 2);
        target.AddTriangle(2, 1, 0);
        target.End();
    };
    // The upload order sets the layout: this mesh comes first and the other lies behind it, which
    // leaves no room for a fourth vertex in the old place.
    build(*mesh, 3);
    mesh->PreRender(lowLevel.get());
    build(*other, 3);
    other->PreRender(lowLevel.get());
    struct SStep
    {
        const char* what;
        std::function<void()> change;
        std::vector<uint16_t> indices;
    };
    // The steps run in order on the same mesh, each starting from what the last one left. In the
    // second, the update replaces the first three indices with 1, 2, 0 and the second triangle, 2,
    // 1, 0, stays.
    const SStep steps[] = {
        {"vertices moved",
         [&] { mesh->BeginUpdate(), mesh->AddVertex(9.0f, 9.0f), mesh->EndUpdate(); },
         {0, 1, 2, 2, 1, 0}},
        {"triangles rewritten by an update",
         [&] { mesh->BeginUpdate(), mesh->AddTriangle(1, 2, 0), mesh->EndUpdate(); },
         {1, 2, 0, 2, 1, 0}},
        {"the same indices written again",
         [&] { mesh->BeginUpdate(), mesh->AddTriangle(1, 2, 0), mesh->EndUpdate(); },
         {1, 2, 0, 2, 1, 0}},
        {"built again with a vertex more", [&] { build(*mesh, 4); }, {0, 1, 2, 2, 1, 0}},
        {"buffers given back and restored",
         [&]
         {
             // The update after the release writes nothing, so whatever returns to the new ranges
             // has to come from the mesh's own arrays.
             mesh->ReleaseBuffers();
             mesh->BeginUpdate(), mesh->EndUpdate();
         },
         {0, 1, 2, 2, 1, 0}},
    };
    std::vector<int32_t> bases;
    for (const SStep& step : steps)
    {
        step.change();
        mesh->PreRender(lowLevel.get());
        // The base is read anew after every upload, since a step may have moved the vertices. With
        // base 6, the triangle 1, 2, 0 is expected as 7, 8, 6.
        const auto base = static_cast<uint16_t>(mesh->GetVertexRange().offset);
        bases.push_back(base);
        std::vector<uint16_t> expected = step.indices;
        for (uint16_t& index : expected)
            index = static_cast<uint16_t>(index + base);
        EXPECT_EQ(IndicesInRange(*mesh), expected) << step.what;
        EXPECT_EQ(mesh->GetWrittenIndices(), expected) << step.what;
    }
    // Entry 2 belongs to the last step before the rebuild and entry 3 to the rebuild. Without a
    // move between them, the steps would not cover rebasing onto a new place.
    EXPECT_NE(bases[2], bases[3]) << "the rebuild moved the vertices past the other mesh's";
}

// An upload that takes a new index range but finds no room for its vertices gives up before it writes the
// indices. The range it took holds what its last owner left there, and the next upload must write it, even when
// the vertices come back to the first vertex they had before.
TEST_F(MeshTest, AnIndexRangeTakenByAnUploadThatFoundNoVerticesIsWrittenByTheNext)
{
    auto mesh = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    auto other = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    // The corner makes the two meshes differ in content but not in size: 2 gives 0, 1, 2, 2, 1, 0
    // and 0 gives 0, 1, 0, 0, 1, 0. Equal sizes let one take over the places of the other.
    auto build = [](CGfxCustom2D& target, uint16_t corner)
    {
        target.Begin(1);
        for (int vertex = 0; vertex < 3; ++vertex)
            target.AddVertex(static_cast<float>(vertex), 0.0f);
        target.AddTriangle(0, 1, corner);
        target.AddTriangle(corner, 1, 0);
        target.End();
    };
    build(*mesh, 2);
    mesh->PreRender(lowLevel.get());
    const auto base = static_cast<uint16_t>(mesh->GetVertexRange().offset);
    const std::vector<uint16_t> expected{static_cast<uint16_t>(base), static_cast<uint16_t>(base + 1),
                                         static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 2),
                                         static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base)};
    ASSERT_EQ(IndicesInRange(*mesh), expected);

    // The mesh's places go to another mesh, which leaves its own triangles in the index range.
    mesh->ReleaseBuffers();
    build(*other, 0);
    other->PreRender(lowLevel.get());
    // The places are free again but still hold the other mesh's indices, which differ from the
    // expected ones. If the range were taken and not written, the comparison at the end would
    // fail.
    other->ReleaseBuffers();

    const std::shared_ptr<CGfxVertexBufferManager> vertices = GetVertexBufferManager();
    ASSERT_NE(vertices, nullptr);
    // Without a vertex buffer manager the upload finds no place for vertices, while index ranges
    // can still be had. The local pointer keeps the manager alive until it is put back.
    SetVertexBufferManager(nullptr);
    mesh->BeginUpdate(), mesh->EndUpdate();
    mesh->PreRender(lowLevel.get());
    // This is the half-finished state the test is after: an index range was taken, but there are
    // no vertices to rebase its contents on.
    EXPECT_FALSE(mesh->GetVertexRange().IsValid());
    EXPECT_TRUE(mesh->GetIndexRange().IsValid());
    SetVertexBufferManager(vertices);

    // No update comes before this call, so the mesh itself must still know that its upload is
    // unfinished.
    mesh->PreRender(lowLevel.get());
    // The equal offset is essential. Indices depend on the mesh's triangles and on this base, and
    // neither has changed, so comparing those alone would wrongly suggest that the range needs no
    // writing.
    ASSERT_EQ(mesh->GetVertexRange().offset, base) << "the vertices are back where they were";
    EXPECT_EQ(IndicesInRange(*mesh), expected);
}

TEST_F(MeshTest, LineListsAndMismatchedColoursFollowTheirRules)
{
    auto mesh = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    // Kind 2 is a line list with two indices to a primitive, so four indices make 2 lines. The
    // count is already right before End, and no vertices are needed for it.
    mesh->Begin(2);
    for (uint16_t index = 0; index < 4; ++index)
        mesh->AddIndex(index);
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2u);
    mesh->End();

    mesh->Begin(1);
    for (int vertex = 0; vertex < 3; ++vertex)
        mesh->AddVertex(0.0f, 0.0f);
    // Two colours for three vertices do not match. End then refuses the mesh and empties its
    // arrays instead of keeping a part of it.
    mesh->AddColor({1.0f, 0.0f, 0.0f, 1.0f});
    mesh->AddColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(mesh->End());
    EXPECT_TRUE(mesh->GetMesh().positions.empty());
    EXPECT_TRUE(mesh->GetMesh().colours.empty());
}

TEST_F(MeshTest, ColourFillDrawsLikeAlphaOnTheCustomMeshButFillsTheAnimatedOne)
{
    const color tint{0.5f, 0.25f, 1.0f, 1.0f};
    // Pairs a drawable with the colour argument that its draw has to use in colour fill mode.
    struct SCase
    {
        std::shared_ptr<IGfxObject2D> drawable;
        int32_t colorArg0;
    };
    const SCase cases[] = {{renderer->CreateCustom2D(), STAGEARG_TEXTURE},
                           {renderer->CreateAnimatedCustom2D(), STAGEARG_CONSTANT}};
    for (const SCase& row : cases)
    {
        auto mesh = std::dynamic_pointer_cast<CGfxMesh2DBase>(row.drawable);
        mesh->Activate();
        mesh->SetColor(tint);
        mesh->SetBlendMode(GFX_BLEND_COLOR_FILL);
        mesh->Begin(1);
        mesh->AddVertex(0.0f, 0.0f);
        mesh->AddVertex(1.0f, 0.0f);
        mesh->AddVertex(0.0f, 1.0f);
        mesh->AddTriangle(0, 1, 2);
        mesh->End();
        mesh->PreRender(lowLevel.get());
        // PreRender comes first and the records are cleared after it, so the single draw expected
        // below belongs to Render.
        lowLevel->ClearRecords();
        EXPECT_TRUE(mesh->Render(lowLevel.get()));
        ASSERT_EQ(lowLevel->draws.size(), 1u);
        // The recorded value is the argument at the moment of the draw. The next check reads the
        // state after Render, which must be back at the texture argument for both kinds of mesh.
        EXPECT_EQ(lowLevel->draws[0].colorArg0, row.colorArg0);
        EXPECT_EQ(lowLevel->GetColorArg(0, 0), STAGEARG_TEXTURE);
        mesh->SetBlendMode(GFX_BLEND_ALPHA);
    }
}

TEST_F(MeshTest, TheDrawKeepsTheSecondStageOperationsAndTheWholeProjectiveTransform)
{
    // The file has to be in the memory file system before the mesh asks for it as its second
    // texture.
    renderer->files->Add("detail.dds", MakeDDS(16, 16, "DXT5"));
    auto mesh = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    mesh->Activate();
    mesh->SetTexture("static_page.dds");
    mesh->SetSecondTexture("detail.dds");
    // Setting the second texture and switching its stage on are separate calls.
    mesh->SetSecondTextureEnabled(true);
    // The highlight's pair: the background's colour through the overlay's alpha.
    mesh->SetSecondColorOp(STAGEOP_SELECT_ARG1);
    mesh->SetSecondAlphaOp(STAGEOP_MODULATE);
    // A water surface's screen matrix: y feeds w, so every point is divided by its own w.
    matrix4 projective = matrix4::Identity();
    // Element 7 adds half of y to w, and element 12 moves x by 100. The corner (1, 1) becomes x
    // 101, y 2 and w 1.5, so it ends near (67.3, 1.3) after the division.
    projective[5] = 2.0f;
    projective[7] = 0.5f;
    projective[10] = 0.0f;
    projective[12] = 100.0f;
    mesh->SetTransform(projective);
    mesh->Begin(1);
    for (const float y : {0.0f, 1.0f})
        for (const float x : {0.0f, 1.0f})
        {
            mesh->AddVertex(x, y, 0.0f);
            mesh->AddTexCoord(x, y);
            mesh->AddTexCoord2(x, y);
        }
    // The loops make the corners row by row: (0, 0), (1, 0), (0, 1), (1, 1). Walking round the
    // quad therefore takes 0, 1, 3, 2; the plain order would cross itself.
    mesh->AddQuad(0, 1, 3, 2);
    ASSERT_TRUE(mesh->End());
    mesh->PreRender(lowLevel.get());
    lowLevel->ClearRecords();
    ASSERT_TRUE(mesh->Render(lowLevel.get()));
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    const CRecordingRenderer::SDraw& draw = lowLevel->draws[0];
    EXPECT_TRUE(draw.stage1);
    EXPECT_EQ(draw.colorOp1, STAGEOP_SELECT_ARG1);
    EXPECT_EQ(draw.alphaOp1, STAGEOP_MODULATE);
    EXPECT_EQ(draw.texCoords1, 1) << "the second stage reads the second coordinate set";
    EXPECT_NE(draw.texture1, nullptr);
    // All 16 elements are compared, because a draw that passed on only scale, rotation and
    // translation would lose element 7 and with it the perspective.
    for (int element = 0; element < 16; ++element)
        EXPECT_EQ(draw.world.m[element], projective.m[element]) << element;
    // After the draw the stage is as it was.
    EXPECT_FALSE(lowLevel->IsStageEnabled(1));
}

TEST_F(MeshTest, TwoTexturedMeshStaysRenderableWhenFaded)
{
    auto mesh = Make<CGfxCustom2D>(renderer->CreateCustom2D());
    mesh->Activate();
    // With alpha 0 a plain mesh counts as not worth drawing. An enabled second texture lifts that
    // rule, even though no second texture has been set here.
    mesh->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    EXPECT_FALSE(mesh->IsRenderable());
    mesh->SetSecondTextureEnabled(true);
    EXPECT_TRUE(mesh->IsRenderable());
}

TEST_F(MeshTest, ParticlesAreRotatedTintedQuadsInStepsOfThirty)
{
    // Capacity goes up in blocks of 30 and stays above the number asked for: 29 still fits the
    // first block, while 30 already leads to 60.
    EXPECT_EQ(CGfxParticleEmitter2D::Capacity(0), 30u);
    EXPECT_EQ(CGfxParticleEmitter2D::Capacity(29), 30u);
    EXPECT_EQ(CGfxParticleEmitter2D::Capacity(30), 60u);

    auto emitter = Make<CGfxParticleEmitter2D>(renderer->CreateParticleEmitter2D());
    emitter->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    emitter->Activate();
    // Activation reserves room for the smallest capacity before there are any particles: 30 quads
    // of 4 vertices and 6 indices make 120 and 180.
    EXPECT_EQ(emitter->GetVertexRange().count, 120);
    EXPECT_EQ(emitter->GetIndexRange().count, 180);
    SGfxParticle particle{10.0f, 10.0f, 0.0f, 0.0f, 2.0f, 4.0f, 1.0f,
                          0.5f,  0.0f,  1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    emitter->SetParticles({particle});
    emitter->PreRender(lowLevel.get());
    const std::vector<SGfxVertex2D>& built = emitter->GetBuiltVertices();
    ASSERT_EQ(built.size(), 4u);
    // The particle is centred on (10, 10) and is 2 wide and 4 high, so its unrotated corners lie
    // at 10 plus or minus 1 and 10 plus or minus 2.
    const float expected[4][2] = {{9.0f, 8.0f}, {11.0f, 8.0f}, {9.0f, 12.0f}, {11.0f, 12.0f}};
    for (int corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ(built[corner].x, expected[corner][0]) << corner;
        EXPECT_EQ(built[corner].y, expected[corner][1]) << corner;
        // The particle's colour is multiplied by the emitter's. Alpha 1.0 times 0.5 gives 127.5,
        // cut to 0x7F; red 1.0 gives 0xFF, green 0.5 gives 0x7F and blue 0 gives 0x00.
        EXPECT_EQ(built[corner].color, 0x7FFF7F00u);
    }
    lowLevel->ClearRecords();
    EXPECT_TRUE(emitter->Render(lowLevel.get()));
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    // The draw covers the two triangles of the one living particle, not the whole reserved range.
    EXPECT_EQ(lowLevel->draws[0].primitives, 2u);

    // Having no particles is not a failure: Render reports success and issues no draw.
    emitter->SetParticles({});
    lowLevel->ClearRecords();
    EXPECT_TRUE(emitter->Render(lowLevel.get()));
    EXPECT_TRUE(lowLevel->draws.empty());
}

TEST_F(MeshTest, SubtractiveParticlesPutTheBlendOperationBack)
{
    auto emitter = Make<CGfxParticleEmitter2D>(renderer->CreateParticleEmitter2D());
    emitter->SetBlendMode(GFX_BLEND_SUBTRACTIVE);
    emitter->Activate();
    SGfxParticle particle{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    emitter->SetParticles({particle});
    emitter->PreRender(lowLevel.get());
    lowLevel->ClearRecords();
    emitter->Render(lowLevel.get());
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    // The draw itself subtracts, but afterwards the renderer must be back at addition, or whatever
    // is drawn next would subtract as well.
    EXPECT_EQ(lowLevel->draws[0].blendOp, BLENDOP_REV_SUBTRACT);
    EXPECT_EQ(lowLevel->GetBlendOp(), BLENDOP_ADD);
}

TEST(ChartTest, RingKeepsRowsAndCursor)
{
    CGfxChart2D chart;
    chart.Setup(2, 100);
    EXPECT_TRUE(chart.SetValue(0, 30));
    EXPECT_TRUE(chart.SetValue(1, 15));
    // Two series have the indices 0 and 1, so index 2 is refused.
    EXPECT_FALSE(chart.SetValue(2, 1));
    chart.Advance(1);
    // Values lie row by row with one entry for each series, so row 0 holds 30 and 15 next to each
    // other.
    EXPECT_EQ(chart.GetValues()[0], 30);
    EXPECT_EQ(chart.GetValues()[1], 15);
    EXPECT_EQ(chart.GetCursor(), 1u);

    // A new Setup starts over with an empty ring and the cursor at 0, which is why the cursor ends
    // at 5 + 3 = 8.
    chart.Setup(1, 100);
    chart.Advance(5);
    chart.SetValue(0, 9);
    // The 9 was written to row 5. Advancing by 3 carries it through the skipped rows 6 and 7,
    // while row 8, where the cursor stops, is still 0.
    chart.Advance(3);
    EXPECT_EQ(chart.GetValues()[6], 9);
    EXPECT_EQ(chart.GetValues()[7], 9);
    EXPECT_EQ(chart.GetValues()[8], 0);
    EXPECT_EQ(chart.GetCursor(), 8u);
}

class ChartDrawTest : public CDrawablesFixture
{
};

TEST_F(ChartDrawTest, StackedSeriesRiseFromEachOther)
{
    auto chart = Make<CGfxChart2D>(renderer->CreateChart2D());
    chart->Activate();
    // Before Setup the chart consists of its background only: 24 vertices, and 36 indices for 12
    // triangles.
    EXPECT_EQ(chart->VertexCount(), 24u);
    EXPECT_EQ(chart->IndexCount(), 36u);
    chart->Setup(2, 100);
    chart->SetValue(0, 30);
    chart->SetValue(1, 15);
    chart->Advance(1);
    chart->PreRender(lowLevel.get());
    const std::vector<SGfxColorVertex>& built = chart->GetBuiltVertices();
    ASSERT_EQ(built.size(), chart->VertexCount());
    // The written row is the newest: the right edge, after 24 background vertices.
    const size_t newest = 24 + 99 * 4;
    EXPECT_EQ(built[newest].x, 300.0f);
    // Each series has a top and a bottom vertex in a row. The value 30 rises 100 pixels, from 200
    // up to 100. The value 15 starts there and rises 50 more, up to 50, at the same scale.
    EXPECT_EQ(built[newest].y, 100.0f);
    EXPECT_EQ(built[newest + 1].y, 200.0f);
    EXPECT_EQ(built[newest + 2].y, 50.0f);
    EXPECT_EQ(built[newest + 3].y, 100.0f);
    EXPECT_EQ(built[0].color, 0x99FFFFFFu);
    lowLevel->ClearRecords();
    EXPECT_TRUE(chart->Render(lowLevel.get()));
    ASSERT_EQ(lowLevel->draws.size(), 1u);
    // The background gives 12 triangles. Between 100 rows lie 99 gaps, and each of the 2 series
    // fills a gap with 2 triangles.
    EXPECT_EQ(lowLevel->draws[0].primitives, 12u + 99u * 2u * 2u);
}

TEST_F(ChartDrawTest, DegenerateSampleCountsAndRangesDoNotDivideByZero)
{
    struct SCase
    {
        uint32_t samples;
        int32_t minValue;
        int32_t maxValue;
        uint32_t vertices;
    };
    // From two samples on, one series adds 2 vertices a sample to the 24 of the background: 28 for
    // two and 30 for three. A single sample has no gap to fill and adds nothing. The last row has
    // equal limits, a range of zero.
    const SCase cases[] = {{0, 0, 60, 24}, {1, 0, 60, 24}, {2, 0, 60, 28}, {3, 10, 10, 30}};
    for (const SCase& row : cases)
    {
        auto chart = Make<CGfxChart2D>(renderer->CreateChart2D());
        chart->Activate();
        chart->Setup(1, row.samples);
        chart->SetMinValue(row.minValue);
        chart->SetMaxValue(row.maxValue);
        chart->SetValue(0, 5);
        // Two steps are more than a ring of 0 or 1 samples has rows, so the cursor has to cope
        // with running past the end.
        chart->Advance(2);
        chart->PreRender(lowLevel.get());
        EXPECT_EQ(chart->GetBuiltVertices().size(), row.vertices) << row.samples;
        for (const SGfxColorVertex& vertex : chart->GetBuiltVertices())
        {
            // A floating-point division by zero does not stop the program but leaves an infinity
            // or a NaN in the vertices, which this catches.
            EXPECT_TRUE(std::isfinite(vertex.x)) << row.samples;
            EXPECT_TRUE(std::isfinite(vertex.y)) << row.samples;
        }
        EXPECT_TRUE(chart->Render(lowLevel.get()));
    }
}

TEST(WideImageTest, OnlyPiecesInsideTheShownRectangleProduceVertices)
{
    CGfxWideImage2D wide;
    // Left 100, center 200 and right 50 pixels wide, overlapping by 2 at each seam: 346 in all.
    const rect pieces[3] = {
        {0.0f, 0.0f, 100.0f, 64.0f}, {296.0f, 0.0f, 346.0f, 64.0f}, {98.0f, 0.0f, 298.0f, 64.0f}};
    // The pieces are given as left, right, centre, so piece 1 starts at 296 and piece 2 at 98.
    wide.SetPieces(true, pieces, 346, 64);
    wide.UpdateVB();
    // Every visible piece is made of two separate triangles, 6 vertices, so three pieces give 18.
    EXPECT_EQ(wide.GetBuiltVertices().size(), 18u);
    for (int piece = 0; piece < 3; ++piece)
        EXPECT_TRUE(wide.IsPieceVisible(piece));

    // A quarter of 346 pixels is 86.5. The centre starts only at 98 and the right piece at 296, so
    // both lie outside and produce nothing.
    wide.SetTextureRect({0.0f, 0.0f, 0.25f, 1.0f});
    wide.UpdateVB();
    ASSERT_EQ(wide.GetBuiltVertices().size(), 6u);
    EXPECT_TRUE(wide.IsPieceVisible(0));
    EXPECT_FALSE(wide.IsPieceVisible(1));
    EXPECT_FALSE(wide.IsPieceVisible(2));
    // The left piece is cut at 86.5 pixels, which is the whole shown width.
    EXPECT_FLOAT_EQ(wide.GetBuiltVertices()[1].x, 346.0f);
    // The texture coordinate is measured in the piece's own 100 pixels, not in the 346 of the
    // whole image.
    EXPECT_FLOAT_EQ(wide.GetBuiltVertices()[1].u, 86.5f / 100.0f);
}

class WideImageDrawTest : public CDrawablesFixture
{
};

TEST_F(WideImageDrawTest, PictureWithoutSizeReturnsBeforeTouchingStates)
{
    auto wide = Make<CGfxWideImage2D>(renderer->CreateWideImage2D());
    // The file is not in the memory file system, so the image is left without a texture and
    // reports a width of 0.
    EXPECT_FALSE(wide->SetTexture("missing.png"));
    wide->Activate();
    EXPECT_EQ(wide->GetTextureWidth(), 0.0f);
    lowLevel->ClearRecords();
    // The transform is kept for comparison, since an unchanged one shows that Render gave up
    // before it set any state for a draw.
    const matrix4 before = lowLevel->GetWorldTransform();
    EXPECT_FALSE(wide->Render(lowLevel.get()));
    EXPECT_EQ(lowLevel->GetWorldTransform(), before);
    EXPECT_TRUE(lowLevel->draws.empty());
}

TEST(ShaderVarsTest, VariablesKeepTheirTypeAndName)
{
    cShaderVarsSet set;
    std::shared_ptr<cShaderVar> alpha = set.SetFloat("alpha", 0.5f);
    ASSERT_TRUE(alpha);
    // Setting a known name updates the existing variable and returns the same object, so the
    // pointer taken earlier sees the new value.
    EXPECT_EQ(set.SetFloat("alpha", 0.7f), alpha);
    EXPECT_EQ(set.GetCount(), 1u);
    // A name keeps its first type. The integer is refused with a null pointer, and the value read
    // below is still the 0.7 set before.
    EXPECT_FALSE(set.SetInt("alpha", 1));
    float value = 0.0f;
    // The variable stores its value as plain bytes, so the float is copied out instead of being
    // read through a cast pointer.
    std::memcpy(&value, alpha->GetData().data(), 4);
    EXPECT_EQ(value, 0.7f);
    // Names are case-sensitive.
    EXPECT_FALSE(set.Find("Alpha"));
    // There is no expectation here: with null arguments and a variable in the set, the call simply
    // has to return.
    set.Apply(nullptr, nullptr);
}

class ShaderDrawableTest : public CDrawablesFixture
{
};

TEST_F(ShaderDrawableTest, BuildsLikeAMeshButRefusesToDrawWithoutShaders)
{
    auto shader = Make<CGfxShaderCustom2D>(renderer->CreateShaderCustom2D());
    shader->Activate();
    shader->Begin(1);
    for (int vertex = 0; vertex < 4; ++vertex)
        shader->Vertex(static_cast<float>(vertex), 0.0f);
    shader->Quad(0, 1, 2, 3);
    shader->End();
    EXPECT_EQ(shader->GetVertexCount(), 4);
    // The quad is split along the diagonal from 0 to 2. These indices are the ones given by the
    // caller, not yet rebased on a buffer.
    EXPECT_EQ(shader->GetIndices(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(shader->GetPrimitiveCount(), 2);
    EXPECT_FALSE(shader->SetTexture(4, "x.png"));

    // Begin drops the four vertices of the first build. The new one has a single position but
    // three colours, and the count of 3 shows that the colours are taken into account too.
    shader->Begin(1);
    shader->Vertex(1.0f, 2.0f);
    for (int colour = 0; colour < 3; ++colour)
        shader->Color({1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(shader->GetVertexCount(), 3);
    shader->Index(0);
    shader->Index(1);
    shader->Index(2);
    shader->End();
    shader->PreRender(lowLevel.get());

    CLogRecorder log;
    // The mesh is complete and has been through PreRender, so the refusal comes from the missing
    // shaders, and it is logged as well as returned.
    EXPECT_FALSE(shader->Render(lowLevel.get()));
    EXPECT_TRUE(log.Has("fixed pipeline !"));
}
} // namespace Tovra::Test

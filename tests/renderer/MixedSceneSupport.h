#pragma once
// (Also drawn by tools/bench/SpriteBench.cpp, with more sprites.)
// A scene that mixes what a frame of the game mixes, drawn straight through the low-level interface so that
// any back end can draw it: sprites from three atlases under three blend modes in an order that interleaves
// them, each sprite with its own world transform, overlapping so that the order of drawing shows in the
// picture, and runs of indexed glyph quads from a font page. It reports how many times the order forces a
// change of state: the fewest batches a back end can draw it in.

#include <cstdint>
#include <memory>
#include <vector>

#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra::Test
{
class CMixedScene
{
public:
    static constexpr int32_t kSprites = 240;
    static constexpr int32_t kGlyphs = 24;

    explicit CMixedScene(int32_t sprites = kSprites) : m_Sprites(sprites) {}
    int32_t SpriteCount() const { return m_Sprites; }

    // Makes the scene's textures and buffers on the renderer; false when one cannot be made.
    bool Create(IRenderer& renderer)
    {
        for (int32_t atlas = 0; atlas < 3; ++atlas)
        {
            std::vector<uint32_t> texels(8 * 8);
            for (int32_t index = 0; index < 64; ++index)
            {
                // Distinct colours and alphas per atlas and texel, so a wrong texture or blend shows.
                const uint32_t alpha = 0x60u + static_cast<uint32_t>((index * 13 + atlas * 50) % 0xA0);
                const uint32_t red = static_cast<uint32_t>((atlas == 0 ? 200 : 40) + index);
                const uint32_t green = static_cast<uint32_t>((atlas == 1 ? 200 : 30) + index);
                const uint32_t blue = static_cast<uint32_t>((atlas == 2 ? 190 : 20) + index);
                texels[static_cast<size_t>(index)] = alpha << 24 | red << 16 | green << 8 | blue;
            }
            atlases[atlas] = renderer.CreateTexture(8, 8, texels.data(), TEXTURE_ARGB32, 0);
            if (!atlases[atlas])
                return false;
        }
        std::vector<uint32_t> page(16 * 16);
        for (size_t index = 0; index < page.size(); ++index)
            page[index] = (index % 3 == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu);
        font = renderer.CreateTexture(16, 16, page.data(), TEXTURE_ARGB32, 0);

        sprites = renderer.CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1, 6);
        glyphs = renderer.CreateVertexBuffer(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEXCOORDS1,
                                             static_cast<uint32_t>(kGlyphs * 4));
        glyphIndices = renderer.CreateIndexBuffer(static_cast<uint32_t>(kGlyphs * 6), false);
        if (!font || !sprites || !glyphs || !glyphIndices)
            return false;
        // One unit quad, placed and sized by each sprite's world transform.
        const SVertex unit[6] = {
            {0, 0, 0, 0xFFFFFFFFu, 0, 0}, {1, 0, 0, 0xFFFFFFFFu, 1, 0}, {0, 1, 0, 0xFFFFFFFFu, 0, 1},
            {1, 0, 0, 0xFFFFFFFFu, 1, 0}, {1, 1, 0, 0xFFFFFFFFu, 1, 1}, {0, 1, 0, 0xFFFFFFFFu, 0, 1},
        };
        std::vector<SVertex> glyphVertices;
        std::vector<uint16_t> indices;
        for (int32_t glyph = 0; glyph < kGlyphs; ++glyph)
        {
            const float x = 2.0f + static_cast<float>(glyph % 12) * 5.0f;
            const float y = 30.0f + static_cast<float>(glyph / 12) * 7.0f;
            const uint32_t colour = glyph % 2 ? 0xFFFFE040u : 0xC0FFFFFFu;
            const auto base = static_cast<uint16_t>(glyphVertices.size());
            glyphVertices.push_back({x, y, 0, colour, 0.0f, 0.0f});
            glyphVertices.push_back({x + 4, y, 0, colour, 0.5f, 0.0f});
            glyphVertices.push_back({x, y + 6, 0, colour, 0.0f, 0.5f});
            glyphVertices.push_back({x + 4, y + 6, 0, colour, 0.5f, 0.5f});
            for (uint16_t corner : {0, 1, 2, 1, 3, 2})
                indices.push_back(static_cast<uint16_t>(base + corner));
        }
        return sprites->Write(0, 6, unit) &&
               glyphs->Write(0, static_cast<uint32_t>(glyphVertices.size()), glyphVertices.data()) &&
               glyphIndices->Write16(0, static_cast<uint32_t>(indices.size()), indices.data());
    }

    // Draws the scene into the current target (width x height pixels, cleared first); returns the number of
    // state changes its order forces, counting the first draw as one.
    int32_t Draw(IRenderer& renderer, int32_t width, int32_t height)
    {
        matrix4 projection;
        MakeOrthoProjection(projection, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
        renderer.SetProjTransform(projection);
        renderer.SetViewTransform(matrix4::Identity());
        renderer.SetViewport(0, 0, width, height);
        renderer.SetClearColor({0.1f, 0.2f, 0.3f, 1.0f});
        renderer.Clear(true, false);
        renderer.EnableZBuffer(false);

        int32_t forced = 0;
        int32_t previousKind = -1;
        const auto note = [&](int32_t kind)
        {
            forced += kind != previousKind ? 1 : 0;
            previousKind = kind;
        };
        renderer.SetVertexBuffer(sprites);
        for (int32_t sprite = 0; sprite < m_Sprites; ++sprite)
        {
            // Runs of 7 sprites share an atlas and runs of 5 a blend mode, so the two interleave.
            const int32_t atlas = (sprite / 7) % 3;
            const int32_t blend = (sprite / 5) % 3;
            SetBlend(renderer, blend);
            renderer.SetTexture(0, atlases[atlas]);
            const float size = 6.0f + static_cast<float>(sprite % 4);
            matrix4 world = matrix4::Identity();
            world.m[0] = size;
            world.m[5] = size;
            world.m[12] = static_cast<float>((sprite * 7) % (width - 8));
            world.m[13] = static_cast<float>((sprite * 3) % (height - 8));
            renderer.SetWorldTransform(world);
            renderer.Render(1, 0, 2);
            note(atlas * 3 + blend);
            // Text lies over the sprites twice in the frame, in two runs of its own state.
            if (sprite == m_Sprites / 2 || sprite == m_Sprites - 1)
            {
                SetBlend(renderer, 0);
                renderer.SetWorldTransform(matrix4::Identity());
                renderer.SetTexture(0, font);
                renderer.SetVertexBuffer(glyphs);
                renderer.SetIndexBuffer(glyphIndices);
                renderer.RenderIndexed(1, 0, kGlyphs * 4, 0, kGlyphs);
                renderer.RenderIndexed(1, 0, kGlyphs * 4, kGlyphs * 3, kGlyphs);
                note(100);
                renderer.SetVertexBuffer(sprites);
            }
        }
        return forced;
    }

    std::shared_ptr<cTexture> atlases[3];
    std::shared_ptr<cTexture> font;
    std::shared_ptr<cVertexBuffer> sprites;
    std::shared_ptr<cVertexBuffer> glyphs;
    std::shared_ptr<cIndexBuffer> glyphIndices;

private:
    int32_t m_Sprites;

    struct SVertex
    {
        float x, y, z;
        uint32_t diffuse;
        float u, v;
    };

    // Alpha, additive and opaque, set as the 2-D drawables set them.
    static void SetBlend(IRenderer& renderer, int32_t mode)
    {
        renderer.EnableAlphaBlend(mode != 2);
        renderer.SetSrcBlend(BLEND_SRC_ALPHA);
        renderer.SetDstBlend(mode == 1 ? BLEND_ONE : BLEND_INV_SRC_ALPHA);
    }
};
} // namespace Tovra::Test

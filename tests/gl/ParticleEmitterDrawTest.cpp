// The particle emitter drawable on the hardware back end, read back pixel by pixel: each particle is a quad
// of its size turned by its angle about its centre, tinted by its colour and showing its part of the texture,
// all placed by the drawable's transform and blended by its mode. Expected pixels come from the rules.
#include <cmath>
#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/CGfxParticleEmitter2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "tests/gl/GlTestSupport.h"

namespace Tovra::Test
{
namespace
{
constexpr int kParticleTolerance = 3;

class CParticleEmitterOnGlTest : public CGlFacadeFixture
{
protected:
    void TearDown() override
    {
        emitters.clear();
        CGlFacadeFixture::TearDown();
    }

    std::shared_ptr<CGfxParticleEmitter2D> AddEmitter(const std::string& texture, int32_t blend, uint32_t order)
    {
        auto emitter = std::dynamic_pointer_cast<CGfxParticleEmitter2D>(facade->CreateParticleEmitter2D());
        EXPECT_NE(emitter, nullptr);
        emitter->Activate();
        emitter->SetTexture(texture);
        emitter->SetBlendMode(blend);
        emitter->SetRenderOrder(order);
        EXPECT_TRUE(scene->AddObject(emitter));
        emitters.push_back(emitter);
        return emitter;
    }

    std::vector<std::shared_ptr<CGfxParticleEmitter2D>> emitters;
};

SGfxParticle Particle(float x, float y, float angle, float width, float height, const color& tint,
                      float u0 = 0.0f, float u1 = 1.0f)
{
    return SGfxParticle{x, y, 0.0f, angle, width, height, tint.r, tint.g, tint.b, tint.a, u0, 0.0f, u1, 1.0f};
}

TEST_F(CParticleEmitterOnGlTest, ParticlesAreTurnedTintedQuadsPlacedByTheDrawable)
{
    // Left half blue, right half yellow; a particle showing only the right half shows no blue.
    std::vector<uint32_t> halvesTexels(4, 0xFF0000FFu);
    halvesTexels.resize(8, 0xFFFFFF00u);
    Bind("halves", 8, 1, halvesTexels);
    Bind("white", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    const color black{0.0f, 0.0f, 0.0f, 1.0f};
    viewport->SetClearColor(black);
    std::shared_ptr<CGfxParticleEmitter2D> emitter = AddEmitter("white", GFX_BLEND_ALPHA, 1);
    emitter->SetParticles({Particle(100.0f, 100.0f, 0.0f, 40.0f, 20.0f, {1.0f, 0.0f, 0.0f, 1.0f}),
                           // Turned a quarter: 20 wide and 40 high on the screen, half transparent.
                           Particle(300.0f, 200.0f, 1.5707964f, 40.0f, 20.0f, {0.0f, 1.0f, 0.0f, 0.5f})});
    matrix4 placed = matrix4::Identity();
    placed.m[12] = 50.0f;
    placed.m[13] = 30.0f;
    emitter->SetTransform(placed);
    std::shared_ptr<CGfxParticleEmitter2D> halves = AddEmitter("halves", GFX_BLEND_ALPHA, 2);
    halves->SetParticles({Particle(600.0f, 400.0f, 0.0f, 64.0f, 64.0f, kOpaqueWhite, 0.5f, 1.0f)});
    // Added over the red particle: red and blue make magenta.
    std::shared_ptr<CGfxParticleEmitter2D> added = AddEmitter("white", GFX_BLEND_ADDITIVE, 3);
    added->SetParticles({Particle(150.0f, 130.0f, 0.0f, 8.0f, 8.0f, {0.0f, 0.0f, 1.0f, 1.0f})});

    const std::vector<uint32_t> pixels = RenderAndCapture();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kBackWidth) * kBackHeight);
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    const color halfGreen{0.0f, 0.5f, 0.0f, 1.0f};
    const color yellow{1.0f, 1.0f, 0.0f, 1.0f};
    const color magenta{1.0f, 0.0f, 1.0f, 1.0f};
    const struct
    {
        int32_t x;
        int32_t y;
        color expected;
    } rows[] = {
        // The red particle, moved by the drawable to (150, 130): 40 wide, 20 high.
        {150 + 16, 130, red}, {150 - 16, 130 + 7, red}, {150 + 24, 130, black}, {150, 130 + 13, black},
        {150, 130, magenta},
        // The green one at (350, 230), turned: 20 wide, 40 high, over black at half its alpha.
        {350, 230 + 16, halfGreen}, {350 + 7, 230 - 16, halfGreen}, {350 + 14, 230, black}, {350, 230 + 24, black},
        // The right half of the texture only.
        // (Away from the texture's middle and its ends, where filtering mixes neighbouring texels.)
        {600 - 20, 400, yellow}, {600, 400, yellow}, {600 + 20, 400 - 28, yellow}, {600 + 36, 400, black},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(PixelNear(PixelAt(pixels, row.x, row.y), row.expected, kParticleTolerance))
            << row.x << ", " << row.y;
}

TEST_F(CParticleEmitterOnGlTest, AnAbsoluteTransformIsUsedAsItIsWithTheDrawablesTint)
{
    Bind("white", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    const color black{0.0f, 0.0f, 0.0f, 1.0f};
    viewport->SetClearColor(black);
    std::shared_ptr<CGfxParticleEmitter2D> emitter = AddEmitter("white", GFX_BLEND_OPAQUE, 1);
    emitter->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    emitter->SetParticles({Particle(10.0f, 10.0f, 0.0f, 10.0f, 10.0f, kOpaqueWhite)});
    // Scaled twice and moved to (400, 300): the particle covers 390..410 and 290..310.
    matrix4 absolute = matrix4::Identity();
    absolute.m[0] = 2.0f;
    absolute.m[5] = 2.0f;
    absolute.m[12] = 380.0f;
    absolute.m[13] = 280.0f;
    emitter->SetAbsoluteTransform(absolute);
    const std::vector<uint32_t> pixels = RenderAndCapture();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kBackWidth) * kBackHeight);
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 400, 300), blue, kParticleTolerance));
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 392, 308), blue, kParticleTolerance));
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 413, 300), black, kParticleTolerance));
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 10, 10), black, kParticleTolerance));
}
} // namespace
} // namespace Tovra::Test

// One frame of 1,000 / 5,000 / 10,000 sprites at 1280 x 720 on the hardware back end (OpenGL; under Xvfb this is
// Mesa's software rasteriser): every sprite an image drawable showing a different rectangle of one atlas
// page, in one scene drawn by one pass, through the renderer facade. The bare side is a plain OpenGL 3.3
// program drawing the same quads from one vertex buffer in one call into an off-screen picture that it then
// shows the way the back end does (blit to the window, swap). Both wait for the picture to be finished.
// Counters: OpenGL draw calls per frame (the device's own count: draws under one state are batched below
// the low-level interface). Needs an X display; tools/bench.sh starts Xvfb when there is none.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Renderer.h"
#include "tools/bench/BenchVideo.h"

namespace Tovra::Bench
{
namespace
{
// Draws the same grid of sprites through the engine's renderer and through plain OpenGL calls, and
// times whole frames of each. SpritePlace and CellRect feed both sides, so a sprite's position and
// atlas cell agree between them. The engine side puts its own back end under the renderer by way
// of a factory set on CGfxRenderer, builds the scene once and renders it in every iteration. The
// plain side prepares its buffers and state once and leaves clear, draw, blit and swap to the
// loop.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSprite = 32;
constexpr int kAtlas = 256;
// The atlas page is cut into 8 x 8 cells; sprite n shows cell n mod 64.
constexpr int kCells = 8;

// Where sprite n lies: a grid over the picture, rows wrapping, later sprites over earlier ones.
void SpritePlace(int index, float& x, float& y)
{
    // A row holds 104 sprites 12 apart; the last starts at x = 1236 and ends at 1268, inside the
    // 1280. Rows wrap at 688: sprite 6032 opens row 58, and 696 % 688 puts it at y = 8. Of the
    // three sizes, just the 10,000 run gets that far.
    const int perRow = (kWidth - kSprite) / 12;
    x = static_cast<float>((index % perRow) * 12);
    y = static_cast<float>(((index / perRow) * 12) % (kHeight - kSprite));
}

// Sprite 74 takes cell 10: column 2 and row 1 give u from 0.25 to 0.375 and v from 0.125 to 0.25.
// The row needs the integer division, so it is done before the cast. A cell is 32 texels wide, the
// size of a sprite, so the page is drawn unscaled.
void CellRect(int index, float& u0, float& v0, float& u1, float& v1)
{
    const int cell = index % (kCells * kCells);
    u0 = static_cast<float>(cell % kCells) / kCells;
    v0 = static_cast<float>(cell / kCells) / kCells;
    u1 = u0 + 1.0f / kCells;
    v1 = v0 + 1.0f / kCells;
}

// The hardware back end on the benchmark's window.
class CBenchHardware final : public cD3D9Renderer
{
public:
    explicit CBenchHardware(SDL_Window* window) : m_Window(window) {}
    // Drops the window data it is handed and passes the benchmark's window instead, so the back
    // end draws there.
    bool Init(const OsWinData&, int32_t width, int32_t height) override
    {
        return cD3D9Renderer::Init(OsWinData(m_Window), width, height);
    }
    // A running count, so a frame's share is the difference between two readings.
    uint64_t DrawCalls() { return GetDevice().GetDrawCallCount(); }

private:
    // Borrowed: GlSpritesEngine creates and destroys the window.
    SDL_Window* m_Window;
};

void GlSpritesEngine(benchmark::State& state, int sprites)
{
    if (!StartVideo(state))
        return;
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::shared_ptr<CBenchHardware> lowLevel;
    // The factory refers to the local lowLevel, so it is cleared before the function returns; left
    // in place, a later call would write to a variable that is gone. Through lowLevel the
    // benchmark keeps hold of the back end to read its draw count.
    CGfxRenderer::SetLowLevelFactory(
        [&lowLevel, window](int32_t) -> std::shared_ptr<IRenderer>
        {
            lowLevel = std::make_shared<CBenchHardware>(window);
            return lowLevel;
        });
    std::shared_ptr<IGfxRenderer> renderer =
        IGfxRenderer::Create(nullptr, nullptr, RENDERER_DIRECT3D9, false);
    // An empty lowLevel shows that the factory never ran, and another renderer type that the
    // request was not met; either way the frames would not be those of this back end.
    if (!renderer || !lowLevel || renderer->GetRendererType() != RENDERER_DIRECT3D9)
    {
        state.SkipWithError("no hardware renderer");
        if (renderer)
            renderer->Finalize();
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SDL_DestroyWindow(window);
        return;
    }
    renderer->SetFullScreenMode(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
    std::shared_ptr<IGfxImage> atlas = renderer->CreateImage("bench_atlas", TEXTURE_ARGB32, kAtlas, kAtlas);

    std::shared_ptr<IGfxScene2D> scene = renderer->CreateScene2D();
    std::vector<std::shared_ptr<CGfxImage2D>> images;
    images.reserve(static_cast<size_t>(sprites));
    for (int index = 0; index < sprites; ++index)
    {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer->CreateImage2D());
        // The image finds its page by name, so this has to be the name given to CreateImage above.
        image->SetTexture("bench_atlas");
        float u0, v0, u1, v1, x, y;
        CellRect(index, u0, v0, u1, v1);
        image->SetTextureRect({u0, v0, u1, v1});
        image->SetSize(static_cast<float>(kSprite), static_cast<float>(kSprite));
        SpritePlace(index, x, y);
        image->SetTransform(MatrixTranslation(x, y, 0.0f));
        // Sprites overlap, being 32 wide and 12 apart, so the order is set explicitly; the plain
        // side gets the same order from its vertex order.
        image->SetRenderOrder(static_cast<uint32_t>(index));
        image->SetBlendMode(GFX_BLEND_ALPHA);
        image->Activate();
        scene->AddObject(image);
        images.push_back(image);
    }

    uint64_t drawCalls = 0;
    for (auto _ : state)
    {
        const uint64_t before = lowLevel->DrawCalls();
        renderer->AddRenderPass(nullptr, nullptr, scene);
        renderer->Render();
        // Render may return with commands still queued; waiting here puts the drawing itself into
        // the measured time.
        glFinish();
        drawCalls += lowLevel->DrawCalls() - before;
    }
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
    state.counters["sprites"] = sprites;

    // Images, scene and page are let go before the renderer is finalized, and the back end before
    // its window is destroyed.
    images.clear();
    scene.reset();
    atlas.reset();
    renderer->Finalize();
    renderer.reset();
    lowLevel.reset();
    CGfxRenderer::SetLowLevelFactory(nullptr);
    SDL_DestroyWindow(window);
}

// The null length array makes OpenGL read the source up to its terminating zero. The caller owns
// the returned shader.
GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void GlSpritesBare(benchmark::State& state, int sprites)
{
    const CBareGlWindow gl(state, kWidth, kHeight);
    if (!gl)
        return;
    SDL_Window* const window = gl.GetWindow();
    // Swaps do not wait for the display's refresh, which would otherwise cap the frame rate being
    // measured.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    // Maps pixels to clip space with y downwards: x = 0 becomes -1 and 1280 becomes 1, y = 0
    // becomes 1 and 720 becomes -1. The 640 and 360 are half of kWidth and kHeight and must change
    // with them.
    const GLuint vertexShader = Compile(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
out vec4 vColour;
out vec2 vUv;
void main()
{
    gl_Position = vec4(position.x / 640.0 - 1.0, 1.0 - position.y / 360.0, 0.0, 1.0);
    vColour = colour;
    vUv = uv;
})");
    // The sampler is never assigned, so it keeps its initial value 0, the texture unit the page is
    // bound to below.
    const GLuint fragmentShader = Compile(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec4 vColour;
in vec2 vUv;
uniform sampler2D page;
out vec4 result;
void main() { result = texture(page, vUv) * vColour; })");
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glUseProgram(program);

    // The same quads as the engine's: 24-byte vertices (position, packed colour, texture coordinates).
    struct SVertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    std::vector<SVertex> vertices;
    vertices.reserve(static_cast<size_t>(sprites) * 6);
    for (int index = 0; index < sprites; ++index)
    {
        float u0, v0, u1, v1, x, y;
        CellRect(index, u0, v0, u1, v1);
        SpritePlace(index, x, y);
        const float x1 = x + kSprite;
        const float y1 = y + kSprite;
        const uint32_t white = 0xFFFFFFFFu;
        // Two triangles a sprite, sharing the diagonal from top right to bottom left. 1,000
        // sprites make 6,000 vertices, or 144,000 bytes.
        vertices.push_back({x, y, 0, white, u0, v0});
        vertices.push_back({x1, y, 0, white, u1, v0});
        vertices.push_back({x, y1, 0, white, u0, v1});
        vertices.push_back({x1, y, 0, white, u1, v0});
        vertices.push_back({x1, y1, 0, white, u1, v1});
        vertices.push_back({x, y1, 0, white, u0, v1});
    }
    GLuint vao = 0;
    GLuint vbo = 0;
    glGenVertexArrays(1, &vao);
    // The core profile needs a bound vertex array, and this one records the attribute layout set
    // below, so the loop need not repeat it.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SVertex), nullptr);
    glEnableVertexAttribArray(1);
    // GL_TRUE scales each byte from 0..255 to 0..1, so white arrives as 1.0 in every channel and
    // leaves the texture's colour unchanged.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex),
                          reinterpret_cast<const void*>(offsetof(SVertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex),
                          reinterpret_cast<const void*>(offsetof(SVertex, u)));

    std::vector<uint32_t> page(static_cast<size_t>(kAtlas) * kAtlas, 0xFFFFFFFFu);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_BGRA, GL_UNSIGNED_BYTE, page.data());
    // The default minifying filter expects mipmaps; with just level 0 uploaded the texture would
    // be incomplete and would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // A renderbuffer is enough, since the picture is drawn to and blitted from but never sampled.
    GLuint colourBuffer = 0;
    GLuint framebuffer = 0;
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWidth, kHeight);

    for (auto _ : state)
    {
        // Needed in each frame, because the blit below leaves the window as the draw target.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination are the same size, so nothing is scaled; the destination's y runs
        // from kHeight to 0, which turns the rows over in the copy.
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, kHeight, kWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    // Fixed, as the loop issues a single glDrawArrays a frame; the blit is not counted.
    state.counters["draw_calls"] = 1.0;
    state.counters["sprites"] = sprites;

    // Runs while gl still holds the window and context, as gl is destroyed on return. The program
    // in use and its attached shaders are just marked here and go once nothing uses them.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colourBuffer);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
}
} // namespace

// The first 1000 is the case's label and the second the sprite count passed on; Name replaces the
// label in the report, so a new size has to be changed in all three.
BENCHMARK_CAPTURE(GlSpritesEngine, 1000, 1000)->Name("GlSprites1000/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GlSpritesBare, 1000, 1000)->Name("GlSprites1000/bare")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GlSpritesEngine, 5000, 5000)->Name("GlSprites5000/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GlSpritesBare, 5000, 5000)->Name("GlSprites5000/bare")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GlSpritesEngine, 10000, 10000)->Name("GlSprites10000/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GlSpritesBare, 10000, 10000)->Name("GlSprites10000/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench

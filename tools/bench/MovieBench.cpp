// Playing a 1280 × 720 movie of 60 frames into a 32-bit colour frame target through the engine's decoders
// (container reading, decoding, colour conversion and upload), beside bare libvpx decoding of the same VP8
// frames read out once in advance, each turned from I420 into BGRA by a plain loop. The clips are made at set-up by the ffmpeg program (a moving test
// pattern, 30 frames a second) in the system's temporary folder; without ffmpeg the cases are skipped.
// MovieWebm720NullTexture plays it into a movie texture of the null back end, whose texture gives no pixels
// to write: the decoder skips the conversion, and the frame costs its decode. MovieWebm720Upload plays the WebM clip into a movie texture of the hardware back end (OpenGL; under Xvfb
// Mesa's software rasteriser), as a movie panel does, against libvpx decoding the same frames and a plain
// OpenGL program uploading a picture of the frame's size each frame; both wait for the uploads to finish.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C"
{
#include <libavformat/avformat.h>
}
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "newrenderer/Source/AnimatedElements/CMovieFrameBuffer.h"
#include "newrenderer/Source/AnimatedElements/CTextureFrameTarget.h"
#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Renderer.h"
#include "platform/Source/Threads/ParallelParts.h"
#include "tools/bench/BenchVideo.h"

extern char** environ;

namespace Tovra::Bench
{
namespace
{
constexpr int kFrames = 60;
constexpr float kFrameTime = 1.0f / 30.0f;

std::filesystem::path ClipFolder()
{
    return std::filesystem::temp_directory_path() / "tovra-movie-bench";
}

// Runs ffmpeg without a shell; false when it is missing or fails.
bool RunFfmpeg(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::vector<std::string> words = {"ffmpeg", "-loglevel", "error", "-y"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The clip of one kind, made on first use; empty when it cannot be made.
std::string Clip(const std::string& extension)
{
    const std::filesystem::path file = ClipFolder() / ("clip720." + extension);
    if (std::filesystem::exists(file))
        return file.string();
    std::filesystem::create_directories(ClipFolder());
    std::vector<std::string> arguments = {
        "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=2", "-pix_fmt", "yuv420p", "-an"};
    if (extension == "webm")
        arguments.insert(arguments.end(), {"-c:v", "libvpx", "-b:v", "4M", "-auto-alt-ref", "0"});
    else if (extension == "ogv")
        arguments.insert(arguments.end(), {"-c:v", "libtheora", "-q:v", "7"});
    else
        arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20"});
    arguments.push_back(file.string());
    return RunFfmpeg(arguments) ? file.string() : std::string();
}

class CBenchEnvironment : public IFileSystemEnvironment
{
public:
    CBenchEnvironment() : m_Config("/nonexistent/tovra-movie-bench")
    {
        m_Config.SetString("FileSystem.RootPaths", ClipFolder().string());
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    IConfig* GetConfig() override { return &m_Config; }

private:
    CConfig m_Config;
};

// The renderer's file system over the clip folder, started once every clip exists (it lists its folders when
// it starts). The objects live until the process ends: the engine's process-wide objects they use at
// destruction may be gone before any destructor of ours would run.
void ServeClips()
{
    static bool served = false;
    if (served)
        return;
    served = true;
    for (const char* extension : {"webm", "ogv", "mp4"})
        Clip(extension);
    static CBenchEnvironment* const environment = new CBenchEnvironment();
    static auto* const files = new std::shared_ptr<CFileSystem>(std::make_shared<CFileSystem>(environment));
    (*files)->Initialize(false, false);
    std::shared_ptr<IFileSystem> engine = *files;
    // The renderer's file system is registered weakly, so the benchmark keeps it.
    static auto* const gfx =
        new std::shared_ptr<CGfxFileSystem>(std::make_shared<CGfxFileSystem>([engine]() { return engine; }));
    CGfxFileSystem::SetInstance(*gfx);
}

// The target a case plays into, made for the clip's size; finish runs after each pass (a texture's uploads
// are waited for).
using MakeTarget = std::function<std::shared_ptr<IMovieFrameTarget>(uint32_t width, uint32_t height)>;

template <class TDecoder>
void PlayEngine(benchmark::State& state, const std::string& extension, const MakeTarget& makeTarget = {},
                const std::function<void()>& finish = {})
{
    if (Clip(extension).empty())
    {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    ServeClips();
    TDecoder decoder;
    if (!decoder.DoCreate("clip720." + extension) || !decoder.DoLoad())
    {
        state.SkipWithError("the engine's decoder does not load the clip");
        return;
    }
    int width = 0;
    int height = 0;
    decoder.GetTextureSize(width, height);
    const std::shared_ptr<IMovieFrameTarget> target =
        makeTarget ? makeTarget(static_cast<uint32_t>(width), static_cast<uint32_t>(height))
                   : std::make_shared<CMovieFrameBuffer>(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (!target)
    {
        state.SkipWithError("no frame target");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state)
    {
        decoder.Rewind();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            if (!decoder.Update(kFrameTime * static_cast<float>(frame), true))
                break;
            decoder.Render(target);
            ++frames;
        }
        if (finish)
            finish();
        benchmark::ClobberMemory();
    }
    decoder.Unload();
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["pixels"] = static_cast<double>(width) * height;
}

void MovieWebmEngine(benchmark::State& state)
{
    PlayEngine<CWebmDecoder>(state, "webm");
}

// The same on the caller's thread alone (decoding and conversion one after the other), for comparing
// against the case above in one run.
void MovieWebmEngineSerial(benchmark::State& state)
{
    SetParallelThreadLimit(1);
    PlayEngine<CWebmDecoder>(state, "webm");
    SetParallelThreadLimit(0);
}

void MovieOgvEngine(benchmark::State& state)
{
    PlayEngine<COggDecoder>(state, "ogv");
}

void MovieMp4Engine(benchmark::State& state)
{
    PlayEngine<CDXVADecoder>(state, "mp4");
}

// The VP8 frames of the WebM clip, read out with FFmpeg's Matroska demuxer.
std::vector<std::vector<uint8_t>> Vp8Frames(const std::string& file)
{
    std::vector<std::vector<uint8_t>> frames;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) != 0)
        return frames;
    if (avformat_find_stream_info(format, nullptr) >= 0)
    {
        AVPacket* packet = av_packet_alloc();
        while (packet && av_read_frame(format, packet) >= 0)
        {
            frames.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return frames;
}

// libvpx decoding the clip's frames; shown runs for each frame decoded (an upload), finish after each pass.
// A decoded I420 picture into 32-bit BGRA, as a frame target wants it: integer BT.601 (limited range) per
// pixel, each chroma sample shared by a 2 x 2 block.
void ConvertI420ToBgra(const vpx_image_t& image, std::vector<uint8_t>& out)
{
    const uint32_t width = image.d_w;
    const uint32_t height = image.d_h;
    out.resize(static_cast<size_t>(width) * height * 4);
    const auto clamp = [](int value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); };
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* luma = image.planes[VPX_PLANE_Y] + static_cast<ptrdiff_t>(y) * image.stride[VPX_PLANE_Y];
        const uint8_t* u = image.planes[VPX_PLANE_U] + static_cast<ptrdiff_t>(y / 2) * image.stride[VPX_PLANE_U];
        const uint8_t* v = image.planes[VPX_PLANE_V] + static_cast<ptrdiff_t>(y / 2) * image.stride[VPX_PLANE_V];
        uint8_t* row = out.data() + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x)
        {
            const int c = 298 * (luma[x] - 16);
            const int d = u[x / 2] - 128;
            const int e = v[x / 2] - 128;
            row[4 * x + 0] = clamp((c + 516 * d + 128) >> 8);
            row[4 * x + 1] = clamp((c - 100 * d - 208 * e + 128) >> 8);
            row[4 * x + 2] = clamp((c + 409 * e + 128) >> 8);
            row[4 * x + 3] = 255;
        }
    }
}

// convert: each frame also turned into BGRA, the work the engine's decoder does for a frame target that
// takes pixels.
void DecodeBare(benchmark::State& state, const std::function<void()>& shown = {},
                const std::function<void()>& finish = {}, bool convert = false)
{
    const std::string file = Clip("webm");
    const std::vector<std::vector<uint8_t>> frames = file.empty() ? decltype(frames){} : Vp8Frames(file);
    if (frames.empty())
    {
        state.SkipWithError("no VP8 frames to decode");
        return;
    }
    int64_t decoded = 0;
    std::vector<uint8_t> bgra;
    for (auto _ : state)
    {
        vpx_codec_ctx_t codec = {};
        vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), nullptr, 0);
        for (const std::vector<uint8_t>& frame : frames)
        {
            vpx_codec_decode(&codec, frame.data(), static_cast<unsigned int>(frame.size()), nullptr, 0);
            vpx_codec_iter_t iterator = nullptr;
            while (vpx_image_t* image = vpx_codec_get_frame(&codec, &iterator))
            {
                benchmark::DoNotOptimize(image->planes[0][0]);
                if (convert)
                {
                    ConvertI420ToBgra(*image, bgra);
                    benchmark::DoNotOptimize(bgra.data());
                }
                if (shown)
                    shown();
                ++decoded;
            }
        }
        vpx_codec_destroy(&codec);
        if (finish)
            finish();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
}

void MovieWebmBare(benchmark::State& state)
{
    DecodeBare(state, {}, {}, true);
}

// The null texture takes no pixels: the engine's decoder skips the conversion, and so does this side.
void MovieWebmDecodeOnlyBare(benchmark::State& state)
{
    DecodeBare(state);
}

void MovieWebmNullTextureEngine(benchmark::State& state)
{
    cNullRenderer renderer;
    if (!renderer.Init(OsWinData(), 1280, 720))
    {
        state.SkipWithError("no null renderer");
        return;
    }
    std::shared_ptr<cTexture> texture;
    PlayEngine<CWebmDecoder>(state, "webm",
                             [&texture, &renderer](uint32_t width, uint32_t height) -> std::shared_ptr<IMovieFrameTarget>
                             {
                                 texture = renderer.CreateTexture(static_cast<int32_t>(width),
                                                                  static_cast<int32_t>(height), nullptr, 0, 0);
                                 return texture ? std::make_shared<CTextureFrameTarget>(texture) : nullptr;
                             });
    texture.reset();
    renderer.Finalize();
}

constexpr int kUploadWidth = 1280;
constexpr int kUploadHeight = 720;

void MovieWebmUploadEngine(benchmark::State& state)
{
    if (!StartVideo(state))
        return;
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kUploadWidth, kUploadHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        const auto renderer = std::make_shared<cD3D9Renderer>();
        if (!renderer->Init(OsWinData(window), kUploadWidth, kUploadHeight))
            state.SkipWithError("no hardware renderer");
        else
        {
            std::shared_ptr<cTexture> texture;
            // The movie panel's texture: the frame's size, 32-bit colour, filled by the decoder.
            PlayEngine<CWebmDecoder>(
                state, "webm",
                [&texture, &renderer](uint32_t width, uint32_t height) -> std::shared_ptr<IMovieFrameTarget>
                {
                    texture = renderer->CreateTexture(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                      nullptr, 0, 0);
                    return texture ? std::make_shared<CTextureFrameTarget>(texture) : nullptr;
                },
                [] { glFinish(); });
            texture.reset();
            renderer->Finalize();
        }
    }
    SDL_DestroyWindow(window);
}

// libvpx decoding, and each frame a picture of the frame's size (32-bit colour, as the converted frame)
// sent to an OpenGL texture as the back end sends one.
void MovieWebmUploadBare(benchmark::State& state)
{
    const CBareGlWindow gl(state, kUploadWidth, kUploadHeight);
    if (!gl)
        return;
    std::vector<uint8_t> picture(static_cast<size_t>(kUploadWidth) * kUploadHeight * 4);
    for (size_t at = 0; at < picture.size(); ++at)
        picture[at] = static_cast<uint8_t>(at * 7 + (at >> 12));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kUploadWidth, kUploadHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    DecodeBare(
        state,
        [&picture]
        {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kUploadWidth, kUploadHeight, GL_BGRA, GL_UNSIGNED_BYTE,
                            picture.data());
        },
        [] { glFinish(); });
    glDeleteTextures(1, &texture);
}
} // namespace

BENCHMARK(MovieWebmEngine)->Name("MovieWebm720/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieWebmBare)->Name("MovieWebm720/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieWebmEngineSerial)->Name("MovieWebm720/engine_serial")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieWebmNullTextureEngine)->Name("MovieWebm720NullTexture/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieWebmDecodeOnlyBare)->Name("MovieWebm720NullTexture/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieWebmUploadEngine)->Name("MovieWebm720Upload/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieWebmUploadBare)->Name("MovieWebm720Upload/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieOgvEngine)->Name("MovieOgv720/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(MovieMp4Engine)->Name("MovieMp4720/engine")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench

// The yardstick of the demo's start to its first frame on the hardware renderer: a plain program that does
// only what that start must, as directly as it can be done. It decodes the given PNG files with libpng on the
// given number of threads while it opens its OpenGL window, uploads each picture once, draws each at its
// own size, shows the frame, and writes the monotonic clock (microseconds) to the clock file, as tovra-run's
// --first-frame-clock does.
//
//   tovra-first-frame-baseline CLOCK_FILE THREADS PICTURE...
#include <SDL.h>
#include <epoxy/gl.h>
#include <png.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// One picture from the command line. A decoder thread fills everything but the path, and the main
// thread reads it only after joining the threads, so the fields need no lock. m_Good stays false
// on any early return from Decode.
struct SPicture
{
    std::string m_Path;
    std::vector<uint8_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Good = false;
};

// Gets the size by seeking to the end, then reads the whole file in one call. An empty file, a
// failed ftell (-1) or a short read gives false.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    const bool read = size > 0 && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return read;
}

// Runs on a decoder thread and touches only its own picture. Failure is reported through m_Good
// alone; the main thread prints the message later.
void Decode(SPicture& picture)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(picture.m_Path, bytes))
        return;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return;
    // BGRA with 8 bits a channel is the layout glTexImage2D is given below, so the pixels go up
    // without a conversion here. The format must be set before PNG_IMAGE_SIZE, which depends on
    // it.
    image.format = PNG_FORMAT_BGRA;
    picture.m_Pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows. At 4 bytes a pixel they also meet OpenGL's
    // default unpack alignment of 4.
    picture.m_Good = png_image_finish_read(&image, nullptr, picture.m_Pixels.data(), 0, nullptr) != 0;
    picture.m_Width = image.width;
    picture.m_Height = image.height;
    png_image_free(&image);
}

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Turns pixel positions with the origin at the top left into clip space. On a 1024 by 768 screen,
// (0, 0) becomes (-1, 1), (512, 384) becomes (0, 0) and (1024, 768) becomes (1, -1).
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 texel;
uniform vec2 screen;
void main()
{
    texel = uv;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec2 texel;
out vec4 colour;
uniform sampler2D picture;
void main()
{
    colour = texture(picture, texel);
}
)";
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: tovra-first-frame-baseline CLOCK_FILE THREADS PICTURE...\n");
        return 2;
    }
    const char* clockFile = argv[1];
    // atoi gives 0 for text that is no number, so such an argument, like zero or a negative one,
    // means one thread.
    const int threadCount = std::max(1, std::atoi(argv[2]));
    // Sized in full before any thread starts and never resized after, since the threads hold
    // references into it.
    std::vector<SPicture> pictures(static_cast<size_t>(argc - 3));
    for (int index = 3; index < argc; ++index)
        pictures[static_cast<size_t>(index - 3)].m_Path = argv[index];

    // The decoding starts at once, and the window is opened meanwhile on this thread.
    std::atomic<size_t> next{0};
    std::vector<std::thread> decoders;
    for (int thread = 0; thread < threadCount; ++thread)
        decoders.emplace_back(
            [&]
            {
                // The atomic increment hands each index to one thread only. With three pictures
                // and two threads, 0, 1 and 2 are decoded, and the draws of 3 and 4 end the two
                // loops.
                for (size_t index = next++; index < pictures.size(); index = next++)
                    Decode(pictures[index]);
            });

    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "tovra-first-frame-baseline: %s\n", SDL_GetError());
        // A std::thread destroyed while still joinable terminates the program, so the early exits
        // join too.
        for (std::thread& decoder : decoders)
            decoder.join();
        return 1;
    }
    // These attributes take effect only if set before the window is created. Version 3.3 core
    // matches the shaders' "#version 330 core".
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        std::fprintf(stderr, "tovra-first-frame-baseline: %s\n", SDL_GetError());
        for (std::thread& decoder : decoders)
            decoder.join();
        return 1;
    }

    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(program);
    // glUniform calls act on the program in use, so this comes before them.
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "screen"), kWidth, kHeight);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    glGenVertexArrays(1, &vertexArray);
    // A core profile draws only with a vertex array bound; it also records the attribute layout
    // set below.
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glEnableVertexAttribArray(0);
    // Each vertex is four floats, x, y, u, v: a stride of 16 bytes, with the texture coordinates
    // at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // From here the decoded pictures are complete and visible to this thread.
    for (std::thread& decoder : decoders)
        decoder.join();
    std::vector<GLuint> textures(pictures.size(), 0);
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    int drawn = 0;
    for (size_t index = 0; index < pictures.size(); ++index)
    {
        const SPicture& picture = pictures[index];
        if (!picture.m_Good)
        {
            std::fprintf(stderr, "tovra-first-frame-baseline: '%s' did not decode\n", picture.m_Path.c_str());
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, textures[index]);
        // The default minifying filter expects mipmaps, and with level 0 alone the texture would
        // be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(picture.m_Width),
                     static_cast<GLsizei>(picture.m_Height), 0, GL_BGRA, GL_UNSIGNED_BYTE, picture.m_Pixels.data());
        const float width = static_cast<float>(picture.m_Width);
        const float height = static_cast<float>(picture.m_Height);
        // A strip of four corners from the window's top left, where every picture starts, so later
        // ones blend over earlier ones. The first row of pixels is at v = 0, which the shader's
        // flipped y puts at the top.
        const float quad[] = {0, 0, 0, 0, width, 0, 1, 0, 0, height, 0, 1, width, height, 1, 1};
        // New storage for each picture leaves earlier draws their own data, and the attribute
        // pointers stay valid because the buffer name is the same.
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawn;
    }
    SDL_GL_SwapWindow(window);

    // Read before the clock file is opened, so writing it is not counted.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* out = std::fopen(clockFile, "w"))
    {
        // For example, 12 s and 345678901 ns give 12345678.
        std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
        std::fclose(out);
    }

    // Deleting textures needs the context still current, so it goes first.
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    // A picture that did not decode makes the exit status 1, though the frame was still drawn and
    // timed.
    return drawn == static_cast<int>(pictures.size()) ? 0 : 1;
}

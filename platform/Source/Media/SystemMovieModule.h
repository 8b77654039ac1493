#pragma once
// The system movie decoder (FFmpeg) lives in a module of its own, libtovra-system-movie.so, loaded with
// dlopen the first time a movie needs it: the game starts without mapping FFmpeg's libraries, and plays no
// less for it. The module and the engine meet only through the plain C table below, so either side can be
// rebuilt alone as long as kSystemMovieApiVersion matches.
//
// Where the module is looked for, in order: the file named by TOVRA_SYSTEM_MOVIE_MODULE, the executable's
// own folder, the build's module folder. A module that is missing or of another version makes the decoder
// unavailable: one error line says why, and every system movie then fails to open as a damaged one does.

#include <cstdint>
#include <string>

extern "C"
{
// The movie's bytes, read through the engine's stream. Both return FFmpeg's conventions: a count or a
// negative error, and for seek a position, the size for whence 0x10000, or a negative error.
struct STovraMovieInput
{
    void* opaque;
    int (*read)(void* opaque, uint8_t* buffer, int size);
    int64_t (*seek)(void* opaque, int64_t offset, int whence);
};

struct STovraMovieInfo
{
    int32_t width;
    int32_t height;
    // Seconds; 0 or less when the container does not say.
    double duration;
};

// The current picture as planar 4:2:0, valid until the next call on the movie.
struct STovraMoviePlanes
{
    const uint8_t* y;
    const uint8_t* u;
    const uint8_t* v;
    int32_t width;
    int32_t height;
    int32_t yStride;
    int32_t chromaStride;
};

struct STovraSystemMovieApi
{
    uint32_t version;
    // Opens a movie; null when it cannot be played. info is filled on success.
    void* (*open)(const STovraMovieInput* input, const char* name, STovraMovieInfo* info);
    // Reads the container's header as open does and checks its video track (a decoder for it, a sane size)
    // without opening the decoder, and keeps nothing: 1 and info filled when the movie looks playable.
    int (*probe)(const STovraMovieInput* input, const char* name, STovraMovieInfo* info);
    void (*close)(void* movie);
    // Decodes the next frame (kept aside, not yet current): 1 with its time in seconds (unchanged when the
    // frame has none), 0 at the end of the movie or on damage. steps counts packets read, and decoding stops
    // with 0 once it reaches stepLimit.
    int (*decode_next)(void* movie, uint32_t* steps, uint32_t stepLimit, double* time);
    // 1 once the whole input has been read.
    int (*input_ended)(void* movie);
    // The frame last decoded becomes the current one.
    void (*take_decoded)(void* movie);
    // Forgets the current frame and the end of input, for playing from the start.
    void (*reset_playback)(void* movie);
    // Back to the first frame; 0 when the movie cannot seek.
    int (*rewind)(void* movie);
    // The current frame's planes; 0 when there is none or it cannot be converted.
    int (*current_planes)(void* movie, STovraMoviePlanes* planes);
    // 1 silences FFmpeg's own messages on standard error.
    void (*set_quiet)(int quiet);
    // Apple Lossless sound packets through the same FFmpeg: a decoder from the 36-byte "alac" set-up atom,
    // or null when it is refused.
    void* (*alac_open)(const uint8_t* setup, int setupSize, int channels, int rate);
    void (*alac_close)(void* decoder);
    // Decodes one packet (followed by 64 readable zero bytes) into interleaved little-endian samples of
    // bytesPerSample bytes, at most maxFrames frames; answers the frames written, or -1 on damage.
    int (*alac_decode)(void* decoder, const uint8_t* packet, int size, uint8_t* output, int maxFrames,
                       int bytesPerSample);
    // How many movie decoders have been opened in this process. A closed movie's decoder is kept for the
    // next movie of the same track (codec, set-up record, picture) when its packets changed nothing of it
    // but its pictures, and that movie opens none.
    uint64_t (*decoders_opened)();
    // Frees the decoders kept for later movies.
    void (*release_kept_decoders)();
};

constexpr uint32_t kSystemMovieApiVersion = 4;

// The module's one exported symbol.
using TovraSystemMovieEntry = const STovraSystemMovieApi* (*)(uint32_t version);
const STovraSystemMovieApi* TovraSystemMovieModule(uint32_t version);
}

namespace Tovra
{
class CSystemMovieModule
{
public:
    // The module's table, loading it on the first call; null (with one error line) when it is unavailable.
    static const STovraSystemMovieApi* Get();
    // Whether the module has been loaded in this process (start-up must not load it).
    static bool IsLoaded();
    // Looks for the module at this file only from now on, forgetting a previous answer; empty restores the
    // usual search. For tests.
    static void SetModuleFile(const std::string& file);
};
} // namespace Tovra

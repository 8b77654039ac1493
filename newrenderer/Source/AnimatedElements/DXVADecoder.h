#pragma once
// Plays ".mp4" movies through the system's video decoder, which on this platform is FFmpeg's libavformat and
// libavcodec in the system movie module (SystemMovieModule.h), loaded when the first such movie is opened.
// The movie's bytes come through the renderer's streams (so movies inside packages play), frames are decoded
// on demand up to the playback clock, and the current one is converted into the frame target.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/AnimatedElements/CMovieDecoder.h"

struct STovraSystemMovieApi;

namespace Tovra
{
class CGfxStream;

class CDXVADecoder : public CMovieDecoder
{
public:
    CDXVADecoder();
    ~CDXVADecoder() override;

    bool DoLoad() override;
    void Unload() override;
    bool GetSize(int& width, int& height) override;
    bool DoCreate(const std::string& fileName) override;
    bool Update(float time, bool absolute) override;
    bool Render(const std::shared_ptr<IMovieFrameTarget>& target) override;
    void Rewind() override;
    bool GetTextureSize(int& width, int& height) override;
    bool GetFrameCount(int& count) override;
    float GetTime() override { return m_Clock; }

    // Seconds; 0 before the movie is open.
    float GetDuration() const { return m_Duration; }
    bool IsLoaded() const { return m_Loaded; }

private:
    // Opens the file and the movie in it; probeOnly checks that it looks playable and keeps the stream only.
    bool OpenMovie(bool probeOnly = false);
    void ReleaseMovie();
    // The next frame of the video stream into m_Decoded; false at the end of the movie or on a damaged one.
    bool DecodeNextFrame(uint32_t& steps);
    void ResetPlayback();

    static int ReadPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekStream(void* opaque, int64_t offset, int whence);

    std::shared_ptr<CGfxStream> m_Stream;
    const STovraSystemMovieApi* m_Api = nullptr;
    void* m_Movie = nullptr;

    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    float m_Duration = 0.0f;
    // Movies of unknown length end where their input ends.
    bool m_DurationKnown = false;
    const float m_ClockLimit = 86400.0f;
    bool m_Loaded = false;
    bool m_InputEnded = false;
    bool m_HaveFrame = false;
    double m_CurrentTime = -1.0;
};
} // namespace Tovra

#pragma once
// A movie played into a texture: the decoder opens the file, follows a playback clock that its owner drives,
// decodes the frames up to that clock and writes the current one into a frame target.

#include <memory>
#include <string>

namespace Tovra
{
class IMovieFrameTarget;
class IRenderer;

class IMovieDecoder
{
public:
    IMovieDecoder() = default;
    virtual ~IMovieDecoder() = default;
    IMovieDecoder(const IMovieDecoder&) = delete;
    IMovieDecoder& operator=(const IMovieDecoder&) = delete;

    // Opens the file named by DoCreate (and its alpha companion), prepares decoding, clock at 0.
    virtual bool DoLoad() = 0;
    // Releases codec, streams, indexes and frames; the name stays for a later DoLoad.
    virtual void Unload() = 0;
    // The picture size in pixels.
    virtual bool GetSize(int& width, int& height) = 0;
    virtual bool IsReady() = 0;
    // Remembers the name and looks for the alpha companion; keeps nothing open.
    virtual bool DoCreate(const std::string& fileName) = 0;
    // Moves the clock (to time, or by time) and decodes up to it; an earlier time rewinds first. False at
    // the end of the movie or when nothing can be decoded.
    virtual bool Update(float time, bool absolute) = 0;
    // Writes the current frame; false without a target, a frame or a usable target format.
    virtual bool Render(const std::shared_ptr<IMovieFrameTarget>& target) = 0;
    virtual void Rewind() = 0;
    // The size of the texture the frames must be written into.
    virtual bool GetTextureSize(int& width, int& height) = 0;
    // Movies give no frame count: -1.
    virtual bool GetFrameCount(int& count) = 0;
    virtual float GetTime() = 0;
    // Lets a decoder draw by itself; false leaves drawing to the owner.
    virtual bool DrawDirect(const std::shared_ptr<IRenderer>& renderer) = 0;
};
} // namespace Tovra

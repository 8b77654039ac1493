#pragma once
// What the movie decoders share: the clock and names every decoder keeps, the alpha companion ("_alpha"
// before the extension) and its luma-to-alpha table, and the upload of a decoded 4:2:0 frame into a frame
// target of either usable format.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "newrenderer/Source/AnimatedElements/IMovieDecoder.h"

namespace Tovra
{
// One decoded 4:2:0 frame as the decoders hand it over; the planes belong to the decoder.
struct SMovieFramePlanes
{
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    int32_t yStride = 0;
    int32_t chromaStride = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

class CMovieDecoder : public IMovieDecoder
{
public:
    bool IsReady() override { return true; }
    bool DrawDirect(const std::shared_ptr<IRenderer>& renderer) override;

    // "intro.webm" gives "intro_alpha.webm"; a name without an extension gets "_alpha" appended.
    static std::string MakeAlphaName(const std::string& fileName);
    // Whether the renderer's file system reports the file.
    static bool MovieFileExists(const std::string& fileName);
    // 256 entries: luma 0..16 give 0, 234..255 give 255, linear between.
    static const uint8_t* GetAlphaTable();

    // The most frames or packets one Update decodes; the rest follows on later updates, so a damaged
    // movie or a far jump can never hold a frame for long.
    void SetDecodeStepLimit(uint32_t limit) { m_DecodeStepLimit = limit > 0 ? limit : 1; }
    uint32_t GetDecodeStepLimit() const { return m_DecodeStepLimit; }

protected:
    // Writes the frame (and the companion's alpha when given) into the target: false for a format other
    // than 32-bit colour and raw YUVA; true otherwise, also when the target gives no pixels. beside, when
    // given, runs on the calling thread while the pixels are written on another one where the process may
    // use one, and only when pixels are written; both have finished when this returns. It must not touch
    // the planes.
    bool UploadFrame(IMovieFrameTarget& target, const SMovieFramePlanes& colour, const SMovieFramePlanes* alpha,
                     const std::function<void()>* beside = nullptr);
    void LogAlphaSizeMismatch(const std::string& alphaName, const std::string& colourName);
    // Logs once per run of updates that hit the step limit.
    void NoteDecodeStepLimit(const char* decoderName);

    std::string m_FileName;
    float m_Clock = 0.0f;
    bool m_HasAlpha = false;
    uint32_t m_DecodeStepLimit = 100000;

private:
    uint32_t m_ClipLoggedWidth = 0;
    uint32_t m_ClipLoggedHeight = 0;
    bool m_AlphaShapeLogged = false;
    bool m_StepLimitLogged = false;
};
} // namespace Tovra

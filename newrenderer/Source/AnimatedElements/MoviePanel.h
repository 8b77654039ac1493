#pragma once
// The animated element that plays a movie: a decoder writes its current frame into a texture of the size it
// asks for, and the panel draws the picture part of that texture as a unit square (the drawable's transform
// scales it). Its clock follows the frame time, or an audio and video timer when one is set, smoothed so
// that small jitter of the timer does not make the movie stutter.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/AnimatedElements/CGfxAnimatedElement.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
class IMovieDecoder;
class CTextureFrameTarget;
class cTexture;

class CGfxMoviePanel : public CGfxAnimatedElement
{
public:
    // Vertex type of the quad: position, packed colour, one texture coordinate pair.
    static constexpr uint32_t kVertexType = 21;
    // The texture formats tried in order: raw YUVA (converted when drawn), then 32-bit colour.
    static constexpr int32_t kPreferredFormat = 11;

    CGfxMoviePanel(std::shared_ptr<IMovieDecoder> decoder, bool clampUV);
    ~CGfxMoviePanel() override;

    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override;
    float GetTimeOfFrame(uint32_t frame) override;
    uint32_t GetFrameAtTime(float time) override;
    bool Create(const std::string& fileName) override;
    bool OnStop() override;
    bool SetFrame(uint32_t frame) override;
    bool OnColorChanged() override;
    bool Load() override;
    bool Unload() override;
    void ReleaseTextures() override;
    void RestoreTextures() override;
    bool Update(float dt) override;
    bool PreRender(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;

    // The next smoothed clock from the previous one, the frame time and the timer's time: it runs on by the
    // frame time while within 0.1 s of (timer − 0.1 s), holds while slightly ahead and jumps when far off.
    static float SmoothTimerTime(float smoothed, float dt, float timerTime);

    const std::shared_ptr<IMovieDecoder>& GetDecoder() const { return m_Decoder; }
    const std::shared_ptr<cTexture>& GetTexture() const { return m_Texture; }
    const std::shared_ptr<IAVSyncTimer>& GetSyncTimer() const { return m_Timer; }
    float GetSmoothedTime() const { return m_SmoothedTime; }
    void SetSmoothedTime(float time) { m_SmoothedTime = time; }
    bool IsClampUV() const { return m_ClampUV; }
    bool IsValid() const { return m_Valid; }
    uint32_t GetTextureWidth() const { return m_TextureWidth; }
    uint32_t GetTextureHeight() const { return m_TextureHeight; }
    bool IsVertexRangeAllocated() const { return m_Range.IsValid(); }

private:
    void ReadDecoderSizes();
    void CreateDeviceData();
    void ReleaseTexture();
    void UpdateVB();
    uint32_t PositionOfDecoderTime() const;

    std::shared_ptr<IMovieDecoder> m_Decoder;
    // The file the decoder plays, for the log.
    std::string m_FileName;
    bool m_VBDirty = true;
    bool m_FrameDirty = true;
    bool m_ClampUV = false;
    CGfxVertexBufferManager::SBufferRange m_Range;
    std::shared_ptr<cTexture> m_Texture;
    std::shared_ptr<CTextureFrameTarget> m_Target;
    std::shared_ptr<IAVSyncTimer> m_Timer;
    float m_SmoothedTime = 0.0f;
    uint32_t m_TextureHeight = 0;
    uint32_t m_TextureWidth = 0;
    bool m_FirstUpdateDone = false;
    bool m_Uploaded = false;
    bool m_Valid = false;
    int32_t m_LastUploadPosition = -1;
};

// A movie panel for a name carrying a movie extension: the first of base name + ".webm", ".ogv", ".mp4",
// ".bink" that exists, whatever extension the name itself has; empty when none exists or it cannot be
// created (".bink" has no decoder).
std::shared_ptr<CGfxAnimatedElement> CreateMoviePanel(const std::string& name);
} // namespace Tovra

#pragma once
// An animated texture behind an image drawable: a movie decoded into a texture (CGfxMoviePanel) or a frame
// sequence of an animated-image descriptor (CGfxStopMotionPanel). The drawable forwards play, stop, pause,
// resume, loop, frame, rectangle and colour requests, advances the element with the frame time every frame
// and lets it prepare and draw itself. The non-virtual requests keep the shared state and call the
// virtual hooks that each kind overrides.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IAVSyncTimer;
class IRenderer;
class IGfxImage;
class CGfxImage;

class CGfxAnimatedElement
{
public:
    CGfxAnimatedElement() = default;
    virtual ~CGfxAnimatedElement() = default;
    CGfxAnimatedElement(const CGfxAnimatedElement&) = delete;
    CGfxAnimatedElement& operator=(const CGfxAnimatedElement&) = delete;

    virtual bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer);
    virtual float GetTimeOfFrame(uint32_t frame);
    virtual uint32_t GetFrameAtTime(float time);
    virtual void SetDuration(float seconds);
    virtual std::shared_ptr<CGfxImage> GetCurrentImage();
    virtual rect GetCurrentUV();
    virtual void Reserved() {}
    virtual bool Create(const std::string& fileName) = 0;
    virtual bool OnPlay() { return true; }
    virtual bool OnStop() { return true; }
    virtual bool OnPause() { return true; }
    virtual bool OnResume() { return true; }
    virtual bool SetFrame(uint32_t frame);
    virtual bool OnRectChanged() { return true; }
    virtual bool OnColorChanged() { return true; }
    virtual bool Load() { return true; }
    virtual bool Unload() { return true; }
    virtual void ReleaseTextures() {}
    virtual void RestoreTextures() {}
    virtual bool Update(float dt);
    virtual bool PreRender(const std::shared_ptr<IRenderer>& renderer);
    virtual bool Draw(const std::shared_ptr<IRenderer>& renderer);

    // False when already playing; else starts from frame 0.
    bool Play(bool loop);
    // Each false when it does not apply (not playing, already paused, not paused); else the hook's result.
    bool Stop();
    bool Pause();
    bool Resume();
    bool SetLoop(bool loop);
    void SetRect(const rect& area);
    void SetColor(const color& value);
    // Clears the events of the previous advance, then updates.
    void Advance(float dt);
    void LoadResources();
    void UnloadResources();

    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool GetLoop() const { return m_Loop; }
    bool HasLooped() const { return m_Looped; }
    bool HasFinished() const { return m_Finished; }
    bool HasFrameChanged() const { return m_FrameChanged; }
    bool AreResourcesLoaded() const { return m_ResourcesLoaded; }
    uint32_t GetFrameCount() const { return m_FrameCount; }
    uint32_t GetPosition() const { return m_Position; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const rect& GetRect() const { return m_Rect; }
    const color& GetColor() const { return m_Color; }
    float GetTimeScale() const { return m_TimeScale; }

protected:
    // The vertex colour as Direct3D's 32-bit ARGB.
    static uint32_t PackColor(const color& value);

    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Loop = false;
    bool m_Looped = false;
    bool m_Finished = false;
    bool m_FrameChanged = false;
    bool m_ResourcesLoaded = false;
    uint32_t m_FrameCount = 0;
    uint32_t m_Position = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    rect m_Rect = {0.0f, 0.0f, 1.0f, 1.0f};
    color m_Color = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_TimeScale = 1.0f;
};

// The element behind a texture name: a stop-motion panel for a descriptor, else a movie panel; empty when
// the name names neither or the element cannot be created.
std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name);
} // namespace Tovra

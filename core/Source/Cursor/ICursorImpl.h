#pragma once
// The platform side of the cursor: turns a request's image (a picture file, or an animated-image descriptor
// with several frames) into system cursors, one per frame, tinted and with the request's hot spot, and
// animates them. Every image and hot spot is tried once: what was built is cached for the process's life,
// and what failed is not tried again. A request the platform cannot show (too large, scaled, a missing
// file) is drawn by the cursor object instead.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Cursor/ICursor.h"
#include "newrenderer/Source/ImageLoaders/ImageData.h"

namespace Tovra
{
// What a platform turns into a cursor: rows from the top, each pixel red, green, blue, alpha in bytes 0 to 3.
struct SCursorFrame
{
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    // Pixels from the top-left corner.
    int32_t hotSpotX = 0;
    int32_t hotSpotY = 0;
};

// Cuts the rectangle (texture units of the image) out of a decoded image (3 bytes a pixel red, green, blue,
// or 4 bytes alpha, red, green, blue, as the image decoders give them) and tints it. The rectangle is clipped
// to the image; an empty one, a damaged image or another pixel size answers false.
bool ComposeCursorFrame(const SImageData& image, float left, float top, float right, float bottom,
                        const color& tint, SCursorFrame& frame);

using CursorHandle = void*;

class ICursorImpl
{
public:
    // The system cursor size of the desktop platforms.
    static constexpr int32_t kSystemCursorSize = 32;

    virtual ~ICursorImpl() = default;

    // Builds (once) or takes from the cache the cursor of the request's image and hot spot and makes it
    // current; false when it cannot be a platform cursor.
    virtual bool SetCursor(const SCursorInfo& request);
    virtual void ReapplyCursor() {}
    virtual void OnDisplayModeChanged() {}
    virtual int32_t QueryPlatformState() { return 0; }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    virtual int32_t GetSystemCursorWidth() = 0;
    virtual int32_t GetSystemCursorHeight() = 0;
    virtual void RestoreSystemCursor() = 0;
    virtual void SetCursorHandle(CursorHandle handle) = 0;
    virtual CursorHandle CreateCursorHandle(const SCursorFrame& frame) = 0;

    // The cached cursor the last successful SetCursor made current (null when none did): entries are kept for
    // the process's life, so a request that was shown with one can be shown with it again, without its
    // image being looked up by name.
    const void* GetAppliedEntry() const { return m_AppliedEntry; }
    void ApplyKnownEntry(const void* entry) { ApplyEntry(*static_cast<const SEntry*>(entry)); }
    // Advances a multi-frame cursor by the frame time; a zero-length frame holds the animation.
    void Animate(float seconds);
    void MarkSystemCursor() { m_UsingSystemCursor = true; }
    bool IsUsingSystemCursor() const { return m_UsingSystemCursor; }
    vec2 GetCurrentSize() const { return m_Size; }
    int32_t GetFrameIndex() const { return m_FrameIndex; }
    size_t GetCachedCount() const { return m_Cache.size(); }
    // Decodes a BMP, DDS, PNG or JPG file by its extension (compared case-sensitively); empty otherwise.
    static std::shared_ptr<SImageData> LoadCursorImageData(const std::string& name);

protected:
    struct SLookup
    {
        std::string image;
        int32_t hotSpotX = 0;
        int32_t hotSpotY = 0;
    };
    // A request is looked up by a view of its name: a hover changes the cursor twice, and a key made for
    // each look-up was a copy of the name on the heap.
    struct SLookupView
    {
        std::string_view image;
        int32_t hotSpotX = 0;
        int32_t hotSpotY = 0;
    };
    struct SLookupOrder
    {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            if (a.hotSpotX != b.hotSpotX)
                return a.hotSpotX < b.hotSpotX;
            if (a.hotSpotY != b.hotSpotY)
                return a.hotSpotY < b.hotSpotY;
            return std::string_view(a.image) < std::string_view(b.image);
        }
    };
    struct SEntry
    {
        int32_t frameCount = 0;
        vec2 size;
        std::vector<CursorHandle> handles;
        std::vector<float> durations;
    };

    void ApplyEntry(const SEntry& entry);
    bool IsRecentRefusal(const SLookupView& view) const;
    void NoteRefusal(const SLookupView& view);

    std::map<SLookup, SEntry, SLookupOrder> m_Cache;
    std::set<SLookup, SLookupOrder> m_Attempted;
    // The last refusals asked again: a hover asks for its picture and, when it ends, for the one under it,
    // and a picture drawn by the cursor object is refused each time. Refusals are for good.
    std::array<SLookup, 2> m_RecentRefusals;
    size_t m_NextRefusal = 0;
    const SEntry* m_AppliedEntry = nullptr;
    bool m_UsingSystemCursor = true;
    int32_t m_FrameCount = 0;
    vec2 m_Size;
    std::vector<CursorHandle> m_Handles;
    std::vector<float> m_Durations;
    int32_t m_FrameIndex = 0;
    float m_FrameTime = 0.0f;
};

// The calls the SDL cursor makes, so tests can record them.
class ICursorSystem
{
public:
    virtual ~ICursorSystem() = default;
    // SDL_CreateColorCursor of the frame; null when the video driver has no cursors (the dummy one).
    virtual CursorHandle CreateColorCursor(const SCursorFrame& frame) = 0;
    virtual void FreeCursor(CursorHandle cursor) = 0;
    // SDL_SetCursor; null restores the system arrow.
    virtual void SetCursor(CursorHandle cursor) = 0;
    virtual void ShowCursor(bool show) = 0;
    // The system's pointing-finger cursor, for input emulated from touch.
    virtual void SetHandCursor() = 0;
};

std::shared_ptr<ICursorSystem> CreateSdlCursorSystem();

// The desktop cursor: SDL colour cursors of at most 32 x 32 pixels.
class CSdlCursorImpl final : public ICursorImpl
{
public:
    explicit CSdlCursorImpl(std::shared_ptr<ICursorSystem> system);
    ~CSdlCursorImpl() override;

    void ReapplyCursor() override;
    void Show() override;
    void Hide() override;
    bool IsVisible() override { return !m_Hidden; }
    int32_t GetSystemCursorWidth() override { return kSystemCursorSize; }
    int32_t GetSystemCursorHeight() override { return kSystemCursorSize; }
    void RestoreSystemCursor() override;
    void SetCursorHandle(CursorHandle handle) override;
    CursorHandle CreateCursorHandle(const SCursorFrame& frame) override;

private:
    std::shared_ptr<ICursorSystem> m_System;
    CursorHandle m_CurrentHandle = nullptr;
    bool m_Hidden = false;
    std::vector<CursorHandle> m_Created;
};

// The stand-in while input is emulated from touch (or on mobile platforms): the system shows a finger, and
// image cursors pass through normally without changing what the system shows.
class CEmulatedCursorImpl final : public ICursorImpl
{
public:
    explicit CEmulatedCursorImpl(const std::shared_ptr<ICursorSystem>& system);
    void Show() override {}
    void Hide() override {}
    bool IsVisible() override { return true; }
    int32_t GetSystemCursorWidth() override { return 999; }
    int32_t GetSystemCursorHeight() override { return 999; }
    void RestoreSystemCursor() override {}
    void SetCursorHandle(CursorHandle) override {}
    CursorHandle CreateCursorHandle(const SCursorFrame&) override;
};
} // namespace Tovra

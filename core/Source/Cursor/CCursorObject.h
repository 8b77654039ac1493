#pragma once
// The scene object that draws image cursors the platform cannot show (scaled or rotated, larger than the
// system cursor, or failed): an image drawable on the topmost layer that follows the pointer, with the
// request's hot spot as its pivot. The project places one in the location's scene and hands it to the
// cursor service.

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
class IGfxImage2D;
class IGfxObject2D;
class IGfxRenderer;
class IInput;
struct SCursorInfo;

// Whether two values are the same bits: what a memo of the cursor compares with, at every change.
inline bool SameBits(const vec2& a, const vec2& b)
{
    static_assert(sizeof(vec2) == sizeof(uint64_t));
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

inline bool SameBits(float a, float b)
{
    uint32_t x = 0;
    uint32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// What a drawable's pivot was last worked out from, and what it came to: good while the object's pivot is
// still that one.
struct SCursorPivotFit
{
    vec2 hotSpot;
    vec2 size;
    vec2 pivot;
    bool valid = false;

    // Compared bit for bit (a value that compares equal with other bits, such as -0, only fits again).
    bool Holds(const vec2& forHotSpot, const vec2& forSize, const vec2& objectPivot) const
    {
        return valid && SameBits(hotSpot, forHotSpot) && SameBits(size, forSize) &&
               SameBits(pivot, objectPivot);
    }
};

// A picture a cursor object has loaded. It stays for the object's life, so that a cursor request can keep it
// and be shown again without its name being looked up.
struct SCursorPicture
{
    std::shared_ptr<IGfxImage2D> image;
    // The same drawable as the renderer takes it for the screen's cursor, converted once: a conversion at
    // each change was a reference taken and dropped.
    std::shared_ptr<IGfxObject2D> drawable;
    // Measured once the texture has loaded; zero until then.
    vec2 size;
    // The size the drawable was last given.
    vec2 appliedSize;
    // The drawable's frames, asked once its size is known: the texture has loaded then and keeps them. -1
    // until then (a picture may have none).
    int32_t frameCount = -1;
    // The pivot as this picture was last fitted: the cursor flips between two pictures, each with its own.
    SCursorPivotFit pivotFit;
};

class CCursorObject : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CCursorObject, CHierarchyObject2D)

public:
    CCursorObject();
    ~CCursorObject() override;

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void SetVisible(bool visible) override;
    // Shows the image with its hot spot (pixels from the image centre), scale, rotation (degrees) and
    // tint; false (and no image) when it cannot be loaded.
    virtual bool ShowCursorImage(const std::string& name, const vec2& hotSpot, const vec2& scale,
                                 float rotation, const color& tint);
    // The picture of the name, loaded at the first ask; null (with an error line) when it cannot be.
    SCursorPicture* FindPicture(const std::string& name) { return LoadImage(name); }
    // ShowCursorImage of a picture FindPicture gave; false (and no image) for none.
    bool ShowPicture(SCursorPicture* picture, const vec2& hotSpot, const vec2& scale, float rotation,
                     const color& tint);
    // ShowPicture followed by SetVisible (visible), with the drawable's visibility given once: the cursor
    // service knows at each change whether the picture is to be seen.
    bool ShowPictureVisible(SCursorPicture* picture, const vec2& hotSpot, const vec2& scale, float rotation,
                            const color& tint, bool visible);
    // The same for a picture FindPicture gave (never none) and the request's hot spot, scale, rotation and
    // tint, with the renderer and the input service the caller has at hand: the cursor shows a picture again
    // at every hover.
    bool ShowKnownPicture(SCursorPicture& picture, const SCursorInfo& request, bool visible,
                          IGfxRenderer* renderer, IInput* input);

    vec2 GetImageSize() const { return m_ImageSize; }
    bool IsCursorVisible() const { return m_Visible; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const;

private:
    SCursorPicture* LoadImage(const std::string& name);
    bool ApplyPicture(SCursorPicture* picture, const vec2& hotSpot, const vec2& scale, float rotation,
                      const color& tint, bool visible, IGfxRenderer* renderer);
    int32_t FrameCountOf(SCursorPicture* picture) const;
    void MoveToPointer();
    void MoveToPointer(IInput* input);
    // The picture made the one shown (and the renderer's screen-space picture), the one before hidden.
    void TakePicture(SCursorPicture* picture, IGfxImage2D* image, IGfxRenderer* renderer);
    // The size and the pivot for the hot spot, unless the picture holds them from its last showing.
    void Fit(SCursorPicture* picture, const vec2& hotSpot);
    // The drawable's tint and the object's scale and rotation, each given only when it differs.
    void ApplyLook(const vec2& scale, float rotation, const color& tint);
    void FitImage();

    // The drawable of the picture shown (the picture holds it): the cursor changes at every hover, and a hold
    // of its own was two locked operations at each change.
    IGfxImage2D* m_Image = nullptr;
    SCursorPicture* m_Shown = nullptr;
    // The picture the renderer was last given as the screen's cursor (and that renderer): it is given again
    // only when either changes.
    const IGfxImage2D* m_OnScreen = nullptr;
    const void* m_OnScreenRenderer = nullptr;
    std::map<std::string, SCursorPicture> m_ImageCache;
    bool m_Visible = false;
    vec2 m_ImageSize;
    vec2 m_HotSpot;
    // The same for a drawable of no picture.
    SCursorPivotFit m_PivotFit;
};
} // namespace Tovra

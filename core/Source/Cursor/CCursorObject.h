#pragma once
// The scene object that draws image cursors the platform cannot show (scaled or rotated, larger than the
// system cursor, or failed): an image drawable on the topmost layer that follows the pointer, with the
// request's hot spot as its pivot. The project places one in the location's scene and hands it to the
// cursor service.

#include <map>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
class IGfxImage2D;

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
    virtual bool ShowCursorImage(const std::string& name, const vec2& hotSpot, const vec2& scale, float rotation,
                                 const color& tint);

    vec2 GetImageSize() const { return m_ImageSize; }
    bool IsCursorVisible() const { return m_Visible; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return m_Image; }

private:
    // A picture once loaded keeps its size: it is measured until it has one, then taken as known.
    struct SCachedImage
    {
        std::shared_ptr<IGfxImage2D> image;
        vec2 size;
    };

    SCachedImage* LoadImage(const std::string& name);
    void MoveToPointer();
    void FitImage();

    std::shared_ptr<IGfxImage2D> m_Image;
    SCachedImage* m_Shown = nullptr;
    std::map<std::string, SCachedImage> m_ImageCache;
    bool m_Visible = false;
    vec2 m_ImageSize;
    vec2 m_HotSpot;
};
} // namespace Tovra

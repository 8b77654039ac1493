#pragma once
// The extended highlight: darkens the whole screen except for soft round holes over its spots (the
// CHighLightSpot objects below it), fades in, stays for its show time or until closed, fades out and moves
// back to where it was. The dark rest of the screen is tiled with rectangles cut band by band round the
// spots' squares.

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CHighLightSpot;
class IGfxCustom2D;

class CHighLightEx : public CLogicObject
{
    TV_RTTI_CLASS(CHighLightEx, CLogicObject)

public:
    // One spot as the fill cutting sees it: a square from centre - radius to centre + radius.
    struct SSpotSquare
    {
        vec2 centre;
        float radius = 0.0f;
    };

    CHighLightEx();
    ~CHighLightEx() override;

    virtual void Invoke();
    virtual void Close();

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void RemChildObject(CHierarchyObject* child) override;
    std::vector<CHierarchyObject*> DetachAllChildren() override;
    void AddChild(CHierarchyObject* child) override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfxColor() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

    // The rectangles that cover a W x H screen outside the spots' squares; sorts the spots by left edge.
    static void ComputeFillRects(std::vector<SSpotSquare>& spots, float width, float height,
                                 std::vector<rect>& out);

    bool IsActive() const { return m_Active; }
    bool IsFadingIn() const { return m_FadingIn; }
    bool IsFadingOut() const { return m_FadingOut; }
    float GetAlpha() const { return m_Alpha; }
    size_t GetSpotCount() const { return m_Spots.size(); }
    std::shared_ptr<IGfxCustom2D> GetOverlay() const { return m_Gfx; }
    // Rebuilds the overlay from the spots where they are now.
    void RebuildGeometry();

private:
    float FullAlpha() const;
    void Step(float dt);
    void Finish();
    void InitGfx();
    void RebuildSpots();
    void ApplyGfxColor();
    vec2 ScreenSize();

    float m_ShowTime = 0.0f;
    int32_t m_MaxAlpha = 200;
    bool m_HideOnClick = false;
    std::string m_SpotTexture = "spot.png";
    float m_Alpha = 0.0f;
    float m_FadeTime = 0.3f;
    bool m_FadingIn = false;
    bool m_FadingOut = false;
    bool m_Active = false;
    float m_RemainingShowTime = 0.0f;
    reference_ptr<CHierarchyObject> m_ParentObject;
    bool m_HoldsInventoryLock = false;
    std::vector<std::shared_ptr<CHighLightSpot>> m_Spots;
    std::shared_ptr<IGfxCustom2D> m_Gfx;
    // Scratch of the geometry rebuild, kept so a rebuild every frame allocates nothing once warm.
    std::vector<SSpotSquare> m_SquareScratch;
    std::vector<rect> m_RectScratch;
};
} // namespace Tovra

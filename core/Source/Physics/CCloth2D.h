#pragma once
// A widget whose texture waves like cloth: every frame each control point is put at its base position plus a
// sum of sine offsets, and the texture follows the points through a vertex image. The points come from two
// point descriptions (pixels and fractions of the rectangle) or are generated as columns, rows or a grid of
// waves. After a new relative description is handed over while the game runs (the cloth-parameter action)
// the cloth moves on from where it is instead of jumping, until it next enters a location.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CVertexImage;
class IGfxAnimatedCustom2D;

class CCloth2D : public CWidget
{
    TV_RTTI_CLASS(CCloth2D, CWidget)

public:
    // A control point: base x, base y, then per wave x_amp, x_speed, x_shift, y_amp, y_speed, y_shift.
    using SControlPoint = std::vector<float>;

    static constexpr uint32_t kMinDensity = 2;
    static constexpr uint32_t kMaxDensity = 20;

    CCloth2D();

    // Hands over a new relative description: the points are rebuilt and move on from where they are.
    void SetRelativeDescription(const std::string& description);
    // Appends the control points the text describes (see the description format in the header comment).
    void ParsePointDescription(const std::string& text);

    const std::string& GetRelativeDescription() const { return m_PointsDescriptionRelative; }
    const std::vector<SControlPoint>& GetControlPoints() const { return m_Points; }
    const std::vector<vec2>& GetAnimatedPositions() const { return m_Animated; }
    const std::shared_ptr<CVertexImage>& GetVertexImage() const { return m_VertexImage; }
    bool IsIncremental() const { return m_Incremental; }
    float GetClock() const { return m_Clock; }
    // The offsets of a control point's waves at a time of the cloth's clock.
    vec2 WaveOffset(const SControlPoint& point, float t) const;

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void EnterLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void CreateDrawable();
    void ReleaseDrawable();
    void Rebuild();
    void MakePoints();
    void MakeDescribedPoints();
    void MakeColumnWaves();
    void MakeRowWaves();
    void MakeGridWaves();
    void ClampDensities();
    void Animate(float t, float t0);
    // The amplitude profile across the width (or height) of a point at that coordinate.
    static float Amplitude(float constant, float incremental, float at, float extent);

    uint32_t m_AlphaBlendMode = 0;
    std::string m_TextureName;
    int32_t m_ClothType = 0;
    std::string m_PointsDescription;
    std::string m_PointsDescriptionRelative;
    float m_TimeMultiplier = 1.0f;
    float m_XConstAmplitude = 0.0f;
    float m_XIncrementalAmplitude = -20.0f;
    float m_XSpeed = 10.0f;
    uint32_t m_XDensity = 10;
    float m_YConstAmplitude = 5.0f;
    float m_YIncrementalAmplitude = 0.0f;
    float m_YSpeed = 10.0f;
    uint32_t m_YDensity = 10;
    float m_XGlobalPhaseShift = 0.0f;
    float m_YGlobalPhaseShift = 0.0f;

    float m_Clock = 0.0f;
    bool m_Incremental = false;
    std::vector<SControlPoint> m_Points;
    std::shared_ptr<IGfxAnimatedCustom2D> m_Drawable;
    std::shared_ptr<CVertexImage> m_VertexImage;
    std::vector<vec2> m_Animated;
};

// What both cloths do with their drawable.
namespace ClothDrawables
{
// A new animated custom drawable attached to the cloth; empty when the renderer gives none.
std::shared_ptr<IGfxAnimatedCustom2D> Attach(CHierarchyObject2D& cloth);
void Detach(CHierarchyObject2D& cloth, std::shared_ptr<IGfxAnimatedCustom2D>& drawable);
// Starts the texture's animation in a loop when it does not play (a still texture has none).
void KeepPlaying(const std::shared_ptr<IGfxAnimatedCustom2D>& drawable);
void Refresh(CHierarchyObject2D& cloth, const std::shared_ptr<CVertexImage>& image);
void Configure(const std::shared_ptr<CVertexImage>& image, const std::string& texture, uint32_t blendMode,
               bool visible);
} // namespace ClothDrawables
} // namespace Tovra

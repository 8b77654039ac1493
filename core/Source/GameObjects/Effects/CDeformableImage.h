#pragma once
// An image on a grid mesh that twists about its centre: "Deformation" is the twist at the centre in half
// turns, falling linearly to nothing at half the image's size from the centre, so the edges' middles and
// the corners stay where they are. Content animates "Deformation" like any property (a whirlpool on a
// track); each change moves the vertices in place, without rebuilding the mesh. The picture may be an
// animation (an animated-image descriptor or a movie): the mesh drawable plays it, and the object mirrors its
// frame and play state into the saved fields every frame and fires the start, loop and end events.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxAnimatedCustom2D;

class CDeformableImage : public CWidget
{
    TV_RTTI_CLASS(CDeformableImage, CWidget)

public:
    static constexpr int32_t kMinSegments = 2;
    static constexpr int32_t kMaxSegments = 40;
    static constexpr uint32_t kAutostartOnceBit = 0x40;
    static constexpr uint32_t kLoopedBit = 0x80;
    static constexpr uint32_t kAutostartBit = 0x100;
    static constexpr uint32_t kPlayingBit = 0x4000;
    static constexpr uint32_t kPausedBit = 0x20000;

    CDeformableImage();
    ~CDeformableImage() override;

    virtual void Play();
    virtual void Stop();

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    // The point of the unit mesh (centred on 0) turned by the twist.
    static vec2 DeformPoint(const vec2& point, float deformation);

    void SetDeformation(float deformation);
    float GetDeformation() const { return m_Deformation; }
    void SetSegments(int32_t x, int32_t y);
    int32_t GetSegmentsX() const { return m_SegmentsX; }
    int32_t GetSegmentsY() const { return m_SegmentsY; }
    bool IsPlayingFlag() const { return (m_BoolFields & kPlayingBit) != 0; }
    bool IsPausedFlag() const { return (m_BoolFields & kPausedBit) != 0; }
    int32_t GetPreviewFrame() const { return m_PreviewFrame; }
    std::shared_ptr<IGfxAnimatedCustom2D> GetMesh() const { return m_Mesh; }
    int32_t GetMeshBuilds() const { return m_MeshBuilds; }

private:
    void ApplySettings();
    void BuildMesh();
    void UpdateVertices();
    void ApplyTransform();
    void ClampSegments();
    void FireEndEvents();

    std::string m_TextureName;
    uint32_t m_BlendMode = 1;
    int32_t m_SegmentsX = 8;
    int32_t m_SegmentsY = 8;
    int32_t m_PreviewFrame = 0;
    float m_Deformation = 0.0f;
    bool m_MeshBuilt = false;
    int32_t m_MeshBuilds = 0;
    std::shared_ptr<IGfxAnimatedCustom2D> m_Mesh;
};
} // namespace Tovra

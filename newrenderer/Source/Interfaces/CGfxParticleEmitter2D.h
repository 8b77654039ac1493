/*
 * Keeps the particle list, the vertices built from it and the buffer ranges they are written to.
 * Changes go in through the setters, PreRender carries them into the buffers and Render draws
 * them, in that order within a frame.
 */
#pragma once
// The particle emitter drawable: buffer ranges sized in steps of 30 particles, so the count can vary from
// frame to frame without reallocation.

#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxParticleEmitter2D.h"
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
class CGfxImage;

class CGfxParticleEmitter2D : public CGfxObject2D, public IGfxParticleEmitter2D
{
public:
    static constexpr uint32_t kCapacityStep = 30;

    ~CGfxParticleEmitter2D() override;

    IGfxParticleEmitter2D* AsParticleEmitter2D() override { return this; }
    const std::string& GetTextureName() override { return m_TextureName; }
    bool SetTexture(const std::string& name) override;
    bool SetParticles(const std::vector<SGfxParticle>& particles) override;

    bool PreRender(IRenderer* renderer) override;
    bool Render(IRenderer* renderer) override;
    bool OnActivate() override;
    bool OnDeactivate() override;
    void ReleaseBuffers() override;
    void RestoreBuffers() override;
    bool ReloadVertexData() override;

    // Rounds up to the next multiple of 30 strictly above the count: 0 and 29 give 30, 30 gives
    // 60. The result is never zero, so even an empty emitter has a range to allocate.
    static uint32_t Capacity(size_t particles)
    {
        return static_cast<uint32_t>(particles / kCapacityStep + 1) * kCapacityStep;
    }
    // Call UpdateVB before UpdateIB; it can replace both ranges, and the indices are computed from
    // the vertex range's offset.
    bool UpdateVB();
    bool UpdateIB();
    const CGfxVertexBufferManager::SBufferRange& GetVertexRange() const { return m_VertexRange; }
    const CGfxIndexBufferManager::SBufferRange& GetIndexRange() const { return m_IndexRange; }
    const std::vector<SGfxVertex2D>& GetBuiltVertices() const { return m_Built; }
    const std::vector<SGfxParticle>& GetParticles() const { return m_Particles; }

protected:
    bool DoSetColor(const color& value) override;

private:
    void AllocateRanges();

    std::string m_TextureName;
    std::vector<SGfxParticle> m_Particles;
    // Null while inactive or when no renderer is current; the texture coordinates are then used as
    // given.
    std::shared_ptr<CGfxImage> m_Texture;
    CGfxVertexBufferManager::SBufferRange m_VertexRange;
    CGfxIndexBufferManager::SBufferRange m_IndexRange;
    // Refilled by each UpdateVB that obtains a valid range, four entries per particle, without the
    // unused capacity.
    std::vector<SGfxVertex2D> m_Built;
};
} // namespace Tovra

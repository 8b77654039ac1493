#pragma once
// The custom mesh drawable (ropes, cables, outlines, 3-D models drawn into a 2-D scene) and the animated
// mesh drawable. Mesh edits touch only memory; the GPU copy is rebuilt once per PreRender when dirty.

#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxMeshBuilder.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
class CGfxImage;
class CGfxAnimatedElement;

constexpr uint32_t kVertexTypePositionColorTexture2 = 0x25;

// The mesh operations both drawables share.
class CGfxMesh2DBase : public CGfxObject2D, public virtual IGfxMesh2D
{
public:
    explicit CGfxMesh2DBase(bool secondSet) : m_Mesh(secondSet) {}
    ~CGfxMesh2DBase() override;

    bool Reserve(int32_t type, uint32_t vertexCount, uint32_t primitiveCount) override
    {
        m_Mesh.Reserve(type, vertexCount, primitiveCount);
        return true;
    }
    bool Begin(int32_t type) override { return m_Mesh.Begin(type); }
    bool End() override;
    bool BeginUpdate() override { return m_Mesh.BeginUpdate(); }
    bool EndUpdate() override;
    void Clear() override;
    void AddVertex(float x, float y, float z) override { m_Mesh.AddVertex({x, y, z}); }
    void AddVertex(const vec3& position) override { m_Mesh.AddVertex(position); }
    void AddVertex(float x, float y) override { m_Mesh.AddVertex({x, y, 0.0f}); }
    void AddVertex(const vec2& position) override { m_Mesh.AddVertex({position.x, position.y, 0.0f}); }
    void AddColor(const color& value) override { m_Mesh.AddColor(value); }
    void AddTexCoord(float u, float v) override { m_Mesh.AddTexCoord(u, v); }
    void AddVertices(const float* x, const float* y, const float* z, uint32_t count) override
    {
        m_Mesh.AddVertices(x, y, z, count);
    }
    void AddTexCoords(const float* u, const float* v, uint32_t count) override
    {
        m_Mesh.AddTexCoords(u, v, count);
    }
    void AddColors(const color& value, uint32_t count) override { m_Mesh.AddColors(value, count); }
    void AddIndices(const uint16_t* indices, uint32_t count) override { m_Mesh.AddIndices(indices, count); }
    void AddIndex(uint16_t index) override { m_Mesh.AddIndex(index); }
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c) override { m_Mesh.AddTriangle(a, b, c); }
    void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override { m_Mesh.AddQuad(a, b, c, d); }
    uint32_t GetPrimitiveCount() override { return m_Mesh.primitiveCount; }
    void SetPrimitiveCount(uint32_t count) override { m_Mesh.primitiveCount = count; }

    bool PreRender(IRenderer* renderer) override;
    void ReleaseBuffers() override;
    void RestoreBuffers() override;
    bool ReloadVertexData() override;
    virtual bool RebuildBuffers() = 0;

    const SGfxMeshBuilder& GetMesh() const { return m_Mesh; }
    const CGfxVertexBufferManager::SBufferRange& GetVertexRange() const { return m_VertexRange; }
    const CGfxIndexBufferManager::SBufferRange& GetIndexRange() const { return m_IndexRange; }
    // The indices as the last rebuild wrote them, rebased on the range's first vertex.
    const std::vector<uint16_t>& GetWrittenIndices() const { return m_WrittenIndices; }

protected:
    bool DoSetColor(const color& value) override;
    // Allocates the ranges for the mesh and writes the vertices built by fill and the rebased indices.
    bool Upload(uint32_t vertexType, uint32_t stride, const std::vector<uint8_t>& vertices);

    SGfxMeshBuilder m_Mesh;
    CGfxVertexBufferManager::SBufferRange m_VertexRange;
    CGfxIndexBufferManager::SBufferRange m_IndexRange;
    std::vector<uint16_t> m_WrittenIndices;
    // What the index range holds: the indices of this edit count, rebased on this first vertex.
    bool m_IndicesWritten = false;
    uint32_t m_WrittenIndexEdits = 0;
    uint16_t m_WrittenIndexBase = 0;
};

class CGfxCustom2D : public CGfxMesh2DBase, public IGfxCustom2D
{
public:
    CGfxCustom2D() : CGfxMesh2DBase(true) {}

    bool SetTexture(const std::string& name) override;
    void AddTexCoord2(float u, float v) override { m_Mesh.AddTexCoord2(u, v); }
    void AddTexCoords2(const float* u, const float* v, uint32_t count) override
    {
        m_Mesh.AddTexCoords2(u, v, count);
    }
    bool SetSecondTexture(const std::string& name) override;
    bool IsTextured() override { return m_Textured; }
    bool SetTextured(bool textured) override
    {
        m_Textured = textured;
        return true;
    }
    bool IsSecondTextureEnabled() override { return m_SecondTextureEnabled; }
    bool SetSecondTextureEnabled(bool enabled) override
    {
        m_SecondTextureEnabled = enabled;
        return true;
    }
    int32_t GetSecondAlphaOp() override { return m_SecondAlphaOp; }
    bool SetSecondAlphaOp(int32_t operation) override
    {
        m_SecondAlphaOp = operation;
        return true;
    }
    int32_t GetSecondColorOp() override { return m_SecondColorOp; }
    bool SetSecondColorOp(int32_t operation) override
    {
        m_SecondColorOp = operation;
        return true;
    }
    bool SetWireframe(bool wireframe) override
    {
        m_Wireframe = wireframe;
        return true;
    }
    bool IsWireframe() override { return m_Wireframe; }
    bool SetCullMode(int32_t mode) override
    {
        m_CullMode = mode;
        return true;
    }
    int32_t GetCullMode() override { return m_CullMode; }

    bool Render(IRenderer* renderer) override;
    bool IsRenderable() override;
    bool OnActivate() override;
    bool OnDeactivate() override;
    void Clear() override;
    bool RebuildBuffers() override;

private:
    bool m_Textured = true;
    bool m_SecondTextureEnabled = false;
    bool m_Wireframe = false;
    int32_t m_SecondAlphaOp = 0;
    int32_t m_SecondColorOp = 0;
    int32_t m_CullMode = 2;
    std::shared_ptr<CGfxImage> m_Image;
    std::shared_ptr<CGfxImage> m_SecondImage;
    std::string m_TextureName;
    std::string m_SecondTextureName;
};

// A texture name that designates a movie or an animated-image descriptor gets an animated element, which the
// drawable advances in Update; the mesh's coordinates are re-mapped on every frame change, since a frame can
// lie anywhere in its atlas page.
class CGfxAnimatedCustom2D : public CGfxMesh2DBase, public IGfxAnimatedCustom2D
{
public:
    CGfxAnimatedCustom2D() : CGfxMesh2DBase(false) {}
    ~CGfxAnimatedCustom2D() override;

    bool SetTexture(const std::string& name) override;
    bool PreRender(IRenderer* renderer) override;
    bool Render(IRenderer* renderer) override;
    bool OnActivate() override;
    bool OnDeactivate() override;
    void Clear() override;
    bool RebuildBuffers() override;

    bool Play(bool loop) override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool IsPlaying() override;
    bool IsPaused() override;
    bool GetLoop() override;
    bool SetLoop(bool loop) override;
    uint32_t GetFrameCount() override;
    uint32_t GetFrame() override;
    bool SetFrame(uint32_t frame) override;
    bool HasLooped() override;
    bool IsFinished() override;
    float GetTimeOfFrame(uint32_t frame) override;
    uint32_t GetFrameAtTime(float seconds) override;
    void SetDuration(float seconds) override;

    const std::shared_ptr<CGfxAnimatedElement>& GetAnimatedElement() const { return m_AnimatedElement; }
    // Only an animated texture advances.
    bool NeedsUpdate() override { return m_AnimatedElement != nullptr; }

protected:
    void DoUpdate(float seconds) override;

private:
    void ReplaceAnimatedElement(std::shared_ptr<CGfxAnimatedElement> element);
    // The picture drawn and used for the coordinate mapping: the element's current frame, else the image.
    std::shared_ptr<CGfxImage> CurrentImage() const;

    std::shared_ptr<CGfxImage> m_Image;
    std::string m_TextureName;
    std::shared_ptr<CGfxAnimatedElement> m_AnimatedElement;
};
} // namespace Tovra

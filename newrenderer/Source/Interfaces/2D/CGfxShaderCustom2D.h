/*
 * Declares a mesh drawable with four texture slots and named shader variables. Attribute and index
 * calls count only between Begin and End, and each attribute moves its own cursor through one
 * shared vertex store. PreRender copies a dirty mesh into the two buffer ranges, which can be
 * released and rebuilt from memory at any time.
 */
#pragma once
// The shader-effect drawable. On the fixed-function back ends of this engine it keeps and uploads its
// geometry like any mesh, but drawing logs "fixed pipeline !" and draws nothing.

#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxShaderCustom2D.h"
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
class CGfxImage;
class cShaderVarsSet;

class CGfxShaderCustom2D : public CGfxObject2D, public IGfxShaderCustom2D
{
public:
    // Bytes per vertex: 12 for the position, 4 for the packed colour and 8 for each of two
    // coordinate sets.
    static constexpr int32_t kStride = 32;
    // Slots 0 to 3 are valid; the setters ignore a higher slot and the getters answer with an
    // empty name or false.
    static constexpr uint32_t kSlots = 4;

    CGfxShaderCustom2D();
    ~CGfxShaderCustom2D() override;

    bool Allocate(int32_t type, int32_t unused, int32_t vertexCount) override;
    void Begin(int32_t type) override;
    void End() override;
    int32_t Clear() override;
    void Vertex(float x, float y, float z) override;
    void Vertex(const vec3& position) override { Vertex(position.x, position.y, position.z); }
    void Vertex(float x, float y) override { Vertex(x, y, 0.0f); }
    void Vertex(const vec2& position) override { Vertex(position.x, position.y, 0.0f); }
    void Color(const color& value) override;
    void TexCoord(float u, float v) override;
    void TexCoord2(float u, float v) override;
    void Index(uint16_t index) override;
    void Triangle(uint16_t a, uint16_t b, uint16_t c) override;
    // The corners go around the outline and the quad is split along a-c: Quad(0, 1, 2, 3) adds 0,
    // 1, 2 and 0, 2, 3.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    int32_t GetPrimitiveCount() override { return m_PrimitiveCount; }
    // The value holds only until the next Index or Triangle call, which recounts from the indices.
    // A count of 0 makes UpdateBuffers skip the upload.
    void SetPrimitiveCount(int32_t count) override { m_PrimitiveCount = count; }
    bool SetTexture(uint32_t slot, const std::string& name) override;
    const std::string& GetTextureName(uint32_t slot) override;
    void SetTextureClamp(uint32_t slot, bool clamp) override;
    bool GetTextureClamp(uint32_t slot) override;
    void SetFloat(const std::string& name, float value) override;
    void SetInt(const std::string& name, int32_t value) override;
    void SetMatrix4(const std::string& name, const matrix4& value) override;
    void SetMatrix3(const std::string& name, const matrix3& value) override;
    void MarkYFlip(const std::string& name) override;

    bool PreRender(IRenderer* renderer) override;
    bool Render(IRenderer* renderer) override;
    bool OnActivate() override;
    bool OnDeactivate() override;
    void ReleaseBuffers() override;
    void RestoreBuffers() override;
    bool ReloadVertexData() override;
    // True also when the mesh is empty and nothing was uploaded.
    bool UpdateBuffers();

    int32_t GetVertexCount() const { return m_VertexCount; }
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
    const std::vector<uint8_t>& GetVertices() const { return m_Vertices; }

private:
    uint8_t* VertexAt(int32_t& cursor);
    void RecountPrimitives();
    void CaptureTextures();

    CGfxVertexBufferManager::SBufferRange m_VertexRange;
    CGfxIndexBufferManager::SBufferRange m_IndexRange;
    // Stays 0 until Allocate or Begin supplies a type; Begin accepts only 1 and 2.
    int32_t m_PrimitiveType = 0;
    std::vector<uint8_t> m_Vertices;
    // Relative to the mesh's own first vertex; only the uploaded copy is rebased.
    std::vector<uint16_t> m_Indices;
    // Either empty or one entry per slot, with null for a slot without a name.
    std::vector<std::shared_ptr<CGfxImage>> m_Textures;
    std::vector<std::string> m_TextureNames = std::vector<std::string>(kSlots);
    std::vector<bool> m_TextureClamp = std::vector<bool>(kSlots, false);
    // Null on fixed-function back ends, so each use tests it first.
    std::shared_ptr<cShaderVarsSet> m_ShaderVars;
    // The next vertex each attribute will write. None may pass m_VertexCount, and Begin sets all
    // four back to 0.
    int32_t m_PositionCursor = 0;
    int32_t m_ColourCursor = 0;
    int32_t m_TexCoord0Cursor = 0;
    int32_t m_TexCoord1Cursor = 0;
    int32_t m_PrimitiveCount = 0;
    int32_t m_VertexCount = 0;
    // True between Begin and End; outside that span the geometry calls are ignored.
    bool m_Building = false;
    // The mesh in memory is newer than the buffer ranges.
    bool m_GeometryDirty = false;
};
} // namespace Tovra

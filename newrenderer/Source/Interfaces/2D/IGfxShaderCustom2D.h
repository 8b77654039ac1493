/*
 * Declares a purely abstract drawable. Geometry is fed in through calls for position, colour and
 * texture coordinates and joined by 16-bit indices, given singly or as triangles and quads. Images
 * are addressed by slot, uniforms by name with one setter per value type.
 */
#pragma once
// Geometry built vertex by vertex (colour and two texture-coordinate sets), textured with up to four named
// images and drawn with a shader program whose uniforms the owner sets by name.

#include <cstdint>
#include <string>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
// IGfxObject2D has no As function for this kind, so code that holds only the base needs a
// dynamic_cast; the virtual base rules out a static_cast downwards.
class IGfxShaderCustom2D : public virtual IGfxObject2D
{
public:
    virtual bool Allocate(int32_t type, int32_t unused, int32_t vertexCount) = 0;
    virtual void Begin(int32_t type) = 0;
    virtual void End() = 0;
    virtual int32_t Clear() = 0;
    virtual void Vertex(float x, float y, float z) = 0;
    virtual void Vertex(const vec3& position) = 0;
    virtual void Vertex(float x, float y) = 0;
    virtual void Vertex(const vec2& position) = 0;
    virtual void Color(const color& value) = 0;
    virtual void TexCoord(float u, float v) = 0;
    virtual void TexCoord2(float u, float v) = 0;
    // Sixteen bits make 65535 the highest vertex that Index, Triangle and Quad can name; a larger
    // value converted on the way in wraps, 65536 to 0.
    virtual void Index(uint16_t index) = 0;
    virtual void Triangle(uint16_t a, uint16_t b, uint16_t c) = 0;
    virtual void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual int32_t GetPrimitiveCount() = 0;
    virtual void SetPrimitiveCount(int32_t count) = 0;
    virtual bool SetTexture(uint32_t slot, const std::string& name) = 0;
    virtual const std::string& GetTextureName(uint32_t slot) = 0;
    virtual void SetTextureClamp(uint32_t slot, bool clamp) = 0;
    virtual bool GetTextureClamp(uint32_t slot) = 0;
    virtual void SetFloat(const std::string& name, float value) = 0;
    virtual void SetInt(const std::string& name, int32_t value) = 0;
    virtual void SetMatrix4(const std::string& name, const matrix4& value) = 0;
    virtual void SetMatrix3(const std::string& name, const matrix3& value) = 0;
    virtual void MarkYFlip(const std::string& name) = 0;
};
} // namespace Tovra

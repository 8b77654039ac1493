#pragma once
// Meshes their owners build vertex by vertex: positions, optional colours, texture coordinates and 16-bit
// indices, drawn as a triangle list (1) or a line list (2).

#include <cstdint>
#include <string>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
class IGfxMesh2D : public virtual IGfxObject2D
{
public:
    virtual bool Reserve(int32_t type, uint32_t vertexCount, uint32_t primitiveCount) = 0;
    virtual bool Begin(int32_t type) = 0;
    virtual bool End() = 0;
    virtual bool BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;
    virtual void Clear() = 0;
    virtual void AddVertex(float x, float y, float z) = 0;
    virtual void AddVertex(const vec3& position) = 0;
    virtual void AddVertex(float x, float y) = 0;
    virtual void AddVertex(const vec2& position) = 0;
    virtual void AddColor(const color& value) = 0;
    virtual void AddTexCoord(float u, float v) = 0;
    // As AddVertex(x[i], y[i], z[i]) and AddTexCoord(u[i], v[i]) for each i below count, in one call: a
    // mesh that moves all its vertices every frame made a virtual call for each.
    virtual void AddVertices(const float* x, const float* y, const float* z, uint32_t count) = 0;
    virtual void AddTexCoords(const float* u, const float* v, uint32_t count) = 0;
    // As AddColor(value) count times, and AddIndex(indices[i]) for each i below count.
    virtual void AddColors(const color& value, uint32_t count) = 0;
    virtual void AddIndices(const uint16_t* indices, uint32_t count) = 0;
    virtual void AddIndex(uint16_t index) = 0;
    virtual void AddTriangle(uint16_t a, uint16_t b, uint16_t c) = 0;
    virtual void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual uint32_t GetPrimitiveCount() = 0;
    virtual void SetPrimitiveCount(uint32_t count) = 0;
    virtual bool SetTexture(const std::string& name) = 0;
};

class IGfxCustom2D : public virtual IGfxMesh2D
{
public:
    virtual void AddTexCoord2(float u, float v) = 0;
    // As AddTexCoord2(u[i], v[i]) for each i below count.
    virtual void AddTexCoords2(const float* u, const float* v, uint32_t count) = 0;
    virtual bool SetSecondTexture(const std::string& name) = 0;
    virtual bool IsTextured() = 0;
    virtual bool SetTextured(bool textured) = 0;
    virtual bool IsSecondTextureEnabled() = 0;
    virtual bool SetSecondTextureEnabled(bool enabled) = 0;
    virtual int32_t GetSecondAlphaOp() = 0;
    virtual bool SetSecondAlphaOp(int32_t operation) = 0;
    virtual int32_t GetSecondColorOp() = 0;
    virtual bool SetSecondColorOp(int32_t operation) = 0;
    virtual bool SetWireframe(bool wireframe) = 0;
    virtual bool IsWireframe() = 0;
    virtual bool SetCullMode(int32_t mode) = 0;
    virtual int32_t GetCullMode() = 0;
};

// The mesh textured with one picture that may be a movie or an animated-image descriptor. The playback
// requests go to the animation behind the texture name; without one they answer false or 0 and change
// nothing. HasLooped and IsFinished tell what happened during the last update.
class IGfxAnimatedCustom2D : public virtual IGfxMesh2D
{
public:
    virtual bool Play(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool GetLoop() = 0;
    virtual bool SetLoop(bool loop) = 0;
    virtual uint32_t GetFrameCount() = 0;
    virtual uint32_t GetFrame() = 0;
    virtual bool SetFrame(uint32_t frame) = 0;
    virtual bool HasLooped() = 0;
    virtual bool IsFinished() = 0;
    virtual float GetTimeOfFrame(uint32_t frame) = 0;
    virtual uint32_t GetFrameAtTime(float seconds) = 0;
    virtual void SetDuration(float seconds) = 0;
};
} // namespace Tovra

#pragma once
// The particles of one emitter drawn as rotated, coloured, textured quads with one texture and one call.

#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
// One particle as the particle system hands it over each frame.
struct SGfxParticle
{
    float x;
    float y;
    float unused;
    float angle;
    float width;
    float height;
    float r;
    float g;
    float b;
    float a;
    float u0;
    float v0;
    float u1;
    float v1;
};
static_assert(sizeof(SGfxParticle) == 56, "a particle is 14 floats");

class IGfxParticleEmitter2D : public virtual IGfxObject2D
{
public:
    virtual const std::string& GetTextureName() = 0;
    virtual bool SetTexture(const std::string& name) = 0;
    virtual bool SetParticles(const std::vector<SGfxParticle>& particles) = 0;
};
} // namespace Tovra

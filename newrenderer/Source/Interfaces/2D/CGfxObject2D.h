#pragma once
// The common base of the 2-D drawables: a tint colour, a blend mode, the rule that a fully faded drawable in
// alpha or additive mode is not drawn, and the blend-mode table the quad and mesh drawables apply.

#include <cstdint>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/CGfxObject.h"

namespace Tovra
{
class CGfxObject2D : public CGfxObject, public virtual IGfxObject2D
{
public:
    // Below this alpha a drawable in alpha or additive mode leaves no visible trace.
    static constexpr float kTransparentAlpha = 0.01f;

    CGfxObject2D() = default;

    color& GetColor() override { return DoGetColor(); }
    bool SetColor(const color& value) override { return DoSetColor(value); }
    int32_t GetBlendMode() override { return DoGetBlendMode(); }
    bool SetBlendMode(int32_t mode) override { return DoSetBlendMode(mode); }
    void Update(float seconds) override { DoUpdate(seconds); }
    // The base advances nothing; a kind whose DoUpdate does answers for itself.
    bool NeedsUpdate() override { return false; }
    void ReservedCall() override { DoReservedCall(); }

    void SetOwner(const std::shared_ptr<IGfxOwner>& owner) override;
    IGfxOwner* GetOwner() const override;
    void LoadResources() override { Activate(); }
    void UnloadResources() override { Deactivate(); }

    bool Render(IRenderer* renderer) override;
    bool IsRenderable() override;

protected:
    virtual bool DoSetColor(const color& value);
    virtual color& DoGetColor() { return m_Color; }
    virtual bool DoSetBlendMode(int32_t mode);
    virtual int32_t DoGetBlendMode() { return m_BlendMode; }
    virtual void DoUpdate(float) {}
    virtual void DoReservedCall() {}

    // Opaque, additive and subtractive change the blend factors (and the alpha test); colour fill makes
    // stage 0 take the drawable colour instead of the texture's. fillColor false leaves mode 4 like mode 1.
    void ApplyBlendMode(IRenderer& renderer, bool fillColor) const;

    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_BlendMode = GFX_BLEND_ALPHA;

private:
    IGfxOwner* m_Owner = nullptr;
};

// The render states a 2-D drawable may change while it draws, read before and put back after, so that the
// next drawable starts from the same state.
struct SSaved2DStates
{
    explicit SSaved2DStates(IRenderer& renderer);
    void Restore(IRenderer& renderer) const;

    bool alphaTest = false;
    bool zBuffer = false;
    int32_t alphaFunc = 0;
    float alphaRef = 0.0f;
    int32_t wrapU[2] = {};
    int32_t wrapV[2] = {};
    int32_t srcBlend = 0;
    int32_t dstBlend = 0;
    int32_t blendOp = 0;
    int32_t colorArg0[2] = {};
    int32_t alphaArg0[2] = {};
    int32_t alphaArg1Stage1 = 0;
    int32_t colorOp[2] = {};
    int32_t alphaOp[2] = {};
    color constColor0;
};

// Stage 1 multiplies the alpha by the "_alpha" companion texture and passes the colour through.
void SetUpAlphaCompanion(IRenderer& renderer, const std::shared_ptr<class cTexture>& alphaTexture);
} // namespace Tovra

/*
 * Keeps the tint, blend mode and owner link of a 2-D drawable and turns the blend mode into
 * renderer calls. ApplyBlendMode and SetUpAlphaCompanion change shared renderer state and do not
 * undo it. SSaved2DStates reads that state in its constructor and writes it back in Restore, so it
 * has to be built before the first change and restored after the draw.
 */
#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"

#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra
{
void CGfxObject2D::SetOwner(const std::shared_ptr<IGfxOwner>& owner)
{
    // The raw pointer holds no reference. GetOwner judges its lifetime by the parent link, so both
    // have to be set together.
    m_Owner = owner.get();
    SetParent(owner);
}

IGfxOwner* CGfxObject2D::GetOwner() const
{
    // The owner counts only while the parent link is alive.
    return m_Parent.expired() ? nullptr : m_Owner;
}

bool CGfxObject2D::Render(IRenderer*)
{
    return true;
}

bool CGfxObject2D::IsRenderable()
{
    // An alpha of 0.005 hides the drawable in alpha or additive mode, but in opaque, subtractive
    // or colour-fill mode it is still drawn.
    const bool transparent = m_Color.a < kTransparentAlpha &&
                             (m_BlendMode == GFX_BLEND_ALPHA || m_BlendMode == GFX_BLEND_ADDITIVE);
    return CGfxObject::IsRenderable() && !transparent;
}

bool CGfxObject2D::DoSetColor(const color& value)
{
    m_Color = value;
    return true;
}

bool CGfxObject2D::DoSetBlendMode(int32_t mode)
{
    m_BlendMode = mode;
    return true;
}

void CGfxObject2D::ApplyBlendMode(IRenderer& renderer, bool fillColor) const
{
    // Alpha mode falls to the default branch and leaves the blend factors as the caller set them.
    switch (m_BlendMode)
    {
    case GFX_BLEND_OPAQUE:
        renderer.SetSrcBlend(BLEND_ONE);
        renderer.SetDstBlend(BLEND_ZERO);
        break;
    case GFX_BLEND_ADDITIVE:
    case GFX_BLEND_SUBTRACTIVE:
        renderer.SetSrcBlend(BLEND_SRC_ALPHA);
        renderer.SetDstBlend(BLEND_ONE);
        renderer.EnableAlphaTest(true);
        renderer.SetAlphaCmpFunc(CMP_GREATER_EQUAL);
        renderer.SetAlphaRefVal(0.0f);
        // Subtractive shares the additive factors and differs only in the blend operation, which
        // takes the source from the destination.
        if (m_BlendMode == GFX_BLEND_SUBTRACTIVE)
            renderer.SetBlendOp(BLENDOP_REV_SUBTRACT);
        break;
    case GFX_BLEND_COLOR_FILL:
        if (fillColor)
        {
            renderer.SetStageConstColor(0, m_Color);
            renderer.SetColorArg(0, 0, STAGEARG_CONSTANT);
        }
        break;
    default:
        break;
    }
}

SSaved2DStates::SSaved2DStates(IRenderer& renderer)
    : alphaTest(renderer.IsAlphaTestEnabled()), zBuffer(renderer.IsZBufferEnabled()),
      alphaFunc(renderer.GetAlphaCmpFunc()), alphaRef(renderer.GetAlphaRefVal()),
      srcBlend(renderer.GetSrcBlend()), dstBlend(renderer.GetDstBlend()), blendOp(renderer.GetBlendOp()),
      alphaArg1Stage1(renderer.GetAlphaArg(1, 1)), constColor0(renderer.GetStageConstColor(0))
{
    for (int32_t stage = 0; stage < 2; ++stage)
    {
        wrapU[stage] = renderer.GetTextureWrapU(stage);
        wrapV[stage] = renderer.GetTextureWrapV(stage);
        colorArg0[stage] = renderer.GetColorArg(stage, 0);
        alphaArg0[stage] = renderer.GetAlphaArg(stage, 0);
        colorOp[stage] = renderer.GetColorOp(stage);
        alphaOp[stage] = renderer.GetAlphaOp(stage);
    }
}

void SSaved2DStates::Restore(IRenderer& renderer) const
{
    renderer.EnableAlphaTest(alphaTest);
    renderer.EnableZBuffer(zBuffer);
    renderer.SetAlphaCmpFunc(alphaFunc);
    renderer.SetAlphaRefVal(alphaRef);
    renderer.SetSrcBlend(srcBlend);
    renderer.SetDstBlend(dstBlend);
    renderer.SetBlendOp(blendOp);
    for (int32_t stage = 0; stage < 2; ++stage)
    {
        renderer.SetTextureWrapU(stage, wrapU[stage]);
        renderer.SetTextureWrapV(stage, wrapV[stage]);
        renderer.SetColorArg(stage, 0, colorArg0[stage]);
        renderer.SetAlphaArg(stage, 0, alphaArg0[stage]);
        renderer.SetColorOp(stage, colorOp[stage]);
        renderer.SetAlphaOp(stage, alphaOp[stage]);
    }
    // Argument 1 is saved for stage 1's alpha alone, because SetUpAlphaCompanion overwrites it.
    renderer.SetAlphaArg(1, 1, alphaArg1Stage1);
    renderer.SetStageConstColor(0, constColor0);
}

// Alpha values multiply: 0.5 in the companion and 0.8 from stage 0 give 0.4. Restore does not
// cover stage 1's enable flag and texture, so the caller has to reset those itself.
void SetUpAlphaCompanion(IRenderer& renderer, const std::shared_ptr<cTexture>& alphaTexture)
{
    renderer.EnableStage(1, true);
    renderer.SetTexture(1, alphaTexture);
    renderer.SetAlphaArg(1, 0, STAGEARG_TEXTURE);
    renderer.SetAlphaArg(1, 1, STAGEARG_CURRENT);
    renderer.SetAlphaOp(1, STAGEOP_MODULATE);
    renderer.SetColorArg(1, 0, STAGEARG_CURRENT);
    renderer.SetColorOp(1, STAGEOP_SELECT_ARG1);
}
} // namespace Tovra

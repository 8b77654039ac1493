#pragma once
// The hardware renderer that is made: the base renderer plus the fixed-function texture stages (their
// operations, arguments, constant colours and coordinate sets), lighting, and the commit that sends every
// changed cached state to the device before a draw.

#include "newrenderer/Source/LowLevel/OpenGL/cD3D9BaseRenderer.h"

namespace Tovra
{
class cD3D9Renderer : public cD3D9BaseRenderer
{
public:
    cD3D9Renderer() = default;
    ~cD3D9Renderer() override;

    bool Init(const OsWinData& window, int32_t width, int32_t height) override;
    bool Finalize() override;
    void FreeD3DData(bool keepSurvivors) override;
    std::shared_ptr<cVertexDef> GetVertexDef(uint32_t vertexType) override;
    // Desktop composition never hides the window's contents here, so no window image is kept.
    bool CaptureWindowImage(int32_t, int32_t) override { return false; }
    bool PaintWindowImage() override { return false; }
    int32_t GetRendererType() override { return LOWLEVEL_RENDERER_DIRECT3D9; }
    void ResetStageStates() override;
    void ForceStageStates() override;
    void CommitRenderStates() override;

    virtual void DoEnableLightening(bool enable);
    virtual void DoSetTexCoordsIndex(int32_t stage, uint8_t index);
    virtual void DoEnableStage(int32_t stage, bool enable);
    virtual void DoSetColorOp(int32_t stage, int32_t operation);
    virtual void DoSetAlphaOp(int32_t stage, int32_t operation);
    virtual void DoSetColorArg(int32_t stage, int32_t number, int32_t argument);
    virtual void DoSetAlphaArg(int32_t stage, int32_t number, int32_t argument);
    virtual void DoSetStageConstColor(int32_t stage, const color& value);

private:
    struct SStageMirror
    {
        uint8_t texCoordsIndex = 0;
        int32_t colorOp = STAGEOP_MODULATE;
        int32_t alphaOp = STAGEOP_MODULATE;
        int32_t colorArgs[2] = {STAGEARG_TEXTURE, STAGEARG_CURRENT};
        int32_t alphaArgs[2] = {STAGEARG_TEXTURE, STAGEARG_CURRENT};
        color constColor = {0.0f, 0.0f, 0.0f, 0.0f};
        uint32_t constColorARGB = 0;
    };

    // The stage and render states of the commit: every cached state that differs from the mirror is sent.
    void CommitStates();
    void SendColorOp(int32_t stage);
    void SendAlphaOp(int32_t stage);

    SStageMirror m_StageMirror[kMaxTextureStages];
    bool m_MirrorLighting = false;
};
} // namespace Tovra

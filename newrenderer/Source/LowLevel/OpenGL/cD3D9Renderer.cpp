/*
 * Brings the device's fixed-function texture stages, lighting and render states into line with
 * what callers have set. CommitRenderStates compares the cached record with a mirror of what the
 * device was last told, and for each difference calls a Do method, which updates the mirror as it
 * sends. The Do methods also mark the mirror dirty, so one called outside a commit makes the next
 * commit compare everything again. ResetStageStates puts the mirror at a fresh device's values,
 * and ForceStageStates sends the stages again without comparing.
 */
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Renderer.h"

#include <algorithm>
#include <cstring>

#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
using namespace D3D9;

namespace
{
// Stage operations 6 and 7 (and 5 for alpha) have no device counterpart and are never sent.
constexpr uint32_t kNotSent = 0;
// Indexed by the cached operation number, so the order of the entries is the mapping: number 5
// gives D3DTOP_BLENDTEXTUREALPHA, and 6 lies past the end.
constexpr uint32_t kColorOpTable[] = {D3DTOP_MODULATE,   D3DTOP_ADD,        D3DTOP_SUBTRACT,
                                      D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_BLENDTEXTUREALPHA};
// One entry shorter than the colour table: number 5, texture-alpha blending, exists for colour
// alone.
constexpr uint32_t kAlphaOpTable[] = {D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT, D3DTOP_SELECTARG1,
                                      D3DTOP_SELECTARG2};
// Numbers 4 to 7 repeat D3DTA_TEXTURE, the same value the argument setters pass as their fallback.
constexpr uint32_t kArgumentTable[] = {D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_CONSTANT, D3DTA_DIFFUSE,
                                       D3DTA_TEXTURE, D3DTA_TEXTURE, D3DTA_TEXTURE,  D3DTA_TEXTURE};

bool IsStage(int32_t stage)
{
    return stage >= 0 && stage < kMaxTextureStages;
}

// The stage constant is packed without masking each channel first.
uint32_t PackUnmasked(const color& value)
{
    // Each channel is scaled and truncated: 0.5 gives 127 and 1.0 gives 255. Out-of-range channels
    // spill into their neighbours: a blue of 2.0 gives 510, or 0x1FE, whose ninth bit lands in
    // green, and a blue of -1.0 gives 0xFFFFFF01, which fills alpha, red and green.
    const auto scaled = [](float channel)
    {
        // A NaN is the one value unequal to itself; it becomes 0, because converting it to an
        // integer is undefined. The clamp keeps the other values within what int32_t can hold.
        const float clamped = channel == channel ? std::clamp(channel * 255.0f, -65535.0f, 65535.0f) : 0.0f;
        return static_cast<uint32_t>(static_cast<int32_t>(clamped));
    };
    return (scaled(value.a) << 24) | (scaled(value.r) << 16) | (scaled(value.g) << 8) | scaled(value.b);
}
} // namespace

cD3D9Renderer::~cD3D9Renderer()
{
    // A virtual call made in a destructor runs this class's version, even when the object was of a
    // derived class.
    Finalize();
}

bool cD3D9Renderer::Init(const OsWinData& window, int32_t width, int32_t height)
{
    if (!cD3D9BaseRenderer::Init(window, width, height))
        return false;
    // Needs the device that the base has just made. It goes to the device and the mirror, not to
    // the cached record, so the first commit turns lighting on if the record asks for it.
    DoEnableLightening(false);
    return true;
}

bool cD3D9Renderer::Finalize()
{
    return cD3D9BaseRenderer::Finalize();
}

void cD3D9Renderer::FreeD3DData(bool keepSurvivors)
{
    cD3D9BaseRenderer::FreeD3DData(keepSurvivors);
}

std::shared_ptr<cVertexDef> cD3D9Renderer::GetVertexDef(uint32_t vertexType)
{
    return cD3D9BaseRenderer::GetVertexDef(vertexType);
}

// Takes the operation from the mirror, so callers must store it there first, and must have checked
// the stage. An operation without a device counterpart leaves the device's current one in place.
void cD3D9Renderer::SendColorOp(int32_t stage)
{
    const uint32_t operation = TranslateByTable(kColorOpTable, m_StageMirror[stage].colorOp, kNotSent);
    if (operation != kNotSent)
        TV_CHECK_DX(m_Device.SetTextureStageState(stage, STAGE_COLOROP, operation));
}

void cD3D9Renderer::SendAlphaOp(int32_t stage)
{
    const uint32_t operation = TranslateByTable(kAlphaOpTable, m_StageMirror[stage].alphaOp, kNotSent);
    if (operation != kNotSent)
        TV_CHECK_DX(m_Device.SetTextureStageState(stage, STAGE_ALPHAOP, operation));
}

void cD3D9Renderer::DoEnableLightening(bool enable)
{
    m_MirrorLighting = enable;
    // Inside a commit this mark is cleared again at the end. Outside one, it makes the next commit
    // compare the whole record and send the cached value back if it differs from what was set
    // here.
    m_MirrorDirty = true;
    TV_CHECK_DX(m_Device.SetRenderState(RS_LIGHTING, enable ? 1u : 0u));
}

void cD3D9Renderer::DoSetTexCoordsIndex(int32_t stage, uint8_t index)
{
    if (!IsStage(stage))
        return;
    m_StageMirror[stage].texCoordsIndex = index;
    m_MirrorDirty = true;
    TV_CHECK_DX(m_Device.SetTextureStageState(stage, STAGE_TEXCOORDINDEX, index));
}

// The device has no separate on switch for a stage: it is off while its operations are
// D3DTOP_DISABLE. Turning it off therefore overwrites both operations, and turning it on sends
// them again from the mirror, which kept them.
void cD3D9Renderer::DoEnableStage(int32_t stage, bool enable)
{
    if (!IsStage(stage))
        return;
    m_MirrorStages[stage].enabled = enable;
    m_MirrorDirty = true;
    if (enable)
    {
        SendColorOp(stage);
        SendAlphaOp(stage);
        return;
    }
    TV_CHECK_DX(m_Device.SetTextureStageState(stage, STAGE_COLOROP, D3DTOP_DISABLE));
    TV_CHECK_DX(m_Device.SetTextureStageState(stage, STAGE_ALPHAOP, D3DTOP_DISABLE));
}

void cD3D9Renderer::DoSetColorOp(int32_t stage, int32_t operation)
{
    if (!IsStage(stage))
        return;
    m_StageMirror[stage].colorOp = operation;
    m_MirrorDirty = true;
    // On a stage that is off the operation is only remembered, since sending it would replace
    // D3DTOP_DISABLE and switch the stage on. DoEnableStage sends it later.
    if (m_MirrorStages[stage].enabled)
        SendColorOp(stage);
}

void cD3D9Renderer::DoSetAlphaOp(int32_t stage, int32_t operation)
{
    if (!IsStage(stage))
        return;
    m_StageMirror[stage].alphaOp = operation;
    m_MirrorDirty = true;
    if (m_MirrorStages[stage].enabled)
        SendAlphaOp(stage);
}

void cD3D9Renderer::DoSetColorArg(int32_t stage, int32_t number, int32_t argument)
{
    // The mirror holds two arguments for colour and two for alpha, so number must be 0 or 1; it
    // selects the device's first or second argument.
    if (!IsStage(stage) || number < 0 || number > 1)
        return;
    m_StageMirror[stage].colorArgs[number] = argument;
    m_MirrorDirty = true;
    // Sent even while the stage is off: unlike an operation, an argument does not switch a stage
    // on.
    TV_CHECK_DX(m_Device.SetTextureStageState(stage, number == 0 ? STAGE_COLORARG1 : STAGE_COLORARG2,
                                              TranslateByTable(kArgumentTable, argument, D3DTA_TEXTURE)));
}

void cD3D9Renderer::DoSetAlphaArg(int32_t stage, int32_t number, int32_t argument)
{
    if (!IsStage(stage) || number < 0 || number > 1)
        return;
    m_StageMirror[stage].alphaArgs[number] = argument;
    m_MirrorDirty = true;
    TV_CHECK_DX(m_Device.SetTextureStageState(stage, number == 0 ? STAGE_ALPHAARG1 : STAGE_ALPHAARG2,
                                              TranslateByTable(kArgumentTable, argument, D3DTA_TEXTURE)));
}

void cD3D9Renderer::DoSetStageConstColor(int32_t stage, const color& value)
{
    if (!IsStage(stage))
        return;
    m_StageMirror[stage].constColor = value;
    // Both forms are kept: the commit compares the floats, while the device receives the packed
    // value.
    m_StageMirror[stage].constColorARGB = PackUnmasked(value);
    m_MirrorDirty = true;
    TV_CHECK_DX(m_Device.SetTextureStageState(stage, STAGE_CONSTANT, m_StageMirror[stage].constColorARGB));
}

void cD3D9Renderer::ResetStageStates()
{
    // The device may offer more or fewer stages than the mirror has room for; the smaller count
    // keeps both the calls and the array indexes in range.
    const int32_t stages = std::min(m_StageCount, kMaxTextureStages);
    for (int32_t stage = 0; stage < stages; ++stage)
    {
        DoSetTexCoordsIndex(stage, 0);
        DoSetStageConstColor(stage, {1.0f, 1.0f, 1.0f, 1.0f});
        DoSetColorOp(stage, STAGEOP_MODULATE);
        DoSetAlphaOp(stage, STAGEOP_MODULATE);
        DoSetColorArg(stage, 0, STAGEARG_TEXTURE);
        DoSetColorArg(stage, 1, STAGEARG_CURRENT);
        DoSetAlphaArg(stage, 0, STAGEARG_TEXTURE);
        DoSetAlphaArg(stage, 1, STAGEARG_CURRENT);
    }
    DoEnableLightening(true);

    // From here the filters, wraps and the states below the enabling loop are written to the
    // mirror without a device call. They must match what the device really holds, since a commit
    // skips a cached value equal to the mirror.
    for (SMirrorStage& stage : m_MirrorStages)
    {
        stage.minFilter = FILTER_LINEAR;
        stage.magFilter = FILTER_LINEAR;
        stage.wrapU = WRAP_REPEAT;
        stage.wrapV = WRAP_REPEAT;
    }
    // The mirror says stage 0 is on and the rest off; the device is told the same, so that stage 0 runs
    // texture × current for colour and alpha rather than a fresh device's texture-only alpha.
    for (int32_t stage = 0; stage < stages; ++stage)
        DoEnableStage(stage, stage == 0);
    m_MirrorSrcBlend = BLEND_ONE;
    m_MirrorDstBlend = BLEND_ZERO;
    m_MirrorBlendOp = BLENDOP_ADD;
    m_MirrorFillMode = DRAW_SOLID;
    m_MirrorCullMode = CULL_CCW;
    m_MirrorAlphaFunc = CMP_ALWAYS;
    m_MirrorAlphaRef = 0.0f;
    m_MirrorAlphaBlend = false;
    m_MirrorAlphaTest = false;
    m_MirrorZEnable = true;
    m_MirrorZWrite = true;
    m_MirrorBlendColor = {0.0f, 0.0f, 0.0f, 0.0f};
    m_MirrorAmbientColor = {0.0f, 0.0f, 0.0f, 0.0f};
    m_MirrorBlendColorARGB = 0;
    m_MirrorAmbientColorARGB = 0xFFFFFFFFu;
    // The mirror now holds a fresh device's states, which the cached record may not: the next commit compares
    // everything.
    m_MirrorDirty = true;
    m_HalfPixelOffset = false;
    // With identity in the mirror, the next commit sends just those cached matrices that are not
    // identity.
    m_MirrorProjection = matrix4::Identity();
    m_MirrorWorld = matrix4::Identity();
    m_MirrorView = matrix4::Identity();
}

// Sends the stage values from the mirror, so that the device gets back what it last had; only the
// enabled flags and lighting come from the cached record. Cached changes still waiting differ from
// the mirror and go out with the next commit.
void cD3D9Renderer::ForceStageStates()
{
    if (!m_DeviceCreated)
        return;
    const int32_t stages = std::min(m_StageCount, kMaxTextureStages);
    for (int32_t stage = 0; stage < stages; ++stage)
    {
        const SStageMirror& mirror = m_StageMirror[stage];
        // Comes first because the operation setters below reach the device only for a stage the
        // mirror says is on.
        DoEnableStage(stage, m_Stages[stage].enabled);
        DoSetTexCoordsIndex(stage, mirror.texCoordsIndex);
        DoSetStageConstColor(stage, mirror.constColor);
        DoSetAlphaOp(stage, mirror.alphaOp);
        DoSetColorOp(stage, mirror.colorOp);
        DoSetColorArg(stage, 0, mirror.colorArgs[0]);
        DoSetColorArg(stage, 1, mirror.colorArgs[1]);
        DoSetAlphaArg(stage, 0, mirror.alphaArgs[0]);
        DoSetAlphaArg(stage, 1, mirror.alphaArgs[1]);
    }
    DoEnableLightening(m_Lighting);
    ForceRenderState();
}

void cD3D9Renderer::CommitRenderStates()
{
    // The override goes through the ordinary setters, so it must come before the dirty test below.
    // With an amount of 0.25 the factors weigh the drawn colour by 0.75 and the target's by 0.25.
    // The values remain in the cached record after the commit.
    if (m_ColorOverride)
    {
        const float amount = m_OverrideAmount;
        EnableLightening(true);
        SetAmbientColor({0.0f, 0.0f, 0.0f, 1.0f});
        SetBlendColor({amount, amount, amount, amount});
        SetSrcBlend(BLEND_INV_BLEND_COLOR);
        SetDstBlend(BLEND_BLEND_COLOR);
    }
    if (!m_StatesDirty && !m_TransformsDirty && !m_MirrorDirty)
        return;
    // A draw that only moves, as each sprite of a scene does, compares its transforms alone: the rest of
    // the record changes only through a setter that marks it, or through the mirror outside a commit.
    if (m_StatesDirty || m_MirrorDirty)
        CommitStates();
    // Compared by their bytes, inline: where that and the comparison of floats disagree (a zero's sign, a
    // NaN) the device ends up with the same numbers either way.
    const auto differs = [](const matrix4& a, const matrix4& b)
    { return std::memcmp(a.m, b.m, sizeof(a.m)) != 0; };
    if (differs(m_Projection, m_MirrorProjection))
        DoSetProjTransform(m_Projection);
    if (differs(m_View, m_MirrorView))
        DoSetViewTransform(m_View);
    if (differs(m_World, m_MirrorWorld))
        DoSetWorldTransform(m_World);
    // Cleared last, because the Do methods called above mark the mirror dirty themselves; clearing
    // earlier would make every following commit compare the full record.
    m_StatesDirty = false;
    m_TransformsDirty = false;
    m_MirrorDirty = false;
}

void cD3D9Renderer::CommitStates()
{
    const int32_t stages = std::min(m_StageCount, kMaxTextureStages);
    for (int32_t stage = 0; stage < stages; ++stage)
    {
        // A stage's state is spread over three records: the cached wish, this class's mirror of
        // operations, arguments, constant and coordinate set, and the base's mirror of enabling,
        // texture, wraps and filters.
        const SStageState& cached = m_Stages[stage];
        SStageMirror& mirror = m_StageMirror[stage];
        SMirrorStage& bound = m_MirrorStages[stage];
        // Enabling goes before the operations. A stage switched on together with a new operation
        // first gets the mirror's old one and then, further down, the new one; in the reverse
        // order the new one would only be remembered until enabling.
        if (cached.enabled != bound.enabled)
            DoEnableStage(stage, cached.enabled);
        for (int32_t number = 0; number < 2; ++number)
            if (cached.colorArgs[number] != mirror.colorArgs[number])
                DoSetColorArg(stage, number, cached.colorArgs[number]);
        for (int32_t number = 0; number < 2; ++number)
            if (cached.alphaArgs[number] != mirror.alphaArgs[number])
                DoSetAlphaArg(stage, number, cached.alphaArgs[number]);
        if (cached.constColor != mirror.constColor)
            DoSetStageConstColor(stage, cached.constColor);
        if (cached.colorOp != mirror.colorOp)
            DoSetColorOp(stage, cached.colorOp);
        if (cached.alphaOp != mirror.alphaOp)
            DoSetAlphaOp(stage, cached.alphaOp);
        // The record does not own the texture. Once the texture is destroyed the lock gives null,
        // which differs from a bound address and so unbinds it.
        const std::shared_ptr<cTexture> texture = cached.texture.lock();
        if (texture.get() != static_cast<cTexture*>(bound.texture))
            DoSetTexture(stage, texture);
        if (cached.wrapU != bound.wrapU)
            DoSetTextureWrapU(stage, cached.wrapU);
        if (cached.wrapV != bound.wrapV)
            DoSetTextureWrapV(stage, cached.wrapV);
        if (cached.texCoordsIndex != mirror.texCoordsIndex)
            DoSetTexCoordsIndex(stage, cached.texCoordsIndex);
        if (cached.minFilter != bound.minFilter)
            DoSetMinFilter(stage, cached.minFilter);
        if (cached.magFilter != bound.magFilter)
            DoSetMagFilter(stage, cached.magFilter);
    }

    if (m_DrawMode != m_MirrorFillMode)
        DoSetDrawMode(m_DrawMode);
    if (m_CullMode != m_MirrorCullMode)
        DoSetCullMode(m_CullMode);
    if (m_AlphaCmpFunc != m_MirrorAlphaFunc)
        DoSetAlphaCmpFunc(m_AlphaCmpFunc);
    if (m_AlphaRef != m_MirrorAlphaRef)
        DoSetAlphaRefVal(m_AlphaRef);
    if (m_AlphaTest != m_MirrorAlphaTest)
        DoEnableAlphaTest(m_AlphaTest);
    if (m_ClearColor != m_MirrorClearColor)
        DoSetClearColor(m_ClearColor);
    if (m_BlendColor != m_MirrorBlendColor)
        DoSetBlendColor(m_BlendColor);
    if (m_AmbientColor != m_MirrorAmbientColor)
        DoSetAmbientColor(m_AmbientColor);
    if (m_SrcBlend != m_MirrorSrcBlend)
        DoSetSrcBlend(m_SrcBlend);
    if (m_DstBlend != m_MirrorDstBlend)
        DoSetDstBlend(m_DstBlend);
    if (m_BlendOp != m_MirrorBlendOp)
        DoSetBlendOp(m_BlendOp);
    if (m_Lighting != m_MirrorLighting)
        DoEnableLightening(m_Lighting);
    if (m_ZBuffer != m_MirrorZEnable)
        DoEnableZBuffer(m_ZBuffer);
    if (m_ZWrite != m_MirrorZWrite)
        DoEnableZWrite(m_ZWrite);
    if (m_AlphaBlend != m_MirrorAlphaBlend)
        DoEnableAlphaBlend(m_AlphaBlend);
    // Held weakly as well: a destroyed buffer compares as null, and two nulls are equal, so
    // nothing is sent.
    const std::shared_ptr<cVertexBuffer> vertices = m_VertexBuffer.lock();
    if (vertices != m_MirrorVertexBuffer.lock())
        DoSetVertexBuffer(vertices);
    const std::shared_ptr<cIndexBuffer> indices = m_IndexBuffer.lock();
    if (indices != m_MirrorIndexBuffer.lock())
        DoSetIndexBuffer(indices);
    // Widened to 64 bits so that the mirror's unsigned numbers compare by value even with a
    // negative cached one. A change in one of the four numbers sends the whole viewport, which the
    // device takes as a unit.
    if (static_cast<int64_t>(m_MirrorViewport.X) != m_Viewport[0] ||
        static_cast<int64_t>(m_MirrorViewport.Y) != m_Viewport[1] ||
        static_cast<int64_t>(m_MirrorViewport.Width) != m_Viewport[2] ||
        static_cast<int64_t>(m_MirrorViewport.Height) != m_Viewport[3])
        DoSetViewport(static_cast<uint32_t>(m_Viewport[0]), static_cast<uint32_t>(m_Viewport[1]),
                      static_cast<uint32_t>(m_Viewport[2]), static_cast<uint32_t>(m_Viewport[3]));
}
} // namespace Tovra

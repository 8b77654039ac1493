/*
 * Holds the state and the bookkeeping that renderer back ends share. Setters store render states
 * and mark them dirty, and CountDrawBatch uses those marks and a captured copy of the state to
 * tell whether a draw joins the open batch. LoadNamedTexture ties together the cache of weak
 * references, the stack that owns released textures, the picture batch and the back end's file
 * loading, while ReceivePicture completes the deferred ones. Outside the destructor, the resource
 * list and the cache are changed under Lock, which is taken again by nested calls and so must be
 * recursive.
 */
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// Not an owner: MakeCurrent sets it, and the renderer it names takes it back in Finalize or in its
// destructor.
std::atomic<cRendererCommon*> s_CurrentRenderer{nullptr};

// 33554432 bytes, or 32 MB.
constexpr uint32_t kDefaultTextureStackBudget = 0x2000000;
constexpr const char* kLogTexturesFunction = "cRendererCommon::LogTextures";

const std::string& EmptyHookText()
{
    static const std::string empty;
    return empty;
}

// Live counts never wrap below zero, even if a back end counts a resource out twice.
void SubtractSaturating(uint32_t& value, uint32_t amount)
{
    value = value > amount ? value - amount : 0;
}
} // namespace

// The exact total is kept in 64 bits and the statistics word shows it capped. With 5 GB counted
// the word stands at UINT32_MAX; after 2 GB are subtracted it shows 3 GB exactly, which a capped
// word alone could not recover.
void cRendererCommon::SByteTotal::Add(uint32_t& word, uint64_t bytes)
{
    m_Bytes += bytes;
    word = static_cast<uint32_t>(std::min<uint64_t>(m_Bytes, UINT32_MAX));
}

// Never below zero, even if a back end counts a resource out twice.
void cRendererCommon::SByteTotal::Subtract(uint32_t& word, uint64_t bytes)
{
    m_Bytes = m_Bytes > bytes ? m_Bytes - bytes : 0;
    word = static_cast<uint32_t>(std::min<uint64_t>(m_Bytes, UINT32_MAX));
}

void cRendererCommon::SByteTotal::Clear(uint32_t& word)
{
    m_Bytes = 0;
    word = 0;
}

cRendererCommon::cRendererCommon()
{
    m_Stages[0].enabled = true;
    m_Statistics.words[STAT_TEXTURE_STACK_BUDGET] = kDefaultTextureStackBudget;
}

cRendererCommon::~cRendererCommon()
{
    // Resources dying below must not reach a renderer that is half destroyed.
    cRendererCommon* self = this;
    // Clears the pointer only if it still names this renderer, so another one made current
    // meanwhile stays. On a mismatch the exchange writes the value it found into its first
    // argument, hence the local copy of `this`.
    s_CurrentRenderer.compare_exchange_strong(self, nullptr);
    m_PictureBatch.Drop();
    ClearTextureStack();
    m_VertexDefs.clear();
    m_TextureCache.clear();
    m_Resources.clear();
    m_MainRenderTarget.reset();
    m_CurrentRenderTarget.reset();
}

cRendererCommon* cRendererCommon::GetCurrent()
{
    return s_CurrentRenderer.load();
}

void cRendererCommon::MakeCurrent()
{
    s_CurrentRenderer.store(this);
}

bool cRendererCommon::Finalize()
{
    // The batch goes before the stack: dropping it may release the last reference to a texture,
    // which can then land on the stack that the next line empties.
    m_PictureBatch.Drop();
    ClearTextureStack();
    Lock();

    if (std::shared_ptr<cRenderTarget> target = std::move(m_MainRenderTarget))
        target->Release();
    // SetRenderTarget often makes the main target the current one as well. Release is then called
    // a second time on the same object and must allow that.
    if (std::shared_ptr<cRenderTarget> target = std::move(m_CurrentRenderTarget))
        target->Release();

    // Taken out of the list first: a resource that dies here finds no entry to forget, and one whose turn
    // has not come yet is expired by then and skipped.
    std::vector<SListedResource> entries;
    entries.swap(m_Resources);
    m_EmptyResourceEntries = 0;
    for (const SListedResource& entry : entries)
    {
        // The locked reference keeps the resource alive while its Release runs, even if that lets
        // go of other references to it.
        if (std::shared_ptr<IRendererRes> resource = entry.m_Resource.lock())
            resource->Release();
    }

    // Swapped out first, so that code reached while the definitions are destroyed finds
    // m_VertexDefs empty and not half cleared.
    std::map<uint32_t, std::shared_ptr<cVertexDef>> definitions;
    definitions.swap(m_VertexDefs);
    definitions.clear();
    m_TextureCache.clear();
    m_CallbackValue = 0;
    m_Callback.reset();
    cRendererCommon* self = this;
    // Given up after the resources are gone, so those released above could still find this
    // renderer through GetCurrent.
    s_CurrentRenderer.compare_exchange_strong(self, nullptr);
    Unlock();
    return true;
}

void cRendererCommon::SetRendererCallback(int32_t value, const std::weak_ptr<IRendererCallback>& callback)
{
    m_CallbackValue = value;
    m_Callback = callback;
}

bool cRendererCommon::EnableColorOverride(bool enable)
{
    if (!m_ColorOverrideSupported)
        return false;
    // Setting the present value again returns here, so a repeated switch-off does not reset the
    // states listed below a second time.
    if (m_ColorOverride == enable)
        return m_ColorOverride;
    const bool previous = m_ColorOverride;
    m_ColorOverride = enable;
    MarkStatesDirty();
    if (!enable)
    {
        // The override mode borrows these states; switching it off puts the standard ones back.
        m_ClearColor = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Lighting = false;
        m_AmbientColor = {1.0f, 1.0f, 1.0f, 1.0f};
        m_BlendColor = {0.0f, 0.0f, 0.0f, 0.0f};
        m_SrcBlend = BLEND_SRC_ALPHA;
        m_DstBlend = BLEND_INV_SRC_ALPHA;
    }
    return previous;
}

int32_t cRendererCommon::SetTextureWrapU(int32_t stage, int32_t wrap)
{
    // A stage that IsValidStage refuses is left alone and gets a fixed answer: 0 here,
    // FILTER_LINEAR from the filter setters, STAGEOP_ADD from the operation setters. The matching
    // getters answer a refused stage with the same values.
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].wrapU, wrap) : 0;
}

int32_t cRendererCommon::SetTextureWrapV(int32_t stage, int32_t wrap)
{
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].wrapV, wrap) : 0;
}

int32_t cRendererCommon::SetMinFilter(int32_t stage, int32_t filter)
{
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].minFilter, filter) : FILTER_LINEAR;
}

int32_t cRendererCommon::SetMagFilter(int32_t stage, int32_t filter)
{
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].magFilter, filter) : FILTER_LINEAR;
}

int32_t cRendererCommon::SetColorArg(int32_t stage, int32_t number, int32_t argument)
{
    // `number` indexes the pair of arguments that VisitStageValues reads, so anything but 0 and 1
    // is refused before the array is touched.
    if (!IsValidStage(stage) || number < 0 || number > 1)
        return STAGEARG_CONSTANT;
    return SetStageState(stage, m_Stages[stage].colorArgs[number], argument);
}

int32_t cRendererCommon::SetAlphaArg(int32_t stage, int32_t number, int32_t argument)
{
    if (!IsValidStage(stage) || number < 0 || number > 1)
        return STAGEARG_CONSTANT;
    return SetStageState(stage, m_Stages[stage].alphaArgs[number], argument);
}

color cRendererCommon::SetStageConstColor(int32_t stage, const color& value)
{
    if (!IsValidStage(stage))
        return {1.0f, 1.0f, 1.0f, 1.0f};
    return SetStageState(stage, m_Stages[stage].constColor, value);
}

bool cRendererCommon::EnableStage(int32_t stage, bool enable)
{
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].enabled, enable) : false;
}

int32_t cRendererCommon::SetColorOp(int32_t stage, int32_t operation)
{
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].colorOp, operation) : STAGEOP_ADD;
}

int32_t cRendererCommon::SetAlphaOp(int32_t stage, int32_t operation)
{
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].alphaOp, operation) : STAGEOP_ADD;
}

uint8_t cRendererCommon::SetTexCoordsIndex(int32_t stage, uint8_t index)
{
    return IsValidStage(stage) ? SetStageState(stage, m_Stages[stage].texCoordsIndex, index) : uint8_t{0};
}

matrix4 cRendererCommon::SetTransform(matrix4& state, const matrix4& value)
{
    // An equal matrix leaves m_TransformsDirty as it was. The captured batch state holds no
    // transform, so a new matrix is not a difference that MatchesDrawBatchState would see.
    if (state == value)
        return state;
    const matrix4 previous = state;
    state = value;
    m_TransformsDirty = true;
    return previous;
}

std::shared_ptr<cTexture> cRendererCommon::SetTexture(int32_t stage, const std::shared_ptr<cTexture>& texture)
{
    if (!IsValidStage(stage))
        return nullptr;
    // A picture read ahead is uploaded when it is first drawn, if nothing asked for it before.
    if (texture && texture->IsDecodePending())
        FinishPendingTexture(*texture);
    // The texture the stage has already (every sprite of a picture sets it again, and none on the second
    // stage) is recognised without taking a reference.
    if (LiveStageTexture(stage) == texture.get())
        return texture;
    // Locked before the record is overwritten; it is null when the old texture has died, since the
    // stage itself keeps nothing alive.
    std::shared_ptr<cTexture> previous = m_Stages[stage].texture.lock();
    MarkStatesDirty();
    // The weak reference and the bare address describe the same texture and must be written
    // together: one tells whether it lives, the other allows a comparison without a reference.
    m_Stages[stage].texture = texture;
    m_Stages[stage].textureAddress = texture.get();
    return previous;
}

bool cRendererCommon::SetDrawBatching(bool on)
{
    const bool previous = m_DrawBatching;
    m_DrawBatching = on;
    // Ends the open batch, so the first draw after a switch is counted as a new one.
    m_DrawBatchOpen = false;
    return previous;
}

namespace
{
// The values a stage is batched under, in the order the batch state keeps them. Filled in place: a copy
// through a temporary array is a checked memory copy per stage in the sanitised builds.
template <typename TStage, typename TVisit>
void VisitStageValues(const TStage& source, TVisit&& visit)
{
    // Capturing and comparing both go through this function, so a value added here is seen by
    // both. The first argument is the index into the captured `values`, which needs room for it.
    visit(0, source.enabled ? 1 : 0);
    visit(1, source.colorOp);
    visit(2, source.alphaOp);
    visit(3, source.colorArgs[0]);
    visit(4, source.colorArgs[1]);
    visit(5, source.alphaArgs[0]);
    visit(6, source.alphaArgs[1]);
    visit(7, source.wrapU);
    visit(8, source.wrapV);
    // Two filters share one slot, which stays unambiguous while the magnifying filter is below 16:
    // 2 and 1 give 33, 1 and 2 give 18.
    visit(9, source.minFilter * 16 + source.magFilter);
    visit(10, static_cast<int32_t>(source.texCoordsIndex));
}
} // namespace

const cVertexDef* cRendererCommon::LiveVertexDef() const
{
    // The bare address may be followed only while the weak reference is alive. With no buffer set
    // the reference counts as expired too, so the answer is null in both cases.
    if (m_VertexBuffer.expired())
        return nullptr;
    return m_VertexBufferAddress->GetVertexDef().get();
}

// The values besides the stages, in the order the batch state keeps them.
#define TV_DRAW_BATCH_VALUES(primitiveType)                                                                  \
    {                                                                                                        \
        m_SrcBlend, m_DstBlend, m_BlendOp, m_DrawMode, m_CullMode, m_AlphaBlend ? 1 : 0,                     \
            m_AlphaTest ? 1 : 0, m_AlphaCmpFunc, m_ZBuffer ? 1 : 0, m_ZWrite ? 1 : 0, m_Lighting ? 1 : 0,    \
            m_ColorOverride ? 1 : 0, m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3],             \
            (primitiveType) == 2 ? 2 : 1                                                                     \
    }

void cRendererCommon::CaptureDrawBatchState(int32_t primitiveType)
{
    SDrawBatchState& state = m_DrawBatchState;
    for (int32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        SDrawBatchState::SStage& out = state.stages[stage];
        // Written at every capture, before the test of the change bit, because the live texture
        // can also change by dying, which no setter reports.
        out.texture = LiveStageTexture(stage);
        // A stage no setter changed since the last capture holds what was captured.
        if ((m_DrawBatchStagesChanged & (1u << stage)) == 0)
            continue;
        const SStageState& source = m_Stages[stage];
        VisitStageValues(source, [&out](int32_t at, int32_t value) { out.values[at] = value; });
        out.constColor = source.constColor;
    }
    // The capture now equals the stages, so their bits start again from zero. Bit 0 stands for
    // stage 0, bit 1 for stage 1.
    m_DrawBatchStagesChanged = 0;
    // Seventeen values, with the primitive kind last at index 16. CountDrawBatch reads that slot
    // through kPrimitiveKindValue, so a value added to the macro must not shift it unnoticed.
    const int32_t values[] = TV_DRAW_BATCH_VALUES(primitiveType);
    static_assert(std::size(values) <= sizeof(SDrawBatchState::values) / sizeof(int32_t));
    for (size_t at = 0; at < std::size(values); ++at)
        state.values[at] = values[at];
    state.alphaRef = m_AlphaRef;
    state.blendColor = m_BlendColor;
    state.ambientColor = m_AmbientColor;
    state.target = m_CurrentRenderTarget.get();
    state.vertexDef = LiveVertexDef();
}

bool cRendererCommon::MatchesDrawBatchState(int32_t primitiveType) const
{
    const SDrawBatchState& state = m_DrawBatchState;
    // The texture first: it is what differs between most draws.
    for (int32_t stage = 0; stage < kMaxTextureStages; ++stage)
        if (state.stages[stage].texture != LiveStageTexture(stage))
            return false;
    const int32_t values[] = TV_DRAW_BATCH_VALUES(primitiveType);
    for (size_t at = 0; at < std::size(values); ++at)
        if (state.values[at] != values[at])
            return false;
    if (!(state.alphaRef == m_AlphaRef) || !(state.blendColor == m_BlendColor) ||
        !(state.ambientColor == m_AmbientColor) || state.target != m_CurrentRenderTarget.get())
        return false;
    // Stages without a change bit still equal the capture and are skipped. The visitor can't stop
    // early, so `same` collects the result over all the values of a stage.
    for (int32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        if ((m_DrawBatchStagesChanged & (1u << stage)) == 0)
            continue;
        const SStageState& source = m_Stages[stage];
        const SDrawBatchState::SStage& captured = state.stages[stage];
        bool same = captured.constColor == source.constColor;
        VisitStageValues(source,
                         [&](int32_t at, int32_t value) { same = same && captured.values[at] == value; });
        if (!same)
            return false;
    }
    return state.vertexDef == LiveVertexDef();
}
#undef TV_DRAW_BATCH_VALUES

// Covers the one change that sets no flag: a captured texture or vertex buffer that has died
// since. A stage captured without a texture has nothing that could expire. The quick path in
// CountDrawBatch depends on this test, as it compares no pointers.
bool cRendererCommon::HasCapturedResourceExpired() const
{
    for (int32_t stage = 0; stage < kMaxTextureStages; ++stage)
        if (m_DrawBatchState.stages[stage].texture && m_Stages[stage].texture.expired())
            return true;
    return m_DrawBatchState.vertexDef && m_VertexBuffer.expired();
}

void cRendererCommon::CountDrawBatch(int32_t primitiveType, uint32_t vertexCount)
{
    // An empty draw is not counted and does not end the open batch.
    if (vertexCount == 0)
        return;
    // With batching off, or for a draw above the limit, the draw counts as a batch of its own and
    // also closes the open one, so a small draw after it starts anew.
    if (!m_DrawBatching || vertexCount > kMaxBatchedDrawVertices)
    {
        ++m_DrawBatchCount;
        m_DrawBatchOpen = false;
        return;
    }
    const bool roomLeft = m_DrawBatchVertices + vertexCount <= kMaxBatchVertices;
    const int32_t primitiveKind = primitiveType == 2 ? 2 : 1;
    // The quick path: no state was marked as changed, so comparing the primitive kind and checking
    // for dead resources is enough. Primitive type 2 is one kind, and all other types share kind
    // 1.
    if (m_DrawBatchOpen && roomLeft && !m_DrawBatchStateChanged &&
        m_DrawBatchState.values[kPrimitiveKindValue] == primitiveKind && !HasCapturedResourceExpired())
    {
        m_DrawBatchVertices += vertexCount;
        return;
    }
    // Something was marked, but the values may be back where they were, as when a state is set and
    // then restored. If they match the capture the batch goes on, and clearing the marks lets the
    // next draw take the quick path.
    if (m_DrawBatchOpen && roomLeft && MatchesDrawBatchState(primitiveType))
    {
        m_DrawBatchStateChanged = false;
        m_DrawBatchStagesChanged = 0;
        m_DrawBatchVertices += vertexCount;
        return;
    }
    // A new batch starts. With batching on and room left, three equal draws of 4 vertices make one
    // batch of 12; a fourth with another texture raises the count to 2 and starts again at 4
    // vertices.
    CaptureDrawBatchState(primitiveType);
    m_DrawBatchStateChanged = false;
    ++m_DrawBatchCount;
    m_DrawBatchOpen = true;
    m_DrawBatchVertices = vertexCount;
}

std::shared_ptr<cRenderTarget> cRendererCommon::SetRenderTarget(const std::shared_ptr<cRenderTarget>& target)
{
    // A scene in progress keeps drawing into the main target.
    std::shared_ptr<cRenderTarget> previous = m_CurrentRenderTarget;
    // Null selects the main target, and so does any target while a scene is in progress; the
    // caller learns of neither, as the return value is the previous target.
    m_CurrentRenderTarget = (!target || m_InScene) ? m_MainRenderTarget : target;
    if (m_CurrentRenderTarget != previous)
        InvalidateDrawBatchState();
    return previous;
}

void cRendererCommon::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // No comparison is made, so the same rectangle marks the states dirty again. It does not split
    // a draw batch, since MatchesDrawBatchState compares the four values themselves.
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    MarkStatesDirty();
}

void cRendererCommon::GetViewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    x = m_Viewport[0];
    y = m_Viewport[1];
    width = m_Viewport[2];
    height = m_Viewport[3];
}

void cRendererCommon::SetTextureStackBudget(uint32_t bytes)
{
    const uint32_t current = m_Statistics.words[STAT_TEXTURE_STACK_BUDGET];
    if (bytes <= current)
        TrimTextureStack(current - bytes);
    m_Statistics.words[STAT_TEXTURE_STACK_BUDGET] = bytes;
}

float cRendererCommon::SetOverrideAmount(float amount)
{
    const float previous = m_OverrideAmount;
    m_OverrideAmount = amount;
    return previous;
}

const std::string& cRendererCommon::GetHookTextA(const std::string&)
{
    return EmptyHookText();
}

const std::string& cRendererCommon::GetHookTextB()
{
    return EmptyHookText();
}

std::shared_ptr<IRendererHookObject>
cRendererCommon::SetHookObject(const std::shared_ptr<IRendererHookObject>& object)
{
    std::shared_ptr<IRendererHookObject> previous = m_HookObject.lock();
    m_HookObject = object;
    return previous;
}

void cRendererCommon::SetHookState(const std::shared_ptr<IRendererHookObject>& state)
{
    // The states are marked only for a different object. The renderer holds it weakly, so whoever
    // sets it must keep it alive.
    if (m_HookState.lock() != state)
        MarkStatesDirty();
    m_HookState = state;
}

std::shared_ptr<IRendererHookObject>
cRendererCommon::CombineHookObjects(std::shared_ptr<IRendererHookObject> first,
                                    std::shared_ptr<IRendererHookObject> second)
{
    // Nothing is combined here. Both references were taken by value and are let go before the
    // return.
    first.reset();
    second.reset();
    return nullptr;
}

std::shared_ptr<cShaderVarsSet> cRendererCommon::CreateShaderVarsSet()
{
    // Both back ends are fixed-function; no drawable asks for a set.
    return nullptr;
}

bool cRendererCommon::IsStageEnabled(int32_t stage)
{
    return IsValidStage(stage) ? m_Stages[stage].enabled : false;
}

int32_t cRendererCommon::GetTextureWrapU(int32_t stage)
{
    return IsValidStage(stage) ? m_Stages[stage].wrapU : 0;
}

int32_t cRendererCommon::GetTextureWrapV(int32_t stage)
{
    return IsValidStage(stage) ? m_Stages[stage].wrapV : 0;
}

int32_t cRendererCommon::GetColorOp(int32_t stage)
{
    return IsValidStage(stage) ? m_Stages[stage].colorOp : STAGEOP_ADD;
}

int32_t cRendererCommon::GetAlphaOp(int32_t stage)
{
    return IsValidStage(stage) ? m_Stages[stage].alphaOp : STAGEOP_ADD;
}

uint8_t cRendererCommon::GetTexCoordsIndex(int32_t stage)
{
    return IsValidStage(stage) ? m_Stages[stage].texCoordsIndex : uint8_t{0};
}

const color& cRendererCommon::GetStageConstColor(int32_t stage)
{
    // The result is a reference, so the answer for a refused stage has to outlive the call.
    static const color white = {1.0f, 1.0f, 1.0f, 1.0f};
    return IsValidStage(stage) ? m_Stages[stage].constColor : white;
}

int32_t cRendererCommon::GetColorArg(int32_t stage, int32_t number)
{
    if (!IsValidStage(stage) || number < 0 || number > 1)
        return STAGEARG_CONSTANT;
    return m_Stages[stage].colorArgs[number];
}

int32_t cRendererCommon::GetAlphaArg(int32_t stage, int32_t number)
{
    if (!IsValidStage(stage) || number < 0 || number > 1)
        return STAGEARG_CONSTANT;
    return m_Stages[stage].alphaArgs[number];
}

cTexture* cRendererCommon::GetStageTexture(int32_t stage)
{
    if (stage < 0 || stage >= kMaxTextureStages)
        return nullptr;
    return LiveStageTexture(stage);
}

bool cRendererCommon::SetVertexBuffer(const std::shared_ptr<cVertexBuffer>& buffer)
{
    // The buffer already set, as every sprite of a pool sets it again, is recognised by its owner without
    // taking a reference; a record whose buffer died equals no buffer but null.
    const bool same = buffer ? !m_VertexBuffer.owner_before(buffer) && !buffer.owner_before(m_VertexBuffer) &&
                                   !m_VertexBuffer.expired()
                             : m_VertexBuffer.expired();
    if (!same)
    {
        // As with the stage textures, the weak reference and the address change together, because
        // LiveVertexDef tests the one and follows the other.
        MarkStatesDirty();
        m_VertexBuffer = buffer;
        m_VertexBufferAddress = buffer.get();
    }
    return true;
}

bool cRendererCommon::SetIndexBuffer(const std::shared_ptr<cIndexBuffer>& buffer)
{
    // The index buffer is not among the values captured for a draw batch, so after this mark
    // MatchesDrawBatchState can still find the state equal and let the batch continue.
    if (m_IndexBuffer.lock() != buffer)
    {
        MarkStatesDirty();
        m_IndexBuffer = buffer;
    }
    return true;
}

std::shared_ptr<cTexture> cRendererCommon::CreateTexture(int32_t width, int32_t height, const void* pixels,
                                                         uint32_t flags)
{
    return CreateTexture(width, height, pixels, TEXTURE_ARGB32, flags);
}

void cRendererCommon::FreeUnusedResources()
{
    Lock();
    CompactResources();
    std::erase_if(m_TextureCache, [](const auto& entry) { return entry.second.expired(); });
    // The sweep above removed the dead entries that ForgetTexture counts towards its next sweep.
    m_CacheReleases = 0;
    Unlock();
}

size_t cRendererCommon::GetResourceCount() const
{
    return static_cast<size_t>(std::count_if(m_Resources.begin(), m_Resources.end(),
                                             [](const SListedResource& entry)
                                             { return !entry.m_Resource.expired(); }));
}

void cRendererCommon::CompactResources()
{
    // Removing entries keeps the order of the rest, which the binary search in ForgetResource
    // needs. Emptied entries count as expired and go too, hence the reset of their number.
    std::erase_if(m_Resources, [](const SListedResource& entry) { return entry.m_Resource.expired(); });
    m_EmptyResourceEntries = 0;
}

void cRendererCommon::AddResource(const std::shared_ptr<IRendererRes>& resource)
{
    // Shared by every renderer of the process: a ticket never matches an entry of another resource, in
    // whichever renderer is current when its resource goes.
    static std::atomic<uint64_t> s_LastTicket{0};
    if (!resource)
        return;
    // Under the renderer's lock whoever calls: the OpenGL back end makes buffers and targets on its own, and
    // the list must stay ordered by ticket for the halving (a ticket drawn by one thread and appended after
    // another thread's later one would never be found).
    Lock();
    // Tickets start at 1, so 0 can mean "not listed" in ForgetResource. Relaxed order is enough
    // for unique numbers; the order within this list comes from the lock.
    resource->m_ListTicket = s_LastTicket.fetch_add(1, std::memory_order_relaxed) + 1;
    m_Resources.push_back({resource->m_ListTicket, resource});
    Unlock();
}

void cRendererCommon::ForgetResource(uint64_t ticket)
{
    if (ticket == 0)
        return;
    Lock();
    const auto entry = std::lower_bound(m_Resources.begin(), m_Resources.end(), ticket,
                                        [](const SListedResource& listed, uint64_t wanted)
                                        { return listed.m_Ticket < wanted; });
    // The entry is emptied only when its resource is really dead. A ticket from another renderer's
    // list finds a different number here, or the end of the list, and changes nothing.
    if (entry != m_Resources.end() && entry->m_Ticket == ticket && entry->m_Resource.expired())
    {
        // The ticket stays, so that the list stays ordered by it for the halving.
        entry->m_Resource.reset();
        // Compacting walks the whole list, so it waits until more than half of the entries are
        // empty: past the fixed minimum, a list of 1000 is compacted at the 501st.
        if (++m_EmptyResourceEntries > kCompactAfterEmptyEntries &&
            2 * m_EmptyResourceEntries > m_Resources.size())
            CompactResources();
    }
    Unlock();
}

// Counts a release against the size of the cache without dividing: with 100 entries, 50 releases
// give 100, which is not more than 100, and the 51st starts the sweep. The texture's entry in the
// resource list is then forgotten under the same lock.
void cRendererCommon::ForgetTexture(uint64_t ticket)
{
    Lock();
    // An expired entry finds nothing, as a missing one does: the entries go together, once the releases
    // since the last sweep are half as many as the entries.
    if (2 * ++m_CacheReleases > m_TextureCache.size())
    {
        std::erase_if(m_TextureCache, [](const auto& entry) { return entry.second.expired(); });
        m_CacheReleases = 0;
    }
    ForgetResource(ticket);
    Unlock();
}

void cRendererCommon::AddToTextureCache(const std::shared_ptr<cTexture>& texture)
{
    if (!texture)
        return;
    Lock();
    // A texture already cached under this name is replaced. The cache holds weak references, so
    // this neither keeps the new one alive nor releases the old one.
    m_TextureCache[texture->GetName()] = texture;
    Unlock();
}

std::string cRendererCommon::MakeDynamicResourceName()
{
    // A counter at 7 gives "##DYN##RES##0007". Four digits are a minimum, so numbers from 10000 on
    // just make the name longer.
    return StringFormatNew("%s%04d", "##DYN##RES##", static_cast<int32_t>(m_DynamicNameCounter++));
}

void cRendererCommon::SetDefaultView()
{
    matrix4 view;
    // From 4 units along z towards the origin: the origin lands at view depth 4, and the view's x
    // axis points along world -x.
    MakeLookAt(view, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    SetViewTransform(view);
}

void cRendererCommon::SetDefaultTransforms(int32_t width, int32_t height)
{
    // The field of view is given in the builder's unit, radians: 45, not a quarter turn.
    matrix4 projection;
    // Half of 45 radians is 22.5, with a sine near -0.487 and a cosine near -0.873, so the
    // vertical scale is about 1.79. A height of 0 would divide by zero; the projection then stays
    // as it was, while view and world are still set.
    if (height != 0 &&
        MakePerspectiveFov(projection, 45.0f, static_cast<float>(width) / static_cast<float>(height), 0.001f,
                           1000.0f))
        SetProjTransform(projection);
    SetDefaultView();
    SetWorldTransform(matrix4::Identity());
}

bool cRendererCommon::IsRenderTextureNameFree(const std::string& name)
{
    // An empty name is not looked up and counts as free. So does a name whose texture has died, as
    // FindTexture returns null for it.
    return name.empty() || !FindTexture(name);
}

bool cRendererCommon::IsTextureSizeAllowed(int64_t width, int64_t height)
{
    // The sizes arrive in 64 bits, so a huge request is compared before anything narrows it.
    // Whatever the device reports, a side above 65535 is refused.
    const int64_t maximum = std::min<int64_t>(GetMaxTextureSize(), 0xFFFF);
    return width >= 1 && height >= 1 && width <= maximum && height <= maximum;
}

void cRendererCommon::RoundTextureSize(uint32_t& width, uint32_t& height)
{
    // One unsuitable side is enough to send both through NextPowerOfTwo: at 300 by 256 the 256
    // goes through it as well.
    if (IsNPOTSupported() || (IsPowerOfTwo(width) && IsPowerOfTwo(height)))
        return;
    width = NextPowerOfTwo(width);
    height = NextPowerOfTwo(height);
}

int32_t cRendererCommon::CheckDynamicTexture(int32_t width, int32_t height, int32_t format)
{
    // A size below 1 is refused silently and an unknown format with a message; both give -1. No
    // upper limit is tested here, that is left to IsTextureSizeAllowed.
    if (width < 1 || height < 1)
        return -1;
    const int32_t made = DynamicTextureFormat(format);
    if (made < 0)
        TV_LOG_ERROR(3, "Unsupported format for dynamic d3d texture");
    return made;
}

uint64_t cRendererCommon::DynamicTextureBytes(uint32_t width, uint32_t roundedHeight, int32_t format)
{
    // The first factor is widened so that the whole product is computed in 64 bits: 40000 by 40000
    // at 4 bytes is 6400000000, more than 32 bits hold.
    return uint64_t{roundedHeight} * width * (format == TEXTURE_A8 ? 1u : 4u);
}

int32_t cRendererCommon::DynamicTextureFormat(int32_t requested)
{
    // Request 11 is not made as such: it becomes TEXTURE_ARGB32, or is refused on a fixed-function
    // renderer.
    if (requested == 11)
        return IsFixedFunction() ? -1 : TEXTURE_ARGB32;
    return requested == TEXTURE_ARGB32 || requested == TEXTURE_A8 ? requested : -1;
}

void cRendererCommon::AddLiveObject(int32_t type, int32_t delta)
{
    switch (type)
    {
    case RENDERER_RES_TEXTURE:
        m_LiveTextures += delta;
        break;
    case RENDERER_RES_VERTEX_BUFFER:
        m_LiveVertexBuffers += delta;
        break;
    case RENDERER_RES_INDEX_BUFFER:
        m_LiveIndexBuffers += delta;
        break;
    // Windows and render textures share one counter, so GetLiveObjects gives the same sum for
    // either type.
    case RENDERER_RES_RENDER_WINDOW:
    case RENDERER_RES_RENDER_TEXTURE:
        m_LiveRenderTargets += delta;
        break;
    default:
        break;
    }
}

int32_t cRendererCommon::GetLiveObjects(int32_t type) const
{
    switch (type)
    {
    case RENDERER_RES_TEXTURE:
        return m_LiveTextures;
    case RENDERER_RES_VERTEX_BUFFER:
        return m_LiveVertexBuffers;
    case RENDERER_RES_INDEX_BUFFER:
        return m_LiveIndexBuffers;
    case RENDERER_RES_RENDER_WINDOW:
    case RENDERER_RES_RENDER_TEXTURE:
        return m_LiveRenderTargets;
    default:
        return 0;
    }
}

void cRendererCommon::CountVertexBuffer(uint32_t bytes, bool remove)
{
    uint32_t* words = m_Statistics.words;
    if (remove)
    {
        // The caller must pass the size it passed when the buffer was added, otherwise the byte
        // total drifts.
        SubtractSaturating(words[STAT_VERTEX_BUFFERS_LIVE_COUNT], 1);
        m_LiveVertexBufferBytes.Subtract(words[STAT_VERTEX_BUFFERS_LIVE_BYTES], bytes);
        return;
    }
    words[STAT_VERTEX_BUFFERS_LIVE_COUNT] += 1;
    m_LiveVertexBufferBytes.Add(words[STAT_VERTEX_BUFFERS_LIVE_BYTES], bytes);
}

void cRendererCommon::CountIndexBuffer(uint32_t bytes, bool remove)
{
    uint32_t* words = m_Statistics.words;
    if (remove)
    {
        SubtractSaturating(words[STAT_INDEX_BUFFERS_LIVE_COUNT], 1);
        m_LiveIndexBufferBytes.Subtract(words[STAT_INDEX_BUFFERS_LIVE_BYTES], bytes);
        return;
    }
    words[STAT_INDEX_BUFFERS_LIVE_COUNT] += 1;
    m_LiveIndexBufferBytes.Add(words[STAT_INDEX_BUFFERS_LIVE_BYTES], bytes);
}

void cRendererCommon::EndFrameStatistics()
{
    ++m_FrameCount;
    // Copied before the reset below, so the finished frame stays readable. Only the per-frame
    // words and the manager word are zeroed; live counts, stack figures and the budget are running
    // values and carry over.
    m_LastFrameStatistics = m_Statistics;
    uint32_t* words = m_Statistics.words;
    words[STAT_RESOURCE_MANAGER_VALID] = 0;
    words[STAT_TEXTURES_FRAME_COUNT] = 0;
    words[STAT_TEXTURES_FRAME_BYTES] = 0;
    words[STAT_VERTEX_BUFFERS_FRAME_COUNT] = 0;
    words[STAT_VERTEX_BUFFERS_FRAME_BYTES] = 0;
    words[STAT_INDEX_BUFFERS_FRAME_COUNT] = 0;
    words[STAT_INDEX_BUFFERS_FRAME_BYTES] = 0;
}

// ---- Texture cache and stack

void cRendererCommon::CountTexture(cTexture* texture, bool remove)
{
    if (!texture)
        return;
    uint32_t* words = m_Statistics.words;
    if (remove)
    {
        SubtractSaturating(words[STAT_TEXTURES_LIVE_COUNT], 1);
        m_LiveTextureBytes.Subtract(words[STAT_TEXTURES_LIVE_BYTES], texture->GetMemorySize());
        return;
    }
    words[STAT_TEXTURES_LIVE_COUNT] += 1;
    m_LiveTextureBytes.Add(words[STAT_TEXTURES_LIVE_BYTES], texture->GetMemorySize());
    // More live bytes leave less of the budget to released textures, so the oldest of those may
    // have to go now.
    TrimTextureStack(0);
}

std::shared_ptr<cTexture> cRendererCommon::LoadTexture(const std::string& fileName)
{
    // Does not defer, even while a batch is open: the caller gets a texture that is not waiting
    // for its pixels.
    return LoadNamedTexture(fileName, false);
}

std::shared_ptr<cTexture> cRendererCommon::LoadTextureInBatch(const std::string& fileName)
{
    return LoadNamedTexture(fileName, m_PictureBatch.IsOpen());
}

std::shared_ptr<cTexture> cRendererCommon::LoadOpenedTextureInBatch(const std::string& fileName,
                                                                    const std::shared_ptr<IStreamReader>& opened)
{
    return LoadNamedTexture(fileName, m_PictureBatch.IsOpen(), opened);
}

std::shared_ptr<cTexture> cRendererCommon::LoadNamedTexture(const std::string& fileName, bool mayDefer,
                                                            const std::shared_ptr<IStreamReader>& opened)
{
    // The name is looked for in order of cost: the cache, then the stack of released textures,
    // then, if the caller may wait, the picture batch, and last a full load of the file.
    if (std::shared_ptr<cTexture> cached = FindTexture(fileName))
    {
        // One still waiting for its pixels is finished for a caller that does not wait for a batch; one that
        // fails that way is gone from the cache, and the name is read again below.
        if (!cached->IsDecodePending() || mayDefer)
            return cached;
        FinishPendingTexture(*cached);
        // A failed picture was taken out of the cache by ReceivePicture, so finding the same
        // texture again means that it succeeded.
        if (FindTexture(fileName) == cached)
            return cached;
    }
    // A texture released while its name was still wanted comes back from the texture stack instead of
    // being read again.
    std::shared_ptr<cTexture> texture = TakeTexture(fileName);
    // A file the deferral refused was read from its start; the load reads it from its start again.
    if (!texture && mayDefer)
        texture = DeferTextureFile(fileName, opened);
    if (!texture)
        texture = LoadTextureFile(fileName, opened);
    if (!texture)
    {
        TV_RENDERER_LOG_WARNING("Can't load texture '%s'", fileName.c_str());
        return nullptr;
    }
    // From here a deferred texture is treated like a loaded one. It enters the cache before its
    // pixels arrive, so a second request for the name within the batch gets the same texture and
    // does not queue the file twice.
    texture->SetLoadedByName(true);
    Lock();
    AddToTextureCache(texture);
    // Needed for a texture from the stack too: TakeTexture gives it a new shared owner, so its
    // earlier list entry stays dead and it needs a new ticket.
    AddResource(texture);
    Unlock();
    return texture;
}

void cRendererCommon::QueueDeferredPicture(const std::shared_ptr<cTexture>& texture, SQueuedPicture picture)
{
    // SetTexture and LoadNamedTexture test this mark to finish the texture on demand;
    // ReceivePicture clears it.
    texture->m_DecodePending = true;
    // The batch holds the texture until its pixels are in: one let go meanwhile would otherwise go to the
    // texture stack without them.
    picture.m_Owner = texture;
    m_PictureBatch.Queue(std::move(picture));
}

void cRendererCommon::ClosePictureBatch()
{
    m_PictureBatch.Close([this](SQueuedPicture& picture) { ReceivePicture(picture); });
}

void cRendererCommon::ClosePictureBatchAhead()
{
    m_PictureBatch.CloseAhead([this](SQueuedPicture& picture) { ReceivePicture(picture); });
}

void cRendererCommon::FinishPendingTexture(cTexture& texture)
{
    // The batch finds the picture by the texture's address. If it holds none, the mark is cleared
    // here, or every later SetTexture would search the batch again.
    if (!m_PictureBatch.Complete(&texture, [this](SQueuedPicture& picture) { ReceivePicture(picture); }))
        texture.m_DecodePending = false;
}

void cRendererCommon::ReceivePicture(SQueuedPicture& picture)
{
    // Owners are queued as cTexture by QueueDeferredPicture, which makes the cast valid. The local
    // reference keeps the texture alive to the end of this method after the picture gives up its
    // own.
    const std::shared_ptr<cTexture> texture = std::static_pointer_cast<cTexture>(picture.m_Owner);
    picture.m_Owner.reset();
    if (!texture)
        return;
    texture->m_DecodePending = false;
    const bool uploaded = picture.m_Decoded && CompleteDeferredTexture(*texture, picture);
    std::vector<std::function<void()>> handlers;
    // Taken out before the result is known, so success discards the handlers and failure runs them
    // once. A handler may therefore add new ones without disturbing the loop below.
    handlers.swap(texture->m_DecodeFailureHandlers);
    if (uploaded)
        return;
    TV_RENDERER_LOG_WARNING("Can't load texture '%s'", picture.m_Name.c_str());
    // Asked for again, the name is read again, as a file that failed at once would be.
    Lock();
    // The name may have been given to another texture meanwhile, so the entry goes only if it
    // still refers to the one that failed.
    const auto entry = m_TextureCache.find(picture.m_Name);
    if (entry != m_TextureCache.end() && entry->second.lock() == texture)
        m_TextureCache.erase(entry);
    Unlock();
    texture->SetLoadedByName(false);
    // Run last and outside the lock taken here: a handler that asks for the name again no longer
    // finds the failed texture in the cache.
    for (const std::function<void()>& handler : handlers)
        handler();
}

std::shared_ptr<cTexture> cRendererCommon::FindTexture(const std::string& name)
{
    const auto entry = m_TextureCache.find(name);
    // Null stands both for an unknown name and for a texture that has died; dead entries are left
    // in place for the sweeps.
    if (entry == m_TextureCache.end())
        return nullptr;
    return entry->second.lock();
}

void cRendererCommon::TrimTextureStack(uint32_t extraBytes)
{
    uint32_t* words = m_Statistics.words;
    const uint64_t budget = words[STAT_TEXTURE_STACK_BUDGET];
    const uint64_t liveBytes = m_LiveTextureBytes.m_Bytes;
    const uint64_t stackedBytes = m_StackedTextureBytes.m_Bytes;
    // Live bytes include the stacked ones, so the difference is what textures in use take, and the
    // stack may fill the rest of the budget. With a budget of 32 MB, 40 MB live and 15 MB of them
    // stacked, 25 MB are in use and the stack is cut to 7 MB. If use alone reaches the budget, the
    // target is 0.
    const uint64_t nonStacked = liveBytes > stackedBytes ? liveBytes - stackedBytes : 0;
    const uint64_t target = uint64_t{extraBytes} + nonStacked < budget ? budget - nonStacked : 0;

    while (m_StackedTextureBytes.m_Bytes > target && m_StackOldest)
    {
        // Unlinked from the old end and taken out of the index before it is deleted, so that
        // neither keeps a dangling pointer.
        cTexture* oldest = m_StackOldest;
        m_StackOldest = oldest->m_StackNewer;
        if (m_StackOldest)
            m_StackOldest->m_StackOlder = nullptr;
        else
            m_StackNewest = nullptr;
        oldest->m_StackNewer = nullptr;

        const auto indexEntry = m_StackIndex.find(oldest->GetName());
        // Two stacked textures can share a name, and the index then points to the newer one. Its
        // entry must survive when the older one goes.
        if (indexEntry != m_StackIndex.end() && indexEntry->second == oldest)
            m_StackIndex.erase(indexEntry);
        m_StackedTextureBytes.Subtract(words[STAT_TEXTURE_STACK_BYTES], oldest->GetMemorySize());
        SubtractSaturating(words[STAT_TEXTURE_STACK_COUNT], 1);
        // The stack owns its textures through bare pointers, so this ends the object. The memory
        // size had to be read before.
        delete oldest;
    }
}

void cRendererCommon::PushTexture(cTexture* texture)
{
    if (!texture)
        return;
    // Trimmed before the texture is linked in, so a push can't throw out the texture it brings.
    TrimTextureStack(0);
    texture->m_StackOlder = m_StackNewest;
    texture->m_StackNewer = nullptr;
    if (m_StackNewest)
        m_StackNewest->m_StackNewer = texture;
    else
        m_StackOldest = texture;
    m_StackNewest = texture;
    // Takes the place of an older texture of the same name. That one stays in the list until it is
    // trimmed or cleared, but can't be taken by name any more.
    m_StackIndex[texture->GetName()] = texture;
    m_StackedTextureBytes.Add(m_Statistics.words[STAT_TEXTURE_STACK_BYTES], texture->GetMemorySize());
    m_Statistics.words[STAT_TEXTURE_STACK_COUNT] += 1;
}

std::shared_ptr<cTexture> cRendererCommon::TakeTexture(const std::string& name)
{
    const auto indexEntry = m_StackIndex.find(name);
    if (indexEntry == m_StackIndex.end())
        return nullptr;
    cTexture* texture = indexEntry->second;
    m_StackIndex.erase(indexEntry);

    // The texture may sit anywhere in the list. Where it has no older or newer neighbour, the
    // matching end of the list moves instead, and a single texture leaves both ends null.
    if (texture->m_StackOlder)
        texture->m_StackOlder->m_StackNewer = texture->m_StackNewer;
    else
        m_StackOldest = texture->m_StackNewer;
    if (texture->m_StackNewer)
        texture->m_StackNewer->m_StackOlder = texture->m_StackOlder;
    else
        m_StackNewest = texture->m_StackOlder;
    texture->m_StackNewer = nullptr;
    texture->m_StackOlder = nullptr;

    m_StackedTextureBytes.Subtract(m_Statistics.words[STAT_TEXTURE_STACK_BYTES], texture->GetMemorySize());
    SubtractSaturating(m_Statistics.words[STAT_TEXTURE_STACK_COUNT], 1);
    // Ownership passes from the stack to the caller. The release hook is the deleter, so the last
    // release runs the hook and not a plain delete.
    return std::shared_ptr<cTexture>(texture, STextureReleaseHook());
}

void cRendererCommon::ClearTextureStack()
{
    m_StackIndex.clear();
    cTexture* texture = m_StackOldest;
    // Both ends are cleared before the first texture goes, so code reached from Release or a
    // destructor sees an empty stack.
    m_StackOldest = nullptr;
    m_StackNewest = nullptr;
    while (texture)
    {
        // Read before the links are cleared and the texture is deleted, otherwise the walk would
        // lose the rest of the list.
        cTexture* newer = texture->m_StackNewer;
        texture->m_StackNewer = nullptr;
        texture->m_StackOlder = nullptr;
        texture->Release();
        delete texture;
        texture = newer;
    }
    // Set to zero directly, which resets the exact total and its statistics word together, as no
    // sizes were subtracted in the loop.
    m_StackedTextureBytes.Clear(m_Statistics.words[STAT_TEXTURE_STACK_BYTES]);
    m_Statistics.words[STAT_TEXTURE_STACK_COUNT] = 0;
}

void cRendererCommon::LogTextures()
{
// Each line's format is checked against its arguments where it is written.
#define TV_LOG_TEXTURES_LINE(...) LogInfo(__FILE__, __LINE__, kLogTexturesFunction, 1, __VA_ARGS__)
    auto logTexture = [&](cTexture* texture)
    {
        // Whole kilobytes, rounded down: 1536 bytes are shown as 1 KB.
        TV_LOG_TEXTURES_LINE("   Name : '%s' , Size : %dx%d , Mem = %d KB", texture->GetName().c_str(),
                             texture->GetWidth(), texture->GetHeight(),
                             static_cast<int32_t>(texture->GetMemorySize() / 1024));
    };

    Lock();
    // Strong references keep the textures alive while they are listed. The vectors are destroyed
    // after Unlock, so a texture whose last reference ends here is released with this lock given
    // back.
    std::vector<std::shared_ptr<cTexture>> byName;
    std::vector<std::shared_ptr<cTexture>> dynamic;
    for (const SListedResource& entry : m_Resources)
    {
        const std::shared_ptr<IRendererRes> resource = entry.m_Resource.lock();
        if (!resource || resource->GetType() != RENDERER_RES_TEXTURE)
            continue;
        std::shared_ptr<cTexture> texture = std::dynamic_pointer_cast<cTexture>(resource);
        if (!texture)
            continue;
        (texture->IsLoadedByName() ? byName : dynamic).push_back(std::move(texture));
    }

    uint64_t totalBytes = 0;
    TV_LOG_TEXTURES_LINE("Loaded textures :");
    for (const std::shared_ptr<cTexture>& texture : byName)
    {
        logTexture(texture.get());
        totalBytes += texture->GetMemorySize();
    }
    TV_LOG_TEXTURES_LINE("   loaded dynamic textures :");
    for (const std::shared_ptr<cTexture>& texture : dynamic)
    {
        logTexture(texture.get());
        totalBytes += texture->GetMemorySize();
    }
    // Bytes are summed first and rounded down once, so three textures of half a megabyte are shown
    // as 1 MB and not 0.
    TV_LOG_TEXTURES_LINE("Total %d MB for %d textures :", static_cast<int32_t>(totalBytes / 1048576),
                         static_cast<int32_t>(byName.size() + dynamic.size()));

    uint64_t stackedBytes = 0;
    int32_t stackedCount = 0;
    TV_LOG_TEXTURES_LINE("Textures on stack :");
    // Stacked textures have no shared owner, so the resource list above no longer yields them, and
    // they are counted apart. The walk goes from the oldest to the newest.
    for (cTexture* texture = m_StackOldest; texture; texture = texture->m_StackNewer)
    {
        logTexture(texture);
        stackedBytes += texture->GetMemorySize();
        ++stackedCount;
    }
    TV_LOG_TEXTURES_LINE("Total %d MB for %d textures :", static_cast<int32_t>(stackedBytes / 1048576), stackedCount);
    Unlock();
#undef TV_LOG_TEXTURES_LINE
}
} // namespace Tovra

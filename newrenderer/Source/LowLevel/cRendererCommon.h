#pragma once
// The shared implementation of the low-level renderer: the render-state cache with its dirty flags, the
// capability flags, the list of live resources, the texture cache and stack, and the frame statistics.
// Back ends derive from it and add the device work. Exactly one renderer is current in the process: a back
// end's Init publishes itself and Finalize clears it, and resource objects find their renderer through
// GetCurrent.

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/PictureBatch.h"

namespace Tovra
{
class IStreamReader;

class cRendererCommon : public IRenderer
{
public:
    cRendererCommon();
    ~cRendererCommon() override;
    cRendererCommon(const cRendererCommon&) = delete;
    cRendererCommon& operator=(const cRendererCommon&) = delete;

    // The current renderer, or null.
    static cRendererCommon* GetCurrent();

    bool Finalize() override;
    void SetRendererCallback(int32_t value, const std::weak_ptr<IRendererCallback>& callback) override;
    void SetAppFlag(bool flag) override { m_AppFlag = flag; }
    bool IsAdapterInvalid() override { return m_AdapterInvalid; }
    bool EnableAlphaBlend(bool enable) override { return SetState(m_AlphaBlend, enable); }
    bool EnableAlphaTest(bool enable) override { return SetState(m_AlphaTest, enable); }
    bool EnableZBuffer(bool enable) override { return SetState(m_ZBuffer, enable); }
    bool EnableZWrite(bool enable) override { return SetState(m_ZWrite, enable); }
    bool EnableLightening(bool enable) override { return SetState(m_Lighting, enable); }
    bool EnableColorOverride(bool enable) override;
    int32_t SetDrawMode(int32_t mode) override { return SetState(m_DrawMode, mode); }
    int32_t SetCullMode(int32_t mode) override { return SetState(m_CullMode, mode); }
    int32_t SetAlphaCmpFunc(int32_t function) override { return SetState(m_AlphaCmpFunc, function); }
    float SetAlphaRefVal(float value) override { return SetState(m_AlphaRef, value); }
    int32_t SetTextureWrapU(int32_t stage, int32_t wrap) override;
    int32_t SetTextureWrapV(int32_t stage, int32_t wrap) override;
    int32_t SetMinFilter(int32_t stage, int32_t filter) override;
    int32_t SetMagFilter(int32_t stage, int32_t filter) override;
    int32_t SetColorArg(int32_t stage, int32_t number, int32_t argument) override;
    int32_t SetAlphaArg(int32_t stage, int32_t number, int32_t argument) override;
    color SetStageConstColor(int32_t stage, const color& value) override;
    bool EnableStage(int32_t stage, bool enable) override;
    int32_t SetColorOp(int32_t stage, int32_t operation) override;
    int32_t SetAlphaOp(int32_t stage, int32_t operation) override;
    uint8_t SetTexCoordsIndex(int32_t stage, uint8_t index) override;
    matrix4 SetViewTransform(const matrix4& matrix) override { return SetTransform(m_View, matrix); }
    matrix4 SetProjTransform(const matrix4& matrix) override { return SetTransform(m_Projection, matrix); }
    matrix4 SetWorldTransform(const matrix4& matrix) override { return SetTransform(m_World, matrix); }
    color SetBlendColor(const color& value) override { return SetState(m_BlendColor, value); }
    color SetClearColor(const color& value) override { return SetState(m_ClearColor, value); }
    std::shared_ptr<cTexture> SetTexture(int32_t stage, const std::shared_ptr<cTexture>& texture) override;
    std::shared_ptr<cRenderTarget> SetRenderTarget(const std::shared_ptr<cRenderTarget>& target) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t SetSrcBlend(int32_t factor) override { return SetState(m_SrcBlend, factor); }
    int32_t SetDstBlend(int32_t factor) override { return SetState(m_DstBlend, factor); }
    int32_t SetBlendOp(int32_t operation) override { return SetState(m_BlendOp, operation); }
    void SetTextureStackBudget(uint32_t bytes) override;
    color SetAmbientColor(const color& value) override { return SetState(m_AmbientColor, value); }
    float SetOverrideAmount(float amount) override;
    const std::string& GetHookTextA(const std::string& text) override;
    std::shared_ptr<IRendererHookObject>
    SetHookObject(const std::shared_ptr<IRendererHookObject>& object) override;
    std::shared_ptr<cShaderVarsSet> CreateShaderVarsSet() override;
    const color& GetBlendColor() override { return m_BlendColor; }
    const color& GetAmbientColor() override { return m_AmbientColor; }
    const matrix4& GetViewTransform() override { return m_View; }
    const matrix4& GetProjTransform() override { return m_Projection; }
    const matrix4& GetWorldTransform() override { return m_World; }
    int32_t GetDrawMode() override { return m_DrawMode; }
    int32_t GetCullMode() override { return m_CullMode; }
    int32_t GetMaxTextureSize() override { return m_MaxTextureSize; }
    float GetAlphaRefVal() override { return m_AlphaRef; }
    void GetViewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    int32_t GetSrcBlend() override { return m_SrcBlend; }
    int32_t GetDstBlend() override { return m_DstBlend; }
    int32_t GetBlendOp() override { return m_BlendOp; }
    std::shared_ptr<cRenderTarget> GetMainRenderTarget() override { return m_MainRenderTarget; }
    std::shared_ptr<cRenderTarget> GetRenderTarget() override { return m_CurrentRenderTarget; }
    float GetOverrideAmount() override { return m_OverrideAmount; }
    bool GetVSync() override { return m_VSync; }
    bool IsFullScreen() override { return m_FullScreenFlag; }
    bool IsVertexColorSupported() override { return m_VertexColorSupported; }
    bool PrefersSmallBuffers() override { return false; }
    bool GetFlagC() override { return m_FlagC; }
    bool IsFixedFunction() override { return true; }
    const std::string& GetHookTextB() override;
    std::shared_ptr<IRendererHookObject> GetHookObject() override { return m_HookObject.lock(); }
    bool IsYFlipped() override { return false; }
    bool IsAlphaBlendEnabled() override { return m_AlphaBlend; }
    bool IsAlphaTestEnabled() override { return m_AlphaTest; }
    bool IsZBufferEnabled() override { return m_ZBuffer; }
    bool IsZWriteEnabled() override { return m_ZWrite; }
    bool IsColorOverrideEnabled() override { return m_ColorOverride; }
    bool IsStageEnabled(int32_t stage) override;
    bool GetAppFlag() override { return m_AppFlag; }
    int32_t GetAlphaCmpFunc() override { return m_AlphaCmpFunc; }
    int32_t GetTextureWrapU(int32_t stage) override;
    int32_t GetTextureWrapV(int32_t stage) override;
    int32_t GetColorOp(int32_t stage) override;
    int32_t GetAlphaOp(int32_t stage) override;
    uint8_t GetTexCoordsIndex(int32_t stage) override;
    const color& GetStageConstColor(int32_t stage) override;
    int32_t GetColorArg(int32_t stage, int32_t number) override;
    int32_t GetAlphaArg(int32_t stage, int32_t number) override;
    const color& GetClearColor() override { return m_ClearColor; }
    const SRendererStatistics& GetLastFrameStatistics() override { return m_LastFrameStatistics; }
    uint32_t GetTextureStackBudget() override { return m_Statistics.words[STAT_TEXTURE_STACK_BUDGET]; }
    int32_t GetLiveTextureCount() override { return m_LiveTextures; }
    bool IsNPOTSupported() override { return m_NPOTSupported; }
    void ClearTextureStack() override;
    bool SetVertexBuffer(const std::shared_ptr<cVertexBuffer>& buffer) override;
    bool SetIndexBuffer(const std::shared_ptr<cIndexBuffer>& buffer) override;
    std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels,
                                            uint32_t flags) override;
    using IRenderer::CreateTexture;
    // A texture by file name, as every back end loads one: the live texture of that name when the cache
    // holds one, else the one the texture stack kept under it, else a new one of the back end's kind read
    // from the file. A file that does not load gives null and the warning "Can't load texture '<name>'"
    // (after any message of the reader that refused it), and leaves nothing behind.
    std::shared_ptr<cTexture> LoadTexture(const std::string& fileName) final;
    void OpenPictureBatch() final { m_PictureBatch.Open(); }
    // Failures are told as LoadTexture tells them ("Can't load texture '<name>'"), each then to the holders'
    // failure handlers, in the order the pictures were read.
    void ClosePictureBatch() final;
    void ClosePictureBatchAhead() final;
    // A texture waiting for its pixels, given them now (decoded here if no thread has begun it).
    void FinishPendingTexture(cTexture& texture);
    std::shared_ptr<cTexture> LoadTextureInBatch(const std::string& fileName) final;
    // LoadTextureInBatch over the file's reader when the caller has opened the file already (an image reads
    // its picture's header as it is made): the texture's first read of the file takes it from its start
    // instead of looking the name up and opening the file again. A texture the cache or the texture stack
    // holds leaves it unread.
    std::shared_ptr<cTexture> LoadOpenedTextureInBatch(const std::string& fileName,
                                                       const std::shared_ptr<IStreamReader>& opened);
    std::shared_ptr<IRendererHookObject> CreateHookObject(int32_t) override { return nullptr; }
    bool CaptureWindowImage(int32_t, int32_t) override { return false; }
    bool PaintWindowImage() override { return false; }
    void LogTextures() override;
    bool ReloadHookObjects(int32_t, int32_t) override { return false; }
    void HookNotify() override {}
    void SetHookState(const std::shared_ptr<IRendererHookObject>& state) override;
    bool HasHardwareTnL() override { return m_HardwareTnL; }
    bool IsVSyncSupported() override { return m_VSyncSupported; }
    bool HasLowResCursor() override { return m_LowResCursor; }
    bool HasColorCursor() override { return m_ColorCursor; }
    bool GetFlagA() override { return m_FlagA; }
    bool GetFlagB() override { return m_FlagB; }
    std::shared_ptr<IRendererHookObject> CreateHookObjectA(int32_t, int32_t, int32_t) override
    {
        return nullptr;
    }
    std::shared_ptr<IRendererHookObject> CreateHookObjectB(int32_t, int32_t, int32_t) override
    {
        return nullptr;
    }
    std::shared_ptr<IRendererHookObject>
    CombineHookObjects(std::shared_ptr<IRendererHookObject> first,
                       std::shared_ptr<IRendererHookObject> second) override;
    cTexture* GetStageTexture(int32_t stage) override;
    void FreeUnusedResources() override;

    // Texture cache and stack.
    void CountTexture(cTexture* texture, bool remove);
    std::shared_ptr<cTexture> FindTexture(const std::string& name);
    std::shared_ptr<cTexture> TakeTexture(const std::string& name);
    std::shared_ptr<cTexture> LoadNamedTexture(const std::string& fileName, bool mayDefer,
                                               const std::shared_ptr<IStreamReader>& opened = nullptr);
    // A decoded (or failed) picture of the batch into its texture, on the device's thread.
    void ReceivePicture(SQueuedPicture& picture);
    void PushTexture(cTexture* texture);
    void TrimTextureStack(uint32_t extraBytes);

    // Statistics kept for the back ends.
    void CountVertexBuffer(uint32_t bytes, bool remove);
    void CountIndexBuffer(uint32_t bytes, bool remove);
    void EndFrameStatistics();
    const SRendererStatistics& GetStatistics() const { return m_Statistics; }
    uint32_t GetFrameCount() const { return m_FrameCount; }

    // "##DYN##RES##" and a running four-digit number.
    std::string MakeDynamicResourceName();
    void SetDefaultView();
    // The transforms every back end starts with: a 45-radian perspective for the window's aspect (kept as it
    // is for a window without height), the default view and no world transform.
    void SetDefaultTransforms(int32_t width, int32_t height);
    // A render texture takes a name no texture has (an empty name is made up later); a taken one is refused.
    bool IsRenderTextureNameFree(const std::string& name);
    // The format a texture made at run time gets for the one asked for: ARGB32 and A8 as asked, 11 (the
    // movies' preferred format) as ARGB32 where shaders read it; -1 (refused) for any other, and for 11 on a
    // fixed-function device.
    int32_t DynamicTextureFormat(int32_t requested);
    // A texture's sides: at least 1, at most the device's largest texture and what 16 bits hold.
    bool IsTextureSizeAllowed(int64_t width, int64_t height);
    // Stands for a device with another largest texture, so a test reaches the refusal of a picture larger
    // than it without a picture of more than the readers take.
    void SetMaxTextureSize(int32_t size) { m_MaxTextureSize = size; }
    // Without non-power-of-two support both sides go up to powers of two when either is not one.
    void RoundTextureSize(uint32_t& width, uint32_t& height);
    // The first steps of making a texture at run time, as both back ends make one: the sides at least 1 and
    // a format a dynamic texture may have (an error names another); the format to make, or -1.
    int32_t CheckDynamicTexture(int32_t width, int32_t height, int32_t format);
    // The bytes a dynamic texture counts for: its rounded height in rows of its asked width.
    static uint64_t DynamicTextureBytes(uint32_t width, uint32_t roundedHeight, int32_t format);

    // Live objects of each resource class, kept by their constructors and destructors.
    void AddLiveObject(int32_t type, int32_t delta);
    int32_t GetLiveObjects(int32_t type) const;

    // Draw batching: consecutive draws of at most kMaxBatchedDrawVertices vertices under the same states
    // (textures, stage and sampler states, blending, alpha test, viewport, target, vertex format and
    // primitive type; not the transforms) are one batch, up to kMaxBatchVertices vertices. The hardware back
    // end sends each batch as one draw call; every back end counts batches the same way. Off, every draw is
    // its own batch. Returns the previous setting.
    virtual bool SetDrawBatching(bool on);
    bool IsDrawBatching() const { return m_DrawBatching; }
    uint64_t GetDrawBatchCount() const { return m_DrawBatchCount; }
    static constexpr uint32_t kMaxBatchedDrawVertices = 4096;
    static constexpr uint32_t kMaxBatchVertices = 65536;

    int32_t GetStageCount() const { return m_StageCount; }
    bool IsStatesDirty() const { return m_StatesDirty; }
    bool IsTransformsDirty() const { return m_TransformsDirty; }
    void ClearDirtyFlags()
    {
        m_StatesDirty = false;
        m_TransformsDirty = false;
    }
    // The live resources listed.
    size_t GetResourceCount() const;
    // What the release hooks call as a resource leaves (before a texture goes to the stack, after any other
    // resource is destroyed): its entry is emptied at once, and the empty entries are dropped all together
    // once they are as many as the others, so a release costs the same whatever the number of resources and
    // the list keeps the order they were made in. A texture's cache entries are swept the same way.
    void ForgetResource(uint64_t ticket);
    void ForgetTexture(uint64_t ticket);

protected:
    // Counts a draw into the batches; primitiveType 2 is lines, anything else triangles.
    void CountDrawBatch(int32_t primitiveType, uint32_t vertexCount);
    // Clears, the end of a scene and target changes end the batch.
    void EndDrawBatch() { m_DrawBatchOpen = false; }

    void MakeCurrent();
    // A new texture of the back end's kind, named fileName and loaded from that file; null when it does not
    // load; opened, when given, is the file's reader, which the first read of the file takes instead of
    // opening it. LoadFileTexture serves both back ends.
    virtual std::shared_ptr<cTexture> LoadTextureFile(const std::string& fileName,
                                                      const std::shared_ptr<IStreamReader>& opened) = 0;
    // A back end whose decoding can wait for the batch: a texture of the file's size whose pixels are queued
    // in the batch, or null (the file is not one it defers, or its header is not sound) for LoadTextureFile
    // to load it, with its messages, at once.
    virtual std::shared_ptr<cTexture> DeferTextureFile(const std::string&, const std::shared_ptr<IStreamReader>&)
    {
        return nullptr;
    }
    // Uploads a deferred texture's decoded pixels; false when the device refuses them.
    virtual bool CompleteDeferredTexture(cTexture&, SQueuedPicture&) { return false; }
    // Queues a deferred texture's picture; the texture is marked pending.
    void QueueDeferredPicture(const std::shared_ptr<cTexture>& texture, SQueuedPicture picture);
    template <typename TTexture>
    static std::shared_ptr<cTexture> LoadFileTexture(const std::string& fileName,
                                                     const std::shared_ptr<IStreamReader>& opened)
    {
        std::shared_ptr<TTexture> texture = MakeRendererTexture<TTexture>();
        texture->SetName(fileName);
        if (!texture->Load(fileName, opened))
            return nullptr;
        return texture;
    }
    void AddResource(const std::shared_ptr<IRendererRes>& resource);
    // Enters a texture under its name; a live texture of the same name keeps its entry only while alive.
    void AddToTextureCache(const std::shared_ptr<cTexture>& texture);
    bool IsValidStage(int32_t stage) const { return stage >= 0 && stage < m_StageCount; }

    template <typename T>
    T SetState(T& state, const T& value)
    {
        if (state == value)
            return state;
        const T previous = state;
        state = value;
        MarkStatesDirty();
        return previous;
    }
    matrix4 SetTransform(matrix4& state, const matrix4& value);
    // Every change of a state a draw is batched under comes through here (or InvalidateDrawBatchState for
    // the target), so a draw under unchanged states joins its batch without reading the whole record.
    void MarkStatesDirty()
    {
        m_StatesDirty = true;
        m_DrawBatchStateChanged = true;
    }
    void InvalidateDrawBatchState() { m_DrawBatchStateChanged = true; }
    // A stage's state set as SetState sets it, the stage noted as changed for the batch state.
    template <typename T>
    T SetStageState(int32_t stage, T& state, const T& value)
    {
        if (!(state == value))
            m_DrawBatchStagesChanged |= 1u << stage;
        return SetState(state, value);
    }

    struct SStageState
    {
        int32_t minFilter = FILTER_LINEAR;
        int32_t magFilter = FILTER_LINEAR;
        uint8_t texCoordsIndex = 0;
        int32_t colorOp = STAGEOP_MODULATE;
        int32_t alphaOp = STAGEOP_MODULATE;
        std::weak_ptr<cTexture> texture;
        // What texture holds, readable without taking a reference: it stands for the texture while texture
        // has not expired.
        cTexture* textureAddress = nullptr;
        int32_t wrapU = WRAP_CLAMP;
        int32_t wrapV = WRAP_CLAMP;
        int32_t colorArgs[2] = {STAGEARG_TEXTURE, STAGEARG_CURRENT};
        int32_t alphaArgs[2] = {STAGEARG_TEXTURE, STAGEARG_CURRENT};
        color constColor = {1.0f, 1.0f, 1.0f, 1.0f};
        bool enabled = false;
    };

    // The render-state record.
    SStageState m_Stages[kMaxTextureStages];
    int32_t m_SrcBlend = BLEND_SRC_ALPHA;
    int32_t m_DstBlend = BLEND_INV_SRC_ALPHA;
    int32_t m_DrawMode = DRAW_SOLID;
    int32_t m_CullMode = CULL_NONE;
    int32_t m_BlendOp = BLENDOP_ADD;
    bool m_StatesDirty = true;
    bool m_TransformsDirty = true;
    bool m_AlphaBlend = true;
    bool m_AlphaTest = false;
    bool m_VSync = false;
    bool m_Lighting = false;
    bool m_ZBuffer = false;
    bool m_ZWrite = true;
    bool m_ColorOverride = false;
    color m_BlendColor = {0.0f, 0.0f, 0.0f, 0.0f};
    color m_ClearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    color m_AmbientColor = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_AlphaRef = 0.0f;
    float m_OverrideAmount = 0.9f;
    int32_t m_AlphaCmpFunc = CMP_ALWAYS;
    std::weak_ptr<cVertexBuffer> m_VertexBuffer;
    // What m_VertexBuffer holds, as textureAddress is for a stage's texture.
    cVertexBuffer* m_VertexBufferAddress = nullptr;
    std::weak_ptr<cIndexBuffer> m_IndexBuffer;
    std::weak_ptr<IRendererHookObject> m_HookState;
    std::weak_ptr<IRendererHookObject> m_HookObject;
    int32_t m_Viewport[4] = {0, 0, 0, 0};
    matrix4 m_Projection;
    matrix4 m_World;
    matrix4 m_View;

    // Capabilities and status.
    int32_t m_StageCount = 1;
    int32_t m_MaxTextureSize = 1024;
    int32_t m_MaxRenderTargets = 1;
    bool m_NPOTSupported = false;
    bool m_HardwareTnL = true;
    bool m_LowResCursor = false;
    bool m_ColorCursor = false;
    bool m_VSyncSupported = true;
    bool m_VertexColorSupported = true;
    bool m_ColorOverrideSupported = true;
    bool m_FullScreenFlag = false;
    bool m_InScene = false;
    bool m_AdapterInvalid = false;
    bool m_FlagA = false;
    bool m_FlagB = true;
    bool m_FlagC = false;
    bool m_AppFlag = false;

    uint32_t m_DynamicNameCounter = 0;
    uint32_t m_FrameCount = 0;
    std::shared_ptr<cRenderTarget> m_MainRenderTarget;
    std::shared_ptr<cRenderTarget> m_CurrentRenderTarget;
    // In the order made, each with its ticket (rising along the list): found by halving.
    struct SListedResource
    {
        uint64_t m_Ticket = 0;
        std::weak_ptr<IRendererRes> m_Resource;
    };
    // Drops the empty and expired entries, the order of the others kept.
    void CompactResources();
    // Below this many empty entries a list is not worth compacting.
    static constexpr size_t kCompactAfterEmptyEntries = 32;
    std::vector<SListedResource> m_Resources;
    size_t m_EmptyResourceEntries = 0;
    // Texture releases since the cache was last swept.
    size_t m_CacheReleases = 0;
    std::map<uint32_t, std::shared_ptr<cVertexDef>> m_VertexDefs;

    // Texture cache: live textures by name; the stack of released ones, oldest first.
    std::unordered_map<std::string, std::weak_ptr<cTexture>> m_TextureCache;
    cPictureBatch m_PictureBatch;
    std::unordered_map<std::string, cTexture*> m_StackIndex;
    cTexture* m_StackOldest = nullptr;
    cTexture* m_StackNewest = nullptr;

    int32_t m_LiveTextures = 0;
    int32_t m_LiveVertexBuffers = 0;
    int32_t m_LiveIndexBuffers = 0;
    int32_t m_LiveRenderTargets = 0;

    int32_t m_CallbackValue = 0;
    std::weak_ptr<IRendererCallback> m_Callback;

    // The live byte totals, exact; their statistics words show them capped at what 32 bits hold (adding to
    // the word alone wrapped past 4 GiB of textures, and a capped word could not be counted down again).
    struct SByteTotal
    {
        uint64_t m_Bytes = 0;
        void Add(uint32_t& word, uint64_t bytes);
        void Subtract(uint32_t& word, uint64_t bytes);
        void Clear(uint32_t& word);
    };
    SByteTotal m_LiveTextureBytes;
    SByteTotal m_StackedTextureBytes;
    SByteTotal m_LiveVertexBufferBytes;
    SByteTotal m_LiveIndexBufferBytes;

    SRendererStatistics m_Statistics;
    SRendererStatistics m_LastFrameStatistics;

private:
    // What a draw is batched under.
    struct SDrawBatchState
    {
        struct SStage
        {
            const cTexture* texture = nullptr;
            int32_t values[11] = {};
            color constColor;
        };
        SStage stages[kMaxTextureStages];
        int32_t values[20] = {};
        float alphaRef = 0.0f;
        color blendColor;
        color ambientColor;
        const cRenderTarget* target = nullptr;
        const cVertexDef* vertexDef = nullptr;
    };
    // Into m_DrawBatchState; the values of the stages no setter changed since the last capture stay.
    void CaptureDrawBatchState(int32_t primitiveType);
    // Whether a capture now would equal m_DrawBatchState, told at the first state that differs; the stages
    // no setter changed are not read.
    bool MatchesDrawBatchState(int32_t primitiveType) const;
    cTexture* LiveStageTexture(int32_t stage) const
    {
        return m_Stages[stage].texture.expired() ? nullptr : m_Stages[stage].textureAddress;
    }
    const cVertexDef* LiveVertexDef() const;
    // Where CaptureDrawBatchState puts the primitive kind (1 triangles, 2 lines) among the values.
    static constexpr int32_t kPrimitiveKindValue = 16;
    // A texture or vertex buffer of the captured state that died since reads as none now, which is a change
    // no setter saw.
    bool HasCapturedResourceExpired() const;

    bool m_DrawBatching = true;
    bool m_DrawBatchOpen = false;
    // Some state was set since m_DrawBatchState was captured (perhaps back to the same value).
    bool m_DrawBatchStateChanged = true;
    // The stages whose values a setter changed since the last capture, a bit each.
    uint32_t m_DrawBatchStagesChanged = (1u << kMaxTextureStages) - 1;
    uint32_t m_DrawBatchVertices = 0;
    uint64_t m_DrawBatchCount = 0;
    SDrawBatchState m_DrawBatchState;
};
} // namespace Tovra

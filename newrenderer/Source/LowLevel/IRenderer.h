#pragma once
// The low-level render system the renderer facade drives: device set-up and display modes, a cached copy
// of every render state, transform and texture-stage state, clearing, frames and draw calls, and the
// creation of every device resource. Setters only update the cache and mark it dirty; a back end sends
// the differences to its device before each draw. The operations are listed in the order of the
// interface's table; cRendererCommon implements all that need no device.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/LowLevel/IRendererRes.h"

namespace Tovra
{
class cShaderVarsSet;

// Renderer type codes of IRenderer::Create and GetRendererType.
enum ELowLevelRendererType : int32_t
{
    LOWLEVEL_RENDERER_NULL = -1,
    LOWLEVEL_RENDERER_DIRECT3D9 = 0,
    LOWLEVEL_RENDERER_OPENGL = 1,
    LOWLEVEL_RENDERER_DIRECT3D8 = 2,
    LOWLEVEL_RENDERER_DEFAULT = 3,
    LOWLEVEL_RENDERER_OPENGLSL = 5,
    LOWLEVEL_RENDERER_DIRECT3D10 = 6,
    LOWLEVEL_RENDERER_DIRECT3D11 = 7,
};

enum EBlendFactor : int32_t
{
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 2,
    BLEND_INV_SRC_COLOR = 3,
    BLEND_SRC_ALPHA = 4,
    BLEND_INV_SRC_ALPHA = 5,
    BLEND_DEST_ALPHA = 6,
    BLEND_INV_DEST_ALPHA = 7,
    BLEND_DEST_COLOR = 8,
    BLEND_INV_DEST_COLOR = 9,
    BLEND_BLEND_COLOR = 10,
    BLEND_INV_BLEND_COLOR = 11,
};

enum ECompareFunc : int32_t
{
    CMP_NEVER = 0,
    CMP_LESS = 1,
    CMP_EQUAL = 2,
    CMP_LESS_EQUAL = 3,
    CMP_GREATER = 4,
    CMP_NOT_EQUAL = 5,
    CMP_GREATER_EQUAL = 6,
    CMP_ALWAYS = 7,
};

enum EBlendOp : int32_t
{
    BLENDOP_ADD = 0,
    BLENDOP_SUBTRACT = 1,
    BLENDOP_REV_SUBTRACT = 2,
    BLENDOP_MIN = 3,
    BLENDOP_MAX = 4,
};

enum EDrawMode : int32_t
{
    DRAW_POINTS = 0,
    DRAW_WIREFRAME = 1,
    DRAW_SOLID = 2,
};

enum ECullMode : int32_t
{
    CULL_CW = 0,
    CULL_CCW = 1,
    CULL_NONE = 2,
};

enum ETextureWrap : int32_t
{
    WRAP_REPEAT = 0,
    WRAP_CLAMP = 1,
};

enum ETextureFilter : int32_t
{
    FILTER_POINT = 0,
    FILTER_POINT_ALT = 1,
    FILTER_LINEAR = 2,
};

// Texture-stage operations and arguments.
enum EStageOp : int32_t
{
    STAGEOP_MODULATE = 0,
    STAGEOP_ADD = 1,
    STAGEOP_SUBTRACT = 2,
    STAGEOP_SELECT_ARG1 = 3,
    STAGEOP_SELECT_ARG2 = 4,
    STAGEOP_BLEND_TEXTURE_ALPHA = 5,
};

enum EStageArg : int32_t
{
    STAGEARG_CURRENT = 0,
    STAGEARG_TEXTURE = 1,
    STAGEARG_CONSTANT = 2,
    STAGEARG_DIFFUSE = 3,
};

constexpr int32_t kMaxTextureStages = 8;

// Words of the statistics record.
enum ERendererStatistic : uint32_t
{
    STAT_RESOURCE_MANAGER_VALID = 0,
    STAT_TEXTURES_FRAME_COUNT = 1,
    STAT_TEXTURES_FRAME_BYTES = 2,
    STAT_TEXTURES_LIVE_COUNT = 3,
    STAT_TEXTURES_LIVE_BYTES = 4,
    STAT_VERTEX_BUFFERS_FRAME_COUNT = 5,
    STAT_VERTEX_BUFFERS_FRAME_BYTES = 6,
    STAT_VERTEX_BUFFERS_LIVE_COUNT = 7,
    STAT_VERTEX_BUFFERS_LIVE_BYTES = 8,
    STAT_INDEX_BUFFERS_FRAME_COUNT = 9,
    STAT_INDEX_BUFFERS_FRAME_BYTES = 10,
    STAT_INDEX_BUFFERS_LIVE_COUNT = 11,
    STAT_INDEX_BUFFERS_LIVE_BYTES = 12,
    STAT_TEXTURE_MANAGER_RECORD = 13,
    STAT_VERTEX_BUFFER_MANAGER_RECORD = 24,
    STAT_INDEX_BUFFER_MANAGER_RECORD = 35,
    STAT_TEXTURE_STACK_BUDGET = 46,
    STAT_TEXTURE_STACK_BYTES = 47,
    STAT_TEXTURE_STACK_COUNT = 48,
    STAT_WORD_COUNT = 49,
};

struct SRendererStatistics
{
    uint32_t words[STAT_WORD_COUNT] = {};
};

// Native window data handed to the back end.
class OsData
{
public:
    virtual ~OsData() = default;
};

class OsWinData : public OsData
{
public:
    OsWinData() = default;
    explicit OsWinData(void* handle) : m_Handle(handle) {}
    void* GetHandle() const { return m_Handle; }

private:
    void* m_Handle = nullptr;
};

// One display mode an adapter of the low-level renderer offers.
struct SAdapterDisplayMode
{
    uint16_t adapter = 0;
    uint16_t refreshRate = 0;
    int32_t width = 0;
    int32_t height = 0;
};

using DisplayModeList = std::vector<SAdapterDisplayMode>;

// Notifications of the low-level renderer to its owner; event 1 is "device restored".
class IRendererCallback
{
public:
    virtual ~IRendererCallback() = default;
    virtual void OnRendererEvent(int32_t event) = 0;
};

// An object of the hook operations; nothing in the engine gives them a meaning.
class IRendererHookObject
{
public:
    virtual ~IRendererHookObject() = default;
};

class IRenderer
{
public:
    virtual ~IRenderer() = default;

    // Makes the renderer of a type code, not yet initialised: the hardware back end for the Direct3D 9,
    // 10 and 11 codes, the null back end for every other.
    static std::shared_ptr<IRenderer> Create(int32_t rendererType);
    static void SetGlErrorHandlingLevel(int32_t level);

    virtual bool Init(const OsWinData& window, int32_t width, int32_t height) = 0;
    virtual bool Finalize() = 0;
    virtual void SetRendererCallback(int32_t value, const std::weak_ptr<IRendererCallback>& callback) = 0;
    virtual void SetAppFlag(bool flag) = 0;
    virtual bool IsAdapterInvalid() = 0;
    virtual bool EnumerateDisplayModes(DisplayModeList& modes) = 0;
    virtual bool SetHalfPixelOffset(bool enable) = 0;
    virtual bool SetFullScreen(bool full, int32_t width, int32_t height) = 0;
    virtual bool SetFullScreen(bool full) = 0;
    virtual bool SetVSync(bool enable) = 0;
    virtual bool EnableAlphaBlend(bool enable) = 0;
    virtual bool EnableAlphaTest(bool enable) = 0;
    virtual bool EnableZBuffer(bool enable) = 0;
    virtual bool EnableZWrite(bool enable) = 0;
    virtual bool EnableLightening(bool enable) = 0;
    virtual bool EnableColorOverride(bool enable) = 0;
    virtual int32_t SetDrawMode(int32_t mode) = 0;
    virtual int32_t SetCullMode(int32_t mode) = 0;
    virtual int32_t SetAlphaCmpFunc(int32_t function) = 0;
    virtual float SetAlphaRefVal(float value) = 0;
    virtual int32_t SetTextureWrapU(int32_t stage, int32_t wrap) = 0;
    virtual int32_t SetTextureWrapV(int32_t stage, int32_t wrap) = 0;
    virtual int32_t SetMinFilter(int32_t stage, int32_t filter) = 0;
    virtual int32_t SetMagFilter(int32_t stage, int32_t filter) = 0;
    virtual int32_t SetColorArg(int32_t stage, int32_t number, int32_t argument) = 0;
    virtual int32_t SetAlphaArg(int32_t stage, int32_t number, int32_t argument) = 0;
    virtual color SetStageConstColor(int32_t stage, const color& value) = 0;
    virtual bool EnableStage(int32_t stage, bool enable) = 0;
    virtual int32_t SetColorOp(int32_t stage, int32_t operation) = 0;
    virtual int32_t SetAlphaOp(int32_t stage, int32_t operation) = 0;
    virtual uint8_t SetTexCoordsIndex(int32_t stage, uint8_t index) = 0;
    virtual matrix4 SetViewTransform(const matrix4& matrix) = 0;
    virtual matrix4 SetProjTransform(const matrix4& matrix) = 0;
    virtual matrix4 SetWorldTransform(const matrix4& matrix) = 0;
    virtual color SetBlendColor(const color& value) = 0;
    virtual color SetClearColor(const color& value) = 0;
    virtual std::shared_ptr<cTexture> SetTexture(int32_t stage, const std::shared_ptr<cTexture>& texture) = 0;
    virtual std::shared_ptr<cRenderTarget> SetRenderTarget(const std::shared_ptr<cRenderTarget>& target) = 0;
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual int32_t SetSrcBlend(int32_t factor) = 0;
    virtual int32_t SetDstBlend(int32_t factor) = 0;
    virtual int32_t SetBlendOp(int32_t operation) = 0;
    virtual void SetTextureStackBudget(uint32_t bytes) = 0;
    virtual color SetAmbientColor(const color& value) = 0;
    virtual float SetOverrideAmount(float amount) = 0;
    virtual const std::string& GetHookTextA(const std::string& text) = 0;
    virtual std::shared_ptr<IRendererHookObject>
    SetHookObject(const std::shared_ptr<IRendererHookObject>& object) = 0;
    virtual std::shared_ptr<cShaderVarsSet> CreateShaderVarsSet() = 0;
    virtual const color& GetBlendColor() = 0;
    virtual const color& GetAmbientColor() = 0;
    virtual const matrix4& GetViewTransform() = 0;
    virtual const matrix4& GetProjTransform() = 0;
    virtual const matrix4& GetWorldTransform() = 0;
    virtual int32_t GetRendererType() = 0;
    virtual int32_t GetDrawMode() = 0;
    virtual int32_t GetCullMode() = 0;
    virtual int32_t GetMaxTextureSize() = 0;
    virtual float GetAlphaRefVal() = 0;
    virtual void GetViewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    virtual int32_t GetSrcBlend() = 0;
    virtual int32_t GetDstBlend() = 0;
    virtual int32_t GetBlendOp() = 0;
    virtual std::shared_ptr<cRenderTarget> GetMainRenderTarget() = 0;
    virtual std::shared_ptr<cRenderTarget> GetRenderTarget() = 0;
    virtual float GetOverrideAmount() = 0;
    virtual bool GetVSync() = 0;
    virtual bool IsFullScreen() = 0;
    virtual bool IsVertexColorSupported() = 0;
    virtual bool PrefersSmallBuffers() = 0;
    virtual bool GetFlagC() = 0;
    virtual bool IsFixedFunction() = 0;
    virtual const std::string& GetHookTextB() = 0;
    virtual std::shared_ptr<IRendererHookObject> GetHookObject() = 0;
    virtual bool IsYFlipped() = 0;
    virtual bool IsAlphaBlendEnabled() = 0;
    virtual bool IsAlphaTestEnabled() = 0;
    virtual bool IsZBufferEnabled() = 0;
    virtual bool IsZWriteEnabled() = 0;
    virtual bool IsColorOverrideEnabled() = 0;
    virtual bool IsStageEnabled(int32_t stage) = 0;
    virtual bool GetAppFlag() = 0;
    virtual int32_t GetAlphaCmpFunc() = 0;
    virtual int32_t GetTextureWrapU(int32_t stage) = 0;
    virtual int32_t GetTextureWrapV(int32_t stage) = 0;
    virtual int32_t GetColorOp(int32_t stage) = 0;
    virtual int32_t GetAlphaOp(int32_t stage) = 0;
    virtual uint8_t GetTexCoordsIndex(int32_t stage) = 0;
    virtual const color& GetStageConstColor(int32_t stage) = 0;
    virtual int32_t GetColorArg(int32_t stage, int32_t number) = 0;
    virtual int32_t GetAlphaArg(int32_t stage, int32_t number) = 0;
    virtual const color& GetClearColor() = 0;
    virtual const SRendererStatistics& GetLastFrameStatistics() = 0;
    virtual uint32_t GetTextureStackBudget() = 0;
    // Textures alive now, in use or kept on the texture stack.
    virtual int32_t GetLiveTextureCount() = 0;
    virtual bool IsNPOTSupported() = 0;
    virtual void ClearTextureStack() = 0;
    virtual void Clear(bool colorBuffer, bool depthBuffer) = 0;
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    // While on, drawing into the current target fills no pixels and a window's target is not shown, all else
    // going on as before: for frames that nobody looks at. A back end that draws nothing ignores it.
    virtual void SetPixelsSkipped(bool) {}
    virtual bool SetVertexBuffer(const std::shared_ptr<cVertexBuffer>& buffer) = 0;
    virtual bool SetIndexBuffer(const std::shared_ptr<cIndexBuffer>& buffer) = 0;
    virtual void RenderIndexed(int32_t primitiveType, uint32_t minIndex, uint32_t vertexCount,
                               uint32_t startIndex, uint32_t primitiveCount) = 0;
    virtual void RenderIndexed(int32_t primitiveType, uint32_t minIndex, uint32_t vertexCount) = 0;
    virtual void Render(int32_t primitiveType, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual void Render(int32_t primitiveType) = 0;
    virtual std::shared_ptr<cVertexDef> GetVertexDef(uint32_t vertexType) = 0;
    virtual std::shared_ptr<cVertexBuffer> CreateVertexBuffer(const std::shared_ptr<cVertexDef>& definition,
                                                              uint32_t count) = 0;
    // A buffer of the layout of that vertex type; a back end declares `using IRenderer::CreateVertexBuffer`
    // beside its own form so that this one stays visible through it.
    std::shared_ptr<cVertexBuffer> CreateVertexBuffer(uint32_t vertexType, uint32_t count)
    {
        return CreateVertexBuffer(GetVertexDef(vertexType), count);
    }
    virtual std::shared_ptr<cIndexBuffer> CreateIndexBuffer(uint32_t count, bool use32Bit) = 0;
    virtual std::shared_ptr<cRenderTarget> CreateRenderWindow(const OsWinData& window) = 0;
    virtual std::shared_ptr<cRenderTarget> CreateRenderTexture(int32_t width, int32_t height,
                                                               const std::string& name) = 0;
    virtual std::shared_ptr<cTexture> LoadTexture(const std::string& fileName) = 0;
    // While a picture batch is open, LoadTextureInBatch may give a texture whose pixels come when the
    // outermost batch closes (see cPictureBatch); closing decodes every picture read meanwhile at once and
    // uploads each. LoadTexture itself always gives a texture with its pixels.
    virtual void OpenPictureBatch() = 0;
    virtual void ClosePictureBatch() = 0;
    // Closes without waiting: the pictures are decoded meanwhile and each uploaded when first drawn or asked
    // for by LoadTexture (see cPictureBatch::CloseAhead).
    virtual void ClosePictureBatchAhead() = 0;
    virtual std::shared_ptr<cTexture> LoadTextureInBatch(const std::string& fileName) = 0;
    virtual std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels,
                                                    int32_t format, uint32_t flags) = 0;
    virtual std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels,
                                                    uint32_t flags) = 0;
    virtual std::shared_ptr<IRendererHookObject> CreateHookObject(int32_t argument) = 0;
    virtual bool CaptureWindowImage(int32_t sourceWidth, int32_t sourceHeight) = 0;
    virtual bool PaintWindowImage() = 0;
    virtual void LogTextures() = 0;
    virtual bool ReloadHookObjects(int32_t first, int32_t second) = 0;
    virtual void HookNotify() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void SetHookState(const std::shared_ptr<IRendererHookObject>& state) = 0;
    virtual bool HasHardwareTnL() = 0;
    virtual bool IsVSyncSupported() = 0;
    virtual bool HasLowResCursor() = 0;
    virtual bool HasColorCursor() = 0;
    virtual bool GetFlagA() = 0;
    virtual bool GetFlagB() = 0;
    virtual std::shared_ptr<IRendererHookObject> CreateHookObjectA(int32_t first, int32_t second,
                                                                   int32_t third) = 0;
    virtual std::shared_ptr<IRendererHookObject> CreateHookObjectB(int32_t first, int32_t second,
                                                                   int32_t third) = 0;
    virtual std::shared_ptr<IRendererHookObject>
    CombineHookObjects(std::shared_ptr<IRendererHookObject> first,
                       std::shared_ptr<IRendererHookObject> second) = 0;
    virtual cTexture* GetStageTexture(int32_t stage) = 0;
    virtual void FreeUnusedResources() = 0;
};

// The hardware back end of the Direct3D 9 type codes; empty while this build has none.
std::shared_ptr<IRenderer> CreateD3D9Renderer();

// Left-handed perspective projection; false (matrix untouched) for a degenerate field of view or range.
bool MakePerspectiveFov(matrix4& out, float fieldOfView, float aspect, float nearPlane, float farPlane);
// Orthographic projection of a width × height pixel area with the origin in the top left corner.
bool MakeOrthoProjection(matrix4& out, float width, float height, float nearPlane, float farPlane);
// Left-handed look-at view matrix.
void MakeLookAt(matrix4& out, const vec3& eye, const vec3& at, const vec3& up);
} // namespace Tovra

#pragma once
// The device the Direct3D 9 back end draws with, made of an OpenGL 3.3 core context. It takes Direct3D 9
// render states, texture-stage states, sampler states, transforms and bindings as a Direct3D device would,
// keeps them, and turns them into OpenGL state and a shader program at each draw: the fixed-function
// texture-stage cascade, lighting without lights, the alpha test and the Direct3D rasterisation rules
// (pixel centres on integers, rows from the top) are emulated in that program. Each distinct combination of
// the states that shape the fragment code (stage operations and arguments, which stages have a texture, the
// alpha test) gets its own small program, compiled on first use and kept; the common one-stage texture x
// diffuse program is as short as a hand-written one. OpenGL state is sent only where it differs from what
// was sent last.
//
// Draws of small vertex ranges can be batched: their vertices are transformed on the processor and gathered
// in one stream buffer, and consecutive draws with the same state become one OpenGL draw call. Any state
// change, target change, clear, read-back or resource work outside the device (NoteOutsideWork) sends the
// gathered draws first, so the order of drawing is kept exactly.
//
// OpenGL has no device loss. The cooperative-level test, the reset and the adapter queries go through a
// status hook, which by default reports a device that is always ready; tests replace it to drive lost and
// not-reset sequences.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/LowLevel/OpenGL/D3D9Types.h"

struct SDL_Window;

namespace Tovra
{
class ID3D9DeviceStatus
{
public:
    virtual ~ID3D9DeviceStatus() = default;
    // D3D_OK, D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET.
    virtual D3D9::HRESULT TestCooperativeLevel() = 0;
    // The answer of a device reset; the OpenGL device itself is re-made by the caller on success.
    virtual D3D9::HRESULT Reset() = 0;
    virtual uint32_t GetAdapterCount() = 0;
    virtual std::string GetAdapterName(uint32_t adapter) = 0;
    virtual uintptr_t GetAdapterMonitor(uint32_t adapter) = 0;
};

// The real answers: always ready, resets succeed, adapters are SDL's displays.
class CDefaultDeviceStatus : public ID3D9DeviceStatus
{
public:
    D3D9::HRESULT TestCooperativeLevel() override { return D3D9::D3D_OK; }
    D3D9::HRESULT Reset() override { return D3D9::D3D_OK; }
    uint32_t GetAdapterCount() override;
    std::string GetAdapterName(uint32_t adapter) override;
    uintptr_t GetAdapterMonitor(uint32_t adapter) override { return adapter + 1; }
};

// Texture-stage and sampler state kinds the device keeps.
enum EStageStateKind : int32_t
{
    STAGE_COLOROP,
    STAGE_ALPHAOP,
    STAGE_COLORARG1,
    STAGE_COLORARG2,
    STAGE_ALPHAARG1,
    STAGE_ALPHAARG2,
    STAGE_TEXCOORDINDEX,
    STAGE_CONSTANT,
    STAGE_STATE_KIND_COUNT,
};

enum ESamplerStateKind : int32_t
{
    SAMPLER_ADDRESSU,
    SAMPLER_ADDRESSV,
    SAMPLER_MINFILTER,
    SAMPLER_MAGFILTER,
    SAMPLER_MIPFILTER,
    SAMPLER_STATE_KIND_COUNT,
};

enum ERenderStateKind : int32_t
{
    RS_ALPHABLENDENABLE,
    RS_ALPHATESTENABLE,
    RS_ZENABLE,
    RS_ZWRITEENABLE,
    RS_FILLMODE,
    RS_CULLMODE,
    RS_ALPHAFUNC,
    RS_ALPHAREF,
    RS_SRCBLEND,
    RS_DESTBLEND,
    RS_BLENDOP,
    RS_BLENDFACTOR,
    RS_AMBIENT,
    RS_LIGHTING,
    RS_COLORVERTEX,
    RENDER_STATE_KIND_COUNT,
};

// A texture as the device binds it.
struct SGLTextureHandle
{
    uint32_t name = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Every texel reads alpha 1.
    bool alphaOne = false;
    // The first level holds 8-bit B, G, R, A texels (not compressed, not alpha-only), which a copy gives as
    // sampling reads them, but for the alpha of a texture made without alpha, which always reads 1.
    bool copyable = false;
    bool alphaReadsOne = false;
    uint32_t levels = 1;
};

// The pixel work the device has given OpenGL, counted while counting is on: what a frame costs a software
// rasteriser. Areas are in target pixels; only gathered draws have a known area, since the device sees their
// vertices.
struct SGLWorkCounts
{
    // Clears asked for; those a covering opaque draw made needless; pixels of the clears sent.
    uint32_t clears = 0;
    uint32_t clearsReplaced = 0;
    uint64_t clearedPixels = 0;
    uint32_t draws = 0;
    uint32_t blendedDraws = 0;
    uint64_t drawnPixels = 0;
    uint64_t blendedPixels = 0;
    uint32_t drawsOfUnknownArea = 0;
    // Draws of a texture's texels one to one onto pixels, sent as copies of the texels (counted among draws).
    uint32_t copiedDraws = 0;
    uint32_t presents = 0;
    uint64_t presentedPixels = 0;
    uint32_t uploads = 0;
    uint64_t uploadedBytes = 0;
};

// A colour target: a framebuffer object whose rows run from the top, as Direct3D surfaces do.
struct SGLSurface
{
    uint32_t framebuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The colour has no alpha channel: reads give 0xFF.
    bool opaque = false;
    // The texture the colour lies in, for a render texture; 0 for a buffer of its own.
    uint32_t texture = 0;
};

class cGLDevice9
{
public:
    static constexpr int32_t kStages = 8;

    cGLDevice9();
    ~cGLDevice9();
    cGLDevice9(const cGLDevice9&) = delete;
    cGLDevice9& operator=(const cGLDevice9&) = delete;

    // Makes the OpenGL context on the window and the device's program; false with a log line.
    bool Create(SDL_Window* window);
    void Destroy();
    bool IsCreated() const { return m_Context != nullptr; }
    SDL_Window* GetWindow() const { return m_Window; }
    // Makes the context current on another window of the same pixel format (additional swap chains).
    bool MakeCurrent(SDL_Window* window);

    void SetStatusHook(const std::shared_ptr<ID3D9DeviceStatus>& hook);
    ID3D9DeviceStatus& GetStatus() { return *m_Status; }

    // Capabilities.
    int32_t GetMaxTextureSize() const { return m_MaxTextureSize; }
    int32_t GetMaxRenderTargets() const { return m_MaxRenderTargets; }
    bool HasS3TC() const { return m_HasS3TC; }
    const std::string& GetRendererName() const { return m_RendererName; }
    const std::string& GetVersionText() const { return m_VersionText; }
    const std::string& GetVendorName() const { return m_VendorName; }

    // Device calls in Direct3D 9 terms.
    D3D9::HRESULT SetRenderState(ERenderStateKind kind, uint32_t value);
    D3D9::HRESULT SetTextureStageState(int32_t stage, EStageStateKind kind, uint32_t value);
    D3D9::HRESULT SetSamplerState(int32_t stage, ESamplerStateKind kind, uint32_t value);
    D3D9::HRESULT SetTexture(int32_t stage, const SGLTextureHandle* texture);
    D3D9::HRESULT SetTransform(D3D9::D3DTRANSFORMSTATETYPE kind, const matrix4& matrix);
    D3D9::HRESULT SetViewport(const D3D9::D3DVIEWPORT9& viewport);
    D3D9::HRESULT SetMaterialAmbient(const color& ambient);
    D3D9::HRESULT SetFVF(uint32_t fvf);
    D3D9::HRESULT SetStreamSource(uint32_t buffer, uint32_t stride);
    D3D9::HRESULT SetIndices(uint32_t buffer, uint32_t indexWidth);
    // A buffer about to be deleted stops being the stream source or index buffer: binding a deleted name
    // fails every later draw.
    void ForgetBuffer(uint32_t buffer);
    D3D9::HRESULT SetRenderTarget(const SGLSurface& surface);
    D3D9::HRESULT Clear(uint32_t argb);
    D3D9::HRESULT BeginScene();
    D3D9::HRESULT EndScene();
    D3D9::HRESULT DrawPrimitive(D3D9::D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount);
    D3D9::HRESULT DrawIndexedPrimitive(D3D9::D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount);
    // The same draws given the bound buffers' contents (vertexBytes of vertices; indexCount indices of the
    // bound index width): gathered into the current batch, which is sent when the state changes. With
    // batching off each is sent at once, through the same path, so the pictures are identical.
    D3D9::HRESULT DrawPrimitiveBatched(D3D9::D3DPRIMITIVETYPE type, const uint8_t* vertices, size_t vertexBytes,
                                       uint32_t startVertex, uint32_t primitiveCount);
    D3D9::HRESULT DrawIndexedPrimitiveBatched(D3D9::D3DPRIMITIVETYPE type, const uint8_t* vertices,
                                              size_t vertexBytes, const uint8_t* indices, size_t indexCount,
                                              uint32_t startIndex, uint32_t primitiveCount);
    // Whether a draw of this many vertices with the current vertex format can be batched.
    bool CanBatch(uint32_t vertexCount) const;
    // Sends the gathered draws now.
    void FlushBatch();
    void SetBatching(bool on);
    bool IsBatching() const { return m_Batching; }
    // Leaving out pixel work that cannot change the picture: blending where the blend gives the fragment's
    // own colour, a clear that the next draw covers with opaque pixels, and the shading of a quad that shows
    // a texture's texels one to one, which is copied instead. On by default; off, every blend, clear and
    // draw is sent as asked (the pictures are identical, which tests compare).
    void SetPixelShortcuts(bool on);
    // Resource code that binds, fills or deletes OpenGL objects calls this first: the gathered draws are sent
    // while their textures are as they were, and the record of sent bindings is forgotten.
    static void NoteOutsideWork();
    // While on, the clears, draws and copies into the target fill no pixels and a window is not shown;
    // states, programs, uploads and the checks of each call go on as before. The frame's renderer turns it on
    // for the targets that stand for the window in the frames a headless run does not photograph.
    void SetPixelsSkipped(bool skipped);
    // Shows a surface in the window (scaled to the window's drawable size) and swaps.
    D3D9::HRESULT Present(const SGLSurface& surface, SDL_Window* window);
    D3D9::HRESULT SetSwapInterval(bool vsync);

    // Copies a surface as 32-bit B, G, R, A pixels, rows from the top, width × 4 bytes a row.
    bool ReadSurface(const SGLSurface& surface, uint8_t* pixels);

    const D3D9::D3DVIEWPORT9& GetViewport() const { return m_Viewport; }
    uint32_t GetRenderState(ERenderStateKind kind) const { return m_RenderStates[kind]; }
    uint32_t GetStageState(int32_t stage, EStageStateKind kind) const { return m_StageStates[stage][kind]; }
    uint32_t GetSamplerState(int32_t stage, ESamplerStateKind kind) const
    {
        return m_SamplerStates[stage][kind];
    }
    const matrix4& GetTransform(D3D9::D3DTRANSFORMSTATETYPE kind) const;
    uint32_t GetBoundTexture(int32_t stage) const { return m_Textures[stage].name; }

    // OpenGL draw calls issued (a draw sent as a copy counts as one) and fragment programs compiled since the
    // device was made.
    uint64_t GetDrawCallCount() const { return m_DrawCallCount; }
    uint32_t GetProgramCompileCount() const { return m_ProgramCompileCount; }
    size_t GetProgramCount() const { return m_Programs.size(); }

    // Counting of pixel work (off by default: it walks every gathered triangle). With TOVRA_GL_COUNTS set in
    // the environment the device counts from its creation and logs each presented frame's counts.
    void SetCounting(bool on)
    {
        m_Counting = on;
        m_Counts = SGLWorkCounts();
    }
    const SGLWorkCounts& GetCounts() const { return m_Counts; }
    // Texture pixels given to OpenGL by resource code.
    static void NoteUpload(uint64_t bytes);
    // A texture's texels changed: whether all now read alpha 1 (draws of it may then skip blending).
    static void NoteTextureAlpha(uint32_t texture, bool alphaOne);

    // Every device call made, by name, while recording is on.
    void SetCallRecording(bool on)
    {
        m_Recording = on;
        m_Calls.clear();
    }
    const std::vector<std::string>& GetCalls() const { return m_Calls; }

private:
    // The states that shape the fragment code; stages after the first disabled one are left zero.
    struct SProgramKey
    {
        std::array<uint32_t, kStages * 2 + 1> words = {};
        bool operator==(const SProgramKey& other) const { return words == other.words; }
    };
    struct SProgramKeyHash
    {
        size_t operator()(const SProgramKey& key) const;
    };
    struct SProgram
    {
        uint32_t name = 0;
        int32_t stages = 0;
        int32_t transform = -1;
        int32_t pixelOffset = -1;
        int32_t lighting = -1;
        int32_t ambient = -1;
        int32_t hasDiffuse = -1;
        int32_t alphaRef = -1;
        int32_t constants[kStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
        // The values last sent, so that unchanged uniforms are not sent again.
        float sentTransform[16] = {};
        float sentPixelOffset[2] = {-1.0f, -1.0f};
        float sentAmbient[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        uint32_t sentConstants[kStages] = {};
        int32_t sentLighting = -1;
        int32_t sentHasDiffuse = -1;
        int32_t sentAlphaRef = -1;
        bool sentAnything = false;
    };
    // What was last sent to OpenGL; "unknown" values force the next send.
    struct SSentState
    {
        uint32_t program = ~0u;
        uint32_t framebuffer = ~0u;
        int32_t viewport[4] = {-1, -1, -1, -1};
        int32_t blend = -1;
        uint32_t blendSource = ~0u;
        uint32_t blendDestination = ~0u;
        uint32_t blendEquation = ~0u;
        uint32_t blendColour = 0;
        bool blendColourKnown = false;
        int32_t cull = -1;
        uint32_t polygonMode = ~0u;
        bool depthKnown = false;
        uint32_t textures[kStages] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
        int32_t samplerParameters[kStages][4] = {};
        bool samplersKnown = false;
        uint32_t layoutBuffer = ~0u;
        uint32_t layoutFVF = ~0u;
        uint32_t layoutStride = ~0u;
        bool layoutBatched = false;
        uint32_t indexBuffer = ~0u;
    };

    void Record(const char* call);
    bool BuildVertexShader();
    SProgram* ProgramForState();
    SProgramKey MakeProgramKey() const;
    SProgram* CompileProgram(const SProgramKey& key);
    void ApplyDrawState(bool batched);
    bool DrawsPixels() const { return !m_PixelsSkipped; }
    // Whether the blend the render states ask for can give anything but the fragment's own colour: not for
    // one-and-zero factors, nor for source-alpha factors when every fragment's alpha is 1.
    bool BlendingChangesResult(bool batched) const;
    bool FragmentAlphaIsOne(bool batched) const;
    // A clear waits for the next draw: one that covers the cleared viewport with opaque pixels replaces it.
    void ClearNow(uint32_t argb, const D3D9::D3DVIEWPORT9& viewport);
    void SendPendingClear();
    // The first two of the gathered triangles as the two halves of one axis-aligned rectangle, in viewport
    // pixels with the half-pixel shift the vertex program applies; the corner each vertex lies on (bit 0
    // right, bit 1 bottom). False for any other shape.
    struct SBatchQuad
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        int32_t corners[6] = {};
    };
    bool FirstQuadOfBatch(uint32_t vertexCount, SBatchQuad& quad) const;
    // Whether the gathered draw's first quad replaces every pixel of the pending clear.
    bool BatchCoversViewport(uint32_t vertexCount) const;
    // A rectangle of texels that a gathered quad shows one to one, texel centres on pixel centres, with
    // nothing the stage cascade or the blend would change: copying them gives the draw's pixels.
    struct STexelCopy
    {
        int32_t sourceX = 0;
        int32_t sourceY = 0;
        int32_t targetX = 0;
        int32_t targetY = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    bool BatchIsTexelCopy(uint32_t vertexCount, STexelCopy& copy) const;
    void CopyTexels(const STexelCopy& copy);
    void SendLayout(bool batched);
    // A state the pending batch was gathered under is about to change.
    void BeforeStateChange()
    {
        if (m_BatchVertexCount != 0)
            FlushBatch();
    }
    template <typename T>
    void ChangeState(T& slot, const T& value)
    {
        if (slot != value)
        {
            BeforeStateChange();
            slot = value;
        }
    }
    bool AppendToBatch(D3D9::D3DPRIMITIVETYPE type, const uint8_t* vertices, size_t vertexBytes,
                       const uint8_t* indices, size_t indexCount, uint32_t first, uint32_t primitiveCount);
    const matrix4& CombinedTransform();
    void CountDraw(uint32_t vertexCount, bool blended);
    bool CheckGL() const;

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    std::shared_ptr<ID3D9DeviceStatus> m_Status;

    int32_t m_MaxTextureSize = 0;
    int32_t m_MaxRenderTargets = 1;
    bool m_HasS3TC = false;
    std::string m_RendererName;
    std::string m_VersionText;
    std::string m_VendorName;

    uint32_t m_VertexShader = 0;
    uint32_t m_VertexArray = 0;
    // Reads the texels of a copied draw.
    uint32_t m_CopyFramebuffer = 0;
    uint32_t m_Samplers[kStages] = {};
    std::unordered_map<SProgramKey, SProgram, SProgramKeyHash> m_Programs;
    SProgram* m_CurrentProgram = nullptr;
    bool m_ProgramDirty = true;
    uint32_t m_ProgramCompileCount = 0;
    uint64_t m_DrawCallCount = 0;
    SSentState m_Sent;

    // The batch: clip-space positions (four floats) followed by the rest of each source vertex.
    bool m_Batching = true;
    uint32_t m_BatchBuffer = 0;
    size_t m_BatchBufferBytes = 0;
    std::vector<uint8_t> m_BatchBytes;
    uint32_t m_BatchVertexCount = 0;
    uint32_t m_BatchFVF = 0;
    uint32_t m_BatchStride = 0;
    D3D9::D3DPRIMITIVETYPE m_BatchType = D3D9::D3DPT_TRIANGLELIST;
    matrix4 m_Combined;
    bool m_CombinedDirty = true;
    bool m_ViewIsTranslation = true;

    uint32_t m_RenderStates[RENDER_STATE_KIND_COUNT] = {};
    uint32_t m_StageStates[kStages][STAGE_STATE_KIND_COUNT] = {};
    uint32_t m_SamplerStates[kStages][SAMPLER_STATE_KIND_COUNT] = {};
    SGLTextureHandle m_Textures[kStages];
    matrix4 m_World;
    matrix4 m_View;
    matrix4 m_Projection;
    color m_MaterialAmbient = {1.0f, 1.0f, 1.0f, 1.0f};
    D3D9::D3DVIEWPORT9 m_Viewport;
    uint32_t m_FVF = 0;
    uint32_t m_VertexBuffer = 0;
    uint32_t m_Stride = 0;
    uint32_t m_IndexBuffer = 0;
    uint32_t m_IndexWidth = 2;
    SGLSurface m_Target;
    bool m_InScene = false;

    bool m_Recording = false;
    std::vector<std::string> m_Calls;
    bool m_PixelShortcuts = true;
    bool m_PixelsSkipped = false;
    // The clear not sent yet, of this target and viewport.
    bool m_ClearPending = false;
    uint32_t m_PendingClearColour = 0;
    D3D9::D3DVIEWPORT9 m_PendingClearViewport;
    // Every gathered vertex has diffuse alpha 255.
    bool m_BatchDiffuseAlphaOne = true;

    bool m_Counting = false;
    bool m_LogCounts = false;
    SGLWorkCounts m_Counts;
};
} // namespace Tovra

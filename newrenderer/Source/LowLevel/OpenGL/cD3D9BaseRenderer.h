#pragma once
// The hardware low-level renderer: the device and its presentation, display modes, the frame bracket with
// device loss and recovery, the device mirror of the render states with the setters that send them, the
// draw calls and the creation of every device resource. It works in Direct3D 9 terms over an OpenGL 3.3
// core device (cGLDevice9) and reports the Direct3D 9 renderer type, so code that checks the type runs
// unchanged. The texture-stage setters are left to cD3D9Renderer.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Resources.h"
#include "newrenderer/Source/LowLevel/OpenGL/cGLDevice9.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
// The table's entry for an engine value; values outside the table take the fallback instead of reading past it.
template <size_t N>
uint32_t TranslateByTable(const uint32_t (&table)[N], int32_t value, uint32_t fallback)
{
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : fallback;
}

class cD3D9BaseRenderer : public cRendererCommon
{
public:
    // An entry of the display-mode list.
    struct SModeEntry
    {
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t refreshRate = 0;
    };

    cD3D9BaseRenderer() = default;
    ~cD3D9BaseRenderer() override;

    // Whether an OpenGL library can be loaded for SDL's video driver (none without video or under the dummy
    // driver); the factory makes no hardware renderer without it.
    static bool IsOpenGLAvailable();

    bool Init(const OsWinData& window, int32_t width, int32_t height) override;
    bool Finalize() override;
    bool EnumerateDisplayModes(DisplayModeList& modes) override;
    bool SetHalfPixelOffset(bool enable) override;
    bool SetFullScreen(bool full, int32_t width, int32_t height) override;
    bool SetFullScreen(bool full) override;
    bool SetVSync(bool enable) override;
    bool IsFullScreen() override;
    int32_t GetRendererType() override { return LOWLEVEL_RENDERER_DIRECT3D9; }
    void Clear(bool colorBuffer, bool depthBuffer) override;
    bool BeginScene() override;
    bool EndScene() override;
    void SetPixelsSkipped(bool skipped) override { m_Device.SetPixelsSkipped(skipped); }
    void RenderIndexed(int32_t primitiveType, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                       uint32_t primitiveCount) override;
    void RenderIndexed(int32_t primitiveType, uint32_t minIndex, uint32_t vertexCount) override;
    void Render(int32_t primitiveType, uint32_t startVertex, uint32_t primitiveCount) override;
    void Render(int32_t primitiveType) override;
    std::shared_ptr<cVertexDef> GetVertexDef(uint32_t vertexType) override;
    using IRenderer::CreateVertexBuffer;
    std::shared_ptr<cVertexBuffer> CreateVertexBuffer(const std::shared_ptr<cVertexDef>& definition,
                                                      uint32_t count) override;
    std::shared_ptr<cIndexBuffer> CreateIndexBuffer(uint32_t count, bool use32Bit) override;
    std::shared_ptr<cRenderTarget> CreateRenderWindow(const OsWinData& window) override;
    std::shared_ptr<cRenderTarget> CreateRenderTexture(int32_t width, int32_t height,
                                                       const std::string& name) override;
    std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels, int32_t format,
                                            uint32_t reserved) override;
    using cRendererCommon::CreateTexture;
    void Lock() override;
    void Unlock() override;
    cTexture* GetStageTexture(int32_t stage) override;
    bool SetDrawBatching(bool on) override;

    // Back-end operations, in the order of the back end's table.
    virtual bool ResizeBackBuffer(int32_t width, int32_t height);
    virtual bool UsesDepthBuffer() { return m_UsesDepthBuffer; }
    virtual bool ApplyVertexDef(const std::shared_ptr<cD3D9VertexDef>& definition);
    virtual void OnRenderTargetReleased(cRenderTarget* target);
    virtual void OnTextureReleased(cTexture* texture);
    virtual void CreateDefaultRenderWindow();
    virtual void FreeD3DData(bool keepSurvivors);
    virtual void ResetStageStates() = 0;
    virtual void ForceStageStates() = 0;
    virtual void CommitRenderStates() = 0;
    virtual void DoSetRenderTarget(const std::shared_ptr<cRenderTarget>& target);
    virtual void DoSetTexture(int32_t stage, const std::shared_ptr<cTexture>& texture);
    virtual bool DoSetVertexBuffer(const std::shared_ptr<cVertexBuffer>& buffer);
    virtual bool DoSetIndexBuffer(const std::shared_ptr<cIndexBuffer>& buffer);
    virtual void DoEnableAlphaBlend(bool enable);
    virtual void DoEnableAlphaTest(bool enable);
    virtual void DoEnableZBuffer(bool enable);
    virtual void DoEnableZWrite(bool enable);
    virtual void DoSetDrawMode(int32_t mode);
    virtual void DoSetCullMode(int32_t mode);
    virtual void DoSetAlphaCmpFunc(int32_t function);
    virtual void DoSetAlphaRefVal(float value);
    virtual void DoSetTextureWrapU(int32_t stage, int32_t wrap);
    virtual void DoSetTextureWrapV(int32_t stage, int32_t wrap);
    virtual void DoSetMinFilter(int32_t stage, int32_t filter);
    virtual void DoSetMagFilter(int32_t stage, int32_t filter);
    virtual void DoSetViewTransform(const matrix4& matrix);
    virtual void DoSetProjTransform(const matrix4& matrix);
    virtual void DoSetWorldTransform(const matrix4& matrix);
    virtual bool DoSetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    virtual void DoSetSrcBlend(int32_t factor);
    virtual void DoSetDstBlend(int32_t factor);
    virtual void DoSetBlendOp(int32_t operation);
    virtual void DoSetClearColor(const color& value);
    virtual void DoSetBlendColor(const color& value);
    virtual void DoSetAmbientColor(const color& value);

    // Resets the device with the stored presentation parameters.
    bool ChangePresentPars();
    void ReloadResources();
    // 0 valid, 1 changed, 2 no adapter.
    int32_t ValidateAdapter();
    // True for a good result; a failure is logged with the call's place.
    bool CheckDXCall(D3D9::HRESULT result, const char* file, const char* function, int32_t line);
    // The same with the compiler's full name of the calling function, which is only turned into the logged
    // name when the call failed: device calls run for every draw.
    bool CheckDXCallFrom(D3D9::HRESULT result, const char* file, const char* prettyFunction, int32_t line);

    std::shared_ptr<cD3D9Texture> CreateNamedTexture(int32_t width, int32_t height, const std::string& name);
    void SetTextureName(const std::shared_ptr<cTexture>& texture, const std::string& name);
    // The cached pixel buffer used to read targets back, made anew for another size.
    std::vector<uint8_t>& GetMemorySurface(int32_t width, int32_t height);

    // What a Direct3D device would answer about loss and adapters; null restores the real answers.
    void SetDeviceStatusHook(const std::shared_ptr<ID3D9DeviceStatus>& hook) { m_Device.SetStatusHook(hook); }
    cGLDevice9& GetDevice() { return m_Device; }
    bool IsDeviceReady() const { return m_DeviceReady; }
    bool IsReloadPending() const { return m_ReloadPending; }
    bool IsInScene() const { return m_InScene; }
    int32_t GetAdapterState() const { return m_AdapterState; }
    const std::vector<SModeEntry>& GetDisplayModes() const { return m_DisplayModes; }
    SDL_Window* GetWindow() const { return m_Window; }
    const D3D9::D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_PresentParams; }
    const std::shared_ptr<cRenderTarget>& GetBoundRenderTarget() const { return m_BoundTarget; }

    // Inserts a mode into the sorted list: refresh rate descending, then width, then height ascending.
    static void InsertDisplayMode(std::vector<SModeEntry>& modes, const SModeEntry& mode);
    // The widest, then tallest 60 Hz mode that fits the wanted size; the wanted size when none does.
    static void ChooseFullScreenSize(const std::vector<SModeEntry>& modes, uint32_t& width, uint32_t& height);

    // Engine colour as Direct3D's 32-bit ARGB.
    static uint32_t ToARGB(const color& value);

protected:
    std::shared_ptr<cTexture> LoadTextureFile(const std::string& fileName,
                                              const std::shared_ptr<IStreamReader>& opened) override;
    std::shared_ptr<cTexture> DeferTextureFile(const std::string& fileName,
                                               const std::shared_ptr<IStreamReader>& opened) override;
    bool CompleteDeferredTexture(cTexture& texture, SQueuedPicture& picture) override;
    // A draw of the bound buffers: gathered into the device's batch when it can be, else sent at once.
    D3D9::HRESULT DrawVertices(D3D9::D3DPRIMITIVETYPE type, cVertexBuffer& buffer, uint32_t startVertex,
                               uint32_t primitiveCount);
    D3D9::HRESULT DrawIndexed(D3D9::D3DPRIMITIVETYPE type, cIndexBuffer& indices, uint32_t minIndex,
                              uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount);
    void CheckDisplayModes();
    void ForceRenderState();
    // Makes the device's OpenGL context and applies the presentation parameters; the device creation step.
    bool CreateDevice(uint32_t flags, uint32_t adapter, uint32_t deviceType);
    bool ApplyPresentParameters();
    void Shutdown();

    struct SMirrorStage
    {
        int32_t minFilter = FILTER_LINEAR;
        int32_t magFilter = FILTER_LINEAR;
        int32_t wrapU = WRAP_REPEAT;
        int32_t wrapV = WRAP_REPEAT;
        cD3D9Texture* texture = nullptr;
        bool enabled = false;
    };

    // Keeps what a setter sends to the device in the mirror; the value, for the call that sends it.
    template <typename T>
    const T& Mirror(T& slot, const T& value)
    {
        slot = value;
        m_MirrorDirty = true;
        return slot;
    }
    // The same for a sampler state of a stage; false for a stage the mirror does not hold, which nothing is
    // sent for.
    bool MirrorStage(int32_t stage, int32_t SMirrorStage::*field, int32_t value)
    {
        if (stage < 0 || stage >= kMaxTextureStages)
            return false;
        Mirror(m_MirrorStages[stage].*field, value);
        return true;
    }

    cGLDevice9 m_Device;
    SDL_Window* m_Window = nullptr;
    bool m_DeviceCreated = false;
    bool m_DeviceReady = false;
    bool m_ReloadPending = false;
    int32_t m_AdapterState = 0;
    bool m_UsesDepthBuffer = false;
    uint32_t m_Adapter = 0;
    std::string m_AdapterName;
    uintptr_t m_AdapterMonitor = 0;
    D3D9::D3DPRESENT_PARAMETERS m_PresentParams;
    bool m_AppliedWindowed = true;
    std::vector<SModeEntry> m_DisplayModes;
    std::recursive_mutex m_Mutex;
    std::vector<uint8_t> m_MemorySurface;
    int32_t m_MemorySurfaceWidth = 0;
    int32_t m_MemorySurfaceHeight = 0;
    bool m_StatisticsQuery = false;

    // The device mirror.
    SMirrorStage m_MirrorStages[kMaxTextureStages];
    int32_t m_MirrorSrcBlend = BLEND_ONE;
    int32_t m_MirrorDstBlend = BLEND_ZERO;
    int32_t m_MirrorBlendOp = BLENDOP_ADD;
    int32_t m_MirrorFillMode = DRAW_SOLID;
    int32_t m_MirrorCullMode = CULL_CCW;
    int32_t m_MirrorAlphaFunc = CMP_ALWAYS;
    bool m_MirrorAlphaBlend = false;
    bool m_MirrorAlphaTest = false;
    bool m_MirrorZEnable = true;
    bool m_MirrorZWrite = true;
    float m_MirrorAlphaRef = 0.0f;
    color m_MirrorBlendColor;
    color m_MirrorClearColor;
    color m_MirrorAmbientColor;
    uint32_t m_MirrorBlendColorARGB = 0;
    uint32_t m_MirrorClearColorARGB = 0;
    uint32_t m_MirrorAmbientColorARGB = 0;
    std::weak_ptr<cD3D9VertexDef> m_MirrorVertexDef;
    std::weak_ptr<cVertexBuffer> m_MirrorVertexBuffer;
    std::weak_ptr<cIndexBuffer> m_MirrorIndexBuffer;
    std::shared_ptr<cRenderTarget> m_BoundTarget;
    D3D9::D3DVIEWPORT9 m_MirrorViewport;
    matrix4 m_MirrorProjection;
    matrix4 m_MirrorWorld;
    matrix4 m_MirrorView;
    bool m_MirrorDirty = false;
    bool m_HalfPixelOffset = false;
};

#define TV_CHECK_DX(result) CheckDXCallFrom((result), __FILE__, __PRETTY_FUNCTION__, __LINE__)
} // namespace Tovra

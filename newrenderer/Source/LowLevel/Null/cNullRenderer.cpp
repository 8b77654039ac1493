/*
 * Implements the renderer that keeps state, resources and statistics but has no device to draw
 * with. Init makes the object current, fills in fixed capabilities and creates the main window
 * target; Finalize passes teardown to the common base class. Draw calls only become vertex counts
 * for CountDrawBatch, and BeginScene and EndScene close the open batch at their borders. The
 * resource factories build an object, let its own Create refuse, and register it only on success.
 */
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

#include "newrenderer/Source/LowLevel/Null/cNullResources.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/VertexDefCache.h"

namespace Tovra
{
cNullRenderer::~cNullRenderer()
{
    // In a destructor the virtual call stops at this class, so an override in a derived class does
    // not run from here. After an explicit Finalize this is a second pass, which the base teardown
    // has to tolerate.
    Finalize();
}

bool cNullRenderer::Init(const OsWinData&, int32_t width, int32_t height)
{
    // Current from the start, so the objects made below are counted against this renderer.
    MakeCurrent();

    // With no device to query, the capabilities are constants. The size limit also has to fit the
    // 16-bit width and height that cNullTexture::Account stores, which 16384 does.
    m_StageCount = kMaxTextureStages;
    m_MaxTextureSize = 16384;
    m_NPOTSupported = true;
    m_HardwareTnL = true;
    m_LowResCursor = true;
    m_ColorCursor = true;
    m_VSyncSupported = true;

    SetDefaultTransforms(width, height);
    CreateDefaultWindow(width, height);
    TV_RENDERER_LOG_INFO("Null renderer initialized");
    return true;
}

bool cNullRenderer::Finalize()
{
    cRendererCommon::Finalize();
    return true;
}

bool cNullRenderer::SetFullScreen(bool full, int32_t width, int32_t height)
{
    // The result is the mode before the call, not success: going from windowed to full screen
    // returns false.
    const bool previous = m_FullScreen;
    m_FullScreen = full;
    if (m_MainRenderTarget)
        m_MainRenderTarget->SetSize(width, height);
    return previous;
}

bool cNullRenderer::SetFullScreen(bool full)
{
    const bool previous = m_FullScreen;
    m_FullScreen = full;
    return previous;
}

// As on the hardware back end: one scene at a time, drawn into the target set before it began (a target set
// during the scene waits for the next), and a scene drawn into a window ends the frame's statistics.
bool cNullRenderer::BeginScene()
{
    // A nested begin is refused before anything changes, so the running scene and its batch go on.
    if (m_InScene)
        return false;
    Lock();
    // Closes a batch left open by draws made before the scene, so the scene's first draw cannot
    // join it.
    EndDrawBatch();
    m_InScene = true;
    return true;
}

bool cNullRenderer::EndScene()
{
    if (!m_InScene)
        return false;
    // The last batch must be closed before the statistics below are ended, or its draws would miss
    // this frame.
    EndDrawBatch();
    m_InScene = false;
    Unlock();
    const std::shared_ptr<cRenderTarget> target = m_CurrentRenderTarget;
    if (target && target->GetType() == RENDERER_RES_RENDER_WINDOW)
        EndFrameStatistics();
    return true;
}

namespace
{
// Type 2 takes two vertices per primitive and anything else three, so 10 primitives give 20 or 30.
// The callers let only types 1 and 2 through.
uint32_t NullDrawVertices(int32_t primitiveType, uint32_t primitiveCount)
{
    return primitiveCount * (primitiveType == 2 ? 2u : 3u);
}
} // namespace

void cNullRenderer::RenderIndexed(int32_t primitiveType, uint32_t, uint32_t, uint32_t, uint32_t primitiveCount)
{
    if (!m_VertexBuffer.expired() && !m_IndexBuffer.expired() && (primitiveType == 1 || primitiveType == 2))
        CountDrawBatch(primitiveType, NullDrawVertices(primitiveType, primitiveCount));
}

void cNullRenderer::RenderIndexed(int32_t primitiveType, uint32_t, uint32_t)
{
    const std::shared_ptr<cIndexBuffer> indices = m_IndexBuffer.lock();
    // Dividing and multiplying back drops an incomplete last primitive: 10 indices of type 1 count
    // as 9, and 11 of type 2 count as 10.
    if (m_VertexBuffer.lock() && indices && (primitiveType == 1 || primitiveType == 2))
        CountDrawBatch(primitiveType, indices->GetCount() / (primitiveType == 2 ? 2u : 3u) *
                                          (primitiveType == 2 ? 2u : 3u));
}

void cNullRenderer::Render(int32_t primitiveType, uint32_t, uint32_t primitiveCount)
{
    if (!m_VertexBuffer.expired() && (primitiveType == 1 || primitiveType == 2))
        CountDrawBatch(primitiveType, NullDrawVertices(primitiveType, primitiveCount));
}

void cNullRenderer::Render(int32_t primitiveType)
{
    const std::shared_ptr<cVertexBuffer> buffer = m_VertexBuffer.lock();
    if (buffer && (primitiveType == 1 || primitiveType == 2))
        CountDrawBatch(primitiveType,
                       buffer->GetCount() / (primitiveType == 2 ? 2u : 3u) * (primitiveType == 2 ? 2u : 3u));
}

std::shared_ptr<cVertexDef> cNullRenderer::GetVertexDef(uint32_t vertexType)
{
    return CachedVertexDef<cNullVertexDef>(m_VertexDefs, vertexType);
}

std::shared_ptr<cVertexBuffer>
cNullRenderer::CreateVertexBuffer(const std::shared_ptr<cVertexDef>& definition, uint32_t count)
{
    if (!definition)
        return nullptr;
    std::shared_ptr<cNullVertexBuffer> buffer = MakeRendererResource<cNullVertexBuffer>();
    // A buffer that refuses the request is freed with the local pointer and never reaches the
    // resource list.
    if (!buffer->Create(definition, count))
        return nullptr;
    AddResource(buffer);
    return buffer;
}

std::shared_ptr<cIndexBuffer> cNullRenderer::CreateIndexBuffer(uint32_t count, bool use32Bit)
{
    std::shared_ptr<cNullIndexBuffer> buffer = MakeRendererResource<cNullIndexBuffer>();
    if (!buffer->Create(count, use32Bit))
        return nullptr;
    AddResource(buffer);
    return buffer;
}

std::shared_ptr<cRenderTarget> cNullRenderer::CreateRenderWindow(const OsWinData&)
{
    std::shared_ptr<cNullRenderWindow> window = MakeRendererResource<cNullRenderWindow>();
    if (!window->Create())
        return nullptr;
    AddResource(window);
    return window;
}

std::shared_ptr<cRenderTarget> cNullRenderer::CreateRenderTexture(int32_t width, int32_t height,
                                                                  const std::string& name)
{
    // The name is checked before any object exists, so a taken name leaves nothing to undo.
    if (!IsRenderTextureNameFree(name))
        return nullptr;
    std::shared_ptr<cNullRenderTexture> target = MakeRendererResource<cNullRenderTexture>();
    std::shared_ptr<cNullTexture> texture = MakeRendererTexture<cNullTexture>();
    if (!target->Create(width, height, texture))
        return nullptr;
    // The name is set before the texture enters the cache. Target and texture are registered as
    // two separate resources.
    texture->SetName(name.empty() ? MakeDynamicResourceName() : name);
    AddResource(target);
    AddResource(texture);
    AddToTextureCache(texture);
    return target;
}

std::shared_ptr<cTexture> cNullRenderer::LoadTextureFile(const std::string& fileName,
                                                         const std::shared_ptr<IStreamReader>& opened)
{
    return LoadFileTexture<cNullTexture>(fileName, opened);
}

std::shared_ptr<cTexture> cNullRenderer::CreateTexture(int32_t width, int32_t height, const void* pixels,
                                                       int32_t format, uint32_t flags)
{
    std::shared_ptr<cNullTexture> texture = MakeRendererTexture<cNullTexture>();
    if (!texture->Create(width, height, pixels, format, flags))
        return nullptr;
    texture->SetName(MakeDynamicResourceName());
    AddToTextureCache(texture);
    AddResource(texture);
    return texture;
}

void cNullRenderer::CreateDefaultWindow(int32_t width, int32_t height)
{
    // An existing main target stays, with its size, so a repeated Init does not replace it.
    if (m_MainRenderTarget)
        return;
    auto window = std::make_shared<cNullRenderWindow>(width, height);
    m_MainRenderTarget = window;
    m_CurrentRenderTarget = window;
    // The current target has just changed, so state remembered for grouping draws no longer
    // applies.
    InvalidateDrawBatchState();
}
} // namespace Tovra

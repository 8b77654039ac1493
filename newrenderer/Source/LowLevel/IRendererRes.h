#pragma once
// Every device object a low-level renderer hands out: textures, vertex and index buffers, vertex
// definitions and render targets. The base classes keep what needs no device (sizes, formats, names,
// descriptions); the back ends derive from them and do the device work. The release hooks at the end are
// the deleters of the shared pointers the back ends create: through them the renderer learns that a
// resource died, and textures loaded by name move to the texture stack instead of dying.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
enum ERendererResType : int32_t
{
    RENDERER_RES_INDEX_BUFFER = 1,
    RENDERER_RES_VERTEX_BUFFER = 2,
    RENDERER_RES_TEXTURE = 3,
    RENDERER_RES_RENDER_WINDOW = 4,
    RENDERER_RES_RENDER_TEXTURE = 5,
    RENDERER_RES_VERTEX_DEF = 6,
};

// Engine texture formats: what a cTexture holds and what the texture readers hand the back ends.
enum ETextureFormat : int32_t
{
    TEXTURE_ARGB32 = 0, // 32-bit words A8R8G8B8, memory order B, G, R, A
    TEXTURE_A8 = 2,
    TEXTURE_DXT1 = 3,
    TEXTURE_DXT3 = 5,
    TEXTURE_DXT5 = 7,
};

// Vertex type flags; the components lie in this order, each after the previous one.
enum EVertexFlags : uint32_t
{
    VERTEX_POSITION = 0x1,
    VERTEX_NORMAL = 0x2,
    VERTEX_DIFFUSE = 0x4,
    VERTEX_SPECULAR = 0x8,
    VERTEX_TEXCOORDS_MASK = 0xF0,
    VERTEX_TEXCOORDS1 = 0x10,
    VERTEX_TEXCOORDS2 = 0x20,
};

// Components asked for by GetComponentOffset.
enum EVertexComponent : uint32_t
{
    VERTEX_COMPONENT_POSITION = 0x1,
    VERTEX_COMPONENT_NORMAL = 0x2,
    VERTEX_COMPONENT_DIFFUSE = 0x4,
    VERTEX_COMPONENT_SPECULAR = 0x8,
    VERTEX_COMPONENT_TEXCOORDS = 0x10,
};

class IRendererRes
{
public:
    virtual ~IRendererRes() = default;
    // Gives up the device data; the object stays usable for a later re-creation.
    virtual void Release() = 0;
    // Whether the device data survives a device reset.
    virtual bool IsManaged() = 0;
    virtual int32_t GetType() = 0;

private:
    friend class cRendererCommon;
    friend struct SResourceReleaseHook;
    friend struct STextureReleaseHook;
    // The mark of the renderer's entry for this resource (0: none), unique in the process: a release finds
    // its entry by it without a walk of the list, and without the renderer ever writing into an object
    // that another thread may be letting go.
    uint64_t m_ListTicket = 0;
};

class ITexture
{
public:
    virtual ~ITexture() = default;
    virtual int32_t GetFormat() = 0;
    virtual int32_t GetWidth() = 0;
    virtual void* Lock(int32_t& pitch) = 0;
    virtual bool Unlock() = 0;
    // Unlock after the writer filled the whole locked level with alpha 255 (a movie frame without an alpha
    // companion): a back end that tells opaque textures from others need not read the texels to know.
    virtual bool UnlockOpaque() { return Unlock(); }
    virtual int32_t GetHeight() = 0;
    virtual uint32_t GetMemorySize() = 0;
    virtual bool IsCounted() = 0;
    virtual const std::string& GetName() = 0;
    virtual bool IsARGB() = 0;
    virtual bool IsReserved() = 0;
    // Appends a description for the renderer's reports.
    virtual void Describe(std::string& text) = 0;
    virtual bool IsLoadedByName() = 0;
    virtual uint32_t GetExtraValue() = 0;
};

class cRendererCommon;

class cTexture : public ITexture, public IRendererRes
{
public:
    cTexture();
    ~cTexture() override;
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    bool IsManaged() override { return m_Managed; }
    int32_t GetType() override { return RENDERER_RES_TEXTURE; }

    int32_t GetFormat() override { return m_Format; }
    int32_t GetWidth() override { return m_Width; }
    int32_t GetHeight() override { return m_Height; }
    uint32_t GetMemorySize() override { return m_MemorySize; }
    bool IsCounted() override { return m_Counted; }
    const std::string& GetName() override { return m_Name; }
    bool IsARGB() override { return m_IsARGB; }
    bool IsReserved() override { return false; }
    void Describe(std::string& text) override;
    bool IsLoadedByName() override { return m_LoadedByName; }
    uint32_t GetExtraValue() override { return m_ExtraValue; }

    void SetName(const std::string& name) { m_Name = name; }
    void SetLoadedByName(bool loadedByName) { m_LoadedByName = loadedByName; }
    bool IsRenderTarget() const { return m_RenderTarget; }
    uint16_t GetMipLevels() const { return m_MipLevels; }

    // A texture read while a picture batch is open: its size is known, its pixels come when the batch closes.
    bool IsDecodePending() const { return m_DecodePending; }
    // Called once, when the batch closes, should the pictures's pixels never come (damage past its header);
    // the renderer has then logged its warning and forgotten the name, and the holder lets the texture go.
    void AddDecodeFailureHandler(std::function<void()> handler) { m_DecodeFailureHandlers.push_back(std::move(handler)); }

protected:
    friend class cRendererCommon;

    // A texture whose pixels a back end now holds: managed, counted once by the renderer (when one is given)
    // for its bytes. A size past what the statistics' 32-bit words hold counts as the most they hold, so a
    // huge texture neither wraps to a small figure nor is left out of the trimming of the texture stack.
    void CountLoaded(cRendererCommon* renderer, int32_t format, uint64_t memorySize);

    int32_t m_Format = TEXTURE_ARGB32;
    bool m_Managed = true;
    bool m_Counted = false;
    bool m_LoadedByName = false;
    bool m_RenderTarget = false;
    bool m_IsARGB = true;
    bool m_FurtherFlag = true;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint16_t m_MipLevels = 0;
    uint32_t m_ExtraValue = 0;
    uint32_t m_MemorySize = 0;
    // Links of the texture stack; not owning.
    cTexture* m_StackNewer = nullptr;
    cTexture* m_StackOlder = nullptr;
    std::string m_Name;
    bool m_DecodePending = false;
    std::vector<std::function<void()>> m_DecodeFailureHandlers;
};

class cVertexDef;

class IVertexBuffer
{
public:
    virtual ~IVertexBuffer() = default;
    virtual void* Lock(uint32_t first, uint32_t count) = 0;
    virtual bool Write(uint32_t first, uint32_t count, const void* data) = 0;
    virtual bool Prepare(uint32_t first, uint32_t count, void* handle, int32_t flag) = 0;
    virtual void Unlock() = 0;
    virtual uint32_t GetCount() = 0;
    virtual uint32_t GetStride() = 0;
    virtual uint32_t GetComponentOffset(uint32_t component) = 0;
    virtual void Describe(std::string& text) = 0;
    virtual std::shared_ptr<cVertexDef> GetVertexDef() = 0;
    virtual int32_t GetUsage() = 0;
};

class cVertexBuffer : public IVertexBuffer, public IRendererRes
{
public:
    cVertexBuffer();
    ~cVertexBuffer() override;
    cVertexBuffer(const cVertexBuffer&) = delete;
    cVertexBuffer& operator=(const cVertexBuffer&) = delete;

    bool IsManaged() override { return true; }
    int32_t GetType() override { return RENDERER_RES_VERTEX_BUFFER; }

    bool Prepare(uint32_t, uint32_t, void*, int32_t) override { return false; }
    uint32_t GetCount() override { return m_Count; }
    uint32_t GetStride() override;
    uint32_t GetComponentOffset(uint32_t component) override;
    void Describe(std::string& text) override;
    int32_t GetUsage() override { return m_Usage; }

protected:
    int32_t m_Usage = 0;
    uint32_t m_Count = 0;
};

class IIndexBuffer
{
public:
    virtual ~IIndexBuffer() = default;
    virtual uint32_t GetCount() = 0;
    virtual uint32_t GetIndexWidth() = 0;
    virtual uint16_t* Lock16(uint32_t first, uint32_t count) = 0;
    virtual uint32_t* Lock32(uint32_t first, uint32_t count) = 0;
    virtual bool Write16(uint32_t first, uint32_t count, const uint16_t* data) = 0;
    virtual bool Write32(uint32_t first, uint32_t count, const uint32_t* data) = 0;
    virtual bool Prepare(uint32_t first, uint32_t count, void* handle, int32_t flag) = 0;
    virtual void Unlock() = 0;
    virtual void Describe(std::string& text) = 0;
    virtual int32_t GetUsage() = 0;
};

class cIndexBuffer : public IIndexBuffer, public IRendererRes
{
public:
    cIndexBuffer();
    ~cIndexBuffer() override;
    cIndexBuffer(const cIndexBuffer&) = delete;
    cIndexBuffer& operator=(const cIndexBuffer&) = delete;

    bool IsManaged() override { return true; }
    int32_t GetType() override { return RENDERER_RES_INDEX_BUFFER; }

    uint32_t GetCount() override { return m_Count; }
    uint32_t GetIndexWidth() override { return m_IndexWidth; }
    bool Prepare(uint32_t, uint32_t, void*, int32_t) override { return false; }
    void Describe(std::string& text) override;
    int32_t GetUsage() override { return m_Usage; }

protected:
    int32_t m_Usage = 0;
    uint8_t m_IndexWidth = 2;
    uint32_t m_Count = 0;
};

class IVertexDef
{
public:
    virtual ~IVertexDef() = default;
    virtual uint32_t GetStride() = 0;
    virtual uint32_t GetVertexType() = 0;
    virtual uint32_t GetComponentOffset(uint32_t component) = 0;
    virtual void Describe(std::string& text) = 0;
};

class cVertexDef : public IVertexDef, public IRendererRes
{
public:
    cVertexDef() = default;
    // Lays the components of the type out one after another.
    explicit cVertexDef(uint32_t vertexType);

    void Release() override {}
    bool IsManaged() override { return true; }
    int32_t GetType() override { return RENDERER_RES_VERTEX_DEF; }

    uint32_t GetStride() override { return m_Stride; }
    uint32_t GetVertexType() override { return m_VertexType; }
    uint32_t GetComponentOffset(uint32_t component) override;
    void Describe(std::string& text) override;

protected:
    uint32_t m_VertexType = 0;
    uint32_t m_Stride = 0;
    uint32_t m_PositionOffset = 0;
    uint32_t m_NormalOffset = 0;
    uint32_t m_DiffuseOffset = 0;
    uint32_t m_SpecularOffset = 0;
    uint32_t m_CoordsOffset = 0;
    uint32_t m_FurtherOffsetA = 0;
    uint32_t m_FurtherOffsetB = 0;
};

class IRenderTarget
{
public:
    virtual ~IRenderTarget() = default;
    virtual std::shared_ptr<cTexture> GetTexture() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual bool SetSize(int32_t width, int32_t height) = 0;
    // Copies the target's pixels (32-bit ARGB rows) into the buffer; false when the back end cannot.
    virtual bool ReadPixels(void* buffer, uint32_t bufferSize) = 0;
    virtual bool Present() = 0;
};

class cRenderTarget : public IRenderTarget, public IRendererRes
{
public:
    cRenderTarget();
    ~cRenderTarget() override;
    cRenderTarget(const cRenderTarget&) = delete;
    cRenderTarget& operator=(const cRenderTarget&) = delete;

    int32_t GetWidth() override { return m_Width; }
    int32_t GetHeight() override { return m_Height; }

    // Sides are kept in 16 bits: an empty side, or one beyond 65535 that would wrap into another size, is
    // refused.
    static bool IsSizeAllowed(int32_t width, int32_t height)
    {
        return width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF;
    }
    // Makes the target's device side again at its size; false when the back end cannot.
    virtual bool Recreate() = 0;

protected:
    // The resize rule both back ends share: a size the target cannot keep is refused, the same size keeps the
    // target as it is, any other releases it and makes it again at the new size.
    bool Resize(int32_t width, int32_t height);

    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
};

// Deleter of buffers, vertex definitions and render targets: destroys the object, then lets the current
// renderer forget it.
struct SResourceReleaseHook
{
    void operator()(IRendererRes* resource) const;
};

// Deleter of textures: a texture loaded by name goes to the current renderer's texture stack, any other is
// destroyed.
struct STextureReleaseHook
{
    void operator()(cTexture* texture) const;
};

// Creates an object owned through the resource hook.
template <typename T, typename... Args>
std::shared_ptr<T> MakeRendererResource(Args&&... args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), SResourceReleaseHook());
}

// Creates a texture owned through the texture hook.
template <typename T, typename... Args>
std::shared_ptr<T> MakeRendererTexture(Args&&... args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), STextureReleaseHook());
}
} // namespace Tovra

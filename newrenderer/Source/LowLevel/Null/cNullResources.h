#pragma once
// The resources of the null back end: real objects that keep sizes, formats and, for buffers, the bytes
// written, so everything above the renderer works unchanged; textures are measured but keep no pixels.
// Every operation that changes anything needs the null renderer to be the current renderer.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "newrenderer/Source/LowLevel/IRendererRes.h"

namespace Tovra
{
class CGfxStream;
class IStreamReader;
struct STextureData;

// Zeroed buffer memory from calloc: a large buffer's pages are only touched once written, so the buffers
// the renderer makes at start-up cost nothing until used.
struct SNullBufferFree
{
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using SNullBufferBytes = std::unique_ptr<uint8_t[], SNullBufferFree>;

inline SNullBufferBytes MakeNullBufferBytes(size_t size)
{
    return SNullBufferBytes(static_cast<uint8_t*>(std::calloc(size, 1)));
}

// True while the current renderer is a null renderer.
bool IsNullRendererCurrent();

class cNullVertexDef : public cVertexDef
{
public:
    explicit cNullVertexDef(uint32_t vertexType) : cVertexDef(vertexType) {}
};

class cNullVertexBuffer : public cVertexBuffer
{
public:
    ~cNullVertexBuffer() override;

    void Release() override;
    void* Lock(uint32_t first, uint32_t count) override;
    bool Write(uint32_t first, uint32_t count, const void* data) override;
    void Unlock() override {}
    std::shared_ptr<cVertexDef> GetVertexDef() override { return m_Definition; }
    bool Create(const std::shared_ptr<cVertexDef>& definition, uint32_t count);

private:
    bool IsRangeValid(uint32_t first, uint32_t count) const;

    std::shared_ptr<cVertexDef> m_Definition;
    uint32_t m_ByteSize = 0;
    SNullBufferBytes m_Bytes;
};

class cNullIndexBuffer : public cIndexBuffer
{
public:
    ~cNullIndexBuffer() override;

    void Release() override;
    uint16_t* Lock16(uint32_t first, uint32_t count) override;
    uint32_t* Lock32(uint32_t first, uint32_t count) override;
    bool Write16(uint32_t first, uint32_t count, const uint16_t* data) override;
    bool Write32(uint32_t first, uint32_t count, const uint32_t* data) override;
    void Unlock() override {}
    bool Create(uint32_t count, bool use32Bit);

private:
    uint8_t* At(uint32_t first, uint32_t count, uint32_t width) const;

    SNullBufferBytes m_Bytes;
};

class cNullTexture : public cTexture
{
public:
    ~cNullTexture() override;

    void Release() override;
    void* Lock(int32_t& pitch) override;
    bool Unlock() override { return false; }

    // Measures a texture made at run time, as the hardware back end makes it (pixels optional, the dynamic
    // formats only); the pixels themselves are not kept.
    bool Create(int32_t width, int32_t height, const void* pixels, int32_t format, uint32_t flags);
    bool Create(int32_t width, int32_t height, const void* pixels, uint32_t flags);
    bool CreateRenderTarget(int32_t width, int32_t height);
    bool GetSurface() { return false; }

    // opened, when given, is the file's reader, read from its start instead of opening the file again.
    bool Load(const std::string& fileName, const std::shared_ptr<IStreamReader>& opened = nullptr);
    bool TryLoadSTEX(const std::string& fileName, bool mipMaps);
    bool TryLoadDXT(const std::string& fileName, bool mipMaps);
    bool TryLoadPVR(const std::string& fileName, bool mipMaps);
    bool TryLoadETC(const std::string& fileName, bool mipMaps);

private:
    // PNG files are measured from their chunks, any other picture by the general image decoders.
    bool LoadDecodedImage(const std::string& fileName);
    bool MeasureDecodedImage(const std::string& fileName, CGfxStream& file);
    // Accounts for the levels a shared container reader gave, as the hardware back end uploads them.
    bool AccountLevels(const STextureData& data, const std::string& fileName);
    // Stores a measured texture and counts it in the statistics.
    void Account(uint32_t width, uint32_t height, int32_t format, uint64_t memorySize, uint16_t mipLevels);
    // PVR and ETC pictures are decoded whole to 32-bit colour (load reads the whole file with the format's
    // reader); only the size they decode to is kept.
    template <typename TLoad>
    bool AccountWholePicture(const std::string& fileName, bool mipMaps, const char* mipMapsRefusal,
                             TLoad&& load);
};

class cNullRenderWindow : public cRenderTarget
{
public:
    cNullRenderWindow() = default;
    cNullRenderWindow(int32_t width, int32_t height);

    void Release() override {}
    bool IsManaged() override { return false; }
    int32_t GetType() override { return RENDERER_RES_RENDER_WINDOW; }
    std::shared_ptr<cTexture> GetTexture() override { return nullptr; }
    bool SetSize(int32_t width, int32_t height) override;
    bool ReadPixels(void*, uint32_t) override { return false; }
    bool Present() override { return true; }
    bool Create();
    bool Recreate() override { return Create(); }
};

class cNullRenderTexture : public cRenderTarget
{
public:
    void Release() override;
    bool IsManaged() override { return false; }
    int32_t GetType() override { return RENDERER_RES_RENDER_TEXTURE; }
    std::shared_ptr<cTexture> GetTexture() override { return m_Texture; }
    bool SetSize(int32_t width, int32_t height) override;
    bool ReadPixels(void*, uint32_t) override { return false; }
    bool Present() override { return false; }
    bool Create(int32_t width, int32_t height, const std::shared_ptr<cNullTexture>& texture);
    bool Recreate() override;

private:
    std::shared_ptr<cNullTexture> m_Texture;
};
} // namespace Tovra

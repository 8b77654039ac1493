#pragma once
// The device resources of the hardware back end: textures, render targets (the default window, further
// windows and render textures), vertex and index buffers and vertex definitions. Each keeps its OpenGL
// objects and the sizes and flags of its base class; every operation needs the hardware renderer to be
// the current renderer and does nothing otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/LowLevel/OpenGL/cGLDevice9.h"
#include "newrenderer/Source/LowLevel/IRendererRes.h"

struct SDL_Window;

namespace Tovra
{
class cD3D9BaseRenderer;
class IStreamReader;
struct STextureData;
struct SDecodedImage;
struct SQueuedPicture;

// The current renderer when it is the hardware back end, else null.
cD3D9BaseRenderer* CurrentD3D9Renderer();

class cD3D9Texture : public cTexture
{
public:
    cD3D9Texture() = default;
    ~cD3D9Texture() override;

    void Release() override;
    void* Lock(int32_t& pitch) override;
    bool Unlock() override;
    bool UnlockOpaque() override;

    // opened, when given, is the file's reader, read from its start instead of opening the file again (as in
    // Defer).
    bool Load(const std::string& fileName, const std::shared_ptr<IStreamReader>& opened = nullptr);
    // A PNG whose decoding waits for the renderer's picture batch: the file is read, its header measured and
    // the picture queued; the texture has its size from now on. False, with nothing queued, for a file that
    // is no PNG or whose header or size would not load: Load then tells why.
    bool Defer(const std::string& fileName, SQueuedPicture& picture,
               const std::shared_ptr<IStreamReader>& opened = nullptr);
    // The decoded pixels of a deferred picture, uploaded as Load uploads them.
    bool CompleteDeferred(const SDecodedImage& image);
    bool Create(int32_t width, int32_t height, const void* pixels, int32_t format, uint32_t reserved);
    bool CreateRenderTarget(int32_t width, int32_t height);
    bool UpdateData(const void* pixels, int32_t width, int32_t height);
    bool TryLoadSTEX(const std::string& fileName, bool mipmaps);
    bool TryLoadDXT(const std::string& fileName, bool mipmaps);
    bool TryLoadPVR(const std::string& fileName, bool mipmaps);
    bool TryLoadETC(const std::string& fileName, bool mipmaps);

    // Level 0 was written without Lock (a copy into the texture on the device's side): the next Lock reads
    // it back instead of handing out the copy kept from the last Unlock.
    void ForgetLockCopy() { m_ShadowCurrent = false; }

    bool HasDeviceData() const { return m_Texture != 0; }
    uint32_t GetGLName() const { return m_Texture; }
    SGLTextureHandle GetHandle() const
    {
        SGLTextureHandle handle{m_Texture, m_Width, m_Height, IsAlphaOne()};
        handle.copyable = m_Format == TEXTURE_ARGB32;
        handle.alphaReadsOne = m_Opaque;
        handle.levels = m_MipLevels;
        return handle;
    }
    // Every texel reads alpha 1: a texture made without alpha, or one whose every level was filled with
    // alpha 255 (draws of it need no blending to cover what is below).
    bool IsAlphaOne() const { return m_Texture != 0 && (m_Opaque || m_TransparentLevels == 0); }
    bool IsOpaque() const { return m_Opaque; }

private:
    // Makes the OpenGL texture of the engine format with its level count; the pixels come later.
    // Levels of transparent black; with firstLevel (B, G, R, A rows of the whole first level, 32-bit formats
    // only) that level is made holding those pixels, one copy instead of a clear and then the pixels.
    bool Allocate(int32_t width, int32_t height, int32_t format, uint32_t levels,
                  const uint8_t* firstLevel = nullptr);
    // A whole picture's B, G, R, A rows into a texture of the size the device takes, padded with
    // transparent black.
    bool UploadPicture(const std::string& fileName, const uint8_t* pixels, uint32_t imageWidth,
                       uint32_t imageHeight);
    // Puts one level of 32-bit B, G, R, A rows (rowPixels apart) into the texture; knownAlphaOne: the
    // caller vouches for alpha 255 everywhere, so the rows are not scanned for it.
    void UploadLevel(uint32_t level, uint32_t width, uint32_t height, const uint8_t* pixels,
                     uint32_t rowPixels, bool knownAlphaOne = false);
    bool FinishUnlock(bool knownAlphaOne);
    // Records whether a level now holds only alpha 255 and tells the device.
    void NoteLevelContent(uint32_t level, bool alphaOne);
    // Uploads a loader's levels (DXT as blocks, or decoded where OpenGL has no S3TC).
    bool UploadTextureData(const STextureData& data, const std::string& fileName, bool mipmaps);
    // The texture for a PVR or ETC picture read whole: power-of-two sides where the driver needs them, a
    // size the device takes and enough decoded data for it.
    bool AllocateWholePicture(cD3D9BaseRenderer& renderer, const std::string& fileName, uint32_t width,
                              uint32_t height, bool enoughData);

    uint32_t m_Texture = 0;
    int32_t m_Pitch = 0;
    bool m_Locked = false;
    bool m_Opaque = false;
    // A bit for each level that may hold texels with alpha below 255 (a fresh level is transparent black).
    uint32_t m_TransparentLevels = ~0u;
    // Level 0 while the texture is locked. It is kept after Unlock, with m_ShadowCurrent, so that a texture
    // locked every frame (a movie's) is neither allocated, cleared nor read back from the device again: it
    // still holds what was last uploaded until something else writes level 0.
    std::vector<uint8_t> m_Shadow;
    bool m_ShadowCurrent = false;
};

class cD3D9VertexDef : public cVertexDef
{
public:
    explicit cD3D9VertexDef(uint32_t vertexType);
    bool Apply();
    uint32_t GetFVF() const { return m_FVF; }

private:
    uint32_t m_FVF = 0;
};

// An OpenGL buffer with a copy of its bytes in memory: a lock hands out a range of the copy, and the unlock
// sends that range to the device. Both buffer kinds keep one.
struct SGLShadowBuffer
{
    // Makes the buffer through target with bytes of zeros; false (nothing kept) when the driver refuses.
    bool Create(uint32_t target, uint64_t bytes);
    // Forgets the buffer and its copy; the OpenGL buffer is deleted only while the device is there.
    void Destroy(bool deviceAlive);
    uint8_t* Lock(size_t firstByte, size_t byteCount);
    // Sends the locked range through target; nothing when no range is locked.
    void Unlock(uint32_t target);

    uint32_t name = 0;
    std::vector<uint8_t> shadow;
    size_t lockFirst = 0;
    size_t lockBytes = 0;
    bool locked = false;
};

class cD3D9VertexBuffer : public cVertexBuffer
{
public:
    cD3D9VertexBuffer();
    ~cD3D9VertexBuffer() override;

    void Release() override;
    void* Lock(uint32_t first, uint32_t count) override;
    bool Write(uint32_t first, uint32_t count, const void* data) override;
    void Unlock() override;
    std::shared_ptr<cVertexDef> GetVertexDef() override { return m_Definition; }

    bool Create(const std::shared_ptr<cD3D9VertexDef>& definition, uint32_t count);
    uint32_t GetGLName() const { return m_Buffer.name; }
    const std::shared_ptr<cD3D9VertexDef>& GetD3D9VertexDef() const { return m_Definition; }
    // The processor's copy of the contents, which batched draws read.
    const std::vector<uint8_t>& GetContents() const { return m_Buffer.shadow; }

    // Live vertex buffers of this back end in the process.
    static int32_t GetLiveCount();

private:
    std::shared_ptr<cD3D9VertexDef> m_Definition;
    SGLShadowBuffer m_Buffer;
};

class cD3D9IndexBuffer : public cIndexBuffer
{
public:
    ~cD3D9IndexBuffer() override;

    void Release() override;
    uint16_t* Lock16(uint32_t first, uint32_t count) override;
    uint32_t* Lock32(uint32_t first, uint32_t count) override;
    bool Write16(uint32_t first, uint32_t count, const uint16_t* data) override;
    bool Write32(uint32_t first, uint32_t count, const uint32_t* data) override;
    void Unlock() override;

    bool Create(uint32_t count, bool use32Bit);
    uint32_t GetGLName() const { return m_Buffer.name; }
    const std::vector<uint8_t>& GetContents() const { return m_Buffer.shadow; }

private:
    uint8_t* LockRange(uint32_t first, uint32_t count, uint32_t width);
    bool WriteRange(uint32_t first, uint32_t count, uint32_t width, const void* data);

    SGLShadowBuffer m_Buffer;
};

class cD3D9RenderTarget : public cRenderTarget
{
public:
    bool IsManaged() override { return false; }
    bool Present() override { return FlipBuffer(); }
    bool ReadPixels(void* buffer, uint32_t bufferSize) override;

    virtual bool SetBackupEnabled(bool on) = 0;
    virtual bool BeginScene();
    virtual bool EndScene();
    virtual bool FlipBuffer() = 0;

    bool HasColorSurface() const { return m_Surface.framebuffer != 0; }
    const SGLSurface& GetColorSurface() const { return m_Surface; }

protected:
    // Frees the framebuffer object (and the colour buffer the target owns, when it has one).
    void ReleaseSurface();

    SGLSurface m_Surface;
    uint32_t m_ColorBuffer = 0;
};

class cD3D9RenderWindow : public cD3D9RenderTarget
{
public:
    cD3D9RenderWindow(SDL_Window* window, bool isDefault);
    ~cD3D9RenderWindow() override;

    void Release() override;
    int32_t GetType() override { return RENDERER_RES_RENDER_WINDOW; }
    std::shared_ptr<cTexture> GetTexture() override { return nullptr; }
    bool SetSize(int32_t width, int32_t height) override;
    bool SetBackupEnabled(bool) override { return false; }
    bool FlipBuffer() override;
    bool Recreate() override { return Create(m_Width, m_Height); }
    bool Create(int32_t width, int32_t height);

    bool IsDefault() const { return m_IsDefault; }
    bool HasSwapChain() const { return m_SwapChain; }

private:
    bool MakeSwapChain(int32_t width, int32_t height);

    SDL_Window* m_Window = nullptr;
    bool m_IsDefault = false;
    // The window's back buffer exists (the framebuffer object it is drawn into before presenting).
    bool m_SwapChain = false;
};

class cD3D9RenderTexture : public cD3D9RenderTarget
{
public:
    ~cD3D9RenderTexture() override;

    void Release() override;
    int32_t GetType() override { return RENDERER_RES_RENDER_TEXTURE; }
    std::shared_ptr<cTexture> GetTexture() override;
    bool SetSize(int32_t width, int32_t height) override;
    bool SetBackupEnabled(bool on) override;
    bool EndScene() override;
    bool FlipBuffer() override { return CurrentD3D9Renderer() != nullptr; }
    bool Recreate() override;
    bool Init(int32_t width, int32_t height, const std::shared_ptr<cD3D9Texture>& texture);
    bool CopyToBackup();

    const std::shared_ptr<cD3D9Texture>& GetTargetTexture() const { return m_Texture; }

private:
    std::shared_ptr<cD3D9Texture> m_Texture;
    std::shared_ptr<cD3D9Texture> m_Backup;
    bool m_BackupEnabled = false;
};
} // namespace Tovra

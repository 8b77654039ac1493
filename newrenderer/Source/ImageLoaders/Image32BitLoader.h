#pragma once
// 32-bit image loaders: when a texture file is neither STEX, DDS, PVR nor PKM, a back end asks for one and
// copies its rows of 32-bit pixels into a texture. The general loader decodes PNG, JPEG and BMP; the hit-map
// loader reads the engine's one-bit bitmaps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IStream;

class Image32BitLoader
{
public:
    virtual ~Image32BitLoader() = default;

    // The first pixel of the row (4 bytes a pixel, rows directly after each other); it also becomes the last
    // row asked for. Null for a row outside the image.
    uint8_t* GetRow(int32_t row);
    // Decodes the whole stream from its start; swapRedBlue gives B, G, R, A pixels (32-bit ARGB words) in
    // place of R, G, B, A. Fails when the loader already holds pixels, and keeps no partial image.
    virtual bool Load(std::shared_ptr<IStream> stream, bool swapRedBlue) = 0;

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint8_t* GetPixels() { return m_FirstRow; }
    uint8_t* GetLastRow() { return m_LastRow; }

protected:
    void Adopt(std::vector<uint8_t>& pixels, uint32_t width, uint32_t height);

    uint8_t* m_FirstRow = nullptr;
    uint8_t* m_LastRow = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

// The general decoder: PNG, JPEG and BMP of 8, 16, 24 or 32 bits per pixel.
class Image32BitStbLoader : public Image32BitLoader
{
public:
    bool Load(std::shared_ptr<IStream> stream, bool swapRedBlue) override;
};

// One-bit bitmaps (hit maps and masks): set bits white, clear bits black, both opaque.
class Image32BitHitmapLoader : public Image32BitLoader
{
public:
    bool Load(std::shared_ptr<IStream> stream, bool swapRedBlue) override;
};

// The general loader, else the hit-map loader, over the named file of the renderer file system; empty when
// the file cannot be opened or neither decodes it.
std::shared_ptr<Image32BitLoader> CreateImageLoader(const std::string& name, bool swapRedBlue);
std::shared_ptr<Image32BitLoader> CreateImageLoader(const std::shared_ptr<IStream>& stream, bool swapRedBlue);

// The one-bit bitmap's size from its headers, read from the start of the stream, which is put back where it
// was. Accepts only what the hit-map loader decodes.
bool PeekHitmapBmpSize(IStream& stream, uint32_t& width, uint32_t& height);
// Decodes a one-bit bitmap from the stream's current position (the start of the file) into width x height
// 32-bit pixels from the top.
bool DecodeHitmapBmp(IStream& stream, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height);
} // namespace Tovra

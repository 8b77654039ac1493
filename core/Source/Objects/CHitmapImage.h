#pragma once
// A one-bit-per-pixel mask of where a widget can be clicked and where particles may be placed. It is read
// from a monochrome BMP file or made from the alpha channel of a decoded image, and keeps running counts of
// set pixels per row so that the n-th set pixel is found without scanning the mask.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/ImageLoaders/ImageData.h"

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

class CHitmapImage
{
public:
    // Conversion modes of the image constructor.
    enum EConversion : int32_t
    {
        kConvertDilated = 0,
        kConvertPrecise = 1,
    };

    CHitmapImage(const SImageData& image, int32_t cellSize, int32_t mode);
    CHitmapImage(IStreamReader& reader, std::string* errorText = nullptr);
    virtual ~CHitmapImage();
    CHitmapImage(const CHitmapImage&) = delete;
    CHitmapImage& operator=(const CHitmapImage&) = delete;

    bool IsValid() const { return m_Valid; }
    const SImageHeader& GetHeader() const { return *m_Header; }
    int32_t GetWidth() const { return m_Header->width; }
    int32_t GetHeight() const { return m_Header->height; }
    uint32_t GetStride() const { return m_Stride; }
    const std::vector<uint8_t>& GetBits() const { return m_Bits; }

    // u and v in 0..1 across the mask.
    bool IsHit(float u, float v) const;
    uint32_t GetSetPixelCount() const;
    // Rows from the top; the words of a row from the left; inside a word from its last pixel back.
    bool GetNthSetPixel(uint32_t n, int32_t& x, int32_t& y) const;
    bool GetPixel(int32_t x, int32_t y) const;

    bool LoadHitmap(IStreamReader& reader, std::string* errorText);
    // The mask as a monochrome BMP file (bottom-up rows, black for 0, white for 1) that LoadHitmap reads back;
    // false when the mask holds nothing or a write fell short.
    bool WriteBmp(IStreamWriter& writer) const;
    bool ConvertToHitmapPrecise(const SImageData& image, int32_t cellSize, int32_t threshold);
    bool ConvertToHitmapDilated(const SImageData& image, int32_t cellSize, int32_t threshold);

private:
    bool Fail(const char* message, std::string* errorText);
    bool CheckConvertible(const SImageData& image, int32_t cellSize) const;
    void PrepareMask(int32_t width, int32_t height);
    void FinishConversion(int32_t width, int32_t height);
    void BuildRowCounts();

    std::shared_ptr<SImageHeader> m_Header;
    std::vector<uint8_t> m_Bits;
    uint32_t m_Stride = 0;
    bool m_Valid = false;
    // Running totals of set pixels through each row; 32 bits wide, so masks of any size count exactly.
    std::vector<uint32_t> m_RowCounts;
};

// The process-wide cache of hitmaps loaded from files, by exact file name.
class CHitmapCache
{
public:
    // The cached hitmap, or the file loaded now; empty when the file is missing or not a valid hitmap (an
    // invalid file is tried again on the next request).
    std::shared_ptr<CHitmapImage> GetHitmap(const std::string& fileName);
    void Clear() { m_Hitmaps.clear(); }
    size_t GetCount() const { return m_Hitmaps.size(); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<CHitmapImage>>> m_Hitmaps;
};

CHitmapCache& GetHitmapCache();
} // namespace Tovra

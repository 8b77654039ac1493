#include "core/Source/Objects/CHitmapImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr int32_t kDilatedThreshold = 50;
constexpr int32_t kPreciseThreshold = 128;
// Empty cells around the working grids of the dilated conversion, so the 5 x 5 neighbourhoods never leave it.
constexpr int32_t kGridBorder = 11;

uint32_t StrideFor(int32_t width)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(width) + 31) / 32 * 4);
}

// A byte grid with the cell (x, y) at y * width + x.
struct SGrid
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Cells;

    uint8_t& At(int32_t x, int32_t y) { return m_Cells[static_cast<size_t>(y) * m_Width + x]; }
    uint8_t At(int32_t x, int32_t y) const { return m_Cells[static_cast<size_t>(y) * m_Width + x]; }
};

// One thinning pass against a snapshot; the four orientations of the pattern "centre set, the cell on one
// side clear, the three cells on the opposite side set" (the other four cells free). True when it cleared a
// cell.
bool ThinOnce(SGrid& grid)
{
    const SGrid snapshot = grid;
    bool cleared = false;
    for (int32_t y = 1; y < grid.m_Height - 1; ++y)
    {
        for (int32_t x = 1; x < grid.m_Width - 1; ++x)
        {
            if (snapshot.At(x, y) == 0)
                continue;
            auto s = [&](int32_t dx, int32_t dy) { return snapshot.At(x + dx, y + dy) != 0; };
            const bool top = !s(0, -1) && s(-1, 1) && s(0, 1) && s(1, 1);
            const bool bottom = !s(0, 1) && s(-1, -1) && s(0, -1) && s(1, -1);
            const bool left = !s(-1, 0) && s(1, -1) && s(1, 0) && s(1, 1);
            const bool right = !s(1, 0) && s(-1, -1) && s(-1, 0) && s(-1, 1);
            if (top || bottom || left || right)
            {
                grid.At(x, y) = 0;
                cleared = true;
            }
        }
    }
    return cleared;
}

// Whether a cell of the snapshot has a neighbour of that value in the 5 x 5 square without its corners.
bool HasNeighbour(const SGrid& snapshot, int32_t x, int32_t y, uint8_t value)
{
    for (int32_t dy = -2; dy <= 2; ++dy)
    {
        for (int32_t dx = -2; dx <= 2; ++dx)
        {
            if ((dx == 0 && dy == 0) || (std::abs(dx) == 2 && std::abs(dy) == 2))
                continue;
            if (snapshot.At(x + dx, y + dy) == value)
                return true;
        }
    }
    return false;
}

void Morph(SGrid& grid, bool dilate)
{
    const SGrid snapshot = grid;
    const uint8_t from = dilate ? 0 : 1;
    const uint8_t to = dilate ? 1 : 0;
    for (int32_t y = 2; y < grid.m_Height - 2; ++y)
    {
        for (int32_t x = 2; x < grid.m_Width - 2; ++x)
        {
            if (snapshot.At(x, y) == from && HasNeighbour(snapshot, x, y, to))
                grid.At(x, y) = to;
        }
    }
}

uint32_t ReadWord(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The word with pixel k of it as bit k: each byte's bit order reversed, the bytes kept in memory order.
uint32_t PixelOrderWord(const uint8_t* bytes)
{
    uint32_t result = 0;
    for (int32_t b = 0; b < 4; ++b)
    {
        uint8_t value = bytes[b];
        uint8_t reversed = 0;
        for (int32_t i = 0; i < 8; ++i)
        {
            reversed = static_cast<uint8_t>((reversed << 1) | (value & 1));
            value = static_cast<uint8_t>(value >> 1);
        }
        result |= static_cast<uint32_t>(reversed) << (8 * b);
    }
    return result;
}

template <class T>
bool ReadValue(IStreamReader& reader, T& value)
{
    return reader.Read(value) == sizeof(T);
}
} // namespace

CHitmapImage::CHitmapImage(const SImageData& image, int32_t cellSize, int32_t mode)
    : m_Header(std::make_shared<SImageHeader>())
{
    if (mode == kConvertDilated)
    {
        m_Valid = ConvertToHitmapDilated(image, cellSize, kDilatedThreshold);
    }
    else if (mode == kConvertPrecise)
    {
        m_Valid = ConvertToHitmapPrecise(image, cellSize, kPreciseThreshold);
    }
    if (m_Valid)
        BuildRowCounts();
}

CHitmapImage::CHitmapImage(IStreamReader& reader, std::string* errorText)
    : m_Header(std::make_shared<SImageHeader>())
{
    m_Valid = LoadHitmap(reader, errorText);
    if (m_Valid)
        BuildRowCounts();
}

CHitmapImage::~CHitmapImage() = default;

bool CHitmapImage::Fail(const char* message, std::string* errorText)
{
    TV_LOG_ERROR(3, "%s", message);
    if (errorText != nullptr)
        *errorText = message;
    m_Bits.clear();
    m_Stride = 0;
    return false;
}

bool CHitmapImage::CheckConvertible(const SImageData& image, int32_t cellSize) const
{
    if (image.bpp < 4)
    {
        TV_LOG_WARNING(3, "Wrong bitmap format (lack of alpha channel) - conversion to hitmap impossible!");
        return false;
    }
    if (cellSize < 1 || image.width < 0 || image.height < 0 ||
        image.pixels.size() <
            static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) * image.bpp)
    {
        TV_LOG_WARNING(3,
                       "Image data does not match its size (%d x %d, cell %d) - conversion to hitmap "
                       "impossible!",
                       image.width, image.height, cellSize);
        return false;
    }
    return true;
}

void CHitmapImage::PrepareMask(int32_t width, int32_t height)
{
    m_Stride = StrideFor(width);
    m_Bits.assign(static_cast<size_t>(m_Stride) * static_cast<size_t>(height), 0);
}

void CHitmapImage::FinishConversion(int32_t width, int32_t height)
{
    m_Header = std::make_shared<SImageHeader>();
    m_Header->width = width;
    m_Header->height = height;
    m_Header->size = static_cast<int32_t>(m_Stride * static_cast<uint32_t>(height));
    m_Header->bpp = 1;
    m_Header->format = "BMP";
    m_Header->levels = 0;
}

bool CHitmapImage::ConvertToHitmapPrecise(const SImageData& image, int32_t cellSize, int32_t threshold)
{
    if (!CheckConvertible(image, cellSize))
        return false;
    const int32_t width = image.width / cellSize;
    const int32_t height = image.height / cellSize;
    PrepareMask(width, height);
    const size_t rowBytes = static_cast<size_t>(image.width) * image.bpp;
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            uint64_t sum = 0;
            for (int32_t cy = 0; cy < cellSize; ++cy)
            {
                const size_t row = static_cast<size_t>(y * cellSize + cy) * rowBytes;
                for (int32_t cx = 0; cx < cellSize; ++cx)
                    sum += image.pixels[row + static_cast<size_t>(x * cellSize + cx) * image.bpp];
            }
            if (sum / (static_cast<uint64_t>(cellSize) * cellSize) >= static_cast<uint64_t>(threshold))
                m_Bits[static_cast<size_t>(y) * m_Stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    FinishConversion(width, height);
    return true;
}

bool CHitmapImage::ConvertToHitmapDilated(const SImageData& image, int32_t cellSize, int32_t threshold)
{
    if (!CheckConvertible(image, cellSize))
        return false;
    const int32_t width = image.width / cellSize;
    const int32_t height = image.height / cellSize;
    PrepareMask(width, height);
    const size_t rowBytes = static_cast<size_t>(image.width) * image.bpp;
    SGrid a;
    a.m_Width = width + 2 * kGridBorder;
    a.m_Height = height + 2 * kGridBorder;
    a.m_Cells.assign(static_cast<size_t>(a.m_Width) * a.m_Height, 0);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            int32_t largest = 0;
            for (int32_t cy = 0; cy < cellSize; ++cy)
            {
                const size_t row = static_cast<size_t>(y * cellSize + cy) * rowBytes;
                for (int32_t cx = 0; cx < cellSize; ++cx)
                    largest = std::max<int32_t>(
                        largest, image.pixels[row + static_cast<size_t>(x * cellSize + cx) * image.bpp]);
            }
            if (largest > threshold)
                a.At(x + kGridBorder, y + kGridBorder) = 1;
        }
    }
    SGrid b = a;
    while (ThinOnce(a))
    {
    }
    for (int32_t i = 0; i < 4 / cellSize; ++i)
        Morph(a, true);
    const int32_t closing = 10 / cellSize;
    for (int32_t i = 0; i < closing; ++i)
        Morph(b, true);
    for (int32_t i = 0; i < closing - 2; ++i)
        Morph(b, false);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            if (a.At(x + kGridBorder, y + kGridBorder) != 0 || b.At(x + kGridBorder, y + kGridBorder) != 0)
                m_Bits[static_cast<size_t>(y) * m_Stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    FinishConversion(width, height);
    return true;
}

bool CHitmapImage::LoadHitmap(IStreamReader& reader, std::string* errorText)
{
    m_Header = std::make_shared<SImageHeader>();
    m_Bits.clear();
    m_Stride = 0;

    uint16_t type = 0;
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t dataOffset = 0;
    if (!ReadValue(reader, type) || !ReadValue(reader, fileSize) || !ReadValue(reader, reserved1) ||
        !ReadValue(reader, reserved2) || !ReadValue(reader, dataOffset))
    {
        return Fail("Failed to read bitmap header", errorText);
    }
    if (type != 0x4D42)
        return Fail("Unrecognized bitmap file format", errorText);
    uint32_t infoSize = 0;
    if (!ReadValue(reader, infoSize))
        return Fail("Failed to read bitmap info size", errorText);
    if (infoSize < 40 || infoSize == 64)
        return Fail("OS/2 bitmaps are not supported", errorText);

    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t resolutionX = 0;
    int32_t resolutionY = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
    if (!ReadValue(reader, width) || !ReadValue(reader, height) || !ReadValue(reader, planes) ||
        !ReadValue(reader, bitsPerPixel) || !ReadValue(reader, compression) ||
        !ReadValue(reader, imageSize) || !ReadValue(reader, resolutionX) || !ReadValue(reader, resolutionY) ||
        !ReadValue(reader, coloursUsed) || !ReadValue(reader, coloursImportant))
    {
        return Fail("Failed to read bitmap info header", errorText);
    }
    if (compression != 0)
        return Fail("Only raw RGB bitmaps are supported", errorText);
    if (planes != 1)
        return Fail("Only one color plane is supported", errorText);
    if (bitsPerPixel != 1)
        return Fail("Only bit fields are supported (1 bit per pixel)", errorText);

    bool invert = false;
    if (dataOffset >= 55)
    {
        if (dataOffset != 62)
            return Fail("Unknown palette type", errorText);
        uint32_t entries[2] = {0, 0};
        if (!ReadValue(reader, entries[0]) || !ReadValue(reader, entries[1]))
            return Fail("Failed to read bitmap header", errorText);
        auto brightness = [](uint32_t entry) {
            return static_cast<int32_t>(((entry & 0xFF) + ((entry >> 8) & 0xFF) + ((entry >> 16) & 0xFF)) /
                                        3);
        };
        invert = brightness(entries[1]) < brightness(entries[0]);
    }

    // The height is negative for top-down files; its magnitude is taken in 64 bits so INT32_MIN stays
    // positive.
    const int64_t rows = std::llabs(static_cast<int64_t>(height));
    if (width < 1 || rows < 1)
        return Fail("Hitmap with zero size", errorText);
    const uint64_t stride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
    // Every row of the picture must lie inside the file, so the mask is never larger than the file it came
    // from.
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream ||
        static_cast<uint64_t>(dataOffset) + stride * static_cast<uint64_t>(rows) > stream->GetSize())
        return Fail("Failed to read bitmap data", errorText);

    m_Header->width = width;
    m_Header->height = static_cast<int32_t>(rows);
    m_Stride = static_cast<uint32_t>(stride);
    m_Bits.assign(static_cast<size_t>(stride * static_cast<uint64_t>(rows)), 0);

    std::vector<uint8_t> rowMask(m_Stride, 0xFF);
    if (width % 32 != 0)
    {
        const uint32_t keep = static_cast<uint32_t>(width % 32);
        const uint32_t word = 0xFFFFFFFFu << (32 - keep);
        uint8_t* last = rowMask.data() + m_Stride - 4;
        for (int32_t b = 0; b < 4; ++b)
            last[b] = static_cast<uint8_t>(word >> (24 - 8 * b));
    }
    for (int64_t r = 0; r < rows; ++r)
    {
        const int64_t fileRow = height < 0 ? r : rows - 1 - r;
        const uint64_t position = dataOffset + static_cast<uint64_t>(fileRow) * stride;
        uint8_t* out = m_Bits.data() + static_cast<size_t>(r) * m_Stride;
        if (position > 0x7FFFFFFFu || !stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN) ||
            reader.Read(out, m_Stride) != m_Stride)
        {
            m_Header = std::make_shared<SImageHeader>();
            return Fail("Failed to read bitmap data", errorText);
        }
        for (uint32_t i = 0; i < m_Stride; ++i)
        {
            const uint8_t value = invert ? static_cast<uint8_t>(~out[i]) : out[i];
            out[i] = static_cast<uint8_t>(value & rowMask[i]);
        }
    }
    return true;
}

bool CHitmapImage::WriteBmp(IStreamWriter& writer) const
{
    const int32_t width = m_Header ? m_Header->width : 0;
    const int32_t height = m_Header ? m_Header->height : 0;
    if (!m_Valid || width < 1 || height < 1 || m_Bits.size() < static_cast<size_t>(m_Stride) * height)
        return false;
    constexpr uint32_t kFileHeaderBytes = 14;
    constexpr uint32_t kInfoHeaderBytes = 40;
    constexpr uint32_t kPaletteBytes = 8;
    constexpr uint32_t kDataOffset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteBytes;
    // The format's sizes are 32 bits wide; a mask that does not fit is not written at all.
    const uint64_t dataBytes = static_cast<uint64_t>(m_Stride) * static_cast<uint64_t>(height);
    if (dataBytes > 0xFFFFFFFFull - kDataOffset)
        return false;
    // 72 dots per inch, as pixels per metre.
    constexpr int32_t kResolution = 2835;
    uint32_t written = 0;
    written += writer.Write(static_cast<uint16_t>(0x4D42));
    written += writer.Write(static_cast<uint32_t>(kDataOffset + dataBytes));
    written += writer.Write(static_cast<uint16_t>(0));
    written += writer.Write(static_cast<uint16_t>(0));
    written += writer.Write(kDataOffset);
    written += writer.Write(kInfoHeaderBytes);
    written += writer.Write(width);
    written += writer.Write(height);
    written += writer.Write(static_cast<uint16_t>(1));
    written += writer.Write(static_cast<uint16_t>(1));
    written += writer.Write(static_cast<uint32_t>(0));
    written += writer.Write(static_cast<uint32_t>(dataBytes));
    written += writer.Write(kResolution);
    written += writer.Write(kResolution);
    written += writer.Write(static_cast<uint32_t>(2));
    written += writer.Write(static_cast<uint32_t>(2));
    written += writer.Write(static_cast<uint32_t>(0x00000000));
    written += writer.Write(static_cast<uint32_t>(0x00FFFFFF));
    for (int32_t row = height - 1; row >= 0; --row)
        written += writer.Write(m_Bits.data() + static_cast<size_t>(row) * m_Stride, m_Stride);
    return written == kDataOffset + dataBytes;
}

void CHitmapImage::BuildRowCounts()
{
    const int32_t height = m_Header->height;
    m_RowCounts.assign(static_cast<size_t>(std::max(height, 0)), 0);
    uint32_t total = 0;
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = m_Bits.data() + static_cast<size_t>(y) * m_Stride;
        for (uint32_t w = 0; w + 4 <= m_Stride; w += 4)
            total += static_cast<uint32_t>(std::popcount(ReadWord(row + w)));
        m_RowCounts[static_cast<size_t>(y)] = total;
    }
}

bool CHitmapImage::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_Header->width || y >= m_Header->height)
        return false;
    return (m_Bits[static_cast<size_t>(y) * m_Stride + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
}

bool CHitmapImage::IsHit(float u, float v) const
{
    const int32_t width = m_Header->width;
    const int32_t height = m_Header->height;
    if (!m_Valid || width <= 0 || height <= 0)
        return false;
    // Truncation toward zero; anything past the last pixel (negative values too, compared as unsigned)
    // lands on it.
    const float fx = static_cast<float>(width) * u;
    const float fy = static_cast<float>(height) * v;
    int64_t x = std::isfinite(fx) && std::fabs(fx) < 4e9f ? static_cast<int64_t>(fx) : -1;
    int64_t y = std::isfinite(fy) && std::fabs(fy) < 4e9f ? static_cast<int64_t>(fy) : -1;
    if (x < 0 || x > width - 1)
        x = width - 1;
    if (y < 0 || y > height - 1)
        y = height - 1;
    return GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

uint32_t CHitmapImage::GetSetPixelCount() const
{
    if (!m_Valid || m_RowCounts.empty())
        return 0;
    return m_RowCounts.back();
}

bool CHitmapImage::GetNthSetPixel(uint32_t n, int32_t& x, int32_t& y) const
{
    if (!m_Valid || m_RowCounts.empty())
        return false;
    const auto found = std::upper_bound(m_RowCounts.begin(), m_RowCounts.end(), n);
    if (found == m_RowCounts.end())
        return false;
    const size_t row = static_cast<size_t>(found - m_RowCounts.begin());
    if (row > 0)
        n -= m_RowCounts[row - 1];
    const uint8_t* bytes = m_Bits.data() + row * m_Stride;
    for (uint32_t w = 0; w + 4 <= m_Stride; w += 4)
    {
        const uint32_t count = static_cast<uint32_t>(std::popcount(ReadWord(bytes + w)));
        if (n >= count)
        {
            n -= count;
            continue;
        }
        const uint32_t pixels = PixelOrderWord(bytes + w);
        for (int32_t k = 31; k >= 0; --k)
        {
            if ((pixels & (1u << k)) == 0)
                continue;
            if (n == 0)
            {
                x = static_cast<int32_t>(w / 4 * 32 + static_cast<uint32_t>(k));
                y = static_cast<int32_t>(row);
                return true;
            }
            --n;
        }
    }
    return false;
}

std::shared_ptr<CHitmapImage> CHitmapCache::GetHitmap(const std::string& fileName)
{
    for (const auto& [name, hitmap] : m_Hitmaps)
    {
        if (name == fileName)
            return hitmap;
    }
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    if (!fileSystem)
        return {};
    std::shared_ptr<IStreamReader> reader = fileSystem->OpenStreamQuiet(fileName);
    if (!reader)
        return {};
    auto hitmap = std::make_shared<CHitmapImage>(*reader);
    if (!hitmap->IsValid())
        return {};
    m_Hitmaps.emplace_back(fileName, hitmap);
    return hitmap;
}

CHitmapCache& GetHitmapCache()
{
    static CHitmapCache s_Cache;
    return s_Cache;
}
} // namespace Tovra

#include "newrenderer/Source/AnimatedElements/CMovieDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "newrenderer/Source/AnimatedElements/IMovieFrameTarget.h"
#include "newrenderer/Source/AnimatedElements/YUVToRGB.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/Threads/ParallelParts.h"

namespace Tovra
{
namespace
{
// The conversion beside a decode goes in this many bands of rows, for the threads to take as they come,
// and is offered to this many helper threads.
constexpr uint32_t kConversionBands = 4;
constexpr uint32_t kConversionHelpers = 1;

struct CAlphaTable
{
    uint8_t entries[256];

    CAlphaTable()
    {
        for (int k = 0; k < 256; ++k)
        {
            if (k < 16)
                entries[k] = 0;
            else if (k < 234)
                entries[k] = static_cast<uint8_t>(255 * (k - 16) / 218);
            else
                entries[k] = 255;
        }
    }
};

// Format 11: every pixel gets its own Y, its chroma sample's U and V, and the companion's alpha.
void UploadYUVA(uint8_t* pixels, int64_t pitch, const SMovieFramePlanes& colour,
                const SMovieFramePlanes* alpha, uint32_t width, uint32_t height, bool repeatRight,
                bool repeatBottom, const uint8_t* alphaTable)
{
    for (uint32_t y = 0; y < height; ++y)
    {
        uint8_t* row = pixels + pitch * y;
        const uint8_t* luma = colour.y + static_cast<int64_t>(y) * colour.yStride;
        const uint8_t* u = colour.u + static_cast<int64_t>(y / 2) * colour.chromaStride;
        const uint8_t* v = colour.v + static_cast<int64_t>(y / 2) * colour.chromaStride;
        const uint8_t* a = alpha ? alpha->y + static_cast<int64_t>(y) * alpha->yStride : nullptr;
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            pixel[0] = luma[x];
            pixel[1] = u[x / 2];
            pixel[2] = v[x / 2];
            pixel[3] = a ? alphaTable[a[x]] : 255;
        }
        if (repeatRight)
            std::memcpy(row + static_cast<size_t>(width) * 4, row + static_cast<size_t>(width - 1) * 4, 4);
    }
    if (repeatBottom)
        std::memcpy(pixels + pitch * height, pixels + pitch * (height - 1),
                    static_cast<size_t>(width + (repeatRight ? 1 : 0)) * 4);
}

// Format 0 with a companion: the alpha byte of every written pixel comes from the companion's luma.
void ApplyAlpha(uint8_t* pixels, int64_t pitch, const SMovieFramePlanes& alpha, uint32_t width,
                uint32_t height, bool repeatRight, bool repeatBottom, const uint8_t* alphaTable)
{
    for (uint32_t y = 0; y < height; ++y)
    {
        uint8_t* row = pixels + pitch * y;
        const uint8_t* a = alpha.y + static_cast<int64_t>(y) * alpha.yStride;
        for (uint32_t x = 0; x < width; ++x)
            row[static_cast<size_t>(x) * 4 + 3] = alphaTable[a[x]];
        if (repeatRight)
            row[static_cast<size_t>(width) * 4 + 3] = alphaTable[a[width - 1]];
    }
    if (repeatBottom)
    {
        uint8_t* row = pixels + pitch * height;
        const uint8_t* a = alpha.y + static_cast<int64_t>(height - 1) * alpha.yStride;
        for (uint32_t x = 0; x < width; ++x)
            row[static_cast<size_t>(x) * 4 + 3] = alphaTable[a[x]];
        if (repeatRight)
            row[static_cast<size_t>(width) * 4 + 3] = alphaTable[a[width - 1]];
    }
}
} // namespace

bool CMovieDecoder::DrawDirect(const std::shared_ptr<IRenderer>& renderer)
{
    (void)renderer;
    return false;
}

std::string CMovieDecoder::MakeAlphaName(const std::string& fileName)
{
    // Only a dot in the file's own name starts an extension; one in a folder name does not.
    const size_t separator = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return fileName + "_alpha";
    return fileName.substr(0, dot) + "_alpha" + fileName.substr(dot);
}

bool CMovieDecoder::MovieFileExists(const std::string& fileName)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    return fileSystem && !fileName.empty() && fileSystem->Exists(fileName);
}

const uint8_t* CMovieDecoder::GetAlphaTable()
{
    static const CAlphaTable table;
    return table.entries;
}

void CMovieDecoder::LogAlphaSizeMismatch(const std::string& alphaName, const std::string& colourName)
{
    TV_RENDERER_LOG(RENDERER_LOG_ERROR,
                    "Alpha source %s has other size than color source %s. Ignoring alpha!", alphaName.c_str(),
                    colourName.c_str());
}

void CMovieDecoder::NoteDecodeStepLimit(const char* decoderName)
{
    if (m_StepLimitLogged)
        return;
    m_StepLimitLogged = true;
    TV_RENDERER_LOG(RENDERER_LOG_WARNING,
                    "%s: more than %u frames to decode in one update for %s; catching up over later updates",
                    decoderName, m_DecodeStepLimit, m_FileName.c_str());
}

bool CMovieDecoder::UploadFrame(IMovieFrameTarget& target, const SMovieFramePlanes& colour,
                                const SMovieFramePlanes* alpha, const std::function<void()>* beside)
{
    const int32_t format = target.GetFormat();
    if (format != MOVIE_FRAME_FORMAT_COLOR && format != MOVIE_FRAME_FORMAT_YUVA)
        return false;
    if (colour.y == nullptr || colour.u == nullptr || colour.v == nullptr || colour.width == 0 ||
        colour.height == 0)
        return false;

    // A companion frame of another shape (a size change at a key frame) would be read past its planes.
    if (alpha != nullptr &&
        (alpha->y == nullptr || alpha->width != colour.width || alpha->height != colour.height))
    {
        if (!m_AlphaShapeLogged)
            TV_RENDERER_LOG(RENDERER_LOG_ERROR,
                            "Alpha frame %ux%u of %s does not match the color frame %ux%u. Ignoring alpha!",
                            alpha->width, alpha->height, m_FileName.c_str(), colour.width, colour.height);
        m_AlphaShapeLogged = true;
        alpha = nullptr;
    }

    const uint32_t targetWidth = target.GetWidth();
    const uint32_t targetHeight = target.GetHeight();
    // A frame larger than its texture (VP8 may change size at a key frame) is clipped to it, never written
    // past it.
    const uint32_t width = std::min(colour.width, targetWidth);
    const uint32_t height = std::min(colour.height, targetHeight);
    if (width < colour.width || height < colour.height)
    {
        if (m_ClipLoggedWidth != colour.width || m_ClipLoggedHeight != colour.height)
            TV_RENDERER_LOG(RENDERER_LOG_WARNING,
                            "Movie frame %ux%u of %s is larger than its texture %ux%u; the frame is clipped",
                            colour.width, colour.height, m_FileName.c_str(), targetWidth, targetHeight);
        m_ClipLoggedWidth = colour.width;
        m_ClipLoggedHeight = colour.height;
    }
    if (width == 0 || height == 0)
        return true;

    int32_t pitch = 0;
    uint8_t* pixels = static_cast<uint8_t*>(target.Lock(pitch));
    if (pixels == nullptr)
        return true;
    if (static_cast<int64_t>(pitch) < static_cast<int64_t>(targetWidth) * 4)
    {
        TV_RENDERER_LOG(
            RENDERER_LOG_ERROR,
            "Movie texture of %s gives a row pitch of %d bytes for %u pixels; the frame is skipped",
            m_FileName.c_str(), pitch, targetWidth);
        target.Unlock();
        return true;
    }

    const bool repeatRight = width < targetWidth;
    const bool repeatBottom = height < targetHeight;
    const uint8_t* alphaTable = GetAlphaTable();
    const bool argb = target.IsARGB();
    // Rows first .. first + count - 1 (first even, so a band starts on a chroma row); the margin row only
    // with the band that holds the last row.
    const auto convert = [&](uint32_t first, uint32_t count)
    {
        const bool lastBand = first + count == height;
        const bool bandBottom = repeatBottom && lastBand;
        uint8_t* const band = pixels + static_cast<int64_t>(pitch) * first;
        SMovieFramePlanes planes = colour;
        planes.y += static_cast<int64_t>(first) * colour.yStride;
        planes.u += static_cast<int64_t>(first / 2) * colour.chromaStride;
        planes.v += static_cast<int64_t>(first / 2) * colour.chromaStride;
        SMovieFramePlanes alphaPlanes;
        if (alpha != nullptr)
        {
            alphaPlanes = *alpha;
            alphaPlanes.y += static_cast<int64_t>(first) * alpha->yStride;
        }
        const SMovieFramePlanes* const bandAlpha = alpha != nullptr ? &alphaPlanes : nullptr;
        if (format == MOVIE_FRAME_FORMAT_YUVA)
        {
            UploadYUVA(band, pitch, planes, bandAlpha, width, count, repeatRight, bandBottom, alphaTable);
            return;
        }
        const int32_t w = static_cast<int32_t>(width);
        const int32_t h = static_cast<int32_t>(count);
        if (argb)
            ConvertYUV420ToBGRA(band, planes.y, planes.u, planes.v, w, h, planes.yStride, planes.chromaStride,
                                pitch, GetYUVTable(), 1, repeatRight, bandBottom);
        else
            ConvertYUV420ToRGBA(band, planes.y, planes.u, planes.v, w, h, planes.yStride, planes.chromaStride,
                                pitch, GetYUVTable(), 1, repeatRight, bandBottom);
        if (bandAlpha != nullptr)
            ApplyAlpha(band, pitch, *bandAlpha, width, count, repeatRight, bandBottom, alphaTable);
    };
    if (beside == nullptr)
    {
        convert(0, height);
    }
    else
    {
        // The target stays locked and unlocked on the caller's thread (a texture's device is bound to it),
        // and beside (a decode, the longer work) runs there too, at once: the caller is already running and
        // the decoder's state stays in its core's caches, while one helper wakes for the bands of the
        // conversion, which it has the whole decode's time to reach. Which thread runs a part is not fixed
        // (a helper woken early may take the first index), so the caller's thread is told by its id and the
        // bands are handed out by a counter of their own. What the helper does not take in time the caller
        // converts after the decode, so a helper whose processor is busy with other work holds the frame up
        // by one band at most. One helper, not one a band: a 720p conversion is a fraction of the decode,
        // and every further helper woken costs the caller a wake-up a frame. The bottom band goes first: its
        // rows were copied last.
        struct SBands
        {
            const decltype(convert)* converter;
            const std::function<void()>* beside;
            uint32_t bandRows;
            uint32_t height;
            std::thread::id caller;
            bool besideDone;
            std::atomic<uint32_t> next;
        } bands{&convert, beside, std::max<uint32_t>((height / kConversionBands + 1) & ~1u, 2), height,
                std::this_thread::get_id(), false, {0}};
        // One pointer captured: the function keeps it in its own storage, with no allocation a frame.
        const std::function<void(uint32_t)> parts = [shared = &bands](uint32_t)
        {
            SBands& work = *shared;
            // Only the caller's thread reads or writes besideDone.
            if (std::this_thread::get_id() == work.caller && !work.besideDone)
            {
                work.besideDone = true;
                (*work.beside)();
            }
            for (uint32_t taken = work.next.fetch_add(1, std::memory_order_relaxed); taken < kConversionBands;
                 taken = work.next.fetch_add(1, std::memory_order_relaxed))
            {
                const uint32_t band = kConversionBands - 1 - taken;
                const uint32_t first = band * work.bandRows;
                if (first >= work.height)
                    continue;
                const uint32_t rest = work.height - first;
                (*work.converter)(first, band + 1 == kConversionBands ? rest : std::min(work.bandRows, rest));
            }
        };
        RunInParts(1 + kConversionHelpers, parts);
        // The helper may have taken every part before the caller came to one: it decodes after the bands.
        if (!bands.besideDone)
            (*beside)();
    }
    // Colour without a companion is alpha 255 wherever it was written; it says so only when that is the
    // whole target (the margin column and row included), since pixels beyond keep what they held.
    const bool coversTarget = width + (repeatRight ? 1u : 0u) == targetWidth &&
                              height + (repeatBottom ? 1u : 0u) == targetHeight;
    if (format != MOVIE_FRAME_FORMAT_YUVA && alpha == nullptr && coversTarget)
        target.UnlockOpaque();
    else
        target.Unlock();
    return true;
}
} // namespace Tovra

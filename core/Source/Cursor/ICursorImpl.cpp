/*
 * Turns cursor requests into platform cursors, animates them and hands them to SDL. SetCursor
 * resolves a request against its recent refusals, cache and attempted set before it decodes
 * images, cuts out and tints frames with ComposeCursorFrame, and asks the derived class for
 * handles. ApplyEntry then makes the result current, and Animate steps through its handles as time
 * passes. The derived classes decide what a handle is: the SDL one creates and owns real cursors,
 * while the emulated one gives out a placeholder and leaves the system's finger showing.
 */
#include "core/Source/Cursor/ICursorImpl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Helpers/CNiloImageParser.h"
#include "newrenderer/Source/Helpers/ImageHeaderProbe.h"
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "newrenderer/Source/Interfaces/Resources/INiloImageParser.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Truncation toward zero of a value that may be anything: not a number gives 0, the rest is held in int range.
int32_t TruncateCursorValue(float value)
{
    // Infinities give 0 as well, not the limit.
    if (!std::isfinite(value))
        return 0;
    // The clamp has to come before the cast, because converting a float outside the integer's
    // range is undefined behaviour.
    constexpr float kLimit = 1.0e9f;
    return static_cast<int32_t>(std::max(-kLimit, std::min(kLimit, value)));
}

// A tint channel as a byte factor: truncate (channel x 255), taken modulo 256.
uint32_t TintFactor(float channel)
{
    const int64_t factor = TruncateCursorValue(channel * 255.0f);
    // The remainder of a negative number is negative in C++, hence the added 256 and second
    // modulo. A channel of 0.5 gives 127, 2.0 gives 510 and so 254, and -0.5 gives -127 and so
    // 129.
    return static_cast<uint32_t>(((factor % 256) + 256) % 256);
}
} // namespace

bool ComposeCursorFrame(const SImageData& image, float left, float top, float right, float bottom,
                        const color& tint, SCursorFrame& frame)
{
    const int64_t width = image.width;
    const int64_t height = image.height;
    // Rejecting zero sizes here also protects the modulo and division by pixelCount below.
    if (width <= 0 || height <= 0 || image.pixels.empty())
        return false;
    const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (image.pixels.size() % pixelCount != 0)
        return false;
    // The pixel format is inferred from the buffer size alone: a 32 x 32 image of 4096 bytes has 4
    // bytes a pixel, one of 3072 bytes has 3.
    const uint64_t bytesPerPixel = image.pixels.size() / pixelCount;
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return false;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Adding 0.5 before truncation rounds non-negative values to the nearest pixel. The size is
    // rounded from the span, not from two rounded edges: on a 64-pixel-wide image, left 0.25 and
    // right 0.75 give x0 = 16 and a width of 32.
    int64_t x0 = TruncateCursorValue(left * w + 0.5f);
    int64_t y0 = TruncateCursorValue(top * h + 0.5f);
    int64_t frameWidth = TruncateCursorValue((right - left) * w + 0.5f);
    int64_t frameHeight = TruncateCursorValue((bottom - top) * h + 0.5f);
    // The rectangle is held to the image: a descriptor's frame beyond its picture must not read past it.
    if (x0 < 0)
    {
        // x0 is negative here, so this shortens the frame by the part left of the image: x0 = -4
        // with a width of 20 becomes x0 = 0 with a width of 16.
        frameWidth += x0;
        x0 = 0;
    }
    if (y0 < 0)
    {
        frameHeight += y0;
        y0 = 0;
    }
    frameWidth = std::min(frameWidth, width - x0);
    frameHeight = std::min(frameHeight, height - y0);
    // Covers reversed rectangles and ones starting past the image, where width - x0 is zero or
    // less. The output frame is still untouched at this point, so a refusal leaves it as the
    // caller passed it.
    if (frameWidth <= 0 || frameHeight <= 0)
        return false;

    frame.width = static_cast<int32_t>(frameWidth);
    frame.height = static_cast<int32_t>(frameHeight);
    frame.pixels.assign(static_cast<size_t>(frameWidth * frameHeight), 0);
    // White has to skip the multiplication: its factor is 255 and the shift divides by 256, so a
    // byte of 255 would come out as 254.
    const bool tinted = !(tint.r == 1.0f && tint.g == 1.0f && tint.b == 1.0f && tint.a == 1.0f);
    const uint32_t factors[4] = {TintFactor(tint.r), TintFactor(tint.g), TintFactor(tint.b), TintFactor(tint.a)};
    for (int64_t y = 0; y < frameHeight; ++y)
    {
        const uint8_t* row = image.pixels.data() + static_cast<size_t>(((y0 + y) * width + x0) * bytesPerPixel);
        for (int64_t x = 0; x < frameWidth; ++x)
        {
            const uint8_t* source = row + x * bytesPerPixel;
            // Red, green, blue, alpha: the 4-byte decoders put alpha first, the 3-byte ones have none.
            uint32_t bytes[4];
            if (bytesPerPixel == 4)
            {
                bytes[0] = source[1];
                bytes[1] = source[2];
                bytes[2] = source[3];
                bytes[3] = source[0];
            }
            else
            {
                bytes[0] = source[0];
                bytes[1] = source[1];
                bytes[2] = source[2];
                bytes[3] = 255;
            }
            if (tinted)
            {
                // Bytes and factors are at most 255, so the shifted product still fits a byte and
                // the packing below needs no mask. For example, 200 with a factor of 127 gives
                // 25400 >> 8 = 99.
                for (int i = 0; i < 4; ++i)
                    bytes[i] = (bytes[i] * factors[i]) >> 8;
            }
            frame.pixels[static_cast<size_t>(y * frameWidth + x)] =
                bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
        }
    }
    return true;
}

// ---- The shared part ---------------------------------------------------------------------------------------

std::shared_ptr<SImageData> ICursorImpl::LoadCursorImageData(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    const std::string extension = name.substr(dot + 1);
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!files || !files->FileExists(name))
        return nullptr;
    // The reader stays null for any other extension, so the check below turns those away and the
    // final return is reached for "jpg" alone.
    std::shared_ptr<IStreamReader> reader;
    if (extension == "bmp" || extension == "dds" || extension == "png" || extension == "jpg")
        reader = files->OpenStreamQuiet(name);
    if (!reader)
        return nullptr;
    if (extension == "bmp")
        return Bitmap::Load(reader);
    if (extension == "dds")
        return DDS::Load(reader);
    if (extension == "png")
        return PNG::Load(reader);
    return JPG::Load(reader);
}

namespace
{
// Whether the named PNG's header says it is wider or taller than the limits; false when that cannot be told
// from the header (another kind of picture, or a header the probe does not accept), so the picture is decoded.
bool PngHeaderExceeds(const std::string& name, int32_t maxWidth, int32_t maxHeight)
{
    const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    const std::shared_ptr<IStreamReader> reader = files ? files->OpenStreamQuiet(name) : nullptr;
    const std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    if (!stream)
        return false;
    SImageHeaderInfo info;
    std::string failure;
    const bool probed = StreamHoldsPng(*stream) && ProbePngHeaderInStream(*stream, info, failure);
    return probed && (static_cast<int64_t>(info.width) > maxWidth || static_cast<int64_t>(info.height) > maxHeight);
}
} // namespace

// The checks run from cheapest to dearest: the two recent refusals, the cache, the attempted set,
// then the build. A key found in m_Attempted but not in m_Cache is one whose build failed earlier.
bool ICursorImpl::SetCursor(const SCursorInfo& request)
{
    const std::string& name = request.image.empty() ? request.name : request.image;
    if (name.empty())
        return false;
    // The view only borrows the name from the request, so it serves for look-ups during this call;
    // whatever is stored gets an owning copy.
    const SLookupView view{name, TruncateCursorValue(request.hotSpot.x + 0.5f),
                           TruncateCursorValue(request.hotSpot.y + 0.5f)};
    if (IsRecentRefusal(view))
        return false;
    auto cached = m_Cache.find(view);
    if (cached != m_Cache.end())
    {
        // ApplyEntry reads the first handle, so an entry without frames must not reach it.
        if (cached->second.frameCount <= 0)
            return false;
        ApplyEntry(cached->second);
        return true;
    }
    if (m_Attempted.find(view) != m_Attempted.end())
    {
        // Only a repeated request enters the recent list; the first failure is recorded by
        // m_Attempted alone.
        NoteRefusal(view);
        return false;
    }
    const SLookup lookup{name, view.hotSpotX, view.hotSpotY};
    // Recorded before any work is done, so every early return below becomes a lasting refusal
    // without code of its own.
    m_Attempted.insert(lookup);

    std::vector<std::string> files{name};
    std::vector<SAnimatedImageFrame> frames(1);
    frames[0].duration = 0.0f;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    bool described = false;
    // If there is no environment or parsing fails, the name goes on as a plain picture, and
    // LoadCursorImageData then refuses an extension it does not know.
    if (name.find(".niloimage") != std::string::npos && environment)
    {
        auto parser = std::make_shared<CNiloImageParser>([]() { return SceneServices().m_FileSystem; });
        if (parser && parser->Parse(name))
        {
            files = parser->GetSources();
            frames = parser->GetFrames();
            described = true;
        }
    }
    if (frames.empty())
        return false;
    // A plain picture is its cursor's only frame, whole: one larger than the system's cursor is refused
    // below once decoded, which the header already tells (a desktop's cursors are often drawn larger).
    if (!described && PngHeaderExceeds(name, GetSystemCursorWidth(), GetSystemCursorHeight()))
        return false;
    // Images keep the order of the file list because a frame's sourceIndex is a position in it.
    // One unreadable file refuses the whole cursor, so no position can shift.
    std::vector<std::shared_ptr<SImageData>> images;
    for (const std::string& file : files)
    {
        std::shared_ptr<SImageData> image = LoadCursorImageData(file);
        if (!image)
            return false;
        images.push_back(image);
    }
    SEntry entry;
    for (const SAnimatedImageFrame& source : frames)
    {
        if (source.sourceIndex < 0 || static_cast<size_t>(source.sourceIndex) >= images.size())
            return false;
        SCursorFrame frame;
        if (!ComposeCursorFrame(*images[static_cast<size_t>(source.sourceIndex)], source.left, source.top,
                                source.right, source.bottom, request.tint, frame))
            return false;
        if (frame.width > GetSystemCursorWidth() || frame.height > GetSystemCursorHeight())
            return false;
        // A hot spot off the picture is held to its edge: the system refuses a cursor whose hot spot lies
        // outside it.
        frame.hotSpotX = std::clamp(frame.width / 2 + lookup.hotSpotX - 1, 0, frame.width - 1);
        // Both hot spot coordinates count from the picture's centre. In a frame 32 pixels high, an
        // offset of 0 gives 16 + 0 - 1 = 15, and an offset of 20 gives 35, held to 31.
        frame.hotSpotY = std::clamp(frame.height / 2 + lookup.hotSpotY - 1, 0, frame.height - 1);
        CursorHandle handle = CreateCursorHandle(frame);
        if (handle == nullptr)
            return false;
        entry.handles.push_back(handle);
        entry.durations.push_back(source.duration);
        entry.size = vec2{static_cast<float>(frame.width), static_cast<float>(frame.height)};
    }
    entry.frameCount = static_cast<int32_t>(entry.handles.size());
    TV_LOG_INFO(5, "System cursor loaded from file %s", name.c_str());
    // ApplyEntry keeps the address of what it is given, so it gets the map's element and not the
    // local entry. Elements of a std::map stay in place when others are inserted; erasing one
    // would leave m_AppliedEntry dangling.
    const SEntry& stored = m_Cache[lookup] = entry;
    ApplyEntry(stored);
    return true;
}

bool ICursorImpl::IsRecentRefusal(const SLookupView& view) const
{
    for (const SLookup& refused : m_RecentRefusals)
    {
        // An empty image marks a slot that has not been used yet.
        if (refused.hotSpotX == view.hotSpotX && refused.hotSpotY == view.hotSpotY &&
            !refused.image.empty() && std::string_view(refused.image) == view.image)
            return true;
    }
    return false;
}

void ICursorImpl::NoteRefusal(const SLookupView& view)
{
    // The slots are overwritten in turn: after refusals A and B, C replaces A. A is then still
    // refused through m_Attempted and takes a slot again.
    SLookup& slot = m_RecentRefusals[m_NextRefusal];
    m_NextRefusal = (m_NextRefusal + 1) % m_RecentRefusals.size();
    slot.image.assign(view.image);
    slot.hotSpotX = view.hotSpotX;
    slot.hotSpotY = view.hotSpotY;
}

// Serves both a fresh SetCursor and ApplyKnownEntry. The entry needs at least one handle and must
// outlive its use as the applied one; the animation restarts at its first frame.
void ICursorImpl::ApplyEntry(const SEntry& entry)
{
    m_AppliedEntry = &entry;
    m_UsingSystemCursor = false;
    m_FrameCount = entry.frameCount;
    m_Size = entry.size;
    m_Handles = entry.handles;
    m_Durations = entry.durations;
    m_FrameIndex = 0;
    m_FrameTime = 0.0f;
    SetCursorHandle(m_Handles[0]);
}

void ICursorImpl::Animate(float seconds)
{
    if (m_UsingSystemCursor || m_FrameCount < 2 || m_Durations.size() < static_cast<size_t>(m_FrameCount))
        return;
    // The negated comparison also stops on a duration that is not a number.
    if (!(m_Durations[static_cast<size_t>(m_FrameIndex)] >= 0.0001f) || !std::isfinite(seconds))
        return;
    const int32_t before = m_FrameIndex;
    m_FrameTime += seconds;
    // A long pause (or a huge step) goes round whole cycles at once, not frame by frame.
    float cycle = 0.0f;
    for (float duration : m_Durations)
        cycle += duration;
    // m_FrameTime counts from the start of the current frame, so dropping whole cycles keeps the
    // frame index right. With durations 0.2 and 0.3, a step of 1.3 from frame 0 leaves 0.3, which
    // the loop turns into frame 1 with 0.1 elapsed.
    if (cycle > 0.0f && m_FrameTime > cycle)
        m_FrameTime = std::fmod(m_FrameTime, cycle);
    while (m_Durations[static_cast<size_t>(m_FrameIndex)] <= m_FrameTime)
    {
        m_FrameTime -= m_Durations[static_cast<size_t>(m_FrameIndex)];
        m_FrameIndex = (m_FrameIndex + 1) % m_FrameCount;
        // A zero-length frame holds the animation there.
        if (!(m_Durations[static_cast<size_t>(m_FrameIndex)] >= 0.0001f))
            break;
    }
    if (m_FrameIndex != before)
        SetCursorHandle(m_Handles[static_cast<size_t>(m_FrameIndex)]);
}

// ---- SDL ---------------------------------------------------------------------------------------------------

namespace
{
class CSdlCursorSystem final : public ICursorSystem
{
public:
    ~CSdlCursorSystem() override
    {
        if (m_Hand)
            SDL_FreeCursor(m_Hand);
    }
    CursorHandle CreateColorCursor(const SCursorFrame& frame) override
    {
        // SDL reads the pixels through a bare pointer, so the buffer must match the stated size
        // exactly.
        if (frame.width <= 0 || frame.height <= 0 ||
            frame.pixels.size() != static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height))
            return nullptr;
        // The surface borrows the frame's pixels without copying them, so the frame must outlive
        // it; freeing the surface leaves them alone.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(frame.pixels.data()), frame.width, frame.height, 32, frame.width * 4,
            SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return nullptr;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, frame.hotSpotX, frame.hotSpotY);
        SDL_FreeSurface(surface);
        return cursor;
    }
    void FreeCursor(CursorHandle cursor) override { SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor)); }
    void SetCursor(CursorHandle cursor) override
    {
        // SDL_SetCursor with null merely redraws the current cursor, so the default one has to be
        // fetched explicitly.
        SDL_Cursor* target = cursor ? static_cast<SDL_Cursor*>(cursor) : SDL_GetDefaultCursor();
        if (target)
            SDL_SetCursor(target);
    }
    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
    void SetHandCursor() override
    {
        // Created on first use and kept for later calls; the destructor frees it.
        if (!m_Hand)
            m_Hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        if (m_Hand)
            SDL_SetCursor(m_Hand);
    }

private:
    SDL_Cursor* m_Hand = nullptr;
};
} // namespace

std::shared_ptr<ICursorSystem> CreateSdlCursorSystem()
{
    return std::make_shared<CSdlCursorSystem>();
}

CSdlCursorImpl::CSdlCursorImpl(std::shared_ptr<ICursorSystem> system) : m_System(std::move(system))
{
}

CSdlCursorImpl::~CSdlCursorImpl()
{
    if (!m_System)
        return;
    // The default cursor goes back first, so that none of the handles freed below is still the
    // current one.
    if (!m_Created.empty())
        m_System->SetCursor(nullptr);
    for (CursorHandle handle : m_Created)
        m_System->FreeCursor(handle);
}

void CSdlCursorImpl::ReapplyCursor()
{
    if (m_System)
        m_System->SetCursor(m_CurrentHandle);
}

void CSdlCursorImpl::Show()
{
    m_Hidden = false;
    if (m_System)
    {
        // The picture is set before the cursor is shown, so an outdated one does not appear for a
        // moment.
        m_System->SetCursor(m_CurrentHandle);
        m_System->ShowCursor(true);
    }
}

void CSdlCursorImpl::Hide()
{
    // The system is told only here and where a cursor is set, always the same state: a cursor drawn by the
    // cursor object hides the system's at every change, and it is hidden already.
    if (m_Hidden)
        return;
    m_Hidden = true;
    if (m_System)
        m_System->ShowCursor(false);
}

// Leaves the hidden state as it was. The base class is not told either: until MarkSystemCursor is
// called, Animate can still put an image frame back.
void CSdlCursorImpl::RestoreSystemCursor()
{
    m_CurrentHandle = nullptr;
    if (m_System)
    {
        m_System->SetCursor(nullptr);
        m_System->ShowCursor(!m_Hidden);
    }
}

void CSdlCursorImpl::SetCursorHandle(CursorHandle handle)
{
    m_CurrentHandle = handle;
    if (m_System)
    {
        m_System->SetCursor(handle);
        // Repeating the visibility keeps a hidden cursor hidden when an animation or a new request
        // changes its picture.
        m_System->ShowCursor(!m_Hidden);
    }
}

CursorHandle CSdlCursorImpl::CreateCursorHandle(const SCursorFrame& frame)
{
    CursorHandle handle = m_System ? m_System->CreateColorCursor(frame) : nullptr;
    // This list is the owner of the handles; cache entries only hold copies. Frames made before a
    // later frame failed are therefore still freed in the destructor.
    if (handle)
        m_Created.push_back(handle);
    return handle;
}

CEmulatedCursorImpl::CEmulatedCursorImpl(const std::shared_ptr<ICursorSystem>& system)
{
    if (system)
        system->SetHandCursor();
}

CursorHandle CEmulatedCursorImpl::CreateCursorHandle(const SCursorFrame&)
{
    // SetCursor treats null as a refusal, so a non-null value is needed. It is never dereferenced,
    // since SetCursorHandle does nothing in this class.
    return reinterpret_cast<CursorHandle>(static_cast<uintptr_t>(0xDEADBEEF));
}
} // namespace Tovra

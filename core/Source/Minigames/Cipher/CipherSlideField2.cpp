/*
 * Holds a scroll offset along a closed loop of symbols and derives from it the position, the
 * pictures and the solved state. Touch handlers write the offset and speed during a drag, while
 * clicks and the slide, solve and reset calls set a speed and seeking flags. Update then does the
 * work each frame: it moves the offset, finds the nearest symbol, slows the strip, snaps it to
 * rest and refreshes the images. Textures have to be set before positions, because positions are
 * wrapped by the texture count. Calls that place images directly also drop Update's cached layout,
 * so the next frame lays them out again.
 */
#include "core/Source/Minigames/Cipher/CipherSlideField2.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCipherSlideField2, 0)

namespace
{
// RegisterMembers and the firing code share these names; a trigger or event fired under a
// different string would not match the one registered.
const char* const kStripSolvedTrigger = "OnSolved";
const char* const kStripSlideUpEvent = "OnSlideUp";
const char* const kStripSlideDownEvent = "OnSlideDown";
const char* const kStripNoTexturesError = "No textures set in Cipher! (%s)";
const char* const kStripNoValidError = "No Valid Positions in %s!";
constexpr int32_t kStripCursorLayer = 8;
// Drag samples closer than this are dropped, so no speed divides by a zero step.
constexpr float kStripSampleSpacing = 0.01f;
// A drag whose pointer has rested this long has no speed.
constexpr float kStripRestingDrag = 0.15f;
// The pointer moved this far from the press is a drag, not a click.
constexpr float kStripClickSlop = 5.0f;
// A release's last sample throws the strip on only with a step this long.
constexpr float kStripFlickStep = 10.0f;
// The speed is multiplied by this for each symbol boundary crossed, so the slowdown depends on
// distance travelled and not on the frame rate.
constexpr float kStripDecayPerSymbol = 0.7f;
// One frame moves the strip at most this share of its loop, so the symbols it passes are counted.
constexpr float kStripLongestFrameMove = 0.45f;

// RegisterMembers fills these handles and OnPropertyChange compares against them. A field
// registered without a handle, such as the sound or the cursors, gets no reaction of its own
// there.
SFieldHandle s_StripTexturesField;
SFieldHandle s_StripInitialField;
SFieldHandle s_StripValidField;
SFieldHandle s_StripBeforeField;
SFieldHandle s_StripAfterField;
SFieldHandle s_StripHorizontalField;
SFieldHandle s_StripStretchField;
SFieldHandle s_StripTapField;

// Zero gives 0, so a strip already at rest stays at rest when Update sets its seeking speed from
// this sign.
float SignOf(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// Brings any value into 0..count-1, negatives included: with 10 symbols, -1 becomes 9 and 23
// becomes 3. The 64-bit input lets callers add and subtract counts without overflow, and a count
// of 0 yields 0 instead of a division by zero.
int32_t WrapStrip(int64_t value, int32_t count)
{
    if (count <= 0)
        return 0;
    const int64_t r = value % count;
    return static_cast<int32_t>(r < 0 ? r + count : r);
}

IGfxImage2D* StripImage(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return drawable ? drawable->AsImage2D() : nullptr;
}
} // namespace

// Starts with ten empty texture names, so the symbol count is 10 before anything is set. Empty
// names give no size, which leaves the strip length at 0 unless the images are stretched.
CCipherSlideField2::CCipherSlideField2() : m_Textures(10) {}

bool CCipherSlideField2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCipherSlideField2;
    type->AddField(CreateField("", "Cursor up", &C::m_CursorUp));
    type->AddField(CreateField("", "Cursor down", &C::m_CursorDown));
    s_StripTexturesField.Set(type->AddField(CreateVectorField("", "Symbol Textures", &C::m_Textures)) |
                             FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
                             FieldDescription("Symbol texture list."));
    s_StripInitialField.Set(type->AddField(CreateField("", "Initial Position", &C::m_InitialPosition)) |
                            FieldDescription("Initial position."));
    type->AddField(CreateField("", "Current Position", &C::m_CurrentPosition)) | FieldFlags(kFieldReadOnly) |
        FieldDescription("Current position.");
    s_StripValidField.Set(type->AddField(CreateVectorField("", "Valid Positions", &C::m_ValidPositions)) |
                          FieldDescription("List of valid positions."));
    s_StripBeforeField.Set(type->AddField(CreateField("", "Visible Symbols Before", &C::m_VisibleBefore)) |
                           FieldDescription("Number of visible symbols before current one."));
    s_StripAfterField.Set(type->AddField(CreateField("", "Visible Symbols After", &C::m_VisibleAfter)) |
                          FieldDescription("Number of visible symbols after current one."));
    s_StripHorizontalField.Set(type->AddField(CreateField("", "Is Horizontal", &C::m_IsHorizontal)) |
                               FieldDescription("Check for horizontal mode."));
    s_StripStretchField.Set(type->AddField(CreateField("", "Stretch Images", &C::m_StretchImages)) |
                            FieldDescription("Check to stretch images to object bounds."));
    type->AddField(CreateField("", "Symbol change sound", &C::m_SymbolChangeSound));
    s_StripTapField.Set(type->AddField(CreateField("", "Slide with tap", &C::m_SlideWithTap)) |
                        FieldDescription("Used both in taps and in mouseclicks"));
    type->AddField(CreateField("", "Allow Drag", &C::m_AllowDrag)) |
        FieldDescription("If set to true slide field will accept dragging. <br /> NOTE: OnSlideUp/Down events are "
                         "not supported during drag.");
    // Both events are registered under the strings that SlideUp and SlideDown pass to FireActions.
    // A drag changes the offset without those two calls, which is why it raises neither event.
    for (const char* event : {kStripSlideUpEvent, kStripSlideDownEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown) |
            FieldDescription("NOTE: This event is not supported during drag. ");
    type->AddFunction(CreateFunction("SlideOneUp", &C::SlideOneUp));
    type->AddFunction(CreateFunction("SlideOneDown", &C::SlideOneDown));
    type->AddFunction(CreateFunction("Solve", &C::Solve));
    type->AddFunction(CreateFunction("ResetToInitialPosition", &C::ResetToInitialPosition));
    type->AddTrigger(CreateTriggerDef(kStripSolvedTrigger));
    return true;
}

// ---- Setters for code that builds a strip ------------------------------------------------------------------

void CCipherSlideField2::SetTextures(const std::vector<std::string>& textures)
{
    m_Textures = textures;
    RebuildImages();
}

// Call this after SetTextures: with no textures Sanitize turns both positions into 0. The values
// may lie outside the list, as they are wrapped before the strip is placed.
void CCipherSlideField2::SetPositions(int32_t initial, int32_t current)
{
    m_InitialPosition = initial;
    m_CurrentPosition = current;
    Sanitize();
    PlaceAt(m_CurrentPosition);
}

void CCipherSlideField2::SetVisibleSymbols(int32_t before, int32_t after)
{
    m_VisibleBefore = before;
    m_VisibleAfter = after;
    RebuildImages();
}

void CCipherSlideField2::SetStretch(bool stretch, bool horizontal)
{
    m_StretchImages = stretch;
    m_IsHorizontal = horizontal;
    RebuildImages();
}

// ---- Geometry -----------------------------------------------------------------------------------------------

vec2 CCipherSlideField2::GetSymbolSize()
{
    // A stretched size is worked out on each call, so it follows a resize at once. It divides the
    // object by the number of images, not of textures: three images in a height of 300 are 100
    // each, however many symbols the loop has.
    if (m_StretchImages)
    {
        const float count = static_cast<float>(m_Images.size());
        if (count == 0.0f)
            return m_IsHorizontal ? vec2{0.0f, GetHeight()} : vec2{GetWidth(), 0.0f};
        return m_IsHorizontal ? vec2{GetWidth() / count, GetHeight()} : vec2{GetWidth(), GetHeight() / count};
    }
    if (m_SymbolSizeKnown)
        return m_SymbolSize;
    m_SymbolSize = vec2{};
    if (const std::shared_ptr<IGfxRenderer>& renderer = SceneServices().m_Renderer)
    {
        // The first texture that yields a size sets it for the whole strip, so textures of other
        // sizes are drawn at this one.
        for (const std::string& texture : m_Textures)
        {
            int32_t width = 0;
            int32_t height = 0;
            if (!texture.empty() && renderer->GetImageSize(texture, width, height))
            {
                m_SymbolSize = vec2{static_cast<float>(width), static_cast<float>(height)};
                break;
            }
        }
    }
    // The result is kept even when no texture gave a size; the zero then stands until
    // RebuildImages clears the flag.
    m_SymbolSizeKnown = true;
    return m_SymbolSize;
}

// The length of one symbol along the scroll axis. Anything not positive and finite becomes 0, so
// callers need test only for a strip length of 0 before they divide.
float CCipherSlideField2::GetSymbolExtent()
{
    const float extent = Along(GetSymbolSize());
    return std::isfinite(extent) && extent > 0.0f ? extent : 0.0f;
}

float CCipherSlideField2::GetStripLength()
{
    return GetSymbolExtent() * static_cast<float>(GetSymbolCount());
}

// Gives the offset at which a symbol sits exactly centred. With 10 symbols of 40 units the loop is
// 400 long, and position 3 lies at 120.
float CCipherSlideField2::PositionToOffset(int32_t position)
{
    const int32_t count = GetSymbolCount();
    const float length = GetStripLength();
    if (count == 0 || length <= 0.0f)
        return 0.0f;
    return std::fmod(static_cast<float>(position) * length / static_cast<float>(count), length);
}

// Rounds down to the symbol whose span holds the offset, for offsets of any sign or size. In a
// loop of 400 with 10 symbols, -10 becomes 390, then 9.75, and gives position 9. Update compares
// two such results to count crossed boundaries.
int32_t CCipherSlideField2::OffsetToPosition(float offset)
{
    const int32_t count = GetSymbolCount();
    const float length = GetStripLength();
    if (count == 0 || length <= 0.0f || !std::isfinite(offset))
        return 0;
    const float inLoop = std::fmod(length + std::fmod(offset, length), length);
    const float symbols = std::floor(inLoop * static_cast<float>(count) / length);
    // Rounding can bring the quotient up to the count itself; the clamp admits that value and the
    // wrap turns it into 0.
    return WrapStrip(count + static_cast<int64_t>(std::clamp(symbols, 0.0f, static_cast<float>(count))), count);
}

// Shifting by half a symbol turns rounding down into rounding to the nearest. With symbols of 40
// in a loop of 400, 390 becomes 410 and gives position 0, where OffsetToPosition gives 9.
int32_t CCipherSlideField2::OffsetToNearestPosition(float offset)
{
    return OffsetToPosition(offset + 0.5f * GetSymbolExtent());
}

// Gives each image the texture for its place around the centre symbol. With 10 textures, one
// symbol before and first at 0, the images show 9, 0 and 1. When there are more images than
// textures, the pictures repeat.
void CCipherSlideField2::UpdateImageListTextures(int32_t first)
{
    // Forgets what Update last showed, so a call from elsewhere makes the next frame choose the
    // textures again from the offset.
    m_ShownFirst = -1;
    const int32_t count = GetSymbolCount();
    if (count == 0)
    {
        TV_LOG_ERROR(1, kStripNoTexturesError, GetPath().c_str());
        return;
    }
    for (size_t k = 0; k < m_Images.size(); ++k)
    {
        const int32_t index =
            WrapStrip(static_cast<int64_t>(first) - m_VisibleBefore + static_cast<int64_t>(k), count);
        if (IGfxImage2D* image = StripImage(m_Images[k]))
            image->SetTexture(m_Textures[static_cast<size_t>(index)]);
    }
}

// Places the row so that the current symbol is centred at fraction 0 and moves back as the
// fraction grows. In a vertical strip of height 200 with symbols of 40, one symbol before and
// fraction 0.25, the row starts at 80 - 1.25 * 40 = 30, which puts the current symbol at 70
// instead of 80.
void CCipherSlideField2::LayoutImages(float fraction)
{
    m_LaidFraction = -1.0f;
    const vec2 size = GetSymbolSize();
    const float ax = m_IsHorizontal ? 1.0f : 0.0f;
    const float ay = m_IsHorizontal ? 0.0f : 1.0f;
    vec2 origin{0.0f, 0.0f};
    // Stretched images fill the object from its origin and ignore the fraction, so such a strip
    // changes picture by picture instead of gliding.
    if (!m_StretchImages)
    {
        const float shift = static_cast<float>(m_VisibleBefore) + (std::isfinite(fraction) ? fraction : 0.0f);
        origin = vec2{(GetWidth() - size.x) / 2.0f - shift * size.x * ax,
                      (GetHeight() - size.y) / 2.0f - shift * size.y * ay};
    }
    for (size_t k = 0; k < m_Images.size(); ++k)
    {
        IGfxImage2D* image = StripImage(m_Images[k]);
        if (image == nullptr)
            continue;
        image->SetSize(size.x, size.y);
        const float step = static_cast<float>(k);
        m_Images[k]->SetTransform(
            MatrixSetTranslation(vec3{origin.x + step * size.x * ax, origin.y + step * size.y * ay, 0.0f}));
    }
}

// The images are drawables of their own, so the object's blend mode, colour, order and visibility
// must be copied to them whenever these change or images are added.
void CCipherSlideField2::ApplyImageStyle()
{
    for (const std::shared_ptr<IGfxObject2D>& image : m_Images)
    {
        if (!image)
            continue;
        image->SetBlendMode(GetBlendMode());
        image->SetColor(GetColorAbsolute());
        image->SetRenderOrder(static_cast<uint32_t>(GetRenderOrder() + 1));
        image->SetVisible(IsVisible());
    }
}

// Brings the images in line with the textures and layout settings. Sanitize has to come first: it
// bounds both side counts to 0..16, so the number wanted lies between 1 and 33. The offset is left
// alone, and OnLoad sets it afterwards.
void CCipherSlideField2::RebuildImages()
{
    Sanitize();
    m_SymbolSizeKnown = false;
    const size_t wanted = static_cast<size_t>(m_VisibleBefore + m_VisibleAfter + 1);
    while (m_Images.size() > wanted)
    {
        if (m_Images.back())
            RemoveGfx(m_Images.back());
        m_Images.pop_back();
    }
    while (m_Images.size() < wanted)
    {
        std::shared_ptr<IGfxObject2D> image = AddImage2D();
        // Without this exit a failing AddImage2D would keep the loop running for ever; the strip
        // carries on with the images it has.
        if (!image)
            break;
        m_Images.push_back(std::move(image));
    }
    ApplyImageStyle();
    UpdateImageListTextures(m_CurrentPosition);
    LayoutImages(0.0f);
}

// ---- Motion ---------------------------------------------------------------------------------------------------

void CCipherSlideField2::Sanitize()
{
    const int32_t count = GetSymbolCount();
    m_VisibleBefore = std::clamp(m_VisibleBefore, 0, kMostVisibleSide);
    m_VisibleAfter = std::clamp(m_VisibleAfter, 0, kMostVisibleSide);
    m_SlideWithTap = std::clamp(m_SlideWithTap, static_cast<int32_t>(kTapBySide), static_cast<int32_t>(kTapOff));
    // Without textures every position is 0, rather than a remainder by nothing.
    m_InitialPosition = WrapStrip(m_InitialPosition, count);
    m_CurrentPosition = WrapStrip(m_CurrentPosition, count);
}

// With no hierarchy the time stays 0, so no two drag samples are far enough apart and a drag does
// not move the strip.
float CCipherSlideField2::Now() const
{
    const CHierarchy* hierarchy = GetHierarchyPtr();
    return hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f;
}

// Counts symbols the short way round the loop: with 10 symbols, 9 to 1 is 2. Both positions must
// already lie in 0..count-1.
int32_t CCipherSlideField2::ShortDistance(int32_t from, int32_t to) const
{
    const int32_t d = std::abs(to - from);
    return std::min(d, GetSymbolCount() - d);
}

// Signed counterpart of ShortDistance, where a positive result means SlideUp. With 10 symbols, 1
// to 9 differs by 8, more than half, and becomes -2; 9 to 1 becomes 2. A difference of exactly
// half the loop keeps its direction.
int32_t CCipherSlideField2::ShortDelta(int32_t from, int32_t to) const
{
    const int32_t count = GetSymbolCount();
    int32_t d = to - from;
    if (std::abs(d) > count / 2)
        d = (std::abs(d) - count) * (d > 0 ? 1 : -1);
    return d;
}

// Valid positions are wrapped at the time of the test and not when set, so -1 stands for the last
// symbol, and the list may be set before the textures.
bool CCipherSlideField2::IsValid(int32_t position) const
{
    const int32_t count = GetSymbolCount();
    return std::any_of(m_ValidPositions.begin(), m_ValidPositions.end(),
                       [position, count](int32_t valid) { return WrapStrip(valid, count) == position; });
}

// Looks at the position and not at the speed, so it can hold while the strip rolls past a valid
// symbol. Update adds the test for rest before it fires the trigger.
bool CCipherSlideField2::IsSolved() const
{
    return !m_Dragging && !m_SeekingFirstValid && IsValid(m_CurrentPosition);
}

void CCipherSlideField2::PlaceAt(int32_t position)
{
    m_Offset = PositionToOffset(position);
    UpdateImageListTextures(position);
    LayoutImages(0.0f);
}

void CCipherSlideField2::PlaySymbolChange()
{
    if (!m_SymbolChangeSound.empty())
        FindSound(m_SymbolChangeSound);
}

// The speed must start at or above the resting limit of two symbols per second, or Update would
// stop the strip at once. For one step with symbols of 40 it is 80 / 0.9, about 88.9; crossing the
// next boundary cuts it to 62.2, below 80, and the strip snaps onto that symbol.
void CCipherSlideField2::SlideUp(int32_t steps)
{
    if (steps > 1)
        m_SeekingFirstValid = true;
    m_Speed = 2.0f * static_cast<float>(steps) * GetSymbolExtent() / std::pow(0.9f, static_cast<float>(steps));
    FireActions(kStripSlideUpEvent);
}

void CCipherSlideField2::SlideDown(int32_t steps)
{
    // One step down needs more speed than one step up, because leaving a centred symbol downwards
    // crosses a boundary at once. With symbols of 40 the speed is 123; it falls to 86 at that
    // first crossing, still above 80, and to 60 at the next, where the strip snaps. A divisor of
    // 0.9 would give 62 after the first crossing and snap the strip back to where it began.
    float divisor = 0.65f;
    if (steps > 1)
    {
        m_SeekingFirstValid = true;
        divisor = std::pow(0.8f, static_cast<float>(steps));
    }
    m_Speed = -2.0f * static_cast<float>(steps) * GetSymbolExtent() / divisor;
    FireActions(kStripSlideDownEvent);
}

void CCipherSlideField2::Solve()
{
    if (m_ValidPositions.empty())
    {
        TV_LOG_ERROR(1, kStripNoValidError, GetPath().c_str());
        return;
    }
    const CHierarchy* hierarchy = GetHierarchyPtr();
    if (m_SeekingFirstValid || (hierarchy != nullptr && hierarchy->IsFastForwarding()))
        return;
    // Set here as well as in the slide calls, which set it for more than one step only. It keeps
    // IsSolved false until Update brings the strip to rest.
    m_SeekingFirstValid = true;
    const int32_t d = ShortDelta(m_CurrentPosition, WrapStrip(m_ValidPositions.front(), GetSymbolCount()));
    if (d > 0)
        SlideUp(d);
    else if (d < 0)
        SlideDown(-d);
}

void CCipherSlideField2::ResetToInitialPosition()
{
    const int32_t d = ShortDelta(m_CurrentPosition, m_InitialPosition);
    TV_LOG_INFO(1, "Filed name = %s, delta = %d", GetName().c_str(), d);
    if (d > 0)
        SlideUp(d);
    else if (d < 0)
        SlideDown(-d);
    // This must follow the slide call, which turns on seeking the first valid symbol for longer
    // moves. Left on, that flag would slow the strip at the valid symbol instead of the initial
    // one.
    m_SeekingFirstValid = false;
    m_SeekingInitial = true;
}

// Besides the base's own animation, an unsolved strip counts as animating while the tested
// hierarchy flag is set. In that case the remaining time is left as the base call left it.
bool CCipherSlideField2::IsAnimating(float& remaining)
{
    if (CPanel::IsAnimating(remaining))
        return true;
    uint16_t flags = 0;
    if (const CHierarchy* hierarchy = GetHierarchyPtr())
        hierarchy->GetShortFlags(flags);
    return (flags & 8) != 0 && !IsSolved();
}

// Jumps to the first valid symbol without scrolling. The trigger is fired here and the latch set,
// so the next Update does not announce the same solution again.
void CCipherSlideField2::FastForward()
{
    CPanel::FastForward();
    if (m_ValidPositions.empty())
    {
        TV_LOG_ERROR(1, kStripNoValidError, GetPath().c_str());
        return;
    }
    const int32_t first = WrapStrip(m_ValidPositions.front(), GetSymbolCount());
    if (m_CurrentPosition != first)
        PlaySymbolChange();
    m_CurrentPosition = first;
    // The strip stops on the solution: a running scroll would carry it off again.
    m_Speed = 0.0f;
    PlaceAt(m_CurrentPosition);
    m_Dragging = false;
    m_SeekingFirstValid = false;
    if (!m_SolvedLatch)
        FireTrigger(kStripSolvedTrigger);
    m_SolvedLatch = true;
}

// Runs in a fixed order: move, find the nearest symbol, slow down, handle a waiting click, snap to
// rest, refresh the images, then report a solution. While a drag is held, the touch handlers own
// the offset and the motion part is skipped, so the current position keeps its value from before
// the drag.
void CCipherSlideField2::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    const float extent = GetSymbolExtent();
    const float length = GetStripLength();
    if (!std::isfinite(m_Speed))
        m_Speed = 0.0f;
    if (m_Dragging && Now() - m_LastSampleTime > kStripRestingDrag)
        m_Speed = 0.0f;
    if (!m_Dragging)
    {
        const int32_t nearestBefore = OffsetToNearestPosition(m_Offset);
        const int32_t floorBefore = OffsetToPosition(m_Offset);
        float move = std::isfinite(frameTime) ? frameTime * m_Speed : 0.0f;
        const float longest = kStripLongestFrameMove * length;
        // ShortDistance measures the short way round, so a move of more than half the loop would
        // be miscounted: with 10 symbols, 7 crossed would count as 3.
        move = std::clamp(move, -longest, longest);
        m_Offset += move;
        // Once the target is the nearest symbol, the speed is held at exactly two symbols per
        // second. That is not below the resting limit, so the strip rolls on until it crosses the
        // target's boundary, where the decay takes it under the limit and it snaps there.
        if ((m_SeekingFirstValid && !m_ValidPositions.empty() &&
             m_CurrentPosition == WrapStrip(m_ValidPositions.front(), GetSymbolCount())) ||
            (m_SeekingInitial && m_CurrentPosition == m_InitialPosition))
            m_Speed = SignOf(m_Speed) * 2.0f * extent;
        m_CurrentPosition = OffsetToNearestPosition(m_Offset);
        const int32_t passed = ShortDistance(floorBefore, OffsetToPosition(m_Offset));
        if (passed > 0)
            m_Speed *= std::pow(kStripDecayPerSymbol, static_cast<float>(passed));
        if (m_CurrentPosition != nearestBefore)
            PlaySymbolChange();
        // The mouse click waits until the drag has ended, since FireClickEvents ignores a mouse
        // click during a drag. A pointer that moved too far uses the click up without firing it.
        if (m_ClickPending)
        {
            m_ClickPending = false;
            if (m_Moved)
                m_Moved = false;
            else
                FireClickEvents(CLICK_LEFT, m_LastPointer);
        }
        // Below two symbols per second the strip jumps to the nearest whole symbol and any seek
        // ends. A click handled just above survives this, because its slide speed starts over the
        // limit.
        if (std::fabs(m_Speed) < 2.0f * extent)
        {
            m_Speed = 0.0f;
            m_Offset = PositionToOffset(m_CurrentPosition);
            m_SeekingFirstValid = false;
            m_SeekingInitial = false;
        }
    }
    if (!m_Textures.empty() && length > 0.0f)
    {
        const int32_t position = OffsetToPosition(m_Offset);
        // Keeps the offset within one loop so it cannot grow without bound and lose precision.
        m_Offset = std::fmod(m_Offset, length);
        if (m_Offset < 0.0f)
            m_Offset += length;
        if (position != m_ShownFirst)
        {
            UpdateImageListTextures(position);
            // Has to be stored after the call, which resets it to -1; the laid fraction below
            // follows the same pattern.
            m_ShownFirst = position;
        }
        const float fraction = (m_Offset - PositionToOffset(position)) / extent;
        if (fraction != m_LaidFraction)
        {
            LayoutImages(fraction);
            m_LaidFraction = fraction;
        }
    }
    // The latch makes the trigger fire once per stop on a valid symbol. A drag or a roll clears
    // it, so coming to rest on the same symbol again fires it again.
    if (IsSolved() && std::fabs(m_Speed) < 0.001f)
    {
        if (!m_SolvedLatch)
            FireTrigger(kStripSolvedTrigger);
        m_SolvedLatch = true;
    }
    else
        m_SolvedLatch = false;
}

// Returns to the initial symbol only when the hierarchy's root is visible; otherwise the strip is
// placed at the position it already had.
void CCipherSlideField2::EnterLocation()
{
    CGameObject::EnterLocation();
    CHierarchy* hierarchy = GetHierarchyPtr();
    std::shared_ptr<CHierarchyRoot> root = hierarchy != nullptr ? hierarchy->GetRoot() : nullptr;
    if (root && root->IsVisible())
        m_CurrentPosition = m_InitialPosition;
    PlaceAt(m_CurrentPosition);
}

void CCipherSlideField2::OnLoad()
{
    CGameObject::OnLoad();
    RebuildImages();
    // Loaded fields carry the position but not the offset. Without this, the first Update would
    // take the position from offset 0 and lose the loaded one.
    m_Offset = PositionToOffset(m_CurrentPosition);
}

void CCipherSlideField2::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (number == 0)
        return;
    if (s_WidthField.Is(field) || s_HeightField.Is(field))
    {
        // The fraction of 0 is temporary: LayoutImages drops the cached fraction, so the next
        // Update restores the true one.
        LayoutImages(0.0f);
        return;
    }
    if (s_BlendModeField.Is(field) || s_ColorField.Is(field))
    {
        ApplyImageStyle();
        return;
    }
    if (s_StripTexturesField.Is(field) || s_StripBeforeField.Is(field) || s_StripAfterField.Is(field) ||
        s_StripStretchField.Is(field) || s_StripHorizontalField.Is(field))
    {
        RebuildImages();
        return;
    }
    if (s_StripTapField.Is(field))
        Sanitize();
    if (s_StripValidField.Is(field))
        UpdateImageListTextures(m_CurrentPosition);
    // A new initial position also moves the strip there, so the change shows at once.
    if (s_StripInitialField.Is(field))
    {
        Sanitize();
        if (m_CurrentPosition != m_InitialPosition)
        {
            m_CurrentPosition = m_InitialPosition;
            PlaceAt(m_CurrentPosition);
        }
    }
}

void CCipherSlideField2::OnVisibilityChange()
{
    CGameObject::OnVisibilityChange();
    ApplyImageStyle();
}

// ---- Input ------------------------------------------------------------------------------------------------------

void CCipherSlideField2::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (m_Speed != 0.0f)
        return;
    if (gesture.device == GESTURE_DEVICE_MOUSE)
        m_ClickPending = true;
    if (m_Dragging)
        return;
    m_Dragging = true;
    m_PressPoint = gesture.position;
    m_LastPointer = gesture.position;
    m_LastSampleTime = Now();
    m_Speed = 0.0f;
    m_DragAnchor = Along(WorldToLocal(gesture.position, true));
    m_DragDisplacement = 0.0f;
    m_OffsetAtPress = m_Offset;
}

void CCipherSlideField2::SimpleTouchUpdate(SGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    m_LastPointer = gesture.position;
    const vec2 away = gesture.position - m_PressPoint;
    // Tested before the sample spacing, so a quick movement still rules out the click even when
    // its sample is dropped.
    if (!m_Moved && std::sqrt(away.x * away.x + away.y * away.y) > kStripClickSlop)
        m_Moved = true;
    const float now = Now();
    if (now - m_LastSampleTime < kStripSampleSpacing)
        return;
    // Anchor minus pointer, so the pictures follow the pointer: pressed at 100 and moved to 70,
    // the offset grows by 30 and the row shifts back by 30.
    const float d = m_DragAnchor - Along(WorldToLocal(gesture.position, true));
    if (!std::isfinite(d))
        return;
    const float step = d - m_DragDisplacement;
    m_Speed = step / (now - m_LastSampleTime);
    m_LastSampleTime = now;
    m_DragDisplacement = d;
    const int32_t floorBefore = OffsetToPosition(m_Offset);
    // Computed from the offset at the press and not added step by step, so rounding does not build
    // up and Update's wrapping of the offset does not disturb the drag.
    m_Offset = m_OffsetAtPress + d;
    if (ShortDistance(floorBefore, OffsetToPosition(m_Offset)) > 0)
        PlaySymbolChange();
}

void CCipherSlideField2::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    const float now = Now();
    if (now - m_LastSampleTime >= kStripSampleSpacing)
    {
        const float d = m_DragAnchor - Along(WorldToLocal(gesture.position, true));
        const float step = d - m_DragDisplacement;
        if (std::isfinite(step) && step >= kStripFlickStep)
        {
            m_Speed = step / (now - m_LastSampleTime);
            m_LastSampleTime = now;
            m_DragDisplacement = d;
            m_CurrentPosition = OffsetToNearestPosition(m_Offset);
        }
    }
    // Hands the strip back to Update, which rolls on with the last sampled speed or, if that is
    // under the resting limit, snaps to the nearest symbol.
    m_Dragging = false;
}

void CCipherSlideField2::FireClickEvents(int32_t kind, const vec2& position)
{
    // With taps off the click does not reach the base class either. A click during a roll is
    // dropped, so slides do not pile up.
    if (m_SlideWithTap == kTapOff || m_Speed != 0.0f)
        return;
    CGameObject::FireClickEvents(kind, position);
    const float p = Along(WorldToLocal(position, true));
    const float c = Along(vec2{GetWidth() / 2.0f, GetHeight() / 2.0f});
    // A touch click ends the drag begun by its own press; for other kinds a drag still held blocks
    // the slide below.
    if (kind == CLICK_TOUCH)
    {
        m_Dragging = false;
        m_Speed = 0.0f;
    }
    if (m_Dragging)
        return;
    switch (m_SlideWithTap)
    {
    case kTapUp:
        SlideUp(1);
        break;
    case kTapDown:
        SlideDown(1);
        break;
    case kTapBySideNotCentre:
        // The dead zone is one symbol wide: with the centre at 100 and symbols of 40, clicks
        // between 80 and 120 do nothing.
        if (std::fabs(p - c) < GetSymbolExtent() / 2.0f)
            break;
        [[fallthrough]];
    // Covers kTapBySide and any mode outside the listed ones, as SetTapMode stores its value
    // unchecked.
    default:
        if (p < c)
            SlideUp(1);
        else
            SlideDown(1);
        break;
    }
}

void CCipherSlideField2::ShowSideCursor(const vec2& position)
{
    const float p = Along(WorldToLocal(position, true));
    const float c = Along(vec2{GetWidth() / 2.0f, GetHeight() / 2.0f});
    const int32_t side = p < c ? 2 : 1;
    // Mouse moves arrive often, so the cursor is set only when the pointer changes halves. The
    // side is recorded even if that half has no cursor name.
    if (side == m_CursorSide)
        return;
    m_CursorSide = side;
    const std::string& name = side == 2 ? m_CursorDown : m_CursorUp;
    if (name.empty())
        return;
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->SetCursor(kStripCursorLayer, name);
}

void CCipherSlideField2::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    ShowSideCursor(position);
}

void CCipherSlideField2::FireMouseMoveOver(const vec2& position)
{
    CGameObject::FireMouseMoveOver(position);
    ShowSideCursor(position);
}

void CCipherSlideField2::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    if (m_CursorSide == 0)
        return;
    // Back to 0, so the next entry sets the cursor again even on the same side.
    m_CursorSide = 0;
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->SetCursor(kStripCursorLayer, std::string());
}

void CCipherSlideField2::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CGameObject::GetExpectedGestures(gestures);
    // The drag setting acts here alone; the touch handlers do not test it, so they rely on the
    // gesture not being requested.
    if (m_AllowDrag)
        gestures.insert(GESTURE_SIMPLE_TOUCH);
}
} // namespace Tovra

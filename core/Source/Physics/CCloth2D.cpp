/*
 * Builds a list of control points, lets a vertex image mesh the texture over them, and moves that
 * mesh along sine waves. Rebuild runs the first half: MakePoints fills m_Points by cloth type, the
 * bases are held inside the widget and handed to the vertex image. Update runs the second half: it
 * advances m_Clock, and Animate turns m_Points into m_Animated and passes the positions on. Point
 * order ties the two together, since index i means the same point in m_Points, in the bases and in
 * m_Animated. The ClothDrawables functions hold the drawable handling that is not specific to this
 * class.
 */
#include "core/Source/Physics/CCloth2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Physics/CVertexImage.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCloth2D, 0)

namespace
{
constexpr float kClothTwoPi = 6.2831855f;
// A wave's values a line leaves out: x_speed, x_shift, y_amp, y_speed, y_shift.
constexpr float kWaveDefaults[6] = {0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
// A described point starts from these values and the line overwrites them from the left. A line
// "5,6" therefore gives base 5, 6 and one wave of amplitude 1, speed 1 and shift 0 on both axes.
constexpr float kNewPoint[8] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};

constexpr const char* kDefaultDescription = "pos_x, pos_y;\tx_amp; x_speed; x_shift;\ty_amp; y_speed; y_shift";
constexpr const char* kDefaultRelativeDescription =
    "relpos_x, relpos_y;   x_amp; x_speed; x_shift;   y_amp; y_speed; y_shift\\n"
    "0,0; \t20; 1.5; 0; \t0; 0; 0\\n"
    "1,0; \t-20; 1; 60; \t0; 0; 0";

// The blanks the number reader skips before a number, but the line break, which ends a line here.
bool IsItemBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Wave 0 starts at index 2 and wave 1 at index 8. For a point of 9 values, wave 1 has only its
// x_amp stored, and members 1 to 5 come from kWaveDefaults.
float WaveValue(const CCloth2D::SControlPoint& point, size_t wave, size_t member)
{
    const size_t index = 2 + 6 * wave + member;
    return index < point.size() ? point[index] : kWaveDefaults[member];
}

// An object without a hierarchy counts as not flagged, so its cloth moves.
bool ClothInspectionOnly(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy && hierarchy->GetCreationFlag1();
}

// Counts that came from a file or an edit are held to their range; compared as signed numbers, so a count
// of 2^31 or more becomes the lowest.
uint32_t ClampCount(uint32_t value, int32_t low, int32_t high)
{
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(value), low, high));
}
} // namespace

// ---- The drawable both cloths draw through --------------------------------------------------------------

namespace ClothDrawables
{
std::shared_ptr<IGfxAnimatedCustom2D> Attach(CHierarchyObject2D& cloth)
{
    return std::dynamic_pointer_cast<IGfxAnimatedCustom2D>(cloth.AddAnimatedCustom2D());
}

// Takes the caller's pointer by reference and empties it, so a second call finds nothing to do.
void Detach(CHierarchyObject2D& cloth, std::shared_ptr<IGfxAnimatedCustom2D>& drawable)
{
    if (!drawable)
        return;
    // Shares ownership with the caller's pointer, which keeps the object alive until both the
    // scene and the cloth have let go of it.
    const std::shared_ptr<IGfxObject2D> object(drawable, static_cast<IGfxObject2D*>(drawable.get()));
    if (std::shared_ptr<IGfxScene2D> scene = cloth.GetRenderScene())
        scene->RemoveObject(object);
    cloth.RemoveGfx(object);
    drawable.reset();
}

void KeepPlaying(const std::shared_ptr<IGfxAnimatedCustom2D>& drawable)
{
    if (drawable && !drawable->IsPlaying())
        drawable->Play(true);
}

void Refresh(CHierarchyObject2D& cloth, const std::shared_ptr<CVertexImage>& image)
{
    if (!image || !image->GetDrawable())
        return;
    image->GetDrawable()->SetVisible(cloth.IsVisible());
    image->GetDrawable()->SetColor(cloth.GetColorAbsolute());
}

void Configure(const std::shared_ptr<CVertexImage>& image, const std::string& texture, uint32_t blendMode,
               bool visible)
{
    if (!image || !image->GetDrawable())
        return;
    IGfxAnimatedCustom2D& drawable = *image->GetDrawable();
    drawable.SetTexture(texture);
    drawable.SetBlendMode(static_cast<int32_t>(blendMode));
    drawable.SetVisible(visible);
}
} // namespace ClothDrawables

// ---- CCloth2D ------------------------------------------------------------------------------------------

CCloth2D::CCloth2D() : m_PointsDescription(kDefaultDescription), m_PointsDescriptionRelative(kDefaultRelativeDescription)
{
}

// Each line becomes one point, its items taken in order whichever of ';' and ',' parts them: "1,0;
// -20; 1; 60; 0; 0; 0" gives {1, 0, -20, 1, 60, 0, 0, 0}. Points are appended to m_Points, so a
// caller that wants a fresh list clears it first.
void CCloth2D::ParsePointDescription(const std::string& text)
{
    // Lines end at a line break or at the two characters backslash and n.
    std::string buffer = text;
    // Two characters are replaced by two, so the length stays the same and the search can go on
    // right behind them.
    for (size_t at = buffer.find("\\n"); at != std::string::npos; at = buffer.find("\\n", at + 2))
    {
        buffer[at] = ' ';
        buffer[at + 1] = '\n';
    }
    const char* const data = buffer.data();
    size_t lineStart = 0;
    // The test includes the end of the buffer, so a last line without a line break is read too. An
    // empty text makes one pass over an empty line and adds nothing.
    while (lineStart <= buffer.size())
    {
        size_t lineEnd = buffer.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = buffer.size();
        // The line's next ';' and next ',', each looked for again only once passed: a search per item that
        // ran past the line (or over the rest of it for each item) made long texts quadratic.
        const auto nextOf = [data, lineEnd](char separator, size_t from)
        {
            // A separator that is not found yields the line's end, so the smaller of the two
            // positions below is a valid item end for the last item as well.
            const void* found = std::memchr(data + from, separator, lineEnd - from);
            return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data) : lineEnd;
        };
        size_t semicolon = nextOf(';', lineStart);
        size_t comma = nextOf(',', lineStart);
        SControlPoint point;
        bool anyItem = false;
        bool nonZero = false;
        size_t itemStart = lineStart;
        size_t index = 0;
        while (itemStart < lineEnd)
        {
            if (semicolon < itemStart)
                semicolon = nextOf(';', itemStart);
            if (comma < itemStart)
                comma = nextOf(',', itemStart);
            const size_t itemEnd = std::min(semicolon, comma);
            // A run of separators counts as one: empty items are skipped.
            if (itemEnd > itemStart)
            {
                if (!anyItem)
                {
                    point.assign(std::begin(kNewPoint), std::end(kNewPoint));
                    anyItem = true;
                }
                // Read where it lies: a number ends at a separator. Only an item of blanks before the line's
                // end would let the reader skip on into the next line; it is 0, as read on its own.
                size_t first = itemStart;
                while (first < itemEnd && IsItemBlank(data[first]))
                    ++first;
                // A blank item still takes a place, unlike an empty one: "5,6; ;2" sets x_amp to 0
                // and x_speed to 2, whereas "5,6;;2" sets x_amp to 2.
                const float value = first < itemEnd ? StrToFloat(data + first) : 0.0f;
                // The first eight items overwrite defaults; beyond that the point grows by one
                // value per item, so its size tells WaveValue which members were given.
                if (index >= point.size())
                    point.resize(index + 1, 0.0f);
                point[index] = value;
                nonZero = nonZero || value != 0.0f;
                ++index;
            }
            itemStart = itemEnd + 1;
        }
        // A line whose items all read as 0 adds no point. The test looks at the values read, not
        // at the defaults the point was filled with.
        if (anyItem && nonZero)
            m_Points.push_back(std::move(point));
        lineStart = lineEnd + 1;
    }
}

// Sums all waves of the point, a last one that is only partly given included. The sine arguments
// are radians: for {0, 0, 20, 1.5, 0, 0, 0, 0}, t = 1 and no global shift, x is 20 * sin(1.5),
// about 19.95, and y is 0.
vec2 CCloth2D::WaveOffset(const SControlPoint& point, float t) const
{
    vec2 offset{0.0f, 0.0f};
    for (size_t wave = 0; 2 + 6 * wave < point.size(); ++wave)
    {
        const float xArgument = WaveValue(point, wave, 1) * t + WaveValue(point, wave, 2) + m_XGlobalPhaseShift;
        const float yArgument = WaveValue(point, wave, 4) * t + WaveValue(point, wave, 5) + m_YGlobalPhaseShift;
        offset.x += WaveValue(point, wave, 0) * std::sin(xArgument);
        offset.y += WaveValue(point, wave, 3) * std::sin(yArgument);
    }
    return offset;
}

// The sign of the incremental part picks the border where the wave is strongest. With constant 0
// and incremental -20 the result is 20 at 0, 10 half way and 0 at the extent; with +20 it runs
// from 0 up to 20. The extent must not be zero, which Rebuild checks before any points are made.
float CCloth2D::Amplitude(float constant, float incremental, float at, float extent)
{
    return incremental >= 0.0f ? constant + incremental * at / extent
                               : constant - incremental * (extent - at) / extent;
}

void CCloth2D::MakeDescribedPoints()
{
    const float width = GetWidth();
    const float height = GetHeight();
    // The relative text has to be parsed first, while m_Points is still empty: the loop below
    // scales every point in the list, and those of the pixel description must not be scaled. Only
    // the base is scaled, so a point at 1,0 in a widget 200 wide lands at 200,0 and its amplitudes
    // stay in pixels.
    ParsePointDescription(m_PointsDescriptionRelative);
    for (SControlPoint& point : m_Points)
    {
        point[0] *= width;
        point[1] *= height;
    }
    ParsePointDescription(m_PointsDescription);
}

void CCloth2D::MakeColumnWaves()
{
    const float width = GetWidth();
    const float height = GetHeight();
    const uint32_t n = m_XDensity;
    for (uint32_t i = 0; i < n; ++i)
    {
        // The division needs a density of at least 2, which ClampDensities provides. With 3
        // columns f is 0, 0.5 and 1, so the phase runs over one full turn across the width.
        const float f = static_cast<float>(i) / static_cast<float>(n - 1);
        const float amplitude = Amplitude(m_XConstAmplitude, m_XIncrementalAmplitude, width * f, width);
        // The top and bottom point of a column share amplitude and phase, so the column moves up
        // and down as a whole. The X settings go into the y half of the wave here.
        for (const float y : {0.0f, height})
            m_Points.push_back({width * f, y, 0.0f, 0.0f, 0.0f, amplitude, m_XSpeed, f * kClothTwoPi});
    }
}

void CCloth2D::MakeRowWaves()
{
    const float width = GetWidth();
    const float height = GetHeight();
    const uint32_t n = m_YDensity;
    for (uint32_t i = 0; i < n; ++i)
    {
        const float f = static_cast<float>(i) / static_cast<float>(n - 1);
        const float amplitude = Amplitude(m_YConstAmplitude, m_YIncrementalAmplitude, height * f, height);
        // The counterpart of the columns: both ends of a row shift sideways together, so the Y
        // settings go into the x half of the wave.
        for (const float x : {0.0f, width})
            m_Points.push_back({x, height * f, amplitude, m_YSpeed, f * kClothTwoPi, 0.0f, 0.0f, 0.0f});
    }
}

// Joins both patterns at each crossing: the row decides the sideways wave, the column the vertical
// one. At the highest densities this makes 20 * 20 = 400 points.
void CCloth2D::MakeGridWaves()
{
    const float width = GetWidth();
    const float height = GetHeight();
    for (uint32_t i = 0; i < m_YDensity; ++i)
    {
        const float fy = static_cast<float>(i) / static_cast<float>(m_YDensity - 1);
        for (uint32_t j = 0; j < m_XDensity; ++j)
        {
            const float fx = static_cast<float>(j) / static_cast<float>(m_XDensity - 1);
            m_Points.push_back({width * fx, height * fy,
                                Amplitude(m_YConstAmplitude, m_YIncrementalAmplitude, height * fy, height), m_YSpeed,
                                fy * kClothTwoPi,
                                Amplitude(m_XConstAmplitude, m_XIncrementalAmplitude, width * fx, width), m_XSpeed,
                                fx * kClothTwoPi});
        }
    }
}

// A cloth type outside 0 to 3 leaves the list empty.
void CCloth2D::MakePoints()
{
    m_Points.clear();
    switch (m_ClothType)
    {
    case 0:
        MakeDescribedPoints();
        break;
    case 1:
        MakeColumnWaves();
        break;
    case 2:
        MakeRowWaves();
        break;
    case 3:
        MakeGridWaves();
        break;
    default:
        break;
    }
}

void CCloth2D::ClampDensities()
{
    m_XDensity = ClampCount(m_XDensity, kMinDensity, kMaxDensity);
    m_YDensity = ClampCount(m_YDensity, kMinDensity, kMaxDensity);
}

// Needs a vertex image and a size that is not zero. m_Animated is left alone, and that is what
// lets an incremental cloth carry on from its present positions.
void CCloth2D::Rebuild()
{
    const float width = GetWidth();
    const float height = GetHeight();
    if (!m_VertexImage || width == 0.0f || height == 0.0f)
        return;
    ClothDrawables::Configure(m_VertexImage, m_TextureName, m_AlphaBlendMode, IsVisible());
    MakePoints();
    std::vector<vec2> bases;
    bases.reserve(m_Points.size());
    for (SControlPoint& point : m_Points)
    {
        // A coordinate that is no number ends on the far border.
        point[0] = point[0] < width ? point[0] : width;
        // The limited base is written back into m_Points, so Animate swings the point around the
        // same position the mesh was built with. A base of -5 becomes 0.
        point[0] = point[0] > 0.0f ? point[0] : 0.0f;
        point[1] = point[1] < height ? point[1] : height;
        point[1] = point[1] > 0.0f ? point[1] : 0.0f;
        bases.push_back(vec2{point[0], point[1]});
    }
    // When the points give no mesh, the vertex image goes along with the drawable. Animate and
    // later rebuilds then return early until CreateDrawable runs again.
    if (!m_VertexImage->BuildFromPoints(bases, width, height))
        ReleaseDrawable();
}

void CCloth2D::Animate(float t, float t0)
{
    if (!m_VertexImage)
        return;
    m_Animated.resize(m_Points.size());
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        const SControlPoint& point = m_Points[i];
        // The incremental branch adds only what the offset changed between the two times: with an
        // x offset of 3 at t0 and 5 at t, the point moves by 2 from where it was. The other branch
        // works from the base and needs no earlier frame.
        if (m_Incremental)
            m_Animated[i] = m_Animated[i] + (WaveOffset(point, t) - WaveOffset(point, t0));
        else
            m_Animated[i] = vec2{point[0], point[1]} + WaveOffset(point, t);
    }
    m_VertexImage->UpdatePositions(m_Animated);
}

void CCloth2D::CreateDrawable()
{
    // Releasing first means a repeated call leaves no earlier drawable attached. If no new one can
    // be attached, m_VertexImage stays null and Rebuild does nothing.
    ReleaseDrawable();
    m_Drawable = ClothDrawables::Attach(*this);
    if (m_Drawable)
        m_VertexImage = std::make_shared<CVertexImage>(m_Drawable);
    Rebuild();
}

void CCloth2D::ReleaseDrawable()
{
    m_VertexImage.reset();
    ClothDrawables::Detach(*this, m_Drawable);
}

void CCloth2D::SetRelativeDescription(const std::string& description)
{
    m_PointsDescriptionRelative = description;
    Rebuild();
    m_Incremental = true;
}

void CCloth2D::Update(float frameTime)
{
    CWidget::Update(frameTime);
    const float step = frameTime * m_TimeMultiplier;
    // The clock runs on while the cloth is hidden or its hierarchy is flagged, so a cloth shown
    // again takes up the phase of the current time. A frame of 0.02 with a multiplier of 0.5
    // advances it by 0.01.
    m_Clock += step;
    if (ClothInspectionOnly(*this))
        return;
    ClothDrawables::KeepPlaying(m_Drawable);
    if (IsVisible())
        Animate(m_Clock, m_Clock - step);
}

void CCloth2D::RefreshRenderState()
{
    ClothDrawables::Refresh(*this, m_VertexImage);
    CWidget::RefreshRenderState();
}

void CCloth2D::EnterLocation()
{
    CWidget::EnterLocation();
    // From the next Animate on, positions are computed from the bases again, which drops whatever
    // the incremental steps had added up.
    m_Incremental = false;
}

void CCloth2D::Destroy()
{
    ReleaseDrawable();
    CWidget::Destroy();
}

void CCloth2D::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
        CreateDrawable();
}

void CCloth2D::OnLoad()
{
    CWidget::OnLoad();
    // A file may hold densities an edit would never leave: 0 or 1 would divide by zero, a huge one would
    // allocate without end.
    ClampDensities();
    CreateDrawable();
}

void CCloth2D::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "X density" || name == "Y density")
    {
        // The limits must be applied before the rebuild, because the generators divide by the
        // density minus one.
        ClampDensities();
        Rebuild();
        return;
    }
    // These have to equal the names given in RegisterMembers letter for letter; a field renamed
    // there alone would no longer rebuild the cloth.
    static constexpr const char* kRebuilding[] = {
        "Texture Name",        "Points Description",  "Points DescriptionRelative", "Alpha Blend Mode",
        "Cloth type",          "X const amplitude",   "X incremental amplitude",    "X speed",
        "Y const amplitude",   "Y incremental amplitude", "Y speed",               "X global phase shift",
        "Y global phase shift", "Time multiplier"};
    const bool rebuilds = s_WidthField.Is(field) || s_HeightField.Is(field) ||
                          std::any_of(std::begin(kRebuilding), std::end(kRebuilding),
                                      [name](const char* each) { return name == each; });
    if (rebuilds)
        Rebuild();
}

bool CCloth2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Alpha Blend Mode", &CCloth2D::m_AlphaBlendMode)) |
        FieldDescription("The texture will blend with the background using the selected method.") |
        FieldFlags(kFieldPickedFromList);
    // The default group is changed for Texture Name alone and set back right after it, before the
    // next field is created.
    SetDefaultFieldGroup("|Graphics");
    type->AddField(CreateField("", "Texture Name", &CCloth2D::m_TextureName)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    SetDefaultFieldGroup("");
    type->AddField(CreateField("", "Cloth type", &CCloth2D::m_ClothType)) |
        FieldDescription("Select the type of the animation effect.") | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Points Description", &CCloth2D::m_PointsDescription));
    type->AddField(CreateField("", "Points DescriptionRelative", &CCloth2D::m_PointsDescriptionRelative));
    type->AddField(CreateField("", "Time multiplier", &CCloth2D::m_TimeMultiplier));
    type->AddField(CreateField("", "X const amplitude", &CCloth2D::m_XConstAmplitude));
    type->AddField(CreateField("", "X incremental amplitude", &CCloth2D::m_XIncrementalAmplitude));
    type->AddField(CreateField("", "X speed", &CCloth2D::m_XSpeed));
    type->AddField(CreateField("", "X density", &CCloth2D::m_XDensity));
    type->AddField(CreateField("", "Y const amplitude", &CCloth2D::m_YConstAmplitude));
    type->AddField(CreateField("", "Y incremental amplitude", &CCloth2D::m_YIncrementalAmplitude));
    type->AddField(CreateField("", "Y speed", &CCloth2D::m_YSpeed));
    type->AddField(CreateField("", "Y density", &CCloth2D::m_YDensity));
    type->AddField(CreateField("", "X global phase shift", &CCloth2D::m_XGlobalPhaseShift));
    type->AddField(CreateField("", "Y global phase shift", &CCloth2D::m_YGlobalPhaseShift));
    return true;
}
} // namespace Tovra

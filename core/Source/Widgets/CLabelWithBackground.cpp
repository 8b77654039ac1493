/*
 * Keeps a list of background images in step with a label's text and places them from the label's
 * line positions. Layout updates and edits of the background fields both lead to
 * UpdateBackgrounds, which first settles how many images are needed and then sizes and moves them.
 * The images sit both in m_Backgrounds and among the label's drawables, so adding and removing
 * goes through EnsureBackgroundCount to keep the two lists in agreement.
 */
#include "core/Source/Widgets/CLabelWithBackground.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLabelWithBackground, 0)

namespace
{
// Backgrounds blend like the text over them.
constexpr int32_t kLabelBackgroundBlendMode = 1;

// Elements 12 and 13 of the matrix carry the x and y translation; the size is set on the image
// separately.
void PlaceBackground(IGfxObject2D& image, float x, float y, float width, float height)
{
    SetDrawableSize(image, {width, height});
    matrix4 transform;
    transform.m[12] = x;
    transform.m[13] = y;
    image.SetTransform(transform);
}
} // namespace

CLabelWithBackground::CLabelWithBackground()
{
    // The bit is OR-ed in because m_BoolFields also holds flags of the base classes, which must
    // survive.
    m_BoolFields |= kAdjustToTextBit;
}

void CLabelWithBackground::SetBackgroundTexture(const std::string& name)
{
    if (name == m_BackgroundTexture)
        return;
    m_BackgroundTexture = name;
    // The field is looked up by name, so this string has to stay equal to the one in
    // RegisterMembers and the one OnPropertyChange compares with.
    NotifyFieldChanged(GetTypeInfo()->FindField("Background Texture").get());
}

// Surplus images are dropped from the back, missing ones are added, and then the whole set is
// given its texture and visibility again, even if the count was already right. When an image
// cannot be made, those added so far stay in the list and that last step is skipped.
bool CLabelWithBackground::EnsureBackgroundCount(uint32_t count)
{
    while (m_Backgrounds.size() > count)
    {
        RemoveGfx(m_Backgrounds.back());
        m_Backgrounds.pop_back();
    }
    while (m_Backgrounds.size() < count)
    {
        std::shared_ptr<IGfxObject2D> image = AddImage2D();
        if (!image)
            return false;
        // Drawn first, under the text.
        const auto added = std::find(m_Drawables.begin(), m_Drawables.end(), image);
        // Rotating the range up to and including the new image moves it to the front and shifts
        // the others back by one, so the text drawables keep their order among themselves.
        if (added != m_Drawables.end())
            std::rotate(m_Drawables.begin(), added, added + 1);
        m_Backgrounds.push_back(image);
        if (GetGfx2DRenderer())
            image->SetBlendMode(kLabelBackgroundBlendMode);
    }
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    for (const auto& image : m_Backgrounds)
    {
        image->SetColor(GetColorAbsolute());
        if (gfx)
            SetDrawableTexture(*image, m_BackgroundTexture);
        image->SetVisible(IsVisible());
    }
    return true;
}

// An empty texture name removes the backgrounds altogether. Per-line mode with no lines asks for
// zero images, and the placing loop then does nothing.
void CLabelWithBackground::UpdateBackgrounds()
{
    if (m_BackgroundTexture.empty())
    {
        EnsureBackgroundCount(0);
        return;
    }
    const bool perLine = (m_BoolFields & kPerLineBit) != 0;
    const bool adjustToText = (m_BoolFields & kAdjustToTextBit) != 0;
    if (!EnsureBackgroundCount(perLine ? static_cast<uint32_t>(m_Lines.size()) : 1u))
        return;
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!gfx)
        return;
    const vec2 offset = m_BackgroundOffset;
    if (!perLine)
    {
        const float height = m_LineHeight > 0.0f ? m_LineHeight : m_Height;
        float width = m_Width;
        if (adjustToText)
        {
            width = 0.0f;
            for (const auto& line : m_Lines)
                width = std::max(width, line->GetWidth());
        }
        PlaceBackground(*m_Backgrounds[0], static_cast<float>(CalculateLineX(0)) - offset.x,
                        static_cast<float>(CalculateLineY(0)) - offset.y, width + 2 * offset.x,
                        height + 2 * offset.y);
        return;
    }
    for (uint32_t line = 0; line < m_Lines.size() && line < m_Backgrounds.size(); ++line)
    {
        const float width = adjustToText ? m_Lines[line]->GetWidth() : m_Width;
        PlaceBackground(*m_Backgrounds[line], static_cast<float>(CalculateLineX(line)) - offset.x,
                        static_cast<float>(CalculateLineY(line)) - offset.y, width + 2 * offset.x,
                        m_LineHeight + 2 * offset.y);
    }
}

void CLabelWithBackground::OnLayoutUpdated()
{
    // The base goes first, because the placing below reads the lines and line height of the
    // finished layout.
    CLabel::OnLayoutUpdated();
    UpdateBackgrounds();
}

void CLabelWithBackground::UpdateGfxColor()
{
    CLabel::UpdateGfxColor();
    color faded = GetColorAbsolute();
    // Only alpha is scaled: a label at alpha 0.5 with the default multiplier 0.6 gives its
    // backgrounds 0.3.
    faded.a *= m_BackgroundAlphaMultiplier;
    for (const auto& image : m_Backgrounds)
        image->SetColor(faded);
}

void CLabelWithBackground::OnPropertyChange(const CClassField* field)
{
    CLabel::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Background Texture" || name == "Adjust background to text size" ||
        name == "Background per text line" || name == "Background offset" ||
        name == "Background alpha multiplier")
        UpdateBackgrounds();
}

void CLabelWithBackground::Destroy()
{
    // The backgrounds are removed while the base label is still intact, since RemoveGfx belongs to
    // it.
    EnsureBackgroundCount(0);
    CLabel::Destroy();
}

bool CLabelWithBackground::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Background Texture", &CLabelWithBackground::m_BackgroundTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    type->AddField(CreateFlagField("", "Adjust background to text size", &CLabelWithBackground::m_BoolFields,
                                   kAdjustToTextBit));
    type->AddField(
        CreateFlagField("", "Background per text line", &CLabelWithBackground::m_BoolFields, kPerLineBit));
    type->AddField(CreateField("", "Background offset", &CLabelWithBackground::m_BackgroundOffset));
    type->AddField(
        CreateField("", "Background alpha multiplier", &CLabelWithBackground::m_BackgroundAlphaMultiplier));
    return true;
}
} // namespace Tovra

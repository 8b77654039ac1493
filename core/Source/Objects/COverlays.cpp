/*
 * Three overlay objects keep a 2-D drawable in step with their fields. The text and texture
 * overlays create their drawable in Initialize and push the whole state to it once, from OnCreate
 * for a new object or from OnLoad for a loaded one; after that, OnPropertyChange sends only the
 * part that changed. The drawable or the renderer may be absent, so the methods that push state
 * test for them first. The black overlay sizes its image from the project's native resolution and
 * passes its visibility changes on to everything below it.
 */
#include "core/Source/Objects/COverlays.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTextOverlay, 0)
TV_RTTI_IMPLEMENT(CTextureOverlay, 0)
TV_RTTI_IMPLEMENT(CFullScreenBlackOverlay, 8)

namespace
{

// Falls back to the key itself when there is no locale system or the lookup fails, so a missing
// translation shows up as its key on screen.
std::string Localize(const std::string& key)
{
    std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    if (!locale)
        return key;
    std::string text;
    return locale->GetText(key.c_str(), text) ? text : key;
}

// Walks the whole subtree, parents before children. A child that is no visible object gets no
// call, but its own children are still visited.
void PushVisibilityBelow(CHierarchyObject& object)
{
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (CVisibleObject* visible = child->GetAsVisible())
            visible->OnVisibilityChange();
        PushVisibilityBelow(*child);
    }
}
} // namespace

// ---- Text overlay --------------------------------------------------------------------------------------

CTextOverlay::~CTextOverlay() = default;

void CTextOverlay::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
    m_Text = AddText2D();
}

void CTextOverlay::SetCaption(const std::string& caption)
{
    m_Caption = caption;
    // The empty group and the name must match the pair registered in RegisterMembers. If the field
    // is not found, the caption is stored but no change is announced.
    if (std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", "Caption"))
        NotifyFieldChanged(field.get());
}

void CTextOverlay::UpdateText()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Text || !gfx)
        return;
    // Text and font go in before the measurement, because the size depends on both; the object
    // then takes the measured size as its own width and height.
    SetDrawableText(*m_Text, Localize(m_Caption));
    SetDrawableFont(*m_Text, m_FontName);
    const vec2 size = GetDrawableTextSize(*m_Text);
    SetWidth(size.x);
    SetHeight(size.y);
    m_Text->SetColor(GetColorAbsolute());
    m_Text->SetVisible(IsVisible());
}

void CTextOverlay::Update(float frameTime)
{
    CHierarchyObject2D::Update(frameTime);
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Text || !gfx)
        return;
    // Measured again every frame, since OnPropertyChange and RefreshTexts can change the text or
    // font without touching the width and height.
    const vec2 size = GetDrawableTextSize(*m_Text);
    SetWidth(size.x);
    SetHeight(size.y);
}

void CTextOverlay::UpdateGfxColor()
{
    CHierarchyObject2D::UpdateGfxColor();
    if (m_Text)
        m_Text->SetColor(GetColorAbsolute());
}

void CTextOverlay::OnVisibilityChange()
{
    if (m_Text)
        m_Text->SetVisible(IsVisible());
}

void CTextOverlay::RefreshTexts()
{
    // m_Caption holds the key, not the translated text, so looking it up again is enough to pick
    // up a changed dictionary.
    if (GetGfx2DRenderer() && m_Text)
        SetDrawableText(*m_Text, Localize(m_Caption));
}

void CTextOverlay::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    // While loading, the push is left to OnLoad, which calls UpdateText without a condition.
    if (!loading)
        UpdateText();
}

void CTextOverlay::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    UpdateText();
}

void CTextOverlay::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject2D::OnPropertyChange(field);
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (field == nullptr || !m_Text || !gfx)
        return;
    const std::string_view name = field->GetName();
    if (name == "Font Name")
    {
        SetDrawableFont(*m_Text, m_FontName);
    }
    else if (name == "Caption")
    {
        SetDrawableText(*m_Text, Localize(m_Caption));
    }
    else if (name == "Color")
    {
        m_Text->SetColor(GetColorAbsolute());
    }
}

void CTextOverlay::Destroy()
{
    CHierarchyObject2D::Destroy();
    // The base class is torn down first. Calls that still arrive afterwards find m_Text null and
    // leave the drawable alone.
    m_Text.reset();
}

bool CTextOverlay::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Space Width", &CTextOverlay::m_SpaceWidth)) |
        FieldDescription("Specifies the spacing between characters.");
    type->AddField(CreateField("", "Font Name", &CTextOverlay::m_FontName)) | FieldFlags(kFieldFontName) |
        FieldDescription("Specifies font name to use for rendering, as defined in the font script.");
    type->AddField(CreateField("", "Caption", &CTextOverlay::m_Caption)) | FieldFlags(kFieldLocalized) |
        FieldDescription("Select a key from the dictionary to allow this object to display localized text.");
    return true;
}

// ---- Texture overlay -----------------------------------------------------------------------------------

CTextureOverlay::~CTextureOverlay() = default;

void CTextureOverlay::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
    m_Image = AddImage2D();
}

void CTextureOverlay::UpdateImage()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Image || !gfx)
        return;
    SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
    SetDrawableTexture(*m_Image, m_TextureName);
    m_Image->SetVisible(IsVisible());
    m_Image->SetBlendMode(static_cast<int32_t>(m_AlphaBlendMode));
    // The order is left, top, right, bottom, and OnPropertyChange builds the same array.
    // RegisterMembers lists the corners in a different order, so don't copy that one here.
    const float uv[4] = {m_UvLeft, m_UvTop, m_UvRight, m_UvBottom};
    SetDrawableTextureRect(*m_Image, uv);
    m_Image->SetColor(GetColorAbsolute());
}

void CTextureOverlay::UpdateGfxColor()
{
    CHierarchyObject2D::UpdateGfxColor();
    if (m_Image)
        m_Image->SetColor(GetColorAbsolute());
}

void CTextureOverlay::OnVisibilityChange()
{
    if (m_Image)
        m_Image->SetVisible(IsVisible());
}

void CTextureOverlay::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    if (!loading)
        UpdateImage();
}

void CTextureOverlay::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    UpdateImage();
}

void CTextureOverlay::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject2D::OnPropertyChange(field);
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (field == nullptr || !m_Image || !gfx)
        return;
    // Each branch compares with a name from the registered fields, and a name without a branch
    // changes nothing on the drawable here.
    const std::string_view name = field->GetName();
    if (name == "Width" || name == "Height")
    {
        SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
    }
    else if (name == "Texture Name")
    {
        SetDrawableTexture(*m_Image, m_TextureName);
    }
    else if (name == "Alpha Blend Mode")
    {
        m_Image->SetBlendMode(static_cast<int32_t>(m_AlphaBlendMode));
    }
    else if (name == "Color")
    {
        m_Image->SetColor(GetColorAbsolute());
    }
    else if (name == "Color texture")
    {
        TV_LOG_WARNING(1, "SetColorTexture is deprecated!");
    }
    else if (name == "Coords (Top)" || name == "Coords (Bottom)" || name == "Coords (Left)" ||
             name == "Coords (Right)")
    {
        const float uv[4] = {m_UvLeft, m_UvTop, m_UvRight, m_UvBottom};
        SetDrawableTextureRect(*m_Image, uv);
    }
}

void CTextureOverlay::FadeTest()
{
    // The phase is shared by all texture overlays, so calls on several of them advance one common
    // fade. At 0.05 a call, the absolute sine goes from 0 to 1 and back in about 63 calls.
    static float s_Phase = 0.0f;
    s_Phase += 0.05f;
    const float v = std::fabs(std::sin(s_Phase));
    if (std::shared_ptr<CClassField> field = s_ColorField.m_Field.lock())
    {
        // The value is written as text through the registered colour field, and the change is
        // announced only when the field accepts it. All four channels get the same value, alpha
        // included.
        const std::string text = ColorToString(color{v, v, v, v});
        if (field->SetFromString(this, text.c_str(), 0))
            NotifyFieldChanged(field.get());
    }
}

void CTextureOverlay::Destroy()
{
    CHierarchyObject2D::Destroy();
    m_Image.reset();
}

bool CTextureOverlay::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Texture Name", &CTextureOverlay::m_TextureName)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for this object.");
    type->AddField(CreateField("", "Alpha Blend Mode", &CTextureOverlay::m_AlphaBlendMode)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("The texture will blend with the background using the selected method.");
    type->AddField(CreateField("", "Color texture", &CTextureOverlay::m_ColorTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a color texture for this object.");
    // Each name is joined from this prefix and a suffix that begins with a space, giving for
    // example "Coords (Top)". OnPropertyChange compares with the full names, so both places must
    // change together.
    const std::string coords = "Coords";
    const struct
    {
        const char* m_Suffix;
        float CTextureOverlay::*m_Member;
    } corners[] = {{" (Top)", &CTextureOverlay::m_UvTop},
                   {" (Bottom)", &CTextureOverlay::m_UvBottom},
                   {" (Left)", &CTextureOverlay::m_UvLeft},
                   {" (Right)", &CTextureOverlay::m_UvRight}};
    for (const auto& corner : corners)
    {
        type->AddField(CreateField("", coords + corner.m_Suffix, corner.m_Member)) |
            FieldDescription("Texture coordinates") | FieldPrecision(4) | FieldStep(0.05f);
    }
    type->AddFunction(CreateFunction("FadeTest", &CTextureOverlay::FadeTest));
    return true;
}

// ---- Full-screen black overlay -------------------------------------------------------------------------

CFullScreenBlackOverlay::~CFullScreenBlackOverlay() = default;

void CFullScreenBlackOverlay::PropagateVisibility()
{
    OnVisibilityChange();
    PushVisibilityBelow(*this);
}

void CFullScreenBlackOverlay::SetVisible(bool visible)
{
    // The comparison is with m_Shown, not with the flag bit, so a repeated call with the same
    // value skips the walk over the subtree.
    if (visible == m_Shown)
        return;
    m_Shown = visible;
    // The flag bit follows, so the inherited Hide and a read of "Visible" agree with the shown flag.
    if (visible)
    {
        m_BoolFields |= kVisibleBit;
    }
    else
    {
        m_BoolFields &= ~kVisibleBit;
    }
    // Runs last, so that the visibility hooks of this object and its descendants see both the flag
    // and the bit already changed.
    PropagateVisibility();
}

void CFullScreenBlackOverlay::SetUpBlackImage()
{
    // Both OnCreate and OnLoad come through here; an existing image is reused instead of adding a
    // second one.
    if (!m_Image)
        m_Image = AddImage2D();
    // The cover reaches 10 units past the screen on each side. For a native size of 1024 x 768 it
    // is 1044 x 788 and runs from (-10, -10) to (1034, 778).
    SetPositionAbsolute(vec2{-10.0f, -10.0f});
    // Without a project there is no native size to work from, so the method stops with only the
    // position set and the image left without texture or size.
    if (!GetProject())
        return;
    const SScreenSize native = CurrentProjectNativeResolution();
    SetWidth(static_cast<float>(native.m_Width + 20));
    SetHeight(static_cast<float>(native.m_Height + 20));
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Image || !gfx)
        return;
    SetDrawableTexture(*m_Image, kBlackTexture);
    SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
    // Not the final state: both callers follow with a visibility pass of their own.
    m_Image->SetVisible(true);
    SetDrawableTextureWrap(*m_Image, true);
}

void CFullScreenBlackOverlay::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    SetUpBlackImage();
    // A newly placed cover starts hidden; the forced change makes its drawable follow.
    m_Shown = true;
    SetVisible(false);
}

void CFullScreenBlackOverlay::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    SetUpBlackImage();
    m_BoolFields &= ~kVisibleBit;
    PropagateVisibility();
}

bool CFullScreenBlackOverlay::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    // Adds no fields, so this type does not offer m_Shown as a registered member.
    return true;
}
} // namespace Tovra

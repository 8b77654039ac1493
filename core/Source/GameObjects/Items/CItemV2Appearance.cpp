/*
 * Gives an item widget its picture, a hint target and a hotspot, and keeps that picture in step
 * with the widget. The base appearance stores the offsets and can create a small child object for
 * the hint to aim at. The simple appearance owns one image, made in OnCreate, and passes texture,
 * size and visibility on to it as the widget changes. Visibility and highlighting meet in one
 * refresh method, so neither can show the image against the other. Presets are plain records that
 * pair a state number with an appearance or with the values to build one.
 */
#include "core/Source/GameObjects/Items/CItemV2Appearance.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemV2Appearance, 0)
TV_RTTI_IMPLEMENT(CItemV2SimpleAppearance, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CItemAppearancePreset, kClassOwnedElement)

namespace
{
constexpr const char* kHintTargetName = "__HINT_TARGET";
} // namespace

// ---- Appearance ---------------------------------------------------------------------------------------

bool CItemV2Appearance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Hint Offset", &CItemV2Appearance::m_HintOffset));
    type->AddField(CreateField("", "Hotspot Offset", &CItemV2Appearance::m_HotspotOffset));
    type->AddField(
        SetFieldFlags(CreateField("", "Hint Target", &CItemV2Appearance::m_HintTarget), kFieldReadOnly));
    type->AddField(CreateField("Override Owner Size", "Enable", &CItemV2Appearance::m_OverrideOwnerSize));
    type->AddField(CreateField("Override Owner Size", "Width", &CItemV2Appearance::m_OwnerWidth));
    type->AddField(CreateField("Override Owner Size", "Height", &CItemV2Appearance::m_OwnerHeight));
    return true;
}

// Virtual, so a derived appearance can answer for a shape of its own; the default takes the
// widget's own inside test.
bool CItemV2Appearance::HitTestPoint(const vec2& point)
{
    return IsPointInside(point.x, point.y);
}

// The offset is read only while the target is being created, so SetHintOffset has to come before
// this call. A target that already exists is kept as it is: a second call neither duplicates nor
// moves it.
void CItemV2Appearance::EnsureHintTarget()
{
    if (m_HintTarget.lock())
        return;
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return;
    std::shared_ptr<CHierarchyObject2D> target = DynamicCast<CHierarchyObject2D>(hierarchy->CreateObject(
        kHintTargetName, CHierarchyObject2D::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!target)
        return;
    // With the pivot in the centre, the position is the middle of the target: an offset of (10,
    // 20) gives a square from 9 to 11 across and 19 to 21 down.
    target->SetPivotInCenter(true);
    target->SetWidth(2.0f);
    target->SetHeight(2.0f);
    target->SetPosition(m_HintOffset);
    m_HintTarget.Set(target);
}

// ---- Simple appearance --------------------------------------------------------------------------------

bool CItemV2SimpleAppearance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Texture Name", &CItemV2SimpleAppearance::m_TextureName),
                                 kFieldReadOnly));
    return true;
}

// The base class runs first, then the image is added. If no image comes back, the object still
// works as a widget, because the other methods here test m_Image before using it.
void CItemV2SimpleAppearance::OnCreate(bool loading)
{
    CItemV2Appearance::OnCreate(loading);
    m_Image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!m_Image)
        return;
    m_Image->SetTexture(m_TextureName);
    m_Image->SetColor(GetColor());
    // A starting size only; OnLoad or a change of width or height replaces it with the widget's
    // real size.
    m_Image->SetSize(100.0f, 100.0f);
    RefreshImageVisibility();
}

// Texture name and size are applied again here because OnCreate ran with the values the object had
// at that time.
void CItemV2SimpleAppearance::OnLoad()
{
    CItemV2Appearance::OnLoad();
    if (!m_Image)
        return;
    m_Image->SetTexture(m_TextureName);
    m_Image->SetSize(GetWidth(), GetHeight());
}

void CItemV2SimpleAppearance::OnPropertyChange(const CClassField* field)
{
    CItemV2Appearance::OnPropertyChange(field);
    if (m_Image && (s_WidthField.Is(field) || s_HeightField.Is(field)))
        m_Image->SetSize(GetWidth(), GetHeight());
}

// The base call comes first because the refresh reads IsVisible() and must see the new state.
void CItemV2SimpleAppearance::SetVisible(bool visible)
{
    CItemV2Appearance::SetVisible(visible);
    RefreshImageVisibility();
}

// The flag hides the image without touching the widget's own visibility, so HighlighterEnded can
// bring back whatever state the widget has by then.
void CItemV2SimpleAppearance::StartHighlight(bool loop)
{
    CItemV2Appearance::StartHighlight(loop);
    m_Highlighting = true;
    RefreshImageVisibility();
}

void CItemV2SimpleAppearance::HighlighterEnded()
{
    CItemV2Appearance::HighlighterEnded();
    m_Highlighting = false;
    RefreshImageVisibility();
}

void CItemV2SimpleAppearance::RefreshImageVisibility()
{
    if (m_Image)
        m_Image->SetVisible(IsVisible() && !m_Highlighting);
}

void CItemV2SimpleAppearance::SetTextureName(const std::string& name)
{
    m_TextureName = name;
    if (m_Image)
        m_Image->SetTexture(name);
}

// Sets the widget's size, not the image's; OnPropertyChange is what carries a new width or height
// on to the image. A 128 x 64 texture gives height 64 and width 128. Without an image the size
// stays as it was.
void CItemV2SimpleAppearance::FitSizeToTexture()
{
    if (!m_Image)
        return;
    SetHeight(m_Image->GetTextureHeight());
    SetWidth(m_Image->GetTextureWidth());
}

// ---- Preset -------------------------------------------------------------------------------------------

bool CItemAppearancePreset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // CItemV2Def::GetAppearance compares this number with the state it is asked for.
    type->AddField(SetFieldFlags(
        CreateField("", "AppearanceState", &CItemAppearancePreset::m_AppearanceState), kFieldPickedFromList));
    type->AddField(CreateField("", "TextureName", &CItemAppearancePreset::m_TextureName)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Hitmap Name", &CItemAppearancePreset::m_HitmapName)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Hint Offset", &CItemAppearancePreset::m_HintOffset));
    type->AddField(CreateField("", "Hotspot Offset", &CItemAppearancePreset::m_HotspotOffset));
    // When this reference resolves, it wins and the texture, hitmap and offsets above go unused;
    // otherwise they are the recipe for a simple appearance, which is then stored here.
    type->AddField(CreateField("", "Appearance", &CItemAppearancePreset::m_Appearance));
    return true;
}
} // namespace Tovra

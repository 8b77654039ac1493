/*
 * Turns pointer events on a passive element into feedback: cursor and context text, a glow, and
 * the click's sound and actions. Enter and leave events switch the hover state, while Update and
 * the gfx overrides call a base class first and then pass work on to m_Glow. The highlight
 * settings are looked up again at each use, so they may appear, change or vanish while the pointer
 * rests on the element.
 */
#include "core/Source/GameObjects/CPassiveElement.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPassiveElement, 0)

bool CPassiveElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The flag has no member of its own: it is one bit of m_BoolFields, the one IsCloseUpCursor
    // tests.
    type->AddField(CreateFlagField("Logic", "Close up cursor", &CPassiveElement::m_BoolFields, kCloseUpCursorBit));
    type->AddField(CreateField("Logic", "Cursor Context", &CPassiveElement::m_CursorContext));
    // This field is bound to no member; OnClicked reaches its actions by the same string, so the
    // two names must match.
    type->AddField(SetFieldFlags(CreateField("Events", "OnCloseUp"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("Logic", "Cursor type", &CPassiveElement::m_CursorType));
    type->AddFunction(CreateFunction("UseOnObject", &CPassiveElement::UseOnObjectReflected));
    return true;
}

void CPassiveElement::UseOnObjectReflected(std::shared_ptr<CItem> item)
{
    OnItemUsed(item);
}

void CPassiveElement::OnItemUsed(const std::shared_ptr<CWidget>& /*item*/)
{
    CComment::HideAllComments();
}

void CPassiveElement::FireClickEvents(int32_t kind, const vec2& position)
{
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
    {
        CComment::HideAllComments();
        OnClicked(0);
    }
    CWidget::FireClickEvents(kind, position);
}

// The comments go first, because an OnCloseUp action may show a new one, which a later hide would
// remove at once.
void CPassiveElement::OnClicked(int32_t /*unused*/)
{
    CComment::HideAllComments();
    FireActions("OnCloseUp");
    PlayGameSound("Close_up");
    MarkAsUsed();
}

// Enter and leave use the same cursor level, so the leave replaces what the enter set. The context
// text does not depend on the flag: an element without the close-up cursor still shows its text.
void CPassiveElement::UpdateHoverCursor(bool entering)
{
    if (IsCloseUpCursor())
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        {
            if (entering)
                cursor->SetCursor(kCursorLevel, m_CursorType);
            else
                cursor->SetCursor(kCursorLevel, std::string());
        }
    }
    if (m_CursorContext.empty())
        return;
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        if (entering)
            hud->ShowCursorContextText(m_CursorContext, false, color{1.0f, 1.0f, 1.0f, 1.0f}, "");
        else
            hud->HideCursorContextText();
    }
}

void CPassiveElement::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    UpdateHoverCursor(true);
    // m_Enabled is asked here and not in Update, so switching the group off during a hover does
    // not by itself stop a glow that has started.
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    if (settings && settings->GetPassiveElement().m_Enabled && !GetTextureName().empty())
        m_Glow.Start(*this);
}

void CPassiveElement::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    UpdateHoverCursor(false);
    m_Glow.Leave();
}

void CPassiveElement::Update(float frameTime)
{
    CPanel::Update(frameTime);
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    if (!settings)
        return;
    const SHighlightGroup group = settings->GetPassiveElement();
    m_Glow.Step(*this, frameTime, group.m_FadeInTime, group.m_FadeOutTime, group.m_Intensity);
}

void CPassiveElement::UpdateGfxColor()
{
    CGameObject::UpdateGfxColor();
    // Without settings there is no intensity to apply, so the glow is dropped here; Update merely
    // skips its step in that case.
    if (std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance())
        m_Glow.ApplyColor(*this, settings->GetPassiveElement().m_Intensity);
    else
        m_Glow.Forget();
}

void CPassiveElement::UpdateGfx(bool unused)
{
    CGameObject::UpdateGfx(unused);
    m_Glow.Reorder();
}

void CPassiveElement::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    // Keeps the glow at the element's size. A null field reaches the base class but is not looked
    // at here.
    if (field != nullptr && (field->GetName() == "Width" || field->GetName() == "Height"))
        m_Glow.Resize(GetWidth(), GetHeight());
}

void CPassiveElement::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    if (IsInEditor())
        RegisterMechanicsSound("Close_up");
}

void CPassiveElement::GetTextFontName(const std::string& textName, int32_t contentKind,
                                      std::vector<std::string>& fonts, const std::string& extra)
{
    // The name is the one the field is registered under and GatherFontTexts reports, so all three
    // must stay equal.
    if (textName == "Cursor Context")
        fonts.push_back("CursorContext" + GetContentTypeSuffix(contentKind));
    else
        CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CPassiveElement::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CGameObject::GatherFontTexts(collector);
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        std::string cursorFont;
        if (hud->GetCursorContextFont(cursorFont))
            collector.emplace_back(cursorFont, "Cursor Context");
        else
            TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for CursorContext from HUD in %s!",
                         GetPath().c_str());
    }
}
} // namespace Tovra

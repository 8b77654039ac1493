/*
 * Runs an element's event actions on clicks and item use, switches its texture between named
 * states and drives its hover glow. A click passes through FireClickEvents and OnClicked to
 * UseFromClick; an item passes through OnItemUsed to UseSelectedItem, which works with the
 * inventory's selection. Events and states live in reflected lists without members behind them, so
 * they are looked up by group and field name. The hover flag feeds the cursor and context text,
 * while entering and leaving merely set the glow's phase and Update moves its level.
 */
#include "core/Source/GameObjects/CActiveElement.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/CActiveElementState.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActiveElement, 0)

namespace
{
const char* const kElementStatesField = "States";
const char* const kElementTextureField = "Texture Name";
const char* const kLegacyCursorField = "Cursor type";
// The glow adds its light over the element (the renderer's blend numbering).
constexpr int32_t kGlowBlendMode = 2;

// The editor fills the list of state classes; the game has no editor.
std::shared_ptr<IDropDownList> StateClassDropDown()
{
    return {};
}

// The field is made from a name alone, with no member behind it. CountEventActions finds the list
// again by the group "Events" and this name, so both strings must stay in step.
void AddActiveElementEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}

// Every entry of the named event list that is an action, in list order.
size_t CountEventActions(const CHierarchyObject& owner, const char* event)
{
    std::shared_ptr<CClassField> field = owner.GetTypeInfo()->FindFieldInGroup("Events", event);
    if (!field)
        return 0;
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(&owner, field.get());
    size_t count = 0;
    for (uint32_t i = 0; i < entries->GetCount(); ++i)
    {
        if (DynamicCast<CActionLogic>(entries->GetAt(i)))
            ++count;
    }
    return count;
}
} // namespace

// ---- SElementGlow --------------------------------------------------------------------------------------

bool SElementGlow::Create(CPanel& element)
{
    std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(element.AddImage2D());
    // On failure m_Drawable stays empty, so the next Start tries again.
    if (!image)
        return false;
    image->SetBlendMode(kGlowBlendMode);
    image->SetTexture(element.GetTextureName());
    image->SetSize(element.GetWidth(), element.GetHeight());
    // Black adds no light under the additive blend, so the new image doesn't show before
    // ApplyColor sends its first real colour.
    image->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
    image->SetVisible(true);
    m_Drawable = image;
    // Makes the next Step send a colour even if level and intensity match the values noted last.
    m_Sent = false;
    return true;
}

void SElementGlow::Resize(float width, float height)
{
    // Size belongs to the image interface, while the drawable is stored as a general object. With
    // no drawable the cast gives null and nothing happens.
    if (auto image = std::dynamic_pointer_cast<IGfxImage2D>(m_Drawable))
        image->SetSize(width, height);
}

void SElementGlow::Reorder()
{
    if (!m_Drawable)
        return;
    if (std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer())
        m_Drawable->SetRenderOrder(renderer->NextRenderOrder());
}

// ---- CActiveElement ------------------------------------------------------------------------------------

CActiveElement::CActiveElement() = default;

bool CActiveElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    AddActiveElementEvent(type, "OnUse");
    AddActiveElementEvent(type, "OnUseNoGPA");
    AddActiveElementEvent(type, "OnUseItem");
    type->AddField(SetFieldFlags(CreateField("Logic", kElementStatesField), kFieldCustom)) |
        FieldDropDownFactory(&StateClassDropDown);
    type->AddField(CreateField("Logic", "Default Texture", &CActiveElement::m_DefaultTexture));
    type->AddField(CreateField("Logic", "Def Tex Width", &CActiveElement::m_DefTexWidth));
    type->AddField(CreateField("Logic", "Def Tex Height", &CActiveElement::m_DefTexHeight));
    type->AddField(CreateField("Logic", "m_CurState", &CActiveElement::m_CurState));
    type->AddField(CreateField("Logic", "GPAction Hint", &CActiveElement::m_GPActionHint)) |
        FieldDescription("Hint text for GPA action on this ActiveElement object.");
    type->AddField(CreateField("Logic", "Hint text on switcher", &CActiveElement::m_SwitcherHint));
    type->AddField(CreateField("Logic", "Cursor Type", &CActiveElement::m_CursorType));
    type->AddField(CreateField("Logic", "Custom Use Cursor", &CActiveElement::m_CustomUseCursor));
    type->AddField(CreateField("Logic", "Cursor Context", &CActiveElement::m_CursorContext));
    // The reflected name "UseOnObject" leads to UseOnObjectReflected and so to OnItemUsed, not to
    // the virtual method of the same name.
    type->AddFunction(CreateFunction("UseOnObject", &CActiveElement::UseOnObjectReflected));
    return true;
}

bool CActiveElement::LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text)
{
    // Older files named the cursor by its type name.
    if (name == kLegacyCursorField && groupPath.empty())
    {
        // The old field, outside any group, held a cursor's name, while "Cursor Type" holds a
        // number, so the text is converted here. Returning true reports the field as handled.
        m_CursorType = StringToCursorType(text);
        return true;
    }
    return CGameObject::LoadMissingField(name, groupPath, text);
}

// Returns the first match in list order, so of two states with the same name the later one is
// never found. The implicit "Default" is not in the list; SetState deals with it before calling
// here.
std::shared_ptr<CActiveElementState> CActiveElement::FindState(const std::string& name) const
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("Logic", kElementStatesField);
    if (!field)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> states = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; i < states->GetCount(); ++i)
    {
        std::shared_ptr<CActiveElementState> state = DynamicCast<CActiveElementState>(states->GetAt(i));
        if (state && state->GetStateName() == name)
            return state;
    }
    return nullptr;
}

void CActiveElement::GetStateNames(std::vector<std::string>& names)
{
    // Names are appended without clearing the vector, and "Default" is there even when the type
    // has no state list.
    names.emplace_back(kDefaultState);
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("Logic", kElementStatesField);
    if (!field)
        return;
    std::shared_ptr<CHierarchyObjectCollection> states = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; i < states->GetCount(); ++i)
    {
        if (std::shared_ptr<CActiveElementState> state = DynamicCast<CActiveElementState>(states->GetAt(i)))
            names.push_back(state->GetStateName());
    }
}

bool CActiveElement::SetState(const std::string& name, bool resize)
{
    std::string texture;
    // Starts from the default size, which a state without a usable measurement keeps. With
    // defaults of 10 x 10, a state measured at 64 x 32 gives 64 x 32; one whose IsSizeOk is false
    // gives 10 x 10.
    float width = m_DefTexWidth;
    float height = m_DefTexHeight;
    if (name == kDefaultState)
    {
        texture = m_DefaultTexture;
    }
    else
    {
        std::shared_ptr<CActiveElementState> state = FindState(name);
        // Leaves before anything is written, so an unknown name keeps the current state and
        // texture.
        if (!state)
            return false;
        texture = state->GetStateImage();
        if (state->IsSizeOk())
        {
            width = state->GetMeasuredWidth();
            height = state->GetMeasuredHeight();
        }
    }
    m_CurState = name;
    ChangeObjectStateStamp();
    std::shared_ptr<IProperty> property = FindProperty(kElementTextureField, "");
    if (!property)
        return false;
    property->SetValue(texture);
    // The size is left alone only when both values are zero; if one is not, both are set.
    if (resize && (width != 0.0f || height != 0.0f))
    {
        SetWidth(width);
        SetHeight(height);
    }
    return true;
}

bool CActiveElement::MeasureImage(const std::string& image, float& width, float& height)
{
    // Must be a copy: a reference could follow the texture change below, and the restore would
    // then put the measured image back.
    const std::string kept = GetTextureName();
    std::shared_ptr<IProperty> property = FindProperty(kElementTextureField, "");
    if (!property)
        return false;
    property->SetValue(image);
    vec2 size;
    const bool measured = GetTextureSize(size);
    if (measured)
    {
        width = size.x;
        height = size.y;
    }
    // Runs whether or not the measurement worked. On failure width and height keep the caller's
    // values.
    property->SetValue(kept);
    return measured;
}

const CHierarchyObject* CActiveElement::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CActiveElement* const s_Reference = new CActiveElement();
    return s_Reference;
}

bool CActiveElement::IsOwnUpdateIdle()
{
    // Once a glow exists the element must keep being updated, since Update is what steps it. Leave
    // keeps the drawable, so the answer stays false after the glow has faded out.
    return CPanel::IsOwnUpdateIdle() && !m_Glow.m_Drawable;
}

void CActiveElement::Update(float frameTime)
{
    CPanel::Update(frameTime);
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    if (!settings)
        return;
    const SHighlightGroup group = settings->GetActiveElement();
    // With a fade-in of 0.25 s, a frame of 0.05 s raises the level by 0.2; at intensity 0.5 and an
    // element alpha of 1 the glow's alpha goes from 0 to 0.1.
    m_Glow.Step(*this, frameTime, group.m_FadeInTime, group.m_FadeOutTime, group.m_Intensity);
}

void CActiveElement::UpdateGfxColor()
{
    CGameObject::UpdateGfxColor();
    // The glow's colour must follow the base call, which overwrites it. Without settings there is
    // no intensity to apply, so Forget makes the next Step send the colour even if the level
    // hasn't moved.
    if (std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance())
        m_Glow.ApplyColor(*this, settings->GetActiveElement().m_Intensity);
    else
        m_Glow.Forget();
}

void CActiveElement::UpdateGfx(bool unused)
{
    CGameObject::UpdateGfx(unused);
    // Follows the base call so that the glow takes its render order last and stays on top of the
    // element.
    m_Glow.Reorder();
}

void CActiveElement::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    // A notice without a field reaches the base, but there is no name to compare here.
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == kElementTextureField)
    {
        // In the editor the texture shown is the default state's; at run time a state switch sets it.
        if (IsInEditor())
            m_DefaultTexture = GetTextureName();
    }
    else if (name == "Width" || name == "Height")
    {
        // Takes over just the dimension that changed: with 10 x 10 stored, a new width of 64 gives
        // 64 x 10 until the height changes too. SetState uses these values as its default size.
        if (name == "Width")
            m_DefTexWidth = GetWidth();
        else
            m_DefTexHeight = GetHeight();
        m_Glow.Resize(GetWidth(), GetHeight());
    }
}

void CActiveElement::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    if (IsInEditor())
    {
        // These names must match the ones GiveWrongUseFeedback and UseFromClick play.
        RegisterMechanicsSound("Item_Wrong_Use");
        RegisterMechanicsSound("Close_up");
    }
}

void CActiveElement::GetTextFontName(const std::string& textName, int32_t contentKind,
                                     std::vector<std::string>& fonts, const std::string& extra)
{
    // Compares with the field names given in RegisterMembers; a field renamed there but not here
    // would fall through to the base.
    if (textName == "GPAction Hint" || textName == "Hint text on switcher")
        fonts.push_back("BlackBar" + GetContentTypeSuffix(contentKind));
    else if (textName == "Cursor Context")
        fonts.push_back("CursorContext" + GetContentTypeSuffix(contentKind));
    else
        CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CActiveElement::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CGameObject::GatherFontTexts(collector);
    std::string font;
    if (CComment::GetCommentFont("Minor", "Default", font))
    {
        collector.emplace_back(font, "GPAction Hint");
        collector.emplace_back(font, "Hint text on switcher");
    }
    else
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for ActiveElementHint from CComment in %s!",
                     GetPath().c_str());
    }
    // A missing HUD is passed over silently, whereas a HUD without the font is logged. Either way
    // the pairs gathered so far stay in the collector.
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

// ---- Hover ---------------------------------------------------------------------------------------------

void CActiveElement::UpdateHoverCursor()
{
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    const int32_t type = GetCursorType();
    // The custom cursor replaces only the use cursor, type 9. An element of another type shows
    // that type's name even when a custom cursor is set.
    const std::string name =
        (type == kUseCursor && !m_CustomUseCursor.empty()) ? m_CustomUseCursor : CursorTypeToString(type);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (m_Hovered)
    {
        // An empty name leaves this cursor level as it was, while the leaving branch clears the
        // level whatever the name.
        if (cursor && !name.empty())
            cursor->SetCursor(kCursorLevel, name);
        if (!m_CursorContext.empty() && hud)
            hud->ShowCursorContextText(m_CursorContext, false, color{1.0f, 1.0f, 1.0f, 1.0f}, "");
    }
    else
    {
        if (cursor)
            cursor->SetCursor(kCursorLevel, std::string());
        // Same condition as for showing, so an element without a context text doesn't hide the
        // text of another.
        if (!m_CursorContext.empty() && hud)
            hud->HideCursorContextText();
    }
}

void CActiveElement::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    // Set before UpdateHoverCursor, which reads the flag to choose between showing and clearing.
    m_Hovered = true;
    UpdateHoverCursor();
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    // The glow is a copy of the texture, so an element without one gets none. Start keeps the
    // level: entering again during a fade-out at 0.4 brightens from 0.4, not from zero.
    if (settings && settings->GetActiveElement().m_Enabled && !GetTextureName().empty())
        m_Glow.Start(*this);
}

void CActiveElement::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    m_Hovered = false;
    UpdateHoverCursor();
    // Only turns the phase round; Update does the fading. From a level of 0.6 with a fade-out of
    // 0.3 s the glow is gone after about 0.18 s.
    m_Glow.Leave();
}

// ---- Clicks and items ----------------------------------------------------------------------------------

void CActiveElement::FireClickEvents(int32_t kind, const vec2& position)
{
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
    {
        CComment::HideAllComments();
        OnClicked(0);
    }
    // Comes after the element's own actions and receives other kinds of click as well.
    CWidget::FireClickEvents(kind, position);
}

void CActiveElement::OnClicked(int32_t /*unused*/)
{
    // OnClicked is public, so comments are hidden here too for callers that don't come through
    // FireClickEvents.
    CComment::HideAllComments();
    UseFromClick(false);
}

void CActiveElement::UseFromClick(bool quiet)
{
    if (!quiet)
        PlayGameSound("Close_up");
    // The one step a quiet use shares with a normal one: quiet leaves out the sound, "OnUseNoGPA"
    // and the used mark.
    FireActions("OnUse");
    if (!quiet)
    {
        FireActions("OnUseNoGPA");
        MarkAsUsed();
    }
}

bool CActiveElement::ReactsToUse()
{
    // Counts the entries without firing them, so asking has no effect on the game. An element with
    // actions in "OnUse" alone also counts as reacting.
    return CountEventActions(*this, "OnUseItem") > 0 || CountEventActions(*this, "OnUse") > 0;
}

void CActiveElement::GiveWrongUseFeedback()
{
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    std::shared_ptr<CCustomAction> action = hud ? hud->GetBadUseItemAction() : nullptr;
    // Without a HUD, or without its action, the sound is left out as well.
    if (!action)
        return;
    action->Fire(false);
    // In fake-fire mode the action above is still fired and just the sound is held back.
    // UseSelectedItem tests the mode before calling, UseOnObject doesn't.
    if (!CActionLogic::IsFakeFireMode())
        PlayGameSound("Item_Wrong_Use");
}

bool CActiveElement::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    if (CGameObject::UseOnObject(item))
        return true;
    // Feedback doesn't make the use a success: the result is still false. A null item gets no
    // feedback.
    if (item && ReactsToUse())
        GiveWrongUseFeedback();
    return false;
}

void CActiveElement::OnItemUsed(const std::shared_ptr<CWidget>& /*item*/)
{
    // The item passed in isn't read; the inventory's selection decides what is used.
    CComment::HideAllComments();
    UseSelectedItem(false);
}

void CActiveElement::UseOnObjectReflected(std::shared_ptr<CItem> item)
{
    OnItemUsed(item);
}

void CActiveElement::UseSelectedItem(bool silent)
{
    // The list's name is made once: the hint search's dry runs use every item on every target.
    static const std::string kOnUseItem = "OnUseItem";
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || !inventory->HasSelectedItem())
        return;
    // The order matters: the actions fire first, so a silent run still tries them and skips just
    // the feedback. With the test for silent in front, the dry run would fire nothing.
    if (FireActions(kOnUseItem) || silent)
        return;
    // Reached when no action took the item. A door with one "OnUseItem" action that refuses the
    // key has a count of 1 and gives feedback; an element with no actions in either list stays
    // quiet.
    if (ReactsToUse() && !CActionLogic::IsFakeFireMode())
        GiveWrongUseFeedback();
}
} // namespace Tovra

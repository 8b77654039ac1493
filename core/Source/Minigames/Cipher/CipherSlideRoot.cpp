/*
 * Runs a cipher puzzle in which the player steps fields of symbols until they show their
 * solutions. On load the root gathers its descendant fields as weak pointers and connects their
 * solved trigger to its own check, which fires the root's solve event when no live field is
 * unsolved. The two field classes implemented here keep a current and a target symbol index and
 * start a move only while idle; Update then animates the move, settles the index and fires the
 * symbol events. The slide field shifts its whole widget by a quarter of its height and swaps
 * textures, while the rotate field resizes two images against each other. Loaded values must pass
 * Sanitize before images are refreshed, since the indices pick the textures.
 */
#include "core/Source/Minigames/Cipher/CipherSlideRoot.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Cipher/CipherSlideField2.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCipherSlideRoot, 0)
TV_RTTI_IMPLEMENT(CCipherSlideField, kClassDeprecated | kClassOwnedElement)
TV_RTTI_IMPLEMENT(CCipherRotateField, 0)

namespace
{
const char* const kCipherSolveEvent = "OnSolve";
// OnLoad connects fields to the root by this trigger name and the function name below, so a field
// class has to register its trigger under exactly this name to be heard.
const char* const kCipherSolvedTrigger = "OnSolved";
const char* const kCipherSolvedFunction = "CiphersHasBeenSolved";
const char* const kCipherHintTextField = "Hint text";
const char* const kCipherHintFontPrefix = "BlackBar";
const char* const kCorrectSymbolEvent = "OnCorrectSymbolSet";
const char* const kWrongSymbolEvent = "OnWrongSymbolSet";
const char* const kSlideUpEvent = "OnSlideUp";
const char* const kSlideDownEvent = "OnSlideDown";
const char* const kSlideEndTrigger = "OnSlideEnd";
// The cursor channel the fields show their direction on.
constexpr int32_t kCipherCursorLayer = 8;
// A move that lasts longer than this is content's slip; the field would be stuck in it.
constexpr float kCipherLongestSwitch = 60.0f;

// RegisterMembers fills these handles, and OnPropertyChange compares the changed field against
// them to decide what to rebuild.
SFieldHandle s_SlideTextureFields[CCipherSlideField::kMostSymbols];
SFieldHandle s_SlideInitialField;
SFieldHandle s_SlideCountField;
SFieldHandle s_SlideSwitchField;
// RegisterMembers indexes this table by slot up to kMostSymbols, so raising that limit calls for
// another text here.
constexpr CStaticFieldText kRotateTextureDescriptions[CCipherRotateField::kMostSymbols] = {
    "Name of the image file to be used as a texture for slot 0.",
    "Name of the image file to be used as a texture for slot 1.",
    "Name of the image file to be used as a texture for slot 2.",
    "Name of the image file to be used as a texture for slot 3.",
    "Name of the image file to be used as a texture for slot 4."};
SFieldHandle s_RotateTextureFields[CCipherRotateField::kMostSymbols];
SFieldHandle s_RotateInitialField;
SFieldHandle s_RotateCountField;
SFieldHandle s_RotateColorField;
SFieldHandle s_RotateBlendField;
SFieldHandle s_RotateSwitchField;

// Events get no member pointer, unlike the other fields; the custom flag and the action drop-down
// are what define them.
void AddCipherEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// True only for an object inside a data-only hierarchy. An object without a hierarchy counts as
// running, so callers take their runtime path for it.
bool InEditedHierarchy(const CHierarchyObject& object)
{
    const CHierarchy* hierarchy = object.GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->IsDataOnly();
}

// Limits a switch time to 0..60 seconds: -2 becomes 0 and 90 becomes 60. The finite test has to
// come first, because NaN compares false with both bounds and would pass through std::clamp
// unchanged; NaN and infinity become 1 second.
float SaneSwitchTime(float seconds)
{
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kCipherLongestSwitch) : 1.0f;
}

// Maps any index into 0..count-1, going round at both ends. In C++ the remainder keeps the sign of
// the dividend, so with count 5 a value of -1 gives -1 and is lifted to 4, while 7 gives 2. A
// count of 0 or less returns 0 instead of dividing by it.
int32_t WrapInto(int32_t value, int32_t count)
{
    if (count <= 0)
        return 0;
    const int32_t r = value % count;
    return r < 0 ? r + count : r;
}

// Returns null both for a missing drawable and for one that is not an image, so one test at the
// call site covers both.
IGfxImage2D* ImageOf(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return drawable ? drawable->AsImage2D() : nullptr;
}

// Sets the position outright instead of adding to it, so repeated calls during an animation do not
// accumulate.
void PlaceDrawable(const std::shared_ptr<IGfxObject2D>& drawable, float x, float y)
{
    if (drawable)
        drawable->SetTransform(MatrixSetTranslation(vec3{x, y, 0.0f}));
}

// The mouse-leave handlers pass 0, which sends an empty name on the cipher layer in place of a
// cursor type. Without a cursor service the call does nothing.
void SetCursorByType(int32_t type)
{
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->SetCursor(kCipherCursorLayer, type > 0 ? CursorTypeToString(type) : std::string());
}
} // namespace

// ---- CCipherSlideRoot ------------------------------------------------------------------------------------

bool CCipherSlideRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCipherSlideRoot;
    type->AddField(CreateField("", kCipherHintTextField, &C::m_HintText)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Can show hint", &C::m_CanShowHint));
    AddCipherEvent(type, kCipherSolveEvent);
    type->AddFunction(CreateFunction("SetCanShowHint", &C::SetCanShowHint));
    type->AddFunction(CreateFunction(kCipherSolvedFunction, &C::CiphersHasBeenSolved));
    type->AddFunction(CreateFunction("Solve", &C::Solve));
    type->AddFunction(CreateFunction("IsSolved", &C::IsSolved));
    return true;
}

// The base class loads first. In an edited hierarchy the method stops there, so no field is
// connected and editing cannot set off the solve event.
void CCipherSlideRoot::OnLoad()
{
    CGameObject::OnLoad();
    if (InEditedHierarchy(*this))
        return;
    // Generic over the list type, so that the three vectors of weak pointers share one body
    // although their field classes differ.
    const auto connect = [this](auto& list)
    {
        for (const auto& weak : list)
        {
            if (auto field = weak.lock())
                field->ConnectUniqueTriggerTo(kCipherSolvedTrigger, this, kCipherSolvedFunction);
        }
    };
    std::vector<std::shared_ptr<CCipherSlideField>> slides;
    CollectDescendants<CCipherSlideField>(this, slides);
    m_SlideFields.insert(m_SlideFields.end(), slides.begin(), slides.end());
    connect(m_SlideFields);
    std::vector<std::shared_ptr<CCipherRotateField>> drums;
    CollectDescendants<CCipherRotateField>(this, drums);
    m_RotateFields.insert(m_RotateFields.end(), drums.begin(), drums.end());
    connect(m_RotateFields);
    std::vector<std::shared_ptr<CCipherSlideField2>> strips;
    CollectDescendants<CCipherSlideField2>(this, strips);
    m_SlideFields2.insert(m_SlideFields2.end(), strips.begin(), strips.end());
    connect(m_SlideFields2);
}

// A field that has been destroyed no longer locks and is passed over, so it cannot block the
// puzzle. For the same reason a root without fields counts as solved.
bool CCipherSlideRoot::IsSolved() const
{
    for (const std::weak_ptr<CCipherSlideField>& weak : m_SlideFields)
    {
        std::shared_ptr<CCipherSlideField> field = weak.lock();
        if (field && !field->IsSolved())
            return false;
    }
    for (const std::weak_ptr<CCipherRotateField>& weak : m_RotateFields)
    {
        std::shared_ptr<CCipherRotateField> field = weak.lock();
        if (field && !field->IsSolved())
            return false;
    }
    for (const std::weak_ptr<CCipherSlideField2>& weak : m_SlideFields2)
    {
        std::shared_ptr<CCipherSlideField2> field = weak.lock();
        if (field && !field->IsSolved())
            return false;
    }
    return true;
}

// Runs each time a connected field reports itself solved. One field is not enough, so all of them
// are asked again: with three fields and two of them right, nothing is fired.
void CCipherSlideRoot::CiphersHasBeenSolved()
{
    if (IsSolved())
        FireActions(kCipherSolveEvent);
}

// Fires no root event itself. Both field classes here fire their solved trigger at the end of
// Solve, and that leads back to CiphersHasBeenSolved, which passes once the last wrong field has
// been set.
void CCipherSlideRoot::Solve()
{
    // Copies: a field's solved event runs content that may change the lists' owners.
    const auto slides = m_SlideFields;
    for (const std::weak_ptr<CCipherSlideField>& weak : slides)
    {
        if (std::shared_ptr<CCipherSlideField> field = weak.lock())
            field->Solve();
    }
    const auto drums = m_RotateFields;
    for (const std::weak_ptr<CCipherRotateField>& weak : drums)
    {
        if (std::shared_ptr<CCipherRotateField> field = weak.lock())
            field->Solve();
    }
    const auto strips = m_SlideFields2;
    for (const std::weak_ptr<CCipherSlideField2>& weak : strips)
    {
        if (std::shared_ptr<CCipherSlideField2> field = weak.lock())
            field->Solve();
    }
}

void CCipherSlideRoot::SimulateClick(const std::shared_ptr<CWidget>& /*item*/)
{
    Solve();
}

// The hint text picks its font by a fixed prefix plus a suffix for the content kind, and the base
// class is not asked about it; other texts go to the base class unchanged.
void CCipherSlideRoot::GetTextFontName(const std::string& textName, int32_t contentKind,
                                       std::vector<std::string>& fonts, const std::string& extra)
{
    if (textName != kCipherHintTextField)
    {
        CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    fonts.push_back(kCipherHintFontPrefix + GetContentTypeSuffix(contentKind));
}

// Pairs the hint text with the font that CComment reports. If CComment has none, the error is
// logged and only the entries of the base class remain in the collector.
void CCipherSlideRoot::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CGameObject::GatherFontTexts(collector);
    std::string font;
    if (!CComment::GetMinorCommentFont(font))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for CipherSlideRootHint from CComment in %s!",
                     GetPath().c_str());
        return;
    }
    collector.emplace_back(font, m_HintText);
}

// ---- CCipherSlideField -----------------------------------------------------------------------------------

bool CCipherSlideField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCipherSlideField;
    // The labels count from 1 but positions count from 0, so an initial position of 0 shows
    // "Texture 1".
    for (size_t i = 0; i < kMostSymbols; ++i)
        s_SlideTextureFields[i].Set(
            type->AddField(CreateElementField("", "Texture " + std::to_string(i + 1), &C::m_Textures, i)) |
            FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
            FieldDescription("Name of the image file to be used as a texture for this object."));
    type->AddField(SetFieldFlags(CreateField("", "Cursor up", &C::m_CursorUp), kFieldPickedFromList));
    type->AddField(SetFieldFlags(CreateField("", "Cursor down", &C::m_CursorDown), kFieldPickedFromList));
    s_SlideInitialField.Set(type->AddField(CreateField("", "Initial position", &C::m_InitialPosition)));
    type->AddField(CreateField("", "Solution position", &C::m_SolutionPosition));
    type->AddField(CreateField("", "Solution position 2", &C::m_SolutionPosition2));
    s_SlideCountField.Set(type->AddField(CreateField("", "Symbol count", &C::m_SymbolCount)));
    type->AddField(CreateField("", "current", &C::m_Current)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "target", &C::m_Target)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "loaded_from_save", &C::m_LoadedFromSave)) | FieldFlags(kFieldReadOnly);
    s_SlideSwitchField.Set(type->AddField(CreateField("", "Switch time", &C::m_SwitchTime)));
    AddCipherEvent(type, kCorrectSymbolEvent);
    AddCipherEvent(type, kWrongSymbolEvent);
    type->AddFunction(CreateFunction("SlideUp", &C::SlideOneUp));
    type->AddFunction(CreateFunction("SlideDown", &C::SlideOneDown));
    type->AddFunction(CreateFunction("Solve", &C::Solve));
    AddCipherEvent(type, kSlideUpEvent);
    AddCipherEvent(type, kSlideDownEvent);
    type->AddTrigger(CreateTriggerDef(kSlideEndTrigger));
    type->AddTrigger(CreateTriggerDef(kCipherSolvedTrigger));
    return true;
}

int32_t CCipherSlideField::Wrap(int32_t symbol) const
{
    return WrapInto(symbol, m_SymbolCount);
}

bool CCipherSlideField::IsSolved() const
{
    return IsCorrect(m_Current);
}

// The count is clamped first because Wrap divides by it. Afterwards both indices lie in
// 0..m_SymbolCount-1, and so within m_Textures, which is what RefreshImages relies on.
void CCipherSlideField::Sanitize()
{
    m_SymbolCount = std::clamp(m_SymbolCount, 1, kMostSymbols);
    m_Current = Wrap(m_Current);
    m_Target = Wrap(m_Target);
    m_SwitchTime = SaneSwitchTime(m_SwitchTime);
}

// Slot 1 holds the current symbol and the other slots its neighbours: with 5 symbols and m_Current
// 0, slot 0 shows symbol 4, slot 1 symbol 0 and slot 2 symbol 1. The images keep their places
// inside the widget; a slide moves the widget and this method then changes which texture each slot
// carries.
void CCipherSlideField::RefreshImages()
{
    const float width = GetWidth();
    const float quarter = GetHeight() / 4.0f;
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        const std::string& texture = m_Textures[Wrap(m_Current + slot - 1)];
        std::shared_ptr<IGfxObject2D>& image = m_Images[slot];
        // A symbol without a texture gives up its drawable, which is created again once a symbol
        // with a texture comes into the slot.
        if (texture.empty())
        {
            if (image)
                RemoveGfx(image);
            image.reset();
            continue;
        }
        // Size, colour, order and place are set only on creation; later changes to them come
        // through OnPropertyChange. A drawable that could not be created is tried again at the
        // next refresh.
        if (!image)
        {
            image = AddImage2D();
            if (!image)
                continue;
            image->SetBlendMode(GetBlendMode());
            image->SetColor(GetColorAbsolute());
            if (IGfxImage2D* picture = ImageOf(image))
                picture->SetSize(width, quarter);
            image->SetRenderOrder(static_cast<uint32_t>(GetRenderOrder() + slot + 1));
            // The last slot starts hidden because it is needed only while the widget is shifted
            // away from its rest position.
            image->SetVisible(slot != kSlots - 1 && IsVisible());
            PlaceDrawable(image, 0.0f, static_cast<float>(slot) * quarter);
        }
        if (IGfxImage2D* picture = ImageOf(image))
            picture->SetTexture(texture);
    }
}

// Shows exactly one of the two outer slots, and neither while the widget itself is hidden. At rest
// the first one is shown.
void CCipherSlideField::ShowOuterSlots(bool firstShown)
{
    if (m_Images[0])
        m_Images[0]->SetVisible(firstShown && IsVisible());
    if (m_Images[kSlots - 1])
        m_Images[kSlots - 1]->SetVisible(!firstShown && IsVisible());
}

// Moves the content down by showing the new symbol first and then sliding into place. The index
// drops by one before the animation, so m_Current already names the arriving symbol while the
// field still moves. Calls with no steps, or during a slide, are ignored.
void CCipherSlideField::SlideDown(int32_t steps)
{
    if (steps <= 0 || m_State != kIdle || m_Target != m_Current)
        return;
    // The switch time covers the whole slide, not one step: 2 seconds over 4 steps gives 0.5
    // seconds each.
    m_StepDuration = m_SwitchTime / static_cast<float>(steps);
    FireActions(kSlideDownEvent);
    // Wrapping keeps the target valid across the end: from symbol 0 with 5 symbols, 3 steps down
    // give Wrap(-3) = 2, reached by way of 4 and 3.
    m_Target = Wrap(m_Target - steps);
    m_Current = Wrap(m_Current - 1);
    RefreshImages();
    // The present place is the rest position and so the end of the move. After the refresh the old
    // symbol sits one slot further down, and starting a quarter of the height higher cancels that
    // out, so the picture does not jump.
    m_EndPosition = GetPosition();
    m_StartPosition = m_EndPosition - vec2{0.0f, GetHeight() / 4.0f};
    SetPosition(m_StartPosition);
    m_StepTime = 0.0f;
    m_State = kMovingDown;
}

// The mirror of SlideDown, except that m_Current and the textures stay as they are until the step
// has ended. Here the rest position is therefore the start of the move.
void CCipherSlideField::SlideUp(int32_t steps)
{
    if (steps <= 0 || m_State != kIdle || m_Target != m_Current)
        return;
    m_StepDuration = m_SwitchTime / static_cast<float>(steps);
    FireActions(kSlideUpEvent);
    m_Target = Wrap(m_Target + steps);
    m_StartPosition = GetPosition();
    m_EndPosition = m_StartPosition - vec2{0.0f, GetHeight() / 4.0f};
    m_StepTime = 0.0f;
    m_State = kMovingUp;
}

// Jumps to the solution without animating and fires the correct-symbol event and the solved
// trigger even if the field was already right.
void CCipherSlideField::Solve()
{
    if (m_State != kIdle)
    {
        // The widget may be caught between two positions. Rest is the end of a downward move but
        // the start of an upward one, and without going back there the field would stay displaced
        // for good.
        SetPosition(m_State == kMovingDown ? m_EndPosition : m_StartPosition);
        m_State = kIdle;
        ShowOuterSlots(true);
    }
    m_Current = Wrap(m_SolutionPosition);
    // The target follows, so the field slides again after the solve.
    m_Target = m_Current;
    RefreshImages();
    FireActions(kCorrectSymbolEvent);
    FireTrigger(kCipherSolvedTrigger);
}

// Both callers go to kIdle first and call this only when the target is reached, so a slide of
// several steps reports one end. The order differs by direction: after an upward slide the actions
// run before the solved trigger, after a downward one the trigger comes first.
void CCipherSlideField::FinishStepEvents(bool up)
{
    FireTrigger(kSlideEndTrigger);
    if (!IsCorrect(m_Current))
        return;
    if (up)
    {
        FireActions(kCorrectSymbolEvent);
        FireTrigger(kCipherSolvedTrigger);
    }
    else
    {
        FireTrigger(kCipherSolvedTrigger);
        FireActions(kCorrectSymbolEvent);
    }
}

void CCipherSlideField::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    if (m_State != kMovingDown && m_State != kMovingUp)
        return;
    m_StepTime += frameTime;
    if (m_StepTime <= m_StepDuration)
    {
        const float t = m_StepTime / m_StepDuration;
        SetPosition(m_StartPosition + (m_EndPosition - m_StartPosition) * t);
        // Follows the distance from rest, not the direction: the first slot shows while the widget
        // is less than half a step from rest, the last slot while it is further away. A downward
        // move ends at rest, an upward one begins there, hence the opposite tests.
        ShowOuterSlots(m_State == kMovingDown ? t >= 0.5f : t < 0.5f);
        return;
    }
    const bool up = m_State == kMovingUp;
    if (up)
    {
        // The widget has moved up a full slot. Advancing the index moves the textures up by one
        // slot, and returning to the start position undoes the shift, so the same picture remains
        // and the next step can begin from rest.
        m_Current = Wrap(m_Current + 1);
        RefreshImages();
        SetPosition(m_StartPosition);
        if (m_Current == m_Target)
        {
            m_State = kIdle;
            FinishStepEvents(true);
        }
    }
    else
    {
        m_State = kIdle;
        SetPosition(m_EndPosition);
        if (m_Current == m_Target)
            FinishStepEvents(false);
    }
    m_StepTime = m_StepDuration;
    ShowOuterSlots(true);
    if (m_Current == m_Target)
        return;
    // More steps remain. A downward one repeats the preparation of SlideDown: new index, new
    // textures, then a start a quarter of the height above rest.
    if (!up)
    {
        m_Current = Wrap(m_Current - 1);
        m_State = kMovingDown;
        RefreshImages();
        m_EndPosition = GetPosition();
        m_StartPosition = m_EndPosition - vec2{0.0f, GetHeight() / 4.0f};
        SetPosition(m_StartPosition);
    }
    else if (m_State == kMovingUp)
    {
        m_StartPosition = GetPosition();
        m_EndPosition = m_StartPosition - vec2{0.0f, GetHeight() / 4.0f};
    }
    // Time beyond the end of a step is dropped. With steps of 0.5 seconds and updates of 0.3, a
    // step ends at 0.6 and the next starts from 0, so a long slide can take somewhat longer than
    // the switch time.
    m_StepTime = 0.0f;
}

// Skips all remaining steps at once by taking the target as the current symbol, puts the widget
// back at rest and sends the end events that the slide would have sent.
void CCipherSlideField::FastForward()
{
    CPanel::FastForward();
    if (m_State != kMovingDown && m_State != kMovingUp)
        return;
    SetPosition(m_State == kMovingDown ? m_EndPosition : m_StartPosition);
    m_Current = m_Target;
    RefreshImages();
    m_StepTime = m_StepDuration;
    m_State = kIdle;
    ShowOuterSlots(true);
    FireTrigger(kSlideEndTrigger);
    if (IsCorrect(m_Current))
    {
        FireActions(kCorrectSymbolEvent);
        FireTrigger(kCipherSolvedTrigger);
    }
}

bool CCipherSlideField::IsAnimating(float& remaining)
{
    return m_State != kIdle || CPanel::IsAnimating(remaining);
}

void CCipherSlideField::OnLoad()
{
    CGameObject::OnLoad();
    Sanitize();
    // Only a first load takes the initial position; once m_LoadedFromSave is set, m_Current keeps
    // the value it was loaded with. The flag stays unset in an edited hierarchy, so there the
    // initial position applies at each load.
    if (!m_LoadedFromSave)
    {
        m_Current = Wrap(m_InitialPosition);
        m_Target = m_Current;
    }
    RefreshImages();
    if (!InEditedHierarchy(*this))
        m_LoadedFromSave = true;
}

void CCipherSlideField::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (number == 0)
        return;
    // Slots are a quarter of the height, so a change of size alters both the size and the place of
    // each image.
    if (s_WidthField.Is(field) || s_HeightField.Is(field))
    {
        for (int32_t slot = 0; slot < kSlots; ++slot)
        {
            if (IGfxImage2D* picture = ImageOf(m_Images[slot]))
                picture->SetSize(GetWidth(), GetHeight() / 4.0f);
            PlaceDrawable(m_Images[slot], 0.0f, static_cast<float>(slot) * GetHeight() / 4.0f);
        }
        return;
    }
    if (s_BlendModeField.Is(field) || s_ColorField.Is(field))
    {
        for (const std::shared_ptr<IGfxObject2D>& image : m_Images)
        {
            if (!image)
                continue;
            image->SetBlendMode(GetBlendMode());
            image->SetColor(GetColorAbsolute());
        }
        return;
    }
    if (s_SlideSwitchField.Is(field))
        m_SwitchTime = SaneSwitchTime(m_SwitchTime);
    bool symbols = s_SlideInitialField.Is(field) || s_SlideCountField.Is(field);
    for (const SFieldHandle& handle : s_SlideTextureFields)
        symbols = symbols || handle.Is(field);
    if (!symbols)
        return;
    // A lower symbol count can leave the indices out of range, so they are wrapped before the
    // textures are read again.
    Sanitize();
    // While editing, the field follows the initial position as a preview. In a running game the
    // same change must not throw away the symbol the player has reached.
    if (InEditedHierarchy(*this))
    {
        m_Current = Wrap(m_InitialPosition);
        m_Target = m_Current;
    }
    RefreshImages();
}

void CCipherSlideField::OnVisibilityChange()
{
    CGameObject::OnVisibilityChange();
    for (int32_t slot = 0; slot < kSlots - 1; ++slot)
    {
        if (m_Images[slot])
            m_Images[slot]->SetVisible(IsVisible());
    }
    // At rest the last slot has to stay hidden even when the widget is shown. During a slide the
    // next Update sets both outer slots again.
    if (m_Images[kSlots - 1])
        m_Images[kSlots - 1]->SetVisible(m_State != kIdle && IsVisible());
}

// Returns the absolute y of the middle of slot 1, which spans 0.25 to 0.5 of the height, as if the
// widget were at rest. With height 400 and a rest position at y 100 the line is at 250; if a slide
// has the widget at 60, the missing 40 is added back and the line remains at 250. Without that the
// cursor side would drift during a slide.
float CCipherSlideField::GetSplitLine()
{
    vec2 rest = GetPosition();
    if (m_State == kMovingDown)
        rest = m_EndPosition;
    else if (m_State == kMovingUp)
        rest = m_StartPosition;
    return GetPositionAbsolute().y + (rest.y - GetPosition().y) + 0.375f * GetHeight();
}

void CCipherSlideField::FireClickEvents(int32_t kind, const vec2& position)
{
    CGameObject::FireClickEvents(kind, position);
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || m_State != kIdle)
        return;
    // The click is about to move the field off a correct symbol, so the wrong-symbol event is
    // fired here, before the slide. Arriving at a wrong symbol does not fire it.
    if (IsCorrect(m_Current))
        FireActions(kWrongSymbolEvent);
    if (GetSplitLine() < position.y)
        SlideUp(1);
    else
        SlideDown(1);
}

// m_CursorSide remembers whose cursor is showing: 0 for none, 1 for up, 2 for down. Mouse moves
// pass onlyOnChange so that the same cursor is not set again on each move, while entering the
// field always sets it.
void CCipherSlideField::ShowSideCursor(const vec2& position, bool onlyOnChange)
{
    if (GetSplitLine() < position.y)
    {
        if (m_CursorUp != 0 && (!onlyOnChange || m_CursorSide != 1))
        {
            SetCursorByType(m_CursorUp);
            m_CursorSide = 1;
        }
    }
    else if (m_CursorDown != 0 && (!onlyOnChange || m_CursorSide != 2))
    {
        SetCursorByType(m_CursorDown);
        m_CursorSide = 2;
    }
}

void CCipherSlideField::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    ShowSideCursor(position, false);
}

void CCipherSlideField::FireMouseMoveOver(const vec2& position)
{
    CGameObject::FireMouseMoveOver(position);
    ShowSideCursor(position, true);
}

void CCipherSlideField::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    // Side 0 means this field has set no cursor, so there is nothing to take back.
    if (m_CursorSide == 0)
        return;
    m_CursorSide = 0;
    SetCursorByType(0);
}

void CCipherSlideField::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = 7;
}

void CCipherSlideField::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

// ---- CCipherRotateField ----------------------------------------------------------------------------------

bool CCipherRotateField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCipherRotateField;
    s_RotateBlendField.Set(type->AddField(CreateField("", "Alpha Blend Mode", &C::m_BlendMode)) |
                           FieldDescription("The texture will blend with the background using the selected "
                                            "method."));
    s_RotateColorField.Set(type->AddField(CreateField("", "Image Color", &C::m_ImageColor)) |
                           FieldDescription("The color value which the texture pixels will be multiplied by. "
                                            "White skips multiplication."));
    // Here the labels count from 0 and match the positions directly.
    for (size_t i = 0; i < kMostSymbols; ++i)
        s_RotateTextureFields[i].Set(
            type->AddField(CreateElementField("", "Texture " + std::to_string(i), &C::m_Textures, i)) |
            FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
            FieldDescription(kRotateTextureDescriptions[i]));
    type->AddField(SetFieldFlags(CreateField("", "Cursor", &C::m_Cursor), kFieldPickedFromList));
    s_RotateInitialField.Set(type->AddField(CreateField("", "Initial position", &C::m_InitialPosition)));
    type->AddField(CreateField("", "Solution position", &C::m_SolutionPosition));
    s_RotateCountField.Set(type->AddField(CreateField("", "Symbol count", &C::m_SymbolCount)));
    type->AddField(CreateField("", "current", &C::m_Current)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "target", &C::m_Target)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Loaded From Save", &C::m_LoadedFromSave)) | FieldFlags(kFieldReadOnly);
    s_RotateSwitchField.Set(type->AddField(CreateField("", "Switch time", &C::m_SwitchTime)));
    type->AddField(CreateField("", "Switch sound", &C::m_SwitchSound));
    AddCipherEvent(type, kCorrectSymbolEvent);
    AddCipherEvent(type, kWrongSymbolEvent);
    type->AddFunction(CreateFunction("Solve", &C::Solve));
    type->AddTrigger(CreateTriggerDef(kCipherSolvedTrigger));
    return true;
}

int32_t CCipherRotateField::Wrap(int32_t symbol) const
{
    return WrapInto(symbol, m_SymbolCount);
}

void CCipherRotateField::Sanitize()
{
    m_SymbolCount = std::clamp(m_SymbolCount, 1, kMostSymbols);
    m_Current = Wrap(m_Current);
    m_Target = Wrap(m_Target);
    m_SwitchTime = SaneSwitchTime(m_SwitchTime);
}

// Multiplies the field's own colour by the absolute one per channel, alpha included, so 0.5 over
// 0.5 draws at 0.25.
color CCipherRotateField::ImageColor()
{
    const color& absolute = GetColorAbsolute();
    return color{m_ImageColor.r * absolute.r, m_ImageColor.g * absolute.g, m_ImageColor.b * absolute.b,
                 m_ImageColor.a * absolute.a};
}

// Gives an image its symbol, creating the drawable on demand and removing it when the symbol has
// no texture. The second image is drawn above the first.
void CCipherRotateField::SetupImage(std::shared_ptr<IGfxObject2D>& image, int32_t symbol, bool second)
{
    const std::string& texture = m_Textures[Wrap(symbol)];
    if (texture.empty())
    {
        if (image)
            RemoveGfx(image);
        image.reset();
        return;
    }
    if (!image)
    {
        image = AddImage2D();
        if (!image)
            return;
        image->SetBlendMode(m_BlendMode);
        image->SetColor(ImageColor());
        // A new image starts at full height if it carries the current symbol and at 0 if it
        // carries the arriving one. Turning backward puts the current symbol in the second image,
        // otherwise it is in the first, and the comparison expresses both cases.
        if (IGfxImage2D* picture = ImageOf(image))
            picture->SetSize(GetWidth(), second == (m_Direction == -1) ? GetHeight() : 0.0f);
        image->SetRenderOrder(static_cast<uint32_t>(GetRenderOrder() + (second ? 2 : 1)));
        image->SetVisible(IsVisible());
        PlaceDrawable(image, 0.0f, 0.0f);
    }
    if (IGfxImage2D* picture = ImageOf(image))
        picture->SetTexture(texture);
}

// The first image always takes the upper part of the field. Turning forward, the current symbol
// stays there and the next comes in below; turning backward, the previous symbol comes in above,
// so the roles are exchanged.
void CCipherRotateField::RefreshImages()
{
    const int32_t next = Wrap(m_Current + m_Direction);
    if (m_Direction == -1)
    {
        SetupImage(m_First, next, false);
        SetupImage(m_Second, m_Current, true);
    }
    else
    {
        SetupImage(m_First, m_Current, false);
        SetupImage(m_Second, next, true);
    }
}

// At rest only the first image carries the symbol. The second is first created by RefreshImages
// when a turn needs it.
void CCipherRotateField::ShowCurrent()
{
    SetupImage(m_First, m_Current, false);
}

// A turn already under way is not interrupted or queued. The direction has to be set before
// RefreshImages, which derives the arriving symbol from it.
void CCipherRotateField::TurnForward()
{
    if (m_Direction != 0)
        return;
    m_Target = Wrap(m_Target + 1);
    m_Direction = 1;
    m_TurnTime = 0.0f;
    RefreshImages();
}

void CCipherRotateField::TurnBackward()
{
    if (m_Direction != 0)
        return;
    m_Target = Wrap(m_Target - 1);
    m_Direction = -1;
    m_TurnTime = 0.0f;
    RefreshImages();
}

// Drops any running turn by clearing the direction, then restores the rest layout: the first image
// at full height, the second at 0. The events fire even if the field already showed the solution.
void CCipherRotateField::Solve()
{
    m_Current = Wrap(m_SolutionPosition);
    m_Target = m_Current;
    m_Direction = 0;
    ShowCurrent();
    if (IGfxImage2D* picture = ImageOf(m_First))
        picture->SetSize(GetWidth(), GetHeight());
    PlaceDrawable(m_First, 0.0f, 0.0f);
    if (IGfxImage2D* picture = ImageOf(m_Second))
        picture->SetSize(GetWidth(), 0.0f);
    FireActions(kCorrectSymbolEvent);
    FireTrigger(kCipherSolvedTrigger);
}

void CCipherRotateField::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (m_Direction == 0)
        return;
    // Matches the roles handed out by RefreshImages: forward the first image leaves, backward the
    // second one does.
    const std::shared_ptr<IGfxObject2D>& leaving = m_Direction == 1 ? m_First : m_Second;
    const std::shared_ptr<IGfxObject2D>& entering = m_Direction == 1 ? m_Second : m_First;
    m_TurnTime += frameTime;
    const float width = GetWidth();
    const float height = GetHeight();
    if (m_TurnTime <= m_SwitchTime)
    {
        IGfxImage2D* leavingImage = ImageOf(leaving);
        IGfxImage2D* enteringImage = ImageOf(entering);
        // With no texture on one side there is nothing to animate, but the time has already been
        // added, so the turn still finishes on schedule.
        if (leavingImage == nullptr || enteringImage == nullptr)
            return;
        // The two heights always add up to the full height. With height 100 and t 0.25 a forward
        // turn has the leaving image 75 high at y 0 and the entering one 25 high at y 75; a
        // backward turn has the entering one 25 high at y 0 and the leaving one 75 high at y 25.
        // Only the lower image has to be moved.
        const float t = m_TurnTime / m_SwitchTime;
        leavingImage->SetSize(width, (1.0f - t) * height);
        enteringImage->SetSize(width, t * height);
        if (m_Direction == 1)
            PlaceDrawable(entering, 0.0f, (1.0f - t) * height);
        else
            PlaceDrawable(leaving, 0.0f, t * height);
        return;
    }
    m_TurnTime = m_SwitchTime;
    // The index changes only now, so until the end of a turn m_Current still names the leaving
    // symbol.
    m_Current = m_Target;
    m_Direction = 0;
    ShowCurrent();
    // Whichever way the field turned, the settled symbol ends up in the first image at full height
    // and the second collapses to 0, ready for the next turn in either direction.
    for (const std::shared_ptr<IGfxObject2D>* image : {&m_First, &m_Second})
    {
        if (IGfxImage2D* picture = ImageOf(*image))
        {
            picture->SetSize(width, image == &m_First ? height : 0.0f);
            picture->SetTextureCorners(vec2{0.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, 1.0f}, vec2{1.0f, 1.0f});
        }
        PlaceDrawable(*image, 0.0f, 0.0f);
    }
    if (m_Current == m_SolutionPosition)
    {
        FireActions(kCorrectSymbolEvent);
        FireTrigger(kCipherSolvedTrigger);
    }
}

void CCipherRotateField::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || m_Direction != 0)
        return;
    // Reported before the turn starts, since the click takes the field away from its solution.
    if (m_Current == m_SolutionPosition)
        FireActions(kWrongSymbolEvent);
    if (!m_SwitchSound.empty())
        FindSound(m_SwitchSound);
    // The upper half, middle included, turns forward and the lower half backward.
    if (WorldToLocal(position, true).y <= GetHeight() / 2.0f)
        TurnForward();
    else
        TurnBackward();
}

void CCipherRotateField::FirstTouch(SGestureEventInfo& gesture)
{
    CWidget::FirstTouch(gesture);
    // The type has to be checked before the cast, which is valid only for flick events.
    if (gesture.type != GESTURE_FLICK)
        return;
    const float speed = static_cast<SFlickGestureEventInfo&>(gesture).velocity.y;
    // The turn follows the finger: a downward flick brings the previous symbol in from above, an
    // upward one the next from below. Speeds up to kFlickSpeed are ignored in both directions.
    if (speed > kFlickSpeed)
        TurnBackward();
    else if (speed < -kFlickSpeed)
        TurnForward();
}

void CCipherRotateField::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    if (m_Cursor != 0)
        SetCursorByType(m_Cursor);
}

void CCipherRotateField::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    if (m_Cursor != 0)
        SetCursorByType(0);
}

void CCipherRotateField::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_FLICK);
}

void CCipherRotateField::OnLoad()
{
    CWidget::OnLoad();
    Sanitize();
    if (!m_LoadedFromSave)
        m_Current = Wrap(m_InitialPosition);
    // A turn cut short by the save is dropped.
    m_Target = m_Current;
    m_Direction = 0;
    ShowCurrent();
    if (IGfxImage2D* picture = ImageOf(m_First))
        picture->SetSize(GetWidth(), GetHeight());
    if (!InEditedHierarchy(*this))
        m_LoadedFromSave = true;
}

void CCipherRotateField::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (SFieldHandle::NumberOf(field) == 0)
        return;
    if (s_WidthField.Is(field) || s_HeightField.Is(field))
    {
        for (const std::shared_ptr<IGfxObject2D>* image : {&m_First, &m_Second})
        {
            if (IGfxImage2D* picture = ImageOf(*image))
                picture->SetSize(GetWidth(), GetHeight());
            PlaceDrawable(*image, 0.0f, 0.0f);
        }
        return;
    }
    // The drawables hold their own copy of blend mode and colour from when they were created, so a
    // change has to be passed on to both.
    if (s_RotateBlendField.Is(field) || s_RotateColorField.Is(field))
    {
        for (const std::shared_ptr<IGfxObject2D>* image : {&m_First, &m_Second})
        {
            if (!*image)
                continue;
            (*image)->SetBlendMode(m_BlendMode);
            (*image)->SetColor(ImageColor());
        }
        return;
    }
    if (s_RotateSwitchField.Is(field))
        m_SwitchTime = SaneSwitchTime(m_SwitchTime);
    for (const SFieldHandle& handle : s_RotateTextureFields)
    {
        if (handle.Is(field))
        {
            Sanitize();
            m_Target = m_Current;
            ShowCurrent();
            return;
        }
    }
    if (s_RotateInitialField.Is(field) || s_RotateCountField.Is(field))
    {
        Sanitize();
        // Outside editing a changed count only wraps the indices, and a changed initial position
        // does not move the field.
        if (InEditedHierarchy(*this))
        {
            m_Current = Wrap(m_InitialPosition);
            m_Target = m_Current;
            ShowCurrent();
        }
    }
}

void CCipherRotateField::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    for (const std::shared_ptr<IGfxObject2D>* image : {&m_First, &m_Second})
    {
        if (*image)
            (*image)->SetVisible(IsVisible());
    }
}
} // namespace Tovra

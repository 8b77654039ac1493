/*
 * Runs a combination safe in which turns of a letter wheel set a row of sliding symbol strips, one
 * digit per turn. An action or exposed function calls Rotate, which records the turn and spins the
 * wheel; once the wheel has finished, Update applies the turn to the strips from the current digit
 * onward. When every digit has been set and nothing moves, CheckCode fires the good or the bad
 * code event once. Undo plays the last recorded turn backwards through the same path, so the digit
 * index, the turn history and the pending turn must stay in step. InitializeGame has to collect
 * the strips before a turn can be accepted.
 */
#include "core/Source/Minigames/MinigamesPart1/BasementSafe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"

namespace Tovra
{
// The class names given here also stand as strings in the list in MinigameClasses.cpp, so renaming
// a class means changing both places.
TV_RTTI_IMPLEMENT(CBasementCipherSlideField, 0)
TV_RTTI_IMPLEMENT(CBasementSafeMinigame, 0)
TV_RTTI_IMPLEMENT(CBasementSafeMGRotateAction, 0)
TV_RTTI_IMPLEMENT(CBasementSafeMGUndoAction, 0)

namespace
{
// Each name is used both to register the event and to fire it. Sharing one constant keeps the two
// from drifting apart.
constexpr const char* kFieldCorrectEvent = "OnCorrectSymbolSet";
constexpr const char* kFieldWrongEvent = "OnWrongSymbolSet";
constexpr const char* kFieldSlideUpEvent = "OnSlideUp";
constexpr const char* kFieldSlideDownEvent = "OnSlideDown";
constexpr const char* kFieldSlideEndTrigger = "OnSlideEnd";
constexpr const char* kFieldSolvedTrigger = "OnSolved";
constexpr const char* kSafeGoodCodeEvent = "OnGoodCode";
constexpr const char* kSafeBadCodeEvent = "OnBadCode";
constexpr const char* kFieldTextureHelp = "Name of the image file to be used as a texture for this object.";
// The entry at index i names the texture of symbol i, so symbol 0 is "Texture 1". The table must
// grow with kMaxSymbols, because an initialiser shorter than the array leaves null names at its
// end.
constexpr const char* kFieldTextureNames[CBasementCipherSlideField::kMaxSymbols] = {
    "Texture 1", "Texture 2", "Texture 3", "Texture 4",  "Texture 5",  "Texture 6",
    "Texture 7", "Texture 8", "Texture 9", "Texture 10", "Texture 11", "Texture 12"};
// A slide command takes at most this long: a damaged "Switch time" would hold the safe busy for ever.
constexpr float kLongestSwitchTime = 60.0f;

// These handles are shared by all strips. RegisterMembers fills them and OnPropertyChange compares
// against them to learn which property changed.
SFieldHandle s_FieldTextureFields[CBasementCipherSlideField::kMaxSymbols];
SFieldHandle s_FieldInitialField;
SFieldHandle s_FieldSymbolCountField;
SFieldHandle s_FieldSwitchTimeField;

// Gives null both for an empty window and for a drawable that is not an image, so callers need
// only one check.
IGfxImage2D* WindowImage(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return drawable ? drawable->AsImage2D() : nullptr;
}

bool IsSafeTextureField(const CClassField* field)
{
    return std::any_of(std::begin(s_FieldTextureFields), std::end(s_FieldTextureFields),
                       [field](const SFieldHandle& handle) { return handle.Is(field); });
}
} // namespace

// ---- The cipher slide field ----------------------------------------------------------------------------------

CBasementCipherSlideField::CBasementCipherSlideField() : m_Images(kWindows) {}

bool CBasementCipherSlideField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBasementCipherSlideField;
    // One field per array element lets each texture be edited on its own while the code still
    // indexes m_Textures by symbol number. Positions count from 0, so a "Solution position" of 4
    // means "Texture 5".
    for (int32_t i = 0; i < kMaxSymbols; ++i)
        s_FieldTextureFields[i].Set(
            type->AddField(CreateElementField("", kFieldTextureNames[i], &C::m_Textures, static_cast<size_t>(i))) |
            FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) | FieldDescription(kFieldTextureHelp));
    type->AddField(SetFieldFlags(CreateField("", "Cursor up", &C::m_CursorUp), kFieldPickedFromList));
    type->AddField(SetFieldFlags(CreateField("", "Cursor down", &C::m_CursorDown), kFieldPickedFromList));
    s_FieldInitialField.Set(type->AddField(CreateField("", "Initial position", &C::m_InitialPosition)));
    type->AddField(CreateField("", "Solution position", &C::m_SolutionPosition));
    type->AddField(CreateField("", "Solution position 2", &C::m_SolutionPosition2));
    s_FieldSymbolCountField.Set(type->AddField(CreateField("", "Symbol count", &C::m_SymbolCount)));
    // OnLoad reads these three to decide whether to keep the strip's place or start from the
    // initial position, so they have to be fields although nobody edits them.
    type->AddField(SetFieldFlags(CreateField("", "current", &C::m_Current), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "target", &C::m_Target), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "loaded_from_save", &C::m_LoadedFromSave), kFieldReadOnly));
    s_FieldSwitchTimeField.Set(type->AddField(CreateField("", "Switch time", &C::m_SwitchTime)));
    for (const char* event : {kFieldCorrectEvent, kFieldWrongEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("SlideUp", &C::SlideOneUp));
    type->AddFunction(CreateFunction("SlideDown", &C::SlideOneDown));
    type->AddFunction(CreateFunction("Solve", &C::Solve));
    for (const char* event : {kFieldSlideUpEvent, kFieldSlideDownEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTriggerDef(kFieldSlideEndTrigger));
    type->AddTrigger(CreateTriggerDef(kFieldSolvedTrigger));
    return true;
}

// A list shorter than kMaxSymbols blanks the remaining textures, so no symbol of an earlier list
// survives. Entries past kMaxSymbols are ignored.
void CBasementCipherSlideField::SetSymbols(const std::vector<std::string>& textures)
{
    for (int32_t i = 0; i < kMaxSymbols; ++i)
        m_Textures[i] = static_cast<size_t>(i) < textures.size() ? textures[static_cast<size_t>(i)] : std::string();
    RefreshImages();
}

// Lowering the count also moves the strip when its symbol no longer exists: position 7 with a
// count of 5 wraps to 2.
void CBasementCipherSlideField::SetSymbolCount(int32_t count)
{
    m_SymbolCount = count;
    Sanitize();
    RefreshImages();
}

// Places the strip directly, without a slide and without firing events. Sanitize has to run before
// the copy so that m_Current and m_Target receive a wrapped initial position.
void CBasementCipherSlideField::SetPositions(int32_t initial, int32_t solution, int32_t solution2)
{
    m_InitialPosition = initial;
    m_SolutionPosition = solution;
    m_SolutionPosition2 = solution2;
    Sanitize();
    m_Current = m_InitialPosition;
    m_Target = m_InitialPosition;
    RefreshImages();
}

// Brings edited or loaded values into the ranges the rest of the class assumes: count 1 to
// kMaxSymbols, positions inside the count, and a finite switch time from 0 to kLongestSwitchTime.
// The solution positions are left as entered.
void CBasementCipherSlideField::Sanitize()
{
    m_SymbolCount = std::clamp(m_SymbolCount, 1, kMaxSymbols);
    m_InitialPosition = Wrap(m_InitialPosition);
    m_Current = Wrap(m_Current);
    m_Target = Wrap(m_Target);
    if (!std::isfinite(m_SwitchTime) || m_SwitchTime < 0.0f)
        m_SwitchTime = 0.0f;
    m_SwitchTime = std::min(m_SwitchTime, kLongestSwitchTime);
}

// C++ gives a negative remainder for a negative number, hence the correction: with 12 symbols, -1
// % 12 is -1 and becomes 11, while 12 becomes 0. The 64-bit argument lets callers add a large step
// count without overflow. The count is clamped again here, so the division is by at least 1 even
// before Sanitize has run.
int32_t CBasementCipherSlideField::Wrap(int64_t symbol) const
{
    const int64_t count = std::clamp(m_SymbolCount, 1, kMaxSymbols);
    const int64_t r = symbol % count;
    return static_cast<int32_t>(r < 0 ? r + count : r);
}

bool CBasementCipherSlideField::IsAccepted(int32_t symbol) const
{
    // "Solution position 2" -1 names no symbol; it is not taken round the strip to the last one.
    return symbol == m_SolutionPosition || (m_SolutionPosition2 >= 0 && symbol == m_SolutionPosition2);
}

bool CBasementCipherSlideField::InEditor() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

// Matches the window images to m_Current. Window 1 shows the current symbol, window 0 the one
// before it and later windows those after it. It has to be called after each change of m_Current,
// or the strip keeps showing the old symbols.
void CBasementCipherSlideField::RefreshImages()
{
    const float width = GetWidth();
    const float quarter = GetHeight() * 0.25f;
    for (int32_t k = 0; k < kWindows; ++k)
    {
        std::shared_ptr<IGfxObject2D>& image = m_Images[static_cast<size_t>(k)];
        // With 6 symbols and m_Current at 0, the first three windows take symbols 5, 0 and 1.
        const std::string& texture = m_Textures[Wrap(static_cast<int64_t>(m_Current) + k - 1)];
        if (texture.empty())
        {
            if (image)
                RemoveGfx(image);
            image.reset();
            continue;
        }
        if (image)
        {
            // An existing image only changes its texture. Its size, colour and blend mode are kept
            // up to date by OnPropertyChange.
            if (IGfxImage2D* picture = WindowImage(image))
                picture->SetTexture(texture);
            continue;
        }
        image = AddImage2D();
        IGfxImage2D* picture = WindowImage(image);
        if (picture == nullptr)
        {
            image.reset();
            continue;
        }
        picture->SetTexture(texture);
        image->SetBlendMode(GetBlendMode());
        image->SetColor(GetColorAbsolute());
        picture->SetSize(width, quarter);
        // The sum is raised to 0 before the cast, since a negative layer would turn into a huge
        // unsigned one.
        image->SetLayer(static_cast<uint32_t>(std::max(0, GetLayer() + k + 1)));
        // The last window lies beyond the strip's resting view, so it starts hidden and is shown
        // only while a slide brings it in.
        image->SetVisible(k == kWindows - 1 ? false : IsVisible());
        image->SetTransform(MatrixTranslation(0.0f, quarter * static_cast<float>(k), 0.0f));
    }
}

void CBasementCipherSlideField::ShowEdgeWindows(bool first)
{
    // Halfway through a step the strip has moved a window: the leading edge's symbol comes into view and
    // the trailing one goes.
    const bool visible = IsVisible();
    if (m_Images[0])
        m_Images[0]->SetVisible(first && visible);
    if (m_Images[kWindows - 1])
        m_Images[kWindows - 1]->SetVisible(!first && visible);
}

// Starts a slide towards higher symbols and returns at once; Update carries it out. A request is
// ignored while the strip is moving or when steps is below 1, so callers may pass a distance of 0.
void CBasementCipherSlideField::SlideUp(int32_t steps)
{
    if (m_SlideState != kIdle || m_Current != m_Target || steps < 1)
        return;
    // "Switch time" covers the whole slide, not one step: 0.6 seconds over 3 steps gives 0.2
    // seconds each.
    m_StepTime = m_SwitchTime / static_cast<float>(steps);
    FireActions(kFieldSlideUpEvent);
    m_Target = Wrap(static_cast<int64_t>(m_Target) + steps);
    m_StepStart = GetPosition();
    // One step moves the widget up by a quarter of its height, which is exactly one window.
    m_StepEnd = m_StepStart - vec2{0.0f, GetHeight() * 0.25f};
    m_SlideState = kSlidingUp;
    m_Elapsed = 0.0f;
}

// Mirrors SlideUp but changes the symbol at the start of a step instead of its end. The windows
// hold only one symbol before the current one, so the strip is first set one symbol back and then
// moved down into its rest position.
void CBasementCipherSlideField::SlideDown(int32_t steps)
{
    if (m_SlideState != kIdle || m_Current != m_Target || steps < 1)
        return;
    m_StepTime = m_SwitchTime / static_cast<float>(steps);
    FireActions(kFieldSlideDownEvent);
    m_Target = Wrap(static_cast<int64_t>(m_Target) - steps);
    m_Current = Wrap(static_cast<int64_t>(m_Current) - 1);
    RefreshImages();
    // The present position is the rest position and becomes the end of the step. Starting one
    // window higher cancels the symbol change just made, so the picture does not jump.
    m_StepEnd = GetPosition();
    m_StepStart = m_StepEnd - vec2{0.0f, GetHeight() * 0.25f};
    SetPosition(m_StepStart);
    m_SlideState = kSlidingDown;
    m_Elapsed = 0.0f;
}

void CBasementCipherSlideField::Solve()
{
    // A slide under way is ended where the strip rests, so that the field is idle on its solution.
    if (m_SlideState == kSlidingDown)
        SetPosition(m_StepEnd);
    else if (m_SlideState == kSlidingUp)
        SetPosition(m_StepStart);
    // The state goes idle before the events fire, so an action that starts a new slide from them
    // is not refused.
    m_SlideState = kIdle;
    m_Current = Wrap(m_SolutionPosition);
    m_Target = m_Current;
    RefreshImages();
    ShowEdgeWindows(true);
    FireActions(kFieldCorrectEvent);
    FireTrigger(kFieldSolvedTrigger);
}

void CBasementCipherSlideField::EndOnRest()
{
    FireTrigger(kFieldSlideEndTrigger);
}

// A running slide counts as an animation. In that case the remaining time is left as the caller
// passed it.
bool CBasementCipherSlideField::IsAnimating(float& remaining)
{
    if (m_SlideState != kIdle)
        return true;
    return CGameObject::IsAnimating(remaining);
}

// Ends a slide at once, however many steps are left, and still fires the slide end and, on a
// solution, the solved events. An idle strip gets only the base class's fast forward.
void CBasementCipherSlideField::FastForward()
{
    CGameObject::FastForward();
    if (m_SlideState == kIdle)
        return;
    // The rest position is the end of a downward step but the start of an upward one. Taking the
    // wrong one would leave the strip a window out of place.
    SetPosition(m_SlideState == kSlidingDown ? m_StepEnd : m_StepStart);
    m_Current = m_Target;
    RefreshImages();
    m_Elapsed = m_StepTime;
    m_SlideState = kIdle;
    ShowEdgeWindows(true);
    EndOnRest();
    if (IsOnSolution())
    {
        FireActions(kFieldCorrectEvent);
        FireTrigger(kFieldSolvedTrigger);
    }
}

// Moves the strip within the current step and, when the step's time has run out, settles it and
// either ends the slide or sets up the next step. One call finishes at most one step: a 3-step
// slide needs at least three calls even if each frame is very long.
void CBasementCipherSlideField::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    if (m_SlideState == kIdle)
        return;
    // A frame time that is infinite or no number is skipped, since adding it would spoil m_Elapsed
    // for the rest of the slide.
    if (std::isfinite(frameTime))
        m_Elapsed += frameTime;
    if (m_Elapsed <= m_StepTime)
    {
        // A step time of 0 is possible when "Switch time" is 0, so the division is avoided and the
        // step counts as complete.
        const float t = m_StepTime > 0.0f ? m_Elapsed / m_StepTime : 1.0f;
        SetPosition(m_StepStart + (m_StepEnd - m_StepStart) * t);
        // Upward, the first window leaves and the last one enters at the halfway point; downward
        // it is the reverse. At t = 0.25 an upward slide shows the first window and a downward
        // slide the last.
        ShowEdgeWindows(m_SlideState == kSlidingUp ? t < 0.5f : t >= 0.5f);
        return;
    }
    const int32_t direction = m_SlideState;
    if (direction == kSlidingUp)
    {
        // The symbol advances and the widget jumps back to its rest position in the same call.
        // Both moves are one window in opposite directions, so they cancel on screen; doing only
        // one would show a jump.
        m_Current = Wrap(static_cast<int64_t>(m_Current) + 1);
        RefreshImages();
        SetPosition(m_StepStart);
    }
    else
    {
        SetPosition(m_StepEnd);
    }
    m_Elapsed = m_StepTime;
    ShowEdgeWindows(true);
    // The comparison comes after a step, not before, so a full round is possible: 12 steps on 12
    // symbols begin with target equal to current and still run all 12.
    if (m_Current == m_Target)
    {
        m_SlideState = kIdle;
        EndOnRest();
        if (IsOnSolution())
        {
            // The two directions tell content in opposite orders, as saved content expects.
            if (direction == kSlidingUp)
            {
                FireActions(kFieldCorrectEvent);
                FireTrigger(kFieldSolvedTrigger);
            }
            else
            {
                FireTrigger(kFieldSolvedTrigger);
                FireActions(kFieldCorrectEvent);
            }
        }
        return;
    }
    if (direction == kSlidingDown)
    {
        // The next downward step is prepared as in SlideDown: symbol back first, then the widget
        // raised by one window.
        m_Current = Wrap(static_cast<int64_t>(m_Current) - 1);
        RefreshImages();
        m_StepEnd = GetPosition();
        m_StepStart = m_StepEnd - vec2{0.0f, GetHeight() * 0.25f};
        SetPosition(m_StepStart);
    }
    else
    {
        m_StepStart = GetPosition();
        m_StepEnd = m_StepStart - vec2{0.0f, GetHeight() * 0.25f};
    }
    // Time left over from the finished step is dropped rather than carried into the next one.
    m_Elapsed = 0.0f;
}

// Gives the height that separates a click for sliding up from one for sliding down. It is worked
// out from the rest position, so the line stays put while the widget itself moves during a slide.
float CBasementCipherSlideField::GetClickLineY()
{
    vec2 rest = GetPosition();
    if (m_SlideState == kSlidingDown)
        rest = m_StepEnd;
    else if (m_SlideState == kSlidingUp)
        rest = m_StepStart;
    // Absolute minus local position gives the parent's offset. The line lies at 0.375 of the
    // height, the middle of window 1, which spans 0.25 to 0.5. With a parent offset of 50, a rest
    // position of 100 and a height of 400 it is at 50 + 100 + 150 = 300.
    return GetPositionAbsolute().y - GetPosition().y + rest.y + 0.375f * GetHeight();
}

void CBasementCipherSlideField::OnLoad()
{
    CGameObject::OnLoad();
    Sanitize();
    // On a first load the strip starts at its initial position. Afterwards the flag is set, so a
    // later load keeps the position the player had reached.
    if (!m_LoadedFromSave)
    {
        m_Current = m_InitialPosition;
        m_Target = m_InitialPosition;
    }
    else if (m_Current != m_Target)
    {
        // A game saved mid-slide: the slide is not saved, so the field rests where it was going.
        m_Current = m_Target;
    }
    RefreshImages();
    // The flag stays unset in the editor. Otherwise the level data would carry it, and the game's
    // first load would be taken for a loaded save.
    if (!InEditor())
        m_LoadedFromSave = true;
}

// Passes an edited property on to the images and returns after the group that matched, so only the
// affected part is redone.
void CBasementCipherSlideField::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    if (s_WidthField.Is(field) || s_HeightField.Is(field))
    {
        const float quarter = GetHeight() * 0.25f;
        for (size_t k = 0; k < m_Images.size(); ++k)
        {
            if (IGfxImage2D* picture = WindowImage(m_Images[k]))
            {
                picture->SetSize(GetWidth(), quarter);
                // The window offsets depend on the height, so they are set again together with the
                // size.
                m_Images[k]->SetTransform(MatrixTranslation(0.0f, quarter * static_cast<float>(k), 0.0f));
            }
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
    if (IsSafeTextureField(field))
    {
        RefreshImages();
        return;
    }
    if (s_FieldSwitchTimeField.Is(field))
    {
        Sanitize();
        return;
    }
    if (s_FieldInitialField.Is(field) || s_FieldSymbolCountField.Is(field))
    {
        Sanitize();
        // Only the editor moves the strip to the new initial position. In a running game the
        // player's current symbol is kept, wrapped into the new count if needed.
        if (InEditor())
        {
            m_Current = m_InitialPosition;
            m_Target = m_InitialPosition;
        }
        RefreshImages();
    }
}

void CBasementCipherSlideField::OnVisibilityChange()
{
    CGameObject::OnVisibilityChange();
    const bool visible = IsVisible();
    for (int32_t k = 0; k < kWindows; ++k)
    {
        // Turning visibility on must not reveal the last window of a resting strip, so that window
        // also needs a slide under way.
        if (const std::shared_ptr<IGfxObject2D>& image = m_Images[static_cast<size_t>(k)])
            image->SetVisible(k == kWindows - 1 ? visible && m_SlideState != kIdle : visible);
    }
}

void CBasementCipherSlideField::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = 7;
}

void CBasementCipherSlideField::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

// A click below the line slides the strip up by one symbol; one on or above it slides it down.
// Clicks during a slide start nothing.
void CBasementCipherSlideField::FireClickEvents(int32_t kind, const vec2& position)
{
    CGameObject::FireClickEvents(kind, position);
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || m_SlideState != kIdle)
        return;
    const float line = GetClickLineY();
    // Any click that gets here moves the strip away from its present symbol, so a strip standing
    // on a solution reports the wrong symbol before it starts to move.
    if (IsOnSolution())
        FireActions(kFieldWrongEvent);
    if (position.y > line)
        SlideUp(1);
    else
        SlideDown(1);
}

void CBasementCipherSlideField::RequestCursor(int32_t type)
{
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->SetCursor(kCursorLevel, type != 0 ? CursorTypeToString(type) : std::string());
}

// m_Hover remembers which cursor this strip asked for: 1 for the lower part, 2 for the upper part,
// 0 for none. A part whose cursor is set to 0 makes no request.
void CBasementCipherSlideField::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    const bool below = position.y > GetClickLineY();
    if (below && m_CursorUp != 0)
    {
        RequestCursor(m_CursorUp);
        m_Hover = 1;
    }
    else if (!below && m_CursorDown != 0)
    {
        RequestCursor(m_CursorDown);
        m_Hover = 2;
    }
}

// Checking m_Hover limits the request to the moment the pointer crosses the line, instead of
// repeating it on each mouse move.
void CBasementCipherSlideField::FireMouseMoveOver(const vec2& position)
{
    CGameObject::FireMouseMoveOver(position);
    const bool below = position.y > GetClickLineY();
    if (below && m_Hover != 1 && m_CursorUp != 0)
    {
        RequestCursor(m_CursorUp);
        m_Hover = 1;
    }
    else if (!below && m_Hover != 2 && m_CursorDown != 0)
    {
        RequestCursor(m_CursorDown);
        m_Hover = 2;
    }
}

void CBasementCipherSlideField::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    // If the strip never asked for a cursor it has nothing to take back, and so leaves the present
    // cursor alone.
    if (m_Hover == 0)
        return;
    m_Hover = 0;
    RequestCursor(0);
}

// ---- The safe ------------------------------------------------------------------------------------------------

bool CBasementSafeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBasementSafeMinigame;
    type->AddField(CreateField("", "Wheel", &C::m_Wheel));
    type->AddField(CreateField("", "Letter count", &C::m_LetterCount));
    type->AddField(CreateField("", "Wheel Speed", &C::m_WheelSpeed));
    type->AddField(CreateField("", "Cipher parent", &C::m_CipherParent));
    for (const char* event : {kSafeBadCodeEvent, kSafeGoodCodeEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("", "Current digit index", &C::m_CurrentDigitIndex), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Last digit check", &C::m_LastDigitCheck), kFieldReadOnly));
    // The two lists run in parallel, one entry per turn: the direction in one, the number of steps
    // in the other. Undo takes the last entry of both.
    type->AddField(SetFieldFlags(CreateField("Undo Data", "Rotations", &C::m_Rotations), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("Undo Data", "Amounts", &C::m_Amounts), kFieldReadOnly));
    type->AddFunction(CreateFunction("Rotate3Right", &C::Rotate3Right));
    type->AddFunction(CreateFunction("Rotate3Left", &C::Rotate3Left));
    type->AddFunction(CreateFunction("Rotate2Right", &C::Rotate2Right));
    type->AddFunction(CreateFunction("Rotate2Left", &C::Rotate2Left));
    type->AddFunction(CreateFunction("Rotate4Right", &C::Rotate4Right));
    type->AddFunction(CreateFunction("Rotate4Left", &C::Rotate4Left));
    type->AddFunction(CreateFunction("Rotate7Right", &C::Rotate7Right));
    type->AddFunction(CreateFunction("Rotate7Left", &C::Rotate7Left));
    return true;
}

void CBasementSafeMinigame::SetWheel(const std::shared_ptr<CWidget>& wheel)
{
    m_Wheel.Set(wheel);
}

void CBasementSafeMinigame::SetCipherParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    m_CipherParent.Set(parent);
}

bool CBasementSafeMinigame::InEditor() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

// Covers both halves of a turn, first the wheel and then the strips. FinishPendingRotation drops
// the rotator and starts the slides within one call, so no frame in between sees the safe as idle.
bool CBasementSafeMinigame::IsBusy() const
{
    if (m_WheelRotator)
        return true;
    return std::any_of(m_Fields.begin(), m_Fields.end(),
                       [](const std::shared_ptr<CBasementCipherSlideField>& field) { return field->IsSliding(); });
}

bool CBasementSafeMinigame::IsCodeCorrect() const
{
    return std::all_of(m_Fields.begin(), m_Fields.end(),
                       [](const std::shared_ptr<CBasementCipherSlideField>& field) { return field->IsOnSolution(); });
}

// Accepts a turn and starts the wheel; the strips follow only when the wheel has finished. The
// result tells whether the turn was accepted, which Undo needs before it shortens the history. A
// new turn is refused once every digit is set, while an undo is still allowed then.
bool CBasementSafeMinigame::Rotate(int32_t steps, bool right, bool undo)
{
    if (!IsInteractive() || IsBusy())
        return false;
    std::shared_ptr<CWidget> wheel = m_Wheel.lock();
    // A wheel without letters has no step angle: its turns are refused rather than turned by infinity.
    if (!wheel || m_LetterCount == 0 || steps < 0)
        return false;
    if (!undo && m_CurrentDigitIndex >= m_Fields.size())
        return false;
    // The turn is kept until the wheel arrives, when FinishPendingRotation reads it back.
    m_PendingSteps = steps;
    m_PendingRight = right;
    m_PendingUndo = undo;
    if (!undo)
    {
        // 0 stands for right and 1 for left. An undo records nothing, or it would add the very
        // entry it is meant to remove.
        m_Rotations.push_back(right ? 0 : 1);
        m_Amounts.push_back(static_cast<uint32_t>(steps));
    }
    // One letter is a full circle divided by the letter count: with 24 letters, 3 steps turn the
    // wheel by 45 degrees, positive to the right and negative to the left.
    float angle = kTwoPi / static_cast<float>(m_LetterCount) * static_cast<float>(steps);
    if (!right)
        angle = -angle;
    StartWheelRotation(angle);
    PlayRotateSound(steps);
    return true;
}

void CBasementSafeMinigame::StartWheelRotation(float angle)
{
    // The previous rotator lets go of the wheel first, so that two of them never drive it at once.
    if (m_WheelRotator)
        m_WheelRotator->ReleaseTarget();
    std::shared_ptr<CWidget> wheel = m_Wheel.lock();
    if (!wheel)
    {
        // Without a wheel no rotator may remain, since IsBusy would go on reporting a turn.
        m_WheelRotator.reset();
        return;
    }
    // A speed of 0 (or one that is no number) would give a turn that never ends: the rotator takes such a
    // duration as none and the wheel reaches its end at its first frame.
    float duration = std::fabs(angle / (m_WheelSpeed * kPi / 180.0f));
    // The wheel speed is in degrees a second, so a turn of 45 degrees at speed 90 lasts 0.5
    // seconds. An angle of 0 at speed 0 gives no number and is caught here as well.
    if (!std::isfinite(duration))
        duration = 0.0f;
    m_WheelRotator = AddRotator(wheel, angle, duration, 0.0f);
}

void CBasementSafeMinigame::PlayRotateSound(int32_t steps)
{
    // A sound file of its own per turn length, not a mechanics sound the project would have to list.
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(std::string(kRotateSoundPrefix) + std::to_string(steps) + ".snd", false);
}

void CBasementSafeMinigame::FinishPendingRotation()
{
    if (!m_WheelRotator || !m_WheelRotator->IsFinished())
        return;
    // The rotator is cleared so that the pending turn is applied exactly once.
    m_WheelRotator.reset();
    ApplyRotation(m_PendingSteps, m_PendingRight, m_PendingUndo);
}

// Moves the current digit and all digits after it, so each digit is the sum of the turns up to its
// own. With three strips and turns of right 3, left 2 and right 4, they move by +3, +1 and +5. A
// turn of 0 steps changes neither strips nor index, and undoing it changes nothing either.
void CBasementSafeMinigame::ApplyRotation(int32_t steps, bool right, bool undo)
{
    if (steps <= 0)
        return;
    const size_t count = m_Fields.size();
    if (!undo)
    {
        if (m_CurrentDigitIndex >= count)
            return;
        for (size_t i = m_CurrentDigitIndex; i < count; ++i)
        {
            if (right)
                m_Fields[i]->SlideUp(steps);
            else
                m_Fields[i]->SlideDown(steps);
            if (i == m_CurrentDigitIndex)
                m_Fields[i]->FadeInWithDefaultTime();
        }
        // The digit just set is now fixed; the next turn starts with the strip after it.
        ++m_CurrentDigitIndex;
        return;
    }
    if (m_CurrentDigitIndex == 0)
        return;
    // The index steps back before the loop, so the undo moves exactly the strips the original turn
    // moved: undoing the third turn touches the third strip onward.
    m_CurrentDigitIndex = std::min<uint32_t>(m_CurrentDigitIndex - 1, static_cast<uint32_t>(count));
    // An undo makes the code incomplete again, so CheckCode must be free to answer the next
    // complete one.
    m_LastDigitCheck = false;
    for (size_t i = m_CurrentDigitIndex; i < count; ++i)
    {
        if (right)
            m_Fields[i]->SlideUp(steps);
        else
            m_Fields[i]->SlideDown(steps);
        if (i == m_CurrentDigitIndex)
            m_Fields[i]->FadeOutWithDefaultTime();
    }
}

// The order matters: applying the pending turn is what starts the slides, so the strips can be
// fast-forwarded only after it. The other way round they would be left moving.
void CBasementSafeMinigame::CompleteRunningTurn()
{
    if (m_WheelRotator)
        m_WheelRotator->Complete();
    FinishPendingRotation();
    for (const std::shared_ptr<CBasementCipherSlideField>& field : m_Fields)
        field->FastForward();
}

void CBasementSafeMinigame::Undo()
{
    if (!IsInteractive() || IsFinished())
        return;
    // A turn enters the history when it starts, so pressing undo halfway through it first
    // completes that turn and then takes back that same turn.
    if (IsBusy())
        CompleteRunningTurn();
    if (m_Rotations.empty() || m_Amounts.empty())
        return;
    const int32_t steps = SaturatedInt32(m_Amounts.back());
    // The direction is reversed: a stored 1, a left turn, is undone by turning right. The entries
    // are removed only if the turn was accepted, so a refused undo can be tried again.
    if (Rotate(steps, m_Rotations.back() == 1, true))
    {
        m_Amounts.pop_back();
        m_Rotations.pop_back();
    }
}

// Waits until all digits are set and every movement has ended, then fires one of the two code
// events.
void CBasementSafeMinigame::CheckCode()
{
    // Before the fields are collected an empty list would count as a complete, correct code.
    if (!m_FieldsCollected || m_Fields.empty() || IsBusy())
        return;
    if (m_CurrentDigitIndex < m_Fields.size() || m_LastDigitCheck)
        return;
    // Set before the event fires, so each completed code is answered once rather than on every
    // frame. An undo, a reset, a skip or StartGame clears it.
    m_LastDigitCheck = true;
    FireActions(IsCodeCorrect() ? kSafeGoodCodeEvent : kSafeBadCodeEvent);
}

void CBasementSafeMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (m_pHierarchy == nullptr || InEditor())
        return;
    // The finished turn is applied before the check. The slides it starts make the safe busy, so
    // the code is judged only when the last strip has come to rest.
    FinishPendingRotation();
    CheckCode();
}

void CBasementSafeMinigame::InitializeGame()
{
    m_Fields.clear();
    // The order in which the strips are collected decides which one is the first digit.
    if (std::shared_ptr<CHierarchyObject> parent = m_CipherParent.lock())
        CollectDescendants<CBasementCipherSlideField>(parent, m_Fields);
    m_FieldsCollected = true;
    // A saved count past the fields found would index past them.
    m_CurrentDigitIndex = std::min<uint32_t>(m_CurrentDigitIndex, static_cast<uint32_t>(m_Fields.size()));
    // Undo reads the last entry of both lists as one turn, so saved lists of different lengths are
    // cut to the shorter one.
    if (m_Rotations.size() != m_Amounts.size())
    {
        const size_t common = std::min(m_Rotations.size(), m_Amounts.size());
        m_Rotations.resize(common);
        m_Amounts.resize(common);
    }
    // Later initialisations stop here, so digits already revealed are not faded out again.
    if (!IsFirstTimeInitialized())
        return;
    // Hidden at once, not at the next frame: the first frame would show the code's symbols.
    for (const std::shared_ptr<CBasementCipherSlideField>& field : m_Fields)
    {
        field->FadeOut(0.0f);
        field->StopFade();
    }
}

void CBasementSafeMinigame::StartGame()
{
    m_LastDigitCheck = false;
}

// Slides each strip to its solution and marks all digits as set, so CheckCode fires the good code
// event by the normal path. A running turn is completed first, because a moving strip would ignore
// the new slide.
void CBasementSafeMinigame::SkipGame()
{
    if (IsBusy())
        CompleteRunningTurn();
    for (const std::shared_ptr<CBasementCipherSlideField>& field : m_Fields)
    {
        const int32_t solution = field->GetSolutionPosition();
        const int32_t current = field->GetCurrent();
        const int32_t d = std::abs(current - solution);
        // The slide goes straight along the numbers, not the shorter way round: from 2 to 5 is up
        // 3, from 9 to 1 is down 8. A strip already in place gets a slide of 0 steps, which is
        // ignored.
        if (current < solution)
            field->SlideUp(d);
        else
            field->SlideDown(d);
        field->FadeInWithDefaultTime();
    }
    m_LastDigitCheck = false;
    m_CurrentDigitIndex = static_cast<uint32_t>(m_Fields.size());
    // The recorded turns no longer describe how the strips got where they are, so they must not be
    // undone.
    m_Amounts.clear();
    m_Rotations.clear();
    // The fields slide to the solution over the next frames; content's answer to "OnGoodCode" finishes,
    // and that finish still counts as the skip.
    KeepSkipUntilFinish();
}

// Returns the strips and the wheel to their starting places and hides the digits. It does nothing
// while a turn is running.
void CBasementSafeMinigame::ResetGame()
{
    if (!IsInteractive() || IsBusy())
        return;
    m_CurrentDigitIndex = 0;
    // The wheel's way back also ends in FinishPendingRotation. With 0 steps pending it applies
    // nothing; otherwise the last turn would be applied to the strips once more.
    m_PendingSteps = 0;
    m_LastDigitCheck = false;
    for (const std::shared_ptr<CBasementCipherSlideField>& field : m_Fields)
    {
        field->FastForward();
        const int32_t initial = field->GetInitialPosition();
        const int32_t current = field->GetCurrent();
        const int32_t d = std::abs(current - initial);
        if (current < initial)
            field->SlideUp(d);
        else
            field->SlideDown(d);
        field->FadeOutWithDefaultTime();
    }
    if (std::shared_ptr<CWidget> wheel = m_Wheel.lock())
    {
        // Whole turns are taken off by a remainder: a loop of 2π steps would never end on a huge angle.
        float a = wheel->GetRotation();
        // The angle is brought into the range above -180 up to 180 degrees so that the wheel takes
        // the shorter way back: 630 degrees leaves 270, which becomes -90, and the wheel turns by
        // +90.
        a = std::isfinite(a) ? std::fmod(a, kTwoPi) : 0.0f;
        if (a <= -kPi)
            a += kTwoPi;
        if (a > kPi)
            a -= kTwoPi;
        StartWheelRotation(-a);
        PlayRotateSound(kResetSoundSteps);
    }
    m_Rotations.clear();
    m_Amounts.clear();
}

// ---- The actions ---------------------------------------------------------------------------------------------

bool CBasementSafeMGRotateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBasementSafeMGRotateAction;
    type->AddField(CreateField("", "Minigame", &C::m_Minigame)) | FieldDescription("Select connected minigame");
    type->AddField(CreateField("", "Rotation Amount", &C::m_RotationAmount));
    type->AddField(CreateField("", "Rotate Right", &C::m_RotateRight));
    return true;
}

void CBasementSafeMGRotateAction::Set(const std::shared_ptr<CBasementSafeMinigame>& minigame, uint32_t amount,
                                      bool right)
{
    m_Minigame.Set(minigame);
    m_RotationAmount = amount;
    m_RotateRight = right;
}

// Fails only when the minigame is gone. A turn the safe refuses, for example because it is busy,
// still counts as a fired action.
bool CBasementSafeMGRotateAction::DoFireAction()
{
    std::shared_ptr<CBasementSafeMinigame> minigame = m_Minigame.lock();
    if (!minigame)
        return false;
    // The amount is unsigned but Rotate takes a signed number. A plain cast could make a huge
    // amount negative, and Rotate refuses negative steps.
    minigame->Rotate(SaturatedInt32(m_RotationAmount), m_RotateRight, false);
    return true;
}

bool CBasementSafeMGUndoAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Minigame", &CBasementSafeMGUndoAction::m_Minigame));
    return true;
}

void CBasementSafeMGUndoAction::Set(const std::shared_ptr<CBasementSafeMinigame>& minigame)
{
    m_Minigame.Set(minigame);
}

// As with the rotate action, the result tells whether the minigame was there, not whether a turn
// was actually taken back.
bool CBasementSafeMGUndoAction::DoFireAction()
{
    std::shared_ptr<CBasementSafeMinigame> minigame = m_Minigame.lock();
    if (!minigame)
        return false;
    minigame->Undo();
    return true;
}
} // namespace Tovra

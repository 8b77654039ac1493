/*
 * Runs a board of fields that roll through lists of pictures, and checks whether they show the
 * right ones. StartRotation sets a field's progress to 1 and locks its button; Update lowers the
 * progress, draws the old and the new picture in the shares it gives, and at 0 moves the index on
 * and unlocks the button. m_StartTexture thus holds the picture now shown, not just the first one.
 * The board gathers its fields and lock buttons in InitializeGame, which has to run before
 * CheckSolution, SkipGame or the button switches can reach them.
 */
#include "core/Source/Minigames/RotatingFields/CRotatingFieldsMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLockButton, 0)
TV_RTTI_IMPLEMENT(CRotatingField, 0)
TV_RTTI_IMPLEMENT(CRotatingFieldsMinigame, 0)

namespace
{
const char* const kWrongSolutionEvent = "OnWrongSolution";
// A multiplier of 0 or less rolls this slowly, a roll then lasting 100 s.
constexpr float kSlowestRollSpeed = 0.01f;

// Both handles are filled during registration and compared in OnPropertyChange to tell which field
// changed.
SFieldHandle s_RotatingStartTextureField;
SFieldHandle s_RotatingSpeedField;

// The picture after index `current` of `count`, wrapping round; computed wide so that the largest index
// does not wrap to 0 by itself.
uint64_t NextTextureIndex(uint32_t current, size_t count)
{
    // With 4 pictures, 2 leads to 3 and 3 to 0; with a single one, 0 leads back to 0.
    const uint64_t next = static_cast<uint64_t>(current) + 1;
    return next >= count ? 0 : next;
}
} // namespace

// ---- CLockButton -----------------------------------------------------------------------------------------

bool CLockButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CLockButton::FireClickEvents(int32_t kind, const vec2& position)
{
    CButton::FireClickEvents(kind, position);
}

void CLockButton::Lock()
{
    SetNoInput(true);
    // The pressed picture stands in for the normal and hover ones while the button is locked.
    // Unlock reads those two names back through GetTextureName, so it depends on UpdateImage
    // leaving them unchanged.
    const std::string down = GetTextureName(STATE_IMAGE_DOWN);
    UpdateImage(STATE_IMAGE_UP, down);
    UpdateImage(STATE_IMAGE_OVER, down);
}

void CLockButton::Unlock()
{
    UpdateImage(STATE_IMAGE_UP, GetTextureName(STATE_IMAGE_UP));
    UpdateImage(STATE_IMAGE_OVER, GetTextureName(STATE_IMAGE_OVER));
    SetNoInput(false);
}

// ---- CRotatingField --------------------------------------------------------------------------------------

bool CRotatingField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotatingField;
    type->AddField(CreateField("", "Alpha Blend Mode", &C::m_BlendMode)) | FieldDropDownFactory(nullptr) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("The texture will blend with the background using the selected method.");
    type->AddField(CreateField("", "Image Color", &C::m_ImageColor)) |
        FieldDescription("The color value which the texture pixels will be multiplied by. White skips "
                         "multiplication.");
    s_RotatingStartTextureField.Set(type->AddField(CreateField("", "Start texture number", &C::m_StartTexture)));
    type->AddField(CreateField("", "Correct texture number", &C::m_CorrectTexture));
    type->AddField(CreateField("", "Button to lock", &C::m_ButtonToLock));
    type->AddField(CreateVectorField("", "Textures", &C::m_Textures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("Name of the image files to be used as textures.");
    type->AddFunction(CreateFunction("StartRotation", &C::StartRotation));
    return true;
}

std::shared_ptr<CRotatingFieldsMinigame> CRotatingField::GetMinigame()
{
    // The weak pointer saves the walk up the tree on later calls and does not keep the board
    // alive. While no board is found it stays empty, so the next call searches again.
    if (std::shared_ptr<CRotatingFieldsMinigame> cached = m_Minigame.lock())
        return cached;
    std::shared_ptr<CHierarchyObject> parent = GetParent();
    while (parent && !DynamicCast<CRotatingFieldsMinigame>(parent))
        parent = parent->GetParent();
    std::shared_ptr<CRotatingFieldsMinigame> found = DynamicCast<CRotatingFieldsMinigame>(parent);
    m_Minigame = found;
    return found;
}

void CRotatingField::SetButtonToLock(const std::shared_ptr<CLockButton>& button)
{
    m_ButtonToLock.Set(button);
}

bool CRotatingField::CanRoll() const
{
    const size_t count = m_Textures.size();
    // Also covers an empty list, as 0 >= 0, and must come before the indexing below.
    if (m_StartTexture >= count)
        return false;
    const uint64_t next = NextTextureIndex(m_StartTexture, count);
    // ApplyTexture takes an empty name as an order to remove the image, so both pictures of a roll
    // need a name.
    return !m_Textures[m_StartTexture].empty() && !m_Textures[next].empty();
}

void CRotatingField::StartRotation()
{
    std::shared_ptr<CRotatingFieldsMinigame> minigame = GetMinigame();
    // A press during a roll is ignored; starting over would jump the progress back to 1.
    if (!minigame || !minigame->IsInteractive() || IsRolling())
        return;
    // A roll that no frame could advance would hold its button and the board for ever.
    if (!CanRoll())
        return;
    m_Progress = 1.0f;
    if (std::shared_ptr<CLockButton> button = m_ButtonToLock.lock())
        button->Lock();
}

void CRotatingField::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (!IsRolling() || !CanRoll())
        return;
    const size_t count = m_Textures.size();
    const uint32_t current = m_StartTexture;
    const uint64_t next = NextTextureIndex(current, count);
    std::shared_ptr<CRotatingFieldsMinigame> minigame = GetMinigame();
    // The multiplier works as rolls per second: 2 gives a roll of 0.5 s. A field outside a board
    // rolls in one second.
    const float speed = minigame ? CRotatingFieldsMinigame::RollSpeed(minigame->GetSpeedMultiplier()) : 1.0f;
    float step = speed * frameTime;
    // A frame time that is not a positive number advances nothing.
    if (!(step > 0.0f))
        step = 0.0f;
    else if (step > m_Progress)
        step = m_Progress;
    // The step was clipped to what is left, so the last one lands on exactly 0 and the roll ends
    // in that same frame.
    m_Progress -= step;

    ApplyTexture(m_CurrentImage, m_Textures[current]);
    ApplyTexture(m_NextImage, m_Textures[next]);
    const float p = m_Progress;
    const float width = GetWidth();
    const float height = GetHeight();
    if (m_CurrentImage)
    {
        // The old picture keeps the share p of the height and drops the start of its texture. At a
        // height of 200 and p = 0.75 it is 150 high and shows v from 0.25 to 1.
        SetDrawableSize(*m_CurrentImage, vec2{width, height * p});
        if (IGfxImage2D* image = m_CurrentImage->AsImage2D())
            image->SetTextureCorners(vec2{0.0f, 1.0f - p}, vec2{1.0f, 1.0f - p}, vec2{0.0f, 1.0f}, vec2{1.0f, 1.0f});
    }
    if (m_NextImage)
    {
        matrix4 placement;
        // The new picture begins where the old one ends: in the same example it is moved by 150,
        // is 50 high and shows v from 0 to 0.25. Height and texture share change together, so
        // neither picture is squeezed as the roll goes on.
        placement.m[13] = height * p;
        m_NextImage->SetTransform(placement);
        SetDrawableSize(*m_NextImage, vec2{width, height * (1.0f - p)});
        if (IGfxImage2D* image = m_NextImage->AsImage2D())
            image->SetTextureCorners(vec2{0.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, 1.0f - p}, vec2{1.0f, 1.0f - p});
    }
    if (m_Progress > 0.0f)
        return;
    // The new picture now fills the field at offset 0. The next roll loads it as the current one,
    // starting from p near 1, so the handover shows no jump.
    m_StartTexture = static_cast<uint32_t>(next);
    if (std::shared_ptr<CLockButton> button = m_ButtonToLock.lock())
        button->Unlock();
}

void CRotatingField::ApplyTexture(std::shared_ptr<IGfxObject2D>& image, const std::string& name)
{
    // The parameter refers to the field's own pointer, so reset clears the member, and a later
    // call with a name creates a fresh image.
    if (name.empty())
    {
        if (image)
        {
            RemoveGfx(image);
            image.reset();
        }
        return;
    }
    if (image)
    {
        // An existing image just gets the new texture here; blend mode, colour and order are set
        // below, when an image is created.
        SetDrawableTexture(*image, name);
        return;
    }
    image = AddImage2D();
    if (!image)
        return;
    SetDrawableTexture(*image, name);
    image->SetBlendMode(static_cast<int32_t>(m_BlendMode));
    const color& own = GetColorAbsolute();
    // Channels multiply, alpha included: a widget alpha of 0.5 and an image alpha of 0.8 give 0.4.
    image->SetColor(color{own.r * m_ImageColor.r, own.g * m_ImageColor.g, own.b * m_ImageColor.b,
                          own.a * m_ImageColor.a});
    SetDrawableSize(*image, vec2{GetWidth(), GetHeight()});
    image->SetRenderOrder(static_cast<uint32_t>(GetRenderOrder() + 1));
    image->SetVisible(IsVisible());
}

void CRotatingField::ShowCurrentPicture()
{
    // An index past the list leaves the images as they are.
    if (m_StartTexture >= m_Textures.size())
        return;
    const std::string& name = m_Textures[m_StartTexture];
    ApplyTexture(m_CurrentImage, name);
    ApplyTexture(m_NextImage, name);
}

void CRotatingField::OnLoad()
{
    CWidget::OnLoad();
    ShowCurrentPicture();
}

void CRotatingField::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    // Update and Solve write the index directly; this path serves a change that arrives as a
    // property.
    if (s_RotatingStartTextureField.Is(field))
        ShowCurrentPicture();
}

void CRotatingField::Solve()
{
    // A roll left running would carry the index on past the correct picture.
    m_Progress = 0.0f;
    m_StartTexture = m_CorrectTexture;
    ShowCurrentPicture();
}

void CRotatingField::Destroy()
{
    // An empty name removes the image. This comes before the base class takes the widget down,
    // because RemoveGfx is called on the widget itself.
    ApplyTexture(m_CurrentImage, std::string());
    ApplyTexture(m_NextImage, std::string());
    CWidget::Destroy();
}

// ---- CRotatingFieldsMinigame -----------------------------------------------------------------------------

bool CRotatingFieldsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotatingFieldsMinigame;
    type->AddFunction(CreateFunction("CheckSolution", &C::CheckSolution));
    type->AddFunction(CreateFunction("DisableAllButtons", &C::DisableAllButtons));
    type->AddFunction(CreateFunction("EnableAllButtons", &C::EnableAllButtons));
    type->AddField(CreateField("", "Check Button", &C::m_CheckButton));
    s_RotatingSpeedField.Set(type->AddField(CreateField("", "Speed multiplier", &C::m_SpeedMultiplier)));
    type->AddField(SetFieldFlags(CreateField("", "loadedfromsave", &C::m_LoadedFromSave), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("Events", kWrongSolutionEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CRotatingFieldsMinigame::SetCheckButton(const std::shared_ptr<CWidget>& button)
{
    m_CheckButton.Set(button);
}

float CRotatingFieldsMinigame::RollSpeed(float multiplier)
{
    // NaN or infinity becomes 1, while 0 and -3 become 0.01 and 2.5 stays 2.5. Applying this twice
    // changes nothing, so Update may use it on a value SanitizeSpeed has already corrected.
    if (!std::isfinite(multiplier))
        return 1.0f;
    return multiplier > 0.0f ? multiplier : kSlowestRollSpeed;
}

void CRotatingFieldsMinigame::SanitizeSpeed()
{
    m_SpeedMultiplier = RollSpeed(m_SpeedMultiplier);
}

void CRotatingFieldsMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSpeed();
}

void CRotatingFieldsMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (s_RotatingSpeedField.Is(field))
        SanitizeSpeed();
}

void CRotatingFieldsMinigame::InitializeGame()
{
    m_Fields.clear();
    std::vector<std::shared_ptr<CRotatingField>> fields;
    CollectDescendants<CRotatingField>(this, fields);
    // The lists hold weak pointers, so they keep no object alive, and one that has gone is skipped
    // where they are used.
    m_Fields.assign(fields.begin(), fields.end());
    m_LockButtons.clear();
    std::vector<std::shared_ptr<CLockButton>> buttons;
    CollectDescendants<CLockButton>(this, buttons);
    m_LockButtons.assign(buttons.begin(), buttons.end());
    // The first launch sets the mark and leaves the buttons as they are; a launch that finds it
    // set goes on to release them.
    if (!m_LoadedFromSave)
    {
        m_LoadedFromSave = true;
        return;
    }
    // Rolls are not saved: a button saved locked has no roll left to release it.
    for (const std::weak_ptr<CLockButton>& entry : m_LockButtons)
    {
        if (std::shared_ptr<CLockButton> button = entry.lock())
            button->Unlock();
    }
    // DisableAllButtons switches this button off as well, so it needs releasing along with the
    // lock buttons.
    if (std::shared_ptr<CWidget> check = m_CheckButton.lock())
        check->SetNoInput(false);
}

bool CRotatingFieldsMinigame::IsSolved() const
{
    // An empty board is never solved; a field that has gone counts as neither right nor wrong.
    if (m_Fields.empty())
        return false;
    for (const std::weak_ptr<CRotatingField>& entry : m_Fields)
    {
        if (std::shared_ptr<CRotatingField> field = entry.lock(); field && !field->ShowsCorrectPicture())
            return false;
    }
    return true;
}

void CRotatingFieldsMinigame::CheckSolution()
{
    if (!IsInteractive())
        return;
    if (!IsSolved())
    {
        // The game is not finished here, so the player can roll on and check again.
        FireActions(kWrongSolutionEvent);
        return;
    }
    FinishGame();
}

void CRotatingFieldsMinigame::SetButtonsInput(bool enabled)
{
    for (const std::weak_ptr<CLockButton>& entry : m_LockButtons)
    {
        // Switches input alone and leaves the pictures, unlike Lock. Enabling also frees the
        // button of a field that is still rolling, but StartRotation turns such a field down.
        if (std::shared_ptr<CLockButton> button = entry.lock())
            button->SetNoInput(!enabled);
    }
    if (std::shared_ptr<CWidget> check = m_CheckButton.lock())
        check->SetNoInput(!enabled);
}

void CRotatingFieldsMinigame::DisableAllButtons()
{
    SetButtonsInput(false);
}

void CRotatingFieldsMinigame::EnableAllButtons()
{
    SetButtonsInput(true);
}

void CRotatingFieldsMinigame::SkipGame()
{
    for (const std::weak_ptr<CRotatingField>& entry : m_Fields)
    {
        if (std::shared_ptr<CRotatingField> field = entry.lock())
            field->Solve();
    }
    // Finishes without asking IsSolved, so a skip ends the game even on a board with no fields.
    FinishGame();
}

void CRotatingFieldsMinigame::Destroy()
{
    m_Fields.clear();
    m_LockButtons.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra

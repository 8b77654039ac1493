/*
 * Plays a puzzle in which clicked gears turn and pass their turn along connections, and each
 * turned gear rolls its connected picture drum on by one picture. A button switches its gear
 * between active and inactive, and an inactive gear neither turns nor passes a turn on, so the
 * buttons decide which drums a click reaches. Gear turns and drum rolls only start in the click
 * and then run down frame by frame in each object's Update. The minigame collects the drums in
 * InitializeGame and finishes once every surviving drum matches its correct picture, so that
 * collection has to happen before its Update can detect a win.
 */
#include "core/Source/Minigames/MinigamesPart1/CGearsAndStoryMinigame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGearGAS, 0)
TV_RTTI_IMPLEMENT(CGearButtonGAS, 0)
TV_RTTI_IMPLEMENT(CStoryPartGAS, 0)
TV_RTTI_IMPLEMENT(CGearsAndStoryMinigame, 0)

namespace
{
// Filled when the drum's fields are registered and shared by all drums; OnPropertyChange compares
// against them to tell which property was edited.
SFieldHandle s_StoryStartField;
SFieldHandle s_StoryCorrectField;
} // namespace

// ---- The gear ---------------------------------------------------------------------------------------------

bool CGearGAS::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearGAS;
    type->AddField(CreateField("", "Active Texture", &C::m_ActiveTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture when gear is active");
    type->AddField(CreateField("", "Active and Cursor Over Texture", &C::m_ActiveOverTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture when gear is active and mouse cursor is "
                         "over it");
    type->AddField(CreateField("", "Not Active Texture", &C::m_InactiveTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture when gear is not active");
    type->AddField(CreateField("", "Cursor", &C::m_Cursor)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Rotation angle", &C::m_RotationAngle)) |
        FieldDescription("Rotation angle expressed in degrees");
    type->AddField(CreateVectorField("", "Connected Gears", &C::m_ConnectedGears));
    type->AddField(CreateField("", "Connected Story Part", &C::m_ConnectedStoryPart));
    type->AddField(CreateField("", "Active State", &C::m_ActiveState)) | FieldFlags(kFieldReadOnly);
    return true;
}

// Connections run one way: this gear drives the added one, not the reverse. The same gear added
// twice is still turned once, because the second call finds it already turning.
void CGearGAS::AddConnectedGear(const std::shared_ptr<CGearGAS>& gear)
{
    m_ConnectedGears.emplace_back(gear);
}

void CGearGAS::SetConnectedStoryPart(const std::shared_ptr<CStoryPartGAS>& part)
{
    m_ConnectedStoryPart = reference_ptr<CStoryPartGAS>(part);
}

void CGearGAS::SetTextures(const std::string& active, const std::string& over, const std::string& inactive)
{
    m_ActiveTexture = active;
    m_ActiveOverTexture = over;
    m_InactiveTexture = inactive;
}

// Both Turn and Update take the angle from here, so the amount loaded at the start and the speed
// per frame agree. For example, 90 degrees gives about 1.571 radians, while -90 gives 0 and the
// gear stays still.
float CGearGAS::TurnRadians() const
{
    const float radians = m_RotationAngle * std::numbers::pi_v<float> / 180.0f;
    // A turn that is no positive finite angle would never end (NaN) or never start (0 or less).
    return std::isfinite(radians) && radians > 0.0f ? radians : 0.0f;
}

void CGearGAS::ShowStateTexture()
{
    SetTexture(m_ActiveState ? m_ActiveTexture : m_InactiveTexture);
}

// Only the flag and the texture change here. A turn already under way runs to its end, because
// Update looks at the remaining angle and not at the active state.
void CGearGAS::SetActiveGear(bool active)
{
    m_ActiveState = active;
    ShowStateTexture();
}

// Starts this gear and then, depth first, the gears connected to it. With A connected to B and B
// back to A, a click on A loads A's turn, then B's, and B's call to A returns at once. An inactive
// gear, or one still turning, ends the chain at that point.
void CGearGAS::Turn()
{
    if (!m_ActiveState || m_RemainingTurn > 0.0f)
        return;
    // Set before the chain is followed: a gear reached again through a loop of connections is turning
    // already and passes.
    m_RemainingTurn = TurnRadians();
    // A gear without a usable angle stops here, so it neither rolls its drum nor drives the gears
    // behind it.
    if (m_RemainingTurn <= 0.0f)
        return;
    if (std::shared_ptr<CStoryPartGAS> part = m_ConnectedStoryPart.lock())
        part->StartRoll();
    for (const reference_ptr<CGearGAS>& reference : m_ConnectedGears)
        if (std::shared_ptr<CGearGAS> gear = reference.lock())
            gear->Turn();
}

void CGearGAS::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // The negated comparison also rejects a frame time that is NaN, which a plain "<= 0" test
    // would let through into the remaining angle.
    if (m_RemainingTurn <= 0.0f || !(frameTime > 0.0f))
        return;
    // One turn takes a second whatever its angle.
    const float delta = std::min(m_RemainingTurn, TurnRadians() * frameTime);
    // The minimum above keeps the last step from overshooting. At 90 degrees and frames of 0.25 s,
    // each step is about 0.393 radians and the fourth uses up the turn.
    m_RemainingTurn -= delta;
    // A leftover from float rounding would still count as turning and make Turn ignore the next
    // click, so it is cut to zero.
    if (m_RemainingTurn < 1e-6f)
        m_RemainingTurn = 0.0f;
    RotateBy(delta);
}

void CGearGAS::OnLoad()
{
    CPanel::OnLoad();
    SetTexture(std::string());
    ShowStateTexture();
}

void CGearGAS::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    // With a cursor of 0 the hover texture is left out as well, not just the cursor change.
    if (!m_ActiveState || m_Cursor == 0)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorContext, CursorTypeToString(m_Cursor));
    SetTexture(m_ActiveOverTexture);
}

void CGearGAS::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    // The active state is deliberately not tested: the gear may have been switched off while the
    // pointer was over it, and the cursor set on entering has to be reset all the same.
    if (m_Cursor != 0)
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            cursor->SetCursor(kCursorContext, std::string());
    ShowStateTexture();
}

// An inactive gear swallows the click before the base class sees it, so nothing the base does for
// a click happens either.
void CGearGAS::FireClickEvents(int32_t kind, const vec2& position)
{
    if (!m_ActiveState)
        return;
    CPanel::FireClickEvents(kind, position);
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        Turn();
}

// ---- The gear button --------------------------------------------------------------------------------------

bool CGearButtonGAS::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Connected Gear", &CGearButtonGAS::m_ConnectedGear));
    return true;
}

void CGearButtonGAS::SetConnectedGear(const std::shared_ptr<CGearGAS>& gear)
{
    m_ConnectedGear = reference_ptr<CGearGAS>(gear);
}

void CGearButtonGAS::FireClickEvents(int32_t kind, const vec2& position)
{
    CButton::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT || m_pHierarchy == nullptr)
        return;
    const std::shared_ptr<CGearGAS> chosen = m_ConnectedGear.lock();
    if (!chosen)
        return;
    // Read before the loop below, which makes every gear active and would lose the answer. If A is
    // active and B inactive, pressing A's button leaves only A inactive; pressing it again finds A
    // inactive and leaves all gears active.
    const bool wasActive = chosen->IsActiveGear();
    // At most one gear is inactive after a press: every other gear is active again.
    const auto gears = m_pHierarchy->FindObjectsOfType(CGearGAS::GetStaticTypeInfo());
    if (gears)
        for (const std::shared_ptr<CHierarchyObject>& object : gears->GetObjects())
            if (CGearGAS* gear = dynamic_cast<CGearGAS*>(object.get()))
                gear->SetActiveGear(true);
    chosen->SetActiveGear(!wasActive);
}

// ---- The story drum ---------------------------------------------------------------------------------------

bool CStoryPartGAS::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStoryPartGAS;
    type->AddField(CreateField("", "Alpha Blend Mode", &C::m_BlendMode)) | FieldFlags(kFieldPickedFromList) |
        FieldDescription("The texture will blend with the background using the selected method.");
    type->AddField(CreateField("", "Image Color", &C::m_ImageColor)) |
        FieldDescription("The color value which the texture pixels will be multiplied by. White skips multiplication.");
    s_StoryStartField.Set(type->AddField(CreateField("", "Start texture number", &C::m_StartTexture)));
    s_StoryCorrectField.Set(type->AddField(CreateField("", "Correct texture number", &C::m_CorrectTexture)));
    type->AddField(CreateField("", "Texture 0", &C::m_Texture0)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for slot 0.");
    type->AddField(CreateField("", "Texture 1", &C::m_Texture1)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for slot 1.");
    type->AddField(CreateField("", "Texture 2", &C::m_Texture2)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for slot 2.");
    type->AddField(CreateField("", "Texture 3", &C::m_Texture3)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for slot 3.");
    return true;
}

// Changes the start picture itself, which is also the picture the next roll sets out from.
void CStoryPartGAS::SetPicture(int32_t picture)
{
    m_StartTexture = ClampPicture(picture);
    ShowBothImages(m_StartTexture);
}

// Only stores the name; an image already on screen keeps its texture until the pictures are next
// shown or rolled. A number out of range is ignored here, whereas reading one goes through
// ClampPicture.
void CStoryPartGAS::SetPictureTexture(int32_t picture, const std::string& texture)
{
    std::string* fields[kPictureCount] = {&m_Texture0, &m_Texture1, &m_Texture2, &m_Texture3};
    if (picture >= 0 && picture < kPictureCount)
        *fields[picture] = texture;
}

const std::string& CStoryPartGAS::GetPictureTexture(int32_t picture) const
{
    return TextureOf(picture);
}

const std::string& CStoryPartGAS::TextureOf(int32_t picture) const
{
    switch (ClampPicture(picture))
    {
    case 0:
        return m_Texture0;
    case 1:
        return m_Texture1;
    case 2:
        return m_Texture2;
    default:
        return m_Texture3;
    }
}

// The remaining roll counts down from 1 to 0 in seconds, the same second a gear's turn takes. A
// request during a roll is dropped rather than queued, so the drum moves on by one picture at a
// time.
void CStoryPartGAS::StartRoll()
{
    if (m_RollRemaining <= 0.0f)
        m_RollRemaining = 1.0f;
}

// The roll is cancelled first; otherwise Update would carry on and move the drum past the correct
// picture.
void CStoryPartGAS::ShowCorrectPicture()
{
    m_RollRemaining = 0.0f;
    m_StartTexture = m_CorrectTexture;
    ShowBothImages(m_StartTexture);
}

// Puts the drum at rest, with both images showing the same picture at full size. The textures are
// set first because that may create the images which the loop then resets.
void CStoryPartGAS::ShowBothImages(int32_t picture)
{
    const std::string& texture = TextureOf(picture);
    SetImageTexture(kUpperImage, texture);
    SetImageTexture(kLowerImage, texture);
    // Whole again, as a roll may have left them part way.
    for (const std::shared_ptr<IGfxObject2D>& image : m_Images)
        if (image)
        {
            image->SetTransform(matrix4::Identity());
            if (IGfxImage2D* picture2D = image->AsImage2D())
            {
                picture2D->SetSize(GetWidth(), GetHeight());
                picture2D->SetTextureRect(rect{0.0f, 0.0f, 1.0f, 1.0f});
            }
        }
}

// Keeps one image per slot in step with its texture: an empty name removes the image, an existing
// image only gets the new texture, and a missing one is created. Size, blend mode, colour, layer
// and visibility are set here only on creation.
void CStoryPartGAS::SetImageTexture(EImage which, const std::string& texture)
{
    std::shared_ptr<IGfxObject2D>& image = m_Images[which];
    if (texture.empty())
    {
        if (image)
            RemoveGfx(image);
        image.reset();
        return;
    }
    if (image)
    {
        if (IGfxImage2D* picture = image->AsImage2D())
            picture->SetTexture(texture);
        return;
    }
    image = AddImage2D();
    if (!image)
        return;
    IGfxImage2D* picture = image->AsImage2D();
    if (picture)
    {
        picture->SetTexture(texture);
        picture->SetSize(GetWidth(), GetHeight());
    }
    image->SetBlendMode(static_cast<int32_t>(m_BlendMode));
    // The drum's own colour is multiplied by the widget's absolute colour channel by channel, so
    // an alpha of 0.5 under an absolute alpha of 0.5 draws at 0.25.
    const color& absolute = GetColorAbsolute();
    image->SetColor(color{m_ImageColor.r * absolute.r, m_ImageColor.g * absolute.g, m_ImageColor.b * absolute.b,
                          m_ImageColor.a * absolute.a});
    // One layer above the widget's own. The floor at 0 matters because the value becomes unsigned:
    // layer -5 would give -4 and wrap to a huge number.
    image->SetLayer(static_cast<uint32_t>(std::max(0, GetLayer() + 1)));
    image->SetVisible(IsVisible());
}

// Draws the current picture sliding out while the next one follows it in, the two images always
// sharing the widget's height. Nothing is touched while the drum is at rest.
void CStoryPartGAS::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (m_RollRemaining <= 0.0f)
        return;
    const int32_t current = ClampPicture(m_StartTexture);
    // Pictures follow one another in a ring, so the last one is followed by picture 0.
    const int32_t next = current + 1 >= kPictureCount ? 0 : current + 1;
    // A drum missing either picture does not roll.
    if (TextureOf(current).empty() || TextureOf(next).empty() || !(frameTime > 0.0f))
        return;
    // Subtracting at most what is left makes the roll end at exactly 0, so the final frame draws
    // the next picture at full height and the end test below is certain to hit.
    m_RollRemaining -= std::min(frameTime, m_RollRemaining);
    const float r = m_RollRemaining;
    SetImageTexture(kUpperImage, TextureOf(current));
    SetImageTexture(kLowerImage, TextureOf(next));
    const float width = GetWidth();
    const float height = GetHeight();
    if (const std::shared_ptr<IGfxObject2D>& upper = m_Images[kUpperImage])
    {
        upper->SetTransform(matrix4::Identity());
        if (IGfxImage2D* picture = upper->AsImage2D())
        {
            // With a height of 200 and r at 0.75, this image is 150 high and shows its texture
            // from 0.25 to 1, while the other starts at 150, is 50 high and shows its texture from
            // 0 to 0.25. Cropping the texture by the same share as the size keeps the pictures
            // from being squashed.
            picture->SetSize(width, height * r);
            picture->SetTextureRect(rect{0.0f, 1.0f - r, 1.0f, 1.0f});
        }
    }
    if (const std::shared_ptr<IGfxObject2D>& lower = m_Images[kLowerImage])
    {
        matrix4 shift;
        // Element 13 is the vertical shift, which places this image directly where the first one
        // ends.
        shift.m[13] = height * r;
        lower->SetTransform(shift);
        if (IGfxImage2D* picture = lower->AsImage2D())
        {
            picture->SetSize(width, height * (1.0f - r));
            picture->SetTextureRect(rect{0.0f, 0.0f, 1.0f, 1.0f - r});
        }
    }
    // The picture number changes only when the roll is complete; until then the drum still counts
    // as being on the old picture, and every frame works out the same pair.
    if (m_RollRemaining <= 0.0f)
        m_StartTexture = next;
}

void CStoryPartGAS::OnLoad()
{
    CWidget::OnLoad();
    // Loaded numbers outside the range fall back to picture 0, before the first drawing uses them.
    if (m_StartTexture < 0 || m_StartTexture >= kPictureCount)
        m_StartTexture = 0;
    if (m_CorrectTexture < 0 || m_CorrectTexture >= kPictureCount)
        m_CorrectTexture = 0;
    ShowBothImages(m_StartTexture);
}

// An edited start number is brought into range and shown at once, which also makes a half-rolled
// drum whole. An edited correct number has nothing to redraw.
void CStoryPartGAS::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (s_StoryStartField.Is(field))
    {
        m_StartTexture = ClampPicture(m_StartTexture);
        ShowBothImages(m_StartTexture);
    }
    else if (s_StoryCorrectField.Is(field))
        m_CorrectTexture = ClampPicture(m_CorrectTexture);
}

void CStoryPartGAS::Destroy()
{
    for (std::shared_ptr<IGfxObject2D>& image : m_Images)
        image.reset();
    CWidget::Destroy();
}

// ---- The board --------------------------------------------------------------------------------------------

bool CGearsAndStoryMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Starts from an empty list so that a repeated call does not collect the drums twice. The list
// holds weak pointers and does not keep a drum alive.
void CGearsAndStoryMinigame::InitializeGame()
{
    m_StoryParts.clear();
    if (m_pHierarchy == nullptr)
        return;
    if (const auto parts = m_pHierarchy->FindObjectsOfType(CStoryPartGAS::GetStaticTypeInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : parts->GetObjects())
            if (std::shared_ptr<CStoryPartGAS> part = DynamicCast<CStoryPartGAS>(object))
                m_StoryParts.push_back(part);
}

// Drums that no longer exist are skipped. If none is left the answer is false, so an empty board
// does not count as solved.
bool CGearsAndStoryMinigame::AllPartsCorrect() const
{
    bool any = false;
    for (const std::weak_ptr<CStoryPartGAS>& weak : m_StoryParts)
    {
        const std::shared_ptr<CStoryPartGAS> part = weak.lock();
        if (!part)
            continue;
        if (part->GetPicture() != part->GetCorrectPicture())
            return false;
        any = true;
    }
    return any;
}

void CGearsAndStoryMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // No win is looked for in a data-only hierarchy, while the game is not interactive, or before
    // any drum has been collected.
    if (m_pHierarchy == nullptr || m_pHierarchy->IsDataOnly() || !IsInteractive() || m_StoryParts.empty())
        return;
    if (AllPartsCorrect())
        FinishGame();
}

// Puts every drum on its correct picture before finishing, so the board shows the solved state.
void CGearsAndStoryMinigame::SkipGame()
{
    for (const std::weak_ptr<CStoryPartGAS>& weak : m_StoryParts)
        if (const std::shared_ptr<CStoryPartGAS> part = weak.lock())
            part->ShowCorrectPicture();
    FinishGame();
}

void CGearsAndStoryMinigame::Destroy()
{
    m_StoryParts.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra

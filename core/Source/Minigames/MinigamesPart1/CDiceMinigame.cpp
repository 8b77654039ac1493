/*
 * Turns dice through their sides on clicks and, on each frame of a running game, has every link
 * compare its two dice with its sum, picture the answer and report it. InitializeGame gathers the
 * dice and links; when no live link reports a wrong pair, the game finishes. The raw pointers to
 * links and dice are caches tied to the object registry's generation, which IsSolved reads once
 * and hands to the whole pass. Skipping writes the skip values into the dice, runs the same check
 * for its pictures and then finishes.
 */
#include "core/Source/Minigames/MinigamesPart1/CDiceMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CObjectRegistry.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiceObject, 0)
TV_RTTI_IMPLEMENT(CDiceLink, 0)
TV_RTTI_IMPLEMENT(CDiceMinigame, 0)

namespace
{
constexpr const char* kDiceImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image formats (*.dds *.jpg "
    "*.jpeg *.png)";

// Shared by all dice: filled once the fields are registered, and used by OnPropertyChange to tell
// which field was edited.
SFieldHandle s_DiceValueField;
SFieldHandle s_DiceSkipValueField;
} // namespace

// ---- The die ----------------------------------------------------------------------------------------------

bool CDiceObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDiceObject;
    type->AddField(CreateVectorField("", "Dice Textures", &C::m_Textures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kDiceImageFilter) |
        FieldDescription("Name of the image files to be used as a textures for dice sides.");
    s_DiceValueField.Set(type->AddField(CreateField("", "Dice value", &C::m_Value)));
    s_DiceSkipValueField.Set(type->AddField(CreateField("", "Dice value to show on skip", &C::m_SkipValue)));
    type->AddField(CreateField("", "Locked dice", &C::m_Locked));
    return true;
}

void CDiceObject::ShowSide()
{
    if (m_Value < m_Textures.size())
        SetTexture(m_Textures[m_Value]);
}

void CDiceObject::OnLoad()
{
    CPanel::OnLoad();
    // Cleared first because ShowSide sets nothing for a value past the sides: such a die loads
    // blank instead of keeping an earlier picture.
    SetTexture(std::string());
    ShowSide();
}

void CDiceObject::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    SFieldHandle* const handles[] = {&s_DiceValueField, &s_DiceSkipValueField};
    uint32_t* const values[] = {&m_Value, &m_SkipValue};
    for (size_t i = 0; i < 2; ++i)
    {
        // Only the edited field is corrected. With six textures an entered 6 becomes 0 and 5
        // stays. A 0 is let through even without textures, where it too would count as past the
        // end and be written and announced again for nothing.
        if (handles[i]->IsNumber(number) && *values[i] != 0 && *values[i] >= m_Textures.size())
        {
            *values[i] = 0;
            NotifyFieldChanged(*handles[i]);
        }
    }
    ShowSide();
}

void CDiceObject::FireClickEvents(int32_t kind, const vec2& position)
{
    // The base handles every click first, so a locked die still passes it on and only the turning
    // is held back.
    CPanel::FireClickEvents(kind, position);
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || m_Locked)
        return;
    // Read as 64 bits so that a damaged value at the top of the range wraps too rather than overflowing.
    const uint64_t next = static_cast<uint64_t>(m_Value) + 1u;
    // With six sides a 2 becomes 3, and a 5 gives 6, which is past the end and becomes 0. Without
    // any sides the value ends at 0.
    m_Value = next >= m_Textures.size() ? 0u : static_cast<uint32_t>(next);
    ShowSide();
}

// ---- The link ---------------------------------------------------------------------------------------------

bool CDiceLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDiceLink;
    type->AddField(CreateField("", "Good Texture", &C::m_GoodTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kDiceImageFilter) |
        FieldDescription("Name of the image file to be used as a texture when two dices give correct sum");
    type->AddField(CreateField("", "Bad Texture", &C::m_BadTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kDiceImageFilter) |
        FieldDescription("Name of the image file to be used as a texture when two dices do not give correct sum");
    type->AddField(CreateField("", "First dice", &C::m_First));
    type->AddField(CreateField("", "Second dice", &C::m_Second));
    type->AddField(CreateField("", "Dice sum", &C::m_Sum));
    return true;
}

// The locks are dropped at once, so the raw pointers keep no die alive and hold only for the
// generation they were looked up in. Setting m_SeenGeneration to 0 is how the other methods ask
// for a new look-up.
void CDiceLink::ResolveDice(uint64_t generation)
{
    if (generation == m_SeenGeneration)
        return;
    m_FirstSeen = m_First.lock().get();
    m_SecondSeen = m_Second.lock().get();
    m_SeenGeneration = generation;
}

bool CDiceLink::UpdateLink()
{
    return UpdateLink(CObjectRegistry::Get().GetGeneration());
}

bool CDiceLink::UpdateLink(uint64_t generation)
{
    ResolveDice(generation);
    if (m_FirstSeen == nullptr || m_SecondSeen == nullptr)
        return false;
    // In 64 bits: two damaged values near the top of the range must not wrap round to the sum.
    const bool right = static_cast<uint64_t>(m_FirstSeen->GetValue()) + m_SecondSeen->GetValue() == m_Sum;
    // Held as a number so that it also differs from kShownNone: the first check after a reset sets
    // a picture whichever way it turns out.
    const int8_t shown = right ? 1 : 0;
    // The frame's check runs this for every link: a picture already shown is not set again.
    if (shown != m_Shown)
    {
        SetTexture(right ? m_GoodTexture : m_BadTexture);
        m_Shown = shown;
    }
    return right;
}

void CDiceLink::OnLoad()
{
    CPanel::OnLoad();
    SetTexture(std::string());
    // Must come before UpdateLink: the texture was just cleared, and a remembered 1 or 0 that
    // matched the result would leave the link blank.
    m_Shown = kShownNone;
    m_SeenGeneration = 0;
    UpdateLink();
}

void CDiceLink::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // An edited die or picture is looked up and shown afresh.
    m_SeenGeneration = 0;
    // Nothing is drawn here; the next UpdateLink sets the picture.
    m_Shown = kShownNone;
}

// ---- The minigame -----------------------------------------------------------------------------------------

bool CDiceMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CDiceMinigame::InitializeGame()
{
    m_Links.clear();
    m_Dice.clear();
    // A repeated start would otherwise be able to go on using the link pointers taken from the old
    // list.
    m_LiveGeneration = 0;
    CollectHierarchyPieces(*this, m_Links);
    CollectHierarchyPieces(*this, m_Dice);
}

// Rebuilds the plain list only when the generation has changed, leaving out links that have died.
// The result refers to the member itself, so a later call with another generation changes it under
// the caller.
const std::vector<CDiceLink*>& CDiceMinigame::LiveLinks(uint64_t generation)
{
    if (generation != m_LiveGeneration)
    {
        m_LiveLinks.clear();
        for (const std::weak_ptr<CDiceLink>& entry : m_Links)
        {
            if (const std::shared_ptr<CDiceLink> link = entry.lock())
                m_LiveLinks.push_back(link.get());
        }
        m_LiveGeneration = generation;
    }
    return m_LiveLinks;
}

bool CDiceMinigame::IsSolved()
{
    // In the loop the call must stay to the left of the && operator: the other way round, the
    // first wrong link would stop all later ones from being updated.
    bool all = true;
    const uint64_t generation = CObjectRegistry::Get().GetGeneration();
    // Every link is refreshed, not only those before the first wrong one: the pictures follow the dice.
    for (CDiceLink* link : LiveLinks(generation))
        all = link->UpdateLink(generation) && all;
    return all;
}

void CDiceMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if ((hierarchy && hierarchy->IsDataOnly()) || !IsRunning() || m_Links.empty())
        return;
    if (IsSolved())
        FinishGame();
}

void CDiceMinigame::SkipGame()
{
    for (const std::weak_ptr<CDiceObject>& entry : m_Dice)
    {
        if (const std::shared_ptr<CDiceObject> die = entry.lock())
        {
            // SetValue only stores the number, hence the separate ShowSide. Locked dice are set
            // too, since the lock is tested only for clicks.
            die->SetValue(die->GetSkipValue());
            die->ShowSide();
        }
    }
    // Called for the link pictures alone: the result is ignored, and the game finishes even if the
    // skip values miss a sum.
    IsSolved();
    FinishGame();
}

// A win and a skip both end here, so in either case the dice stop taking input before the base
// finishes the game.
void CDiceMinigame::FinishGame()
{
    for (const std::weak_ptr<CDiceObject>& entry : m_Dice)
    {
        if (const std::shared_ptr<CDiceObject> die = entry.lock())
            die->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}
} // namespace Tovra

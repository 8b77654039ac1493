/*
 * Keeps the state of one node in a graph that a token walks, and mirrors that state in an overlay
 * picture. The token reports to the slot when it makes it current, leaves it or settles on it; the
 * slot fires its own events and passes the news to its minigame. The minigame is held weakly, and
 * without one the slot still updates its own state and picture. Setting the available or inactive
 * flag, or a look, only stores it: the picture changes at the next RefreshState.
 */
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGSlot.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CVisitOnceMGSlot, 0)

namespace
{
// Half the size of the editor's cross on a slot.
constexpr float kVisitSlotCross = 5.0f;
} // namespace

bool CVisitOnceMGSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CVisitOnceMGSlot;
    type->AddField(SetFieldFlags(CreateVectorField("", "Links", &C::m_Links), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Slot has been visited", &C::m_Visited), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Slot is available", &C::m_Available), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Slot is inactive", &C::m_Inactive), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Visited Texture", &C::m_VisitedTexture), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Visited Texture Mode", &C::m_VisitedTextureMode), kFieldReadOnly));
    // These names must match the strings that HandleTokenPlaced and HandleTokenLeft pass to
    // FireActions.
    for (const char* list : {"OnTokenPlaced", "OnTokenMoved"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CVisitOnceMGSlot::SetVisitedLook(const std::string& texture, uint32_t mode)
{
    m_VisitedTexture = texture;
    m_VisitedTextureMode = mode;
}

void CVisitOnceMGSlot::SetAvailableLook(const std::string& texture, uint32_t mode)
{
    m_AvailableTexture = texture;
    m_AvailableTextureMode = mode;
}

void CVisitOnceMGSlot::SetVisited(bool visited)
{
    // The token sets this twice on an arrival at a new slot, in SetCurrentSlot and again in its
    // Update, and the second call ends here, so the board is checked once per visit. Clearing is
    // not cut short: setting false again still redraws.
    if (visited && m_Visited)
        return;
    m_Visited = visited;
    RefreshState();
    if (!visited)
        return;
    if (std::shared_ptr<CVisitOnceMinigame> owner = GetOwner())
    {
        // The final slot's activation comes first, so the solved test runs on the board as that
        // call leaves it.
        owner->CheckFinalSlotActivation();
        owner->CheckSolved();
    }
}

void CVisitOnceMGSlot::RefreshState()
{
    const std::string* texture = nullptr;
    uint32_t mode = 0;
    // A state counts only if it has a texture. A slot that is both visited and available but has
    // no visited texture shows the available one; if that is empty too, the overlay goes.
    if (m_Visited && !m_VisitedTexture.empty())
    {
        texture = &m_VisitedTexture;
        mode = m_VisitedTextureMode;
    }
    else if (m_Available && !m_AvailableTexture.empty())
    {
        texture = &m_AvailableTexture;
        mode = m_AvailableTextureMode;
    }
    else
    {
        RemoveOverlay();
        return;
    }
    // The overlay is made on first need and then reused. Size, colour and transform are taken only
    // at that moment; later calls change just the texture and the blend mode. RemoveOverlay makes
    // the next refresh build it anew.
    if (!m_StateOverlay)
    {
        m_StateOverlay = AddImage2D();
        if (!m_StateOverlay)
            return;
        if (IGfxImage2D* image = m_StateOverlay->AsImage2D())
            image->SetSize(GetWidth(), GetHeight());
        m_StateOverlay->SetColor(GetColorAbsolute());
        m_StateOverlay->SetVisible(true);
        m_StateOverlay->SetTransform(matrix4::Identity());
    }
    if (IGfxImage2D* image = m_StateOverlay->AsImage2D())
        image->SetTexture(*texture);
    m_StateOverlay->SetBlendMode(static_cast<int32_t>(mode));
}

void CVisitOnceMGSlot::RemoveOverlay()
{
    if (!m_StateOverlay)
        return;
    // The panel needs the pointer to take the picture out, so the reset comes after.
    RemoveGfx(m_StateOverlay);
    m_StateOverlay.reset();
}

bool CVisitOnceMGSlot::HasOpenLink() const
{
    for (const reference_ptr<CVisitOnceMGSlot>& link : m_Links)
    {
        // A link whose slot is gone counts as closed, and a slot without links has no way out.
        std::shared_ptr<CVisitOnceMGSlot> slot = link.lock();
        if (slot && slot->IsOpen())
            return true;
    }
    return false;
}

void CVisitOnceMGSlot::HandleTokenPlaced()
{
    // The slot's own actions run before the board's actions of the same name.
    FireActions("OnTokenPlaced");
    std::shared_ptr<CVisitOnceMinigame> owner = GetOwner();
    if (!owner)
        return;
    owner->FireActions("OnTokenPlaced");
    owner->PlayTokenEndMoveSound();
    // The reset's own placement on the start slot is no dead end to reset from: a start slot without an open
    // link would reset for ever. The reset warns of such a graph.
    if (!owner->IsPlacingToken() && !HasOpenLink())
        owner->ResetGame();
}

void CVisitOnceMGSlot::HandleTokenLeft()
{
    FireActions("OnTokenMoved");
    if (std::shared_ptr<CVisitOnceMinigame> owner = GetOwner())
    {
        owner->FireActions("OnTokenMoved");
        owner->PlayTokenStartMoveSound();
    }
}

void CVisitOnceMGSlot::OnTokenEntered()
{
    // The token calls this after SetVisited(true), so this slot already counts as visited when the
    // board marks where to go next.
    if (std::shared_ptr<CVisitOnceMinigame> owner = GetOwner())
        owner->MarkAvailableSlots(GetSelfAs<CVisitOnceMGSlot>());
}

void CVisitOnceMGSlot::OnTokenExited()
{
    // Called while this slot is still the token's current one, before the new slot is entered.
    if (std::shared_ptr<CVisitOnceMinigame> owner = GetOwner())
        owner->ClearAvailableSlots(GetSelfAs<CVisitOnceMGSlot>());
}

void CVisitOnceMGSlot::AddLink(const std::shared_ptr<CVisitOnceMGSlot>& slot)
{
    // Keeps the list free of nulls and duplicates. The link is one-way: going back needs an
    // AddLink on the other slot as well.
    if (!slot || IsLinkedTo(slot.get()))
        return;
    m_Links.emplace_back(slot);
}

bool CVisitOnceMGSlot::IsLinkedTo(const CVisitOnceMGSlot* slot) const
{
    if (slot == nullptr)
        return false;
    // A reference names its object by the object's identifier: comparing those needs no look-up.
    const NILO_GUID& id = slot->GetGuid();
    for (const reference_ptr<CVisitOnceMGSlot>& link : m_Links)
    {
        if (link.GetId() == id)
            return true;
    }
    return false;
}

void CVisitOnceMGSlot::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    // No renderer means there is nothing to draw for the editor. Otherwise a slot at (100, 50)
    // gets a blue cross from 95 to 105 across and 45 to 55 down, and a green line to each linked
    // slot that still exists.
    IGfxRenderer* renderer = EditorOutlineRenderer(*this);
    if (renderer == nullptr)
        return;
    const vec2 at = GetPositionAbsolute();
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    renderer->AddDebugLine(vec2{at.x + kVisitSlotCross, at.y - kVisitSlotCross},
                           vec2{at.x - kVisitSlotCross, at.y + kVisitSlotCross}, blue);
    renderer->AddDebugLine(vec2{at.x + kVisitSlotCross, at.y + kVisitSlotCross},
                           vec2{at.x - kVisitSlotCross, at.y - kVisitSlotCross}, blue);
    for (const reference_ptr<CVisitOnceMGSlot>& link : m_Links)
    {
        if (std::shared_ptr<CVisitOnceMGSlot> slot = link.lock())
            renderer->AddDebugLine(at, slot->GetPositionAbsolute(), green);
    }
}

void CVisitOnceMGSlot::EnterLocation()
{
    CPanel::EnterLocation();
    // Only a visited slot on an unfinished board rebuilds its picture on entry.
    if (!m_Visited)
        return;
    std::shared_ptr<CVisitOnceMinigame> owner = GetOwner();
    if (owner && !owner->IsFinished())
        RefreshState();
}

void CVisitOnceMGSlot::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // Only a newly created slot gets its pivot set; one being loaded is left as it is.
    if (!loading)
        SetPivotInCenter(true);
}

void CVisitOnceMGSlot::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    // The base sees each kind of click, but only a left click or a touch is offered to the board
    // as a move.
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    if (std::shared_ptr<CVisitOnceMinigame> owner = GetOwner())
        owner->OnSlotClicked(GetSelfAs<CVisitOnceMGSlot>());
}

void CVisitOnceMGSlot::Destroy()
{
    m_StateOverlay.reset();
    CPanel::Destroy();
}
} // namespace Tovra

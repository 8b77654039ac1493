/*
 * Ties each hidden piece to the picture it fills and judges from that tie whether the picture is
 * complete. A piece starts at its slot panel and climbs to the CFrogElement above it; on load it
 * adds itself to that element's list. Completion is read from this list, so an element counts only
 * pieces that have loaded. A piece holds its element weakly while the element holds its pieces
 * strongly, until Destroy empties the list.
 */
#include "core/Source/GameObjects/HO/CFrogItem.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFrogItem, 0)
TV_RTTI_IMPLEMENT(CFrogElement, 0)

// ---- CFrogItem -----------------------------------------------------------------------------------------

bool CFrogItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Frog element image", &CFrogItem::m_FrogElementImage));
    return true;
}

std::shared_ptr<CFrogElement> CFrogItem::GetFrogElement() const
{
    if (std::shared_ptr<CFrogElement> cached = m_Element.lock())
        return cached;
    std::shared_ptr<CPanel> image = m_FrogElementImage.lock();
    if (!image)
        return nullptr;
    // Without a matching ancestor the cast gives null, the cache stays empty and the next call
    // searches again.
    std::shared_ptr<CFrogElement> element =
        DynamicCast<CFrogElement>(image->FindAncestorOfType(CFrogElement::GetStaticTypeInfoPtr()));
    m_Element = element;
    return element;
}

std::shared_ptr<CFrogElement> CFrogItem::GetFrogElement()
{
    // The cast selects the const overload; without it this call would resolve to the function
    // itself and recurse without end.
    return static_cast<const CFrogItem*>(this)->GetFrogElement();
}

std::shared_ptr<CPanel> CFrogItem::GetFrogElementImage() const
{
    return m_FrogElementImage.lock();
}

vec2 CFrogItem::GetPositionInInventory()
{
    // A piece without a slot answers its own place, so effects aimed here still get a usable
    // target.
    std::shared_ptr<CPanel> image = m_FrogElementImage.lock();
    return image ? image->GetPositionAbsolute() : GetPositionAbsolute();
}

std::shared_ptr<CWidget> CFrogItem::GetInventoryLabel() const
{
    return m_FrogElementImage.lock();
}

void CFrogItem::PrepareForScene(bool fireEvents)
{
    CHOItemBase::PrepareForScene(fireEvents);
    if (std::shared_ptr<CFrogElement> element = GetFrogElement())
        element->Show();
}

void CFrogItem::OnLoad()
{
    CHOItemBase::OnLoad();
    std::shared_ptr<CFrogElement> element = GetFrogElement();
    // Stored once at load, so the name stays the same when the element is later moved to another
    // parent and its path changes.
    m_ElementName = element ? element->GetPath() : GetPath();
    if (element)
        element->AddPiece(GetSelfAs<CFrogItem>());
}

// ---- CFrogElement --------------------------------------------------------------------------------------

bool CFrogElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Completed image", &CFrogElement::m_CompletedImage));
    type->AddField(CreateField("", "Instance Number", &CFrogElement::m_InstanceNumber));
    return true;
}

bool CFrogElement::IsCompleted() const
{
    // Being found is not enough: with three pieces found and two of them in the inventory the
    // answer is still false.
    return std::all_of(m_Pieces.begin(), m_Pieces.end(), [](const std::shared_ptr<CFrogItem>& piece)
                       { return piece->IsFound() && piece->IsInInventory(); });
}

void CFrogElement::AddPiece(const std::shared_ptr<CFrogItem>& piece)
{
    // Null and repeated pieces are ignored, so a piece that loads twice is still listed once.
    if (piece && std::find(m_Pieces.begin(), m_Pieces.end(), piece) == m_Pieces.end())
        m_Pieces.push_back(piece);
}

std::shared_ptr<CPanel> CFrogElement::GetCompletedImage() const
{
    return m_CompletedImage.lock();
}

void CFrogElement::ReturnToHomeParent()
{
    std::shared_ptr<CHierarchyObject> home = m_HomeParent.lock();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!home || !hierarchy || home.get() == GetParentPtr())
        return;
    hierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), home, false);
}

void CFrogElement::OnLoad()
{
    CWidget::OnLoad();
    // Taken at load, before a layout can move the element; ReturnToHomeParent depends on it.
    m_HomeParent = GetParent();
    if (IsInEditor())
        return;
    // Hides the picture only while a listed piece is outstanding; otherwise its loaded visibility
    // stays.
    std::shared_ptr<CPanel> completed = m_CompletedImage.lock();
    if (completed && !IsCompleted())
        completed->Hide();
}

void CFrogElement::Destroy()
{
    CWidget::Destroy();
    // Lets go of the strong pointers, which would otherwise keep the pieces alive as long as the
    // element.
    m_Pieces.clear();
}
} // namespace Tovra

#include "core/Source/Minigames/Core/CBaseMinigameElement.h"

#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
CBaseMinigameElement::CBaseMinigameElement(const std::shared_ptr<CMinigameObject>& piece) : m_Piece(piece)
{
}

std::shared_ptr<CWidget> CBaseMinigameElement::GetWidget() const
{
    return m_Piece.lock();
}

vec2 CBaseMinigameElement::GetPosition() const
{
    std::shared_ptr<CMinigameObject> piece = m_Piece.lock();
    return piece ? piece->GetPositionAbsolute() : vec2{};
}

void CBaseMinigameElement::SetPosition(const vec2& position)
{
    if (std::shared_ptr<CMinigameObject> piece = m_Piece.lock())
        piece->SetPositionAbsolute(position);
}

float CBaseMinigameElement::GetWidth() const
{
    std::shared_ptr<CMinigameObject> piece = m_Piece.lock();
    return piece ? piece->GetWidth() : 0.0f;
}

float CBaseMinigameElement::GetHeight() const
{
    std::shared_ptr<CMinigameObject> piece = m_Piece.lock();
    return piece ? piece->GetHeight() : 0.0f;
}

void CBaseMinigameElement::Enable()
{
    std::shared_ptr<CMinigameObject> piece = m_Piece.lock();
    if (!piece)
        return;
    piece->SetOverCursor(GetOverCursorType());
    piece->SetNoInput(false);
}

void CBaseMinigameElement::Disable()
{
    std::shared_ptr<CMinigameObject> piece = m_Piece.lock();
    if (!piece)
        return;
    piece->SetOverCursor(CMinigameObject::kNoCursor);
    piece->SetNoInput(true);
}

std::shared_ptr<CBaseMinigameElement> FindElementByWidget(const MinigameElementGrid& grid,
                                                          const std::shared_ptr<CWidget>& widget, int32_t& row,
                                                          int32_t& column)
{
    // An empty widget would find every element whose piece has gone.
    if (!widget)
        return nullptr;
    for (size_t r = 0; r < grid.size(); ++r)
    {
        for (size_t c = 0; c < grid[r].size(); ++c)
        {
            const std::shared_ptr<CBaseMinigameElement>& element = grid[r][c];
            if (element && element->GetWidget() == widget)
            {
                row = static_cast<int32_t>(r);
                column = static_cast<int32_t>(c);
                return element;
            }
        }
    }
    return nullptr;
}
} // namespace Tovra

#pragma once
// A picture cut into a grid of equal cells that, once content calls "StartAnimation", wipes away diagonally
// from the top-left corner over "Anim time" seconds, after which the widget hides itself. Content lays it
// over what it uncovers (a dusty window over the garden behind it); it takes no input and fires no events.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxObject2D;

class CDigitMask : public CWidget
{
    TV_RTTI_CLASS(CDigitMask, CWidget)

public:
    static constexpr int32_t kMinCount = 1;
    static constexpr int32_t kMaxCount = 20;

    // Starts the wipe over, from a whole grid; an "Anim time" of 0 starts nothing.
    void StartAnimation();
    // Lays the cells out for the grid, the size, the texture and the blend mode as they stand.
    void BuildCells();
    // Detaches every cell from the widget.
    void ClearCells();
    // Hides the cells the wipe's front has passed; at the end of the time the widget hides.
    void StepAnimation();
    void SetCellsVisible(bool visible);

    void SetGrid(uint32_t rows, uint32_t columns);
    void SetAnimTime(float seconds);
    void SetTextureName(const std::string& name);
    uint32_t GetRowsCount() const { return m_Rows; }
    uint32_t GetColumnsCount() const { return m_Columns; }
    float GetAnimTime() const { return m_AnimTime; }
    float GetRemainingTime() const { return m_Remaining; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetCells() const { return m_Cells; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;

private:
    // Counts from a file or an edit come into the grid's range, as signed numbers (a count past 2^31 was
    // a negative one); a time that is no number, or negative, wipes nothing.
    void Sanitize();
    void ShowCell(size_t index, bool visible);

    uint32_t m_BlendMode = 0;
    float m_AnimTime = 1.0f;
    float m_Remaining = 0.0f;
    uint32_t m_Rows = 10;
    uint32_t m_Columns = 10;
    std::string m_TextureName;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Cells;
    // What each cell's drawable was last told.
    std::vector<uint8_t> m_CellShown;
    float m_CellWidth = 0.0f;
    float m_CellHeight = 0.0f;
};
} // namespace Tovra

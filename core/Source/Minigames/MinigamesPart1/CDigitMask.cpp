/*
 * Covers the widget with a grid of drawables, each showing its own part of one texture, and wipes
 * them away diagonally starting at the first cell. BuildCells creates and lays out the cells;
 * StartAnimation only sets the time left, which Update counts down while StepAnimation hides the
 * cells the wipe has passed. m_Cells and m_CellShown run in parallel, row by row, and the second
 * records what each drawable was last told. Code that changes a drawable's visibility by another
 * way must bring that record up to date, or ShowCell will skip needed changes.
 */
#include "core/Source/Minigames/MinigamesPart1/CDigitMask.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDigitMask, 0)

namespace
{
SFieldHandle s_DigitMaskBlendField;
SFieldHandle s_DigitMaskTimeField;
SFieldHandle s_DigitMaskRowsField;
SFieldHandle s_DigitMaskColumnsField;
SFieldHandle s_DigitMaskTextureField;

// BuildCells divides by these counts, so it relies on the clamp even for fields not yet sanitized.
// A count above the signed range turns negative in the cast and lands on the minimum, not the
// maximum.
uint32_t ClampedCount(uint32_t count)
{
    return static_cast<uint32_t>(
        std::clamp(static_cast<int32_t>(count), CDigitMask::kMinCount, CDigitMask::kMaxCount));
}
} // namespace

bool CDigitMask::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDigitMask;
    s_DigitMaskBlendField.Set(type->AddField(CreateField("", "Alpha Blend Mode", &C::m_BlendMode)) |
                              FieldFlags(kFieldPickedFromList) |
                              FieldDescription("The texture will blend with the background using the selected method."));
    s_DigitMaskTimeField.Set(type->AddField(CreateField("", "Anim time", &C::m_AnimTime)));
    s_DigitMaskRowsField.Set(type->AddField(CreateField("", "Rows count", &C::m_Rows)));
    s_DigitMaskColumnsField.Set(type->AddField(CreateField("", "Columns count", &C::m_Columns)));
    s_DigitMaskTextureField.Set(type->AddField(CreateField("", "Texture Name", &C::m_TextureName)) |
                                FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter));
    type->AddFunction(CreateFunction("StartAnimation", &C::StartAnimation));
    return true;
}

void CDigitMask::Sanitize()
{
    m_Rows = ClampedCount(m_Rows);
    m_Columns = ClampedCount(m_Columns);
    // The negated comparison also catches a value that is no number. An infinite time would make
    // the progress in StepAnimation infinity divided by infinity; 0 simply means no wipe.
    if (!(m_AnimTime >= 0.0f) || !std::isfinite(m_AnimTime))
        m_AnimTime = 0.0f;
}

void CDigitMask::SetGrid(uint32_t rows, uint32_t columns)
{
    m_Rows = rows;
    m_Columns = columns;
    Sanitize();
    BuildCells();
}

// A wipe under way keeps its seconds left but is measured against the new time: with 1 second
// left, going from 2 to 4 seconds moves the progress from 0.5 to 0.75.
void CDigitMask::SetAnimTime(float seconds)
{
    m_AnimTime = seconds;
    Sanitize();
}

void CDigitMask::SetTextureName(const std::string& name)
{
    m_TextureName = name;
    BuildCells();
}

// ---- Cells -----------------------------------------------------------------------------------------------

void CDigitMask::ClearCells()
{
    for (const std::shared_ptr<IGfxObject2D>& cell : m_Cells)
        RemoveGfx(cell);
    m_Cells.clear();
    m_CellShown.clear();
}

// Safe to repeat: existing drawables are laid out again when there are enough of them. Going from
// 2 by 3 to 2 by 2 drops the last two and reuses four; going to 3 by 3 removes all six and makes
// nine.
void CDigitMask::BuildCells()
{
    const uint32_t rows = ClampedCount(m_Rows);
    const uint32_t columns = ClampedCount(m_Columns);
    const size_t count = static_cast<size_t>(rows) * columns;
    if (m_Cells.size() < count)
        ClearCells();
    // Cells past a smaller grid would stay drawn over the new one, at their old places.
    while (m_Cells.size() > count)
    {
        RemoveGfx(m_Cells.back());
        m_Cells.pop_back();
    }
    m_CellShown.resize(m_Cells.size());
    m_Cells.reserve(count);
    m_CellShown.reserve(count);
    const float cellWidth = GetWidth() / static_cast<float>(columns);
    const float cellHeight = GetHeight() / static_cast<float>(rows);
    m_CellWidth = cellWidth;
    m_CellHeight = cellHeight;
    // Every cell takes the widget's visibility, even in the middle of a wipe; the next
    // StepAnimation hides the passed cells again.
    const bool visible = IsVisible();
    for (uint32_t r = 0; r < rows; ++r)
    {
        for (uint32_t c = 0; c < columns; ++c)
        {
            const size_t index = static_cast<size_t>(r) * columns + c;
            // Cells are visited in index order, so a missing one is always the next to append and
            // push_back puts it exactly at index.
            if (index >= m_Cells.size())
            {
                std::shared_ptr<IGfxObject2D> added = AddImage2D();
                // Without a renderer nothing is drawn, and no cell is kept.
                if (!added)
                    return;
                m_Cells.push_back(added);
                m_CellShown.push_back(0);
            }
            IGfxObject2D& cell = *m_Cells[index];
            cell.SetBlendMode(static_cast<int32_t>(m_BlendMode));
            SetDrawableSize(cell, vec2{cellWidth, cellHeight});
            SetDrawableTexture(cell, m_TextureName);
            cell.SetVisible(visible);
            m_CellShown[index] = visible ? 1 : 0;
            // Left, top, right and bottom as fractions of the texture. With 2 rows and 4 columns,
            // the cell at row 1, column 2 gets 0.5, 0.5, 0.75 and 1.
            const float uv[4] = {static_cast<float>(c) / static_cast<float>(columns),
                                 static_cast<float>(r) / static_cast<float>(rows),
                                 static_cast<float>(c + 1) / static_cast<float>(columns),
                                 static_cast<float>(r + 1) / static_cast<float>(rows)};
            SetDrawableTextureRect(cell, uv);
            cell.SetTransform(MatrixSetTranslation(
                vec3{static_cast<float>(c) * cellWidth, static_cast<float>(r) * cellHeight, 0.0f}));
        }
    }
}

void CDigitMask::SetCellsVisible(bool visible)
{
    for (size_t index = 0; index < m_Cells.size(); ++index)
        ShowCell(index, visible);
}

// The index must lie within m_Cells; it is not checked here.
void CDigitMask::ShowCell(size_t index, bool visible)
{
    const uint8_t shown = visible ? 1 : 0;
    if (m_CellShown[index] == shown)
        return;
    m_CellShown[index] = shown;
    m_Cells[index]->SetVisible(visible);
}

// ---- The wipe --------------------------------------------------------------------------------------------

void CDigitMask::StartAnimation()
{
    // The first cells change at the next Update. Starting again during a wipe brings hidden cells
    // back, as the threshold falls to the beginning; a widget that is hidden stays hidden.
    m_Remaining = m_AnimTime;
}

void CDigitMask::StepAnimation()
{
    if (!(m_AnimTime > 0.0f))
        return;
    const float progress = (m_AnimTime - m_Remaining) / m_AnimTime;
    // A cell goes once its corner's x plus y is below the threshold. For 200 by 100 with cells of
    // 50 by 50, a quarter of the way gives 100 and hides the sums 0 and 50. The farthest corner's
    // sum is less than width plus height, so twice the larger side passes every cell by the end.
    const float threshold = 2.0f * std::max(GetWidth(), GetHeight()) * progress;
    // A hidden widget keeps its cells hidden: showing it again shows the wipe where it then stands.
    const bool shown = IsVisible();
    const uint32_t columns = ClampedCount(m_Columns);
    // Each frame of a wipe changes few cells: the drawables are told only of a change, and their sizes are
    // the build's.
    size_t index = 0;
    // Bounded by the cells that exist, not by the rows, because a build without a renderer keeps
    // none. The column count must not be 0, or index would never advance.
    for (uint32_t r = 0; index < m_Cells.size(); ++r)
    {
        const float y = static_cast<float>(r) * m_CellHeight;
        for (uint32_t c = 0; c < columns && index < m_Cells.size(); ++c, ++index)
            ShowCell(index, shown && static_cast<float>(c) * m_CellWidth + y >= threshold);
    }
    // The widget itself is hidden at the end, so showing it later brings back the whole mask.
    if (m_Remaining <= 0.0f)
        Hide();
}

// ---- Overrides -------------------------------------------------------------------------------------------

bool CDigitMask::IsAnimating(float& remaining)
{
    // A running wipe is reported ahead of any animation of the base, whose remaining time is then
    // not asked for.
    if (m_Remaining > 0.0f)
    {
        remaining = m_Remaining;
        return true;
    }
    return CWidget::IsAnimating(remaining);
}

void CDigitMask::FastForward()
{
    CWidget::FastForward();
    // Without a wipe running this must do nothing: StepAnimation with no time left would hide an
    // idle mask.
    if (m_Remaining > 0.0f)
    {
        m_Remaining = 0.0f;
        StepAnimation();
    }
}

void CDigitMask::Update(float frameTime)
{
    CWidget::Update(frameTime);
    // An idle mask has to leave here, since StepAnimation takes 0 seconds left as the end of a
    // wipe and hides the widget.
    if (!(m_Remaining > 0.0f))
        return;
    // A frame time that is no number ends the wipe rather than stopping it half way for ever.
    const float left = m_Remaining - frameTime;
    m_Remaining = left > 0.0f ? left : 0.0f;
    StepAnimation();
}

void CDigitMask::Destroy()
{
    ClearCells();
    CWidget::Destroy();
}

void CDigitMask::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // While loading, the build is left to OnLoad, which sanitizes the fields first.
    if (!loading)
        BuildCells();
}

void CDigitMask::OnLoad()
{
    CWidget::OnLoad();
    Sanitize();
    BuildCells();
}

void CDigitMask::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (s_DigitMaskRowsField.Is(field) || s_DigitMaskColumnsField.Is(field) || s_DigitMaskTimeField.Is(field))
    {
        Sanitize();
        // The time does not affect the layout, so only a changed grid is rebuilt.
        if (!s_DigitMaskTimeField.Is(field))
            BuildCells();
    }
    else if (s_DigitMaskTextureField.Is(field) || s_DigitMaskBlendField.Is(field) ||
             CHierarchyObject2D::s_WidthField.Is(field) || CHierarchyObject2D::s_HeightField.Is(field))
    {
        // The wipe uses the cell size stored by the last build, so a new width or height needs a
        // rebuild as well.
        BuildCells();
    }
}

void CDigitMask::OnVisibilityChange()
{
    // The 2-D object gives every drawable the widget's visibility.
    CWidget::OnVisibilityChange();
    // Brings the record in line with what the base has just set. Otherwise a wiped cell still
    // recorded as hidden would be skipped by ShowCell and stay drawn when the widget is shown
    // during a wipe.
    std::fill(m_CellShown.begin(), m_CellShown.end(), IsVisible() ? 1 : 0);
    if (!IsVisible())
        SetCellsVisible(false);
    else if (m_Remaining > 0.0f)
        StepAnimation();
    else
        SetCellsVisible(true);
}
} // namespace Tovra

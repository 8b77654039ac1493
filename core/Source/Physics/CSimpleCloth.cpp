/*
 * Keeps a lattice of rest positions for the widget's rectangle and redraws a swayed copy of it on
 * each visible update. CreateDrawable attaches the drawable, wraps it in a vertex image and calls
 * Rebuild, which lays the lattice out row by row and has the image build its grid. Update then
 * passes the hierarchy's clock to Animate, which sends the moved points back in the same order,
 * because the image finds them by index. If the build fails, the drawable is released and both
 * Rebuild and Animate do nothing until CreateDrawable runs again.
 */
#include "core/Source/Physics/CSimpleCloth.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Physics/CCloth2D.h"
#include "core/Source/Physics/CVertexImage.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSimpleCloth, 0)

namespace
{
constexpr float kSimpleClothPi = 3.1415927f;

// The sway of the column or row of that number: the phase step in degrees times the number, turned into
// radians over a double 180.
double Sway(float phase, float stepDegrees, uint32_t number)
{
    // At a step of 137 degrees, column 2 is 274 degrees, about 4.78 radians, ahead of the plain
    // phase.
    const double step = static_cast<double>(stepDegrees * static_cast<float>(number) * kSimpleClothPi) / 180.0;
    return std::sin(static_cast<double>(phase) + step);
}
} // namespace

void CSimpleCloth::ClampCounts()
{
    // The signed cast comes before the clamp, so a count entered as -1 and stored as 4294967295
    // becomes 1, not 8.
    m_Columns = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(m_Columns), 1, 8));
    m_Rows = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(m_Rows), 1, 8));
}

void CSimpleCloth::Rebuild()
{
    if (!m_VertexImage)
        return;
    ClothDrawables::Configure(m_VertexImage, m_TextureName, m_AlphaBlendMode, IsVisible());
    const float width = GetWidth();
    const float height = GetHeight();
    const float cellWidth = width / static_cast<float>(m_Columns);
    const float cellHeight = height / static_cast<float>(m_Rows);
    m_Lattice.clear();
    for (uint32_t i = 0; i <= m_Rows; ++i)
    {
        for (uint32_t j = 0; j <= m_Columns; ++j)
        {
            // The far border takes width and height exactly instead of a rounded product. The
            // vertex image compares borders by equality and adds the corner (width, height)
            // itself, so a border off by a rounding error would become an extra row or column.
            m_Lattice.push_back(vec2{j == m_Columns ? width : static_cast<float>(j) * cellWidth,
                                     i == m_Rows ? height : static_cast<float>(i) * cellHeight});
        }
    }
    if (m_VertexImage->GetDrawable() && !m_Lattice.empty())
    {
        m_VertexImage->Build(m_Lattice, width, height);
        if (m_VertexImage->Validate())
        {
            // Texture coordinates are taken from the rest positions and must be set before the
            // geometry is built, which copies them. Later updates move only the vertices, so the
            // texture stretches with the sway.
            m_VertexImage->ComputeTexCoords(width, height);
            m_VertexImage->BuildGeometry(true);
            return;
        }
    }
    ReleaseDrawable();
}

void CSimpleCloth::Animate(float t)
{
    if (!m_VertexImage)
        return;
    const float cellWidth = GetWidth() / static_cast<float>(m_Columns);
    const float cellHeight = GetHeight() / static_cast<float>(m_Rows);
    // Starting from the lattice each time makes the sway an offset from rest; it does not add up
    // over frames.
    m_Positions = m_Lattice;
    for (size_t n = 0; n < m_Positions.size(); ++n)
    {
        // Undoes the row-by-row order of Rebuild: with 3 columns a row has 4 points, so point 6 is
        // column 2 of row 1.
        const uint32_t column = static_cast<uint32_t>(n % (m_Columns + 1));
        const uint32_t row = static_cast<uint32_t>(n / (m_Columns + 1));
        // Amplitudes are fractions of a cell: 0.1 on cells 50 wide moves a column by up to 5.
        // Points of inner columns on the top and bottom borders slide along them, so the outline
        // stays. A single row has no inner rows and so no vertical sway.
        if (column > 0 && column < m_Columns)
            m_Positions[n].x += Sway(t * m_ColumnSpeed + m_ColumnStartPhase, m_ColumnPhaseShift, column) *
                                m_ColumnAmplitude * cellWidth;
        if (row > 0 && row < m_Rows)
            m_Positions[n].y +=
                Sway(t * m_RowSpeed + m_RowStartPhase, m_RowPhaseShift, row) * m_RowAmplitude * cellHeight;
    }
    m_VertexImage->UpdatePositions(m_Positions);
}

void CSimpleCloth::CreateDrawable()
{
    ReleaseDrawable();
    m_Drawable = ClothDrawables::Attach(*this);
    if (m_Drawable)
        m_VertexImage = std::make_shared<CVertexImage>(m_Drawable);
    Rebuild();
}

void CSimpleCloth::ReleaseDrawable()
{
    // The image shares ownership of the drawable, so it is let go before the drawable is detached.
    m_VertexImage.reset();
    ClothDrawables::Detach(*this, m_Drawable);
}

void CSimpleCloth::Update(float frameTime)
{
    CWidget::Update(frameTime);
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    const float t = hierarchy ? hierarchy->GetTotalUpdateTime() : 0.0f;
    if (hierarchy && hierarchy->GetCreationFlag1())
        return;
    // A hidden cloth skips only the vertex work. Since the time is absolute, it shows the current
    // pose at once when it becomes visible again.
    ClothDrawables::KeepPlaying(m_Drawable);
    if (IsVisible())
        Animate(t);
}

void CSimpleCloth::RefreshRenderState()
{
    ClothDrawables::Refresh(*this, m_VertexImage);
    CWidget::RefreshRenderState();
}

void CSimpleCloth::Destroy()
{
    ReleaseDrawable();
    CWidget::Destroy();
}

void CSimpleCloth::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // While loading, the drawable waits for OnLoad, which clamps the counts first.
    if (!loading)
        CreateDrawable();
}

void CSimpleCloth::OnLoad()
{
    CWidget::OnLoad();
    // Counts of 0 from a file would divide by zero, huge ones allocate without end.
    ClampCounts();
    CreateDrawable();
}

void CSimpleCloth::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    // Amplitudes, speeds and phases need no rebuild, as Animate reads them on each call.
    if (name == "Columns Count" || name == "Rows Count")
    {
        ClampCounts();
        Rebuild();
    }
    else if (name == "Texture Name" || name == "Width" || name == "Height" || name == "Alpha Blend Mode")
    {
        Rebuild();
    }
}

bool CSimpleCloth::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Alpha Blend Mode", &CSimpleCloth::m_AlphaBlendMode)) |
        FieldDescription("The texture will blend with the background using the selected method.") |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Texture Name", &CSimpleCloth::m_TextureName)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    // OnPropertyChange compares against these names, so a renamed field would no longer trigger
    // its rebuild.
    type->AddField(CreateField("", "Columns Count", &CSimpleCloth::m_Columns));
    type->AddField(CreateField("", "Rows Count", &CSimpleCloth::m_Rows));
    type->AddField(CreateField("", "Column Amplitude", &CSimpleCloth::m_ColumnAmplitude));
    type->AddField(CreateField("", "Column Speed", &CSimpleCloth::m_ColumnSpeed));
    type->AddField(CreateField("", "Column Phase shift", &CSimpleCloth::m_ColumnPhaseShift));
    type->AddField(CreateField("", "Column Start Phase", &CSimpleCloth::m_ColumnStartPhase));
    type->AddField(CreateField("", "Row Amplitude", &CSimpleCloth::m_RowAmplitude));
    type->AddField(CreateField("", "Row Speed", &CSimpleCloth::m_RowSpeed));
    type->AddField(CreateField("", "Row Phase shift", &CSimpleCloth::m_RowPhaseShift));
    type->AddField(CreateField("", "Row Start Phase", &CSimpleCloth::m_RowStartPhase));
    return true;
}
} // namespace Tovra

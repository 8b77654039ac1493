/*
 * Draws a frame from eight small images and a background, and keeps decorator targets pinned to
 * its corners. A texture name first becomes a drawable in UpdateImage, then LayoutPieces sizes and
 * places the drawables from the texture sizes and the frame's width, height and margin, and
 * finishes by placing the decorators. The image step has to come before the layout, which reads
 * texture sizes from the drawables. Creation, loading, property changes and the texture setters
 * end in that layout, while a changed transformation places only the decorators. A piece index
 * means the same piece in the names, texture members, registered fields, images and computed
 * places.
 */
#include "core/Source/Widgets/CFrame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFrameDecorator, 0)
TV_RTTI_IMPLEMENT(CFrame, 0)

namespace
{
constexpr const char* kFrameDecoratorsField = "Frame Decorators";
constexpr const char* kFrameTextureHelp = "Name of the image file to be used as a texture.";
constexpr const char* kFrameTextureFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image "
                                            "(*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
// Pieces are drawn as they are; the background blends like a panel.
constexpr int32_t kBackgroundBlendMode = 0;
constexpr int32_t kPieceBlendMode = 1;
// Edges overlap each corner by this much so that no seam shows between them.
constexpr float kEdgeOverlap = 2.0f;

// Where a piece goes, relative to the frame's corner, and how large it is drawn.
struct SFramePiecePlace
{
    float x;
    float y;
    float width;
    float height;
};

// The shift along one axis, rounded as the layout of the whole game rounds it: half up, then toward zero.
float DecoratorShift(float direction, float amount)
{
    // An amount of 10 gives trunc(10.5) = 10 with direction 1, but trunc(-9.5) = -9 with direction
    // -1, so the two sides differ by one for whole amounts.
    return std::trunc(direction * amount + 0.5f);
}
} // namespace

// ---- CFrameDecorator ---------------------------------------------------------------------------------------

void CFrameDecorator::PlaceTarget(CFrame& frame)
{
    const std::shared_ptr<CHierarchyObject2D> target = m_Target.lock();
    if (!target)
        return;
    const float width = frame.GetWidth();
    const float height = frame.GetHeight();
    // Anchor is the chosen corner measured from the frame's top left, and direction points from
    // that corner into the frame. For example, 0x122 with offset 10 on a frame 200 wide means top
    // right, horizontal, percent: the amount is 200 * 10 / 100 = 20, the shift trunc(-19.5) = -19,
    // and the anchor ends at x = 181.
    vec2 anchor{0.0f, 0.0f};
    vec2 direction{1.0f, 1.0f};
    // Any corner value other than 2, 3 or 4 falls through to the top left set above, including the
    // 1 of the default positioning.
    switch (m_Positioning & 0xF)
    {
    case kCornerTopRight:
        anchor = {width, 0.0f};
        direction = {-1.0f, 1.0f};
        break;
    case kCornerBottomLeft:
        anchor = {0.0f, height};
        direction = {1.0f, -1.0f};
        break;
    case kCornerBottomRight:
        anchor = {width, height};
        direction = {-1.0f, -1.0f};
        break;
    default:
        break;
    }
    const bool percent = (m_Positioning & kOffsetPercent) != 0;
    // The axis bits are compared as a whole value and not tested one by one, so 0x30, as in the
    // default 0x31, matches neither case and the offset is ignored.
    switch (m_Positioning & 0xF0)
    {
    case kAxisHorizontal:
        anchor.x += DecoratorShift(direction.x, percent ? width * m_Offset / 100.0f : m_Offset);
        break;
    case kAxisVertical:
        anchor.y += DecoratorShift(direction.y, percent ? height * m_Offset / 100.0f : m_Offset);
        break;
    default:
        break;
    }
    // Up to here the anchor counts from the frame's corner; taking off the pivot makes it count
    // from the pivot instead.
    const vec2& pivot = frame.GetPivot();
    target->SetPosition(vec2{anchor.x - pivot.x, anchor.y - pivot.y});
}

void CFrameDecorator::Refresh()
{
    // The search stops at the first frame found going up, so with nested frames the inner one
    // wins. Without a frame above nothing happens.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (const std::shared_ptr<CFrame> frame = DynamicCast<CFrame>(parent))
        {
            frame->ApplyDecorator(*this);
            return;
        }
    }
}

void CFrameDecorator::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    // During loading the placement is left to the frame, whose own OnLoad lays out and places its
    // decorators.
    if (!loading)
        Refresh();
}

void CFrameDecorator::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    Refresh();
}

bool CFrameDecorator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target object", &CFrameDecorator::m_Target));
    type->AddField(CreateField("", "Positioning", &CFrameDecorator::m_Positioning)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Offset", &CFrameDecorator::m_Offset));
    return true;
}

// ---- CFrame ------------------------------------------------------------------------------------------------

const char* const CFrame::kPieceNames[kPieceCount] = {
    "Top Edge",        "Bottom Edge",      "Left Edge",          "Right Edge",
    "Top Left Corner", "Top Right Corner", "Bottom Left Corner", "Bottom Right Corner",
};

// Must stay in the order of EPiece and kPieceNames, since one index selects from all three;
// swapping two entries here would store a texture under another piece's name.
const std::array<std::string CFrame::*, CFrame::kPieceCount> CFrame::kPieceMembers = {
    &CFrame::m_TopEdgeTexture,       &CFrame::m_BottomEdgeTexture,     &CFrame::m_LeftEdgeTexture,
    &CFrame::m_RightEdgeTexture,     &CFrame::m_TopLeftCornerTexture,  &CFrame::m_TopRightCornerTexture,
    &CFrame::m_BottomLeftCornerTexture, &CFrame::m_BottomRightCornerTexture,
};

// Filled by RegisterMembers and shared by all frames; OnPropertyChange uses these handles to turn
// a changed field back into its piece index.
std::array<SFieldHandle, CFrame::kPieceCount> CFrame::s_PieceFields;
SFieldHandle CFrame::s_DecoratorsField;

CFrame::~CFrame()
{
    ReleaseImages();
}

void CFrame::SetDefaultNoInput()
{
    if (GetTypeInfo()->GetName() == "CFrame")
        SetNoInput(true);
}

void CFrame::SetPieceTexture(int piece, const std::string& name)
{
    // An index out of range is ignored here, whereas GetPieceTexture indexes without a check and
    // relies on its caller.
    if (piece < 0 || piece >= kPieceCount)
        return;
    this->*kPieceMembers[piece] = name;
    UpdatePieceImage(piece);
    LayoutPieces();
}

void CFrame::SetBackgroundTexture(const std::string& name)
{
    m_BackgroundTexture = name;
    UpdateBackgroundImage();
    LayoutPieces();
}

void CFrame::UpdateImage(std::shared_ptr<IGfxObject2D>& image, const std::string& texture, int32_t blendMode,
                         bool sizeFromTexture)
{
    // An empty name means no drawable at all: an existing one is taken out with RemoveGfx before
    // the reference is dropped, and the layout then counts the piece as having no size.
    if (texture.empty())
    {
        if (image)
        {
            RemoveGfx(image);
            image.reset();
        }
        return;
    }
    if (!image)
        image = AddImage2D();
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!image || !gfx)
        return;
    SetDrawableTexture(*image, texture);
    image->SetBlendMode(blendMode);
    image->SetColor(GetColorAbsolute());
    vec2 size{0.0f, 0.0f};
    // Pieces start at their texture's size if it is known already. The background passes false, as
    // its size comes from the frame and the margin in LayoutPieces.
    if (sizeFromTexture && GetDrawableTextureSize(*image, size))
        SetDrawableSize(*image, size);
    image->SetVisible(IsVisible());
}

void CFrame::UpdatePieceImage(int piece)
{
    if (piece >= 0 && piece < kPieceCount)
        UpdateImage(m_PieceImages[piece], this->*kPieceMembers[piece], kPieceBlendMode, true);
}

void CFrame::UpdatePieceImages()
{
    for (int piece = 0; piece < kPieceCount; ++piece)
        UpdatePieceImage(piece);
}

void CFrame::UpdateBackgroundImage()
{
    UpdateImage(m_BackgroundImage, m_BackgroundTexture, kBackgroundBlendMode, false);
}

void CFrame::LayoutPieces()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    const float width = GetWidth();
    const float height = GetHeight();
    // A missing image, or one whose texture is not there yet, counts as a piece of no size.
    std::array<vec2, kPieceCount> sizes{};
    for (int piece = 0; piece < kPieceCount; ++piece)
    {
        vec2 size{0.0f, 0.0f};
        if (gfx && m_PieceImages[piece] && GetDrawableTextureSize(*m_PieceImages[piece], size))
            sizes[piece] = size;
    }
    // With a frame 200 wide and both top corners 16 wide, the top edge starts at 14 and is 200 -
    // 16 - 16 + 4 = 172 wide. It ends at 186, two units into the right corner, which starts at
    // 184.
    const vec2& topLeft = sizes[PIECE_TOP_LEFT_CORNER];
    const vec2& topRight = sizes[PIECE_TOP_RIGHT_CORNER];
    const vec2& bottomLeft = sizes[PIECE_BOTTOM_LEFT_CORNER];
    const vec2& bottomRight = sizes[PIECE_BOTTOM_RIGHT_CORNER];
    const float overlap = kEdgeOverlap;
    // Edges run between the corners and overlap them; their lengths may go negative on a frame smaller than
    // its corners, and are passed on as they are.
    const std::array<SFramePiecePlace, kPieceCount> places = {{
        {topLeft.x - overlap, 0.0f, width - topLeft.x - topRight.x + 2 * overlap, sizes[PIECE_TOP_EDGE].y},
        {bottomLeft.x - overlap, height - sizes[PIECE_BOTTOM_EDGE].y,
         width - bottomLeft.x - bottomRight.x + 2 * overlap, sizes[PIECE_BOTTOM_EDGE].y},
        {0.0f, topLeft.y - overlap, sizes[PIECE_LEFT_EDGE].x, height - topLeft.y - bottomLeft.y + 2 * overlap},
        {width - sizes[PIECE_RIGHT_EDGE].x, topRight.y - overlap, sizes[PIECE_RIGHT_EDGE].x,
         height - topRight.y - bottomRight.y + 2 * overlap},
        {0.0f, 0.0f, topLeft.x, topLeft.y},
        {width - topRight.x, 0.0f, topRight.x, topRight.y},
        {0.0f, height - bottomLeft.y, bottomLeft.x, bottomLeft.y},
        {width - bottomRight.x, height - bottomRight.y, bottomRight.x, bottomRight.y},
    }};
    // Sizes are set again on every layout because the edges stretch with the frame; the corners
    // simply get their texture size back.
    for (int piece = 0; piece < kPieceCount; ++piece)
    {
        const std::shared_ptr<IGfxObject2D>& image = m_PieceImages[piece];
        if (!image)
            continue;
        const SFramePiecePlace& place = places[piece];
        image->SetTransform(MatrixSetTranslation(vec3{place.x, place.y, 0.0f}));
        if (gfx)
            SetDrawableSize(*image, vec2{place.width, place.height});
    }
    // Unlike the edges, the background is clamped at zero: a margin of 10 on a width of 200 leaves
    // 180, and a margin of 120 leaves 0 instead of -40.
    if (m_BackgroundImage)
    {
        m_BackgroundImage->SetTransform(MatrixSetTranslation(vec3{m_Margin.x, m_Margin.y, 0.0f}));
        if (gfx)
            SetDrawableSize(*m_BackgroundImage, vec2{std::max(0.0f, width - 2.0f * m_Margin.x),
                                                     std::max(0.0f, height - 2.0f * m_Margin.y)});
    }
    UpdateDecorators();
}

void CFrame::UpdateDecorators()
{
    const uint32_t stamp = GetChildListStamp();
    if (stamp != m_DecoratorsStamp)
    {
        const std::shared_ptr<CClassField> field = s_DecoratorsField.m_Field.lock();
        // Leaves the stored stamp as it was, so the next call tries to collect again.
        if (!field)
            return;
        m_Decorators.clear();
        const std::shared_ptr<CHierarchyObjectCollection> decorators = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : decorators->GetObjects())
        {
            if (const std::shared_ptr<CFrameDecorator> decorator = DynamicCast<CFrameDecorator>(object))
                m_Decorators.push_back(decorator);
        }
        m_DecoratorsStamp = stamp;
    }
    // Placement runs on every call, even when the list was kept, because the frame's size or pivot
    // may have changed. The entries are weak, so a decorator that no longer exists is skipped.
    for (const std::weak_ptr<CFrameDecorator>& entry : m_Decorators)
    {
        if (const std::shared_ptr<CFrameDecorator> decorator = entry.lock())
            decorator->PlaceTarget(*this);
    }
}

void CFrame::ApplyDecorator(CFrameDecorator& decorator)
{
    decorator.PlaceTarget(*this);
}

// Adds the margin on both sides, which makes the background exactly as large as the content: 300
// by 100 with a margin of 20 and 10 gives a frame of 340 by 120. The position is read before the
// resize and written back after it, so the frame ends where it began whatever the size setters do
// to it.
void CFrame::FitToSize(const vec2& size)
{
    const vec2 position = GetPosition();
    SetWidth(std::max(0.0f, size.x + 2.0f * m_Margin.x));
    SetHeight(std::max(0.0f, size.y + 2.0f * m_Margin.y));
    SetPosition(position);
}

// Only the object's width and height are used; it is not moved. Returns false, leaving the frame
// unchanged, only when there is no object.
bool CFrame::FitToObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (!object)
        return false;
    FitToSize(vec2{object->GetWidth(), object->GetHeight()});
    return true;
}

void CFrame::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // A loading frame builds its images in OnLoad instead.
    if (loading)
        return;
    UpdatePieceImages();
    UpdateBackgroundImage();
    LayoutPieces();
}

void CFrame::OnLoad()
{
    CWidget::OnLoad();
    UpdatePieceImages();
    UpdateBackgroundImage();
    LayoutPieces();
}

void CFrame::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject2D::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    // These change only the geometry, so the images keep their textures and just the layout is
    // redone. The names compared here and below must match the registered ones exactly.
    if (name == "Width" || name == "Height" || name == "Margin")
    {
        LayoutPieces();
        return;
    }
    if (name == "Background Texture")
    {
        UpdateBackgroundImage();
        LayoutPieces();
        return;
    }
    for (int piece = 0; piece < kPieceCount; ++piece)
    {
        if (s_PieceFields[piece].Is(field))
        {
            UpdatePieceImage(piece);
            LayoutPieces();
            return;
        }
    }
}

void CFrame::UpdateGfx(bool unused)
{
    CWidget::UpdateGfx(unused);
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (!renderer)
        return;
    // The background first, then the pieces in their order, whatever order they were made in.
    if (m_BackgroundImage)
        m_BackgroundImage->SetRenderOrder(renderer->NextRenderOrder());
    // Edges come before corners in EPiece, so the corners get the later orders and lie over the
    // strips where the edges overlap them.
    for (const std::shared_ptr<IGfxObject2D>& image : m_PieceImages)
    {
        if (image)
            image->SetRenderOrder(renderer->NextRenderOrder());
    }
}

void CFrame::ReleaseImages()
{
    m_BackgroundImage.reset();
    for (std::shared_ptr<IGfxObject2D>& image : m_PieceImages)
        image.reset();
}

void CFrame::Destroy()
{
    CWidget::Destroy();
    ReleaseImages();
    m_Decorators.clear();
    // Goes together with clearing the list: a stamp left at its old value could make
    // UpdateDecorators take the empty list for a current one.
    m_DecoratorsStamp = 0;
}

bool CFrame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Graphics", "Margin", &CFrame::m_Margin));
    for (int piece = 0; piece < kPieceCount; ++piece)
    {
        s_PieceFields[piece].Set(
            type->AddField(CreateField("Graphics", std::string(kPieceNames[piece]) + " Texture",
                                       kPieceMembers[piece])) |
            FieldFlags(kFieldFileName) | FieldFileFilter(kFrameTextureFilter) | FieldDescription(kFrameTextureHelp));
    }
    type->AddField(CreateField("Graphics", "Background Texture", &CFrame::m_BackgroundTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kFrameTextureFilter) | FieldDescription(kFrameTextureHelp);
    // This field is created without a member pointer. Its objects are gathered through
    // CollectListFieldObjects, which needs this handle, so no decorators are collected before
    // registration.
    s_DecoratorsField.Set(type->AddField(SetFieldFlags(CreateField("Graphics", kFrameDecoratorsField), kFieldCustom)) |
                          FieldDropDownFactory(&FrameDecoratorClassDropDown));
    return true;
}
} // namespace Tovra

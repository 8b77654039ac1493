/*
 * Redraws source panels inside a window's rectangle and cuts off what lies outside it. ApplySource
 * copies a source's look to an image created by the window, and ClipImage then fits position, size
 * and texture area to the overlap on each Update. Update doesn't copy the look again, so a changed
 * colour or texture of a source needs a new setup to show. CClipWindow has two fixed panels with
 * one image each; CClipWindow2 pairs a vector of panels with a vector of images by index and
 * shares the same two functions.
 */
#include "core/Source/GameObjects/Effects/CClipWindow.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CClipWindow, 0)
TV_RTTI_IMPLEMENT(CClipWindow2, 0)

namespace
{
// Visible with every ancestor.
bool ClipWindowShown(const CHierarchyObject& window)
{
    for (const CHierarchyObject* walk = &window; walk != nullptr; walk = walk->GetParentPtr())
    {
        if (!walk->IsVisible())
            return false;
    }
    return true;
}

matrix4 ClipTranslation(const vec2& corner)
{
    // Elements 12 and 13 hold the x and y offset, so the image starts at the corner of the
    // overlap, given in the window's own coordinates.
    matrix4 transform = matrix4::Identity();
    transform[12] = corner.x;
    transform[13] = corner.y;
    return transform;
}
} // namespace

// ---- Shared clipping ------------------------------------------------------------------------------------

void CClipWindow::ApplySource(CPanel& window, IGfxImage2D& image, const std::shared_ptr<CPanel>& source)
{
    if (!source)
    {
        image.SetVisible(false);
        return;
    }
    image.SetBlendMode(source->GetBlendMode());
    image.SetColor(source->GetColorAbsolute());
    // The full window size and the whole texture are only starting values; the next ClipImage
    // narrows them to the overlap.
    image.SetSize(window.GetWidth(), window.GetHeight());
    image.SetTexture(source->GetTextureName());
    image.SetTextureRect(rect{0.0f, 0.0f, 1.0f, 1.0f});
    image.SetVisible(window.IsVisible());
    image.SetFrame(0);
}

void CClipWindow::ClipImage(CPanel& window, IGfxImage2D* image, CPanel* source)
{
    if (image == nullptr)
        return;
    if (source == nullptr)
    {
        image->SetVisible(false);
        return;
    }
    // A source turned against the window is not clipped: the image keeps what it showed last.
    if (source->GetRotationAbsolute() != window.GetRotationAbsolute())
        return;
    // Visibility is set anew on each call, since an earlier call may have hidden the image for
    // lack of overlap. The test below can still hide it.
    image->SetVisible(ClipWindowShown(window));
    // With equal rotations the source's edges run parallel to the window's axes, so three corners
    // are enough to describe it as a rectangle in window coordinates.
    const std::array<vec2, 4> quad = source->GetWorldQuad();
    const vec2 topLeft = window.WorldToLocal(quad[0], true);
    const vec2 topRight = window.WorldToLocal(quad[1], true);
    const vec2 bottomRight = window.WorldToLocal(quad[3], true);
    // Example: in a 100 x 100 window, an unscaled 80 x 80 source has its top left corner at (60,
    // -20). Left is 60, top 0, right min(100, 140) = 100 and bottom min(100, 60) = 60, an overlap
    // of 40 x 60.
    const float left = std::max(0.0f, topLeft.x);
    const float top = std::max(0.0f, topLeft.y);
    const float right = std::min(window.GetWidth(), topRight.x);
    const float bottom = std::min(window.GetHeight(), bottomRight.y);
    // A source wholly outside gives a negative difference, such as 100 - 120; raising it to 0 lets
    // the test below catch that case too.
    const float width = std::max(0.0f, right - left);
    const float height = std::max(0.0f, bottom - top);
    if (width == 0.0f || height == 0.0f)
    {
        image->SetVisible(false);
        return;
    }
    image->SetTransform(ClipTranslation(vec2{left, top}));
    image->SetSize(width, height);
    // The overlap's corners go through world space into the source's coordinates, which takes a
    // different scale of window and source into account.
    const vec2 a = source->WorldToLocal(window.LocalToWorld(vec2{left, top}, true), true);
    const vec2 b = source->WorldToLocal(window.LocalToWorld(vec2{right, bottom}, true), true);
    // An unsized source has no texture area to map onto.
    const float sourceWidth = source->GetWidth();
    const float sourceHeight = source->GetHeight();
    if (sourceWidth == 0.0f || sourceHeight == 0.0f)
        return;
    // Dividing by the source's size gives texture fractions. In the example above the corners are
    // (0, 20) and (40, 80) in the source, so the rectangle is 0, 0.25, 0.5, 1.
    image->SetTextureRect(rect{std::min(a.x, b.x) / sourceWidth, std::min(a.y, b.y) / sourceHeight,
                               std::max(a.x, b.x) / sourceWidth, std::max(a.y, b.y) / sourceHeight});
}

// ---- CClipWindow ----------------------------------------------------------------------------------------

bool CClipWindow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Panel 1", &CClipWindow::m_Panel1));
    type->AddField(CreateField("", "Panel 2", &CClipWindow::m_Panel2));
    return true;
}

void CClipWindow::SetPanels(const std::shared_ptr<CPanel>& first, const std::shared_ptr<CPanel>& second)
{
    m_Panel1 = reference_ptr<CPanel>(first);
    m_Panel2 = reference_ptr<CPanel>(second);
    SetupClipImage(m_Image1, first);
    SetupClipImage(m_Image2, second);
}

void CClipWindow::SetupClipImage(std::shared_ptr<IGfxImage2D>& image, const std::shared_ptr<CPanel>& source)
{
    // The image is passed by reference, so one created here stays in the member and is reused by
    // later setups. If creation fails it stays null, which ClipImage accepts.
    if (!image)
    {
        image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
        if (!image)
            return;
    }
    ApplySource(*this, *image, source);
}

void CClipWindow::ResizeImages()
{
    for (const std::shared_ptr<IGfxImage2D>& image : {m_Image1, m_Image2})
    {
        // The size can be set before the images exist, so each one is checked.
        if (image)
            image->SetSize(GetWidth(), GetHeight());
    }
}

void CClipWindow::OnLoad()
{
    CPanel::OnLoad();
    SetupClipImage(m_Image1, m_Panel1.lock());
    SetupClipImage(m_Image2, m_Panel2.lock());
}

void CClipWindow::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Panel 1")
    {
        // An emptied panel field is not handled here: the next Update passes a null source to
        // ClipImage, which hides the image.
        if (std::shared_ptr<CPanel> panel = m_Panel1.lock())
            SetupClipImage(m_Image1, panel);
    }
    else if (name == "Panel 2")
    {
        if (std::shared_ptr<CPanel> panel = m_Panel2.lock())
            SetupClipImage(m_Image2, panel);
    }
    else if (name == "Width" || name == "Height" || name == "m_Width" || name == "m_Height")
    {
        ResizeImages();
    }
}

void CClipWindow::SetWidth(float width)
{
    CPanel::SetWidth(width);
    ResizeImages();
}

void CClipWindow::SetHeight(float height)
{
    CPanel::SetHeight(height);
    ResizeImages();
}

void CClipWindow::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    // Hides or shows the image at once; the next Update decides again, with the ancestors and the
    // overlap taken into account.
    if (m_Image1)
        m_Image1->SetVisible(m_Panel1.lock() && IsVisible());
    if (m_Image2)
        m_Image2->SetVisible(m_Panel2.lock() && IsVisible());
}

void CClipWindow::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // The temporary shared pointer from lock() lives until the call returns, so the raw pointer is
    // valid inside ClipImage but must not be stored there.
    ClipImage(*this, m_Image1.get(), m_Panel1.lock().get());
    ClipImage(*this, m_Image2.get(), m_Panel2.lock().get());
}

// ---- CClipWindow2 ---------------------------------------------------------------------------------------

bool CClipWindow2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Panels", &CClipWindow2::m_Panels)) |
        FieldDescription("Vector of panels that will be redrawn in this clip window");
    return true;
}

void CClipWindow2::AddPanel(const std::shared_ptr<CPanel>& panel)
{
    m_Panels.emplace_back(panel);
    // This sets up the images of all panels again, not just the new one, so each covers the full
    // window until the next Update clips it.
    RebuildClipImages();
}

void CClipWindow2::OnCreate(bool loading)
{
    // The panel's own texture loading on creation is not wanted: the window draws only its sources.
    CWidget::OnCreate(loading);
    // Both vectors are cleared together, because an image belongs to the panel with the same
    // index.
    m_Panels.clear();
    m_Images.clear();
}

void CClipWindow2::OnLoad()
{
    CPanel::OnLoad();
    RebuildClipImages();
}

void CClipWindow2::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Panels" || name == "Width" || name == "Height" || name == "m_Width" || name == "m_Height")
        RebuildClipImages();
}

void CClipWindow2::RebuildClipImages()
{
    // Existing images are reused and only the shortfall is created: 2 images and 5 panels lead to
    // 3 new ones.
    while (m_Images.size() < m_Panels.size())
    {
        std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
        // Leaving here also skips the loop below, which indexes m_Images by the panel count and
        // would run past its end.
        if (!image)
            return;
        m_Images.push_back(image);
    }
    for (size_t i = 0; i < m_Panels.size(); ++i)
        SetupClipImage(m_Images[i], m_Panels[i].lock());
}

void CClipWindow2::SetupClipImage(const std::shared_ptr<IGfxImage2D>& image,
                                  const std::shared_ptr<CPanel>& source)
{
    if (image)
        CClipWindow::ApplySource(*this, *image, source);
}

void CClipWindow2::UpdateClipImage(IGfxImage2D* image, CPanel* source)
{
    CClipWindow::ClipImage(*this, image, source);
}

void CClipWindow2::SetWidth(float width)
{
    CPanel::SetWidth(width);
    // No null check is needed, as RebuildClipImages adds only images that were really created.
    for (const std::shared_ptr<IGfxImage2D>& image : m_Images)
        image->SetSize(GetWidth(), GetHeight());
}

void CClipWindow2::SetHeight(float height)
{
    CPanel::SetHeight(height);
    for (const std::shared_ptr<IGfxImage2D>& image : m_Images)
        image->SetSize(GetWidth(), GetHeight());
}

void CClipWindow2::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    const size_t count = std::min(m_Panels.size(), m_Images.size());
    for (size_t i = 0; i < count; ++i)
        m_Images[i]->SetVisible(m_Panels[i].lock() && IsVisible());
}

void CClipWindow2::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // There can be fewer images than panels when creating one failed, so the shorter vector sets
    // the limit.
    const size_t count = std::min(m_Panels.size(), m_Images.size());
    for (size_t i = 0; i < count; ++i)
        UpdateClipImage(m_Images[i].get(), m_Panels[i].lock().get());
}
} // namespace Tovra

#pragma once
// Clip windows redraw other panels only inside their own rectangle: for each source panel one image carries
// the source's texture, colour and blend mode, and every frame it is cropped to the part of the source that
// lies inside the window, with texture coordinates that keep the visible part exactly where the source is.
// CClipWindow has two sources, "Panel 1" and "Panel 2"; CClipWindow2 any number, "Panels".

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class IGfxImage2D;

class CClipWindow : public CPanel
{
    TV_RTTI_CLASS(CClipWindow, CPanel)

public:
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void SetHeight(float height) override;
    void SetWidth(float width) override;
    virtual void SetupClipImage(std::shared_ptr<IGfxImage2D>& image, const std::shared_ptr<CPanel>& source);

    void SetPanels(const std::shared_ptr<CPanel>& first, const std::shared_ptr<CPanel>& second);
    std::shared_ptr<IGfxImage2D> GetClipImage(int index) const { return index == 0 ? m_Image1 : m_Image2; }

    // Crops the image to the part of the source inside the clip window (shared by both classes).
    static void ClipImage(CPanel& window, IGfxImage2D* image, CPanel* source);
    static void ApplySource(CPanel& window, IGfxImage2D& image, const std::shared_ptr<CPanel>& source);

private:
    void ResizeImages();

    reference_ptr<CPanel> m_Panel1;
    reference_ptr<CPanel> m_Panel2;
    std::shared_ptr<IGfxImage2D> m_Image1;
    std::shared_ptr<IGfxImage2D> m_Image2;
};

class CClipWindow2 : public CPanel
{
    TV_RTTI_CLASS(CClipWindow2, CPanel)

public:
    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void SetHeight(float height) override;
    void SetWidth(float width) override;
    virtual void SetupClipImage(const std::shared_ptr<IGfxImage2D>& image,
                                const std::shared_ptr<CPanel>& source);
    virtual void RebuildClipImages();
    virtual void UpdateClipImage(IGfxImage2D* image, CPanel* source);

    void AddPanel(const std::shared_ptr<CPanel>& panel);
    size_t GetClipImageCount() const { return m_Images.size(); }
    std::shared_ptr<IGfxImage2D> GetClipImage(size_t index) const
    {
        return index < m_Images.size() ? m_Images[index] : nullptr;
    }

private:
    std::vector<reference_ptr<CPanel>> m_Panels;
    std::vector<std::shared_ptr<IGfxImage2D>> m_Images;
};
} // namespace Tovra

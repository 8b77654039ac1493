#pragma once
// A resizable nine-piece frame: four edges and four corners laid around the widget's rectangle and a
// background inset by a margin. Corners keep their texture's size and edges stretch between them, so one set
// of small images frames a notice, a dialog or a zoom of any size. Decorators listed under the frame pin
// other objects (ornaments, buttons, labels) to its corners and follow it when it is resized.

#include <array>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CFrame;

class CFrameDecorator : public CHierarchyObject
{
    TV_RTTI_CLASS(CFrameDecorator, CHierarchyObject)

public:
    // "Positioning": the corner in bits 0-3, the offset's axis in bits 4-7, a percentage in bit 8.
    static constexpr int32_t kCornerTopRight = 2;
    static constexpr int32_t kCornerBottomLeft = 3;
    static constexpr int32_t kCornerBottomRight = 4;
    static constexpr int32_t kAxisVertical = 0x10;
    static constexpr int32_t kAxisHorizontal = 0x20;
    static constexpr int32_t kOffsetPercent = 0x100;

    // Moves the target onto the frame's corner, shifted inwards along the chosen axis; nothing without a
    // target.
    void PlaceTarget(CFrame& frame);
    // Has the nearest frame above re-apply this decorator.
    void Refresh();

    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;

    reference_ptr<CHierarchyObject2D> m_Target;
    // Top left, no offset.
    int32_t m_Positioning = 0x31;
    float m_Offset = 0.0f;
};

class CFrame : public CWidget
{
    TV_RTTI_CLASS(CFrame, CWidget)

public:
    static constexpr int kPieceCount = 8;
    enum EPiece : int
    {
        PIECE_TOP_EDGE,
        PIECE_BOTTOM_EDGE,
        PIECE_LEFT_EDGE,
        PIECE_RIGHT_EDGE,
        PIECE_TOP_LEFT_CORNER,
        PIECE_TOP_RIGHT_CORNER,
        PIECE_BOTTOM_LEFT_CORNER,
        PIECE_BOTTOM_RIGHT_CORNER,
    };
    static const char* const kPieceNames[kPieceCount];

    ~CFrame() override;

    void SetPieceTexture(int piece, const std::string& name);
    const std::string& GetPieceTexture(int piece) const { return this->*kPieceMembers[piece]; }
    void SetBackgroundTexture(const std::string& name);
    const vec2& GetMargin() const { return m_Margin; }
    const std::shared_ptr<IGfxObject2D>& GetPieceImage(int piece) const { return m_PieceImages[piece]; }
    const std::shared_ptr<IGfxObject2D>& GetBackgroundImage() const { return m_BackgroundImage; }

    // A frame is decoration and takes no input; a class derived from it keeps its own choice.
    virtual void SetDefaultNoInput();
    void UpdatePieceImage(int piece);
    void UpdatePieceImages();
    void UpdateBackgroundImage();
    void LayoutPieces();
    void UpdateDecorators();
    void ApplyDecorator(CFrameDecorator& decorator);
    // Grows or shrinks the frame around content of that size, keeping its place.
    void FitToSize(const vec2& size);
    bool FitToObject(const std::shared_ptr<CHierarchyObject2D>& object);

    void OnCreate(bool loading) override;
    void OnLoad() override;
    // Textures are read when the resources load: only then are the pieces' sizes known.
    void OnLoadResources() override { LayoutPieces(); }
    void OnPropertyChange(const CClassField* field) override;
    void OnTransformationChanged() override { UpdateDecorators(); }
    void UpdateGfx(bool unused = false) override;
    void Destroy() override;

private:
    // Creates, updates or drops one drawable for a texture name; sized from the texture when asked.
    void UpdateImage(std::shared_ptr<IGfxObject2D>& image, const std::string& texture, int32_t blendMode,
                     bool sizeFromTexture);
    void ReleaseImages();

    static const std::array<std::string CFrame::*, kPieceCount> kPieceMembers;
    static std::array<SFieldHandle, kPieceCount> s_PieceFields;
    static SFieldHandle s_DecoratorsField;

    std::string m_BackgroundTexture;
    std::string m_TopEdgeTexture;
    std::string m_BottomEdgeTexture;
    std::string m_LeftEdgeTexture;
    std::string m_RightEdgeTexture;
    std::string m_TopLeftCornerTexture;
    std::string m_TopRightCornerTexture;
    std::string m_BottomLeftCornerTexture;
    std::string m_BottomRightCornerTexture;
    vec2 m_Margin{0.0f, 0.0f};
    std::shared_ptr<IGfxObject2D> m_BackgroundImage;
    std::array<std::shared_ptr<IGfxObject2D>, kPieceCount> m_PieceImages;
    // The "Frame Decorators" list as last collected, kept while no child list changes: a moving frame
    // places its decorators on every change of its transformation.
    std::vector<std::weak_ptr<CFrameDecorator>> m_Decorators;
    uint32_t m_DecoratorsStamp = 0;
};
} // namespace Tovra

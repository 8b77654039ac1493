#pragma once
// A cipher: one root over any number of fields the player steps until each shows its right symbol. The root
// finds its fields when it loads, hears each one's "OnSolved" and fires its own "OnSolve" actions once all
// are solved; it can solve them all at once and offers a click hint while unsolved.
//
// CCipherSlideField is a column of symbols stepped up or down a symbol at a time by a click below or above
// the middle of its current symbol; CCipherRotateField a drum showing one symbol, turned by a click or a
// vertical flick. The smoothly scrolling strip, CCipherSlideField2, has a file of its own.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CCipherRotateField;
class CCipherSlideField;
class CCipherSlideField2;
class IGfxObject2D;

class CCipherSlideRoot : public CGameObject
{
    TV_RTTI_CLASS(CCipherSlideRoot, CGameObject)

public:
    bool IsSolved() const;
    // Fires "OnSolve" when every field is solved; each field's "OnSolved" runs it.
    void CiphersHasBeenSolved();
    // Every field's own solve, the slide fields first, then the drums, then the strips.
    virtual void Solve();
    void SetCanShowHint() { m_CanShowHint = true; }
    void SetHintText(const std::string& text) { m_HintText = text; }
    size_t GetFieldCount() const
    {
        return m_SlideFields.size() + m_RotateFields.size() + m_SlideFields2.size();
    }

    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void OnLoad() override;
    bool HasDirectUseHint() const override { return m_CanShowHint && !IsSolved(); }
    const std::string& GetGPActionHint() const override { return m_HintText; }
    void SimulateClick(const std::shared_ptr<CWidget>& item) override;

private:
    std::string m_HintText;
    bool m_CanShowHint = false;
    std::vector<std::weak_ptr<CCipherSlideField>> m_SlideFields;
    std::vector<std::weak_ptr<CCipherRotateField>> m_RotateFields;
    std::vector<std::weak_ptr<CCipherSlideField2>> m_SlideFields2;
};

class CCipherSlideField : public CGameObject
{
    TV_RTTI_CLASS(CCipherSlideField, CGameObject)

public:
    static constexpr int32_t kMostSymbols = 12;
    static constexpr int32_t kSlots = 4;
    enum EState : int32_t
    {
        kIdle = 0,
        kMovingDown = 1,
        kMovingUp = 2,
    };

    // A move of that many steps; nothing while one runs.
    void SlideUp(int32_t steps);
    void SlideDown(int32_t steps);
    void SlideOneUp() { SlideUp(1); }
    void SlideOneDown() { SlideDown(1); }
    virtual void Solve();
    // The current symbol is a right one.
    bool IsSolved() const;

    int32_t GetCurrent() const { return m_Current; }
    int32_t GetTarget() const { return m_Target; }
    int32_t GetSymbolCount() const { return m_SymbolCount; }
    EState GetState() const { return static_cast<EState>(m_State); }
    const std::shared_ptr<IGfxObject2D>& GetSlotImage(int32_t slot) const { return m_Images[slot]; }
    void SetSymbolTexture(int32_t symbol, const std::string& name) { m_Textures[symbol] = name; }
    // The y below which a click moves the symbols up, in the scene, at the field's rest place.
    float GetSplitLine();

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    int32_t Wrap(int32_t symbol) const;
    bool IsCorrect(int32_t symbol) const { return symbol == m_SolutionPosition || symbol == m_SolutionPosition2; }
    void RefreshImages();
    void ShowOuterSlots(bool firstShown);
    void Sanitize();
    void FinishStepEvents(bool up);
    void ShowSideCursor(const vec2& position, bool onlyOnChange);

    std::shared_ptr<IGfxObject2D> m_Images[kSlots];
    std::string m_Textures[kMostSymbols];
    int32_t m_InitialPosition = 0;
    int32_t m_SolutionPosition = 0;
    int32_t m_SolutionPosition2 = -1;
    int32_t m_SymbolCount = 10;
    int32_t m_Current = 0;
    int32_t m_Target = 0;
    bool m_LoadedFromSave = false;
    float m_SwitchTime = 1.0f;
    float m_StepTime = 0.0f;
    vec2 m_StartPosition{0.0f, 0.0f};
    vec2 m_EndPosition{0.0f, 0.0f};
    int32_t m_State = kIdle;
    int32_t m_CursorDown = 0;
    int32_t m_CursorUp = 0;
    int32_t m_CursorSide = 0;
    float m_StepDuration = 1.0f;
};

class CCipherRotateField : public CWidget
{
    TV_RTTI_CLASS(CCipherRotateField, CWidget)

public:
    static constexpr int32_t kMostSymbols = 5;
    // A vertical flick faster than this turns the drum.
    static constexpr float kFlickSpeed = 150.0f;

    virtual void Solve();
    virtual bool IsSolved() const { return m_Current == m_SolutionPosition && m_Direction == 0; }
    virtual void TurnForward();
    virtual void TurnBackward();

    int32_t GetCurrent() const { return m_Current; }
    int32_t GetTarget() const { return m_Target; }
    int32_t GetSymbolCount() const { return m_SymbolCount; }
    int32_t GetDirection() const { return m_Direction; }
    const std::shared_ptr<IGfxObject2D>& GetFirstImage() const { return m_First; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void FirstTouch(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    int32_t Wrap(int32_t symbol) const;
    void SetupImage(std::shared_ptr<IGfxObject2D>& image, int32_t symbol, bool second);
    void RefreshImages();
    void ShowCurrent();
    void Sanitize();
    color ImageColor();

    int32_t m_BlendMode = 0;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<IGfxObject2D> m_First;
    std::shared_ptr<IGfxObject2D> m_Second;
    std::string m_Textures[kMostSymbols];
    int32_t m_InitialPosition = 0;
    int32_t m_SolutionPosition = 0;
    int32_t m_SymbolCount = 4;
    int32_t m_Current = 0;
    int32_t m_Target = 0;
    bool m_LoadedFromSave = false;
    float m_SwitchTime = 1.0f;
    float m_TurnTime = 0.0f;
    int32_t m_Direction = 0;
    int32_t m_Cursor = 0;
    std::string m_SwitchSound;
};
} // namespace Tovra

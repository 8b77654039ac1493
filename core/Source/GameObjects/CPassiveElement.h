#pragma once
// The game object the player can only look at: a painting, a note on the wall. A click runs "OnCloseUp"
// (a comment or a close-up), plays "Close_up" and marks it used; items used on it only hide the comments.
// While hovered it may show its cursor ("Close up cursor"), a context text beside the cursor, and glow as
// the highlight settings' "PasiveElement" group says. It never glimmers for the hint system.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CActiveElement.h"

namespace Tovra
{
class CItem;

class CPassiveElement : public CGameObject
{
    TV_RTTI_CLASS(CPassiveElement, CGameObject)

public:
    static constexpr uint32_t kCloseUpCursorBit = 0x8000000;
    static constexpr int32_t kCommentCursor = 34;
    static constexpr int32_t kCursorLevel = 4;

    void Update(float frameTime) override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void OnClicked(int32_t unused) override;
    void OnItemUsed(const std::shared_ptr<CWidget>& item) override;
    bool CanGlimmer() const override { return false; }

    bool IsCloseUpCursor() const { return (m_BoolFields & kCloseUpCursorBit) != 0; }
    int32_t GetCursorType() const { return m_CursorType; }
    const SElementGlow& GetGlow() const { return m_Glow; }

private:
    void UpdateHoverCursor(bool entering);
    void UseOnObjectReflected(std::shared_ptr<CItem> item);

    int32_t m_CursorType = kCommentCursor;
    std::string m_CursorContext;
    SElementGlow m_Glow;
};
} // namespace Tovra

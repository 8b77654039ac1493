#pragma once
// A board of square fields the player drops pieces on. A field is missing, inactive or active; a piece goes
// only on an active field, and its drop flips the fields of its row and column outwards to the edge or a
// missing field (inactive to active and back), passing other pieces. Lifting a piece flips the same lines
// back. Solved when every existing field holds a piece. The field states live in one saved list, drawn one
// image a field by the minigame; the pieces are panels of the scene or made in a grid by a container.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CPlaceAndToggleMinigame;
class IGfxObject2D;

class CPlaceAndToggleMinigameElement : public CPanel
{
    TV_RTTI_CLASS(CPlaceAndToggleMinigameElement, CPanel)

public:
    void SetMinigame(const std::shared_ptr<CPlaceAndToggleMinigame>& minigame) { m_Minigame = minigame; }
    // The place before the first drag, taken then.
    const vec2& GetStartingPosition();

    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::shared_ptr<CPlaceAndToggleMinigame> RunningMinigame() const;

    vec2 m_StartingPosition;
    bool m_PositionInitialized = false;
    std::weak_ptr<CPlaceAndToggleMinigame> m_Minigame;
};

class CPlaceAndToggleMinigameElContainer : public CPanel
{
    TV_RTTI_CLASS(CPlaceAndToggleMinigameElContainer, CPanel)

public:
    // Rows x columns of new pieces beside the container, a field apart, for the minigame given (or the
    // hierarchy's first one); pieces of an earlier call stay.
    void CreateElements(const std::shared_ptr<CPlaceAndToggleMinigame>& minigame);
    size_t GetCreatedCount() const { return m_Created.size(); }

private:
    int32_t m_Rows = 2;
    int32_t m_Columns = 2;
    std::vector<std::weak_ptr<CPlaceAndToggleMinigameElement>> m_Created;
};

class CPlaceAndToggleMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CPlaceAndToggleMinigame, CBaseMinigame)

public:
    enum EFieldState : int32_t
    {
        kNoField = 0,
        kInactive = 1,
        kActive = 2,
        kHoldsPiece = 3,
    };
    // Past this many fields no board is built.
    static constexpr int64_t kMostFields = 65536;

    void ToggleLines(uint32_t y, uint32_t x);
    void BuildBoard();
    void ResetBoard();
    const std::string& GetElementTexture() const { return m_ElementTexture; }
    const vec2& GetFieldSize() const { return m_FieldSize; }
    void PlaceAllElements();
    bool IsSolved() const;
    int32_t GetFieldState(uint32_t x, uint32_t y) const;
    void SetFieldState(uint32_t x, uint32_t y, int32_t state);
    bool IsActiveFieldAt(const vec2& point) const;
    // The field's centre when the point lies on an active field (which then holds the piece), else (0, 0).
    vec2 PlaceElementAt(const vec2& point);
    void RemoveElementAt(const vec2& point);
    const std::vector<int32_t>& GetGameState() const { return m_GameState; }
    // What a scene file or a saved game gives the lists; the board takes them at its next start or load.
    void SetExcludedFields(const std::vector<vec2>& fields) { m_ExcludedFields = fields; }
    void SetStartFields(const std::vector<vec2>& fields) { m_StartFields = fields; }
    void SetGameState(const std::vector<int32_t>& states) { m_GameState = states; }
    // The board's columns and rows as whole counts: 0 for a size that is no number or below 0.
    uint32_t Columns() const { return m_Columns; }
    uint32_t Rows() const { return m_Rows; }
    const std::shared_ptr<IGfxObject2D>& GetFieldImage(size_t index) const;
    // The drop's sound: a piece set on a field, or sent back to where it started.
    void PlayDropSound(bool placed);

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override { ResetBoard(); }
    void Destroy() override;

private:
    void SanitizeSize();
    // The field a point of the minigame's space lies in; false off the board.
    bool FieldAt(const vec2& point, uint32_t& x, uint32_t& y) const;
    size_t IndexOf(uint32_t x, uint32_t y) const { return static_cast<size_t>(x) * m_Rows + y; }
    void StyleField(size_t index);
    void ConnectPieces();

    vec2 m_BoardSize{5.0f, 5.0f};
    vec2 m_FieldSize{50.0f, 50.0f};
    std::vector<vec2> m_ExcludedFields;
    std::vector<vec2> m_StartFields;
    std::string m_ActiveTexture;
    std::string m_InactiveTexture;
    std::string m_ElementTexture;
    std::vector<int32_t> m_GameState;
    std::string m_PlaceSound;
    std::string m_ReturnSound;

    uint32_t m_Columns = 5;
    uint32_t m_Rows = 5;
    std::vector<int32_t> m_Fields;
    std::vector<std::shared_ptr<IGfxObject2D>> m_FieldImages;
};
} // namespace Tovra

#pragma once
// Picture strips side by side, each scrolled up and down by dragging it, its picture wrapping round like a
// drum. "Game description" couples them (Core/ScrollLoop.h): scrolling one strip scrolls the strips it
// drives by a whole factor of the same amount, one level deep. A drag's end with every strip within the
// tolerance of its "End offset" glides them all home in 0.3 s, and the last glide's end finishes the game.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CScrollLoopStrip.h"
#include "core/Source/Minigames/Core/ScrollLoop.h"

namespace Tovra
{
class CMatchScrollablePartsMinigame;

class CScrollablePart : public CScrollLoopStrip
{
    TV_RTTI_CLASS(CScrollablePart, CMinigameObject)

public:
    // The current offset, in [0, "Total height") once the strip has a loop.
    int32_t GetOffset() const { return m_Offset; }
    void SetOffset(int32_t offset) { m_Offset = offset; }
    // "End offset" brought into the loop: where the strip is solved.
    int32_t GetEndOffset() const { return ScrollLoop::Wrap(m_EndOffset, m_TotalHeight); }
    void SetEndOffset(int32_t offset) { m_EndOffset = offset; }
    void SetHighlightTexture(const std::string& name) { m_HighlightTexture = name; }

    // How far the offset is from the end offset, the short way round; 0 without a loop.
    int32_t GetOffsetError() const;
    // The offset at its end offset at once.
    void MoveToEnd();
    std::shared_ptr<CMatchScrollablePartsMinigame> GetMinigame() const;

    void Update(float frameTime) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }

private:
    int32_t m_EndOffset = 50;
    std::string m_HighlightTexture;
    mutable std::weak_ptr<CMatchScrollablePartsMinigame> m_Minigame;
};

class CMatchScrollablePartsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMatchScrollablePartsMinigame, CBaseMinigame)

public:
    // The range of the start moves of "Randomize start offset".
    static constexpr int32_t kRandomMoveBase = 1000;
    static constexpr int32_t kRandomMoveSpan = 1000;
    static constexpr const char* kSoundLine = "Sound";

    struct SScrollConnection
    {
        std::weak_ptr<CScrollablePart> m_Driving;
        std::weak_ptr<CScrollablePart> m_Driven;
        int32_t m_Factor = 0;
    };

    // Scrolls the strips the part drives, by the amount times each factor.
    void PropagateScroll(const CScrollablePart& part, float delta);
    // After a drag: every strip within the tolerance starts the glide home.
    void CheckSolution();
    // After a glide: every strip at its end offset finishes the game.
    void FinishIfAllExact();
    // Every strip at its end offset.
    bool IsSolved() const;
    void NoteScrolled() { m_Scrolled = true; }
    bool UsesHighlightTexture() const { return m_UseHighlightTexture; }
    bool IsLoadedFromSave() const { return m_LoadedFromSave; }
    uint32_t GetTolerance() const { return m_Tolerance; }
    const std::vector<std::weak_ptr<CScrollablePart>>& GetParts() const { return m_Parts; }
    const std::vector<SScrollConnection>& GetConnections() const { return m_Connections; }
    // The glides hold the board.
    bool IsBusy() const override;

    void InitializeGame() override;
    void Update(float frameTime) override;
    void SkipGame() override;
    void Destroy() override;

private:
    std::string m_GameDescription;
    uint32_t m_Tolerance = 10;
    float m_TimeToFireSound = 1.0f;
    std::string m_ScrollSound;
    bool m_RandomizeStartOffset = false;
    bool m_UseHighlightTexture = false;
    bool m_LoadedFromSave = false;

    std::vector<std::weak_ptr<CScrollablePart>> m_Parts;
    std::vector<SScrollConnection> m_Connections;
    bool m_Scrolled = false;
    bool m_FinishPending = false;
    float m_SoundTimer = 0.0f;
};
} // namespace Tovra

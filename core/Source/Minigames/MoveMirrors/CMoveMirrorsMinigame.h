#pragma once
// The move-mirrors minigame: a grid of boxes holding laser emitters, targets and the mirrors the player
// moves. After every change of the board the lasers are traced anew from every emitter (each shoots to the
// right), lasers that meet cut each other, every straight stretch is drawn as a stretched, turned and tinted
// copy of the "Laser" panel, and an end effect is put where a laser ends. A target lights when a laser of
// exactly its proper colour ends on its box; when every target is lit the game is won.
//
// The tracing keeps its working lists between calls so that, once they have grown, a trace allocates
// nothing; every trace still starts from the boxes as they are.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/MoveMirrors/CMoveMirrorsMGPieces.h"

namespace Tovra
{
class CPanel;
class CParticleEffect2D;
struct SFieldHandle;

class CMoveMirrorsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMoveMirrorsMinigame, CBaseMinigame)

public:
    using SBoardPoint = MoveMirrors::SBoardPoint;

    static constexpr uint32_t kDefaultBoardSide = 5;
    static constexpr float kDefaultBoxSize = 80.0f;
    // The editor lays out at most this many boxes; the fields index the table that finds a box by its place
    // up to the same size (larger boards search the box list).
    static constexpr uint64_t kMostFields = 4096;

    // One laser: the fields it turns at, from its emitter's box to its end (consecutive points share a row or
    // a column and may be equal), and the emitter that sent it.
    struct SLaserPath
    {
        std::vector<SBoardPoint> m_Points;
        CMoveMirrorsMGEmiter* m_Emiter = nullptr;
    };
    // Where a straight stretch of a laser stopped, and whether (and where) a mirror sends it on.
    struct STraceStop
    {
        SBoardPoint m_Stop;
        bool m_GoOn = false;
        int32_t m_Direction = MoveMirrors::kNoDirection;
    };

    // The step of a direction; (0, 0) for none.
    static SBoardPoint DirectionToVector(int32_t direction);
    // The unit step from one field towards another on its row or column; (0, 0) when they are equal or not
    // aligned.
    static SBoardPoint GetStepVector(const SBoardPoint& from, const SBoardPoint& to);
    // The direction of a unit step; MoveMirrors::kNoDirection for any other step.
    static int32_t DirectionOfStep(const SBoardPoint& step);

    // The first live box of the box list at that place, holding that mirror, holding that emitter.
    std::shared_ptr<CMoveMirrorsMGBox> FindBoxAt(int32_t x, int32_t y) const;
    std::shared_ptr<CMoveMirrorsMGBox>
    FindBoxOfMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror) const;
    std::shared_ptr<CMoveMirrorsMGBox>
    FindBoxOfEmiter(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter) const;

    // The mirror picked up for touch play, moved by a tap on a box.
    const std::shared_ptr<CMoveMirrorsMGMirror>& GetSelectedMirror() const { return m_SelectedMirror; }
    void SetSelectedMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);

    // The whole laser picture anew: lasers and end effects, the targets' lit flags and their enter and leave
    // actions, and the finish when every target is lit. Nothing without a "Laser" panel.
    void UpdateLasers();
    // The tracing alone: the boxes' laser flags and the paths, from the boxes and pieces as they are.
    void TraceLasers();
    std::span<const SLaserPath> GetLaserPaths() const { return {m_Paths.data(), m_PathCount}; }
    // Every listed target lit (a board without targets is solved).
    bool IsSolved() const;

    uint32_t GetBoardWidth() const { return m_BoardWidth; }
    uint32_t GetBoardHeight() const { return m_BoardHeight; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    const std::vector<std::weak_ptr<CMoveMirrorsMGMirror>>& GetMirrors() const { return m_Mirrors; }
    const std::vector<std::weak_ptr<CMoveMirrorsMGBox>>& GetBoxes() const { return m_Boxes; }

    void InitializeGame() override;
    void StartGame() override;
    void EnterLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void SkipGame() override;
    void FinishGame() override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;

    static SFieldHandle s_BoardWidthField;
    static SFieldHandle s_BoardHeightField;

private:
    // What one trace needs of a box, resolved once per trace.
    struct SBoxEntry
    {
        std::shared_ptr<CMoveMirrorsMGBox> m_Box;
        std::shared_ptr<CMoveMirrorsMGMirror> m_Mirror;
        CMoveMirrorsMGEmiter* m_Emiter = nullptr;
        SBoardPoint m_At;
        // A blocking mirror, an emitter or a target.
        bool m_Blocks = false;
        bool m_BlockingMirror = false;
        bool m_OnBoard = false;
        // The box's laser flag while the trace runs, handed to the box at its end.
        bool m_Laser = false;
        // The directions a laser has left this box in after turning here, in the trace of that mark.
        uint8_t m_Turns = 0;
        uint32_t m_TurnMark = 0;
        int32_t m_Visits = 0;
    };

    // Non-finite sizes and margins read as their defaults.
    void Sanitize();
    void RebuildBoard();
    void CollectPieces();
    // The box entries and the table of places, from the box list.
    void PrepareBoxes();
    // The entry of the first box at that place; -1 for none.
    int32_t EntryAt(const SBoardPoint& at) const;
    STraceStop TraceLaser(const SBoardPoint& from, int32_t direction);
    // Traces on from the point in the direction, appending every stop to the path, until a laser ends; a
    // laser that comes back to a box it turned at in the same direction ends there.
    void TraceInto(SLaserPath& path, SBoardPoint from, int32_t direction);
    SLaserPath& NewPath(CMoveMirrorsMGEmiter* emiter);
    void CutMeetingLasers();
    void CountAndMark();
    void ContinueLasers();
    void DrawLasers(const std::shared_ptr<CPanel>& laser);
    vec2 EndOffset(const SLaserPath& path, const SBoxEntry* end) const;
    void LightTargetsAndFinish();
    // Every mirror out of the player's hand, and no selection.
    void PutDownMirrors(bool flyBack);

    uint32_t m_BoardWidth = kDefaultBoardSide;
    uint32_t m_BoardHeight = kDefaultBoardSide;
    float m_BoxSize = kDefaultBoxSize;
    float m_BoxPadding = 0.0f;
    reference_ptr<CPanel> m_Laser;
    reference_ptr<CParticleEffect2D> m_Particle;
    float m_LaserMarginEdge = 0.0f;
    float m_LaserMarginMirror = 0.0f;
    float m_LaserMarginEmiter = 0.0f;
    float m_LaserMarginTarget = 0.0f;
    bool m_UseWidgetHighlighter = false;
    reference_ptr<CParticleEffect2D> m_Highlight;

    std::vector<std::weak_ptr<CMoveMirrorsMGMirror>> m_Mirrors;
    std::vector<std::weak_ptr<CMoveMirrorsMGBox>> m_Boxes;
    std::vector<std::weak_ptr<CMoveMirrorsMGEmiter>> m_Emiters;
    std::vector<std::weak_ptr<CMoveMirrorsMGTarget>> m_Targets;
    std::shared_ptr<CMoveMirrorsMGMirror> m_SelectedMirror;

    // Working lists of the tracing, kept for their capacity.
    std::vector<SBoxEntry> m_Entries;
    std::vector<int32_t> m_EntryTable;
    bool m_TableUsed = false;
    bool m_AnyOffTable = false;
    std::vector<std::shared_ptr<CMoveMirrorsMGEmiter>> m_LiveEmiters;
    std::vector<SLaserPath> m_Paths;
    size_t m_PathCount = 0;
    uint32_t m_TraceMark = 0;
    // Per listed target: -1 gone, else whether it was lit before the tracing.
    std::vector<int8_t> m_WasLit;

    // A win found while the launch is still under way finishes on the next frame, after the launch.
    bool m_Starting = false;
    bool m_FinishPending = false;
    // A laser update asked for by the actions an update fires runs once that update is done.
    bool m_Updating = false;
    bool m_UpdateAgain = false;
    bool m_Rerunning = false;
};
} // namespace Tovra

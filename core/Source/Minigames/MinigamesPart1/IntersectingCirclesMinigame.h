#pragma once
// The intersecting circles: rings of coloured pieces that overlap, each ring with N equally spaced slots.
// Where two rings cross, a slot of one lies on a slot of the other, and the piece lying there belongs to
// whichever ring turns next: a turn takes the pieces on its crossings first and, once it has ended, gives
// those that arrived in its excluded slots to the crossing ring. A tap turns a ring one step clockwise; a
// drag turns it freely and lets it snap to the nearest step. Solved when every ring holds only pieces of its
// own type outside its excluded slots.
//
// Angles are radians. Slot 0 stands straight above the ring's pivot and the slots follow clockwise on
// screen; a ring's rotation at "Num Steps" 0 is its base rotation, fixed when it loads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CCirclesMinigameElement;
class CIntersectingCirclesMinigame;
class CRotator;
class IGfxObject2D;

// One piece on a ring: its four images live on the ring that holds it (texture, highlight and two glows
// shown while the ring's highlighter runs). Its state is saved by the ring, in the slot's type and rotation.
struct SCirclesPiece
{
    std::shared_ptr<IGfxObject2D> m_Image;
    std::shared_ptr<IGfxObject2D> m_HighlightImage;
    std::shared_ptr<IGfxObject2D> m_Glow;
    std::shared_ptr<IGfxObject2D> m_SecondGlow;
    int32_t m_Type = 0;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    // The slot angle it was last placed with.
    float m_Angle = 0.0f;
    // Its own rotation, kept in (-2 pi, 2 pi).
    float m_Rotation = 0.0f;
    bool m_ImageVisible = true;
    bool m_HighlightVisible = true;
    std::weak_ptr<CIntersectingCirclesMinigame> m_Minigame;
    std::weak_ptr<CCirclesMinigameElement> m_Circle;
    float m_GlowPhase = 0.0f;

    // The missing images made on the ring; nothing without the minigame or the ring.
    void CreateGraphics();
    // The images taken off the ring and let go.
    void ReleaseGraphics();
    void SetTransform(float x, float y, float angle);
    // Onto another ring at that place, keeping its look on screen.
    void MoveToElement(const std::shared_ptr<CCirclesMinigameElement>& circle, float x, float y, float angle);
    void ShowHighlight();
    void HideHighlight();
    void RefreshTexture();
    void UpdateGlow(float frameTime);
    // The glows' alpha at the phase: between 0.36 and 0.9.
    static float GlowAlpha(float phase);
};

struct SCirclesJunction
{
    uint32_t m_OwnSlot = 0;
    std::shared_ptr<CCirclesMinigameElement> m_Other;
    uint32_t m_OtherSlot = 0;
};

class CCirclesMinigameElement : public CMinigameObject
{
    TV_RTTI_CLASS(CCirclesMinigameElement, CMinigameObject)

public:
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kPi = 3.1415927f;
    // More slots than fit round any ring on screen; a saved count above it is cut down with an error line.
    static constexpr uint32_t kMostPieces = 64;

    CCirclesMinigameElement();

    // ---- Geometry
    uint32_t GetPieceCount() const { return m_PieceCount; }
    float GetCircleRadius() const { return m_Radius; }
    int32_t GetPieceType() const { return m_OwnType; }
    float GetStep() const;
    float GetSlotAngle(int64_t slot) const;
    // In the ring's own coordinates, from its upper left corner.
    vec2 GetSlotPosition(int64_t slot) const;
    // The slot's place in the scene.
    vec2 GetSlotPositionAbsolute(int64_t slot);
    bool IsExcludedSlot(int64_t slot) const;
    bool IsOnRing(float x, float y);
    // The same with the minigame's piece radius already asked: a pointer's search asks it once for all rings.
    bool IsOnRing(float x, float y, float band);

    // ---- Pieces
    void SetMinigame(const std::shared_ptr<CIntersectingCirclesMinigame>& minigame) { m_Minigame = minigame; }
    std::shared_ptr<CIntersectingCirclesMinigame> GetMinigame() const { return m_Minigame.lock(); }
    void BuildPieces(bool force);
    void LayOutPieces();
    std::shared_ptr<SCirclesPiece> GetPieceAt(int64_t slot) const;
    const std::vector<std::shared_ptr<SCirclesPiece>>& GetPieces() const { return m_Pieces; }
    // False, and the piece not attached, when the slot holds one already.
    bool AttachPiece(const std::shared_ptr<SCirclesPiece>& piece, int64_t slot);
    void RemovePiece(const std::shared_ptr<SCirclesPiece>& piece);
    void TakePiecesAtJunctions();
    void GivePiecesAtJunctions();
    void HighlightMatchingPieces();
    void HidePieceHighlights();
    void ResetToInitial();

    // ---- Turning
    void RotateElement(int32_t steps, bool immediate);
    void SnapToStep(bool immediate);
    bool IsIdle() const { return !m_Dragging && !m_Rotator; }
    bool IsDragging() const { return m_Dragging; }
    bool IsTurning() const { return m_Rotator != nullptr; }
    int32_t GetCommittedSteps() const { return m_CommittedSteps; }
    float GetBaseRotation() const { return m_BaseRotation; }
    float GetClickHighlightTime() const { return m_ClickHighlightTime; }

    // ---- Saved and starting state
    const std::vector<int32_t>& GetSlotTypes() const { return m_SlotTypes; }
    const std::vector<float>& GetSlotRotations() const { return m_SlotRotations; }
    const std::vector<int32_t>& GetStartingTypes() const { return m_StartingTypes; }
    void SetStartingTypes(const std::vector<int32_t>& types) { m_StartingTypes = types; }
    void SetExcludedSlots(const std::vector<int32_t>& slots) { m_ExcludedSlots = slots; }
    void SetPieceCount(uint32_t count) { m_PieceCount = count; }
    void SetCircleRadius(float radius) { m_Radius = radius; }
    void SetPieceType(int32_t type) { m_OwnType = type; }
    // The shuffled layout becomes the one a reset returns to.
    void KeepAsInitialState();

    bool IsSolved() const override;
    void Solve() override;

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    bool IsPointInside(float x, float y) override;
    void StartHighlight(bool animateWidget) override;
    using CMinigameObject::StartHighlight;
    void HighlighterEnded() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void ReleasePieces();
    void SanitizeFields();
    int64_t ShiftedSlot(int64_t slot) const;
    vec2 ToParent(const vec2& point) const;
    void EndTurn();
    void DrawWireframe();

    std::weak_ptr<CIntersectingCirclesMinigame> m_Minigame;
    std::vector<std::shared_ptr<SCirclesPiece>> m_Pieces;
    std::shared_ptr<CRotator> m_Rotator;
    uint32_t m_PieceCount = 6;
    float m_Radius = 100.0f;
    int32_t m_OwnType = 0;
    float m_BaseRotation = 0.0f;
    vec2 m_LastDragPoint{0.0f, 0.0f};
    int32_t m_CommittedSteps = 0;
    std::vector<int32_t> m_SlotTypes;
    std::vector<float> m_SlotRotations;
    int32_t m_InitialSteps = 0;
    std::vector<int32_t> m_StartingTypes;
    std::vector<float> m_InitialRotations;
    std::vector<int32_t> m_ExcludedSlots;
    bool m_Dragging = false;
    bool m_PiecesBuilt = false;
    float m_ClickHighlightTime = 0.0f;
};

class CIntersectingCirclesMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CIntersectingCirclesMinigame, CBaseMinigame)

public:
    static constexpr float kDefaultRotationSpeed = 3.1415927f;

    // ---- Settings the rings read
    float GetPieceRadius() const { return m_PieceRadius; }
    bool GetRandomizeOnStart() const { return m_Randomize; }
    float GetTextureRotation() const { return m_TextureRotation; }
    bool GetUprightPieces() const { return m_UprightPieces; }
    uint32_t GetHighlightBlendMode() const { return m_HighlightBlend; }
    float GetRotationSpeed() const { return m_RotationSpeed; }
    float GetClickHighlightTime() const { return m_ClickHighlightTime; }
    bool GetShowTextures() const { return m_ShowTextures; }
    // The drawn piece size: "Width" and "Height", each 0 meaning twice the piece radius.
    vec2 GetPieceSize() const;
    std::string GetPieceTexture(int32_t type) const;
    std::string GetPieceHighlightTexture(int32_t type) const;
    void SetPieceRadius(float radius) { m_PieceRadius = radius; }
    void SetRandomizeOnStart(bool randomize) { m_Randomize = randomize; }
    void SetPieceTextures(const std::vector<std::string>& textures) { m_PieceTextures = textures; }
    void SetMoveSound(const std::string& sound) { m_MoveSound = sound; }
    void SetRotationSpeed(float speed) { m_RotationSpeed = speed; }
    void SetClickHighlightTime(float seconds) { m_ClickHighlightTime = seconds; }
    void SetCircles(const std::vector<std::shared_ptr<CCirclesMinigameElement>>& circles);

    // ---- For the rings
    // The rings that resolve, in list order, into the given list (kept by the caller, so nothing allocates).
    void GetCircles(std::vector<std::shared_ptr<CCirclesMinigameElement>>& circles) const;
    size_t GetCircleCount() const { return m_Circles.size(); }
    bool AreAllElementsIdle() const;
    bool AreNear(const std::shared_ptr<CCirclesMinigameElement>& a,
                 const std::shared_ptr<CCirclesMinigameElement>& b) const;
    void FindSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& a,
                         const std::shared_ptr<CCirclesMinigameElement>& b,
                         std::vector<SCirclesJunction>& junctions);
    std::vector<SCirclesJunction> FindJunctions(const std::shared_ptr<CCirclesMinigameElement>& circle);
    // The ring that takes a gesture at the scene point: of the rings with input whose band holds it, the one
    // whose centre is nearest (the first on a tie); none when no band does.
    CCirclesMinigameElement* FindElementAt(float x, float y) const;
    void PlayMoveSound();
    void CheckSolved();
    void Randomize();
    void SetUpElements();
    bool IsSolved() const;

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void SanitizeFields();
    // The rings of "Connected Elements" that resolve, kept for the hit test.
    void ResolveCircles();

    float m_PieceRadius = 20.0f;
    bool m_Randomize = true;
    bool m_ShowTextures = false;
    float m_TextureRotation = 0.0f;
    std::vector<std::string> m_PieceTextures;
    std::vector<std::string> m_HighlightTextures;
    uint32_t m_HighlightBlend = 1;
    std::vector<reference_ptr<CCirclesMinigameElement>> m_Circles;
    // A ring resolved once, with its address: a live ring is read through it without a lock per ring.
    struct SResolvedCircle
    {
        std::weak_ptr<CCirclesMinigameElement> ring;
        CCirclesMinigameElement* raw = nullptr;
    };
    std::vector<SResolvedCircle> m_Resolved;
    bool m_SetUp = false;
    int32_t m_TextureHeight = 0;
    int32_t m_TextureWidth = 0;
    bool m_UprightPieces = false;
    std::string m_MoveSound;
    float m_SoundLength = 1.0f;
    float m_SoundTimer = 0.0f;
    float m_RotationSpeed = kDefaultRotationSpeed;
    bool m_DragAllowed = true;
    float m_ClickHighlightTime = 0.0f;
};
} // namespace Tovra

#pragma once
// Pairs. The designer lays plain widgets under the objects root to mark where the cards lie; the start
// shuffles them and puts a copy of the piece template in each one's place, two by two of a kind: the kind's
// face picture on the piece's "GFX" and its "Tag" "Type <k>". The player turns two pieces up (each piece's
// "Select" scenario); equal tags are a pair, collected by the pieces' "End" scenarios (whose content may call
// "DoCollectEffect": an effect flies from the piece to the destination), else both turn down again. Solved
// when no pair is left. Every timing of a turn is the length of the piece's scenarios.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CScenario;
struct SEventCallInfo;

class CMemoMGPiece : public CMinigameObject
{
    TV_RTTI_CLASS(CMemoMGPiece, CMinigameObject)

public:
    const std::string& GetTag() const { return m_Tag; }
    void SetTag(const std::string& tag) { m_Tag = tag; }
    // An empty tag: the piece's pair is collected.
    bool IsCollected() const { return m_Tag.empty(); }
    bool IsFaceUp() const { return m_FaceUp; }
    void SetFaceUp(bool up) { m_FaceUp = up; }

private:
    std::string m_Tag;
    bool m_FaceUp = false;
};

class CMemoMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMemoMinigame, CBaseMinigame)

public:
    static constexpr float kCollectFlightSeconds = 1.5f;
    static constexpr float kCollectEffectLifetime = 10.0f;
    static constexpr float kCollectFlightAmplitude = 100.0f;

    void ObjectSelected(const SEventCallInfo& info);
    void CheckSelected();
    void DoCollectEffect(const SEventCallInfo& info);

    // The piece's first direct child that is a scenario of that name, stopped and played; empty when none.
    static std::shared_ptr<CScenario> PlayPieceScenario(const std::shared_ptr<CHierarchyObject>& piece,
                                                        const std::string& name, bool backward);
    static bool IsPieceScenarioPlaying(const std::shared_ptr<CHierarchyObject>& piece, const std::string& name);

    const std::vector<std::shared_ptr<CMemoMGPiece>>& GetPieces() const { return m_Pieces; }
    int32_t GetPairs() const { return m_Pairs; }
    std::shared_ptr<CMemoMGPiece> GetSelected1() const { return m_Selected1.lock(); }
    std::shared_ptr<CMemoMGPiece> GetSelected2() const { return m_Selected2.lock(); }
    size_t GetPendingRemovals() const { return m_Removals.size(); }

    void SetObjectsRoot(const std::shared_ptr<CHierarchyObject>& root)
    {
        m_ObjectsRoot = reference_ptr<CHierarchyObject>(root);
    }
    void SetPieceTemplate(const std::shared_ptr<CMemoMGPiece>& piece)
    {
        m_PieceTemplate = reference_ptr<CMemoMGPiece>(piece);
    }
    void SetTextures(std::vector<std::string> textures) { m_Textures = std::move(textures); }
    void SetSounds(const std::string& select, const std::string& proper, const std::string& wrong)
    {
        m_SelectSound = select;
        m_ProperSelectSound = proper;
        m_WrongSelectSound = wrong;
    }
    void SetCollectEffect(const std::shared_ptr<CHierarchyObject2D>& effect,
                          const std::shared_ptr<CHierarchyObject2D>& destination)
    {
        m_CollectEffect = reference_ptr<CHierarchyObject2D>(effect);
        m_FlightDestination = reference_ptr<CHierarchyObject2D>(destination);
    }

    void Update(float frameTime) override;
    // A turn in progress is given up: its pieces lie face down on return.
    void LeaveLocation() override;
    void InitializeGame() override;
    void StartGame() override;
    // The pieces not yet up turn up, and the game finishes.
    void SkipGame() override;
    void ResetGame() override;

private:
    void Deal(const std::shared_ptr<CHierarchyObject>& root, const std::shared_ptr<CMemoMGPiece>& pieceTemplate);
    void ConnectPiece(const std::shared_ptr<CMemoMGPiece>& piece);
    void GatherDealtPieces();
    void TurnDown(const std::shared_ptr<CMemoMGPiece>& piece, bool atOnce);

    struct SRemoval
    {
        float m_SecondsLeft = 0.0f;
        std::shared_ptr<CHierarchyObject> m_Object;
    };

    reference_ptr<CHierarchyObject> m_ObjectsRoot;
    reference_ptr<CMemoMGPiece> m_PieceTemplate;
    std::vector<std::string> m_Textures;
    std::string m_SelectSound;
    std::string m_ProperSelectSound;
    std::string m_WrongSelectSound;
    reference_ptr<CHierarchyObject2D> m_CollectEffect;
    reference_ptr<CHierarchyObject2D> m_FlightDestination;
    int32_t m_Pairs = 0;
    reference_ptr<CMemoMGPiece> m_Selected1;
    reference_ptr<CMemoMGPiece> m_Selected2;

    std::vector<std::shared_ptr<CMemoMGPiece>> m_Pieces;
    std::vector<SRemoval> m_Removals;
};
} // namespace Tovra

#pragma once
// A board of slots that hold one symbol each, and connections between pairs of slots. A connection is
// correct while the two symbols in its slots share an attribute value; the board is solved when every
// connection is correct at once. The player swaps symbols between slots (CSwapComplexSymbol); the symbols
// placed in no slot can be dealt to random free slots when the scene loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CPanel;
class CParticleEffect2D;
class CSwapComplexConnection;
class CSwapComplexSymbol;

// A copy of the template made through its hierarchy as a new child of the parent, as a particle effect;
// empty when either is missing or the copy is no effect.
std::shared_ptr<CParticleEffect2D> CloneUnderParent(const std::shared_ptr<CHierarchyObject>& source,
                                                    const std::shared_ptr<CHierarchyObject>& parent);

// A place on the board for at most one symbol. Its occupant is not saved: each symbol enters its slot again
// when it loads.
class CSwapComplexSlot : public CMinigameObject
{
    TV_RTTI_CLASS(CSwapComplexSlot, CMinigameObject)

public:
    // Empty when the slot is empty or its occupant has gone.
    std::shared_ptr<CSwapComplexSymbol> GetOccupant() const;
    // A slot whose occupant takes no input (a static symbol, or any once the board is finished) refuses
    // everyone; otherwise "Valid objects" decides, and an empty list takes every symbol.
    bool Accepts(const std::shared_ptr<CSwapComplexSymbol>& symbol) const;
    void Clear();
    // An occupied slot refuses silently. Otherwise the symbol is put here at once, or flies here.
    void Insert(const std::shared_ptr<CSwapComplexSymbol>& symbol, bool immediately);

    std::vector<reference_ptr<CSwapComplexSymbol>>& GetValidObjects() { return m_ValidObjects; }

    void OnLoad() override;

private:
    std::vector<reference_ptr<CSwapComplexSymbol>> m_ValidObjects;
    reference_ptr<CSwapComplexSymbol> m_Occupant;
};

// A pair of slots whose symbols must share an attribute. Its last verdict, "IsCorrect", is saved.
class CSwapComplexConnection : public CMinigameObject
{
    TV_RTTI_CLASS(CSwapComplexConnection, CMinigameObject)

public:
    // Tells content of the verdict ("OnCorrectConnection" or "OnIncorrectConnection") on every check,
    // before "IsCorrect" takes it; a pair not both set, or a slot without a symbol, decides nothing.
    void Check();
    bool IsCorrect() const { return m_IsCorrect; }
    void SetSlots(const std::shared_ptr<CSwapComplexSlot>& left, const std::shared_ptr<CSwapComplexSlot>& right);

    void OnLoad() override;

private:
    reference_ptr<CSwapComplexSlot> m_LeftSlot;
    reference_ptr<CSwapComplexSlot> m_RightSlot;
    bool m_IsCorrect = false;
};

class CSwapComplexSymbols : public CBaseMinigame
{
    TV_RTTI_CLASS(CSwapComplexSymbols, CBaseMinigame)

public:
    static constexpr const char* kNotEnoughSlotsLine =
        "Swap Objects Minigame: Not enough free pSlots to perform randomization";

    enum EEffect : int32_t
    {
        kPickedEffect = 0,
        kInsertedEffect = 1,
    };

    // Every live connection checked, then the solution tested.
    void CheckConnections();
    // Finishes a running board whose live connections are all correct (a board without any at once).
    void CheckSolution();
    bool IsSolved() const;
    void PlayPickedSound();
    void PlayInsertedSound();
    // The highlight panel moved to the absolute point (unless it stands within 0.01 of it) and shown.
    void ShowHighlightPanelAt(const vec2& point);
    void HideHighlightPanel();
    // A playing copy of the template at the symbol, deleting itself when it ends; the template never plays.
    void SpawnEffect(EEffect which, const std::shared_ptr<CSwapComplexSymbol>& at);

    void SetHighlightPanel(const std::shared_ptr<CPanel>& panel);
    void SetEffectTemplate(EEffect which, const std::shared_ptr<CParticleEffect2D>& effect);
    bool IsFastGrabAllowed() const { return m_AllowFastGrab; }
    bool IsRandomizeStartPositions() const { return m_RandomizeStartPositions; }
    const std::vector<std::weak_ptr<CSwapComplexSymbol>>& GetSymbols() const { return m_Symbols; }
    const std::vector<std::weak_ptr<CSwapComplexConnection>>& GetConnections() const { return m_Connections; }

    void OnLoad() override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void Destroy() override;

private:
    void DealStartSlots();
    // Every slot below the minigame, gathered afresh: slots are not kept.
    std::vector<std::shared_ptr<CSwapComplexSlot>> CollectSlots() const;

    std::vector<std::weak_ptr<CSwapComplexSymbol>> m_Symbols;
    std::vector<std::weak_ptr<CSwapComplexConnection>> m_Connections;
    reference_ptr<CParticleEffect2D> m_PickedEffect;
    reference_ptr<CParticleEffect2D> m_InsertedEffect;
    reference_ptr<CPanel> m_HighlightPanel;
    bool m_RandomizeStartPositions = false;
    std::string m_PickedSound;
    std::string m_InsertedSound;
    bool m_AllowFastGrab = false;
    // "Initialized": set only by content; it keeps a board from being dealt.
    bool m_BoardInitialized = false;
};
} // namespace Tovra

#pragma once
// A sliding-token puzzle on a graph. Slots stand at fixed places and are joined by links; each holds at most
// one token. A token moves from its slot along a link into a free linked slot: dragged towards the first
// free one in its slot's link order, or clicked when exactly one is free. A slot may demand a token whose
// attribute list equals its own; the board is solved when every demanding slot holds such a token.
//
// The slots fire their action lists as tokens leave and arrive; the minigame fires the arrival lists once
// more for the whole board, then tests the solution, then plays the end sound. The board is locked (no
// token may leave a slot) until the game starts and again once it is solved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CMoveTokensMGToken;
class CMoveTokensMinigame;
struct SFieldHandle;

class CMoveTokensMGSlot : public CPanel
{
    TV_RTTI_CLASS(CMoveTokensMGSlot, CPanel)

public:
    // The solution's test: a slot demanding nothing is always satisfied.
    bool HasMatchingToken() const;
    // The events' stricter test: a token is good only when its list equals the slot's, an empty one too.
    bool HasGoodToken() const;
    // The free linked slots in link order; none while the slot is locked.
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> GetFreeLinkedSlots() const;
    // The same without building a list: how many there are, and the first.
    size_t CountFreeLinkedSlots() const;
    std::shared_ptr<CMoveTokensMGSlot> GetFirstFreeLinkedSlot() const;
    void SetCurrentToken(const std::shared_ptr<CMoveTokensMGToken>& token);
    std::shared_ptr<CMoveTokensMGToken> GetCurrentToken() const;
    std::shared_ptr<CMoveTokensMinigame> GetMinigame() const { return m_Owner.lock(); }
    void SetMinigame(const std::shared_ptr<CMoveTokensMinigame>& minigame) { m_Owner = minigame; }
    void NotifyTokenPlaced();
    void NotifyTokenMoved();
    // Drops links to the slot itself and repeated links, the first of each kept in place.
    void CleanLinks();
    void ResetToStart();
    void PlaceSkippedToken();
    // Stands for the scene's lock hook: no token may leave a locked slot.
    void SetLocked(bool locked) { m_Locked = locked; }
    bool IsLocked() const { return m_Locked; }
    bool IsInitialized() const { return m_AlreadyInitialized; }

    void AddLink(const std::shared_ptr<CMoveTokensMGSlot>& slot) { m_Links.emplace_back(slot); }
    const std::vector<reference_ptr<CMoveTokensMGSlot>>& GetLinks() const { return m_Links; }
    void SetStartingToken(const std::shared_ptr<CMoveTokensMGToken>& token);
    void SetSkippedToken(const std::shared_ptr<CMoveTokensMGToken>& token);
    void SetAttributes(const std::vector<int32_t>& attributes) { m_Attributes = attributes; }
    const std::vector<int32_t>& GetAttributes() const { return m_Attributes; }

    void RefreshRenderState() override;
    void EnterLocation() override;
    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_LinksField;

private:
    std::vector<reference_ptr<CMoveTokensMGSlot>> m_Links;
    reference_ptr<CMoveTokensMGToken> m_StartingToken;
    reference_ptr<CMoveTokensMGToken> m_SkippedToken;
    std::vector<int32_t> m_Attributes;
    bool m_Locked = true;
    reference_ptr<CMoveTokensMGToken> m_CurrentToken;
    bool m_AlreadyInitialized = false;

    std::weak_ptr<CMoveTokensMinigame> m_Owner;
};

class CMoveTokensMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMoveTokensMinigame, CBaseMinigame)

public:
    static constexpr float kDefaultTokenSpeed = 400.0f;

    // Every slot (or token) of the subtree, a node before its children.
    static void CollectSlots(const std::shared_ptr<CHierarchyObject>& root,
                             std::vector<std::weak_ptr<CMoveTokensMGSlot>>& slots);
    static void CollectTokens(const std::shared_ptr<CHierarchyObject>& root,
                              std::vector<std::weak_ptr<CMoveTokensMGToken>>& tokens);

    // Every slot satisfied (a board without slots is).
    bool IsSolved() const;
    // Locks the board and finishes when it is solved.
    virtual void CheckSolution();
    virtual void PlayTokenStartMoveSound();
    virtual void PlayTokenEndMoveSound();
    // Keeps the token among its sibling tokens in order of height, the higher (smaller y) earlier.
    void UpdateTokenDepth(const std::shared_ptr<CMoveTokensMGToken>& token);
    void SortTokensByDepth();

    // "Token Speed" as a move uses it: a value that is no positive number reads as the default.
    float GetTokenSpeed() const;
    bool ChangesRenderGroupOnDrag() const { return m_ChangeRenderGroupOnDrag; }
    bool UsesDynamicDepth() const { return m_UseDynamicDepth; }
    void SetUseDynamicDepth(bool use) { m_UseDynamicDepth = use; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    const std::vector<std::weak_ptr<CMoveTokensMGSlot>>& GetSlots() const { return m_Slots; }
    const std::vector<std::weak_ptr<CMoveTokensMGToken>>& GetTokens() const { return m_Tokens; }

    void OnLoad() override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void Destroy() override;

private:
    void CollectSlotsAndOwn();
    void CollectTokensAndOwn();
    void StopTokens();
    // Every token on the slot that holds it, as its current slot.
    void SettleTokens();
    void LockSlots(bool locked);

    std::string m_TokenStartMoveSound;
    std::string m_TokenEndMoveSound;
    float m_TokenSpeed = kDefaultTokenSpeed;
    bool m_ChangeRenderGroupOnDrag = true;
    bool m_UseDynamicDepth = false;
    bool m_UseWidgetHighlighter = false;

    std::vector<std::weak_ptr<CMoveTokensMGSlot>> m_Slots;
    std::vector<std::weak_ptr<CMoveTokensMGToken>> m_Tokens;
};
} // namespace Tovra

#pragma once
// The harbour: harbours joined by sea lanes, ships lying in them, and one ship that belongs in each. A ship
// sails to the first free harbour one lane away, sent by a click or dragged along the lane (let go short of
// half way it sails back). The game is won when every harbour holds the ship that belongs there. Harbours
// and ships are ordinary scene objects anywhere below the minigame; the harbours' claims ("Cur Ship") and
// the ships' "Current Harbor" are saved, and entering the location settles every ship into its harbour.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHarbor;
class CHarborMinigame;
class CSoundInstance;
struct SFieldHandle;

class CHarborMGShip : public CPanel
{
    TV_RTTI_CLASS(CHarborMGShip, CPanel)

public:
    static constexpr float kDefaultSpeed = 400.0f;
    static constexpr int32_t kCursorLevel = 6;
    // The layer a dragged ship goes back to when let go.
    static constexpr int32_t kRestingLayer = 7;

    std::shared_ptr<CHarbor> GetCurrentHarbor() const { return m_CurrentHarbor.lock(); }
    void SetCurrentHarbor(const std::shared_ptr<CHarbor>& harbor);
    std::shared_ptr<CHarbor> GetDestination() const { return m_Destination.lock(); }
    bool IsSailing() const { return m_Sailing; }
    float GetSpeed() const { return m_Speed; }
    void SetOverCursor(int32_t type) { m_OverCursor = type; }
    // Idle, in a harbour that has a free harbour one lane away.
    bool CanSail() const;
    // A voyage's end at its destination, as arrival and the skip's fast-forward make it.
    void Dock();
    // Lying in the harbour, with no voyage: where a load or a skip puts it.
    void Settle(const std::shared_ptr<CHarbor>& harbor);

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::shared_ptr<CHarborMinigame> GetMinigame() const;
    void TakeSpeed();

    reference_ptr<CHarbor> m_CurrentHarbor;
    int32_t m_OverCursor = 0;

    float m_Speed = kDefaultSpeed;
    bool m_Sailing = false;
    std::weak_ptr<CHarbor> m_Destination;
    vec2 m_LastDragPosition{0.0f, 0.0f};
};

class CHarbor : public CPanel
{
    TV_RTTI_CLASS(CHarbor, CPanel)

public:
    const std::vector<reference_ptr<CHarbor>>& GetLinks() const { return m_Links; }
    void SetLinks(std::vector<reference_ptr<CHarbor>> links) { m_Links = std::move(links); }
    void AddLink(const std::shared_ptr<CHarbor>& harbor) { m_Links.emplace_back(harbor); }
    std::shared_ptr<CHarborMGShip> GetCurShip() const { return m_CurShip.lock(); }
    // The ship's claim on the harbour; a different ship leaving fires the leave events first.
    void SetCurShip(const std::shared_ptr<CHarborMGShip>& ship);
    // The claim without events, as the skip places the ships.
    void PlaceShip(const std::shared_ptr<CHarborMGShip>& ship) { m_CurShip = reference_ptr<CHarborMGShip>(ship); }
    std::shared_ptr<CHarborMGShip> GetDestShip() const { return m_DestShip.lock(); }
    void SetDestShip(const std::shared_ptr<CHarborMGShip>& ship) { m_DestShip = reference_ptr<CHarborMGShip>(ship); }
    bool IsLocked() const { return m_Locked; }
    void SetLocked(bool locked) { m_Locked = locked; }
    // The first linked harbour with no ship; empty while locked or when every one is taken.
    std::shared_ptr<CHarbor> FindFreeLinkedHarbor() const;
    // A ship has come in: the harbour's events, then the minigame's, its solution check and dock sound.
    void OnShipDocked();
    bool IsCorrect() const { return m_CurShip == m_DestShip; }
    // Repeats and links to itself leave "Links", the rest keeping their order.
    void RemoveDuplicateLinks();
    // The ship that belongs here laid in, with the skip's fast-forward of a voyage in progress.
    void PlaceDestShip();
    void SetMinigame(const std::shared_ptr<CHarborMinigame>& minigame) { m_Minigame = minigame; }
    std::shared_ptr<CHarborMinigame> GetMinigame() const { return m_Minigame.lock(); }

    void RefreshRenderState() override;
    void EnterLocation() override;
    // "Links", for the editor's notice of an edited list.
    static SFieldHandle s_LinksField;

    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;

private:
    std::vector<reference_ptr<CHarbor>> m_Links;
    reference_ptr<CHarborMGShip> m_CurShip;
    reference_ptr<CHarborMGShip> m_DestShip;
    bool m_Locked = true;

    std::weak_ptr<CHarborMinigame> m_Minigame;
};

class CHarborMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CHarborMinigame, CBaseMinigame)

public:
    float GetShipSpeed() const { return m_ShipSpeed; }
    void SetShipSpeed(float speed) { m_ShipSpeed = speed; }
    void SetSounds(const std::string& start, const std::string& dock, const std::string& move)
    {
        m_ShipStartSound = start;
        m_ShipDockSound = dock;
        m_ShipMoveSound = move;
    }
    const std::vector<std::weak_ptr<CHarbor>>& GetHarbors() const { return m_Harbors; }
    bool IsSolved() const;

    virtual void CheckSolution();
    virtual void PlayShipStartSound();
    virtual void PlayShipDockSound();
    virtual void PlayShipMoveSound();

    void OnLoad() override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;

private:
    void CollectHarbors();
    void LockHarbors(bool locked);

    std::string m_ShipStartSound;
    std::string m_ShipDockSound;
    std::string m_ShipMoveSound;
    float m_ShipSpeed = CHarborMGShip::kDefaultSpeed;

    std::vector<std::weak_ptr<CHarbor>> m_Harbors;
    std::shared_ptr<CSoundInstance> m_MoveSound;
};
} // namespace Tovra

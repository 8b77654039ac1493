/*
 * Keeps the second cable board as a web of references: a plug names its socket, its cable and the
 * minigame, a socket names the plug in it and its partner socket, and a cable names both plugs,
 * both final sockets and its cord. A plug's place is therefore written down twice, in the plug and
 * in the socket, and the two have to agree. Getters that lock a reference can hand back null, so
 * callers have to test the result. The minigame holds weak lists of cables and sockets and is told
 * which plug was picked up or dropped.
 */
#pragma once
#include "core/Source/Minigames/Cables/CablesShared.h"
// The second cable minigame: paired sockets anywhere on a panel and cables whose two plugs the player moves
// from socket to socket by drags and grabs; a plug put on an occupied socket swaps the two. A cable is
// correct when its plugs sit in two sockets that name each other (with "Require Cable Match", its own two
// final sockets). The first load makes the plugs and cords, spreads the plugs over the sockets at random and
// reshuffles until no movable cable happens to be correct; the board is saved with the scene from then on.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
// Plug, socket, cable and minigame refer to one another in a circle, so no order of definitions
// would do without these declarations. They are enough for the reference members and for the
// signatures below.
class CCables2MGLink;
class CCables2MGSlot;
class CCables2Minigame;
class CParticleEffect2D;
class CPhysicsCableObject;
class IGfxCustom2D;

// The plug is the widget that the player's drags and grabs reach, so the gesture handlers live
// here and not in the socket or the cable. It carries its own copy of the cable's colour beside
// the reference to the cable.
class CCables2MGConnector : public CPanel
{
    TV_RTTI_CLASS(CCables2MGConnector, CPanel)

public:
    static constexpr int32_t kHeldLayer = 13;
    static constexpr int32_t kRestLayer = 7;
    static constexpr float kFlightSeconds = 0.25f;

    void RefreshRenderState() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void UpdateGfxColor() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    // A plug going away while hovered or held takes its cursor request along.
    void Destroy() override;

    virtual void SetCurSlot(const std::shared_ptr<CCables2MGSlot>& slot);
    virtual void SetLink(const color& cableColor, const std::shared_ptr<CCables2MGLink>& link);
    virtual void SetLocked(bool locked) { m_Locked = locked; }
    virtual void UpdateHoverCursor();
    // Locks on each call and gives null when no cable is set; the same goes for the socket and
    // minigame getters, so keep the returned pointer for the length of an operation instead of
    // asking again between steps.
    virtual std::shared_ptr<CCables2MGLink> GetLink() const { return m_Link.lock(); }
    virtual std::shared_ptr<CCables2MGSlot> GetCurSlot() const { return m_CurSlot.lock(); }
    // Raises the plug first among its siblings and reports the drop.
    void FinishDrop();

    std::shared_ptr<CCables2Minigame> GetMinigame() const { return m_Minigame.lock(); }
    void SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame);
    // Where the cord meets the plug, in absolute coordinates.
    vec2 GetAttachPoint();
    void SetCordAttachOffset(const vec2& offset) { m_CordAttachOffset = offset; }
    bool IsLocked() const { return m_Locked; }
    bool IsHeld() const { return m_Plug.held; }
    // Returns a reference into the plug, which is valid only as long as the plug lives; copy the
    // colour if it has to outlast the plug.
    const color& GetCableColor() const { return m_CableColor; }

private:
    // Cord on the held layer and its pulse off, held, cursor flag down.
    void Lift();
    void RestLayers();
    void FlyHome();
    std::shared_ptr<CCables2MGSlot> TargetSocket(const std::shared_ptr<CWidget>& drop) const;
    std::shared_ptr<CPhysicsCableObject> GetCord() const;

    vec2 m_CordAttachOffset{0.0f, 0.0f};
    reference_ptr<CCables2MGLink> m_Link;
    bool m_Locked = false;
    reference_ptr<CCables2Minigame> m_Minigame;
    // The plug's side of its place. The socket's m_Connector is the other side, so a change to one
    // without the other leaves a plug in a socket that does not know it, or a socket that still
    // counts as taken after its plug has left.
    reference_ptr<CCables2MGSlot> m_CurSlot;

    // Zero in all four channels until a cable's colour is given through SetLink, while a cable
    // itself starts with 1 in all four.
    color m_CableColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The held flag is stored in this part and IsHeld reads it there, so there is no second flag
    // in the plug that would have to be kept in step.
    Cables::SPlugPart m_Plug;
};

// A socket is a panel with room for one plug. It knows nothing of cables: whether a cable is
// correct follows from the sockets its two plugs sit in and from the partners those sockets name.
class CCables2MGSlot : public CPanel
{
    TV_RTTI_CLASS(CCables2MGSlot, CPanel)

public:
    virtual std::shared_ptr<CCables2MGSlot> GetLinkedSlot() const { return m_LinkedSlot.lock(); }
    virtual void SetLinkedSlot(const std::shared_ptr<CCables2MGSlot>& slot);

    std::shared_ptr<CCables2MGConnector> GetConnector() const { return m_Connector.lock(); }
    std::string GetDisplaySymbol() const { return m_DisplaySymbol; }
    void SetDisplaySymbol(const std::string& symbol) { m_DisplaySymbol = symbol; }
    bool InsertConnector(const std::shared_ptr<CCables2MGConnector>& plug, bool centre);
    bool MoveConnectorTo(const std::shared_ptr<CCables2MGSlot>& target, bool allowSwap, bool centre);

private:
    // A single reference, so a socket holds at most one plug; a second plug can come in only when
    // the first one leaves or changes places with it.
    reference_ptr<CCables2MGConnector> m_Connector;
    std::string m_DisplaySymbol;
    // The pairing has to be set on both sockets. If P names Q but Q names R, plugs in P and Q do
    // not make a correct cable, because Q does not name P back.
    reference_ptr<CCables2MGSlot> m_LinkedSlot;
};

// A cable is a plain hierarchy object and not a panel. What the player sees of it are two plugs
// and a cord, which are objects of their own, so showing, hiding or raising a cable means reaching
// those parts through the references below.
class CCables2MGLink : public CHierarchyObject
{
    TV_RTTI_CLASS(CCables2MGLink, CHierarchyObject)

public:
    void Update(float frameTime) override;
    virtual void UpdateCord();

    std::shared_ptr<CCables2MGConnector> GetConnectorA() const { return m_ConnectorA.lock(); }
    std::shared_ptr<CCables2MGConnector> GetConnectorB() const { return m_ConnectorB.lock(); }
    std::shared_ptr<CCables2MGSlot> GetFinalSlotA() const { return m_FinalSlotA.lock(); }
    std::shared_ptr<CCables2MGSlot> GetFinalSlotB() const { return m_FinalSlotB.lock(); }
    std::shared_ptr<CPhysicsCableObject> GetCord() const { return m_Cord.lock(); }
    std::shared_ptr<CCables2Minigame> GetMinigame() const { return m_Minigame.lock(); }
    void SetFinalSlots(const std::shared_ptr<CCables2MGSlot>& a, const std::shared_ptr<CCables2MGSlot>& b);
    void SetConnectors(const std::shared_ptr<CCables2MGConnector>& a, const std::shared_ptr<CCables2MGConnector>& b);
    void SetCord(const std::shared_ptr<CPhysicsCableObject>& cord);
    void SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame);
    bool IsInitiallyConnected() const { return m_InitiallyConnected; }
    void SetInitiallyConnected(bool connected) { m_InitiallyConnected = connected; }
    // A reference into the cable, valid only while the cable lives; plugs hold a copy of their
    // own.
    const color& GetCableColor() const { return m_CableColor; }

    // Not const, unlike IsCableHeld, and neither is UpdateSlotsConnected: a call may change the
    // cable, so do not add or drop calls as if they were plain questions.
    bool IsConnectionOk();
    bool UpdateSlotsConnected();
    bool IsCableHeld() const;
    std::shared_ptr<CCables2MGConnector> GetOtherConnector(const std::shared_ptr<CCables2MGConnector>& plug) const;
    void ShowCable(bool show);
    void RaiseConnectors();

private:
    color m_CableColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_InitiallyConnected = false;
    reference_ptr<CCables2MGSlot> m_FinalSlotA;
    reference_ptr<CCables2MGSlot> m_FinalSlotB;
    reference_ptr<CCables2MGConnector> m_ConnectorA;
    reference_ptr<CCables2MGConnector> m_ConnectorB;
    reference_ptr<CCables2Minigame> m_Minigame;
    reference_ptr<CPhysicsCableObject> m_Cord;

    bool m_OkState = false;
    bool m_SlotsConnectedState = false;
};

// The board has two kinds of data. The reference_ptr members and the plain values are its settings
// and saved parts, while m_Links and m_Slots are weak lists of objects that belong elsewhere.
class CCables2Minigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCables2Minigame, CBaseMinigame)

public:
    static constexpr const char* kConnectorsRoot = "CONNECTORS_ROOT";
    // The reshuffle gives up after this many passes that still found a correct movable cable.
    static constexpr int32_t kMostShufflePasses = 300;

    CCables2Minigame();

    void EnterLocation() override;
    void Destroy() override;
    void OnLoad() override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    // Deliberately empty body: a reset leaves plugs, locks and cords as they stand.
    void ResetGame() override {}

    virtual void OnConnectorAttached(const std::shared_ptr<CCables2MGConnector>& plug);
    virtual void OnConnectorPicked(const std::shared_ptr<CCables2MGConnector>& plug);

    void CheckForEnd();
    void UpdateSymbols();
    void NotifyCablePicked(const std::shared_ptr<CCables2MGConnector>& plug);
    void NotifyCableDropped(const std::shared_ptr<CCables2MGConnector>& plug);
    std::shared_ptr<CCables2MGConnector> CreateConnector(const std::shared_ptr<CHierarchyObject>& parent);
    bool CreateCord(const std::shared_ptr<CCables2MGLink>& link, const std::shared_ptr<CHierarchyObject>& parent);
    bool PlaceInRandomSlot(const std::shared_ptr<CCables2MGConnector>& plug, const std::shared_ptr<CCables2MGLink>& link,
                           bool wantFinal);
    void CreateSymbolPanels();
    // Static, so it can walk a hierarchy without a minigame. The results are weak pointers, so
    // gathering the sockets does not keep them alive.
    static void CollectSlots(const std::shared_ptr<CHierarchyObject>& object,
                             std::vector<std::weak_ptr<CCables2MGSlot>>& slots);

    // Hands out shared pointers, so the cables in the returned vector stay alive for as long as
    // the caller keeps it; holding on to it would delay their destruction.
    std::vector<std::shared_ptr<CCables2MGLink>> GetLinks() const;
    std::vector<std::shared_ptr<CCables2MGSlot>> GetSlots() const;
    std::vector<std::shared_ptr<CPanel>> GetUpperSymbols() const;
    bool IsCableMatchRequired() const { return m_RequireCableMatch; }
    bool IsLockCorrect() const { return m_LockCorrect; }
    bool IsTouchGrabAllowed() const { return m_AllowTouchGrab; }
    int32_t GetLockedConnectorCursor() const { return m_LockedConnectorCursor; }
    bool NeedsInit() const { return m_NeedInit; }
    // How many passes the last set-up's reshuffle made.
    int32_t GetShufflePasses() const { return m_ShufflePasses; }

private:
    void Reshuffle();
    void SetUpCable(const std::shared_ptr<CCables2MGLink>& link, const std::shared_ptr<CHierarchyObject>& root,
                    bool connected);

    reference_ptr<CCables2MGConnector> m_ReferenceConnector;
    std::string m_CordTexture;
    std::string m_CordAdditiveTexture;
    float m_CordWidth = 20.0f;
    int32_t m_DisplayImageWidth = 100;
    int32_t m_DisplayImageHeight = 100;
    std::vector<reference_ptr<CWidget>> m_SymbolsPositionMarkers;
    int32_t m_MissingCablesCount = 0;
    // Take sockets P and Q that name each other, R and S that do too, and a cable whose final
    // sockets are P and Q. With its plugs in R and S it is correct while this is off and wrong
    // while this is on.
    bool m_RequireCableMatch = false;
    bool m_LockCorrect = false;
    float m_MinCordFade = 0.0f;
    float m_MaxCordFade = 1.0f;
    float m_CordFadeFrequency = 6.2831855f;
    bool m_AllowTouchGrab = false;
    bool m_AutoFinish = true;
    int32_t m_LockedConnectorCursor = 34;
    int32_t m_CordObjectWidth = 600;
    int32_t m_JointsCount = 20;
    int32_t m_Iterations = 3;
    int32_t m_CorrectLevels = 3;
    float m_Force = 20.0f;
    bool m_UseNewPhysics = false;
    reference_ptr<CParticleEffect2D> m_CorrectConnectorFX;
    // Starts true, so a new board gets its set-up at the first load; the value has to travel with
    // the saved board, or the next load would deal the plugs out again.
    bool m_NeedInit = true;
    std::vector<reference_ptr<CPanel>> m_UpperSymbols;

    // Weak pointers own nothing: an entry can expire when its object is destroyed, so lock it and
    // test it before use.
    std::vector<std::weak_ptr<CCables2MGLink>> m_Links;
    std::vector<std::weak_ptr<CCables2MGSlot>> m_Slots;
    bool m_SettlePending = true;
    int32_t m_ShufflePasses = 0;
};

// Names a minigame and one of its cables; firing it changes nothing and succeeds.
class CInsertCable2Action : public CActionLogic
{
    TV_RTTI_CLASS(CInsertCable2Action, CActionLogic)

public:
    bool IsGameProgressionAction() override { return true; }

protected:
    bool DoFireAction() override { return true; }

private:
    reference_ptr<CCables2Minigame> m_Minigame;
    int32_t m_LinkNumber = 0;
};
} // namespace Tovra

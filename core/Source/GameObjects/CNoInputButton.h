#pragma once
// Two widget bases for other subsystems. CNoInputButton never takes routed input, so clicks and drags pass
// through it, yet it tests the pointer itself every frame and tells its subclasses when the pointer enters,
// moves over and leaves it. CMovablePanel glides to positions and keeps where its move ends ("m_FinalPos").

#include <memory>

#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CNoInputButton : public CWidget
{
    TV_RTTI_CLASS(CNoInputButton, CWidget)

public:
    void Update(float frameTime) override;
    // The widget and every ancestor are visible and enabled.
    virtual bool IsActiveInTree() const;
    bool IsPointerOver() const { return m_PointerOver; }

private:
    bool m_PointerOver = false;
};

class CObjectFlightAction;

// A panel that glides to a position at a constant speed through a flight object it makes as its child
// ("____SLOT_FLIGHT_ACTION"); the inventory's slots move this way.
class CMovablePanel : public CPanel
{
    TV_RTTI_CLASS(CMovablePanel, CPanel)

public:
    static constexpr const char* kFlightActionName = "____SLOT_FLIGHT_ACTION";

    const vec2& GetFinalPos() const { return m_FinalPos; }
    void SetFinalPos(const vec2& position) { m_FinalPos = position; }
    // The flight object that moves the panel now; empty while it stands.
    std::shared_ptr<CHierarchyObject> GetLinkedObject() const { return m_Linked.lock(); }
    void SetLinkedObject(const std::shared_ptr<CHierarchyObject>& object) { m_Linked = object; }

    // The live flight object, made under the panel when there is none; empty outside a hierarchy.
    std::shared_ptr<CObjectFlightAction> GetOrCreateFlightAction();
    // Where the running move ends, else where the panel is.
    vec2 GetFinalPosition() const;
    // Glides to the position (or by it, when relative, from where the running move ends) at the speed in
    // units a second; one flight object serves every move. Empty, and nothing moves, without one.
    std::shared_ptr<CObjectFlightAction> MoveTo(const vec2& position, float speed, bool relative);
    using CHierarchyObject::MoveTo;
    bool IsMoving() const { return !m_Linked.expired(); }

private:
    std::weak_ptr<CHierarchyObject> m_Linked;
    vec2 m_FinalPos{0.0f, 0.0f};
};
} // namespace Tovra

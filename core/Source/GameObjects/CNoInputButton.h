#pragma once
// Two widget bases for other subsystems. CNoInputButton never takes routed input, so clicks and drags pass
// through it, yet it tests the pointer itself every frame and tells its subclasses when the pointer enters,
// moves over and leaves it. CMovablePanel keeps a position ("m_FinalPos") and a link to another object for
// its subclasses.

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

class CMovablePanel : public CPanel
{
    TV_RTTI_CLASS(CMovablePanel, CPanel)

public:
    const vec2& GetFinalPos() const { return m_FinalPos; }
    void SetFinalPos(const vec2& position) { m_FinalPos = position; }
    std::shared_ptr<CHierarchyObject> GetLinkedObject() const { return m_Linked.lock(); }
    void SetLinkedObject(const std::shared_ptr<CHierarchyObject>& object) { m_Linked = object; }

private:
    std::weak_ptr<CHierarchyObject> m_Linked;
    vec2 m_FinalPos{0.0f, 0.0f};
};
} // namespace Tovra

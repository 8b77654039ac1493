#pragma once
// A scene object that can be shown and hidden. An object is visible when its own flag is set and its
// nearest visible ancestor is visible; plain nodes in between are skipped. It draws nothing itself: 2-D
// objects turn visibility into the visibility of their drawables through OnVisibilityChange.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
class CVisibleObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CVisibleObject, CHierarchyObject)

public:
    // Bit of the bool-field word behind "Visible".
    static constexpr uint32_t kVisibleBit = 0x1;

    CVisibleObject();

    bool IsVisibleLocal() const { return (m_BoolFields & kVisibleBit) != 0; }
    bool IsVisible() const override;
    virtual void SetVisible(bool visible);
    virtual void Show();
    // The form that a trigger with an argument calls.
    virtual void ShowFromEvent();
    // The reflected "Show": the call information is not a reflected argument, so content calls it bare.
    void ShowForCall(const SEventCallInfo& info);
    virtual void Hide();
    // Called whenever the effective visibility may have changed.
    virtual void OnVisibilityChange() {}

    void SetParent(CHierarchyObject* parent) override;
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_VisibleField;
};
} // namespace Tovra

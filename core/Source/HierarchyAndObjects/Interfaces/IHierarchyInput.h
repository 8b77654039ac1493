#pragma once
// What hierarchies and scene objects need of the input service, its widgets input manager and the cursor.
// The input system implements these beside IInput and ICursor; without them nothing is reset, no widget
// state is dropped and nothing stops hit testing.

#include <cstdint>
#include <memory>

namespace Tovra
{
class CHierarchyObject;
class CWidget;

// Decides whether a widget may receive input now (modal areas, tutorials).
class IActiveWidgetsFilter
{
public:
    virtual ~IActiveWidgetsFilter() = default;
    virtual bool Accepts(const CWidget& widget) const = 0;
};

class IWidgetsInputManager
{
public:
    virtual ~IWidgetsInputManager() = default;
    // Drops any press, grab, hover or active state held on the object.
    virtual void OnObjectDestroyed(CHierarchyObject* object) = 0;
    // Empty when every widget is accepted.
    virtual std::shared_ptr<IActiveWidgetsFilter> GetActiveWidgetsFilter() = 0;
};

class IHierarchyInput
{
public:
    virtual ~IHierarchyInput() = default;
    // Clears the key states (but entries 12 to 14 when keep is true), the pending events and the widgets
    // input manager's state.
    virtual void ResetState(bool keep) = 0;
    virtual std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() = 0;
    // The input position transformer's mode flag.
    virtual bool GetPositionsTransformerMode() const = 0;
    // Whether the key (an engine key code) went down since the last input update.
    virtual bool IsKeyPressed(int32_t /*key*/) const { return false; }
    // Whether the last transformed pointer position lay inside the game area of the position mapping.
    virtual bool IsLastPositionInGameArea() const { return true; }
};

class IHierarchyCursor
{
public:
    virtual ~IHierarchyCursor() = default;
    // True when the current cursor preset is not of kind 2.
    virtual bool CheckPresetKind() const = 0;
};

// The engine root's input service and cursor in these forms; empty when absent.
std::shared_ptr<IHierarchyInput> GetHierarchyInput();
std::shared_ptr<IHierarchyCursor> GetHierarchyCursor();
// For headless drivers and tools that run their own input.
void SetHierarchyInputOverride(const std::shared_ptr<IHierarchyInput>& input,
                               const std::shared_ptr<IHierarchyCursor>& cursor);
} // namespace Tovra

#pragma once
// Pieces the media action tests share: an object whose float a timeline animates and whose reflected
// functions record their calls, and a scenario of a given length built on it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CursorDouble.h"

namespace Tovra
{
class CScenario;
class CWidget;
class IInput;
} // namespace Tovra

namespace Tovra::Test
{
class CMediaTarget : public CHierarchyObject
{
    TV_RTTI_CLASS(CMediaTarget, CHierarchyObject)

public:
    void Called() { ++m_Calls; }

    float m_Value = 0.0f;
    int m_Calls = 0;
};

// A cursor that keeps the visibility each request layer asks for, installed for the test's lifetime with a
// fresh input service (whose widgets input manager holds the active-widget filter).
class CRecordingCursor final : public CCursorDouble
{
public:
    void SetCursorVisible(int32_t layer, bool visible) override { m_Hidden[layer] = !visible; }
    bool IsCursorVisible(int32_t layer) override { return !m_Hidden.contains(layer) || !m_Hidden[layer]; }
    void RemoveCursor(int32_t layer) override { m_Hidden.erase(layer); }

    // Layers whose request is present: true when it hides the cursor.
    std::map<int32_t, bool> m_Hidden;
};

struct SCursorAndInput
{
    SCursorAndInput();
    ~SCursorAndInput();
    SCursorAndInput(const SCursorAndInput&) = delete;
    SCursorAndInput& operator=(const SCursorAndInput&) = delete;
    // Whether the active-widget filter lets the widget take input now.
    bool Allows(const CWidget& widget) const;

    std::shared_ptr<CRecordingCursor> m_Cursor = std::make_shared<CRecordingCursor>();
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<ICursor> m_PreviousCursor;
    std::shared_ptr<IInput> m_PreviousInput;
};

// A scenario under the parent whose one track moves the target's "Value" from 0 to 1 over that many seconds.
std::shared_ptr<CScenario> MakeTimedScenario(SActionsHierarchy& h, const std::string& name, float seconds,
                                             const std::shared_ptr<CHierarchyObject>& parent = nullptr);
} // namespace Tovra::Test

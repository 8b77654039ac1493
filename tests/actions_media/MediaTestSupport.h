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
class CRecordingCursor final : public ICursor
{
public:
    void SetCursorVisible(int32_t layer, bool visible) override { m_Hidden[layer] = !visible; }
    void SetShown(bool) override {}
    bool IsCursorVisible(int32_t layer) override { return !m_Hidden.contains(layer) || !m_Hidden[layer]; }
    void RemoveCursor(int32_t layer) override { m_Hidden.erase(layer); }
    SCursorInfo GetCurrentCursor() override { return {}; }
    SCursorInfo GetCursor(int32_t) override { return {}; }
    bool SetCursor(const SCursorInfo&) override { return true; }
    bool SetCursor(int32_t, const std::string&, const vec2&, const vec2&, float) override { return true; }
    bool SetCursor(int32_t, const std::string&, const vec2&) override { return true; }
    bool SetCursor(int32_t, const std::string&) override { return true; }
    bool SetCursor(int32_t, int32_t) override { return true; }
    void SetCursorPreset(const std::weak_ptr<CCursorPreset>&) override {}
    void SetCustomCursorPreset(const std::weak_ptr<CCursorPreset>&) override {}
    void SetCursorObject(const std::weak_ptr<CCursorObject>&) override {}
    std::string GetCursorImage(const std::string&, bool) override { return {}; }
    vec2 GetCursorSize() override { return {}; }
    bool IsCustomCursorEnabled() override { return false; }
    void SetCustomCursorEnabled(bool) override {}
    void ReapplyPlatformCursor() override {}
    bool IsPlatformCursorShown() override { return true; }
    void OnDisplayModeChanged() override {}
    int32_t QueryPlatformState() override { return 0; }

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

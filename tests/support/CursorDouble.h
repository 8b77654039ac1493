#pragma once
// A cursor service that does nothing and answers as a cursor without requests would: the base of the cursor
// doubles that note what their tests are about and leave the rest alone.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Cursor/ICursor.h"

namespace Tovra::Test
{
class CCursorDouble : public ICursor
{
public:
    void SetCursorVisible(int32_t, bool) override {}
    void SetShown(bool) override {}
    bool IsCursorVisible(int32_t) override { return true; }
    void RemoveCursor(int32_t) override {}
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
};

// Notes each request of a cursor layer by name, in order.
class CLayerRequestCursor final : public CCursorDouble
{
public:
    bool SetCursor(int32_t layer, const std::string& name) override
    {
        m_Requests.emplace_back(layer, name);
        return true;
    }
    using CCursorDouble::SetCursor;

    std::vector<std::pair<int32_t, std::string>> m_Requests;
};
} // namespace Tovra::Test

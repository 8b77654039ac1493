#pragma once
// The cursor service as game code sees it. Nobody sets the cursor directly: every caller places a request on
// a numbered layer and the request on the highest layer is shown. A request names a cursor type ("Hand",
// "Pick Up"...), resolved through the active cursor preset, an image file, or "system" for the system arrow.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CCursorObject;
class CCursorPreset;

// How a request is shown right now.
enum ECursorDisplayKind : int32_t
{
    CURSOR_DISPLAY_SYSTEM = 0,
    CURSOR_DISPLAY_PLATFORM = 1,
    CURSOR_DISPLAY_OBJECT = 2,
};

// Hot-spot rules: 0 the explicit hot spot, 1 the centre, 2 to 17 edges, corners and quarter points.
enum ECursorHotSpotType : int32_t
{
    CURSOR_HOTSPOT_EXPLICIT = 0,
    CURSOR_HOTSPOT_CENTRE = 1,
};

struct SCursorInfo
{
    std::string name;
    // The image the active preset gives the name; empty for names that are not cursor types.
    std::string image;
    // Pixels relative to the image centre, y down.
    vec2 hotSpot{-1.0f, -1.0f};
    int32_t hotSpotType = CURSOR_HOTSPOT_EXPLICIT;
    vec2 hintContextOffset;
    vec2 scale{1.0f, 1.0f};
    int32_t layer = -1;
    // Degrees.
    float rotation = 0.0f;
    color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool visible = true;
    int32_t displayKind = CURSOR_DISPLAY_SYSTEM;
};

constexpr int32_t kCursorTypeCount = 40;
// The name of type 0, which a widget's cursor field holds when it asks for no cursor of its own.
inline constexpr std::string_view kDefaultCursorName = "Default";
constexpr int32_t kUnknownCursorType = 41;
// "Default", "Pointer", "Hand"... for 0 to 39; "Unknown" for anything else, negative values included.
const std::string& CursorTypeToString(int32_t type);
// The first type whose name equals the request's name exactly; 41 when none does.
int32_t StringToCursorType(const SCursorInfo& request);
int32_t StringToCursorType(const std::string& name);

class ICursor
{
public:
    virtual ~ICursor() = default;

    virtual void SetCursorVisible(int32_t layer, bool visible) = 0;
    virtual void SetShown(bool shown) = 0;
    virtual bool IsCursorVisible(int32_t layer) = 0;
    virtual void RemoveCursor(int32_t layer) = 0;
    virtual SCursorInfo GetCurrentCursor() = 0;
    virtual SCursorInfo GetCursor(int32_t layer) = 0;
    virtual bool SetCursor(const SCursorInfo& request) = 0;
    virtual bool SetCursor(int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                           float rotation) = 0;
    virtual bool SetCursor(int32_t layer, const std::string& name, const vec2& scale) = 0;
    // The empty name withdraws the layer's request, so the cursor falls back to the next one.
    virtual bool SetCursor(int32_t layer, const std::string& name) = 0;
    virtual bool SetCursor(int32_t layer, int32_t cursorType) = 0;
    // The request of a type by its number, as SetCursor by type; a number outside the named types withdraws
    // the layer's request instead of asking for "Unknown".
    bool SetCursorType(int32_t layer, int32_t cursorType)
    {
        return cursorType >= 0 && cursorType < kCursorTypeCount ? SetCursor(layer, cursorType)
                                                                 : SetCursor(layer, std::string());
    }
    virtual void SetCursorPreset(const std::weak_ptr<CCursorPreset>& preset) = 0;
    virtual void SetCustomCursorPreset(const std::weak_ptr<CCursorPreset>& preset) = 0;
    // The object that draws the cursor's pictures in the current location; an empty one lets a location's
    // object go, and until the next location gives its own the cursor shows the system arrow.
    virtual void SetCursorObject(const std::weak_ptr<CCursorObject>& object) = 0;
    virtual std::string GetCursorImage(const std::string& name, bool custom) = 0;
    virtual vec2 GetCursorSize() = 0;
    virtual bool IsCustomCursorEnabled() = 0;
    virtual void SetCustomCursorEnabled(bool enabled) = 0;
    virtual void ReapplyPlatformCursor() = 0;
    virtual bool IsPlatformCursorShown() = 0;
    virtual void OnDisplayModeChanged() = 0;
    virtual int32_t QueryPlatformState() = 0;
};
} // namespace Tovra

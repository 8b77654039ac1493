#pragma once
// The mapping from cursor types to images and hot spots, as data: a scene object with one entry per cursor
// type. It registers itself with the cursor service when it loads (as the custom preset when "Custom Preset"
// is set) and withdraws when it is destroyed.

#include <array>
#include <string>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
struct SCursorPresetEntry
{
    std::string image;
    vec2 hotSpot;
    int32_t hotSpotType = CURSOR_HOTSPOT_EXPLICIT;
    vec2 hintContextOffset;
};

class CCursorPreset : public CHierarchyObject
{
    TV_RTTI_CLASS(CCursorPreset, CHierarchyObject)

public:
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;

    // Fills the request's image, hot spot, hot-spot type and hint offset from the entry of its name; false
    // (and nothing changed) when the name is not a cursor type.
    bool ApplyToCursor(SCursorInfo& request) const;
    // The same for the request's type, known already (StringToCursorType of its name).
    bool ApplyTypeToCursor(int32_t type, SCursorInfo& request) const;

    bool IsCustomPreset() const { return m_CustomPreset; }
    void SetCustomPreset(bool custom) { m_CustomPreset = custom; }
    // An entry to change: the entries' stamp moves on, for the requests placed from them before.
    SCursorPresetEntry& Entry(int32_t type)
    {
        ++m_EntriesStamp;
        return m_Entries[static_cast<size_t>(type)];
    }
    uint32_t GetEntriesStamp() const { return m_EntriesStamp; }

private:
    void Register(bool withdraw);

    bool m_CustomPreset = false;
    std::array<SCursorPresetEntry, kCursorTypeCount> m_Entries;
    uint32_t m_EntriesStamp = 0;
};
} // namespace Tovra

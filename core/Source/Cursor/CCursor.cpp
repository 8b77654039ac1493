/*
 * Keeps one stored request for each layer and shows that of the highest placed layer, either
 * through the platform implementation or through the cursor object in the scene. A setter finds or
 * makes the layer's entry, works it out with the active preset and the hot-spot calculation, and
 * calls DoSetCursor when that layer is on top. From there ShowRequest reuses the way the entry was
 * last shown, or ShowRequestAnew works it out again. The reuse rests on two counters: m_ShowStamp
 * moves on with the object, preset or option, and an entry's version with its request. Code that
 * changes one of the former must raise the stamp, refresh the requests and then call DoSetCursor,
 * in that order.
 */
#include "core/Source/Cursor/CCursor.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Cursor/CCursorObject.h"
#include "core/Source/Cursor/CCursorPreset.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/JSON/IJSONManager.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// clang-format off
const std::array<std::string, kCursorTypeCount + 1> kCursorTypeNames = {
    std::string(kDefaultCursorName), "Pointer",         "Hand",        "Dragging",           "Text",
    "Wait",           "Help",            "Close Up",    "Pick Up",            "Use",
    "Question Mark",  "Nav Back",        "Nav Forward", "Nav Forward Left",   "Nav Forward Right",
    "Nav Up",         "Nav Down",        "Nav Left",    "Nav Right",          "Speech",
    "Nav Down Left",  "Nav Down Right",  "HO Punish",   "Gears",              "Custom 1",
    "Custom 2",       "Custom 3",        "Custom 4",    "Custom 5",           "Custom 6",
    "Custom 7",       "Custom 8",        "Custom 9",    "Custom 10",          "Comment",
    "Pointer Active", "Inv Item",        "Inv Item Active", "Static Item",    "Static Item Active",
    "Unknown"};
// clang-format on

std::shared_ptr<ICursorImpl> CreateImplementation()
{
    // Either service may be absent; a missing one simply does not ask for emulation. The choice is
    // made once, at construction, so an emulation mode switched on later does not change the
    // implementation.
    ISceneEnvironment* environment = SceneServices().m_Environment;
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    std::shared_ptr<ICursorSystem> system = CreateSdlCursorSystem();
    if ((environment && IsMobilePlatformCode(environment->GetPlatform())) ||
        (input && input->GetEmulationMode() != 0))
        return std::make_shared<CEmulatedCursorImpl>(system);
    return std::make_shared<CSdlCursorImpl>(system);
}

// Whether the pointer is over the window; true while no source can tell. The cursor object draws nothing
// where there is no pointer: it would otherwise stand in the scene wherever the pointer last was.
// The input service is not held: it outlives the scenes, and this is asked at every change of the cursor.
bool IsPointerInWindow(IInput* input)
{
    // The order matters: the null test guards the calls, and an input service without a low-level
    // source is not asked for a position it cannot know.
    return !input || !input->HasLowLevelSource() || input->IsCursorInWindow();
}

// The same text: the name a hover places again is compared with the one it placed last at every change, a
// few letters long.
bool SameText(const std::string& a, const std::string& b)
{
    const size_t size = a.size();
    if (size != b.size())
        return false;
    // Compares eight bytes at a time, then the rest singly: "Nav Forward" has 11 letters, so one
    // block and three single letters. The sizes are equal by now, so neither read can run past its
    // text.
    const char* left = a.data();
    const char* right = b.data();
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= size; at += sizeof(uint64_t))
    {
        // Copied out with memcpy because the letters need not be aligned for a uint64_t, and
        // reading them through a cast pointer would break the aliasing rules.
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, left + at, sizeof x);
        std::memcpy(&y, right + at, sizeof y);
        if (x != y)
            return false;
    }
    for (; at < size; ++at)
    {
        if (left[at] != right[at])
            return false;
    }
    return true;
}

// False when there is no JSON manager or it has no "streaming" value. The constructor reads it
// once, so a later change of the setting has no effect on an existing cursor.
bool ReadStreamingSwitch()
{
    std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager;
    std::string value;
    return json && json->GetString("streaming", value) && StringToBool(value);
}
} // namespace

// The cast turns a negative type into a large index, so one comparison catches both ends: -1
// becomes 4294967295 and gives the last name, "Unknown".
const std::string& CursorTypeToString(int32_t type)
{
    const uint32_t index = static_cast<uint32_t>(type);
    return index < static_cast<uint32_t>(kCursorTypeCount) ? kCursorTypeNames[index]
                                                           : kCursorTypeNames.back();
}

// The match is exact, letter case included. The loop stops before the table's last name, so
// "Unknown" itself also comes back as kUnknownCursorType.
int32_t StringToCursorType(const std::string& name)
{
    // Every change of a request asks this; the length and the last letter set most names apart ("Custom 1"
    // to "Custom 9", "Close Up" and "Nav Back" share a length) before any comparison of the whole.
    if (name.empty())
        return kUnknownCursorType;
    const char last = name.back();
    for (int32_t type = 0; type < kCursorTypeCount; ++type)
    {
        const std::string& candidate = kCursorTypeNames[static_cast<size_t>(type)];
        if (candidate.size() == name.size() && candidate.back() == last && candidate == name)
            return type;
    }
    return kUnknownCursorType;
}

// Goes by the name alone; the request's image and other fields play no part.
int32_t StringToCursorType(const SCursorInfo& request)
{
    return StringToCursorType(request.name);
}

CCursor::CCursor() : CCursor(CreateImplementation(), ReadStreamingSwitch())
{
}

// A null implementation is allowed: the setters that place a name then log a warning and return
// false, and most other calls do nothing.
CCursor::CCursor(std::shared_ptr<ICursorImpl> impl, bool streaming)
    : m_Impl(std::move(impl)), m_Streaming(streaming)
{
}

// Returns withdrawn entries too, so a caller that reads a request must test the flag itself. Null
// means the layer has never had an entry.
SStoredCursorRequest* CCursor::FindEntry(int32_t layer) const
{
    for (const SCursorLayer& held : m_Requests)
    {
        if (held.layer == layer)
            return held.entry.get();
    }
    return nullptr;
}

SStoredCursorRequest& CCursor::MakeEntry(int32_t layer)
{
    if (SStoredCursorRequest* entry = FindEntry(layer))
        return *entry;
    // Inserting before the first higher layer keeps the list sorted, which Withdraw relies on:
    // with layers -1, 0 and 5, layer 3 goes in before 5. The insertion may move the list's
    // elements, but each entry is held by a unique_ptr, so its address, and with it m_Top, stays
    // good.
    auto at = std::find_if(m_Requests.begin(), m_Requests.end(),
                           [layer](const SCursorLayer& held) { return held.layer > layer; });
    return *m_Requests.insert(at, SCursorLayer{layer, std::make_unique<SStoredCursorRequest>()})->entry;
}

// Every path that places a request must come through here, or m_Top goes stale. With layer 5 on
// top, placing layer 3 leaves the top alone, while placing 5 or 7 takes it over.
void CCursor::NotePlaced(SStoredCursorRequest& entry, int32_t layer)
{
    entry.withdrawn = false;
    // m_TopLayer keeps its old value after the last request is withdrawn, so the null test has to
    // come first.
    if (m_Top == nullptr || layer >= m_TopLayer)
    {
        m_Top = &entry;
        m_TopLayer = layer;
    }
}

void CCursor::Withdraw(SStoredCursorRequest& entry)
{
    entry.withdrawn = true;
    // Withdrawing a lower layer cannot change which request is on top.
    if (&entry != m_Top)
        return;
    m_Top = nullptr;
    // Searches from the highest layer down, so the first entry still placed is the new top. With
    // layers 0, 3 and 5 where 3 is already withdrawn, withdrawing 5 brings back 0. If none is
    // left, m_Top stays null.
    for (auto below = m_Requests.rbegin(); below != m_Requests.rend(); ++below)
    {
        if (!below->entry->withdrawn)
        {
            m_Top = below->entry.get();
            m_TopLayer = below->layer;
            return;
        }
    }
}

SStoredCursorRequest& CCursor::EntryOf(int32_t layer)
{
    SStoredCursorRequest& entry = MakeEntry(layer);
    // What a withdrawn entry still holds must not leak into the new request. Clearing the placed
    // stamp goes with it: otherwise PlaceRequest could take the emptied info for the one it worked
    // out before.
    if (entry.withdrawn)
    {
        entry.info = SCursorInfo{};
        entry.nameType = -1;
        entry.placed.stamp = 0;
    }
    NotePlaced(entry, layer);
    // The caller is about to write to the entry, so what was remembered under the old version no
    // longer counts as unchanged. ShowRequestAnew can still reuse it if the values turn out the
    // same.
    entry.version = ++m_RequestVersions;
    return entry;
}

// This getter can change the list: with no placed request it places a default one under layer -1.
// That one stays as the fallback once higher layers are withdrawn, so later calls find it instead
// of making another.
SStoredCursorRequest& CCursor::CurrentRequest()
{
    if (SStoredCursorRequest* top = TopRequest())
        return *top;
    SStoredCursorRequest& request = EntryOf(-1);
    request.info = SCursorInfo{};
    request.nameType = -1;
    // Run after the reset, so that the default request gets its image and hot spot from the active
    // preset like any other.
    RefreshRequest(request);
    return request;
}

const SCursorInfo& CCursor::CurrentCursor()
{
    return CurrentRequest().info;
}

// On a layer without a request this places one, which may become the top. Code that only wants to
// hide an existing cursor should know that the layer is then occupied until RemoveCursor.
void CCursor::SetCursorVisible(int32_t layer, bool visible)
{
    if (!m_Impl)
        return;
    SCursorInfo& request = EntryOf(layer).info;
    request.visible = visible;
    // A new or reset entry does not know its layer yet, and the comparison below reads the layer
    // from the request.
    request.layer = layer;
    if (layer == CurrentCursor().layer)
        DoSetCursor();
}

// A switch over all layers, kept apart from each request's own visibility: both must be true for
// the cursor to be seen. The requests are not touched, so turning it back on restores what was
// there.
void CCursor::SetShown(bool shown)
{
    m_Shown = shown;
    UpdateVisibility();
}

// A layer with no placed request counts as visible.
bool CCursor::IsCursorVisible(int32_t layer)
{
    const SStoredCursorRequest* found = FindEntry(layer);
    return found == nullptr || found->withdrawn || found->info.visible;
}

void CCursor::RemoveCursor(int32_t layer)
{
    // The entry stays for the layer's next request: a hover places a request and withdraws it again.
    if (SStoredCursorRequest* found = FindEntry(layer); found != nullptr && !found->withdrawn)
        Withdraw(*found);
    // Runs even when nothing was withdrawn, so the call also shows the current top request again.
    DoSetCursor();
}

SCursorInfo CCursor::GetCursor(int32_t layer)
{
    const SStoredCursorRequest* found = FindEntry(layer);
    return found == nullptr || found->withdrawn ? SCursorInfo{} : found->info;
}

// An empty name means removal and reports success. True for a layer below the top means only that
// the request is stored; it is shown when the layers above it are withdrawn.
bool CCursor::SetCursor(const SCursorInfo& request)
{
    if (!m_Impl)
    {
        TV_LOG_WARNING(0, "Cursor not implemented for this platform!");
        return false;
    }
    if (request.name.empty())
    {
        RemoveCursor(request.layer);
        return true;
    }
    SStoredCursorRequest& entry = EntryOf(request.layer);
    entry.info = request;
    // The whole info was replaced, so the type found for the old name must go before
    // RefreshRequest, which would otherwise apply the preset's entry for that old type.
    entry.nameType = -1;
    RefreshRequest(entry);
    if (request.layer == CurrentCursor().layer)
        return DoSetCursor();
    return true;
}

bool CCursor::PlaceRequest(int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                           int32_t hotSpotType, float rotation)
{
    if (!m_Impl)
    {
        TV_LOG_WARNING(0, "Cursor not implemented for this platform!");
        return false;
    }
    if (name.empty())
    {
        RemoveCursor(layer);
        return true;
    }
    // MakeEntry and not EntryOf: EntryOf would wipe a withdrawn entry and move its version on, and
    // the comparison below needs what the entry held before its withdrawal.
    SStoredCursorRequest& entry = MakeEntry(layer);
    SCursorInfo& stored = entry.info;
    const CCursorPreset* preset = ActivePreset();
    const SCursorPlacedAs& placed = entry.placed;
    // The cheap tests come first and the name last. The preset's own entries stamp is compared as
    // well, since its entries can change while the preset stays the same object. A cleared placed
    // stamp of 0 fails here, as m_ShowStamp starts at 1.
    if (!(placed.stamp == m_ShowStamp && placed.preset == preset &&
          (preset == nullptr || placed.presetEntries == preset->GetEntriesStamp()) &&
          SameBits(placed.scale, scale) && SameBits(placed.hotSpot, hotSpot) &&
          placed.hotSpotType == hotSpotType && SameBits(placed.rotation, rotation) &&
          SameText(stored.name, name)))
        return PlaceRequestAnew(entry, layer, name, scale, hotSpot, hotSpotType, rotation, preset);
    // Placed as last time: all but these are what a fresh request of the name would be given again.
    NotePlaced(entry, layer);
    // These two may have been changed since the last placing, by SetCursorVisible and by showing.
    // The version is left alone, so ShowRequest can go straight to the remembered picture.
    stored.visible = true;
    stored.displayKind = CURSOR_DISPLAY_SYSTEM;
    if (TopRequest() == &entry)
        return DoSetCursor();
    return true;
}

bool CCursor::PlaceRequestAnew(SStoredCursorRequest& entry, int32_t layer, const std::string& name,
                               const vec2& scale, const vec2& hotSpot, int32_t hotSpotType, float rotation,
                               const CCursorPreset* preset)
{
    SCursorInfo& stored = entry.info;
    NotePlaced(entry, layer);
    // Field by field what a fresh request of the name holds: the texts keep their room.
    if (stored.name != name)
    {
        stored.name = name;
        entry.nameType = -1;
    }
    // Cleared so that an image left by an earlier preset or name is not taken for this request's;
    // ShowRequestAnew falls back to the name when the image is empty.
    stored.image.clear();
    stored.hotSpot = hotSpot;
    stored.hotSpotType = hotSpotType;
    stored.hintContextOffset = vec2{};
    stored.scale = scale;
    stored.layer = layer;
    stored.rotation = rotation;
    stored.tint = color{1.0f, 1.0f, 1.0f, 1.0f};
    stored.visible = true;
    stored.displayKind = CURSOR_DISPLAY_SYSTEM;
    RefreshRequest(entry);
    // Has to follow RefreshRequest, which clears the placed stamp, and reads the hot-spot type
    // from the entry because the preset may have set another. What is remembered is the caller's
    // arguments, not the results, as those are what PlaceRequest compares next time.
    if (!IsHotSpotMeasured(stored.hotSpotType))
        entry.placed = SCursorPlacedAs{
            m_ShowStamp, preset,  preset != nullptr ? preset->GetEntriesStamp() : 0u, scale, hotSpot,
            hotSpotType, rotation};
    if (TopRequest() == &entry)
        return DoSetCursor();
    return true;
}

bool CCursor::SetCursor(int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                        float rotation)
{
    return PlaceRequest(layer, name, scale, hotSpot, CURSOR_HOTSPOT_EXPLICIT, rotation);
}

bool CCursor::SetCursor(int32_t layer, const std::string& name, const vec2& scale)
{
    return PlaceRequest(layer, name, scale, vec2{}, CURSOR_HOTSPOT_CENTRE, 0.0f);
}

bool CCursor::SetCursor(int32_t layer, const std::string& name)
{
    // What SetCursor with the plain scale does, asked at every hover.
    return PlaceRequest(layer, name, vec2{1.0f, 1.0f}, vec2{}, CURSOR_HOTSPOT_CENTRE, 0.0f);
}

bool CCursor::SetCursor(int32_t layer, int32_t cursorType)
{
    return SetCursor(layer, CursorTypeToString(cursorType));
}

// The weak reference decides whether the raw pointer may be used, since the pointer itself is not
// cleared when the preset goes. With the custom option on and no custom preset, the result is
// null: the ordinary preset does not step in.
const CCursorPreset* CCursor::ActivePreset() const
{
    const std::weak_ptr<CCursorPreset>& field = m_CustomCursorEnabled ? m_CustomPreset : m_Preset;
    return field.expired() ? nullptr : (m_CustomCursorEnabled ? m_CustomPresetPtr : m_PresetPtr);
}

void CCursor::RefreshRequest(SCursorInfo& request)
{
    // The preset goes first because it may fill in the image and the hot-spot type, and the hot
    // spot is worked out from both.
    if (const CCursorPreset* preset = ActivePreset())
        preset->ApplyToCursor(request);
    request.hotSpot = CalculateHotSpot(request);
}

void CCursor::RefreshRequest(SStoredCursorRequest& request)
{
    // Every refresh makes the remembered showing and placing doubtful, even if the values come out
    // the same. A caller that wants the placing remembered must set it again afterwards, as
    // PlaceRequestAnew does.
    request.version = ++m_RequestVersions;
    request.placed.stamp = 0;
    if (const CCursorPreset* preset = ActivePreset())
    {
        if (request.nameType < 0)
            request.nameType = StringToCursorType(request.info);
        preset->ApplyTypeToCursor(request.nameType, request.info);
    }
    request.info.hotSpot = CalculateHotSpot(request.info);
}

// Withdrawn entries can be skipped because the callers raise m_ShowStamp first: their old stamps
// no longer match, so their next placing is worked out anew.
void CCursor::RefreshAllRequests()
{
    for (SCursorLayer& held : m_Requests)
    {
        if (!held.entry->withdrawn)
            RefreshRequest(*held.entry);
    }
}

bool CCursor::IsHotSpotMeasured(int32_t hotSpotType)
{
    // Types 2 to 17 need the image's size; any other value leaves the hot spot as given or at
    // zero.
    return hotSpotType != CURSOR_HOTSPOT_EXPLICIT && hotSpotType != CURSOR_HOTSPOT_CENTRE &&
           hotSpotType >= 2 && hotSpotType <= 17;
}

// The result is an offset from the centre of the image, so the centre is zero. For a 64 by 32
// image the halves are 32 and 16: type 6 gives (32, -16), and type 14, its quarter point, gives
// (16, -8).
vec2 CCursor::CalculateHotSpot(const SCursorInfo& request)
{
    if (request.hotSpotType == CURSOR_HOTSPOT_EXPLICIT)
        return request.hotSpot;
    if (request.hotSpotType == CURSOR_HOTSPOT_CENTRE)
        return vec2{};
    if (!IsHotSpotMeasured(request.hotSpotType))
        return request.hotSpot;
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    int32_t width = 0;
    int32_t height = 0;
    // Without a renderer or a size the request keeps the hot spot it had. The measured types are
    // not remembered as placed, so the next placing tries again.
    if (!renderer || !renderer->GetImageSize(request.image, width, height))
    {
        TV_LOG_ERROR(1, "Failed to get image size: %s", request.name.c_str());
        return request.hotSpot;
    }
    const float hw = static_cast<float>(width) * 0.5f;
    const float hh = static_cast<float>(height) * 0.5f;
    // Types 10 to 17 are the quarter points of types 2 to 9.
    const bool quarter = request.hotSpotType >= 10;
    const float x = quarter ? hw * 0.5f : hw;
    const float y = quarter ? hh * 0.5f : hh;
    // Taking 8 off maps 10 to 17 onto 2 to 9, so one set of directions serves both groups; the
    // default case is type 9.
    switch (quarter ? request.hotSpotType - 8 : request.hotSpotType)
    {
    case 2:
        return vec2{0.0f, -y};
    case 3:
        return vec2{0.0f, y};
    case 4:
        return vec2{x, 0.0f};
    case 5:
        return vec2{-x, 0.0f};
    case 6:
        return vec2{x, -y};
    case 7:
        return vec2{-x, -y};
    case 8:
        return vec2{x, y};
    default:
        return vec2{-x, y};
    }
}

bool CCursor::DoSetCursor()
{
    if (!m_Impl)
        return false;
    // A cursor scene torn down without handing its object back leaves one that no longer draws.
    CCursorObject* object = CursorObjectPtr();
    if (object != nullptr && !object->TestFlag1())
    {
        TV_LOG_ERROR(1, "Emergency clear of reference to finalized object!");
        // What SetCursorObject with nothing does, but for the cursor's own application, which follows here.
        m_CursorObject.reset();
        m_CursorObjectPtr = nullptr;
        object = nullptr;
        ++m_ShowStamp;
        RefreshAllRequests();
    }
    // The top request is fetched after the clean-up above, so it has already been refreshed and no
    // remembered picture of the lost object passes the stamp test.
    return ShowRequest(CurrentRequest(), object);
}

// The short way for a repeated hover. If the object cannot show the known picture, control falls
// through to ShowRequestAnew, which can build the showing from scratch.
bool CCursor::ShowRequest(SStoredCursorRequest& top, CCursorObject* object)
{
    const SCursorShownAs& shown = top.shown;
    // Shown last with this very version of the request, by the object that shows it now: its picture again
    // (what the rest does for it, at every hover).
    if (shown.stamp == m_ShowStamp && shown.version == top.version && shown.kind == CURSOR_DISPLAY_OBJECT &&
        object != nullptr && object == shown.object && shown.picture != nullptr &&
        shown.picture->image != nullptr)
    {
        // The services asked once for the whole change.
        SSceneServices& services = SceneServices();
        IInput* input = services.m_Input.get();
        // The object's visibility as UpdateVisibility gives it, worked out before the picture is shown, so
        // that the drawable is told once.
        if (object->ShowKnownPicture(*shown.picture, top.info, IsObjectToBeSeen(top, input),
                                     services.m_Renderer.get(), input))
        {
            // Needed even on a repeat, because PlaceRequest puts the kind back to the system's
            // before each showing, and visibility, size and animation all depend on it.
            top.info.displayKind = CURSOR_DISPLAY_OBJECT;
            m_Impl->Hide();
            return true;
        }
    }
    return ShowRequestAnew(top, object);
}

bool CCursor::ShowRequestAnew(SStoredCursorRequest& top, CCursorObject* object)
{
    SCursorInfo& current = top.info;
    SCursorShownAs& shown = top.shown;
    // Shown last with this very version of the request: a picture (the system's is not kept).
    const bool unchanged = shown.stamp == m_ShowStamp && shown.version == top.version;
    // An unchanged request has been remembered as a picture, so its name need not be compared with
    // "system" again.
    if (!unchanged && (current.name.empty() || std::string_view(current.name) == std::string_view("system")))
    {
        m_Impl->MarkSystemCursor();
        m_Impl->RestoreSystemCursor();
        current.displayKind = CURSOR_DISPLAY_SYSTEM;
        UpdateVisibility(object);
        return true;
    }
    const std::string& image = current.image.empty() ? current.name : current.image;
    // The second test catches a request that was changed and changed back: its version differs,
    // but image, hot spot, scale, rotation and tint are the same, so the old result still holds.
    if (unchanged || (shown.stamp == m_ShowStamp && shown.Matches(image, current)))
    {
        if (shown.kind == CURSOR_DISPLAY_PLATFORM)
        {
            m_Impl->ApplyKnownEntry(shown.platformEntry);
            current.displayKind = CURSOR_DISPLAY_PLATFORM;
            UpdateVisibility(object);
            return true;
        }
        // The object's visibility as UpdateVisibility gives it, worked out before the picture is shown, so
        // that the drawable is told once.
        // The services asked once for the whole change.
        SSceneServices& services = SceneServices();
        IInput* input = services.m_Input.get();
        if (object != nullptr && object == shown.object && shown.picture != nullptr &&
            shown.picture->image != nullptr &&
            object->ShowKnownPicture(*shown.picture, current, IsObjectToBeSeen(top, input),
                                     services.m_Renderer.get(), input))
        {
            current.displayKind = CURSOR_DISPLAY_OBJECT;
            m_Impl->Hide();
            return true;
        }
    }
    // Forgotten until one of the ways below succeeds, so a failed attempt is tried in full next
    // time rather than repeated from memory.
    shown.stamp = 0;
    bool result = false;
    // The platform is tried first, but just for a plain picture: a scale of (1.5, 1.5) or any
    // rotation goes to the cursor object. If the platform refuses, the object gets its turn.
    if (current.scale == vec2{1.0f, 1.0f} && current.rotation == 0.0f && m_Impl->SetCursor(current))
    {
        current.displayKind = CURSOR_DISPLAY_PLATFORM;
        shown.kind = CURSOR_DISPLAY_PLATFORM;
        shown.platformEntry = m_Impl->GetAppliedEntry();
        // Without an entry to apply again there is nothing to remember, though the cursor itself
        // was set and the result is still true.
        shown.stamp = shown.platformEntry != nullptr ? m_ShowStamp : 0;
        result = true;
    }
    else if (SCursorPicture* picture = object != nullptr ? object->FindPicture(image) : nullptr;
             picture != nullptr &&
             object->ShowPicture(picture, current.hotSpot, current.scale, current.rotation, current.tint))
    {
        current.displayKind = CURSOR_DISPLAY_OBJECT;
        shown.kind = CURSOR_DISPLAY_OBJECT;
        shown.picture = picture;
        shown.object = object;
        shown.stamp = m_ShowStamp;
        result = true;
    }
    else
    {
        // A picture that cannot be loaded leaves the object showing none.
        if (object != nullptr)
            object->ShowPicture(nullptr, current.hotSpot, current.scale, current.rotation, current.tint);
        m_Impl->MarkSystemCursor();
        m_Impl->RestoreSystemCursor();
        current.displayKind = CURSOR_DISPLAY_SYSTEM;
        if (object)
            TV_LOG_ERROR(1, "Failed to ser cursor: %s", current.name.c_str());
        else if (!IsAwaitingObject())
            TV_LOG_WARNING(3, "Failed to set cursor, cursor object is empty");
    }
    if (shown.stamp != 0)
    {
        shown.version = top.version;
        shown.image = image;
        shown.hotSpot = current.hotSpot;
        shown.scale = current.scale;
        shown.rotation = current.rotation;
        shown.tint = current.tint;
    }
    // Must come after displayKind is settled, since that decides which of the two cursors is
    // hidden.
    UpdateVisibility(object);
    return result;
}

bool CCursor::IsAwaitingObject() const
{
    // A weak reference that was given an object keeps its owner after the object is gone; one never given
    // an object has none.
    static const std::weak_ptr<CCursorObject> kNone;
    // Two weak references of which neither orders before the other share an owner, or both have
    // none. Ordering against an empty one therefore tells "never given" from "given and gone",
    // which expired() alone cannot do.
    const bool given = m_CursorObject.owner_before(kNone) || kNone.owner_before(m_CursorObject);
    return m_AwaitingObject || (given && m_CursorObject.expired());
}

void CCursor::UpdateVisibility()
{
    if (!m_Impl)
        return;
    UpdateVisibility(CursorObjectPtr());
}

bool CCursor::IsObjectToBeSeen(SStoredCursorRequest& top)
{
    return IsObjectToBeSeen(top, SceneServices().m_Input.get());
}

bool CCursor::IsObjectToBeSeen(SStoredCursorRequest& top, IInput* input)
{
    const SCursorInfo& current = top.info;
    if (!current.visible || !m_Shown)
        return false;
    // The name is matched against the types only where the answer matters: every cursor change comes here.
    if (m_Streaming)
    {
        // The type may still be unasked here, as RefreshRequest looks it up only when there is an
        // active preset.
        if (top.nameType < 0)
            top.nameType = StringToCursorType(current);
        // While streaming, the object does not draw types 0 and 1, the default cursor and
        // "Pointer"; other types are drawn as usual.
        if (top.nameType == 0 || top.nameType == 1)
            return false;
    }
    return IsPointerInWindow(input);
}

void CCursor::UpdateVisibility(CCursorObject* object)
{
    if (!m_Impl)
        return;
    SStoredCursorRequest& top = CurrentRequest();
    const SCursorInfo& current = top.info;
    // Keeps the two cursors from showing together: when the object draws the request the platform
    // cursor is hidden, and otherwise the object is.
    if (current.displayKind == CURSOR_DISPLAY_OBJECT)
    {
        m_Impl->Hide();
        if (object)
            object->SetVisible(IsObjectToBeSeen(top));
        return;
    }
    if (current.visible && m_Shown)
        m_Impl->Show();
    else
        m_Impl->Hide();
    if (object)
        object->SetVisible(false);
}

// A live preset is not replaced by another live one: the slot must first be emptied with an
// expired reference, or its preset must have gone. An expired argument is therefore how a preset
// is taken away.
void CCursor::RegisterPreset(std::weak_ptr<CCursorPreset>& field, const CCursorPreset*& pointer,
                             const std::weak_ptr<CCursorPreset>& preset, bool custom)
{
    if (!m_Impl)
        return;
    if (!preset.expired() && !field.expired())
    {
        TV_LOG_WARNING(1, "%s",
                       custom ? "Custeom cursor preset already exists" : "Cursor preset already exists");
        return;
    }
    field = preset;
    pointer = preset.lock().get();
    ++m_ShowStamp;
    // Only the preset in use affects the requests. The other one is just stored, and
    // SetCustomCursorEnabled refreshes everything when it comes into use.
    if (custom == m_CustomCursorEnabled)
    {
        RefreshAllRequests();
        DoSetCursor();
    }
}

void CCursor::SetCursorPreset(const std::weak_ptr<CCursorPreset>& preset)
{
    RegisterPreset(m_Preset, m_PresetPtr, preset, false);
}

void CCursor::SetCustomCursorPreset(const std::weak_ptr<CCursorPreset>& preset)
{
    RegisterPreset(m_CustomPreset, m_CustomPresetPtr, preset, true);
}

// Unlike a preset, a live object may be replaced directly. An expired reference lets the current
// one go and marks the cursor as waiting, which keeps ShowRequestAnew from warning about a missing
// object.
void CCursor::SetCursorObject(const std::weak_ptr<CCursorObject>& object)
{
    if (!m_Impl)
        return;
    m_CursorObject = object;
    m_CursorObjectPtr = object.lock().get();
    m_AwaitingObject = object.expired();
    // Pictures a request kept were the old object's.
    ++m_ShowStamp;
    RefreshAllRequests();
    DoSetCursor();
}

// The caller picks the preset here, whether or not the custom option is on. Without that preset or
// with an empty name the result is empty; a name the preset does not apply to comes back as it is.
std::string CCursor::GetCursorImage(const std::string& name, bool custom)
{
    std::shared_ptr<CCursorPreset> preset = (custom ? m_CustomPreset : m_Preset).lock();
    if (!preset || name.empty())
        return {};
    SCursorInfo request;
    request.name = name;
    return preset->ApplyToCursor(request) ? request.image : name;
}

// The size comes from whichever side shows the request now. It is zero when there is no
// implementation, or when the object that drew the picture has gone.
vec2 CCursor::GetCursorSize()
{
    if (!m_Impl)
        return vec2{};
    if (CurrentCursor().displayKind == CURSOR_DISPLAY_OBJECT)
    {
        const CCursorObject* object = CursorObjectPtr();
        return object != nullptr ? object->GetImageSize() : vec2{};
    }
    if (m_Impl->IsUsingSystemCursor())
        return vec2{static_cast<float>(m_Impl->GetSystemCursorWidth()),
                    static_cast<float>(m_Impl->GetSystemCursorHeight())};
    return m_Impl->GetCurrentSize();
}

void CCursor::SetCustomCursorEnabled(bool enabled)
{
    m_CustomCursorEnabled = enabled;
    ++m_ShowStamp;
    RefreshAllRequests();
    DoSetCursor();
}

void CCursor::ReapplyPlatformCursor()
{
    // Left out while the object draws the request, since the platform cursor is meant to stay
    // hidden then.
    if (m_Impl && CurrentCursor().displayKind != CURSOR_DISPLAY_OBJECT)
        m_Impl->ReapplyCursor();
}

bool CCursor::IsPlatformCursorShown()
{
    return CurrentCursor().displayKind != CURSOR_DISPLAY_OBJECT;
}

// A const caller cannot have the default request made for it, so no placed request counts as the
// platform cursor.
bool CCursor::IsPlatformCursorShown() const
{
    const SStoredCursorRequest* top = TopRequest();
    return top == nullptr || top->info.displayKind != CURSOR_DISPLAY_OBJECT;
}

void CCursor::OnDisplayModeChanged()
{
    if (m_Impl)
        m_Impl->OnDisplayModeChanged();
}

int32_t CCursor::QueryPlatformState()
{
    return m_Impl ? m_Impl->QueryPlatformState() : 0;
}

void CCursor::Update(float frameTime)
{
    m_LastFrameTime = frameTime;
    m_AnimationTime += frameTime;
    // The times move on in any case, but just a picture set through the platform is animated here,
    // not the system's cursor or the object's.
    if (m_Impl && CurrentCursor().displayKind == CURSOR_DISPLAY_PLATFORM)
        m_Impl->Animate(frameTime);
}

void CCursor::OnPointerEnter()
{
    // Goes through the whole showing, so the object hidden by OnPointerLeave is made visible again
    // if the top request allows it.
    if (m_Impl)
        DoSetCursor();
}

void CCursor::OnPointerLeave()
{
    if (!m_Impl)
        return;
    // Hides the object at once, without touching the request or its kind. The platform cursor is
    // left alone.
    if (std::shared_ptr<CCursorObject> object = m_CursorObject.lock())
        object->SetVisible(false);
}
} // namespace Tovra

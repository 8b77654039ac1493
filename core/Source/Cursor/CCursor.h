#pragma once
// The engine's cursor service: requests by layer, the highest shown; cursor-type names resolved through the
// active preset (the custom one while the player's custom-cursor option is on); the hot spot computed from
// the image; shown as a platform cursor when the platform can, else drawn by the cursor object in the scene.

#include <memory>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/Cursor/ICursorImpl.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"

namespace Tovra
{
class IInput;
struct SCursorPicture;

// How a request was last shown, with what it was worked out from: a hover places the same request and
// withdraws it again at every pass, and its entry shows it again without its picture being looked up by
// name. Good while the cursor's stamp is the one it was made under (another cursor object, preset or option
// since) and the request still names the same picture the same way: unchanged since (the same version of
// the entry), or changed back to the same values.
struct SCursorShownAs
{
    uint32_t stamp = 0;
    uint32_t version = 0;
    int32_t kind = CURSOR_DISPLAY_SYSTEM;
    const void* platformEntry = nullptr;
    SCursorPicture* picture = nullptr;
    const CCursorObject* object = nullptr;
    std::string image;
    vec2 hotSpot;
    vec2 scale;
    float rotation = 0.0f;
    color tint;

    bool Matches(const std::string& shownImage, const SCursorInfo& request) const
    {
        return hotSpot == request.hotSpot && scale == request.scale && rotation == request.rotation &&
               tint.r == request.tint.r && tint.g == request.tint.g && tint.b == request.tint.b &&
               tint.a == request.tint.a && image == shownImage;
    }
};

// What a request of a name was last placed with, and under what: placed again with the same, under the same
// stamp and the same preset with the same entries, it would come out as it is, and is not worked out again.
// The hot spots that measure the image are worked out at every placing (the texture may load in between).
struct SCursorPlacedAs
{
    // 0 while the entry holds anything but what its last placing gave (another setter wrote it since).
    uint32_t stamp = 0;
    const CCursorPreset* preset = nullptr;
    uint32_t presetEntries = 0;
    vec2 scale;
    vec2 hotSpot;
    int32_t hotSpotType = CURSOR_HOTSPOT_EXPLICIT;
    float rotation = 0.0f;
};

struct SStoredCursorRequest
{
    SCursorInfo info;
    SCursorShownAs shown;
    SCursorPlacedAs placed;
    // Moved on at every change of what the request shows (not its visibility): what the shown memo checks.
    uint32_t version = 0;
    // StringToCursorType of the name, once asked; -1 until then. A hover places the same name again and
    // again, and the types' names are not gone through for it each time.
    int32_t nameType = -1;
    // Withdrawn: the entry stays in its place for the layer's next request, with the room its texts hold and
    // how it was placed and shown, and no reader sees it (it is what no entry was).
    bool withdrawn = false;
};

class CCursor final : public ICursor, public IHierarchyCursor
{
public:
    // The implementation is chosen by the platform and the input emulation (SDL colour cursors on the
    // desktop); tests hand in their own.
    CCursor();
    explicit CCursor(std::shared_ptr<ICursorImpl> impl, bool streaming = false);

    // ICursor
    void SetCursorVisible(int32_t layer, bool visible) override;
    void SetShown(bool shown) override;
    bool IsCursorVisible(int32_t layer) override;
    void RemoveCursor(int32_t layer) override;
    SCursorInfo GetCurrentCursor() override { return CurrentCursor(); }
    SCursorInfo GetCursor(int32_t layer) override;
    bool SetCursor(const SCursorInfo& request) override;
    bool SetCursor(int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                   float rotation) override;
    bool SetCursor(int32_t layer, const std::string& name, const vec2& scale) override;
    bool SetCursor(int32_t layer, const std::string& name) override;
    bool SetCursor(int32_t layer, int32_t cursorType) override;
    void SetCursorPreset(const std::weak_ptr<CCursorPreset>& preset) override;
    void SetCustomCursorPreset(const std::weak_ptr<CCursorPreset>& preset) override;
    void SetCursorObject(const std::weak_ptr<CCursorObject>& object) override;
    std::string GetCursorImage(const std::string& name, bool custom) override;
    vec2 GetCursorSize() override;
    bool IsCustomCursorEnabled() override { return m_CustomCursorEnabled; }
    void SetCustomCursorEnabled(bool enabled) override;
    void ReapplyPlatformCursor() override;
    bool IsPlatformCursorShown() override;
    void OnDisplayModeChanged() override;
    int32_t QueryPlatformState() override;

    // IHierarchyCursor
    bool IsPlatformCursorShown() const override;

    // The request with the highest layer; a default request under layer -1 when there is none.
    const SCursorInfo& CurrentCursor();
    // Advances an animated platform cursor; the project passes 0 while a menu holds the game still.
    void Update(float frameTime);
    void OnPointerEnter();
    void OnPointerLeave();
    vec2 CalculateHotSpot(const SCursorInfo& request);
    // Whether the hot-spot type is a point of the image, measured from its texture.
    static bool IsHotSpotMeasured(int32_t hotSpotType);

    ICursorImpl* GetImplementation() const { return m_Impl.get(); }
    std::shared_ptr<CCursorPreset> GetPreset(bool custom) const
    {
        return (custom ? m_CustomPreset : m_Preset).lock();
    }
    std::shared_ptr<CCursorObject> GetCursorObject() const { return m_CursorObject.lock(); }
    float GetLastFrameTime() const { return m_LastFrameTime; }
    double GetAnimationTime() const { return m_AnimationTime; }

private:
    SStoredCursorRequest& CurrentRequest();
    // The placed request of the highest layer; null when there is none.
    SStoredCursorRequest* TopRequest() const { return m_Top; }
    // The entry of the layer placed (it may be the top one now) or withdrawn (the top one is found again).
    void NotePlaced(SStoredCursorRequest& entry, int32_t layer);
    void Withdraw(SStoredCursorRequest& entry);
    // The layer's entry, made or taken back from its withdrawal as a fresh request (an entry never made).
    SStoredCursorRequest& EntryOf(int32_t layer);
    // Places the request of a name in its layer's entry in place: no request is made and copied for it.
    bool PlaceRequest(int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                      int32_t hotSpotType, float rotation);
    // The request of a name placed anew: worked out from its preset.
    [[gnu::noinline]] bool PlaceRequestAnew(SStoredCursorRequest& entry, int32_t layer,
                                            const std::string& name, const vec2& scale, const vec2& hotSpot,
                                            int32_t hotSpotType, float rotation, const CCursorPreset* preset);
    // With the cursor object as it is now (null for none).
    bool ShowRequest(SStoredCursorRequest& top, CCursorObject* object);
    // All but a picture shown again by the object: the system's cursor, a platform cursor, a picture anew.
    [[gnu::noinline]] bool ShowRequestAnew(SStoredCursorRequest& top, CCursorObject* object);
    // The cursor object without a hold on it (null when there is none or it has gone): the cursor changes
    // at every hover.
    CCursorObject* CursorObjectPtr() const { return m_CursorObject.expired() ? nullptr : m_CursorObjectPtr; }
    bool DoSetCursor();
    void UpdateVisibility();
    // With the object the caller holds (null when there is none): the caller's change locked it already.
    void UpdateVisibility(CCursorObject* object);
    // Whether the cursor object is to show the top request's picture, as UpdateVisibility decides it.
    bool IsObjectToBeSeen(SStoredCursorRequest& top);
    // With the input service the caller has at hand.
    bool IsObjectToBeSeen(SStoredCursorRequest& top, IInput* input);
    void RefreshRequest(SCursorInfo& request);
    void RefreshRequest(SStoredCursorRequest& request);
    void RefreshAllRequests();
    // The active preset without a hold on it (null when there is none or it has gone).
    const CCursorPreset* ActivePreset() const;
    void RegisterPreset(std::weak_ptr<CCursorPreset>& field, const CCursorPreset*& pointer,
                        const std::weak_ptr<CCursorPreset>& preset, bool custom);
    // No object to draw a picture with, and none is missing: one was let go for the next location's, or the
    // one given has gone with its location (as at the game's close).
    bool IsAwaitingObject() const;

    std::shared_ptr<ICursorImpl> m_Impl;
    std::weak_ptr<CCursorObject> m_CursorObject;
    CCursorObject* m_CursorObjectPtr = nullptr;
    // A location's object was let go and the next location's is yet to come: a picture waits for it.
    bool m_AwaitingObject = false;
    std::weak_ptr<CCursorPreset> m_Preset;
    std::weak_ptr<CCursorPreset> m_CustomPreset;
    const CCursorPreset* m_PresetPtr = nullptr;
    const CCursorPreset* m_CustomPresetPtr = nullptr;
    // The layers' entries by layer, from the lowest: a few, looked through at every change. Withdrawn requests
    // stay (see SStoredCursorRequest), as a hover withdraws its request and places it again at every pass:
    // entries are never taken out (the top one is kept by its address); a layer's first request makes one.
    struct SCursorLayer
    {
        int32_t layer = 0;
        std::unique_ptr<SStoredCursorRequest> entry;
    };
    SStoredCursorRequest* FindEntry(int32_t layer) const;
    SStoredCursorRequest& MakeEntry(int32_t layer);
    std::vector<SCursorLayer> m_Requests;
    SStoredCursorRequest* m_Top = nullptr;
    int32_t m_TopLayer = 0;
    uint32_t m_RequestVersions = 0;
    // Changed whenever what a shown request was worked out from changes: see SCursorShownAs.
    uint32_t m_ShowStamp = 1;
    bool m_CustomCursorEnabled = true;
    bool m_Shown = true;
    bool m_Streaming = false;
    float m_LastFrameTime = 0.0f;
    double m_AnimationTime = 0.0;
};
} // namespace Tovra

#pragma once
// What a picture strip is, in a scene's puzzle and in a minigame alike: its loop and offset, its two images,
// its drag and its glide home. The kinds' strips derive from it and register its members under their own
// field names, so each keeps the names its saved files use; they add only what their owners ask of them.

#include <cstdint>
#include <set>

#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/ScrollLoop.h"

namespace Tovra
{
class CScrollLoopStrip : public CMinigameObject
{
public:
    int32_t GetTotalHeight() const { return m_TotalHeight; }
    void SetTotalHeight(int32_t height) { m_TotalHeight = height; }
    bool IsGliding() const { return m_Gliding; }
    const ScrollLoop::CLoopImages& GetImages() const { return m_Images; }

    // Moves the offset by the amount rounded away from zero, round the loop; nothing without a loop.
    void ScrollBy(float amount);
    // Lays the two images out for the offset.
    void RefreshImages();
    // Starts the glide home: no input meanwhile, nor after.
    void StartGlide();

    void OnLoad() override;
    void Destroy() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

protected:
    // The offset at the target brought into the loop, at once.
    void PlaceAt(int32_t target);
    // Moves a running glide on by the frame toward the target; true in the frame it ends, the strip then at
    // the target. The target is in the loop already. A time that is no number ends it too, so a saved one
    // never keeps the strip gliding. Without a loop the glide moves nothing; endsWithoutLoop ends it at once
    // rather than after its time.
    bool StepGlide(float frameTime, int32_t target, bool endsWithoutLoop);
    // The start of a drag, unless gliding; true when it is armed.
    bool ArmDrag(SDragGestureEventInfo& gesture);
    // True for the first movement of a drag, which only arms it.
    bool TakeArmingStep();

    int32_t m_VisiblePartHeight = 50;
    int32_t m_TotalHeight = 100;
    int32_t m_Offset = 0;
    bool m_Gliding = false;
    float m_GlideTime = 0.0f;
    int32_t m_GlideStart = 0;
    bool m_SkipNextUpdate = false;
    ScrollLoop::CLoopImages m_Images;
};
} // namespace Tovra

#pragma once
// A puzzle in a scene of vertical strips, each showing its texture as an endless loop that the player drags
// up or down. The container's "Game description" links strips, so that scrolling one also scrolls others by
// an integer multiple of the same amount. The puzzle starts out of place (fixed or random moves made through
// the links) and is solved when every strip is within the tolerance of offset 0: the strips then glide home
// in 0.3 s and the container finishes.
//
// "Game description" is read, and the offsets wrap and glide, as every strip's do (Core/ScrollLoop.h).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseInteractiveObject.h"
#include "core/Source/Minigames/Core/CScrollLoopStrip.h"
#include "core/Source/Minigames/Core/ScrollLoop.h"

namespace Tovra
{
class CInteractiveScrollablePartsContainer;
class IGfxObject2D;

class CInteractiveScrollablePart : public CScrollLoopStrip
{
    TV_RTTI_CLASS(CInteractiveScrollablePart, CMinigameObject)

public:
    static constexpr float kGlideSeconds = ScrollLoop::kGlideSeconds;

    int32_t GetStartScroll() const { return m_StartScroll; }
    void SetStartScroll(int32_t scroll) { m_StartScroll = scroll; }
    int32_t GetCurrentOffset() const { return m_Offset; }
    int32_t GetSolutionScroll() const { return m_SolutionScroll; }
    int32_t GetTargetOffset() const { return m_TargetOffset; }

    void AddToSolutionScroll(int32_t amount);
    // How far the offset is from the target, the short way round the loop.
    int32_t GetCircularDistance() const;
    // The offset at its target at once.
    void MoveToTarget();
    std::shared_ptr<CInteractiveScrollablePartsContainer> GetContainer();
    const std::shared_ptr<IGfxObject2D>& GetUpperImage() const { return m_Images.GetUpper(); }
    const std::shared_ptr<IGfxObject2D>& GetLowerImage() const { return m_Images.GetLower(); }

    void Update(float frameTime) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }

private:
    int32_t m_StartScroll = 0;
    int32_t m_SolutionScroll = 0;

    int32_t m_TargetOffset = 0;
    std::weak_ptr<CInteractiveScrollablePartsContainer> m_Container;
};

class CInteractiveScrollablePartsContainer : public CBaseInteractiveObject
{
    TV_RTTI_CLASS(CInteractiveScrollablePartsContainer, CBaseInteractiveObject)

public:
    struct SLink
    {
        std::weak_ptr<CInteractiveScrollablePart> m_Source;
        std::weak_ptr<CInteractiveScrollablePart> m_Target;
        int32_t m_Factor = 0;
    };
    using SLinkEntry = ScrollLoop::SLinkEntry;

    // Scrolls the strips the source is linked to, by the amount times each factor; one level only.
    void PropagateScroll(const CInteractiveScrollablePart& source, float amount);
    void OnPartReleased();
    void CheckSolved();
    void NoteScrolling() { m_Scrolling = true; }

    void SetGameDescription(const std::string& text) { m_GameDescription = text; }
    void SetRandomizeStartOffset(bool randomize) { m_RandomizeStartOffset = randomize; }
    void SetScrollSound(const std::string& name, float every)
    {
        m_ScrollSound = name;
        m_TimeToFireSound = every;
    }
    uint32_t GetTolerance() const { return m_Tolerance; }
    const std::vector<std::weak_ptr<CInteractiveScrollablePart>>& GetParts() const { return m_Parts; }
    const std::vector<SLink>& GetLinks() const { return m_Links; }
    bool IsLoadedFromSave() const { return m_LoadedFromSave; }

    void Update(float frameTime) override;
    void Destroy() override;
    bool IsHintAvailable() const override;
    bool ShowHint() override;
    void SkipToSolution() override;
    void InitializePuzzle() override;

private:
    bool IsOutOfPlace(const CInteractiveScrollablePart& part) const;

    std::string m_GameDescription;
    uint32_t m_Tolerance = 10;
    float m_TimeToFireSound = 1.0f;
    std::string m_ScrollSound;
    bool m_RandomizeStartOffset = false;
    bool m_LoadedFromSave = false;

    std::vector<std::weak_ptr<CInteractiveScrollablePart>> m_Parts;
    std::vector<SLink> m_Links;
    bool m_Scrolling = false;
    float m_ScrollTime = 0.0f;
};
} // namespace Tovra

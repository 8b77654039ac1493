#pragma once
// The match-many pieces the player meets most: the gem, which is hovered and clicked and may be turned into
// another kind by the board's shuffle; the shield laid over a tile's gem, which keeps it from both; and the
// obstacle, which takes a hit per texture stage and goes at the last.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/MatchMany/CMMObject.h"

namespace Tovra
{
class CMMGem : public CMMObject
{
    TV_RTTI_CLASS(CMMGem, CMMObject)

public:
    static constexpr float kHoverScale = 1.15f;

    CMMGem();
    ~CMMGem() override;

    // Starts the one-second turn into the template; false for none.
    virtual bool ChangeTemplate(const std::shared_ptr<CMMObject>& source);
    void RestartIdle();
    void CopyFromTemplate(const std::shared_ptr<CMMObject>& source);
    bool IsHighlighted() const { return m_Highlighted; }
    float GetTransformationProgress() const { return m_Progress; }
    float GetIdleTimer() const { return m_IdleTimer; }

    void HighlightGroup() override;
    void UnhighlightGroup() override;
    void RefreshHighlight() override;
    void Destroy(float delay) override;
    using CMMObject::Destroy;

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void ShowLoopingAnimation(const std::string& name);
    void EndTransformation();

    float m_IdleRandomInterval = -1.0f;
    std::string m_IdleAnimation;
    std::string m_IdleSpecialAnimation;

    float m_IdleTimer = 0.0f;
    bool m_Started = false;
    bool m_Highlighted = false;
    std::vector<std::weak_ptr<CMMGem>> m_HoverGroup;
    std::weak_ptr<CMMObject> m_NewTemplate;
    float m_Progress = 0.0f;
};

class CMMShield : public CMMObject
{
    TV_RTTI_CLASS(CMMShield, CMMObject)

public:
    void OnLoad() override;
};

class CMMObstacle : public CMMObject
{
    TV_RTTI_CLASS(CMMObstacle, CMMObject)

public:
    // A hit: the next stage, or destruction on the last one (on every one while the board's win plays).
    void Destroy(float delay) override;
    using CMMObject::Destroy;
};
} // namespace Tovra

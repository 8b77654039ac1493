#pragma once
// A picture of a piece that left the match-many board, gliding in a straight line to the piece's ghost
// target while it fades in over its first tenth of a second, then hidden and handed back to the board's
// pool under "Garbage" for the next flight. The board launches it by writing its flight directly.

#include <memory>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CMatchManyMinigame;

class CMMGhost : public CPanel
{
    TV_RTTI_CLASS(CMMGhost, CPanel)

public:
    // The fade-in's length.
    static constexpr float kFadeIn = 0.1f;

    CMMGhost();
    ~CMMGhost() override;

    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;
    void StartFlight(const vec2& from, const vec2& to, float duration);
    bool IsFlyingToTarget() const { return m_Flying; }
    float GetElapsed() const { return m_Elapsed; }
    const vec2& GetTarget() const { return m_Target; }

    void Update(float frameTime) override;
    void OnLoad() override;

private:
    vec2 m_Start{0.0f, 0.0f};
    vec2 m_Target{0.0f, 0.0f};
    float m_Elapsed = 0.0f;
    float m_Duration = 0.0f;
    bool m_Flying = false;
    mutable std::weak_ptr<CMatchManyMinigame> m_Minigame;
};
} // namespace Tovra

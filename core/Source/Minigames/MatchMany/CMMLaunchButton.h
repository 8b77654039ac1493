#pragma once
// The two buttons beside a hidden-object scene whose replacement game is the match-many board. The launch
// button switches between the scene's search and the board, shown only while the running scene has such a game
// to offer; a player who left the location while playing the board finds it shown again on coming back. The
// shuffle button runs the board's shuffle and stands visible exactly while the board is not busy.

#include <cstdint>
#include <memory>

#include "core/Source/Widgets/CButton.h"

namespace Tovra
{
class CBaseMinigame;
class CHOInstance;

class CMMLaunchButton : public CButton
{
    TV_RTTI_CLASS(CMMLaunchButton, CButton)

public:
    void Update(float frameTime) override;
    void EnterLocation() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
};

class CMMShuffleButton : public CButton
{
    TV_RTTI_CLASS(CMMShuffleButton, CButton)

public:
    CMMShuffleButton();
    ~CMMShuffleButton() override;

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void ForgetScene();

    bool m_InHOGame = false;
    std::shared_ptr<CHOInstance> m_Instance;
    std::shared_ptr<CBaseMinigame> m_Game;
};
} // namespace Tovra

#pragma once
// The button beside a hidden-object scene that switches between the scene's search and its replacement game,
// shown only while the running scene has such a game to offer. A player who left the location while playing
// the game finds it shown again on coming back.

#include <cstdint>

#include "core/Source/Widgets/CButton.h"

namespace Tovra
{
class CMMLaunchButton : public CButton
{
    TV_RTTI_CLASS(CMMLaunchButton, CButton)

public:
    void Update(float frameTime) override;
    void EnterLocation() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
};
} // namespace Tovra

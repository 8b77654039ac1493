#pragma once
// A character's comment as the game objects see it: every comment on screen registers itself, and a click
// or an item use hides them all. Comment kinds, presets, voices and their panels come with the HUD
// subsystem.

#include <memory>
#include <string>

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CComment : public CGameObject
{
    TV_RTTI_CLASS(CComment, CGameObject)

public:
    void OnCreate(bool loading) override;
    void Destroy() override;
    // A comment never glimmers.
    bool CanGlimmer() const override { return false; }

    // Hides every registered comment that is alive.
    static void HideAllComments();
    // How many times the comments were hidden since start (the game objects' tests ask).
    static uint32_t GetHideAllCount();
    // Plays the voice sample of a text key (the key with ".snd") in place of the one that plays; the last
    // key asked stays readable for the tests.
    static void PlayVoice(const std::string& textKey, bool replace);
    static const std::string& GetLastVoice();
};
} // namespace Tovra

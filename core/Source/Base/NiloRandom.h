#pragma once
// The engine's one pseudo-random generator. Content and minigames were tuned on a C runtime whose rand()
// gives 0 to 32767 from state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF; this generator
// gives exactly that sequence, so shuffles and random choices play as they were designed. Main thread only,
// like every caller of rand in the game.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tovra
{
constexpr int32_t NILO_RAND_MAX = 0x7FFF;

// The next value, 0 to NILO_RAND_MAX.
int32_t NiloRand();
void NiloSrand(uint32_t seed);

// Sequences of their own, the same generator each, for draws that must neither move the shared sequence nor
// be moved by it: the compass's tremble draws every frame for as long as the player waits, and a song draws
// its pause whenever the sound before it ends, which on a sound card is the card's time, not the frame's;
// either shifted every later draw of the game (the fireflies' phases among them). The animation states'
// shuffles, which no seed reached before, take one too, and so do the faders: a flicker's phases are drawn as
// its map loads and a lightning's times at every change of its state, for as long as the location is shown.
// The sound scripts' containers draw a delay and a wait at every pass and a child by weight, so every sound
// played draws: they take one that the seed replays and that moves no other draw.
enum class ERandomStream : uint32_t
{
    HintCompass,
    Music,
    AnimationShuffle,
    Fader,
    SoundScript,
    Count
};
int32_t NiloRand(ERandomStream stream);
void NiloSrand(ERandomStream stream, uint32_t seed);

// What start-up seeds with: the current time in seconds, or the fixed seed when one is set (deterministic
// runs of the test driver). Each stream takes the same seed mixed with its number, so a fixed seed replays
// them all.
void NiloSeedRandomAtStartup();
void SetFixedRandomSeed(std::optional<uint32_t> seed);
// With a fixed seed, every sequence starts from it again, as at start-up; without one nothing changes. The
// project calls it as another game content begins, so that a deterministic run deals a chapter the same
// whether the player came to it straight from the menu or after playing the other one.
void NiloReplayFixedSeed();
// With a fixed seed, the shared sequence starts again from the seed mixed with the place's name; without one
// nothing changes. The project calls it as a location is entered, so that a deterministic run deals a room
// the same whatever was drawn in the rooms before it: a test's clicks on a shuffled board then hold when
// another room of the way through gains a shuffle of its own.
void NiloReplayFixedSeedFor(std::string_view place);

// With a fixed seed, what a place draws as it loads comes from the seed mixed with the place's name (apart
// from what it draws once entered), and the shared sequence is given back as it was when the load ends: a
// board dealt as its room loads is then dealt the same whenever the room loads and whatever was drawn before,
// and the room that was playing meanwhile goes on with its own sequence. Without a fixed seed it does nothing.
class CPlaceLoadRandomScope
{
public:
    explicit CPlaceLoadRandomScope(std::string_view place);
    ~CPlaceLoadRandomScope();
    CPlaceLoadRandomScope(const CPlaceLoadRandomScope&) = delete;
    CPlaceLoadRandomScope& operator=(const CPlaceLoadRandomScope&) = delete;

private:
    uint32_t m_Saved = 0;
    bool m_Active = false;
};
} // namespace Tovra

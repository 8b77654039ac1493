#pragma once
// The names minigames and puzzles in scenes share with content: the triggers of their life, the function that
// hears dialogs and the mechanics sounds they play.

namespace Tovra::MinigameNames
{
inline constexpr const char* kStartedTrigger = "Minigame started";
inline constexpr const char* kStoppedTrigger = "Minigame stopped";
inline constexpr const char* kFinishedTrigger = "Minigame finished";
inline constexpr const char* kSkippedTrigger = "Minigame skipped";
inline constexpr const char* kOpenDialogEvent = "OnOpenDialog";
inline constexpr const char* kFinishingSound = "Minigame_Finishing";
inline constexpr const char* kSkippingSound = "Minigame_Skipping";
} // namespace Tovra::MinigameNames

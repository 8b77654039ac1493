#pragma once
// Labels with a job beyond showing text. CSubtitle speaks its own line: whenever it is shown it plays the
// voice-over named after its text key. CMinigameDescriptionLabel fits the frame of a minigame screen: on load
// it takes the horizontal span between two hook objects as its width and sits at the first.

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
class CSubtitle : public CLabel
{
    TV_RTTI_CLASS(CSubtitle, CLabel)

public:
    // Shows the label and, with a text, plays "<text>.snd", also when it was shown already.
    void Show() override;
    // The sound name the last show asked for (read by the tests and the console).
    static const std::string& GetLastRequestedSound();
};

class CMinigameDescriptionLabel : public CLabel
{
    TV_RTTI_CLASS(CMinigameDescriptionLabel, CLabel)

public:
    void OnLoad() override;
    void SetHooks(const std::shared_ptr<CHierarchyObject2D>& a, const std::shared_ptr<CHierarchyObject2D>& b);

private:
    reference_ptr<CHierarchyObject2D> m_HookA;
    reference_ptr<CHierarchyObject2D> m_HookB;
};
} // namespace Tovra

#pragma once
// A survey over the hidden-object scenes: while it captures clicks, a click on an HO item asks the player
// about the item and logs the answer instead of picking it. The survey itself (its panel, dialog and log
// file) is still to come; until then none registers and none captures.

#include <memory>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHOSurvey : public CPanel
{
    TV_RTTI_CLASS(CHOSurvey, CPanel)

public:
    ~CHOSurvey() override;
    // The registered survey; empty when none is.
    static std::shared_ptr<CHOSurvey> GetActiveSurvey();
    bool CapturesClicks() const { return m_CapturesClicks; }

    void OnCreate(bool loading) override;

private:
    bool m_CapturesClicks = false;
};
} // namespace Tovra

#pragma once
// A survey over the hidden-object scenes: while it captures clicks, a click on an HO item asks the player
// about the item and logs the answer instead of picking it. Each answer is one line of a CSV file
// "SL_<project>_<seconds>.csv" in the working folder. The survey's panel and dialog are still to come;
// until then none registers and none captures, but its log lines and file name are formed here.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHOSurvey : public CPanel
{
    TV_RTTI_CLASS(CHOSurvey, CPanel)

public:
    // How many bytes of the project's name the file name keeps.
    static constexpr size_t kProjectNameBytes = 25;

    ~CHOSurvey() override;
    // The registered survey; empty when none is.
    static std::shared_ptr<CHOSurvey> GetActiveSurvey();
    bool CapturesClicks() const { return m_CapturesClicks; }

    // The log's file name for a project of that name, loaded at that wall-clock second: no folder can come
    // out of it (separators and ".." are dropped), and its project part is cut on a character boundary.
    static std::string BuildLogFileName(const std::string& projectName, int64_t seconds);
    // One answer's line: the wall-clock second, the hierarchy's time, the time since the last answer, the
    // location, the item and the button (quoted, quotes doubled, line breaks as blanks), the click count.
    static std::string FormatLogLine(int64_t wallSeconds, double hierarchyTime, double elapsed,
                                     const std::string& location, const std::string& item,
                                     const std::string& button, int32_t clicks);
    // A text as one quoted field of a line.
    static std::string QuoteField(const std::string& text);

    void OnCreate(bool loading) override;

private:
    bool m_CapturesClicks = false;
};
} // namespace Tovra

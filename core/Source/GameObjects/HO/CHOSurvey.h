#pragma once
// A survey over the hidden-object scenes. While its dialogs are on, a click on an HO item no longer picks the
// item: the survey shows itself with the item's picture and name, and the buttons in its subtree record the
// player's answer as one line of a CSV file "SL_<project>_<seconds>.csv" in the working folder before the
// item is picked. It moves under the HUD so that it travels with the player, hooks itself to the HO items of
// each location it meets, and gives the HO switchers of locations with unfound items a scene of its own.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBaseLabel;
class CHierarchy;
class CHOItemBase;
class CHOSwitcher;
struct SEventCallInfo;

class CHOSurvey : public CPanel
{
    TV_RTTI_CLASS(CHOSurvey, CPanel)

public:
    // How many bytes of the project's name the file name keeps.
    static constexpr size_t kProjectNameBytes = 25;
    // The input code of the left mouse button, whose releases the survey counts.
    static constexpr int32_t kLeftButton = 1;

    ~CHOSurvey() override;
    // The registered survey; empty when none is.
    static std::shared_ptr<CHOSurvey> GetActiveSurvey();
    // An HO item clicked now opens the survey instead of being picked.
    virtual bool IsCapturingClicks() const;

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

    // ---- The dialog cycle
    // An HO item was clicked: the survey shows with its picture and name.
    virtual void ShowPanel(const SEventCallInfo& info);
    // A survey button was pressed: the answer's line, then the item is picked and the survey hides.
    virtual void LogSurvey(const SEventCallInfo& info);
    // Every HO item of the hierarchy opens the survey when clicked.
    void AttachEventsToObjects(const std::shared_ptr<CHierarchy>& hierarchy);

    // ---- The survey's own scenes
    virtual void UpdateHoSwitchers(bool noCreate);
    // The target's HO switcher gets a scene for the target's unfound items when none of its scenes serves
    // them; false only without a target.
    virtual bool EnsureSurveyInstance(const std::shared_ptr<CHierarchy>& target, bool noCreate,
                                      const std::shared_ptr<CHOSwitcher>& switcher);

    const std::string& GetLogFileName() const { return m_LogFileName; }
    std::shared_ptr<CHOItemBase> GetRememberedItem() const { return m_Item.lock(); }
    int32_t GetClickCount() const { return m_ClickCount; }
    bool IsConnected() const { return m_Connected; }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override {}
    void OnCreate(bool loading) override;
    void OnLoad() override;

private:
    double GetHierarchyTime() const;

    reference_ptr<CPanel> m_ImagePanel;
    reference_ptr<CBaseLabel> m_Label;
    reference_ptr<CHierarchyObject> m_Dialog;
    bool m_ShowSurveyDialogs = false;
    bool m_FirstEnter = true;

    // Weak: an item that goes with its location leaves nothing to pick.
    std::weak_ptr<CHOItemBase> m_Item;
    std::string m_LocationName;
    std::string m_ItemName;
    std::string m_LogFileName;
    bool m_Connected = false;
    int32_t m_ClickCount = 0;
    double m_ReferenceTime = 0.0;
    NILO_GUID m_ConnectedHierarchy{};
};
} // namespace Tovra

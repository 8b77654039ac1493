#pragma once
// The in-game diary: a panel of tabs that its diary buttons open and close. The diary itself does not
// animate; its buttons' scenarios and action lists change its visibility, and the diary reacts to every such
// change. It is the current diary once it loads, hides itself on its first load in a game, records content
// unlocked since it was last shown, closes through its buttons when its panel is clicked, and shows one tab
// at a time.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CDiaryButton;
class CDiaryPage;
class CDiaryTab;

class CDiary : public CPanel
{
    TV_RTTI_CLASS(CDiary, CPanel)

public:
    // The diary loaded last; empty once it is gone.
    static std::shared_ptr<CDiary> GetInstance() { return s_Instance.lock(); }

    // A tab reports unlocked content: the page comes up (when given), the tab shows, the buttons show their
    // notice and the content counts as unread.
    virtual void OnNewContent(const std::shared_ptr<CDiaryTab>& tab, const std::shared_ptr<CDiaryPage>& page);
    // Clears the unread content once: "OnContentRead" fires and the buttons drop their notice.
    virtual void MarkContentRead();
    virtual bool HasUnreadContent() const { return m_UnreadContent; }
    virtual void SetDiaryButton(const reference_ptr<CDiaryButton>& button);
    // Shows the tab at full opacity; every other tab child is hidden.
    virtual void ShowTab(const std::shared_ptr<CDiaryTab>& tab);
    // Whether the buttons treat the diary as open: visible with an absolute alpha above 0.01, as IsShown. A
    // test above 1.0 never holds for an opaque diary, and the buttons must see it open mid-fade.
    virtual bool IsOpen() { return IsShown(); }
    // Visible, ancestors included, with an absolute alpha above 0.01.
    virtual bool IsShown();
    std::shared_ptr<CDiaryButton> GetDiaryButton() const;
    std::shared_ptr<CDiaryButton> GetSecondaryButton() const;
    bool IsGameInitialized() const { return m_GameInitialized; }
    // Run by the button that opens the diary: refreshes the page numbers and reports the opening.
    void OnOpen();

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    template <class TCall>
    void ForEachButton(const TCall& call) const;

    static std::weak_ptr<CDiary> s_Instance;
    bool m_UnreadContent = false;
    reference_ptr<CDiaryButton> m_DiaryButton;
    reference_ptr<CDiaryButton> m_SecondaryButton;
    bool m_GameInitialized = false;
};
} // namespace Tovra

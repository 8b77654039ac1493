#pragma once
// A hand-made page of a diary tab, and the things written on it that the story reveals piece by piece.
// Locked ones are hidden when they load; unlocking a content shows it and unlocks its page, and the page
// tells its tab, which adds it to its reading order and informs the diary.

#include <cstdint>
#include <memory>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CDiaryTab;

class CDiaryPage : public CWidget
{
    TV_RTTI_CLASS(CDiaryPage, CWidget)

public:
    // Shows the page, marks it unlocked and tells its tab; an unlocked page goes through the same steps.
    virtual void Unlock(const std::shared_ptr<CRttiClass>& unlocker);
    virtual bool IsUnlocked() const { return m_Unlocked; }
    // Written through the field, as an edit would.
    virtual void SetPageNumber(int32_t number);
    virtual int32_t GetPageNumber() const { return m_PageNumber; }
    std::shared_ptr<CDiaryTab> GetParentTab() const;
    // Has its tab bring it up at once.
    void ShowInTab();

    void OnLoad() override;

private:
    bool m_Unlocked = false;
    int32_t m_PageNumber = -1;
};

class CDiaryPageContent : public CWidget
{
    TV_RTTI_CLASS(CDiaryPageContent, CWidget)

public:
    // Shows the content, marks it unlocked and unlocks its page.
    virtual void Unlock();
    virtual bool IsUnlocked() const { return m_Unlocked; }
    std::shared_ptr<CDiaryPage> GetParentPage() const;
    void SetVisibleProperty(bool visible);

    void OnLoad() override;

private:
    bool m_Unlocked = false;
};
} // namespace Tovra

#pragma once
// Two widgets content uses as containers. A localized widget shows its subtree only when the game runs in
// one of the languages it lists, so a scene can carry art for one language. A delayed-resource widget loads
// its children's resources only once it is visible, so a large hidden subtree costs no memory until shown.

#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CLocalizedWidget : public CWidget
{
    TV_RTTI_CLASS(CLocalizedWidget, CWidget)

public:
    // Lower-cases the listed languages in place and looks for the one the game runs in; once found it stays.
    void UpdateLocalizationVisibility();
    bool MatchesLanguage() const { return m_LanguageMatches; }
    const std::vector<std::string>& GetVisibleLocalizations() const { return m_VisibleLocalizations; }

    bool IsVisible() const override { return m_LanguageMatches && CWidget::IsVisible(); }
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;

private:
    std::vector<std::string> m_VisibleLocalizations;
    bool m_LanguageMatches = false;
};

class CDelayedResourceWidget : public CWidget
{
    TV_RTTI_CLASS(CDelayedResourceWidget, CWidget)

public:
    // Not while the map is open for editing, where everything loads as it is.
    bool CanLoadResourcesNow() const { return !IsInEditor(); }
    bool IsLoadPending() const { return m_Pending; }
    void LoadResourcesForChildren();

    // The hierarchy leaves the subtree to this widget.
    bool SkipsResourceLoading() const override { return true; }
    void LoadResources() override;
    void UnloadResources() override;
    void OnVisibilityChange() override;

private:
    bool m_Pending = false;
};
} // namespace Tovra

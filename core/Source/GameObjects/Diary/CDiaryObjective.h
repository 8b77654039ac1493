#pragma once
// The objectives of the diary and how they look: an objective is one task of the player's list (a title and
// a description key, a state word from not yet unlocked through unlocked to completed, the diary page that
// tells more of it, live-tile data and two action lists); a style is a label whose font and colour the
// objective pages copy; a map objective is a panel shown while the hint system finds something to do in the
// locations it lists, refreshed each time its parent comes into view.

#include <cstdint>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CDiaryPage;
class CProject_Hierarchy;

class CDiaryObjective : public CHierarchyObject
{
    TV_RTTI_CLASS(CDiaryObjective, CHierarchyObject)

public:
    // The state word, "Stan zadania".
    static constexpr int32_t kLocked = 0;
    static constexpr int32_t kUnlocked = 1;
    static constexpr int32_t kCompleted = 2;

    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    void SetTexts(const std::string& title, const std::string& description)
    {
        m_Title = title;
        m_Description = description;
    }
    std::shared_ptr<CDiaryPage> GetAssociatedPage() const;
    bool IsUsedInLiveTile() const { return m_UseInLiveTile; }
    const std::string& GetLiveTileGraphic() const { return m_LiveTileGraphic; }
    // The live-tile key: the description, or the title without one.
    const std::string& GetLiveTileKey() const { return m_Description.empty() ? m_Title : m_Description; }

    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;

private:
    std::string m_Title;
    std::string m_Description;
    int32_t m_State = kLocked;
    reference_ptr<CDiaryPage> m_AssociatedPage;
    bool m_UseInLiveTile = false;
    std::string m_LiveTileGraphic;
};

class CDiaryObjectiveStyle : public CBaseLabel
{
    TV_RTTI_CLASS(CDiaryObjectiveStyle, CBaseLabel)
};

class CDiaryMapObjective : public CPanel
{
    TV_RTTI_CLASS(CDiaryMapObjective, CPanel)

public:
    // Shown when the hint search finds something in the listed locations; the last loaded one decides.
    void Refresh();

    void Update(float frameTime) override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;

private:
    std::vector<reference_ptr<CProject_Hierarchy>> m_Hierarchies;
    bool m_ParentVisible = false;
};
} // namespace Tovra

#pragma once
// Fills a diary tab with objectives at run time. For every objective the diary-objective actions unlock, the
// generator makes a title and a description label (and a state icon when it has icon images), styles them from
// its style templates and lays all entries out top-down over its generation areas, page after page; a page
// is the set of entries shown together. Completing an objective restyles its entry and lays the pages out
// again. The owning tab turns the pages through the generator's page index. The entry list is saved with the
// game as the generator's custom-data chunk 2.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CDiaryPageGenerator;
class CDiaryTab;
class CLabel;
class IStreamReader;
class IStreamWriter;
struct SEventCallInfo;

// One rectangle of a generated page that may hold objectives; its entries become its children.
class CDiaryPageGenerationArea : public CWidget
{
    TV_RTTI_CLASS(CDiaryPageGenerationArea, CWidget)
};

// One laid-out objective: its labels, the objective and the generator, the state icon and the space below it.
// Dropping it leaves the labels and the icon in the hierarchy.
class CObjective
{
public:
    // The size of one saved record: five identifiers and the extra space.
    static constexpr uint32_t kRecordSize = 84;

    CObjective() = default;
    // Makes the labels (and the icon) of the objective under the generator.
    CObjective(const std::shared_ptr<CDiaryObjective>& objective, const std::shared_ptr<CDiaryPageGenerator>& generator,
               bool withIcon);

    std::shared_ptr<CLabel> GetTitleLabel() const;
    std::shared_ptr<CLabel> GetDescriptionLabel() const;
    std::shared_ptr<CDiaryObjective> GetObjective() const;
    std::shared_ptr<CPanel> GetStateIcon() const;
    std::string GetTitleText() const;
    void ApplyTitleStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style);
    void ApplyDescriptionStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style);
    void SetWidth(float width);
    // The title's height plus the description's; 0 when either is gone.
    float GetHeight() const;
    void Show();
    void Hide();
    void SetPosition(const vec2& position);
    void AttachToArea(const std::shared_ptr<CDiaryPageGenerationArea>& area);
    bool IsForObjective(const std::shared_ptr<CDiaryObjective>& objective) const;
    const NILO_GUID& GetObjectiveId() const { return m_Objective.GetId(); }
    float GetExtraSpace() const { return m_ExtraSpace; }
    void SetExtraSpace(float space) { m_ExtraSpace = space; }
    // Destroys the labels and the icon the entry made.
    void DestroyObjects();

    uint32_t Write(IStreamWriter& writer) const;
    // False when the record could not be read whole.
    bool Read(IStreamReader& reader);

private:
    reference_ptr<CLabel> m_TitleLabel;
    reference_ptr<CLabel> m_DescriptionLabel;
    reference_ptr<CDiaryObjective> m_Objective;
    reference_ptr<CDiaryPageGenerator> m_Generator;
    reference_ptr<CPanel> m_StateIcon;
    float m_ExtraSpace = 0.0f;
};

class CDiaryPageGenerator : public CPanel
{
    TV_RTTI_CLASS(CDiaryPageGenerator, CPanel)

public:
    // The chunk of the saved entry list.
    static constexpr uint32_t kObjectivesChunk = 2;

    enum EFontSetting : int32_t
    {
        kActiveTitleFont,
        kInactiveTitleFont,
        kAddedObjectiveLabel,
        kActiveDescriptionFont,
        kInactiveDescriptionFont,
    };

    struct area_slot
    {
        reference_ptr<CDiaryPageGenerationArea> m_Area;
        std::vector<std::shared_ptr<CObjective>> m_Entries;
        bool TryAdd(const std::shared_ptr<CObjective>& entry);
    };
    struct single_page
    {
        std::vector<area_slot> m_Slots;
        // The current area, then each later one in order.
        bool TryAdd(const std::shared_ptr<CObjective>& entry,
                    const std::vector<reference_ptr<CDiaryPageGenerationArea>>& areas);
        void SetVisible(bool visible);
        bool IsEmpty() const;
    };

    virtual void OnObjectiveAdded(const std::shared_ptr<CDiaryObjective>& objective);
    virtual void OnObjectiveCompleted(const std::shared_ptr<CDiaryObjective>& objective);
    // Shows the page (ignored outside the pages) and fires the tab's page events.
    virtual void ShowPage(int32_t page, int32_t previousCount);

    void OnObjectiveClicked(const SEventCallInfo& info);
    void OnHintShow();
    void OnHintHide();

    std::vector<std::shared_ptr<CObjective>> GetObjectives() const { return m_Entries; }
    bool GetDescriptionAlsoSwitches() const { return m_DescriptionAlsoSwitches; }
    bool GetActiveTitleFontName(std::string& font) const;
    bool GetInactiveTitleFontName(std::string& font) const;
    bool GetActiveDescFontName(std::string& font) const;
    bool GetInactiveDescFontName(std::string& font) const;
    bool GetAddedLabelFontName(std::string& font) const;
    // The font of one of the settings above; false when its reference does not resolve.
    bool GetSettingFont(EFontSetting setting, std::string& font) const;
    void SetStyle(EFontSetting setting, const std::shared_ptr<CDiaryObjectiveStyle>& style);

    int32_t GetCurrentPageIndex() const { return m_CurrentPage; }
    int32_t GetGeneratedPageCount() const { return static_cast<int32_t>(m_Pages.size()); }
    int32_t GetRequestedPage() const { return m_RequestedPage; }
    void SetRequestedPage(int32_t page) { m_RequestedPage = page; }
    const std::vector<single_page>& GetPages() const { return m_Pages; }
    const std::vector<reference_ptr<CDiaryPageGenerationArea>>& GetAreas() const { return m_Areas; }

    void OnLoad() override;
    void Destroy() override;
    bool HasCustomData(bool binary) override;
    bool SaveCustomData(IStreamWriter& writer) override;
    bool LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer) override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text) override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    void RebuildPages();
    void SortObjectives();
    void LayoutNewObjective(const std::shared_ptr<CObjective>& entry);
    void ConnectObjectiveEvents(const CObjective& entry);
    void PlaceStateIcon(const CObjective& entry, const std::string& texture, bool setBlendMode);
    std::shared_ptr<CDiaryTab> FindOwningTab();
    bool IsListed(const NILO_GUID& objective) const;

    reference_ptr<CDiaryObjectiveStyle> m_ActiveTitleStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveTitleStyle;
    reference_ptr<CDiaryObjectiveStyle> m_ActiveDescriptionStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveDescriptionStyle;
    reference_ptr<CLabel> m_CompletedLabel;
    std::string m_CompletedLabelPrefix;
    reference_ptr<CLabel> m_AddedLabel;
    std::string m_AddedLabelPrefix;
    reference_ptr<CWidget> m_ChangeToNotesControl;
    std::string m_AccomplishedImage;
    std::string m_NotAccomplishedImage;
    std::string m_TitleHint;
    color m_TitleHintColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_TitleHintBackground;
    int32_t m_TitleCursor = 0;
    bool m_SortObjectives = true;
    bool m_DescriptionAlsoSwitches = false;
    float m_EntryExtraSpace = 0.0f;

    int32_t m_CurrentPage = -1;
    int32_t m_RequestedPage = 0;
    std::vector<reference_ptr<CDiaryPageGenerationArea>> m_Areas;
    std::vector<std::shared_ptr<CObjective>> m_Entries;
    std::vector<single_page> m_Pages;
    std::weak_ptr<CDiaryTab> m_OwningTab;
};
} // namespace Tovra

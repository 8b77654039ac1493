#pragma once
// The presentation companion of an HO inventory: it turns the inventory's decisions into what the player
// sees (a found item's flight to its label, the item-name list, the sonar image hint) and decides nothing
// about the game. An ordinary list gets CHOStdEffects, a Super Frog list CHOFrogEffects. Everything they show
// is cloned from content templates the inventory names (scenarios, particle effects, the item itself) under
// two children of the inventory they make on first use: "FoundItemsParent" for a found item's flight and
// "TempObjectsParent" for the label scenarios.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/GameObjects/HO/SHOLabelArea.h"

namespace Tovra
{
class CFrogElement;
class CHierarchyObject;
class CHierarchyObject2D;
class CHOInventory;
class CHOItemBase;
class CLabel;
class CParticleEffect2D;
class CScenario;
class CWidget;
struct SHOLabelAppearance;

class CHOEffects
{
public:
    explicit CHOEffects(const std::shared_ptr<CHOInventory>& inventory) : m_Inventory(inventory) {}
    virtual ~CHOEffects() = default;
    CHOEffects(const CHOEffects&) = delete;
    CHOEffects& operator=(const CHOEffects&) = delete;

    // Lays the labels of the list out; foundItem is the item that has just arrived (or none), functionName
    // the inventory's function the end of its label animation calls (null or empty: none).
    virtual void ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                                     const std::shared_ptr<CHOItemBase>& foundItem,
                                                     const SHOLabelAppearance& appearance,
                                                     const char* functionName) = 0;
    // Starts the visuals of a find; false when they do not run, and the inventory ends the find itself.
    virtual bool StartItemFoundEffects(const std::shared_ptr<CHOItemBase>& item,
                                       const std::shared_ptr<CHierarchyObject>& receiver,
                                       const std::string& functionName, bool particlesOnHitmap);
    virtual void OnHoGameFinished(const std::vector<std::weak_ptr<CHOItemBase>>& /*items*/) {}

    // ---- The sonar hint
    // The hint of the listed item whose label that is; nothing for a label of no listed item.
    void ShowImageHintForLabel(const std::shared_ptr<CWidget>& label);
    // The pointer left a label: the background goes at once, the picture once "Image Hint Show Time" passed.
    void OnLabelLeft();
    void UpdateImageHint(float frameTime);
    void ShowImageHint(bool show, const std::shared_ptr<CHOItemBase>& item, const std::shared_ptr<CWidget>& label);
    void ShowLabelBackground(bool show, const std::shared_ptr<CWidget>& label);
    // The label answers the pointer with the sonar hint, when the inventory has one to show.
    void EnableLabelHover(const std::shared_ptr<CLabel>& label);
    float GetImageHintTimer() const { return m_ImageHintTimer; }

    // ---- Shared by the layouts
    std::shared_ptr<CHierarchyObject> GetInventoryChild(const std::string& name) const;
    std::shared_ptr<CHierarchyObject> GetFoundItemsParent() const { return GetInventoryChild(kFoundItemsParent); }
    std::shared_ptr<CHierarchyObject> GetTempObjectsParent() const { return GetInventoryChild(kTempObjectsParent); }
    // The labels' parent: the inventory's "Labels area", else the inventory itself.
    std::shared_ptr<CHierarchyObject2D> GetLabelsParent() const;
    static std::shared_ptr<CScenario> CloneScenario(const std::shared_ptr<CScenario>& source,
                                                    const std::shared_ptr<CHierarchyObject>& parent);
    static std::shared_ptr<CParticleEffect2D> CloneParticleEffect(const std::shared_ptr<CParticleEffect2D>& source,
                                                                  const std::shared_ptr<CHierarchyObject>& parent);
    static void SetScenarioStartPosition(const std::shared_ptr<CScenario>& scenario, const vec2& position);
    static void SetScenarioEndPosition(const std::shared_ptr<CScenario>& scenario, const vec2& position);
    bool PlayScenarioOnCopy(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject>& target,
                            const std::shared_ptr<CHierarchyObject>& receiver, const std::string& functionName);
    bool PlayScenarioOnObject(const std::shared_ptr<CScenario>& scenario,
                              const std::shared_ptr<CHierarchyObject2D>& target, bool fastForward,
                              const char* functionName);
    void FadeWidget(const std::shared_ptr<CWidget>& widget, bool fadeIn, float duration, const char* functionName);
    // Drives every playing scenario of the subtree to its end; true when one was playing.
    static bool FastForwardScenarios(const std::shared_ptr<CHierarchyObject>& root);
    void ClearTempObjects();
    // Drives every running found-item effect and label scenario to its end at once.
    void FinishAllEffects();

    static constexpr const char* kFoundItemsParent = "FoundItemsParent";
    static constexpr const char* kTempObjectsParent = "TempObjectsParent";
    // How often FinishAllEffects drives the effects on before it gives up on content that keeps restarting.
    static constexpr int32_t kMaxFinishRounds = 100;

protected:
    std::shared_ptr<CHOInventory> LockInventory() const { return m_Inventory.lock(); }

    // Weak: the inventory owns its effects, and a strong pointer back would keep both alive for ever when
    // the inventory goes without its Destroy.
    std::weak_ptr<CHOInventory> m_Inventory;
    float m_ImageHintTimer = 0.0f;
};

// One label of the list and the priority of its name's items.
struct SHOLabelPriority
{
    std::shared_ptr<CLabel> m_Label;
    uint32_t m_Priority = 0;
};

// Where the column search put the labels: cols columns of rows rows, colGap between columns (solved) or a
// fixed pitch from x = 0 (not solved), lineGap between rows.
struct SHOLabelColumns
{
    bool m_Solved = false;
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    float m_ColumnGap = 0.0f;
    float m_Pitch = 0.0f;
    float m_LineGap = 0.0f;
    float m_HeadSum = 0.0f;
};

// The column search over labels of those widths, in their layout order, each row rowHeight high.
// fixedPitch: when no column count fits, the fallback of fixed-pitch columns from x = 0; otherwise none.
SHOLabelColumns SolveHOLabelColumns(const std::vector<float>& widths, float rowHeight, const SHOLabelArea& area,
                                    bool fixedPitch);

class CHOStdEffects : public CHOEffects
{
public:
    using CHOEffects::CHOEffects;
    void ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                             const std::shared_ptr<CHOItemBase>& foundItem,
                                             const SHOLabelAppearance& appearance, const char* functionName) override;
    // Places the labels (given in item-list order) in centred columns of the labels area.
    void SetHoItemLabelPositions(const std::vector<std::shared_ptr<CLabel>>& labels);
    const std::vector<SHOLabelPriority>& GetLabelPriorities() const { return m_LabelPriorities; }

    static constexpr const char* kLabelName = "mojLabel";
    static constexpr const char* kNoNameText = "HO NO NAME";

private:
    std::vector<SHOLabelPriority> m_LabelPriorities;
};

// The Super Frog list: frog elements (pictures whose slots fill with the found pieces) in one row of the
// labels area, one content background per number of elements, and each completed element's pieces flying
// onto its completed picture.
class CHOFrogEffects : public CHOEffects
{
public:
    using CHOEffects::CHOEffects;
    void ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                             const std::shared_ptr<CHOItemBase>& foundItem,
                                             const SHOLabelAppearance& appearance, const char* functionName) override;
    // Every element of the list goes out of sight with its scene.
    void OnHoGameFinished(const std::vector<std::weak_ptr<CHOItemBase>>& items) override;
    void LayoutFrogElements(const std::vector<std::shared_ptr<CFrogElement>>& elements);
    // The pieces gather on the completed picture, which then shows; false when nothing will call
    // functionName (no completed picture, a fast-forwarded completion or no name).
    bool CompleteFrogElement(const std::shared_ptr<CFrogElement>& element, bool fastForward,
                             const char* functionName);
    static void HideCompletedImage(const std::shared_ptr<CFrogElement>& element);

    // How long an element's pieces take to gather when the content has no scenario for them.
    static constexpr float kCompletionFadeSeconds = 1.5f;
};
} // namespace Tovra

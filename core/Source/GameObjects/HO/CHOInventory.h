#pragma once
// The hidden-object item list on the HUD. One inventory of each kind lives in the data: full-screen or mini
// ("Mini Inventory"), standard or Super Frog ("Frog Inventory"); a starting scene (CHOInstance) hands itself
// to the inventory whose two flags match its own. From then on the inventory runs the scene: it has the items
// to find assigned, lets its effects lay their names out, reacts to each find (sound, events, the found
// item's flight to its label), finishes the scene once every required item is booked, punishes random
// clicking and opens and closes with its behaviours. The rest of the game asks GetActiveInventory and
// GetHoInstance for the scene being played.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CHierarchy;
class CHOEffects;
class CHOInstance;
class CHOItemBase;
class CHOItemFindLogic;
class CHOSizeMechanics;
class CHOTypeMechanics;
class CInvOpenBehavior;
class CPanel;
class CParticleEffect2D;
class CScenario;
struct SEventCallInfo;

// How the item-name labels look: handed whole to the effects that lay the list out.
struct SHOLabelAppearance
{
    bool m_ChangeFoundItemLabelColor = true;
    std::string m_Font;
    color m_NotFoundColor{1.0f, 1.0f, 1.0f, 1.0f};
    color m_FoundColor{1.0f, 0.0f, 0.0f, 1.0f};
};

class CHOInventory : public CLogicObject
{
    TV_RTTI_CLASS(CHOInventory, CLogicObject)

public:
    // The mechanics sounds the inventory and its label layout play.
    static constexpr const char* kEnterSound = "HO_Enter";
    static constexpr const char* kFindingSound = "HO_Finding";
    static constexpr const char* kErasingSound = "HO_Erasing";
    static constexpr const char* kFinishingSound = "HO_Finishing";

    CHOInventory();
    ~CHOInventory() override;

    // ---- Lookups
    // The first registered inventory that runs a scene; empty when none does.
    static std::shared_ptr<CHOInventory> GetActiveInventory();
    // The first registered inventory of that kind; with a hierarchy, the first of that hierarchy when it holds
    // one (a project with several locations of full-screen scenes gives each location its own list).
    static std::shared_ptr<CHOInventory> FindInventory(bool mini, bool frog, const CHierarchy* own = nullptr);
    // How many entries the process-wide list holds, dead ones included.
    static size_t GetRegisteredCount();
    std::shared_ptr<CHOInstance> GetHoInstance() const { return m_CurrentInstance.lock(); }
    // Whether this inventory runs a scene now (its size mechanics tell).
    virtual bool IsActive() const;

    // ---- The scene
    // Starts the scene on this inventory; another scene it runs is stopped first.
    bool StartHoGame(const std::shared_ptr<CHOInstance>& instance);
    // Whether a found item counts now: a scene runs, the item is its own and no punishment runs.
    bool TakesFoundItem(const CHOItemBase& item) const;
    void OnItemFound(const std::shared_ptr<CHOItemBase>& item);
    void OnItemFlightFinished(const std::shared_ptr<CHOItemBase>& item);
    // One found item's effects are over: books it and finishes the scene when it is complete.
    void InventoryEffectsOnItemFoundFinished();
    void FinishHoGame(bool byReplacementGame);
    void FinishHoGameByMinigame() { FinishHoGame(true); }
    void SuperFrogGameFinished() { FinishHoGame(false); }
    void PauseHoGame();
    virtual void Open();
    virtual void Close();
    // A zoom content was shown or hidden: a full-screen list is laid out again.
    void RelayoutLabels();
    // A zoom starts to close: a mini scene's running effects end at once, so flying items are booked.
    void OnZoomClosing();
    void RefreshItemLabel(const std::shared_ptr<CHOItemBase>& item);
    bool NeedsLabelRefresh(const std::shared_ptr<CHOItemBase>& item) const;
    void SetShowVisualsOnHoItemFound(bool show);
    bool ShowsVisualsOnHoItemFound() const { return m_ShowVisualsOnHoItemFound; }
    const std::vector<std::weak_ptr<CHOItemBase>>& GetItemList() const { return m_ItemList; }
    std::vector<std::weak_ptr<CHOItemBase>>& GetItemList() { return m_ItemList; }
    void PrepareListItems(bool fireEvents);
    // Lays the labels out again with the list as it stands.
    void ActualizeLabels();

    // ---- The replacement game: a minigame that stands for the scene's item search
    // Whether the active inventory's scene has one (warns when no scene runs).
    static bool IsHoReplacementGameAvailable();
    // Whether that game is shown now.
    static bool IsHoReplacementGameActive();
    // Starts or resumes this inventory's scene's game, closes an open zoom; nothing for a complete scene.
    void ShowHoReplacementGame();
    // Pauses and hides it.
    void HideHoReplacementGame();
    // Picks one unfound item of the running scene as if the player had found it; empty when there is none.
    std::shared_ptr<CHOItemBase> CollectRandomItem();

    // ---- Punishment of random clicking
    // Whether the widget under a tap belongs to the running scene: under its scene root, or in a zoom content
    // of its hierarchy.
    bool IsTapInScene(const std::shared_ptr<CWidget>& widget) const;
    // The frame's wrong-click counting; missed says whether this frame's tap missed.
    void UpdatePunishment(float frameTime, bool missed);
    bool IsPunishing() const;
    void Punish();
    void ResetPunishment();
    int32_t GetWrongClickCount() const { return m_WrongClickCount; }
    virtual void CheatCompleteScene();
    void CheatFindRandomItem();
    // The sonar hint of the label under the pointer, and its countdown once the pointer leaves.
    void OnHoItemLabelMouseEnter(const SEventCallInfo& info);
    void OnHoItemLabelMouseLeave(const SEventCallInfo& info);
    // Every frog element of a complete Super Frog scene flies onto the final image, which ends the scene.
    void PlaySuperFrogFinale();

    // ---- Members the mechanics, effects and the assignment read
    bool IsMiniInventory() const { return m_MiniInventory; }
    bool IsFrogInventory() const { return m_FrogInventory; }
    bool UsesOldLogic() const { return m_UseOldLogic; }
    const std::string& GetFontName() const { return m_Font; }
    uint32_t GetMaxLabelColumnsCount() const { return m_MaxLabelColumnsCount; }
    float GetItemNameSpacing() const { return m_ItemNameSpacing; }
    float GetMinLineSpacing() const { return m_MinLineSpacing; }
    float GetMaxLineSpacing() const { return m_MaxLineSpacing; }
    bool CentersHorizontalLabels() const { return m_CenterHorizontalLabels; }
    SHOLabelAppearance GetLabelAppearance() const;
    std::shared_ptr<CHierarchyObject2D> GetLabelsArea() const;
    float GetLabelsAreaWidth() const;
    float GetLabelsAreaHeight() const;
    std::shared_ptr<CPanel> GetImageHintPanel() const;
    std::shared_ptr<CPanel> GetImageHintLabelBackground() const;
    float GetImageHintShowTime() const { return m_ImageHintShowTime; }
    const vec2& GetImageHintPanelSize() const { return m_ImageHintPanelSize; }
    const color& GetImageHintPanelColor() const { return m_ImageHintPanelColor; }
    // The sonar hint can show: its panel resolves, a scene runs and no replacement minigame stands over it.
    bool IsImageHintAvailable() const;
    // The label's pointer events lead to the sonar hint's functions, once each.
    void ConnectLabelEvents(const std::shared_ptr<CWidget>& label);
    std::shared_ptr<CScenario> GetItemFoundScenario() const;
    std::shared_ptr<CScenario> GetItemToInventoryFlightScenario() const;
    std::shared_ptr<CScenario> GetInvItemFoundScenario() const;
    std::shared_ptr<CScenario> GetItemDeactivatedLabelScenario() const;
    std::shared_ptr<CParticleEffect2D> GetInvItemFoundFX() const;
    std::shared_ptr<CParticleEffect2D> GetFlyingItemParticle() const;
    std::shared_ptr<CScenario> GetFrogElementCompletedScenario() const;
    std::shared_ptr<CScenario> GetFrogItemFlyScenario() const;
    std::shared_ptr<CScenario> GetCompleteSuperFrogItemScenario() const;
    const std::vector<reference_ptr<CWidget>>& GetSuperFrogBackgrounds() const { return m_SuperFrogBackgrounds; }
    bool IsItemFlyToInventory() const { return m_ItemFlyToInventory; }
    bool UsesCurvedHoItemFlight() const { return m_UseCurvedHoItemFlight; }
    CHOSizeMechanics* GetSizeMechanics() const { return m_SizeMechanics.get(); }
    CHOTypeMechanics* GetTypeMechanics() const { return m_TypeMechanics.get(); }
    CHOEffects* GetEffects() const { return m_Effects.get(); }
    CHOItemFindLogic* GetItemFindLogic() const { return m_ItemFindLogic.get(); }
    float GetOpenProgress() const { return m_OpenProgress; }
    bool IsOpenAnimating() const { return m_OpenAnimating; }

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2& position, int32_t key) override;
    void OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void CreateMechanics();
    // The developer keys of the cheat mode.
    void UpdateCheatShortcuts();
    // The tap reported this frame, the wrong-click counter and the tap indicators.
    void EvaluateTap(float frameTime);
    void UpdateOpenAnimation(float frameTime);
    void ApplyOpenBehaviours();
    void SnapLabelsArea();
    bool IsFastForwardStepPending() const;

    // ---- Reflected members
    bool m_MiniInventory = false;
    bool m_FrogInventory = false;
    bool m_ParticlesGeneratedOnHitmap = false;
    reference_ptr<CScenario> m_ItemFoundScenario;
    reference_ptr<CScenario> m_InvItemFoundScenario;
    reference_ptr<CScenario> m_FrogElementCompletedScenario;
    reference_ptr<CScenario> m_FrogItemFlyScenario;
    reference_ptr<CScenario> m_CompleteSuperFrogItemScenario;
    bool m_UseFlight = false;
    float m_FlightDuration = 1.0f;
    float m_FlightAmplitude = 50.0f;
    int32_t m_NumOscillations = 2;
    reference_ptr<CParticleEffect2D> m_FlightParticleEffect;
    uint32_t m_MaxLabelColumnsCount = 100;
    bool m_CenterHorizontalLabels = false;
    float m_ItemNameSpacing = 0.5f;
    float m_MinLineSpacing = 0.2f;
    float m_MaxLineSpacing = 0.3f;
    float m_SpeedOfHoItem = 500.0f;
    bool m_ChangeFoundItemLabelColor = true;
    std::string m_Font = "Default";
    color m_NotFoundItemsColor{1.0f, 1.0f, 1.0f, 1.0f};
    color m_FoundItemsColor{1.0f, 0.0f, 0.0f, 1.0f};
    reference_ptr<CParticleEffect2D> m_FlyingItemParticle;
    reference_ptr<CParticleEffect2D> m_InvItemFoundFX;
    reference_ptr<CHierarchyObject2D> m_LabelsArea;
    reference_ptr<CScenario> m_ItemDeactivatedLabelScenario;
    reference_ptr<CPanel> m_ImageHintPanel;
    float m_ImageHintShowTime = 1.0f;
    vec2 m_ImageHintPanelSize{0.0f, 0.0f};
    color m_ImageHintPanelColor{0.0f, 0.0f, 0.0f, 0.0f};
    reference_ptr<CPanel> m_ImageHintLabelBackground;
    int32_t m_AdvancedClickCount = 20;
    float m_AdvancedClickTime = 0.0f;
    int32_t m_ExpertClickCount = 10;
    float m_ExpertClickTime = 0.0f;
    reference_ptr<CParticleEffect2D> m_PunishmentFX;
    float m_PunishmentTime = 0.0f;
    bool m_ItemFlyToInventory = false;
    reference_ptr<CScenario> m_ItemToInventoryFlightScenario;
    std::vector<reference_ptr<CWidget>> m_SuperFrogBackgrounds;
    bool m_UseCurvedHoItemFlight = false;
    reference_ptr<CHierarchyObject2D> m_SnapToObjectLeft;
    reference_ptr<CHierarchyObject2D> m_SnapToObjectRight;
    bool m_ShowVisualsOnHoItemFound = true;
    bool m_UseOldLogic = true;

    // ---- Run-time state
    std::shared_ptr<CHOSizeMechanics> m_SizeMechanics;
    std::shared_ptr<CHOTypeMechanics> m_TypeMechanics;
    std::shared_ptr<CHOEffects> m_Effects;
    std::shared_ptr<CHOItemFindLogic> m_ItemFindLogic;
    std::weak_ptr<CHOInstance> m_CurrentInstance;
    std::vector<std::weak_ptr<CHOItemBase>> m_ItemList;
    std::vector<std::shared_ptr<CInvOpenBehavior>> m_OpenBehaviours;
    float m_OpenProgress = 1.0f;
    float m_OpenSpeed = 1.0f;
    float m_OpenVelocity = 0.0f;
    bool m_OpenAnimating = false;
    bool m_Entered = true;
    bool m_ListeningForTaps = false;
    int32_t m_WrongClickCount = 0;
    float m_ClickIntervalTimer = 0.0f;
    float m_PunishmentTimer = 0.0f;
    std::weak_ptr<CWidget> m_PendingTapTarget;
    vec2 m_PendingTapPosition{0.0f, 0.0f};
    bool m_TapReported = false;
    bool m_TapAnywhere = false;
};
} // namespace Tovra

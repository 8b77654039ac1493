#include "core/Source/GameObjects/HUD/CHUD.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/HUD/cHudModeManager.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/cInventoryHudModeManager.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHUD, 0)
TV_RTTI_IMPLEMENT(CHintSystem, 0)
TV_RTTI_IMPLEMENT(CTutorialObject, 0)

std::weak_ptr<CHUD> CHUD::s_Instance;
std::weak_ptr<CHintSystem> CHintSystem::s_Instance;
std::weak_ptr<CTutorialObject> CTutorialObject::s_Instance;

namespace
{
// Each of these objects is the one instance of its kind while it lives; a later one takes over.
template <typename T>
void Register(std::weak_ptr<T>& slot, T* object)
{
    slot = object->template GetSelfAs<T>();
}

template <typename T>
void Unregister(std::weak_ptr<T>& slot, T* object)
{
    if (slot.lock().get() == object)
        slot.reset();
}

// The children of the black-bars widget that move the bars in and out.
constexpr const char* kShowBlackbarsScenario = "ShowScenario";
constexpr const char* kHideBlackbarsScenario = "HideScenario";
} // namespace

CHUD::CHUD()
{
    m_ModeManagers[kInventoryMode] = std::make_unique<cInventoryHudModeManager>();
    m_ModeManagers[kMinigameMode] = MakeMinigameModeManager();
    m_ModeManagers[kHiddenObjectMode] = std::make_unique<cHudModeManager>(kHiddenObjectMode);
    m_ModeManagers[kSearchMode] = std::make_unique<cHudModeManager>(kSearchMode);
    m_CurrentModeManager = m_ModeManagers[kInventoryMode].get();
}

CHUD::~CHUD() = default;

bool CHUD::SetHUDMode(int32_t mode, bool flag)
{
    if (m_CurrentModeManager != nullptr && m_CurrentModeManager->GetType() == mode)
        return true;
    if (mode < 0 || mode >= static_cast<int32_t>(m_ModeManagers.size()) || !m_ModeManagers[mode])
    {
        TV_LOG_ERROR(1, "Can't select HUD mode manager for %d HUD type", mode);
        return false;
    }
    if (m_CurrentModeManager != nullptr)
        m_CurrentModeManager->OnLeaveMode(*this, flag);
    m_CurrentModeManager = m_ModeManagers[mode].get();
    m_CurrentModeManager->OnEnterMode(*this, flag);
    return true;
}

int32_t CHUD::GetHUDMode() const
{
    return m_CurrentModeManager != nullptr ? m_CurrentModeManager->GetType() : kInventoryMode;
}

void CHUD::ReturnToForeground()
{
    ++m_ForegroundReturns;
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->FastForwardHideEffect();
}

void CHUD::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    Register(s_Instance, this);
    SetCursorContextDisplay(GetSelfAs<CHUD>());
}

void CHUD::ShowCursorContextText(const std::string& text, const color& textColor,
                                 const std::string& /*backgroundTexture*/)
{
    m_CursorContextText = text;
    m_CursorContextShown = true;
    if (std::shared_ptr<CBaseLabel> label = m_CursorContextLabel.lock())
    {
        label->SetText(text);
        label->SetColor(textColor);
        label->Show();
    }
}

void CHUD::Destroy()
{
    Unregister(s_Instance, this);
    if (GetCursorContextDisplay().get() == static_cast<ICursorContextDisplay*>(this))
        SetCursorContextDisplay({});
    CWidget::Destroy();
}

void CHintSystem::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    Register(s_Instance, this);
}

void CHintSystem::Destroy()
{
    Unregister(s_Instance, this);
    CWidget::Destroy();
}

void CTutorialObject::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    Register(s_Instance, this);
    if (!loading)
        SetNoInput(true);
}

void CTutorialObject::CloseTutorial(bool markFinished)
{
    TV_LOG_INFO(1, "%s: Closing tutorial", GetPath().c_str());
    if (markFinished)
        m_TutorialFinished = true;
    Hide();
}

void CTutorialObject::SkipTutorial(const std::shared_ptr<CRttiClass>& /*argument*/)
{
    FireActions("OnSkip");
    CloseTutorial(true);
}

void CTutorialObject::Destroy()
{
    Unregister(s_Instance, this);
    CWidget::Destroy();
}

bool CHUD::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Bad Use Item Action", &CHUD::m_BadUseItemAction));
    type->AddField(CreateField("", "CursorContext Label", &CHUD::m_CursorContextLabel));
    type->AddField(CreateField("", "Highlight parent", &CHUD::m_HighlightParent));
    type->AddField(CreateField("", "Blackbars widget", &CHUD::m_BlackbarsWidget));
    type->AddField(CreateField("", "Blackbars are hidden", &CHUD::m_BlackbarsHidden));
    type->AddField(CreateField("", "Hide Blackbars EnterLocation", &CHUD::m_HideBlackbarsOnEnter));
    type->AddFunction(CreateFunctionDef("Activate", static_cast<void (CHUD::*)()>(&CHUD::Activate)));
    type->AddFunction(CreateFunctionDef("Deactivate", static_cast<void (CHUD::*)()>(&CHUD::Deactivate)));
    type->AddFunction(CreateFunctionDef("ShowBlackbars", static_cast<void (CHUD::*)()>(&CHUD::ShowBlackbars)));
    type->AddFunction(CreateFunctionDef("HideBlackbars", static_cast<void (CHUD::*)()>(&CHUD::HideBlackbars)));
    type->AddFunction(CreateFunctionDef("OnBlackbarsShown", &CHUD::OnBlackbarsShown));
    type->AddFunction(CreateFunctionDef("OnBlackbarsHidden", &CHUD::OnBlackbarsHidden));
    RegisterMinigameMembers(type);
    return true;
}

void CHUD::EnterLocation()
{
    CWidget::EnterLocation();
    if (!m_HideBlackbarsOnEnter)
        return;
    m_HideBlackbarsOnEnter = false;
    HideBlackbars();
}

void CHUD::Activate()
{
    TV_LOG_INFO(1, "%s", "Hud is active.");
    SetNoInput(false);
    SetEnabled(true);
}

void CHUD::Deactivate()
{
    TV_LOG_INFO(1, "%s", "Hud is NOT active.");
    SetNoInput(true);
    SetEnabled(false);
}

std::shared_ptr<CScenario> CHUD::FindBlackbarsScenario(const char* name) const
{
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.lock();
    return bars ? DynamicCast<CScenario>(bars->FindChild(name)) : nullptr;
}

bool CHUD::StartBlackbarsScenario(const std::shared_ptr<CWidget>& bars, const char* scenarioName, bool show,
                                  const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    std::shared_ptr<CScenario> scenario = FindBlackbarsScenario(scenarioName);
    if (!scenario)
    {
        if (show)
            bars->Show();
        else
            bars->Hide();
        return false;
    }
    scenario->Play();
    // From its start even when it was still playing.
    scenario->Replay();
    if (!target || functionName.empty())
        return false;
    const bool connected = scenario->ConnectUniqueTriggerTo("OnEnd", target.get(), functionName);
    scenario->ConnectUniqueTriggerTo("OnEnd", this, show ? "OnBlackbarsShown" : "OnBlackbarsHidden");
    return connected;
}

bool CHUD::ShowBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.lock();
    if (!bars || !m_BlackbarsHidden)
        return false;
    if (std::shared_ptr<CScenario> hiding = FindBlackbarsScenario(kHideBlackbarsScenario);
        hiding && hiding->IsPlaying())
        hiding->FastForward();
    Deactivate();
    m_BlackbarsHidden = false;
    return StartBlackbarsScenario(bars, kShowBlackbarsScenario, true, target, functionName);
}

bool CHUD::HideBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.lock();
    if (!bars || m_BlackbarsHidden)
        return false;
    if (std::shared_ptr<CScenario> showing = FindBlackbarsScenario(kShowBlackbarsScenario);
        showing && showing->IsPlaying())
        showing->FastForward();
    Activate();
    m_BlackbarsHidden = true;
    const bool connected = StartBlackbarsScenario(bars, kHideBlackbarsScenario, false, target, functionName);
    // A caption left on the bars would show again with the next cut-scene's bars.
    std::shared_ptr<CHierarchyObjectCollection> labels = bars->CollectDescendantsOfType(CLabel::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; labels && i < labels->GetCount(); ++i)
    {
        if (std::shared_ptr<CLabel> label = DynamicCast<CLabel>(labels->GetAt(i)))
            label->SetText(std::string());
    }
    return connected;
}

void CHUD::OnBlackbarsShown()
{
    if (std::shared_ptr<CScenario> scenario = FindBlackbarsScenario(kShowBlackbarsScenario))
        scenario->RemoveTrigger(CScenario::GetOnEndTrigger());
}

void CHUD::OnBlackbarsHidden()
{
    if (std::shared_ptr<CScenario> scenario = FindBlackbarsScenario(kHideBlackbarsScenario))
        scenario->RemoveTrigger(CScenario::GetOnEndTrigger());
}

std::shared_ptr<CHierarchyObject> CHUD::GetHighlightParent()
{
    if (std::shared_ptr<CHierarchyObject> parent = m_HighlightParent.lock())
        return parent;
    return GetSelfAs<CHierarchyObject>();
}

void CHUD::SetHighlightParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    m_HighlightParent = reference_ptr<CHierarchyObject>(parent);
}

std::shared_ptr<CCustomAction> CHUD::GetBadUseItemAction() const
{
    return m_BadUseItemAction.lock();
}

void CHUD::SetBadUseItemAction(const std::shared_ptr<CCustomAction>& action)
{
    m_BadUseItemAction = reference_ptr<CCustomAction>(action);
}

void CHUD::ShowCursorContextText(const std::string& text, bool /*flag*/, const color& tint,
                                 const std::string& /*second*/)
{
    std::shared_ptr<CBaseLabel> label = m_CursorContextLabel.lock();
    if (!label)
    {
        TV_LOG_ERROR(1, "%s", "Failed to get CursorContext Label!");
        return;
    }
    m_CursorContextText = text;
    m_CursorContextShown = true;
    label->SetText(text);
    label->SetColor(tint);
    label->Show();
}

void CHUD::HideCursorContextText()
{
    m_CursorContextText.clear();
    m_CursorContextShown = false;
    if (std::shared_ptr<CBaseLabel> label = m_CursorContextLabel.lock())
        label->Hide();
}

bool CHUD::GetCursorContextFont(std::string& font) const
{
    std::shared_ptr<CBaseLabel> label = m_CursorContextLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}

void CHintSystem::AddOrRemoveTrackedObject(const std::shared_ptr<CHierarchyObject>& object, bool remove)
{
    if (!object)
        return;
    std::erase_if(m_TrackedObjects, [&object](const std::weak_ptr<CHierarchyObject>& entry) {
        std::shared_ptr<CHierarchyObject> tracked = entry.lock();
        return !tracked || tracked == object;
    });
    if (!remove)
        m_TrackedObjects.push_back(object);
}

bool CHintSystem::IsTracked(const std::shared_ptr<CHierarchyObject>& object) const
{
    for (const std::weak_ptr<CHierarchyObject>& entry : m_TrackedObjects)
    {
        if (entry.lock() == object)
            return true;
    }
    return false;
}

bool CHintSystem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Hint button", &CHintSystem::m_HintButton));
    type->AddField(CreateField("", "Navigate button", &CHintSystem::m_NavigateButton));
    return true;
}

namespace
{
SFieldHandle s_TutorialTargetsField;
// How many numbered targets old files and the click events know.
constexpr int32_t kNumberedTargets = 8;
} // namespace

bool CTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (int32_t i = 0; i < kNumberedTargets; ++i)
        type->AddField(SetFieldFlags(CreateField("Events", TargetEventName(i)), kFieldCustom));
    s_TutorialTargetsField.Set(type->AddField(CreateField("", "Targets", &CTutorialObject::m_Targets)));
    type->AddField(CreateField("", "Tutorial finished", &CTutorialObject::m_TutorialFinished)) | FieldFlags(1);
    return true;
}

std::string CTutorialObject::TargetFieldName(int32_t index)
{
    return "Target" + std::to_string(index + 1);
}

std::string CTutorialObject::TargetEventName(int32_t index)
{
    return "OnClickTarget" + std::to_string(index + 1);
}

std::shared_ptr<CHierarchyObject> CTutorialObject::GetTarget(size_t index) const
{
    return index < m_Targets.size() ? m_Targets[index].lock() : nullptr;
}

std::shared_ptr<CClassField> CTutorialObject::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                             bool& wholeValue)
{
    if (groupPath.empty())
    {
        for (int32_t i = 0; i < kNumberedTargets; ++i)
        {
            if (name == TargetFieldName(i))
            {
                wholeValue = false;
                return s_TutorialTargetsField.m_Field.lock();
            }
        }
    }
    return CWidget::FindLegacyField(name, groupPath, wholeValue);
}

void CTutorialObject::OnLoad()
{
    CWidget::OnLoad();
    SetNoInput(true);
}
} // namespace Tovra

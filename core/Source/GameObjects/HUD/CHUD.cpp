#include "core/Source/GameObjects/HUD/CHUD.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/Widgets/CBaseLabel.h"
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
} // namespace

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
    return true;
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

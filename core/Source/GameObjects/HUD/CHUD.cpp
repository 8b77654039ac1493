#include "core/Source/GameObjects/HUD/CHUD.h"

#include "Include/RTTI/ClassFieldImpl.h"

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

void CHUD::ShowCursorContextText(const std::string& text, const color& /*textColor*/,
                                 const std::string& /*backgroundTexture*/)
{
    m_CursorContextText = text;
}

void CHUD::HideCursorContextText()
{
    m_CursorContextText.clear();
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
}

void CTutorialObject::Destroy()
{
    Unregister(s_Instance, this);
    CWidget::Destroy();
}

bool CHUD::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CHintSystem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Hint button", &CHintSystem::m_HintButton));
    type->AddField(CreateField("", "Navigate button", &CHintSystem::m_NavigateButton));
    return true;
}

bool CTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tutorial finished", &CTutorialObject::m_TutorialFinished));
    return true;
}
} // namespace Tovra

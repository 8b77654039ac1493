#include "core/Source/GameObjects/Zoom/CZoomScene.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"

#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomContent, 0)
TV_RTTI_IMPLEMENT(CPopUpContent, 0)
TV_RTTI_IMPLEMENT(CZoomScene, 0)
TV_RTTI_IMPLEMENT(CZoomGroup, 0)
TV_RTTI_IMPLEMENT(CFullscreenZoomLogic, 0)

void CZoomContent::DecExpiredCounter()
{
    if (m_ExpiredCounter <= 0)
        return;
    --m_ExpiredCounter;
    TV_LOG_WARNING(1, "DecExpiredCounter: %i", static_cast<int>(m_ExpiredCounter));
    if (m_ExpiredCounter != 0)
        return;
    TV_LOG_WARNING(1, "Try to hide zoom");
    Hide();
    FireActions("OnExpired");
}

void CZoomContent::FireExpiredIfLast()
{
    if (m_ExpiredCounter == 1)
        FireActions("OnExpired");
}

bool CFullscreenZoomLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Switcher", &CFullscreenZoomLogic::m_Switcher));
    type->AddField(CreateField("", "Expired Counter", &CFullscreenZoomLogic::m_ExpiredCounter));
    type->AddField(SetFieldFlags(CreateField("Events", "OnExpired"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

std::shared_ptr<CFullscreenZoomSwitcher> CFullscreenZoomLogic::GetSwitcher() const
{
    return m_Switcher.lock();
}

void CFullscreenZoomLogic::SetSwitcher(const std::shared_ptr<CFullscreenZoomSwitcher>& switcher)
{
    m_Switcher = reference_ptr<CFullscreenZoomSwitcher>(switcher);
}

void CFullscreenZoomLogic::DecrementCounter()
{
    if (m_ExpiredCounter <= 0)
        return;
    // "OnExpired" may take the logic out of its hierarchy.
    std::shared_ptr<CFullscreenZoomLogic> self = GetSelfAs<CFullscreenZoomLogic>();
    --m_ExpiredCounter;
    if (m_ExpiredCounter != 0)
        return;
    FireActions("OnExpired");
    // The expired zoom must not be entered again while the back switch leaves it.
    if (std::shared_ptr<CFullscreenZoomSwitcher> switcher = m_Switcher.lock())
        switcher->DisableInput();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    std::shared_ptr<CHierarchyObjectCollection> backSwitchers =
        root ? root->CollectDescendantsOfType(CBackSwitcher::GetStaticTypeInfoPtr()) : nullptr;
    if (backSwitchers && backSwitchers->GetCount() > 0)
    {
        if (std::shared_ptr<CBackSwitcher> back = DynamicCast<CBackSwitcher>(backSwitchers->GetAt(0)))
            back->DoSwitchTarget();
    }
}

void CFullscreenZoomLogic::FireExpiredIfLast()
{
    if (m_ExpiredCounter == 1)
        FireActions("OnExpired");
}

void CPopUpContent::CloseAll(const std::shared_ptr<CHierarchyObject>& zoomScene,
                             bool /*targetHasOwnZoomScene*/)
{
    if (!zoomScene)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    zoomScene->CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
    {
        std::shared_ptr<CPopUpContent> popUp = DynamicCast<CPopUpContent>(object);
        if (popUp && popUp->IsShown())
            popUp->Hide();
    }
}

std::shared_ptr<CZoomContent> CZoomScene::GetOpenZoomContent(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> scenes =
        root->CollectDescendantsOfType(CZoomScene::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; scenes && i < scenes->GetCount(); ++i)
    {
        std::shared_ptr<CZoomScene> scene = DynamicCast<CZoomScene>(scenes->GetAt(i));
        if (!scene || !scene->IsVisible())
            continue;
        std::shared_ptr<CZoomContent> content = scene->GetCurrentContent();
        return content && content->IsShown() ? content : nullptr;
    }
    return nullptr;
}

void CZoomScene::AttachZoomContents()
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    root->CollectSubtree(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        std::shared_ptr<CZoomContent> content = DynamicCast<CZoomContent>(object);
        if (!content)
            continue;
        const bool attached = std::any_of(m_Attached.begin(), m_Attached.end(),
                                          [&content](const std::weak_ptr<CZoomContent>& held)
                                          { return held.lock() == content; });
        if (attached)
            continue;
        content->SetVisible(false);
        m_Attached.push_back(content);
    }
}

bool CZoomGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Filename", &CZoomGroup::m_FileName) | FieldDescription("Hierarchy filename."));
    return true;
}

bool CZoomContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Expired Counter", &CZoomContent::m_ExpiredCounter)) |
        FieldDescription("When this value reaches 0, the Zoom will be closed and deactivated automatically. This "
                         "value can be decremented using actions.");
    type->AddField(CreateField("", "Shown", &CZoomContent::m_Shown));
    type->AddField(SetFieldFlags(CreateField("Events", "OnExpired"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}
bool CPopUpContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CZoomScene::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

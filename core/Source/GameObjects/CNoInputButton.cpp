#include "core/Source/GameObjects/CNoInputButton.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CVisibleObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CNoInputButton, 0)
TV_RTTI_IMPLEMENT(CMovablePanel, 0)

bool CNoInputButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CNoInputButton::IsActiveInTree() const
{
    for (const CHierarchyObject* walk = this; walk != nullptr; walk = walk->GetParentPtr())
    {
        const CVisibleObject* visible = walk->GetAsVisible();
        if ((visible != nullptr && !visible->IsVisibleLocal()) || !walk->IsEnabled())
            return false;
    }
    return true;
}

void CNoInputButton::Update(float frameTime)
{
    CWidget::Update(frameTime);
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    const vec2 pointer = input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
    const bool available = input && input->IsCursorInWindow();
    bool over = false;
    if (IsActiveInTree())
    {
        // The widget's own hit test refuses while input is off: switch it on for the test only.
        m_BoolFields &= ~kNoInputBit;
        const bool hit = HitTest(pointer);
        m_BoolFields |= kNoInputBit;
        over = hit && available;
    }
    if (over == m_PointerOver)
    {
        if (over)
            FireMouseMoveOver(pointer);
        return;
    }
    m_PointerOver = over;
    if (over)
        FireMouseEnter(nullptr, pointer);
    else
        FireMouseLeave(nullptr, pointer);
}

bool CMovablePanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "m_FinalPos", &CMovablePanel::m_FinalPos));
    return true;
}
} // namespace Tovra

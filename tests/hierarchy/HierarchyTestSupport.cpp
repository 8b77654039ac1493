/*
 * Gives the hierarchy tests objects that log their calls to one shared list of strings and can
 * change the hierarchy from inside a callback. Members set beforehand choose the effect, such as
 * destroying an object, creating a sibling or firing a further event. Nothing here empties the
 * list, so entries pile up in call order until a caller clears it.
 */
#include "HierarchyTestSupport.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
std::shared_ptr<CBaseScene2D> MakeSceneWithView(SHierarchyHolder& holder, const char* name, const vec2& offset)
{
    auto made = holder->CreateObject<CBaseScene2D>(name, nullptr);
    matrix4 view;
    // Elements 12 and 13 carry the x and y translation; the rest stay as the default constructor
    // left them.
    view.m[12] = offset.x;
    view.m[13] = offset.y;
    made->SetTransformation(view);
    return made;
}

TV_RTTI_IMPLEMENT(CJournalAction, 0)
TV_RTTI_IMPLEMENT(CFixedCondition, 0)
TV_RTTI_IMPLEMENT(CJournalObject, 0)
TV_RTTI_IMPLEMENT(CAnimatingObject, 0)

bool CJournalAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CJournalAction::DoFireAction()
{
    // Logged before the nested firing, so an outer entry such as "A@OnUse" precedes those it
    // causes.
    Journal().push_back(GetName() + "@" + GetCurrentFiringEvent());
    if (m_NestedOwner)
        m_NestedOwner->FireActions(m_NestedEvent);
    return m_Result;
}

bool CFixedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CJournalObject::Update(float frameTime)
{
    Journal().push_back(GetName() + ".Update");
    // The base Update below still runs after this object has asked for its own destruction.
    if (m_DestroySelfOnUpdate && m_pHierarchy != nullptr)
        m_pHierarchy->DestroyObject(GetSelfAs<CHierarchyObject>());
    if (m_DestroyOnUpdate && m_pHierarchy != nullptr)
        m_pHierarchy->DestroyObject(m_DestroyOnUpdate);
    if (!m_CreateOnUpdate.empty() && m_pHierarchy != nullptr)
    {
        m_pHierarchy->CreateObject(m_CreateOnUpdate, CJournalObject::GetStaticTypeInfo(), GetParent());
        // Clearing the name makes creation happen once; with no hierarchy the name is kept for a
        // later update.
        m_CreateOnUpdate.clear();
    }
    CHierarchyObject2D::Update(frameTime);
}

bool CJournalObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnUse"), kFieldCustom));
    type->AddField(SetFieldFlags(CreateField("", "Checks"), kFieldCustom));
    type->AddFunction(CreateFunction("Tick", &CJournalObject::Tick));
    type->AddFunction(CreateFunction("Enter", &CJournalObject::Enter));
    type->AddFunction(CreateFunction("FirstEnter", &CJournalObject::FirstEnter));
    type->AddFunction(CreateFunction("Shown", &CJournalObject::Shown));
    return true;
}

bool CAnimatingObject::IsAnimating(float& remaining)
{
    // Alive to the end of the question, as an object whose own call ends its parent is.
    const std::shared_ptr<CRttiClass> self = GetSelf();
    if (std::shared_ptr<CHierarchyObject> victim = m_DestroyWhenAsked.lock(); victim && m_pHierarchy != nullptr)
    {
        // Reset before the destroy call, so a nested question cannot request it twice; the local
        // victim still holds the object.
        m_DestroyWhenAsked.reset();
        m_pHierarchy->DestroyObject(victim);
    }
    if (!m_CreateWhenAsked.empty() && m_pHierarchy != nullptr)
    {
        auto made = std::static_pointer_cast<CAnimatingObject>(
            m_pHierarchy->CreateObject(m_CreateWhenAsked, CAnimatingObject::GetStaticTypeInfo(), GetParent()));
        m_CreateWhenAsked.clear();
        made->m_Animating = true;
        made->m_Remaining = m_Remaining;
    }
    // Written even when the answer is false.
    remaining = m_Remaining;
    return m_Animating;
}

// With m_Next at 2, the first call sets m_Remaining to 2 and stays animating, and the second ends
// it. An endless object only logs.
void CAnimatingObject::FastForward()
{
    Journal().push_back(GetName() + ".FastForward");
    if (m_Endless)
        return;
    if (m_Next > 0.0f)
    {
        m_Remaining = m_Next;
        m_Next = 0.0f;
        return;
    }
    m_Animating = false;
}

bool CAnimatingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::vector<std::string>& Journal()
{
    // Built on first call, so it is usable even during static initialisation.
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

namespace
{
// The initialiser exists for its call, which runs during static initialisation.
const auto* const g_Environment = AddGameEnvironment();
} // namespace
} // namespace Tovra::Test

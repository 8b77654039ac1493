/*
 * Makes a rope available to the hint system by passing each question on to the rope in m_Target,
 * which is locked anew on every call. Availability, the action and the display need an interactive
 * rope and otherwise answer false. Name and path need only an existing rope and fall back to the
 * hook's own.
 */
#include "core/Source/GameObjects/HUD/CRopeHintHook.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Physics/CRopeObject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRopeHintHook, 0)

void CRopeHintHook::SetTarget(const std::shared_ptr<CRopeObject>& rope)
{
    m_Target = reference_ptr<CRopeObject>(rope);
}

std::shared_ptr<CRopeObject> CRopeHintHook::InteractiveTarget() const
{
    std::shared_ptr<CRopeObject> rope = m_Target.lock();
    return rope && rope->IsInteractive() ? rope : nullptr;
}

std::string CRopeHintHook::GetHintName()
{
    const std::shared_ptr<CRopeObject> rope = m_Target.lock();
    return rope ? rope->GetName() : GetName();
}

std::string CRopeHintHook::GetHintPath()
{
    const std::shared_ptr<CRopeObject> rope = m_Target.lock();
    return rope ? rope->GetPath() : GetPath();
}

// Only asks the rope and attaches nothing; that is left to DoHintAction.
bool CRopeHintHook::FakeUse()
{
    const std::shared_ptr<CRopeObject> rope = InteractiveTarget();
    return rope && rope->IsHintAvailable();
}

bool CRopeHintHook::DoHintAction()
{
    const std::shared_ptr<CRopeObject> rope = InteractiveTarget();
    return rope && rope->AttachByHint();
}

bool CRopeHintHook::ShowHint()
{
    const std::shared_ptr<CRopeObject> rope = InteractiveTarget();
    return rope && rope->ShowHint();
}

bool CRopeHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CRopeHintHook::m_Target)) | FieldFlags(0x1);
    return true;
}
} // namespace Tovra

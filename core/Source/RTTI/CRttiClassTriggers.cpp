// The event side of reflected objects: connecting an object's events to functions of other objects and
// firing them by name.

#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/CTrigger.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// Looks up an existing instance without creating one. A null definition gives an empty pointer, so
// callers can pass the result of a failed lookup straight in.
std::shared_ptr<CTrigger> CRttiClass::FindTrigger(const CTriggerDef* definition) const
{
    return definition != nullptr ? m_Triggers.Find(definition) : std::shared_ptr<CTrigger>();
}

// Resolves the name through the object's type first, because instances are keyed by definition. An
// unknown name and an event that has no instance yet both come back empty.
std::shared_ptr<CTrigger> CRttiClass::FindTrigger(const std::string& name) const
{
    const auto& type = GetTypeInfo();
    std::shared_ptr<CTriggerDef> definition = type ? type->FindTrigger(name) : nullptr;
    return FindTrigger(definition.get());
}

// Unlike FindTrigger, this creates the instance on first use, so a read-only query should use
// FindTrigger instead.
std::shared_ptr<CTrigger> CRttiClass::GetTrigger(const std::shared_ptr<CTriggerDef>& definition)
{
    const auto& type = GetTypeInfo();
    // The owner class must be the object's own type or one it derives from: with B derived from A,
    // a B object accepts an event of A, but an A object refuses one of B. Without this the object
    // could gain an instance for an event its type doesn't have.
    if (!definition || !type || !type->IsKindOf(definition->GetOwnerClassPtr()))
    {
        return {};
    }
    return Triggers().GetOrCreate(definition);
}

std::shared_ptr<CTrigger> CRttiClass::GetTrigger(const std::string& name)
{
    const auto& type = GetTypeInfo();
    return type ? GetTrigger(type->FindTrigger(name)) : std::shared_ptr<CTrigger>();
}

uint32_t CRttiClass::GetTriggerCount() const
{
    return m_Triggers.GetCount();
}

std::shared_ptr<CTrigger> CRttiClass::GetTriggerAt(uint32_t index) const
{
    return m_Triggers.GetAt(index);
}

int32_t CRttiClass::FireTrigger(const std::string& name)
{
    // Most objects fire events nothing is connected to (a flight reports each frame it moves its object):
    // without an instance of any event there is no name to look up.
    if (m_Triggers.GetHead() == nullptr)
        return kFireNoTrigger;
    const auto& type = GetTypeInfo();
    return type ? FireFoundTrigger(type->FindTrigger(name).get()) : kFireNoTrigger;
}

// Needs no owner check, since the name overload takes the definition from this object's own type.
// A null definition ends as kFireNoTrigger through FindTrigger.
int32_t CRttiClass::FireFoundTrigger(const CTriggerDef* definition)
{
    // The local shared pointer keeps the instance alive through Call, even if a connected function
    // removes this event from the object.
    std::shared_ptr<CTrigger> instance = FindTrigger(definition);
    if (!instance)
    {
        return kFireNoTrigger;
    }
    // The single argument is the sender's call info, passed by address. Both info and args live on
    // this stack frame, so the pointers are valid only until Call returns.
    SEventCallInfo info{GetSelf()};
    void* args[] = {&info};
    return instance->Call(1, args);
}

// A definition handed in from outside may belong to an unrelated class, so it is checked here
// before the lookup. A mismatch and an event without an instance give the same result,
// kFireNoTrigger.
int32_t CRttiClass::FireTrigger(const std::shared_ptr<CTriggerDef>& definition)
{
    const auto& type = GetTypeInfo();
    if (!definition || !type || !type->IsKindOf(definition->GetOwnerClassPtr()))
    {
        return kFireNoTrigger;
    }
    std::shared_ptr<CTrigger> instance = FindTrigger(definition.get());
    if (!instance)
    {
        return kFireNoTrigger;
    }
    SEventCallInfo info{GetSelf()};
    void* args[] = {&info};
    return instance->Call(1, args);
}

// Shared gate for both kinds of connect. The target plays no part in the decision; it only
// supplies a name for the log message, and may be null here.
bool CRttiClass::CheckTriggerDefinition(const std::shared_ptr<CTriggerDef>& definition,
                                        const CRttiClass* target, bool report) const
{
    const auto& type = GetTypeInfo();
    if (definition && type && type->IsKindOf(definition->GetOwnerClassPtr()))
    {
        return true;
    }
    if (report)
    {
        TV_LOG_ERROR(0, "Can't connect trigger - given definition is not from %s",
                     target != nullptr ? target->GetName().c_str() : "");
    }
    return false;
}

// The check comes before Triggers() is touched, so a refused definition leaves the object's events
// unchanged.
bool CRttiClass::ConnectTriggerTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                                  const std::string& functionName, bool report)
{
    if (!CheckTriggerDefinition(definition, target, report))
    {
        return false;
    }
    return Triggers().ConnectTo(definition, target, functionName);
}

bool CRttiClass::ConnectUniqueTriggerTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                                        const std::string& functionName, bool report)
{
    if (!CheckTriggerDefinition(definition, target, report))
    {
        return false;
    }
    return Triggers().ConnectUniqueTo(definition, target, functionName);
}

namespace
{
// Common first step of the connect calls by name. An empty result means the connection must not go
// ahead, and with report set the reason has already been logged.
std::shared_ptr<CTriggerDef> FindDefinitionForConnect(const CRttiClass& object,
                                                      const std::string& triggerName,
                                                      const CRttiClass* target, bool report)
{
    // Tested before the lookup because the message for a missing definition below calls GetName on
    // the target.
    if (target == nullptr)
    {
        if (report)
        {
            TV_LOG_ERROR(0, "Can't connect trigger - no target given for trigger %s", triggerName.c_str());
        }
        return {};
    }
    const auto& type = object.GetTypeInfo();
    std::shared_ptr<CTriggerDef> definition = type ? type->FindTrigger(triggerName) : nullptr;
    if (!definition && report)
    {
        TV_LOG_ERROR(0, "Can't connect trigger - no definition of trigger %s in %s", triggerName.c_str(),
                     target->GetName().c_str());
    }
    return definition;
}
} // namespace

bool CRttiClass::ConnectTriggerTo(const std::string& triggerName, CRttiClass* target,
                                  const std::string& functionName, bool report)
{
    std::shared_ptr<CTriggerDef> definition = FindDefinitionForConnect(*this, triggerName, target, report);
    // A missing definition stops here, so its failure is logged once and not again by the
    // overload's own check.
    return definition && ConnectTriggerTo(definition, target, functionName, report);
}

bool CRttiClass::ConnectUniqueTriggerTo(const std::string& triggerName, CRttiClass* target,
                                        const std::string& functionName, bool report)
{
    std::shared_ptr<CTriggerDef> definition = FindDefinitionForConnect(*this, triggerName, target, report);
    return definition && ConnectUniqueTriggerTo(definition, target, functionName, report);
}

bool CRttiClass::DisconnectTriggerFrom(const std::string& triggerName, CRttiClass* target,
                                       const std::string& functionName)
{
    const auto& type = GetTypeInfo();
    std::shared_ptr<CTriggerDef> definition = type ? type->FindTrigger(triggerName) : nullptr;
    // Works on m_Triggers directly and passes target and function name along, so it aims at one
    // connection, where ClearTriggerConnections acts on the whole event.
    return definition && m_Triggers.Disconnect(definition, target, functionName);
}

bool CRttiClass::ClearTriggerConnections(const std::string& triggerName)
{
    std::shared_ptr<CTrigger> instance = FindTrigger(triggerName);
    if (!instance)
        return false;
    // Empties the instance but does not take it out of m_Triggers, in contrast to RemoveTrigger.
    instance->Clear();
    return true;
}

// Takes the whole instance out of the object's list. Returns false for a null definition or when
// the event has no instance; the local pointer keeps the instance valid while Remove works on it.
bool CRttiClass::RemoveTrigger(const std::shared_ptr<CTriggerDef>& definition)
{
    std::shared_ptr<CTrigger> instance = FindTrigger(definition.get());
    return instance && m_Triggers.Remove(instance.get());
}

bool CRttiClass::DisconnectTriggerByName(const std::string& triggerName)
{
    const auto& type = GetTypeInfo();
    std::shared_ptr<CTriggerDef> definition = type ? type->FindTrigger(triggerName) : nullptr;
    return definition && RemoveTrigger(definition);
}

// The function is looked up by name together with the signature type of the connection, so a name
// alone is not enough for a match. When nothing is found, the connection is left untouched and the
// result is false.
bool CRttiClass::BindFunction(const std::string& functionName, FunctionBase& connection)
{
    std::shared_ptr<CFunctionDef> function = FindFunction(functionName, connection.GetSignatureType());
    return function && function->BindCaller(&connection, m_Guid);
}

bool CRttiClass::GetMatchingFunctions(const CTrigger* trigger, std::vector<std::string>& names) const
{
    // With a null trigger the names list is left as it was.
    return trigger != nullptr && trigger->GetMatchingFunctions(this, names);
}
} // namespace Tovra

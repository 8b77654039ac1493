#pragma once
// Typed event definitions. A class declares its events in its member-registration routine, after its fields
// and functions:
//     type->AddTrigger(CreateTriggerDef("OnShow"));          // void ()
//     type->AddTrigger(CreateTrigger<vec2>("OnClick"));      // void (vec2)

#include <memory>

#include "Include/RTTI/Function.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/CTriggerDef.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
template <class Sig>
class cTriggerDefImpl final : public CTriggerDef
{
public:
    using CTriggerDef::CTriggerDef;

    std::shared_ptr<CTrigger> CreateTrigger() override
    {
        return std::make_shared<CTriggerImpl<Sig>>(GetSelf());
    }
    bool InitType() override
    {
        // The same record every Function<Sig> takes, so connections made for this event always fit it.
        m_FunctionType = GetSignatureType<Sig>();
        if (!m_FunctionType)
        {
            TV_LOG_ERROR(0, "Can't init trigger %s", m_Name.c_str());
            return false;
        }
        return true;
    }
};

template <class... A>
std::shared_ptr<CTriggerDef> CreateTrigger(const char* name)
{
    auto definition = std::make_shared<cTriggerDefImpl<void(A...)>>(name);
    definition->SetSelf(definition);
    return definition;
}

inline std::shared_ptr<CTriggerDef> CreateTriggerDef(const char* name)
{
    return CreateTrigger<>(name);
}
} // namespace Tovra

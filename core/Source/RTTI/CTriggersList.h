#pragma once
// The list of an object's event instances (newest first). Instances exist only for events something was
// connected to; the object holds the list in place, which is as large as the pointer to it would be.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class CRttiClass;
class CTrigger;
class CTriggerDef;

class CTriggersList
{
public:
    bool ConnectTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                   const std::string& functionName);
    bool ConnectUniqueTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                         const std::string& functionName);
    // The event's only connection, one to target, calls target's function of that name instead (see
    // CTrigger::RebindOnlyConnection); false, with nothing changed and nothing logged, where the list holds
    // another instance, the instance another connection, or target's class no such function.
    bool RebindOnlyConnection(const std::shared_ptr<CTriggerDef>& definition, CRttiClass& target,
                              const std::string& functionName);
    bool Disconnect(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                    const std::string& functionName);
    std::shared_ptr<CTrigger> Find(const CTriggerDef* definition) const;
    std::shared_ptr<CTrigger> FindByName(const std::string& name) const;
    std::shared_ptr<CTrigger> GetOrCreate(const std::shared_ptr<CTriggerDef>& definition);
    bool Remove(const CTrigger* instance);
    std::shared_ptr<CTrigger> GetAt(uint32_t index) const;
    // The first instance, without a reference: for walks of the list by its links while its owner holds it.
    const CTrigger* GetHead() const { return m_Head.get(); }
    uint32_t GetCount() const;
    std::shared_ptr<CTrigger> GetNext(const CTrigger* instance) const;

private:
    bool Connect(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                 const std::string& functionName, bool unique);

    std::shared_ptr<CTrigger> m_Head;
};
} // namespace Tovra

#pragma once
// What an editor that hosts the engine edits when several objects are selected: one object's look (its
// properties, its class's functions and events) over the whole selection.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
class CClassTypeInfo;
class CFunctionDef;
class CRttiClass;
class CTriggerDef;

class ISchemaSelection : public IProperties
{
public:
    // The schema of the selection: named like the common class, with its functions and events.
    virtual std::string GetObjectName() const = 0;
    virtual std::string GetClassName() const = 0;
    virtual uint32_t GetFunctionCount() const = 0;
    virtual std::shared_ptr<CFunctionDef> GetFunction(uint32_t index) const = 0;
    virtual std::shared_ptr<CFunctionDef> FindFunction(const std::string& name) const = 0;
    virtual uint32_t GetTriggerCount() const = 0;
    virtual std::shared_ptr<CTriggerDef> GetTrigger(uint32_t index) const = 0;
    // A selection holds no event connections of its own.
    virtual uint32_t GetConnectionCount() const = 0;
    // Runs a reflected function, given as text arguments, on the first selected object that still lives.
    virtual bool CallFunction(const std::string& name, const char* const* texts, uint32_t count,
                              std::string* result) = 0;
    virtual std::shared_ptr<CClassTypeInfo> GetTypeInfo() = 0;
    virtual bool HasFieldGroup(const std::string& groupPath) = 0;

    // The selected objects, in selection order; a destroyed one answers empty until it is pruned.
    virtual uint32_t GetObjectCount() const = 0;
    virtual std::shared_ptr<CRttiClass> GetObject(uint32_t index) const = 0;
    virtual void AddObject(const std::shared_ptr<CRttiClass>& object) = 0;
    virtual void RemoveObject(const CRttiClass* object) = 0;
    virtual void Clear() = 0;
    // Returns once no other holder of the selection is inside it.
    virtual void Sync() = 0;
};
} // namespace Tovra

#pragma once
// The editor's multi-object selection: the most derived class all selected objects share, and one
// CPropertySelection per property of that class, reading from the first object and writing to all. The
// engine root hands out empty ones; nothing inside the game uses them.
#include <memory>
#include <mutex>
#include <vector>

#include "core/Source/SchemaAndProperty/CPropertySelection.h"
#include "core/Source/SchemaAndProperty/ISchemaSelection.h"

namespace Tovra
{
class CSchemaSelection final : public ISchemaSelection
{
public:
    static std::shared_ptr<CSchemaSelection> Create();

    // IProperties
    const NILO_GUID& GetGuid() const override;
    uint32_t GetPropertyCount() const override { return static_cast<uint32_t>(m_Properties.size()); }
    std::shared_ptr<IProperty> GetProperty(uint32_t index) override;
    int32_t GetPropertyKind(uint32_t index) const override;
    std::shared_ptr<IProperty> FindProperty(const std::string& name, const std::string& groupPath) override;

    // ISchemaSelection
    std::string GetObjectName() const override { return std::string(); }
    std::string GetClassName() const override;
    uint32_t GetFunctionCount() const override;
    std::shared_ptr<CFunctionDef> GetFunction(uint32_t index) const override;
    std::shared_ptr<CFunctionDef> FindFunction(const std::string& name) const override;
    uint32_t GetTriggerCount() const override;
    std::shared_ptr<CTriggerDef> GetTrigger(uint32_t index) const override;
    uint32_t GetConnectionCount() const override { return 0; }
    bool CallFunction(const std::string& name, const char* const* texts, uint32_t count,
                      std::string* result) override;
    std::shared_ptr<CClassTypeInfo> GetTypeInfo() override { return GetCommonClass(); }
    bool HasFieldGroup(const std::string& groupPath) override;
    uint32_t GetObjectCount() const override { return static_cast<uint32_t>(m_Objects.size()); }
    std::shared_ptr<CRttiClass> GetObject(uint32_t index) const override;
    void AddObject(const std::shared_ptr<CRttiClass>& object) override;
    void RemoveObject(const CRttiClass* object) override;
    void Clear() override;
    void Sync() override;

    // The most derived class every live selected object is of; empty without objects or a shared class.
    std::shared_ptr<CClassTypeInfo> GetCommonClass();
    // Drops the entries of destroyed objects; true when none is left.
    bool PruneExpiredObjects();
    std::shared_ptr<CPropertySelection> GetPropertySelection(uint32_t index) const;

private:
    void DropForeignProperties();
    std::shared_ptr<CRttiClass> FirstLiveObject() const;

    std::weak_ptr<CSchemaSelection> m_Self;
    std::shared_ptr<CClassTypeInfo> m_CommonClass;
    std::vector<std::weak_ptr<CRttiClass>> m_Objects;
    std::vector<std::shared_ptr<CPropertySelection>> m_Properties;
    std::recursive_mutex m_Lock;
};
} // namespace Tovra

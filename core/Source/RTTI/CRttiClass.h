#pragma once
// The base of every object content can create by class name: its identity, its class record, its fields as
// properties, a word of object flags and a word that backs the class's flag fields.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CTriggersList.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/ObjectStateStamp.h"

namespace Tovra
{
class CGameLoader;
class CGameSaver;
class CGuidReplacer;
class CObjectRegistry;
class CTrigger;
class FunctionBase;
class IStreamReader;
class IStreamWriter;
class IXMLNode;

// Object flags.
enum EObjectFlags : uint32_t
{
    kObjectLive = 0x1,
    kObjectEditorHidden = 0x2,
    kObjectLoadedFromXml = 0x10,
    // Kept out of binary saves: data already saved in another form (destroyed after the save), or an object
    // on its way out that a loaded game must not bring back.
    kObjectLeftOutOfStream = 0x20,
    // Dropped from the object registry as it was destroyed: its destructor need not look for its entry again.
    kObjectLeftRegistry = 0x40,
};

class CRttiClass : public IProperties
{
public:
    CRttiClass() = default;
    ~CRttiClass() override;
    CRttiClass(const CRttiClass&) = delete;
    CRttiClass& operator=(const CRttiClass&) = delete;

    static const std::shared_ptr<CClassTypeInfo>& GetStaticTypeInfo() { return s_TypeInfo.Get(); }
    static CClassTypeInfo* GetStaticTypeInfoPtr() { return s_pTypeInfo; }
    static std::shared_ptr<CTypeInfo> GetClassTypeInfo() { return s_TypeInfo.Get(); }
    static bool SetBaseTypeRoutine(const std::shared_ptr<CClassTypeInfo>& type);
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type);

    // IProperties
    const NILO_GUID& GetGuid() const override { return m_Guid; }
    uint32_t GetPropertyCount() const override;
    std::shared_ptr<IProperty> GetProperty(uint32_t index) override;
    int32_t GetPropertyKind(uint32_t index) const override;
    std::shared_ptr<IProperty> FindProperty(const std::string& name, const std::string& groupPath) override;

    virtual const std::string& GetName() const;
    std::string_view GetClassName() const;
    uint32_t GetFunctionCount() const;
    std::shared_ptr<CFunctionDef> GetFunction(uint32_t index) const;
    std::shared_ptr<CFunctionDef> FindFunction(const char* name,
                                               const std::shared_ptr<CFunctionType>& type) const;
    std::shared_ptr<CFunctionDef> FindFunction(const std::string& name,
                                               const std::shared_ptr<CFunctionType>& type) const;
    uint32_t GetTriggerDefCount() const;
    std::shared_ptr<CTriggerDef> GetTriggerDef(uint32_t index) const;

    virtual const std::shared_ptr<CClassTypeInfo>& GetTypeInfo() const { return s_TypeInfo.Get(); }
    bool HasFieldGroup(const std::string& groupPath) const;
    bool TestFlag1() const { return (m_Flags & kObjectLive) != 0; }
    void SetEditorHidden(bool hidden) { SetFlags(kObjectEditorHidden, hidden); }
    bool IsEditorHidden() const { return (m_Flags & kObjectEditorHidden) != 0; }
    bool IsKindOf(const CTypeInfo* type) const;
    bool IsKindOf(const std::shared_ptr<CTypeInfo>& type) const { return IsKindOf(type.get()); }
    bool IsKindOf(const std::shared_ptr<CClassTypeInfo>& type) const { return IsKindOf(type.get()); }
    bool IsExactly(const CTypeInfo* type) const;
    bool IsExactly(const std::shared_ptr<CTypeInfo>& type) const { return IsExactly(type.get()); }
    bool IsExactly(const std::shared_ptr<CClassTypeInfo>& type) const { return IsExactly(type.get()); }

    std::shared_ptr<IProperty> GetPropertyForField(const std::shared_ptr<CClassField>& field);
    std::shared_ptr<IProperty> GetPropertyByName(const std::string& fullName);

    // Hierarchy objects keep the name; the base ignores it.
    virtual void SetName(const std::string& name);
    // Called when a property of the object changed through its editing view; scene objects react here.
    virtual void OnPropertyChange(const CClassField* field);
    // The instance word that edits through properties stamp into object references (the object's
    // hierarchy's instance tag; 0 for objects outside a hierarchy).
    virtual uint32_t GetPropertyInstanceTag() const { return 0; }
    virtual void log(const char* prefix);
    void log() { log(""); }

    // ---- Events: connect an event of this object to a reflected function of a target, fire it by name.
    // Firing answers 1 (something called), 2 (connected, nothing valid), 3 (no instance), 4 (too few args).
    int32_t FireTrigger(const std::string& name);
    int32_t FireTrigger(const std::shared_ptr<CTriggerDef>& definition);
    // Fires the instance of a definition that this object's class finds by the event's name, for a caller
    // that has found it once and knows the class's events have not changed since: the answers of the above.
    int32_t FireFoundTrigger(const CTriggerDef* definition);
    bool ConnectTriggerTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                          const std::string& functionName, bool report = true);
    bool ConnectTriggerTo(const std::string& triggerName, CRttiClass* target, const std::string& functionName,
                          bool report = true);
    bool ConnectUniqueTriggerTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                                const std::string& functionName, bool report = true);
    bool ConnectUniqueTriggerTo(const std::string& triggerName, CRttiClass* target,
                                const std::string& functionName, bool report = true);
    bool DisconnectTriggerFrom(const std::string& triggerName, CRttiClass* target,
                               const std::string& functionName);
    // Every connection of that event goes, the instance stays (connections made later fire again); false
    // when the object has no instance of it.
    bool ClearTriggerConnections(const std::string& triggerName);
    bool RemoveTrigger(const std::shared_ptr<CTriggerDef>& definition);
    // The object's instance of the event its class defines under that name goes, with all its connections;
    // false when the class has no such event or the object no instance of it.
    bool DisconnectTriggerByName(const std::string& triggerName);
    // The instance of that event; never creates.
    std::shared_ptr<CTrigger> FindTrigger(const std::string& name) const;
    std::shared_ptr<CTrigger> FindTrigger(const CTriggerDef* definition) const;
    // The instance of that event, created when the class defines it.
    std::shared_ptr<CTrigger> GetTrigger(const std::string& name);
    std::shared_ptr<CTrigger> GetTrigger(const std::shared_ptr<CTriggerDef>& definition);
    uint32_t GetTriggerCount() const;
    // Whether the object has an instance of any event, asked without a walk: most objects have none, and
    // a widget's events are fired at every hover.
    bool HasTriggers() const { return m_Triggers.GetHead() != nullptr; }
    std::shared_ptr<CTrigger> GetTriggerAt(uint32_t index) const;
    // Binds the class's function of that name and of the connection's signature to this object.
    virtual bool BindFunction(const std::string& functionName, FunctionBase& connection);
    bool GetMatchingFunctions(const CTrigger* trigger, std::vector<std::string>& names) const;

    // ---- Object stream (current record, chunk 4 version 2).
    // PrepareRecord, then the record. Not virtual: a save's walk takes the record of most objects from
    // GetDefaultsRecord without calling it, so what a class does before its record is written goes into
    // PrepareRecord, which both ways call.
    bool Save(CGameSaver& saver);
    // What a class puts in order before its fields are read for a save: the record, the document's
    // properties (SaveSchema calls it) and a copy that takes the properties without a document alike.
    virtual void PrepareRecord() {}
    // The record Save writes after PrepareRecord, for a caller that asked the object to prepare itself.
    bool WriteRecord(CGameSaver& saver);
    // Whether the record is the record of defaults (every field at its class default, no event connected, no
    // data of the object's own), and then its length and bytes, at the start of 16 bytes (the rest left as
    // they were); asks nothing of the object beyond it.
    bool GetDefaultsRecord(const CClassTypeInfo& type, uint8_t (&record)[16], uint32_t& length);
    virtual bool Load(CGameLoader& loader, const CGuidReplacer* replacer);
    // ---- Older self-describing record on a plain stream; count grows by the bytes written or consumed.
    virtual bool SaveLegacy(IStreamWriter& writer, uint32_t& count);
    virtual bool Load(IStreamReader& reader, const CGuidReplacer* replacer, uint32_t& count);
    // ---- XML: "PROPERTY" children for fields, a "TRIGGERS" child for connected events.
    virtual bool Load(IXMLNode* node, const CGuidReplacer* replacer);
    virtual void SaveSchema(IXMLNode& node);
    virtual void SaveFieldsXML(IXMLNode& node, const CClassTypeInfo& type);
    virtual void LoadField(const CClassTypeInfo& type, IXMLNode& node, const CGuidReplacer* replacer);
    // Classes whose field names changed answer the field that now stands for an old property name.
    virtual std::shared_ptr<CClassField> FindLegacyField(const std::string& name,
                                                         const std::string& groupPath, bool& wholeValue);
    // A property that matches no field; classes that keep such data take it here.
    virtual bool LoadMissingField(const std::string& name, const std::string& groupPath,
                                  const std::string& text);
    // Hears each property of a loaded file that nothing took (no field, legacy name or class of its own):
    // the load drops those without a word, a check of content lists them. Null stops it.
    using UnloadedPropertyListener = void (*)(const CRttiClass& object, const char* fullName);
    static void SetUnloadedPropertyListener(UnloadedPropertyListener listener);
    // Class-specific data after the fields; the writer and reader hold only this data.
    virtual bool HasCustomData(bool binary);
    virtual bool SaveCustomData(IStreamWriter& writer);
    virtual bool LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer);
    // The object's path for log lines (hierarchy objects); empty outside a hierarchy.
    virtual std::string GetObjectPath() const { return {}; }

    bool SaveField(CGameSaver& saver, const CClassField& field);
    bool LoadFieldBinary(CGameLoader& loader);
    bool SaveCustomDataBlock(CGameSaver& saver);
    bool LoadCustomDataBlock(CGameLoader& loader, const CGuidReplacer* replacer);
    bool SaveLegacyCustomData(IStreamWriter& writer, uint32_t& count);
    bool LoadLegacyCustomData(IStreamReader& reader, const CGuidReplacer* replacer, uint32_t& count);
    bool LoadField(const CClassTypeInfo& type, IStreamReader& reader, const CGuidReplacer* replacer,
                   uint32_t& count);

    std::shared_ptr<CRttiClass> GetSelf() const { return m_Self.lock(); }
    // Whether a shared pointer still owns the object, without taking a reference (per-frame walks).
    bool IsSelfAlive() const { return !m_Self.expired(); }
    // The object's own weak pointer: a walk that holds many copies takes no reference of the object for each.
    const std::weak_ptr<CRttiClass>& GetWeakSelf() const { return m_Self; }
    template <class T>
    std::shared_ptr<T> GetSelfAs() const
    {
        return std::static_pointer_cast<T>(m_Self.lock());
    }
    void SetGuid(const NILO_GUID& guid)
    {
        m_Guid = guid;
        ChangeObjectStateStamp();
    }
    uint32_t GetFlags() const { return m_Flags; }
    void ClearFlags(uint32_t mask)
    {
        // An object coming alive or dying changes what references to it resolve to.
        if ((mask & kObjectLive) != 0)
            ChangeObjectStateStamp();
        m_Flags &= ~mask;
    }
    void SetFlags(uint32_t mask, bool on)
    {
        if ((mask & kObjectLive) != 0)
            ChangeObjectStateStamp();
        if (on)
        {
            m_Flags |= mask;
        }
        else
        {
            m_Flags &= ~mask;
        }
    }
    uint32_t GetBoolFields() const { return m_BoolFields; }
    void SetBoolFields(uint32_t word)
    {
        m_BoolFields = word;
        ChangeObjectStateStamp();
    }

protected:
    friend void RttiDetail::InitCreatedObject(const std::shared_ptr<CRttiClass>&, const NILO_GUID&,
                                              const std::string&);

    std::weak_ptr<CRttiClass> m_Self;
    NILO_GUID m_Guid;
    // Backs the class's flag fields, one bit each; saved and loaded as a whole.
    uint32_t m_BoolFields = 0;
    // In place: a timer's start, a connection from a map, made it a heap block of its own for each object.
    CTriggersList m_Triggers;
    uint32_t m_Flags = 0;

private:
    friend class CObjectRegistry;

    // The registry entry this object was last put into (beside the flags, in what was padding): its end goes
    // straight there instead of hashing and probing its identifier. Only a hint, checked against the entry
    // and taken under the registry's lock; never registered while it is kNoRegistryEntry.
    static constexpr uint32_t kNoRegistryEntry = UINT32_MAX;
    uint32_t m_RegistryEntry = kNoRegistryEntry;

    CTriggersList& Triggers() { return m_Triggers; }
    bool CheckTriggerDefinition(const std::shared_ptr<CTriggerDef>& definition, const CRttiClass* target,
                                bool report) const;
    bool LoadLegacyField(const CClassTypeInfo& type, IStreamReader& reader, uint32_t size, uint32_t& count);
    bool LoadLegacyBody(IStreamReader& reader, uint8_t version, const CGuidReplacer* replacer);
    void LoadLegacyTriggers(IStreamReader& reader, uint32_t triggers);

    static const SClassRoutines s_Routines;
    static CClassTypeInfo* s_pTypeInfo;

protected:
    // A derived class's routines name it as their base's record.
    static CClassRecordStatic s_TypeInfo;
};

// The object as class T when its class is T or derives from T; empty otherwise.
template <class T, class U>
std::shared_ptr<T> DynamicCast(const std::shared_ptr<U>& object)
{
    if (!object || T::GetStaticTypeInfoPtr() == nullptr || !object->IsKindOf(T::GetStaticTypeInfoPtr()))
    {
        return {};
    }
    return std::static_pointer_cast<T>(std::shared_ptr<CRttiClass>(object));
}

// The same for a reference about to go (a fresh object's only one): it moves into the result instead of
// being copied and dropped, two locked operations on the object's counts. Left as it was when empty.
template <class T, class U>
std::shared_ptr<T> DynamicCast(std::shared_ptr<U>&& object)
{
    if (!object || T::GetStaticTypeInfoPtr() == nullptr || !object->IsKindOf(T::GetStaticTypeInfoPtr()))
    {
        return {};
    }
    return std::static_pointer_cast<T>(std::shared_ptr<CRttiClass>(std::move(object)));
}
} // namespace Tovra

#pragma once
// The per-object instance of one event (a trigger) with its connections in connection order. Instances
// exist only for events something was connected to; each saves and loads its connections in the standalone
// binary, XML and object-stream forms.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

#include "Include/RTTI/Function.h"
#include "core/Source/RTTI/CTriggerDef.h"
#include "core/Source/RTTI/CTriggersList.h"

namespace Tovra
{
class CGameLoader;
class CGameSaver;
class CRttiClass;
class IStreamReader;
class IStreamWriter;
class IXMLNode;

// Answers of firing.
enum EFireResult : int32_t
{
    kFireCalled = 1,
    kFireNothingValid = 2,
    kFireNoTrigger = 3,
    kFireTooFewArguments = 4,
};

class ITrigger
{
public:
    virtual ~ITrigger() = default;
};

class CTrigger : public ITrigger
{
public:
    explicit CTrigger(std::shared_ptr<CTriggerDef> definition);
    ~CTrigger() override;
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Connections.size()); }
    // Null past the end. The pointer is valid until the connection list next changes.
    FunctionBase* GetAt(uint32_t index);
    FunctionBase* GetConnection(uint32_t index) { return GetAt(index); }
    // Appends a copy sharing the other's caller; refused unless the signatures match and it is bound.
    bool AddFunction(const FunctionBase& function);
    // Binds target's function of that name into a new connection at the end.
    bool Connect(CRttiClass* target, const std::string& functionName);
    // The same for a function already found in target's class for this event's signature: a connect that
    // has looked it up (to refuse a missing one, or to find an existing connection) binds it as it is.
    bool Connect(CRttiClass* target, CFunctionDef& function);
    // Makes the only connection, one to target, call that function of target's class instead, in place: a
    // timer started again from its own expiry calls the next phase's function. False, with nothing changed,
    // where the instance holds any other connection or the bind is refused.
    bool RebindOnlyConnection(CRttiClass& target, CFunctionDef& function);
    bool CopyFrom(const CTrigger* other, bool clearFirst);
    bool IsConnected(const CRttiClass* target, const std::string& functionName) const
    {
        return FindConnection(target, functionName) >= 0;
    }
    int32_t FindConnection(const CRttiClass* target, const std::string& functionName) const;
    // The connection calling that function of target's class, already found: -1 when there is none.
    int32_t FindConnection(const CRttiClass& target, const std::shared_ptr<CFunctionDef>& function) const;
    bool GetMatchingFunctions(const CRttiClass* object, std::vector<std::string>& names) const;
    const std::string& GetName() const;
    std::shared_ptr<CFunctionType> GetFunctionType() const;
    const std::shared_ptr<CTriggerDef>& GetDefinition() const { return m_Definition; }
    void Clear();
    bool RemoveAt(uint32_t index);
    FunctionBase* AddEmpty();

    // Calls every valid connection in order with the argument array (element 0 the call information).
    // Answers 4 when count is below the signature's arguments plus one, else 1 or 2.
    int32_t Call(uint64_t count, void* const* args);
    int32_t Fire(uint64_t count, void* const* args) { return Call(count, args); }

    // Standalone binary form (record 6 with connection records 5); count grows by the bytes written/read.
    bool SaveToStream(IStreamWriter& writer, uint32_t& count) const;
    bool Load(IStreamReader& reader, uint32_t instanceTag, uint32_t& count);
    // XML form: a "TRIGGER" element with one "FUNCTION" child per connection.
    void SaveToXml(IXMLNode& node) const;
    bool LoadFromXml(IXMLNode& node, uint32_t instanceTag);
    static bool ReadNameFromXml(IXMLNode& node, std::string& name);
    // Object-stream form: compact count, then per connection an empty byte, GUID and function number.
    bool SaveBinary(CGameSaver& saver) const;
    bool LoadBinary(CGameLoader& loader);

    const std::shared_ptr<CTrigger>& GetNext() const { return m_Next; }
    void SetNext(const std::shared_ptr<CTrigger>& next) { m_Next = next; }

private:
    // Hands the connection list its first block from inside the trigger: most instances hold one connection
    // (every timer's expiry, most connections a map makes), and that list was a heap block of its own. A list
    // that grows past it takes its blocks from the heap as before and gives the slot back.
    class CFirstConnectionSlot final : public std::pmr::memory_resource
    {
        void* do_allocate(size_t bytes, size_t alignment) override;
        void do_deallocate(void* block, size_t bytes, size_t alignment) override;
        bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

        alignas(FunctionBase) unsigned char m_Slot[sizeof(FunctionBase)];
        bool m_InUse = false;
    };
    using ConnectionList = std::pmr::vector<FunctionBase>;

    // A walk of Call over the connections, on its caller's stack.
    struct SFiring;
    // Gives every walk in progress a copy of the connections as they are, before they change.
    void PrepareChange();

    std::shared_ptr<CTriggerDef> m_Definition;
    std::shared_ptr<CTrigger> m_Next;
    CFirstConnectionSlot m_FirstConnection;
    ConnectionList m_Connections{&m_FirstConnection};
    // The walks in progress, innermost first.
    SFiring* m_pFirings = nullptr;
};

// Typed instance: adds firing with real arguments.
template <class Sig>
class CTriggerImpl;
template <class... A>
class CTriggerImpl<void(A...)> final : public CTrigger
{
public:
    using CTrigger::CTrigger;
    int32_t FireWith(const SEventCallInfo& info, A... args)
    {
        SEventCallInfo infoCopy = info;
        void* array[] = {&infoCopy, const_cast<void*>(static_cast<const void*>(&args))...};
        return Call(sizeof...(A) + 1, array);
    }
};

// One connection record of the standalone binary form; count grows by the bytes written/read.
bool SaveConnectionToStream(const FunctionBase& connection, IStreamWriter& writer, uint32_t& count);
uint32_t LoadConnectionFromStream(FunctionBase& connection, IStreamReader& reader, uint32_t instanceTag);
// Reads a record's 6-byte head and moves past the record; true when it was a trigger record.
bool SkipTriggerRecord(IStreamReader& reader, uint32_t& count);

// Splits "void X::Move(vec2,vec2,)const" into class name, function name and interned signature.
bool ParseSignatureText(const std::string& text, std::string& className, std::string& functionName,
                        std::shared_ptr<CFunctionType>& type);

} // namespace Tovra

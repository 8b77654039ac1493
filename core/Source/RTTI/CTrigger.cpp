/*
 * Keeps the connections of one event, a bound function and a target object's GUID in each, and
 * calls them in list order when the event fires. A firing registers itself with its trigger while
 * it walks the list, so code that changes the list has to call PrepareChange first, which hands
 * running walks a copy. Connections are saved and loaded in three forms: length-prefixed stream
 * records, XML nodes and the game saver's compact form. A trigger list chains triggers through
 * shared next pointers, newest first, makes one when its definition first needs it, and takes it
 * out when a disconnect empties it.
 */
#include "core/Source/RTTI/CTrigger.h"

#include <algorithm>
#include <cstdlib>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr uint8_t kTriggerRecord = 6;
constexpr uint8_t kFunctionRecord = 5;
// One byte of kind, one of version and four of length. The length stored in a record counts these
// six bytes too.
constexpr uint32_t kRecordHeadSize = 6;
// The smallest connection record is the head and the one-byte empty flag, 6 + 1 = 7 bytes. Loading
// uses it to bound a stated connection count.
constexpr uint32_t kMinConnectionRecord = 7;

// A missing type, or one that is not a CFunctionTypeImpl, counts as having no arguments.
uint32_t ArgCountOf(const std::shared_ptr<CFunctionType>& type)
{
    const auto* impl = dynamic_cast<const CFunctionTypeImpl*>(type.get());
    return impl != nullptr ? impl->GetSignature().m_ArgCount : 0;
}

// Reads a record's 6-byte head; false when the stream ends inside it or the length cannot be right.
bool ReadRecordHead(IStreamReader& reader, uint8_t& kind, uint8_t& version, uint32_t& length, uint32_t& count)
{
    unsigned char head[2] = {};
    const uint32_t read = reader.Read(head[0]) + reader.Read(head[1]) + reader.Read(length);
    // Counted even when the head turns out short, so the caller's total matches what was taken
    // from the reader.
    count += read;
    kind = head[0];
    version = head[1];
    // The test against kRecordHeadSize has to come before the subtraction: a length of 3 would
    // otherwise wrap around to a huge unsigned number.
    return read == kRecordHeadSize && length >= kRecordHeadSize &&
           length - kRecordHeadSize <= StreamReader::BytesLeft(reader);
}

// The rest of a record as a reader of its own, so nothing inside it can read past its end.
std::shared_ptr<IStreamReader> ReadRecordBody(IStreamReader& reader, uint32_t length, uint32_t& count,
                                              std::string& storage)
{
    // Callers declare the storage before the reader they get back, so the bytes outlive it. The
    // length must have passed ReadRecordHead, which makes this subtraction valid.
    storage.resize(length - kRecordHeadSize);
    const uint32_t read =
        storage.empty() ? 0 : reader.Read(storage.data(), static_cast<uint32_t>(storage.size()));
    count += read;
    if (read != storage.size())
    {
        return {};
    }
    return StreamReader::Create(MemoryStream::CreateFromData(storage.data(), read, false, false), true);
}

// The class of the living object wins over the saved name, so a function is looked up in the class
// the object really has. The name serves when no object with that GUID is registered.
std::shared_ptr<CClassTypeInfo> ClassOfTarget(const NILO_GUID& guid, const std::string& className)
{
    if (std::shared_ptr<CRttiClass> object = CObjectRegistry::Get().FindObjectByGuid(guid))
    {
        return object->GetTypeInfo();
    }
    return FindTypeInfo(className);
}

// A saved function is named either by its identifier ("0.void Show()", with the class given beside it) or
// by its signature text ("void CLamp::Show()"), which carries the class itself.
std::shared_ptr<CFunctionDef> FindSavedFunction(const std::string& text, const std::string& scope,
                                                NILO_GUID& guid, uint32_t instanceTag, bool signatureTagged)
{
    // The text is tried as a signature first, and as an identifier only when that parse fails. In
    // "0.void Show()" the first word read as a type is "0.void", so the parse fails unless a type
    // has that name.
    std::string className;
    std::string functionName;
    std::shared_ptr<CFunctionType> type;
    if (ParseSignatureText(text, className, functionName, type))
    {
        if (signatureTagged)
        {
            // Set before ClassOfTarget runs, because the object is looked up by the whole GUID.
            // The caller gets the changed GUID back and binds with it.
            guid.Instance = instanceTag;
        }
        std::shared_ptr<CClassTypeInfo> owner =
            className.empty() ? ClassOfTarget(guid, scope) : FindTypeInfo(className);
        return owner ? owner->FindFunction(functionName, type) : nullptr;
    }
    std::shared_ptr<CClassTypeInfo> owner = ClassOfTarget(guid, scope);
    return owner ? owner->FindFunctionById(text) : nullptr;
}

// Reads one type at the given position and moves the position past it, with one "*" and one space
// after it if present. For "const CLamp* " the position goes from 0 to 6 after the const, 11 after
// the name, 12 after the star and 13 after the space. On failure the position has moved and the
// slot may already carry the const flag.
bool ParseType(const std::string& text, size_t& at, STypeSlot& slot)
{
    slot = STypeSlot();
    if (text.compare(at, 6, "const ") == 0)
    {
        slot.m_Flags |= kSlotSpelledConst;
        at += 6;
    }
    const size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != ',' && text[at] != '*' && text[at] != ')' &&
           text[at] != '(')
    {
        ++at;
    }
    CRTTISystem* registry = CRTTISystem::Get();
    std::shared_ptr<CTypeInfo> type =
        registry != nullptr ? registry->FindType(text.substr(start, at - start)) : nullptr;
    if (!type)
    {
        return false;
    }
    slot.m_Type = type;
    if (at < text.size() && text[at] == '*')
    {
        slot.m_Flags |= kSlotPointer;
        ++at;
    }
    if (at < text.size() && text[at] == ' ')
    {
        ++at;
    }
    return true;
}
} // namespace

// Splits a signature text into class, function name and function type. In "void CLamp::Show()" the
// return type ends at position 5, the colon at 10 gives the class "CLamp", and the name runs from
// 12 to the parenthesis at 16. Without a "::" the class name stays empty. On failure the type is
// null, but the two names may hold what was read so far.
bool ParseSignatureText(const std::string& text, std::string& className, std::string& functionName,
                        std::shared_ptr<CFunctionType>& type)
{
    className.clear();
    functionName.clear();
    type.reset();
    size_t at = 0;
    STypeSlot returnSlot;
    if (!ParseType(text, at, returnSlot))
    {
        return false;
    }
    const size_t start = at;
    while (at < text.size() && text[at] != ':' && text[at] != '(')
    {
        ++at;
    }
    if (at >= text.size())
    {
        return false;
    }
    if (text[at] == ':')
    {
        className = text.substr(start, at - start);
        // A single colon is refused; the class and function names must be parted by two.
        if (text.compare(at, 2, "::") != 0)
        {
            return false;
        }
        at += 2;
        const size_t nameStart = at;
        while (at < text.size() && text[at] != '(')
        {
            ++at;
        }
        functionName = text.substr(nameStart, at - nameStart);
    }
    else
    {
        functionName = text.substr(start, at - start);
    }
    if (functionName.empty() || at >= text.size() || text[at] != '(')
    {
        return false;
    }
    ++at;
    STypeSlot args[kMaxFunctionArguments + 1];
    uint32_t count = 0;
    // Each argument, the last one included, must be followed by a comma: "(int,float,)" holds two
    // arguments, while "(int)" is refused. The count is tested before ParseType writes to its
    // slot, so the array cannot be overrun.
    while (at < text.size() && text[at] != ')')
    {
        if (count >= kMaxFunctionArguments || !ParseType(text, at, args[count]) || at >= text.size() ||
            text[at] != ',')
        {
            return false;
        }
        ++at;
        ++count;
    }
    if (at >= text.size() || text[at] != ')')
    {
        return false;
    }
    STypeSlot none;
    none.m_Type = g_TypeInfoTNone;
    // The slots left over are given the none type, so that the type look-up gets a defined type in
    // each of the kMaxFunctionArguments places.
    for (uint32_t i = count; i < kMaxFunctionArguments; ++i)
    {
        args[i] = none;
    }
    type = GetFunctionType(returnSlot, args, count);
    return type != nullptr;
}

// A called function may connect, disconnect or clear this very trigger, or destroy its owner and with it the
// trigger: a walk goes over the list in place and, only when it is about to change, over a copy of it as it
// was when the walk started to differ (whose callers stay alive through their counts). A firing makes no copy
// of its own, which for a trigger with many connections was a heap block and a count taken per connection.
struct CTrigger::SFiring
{
    // The walk that was already running on the same trigger when this one began, or null. Each
    // node lives on the stack of its Call.
    SFiring* m_Next = nullptr;
    // Uses the plain heap and not the trigger's built-in slot, because the copy may have to
    // outlive the trigger. Assigning the live list to it keeps this resource, as a polymorphic
    // allocator is not passed on by copy assignment.
    ConnectionList m_Copy{std::pmr::new_delete_resource()};
    bool m_Copied = false;
    // The trigger went away during the walk: its list of walks is not put back.
    bool m_Orphaned = false;
};

// Serves a block that fits from the slot inside the trigger while that is free, so a trigger with
// one connection can do without a heap block. When the list grows from one to two, the slot is
// still in use, so the larger block comes from the heap, and the slot becomes free once the old
// block is given back.
void* CTrigger::CFirstConnectionSlot::do_allocate(size_t bytes, size_t alignment)
{
    if (!m_InUse && bytes <= sizeof m_Slot && alignment <= alignof(FunctionBase))
    {
        m_InUse = true;
        return m_Slot;
    }
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

void CTrigger::CFirstConnectionSlot::do_deallocate(void* block, size_t bytes, size_t alignment)
{
    // The address alone tells where a block came from; a heap block may have the same size as the
    // slot's.
    if (block == m_Slot)
    {
        m_InUse = false;
        return;
    }
    std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
}

CTrigger::CTrigger(std::shared_ptr<CTriggerDef> definition) : m_Definition(std::move(definition))
{
}

// Must run before each change of m_Connections, since afterwards the old state is gone. A walk
// that already has its copy keeps it, so it goes on over the list as it stood at the first change
// made during it. Without a running walk this costs one pointer test.
void CTrigger::PrepareChange()
{
    for (SFiring* firing = m_pFirings; firing != nullptr; firing = firing->m_Next)
    {
        if (!firing->m_Copied)
        {
            firing->m_Copy = m_Connections;
            firing->m_Copied = true;
        }
    }
}

void CTrigger::Clear()
{
    PrepareChange();
    m_Connections.clear();
}

CTrigger::~CTrigger()
{
    // Gives the walks still running their own list before the members go away. They are then
    // marked, so that they do not write to m_pFirings of a trigger that no longer exists.
    PrepareChange();
    for (SFiring* firing = m_pFirings; firing != nullptr; firing = firing->m_Next)
        firing->m_Orphaned = true;
    // Long lists unlink iteratively so that destroying one does not recurse once per instance.
    std::shared_ptr<CTrigger> next = std::move(m_Next);
    // The next pointer is moved out before its owner is dropped, so each instance dies with an
    // empty link and its destructor has nothing to recurse into. The loop ends at an instance
    // somebody else still holds, and that one keeps the rest of the chain.
    while (next && next.use_count() == 1)
    {
        std::shared_ptr<CTrigger> after = std::move(next->m_Next);
        next = std::move(after);
    }
}

// Null when the index is past the end. The pointer leads into the list's own storage, so it must
// not be kept across a later add or remove.
FunctionBase* CTrigger::GetAt(uint32_t index)
{
    // The connection handed out may be changed through the pointer.
    PrepareChange();
    return index < m_Connections.size() ? &m_Connections[index] : nullptr;
}

const std::string& CTrigger::GetName() const
{
    // The name is returned by reference, so a trigger without a definition needs an empty string
    // that lives on after the call.
    static const std::string empty;
    return m_Definition ? m_Definition->GetName() : empty;
}

std::shared_ptr<CFunctionType> CTrigger::GetFunctionType() const
{
    return m_Definition ? m_Definition->GetFunctionType() : std::shared_ptr<CFunctionType>();
}

// Adds a connection with the event's signature but no function bound, which a firing passes over
// while it is not valid. The returned pointer holds until the list changes again.
FunctionBase* CTrigger::AddEmpty()
{
    PrepareChange();
    m_Connections.emplace_back(GetFunctionType());
    return &m_Connections.back();
}

// Takes a ready-made connection only if its signature is the same as the event's and it has a
// caller now; a refused one leaves the list untouched.
bool CTrigger::AddFunction(const FunctionBase& function)
{
    std::shared_ptr<CFunctionType> own = GetFunctionType();
    if (!own || !function.GetSignatureType() || !own->IsSame(function.GetSignatureType().get()) ||
        function.GetCaller(false) == nullptr)
    {
        return false;
    }
    PrepareChange();
    m_Connections.push_back(function);
    return true;
}

bool CTrigger::Connect(CRttiClass* target, const std::string& functionName)
{
    if (target == nullptr)
    {
        return false;
    }
    // Bound aside and added only on success, so a name the target does not have neither changes
    // the list nor makes a running walk copy it.
    FunctionBase connection(GetFunctionType());
    if (!target->BindFunction(functionName, connection))
    {
        return false;
    }
    PrepareChange();
    m_Connections.push_back(connection);
    return true;
}

bool CTrigger::Connect(CRttiClass* target, CFunctionDef& function)
{
    if (target == nullptr)
    {
        return false;
    }
    // Bound where it stays: every started timer connects so, and a connection bound aside and copied in took
    // a second count of its caller and its signature. A refused bind takes it out again; walks in progress
    // keep the list as it was either way.
    PrepareChange();
    FunctionBase& connection = m_Connections.emplace_back(GetFunctionType());
    if (!function.BindCaller(&connection, target->GetGuid()))
    {
        m_Connections.pop_back();
        return false;
    }
    return true;
}

// Points the one connection at another function of the same target without removing and adding it.
// With no connection, several, or another target it returns false and changes nothing, so the
// caller can connect in the ordinary way.
bool CTrigger::RebindOnlyConnection(CRttiClass& target, CFunctionDef& function)
{
    if (m_Connections.size() != 1 || m_Connections.front().GetTargetGuid() != target.GetGuid())
    {
        return false;
    }
    // A walk calling the connection now goes on over a copy, which keeps the caller it is in alive.
    PrepareChange();
    return function.BindCaller(&m_Connections.front(), target.GetGuid());
}

bool CTrigger::CopyFrom(const CTrigger* other, bool clearFirst)
{
    std::shared_ptr<CFunctionType> own = GetFunctionType();
    std::shared_ptr<CFunctionType> theirs = other != nullptr ? other->GetFunctionType() : nullptr;
    // Tested before anything is cleared: a missing or differing signature leaves the present
    // connections as they were.
    if (!own || !theirs || !own->IsSame(theirs.get()))
    {
        return false;
    }
    if (clearFirst)
    {
        Clear();
    }
    // Copied aside because the other trigger may be this one, and a vector must not insert a range
    // of its own elements. The result tells whether anything was copied, so an empty source gives
    // false even though clearFirst has emptied this list.
    const std::vector<FunctionBase> copies(other->m_Connections.begin(), other->m_Connections.end());
    PrepareChange();
    m_Connections.insert(m_Connections.end(), copies.begin(), copies.end());
    return !copies.empty();
}

// Gives the position of the first match, or -1. A null target stands for the null GUID. Only the
// name is compared here, whereas the overload below asks for the very same function definition and
// so tells apart two functions sharing a name.
int32_t CTrigger::FindConnection(const CRttiClass* target, const std::string& functionName) const
{
    const NILO_GUID guid = target != nullptr ? target->GetGuid() : kNullGuid;
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        const FunctionBase& connection = m_Connections[i];
        std::shared_ptr<CFunctionDef> definition = connection.GetFunctionDef();
        if (definition && connection.GetTargetGuid() == guid && definition->GetName() == functionName)
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CTrigger::FindConnection(const CRttiClass& target, const std::shared_ptr<CFunctionDef>& function) const
{
    const NILO_GUID guid = target.GetGuid();
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        if (m_Connections[i].GetTargetGuid() == guid && m_Connections[i].GetFunctionDef() == function)
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Appends to names without clearing it, so a caller can gather from several objects. False means
// that nothing was added.
bool CTrigger::GetMatchingFunctions(const CRttiClass* object, std::vector<std::string>& names) const
{
    std::shared_ptr<CFunctionType> own = GetFunctionType();
    if (object == nullptr || !own)
    {
        return false;
    }
    bool found = false;
    for (uint32_t i = 0; i < object->GetFunctionCount(); ++i)
    {
        std::shared_ptr<CFunctionDef> function = object->GetFunction(i);
        if (function && function->GetFunctionType() && own->IsSame(function->GetFunctionType().get()))
        {
            names.push_back(function->GetName());
            found = true;
        }
    }
    return found;
}

bool CTrigger::RemoveAt(uint32_t index)
{
    if (index >= m_Connections.size())
    {
        return false;
    }
    // A walk in progress still comes to the removed connection. If A, B and C are connected and A
    // removes B, this firing goes on over its copy to B and C, and the next firing sees A and C.
    PrepareChange();
    m_Connections.erase(m_Connections.begin() + index);
    return true;
}

int32_t CTrigger::Call(uint64_t count, void* const* args)
{
    // The argument array has one entry more than the event has arguments, so an event with two
    // arguments needs a count of at least 3.
    if (count < ArgCountOf(GetFunctionType()) + 1)
    {
        return kFireTooFewArguments;
    }
    // Registered before the first call, because any called function may change the list. The node
    // is on this stack frame and has to be unlinked on every way out, an exception included, which
    // the guard's destructor does.
    SFiring firing;
    firing.m_Next = m_pFirings;
    m_pFirings = &firing;
    // Walks end innermost first, so this one is at the head of the list when it ends.
    struct SUnlink
    {
        CTrigger& m_Trigger;
        SFiring& m_Firing;
        ~SUnlink()
        {
            // The mark is read first: once the trigger is destroyed, the reference to it must not
            // be followed.
            if (!m_Firing.m_Orphaned)
                m_Trigger.m_pFirings = m_Firing.m_Next;
        }
    } unlink{*this, firing};
    bool called = false;
    for (size_t i = 0;; ++i)
    {
        // Chosen anew on each pass, as the call before may have made the copy. An index stays
        // meaningful across that switch where an iterator would not. Connections added during the
        // walk are not in its copy, so a function that connects again cannot prolong the firing it
        // runs in. After the trigger's destruction the copy is in place and no member is touched.
        ConnectionList& connections = firing.m_Copied ? firing.m_Copy : m_Connections;
        if (i >= connections.size())
            break;
        FunctionBase& connection = connections[i];
        if (connection.IsValid())
        {
            connection.Call(count, args);
            called = true;
        }
    }
    return called ? kFireCalled : kFireNothingValid;
}

// Writes one connection as a version 2 record: the head, an empty flag, and for a bound function
// its identifier, its class name and the target's GUID.
bool SaveConnectionToStream(const FunctionBase& connection, IStreamWriter& writer, uint32_t& count)
{
    std::shared_ptr<IStream> stream = writer.GetStream();
    if (!stream)
    {
        return false;
    }
    uint32_t written = writer.Write(static_cast<unsigned char>(kFunctionRecord)) +
                       writer.Write(static_cast<unsigned char>(2));
    // The stream's size is taken as the position of the length field, so the writer must stand at
    // the end of the stream. A zero holds the place until the length is known.
    const uint32_t lengthPosition = stream->GetSize();
    written += writer.Write(0u);
    std::shared_ptr<CFunctionDef> definition = connection.GetFunctionDef();
    if (!definition)
    {
        written += writer.Write(static_cast<unsigned char>(1));
    }
    else
    {
        written += writer.Write(static_cast<unsigned char>(0));
        written += writer.Write(definition->GetIdentifier());
        CClassTypeInfo* scope = definition->GetScopeClassPtr();
        written += writer.Write(scope != nullptr ? scope->GetName() : std::string());
        written += writer.Write(connection.GetTargetGuid());
    }
    // The two bytes of kind and version lie before the length field and are added back. An unbound
    // connection gives 5 + 2 = 7, which must equal the bytes the writer reported.
    const uint32_t expected = stream->GetSize() - lengthPosition + 2;
    writer.WriteAtPos(&written, 4, lengthPosition);
    count += written;
    return written == expected;
}

// Returns the bytes taken from the reader, whether or not a function was bound. The connection is
// reset first, so any failure leaves it empty.
uint32_t LoadConnectionFromStream(FunctionBase& connection, IStreamReader& reader, uint32_t instanceTag)
{
    connection.Reset();
    uint32_t count = 0;
    uint8_t kind = 0;
    uint8_t version = 0;
    uint32_t length = 0;
    if (!ReadRecordHead(reader, kind, version, length, count))
    {
        return count;
    }
    std::string storage;
    std::shared_ptr<IStreamReader> body = ReadRecordBody(reader, length, count, storage);
    if (!body)
    {
        return count;
    }
    // Checked after the body was read, so the outer reader already stands behind the record and
    // can go on with the next one.
    if (kind != kFunctionRecord || (version != 1 && version != 2))
    {
        TV_LOG_ERROR(0, "Wrong function chunk %d,%d", kind, version);
        return count;
    }
    bool empty = true;
    if (body->Read(empty) != 1 || empty)
    {
        return count;
    }
    std::string text;
    std::string className;
    NILO_GUID guid;
    if (version == 1)
    {
        // Version 1 stores no class name beside the function, so the class has to come from the
        // signature text or from the living target object.
        if (body->Read(text) < 4 || body->Read(guid) != sizeof guid)
        {
            return count;
        }
    }
    else if (body->Read(text) < 4 || body->Read(className) < 4 || body->Read(guid) != sizeof guid)
    {
        return count;
    }
    // The saved instance is replaced by the one being loaded, before the target is looked up by
    // this GUID.
    guid.Instance = instanceTag;
    if (std::shared_ptr<CFunctionDef> definition =
            FindSavedFunction(text, className, guid, instanceTag, true))
    {
        definition->BindCaller(&connection, guid);
    }
    return count;
}

// Steps over a record of any kind and returns true only for a trigger record. With a broken head,
// count grows by the bytes really read; otherwise it grows by the whole length, which includes the
// head.
bool SkipTriggerRecord(IStreamReader& reader, uint32_t& count)
{
    uint8_t kind = 0;
    uint8_t version = 0;
    uint32_t length = 0;
    uint32_t read = 0;
    if (!ReadRecordHead(reader, kind, version, length, read))
    {
        count += read;
        return false;
    }
    reader.Skip(length - kRecordHeadSize);
    count += length;
    return kind == kTriggerRecord;
}

bool CTrigger::SaveToStream(IStreamWriter& writer, uint32_t& count) const
{
    std::shared_ptr<IStream> stream = writer.GetStream();
    if (!stream)
    {
        return false;
    }
    uint32_t written = writer.Write(static_cast<unsigned char>(kTriggerRecord)) +
                       writer.Write(static_cast<unsigned char>(2));
    const uint32_t lengthPosition = stream->GetSize();
    // Only holds the place of the length, which is written over at the end. Kind, version, length
    // and connection count make 2 + 4 + 4 = 10 bytes, the sum tested below.
    written += writer.Write(written);
    written += writer.Write(static_cast<uint32_t>(m_Connections.size()));
    bool ok = written == 10;
    for (const FunctionBase& connection : m_Connections)
    {
        // The save stands to the left of the && so that it runs even after an earlier one failed.
        // It adds its bytes to written, so the final length covers the connections: two empty ones
        // give 10 + 7 + 7 = 24.
        ok = SaveConnectionToStream(connection, writer, written) && ok;
    }
    ok = writer.WriteAtPos(&written, 4, lengthPosition) == 4 && ok;
    count += written;
    return ok;
}

bool CTrigger::Load(IStreamReader& reader, uint32_t instanceTag, uint32_t& count)
{
    Clear();
    uint8_t kind = 0;
    uint8_t version = 0;
    uint32_t length = 0;
    if (!ReadRecordHead(reader, kind, version, length, count))
    {
        return false;
    }
    std::string storage;
    std::shared_ptr<IStreamReader> body = ReadRecordBody(reader, length, count, storage);
    if (!body)
    {
        return false;
    }
    if (kind != kTriggerRecord || version != 2)
    {
        TV_LOG_ERROR(0, "Wrong trigger chunk %d,%d", kind, version);
        return false;
    }
    uint32_t connections = 0;
    // A body shorter than 4 bytes fails the read first, so length is at least 10 when 10 is
    // subtracted. A length of 24 allows (24 - 10) / 7 = 2 connections; a larger stated count is
    // refused before anything is added.
    if (body->Read(connections) != 4 || connections > (length - 10) / kMinConnectionRecord)
    {
        return false;
    }
    for (uint32_t i = 0; i < connections; ++i)
    {
        FunctionBase connection(GetFunctionType());
        // The returned byte count is not needed, as ReadRecordBody has counted the whole body. A
        // connection whose function is not found is still added unbound, which keeps the positions
        // of the others.
        LoadConnectionFromStream(connection, *body, instanceTag);
        PrepareChange();
        m_Connections.push_back(connection);
    }
    return true;
}

void CTrigger::SaveToXml(IXMLNode& node) const
{
    node.SetName("TRIGGER");
    node.SetAttribute("name", GetName());
    node.SetAttribute("connections", std::to_string(m_Connections.size()));
    for (const FunctionBase& connection : m_Connections)
    {
        std::shared_ptr<IXMLNode> child = node.AddChild();
        if (!child)
        {
            continue;
        }
        child->SetName("FUNCTION");
        std::shared_ptr<CFunctionDef> definition = connection.GetFunctionDef();
        if (!definition)
        {
            child->SetAttribute("empty", "1");
            continue;
        }
        child->SetAttribute("empty", "0");
        // The signature text carries the argument types, so loading can pick the right one among
        // functions of the same name.
        child->SetAttribute("FunID", definition->GetSignatureText());
        child->SetAttribute("GUID", GuidToString(connection.GetTargetGuid()));
    }
}

namespace
{
// Accepts two spellings of the function. With an "ID" attribute the GUID keeps the instance it was
// written with; with "FunID" a signature text makes the instance that of the load. A node marked
// empty counts as loaded and leaves the connection unbound.
bool LoadConnectionFromXml(FunctionBase& connection, IXMLNode& node, uint32_t instanceTag)
{
    connection.Reset();
    if (!node.IsName("FUNCTION"))
    {
        return false;
    }
    if (std::atoi(node.GetAttribute("empty")) == 1)
    {
        return true;
    }
    NILO_GUID guid = ParseGuid(node.GetAttribute("GUID"));
    std::shared_ptr<CFunctionDef> definition;
    const std::string id = node.GetAttribute("ID");
    if (!id.empty())
    {
        definition = FindSavedFunction(id, node.GetAttribute("Scope"), guid, instanceTag, false);
    }
    else
    {
        definition = FindSavedFunction(node.GetAttribute("FunID"), node.GetAttribute("Scope"), guid,
                                       instanceTag, true);
    }
    return definition && definition->BindCaller(&connection, guid);
}
} // namespace

// Leaves name untouched when the node is not a trigger.
bool CTrigger::ReadNameFromXml(IXMLNode& node, std::string& name)
{
    if (!node.IsName("TRIGGER"))
    {
        return false;
    }
    name = node.GetAttribute("name");
    return true;
}

bool CTrigger::LoadFromXml(IXMLNode& node, uint32_t instanceTag)
{
    // The old connections go before the node is looked at, so they are gone even when loading is
    // refused.
    Clear();
    if (!node.IsName("TRIGGER"))
    {
        return false;
    }
    if (GetName() != node.GetAttribute("name"))
    {
        // A node for another trigger is no error: the result is true and the list stays empty.
        return true;
    }
    const long stated = std::strtol(node.GetAttribute("connections"), nullptr, 10);
    const uint32_t children = node.GetChildCount();
    // The smaller of the stated number and the children present. Stating 5 with 3 children reads
    // 3, stating 2 reads the first 2, and a negative or unreadable number reads none. The inner
    // limit keeps a 64-bit long from being cut short by the cast.
    const uint32_t connections =
        stated <= 0 ? 0
                    : std::min<uint32_t>(static_cast<uint32_t>(std::min<long>(stated, 0x7FFFFFFF)), children);
    for (uint32_t i = 0; i < connections; ++i)
    {
        std::shared_ptr<IXMLNode> child = node.GetChild(i);
        if (!child)
        {
            continue;
        }
        FunctionBase connection(GetFunctionType());
        LoadConnectionFromXml(connection, *child, instanceTag);
        PrepareChange();
        m_Connections.push_back(connection);
    }
    return true;
}

// Writes the count, then for each connection a flag byte: 1 alone for an unbound one, 0 followed
// by the target's GUID and the function reference. LoadBinary must read them in the same order.
bool CTrigger::SaveBinary(CGameSaver& saver) const
{
    saver.WriteCompact(static_cast<uint32_t>(m_Connections.size()));
    for (const FunctionBase& connection : m_Connections)
    {
        std::shared_ptr<CFunctionDef> definition = connection.GetFunctionDef();
        if (!definition)
        {
            saver.Write(static_cast<uint8_t>(1));
            continue;
        }
        saver.Write(static_cast<uint8_t>(0));
        saver.WriteGuid(connection.GetTargetGuid());
        saver.WriteFunctionRef(definition.get());
    }
    return !saver.HasFailed();
}

bool CTrigger::LoadBinary(CGameLoader& loader)
{
    Clear();
    uint32_t connections = 0;
    // Each connection takes at least its flag byte, so a count above the bytes remaining cannot be
    // right and is refused before the loop.
    if (!loader.ReadCompact(connections) || connections > loader.GetRemaining())
    {
        loader.Fail("a connection count exceeds its chunk");
        return false;
    }
    for (uint32_t i = 0; i < connections; ++i)
    {
        FunctionBase connection(GetFunctionType());
        uint8_t empty = 1;
        if (!loader.Read(empty))
        {
            return false;
        }
        if (empty == 0)
        {
            NILO_GUID guid;
            if (!loader.ReadGuid(guid))
            {
                return false;
            }
            std::shared_ptr<CFunctionDef> definition = loader.ReadFunctionRef();
            if (loader.HasFailed())
            {
                return false;
            }
            // A reference that yields no function without failing the loader still adds an unbound
            // connection. When the loader does fail, the function returns false with the
            // connections read so far left in the list.
            if (definition)
            {
                definition->BindCaller(&connection, guid);
            }
        }
        PrepareChange();
        m_Connections.push_back(connection);
    }
    return true;
}

std::shared_ptr<CTrigger> CTriggersList::Find(const CTriggerDef* definition) const
{
    for (std::shared_ptr<CTrigger> instance = m_Head; instance; instance = instance->GetNext())
    {
        if (instance->GetDefinition().get() == definition)
        {
            return instance;
        }
    }
    return {};
}

std::shared_ptr<CTrigger> CTriggersList::FindByName(const std::string& name) const
{
    for (std::shared_ptr<CTrigger> instance = m_Head; instance; instance = instance->GetNext())
    {
        if (instance->GetName() == name)
        {
            return instance;
        }
    }
    return {};
}

// Returns the trigger of the definition, or puts a new one without connections at the head. Null
// comes back for a null definition or when none could be created.
std::shared_ptr<CTrigger> CTriggersList::GetOrCreate(const std::shared_ptr<CTriggerDef>& definition)
{
    if (!definition)
    {
        return {};
    }
    if (std::shared_ptr<CTrigger> instance = Find(definition.get()))
    {
        return instance;
    }
    std::shared_ptr<CTrigger> created = definition->CreateTrigger();
    if (created)
    {
        created->SetNext(m_Head);
        m_Head = created;
    }
    return created;
}

bool CTriggersList::Remove(const CTrigger* instance)
{
    std::shared_ptr<CTrigger> previous;
    for (std::shared_ptr<CTrigger> current = m_Head; current;
         previous = current, current = current->GetNext())
    {
        if (current.get() == instance)
        {
            if (previous)
            {
                // The neighbour takes over the rest of the chain before the removed trigger lets
                // go of it below; the other way round the rest would be lost. The cleared link
                // also keeps a removed trigger that is still held elsewhere from holding the
                // others.
                previous->SetNext(current->GetNext());
            }
            else
            {
                m_Head = current->GetNext();
            }
            current->SetNext(nullptr);
            return true;
        }
    }
    return false;
}

std::shared_ptr<CTrigger> CTriggersList::GetAt(uint32_t index) const
{
    std::shared_ptr<CTrigger> instance = m_Head;
    for (uint32_t i = 0; instance && i < index; ++i)
    {
        instance = instance->GetNext();
    }
    return instance;
}

std::shared_ptr<CTrigger> CTriggersList::GetNext(const CTrigger* instance) const
{
    return instance != nullptr ? instance->GetNext() : std::shared_ptr<CTrigger>();
}

uint32_t CTriggersList::GetCount() const
{
    uint32_t count = 0;
    for (std::shared_ptr<CTrigger> instance = m_Head; instance; instance = instance->GetNext())
    {
        ++count;
    }
    return count;
}

namespace
{
// The functions connects found last, by the target's class, the name and the event's signature: objects
// connect the same few again and again (every started timer connects its expiry to one of a few functions of
// its owner), and each connect looked the name up again. An answer holds while the type registry's count
// stays: a function added, inserted or taken back changes it, and with it what a look-up may answer. Each
// thread keeps its own (loaders connect too); an entry keeps its name's room when another takes its place.
struct SFoundFunction
{
    const CClassTypeInfo* m_Type = nullptr;
    const CFunctionType* m_Signature = nullptr;
    // The registry's count when the look-up began. A later change of the registry makes the entry
    // stop matching, and it stays until its place is needed.
    uint64_t m_Generation = 0;
    std::string m_Name;
    std::shared_ptr<CFunctionDef> m_Function;
};

struct SFoundFunctions
{
    // A morphing object cycles through three; a few more for the other objects of a frame.
    static constexpr size_t kEntries = 6;
    SFoundFunction m_Entries[kEntries];
    size_t m_Next = 0;
};

// With the initial-exec model the table is reached at a fixed offset from the thread pointer,
// without a call to find it. It takes room in the static thread storage, which is limited for a
// library loaded at run time.
[[gnu::tls_model("initial-exec")]] thread_local SFoundFunctions t_FoundFunctions;

std::shared_ptr<CFunctionDef> FindFunctionToConnect(const CClassTypeInfo& type, const std::string& name,
                                                    const std::shared_ptr<CFunctionType>& signature)
{
    SFoundFunctions& found = t_FoundFunctions;
    // Read before the look-up: if FindFunction itself moves the count on, the entry is stored
    // under the old one and simply does not match next time, instead of passing for a current
    // answer.
    const uint64_t generation = GetTypeRegistryGeneration();
    for (const SFoundFunction& entry : found.m_Entries)
    {
        if (entry.m_Type == &type && entry.m_Signature == signature.get() && entry.m_Generation == generation &&
            entry.m_Name == name)
        {
            return entry.m_Function;
        }
    }
    std::shared_ptr<CFunctionDef> function = type.FindFunction(name, signature);
    // Failed look-ups are not kept, so they ask the class again each time. Entries are replaced in
    // turn, the place after 5 being 0 again.
    if (function)
    {
        SFoundFunction& entry = found.m_Entries[found.m_Next];
        found.m_Next = (found.m_Next + 1) % SFoundFunctions::kEntries;
        entry.m_Type = &type;
        entry.m_Signature = signature.get();
        entry.m_Generation = generation;
        entry.m_Name.assign(name);
        entry.m_Function = function;
    }
    return function;
}
} // namespace

// Finds the function before touching the list, so an unknown name creates no trigger. With unique
// set, a connection already there counts as success and is not added twice.
bool CTriggersList::Connect(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                            const std::string& functionName, bool unique)
{
    if (!definition || target == nullptr)
    {
        return false;
    }
    const std::shared_ptr<CClassTypeInfo>& targetClass = target->GetTypeInfo();
    std::shared_ptr<CFunctionDef> function =
        targetClass ? FindFunctionToConnect(*targetClass, functionName, definition->GetFunctionType()) : nullptr;
    if (!function)
    {
        if (unique)
        {
            TV_LOG_ERROR(0, "Can't connect unique trigger - no function %s in %s", functionName.c_str(),
                         target->GetName().c_str());
        }
        else
        {
            TV_LOG_ERROR(0, "Can't connect trigger - no function %s in %s", functionName.c_str(),
                         target->GetName().c_str());
        }
        return false;
    }
    if (std::shared_ptr<CTrigger> instance = Find(definition.get()))
    {
        if (unique && instance->FindConnection(*target, function) >= 0)
        {
            return true;
        }
        return instance->Connect(target, *function);
    }
    std::shared_ptr<CTrigger> created = definition->CreateTrigger();
    // Linked in only after its first connection succeeded, so a refused bind leaves no empty
    // trigger in the list.
    if (!created || !created->Connect(target, *function))
    {
        return false;
    }
    created->SetNext(m_Head);
    m_Head = created;
    return true;
}

bool CTriggersList::ConnectTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                              const std::string& functionName)
{
    return Connect(definition, target, functionName, false);
}

bool CTriggersList::ConnectUniqueTo(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                                    const std::string& functionName)
{
    return Connect(definition, target, functionName, true);
}

// Works only when the list holds a single trigger and it is of this definition. Any other case
// returns false with the list unchanged.
bool CTriggersList::RebindOnlyConnection(const std::shared_ptr<CTriggerDef>& definition, CRttiClass& target,
                                        const std::string& functionName)
{
    if (!definition || !m_Head || m_Head->GetNext() || m_Head->GetDefinition() != definition)
    {
        return false;
    }
    const std::shared_ptr<CClassTypeInfo>& targetClass = target.GetTypeInfo();
    std::shared_ptr<CFunctionDef> function =
        targetClass ? FindFunctionToConnect(*targetClass, functionName, definition->GetFunctionType()) : nullptr;
    return function && m_Head->RebindOnlyConnection(target, *function);
}

// Takes out the first matching connection only, so a function connected twice needs two calls.
// False means that there was nothing to remove.
bool CTriggersList::Disconnect(const std::shared_ptr<CTriggerDef>& definition, CRttiClass* target,
                               const std::string& functionName)
{
    if (!definition || target == nullptr || !target->GetTypeInfo())
    {
        return false;
    }
    std::shared_ptr<CFunctionDef> function =
        target->GetTypeInfo()->FindFunction(functionName, definition->GetFunctionType());
    std::shared_ptr<CTrigger> instance = function ? Find(definition.get()) : nullptr;
    if (!instance)
    {
        return false;
    }
    const int32_t index = instance->FindConnection(*target, function);
    if (index < 0)
    {
        return false;
    }
    instance->RemoveAt(static_cast<uint32_t>(index));
    if (instance->GetCount() == 0)
    {
        // The local shared pointer keeps the trigger alive until this function returns, although
        // the list has dropped it.
        Remove(instance.get());
    }
    return true;
}
} // namespace Tovra

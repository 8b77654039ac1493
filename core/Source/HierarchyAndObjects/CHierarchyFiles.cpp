// Hierarchy files in XML: choosing between the ".nilomap" document and its binary copy, the identifier
// pre-pass, the recursive creation of objects with their fields, the closing OnLoad pass, and writing a
// hierarchy or a subtree back as XML.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Include/RTTI/Function.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "core/Source/RTTI/XmlFieldMemo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
using namespace HierarchyFileNames;

SObjectRegistryLock::SObjectRegistryLock()
{
    CObjectRegistry::Get().Lock();
}

SObjectRegistryLock::~SObjectRegistryLock()
{
    CObjectRegistry::Get().Unlock();
}

CLoadAhead::CLoadAhead(CHierarchy& hierarchy) : m_Hierarchy(hierarchy), m_pOuter(hierarchy.m_pLoadAhead)
{
    hierarchy.m_pLoadAhead = this;
}

CLoadAhead::~CLoadAhead()
{
    m_Hierarchy.m_pLoadAhead = m_pOuter;
}

namespace
{
// How far a skipped subtree may put the next record beyond the position in a list; past it the position
// stays where it is.
constexpr size_t kLoadAheadResync = 64;

// Moves next past the first entry from next on (within the resync distance) that matches; false when none.
template <class T>
bool FindFromPosition(const std::vector<T>& list, const T& wanted, size_t& next)
{
    const size_t end = std::min(list.size(), next + kLoadAheadResync);
    for (size_t i = next; i < end; ++i)
    {
        if (list[i] == wanted)
        {
            next = i + 1;
            return true;
        }
    }
    return false;
}
} // namespace

void CLoadAhead::KeepParsed(std::vector<const IXMLNode*>&& elements, const std::vector<NILO_GUID>& parsed)
{
    m_ParsedElements = std::move(elements);
    m_Parsed = parsed;
    m_NextParsed = 0;
}

bool CLoadAhead::TakeParsed(const IXMLNode* element, NILO_GUID& guid)
{
    if (m_Parsed.size() != m_ParsedElements.size() ||
        !FindFromPosition(m_ParsedElements, element, m_NextParsed))
        return false;
    guid = m_Parsed[m_NextParsed - 1];
    return true;
}

std::shared_ptr<CClassTypeInfo> CLoadAhead::FindClass(const char* name)
{
    // Past this many different classes a file's names go to the class registry each time.
    constexpr size_t kRememberedClasses = 16;
    // Measured once: each remembered name is told apart by its length first.
    const std::string_view wanted(name);
    for (const SNamedClass& known : m_Classes)
    {
        if (known.m_Name == wanted)
            return known.m_Type;
    }
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
    if (type && m_Classes.size() < kRememberedClasses)
        m_Classes.push_back({wanted, type});
    return type;
}

// ---- Engine-root services ------------------------------------------------------------------------------

namespace HierarchyFileSupport
{
std::shared_ptr<IFileSystem> GetFileSystem()
{
    return SceneServices().m_FileSystem;
}

std::shared_ptr<IXMLNode> CreateNode()
{
    return CXMLNodeEx::Create();
}

std::shared_ptr<CXMLNodeEx> LoadNode(const std::shared_ptr<IStreamReader>& reader)
{
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    if (reader)
        node->Load(reader, 0);
    return node;
}

std::shared_ptr<CXMLNodeEx> LoadDocument(const std::string& path)
{
    std::shared_ptr<IStreamReader> reader = OpenForReading(path, false);
    if (!reader)
    {
        TV_LOG_ERROR(1, "Failed to load hierarchy: %s,", path.c_str());
        return {};
    }
    TV_PROFILE_SCOPE("parse XML");
    return LoadNode(reader);
}

std::shared_ptr<IStreamReader> OpenForReading(const std::string& path, bool loadIntoMemory)
{
    if (std::shared_ptr<IFileSystem> fileSystem = GetFileSystem())
        return fileSystem->OpenStream(path, loadIntoMemory);
    return StreamReader::OpenFile(path);
}

uint32_t Tell(IStreamReader& reader)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    return stream ? stream->Tell() : 0;
}

bool SeekTo(IStreamReader& reader, uint32_t position)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    return stream && position <= stream->GetSize() &&
           stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
}

bool ReadString(IStreamReader& reader, std::string& value, uint32_t end)
{
    uint32_t length = 0;
    if (reader.Read(length) != 4)
        return false;
    const uint32_t position = Tell(reader);
    if (position > end || length > end - position)
        return false;
    value.resize(length);
    return length == 0 || reader.Read(value.data(), length) == length;
}
} // namespace HierarchyFileSupport

namespace
{
// A missing "GUID" parses as all zero; both that and the registry's own marker value would collide with
// every other object carrying them.
bool FirstBytesAre(const NILO_GUID& guid, uint8_t value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&guid);
    return std::all_of(bytes, bytes + 16, [value](uint8_t byte) { return byte == value; });
}
} // namespace

// ---- Loading -------------------------------------------------------------------------------------------

std::string CHierarchy::GetBinaryFileName(const std::string& path)
{
    if (path.rfind(kXmlExtension) == std::string::npos || path.size() < 3)
        return {};
    // The copy's last three letters are replaced in place: every switch asks for the twin of the map it
    // reads, and a cut and a join took two blocks for a name of a usual length.
    std::string binary = path;
    binary.replace(binary.size() - 3, 3, "bin");
    return binary;
}

void CHierarchy::Load(const std::string& path, bool clear, SHierarchyLoadParams* params)
{
    SetName(ExtractFileTitle(path));
    if (params != nullptr && params->m_Loader)
    {
        LoadBinary(nullptr, clear, params);
        return;
    }
    std::shared_ptr<IFileSystem> fileSystem = HierarchyFileSupport::GetFileSystem();
    const std::string binaryName = GetBinaryFileName(path);
    if ((!m_CreationFlag1 || m_CreationFlag2) && !binaryName.empty() && fileSystem &&
        fileSystem->FileExists(binaryName))
    {
        TV_LOG_INFO(1, "Force loading from bin: %s", binaryName.c_str());
        LoadFromStream(binaryName, clear, params);
        return;
    }
    LoadXmlFile(path, clear, params);
}

void CHierarchy::LoadXmlFile(const std::string& path, bool clear, SHierarchyLoadParams* params,
                             std::shared_ptr<CXMLNodeEx>* document)
{
    TV_PROFILE_SCOPE("Load from file");
    std::shared_ptr<CXMLNodeEx> node = document != nullptr ? *document : nullptr;
    if (!node)
    {
        node = HierarchyFileSupport::LoadDocument(path);
        if (!node)
            return;
        if (document != nullptr)
            *document = node;
    }
    {
        TV_PROFILE_SCOPE("load from xml");
        LoadHierarchyFromNode(node, clear, params);
    }
    TV_PROFILE_SCOPE("zwalnianie xml");
    node.reset();
}

void CHierarchy::Load(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                      SHierarchyLoadParams* params)
{
    std::shared_ptr<IFileSystem> fileSystem = HierarchyFileSupport::GetFileSystem();
    const std::string binaryName = GetBinaryFileName(path);
    if (!m_CreationFlag1 && !binaryName.empty() && fileSystem && fileSystem->FileExists(binaryName))
    {
        TV_LOG_INFO(1, "Force loading from bin: %s", binaryName.c_str());
        LoadFromStream(binaryName, parent, params);
        return;
    }
    TV_PROFILE_SCOPE("Load");
    std::shared_ptr<IXMLNode> node = HierarchyFileSupport::LoadDocument(path);
    if (!node)
        return;
    LoadFromNode(node, parent, params);
    TV_PROFILE_SCOPE("zwalnianie xml");
    node.reset();
}

void CHierarchy::LoadHierarchyFromNode(const std::shared_ptr<IXMLNode>& node, bool clear,
                                       SHierarchyLoadParams* params)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    if (clear)
        Clear();
    LoadFromNode(node, nullptr, params);
}

bool CHierarchy::LoadFromNode(const std::shared_ptr<IXMLNode>& node,
                              const std::shared_ptr<CHierarchyObject>& parent, SHierarchyLoadParams* params)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    if (!node)
        return true;
    // A whole document (not a piece loaded into a running tree) deals what it draws from its own name.
    std::optional<CPlaceLoadRandomScope> deal;
    if (!parent)
        deal.emplace(m_Name);
    // As a binary load's: the objects lie in the order they are made, not scattered between the document's
    // nodes and wherever the heap had room, and their teardown walks them in about that order.
    CObjectArena arena;
    CLoadAhead ahead(*this);
    ahead.SetTopObjectsOnly(params != nullptr && params->m_TopObjectsOnly);
    std::shared_ptr<CGuidReplacer> replacer = CreateGuidReplacer(*node);
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    {
        TV_PROFILE_SCOPE("DoLoadNode");
        // Every created object joins its parent's list: the list lock is taken once for the elements, not
        // once per child.
        const std::lock_guard<CRecursiveLock> lists(GetHierarchyChildListLock());
        // Objects of one class name the same properties: each is looked up once per load.
        const CXmlFieldMemoScope fields;
        IXMLNode* from = node.get();
        if (parent && node->GetChildCount() > 0)
        {
            IXMLNode* first = node->GetChildPointer(0u);
            if (first && first->IsName(kObject) &&
                std::strcmp(first->GetAttribute(kClassName), kRootClass) == 0)
                from = first;
        }
        for (uint32_t i = 0; i < from->GetChildCount(); ++i)
        {
            IXMLNode* child = from->GetChildPointer(i);
            if (!child || !child->IsName(kObject))
                continue;
            if (std::shared_ptr<CHierarchyObject> object = DoLoadNode(*child, parent, *replacer))
                objects.push_back(object);
        }
    }
    FinishLoad(objects, replacer, params);
    return true;
}

void CHierarchy::FinishLoad(const std::vector<std::shared_ptr<CHierarchyObject>>& objects,
                            const std::shared_ptr<CGuidReplacer>& replacer, SHierarchyLoadParams* params)
{
    {
        TV_PROFILE_SCOPE("DoCallOnLoad");
        for (const auto& object : objects)
        {
            if (object)
                DoCallOnLoad(*object, *replacer);
        }
    }
    if (m_ResourcesLoaded)
    {
        for (const auto& object : objects)
        {
            if (object)
                CallOnLoadResources(*object);
        }
    }
    // Every object of the load exists now: a reservation still empty belongs to one that was not created.
    const std::vector<NILO_GUID>& reserved = replacer->GetReserved();
    CObjectRegistry::Get().ReleaseReservations(reserved.data(), reserved.size());
    if (params != nullptr && params->m_KeepReplacer)
        params->m_Replacer = replacer;
}

[[gnu::hot]] bool CHierarchy::IsUsableGuid(const NILO_GUID& guid)
{
    return !FirstBytesAre(guid, 0x00) && !FirstBytesAre(guid, 0xFF);
}

[[gnu::hot]] NILO_GUID CHierarchy::ResolveLoadedGuid(const NILO_GUID& stored,
                                                     const CGuidReplacer& replacer) const
{
    if (IsUsableGuid(stored))
        return replacer.Replace(stored);
    // Not reserved: nothing refers to a fresh identifier, and the creation claims it.
    NILO_GUID fresh = NewNiloGuid();
    fresh.Instance = m_InstanceTag;
    return fresh;
}

namespace
{
constexpr bool NamesInOrder(const char* const* names, size_t count)
{
    for (size_t i = 1; i < count; ++i)
    {
        if (CompareXmlNames(names[i - 1], names[i]) >= 0)
            return false;
    }
    return true;
}

// The attributes an object element is read for, in name order: asked in one walk over the element's.
enum EObjectAttribute : uint32_t
{
    OBJECT_ATTRIBUTE_CLASS_NAME,
    OBJECT_ATTRIBUTE_EDITOR_ONLY,
    OBJECT_ATTRIBUTE_GUID,
    OBJECT_ATTRIBUTE_HIDDEN,
    OBJECT_ATTRIBUTE_NAME,
    OBJECT_ATTRIBUTE_COUNT
};
constexpr const char* kObjectAttributes[OBJECT_ATTRIBUTE_COUNT] = {kClassName, kEditorOnly, kGuid, kHidden,
                                                                   kName};
static_assert(NamesInOrder(kObjectAttributes, OBJECT_ATTRIBUTE_COUNT), "the walk needs the names in order");
} // namespace

bool CHierarchy::IsSaveableObjectName(const char* name, size_t length) const
{
    if (length <= kMaxObjectTextBytes)
        return true;
    TV_LOG_ERROR(1, "Hierarchy %s: an object's name of %zu bytes is past what a save can hold, skipping object: %.40s",
                 m_Name.c_str(), length, name);
    return false;
}

std::shared_ptr<CHierarchyObject> CHierarchy::DoLoadNode(IXMLNode& node,
                                                         const std::shared_ptr<CHierarchyObject>& parent,
                                                         const CGuidReplacer& replacer, uint32_t depth)
{
    const char* attributes[OBJECT_ATTRIBUTE_COUNT];
    node.GetAttributes(kObjectAttributes, attributes, OBJECT_ATTRIBUTE_COUNT);
    // A missing attribute reads as the empty string, as GetAttribute gives it.
    auto text = [&attributes](EObjectAttribute which)
    { return attributes[which] != nullptr ? attributes[which] : ""; };
    const char* name = text(OBJECT_ATTRIBUTE_NAME);
    if (depth >= kMaxHierarchyDepth)
    {
        TV_LOG_ERROR(1, "Hierarchy %s nests deeper than %u objects, skipping object: %s", m_Name.c_str(),
                     kMaxHierarchyDepth, name);
        return {};
    }
    if (!IsSaveableObjectName(name, std::strlen(name)))
        return {};
    NILO_GUID guid;
    if (m_pLoadAhead == nullptr || !m_pLoadAhead->TakeParsed(&node, guid))
        guid = ParseGuid(text(OBJECT_ATTRIBUTE_GUID));
    guid.Instance = m_InstanceTag;
    // The creation refuses an identifier a live object holds, so one the pre-pass did not reserve cannot
    // take another object's place.
    guid = ResolveLoadedGuid(guid, replacer);
    if (attributes[OBJECT_ATTRIBUTE_EDITOR_ONLY] != nullptr && !m_CreationFlag1)
        return {};
    const char* className = text(OBJECT_ATTRIBUTE_CLASS_NAME);
    std::shared_ptr<CClassTypeInfo> type =
        m_pLoadAhead != nullptr ? m_pLoadAhead->FindClass(className) : FindTypeInfo(className);
    // A class this program lacks goes the way of its name, which reports it.
    std::shared_ptr<CHierarchyObject> object =
        type ? DoCreateObject(guid, name, type, parent, true)
             : DoCreateObject(guid, name, std::string(className), parent, true);
    if (!object)
    {
        TV_LOG_ERROR(1, "Failed to load object: %s", name);
        return {};
    }
    object->SetEditorHidden(std::strcmp(text(OBJECT_ATTRIBUTE_HIDDEN), "1") == 0);
    IXMLNode* schema = nullptr;
    size_t objectElements = 0;
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        // Most children are objects: asked for first, each child is asked once.
        IXMLNode* child = node.GetChildPointer(i);
        if (child && child->IsName(kObject))
            ++objectElements;
        else if (child && child->IsName(kSchema))
            schema = child;
    }
    if (schema)
        object->CRttiClass::Load(schema, &replacer);
    if (m_pLoadAhead != nullptr && m_pLoadAhead->IsTopObjectsOnly())
        return object;
    // As the binary form's stored count does: the list grows once, and a wide one is indexed by name at once.
    object->m_Children.reserve(object->m_Children.size() + objectElements);
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        IXMLNode* child = node.GetChildPointer(i);
        if (child && child->IsName(kObject))
            DoLoadNode(*child, object, replacer, depth + 1);
    }
    return object;
}

[[gnu::hot]] void CHierarchy::DoCallOnLoad(CHierarchyObject& object, const CGuidReplacer& replacer)
{
    // Most loads find every identifier free: with nothing to replace, the walk over each object's fields
    // and triggers would only set every reference to what it holds.
    if (!replacer.IsEmpty())
        ReplaceObjectGuids(object, replacer);
    object.OnLoad();
    if (m_ResourcesLoaded)
        object.LoadResources();
    // The hierarchy keeps the children alive: the walk takes no reference per child (two locked operations
    // on a line just fetched) until an OnLoad changes the list, and then goes on over a copy, so each loaded
    // object is told once, one destroyed meanwhile is not reached and one made meanwhile (not loaded) is not
    // told.
    struct SContext
    {
        CHierarchy* m_pHierarchy;
        const CGuidReplacer* m_pReplacer;
    } context{this, &replacer};
    object.WalkChildrenForUpdate(
        [](CHierarchyObject& child, void* data)
        {
            auto* walk = static_cast<SContext*>(data);
            walk->m_pHierarchy->DoCallOnLoad(child, *walk->m_pReplacer);
        },
        &context);
}

void CHierarchy::CallOnLoadResources(CHierarchyObject& object)
{
    object.OnLoadResources();
    object.WalkChildrenForUpdate([](CHierarchyObject& child, void* hierarchy)
                                 { static_cast<CHierarchy*>(hierarchy)->CallOnLoadResources(child); },
                                 this);
}

// ---- Identifier replacement ----------------------------------------------------------------------------

namespace
{
// The marks of which listed identifiers were free, kept for the thread with their room: a copy made for
// every object asked for them each time. A load while the thread's own objects are destroyed at its end
// finds them gone and uses the caller's; the mark lies outside them, as a store into an object in its own
// destructor may be dropped.
thread_local bool t_TakenMarksGone = false;

struct STakenMarks
{
    std::vector<uint8_t> m_Marks;
    ~STakenMarks()
    {
        t_TakenMarksGone = true;
    }
};

std::vector<uint8_t>& TakenMarksOfThread(std::vector<uint8_t>& own)
{
    if (t_TakenMarksGone)
        return own;
    thread_local STakenMarks marks;
    return marks.m_Marks;
}
} // namespace

void CHierarchy::ReserveListedGuids(CGuidReplacer& replacer, std::vector<NILO_GUID>& guids)
{
    size_t usable = 0;
    for (NILO_GUID guid : guids)
    {
        guid.Instance = m_InstanceTag;
        if (IsUsableGuid(guid))
            guids[usable++] = guid;
    }
    guids.resize(usable);
    std::vector<uint8_t> own;
    std::vector<uint8_t>& taken = TakenMarksOfThread(own);
    taken.assign(usable, 0);
    CObjectRegistry& registry = CObjectRegistry::Get();
    SObjectRegistryLock lock;
    registry.ReserveGuidsIfFree(guids.data(), usable, taken.data());
    size_t takenCount = 0;
    for (const uint8_t one : taken)
        takenCount += one != 0 ? 1 : 0;
    if (takenCount != 0)
    {
        // Each identifier already taken is mapped to a fresh one, and the list then holds what the load will
        // create, in its order.
        replacer.MakeRoomFor(takenCount);
        for (size_t i = 0; i < usable; ++i)
        {
            if (taken[i] == 0)
                continue;
            NILO_GUID fresh = NewNiloGuid();
            fresh.Instance = m_InstanceTag;
            replacer.Add(guids[i], fresh);
            guids[i] = fresh;
        }
        // The fresh identifiers are reserved in a second batch over that list (the ones reserved by the
        // first are found there as they are): one hold of the lock and fetches ahead instead of a
        // reservation each, and the registry expects the creations in the list's order again, so that each
        // one finds its entry without a probe. Only the fresh ones can be new to the tables. A fresh
        // identifier a live object holds (never met in practice) is left to it: its creation is refused as
        // any taken one.
        registry.ReserveGuidsIfFree(guids.data(), usable, taken.data(), takenCount);
    }
    replacer.KeepReserved(std::move(guids));
}

std::shared_ptr<CGuidReplacer> CHierarchy::CreateGuidReplacer(IXMLNode& node)
{
    auto replacer = std::make_shared<CGuidReplacer>();
    // Document order without recursion: a deep document must not exhaust the stack here. Each element is
    // listed with whether its parent is an object: below an object the load creates only the object
    // elements, so the other children there (the properties and triggers, most of a file's elements) are
    // passed without a walk of their own subtrees.
    struct SPending
    {
        IXMLNode* m_Node;
        bool m_InObject;
    };
    std::vector<SPending> pending{{&node, false}};
    std::vector<NILO_GUID> guids;
    std::vector<const IXMLNode*> elements;
    const bool topOnly = m_pLoadAhead != nullptr && m_pLoadAhead->IsTopObjectsOnly();
    while (!pending.empty())
    {
        const SPending current = pending.back();
        pending.pop_back();
        const bool object = current.m_Node->IsName(kObject);
        if (object)
        {
            guids.push_back(ParseGuid(current.m_Node->GetAttribute(kGuid)));
            elements.push_back(current.m_Node);
            // A load of the top objects alone creates nothing inside them: nothing there is reserved.
            if (topOnly)
                continue;
        }
        else if (current.m_InObject)
            continue;
        // Taken first to last (a node steps forward through its children cheaply, back only from its first)
        // and turned round, so that the first child is visited next.
        const size_t firstChild = pending.size();
        for (uint32_t i = 0; i < current.m_Node->GetChildCount(); ++i)
        {
            if (IXMLNode* child = current.m_Node->GetChildPointer(i))
                pending.push_back({child, object});
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstChild), pending.end());
    }
    // The objects are about to enter this hierarchy's table: it grows once instead of step by step.
    ReserveOwned(guids.size());
    if (m_pLoadAhead != nullptr)
        m_pLoadAhead->KeepParsed(std::move(elements), guids);
    ReserveListedGuids(*replacer, guids);
    return replacer;
}

void CHierarchy::ReplaceObjectGuids(CHierarchyObject& object, const CGuidReplacer& replacer)
{
    if (const auto& type = object.GetTypeInfo())
    {
        // The class lists its reference fields: the others would only be passed over. A field whose flags
        // made it another kind after it was added is still passed over.
        for (CClassField* field : type->GetReferenceFields())
        {
            if ((field->GetEditorKind() & ~kEditorKindList) == kEditorKindObject)
                field->RemapReferences(&object, replacer);
        }
    }
    for (uint32_t i = 0; i < object.GetTriggerCount(); ++i)
    {
        std::shared_ptr<CTrigger> trigger = object.GetTriggerAt(i);
        if (!trigger)
            continue;
        for (uint32_t j = 0; j < trigger->GetCount(); ++j)
        {
            FunctionBase* connection = trigger->GetConnection(j);
            CallerBase* caller = connection != nullptr ? connection->GetCaller(true) : nullptr;
            if (caller == nullptr)
                continue;
            const NILO_GUID* target = caller->GetTargetGuid();
            if (target == nullptr)
                continue;
            const NILO_GUID replaced = replacer.Replace(*target);
            if (replaced != *target)
                caller->SetTarget(replaced);
        }
    }
}

// ---- XML saving ----------------------------------------------------------------------------------------

void CHierarchy::Save(const std::string& fileName, const std::string& path)
{
    std::shared_ptr<IFileSystem> fileSystem = HierarchyFileSupport::GetFileSystem();
    std::shared_ptr<IStreamWriter> writer = fileSystem ? fileSystem->WriteStream(fileName, path, 0) : nullptr;
    if (!writer)
    {
        TV_LOG_ERROR(1, "Failed to save hierarchy: %s, in path: %s", fileName.c_str(), path.c_str());
        return;
    }
    SaveXmlToStream(writer);
}

void CHierarchy::Save(const std::string& fileName, const std::string& path,
                      const std::shared_ptr<CHierarchyObject>& object, bool recursive)
{
    SetModified(false);
    std::shared_ptr<IFileSystem> fileSystem = HierarchyFileSupport::GetFileSystem();
    std::shared_ptr<IStreamWriter> writer;
    if (fileSystem)
        writer =
            fileSystem->WriteStream(fileName, path, fileSystem->IsInSearchDir(path) ? 0u : OutsideRootdirs);
    if (!writer)
    {
        TV_LOG_ERROR(1, "Failed to save hierarchy: %s, in path: %s", fileName.c_str(), path.c_str());
        return;
    }
    std::shared_ptr<IXMLNode> node = HierarchyFileSupport::CreateNode();
    SaveToNode(node, object, recursive);
    node->SaveToStream(writer);
}

void CHierarchy::SaveXmlToStream(const std::shared_ptr<IStreamWriter>& writer)
{
    SetModified(false);
    TV_PROFILE_SCOPE("__SAVE__");
    std::shared_ptr<IXMLNode> node;
    {
        TV_PROFILE_SCOPE("Create Node");
        node = HierarchyFileSupport::CreateNode();
    }
    {
        TV_PROFILE_SCOPE("Save Hierarchy to node");
        SaveToNode(node);
    }
    TV_PROFILE_SCOPE("Save to stream");
    if (writer)
        node->SaveToStream(writer);
}

void CHierarchy::SaveToNode(const std::shared_ptr<IXMLNode>& node)
{
    SetModified(false);
    if (!node)
        return;
    node->SetName(kHierarchy);
    std::shared_ptr<IXMLNode> child = node->AddChild();
    std::shared_ptr<CHierarchyRoot> root = GetRoot();
    if (child && root)
        DoSaveNode(*child, *root, true);
}

void CHierarchy::SaveToNode(const std::shared_ptr<IXMLNode>& node,
                            const std::shared_ptr<CHierarchyObject>& object, bool recursive)
{
    SetModified(false);
    TV_PROFILE_SCOPE("SAVE");
    if (!node)
        return;
    node->SetName(kHierarchy);
    std::shared_ptr<IXMLNode> child = node->AddChild();
    if (child && object)
        DoSaveNode(*child, *object, recursive);
}

void CHierarchy::DoSaveNode(IXMLNode& element, CHierarchyObject& object, bool recursive)
{
    element.SetName(kObject);
    element.SetAttribute(kName, object.GetName());
    element.SetAttribute(kClassName, std::string(object.GetClassName()));
    if (object.IsEditorHidden())
        element.SetAttribute(kHidden, "1");
    element.SetAttribute(kGuid, GuidToString(object.GetGuid()));
    if (std::shared_ptr<IXMLNode> schema = element.AddChild())
    {
        schema->SetName(kSchema);
        object.SaveSchema(*schema);
        if (schema->GetChildCount() == 0)
            element.DiscardChild(element.GetChildCount() - 1);
    }
    if (!recursive)
        return;
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> child = object.GetChild(i);
        std::shared_ptr<IXMLNode> childElement = child ? element.AddChild() : nullptr;
        if (childElement)
            DoSaveNode(*childElement, *child, true);
    }
}
} // namespace Tovra

#include "core/Source/HierarchyAndObjects/CHierarchy.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

#include "core/Source/Base/NiloString.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEditorModeListner.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
std::shared_ptr<CHierarchyObject> AsObject(std::shared_ptr<CRttiClass>&& object)
{
    return DynamicCast<CHierarchyObject>(std::move(object));
}

// Objects a hierarchy holds from which on it is a large scene (a few megabytes of objects, about what the
// processor's address cache covers on small pages, heap blocks and their neighbours taken together).
constexpr size_t kOwnArenaFromObjects = 4096;
// Entries of the teardown's list kept once a whole tree has gone (64 KiB of references).
constexpr size_t kKeptTeardownRoom = 4096;
} // namespace

// ---- Construction and life -----------------------------------------------------------------------------

CHierarchy::CHierarchy(bool creationFlag1, bool creationFlag2)
    : m_CreationFlag1(creationFlag1), m_CreationFlag2(creationFlag2)
{
    NILO_GUID::Generate(m_Guid);
}

std::shared_ptr<CHierarchy> CHierarchy::Create(bool creationFlag1, bool creationFlag2)
{
    std::shared_ptr<CHierarchy> hierarchy(new CHierarchy(creationFlag1, creationFlag2));
    hierarchy->m_Self = hierarchy;
    hierarchy->m_Initialized = true;
    return hierarchy;
}

CHierarchy::~CHierarchy()
{
    // The records' copies of child lists go before the objects are let go of.
    m_IterationBlocks.clear();
    // Objects still registered die with the registry; they must not reach back into this hierarchy, and
    // whoever trusts its pointers while the child-list stamp stays must look again.
    ChangeChildListStamp();
    for (const std::shared_ptr<CHierarchyObject>& object : m_Objects)
    {
        if (!object)
            continue;
        object->m_pHierarchy = nullptr;
        object->m_pParent = nullptr;
        object->m_Children.clear();
        object->m_pChildFrame.reset();
        object->m_pNameIndex.reset();
        object->m_OwnerIndex = UINT32_MAX;
    }
}

void CHierarchy::Finalize()
{
    if (!m_Initialized)
    {
        TV_LOG_ERROR(1, "Attempt to finalize already finalized hierarchy!");
        return;
    }
    std::shared_ptr<CHierarchy> keep = m_Self;
    m_Finalizing = true;
    Clear();
    m_Self.reset();
    m_IterationBlocks.clear();
    m_NextFreeIteration = 0;
    m_Finalizing = false;
    m_Initialized = false;
}

void CHierarchy::Clear()
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    if (!m_Updating)
    {
        // The root's end destroys the whole tree below it at once; only during an update, when destructions
        // wait for its end, is each object of the tree taken on its own.
        if (std::shared_ptr<CHierarchyObject> root = m_pRoot != nullptr ? m_pRoot->GetSelfAs<CHierarchyObject>()
                                                                         : nullptr)
            objects.push_back(std::move(root));
    }
    else if (m_pRoot != nullptr)
    {
        CollectSubtree(m_pRoot->GetSelfAs<CHierarchyObject>(), objects);
    }
    // A replaced root is no part of the root's tree: left, it and its objects stayed owned by a hierarchy
    // that reads one state file after another for as long as the hierarchy lived, never destroyed.
    if (m_HasFormerRoots)
    {
        const size_t owned = m_Objects.size();
        for (size_t i = 0; i < owned; ++i)
        {
            const std::shared_ptr<CHierarchyObject>& object = m_Objects[i];
            if (!object || object.get() == m_pRoot || object->GetParentPtr() != nullptr)
                continue;
            if (m_Updating)
                CollectSubtree(object, objects);
            else
                objects.push_back(object);
        }
        m_HasFormerRoots = false;
    }
    // The owning list keeps its places while the whole tree goes and closes up once after it, and so does
    // the registry's index.
    const bool keptPlaces = m_KeepOwnedPlaces;
    m_KeepOwnedPlaces = true;
    // The teardown holds the children of every level it is in until each is destroyed, never more than the
    // owned objects: room for them all at once, where the list doubled its way through every location's end
    // (a new hierarchy reads each map).
    m_TeardownHeld.reserve(m_Objects.size());
    {
        const CObjectRegistry::CTeardownScope teardown;
        for (const auto& object : objects)
        {
            if (!object || object->m_pHierarchy != this)
                continue;
            RemoveOwned(object.get());
            object->Destroy();
            CObjectRegistry::Get().ForgetDestroyed(*object);
        }
    }
    m_KeepOwnedPlaces = keptPlaces;
    if (!keptPlaces)
        CloseOwnedHoles();
    // A large tree's room is not kept for the single destructions of the hierarchy's further life.
    if (m_TeardownHeld.empty() && m_TeardownHeld.capacity() > kKeptTeardownRoom)
        std::vector<std::shared_ptr<CHierarchyObject>>().swap(m_TeardownHeld);
    // A large tree's end leaves the registry's tables far too large for what is left: asked once here, not
    // at each of its top objects' destructions, they shrink once to the size of the rest.
    CObjectRegistry::Get().ShrinkIfSparse();
    m_Names.clear();
    m_pRoot = nullptr;
}

// ---- Registry and root ---------------------------------------------------------------------------------

std::shared_ptr<CHierarchyRoot> CHierarchy::GetRoot()
{
    if (m_pRoot == nullptr || dynamic_cast<CHierarchyRoot*>(m_pRoot) == nullptr)
        EnsureRoot();
    return m_pRoot != nullptr ? DynamicCast<CHierarchyRoot>(m_pRoot->GetSelf()) : nullptr;
}

void CHierarchy::EnsureRoot()
{
    if (m_pRoot != nullptr && dynamic_cast<CHierarchyRoot*>(m_pRoot) != nullptr)
        return;
    CreateObject(m_Name.empty() ? std::string("root") : m_Name, CHierarchyRoot::GetStaticTypeInfo(), nullptr);
}

[[gnu::hot]] void CHierarchy::DoAddChild(const std::shared_ptr<CHierarchyObject>& parent,
                                         const std::shared_ptr<CHierarchyObject>& child)
{
    DoAddChild(parent, child, EditorDispatcher());
}

[[gnu::hot]] void CHierarchy::DoAddChild(const std::shared_ptr<CHierarchyObject>& parent,
                                         const std::shared_ptr<CHierarchyObject>& child,
                                         IEditorModeListner* dispatcher)
{
    if (!child)
        return;
    CHierarchyObject* parentPtr = parent.get();
    if (parentPtr != nullptr)
    {
        parentPtr->AddChild(child.get());
    }
    else if (dynamic_cast<CHierarchyRoot*>(child.get()) != nullptr)
    {
        if (m_pRoot != nullptr)
        {
            TV_LOG_WARNING(1, "Changing root in hierarchy");
            m_HasFormerRoots = true;
        }
        m_pRoot = child.get();
        return;
    }
    else
    {
        if (m_pRoot == nullptr)
            EnsureRoot();
        if (m_pRoot == nullptr)
            return;
        m_pRoot->AddChild(child.get());
        parentPtr = m_pRoot;
    }
    child->SetParent(parentPtr);
    if (dispatcher != nullptr)
        dispatcher->OnParentChanged(child, parentPtr->GetSelfAs<CHierarchyObject>(), parentPtr->GetHierarchy());
}

bool CHierarchy::RemoveFromRegistry(const CHierarchyObject* object)
{
    RemoveOwned(object);
    return true;
}

bool CHierarchy::IsRegistered(const NILO_GUID& guid) const
{
    std::shared_ptr<CHierarchyObject> object = AsObject(CObjectRegistry::Get().FindObjectByGuid(guid));
    return object && object->m_pHierarchy == this && IsOwned(object.get());
}

bool CHierarchy::IsOwned(const CHierarchyObject* object) const
{
    return object->m_OwnerIndex < m_Objects.size() && m_Objects[object->m_OwnerIndex].get() == object;
}

void CHierarchy::AddOwned(const std::shared_ptr<CHierarchyObject>& object)
{
    object->m_OwnerIndex = static_cast<uint32_t>(m_Objects.size());
    m_Objects.push_back(object);
}

[[gnu::hot]] void CHierarchy::RemoveOwned(const CHierarchyObject* object)
{
    if (object == nullptr || !IsOwned(object))
        return;
    const uint32_t index = object->m_OwnerIndex;
    // The leaving reference dies after the list is whole again: the object's destructor may reach back here.
    std::shared_ptr<CHierarchyObject> leaving = std::move(m_Objects[index]);
    if (m_KeepOwnedPlaces)
    {
        ++m_OwnedHoles;
    }
    else
    {
        if (index + 1 != m_Objects.size())
        {
            m_Objects[index] = std::move(m_Objects.back());
            m_Objects[index]->m_OwnerIndex = index;
        }
        m_Objects.pop_back();
    }
    leaving->m_OwnerIndex = UINT32_MAX;
}

void CHierarchy::CloseOwnedHoles()
{
    if (m_OwnedHoles == 0)
        return;
    if (m_OwnedHoles == m_Objects.size())
    {
        m_Objects.clear();
    }
    else
    {
        m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), nullptr), m_Objects.end());
        for (size_t i = 0; i < m_Objects.size(); ++i)
            m_Objects[i]->m_OwnerIndex = static_cast<uint32_t>(i);
    }
    m_OwnedHoles = 0;
}

void CHierarchy::ReserveOwned(size_t count)
{
    const size_t needed = m_Objects.size() + count;
    if (needed > m_Objects.capacity())
        m_Objects.reserve(std::max(needed, m_Objects.capacity() + m_Objects.capacity() / 2));
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByGuid(const NILO_GUID& guid)
{
    std::shared_ptr<CHierarchyObject> object = AsObject(CObjectRegistry::Get().FindObjectByGuid(guid));
    if (object && object->m_pHierarchy == this)
        return object;
    return {};
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByPathImpl(const std::string& path,
                                                                   bool ignoreRootCase)
{
    if (path.empty())
        return {};
    std::shared_ptr<CHierarchyRoot> root = GetRoot();
    if (!root)
        return {};
    // The parts are read in place and the objects on the way passed by pointer: a location's switch asks for
    // its HUD scene several times, and each look-up took a list of the parts from the heap and a reference
    // of every object on the path. An object whose end has begun ends the walk, as its reference would.
    const std::string_view whole(path);
    size_t dot = whole.find('.');
    const std::string_view first = whole.substr(0, dot);
    const std::string& rootName = root->GetName();
    const bool atRoot = ignoreRootCase ? StringEqualsNoCase(rootName, first) : rootName == first;
    const CHierarchyObject* current = atRoot ? root.get() : root->FindChildPtr(first);
    while (current != nullptr && dot != std::string_view::npos && current->IsSelfAlive())
    {
        const size_t start = dot + 1;
        dot = whole.find('.', start);
        current = current->FindChildPtr(
            whole.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    }
    return current != nullptr ? current->GetSelfAs<CHierarchyObject>() : nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByPath(const std::string& path)
{
    return FindObjectByPathImpl(path, false);
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByPathNoCase(const std::string& path)
{
    return FindObjectByPathImpl(path, true);
}

void CHierarchy::AddName(const std::string& name)
{
    if (!name.empty())
        m_Names.emplace(name, SNameFlags{});
}

std::vector<std::string> CHierarchy::GetNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Names.size());
    for (const auto& entry : m_Names)
        names.push_back(entry.first);
    return names;
}

void CHierarchy::CallRootHook()
{
    if (m_pRoot != nullptr)
        m_pRoot->RootHook();
}

SChildIteration* CHierarchy::AcquireIteration()
{
    // A new hierarchy reads every map, and a load's first walk nests as deep as the tree: one block for the
    // records of the usual depth, where each level took one of its own.
    const size_t block = m_NextFreeIteration / kIterationsPerBlock;
    if (block == m_IterationBlocks.size())
        m_IterationBlocks.push_back(std::make_unique<SChildIteration[]>(kIterationsPerBlock));
    SChildIteration* record = &m_IterationBlocks[block][m_NextFreeIteration % kIterationsPerBlock];
    ++m_NextFreeIteration;
    return record;
}

void CHierarchy::ReleaseIteration()
{
    if (m_NextFreeIteration > 0)
        --m_NextFreeIteration;
}

// ---- Creation ------------------------------------------------------------------------------------------

namespace
{
// Whether the name is the prefix followed by a number exactly as std::to_string writes it (no sign but a
// minus, no leading zero, no "-0"), and which.
bool NumberAfter(std::string_view name, std::string_view prefix, long long& value)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string_view digits = name.substr(prefix.size());
    const size_t first = digits[0] == '-' ? 1 : 0;
    if (first == digits.size() || (digits[first] == '0' && (first == 1 || digits.size() > 1)))
        return false;
    const std::from_chars_result read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return read.ec == std::errc() && read.ptr == digits.data() + digits.size();
}
} // namespace

std::string CHierarchy::MakeUniqueName(const CHierarchyObject* parent, const std::string& name)
{
    // The number after the name's last underscore (or the whole name's, without one) is where counting
    // starts, and what stands before that underscore the stem; a name whose last part reads as no number, or
    // as one too large to count on from (the reader stops at the largest it holds), is the stem as a whole.
    std::string_view base = name;
    long long number = 0;
    if (name.empty())
    {
        base = "object";
    }
    else
    {
        const size_t underscore = name.rfind('_');
        const size_t last = underscore == std::string::npos ? 0 : underscore + 1;
        errno = 0;
        number = std::strtoll(name.c_str() + last, nullptr, 10);
        const bool countable = errno != ERANGE && number <= std::numeric_limits<long long>::max() / 2;
        if (!countable)
            number = 0;
        if (countable && (number != 0 || std::string_view(name).substr(last) == "0") &&
            underscore != std::string::npos)
            base = std::string_view(name).substr(0, underscore);
    }
    // The first free number after the name's own, written as std::to_string writes it. A copy made again
    // and again beside its earlier copies (a hint's effect on every object) asked for each number in turn:
    // a string made for each, and without an index a walk of the list for each.
    std::string candidate(base);
    candidate += '_';
    const size_t stem = candidate.size();
    const auto numbered = [&candidate, stem](long long value) -> std::string&
    {
        char digits[24];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
        candidate.resize(stem);
        candidate.append(digits, written.ptr);
        return candidate;
    };
    if (parent == nullptr)
        return numbered(number + 1);
    if (parent->m_pNameIndex && !parent->m_pNameIndex->m_NameShared)
    {
        // Each test is one probe of the index.
        while (parent->FindChildPtr(numbered(++number)) != nullptr)
        {
        }
        return candidate;
    }
    // The numbers the list's names take, gathered in one walk of it. Of the count of children and one more
    // numbers after the name's own, one at least is free: a short list marks them on the stack.
    const std::string_view prefix(candidate.data(), stem);
    constexpr size_t kMarkedOnStack = 64;
    if (parent->m_Children.size() < kMarkedOnStack)
    {
        bool taken[kMarkedOnStack] = {};
        for (const CHierarchyObject* child : parent->m_Children)
        {
            long long value = 0;
            if (NumberAfter(child->GetName(), prefix, value) && value > number &&
                value <= number + static_cast<long long>(parent->m_Children.size()))
                taken[value - number - 1] = true;
        }
        size_t free = 0;
        while (taken[free])
            ++free;
        numbered(number + 1 + static_cast<long long>(free));
        return candidate;
    }
    std::vector<long long> taken;
    for (const CHierarchyObject* child : parent->m_Children)
    {
        long long value = 0;
        if (NumberAfter(child->GetName(), prefix, value) && value > number)
            taken.push_back(value);
    }
    std::sort(taken.begin(), taken.end());
    long long next = number + 1;
    for (const long long value : taken)
    {
        if (value > next)
            break;
        if (value == next)
            ++next;
    }
    return numbered(next);
}

std::shared_ptr<CHierarchyObject> CHierarchy::CreateObject(const std::string& name,
                                                           const std::shared_ptr<CClassTypeInfo>& classType,
                                                           const std::shared_ptr<CHierarchyObject>& parent)
{
    NILO_GUID guid;
    NILO_GUID::Generate(guid);
    guid.Instance = m_InstanceTag;
    return DoCreateObject(guid, name, classType, parent, false);
}

std::shared_ptr<CHierarchyObject> CHierarchy::CreateObject(const std::string& name,
                                                           const std::string& className,
                                                           const std::shared_ptr<CHierarchyObject>& parent)
{
    NILO_GUID guid;
    NILO_GUID::Generate(guid);
    guid.Instance = m_InstanceTag;
    return DoCreateObject(guid, name, className, parent, false);
}

std::shared_ptr<CHierarchyObject> CHierarchy::DoCreateObject(const NILO_GUID& guid, const std::string& name,
                                                             const std::string& className,
                                                             const std::shared_ptr<CHierarchyObject>& parent,
                                                             bool loading)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    std::shared_ptr<CClassTypeInfo> classType = FindTypeInfo(className);
    if (classType)
        return CreateUnderStructureLock(guid, name, classType, parent, loading);
    TV_LOG_ERROR(1, "Failed to find class: %s", className.c_str());
    if (IEditorModeListner* dispatcher = EditorDispatcher())
    {
        dispatcher->OnEditorMessage(1, "Missing class",
                                    "Class: " + className + "doesn't exist." + "Object: " + name +
                                        " would be deleted from map.\n" +
                                        "Probably you have old program build.");
    }
    return {};
}

std::shared_ptr<CHierarchyObject> CHierarchy::DoCreateObject(const NILO_GUID& guid, const std::string& name,
                                                             const std::shared_ptr<CClassTypeInfo>& classType,
                                                             const std::shared_ptr<CHierarchyObject>& parent,
                                                             bool loading)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    return CreateUnderStructureLock(guid, name, classType, parent, loading);
}

[[gnu::hot]] std::shared_ptr<CHierarchyObject>
CHierarchy::CreateUnderStructureLock(const NILO_GUID& guid, const std::string& name,
                                     const std::shared_ptr<CClassTypeInfo>& classType,
                                     const std::shared_ptr<CHierarchyObject>& parent, bool loading,
                                     bool claimed)
{
    if (!classType)
        return {};
    // Only a taken name is replaced; the usual free one is passed on as it came.
    std::string uniqueName;
    const std::string* finalName = &name;
    if (parent && parent->FindChildPtr(name) != nullptr)
    {
        uniqueName = MakeUniqueName(parent.get(), name);
        finalName = &uniqueName;
    }
    // Objects made one at a time come from the heap, which hands freed blocks straight out again, as a small
    // hierarchy that makes and drops objects as it plays needs. A large scene's further objects lie in slabs
    // of its own in the order they are made, as a load's do in the load's arena: from the heap they lie
    // among its headers and everything else made meanwhile, and a frame's walk over a few of them in each
    // group crosses a page (and a walk of the page tables) for each; slabs cross few pages, and in a large
    // process huge ones.
    std::shared_ptr<CHierarchyObject> object;
    if (CObjectArena::GetCurrent() == nullptr && m_Objects.size() - m_OwnedHoles >= kOwnArenaFromObjects)
    {
        if (!m_pObjectArena)
            m_pObjectArena = std::make_unique<CObjectArena>(CObjectArena::SKept{});
        // The structure lock held makes this the only thread in the arena.
        CObjectArena::CUse use(*m_pObjectArena);
        object = AsObject(classType->CreateInstance(guid, *finalName));
    }
    else
    {
        object = AsObject(classType->CreateInstance(guid, *finalName));
    }
    if (!object)
        return {};
    // One registry operation tests for a duplicate and enters the object (a load's pre-pass has usually
    // reserved its entry). Two live objects never share an identifier: references would reach either,
    // whichever registered last would shadow the other, and in one hierarchy the second would take the first
    // one's only owning reference while the tree still lists it.
    if (!claimed && !CObjectRegistry::Get().RegisterIfFree(*object))
    {
        // The refused object never entered the registry: its end has nothing to look up there.
        object->SetFlags(kObjectLeftRegistry, true);
        ReportDuplicateGuid(guid, loading);
        return {};
    }
    AddOwned(object);
    ++m_CreatedObjects;
    object->Initialize(m_Self);
    object->OnCreate(loading);
    if (m_ResourcesLoaded)
    {
        object->LoadResources();
        object->OnLoadResources();
    }
    // One look-up for both reports: whether an editor listens does not change between them.
    IEditorModeListner* dispatcher = EditorDispatcher();
    DoAddChild(parent, object, dispatcher);
    if (dispatcher != nullptr)
        dispatcher->OnObjectAdded(object);
    m_ObjectListUnchanged = false;
    return object;
}

void CHierarchy::ReportDuplicateGuid(const NILO_GUID& guid, bool loading)
{
    TV_LOG_ERROR(1, "Object with guid %s already exists in hierarchy %s. Skipping", GuidToString(guid).c_str(),
                 m_Name.c_str());
    if (!loading || m_DuplicateReported)
        return;
    m_DuplicateReported = true;
    if (IEditorModeListner* dispatcher = EditorDispatcher())
    {
        dispatcher->OnEditorMessage(2, "Duplicated GUID",
                                    "Hierarchy " + m_Name + " contains objects with duplicated GUIDs.\n" +
                                        "Duplicated objects will be omitted during load.\n" +
                                        "Check log for list of duplicated GUIDs.");
    }
}

// ---- Destruction ---------------------------------------------------------------------------------------

namespace
{
constexpr std::ptrdiff_t kCacheLine = 64;
constexpr std::ptrdiff_t kWholeSiblingFetch = 16 * kCacheLine;

// Siblings are destroyed front to back, each one waiting on memory for itself: the sibling after next is
// fetched (their registry entries were, all together, as they were taken). Each one also leaves the owning
// list, whose last object takes its place there unless the whole tree goes: the one that will be last after
// it is fetched too.

[[gnu::hot]] void FetchAheadForDestruction(const std::shared_ptr<CHierarchyObject>* siblings, size_t count,
                                           const void* nextLastOwned)
{
    if (count > 3)
    {
        // A load's siblings lie one after the other, each sibling's children (destroyed with it) between it
        // and the next: up to where the next begins is the whole of the one after next, as its destruction
        // and destructor read it, and perhaps the first of its children. The class knows the exact size,
        // but reading it waits on the very line this fetch is for (measured: the teardown took longer by
        // about as much as the fetch saves); the distance is known without reading the object. Siblings
        // that do not lie in load order, or a long subtree between them, say nothing of the size: the
        // first two lines are fetched then: its reference counts and the start of the object.
        const char* from =
            reinterpret_cast<const char*>(siblings[2].get()) - RttiDetail::kCountsBeforeCreatedObject;
        const char* to =
            reinterpret_cast<const char*>(siblings[3].get()) - RttiDetail::kCountsBeforeCreatedObject;
        if (to <= from || to - from > kWholeSiblingFetch)
            to = from + 2 * kCacheLine;
        for (const char* line = from; line < to; line += kCacheLine)
            __builtin_prefetch(line, 1);
    }
    else if (count > 2)
    {
        __builtin_prefetch(siblings[2].get());
        __builtin_prefetch(&siblings[2]->CRttiClass::GetGuid());
    }
    if (nextLastOwned != nullptr)
        __builtin_prefetch(nextLastOwned, 1);
}
} // namespace

void CHierarchy::DestroyObject(const NILO_GUID& guid)
{
    DestroyObject(FindObjectByGuid(guid));
}

bool CHierarchy::IsPendingDestruction(const NILO_GUID& guid) const
{
    return std::find(m_PendingDestruction.begin(), m_PendingDestruction.end(), guid) !=
           m_PendingDestruction.end();
}

void CHierarchy::DestroyObject(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object || object->m_pHierarchy != this)
        return;
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    if (m_Updating)
    {
        if (IsPendingDestruction(object->GetGuid()))
            return;
        DetachFromParent(object->m_pParent, object.get());
        m_PendingDestruction.push_back(object->GetGuid());
        return;
    }
    DoDestroyObject(object, true, false);
}

void CHierarchy::DestroyObjectLater(const std::shared_ptr<CHierarchyObject>& object)
{
    if (std::shared_ptr<IHierarchyProject> project = GetProject())
        project->DestroyObjectLater(object);
}

void CHierarchy::DoDestroyObject(const std::shared_ptr<CHierarchyObject>& object, bool unregister,
                                 bool alreadyDetached)
{
    // Without references taken: most destructions are of one object, and the input service and its manager
    // stay as they are for the root's whole run; no object's end installs another.
    IHierarchyInput* input = GetHierarchyInputPtr();
    DoDestroyTree(object, unregister, alreadyDetached,
                  input != nullptr ? input->GetWidgetsInputManagerPtr() : nullptr, EditorDispatcher());
}

[[gnu::hot]] void CHierarchy::DoDestroyTree(const std::shared_ptr<CHierarchyObject>& object, bool unregister,
                                            bool alreadyDetached, IWidgetsInputManager* input,
                                            IEditorModeListner* dispatcher)
{
    if (!object || !object->IsSelfAlive())
    {
        TV_LOG_ERROR(1, "Attempt to destroy already destroyed object?");
        return;
    }
    if (input != nullptr)
        input->ForgetWidget(object.get());
    if (dispatcher != nullptr)
        dispatcher->OnObjectDestroyed(object);
    if (!object->m_Children.empty())
    {
        // The children leave all at once and are held here until each has been destroyed: the destruction
        // of one may take a later sibling with it, which is then found gone instead of left dangling.
        const CObjectRegistry::CPrefetchView registry = CObjectRegistry::Get().GetPrefetchView();
        const std::vector<CHierarchyObject*> children = object->DetachAllChildren();
        const size_t first = m_TeardownHeld.size();
        // A step of this loop is short beside a miss to memory: the fetch goes far enough ahead to overlap.
        constexpr size_t kTakeAhead = 16;
        for (size_t i = 0; i < children.size(); ++i)
        {
            // Taking the reference is a locked operation on the counts, often on the line before the object's.
            if (i + kTakeAhead < children.size())
            {
                __builtin_prefetch(reinterpret_cast<const char*>(children[i + kTakeAhead]) -
                                       RttiDetail::kCountsBeforeCreatedObject,
                                   1);
                __builtin_prefetch(children[i + kTakeAhead]);
            }
            if (std::shared_ptr<CHierarchyObject> held = children[i]->GetSelfAs<CHierarchyObject>())
                m_TeardownHeld.push_back(std::move(held));
            // Its registry entry and index slot too: the slots lie at random in the index, and fetched for
            // all the siblings together their misses overlap instead of coming one a destruction.
            registry.Fetch(*children[i]);
        }
        for (size_t i = first; i < m_TeardownHeld.size(); ++i)
        {
            FetchAheadForDestruction(m_TeardownHeld.data() + i, m_TeardownHeld.size() - i,
                                     !m_KeepOwnedPlaces && m_Objects.size() > 2
                                         ? &m_Objects[m_Objects.size() - 2]->m_OwnerIndex
                                         : nullptr);
            // Taken out of the list, which deeper levels grow: the reference stays valid while it is used.
            const std::shared_ptr<CHierarchyObject> child = std::move(m_TeardownHeld[i]);
            if (child->m_pParent != object.get() || child->m_pHierarchy != this)
                continue; // destroyed or moved away by an earlier sibling's destruction
            // A child added back to the list meanwhile is taken out of it the usual way.
            DoDestroyTree(child, true, object->m_Children.empty(), input, dispatcher);
        }
        m_TeardownHeld.erase(m_TeardownHeld.begin() + static_cast<std::ptrdiff_t>(first), m_TeardownHeld.end());
    }
    // Children added while their siblings were being destroyed leave one at a time.
    while (!object->m_Children.empty())
    {
        CHierarchyObject* child = object->m_Children.front();
        std::shared_ptr<CHierarchyObject> childObject = child->GetSelfAs<CHierarchyObject>();
        if (childObject)
            DoDestroyTree(childObject, true, false, input, dispatcher);
        // A child that did not leave the list (its own pointer already gone) is taken out here, so the
        // loop always ends.
        if (!object->m_Children.empty() && object->m_Children.front() == child)
            object->RemChild(0);
    }
    if (!alreadyDetached)
        DetachFromParent(object->m_pParent, object.get());
    object->Destroy();
    RemoveFromRegistry(object.get());
    if (unregister)
        CObjectRegistry::Get().ForgetDestroyed(*object);
    m_ObjectListUnchanged = false;
}

void CHierarchy::DetachFromParent(CHierarchyObject* parent, CHierarchyObject* object)
{
    if (parent != nullptr)
    {
        parent->RemChildObject(object);
    }
    else if (object != nullptr && object == m_pRoot)
    {
        RemoveOwned(object);
        m_pRoot = nullptr;
    }
}

namespace
{
using SDepthOrder = std::vector<std::pair<uint32_t, NILO_GUID>>;

// The arrays a frame's destructions are sorted in, kept by the thread: timers stopped during an update ask
// for theirs every frame, and arrays made anew for each frame took three or four heap blocks (the request
// list, the order, the sort's buffer). A destruction that runs another hierarchy's update meanwhile finds
// them in use and takes arrays of its own.
struct SPendingSpares
{
    std::vector<NILO_GUID> m_Requests;
    SDepthOrder m_ByDepth;
    bool m_InUse = false;
};

[[gnu::tls_model("initial-exec")]] thread_local SPendingSpares t_PendingSpares;

// Stable, so that requests of one depth are carried out in the order made. Frames ask for a few at a time,
// which an insertion sorts in place; the library's stable sort takes a buffer for them.
void SortByDepth(SDepthOrder& byDepth)
{
    constexpr size_t kSortedInPlace = 32;
    if (byDepth.size() > kSortedInPlace)
    {
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& first, const auto& second) { return first.first < second.first; });
        return;
    }
    for (size_t i = 1; i < byDepth.size(); ++i)
    {
        const std::pair<uint32_t, NILO_GUID> moving = byDepth[i];
        size_t place = i;
        while (place > 0 && moving.first < byDepth[place - 1].first)
        {
            byDepth[place] = byDepth[place - 1];
            --place;
        }
        byDepth[place] = moving;
    }
}
} // namespace

void CHierarchy::CarryOutPendingDestructions()
{
    if (m_PendingDestruction.empty())
        return;
    SPendingSpares& spares = t_PendingSpares;
    const bool ownArrays = spares.m_InUse;
    std::vector<NILO_GUID> localRequests;
    SDepthOrder localByDepth;
    std::vector<NILO_GUID>& pending = ownArrays ? localRequests : spares.m_Requests;
    SDepthOrder& byDepth = ownArrays ? localByDepth : spares.m_ByDepth;
    spares.m_InUse = true;
    // A snapshot: requests made from here on are handled at once, because updating is clear. The requests
    // swap places with the kept array, emptied, whose room takes the next frame's.
    pending.clear();
    pending.swap(m_PendingDestruction);
    byDepth.clear();
    byDepth.reserve(pending.size());
    for (const NILO_GUID& guid : pending)
    {
        uint32_t depth = 0;
        if (std::shared_ptr<CHierarchyObject> object =
                AsObject(CObjectRegistry::Get().FindObjectByGuid(guid)))
        {
            for (const CHierarchyObject* node = object.get(); node != nullptr; node = node->GetParentPtr())
                ++depth;
        }
        byDepth.emplace_back(depth, guid);
    }
    SortByDepth(byDepth);
    for (size_t i = byDepth.size(); i > 0; --i)
    {
        const NILO_GUID guid = byDepth[i - 1].second;
        std::shared_ptr<CHierarchyObject> object = AsObject(CObjectRegistry::Get().FindObjectByGuid(guid));
        if (!object)
            continue;
        if (object->m_pHierarchy == this && IsOwned(object.get()))
            DoDestroyObject(object, true, true);
        else if (object->m_pHierarchy != nullptr)
            object->m_pHierarchy->DestroyObject(object);
    }
    if (!ownArrays)
        spares.m_InUse = false;
}

// ---- Moves ---------------------------------------------------------------------------------------------

void CHierarchy::CollectSubtree(const std::shared_ptr<CHierarchyObject>& object,
                                std::vector<std::shared_ptr<CHierarchyObject>>& objects)
{
    if (object)
        object->CollectSubtree(objects);
}

void CHierarchy::DoCallOnParentMoved(CHierarchyObject* moved, CHierarchyObject* start, int32_t depth)
{
    for (size_t i = 0; i < start->m_Children.size(); ++i)
    {
        CHierarchyObject* child = start->m_Children[i];
        child->OnParentMoved(moved, depth);
        DoCallOnParentMoved(moved, child, depth + 1);
    }
}

namespace
{
// A move under the object itself or one of its descendants would cut the subtree off into a cycle.
bool RefuseCycle(const CHierarchyObject& object, const CHierarchyObject* newParent)
{
    if (newParent == nullptr || (newParent != &object && !newParent->IsDescendantOf(&object)))
        return false;
    TV_LOG_ERROR(1, "Failed to move object '%s' under '%s': the new parent lies inside the object",
                 object.GetName().c_str(), newParent->GetName().c_str());
    return true;
}
} // namespace

bool CHierarchy::MoveObjectInHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& newParent)
{
    if (!object)
        return false;
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    if (RefuseCycle(*object, newParent.get()))
        return false;
    if (newParent && newParent->FindChildPtr(object->GetName()) != nullptr)
    {
        TV_LOG_ERROR(1, "Object '%s' already have child named '%s'", newParent->GetClassName().data(),
                     object->GetName().c_str());
        return false;
    }
    DetachFromParent(object->m_pParent, object.get());
    DoAddChild(newParent, object);
    DoCallOnParentMoved(object.get(), object.get(), 1);
    m_ObjectListUnchanged = false;
    return true;
}

bool CHierarchy::MoveObjectToHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& newParent)
{
    if (!object || !newParent)
    {
        TV_LOG_ERROR(3, "Failed to move object! Object or new parent is empty!");
        return false;
    }
    if (m_Updating && IsPendingDestruction(object->GetGuid()))
        return false;
    TV_PROFILE_SCOPE("MoveObjectToHierarchy");
    CHierarchyObject* oldParent = object->m_pParent;
    std::shared_ptr<CHierarchy> target = newParent->GetHierarchy();
    if (!target)
        return false;
    if (RefuseCycle(*object, newParent.get()))
        return false;
    if (newParent->FindChildPtr(object->GetName()) != nullptr)
    {
        TV_LOG_ERROR(1, "Object '%s' already have child named '%s'", newParent->GetName().c_str(),
                     object->GetName().c_str());
        return false;
    }
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    {
        TV_PROFILE_SCOPE("Get objects to move");
        CollectSubtree(object, objects);
    }
    {
        TV_PROFILE_SCOPE("Remove from old parent");
        DetachFromParent(oldParent, object.get());
    }
    target->ReserveOwned(objects.size());
    for (const auto& moved : objects)
    {
        RemoveOwned(moved.get());
        moved->m_pHierarchy = target.get();
        target->AddOwned(moved);
    }
    {
        TV_PROFILE_SCOPE("Add as child");
        target->DoAddChild(newParent, object);
    }
    {
        TV_PROFILE_SCOPE("DoCallOnParentMoved");
        DoCallOnParentMoved(object.get(), object.get(), 1);
    }
    {
        TV_PROFILE_SCOPE("Call Res Events");
        if (m_ResourcesLoaded != target->m_ResourcesLoaded)
        {
            for (const auto& moved : objects)
            {
                if (m_ResourcesLoaded)
                {
                    moved->UnloadResources();
                }
                else
                {
                    moved->LoadResources();
                    moved->OnLoadResources();
                }
            }
        }
    }
    m_ObjectListUnchanged = false;
    target->m_ObjectListUnchanged = false;
    return true;
}

bool CHierarchy::MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                            const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition)
{
    if (!object || !newParent)
        return false;
    if (RefuseCycle(*object, newParent.get()))
        return false;
    CHierarchyObject2D* object2D = object->GetAs2D();
    vec2 absolute{0.0f, 0.0f};
    if (keepAbsolutePosition && object2D != nullptr)
        absolute = object2D->GetPositionAbsolute();
    const bool moved = object->m_pHierarchy == newParent->m_pHierarchy
                           ? MoveObjectInHierarchy(object, newParent)
                           : MoveObjectToHierarchy(object, newParent);
    if (moved && keepAbsolutePosition && object2D != nullptr)
        object2D->SetPositionAbsolute(absolute);
    return moved;
}

std::shared_ptr<CHierarchyObject>
CHierarchy::ChangeObjectClass(const std::shared_ptr<CHierarchyObject>& object, const std::string& className)
{
    if (!object)
        return {};
    if (object->GetClassName() == className)
        return object;
    std::shared_ptr<CHierarchyObject> parent = object->GetParent();
    const int32_t index = parent ? parent->GetChildIndex(object.get()) : 0;
    const int32_t count = parent ? static_cast<int32_t>(parent->GetChildCount()) : 0;
    NILO_GUID guid;
    NILO_GUID::Generate(guid);
    guid.Instance = m_InstanceTag;
    std::shared_ptr<CHierarchyObject> replacement =
        DoCreateObject(guid, object->GetName(), className, parent, false);
    if (!replacement)
        return {};

    const uint32_t tag = m_InstanceTag;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const std::shared_ptr<CClassField>& field : replacement->GetTypeInfo()->GetFields())
        {
            std::shared_ptr<CClassField> source = object->GetTypeInfo()->FindField(field->GetFullName());
            if (!source || source->GetValueType() != field->GetValueType() ||
                source->IsVector() != field->IsVector())
                continue;
            std::string text;
            if (field->IsVector())
            {
                const uint32_t count = source->GetElementCount(object.get());
                field->ResizeElements(replacement.get(), count);
                for (uint32_t i = 0; i < count; ++i)
                {
                    if (source->ElementToString(object.get(), i, text))
                        field->SetElementFromString(replacement.get(), i, text.c_str(), tag);
                }
            }
            else if (source->ToString(object.get(), text))
            {
                field->SetFromString(replacement.get(), text.c_str(), tag);
            }
        }
    }

    for (uint32_t i = 0; i < object->GetTriggerCount(); ++i)
    {
        std::shared_ptr<CTrigger> trigger = object->GetTriggerAt(i);
        if (!trigger || trigger->GetCount() == 0)
            continue;
        if (std::shared_ptr<CTrigger> copy = replacement->GetTrigger(trigger->GetName()))
            copy->CopyFrom(trigger.get(), false);
    }

    while (!object->m_Children.empty())
    {
        std::shared_ptr<CHierarchyObject> child = object->m_Children.front()->GetSelfAs<CHierarchyObject>();
        if (!child)
        {
            object->RemChild(0);
            continue;
        }
        bool move = !child->IsEditorHidden();
        if (!move)
        {
            const std::shared_ptr<CClassTypeInfo>& type = replacement->GetTypeInfo();
            std::shared_ptr<CClassField> field = type->FindFieldInGroup("Events", child->GetName());
            if (!field)
                field = type->FindField(child->GetName());
            move = field && (field->GetGroupPath() == "Events" || (field->GetFlags() & kFieldCustom) != 0);
        }
        if (!move || !MoveObject(child, replacement, false))
            object->RemChild(0);
    }
    {
        const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
        DoDestroyObject(object, false, false);
    }
    replacement->Rename(object->GetName());
    for (int32_t i = index + 1; i < count; ++i)
        replacement->MoveUp();
    return replacement;
}
} // namespace Tovra

/*
 * Works out which textures a project uses, lacks or carries without use, and keeps a tree of
 * texture resources in step with the result. A gather lists the files on disk, then loads the
 * project's hierarchies and reads the file-name fields of their objects; both steps fill one table
 * of descriptors, which Finalize sorts into the used, missing and unused maps. The tree, the
 * used-texture list and the HTML dump are made from those maps, so a gather or a loaded list has
 * to come first. The name index and the field caches hold raw pointers into other members, so they
 * are cleared together with what they point to. Listeners hear of the progress as a weighted
 * percentage over four phases.
 */
#include "core/Source/BuildSettings/CTextureInformationManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/SFileMapEntry.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/MovieNames.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_Resources.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/LipsyncCharacterMap.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kFlaggedFieldBit = 0x20000;
constexpr int32_t kEditorKindFileList = kEditorKindList | kEditorKindFileName;
constexpr const char* kHitmapField = "Hitmap file";
constexpr const char* kTexturesNode = "textures";
// Indexed by group number, so the order must match the values of kTextureUsed, kTextureUnused and
// kTextureMissing. The texts are also the names of the group nodes in the tree, and renaming one
// would orphan that group in saved trees.
constexpr const char* kGroupNames[] = {"used", "unused", "missing"};
constexpr const char* kTextureResourceClass = "CProject_TextureResource";
constexpr const char* kTextureResourcesClass = "CProject_TextureResources";
constexpr const char* kResourcesRootClass = "CProject_ResourcesRoot";
// The extensions of the file-system listing, in the order they are asked for.
const std::vector<std::string> kListedExtensions = {"png", "dds", "jpg",  "jpeg",
                                                    "bmp", "ogv", "webm", "tovramovie"};
// The patterns' extensions, in the order they are tried.
constexpr std::string_view kPatternExtensions[] = {".png", ".jpg", ".jpeg", ".dds",
                                                   ".bmp", ".ogv", ".webm", ".tovramovie"};
constexpr std::string_view kForbiddenNameSigns = "\\/:*?\"<>|";
// The order of the weights is that of the phases: file system, hierarchies, finalisation, synchronisation.
constexpr float kPhaseWeights[] = {0.1f, 0.8f, 0.05f, 0.1f};
constexpr const char* kHierarchyClasses[] = {"CProject_Location", "CProject_HUD", "CProject_InGameMenu",
                                             "CProject_Hierarchy", "CProject_CutScene"};

// Weak, so the registry does not extend the manager's life.
std::weak_ptr<CTextureInformationManager>& TextureReportInstance()
{
    static std::weak_ptr<CTextureInformationManager> instance;
    return instance;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Cuts at the last dot: "smoke.01.png" gives "smoke.01", and a name without a dot comes back
// whole.
std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::shared_ptr<CHierarchyObjectCollection> ObjectsOfClass(CHierarchy& hierarchy, const char* className)
{
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
    return type ? hierarchy.FindObjectsOfType(type) : nullptr;
}

// Returns a copy of the list, so callers can destroy or move nodes of the tree while they walk it.
std::vector<std::shared_ptr<CHierarchyObject>>
TextureNodesBelow(const std::shared_ptr<CHierarchyObject>& node)
{
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    if (std::shared_ptr<CHierarchyObjectCollection> nodes =
            node->CollectDescendantsOfType(CProject_TextureResource::GetStaticTypeInfoPtr()))
        found = nodes->GetObjects();
    return found;
}

// Renames a child that holds the name a new node needs: name_1, name_2, ... until the hierarchy takes one.
void MoveNameAside(CHierarchyObject& child, const std::string& name)
{
    // The loop asks for the child's name again after each attempt, so a refused rename leads to
    // the next number. After 9999 attempts it gives up and the child keeps its name.
    for (int i = 1; child.GetName() == name && i < 10000; ++i)
        child.Rename(name + "_" + std::to_string(i));
}

void SetPropertyText(CHierarchyObject& node, const char* name, const char* text)
{
    // A node without the property is passed over.
    if (std::shared_ptr<IProperty> property = node.FindProperty(name, ""))
        property->SetValueFromText(text);
}

std::shared_ptr<IStreamWriter> OpenDump(const std::string& name)
{
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    return files ? files->OpenWriteStream(name, CTextureInformationManager::kDumpsFolder,
                                          OutsideRootdirs | AllowDuplicateInRoots)
                 : nullptr;
}
} // namespace

// ---- Descriptor ----------------------------------------------------------------------------------------

void TextureDescriptor::AddSource(const std::string& source)
{
    // A plain list with a linear search keeps the sources in the order they were met, each one
    // once.
    if (std::find(m_Sources.begin(), m_Sources.end(), source) == m_Sources.end())
        m_Sources.push_back(source);
}

void TextureDescriptor::AddObjectPath(const std::string& path)
{
    if (std::find(m_ObjectPaths.begin(), m_ObjectPaths.end(), path) == m_ObjectPaths.end())
        m_ObjectPaths.push_back(path);
}

// ---- The instance and its listeners --------------------------------------------------------------------

std::shared_ptr<CTextureInformationManager> CTextureInformationManager::GetInstance()
{
    if (std::shared_ptr<CTextureInformationManager> live = TextureReportInstance().lock())
        return live;
    // The caller has to keep this pointer. When the last owner drops it, the gathered data goes
    // too, and the next call starts with an empty manager.
    auto created = std::make_shared<CTextureInformationManager>();
    TextureReportInstance() = created;
    return created;
}

void CTextureInformationManager::AddListener(ITextureInformationListener* listener)
{
    // Null and repeated pointers are ignored, so a listener hears of each event once. The pointers
    // are not owned: a listener must take itself off before it is destroyed.
    if (listener && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

void CTextureInformationManager::RemoveListener(ITextureInformationListener* listener)
{
    auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found != m_Listeners.end())
        m_Listeners.erase(found);
}

void CTextureInformationManager::RemoveAllListeners()
{
    m_Listeners.clear();
}

void CTextureInformationManager::Reset()
{
    // The listeners go as well, so whoever wants progress from the next gather has to register
    // again.
    m_Listeners.clear();
    std::fill(std::begin(m_Fractions), std::end(m_Fractions), 0.0f);
    m_LastPercent = 0.0f;
    ClearTextures();
    m_Used.clear();
    m_Unused.clear();
    m_Missing.clear();
    m_Project.reset();
    m_Visited.clear();
    m_Errors.clear();
    ForgetFileFields();
}

// The fraction is the share of one phase that is done, from 0 to 1; the other phases keep theirs.
void CTextureInformationManager::SetFraction(EPhase phase, float fraction)
{
    m_Fractions[phase] = fraction;
    Report();
}

void CTextureInformationManager::Report()
{
    // With the file system phase done and the hierarchies half way, this gives 0.1 + 0.8 * 0.5 =
    // 0.5, told as 50 percent.
    float weighted = 0.0f;
    for (int phase = 0; phase < kPhaseCount; ++phase)
        weighted += kPhaseWeights[phase] * m_Fractions[phase];
    const float percent = 100.0f * weighted;
    // Between 1 and 99 a listener hears of each whole percent once; the ends are always told.
    if (percent > 1.0f && percent < 99.0f && percent - m_LastPercent < 1.0f)
        return;
    // The list is walked in place, so a listener must not add or remove listeners from inside its
    // callback.
    for (ITextureInformationListener* listener : m_Listeners)
        listener->OnProgress(percent);
    // Stored only when listeners were told, so small steps add up: after 41.2, a 41.9 is held back
    // and a 42.3 goes out.
    m_LastPercent = percent;
}

void CTextureInformationManager::Message(const std::string& text)
{
    for (ITextureInformationListener* listener : m_Listeners)
        listener->OnMessage(text);
}

void CTextureInformationManager::BeginProgress()
{
    // Listeners hear OnBegin before the first percentage, and the zero is sent directly, past the
    // one-percent rule of Report.
    for (ITextureInformationListener* listener : m_Listeners)
        listener->OnBegin();
    m_LastPercent = 0.0f;
    std::fill(std::begin(m_Fractions), std::end(m_Fractions), 0.0f);
    for (ITextureInformationListener* listener : m_Listeners)
        listener->OnProgress(0.0f);
    m_LastPercent = 0.0f;
}

void CTextureInformationManager::EndProgress()
{
    // OnEnd comes before the closing Report, so a listener must still accept an OnProgress after
    // it has been told of the end.
    for (ITextureInformationListener* listener : m_Listeners)
        listener->OnEnd();
    Report();
}

// ---- Look-ups --------------------------------------------------------------------------------------------

int32_t CTextureInformationManager::GetTextureGroup(const std::string& name) const
{
    // A name in none of the three maps counts as missing, as does any name before a gather has
    // filled them. Callers that have to tell "unknown" from "missing" ask GetTextureDescriptor,
    // which answers null.
    const std::string key = ToLowerAsciiCopy(name);
    if (m_Missing.count(key))
        return kTextureMissing;
    if (m_Used.count(key))
        return kTextureUsed;
    if (m_Unused.count(key))
        return kTextureUnused;
    return kTextureMissing;
}

std::shared_ptr<TextureDescriptor>
CTextureInformationManager::GetTextureDescriptor(const std::string& name) const
{
    const std::string key = ToLowerAsciiCopy(name);
    for (const TextureMap* map : {&m_Missing, &m_Used, &m_Unused})
    {
        auto found = map->find(key);
        if (found != map->end())
            return found->second;
    }
    return nullptr;
}

void CTextureInformationManager::GetUsedTextures(std::vector<std::shared_ptr<TextureDescriptor>>& out) const
{
    // Appends without clearing the output. The descriptors are shared, so a change made through
    // them is seen by this manager as well.
    for (const auto& [key, descriptor] : m_Used)
        out.push_back(descriptor);
}

bool CTextureInformationManager::IsTextureName(std::string_view lowerName)
{
    // The search starts at index 1 so that there is a sign before the dot to look at. "a.png"
    // passes, while ".png" and "hud/.png" do not. The extension may stand anywhere in the name, so
    // "a.png.bak" passes too. The name must be lower-cased already, as the extensions are.
    for (std::string_view extension : kPatternExtensions)
    {
        // The pattern wants at least one allowed sign right before the dot.
        for (size_t at = lowerName.find(extension, 1); at != std::string_view::npos;
             at = lowerName.find(extension, at + 1))
        {
            if (kForbiddenNameSigns.find(lowerName[at - 1]) == std::string_view::npos)
                return true;
        }
    }
    return false;
}

float CTextureInformationManager::DownscaleFactorOf(int32_t code)
{
    // The code is an index: 2 gives 4.0 and 5 gives 0.25. A code outside 0 to 6 gives 1.0, which
    // leaves the size as it is.
    constexpr float kFactors[] = {1.0f, 2.0f, 4.0f, 8.0f, 0.5f, 0.25f, 0.125f};
    return code >= 0 && code < static_cast<int32_t>(std::size(kFactors)) ? kFactors[code] : 1.0f;
}

// ---- Gathering -------------------------------------------------------------------------------------------

bool CTextureInformationManager::GatherTextureInformation(const std::shared_ptr<IHierarchy>& project)
{
    // True means that no texture is missing. The order of the steps matters: the disk is listed
    // first, because a descriptor first made from a field would later be marked as existing but
    // get no file size or root folder.
    m_Project = project;
    ClearTextures();
    ScanFileSystem();
    // With a project of another kind no field is read, so whatever the disk holds ends up unused.
    if (auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(project))
        ScanHierarchies(*hierarchy);
    // The lists hold raw pointers to class fields, and they are needed only while objects are
    // being scanned.
    ForgetFileFields();
    Finalize();
    CollectErrors();
    return m_Errors.empty();
}

void CTextureInformationManager::ScanFileSystem()
{
    SetFraction(kPhaseFileSystem, 0.0f);
    Message("Gathering data from filesystem...");
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (files)
        files->Rescan(nullptr);
    SetFraction(kPhaseFileSystem, 0.3f);
    SetFraction(kPhaseFileSystem, 0.5f);
    FileSizeList listed;
    if (files)
        files->ListFilesByExtension(kListedExtensions, listed, true);
    SetFraction(kPhaseFileSystem, 0.8f);
    for (const auto& [path, size] : listed)
    {
        // Textures are named by their bare names; the listing gives where each was found.
        std::string name = BareFileName(path);
        auto found = m_TextureIndex.find(name);
        // Files of the same name in different folders share one descriptor; the first one listed
        // gives the size.
        if (found != m_TextureIndex.end())
        {
            found->second->m_Exists = true;
            continue;
        }
        auto descriptor = std::make_shared<TextureDescriptor>(name);
        descriptor->m_Exists = true;
        descriptor->m_FileSize = size;
        // The file system is present here, since without it the list would be empty and the loop
        // would not run.
        descriptor->m_RootFolder = files->GetRootFolderOf(name);
        AddTexture(std::move(name), std::move(descriptor));
    }
    SetFraction(kPhaseFileSystem, 1.0f);
}

bool CTextureInformationManager::IsVisited(const CProject_Hierarchy* node) const
{
    // Compares by address. The list holds shared pointers, so a visited node cannot be freed and
    // its address taken by another during the scan.
    return std::any_of(m_Visited.begin(), m_Visited.end(),
                       [node](const std::shared_ptr<CProject_Hierarchy>& visited)
                       { return visited.get() == node; });
}

void CTextureInformationManager::ScanHierarchies(CHierarchy& project)
{
    SetFraction(kPhaseHierarchies, 0.0f);
    Message("Gathering data from hierarchies...");
    m_Visited.clear();
    std::vector<std::shared_ptr<CHierarchyObjectCollection>> collections;
    size_t total = 0;
    // Collected before any scanning, so that the total is known when the first fraction is worked
    // out.
    for (const char* className : kHierarchyClasses)
    {
        std::shared_ptr<CHierarchyObjectCollection> nodes = ObjectsOfClass(project, className);
        total += nodes ? nodes->GetCount() : 0;
        collections.push_back(std::move(nodes));
    }
    size_t done = 0;
    for (const std::shared_ptr<CHierarchyObjectCollection>& nodes : collections)
    {
        if (!nodes)
            continue;
        for (const std::shared_ptr<CHierarchyObject>& object : nodes->GetObjects())
        {
            std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(object);
            // A node met before, under an earlier class name or as another node's child, still
            // counts as done. It was counted in the total, and the fraction would otherwise stop
            // short of 1.
            if (!node || IsVisited(node.get()))
            {
                ++done;
                continue;
            }
            m_Visited.push_back(node);
            Message("Gathering data from hierarchies... [" + std::to_string(done) + "/" +
                    std::to_string(total) + "]");
            const std::string className(node->GetTypeInfo()->GetName());
            std::string source;
            // The source names the group a texture is used in. The HUD and the in-game menu share
            // "hud", a cut scene gets its path behind "cutscene.", and any other node is its own
            // group by path.
            if (className == "CProject_HUD" || className == "CProject_InGameMenu")
                source = "hud";
            else if (className == "CProject_CutScene")
                source = "cutscene." + node->GetPath();
            else
                source = node->GetPath();
            ProcessNode(*node, source);
            // Walks a copy of the child list, so a change to the node's children during the scan
            // cannot upset the loop.
            for (CHierarchyObject* childPointer : std::vector<CHierarchyObject*>(node->GetChildren()))
            {
                std::shared_ptr<CProject_Hierarchy> child =
                    DynamicCast<CProject_Hierarchy>(childPointer->GetSelfAs<CHierarchyObject>());
                if (!child || IsVisited(child.get()))
                    continue;
                // Marked here so that a later class name does not scan the child again under its
                // own path, which would add a second source to its textures.
                m_Visited.push_back(child);
                std::string childSource = child->GetPath();
                if (auto zoom = DynamicCast<CProject_Zoom>(child))
                {
                    // A zoom shares its parent's source, so the textures of a place and its zooms
                    // stay in one group. It keeps its own path when it asks for that or when "poe"
                    // stands anywhere in its name, in any letter case.
                    const bool ownGroup =
                        zoom->UsesOwnResGroup() || Contains(ToLowerAsciiCopy(zoom->GetName()), "poe");
                    if (!ownGroup && zoom->GetParent())
                        childSource = zoom->GetParent()->GetPath();
                }
                ProcessNode(*child, childSource);
            }
            ++done;
            // The total is at least 1 here, because the object at hand was counted in it.
            SetFraction(kPhaseHierarchies, static_cast<float>(done) / static_cast<float>(total));
        }
    }
    // The project's own objects come last, after the loaded files, under a source of their own.
    ScanObjects(project, "project");
    m_Visited.clear();
    SetFraction(kPhaseHierarchies, 1.0f);
}

void CTextureInformationManager::ProcessNode(CProject_Hierarchy& node, const std::string& source)
{
    // A node that opts out of resource groups, or names no file, adds nothing.
    const std::string fileName = node.GetFileName();
    if (node.IsNoResGroup() || fileName.empty())
        return;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    hierarchy->Load(fileName);
    ScanObjects(*hierarchy, source);
    // The loaded objects can go at once: the descriptors took over strings and numbers from them,
    // and no pointers.
    hierarchy->Finalize();
}

const std::vector<CTextureInformationManager::SFileField>&
CTextureInformationManager::FileFieldsOf(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Three caches are tried in turn, cheapest first: the class of the previous object, the slot
    // for the address, then the map. Neighbouring objects are often of one class, which the first
    // test answers.
    if (type.get() == m_LastFieldType)
        return *m_LastFileFields;
    m_LastFieldType = type.get();
    // Asked for every object: a slot picked by the class record's address answers most classes without a
    // look-up in the map (its hash and division, and the walk of a bucket).
    const auto address = reinterpret_cast<uintptr_t>(type.get());
    // The low four bits are dropped and higher ones mixed in, as addresses of heap records differ
    // little in their lowest bits. For 0x12340 this is 0x1234 ^ 0x12 = 0x1226, taken modulo the
    // number of slots.
    SClassSlot& slot = m_ClassSlots[((address >> 4) ^ (address >> 12)) % m_ClassSlots.size()];
    // Two classes can fall on one slot, so the stored address has to be compared; on a clash the
    // later class takes the slot over and the earlier one goes back to the map.
    if (slot.m_Type == type.get())
        return *(m_LastFileFields = slot.m_Fields);
    auto found = m_FileFields.find(type.get());
    if (found == m_FileFields.end())
    {
        // Keeps the class record alive while its address is a key and its fields are pointed to;
        // otherwise another class could appear at the same address and get this list.
        m_FieldTypes.push_back(type);
        found = m_FileFields.emplace(type.get(), FileFieldsOfClass(type)).first;
    }
    slot = SClassSlot{type.get(), &found->second};
    // Pointers to the map's values stay valid when more classes are added, so the slot and this
    // member may hold them until ForgetFileFields.
    m_LastFileFields = &found->second;
    return found->second;
}

std::vector<CTextureInformationManager::SFileField>
CTextureInformationManager::FileFieldsOfClass(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Kept for the process: each gather meets every class of the game, and going through all the fields of
    // each reads hundreds of field records that are in no cache by then. A class only ever gains fields, so
    // a list made for as many fields as the class has now still holds; a class that ended may leave its
    // address to another, which its record's weak reference tells.
    struct SKnownClass
    {
        std::weak_ptr<CClassTypeInfo> m_Type;
        size_t m_FieldCount = 0;
        std::vector<SFileField> m_Fields;
    };
    static std::mutex s_Lock;
    // Allocated once and not deleted, so no static destructor ends it while the process shuts
    // down.
    static auto* const s_Known = new std::unordered_map<const CClassTypeInfo*, SKnownClass>();
    const std::vector<std::shared_ptr<CClassField>>& all = type->GetFields();
    // Held until the return value has been copied, so a caller does not share the stored list with
    // another thread.
    std::lock_guard<std::mutex> lock(s_Lock);
    SKnownClass& known = (*s_Known)[type.get()];
    // An expired weak reference gives null, which differs from the live type, so a reused address
    // leads to a new list. So does a changed count: a list made for 12 fields is not used once the
    // class has 14.
    if (known.m_Type.lock() == type && known.m_FieldCount == all.size())
        return known.m_Fields;
    // The entry may hold the list of an ended class or of an earlier field count, so it is emptied
    // before it is filled.
    known.m_Fields.clear();
    for (const std::shared_ptr<CClassField>& field : all)
    {
        if (!field)
            continue;
        const int32_t kind = field->GetEditorKind();
        // The kind is compared whole and not bit by bit, so a field with further kind bits set is
        // not taken for a file name.
        if (kind != kEditorKindFileName && kind != kEditorKindFileList)
            continue;
        known.m_Fields.push_back(SFileField{field.get(), kind == kEditorKindFileList,
                                            field->GetName() == kHitmapField,
                                            (field->GetFlags() & kFlaggedFieldBit) != 0});
    }
    known.m_Type = type;
    known.m_FieldCount = all.size();
    return known.m_Fields;
}

void CTextureInformationManager::ScanObjects(CHierarchy& hierarchy, const std::string& source)
{
    // The shared pointers in this list keep the objects alive for the length of the scan.
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    hierarchy.GetAllObjects(objects);
    // One string serves every field, which saves allocations; it is cleared before each read so
    // that nothing of the previous value remains.
    std::string value;
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        // Most fields are of no file: the class's own list of those that are is worked out once a gather.
        for (const SFileField& file : FileFieldsOf(object->GetTypeInfo()))
        {
            CClassField* const field = file.m_Field;
            if (!file.m_List)
            {
                value.clear();
                field->ToString(object.get(), value);
                if (!value.empty())
                    AddTextureForProperty(source, *object, value, file.m_Hitmap, file.m_Flagged);
                continue;
            }
            // A texture's own handling may change the list, so the count is read again before each step.
            for (uint32_t index = 0; index < field->GetElementCount(object.get()); ++index)
            {
                value.clear();
                field->ElementToString(object.get(), index, value);
                if (!value.empty())
                    AddTextureForProperty(source, *object, value, file.m_Hitmap, file.m_Flagged);
            }
        }
    }
}

// Returns the one descriptor for a name and notes the source in it. The result is null when the
// name has no texture extension, so each caller must allow for that. The pointer belongs to the
// table and ends with ClearTextures.
TextureDescriptor* CTextureInformationManager::FindOrAdd(const std::string& name, const std::string& source)
{
    // Most names come lower-cased already, in ASCII, which lower-casing leaves as it is: no copy is made to
    // look them up.
    const bool lowerAlready = std::none_of(name.begin(), name.end(),
                                           [](char c)
                                           {
                                               // A byte of 0x80 or more belongs to a sign outside
                                               // ASCII, which may have a lower-case form, so such a
                                               // name takes the full conversion.
                                               const auto byte = static_cast<unsigned char>(c);
                                               return byte >= 0x80 || (byte >= 'A' && byte <= 'Z');
                                           });
    std::string lowered;
    if (!lowerAlready)
        lowered = Utf8ToLower(name);
    const std::string& key = lowerAlready ? name : lowered;
    // Tested on the lowered key, because the extension patterns are lower-case: "Bg.PNG" passes as
    // "bg.png".
    if (!IsTextureName(key))
        return nullptr;
    TextureDescriptor* descriptor = nullptr;
    auto indexed = m_TextureIndex.find(key);
    if (indexed != m_TextureIndex.end())
        descriptor = indexed->second;
    else
        descriptor = AddTexture(key, std::make_shared<TextureDescriptor>(name));
    descriptor->AddSource(source);
    return descriptor;
}

void CTextureInformationManager::ForgetFileFields()
{
    // These members go together: the slots and the last list point into the map, and the map's
    // keys and field pointers rest on the types kept alive. A stale last type would hand out a
    // list that no longer exists.
    m_FileFields.clear();
    m_FieldTypes.clear();
    m_ClassSlots.fill(SClassSlot{});
    m_LastFieldType = nullptr;
    m_LastFileFields = nullptr;
}

TextureDescriptor* CTextureInformationManager::AddTexture(std::string key,
                                                          std::shared_ptr<TextureDescriptor> descriptor)
{
    // An existing key is not replaced: the table keeps its first descriptor, the new one is
    // dropped, and the pointer returned is that of the one kept.
    auto placed = m_Textures.emplace(std::move(key), std::move(descriptor));
    // The map's keys stay where they are until the map lets them go, and the index goes with them.
    m_TextureIndex.emplace(placed.first->first, placed.first->second.get());
    return placed.first->second.get();
}

void CTextureInformationManager::ClearTextures()
{
    // The index goes first, as it refers to the keys and descriptors that the table is about to
    // free.
    m_TextureIndex.clear();
    m_Textures.clear();
}

namespace
{
// Takes the factor from the nearest scene at or above the object. An object outside a scene leaves
// the descriptor as it is. With a texture in several scenes, the one scanned last decides.
void UpdateSceneFactor(TextureDescriptor* descriptor, CHierarchyObject& object)
{
    if (!descriptor)
        return;
    // By the class record rather than a cast: asked for every texture of every object.
    const CTypeInfo* sceneType = CBaseScene2D::GetStaticTypeInfoPtr();
    for (CHierarchyObject* walk = &object; walk; walk = walk->GetParentPtr())
    {
        if (walk->IsKindOf(sceneType))
        {
            // The cast needs no check of its own, since IsKindOf has just confirmed the class.
            descriptor->m_SceneAtlasDownscaleFactor =
                static_cast<CBaseScene2D*>(walk)->GetAtlasDownscaleFactor();
            return;
        }
    }
}
} // namespace

void CTextureInformationManager::AddTextureForProperty(const std::string& givenSource,
                                                       CHierarchyObject& object, const std::string& texture,
                                                       bool hitmap, bool flagged)
{
    // Turns one field value into descriptors, choosing by extension. Images, effects and lip-sync
    // maps are containers that stand for other files, so they are opened up and what they name is
    // recorded instead. A movie is recorded by its descriptor when there is one, and any other
    // value is taken as a texture name itself.
    static const std::string s_Items = "items";
    // An effect's textures are grouped under a name of their own, kept here.
    std::string effectSource;
    // Textures of an item go under "items" wherever the item stands. This is a pointer so that the
    // effect branch below can direct it to another name.
    const std::string* source = object.IsKindOf(CItem::GetStaticTypeInfoPtr()) ? &s_Items : &givenSource;
    const std::string lower = ToLowerAsciiCopy(texture);
    // Captures by reference, so it files under whatever "source" points to at the time of the
    // call, which the effect branch changes for each texture.
    auto addFound = [&](const std::string& name)
    {
        TextureDescriptor* descriptor = FindOrAdd(name, *source);
        UpdateSceneFactor(descriptor, object);
        if (descriptor)
            descriptor->AddObjectPath(object.GetPath());
    };
    auto resolved = [&](std::vector<std::string>& names)
    {
        ISceneEnvironment* environment = SceneServices().m_Environment;
        // False without an environment or when the container cannot be resolved; the value then
        // adds nothing.
        if (!environment || !environment->ResolveResourceFile(lower, names))
            return false;
        // Sorting brings equal names together, which std::unique needs to remove them.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return true;
    };
    if (Contains(lower, ".niloimage"))
    {
        std::vector<std::string> names;
        if (resolved(names))
        {
            for (const std::string& name : names)
                addFound(name);
        }
        return;
    }
    if (Contains(lower, ".tovraeffect") || Contains(lower, ".nilo_effect"))
    {
        std::vector<std::string> names;
        if (!resolved(names))
            return;
        for (const std::string& name : names)
        {
            if (Contains(name, ".dds"))
            {
                TV_LOG_ERROR(2, "Effect texture shoud not be in dds format %s", name.c_str());
                // Only this texture is passed over; the others of the effect are still recorded.
                continue;
            }
            // An effect's textures are grouped under the effect texture's own name.
            effectSource = WithoutExtension(name);
            source = &effectSource;
            addFound(name);
        }
        return;
    }
    if (Contains(lower, kMovieDescriptorExtension))
    {
        addFound(lower);
        return;
    }
    if (Contains(lower, ".ogv") || Contains(lower, ".webm"))
    {
        // "intro.ogv" becomes "intro" with the descriptor extension. If that file exists, it is
        // recorded in place of the movie; otherwise the movie counts as the texture.
        const std::string movie = WithoutExtension(lower) + kMovieDescriptorExtension;
        std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
        addFound(files && files->FileExists(movie) ? movie : lower);
        return;
    }
    if (Contains(lower, ".lipchar"))
    {
        std::vector<std::string> names;
        if (CollectLipCharTextures(lower, names))
        {
            for (const std::string& name : names)
                addFound(name);
        }
        return;
    }
    // A plain texture is the one case that records the flag and the hitmap mark. The flag follows
    // the latest field that names the texture, while the hitmap mark stays once it is set.
    TextureDescriptor* descriptor = FindOrAdd(lower, *source);
    if (descriptor)
    {
        descriptor->m_FlaggedField = flagged;
        descriptor->AddObjectPath(object.GetPath());
        if (hitmap)
            descriptor->m_UsedAsHitmap = true;
    }
    // Takes a null descriptor too, so it can stand outside the test above.
    UpdateSceneFactor(descriptor, object);
}

void CTextureInformationManager::Finalize()
{
    SetFraction(kPhaseFinalize, 0.0f);
    Message("Finalizing texture informations...");
    // Emptied first, as the maps may still hold the result of an earlier gather or a loaded list.
    m_Used.clear();
    m_Missing.clear();
    m_Unused.clear();
    const size_t count = m_Textures.size();
    size_t index = 0;
    for (const auto& [key, descriptor] : m_Textures)
    {
        // The records come in key order, so each goes at the end of its group.
        const bool named = !descriptor->m_Sources.empty();
        // On disk and named is used, named but not on disk is missing, on disk but not named is
        // unused. A record that is neither goes into no group.
        if (descriptor->m_Exists && named)
            m_Used.emplace_hint(m_Used.end(), key, descriptor);
        else if (named)
            m_Missing.emplace_hint(m_Missing.end(), key, descriptor);
        else if (descriptor->m_Exists)
            m_Unused.emplace_hint(m_Unused.end(), key, descriptor);
        // The index is read before it is raised, so four records give 0, 0.25, 0.5 and 0.75, and
        // the full 1 comes after the loop. The division is not reached with an empty table.
        SetFraction(kPhaseFinalize, static_cast<float>(index++) / static_cast<float>(count));
    }
    SetFraction(kPhaseFinalize, 1.0f);
}

void CTextureInformationManager::CollectErrors()
{
    m_Errors.clear();
    // One line for each missing texture, in key order. GatherTextureInformation takes an empty
    // list as success.
    for (const auto& [key, descriptor] : m_Missing)
        m_Errors.push_back("Missing texture: \"" + key + "\"!");
}

// ---- The used-texture list and the report ----------------------------------------------------------------

void CTextureInformationManager::LoadUsedTextures(const std::string& resourcesFile)
{
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (files && files->FileExists(kUsedTexturesDump))
    {
        // The names in the dump are added to the used map; the missing and unused maps are not
        // touched here.
        ReadUsedTextureList(files->OpenStream(kUsedTexturesDump), m_Used);
        return;
    }
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    hierarchy->Load(resourcesFile);
    std::shared_ptr<CHierarchyObject> root = FindResourcesRoot(*hierarchy);
    std::shared_ptr<CHierarchyObject> textures = root ? root->FindChild(kTexturesNode) : nullptr;
    std::shared_ptr<CHierarchyObject> used =
        textures ? textures->FindChild(kGroupNames[kTextureUsed]) : nullptr;
    if (used)
    {
        // Emptied only once the used group has been found, so a file without it leaves the list as
        // it was.
        m_Used.clear();
        for (CHierarchyObject* child : used->GetChildren())
        {
            const std::string name = Utf8ToLower(child->GetName());
            m_Used[name] = std::make_shared<TextureDescriptor>(name);
        }
    }
    hierarchy->Finalize();
}

bool CTextureInformationManager::ReadUsedTextureList(const std::shared_ptr<IStreamReader>& reader,
                                                     TextureMap& used)
{
    if (!reader)
        return false;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->Load(reader, 0);
    // A file that holds no element leaves the list as it was.
    if (root->GetName()[0] == '\0')
        return false;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
    {
        std::string name = Utf8ToLower(root->GetChildPointer(i)->GetAttribute("name"));
        // Must come before the move below, which empties the name.
        auto descriptor = std::make_shared<TextureDescriptor>(name);
        used[std::move(name)] = std::move(descriptor);
    }
    return true;
}

// Writes the keys in the form ReadUsedTextureList reads back: one child for each texture, with a
// "name" attribute. The HTML dump is written in either case, even when there is no writer for the
// list.
void CTextureInformationManager::SaveUsedTextures(const std::shared_ptr<IStreamWriter>& writer)
{
    if (writer)
    {
        std::shared_ptr<CXMLNodeEx> list = CXMLNodeEx::Create();
        list->SetName("used_textures");
        for (const auto& [key, descriptor] : m_Used)
        {
            std::shared_ptr<IXMLNode> texture = list->AddChild();
            texture->SetName("texture");
            texture->SetAttribute("name", key);
        }
        list->SaveToStream(writer);
    }
    WriteTexturesDump();
}

void CTextureInformationManager::WriteTexturesDump()
{
    std::shared_ptr<IStreamWriter> dump = OpenDump(kTexturesDump);
    if (!dump)
        return;
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    // With the filter on, a name is listed if its file is found outside an "/atlas/" folder;
    // without a file system nothing passes the filter.
    auto list = [&](const TextureMap& map, bool onlyOutsideAtlases)
    {
        for (const auto& [key, descriptor] : map)
        {
            // Atlas pictures are made from the textures; listing them as unused would only mislead.
            if (onlyOutsideAtlases &&
                !(files && files->FileExists(key) && !Contains(files->GetFullPath(key), "/atlas/")))
                continue;
            dump->WriteText("<li>");
            dump->WriteText(key);
            dump->WriteText("</li>");
        }
    };
    dump->WriteText("<h3>Texture raport</h3></br><br>");
    dump->WriteText("<h4>Missing textures</h4><ul>");
    list(m_Missing, false);
    dump->WriteText("</ul><h4 color=\"darkorange\">Unused textures</h4><ul>");
    // The filter is on for this list alone. A missing texture has no file, so the same test would
    // empty the list above.
    list(m_Unused, true);
    dump->WriteText("</ul><h4 color=\"green\">Used textures</h4><ul>");
    list(m_Used, false);
    dump->WriteText("</ul>");
}

// ---- The texture resource tree ---------------------------------------------------------------------------

std::shared_ptr<IHierarchy> CTextureInformationManager::LoadResourcesHierarchy(const std::string& fileName)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    hierarchy->Load(fileName);
    // On success the hierarchy goes to the caller as it was loaded, not finalised. Without exactly
    // one resources root nobody receives it, so it is finalised here and null is returned.
    if (FindResourcesRoot(*hierarchy))
        return hierarchy;
    hierarchy->Finalize();
    return nullptr;
}

std::shared_ptr<IHierarchy>
CTextureInformationManager::CreateResourcesHierarchy(const std::string& fileName,
                                                     const std::shared_ptr<IHierarchy>& project)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    // The hierarchy is new and has no resources root, so this call creates one and fills it; it
    // has to run before the save.
    BuildResourcesHierarchy(hierarchy, project);
    hierarchy->Save(fileName, kResourcesFolder);
    return hierarchy;
}

std::shared_ptr<IHierarchy>
CTextureInformationManager::BuildResourcesHierarchy(const std::shared_ptr<IHierarchy>& resources,
                                                    const std::shared_ptr<IHierarchy>& project)
{
    BeginProgress();
    std::shared_ptr<CHierarchyObject> root;
    if (auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(resources))
    {
        std::shared_ptr<CHierarchyObjectCollection> roots = ObjectsOfClass(*hierarchy, kResourcesRootClass);
        // An existing root is reused so that the settings stored below it survive. One is created
        // only when there is none.
        if (roots && roots->GetCount() > 0)
            root = roots->GetObjects().front();
        else
            root = hierarchy->CreateObject("resources", kResourcesRootClass, nullptr);
    }
    // Without a root nothing is gathered, but EndProgress still runs, so listeners that heard
    // OnBegin also hear OnEnd.
    if (root)
    {
        GatherTextureInformation(project);
        // Reads the three maps, so it has to follow the gather that fills them.
        SynchronizeTextureResources(root);
    }
    EndProgress();
    return resources;
}

void CTextureInformationManager::SynchronizeTextureResources(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return;
    std::shared_ptr<CHierarchyObject> textures = root->FindChild(kTexturesNode);
    SetFraction(kPhaseSynchronize, 0.0f);
    Message("Synchronizing texture resource hierarchies...");
    // An existing tree is updated in place, which keeps the settings and sub-groups made in it; a
    // new one is built only when the node is absent.
    if (textures)
        UpdateTextureTree(textures);
    else
        CreateTextureTree(root);
    SetFraction(kPhaseSynchronize, 1.0f);
}

namespace
{
std::shared_ptr<CHierarchyObject> EnsureGroupNode(const std::shared_ptr<CHierarchyObject>& textures,
                                                  int32_t group)
{
    // Looks the node up by name before it creates one, so repeated runs do not add a second group.
    // The result may still be null when the node cannot be created, and callers test for that.
    if (std::shared_ptr<CHierarchyObject> existing = textures->FindChild(kGroupNames[group]))
        return existing;
    return textures->CreateChildByClassName(kTextureResourcesClass, kGroupNames[group]);
}
} // namespace

void CTextureInformationManager::CreateTextureTree(const std::shared_ptr<CHierarchyObject>& root)
{
    std::shared_ptr<CHierarchyObject> textures =
        root->CreateChildByClassName(kTextureResourcesClass, kTexturesNode);
    if (!textures)
        return;
    std::shared_ptr<CHierarchyObject> groups[3];
    // The nodes are made in this order, but the array is indexed by group number, so the order
    // here need not match kGroupNames.
    for (int32_t group : {kTextureMissing, kTextureUsed, kTextureUnused})
        groups[group] = EnsureGroupNode(textures, group);
    const std::pair<const TextureMap*, int32_t> order[] = {
        {&m_Used, kTextureUsed}, {&m_Missing, kTextureMissing}, {&m_Unused, kTextureUnused}};
    for (const auto& [map, group] : order)
    {
        if (!groups[group])
            continue;
        for (const auto& [key, descriptor] : *map)
        {
            std::shared_ptr<CHierarchyObject> node =
                groups[group]->CreateChildByClassName(kTextureResourceClass, key);
            if (!node)
                continue;
            // The settings are written out on each new node, so the saved tree carries them from
            // the start.
            SetPropertyText(*node, "Atlas category", "0");
            SetPropertyText(*node, "Force common group", "0");
            SetPropertyText(*node, "Exclude from atlas", "0");
        }
    }
}

void CTextureInformationManager::UpdateTextureTree(const std::shared_ptr<CHierarchyObject>& textures)
{
    std::shared_ptr<CHierarchyObject> groups[3];
    for (int32_t group : {kTextureMissing, kTextureUsed, kTextureUnused})
        groups[group] = EnsureGroupNode(textures, group);

    // The authors' settings flow into the records first; the tree's shape changes after.
    std::vector<std::shared_ptr<CHierarchyObject>> nodes = TextureNodesBelow(textures);
    for (const std::shared_ptr<CHierarchyObject>& object : nodes)
    {
        auto& node = static_cast<CProject_TextureResource&>(*object);
        std::shared_ptr<TextureDescriptor> descriptor = GetTextureDescriptor(node.GetName());
        // This node's texture is gone from the maps; the next loop removes it.
        if (!descriptor)
            continue;
        descriptor->m_AtlasCategory = node.GetAtlasCategoryNumber();
        descriptor->m_ExcludeFromAtlas = node.IsExcludedFromAtlas();
        descriptor->m_ForceCommonGroup = node.IsForcedToCommonGroup();
        descriptor->m_ScaleFactor = node.GetAtlasDownscaleFactor();
    }
    for (const std::shared_ptr<CHierarchyObject>& node : nodes)
    {
        // In none of the maps means neither on disk nor named by an object. The list holds shared
        // pointers, so destroying a node does not disturb the loop.
        if (GetTextureDescriptor(node->GetName()))
            continue;
        if (std::shared_ptr<CHierarchy> hierarchy = node->GetHierarchy())
            hierarchy->DestroyObject(node);
    }
    // Collected anew, because the earlier list still holds the destroyed nodes. Each node left has
    // a descriptor, so the group it gets here is its real one and not the fallback for unknown
    // names.
    for (const std::shared_ptr<CHierarchyObject>& node : TextureNodesBelow(textures))
    {
        const int32_t wanted = GetTextureGroup(node->GetName());
        if (GetResourceGroup(node) != wanted)
            MoveObjectToGroup(textures, wanted, node);
    }
    const std::pair<int32_t, const TextureMap*> order[] = {
        {kTextureMissing, &m_Missing}, {kTextureUsed, &m_Used}, {kTextureUnused, &m_Unused}};
    for (const auto& [group, map] : order)
    {
        const std::shared_ptr<CHierarchyObject>& groupNode = groups[group];
        if (!groupNode)
            continue;
        // Gathered after the moves and through sub-groups as well, so a texture that sits in a
        // sub-group is not created a second time directly below the group.
        std::set<std::string> present;
        for (const std::shared_ptr<CHierarchyObject>& node : TextureNodesBelow(groupNode))
            present.insert(node->GetName());
        for (const auto& [key, descriptor] : *map)
        {
            if (present.count(key))
                continue;
            // No texture node of this group has the key, so a child that does is something else,
            // such as a sub-group. It moves aside, "a.png" to "a.png_1", and the new node gets the
            // exact key that later look-ups need.
            if (std::shared_ptr<CHierarchyObject> taken = groupNode->FindChild(key))
                MoveNameAside(*taken, key);
            groupNode->CreateChildByClassName(kTextureResourceClass, key);
        }
    }
}

std::shared_ptr<CHierarchyObject> CTextureInformationManager::FindResourcesRoot(CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyObjectCollection> roots = ObjectsOfClass(hierarchy, kResourcesRootClass);
    // More than one root is refused like none at all, so a caller does not work on an arbitrary
    // one.
    if (!roots || roots->GetCount() != 1)
        return nullptr;
    return roots->GetObjects().front();
}

int32_t CTextureInformationManager::GetResourceGroup(const std::shared_ptr<CHierarchyObject>& node)
{
    std::shared_ptr<CHierarchyObject> walk = node ? node->GetParent() : nullptr;
    if (!walk)
        return kTextureMissing;
    // Climbs past sub-groups to the nearest texture-resources node: for used/ui/a.png it passes
    // "ui" and stops at "used". It also stops at the top of the tree, where the name test below
    // then decides.
    while (walk->GetParent() && !walk->IsKindOf(CProject_TextureResources::GetStaticTypeInfoPtr()))
        walk = walk->GetParent();
    const std::string& name = walk->GetName();
    if (name == kGroupNames[kTextureUsed])
        return kTextureUsed;
    if (name == kGroupNames[kTextureUnused])
        return kTextureUnused;
    // Any other name counts as missing, as does a node without a parent above.
    return kTextureMissing;
}

void CTextureInformationManager::MoveObjectToGroup(const std::shared_ptr<CHierarchyObject>& textures,
                                                   int32_t group,
                                                   const std::shared_ptr<CHierarchyObject>& node)
{
    // The range test comes before the look-up because the group number indexes kGroupNames.
    std::shared_ptr<CHierarchyObject> target = textures && group >= kTextureUsed && group <= kTextureMissing
                                                   ? textures->FindChild(kGroupNames[group])
                                                   : nullptr;
    if (!target || !node)
    {
        TV_LOG_WARNING(3, "Failed to move resource to given group. Group isn't exist!");
        return;
    }
    // The sub-groups that hold the node inside its old group, innermost first.
    std::vector<std::string> chain;
    for (std::shared_ptr<CHierarchyObject> walk = node->GetParent();
         walk && !walk->IsKindOf(CProject_TextureResources::GetStaticTypeInfoPtr()); walk = walk->GetParent())
        chain.push_back(walk->GetName());
    // Walked from the outermost sub-group inwards, the reverse of how it was collected. For
    // used/ui/icons/a.png the chain is "icons", "ui", and moving to the missing group rebuilds
    // missing/ui/icons, so the arrangement of the tree survives the move.
    for (auto name = chain.rbegin(); name != chain.rend(); ++name)
    {
        std::shared_ptr<CHierarchyObject> next = target->FindChild(*name);
        // A child of that name which is no group cannot take the sub-group's place, so a group is
        // created instead.
        if (!next || !next->IsKindOf(CProject_Group::GetStaticTypeInfoPtr()))
            next = target->CreateChildByClassName("CProject_Group", *name);
        // Leaves the node where it was if a sub-group cannot be created.
        if (!next)
            return;
        target = next;
    }
    // The name is freed before the move so that the node can keep its own, by which the maps are
    // searched.
    if (std::shared_ptr<CHierarchyObject> taken = target->FindChild(node->GetName()))
        MoveNameAside(*taken, node->GetName());
    if (std::shared_ptr<CHierarchy> hierarchy = node->GetHierarchy())
        hierarchy->MoveObject(node, target, false);
}
} // namespace Tovra

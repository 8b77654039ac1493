#pragma once
// One loaded tree of scene objects: one location, one hidden-object scene, a dialog collection, the project
// itself, a templates collection. Its registry holds the only owning references to its objects; it keeps
// the root, the run-time state of the frame (clocks, location and resource states, open dialogs, render
// sources, the hovered object) and links the tree to the project that loaded it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Source/HierarchyAndObjects/HierarchyFiles.h"
#include "core/Source/HierarchyAndObjects/IHierarchy.h"

namespace Tovra
{
// What a build pass removed and what it left, filled when the caller asks for it.
struct SHierarchyBuildStats
{
    std::string m_Name;
    int32_t m_ObjectsLeft = 0;
    int32_t m_ObjectsRemoved = 0;
    int32_t m_PlainPanels = 0;
    int32_t m_Panels = 0;
    int32_t m_PlainPanelsWithoutTexture = 0;
    int32_t m_Actions = 0;
    int32_t m_Conditions = 0;
    int32_t m_KeysOutsideExtendedScenarios = 0;
    int32_t m_KeysInExtendedScenarios = 0;
};

class CDialog;
class CGameLoader;
struct SSavedStreamForm;
class CGuidReplacer;
class CLoadAhead;
class CObjectArena;
class CTypeInfo;
class CXMLNodeEx;
class CHierarchyObject;
class CHierarchyObjectCollection;
class IEditorModeListner;
class IHierarchyDialog;
class IGfxScene2D;
class IStream;
class IWidgetsInputManager;
struct SChildIteration;

// A scene object that registers itself with AddScene holds the renderer-side 2-D scene drawn for it.
class IHierarchyRenderSource
{
public:
    virtual ~IHierarchyRenderSource() = default;
    virtual std::shared_ptr<IGfxScene2D> GetRenderScene() const = 0;
};

class CHierarchy final : public IHierarchy
{
public:
    // A new, empty, self-owned hierarchy; the first flag marks a hierarchy loaded for a tool rather than
    // for play, the second allows the binary copy of its file.
    static std::shared_ptr<CHierarchy> Create(bool creationFlag1, bool creationFlag2);
    ~CHierarchy() override;
    CHierarchy(const CHierarchy&) = delete;
    CHierarchy& operator=(const CHierarchy&) = delete;

    // ---- Structure and registry
    void Finalize() override;
    bool IsFinalizing() const override { return m_Finalizing; }
    bool IsInitialized() const override { return m_Initialized; }
    // Destroys every object attached to the hierarchy and forgets the root and the name set.
    void Clear();
    std::shared_ptr<CHierarchyRoot> GetRoot() override;
    CHierarchyObject* GetRootPtr() const { return m_pRoot; }
    bool HasRoot() const override { return m_pRoot != nullptr; }
    bool IsEmpty() const override { return m_pRoot == nullptr; }
    void EnsureRoot();
    // Tells the editor of the new parent (SetParent does not): the dispatcher is looked up by the caller,
    // which has it at hand for its own report of the same object.
    void DoAddChild(const std::shared_ptr<CHierarchyObject>& parent,
                    const std::shared_ptr<CHierarchyObject>& child, IEditorModeListner* dispatcher);
    void DoAddChild(const std::shared_ptr<CHierarchyObject>& parent,
                    const std::shared_ptr<CHierarchyObject>& child);
    bool RemoveFromRegistry(const CHierarchyObject* object);
    std::shared_ptr<CHierarchyObject> FindObjectByGuid(const NILO_GUID& guid) override;
    std::shared_ptr<CHierarchyObject> FindObjectByPath(const std::string& path) override;
    std::shared_ptr<CHierarchyObject> FindObjectByPathNoCase(const std::string& path);
    uint32_t GetObjectCount() const { return static_cast<uint32_t>(m_Objects.size()) - m_OwnedHoles; }
    // Every object this hierarchy has made since it began, loaded or created, destroyed since or not (one
    // moved in from another hierarchy was made there): a measure of the work a run has done, which the
    // count of live objects hides where objects are made and dropped in turn.
    uint64_t GetCreatedObjectCount() const { return m_CreatedObjects; }
    // True while an object of this hierarchy holds the identifier.
    bool IsRegistered(const NILO_GUID& guid) const;

    // ---- Creation
    std::shared_ptr<CHierarchyObject> CreateObject(const std::string& name,
                                                   const std::shared_ptr<CClassTypeInfo>& classType,
                                                   const std::shared_ptr<CHierarchyObject>& parent) override;
    std::shared_ptr<CHierarchyObject> CreateObject(const std::string& name, const std::string& className,
                                                   const std::shared_ptr<CHierarchyObject>& parent) override;
    template <class T>
    std::shared_ptr<T> CreateObject(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    std::shared_ptr<CHierarchyObject> DoCreateObject(const NILO_GUID& guid, const std::string& name,
                                                     const std::shared_ptr<CClassTypeInfo>& classType,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     bool loading);
    std::shared_ptr<CHierarchyObject> DoCreateObject(const NILO_GUID& guid, const std::string& name,
                                                     const std::string& className,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     bool loading);
    static std::string MakeUniqueName(const CHierarchyObject* parent, const std::string& name);

    // ---- Destruction and moves
    void DestroyObject(const NILO_GUID& guid) override;
    void DestroyObject(const std::shared_ptr<CHierarchyObject>& object) override;
    void DestroyObjectLater(const std::shared_ptr<CHierarchyObject>& object) override;
    void DoDestroyObject(const std::shared_ptr<CHierarchyObject>& object, bool unregister,
                         bool alreadyDetached);
    // DoDestroyObject for a tree: the input manager every destroyed object is forgotten by, and the editor
    // told of each, are looked up once for all of them.
    void DoDestroyTree(const std::shared_ptr<CHierarchyObject>& object, bool unregister, bool alreadyDetached,
                       IWidgetsInputManager* input, IEditorModeListner* dispatcher);
    void DetachFromParent(CHierarchyObject* parent, CHierarchyObject* object);
    bool MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                    const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition) override;
    bool MoveObjectInHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                               const std::shared_ptr<CHierarchyObject>& newParent);
    bool MoveObjectToHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                               const std::shared_ptr<CHierarchyObject>& newParent);
    static void CollectSubtree(const std::shared_ptr<CHierarchyObject>& object,
                               std::vector<std::shared_ptr<CHierarchyObject>>& objects);
    static void DoCallOnParentMoved(CHierarchyObject* moved, CHierarchyObject* start, int32_t depth);
    std::shared_ptr<CHierarchyObject> ChangeObjectClass(const std::shared_ptr<CHierarchyObject>& object,
                                                        const std::string& className) override;
    bool IsPendingDestruction(const NILO_GUID& guid) const;
    bool IsUpdating() const { return m_Updating; }

    // ---- Frame
    void Update(float frameTime) override;
    void Update(const std::shared_ptr<CHierarchyObject>& object, float frameTime) override;
    void PreRender() override;
    void Render(int64_t& preRenderMs, int64_t& renderMs, int64_t& renderedCount);
    void FastForward(void* context) override;
    void* GetFastForwardContext() const override { return m_FastForwardContext; }
    // The flags word the running fast-forward was given as its context (the project's 3, 5, 8 and the
    // switch's 2 and 4); 0 outside one.
    uint32_t GetFastForwardFlags() const
    {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_FastForwardContext));
    }
    bool IsFastForwarding() const override { return m_FastForwarding; }
    void SnapshotObjects(std::vector<std::weak_ptr<CHierarchyObject>>& objects);
    static bool SelectNextAnimating(const std::vector<std::weak_ptr<CHierarchyObject>>& objects,
                                    std::vector<std::weak_ptr<CHierarchyObject>>& batch);
    void AddScene(const std::shared_ptr<CHierarchyObject>& source) override;
    void RemoveScene(const std::shared_ptr<CHierarchyObject>& source) override;
    uint32_t PurgeScenes() override;
    std::shared_ptr<CHierarchyObject> GetScene(uint32_t index) const override;
    float GetTotalTime() const override { return m_TotalTime; }
    // The sum of every frame time the hierarchy has been updated with, under the name the cloth asks by.
    float GetTotalUpdateTime() const { return GetTotalTime(); }
    float GetFrameTime() const override { return m_FrameTime; }
    float GetLocationTime() const override { return m_LocationTime; }
    void MarkObjectListChanged() { m_ObjectListUnchanged = false; }

    // ---- Locations and resources
    void EnterLocation() override;
    void LeaveLocation() override;
    void LoadResources() override;
    void UnloadResources() override;
    bool IsInLocation() const { return m_InLocation; }
    bool AreResourcesLoaded() const { return m_ResourcesLoaded; }

    // ---- Dialogs and hit testing
    // The stack holds the dialogs through the scene's dialog interface, which a CDialog is.
    void ShowDialog(const std::shared_ptr<IHierarchyDialog>& dialog, float seconds);
    // Closes the dialogs from the top down to this one (every dialog when it is empty) with the result; the
    // given time is the named dialog's when it is the top one, the others close at once. A dialog that is
    // not on the stack closes nothing.
    void HideDialog(const std::shared_ptr<IHierarchyDialog>& dialog, bool cancel, float seconds);
    bool IsDialogShown(const std::shared_ptr<IHierarchyDialog>& dialog) const;
    void RemoveDialog(const std::shared_ptr<IHierarchyDialog>& dialog);
    std::shared_ptr<CDialog> GetTopDialog() const;
    void CollectDialogsFrom(const std::string& className, bool exact,
                            std::vector<std::shared_ptr<CDialog>>& out) const;
    // The same for a class already looked up, for a caller that asks every frame.
    void CollectDialogsFrom(const CTypeInfo* type, bool exact, std::vector<std::shared_ptr<CDialog>>& out) const;
    std::shared_ptr<CWidget> FindWidgetAt(const vec2& point, bool force) override;
    bool BroadcastKey(int32_t key, bool down) override;
    bool BroadcastChar(int32_t character) override;
    std::shared_ptr<CHierarchyObject> GetHoveredObject() const override { return m_Hovered.lock(); }
    void SetHoveredObject(const std::shared_ptr<CHierarchyObject>& object) { m_Hovered = object; }

    // ---- Small accessors
    const NILO_GUID& GetGuid() const override { return m_Guid; }
    bool IsModified() const override { return m_Modified; }
    void SetModified(bool modified) override { m_Modified = modified; }
    void AddName(const std::string& name) override;
    uint32_t GetNameCount() const override { return static_cast<uint32_t>(m_Names.size()); }
    std::vector<std::string> GetNames() const override;
    void GetShortFlags(uint16_t& flags) const override { flags = 0; }
    bool GetCreationFlag1() const override { return m_CreationFlag1; }
    bool GetCreationFlag2() const override { return m_CreationFlag2; }
    uint8_t GetInstanceTag() const override { return m_InstanceTag; }
    void SetInstanceTag(uint8_t tag) override { m_InstanceTag = tag; }
    bool HasMark() const override { return m_Mark; }
    void SetMark() override { m_Mark = true; }
    void SetProject(const std::shared_ptr<IHierarchyProject>& project) override { m_Project = project; }
    std::shared_ptr<IHierarchyProject> GetProject() const override { return m_Project.lock(); }
    bool HasProject() const { return !m_Project.expired(); }
    void SetProjectNode(const std::shared_ptr<IHierarchyProjectNode>& node) override { m_ProjectNode = node; }
    std::shared_ptr<IHierarchyProjectNode> GetProjectNode() const override { return m_ProjectNode.lock(); }
    bool IsVisited() const override { return m_Visited; }
    void MarkVisited() override { m_Visited = true; }
    const std::string& GetName() const override { return m_Name; }
    void SetName(const std::string& name) override { m_Name = name; }
    void CallRootHook() override;
    std::shared_ptr<CHierarchy> GetSelf() const { return m_Self; }

    // ---- Files: XML loading (the identifier pre-pass, creation parents first, then OnLoad per subtree)
    void Load(const std::string& path, bool clear, SHierarchyLoadParams* params) override;
    void Load(const std::string& path, bool clear = false) { Load(path, clear, nullptr); }
    void Load(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
              SHierarchyLoadParams* params) override;
    void Load(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent)
    {
        Load(path, parent, nullptr);
    }
    void LoadHierarchyFromNode(const std::shared_ptr<IXMLNode>& node, bool clear,
                               SHierarchyLoadParams* params) override;
    // Load's read of the XML file (its binary twin is the caller's choice): the file parsed and the hierarchy
    // loaded from the document. Given document, one it holds already is read instead of the file, and a
    // parsed one is left in it for a later read; the hierarchy's name is the caller's.
    void LoadXmlFile(const std::string& path, bool clear, SHierarchyLoadParams* params,
                     std::shared_ptr<CXMLNodeEx>* document = nullptr);
    bool LoadFromNode(const std::shared_ptr<IXMLNode>& node, const std::shared_ptr<CHierarchyObject>& parent,
                      SHierarchyLoadParams* params) override;
    // The ".nilobin" twin of a ".nilomap" path; empty when the path names no XML hierarchy file.
    static std::string GetBinaryFileName(const std::string& path);
    std::shared_ptr<CHierarchyObject> DoLoadNode(IXMLNode& node,
                                                 const std::shared_ptr<CHierarchyObject>& parent,
                                                 const CGuidReplacer& replacer, uint32_t depth = 0);
    void DoCallOnLoad(CHierarchyObject& object, const CGuidReplacer& replacer);
    void CallOnLoadResources(CHierarchyObject& object);
    // Whether an object's name leaves room in its saved record: a map's object named past it is refused with a
    // line, as every part of a file that could never be saved is, instead of failing each save of the game.
    bool IsSaveableObjectName(const char* name, size_t length) const;

    // ---- Identifier replacement
    std::shared_ptr<CGuidReplacer> CreateGuidReplacer(IXMLNode& node);
    std::shared_ptr<CGuidReplacer> CreateGuidReplacer(CGameLoader& loader);
    // Adds the bytes it consumed to bytesRead; empty (a damaged list) when the count exceeds limit.
    std::shared_ptr<CGuidReplacer> CreateGuidReplacer(IStreamReader& reader, uint32_t& bytesRead,
                                                      uint32_t limit);
    static void ReplaceObjectGuids(CHierarchyObject& object, const CGuidReplacer& replacer);
    // The entries of an identifier list, in its order and in one pass of the registry: each reserved as it
    // is when free, else mapped to a fresh reserved identifier. Unusable identifiers are neither reserved nor
    // mapped. The list is used up.
    void ReserveListedGuids(CGuidReplacer& replacer, std::vector<NILO_GUID>& guids);
    // The identifier an object read from a file is created with: its own, or a fresh one when the file's is
    // one that cannot be a registry key (all zero, missing, or a value the registry keeps for itself).
    NILO_GUID ResolveLoadedGuid(const NILO_GUID& stored, const CGuidReplacer& replacer) const;
    static bool IsUsableGuid(const NILO_GUID& guid);

    // ---- XML saving
    void Save(const std::string& fileName, const std::string& path) override;
    void Save(const std::string& fileName, const std::string& path,
              const std::shared_ptr<CHierarchyObject>& object, bool recursive) override;
    void SaveXmlToStream(const std::shared_ptr<IStreamWriter>& writer) override;
    void SaveToNode(const std::shared_ptr<IXMLNode>& node) override;
    void SaveToNode(const std::shared_ptr<IXMLNode>& node, const std::shared_ptr<CHierarchyObject>& object,
                    bool recursive) override;
    void DoSaveNode(IXMLNode& element, CHierarchyObject& object, bool recursive);

    // ---- Binary form (object-stream chunk; standalone compressed copy)
    void SaveBinary(const std::shared_ptr<CGameSaver>& saver) override;
    // The chunk SaveBinary writes; the objects the save leaves out of the stream are added to leftOut and
    // stay in the tree until their destroyer comes.
    void WriteBinary(CGameSaver& saver, std::vector<std::shared_ptr<CHierarchyObject>>& leftOut);
    // What a binary save left out of the stream goes: later when a project runs, else at once.
    void DestroyLeftOut(const std::vector<std::shared_ptr<CHierarchyObject>>& leftOut);
    void SaveToStream(SHierarchySaveTarget* target) override;
    void SaveToStream(const std::shared_ptr<IStreamWriter>& writer);
    void LoadBinary(const std::shared_ptr<IStreamReader>& reader, bool clear,
                    SHierarchyLoadParams* params) override;
    void LoadFromStream(const std::string& path, bool clear, SHierarchyLoadParams* params) override;
    void LoadFromStream(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                        SHierarchyLoadParams* params) override;
    void LoadFromLoader(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                        SHierarchyLoadParams* params);
    std::shared_ptr<CHierarchyObject> DoLoadFromStream(CGameLoader& loader,
                                                       const std::shared_ptr<CHierarchyObject>& parent,
                                                       const CGuidReplacer& replacer);
    void DoLoadChildrenFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                                  const CGuidReplacer& replacer,
                                  std::vector<std::shared_ptr<CHierarchyObject>>& list);
    void SaveObjectBinary(CGameSaver& saver, CHierarchyObject& object, bool recursive);

    // ---- Plain-stream form (classes by name, 32-bit lengths)
    void SaveStream(const std::shared_ptr<IStreamWriter>& writer,
                    const std::shared_ptr<CHierarchyObject>& object) override;
    bool LoadStreamObjects(const std::shared_ptr<IStreamReader>& reader,
                           const std::shared_ptr<CHierarchyObject>& parent,
                           SHierarchyLoadParams* params) override;
    void LoadStream(const std::shared_ptr<IStreamReader>& reader,
                    const std::shared_ptr<CHierarchyObject>& parent, SHierarchyLoadParams* params) override;
    uint32_t SaveObjectStream(IStreamWriter& writer, CHierarchyObject& object, bool recursive);
    // end is the stream position where the enclosing block or record ends; nothing is read past it.
    std::shared_ptr<CHierarchyObject> DoLoadFromStream(IStreamReader& reader,
                                                       const std::shared_ptr<CHierarchyObject>& parent,
                                                       const CGuidReplacer& replacer, uint32_t end,
                                                       uint32_t depth);
    void DoLoadChildrenFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                                  const CGuidReplacer& replacer,
                                  std::vector<std::shared_ptr<CHierarchyObject>>& list, uint32_t end);

    // ---- Whole-tree walks, queries and developer passes (CHierarchy_Queries.cpp, CHierarchy_Build.cpp)
    std::shared_ptr<CHierarchyObjectCollection> FindObjectsOfType(const std::shared_ptr<CClassTypeInfo>& type);
    std::shared_ptr<CHierarchyObjectCollection>
    FindObjectsOfTypes(const std::vector<std::shared_ptr<CClassTypeInfo>>& types);
    std::shared_ptr<CHierarchyObjectCollection> FindObjectsOfClassOf(const std::shared_ptr<CRttiClass>& object);
    void GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& objects);
    bool GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector);
    void ReportMissingTexts(std::string& report);
    bool DispatchKey(int32_t key, bool down);
    bool DispatchChar(int32_t character);
    void GatherSoundsAndTexts(std::vector<std::string>& soundFiles, std::vector<std::string>& texts,
                              std::vector<std::string>& htmlLines);
    void GatherItemTextures(std::vector<std::string>& itemNames, std::vector<std::string>& textureNames);
    void BuildHierarchy(SHierarchyBuildStats* stats);

    // ---- Cloning and templates
    std::shared_ptr<CHierarchyObject> CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                  const std::shared_ptr<CHierarchyObject>& parent,
                                                  SHierarchyLoadParams* params) override;
    std::shared_ptr<CHierarchyObject> CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                  const std::shared_ptr<CHierarchyObject>& parent)
    {
        return CloneObject(source, parent, nullptr);
    }
    std::shared_ptr<CHierarchyObject> CloneObjectBinary(const std::shared_ptr<CHierarchyObject>& source,
                                                        const std::shared_ptr<CHierarchyObject>& parent,
                                                        SHierarchyLoadParams* params) override;
    // CloneObject in two steps, for many copies of one source under one parent: the source is saved once
    // and each load of the saved form is a copy of its own, with identifiers of its own, as CloneObject's.
    // The saved form is empty when no copy can be made under that parent.
    std::shared_ptr<IXMLNode> SaveForCloning(const std::shared_ptr<CHierarchyObject>& source,
                                             const std::shared_ptr<CHierarchyObject>& parent);
    // How many copies this thread has saved into a document so far (SaveForCloning's saves): a copy that
    // must go without one is told from one that went through one by this, not by its cost.
    static uint64_t GetDocumentCopySaveCount();
    std::shared_ptr<CHierarchyObject> CloneFromSaved(const std::shared_ptr<IXMLNode>& saved,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     SHierarchyLoadParams* params = nullptr);
    // CloneObjectBinary in the same two steps: the source's binary form, read again for each copy.
    std::shared_ptr<IStream> SaveForBinaryCloning(const std::shared_ptr<CHierarchyObject>& source,
                                                  const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> CloneFromSavedBinary(const std::shared_ptr<IStream>& saved,
                                                           const std::shared_ptr<CHierarchyObject>& parent,
                                                           SHierarchyLoadParams* params = nullptr);
    // The same for a source copied many times over (a hint's effect on every object): the saved form is
    // read through once, at its second copy, and each copy from then on is made from what that read found
    // (CHierarchyStream.cpp). Empty when no copy can be made under that parent.
    std::shared_ptr<SSavedStreamForm> SaveForStreamCopies(const std::shared_ptr<CHierarchyObject>& source,
                                                          const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> CloneFromStreamCopies(SSavedStreamForm& saved,
                                                            const std::shared_ptr<CHierarchyObject>& parent,
                                                            SHierarchyLoadParams* params = nullptr);
    // CloneObject's XML form without the document between the save and the load: each property is taken as
    // the document would hold its text and read back as the document's load reads it, so the copy is the
    // one CloneObject makes. A subtree this does not cover (a class with a document save or load of its own,
    // connected triggers, a property its class does not find again by its own name, nesting past the
    // load's limit) is copied through the document.
    std::shared_ptr<CHierarchyObject>
    CloneObjectWithoutDocument(const std::shared_ptr<CHierarchyObject>& source,
                               const std::shared_ptr<CHierarchyObject>& parent,
                               SHierarchyLoadParams* params = nullptr);
    // CloneObjectWithoutDocument in two steps, as SaveForStreamCopies and CloneFromStreamCopies are the
    // stream copy's (a search list's cells): the form holds the objects and property texts, or the document
    // where the copy leaves the source to it.
    struct SDirectSaved;
    struct SSavedDirectForm
    {
        std::shared_ptr<const SDirectSaved> m_Direct;
        std::shared_ptr<IXMLNode> m_Document;
    };
    SSavedDirectForm SaveForDirectCopies(const std::shared_ptr<CHierarchyObject>& source,
                                         const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> CloneFromDirectCopies(const SSavedDirectForm& saved,
                                                            const std::shared_ptr<CHierarchyObject>& parent,
                                                            SHierarchyLoadParams* params = nullptr);
    std::shared_ptr<CHierarchyObject> CreateFromTemplate(const std::string& newName,
                                                         const std::string& templateName,
                                                         const std::shared_ptr<CHierarchyObject>& parent,
                                                         int32_t contentKind) override;
    std::shared_ptr<CHierarchyObject> CreateFromTemplate(const std::string& newName,
                                                         const std::string& templateName,
                                                         const std::shared_ptr<CHierarchyObject>& parent)
    {
        return CreateFromTemplate(newName, templateName, parent, kCurrentTemplateKind);
    }

    // ---- Child-walk records of the scene objects
    SChildIteration* AcquireIteration();
    void ReleaseIteration();

private:
    CHierarchy(bool creationFlag1, bool creationFlag2);
    void CarryOutPendingDestructions();
    std::shared_ptr<CHierarchyObject> FindObjectByPathImpl(const std::string& path, bool ignoreRootCase);
    // DoCreateObject for a caller that holds the structure lock already (a binary load, once for all its
    // records), which would otherwise enter it again for every object. A caller that claimed the identifier
    // in the registry (claimed) enters the object there itself, once the object is whole.
    std::shared_ptr<CHierarchyObject> CreateUnderStructureLock(const NILO_GUID& guid, const std::string& name,
                                                               const std::shared_ptr<CClassTypeInfo>& classType,
                                                               const std::shared_ptr<CHierarchyObject>& parent,
                                                               bool loading, bool claimed = false);
    // The report of a creation refused because a live object holds its identifier.
    void ReportDuplicateGuid(const NILO_GUID& guid, bool loading);
    // The closing pass of every load over its top-level objects.
    void FinishLoad(const std::vector<std::shared_ptr<CHierarchyObject>>& objects,
                    const std::shared_ptr<CGuidReplacer>& replacer, SHierarchyLoadParams* params);
    // The plain-stream block prelude: an in-memory reader, the checked header and the identifier list.
    std::shared_ptr<CGuidReplacer> OpenStreamBlock(const std::shared_ptr<IStreamReader>& reader,
                                                   std::shared_ptr<IStreamReader>& memoryReader,
                                                   uint32_t& end);
    // A load of a saved form read through before: LoadStreamObjects's steps over its records.
    void LoadStreamForm(const SSavedStreamForm& saved, const std::shared_ptr<CHierarchyObject>& parent,
                        SHierarchyLoadParams* params);
    size_t DoLoadStreamForm(IStreamReader& reader, const SSavedStreamForm& saved, size_t index,
                            const std::shared_ptr<CHierarchyObject>& parent, const CGuidReplacer& replacer,
                            std::shared_ptr<CHierarchyObject>* loaded);
    // The owning list: an object enters it once as it is made or moved in and leaves it by its index.
    bool IsOwned(const CHierarchyObject* object) const;
    void AddOwned(const std::shared_ptr<CHierarchyObject>& object);
    void RemoveOwned(const CHierarchyObject* object);
    // Room for count more objects, growing by at least half again so that many small loads stay linear.
    void ReserveOwned(size_t count);
    // The end of a teardown that kept the owning list's places: the objects left close up, in their order.
    void CloseOwnedHoles();
    // One load's view of its identifier list, set for the load's length (HierarchyFileSupport.h); a load
    // inside it has its own and gives the outer one back.
    friend class CLoadAhead;
    std::shared_ptr<CHierarchyObject> CloneThrough(const std::shared_ptr<CHierarchyObject>& source,
                                                   const std::shared_ptr<CHierarchyObject>& parent,
                                                   SHierarchyLoadParams* params, bool binary);
    // A clone's load of a saved form under the parent, by the hierarchy that owns the parent (LoadInto: the
    // load itself, given that hierarchy and the load's parameters), then FinishClone. The parameter is not
    // named Load: in the definition outside the class the member functions of that name would hide it.
    // The direct copy's saved form (CHierarchyClone.cpp) and its load, as DoLoadNode loads a document.
    static bool CanCopyWithoutDocument(CHierarchyObject& object, uint32_t depth, SDirectSaved& saved);
    // Whether the copy of the source under the parent is made without a document; if so, its saved form.
    static bool SaveWithoutDocument(const std::shared_ptr<CHierarchyObject>& source,
                                    const std::shared_ptr<CHierarchyObject>& parent, SDirectSaved& saved);
    static void SaveWithoutDocument(CHierarchyObject& object, SDirectSaved& saved, std::string& text);
    void LoadWithoutDocument(const SDirectSaved& saved, const std::shared_ptr<CHierarchyObject>& parent,
                             SHierarchyLoadParams* params);
    size_t DoLoadWithoutDocument(const SDirectSaved& saved, size_t index,
                                 const std::shared_ptr<CHierarchyObject>& parent,
                                 const CGuidReplacer& replacer, std::shared_ptr<CHierarchyObject>* loaded);
    template <class LoadInto>
    std::shared_ptr<CHierarchyObject> LoadClone(const std::shared_ptr<CHierarchyObject>& parent,
                                                SHierarchyLoadParams* params, LoadInto load);
    // The copy a clone's load added under the parent, entered into the location when this hierarchy is in one.
    std::shared_ptr<CHierarchyObject> FinishClone(const std::shared_ptr<CHierarchyObject>& parent,
                                                  uint32_t childCountBefore, const SHierarchyLoadParams& prepared,
                                                  SHierarchyLoadParams* params);

    struct SNameFlags
    {
        bool m_First = true;
        bool m_Second = true;
    };

    std::string m_Name;
    CHierarchyObject* m_pRoot = nullptr;
    // The only owning references to the objects, in no particular order; look-ups by identifier go to the
    // process-wide object registry, which every load and creation consults anyway.
    std::vector<std::shared_ptr<CHierarchyObject>> m_Objects;
    // While the whole tree is torn down an object leaving the owning list leaves an empty place there:
    // the last one moving into its place would be a write to an object far off in memory for every one.
    bool m_KeepOwnedPlaces = false;
    uint32_t m_OwnedHoles = 0;
    uint64_t m_CreatedObjects = 0;
    // Where a large hierarchy makes the objects no load's arena takes: see CreateUnderStructureLock.
    std::unique_ptr<CObjectArena> m_pObjectArena;
    // A root was replaced by another (a damaged file with two): the one it replaced, and the tree below it,
    // are still owned here, outside the root's tree, until the next Clear looks for them.
    bool m_HasFormerRoots = false;
    std::vector<NILO_GUID> m_PendingDestruction;
    // The children of the objects a destruction is taking apart, each level's after its parent's, kept
    // between destructions so that one does not allocate.
    std::vector<std::shared_ptr<CHierarchyObject>> m_TeardownHeld;
    bool m_Updating = false;
    float m_TotalTime = 0.0f;
    float m_FrameTime = 0.0f;
    bool m_CreationFlag1 = false;
    bool m_DuplicateReported = false;
    bool m_CreationFlag2 = false;
    bool m_ResourcesLoaded = false;
    std::weak_ptr<IHierarchyProject> m_Project;
    bool m_FastForwarding = false;
    bool m_ObjectListUnchanged = true;
    // The walks' records, one for each walk nested in another, in blocks of kIterationsPerBlock: each
    // record stays where it is while the hierarchy lives.
    static constexpr size_t kIterationsPerBlock = 8;
    std::vector<std::unique_ptr<SChildIteration[]>> m_IterationBlocks;
    size_t m_NextFreeIteration = 0;
    float m_LocationTime = 0.0f;
    bool m_Finalizing = false;
    bool m_InLocation = false;
    std::shared_ptr<CHierarchy> m_Self;
    bool m_Initialized = false;
    bool m_Modified = false;
    NILO_GUID m_Guid;
    std::map<std::string, SNameFlags> m_Names;
    bool m_Mark = false;
    uint8_t m_InstanceTag = 0;
    void* m_FastForwardContext = nullptr;
    std::weak_ptr<CHierarchyObject> m_Hovered;
    std::vector<std::weak_ptr<CHierarchyObject>> m_RenderSources;
    std::vector<std::weak_ptr<IHierarchyDialog>> m_Dialogs;
    std::weak_ptr<IHierarchyProjectNode> m_ProjectNode;
    bool m_Visited = false;
    CLoadAhead* m_pLoadAhead = nullptr;
    // The objects the last binary save wrote: room for their identifiers is set aside ahead of the records.
    uint32_t m_LastSavedObjectCount = 0;
};
} // namespace Tovra

/*
 * Declares the calls through which a scene tree is built, run, searched, saved and torn down, all
 * pure virtual but for the destructor and one inline query. Operations on the whole tree sit
 * beside overloads for a single object or for loading below a given parent, told apart by argument
 * type alone. Objects pass in and out as shared pointers, so a returned object stays alive while
 * the caller holds it, even after the tree has let go of it. The work behind the calls takes the
 * process-wide locks of HierarchyLocks.h, so it matters which of them a caller already holds.
 */
#pragma once
// One loaded tree of scene objects as the project, the loaders and game code use it. CHierarchy is the only
// implementation; the file operations (loading, saving, cloning) join this interface with the file side.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class CClassTypeInfo;
class CGameSaver;
class CHierarchyObject;
class CHierarchyRoot;
class CRttiClass;
class CWidget;
class IHierarchyProject;
class IHierarchyProjectNode;
class IStreamReader;
class IStreamWriter;
class IXMLNode;
// Both records are defined in HierarchyFiles.h, which a caller has to include before it can fill
// one in.
struct SHierarchyLoadParams;
struct SHierarchySaveTarget;

// A pure virtual added here has to be implemented in CHierarchy as well, or that class can no
// longer be instantiated.
class IHierarchy
{
public:
    virtual ~IHierarchy() = default;

    virtual void LoadResources() = 0;
    virtual void UnloadResources() = 0;
    virtual void EnterLocation() = 0;
    virtual void LeaveLocation() = 0;
    // Runs under the update lock, which nests outside the structure and child-list locks. A thread
    // that holds only one of those must not call this: another thread taking them in the proper
    // order could then deadlock with it.
    virtual void Update(float frameTime) = 0;
    virtual void Update(const std::shared_ptr<CHierarchyObject>& object, float frameTime) = 0;
    // Runs under the render lock, with the same nesting rule as Update has for the update lock.
    virtual void PreRender() = 0;
    virtual std::shared_ptr<CWidget> FindWidgetAt(const vec2& point, bool force) = 0;
    // Offers the key (down or up) or the character to every widget of the hierarchy; true when any took it.
    virtual bool BroadcastKey(int32_t key, bool down) = 0;
    virtual bool BroadcastChar(int32_t character) = 0;
    // The second argument picks the overload: a string or literal goes to the class name form, a
    // shared pointer to this one. A bare nullptr converts to both and does not compile.
    virtual std::shared_ptr<CHierarchyObject>
    CreateObject(const std::string& name, const std::shared_ptr<CClassTypeInfo>& classType,
                 const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual std::shared_ptr<CHierarchyObject>
    CreateObject(const std::string& name, const std::string& className,
                 const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual void DestroyObject(const NILO_GUID& guid) = 0;
    virtual void DestroyObject(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual bool MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                            const std::shared_ptr<CHierarchyObject>& newParent,
                            bool keepAbsolutePosition) = 0;
    virtual void Finalize() = 0;
    virtual bool IsFinalizing() const = 0;
    virtual std::shared_ptr<CHierarchyObject> FindObjectByPath(const std::string& path) = 0;
    virtual std::shared_ptr<CHierarchyObject> FindObjectByGuid(const NILO_GUID& guid) = 0;
    // Not const, unlike HasRoot: through a const IHierarchy one can ask whether there is a root
    // but not fetch it.
    virtual std::shared_ptr<CHierarchyRoot> GetRoot() = 0;
    virtual bool HasRoot() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool IsInitialized() const = 0;
    // Returned by reference, so take a copy if the identifier is needed after the hierarchy is
    // gone.
    virtual const NILO_GUID& GetGuid() const = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual float GetTotalTime() const = 0;
    virtual void AddName(const std::string& name) = 0;
    virtual uint32_t GetNameCount() const = 0;
    // Returns a copy: changing the vector does not change the hierarchy's names, which are added
    // through AddName.
    virtual std::vector<std::string> GetNames() const = 0;
    virtual void GetShortFlags(uint16_t& flags) const = 0;
    // IsDataOnly is not virtual and answers from this call, so an implementation that changes this
    // answer changes both.
    virtual bool GetCreationFlag1() const = 0;
    // A hierarchy read only for its data (resource reports, load information, the editor): nothing in it is
    // wired, launched or run. The first creation flag under the name its readers use.
    bool IsDataOnly() const { return GetCreationFlag1(); }
    virtual bool GetCreationFlag2() const = 0;
    virtual float GetFrameTime() const = 0;
    virtual float GetLocationTime() const = 0;
    // Go on with the returned pointer after the call, not with the one passed in.
    virtual std::shared_ptr<CHierarchyObject>
    ChangeObjectClass(const std::shared_ptr<CHierarchyObject>& object, const std::string& className) = 0;
    virtual uint8_t GetInstanceTag() const = 0;
    // The tag has eight bits: 255 is the largest value, and 256 would arrive as 0.
    virtual void SetInstanceTag(uint8_t tag) = 0;
    virtual bool HasMark() const = 0;
    virtual void SetMark() = 0;
    virtual std::shared_ptr<CHierarchyObject> GetHoveredObject() const = 0;
    virtual void AddScene(const std::shared_ptr<CHierarchyObject>& source) = 0;
    virtual void RemoveScene(const std::shared_ptr<CHierarchyObject>& source) = 0;
    virtual uint32_t PurgeScenes() = 0;
    virtual std::shared_ptr<CHierarchyObject> GetScene(uint32_t index) const = 0;
    virtual void SetProject(const std::shared_ptr<IHierarchyProject>& project) = 0;
    virtual std::shared_ptr<IHierarchyProject> GetProject() const = 0;
    virtual void SetProjectNode(const std::shared_ptr<IHierarchyProjectNode>& node) = 0;
    virtual std::shared_ptr<IHierarchyProjectNode> GetProjectNode() const = 0;
    // Whether a logic object of the scene has entered its location; false when the hierarchy is created.
    virtual bool IsVisited() const = 0;
    virtual void MarkVisited() = 0;
    // The context is untyped and carries no ownership: whoever reads it back through
    // GetFastForwardContext has to cast it to the very type passed in here, and the compiler
    // cannot check that.
    virtual void FastForward(void* context) = 0;
    virtual void* GetFastForwardContext() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual bool IsFastForwarding() const = 0;
    virtual void CallRootHook() = 0;
    // The deferred destructions belong to the update and run under its lock, so the object may
    // still be found in the tree between this call and then.
    virtual void DestroyObjectLater(const std::shared_ptr<CHierarchyObject>& object) = 0;

    // ---- Files: XML (".nilomap"), its binary copy (".nilobin"), saved-game chunks and plain streams.
    virtual void Load(const std::string& path, bool clear, SHierarchyLoadParams* params) = 0;
    // Pass the parent as a shared pointer. A raw pointer converts to bool but not implicitly to a
    // shared pointer, so Load(path, object.get(), params) compiles and picks the overload above
    // with clear as true. The LoadFromStream pair has the same trap.
    virtual void Load(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                      SHierarchyLoadParams* params) = 0;
    // As an XML load this heeds m_TopObjectsOnly in params; the binary loads further down make
    // every object whatever it says.
    virtual void LoadHierarchyFromNode(const std::shared_ptr<IXMLNode>& node, bool clear,
                                       SHierarchyLoadParams* params) = 0;
    virtual bool LoadFromNode(const std::shared_ptr<IXMLNode>& node,
                              const std::shared_ptr<CHierarchyObject>& parent,
                              SHierarchyLoadParams* params) = 0;
    virtual void Save(const std::string& fileName, const std::string& path) = 0;
    virtual void Save(const std::string& fileName, const std::string& path,
                      const std::shared_ptr<CHierarchyObject>& object, bool recursive) = 0;
    virtual void SaveXmlToStream(const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual void SaveToNode(const std::shared_ptr<IXMLNode>& node) = 0;
    virtual void SaveToNode(const std::shared_ptr<IXMLNode>& node,
                            const std::shared_ptr<CHierarchyObject>& object, bool recursive) = 0;
    virtual void SaveBinary(const std::shared_ptr<CGameSaver>& saver) = 0;
    // With m_LeftOut null in the target, the objects left out of the stream are destroyed as the
    // save ends, on the saving thread. A caller for which that is too early or the wrong thread
    // passes a list and destroys them itself.
    virtual void SaveToStream(SHierarchySaveTarget* target) = 0;
    virtual void LoadBinary(const std::shared_ptr<IStreamReader>& reader, bool clear,
                            SHierarchyLoadParams* params) = 0;
    virtual void LoadFromStream(const std::string& path, bool clear, SHierarchyLoadParams* params) = 0;
    virtual void LoadFromStream(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams* params) = 0;
    virtual void SaveStream(const std::shared_ptr<IStreamWriter>& writer,
                            const std::shared_ptr<CHierarchyObject>& object) = 0;
    // Gives a result to test, which LoadStream, with the same arguments, does not.
    virtual bool LoadStreamObjects(const std::shared_ptr<IStreamReader>& reader,
                                   const std::shared_ptr<CHierarchyObject>& parent,
                                   SHierarchyLoadParams* params) = 0;
    virtual void LoadStream(const std::shared_ptr<IStreamReader>& reader,
                            const std::shared_ptr<CHierarchyObject>& parent,
                            SHierarchyLoadParams* params) = 0;
    // To match source objects with their copies, set m_KeepReplacer in params: m_Replacer then
    // holds the map from the source's identifiers to those of the copy.
    virtual std::shared_ptr<CHierarchyObject> CloneObject(const std::shared_ptr<CHierarchyObject>& source,
                                                          const std::shared_ptr<CHierarchyObject>& parent,
                                                          SHierarchyLoadParams* params) = 0;
    virtual std::shared_ptr<CHierarchyObject>
    CloneObjectBinary(const std::shared_ptr<CHierarchyObject>& source,
                      const std::shared_ptr<CHierarchyObject>& parent, SHierarchyLoadParams* params) = 0;
    // For contentKind, kCurrentTemplateKind (5) stands for the project's current kind, so callers
    // need not look that up first.
    virtual std::shared_ptr<CHierarchyObject>
    CreateFromTemplate(const std::string& newName, const std::string& templateName,
                       const std::shared_ptr<CHierarchyObject>& parent, int32_t contentKind) = 0;
};
} // namespace Tovra

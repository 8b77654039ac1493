#pragma once
// The records that hierarchy loads and saves pass around, and the fixed names of the hierarchy file: the XML
// document (".nilomap"), its compressed binary copy (".nilobin") and the plain-stream form of clones.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovra
{
class CGameLoader;
class CGameSaver;
class CGuidReplacer;
class CHierarchyObject;
class IStreamWriter;

// Passed to every load; the overloads without it pass a record with all members empty.
struct SHierarchyLoadParams
{
    // In: hand back the identifier replacer the load built.
    bool m_KeepReplacer = false;
    // Out: the old-to-new identifier map of the load, set only when m_KeepReplacer is true.
    std::shared_ptr<CGuidReplacer> m_Replacer;
    // In: read the binary form from this loader (a saved game's stream) instead of from any file.
    std::shared_ptr<CGameLoader> m_Loader;
    // In: an XML load makes only the file's top objects, with their own fields, and none of the objects
    // inside them (a reader that wants the root's values alone). The binary forms load everything.
    bool m_TopObjectsOnly = false;
};

// Where CHierarchy::SaveToStream writes: into a caller's object stream (saved games) or, standalone, a
// compressed object stream onto the writer.
struct SHierarchySaveTarget
{
    std::shared_ptr<CGameSaver> m_Saver;
    std::shared_ptr<IStreamWriter> m_Writer;
    // Set: the objects the save leaves out of the stream are handed here, for the caller to destroy once
    // it is safe (a save of several maps on several threads destroys them afterwards, on its own thread).
    // Null: they are destroyed as the save ends.
    std::vector<std::shared_ptr<CHierarchyObject>>* m_LeftOut = nullptr;
};

namespace HierarchyFileNames
{
inline constexpr const char* kHierarchy = "HIERARCHY";
inline constexpr const char* kObject = "OBJECT";
inline constexpr const char* kName = "NAME";
inline constexpr const char* kClassName = "CLASSNAME";
inline constexpr const char* kGuid = "GUID";
inline constexpr const char* kHidden = "HIDDEN";
inline constexpr const char* kEditorOnly = "EDITORONLY";
inline constexpr const char* kSchema = "SCHEMA";
inline constexpr const char* kCustomData = "CUSTOMDATA";
inline constexpr const char* kRootClass = "CHierarchyRoot";
inline constexpr const char* kXmlExtension = ".nilomap";
inline constexpr const char* kClonedSuffix = "_cloned";
} // namespace HierarchyFileNames

// Chunk and block framing of the two binary forms.
inline constexpr uint8_t kHierarchyChunkId = 7;
inline constexpr uint8_t kHierarchyObjectChunkId = 2;
inline constexpr uint8_t kHierarchyFormVersion = 1;
inline constexpr uint8_t kFieldsChunkId = 4;
// Deeper trees than this are refused by every reader: recursion over outside data must not run out of stack,
// and a saved game nests one chunk per level within the saver's kMaxChunkDepth: a tree loaded deeper could
// never be saved.
inline constexpr uint32_t kMaxHierarchyDepth = 90;
// The template content kind that means "the project's current one".
inline constexpr int32_t kCurrentTemplateKind = 5;
} // namespace Tovra

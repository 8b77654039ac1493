#pragma once
// What the hierarchy's file code needs of the engine root, with fallbacks for hierarchies used without one
// (tools and tests): the file system, XML nodes, and the bounded readers of the binary forms.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class CClassTypeInfo;
class CHierarchy;
class CXMLNodeEx;
class IFileSystem;
class IStream;
class IStreamReader;
class IXMLNode;

// Holds the registry of live objects while a load reserves its identifier list and maps the taken ones to
// fresh identifiers, so two loads on different threads cannot both take the same free identifier. Only the
// registry's and the replacer's own work runs under it: no object code.
struct SObjectRegistryLock
{
    SObjectRegistryLock();
    ~SObjectRegistryLock();
    SObjectRegistryLock(const SObjectRegistryLock&) = delete;
    SObjectRegistryLock& operator=(const SObjectRegistryLock&) = delete;
};

// What one load learns before it creates its objects and keeps for the creation: an XML pre-pass's
// identifiers by element, in the order the load reads them (pre-order, as written), with where the next one
// stands (skipped subtrees leave the position behind until an element further on turns up), and the
// classes the file names. (The registry keeps the slots of the reservation itself and fetches them ahead.)
class CLoadAhead
{
public:
    explicit CLoadAhead(CHierarchy& hierarchy);
    ~CLoadAhead();
    CLoadAhead(const CLoadAhead&) = delete;
    CLoadAhead& operator=(const CLoadAhead&) = delete;

    // An XML pre-pass's identifiers as parsed, with the elements they came from, so that the load does not
    // parse each one a second time.
    void KeepParsed(std::vector<const IXMLNode*>&& elements, const std::vector<NILO_GUID>& parsed);
    // The parsed identifier of the element when the pre-pass listed it.
    bool TakeParsed(const IXMLNode* element, NILO_GUID& guid);
    // The class of a class name the file gives: a file names a handful of classes thousands of times.
    std::shared_ptr<CClassTypeInfo> FindClass(const char* name);
    // Whether the load stops at the file's top objects (SHierarchyLoadParams::m_TopObjectsOnly).
    void SetTopObjectsOnly(bool topOnly) { m_TopObjectsOnly = topOnly; }
    bool IsTopObjectsOnly() const { return m_TopObjectsOnly; }
    // A binary load's claim of the next record's identifier, made in the hold of the registry that filled
    // the record before it (CObjectRegistry::FillAndClaimNext). Taken, and given up either way, by the next
    // record: it is its claim only when the record is of that identifier.
    CObjectRegistry::SClaim& NextClaim() { return m_NextClaim; }
    // Where a binary load reads each record's name before the object copies it: one block for the load,
    // grown to its longest name, where a string of the record's own took a block for every name too long to
    // be held in place, and a map names most of its objects so.
    std::string& RecordName() { return m_RecordName; }
    bool TakeNextClaim(const NILO_GUID& guid, CObjectRegistry::SClaim& claim)
    {
        const bool ours = m_NextClaim.m_Ahead && m_NextClaim.m_Guid == guid;
        if (ours)
            claim = m_NextClaim;
        m_NextClaim.m_Ahead = false;
        return ours;
    }

private:
    CHierarchy& m_Hierarchy;
    CLoadAhead* m_pOuter;
    std::vector<const IXMLNode*> m_ParsedElements;
    std::vector<NILO_GUID> m_Parsed;
    size_t m_NextParsed = 0;
    bool m_TopObjectsOnly = false;
    CObjectRegistry::SClaim m_NextClaim;
    std::string m_RecordName;
    // The name as the file gives it: the document the load reads outlives the load.
    struct SNamedClass
    {
        std::string_view m_Name;
        std::shared_ptr<CClassTypeInfo> m_Type;
    };
    std::vector<SNamedClass> m_Classes;
};

// The plain-stream form of a subtree kept for its copies. Its first copy is a load of the stream as any
// other; at the second the form is read through once for what every load of it finds the same (each
// record's name, class, identifier and hidden mark, where its field block lies, the room its child list
// takes and how many of its children follow), and each copy from then on makes its objects from that and
// loads each one's fields from the saved bytes at their place, as the load of the stream does. A hint's
// effect copied onto every object read the whole form again for each, a fifth of those copies' time. A form
// its load would find damaged anywhere, or nested too deep, is loaded as a stream for every copy: its
// loads report what they find.
struct SSavedStreamForm
{
    struct SRecord
    {
        std::string m_Name;
        std::string m_ClassName;
        // The class the name found at the read, while the registry's answers hold.
        std::shared_ptr<CClassTypeInfo> m_Type;
        NILO_GUID m_Guid;
        bool m_Hidden = false;
        uint32_t m_Fields = 0;
        uint32_t m_ChildRoom = 0;
        uint32_t m_Children = 0;
        // The index past the record's subtree.
        size_t m_End = 0;
    };
    std::shared_ptr<IStream> m_Stream;
    uint32_t m_Copies = 0;
    bool m_Read = false;
    bool m_Whole = false;
    uint64_t m_TypesGeneration = 0;
    std::vector<NILO_GUID> m_Guids;
    std::vector<SRecord> m_Records;
    uint32_t m_TopRecords = 0;
};

namespace HierarchyFileSupport
{
std::shared_ptr<IFileSystem> GetFileSystem();
std::shared_ptr<IXMLNode> CreateNode();
// Always a node: a document that does not parse leaves what was built up to the error.
std::shared_ptr<CXMLNodeEx> LoadNode(const std::shared_ptr<IStreamReader>& reader);
// The parsed document of a hierarchy file (LoadNode); empty, and logged, when the file does not open.
std::shared_ptr<CXMLNodeEx> LoadDocument(const std::string& path);
// Opens a content file for reading through the file system; without one, as a path on disk.
std::shared_ptr<IStreamReader> OpenForReading(const std::string& path, bool loadIntoMemory);
// The stream position of the reader, 0 without a stream.
uint32_t Tell(IStreamReader& reader);
bool SeekTo(IStreamReader& reader, uint32_t position);
// A uint32 byte count and the bytes, refused (false) when the count passes end.
bool ReadString(IStreamReader& reader, std::string& value, uint32_t end);
// Reads the saved form's records through (CHierarchyStream.cpp); false, with the form to be loaded as a
// stream, where its load would find it damaged.
bool ReadStreamForm(SSavedStreamForm& form);
} // namespace HierarchyFileSupport
} // namespace Tovra

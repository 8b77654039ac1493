#pragma once
// The node tree of every XML data file. A root node owns a document: the parser's buffer (loaded strings stay
// in it), an arena that holds every node below the root and the attribute arrays of all of them. Children
// handed out share ownership of the whole document, so a child outlives its root when a caller keeps it.
// Strings set through the interface are copies in the document's string room (a long one, or one set
// after many replaced ones, on the heap, where the node owns it).

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "core/Source/XMLParser/IXMLNode.h"

namespace Tovra
{
class CXMLDocument;

class CXMLNodeEx : public IXMLNode
{
public:
    // Loading stops at this depth: clearing and writing a tree recurse once per level.
    static constexpr int32_t kMaxDepth = 512;

    static std::shared_ptr<CXMLNodeEx> Create();

    CXMLNodeEx();
    ~CXMLNodeEx() override;

    void SaveToStream(const std::shared_ptr<IStreamWriter>& writer) override;
    void Load(const std::shared_ptr<IStreamReader>& reader, uint32_t size) override;
    std::shared_ptr<IXMLNode> AddChild() override;
    uint32_t GetChildCount() override;
    std::shared_ptr<IXMLNode> GetChild(uint32_t index) override;
    IXMLNode* GetChildPointer(uint32_t index) override;
    std::shared_ptr<IXMLNode> GetChild(const char* name, int32_t n) override;
    void RemoveChild(uint32_t index) override;
    void DiscardChild(uint32_t index) override;
    void SetText(const std::string& text) override;
    void SetAttribute(const std::string& name, const std::string& value) override;
    void RemoveAttribute(const std::string& name) override;
    void SetName(const std::string& name) override;
    const char* GetText() override;
    bool IsTextEmpty() override;
    const char* GetName() override;
    bool IsName(const std::string& name) override;
    bool IsName(const char* name) override;
    const char* GetAttribute(const std::string& name) override;
    const char* GetAttribute(const char* name) override;
    bool HasAttribute(const std::string& name) override;
    bool HasAttribute(const char* name) override;
    void GetAttributes(const char* const* names, const char** values, uint32_t count) override;

    // Loads from bytes already in memory; Load does the same after reading its stream.
    void LoadFromBytes(const void* bytes, uint32_t size, const char* name);
    // Whether the last Load or LoadFromBytes of this root failed: the input was empty or did not open or
    // read, did not parse to its end, or nested too deep. The tree holds what was built up to there.
    bool HasLoadError() const;
    // The XML that SaveToStream writes.
    std::string SaveToString();
    void Clear();
    void WriteNode(std::string& out, int32_t depth);
    // Writes an element with no attributes and no children as WriteNode writes one: with its text, or in the
    // empty element's form when the text is null. A writer of a flat file (a profile's values) writes its
    // text with it and builds no document for that.
    static void WriteTextElement(std::string& out, int32_t depth, const char* name, const char* text);

    // Empties the process-wide list that keeps removed children alive; the engine root calls it at shutdown.
    static void ReleaseKeptNodes();
    static size_t KeptNodeCount();

private:
    friend class CXMLDocument;
    using SAttribute = std::pair<const char*, const char*>;

    CXMLDocument& Document();
    // Starts a fresh document for this root (the old one lives on while anyone holds a node of it).
    void StartDocument();
    // Tells the document this node lives in that the node took memory its destructor gives back.
    void NoteHeldMemory() const;
    void LoadFromParser();
    // Frees a string the node took, unless its document holds it (the parser's buffer, the string room).
    void FreeString(const char* text) const;
    // Null for the empty text unless keepEmpty (an attribute's name is never null).
    char* CopyString(std::string_view text, bool keepEmpty = false) const;
    void FreeAttributes();
    void AppendChild(CXMLNodeEx* child);
    // Takes the child out of the list; null for an index past the end.
    CXMLNodeEx* UnlinkChild(uint32_t index);
    CXMLNodeEx* ChildAt(uint32_t index);
    std::shared_ptr<CXMLNodeEx> Share(CXMLNodeEx* node);
    SAttribute* FindAttribute(const char* name) const;

    // Sets the name and the key IsName compares first.
    void TakeName(const char* name);
    // eightReadable: eight bytes from the name's start lie in its buffer (the name may be shorter).
    void TakeName(const char* name, uint32_t length, bool eightReadable);

    // What walks over a loaded tree read (the children, the attributes, the name's key) comes first: a node
    // of a document's arena begins a cache line, so a walk touches one line of each node it passes.
    CXMLNodeEx* m_NextSibling = nullptr;
    CXMLNodeEx* m_FirstChild = nullptr;
    // Callers walk children by index; the last position asked for makes the next one a single step.
    CXMLNodeEx* m_CursorNode = nullptr;
    // Sorted by name; the array lies in the document's arena.
    SAttribute* m_Attributes = nullptr;
    // The name's first eight bytes (zero past its end) and its length: most names are told apart by these
    // without reading the name's bytes, which lie in the parser's buffer, far from the node.
    uint64_t m_NameHead = 0;
    uint32_t m_ChildCount = 0;
    uint32_t m_CursorIndex = 0;
    uint32_t m_AttributeCount = 0;
    uint32_t m_NameLength = 0;
    const char* m_Name = nullptr;
    const char* m_Text = nullptr;
    CXMLNodeEx* m_LastChild = nullptr;
    CXMLDocument* m_Document = nullptr;
    uint32_t m_AttributeCapacity = 0;
    // Set on a root only: the document it owns. Every node points at the document it lives in.
    std::shared_ptr<CXMLDocument> m_OwnedDocument;
};
} // namespace Tovra

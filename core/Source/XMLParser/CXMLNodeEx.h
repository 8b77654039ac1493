#pragma once
// The node tree of every XML data file. Loaded strings stay in the parser's buffer (the node keeps the parser
// alive); strings set through the interface are copies the node owns.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "core/Source/XMLParser/IXMLNode.h"

namespace Tovra
{
class CXMLNodeEx : public IXMLNode
{
public:
    // Loading stops at this depth: destroying, clearing and writing a tree recurse once per level.
    static constexpr int32_t kMaxDepth = 512;

    static std::shared_ptr<CXMLNodeEx> Create();

    CXMLNodeEx();
    ~CXMLNodeEx() override;

    void SaveToStream(const std::shared_ptr<IStreamWriter>& writer) override;
    void Load(const std::shared_ptr<IStreamReader>& reader, uint32_t size) override;
    std::shared_ptr<IXMLNode> AddChild() override;
    uint32_t GetChildCount() override;
    std::shared_ptr<IXMLNode> GetChild(uint32_t index) override;
    std::shared_ptr<IXMLNode> GetChild(const char* name, int32_t n) override;
    void RemoveChild(uint32_t index) override;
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

    // Loads from bytes already in memory; Load does the same after reading its stream.
    void LoadFromBytes(const void* bytes, uint32_t size, const char* name);
    // The XML that SaveToStream writes.
    std::string SaveToString();
    void Clear();
    void WriteNode(std::string& out, int32_t depth);

    // Empties the process-wide list that keeps removed children alive; the engine root calls it at shutdown.
    static void ReleaseKeptNodes();
    static size_t KeptNodeCount();

private:
    void LoadFromParser();
    bool OwnedByParser(const char* text) const;
    void FreeString(const char* text) const;
    char* CopyString(const std::string& text) const;

    std::shared_ptr<CXMLSaxParser> m_Parser;
    const char* m_Name = nullptr;
    const char* m_Text = nullptr;
    XMLAttributeMap m_Attributes;
    std::vector<std::shared_ptr<CXMLNodeEx>> m_Children;
};
} // namespace Tovra

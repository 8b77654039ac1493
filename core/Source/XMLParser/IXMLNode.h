#pragma once
// One XML element as the engine sees it: a name, a text, attributes ordered by name and an ordered list of
// children; loadable from a stream and writable to one.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

class IXMLNode
{
public:
    IXMLNode() = default;
    virtual ~IXMLNode() = default;
    IXMLNode(const IXMLNode&) = delete;
    IXMLNode& operator=(const IXMLNode&) = delete;

    virtual void SaveToStream(const std::shared_ptr<IStreamWriter>& writer) = 0;
    // Replaces the node's contents with the stream's first element and its subtree; size 0 reads to the end.
    virtual void Load(const std::shared_ptr<IStreamReader>& reader, uint32_t size) = 0;
    virtual std::shared_ptr<IXMLNode> AddChild() = 0;
    virtual uint32_t GetChildCount() = 0;
    virtual std::shared_ptr<IXMLNode> GetChild(uint32_t index) = 0;
    // The child without a reference of its own: valid while the node it came from is held and the child is
    // not removed. Walks over a whole loaded document take no reference per element.
    virtual IXMLNode* GetChildPointer(uint32_t index) = 0;
    // The n-th child (from 0) of that name; a child without a name has the empty name.
    virtual std::shared_ptr<IXMLNode> GetChild(const char* name, int32_t n) = 0;
    // The removed child stays a valid, empty node until shutdown, for whoever still holds a pointer to it
    // (and with it the memory of its whole document).
    virtual void RemoveChild(uint32_t index) = 0;
    // Removes a childless child that nothing else points to (one just added and left empty): unlike
    // RemoveChild it keeps nothing alive.
    virtual void DiscardChild(uint32_t index) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetAttribute(const std::string& name, const std::string& value) = 0;
    virtual void RemoveAttribute(const std::string& name) = 0;
    virtual void SetName(const std::string& name) = 0;
    // String getters never return null: a missing string is the empty string.
    virtual const char* GetText() = 0;
    virtual bool IsTextEmpty() = 0;
    virtual const char* GetName() = 0;
    virtual bool IsName(const std::string& name) = 0;
    virtual bool IsName(const char* name) = 0;
    virtual const char* GetAttribute(const std::string& name) = 0;
    virtual const char* GetAttribute(const char* name) = 0;
    virtual bool HasAttribute(const std::string& name) = 0;
    virtual bool HasAttribute(const char* name) = 0;
    // Several attributes in one walk over the element's: names in strcmp order, each once; values[i] is the
    // value of names[i] (the empty string for an attribute without one), or null when there is none.
    virtual void GetAttributes(const char* const* names, const char** values, uint32_t count) = 0;
};
} // namespace Tovra

#pragma once
// While one of these lives on a thread, the XML field load of that thread remembers which field each (class,
// property name) names: a file holds thousands of objects of a few classes, each naming the same few
// properties, and the class's own look-up hashes the whole name byte by byte and hands out a reference of
// its own every time. What is remembered goes with the outermost scope, so no class or field is trusted past
// the load that found it.

namespace Tovra
{

class CXmlFieldMemoScope
{
public:
    CXmlFieldMemoScope();
    ~CXmlFieldMemoScope();
    CXmlFieldMemoScope(const CXmlFieldMemoScope&) = delete;
    CXmlFieldMemoScope& operator=(const CXmlFieldMemoScope&) = delete;

private:
    // The scopes inside the outermost one of a thread go on with what it remembers.
    bool m_Outermost;
};
} // namespace Tovra

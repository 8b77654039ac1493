#pragma once
// A forward-only cursor over the events of one CXMLSaxParser, for readers that walk a file without a tree.

#include <memory>

#include "core/Source/XMLParser/CXMLSaxParser.h"

namespace Tovra
{
class CXMLSaxReader
{
public:
    // Deeper nesting than this is refused by SkipElement: it recurses once per level.
    static constexpr int32_t kMaxSkipDepth = 256;

    bool Start(const std::shared_ptr<CXMLSaxParser>& parser);
    bool Next();
    bool IsElement(int32_t type, const char* name, bool advance);
    bool SkipElement();
    bool FindElement(int32_t type, const char* name, bool advance);

    const SXMLSaxElement& Current() const { return m_Current; }
    bool AtEnd() const { return m_AtEnd; }

private:
    bool SkipElement(int32_t depth);
    bool Matches(int32_t type, const char* name) const;

    std::shared_ptr<CXMLSaxParser> m_Parser;
    SXMLSaxElement m_Current;
    bool m_AtEnd = true;
};
} // namespace Tovra

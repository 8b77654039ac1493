/*
 * Holds one current event of a shared parser and lets callers test it, step past it or search on
 * from it. Start has to succeed before the other calls are of use. All movement goes through Next,
 * which refills the event and records in m_AtEnd whether there was one.
 */
#include "core/Source/XMLParser/CXMLSaxReader.h"

#include <cstring>

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
bool CXMLSaxReader::Start(const std::shared_ptr<CXMLSaxParser>& parser)
{
    m_Parser = parser;
    m_Current.Reset();
    m_AtEnd = true;
    if (!m_Parser)
        return false;
    return Next();
}

bool CXMLSaxReader::Next()
{
    if (!m_Parser)
    {
        m_Current.Reset();
        m_AtEnd = true;
        return false;
    }
    const bool result = m_Parser->NextElement(m_Current);
    m_AtEnd = !result;
    return result;
}

bool CXMLSaxReader::Matches(int32_t type, const char* name) const
{
    if (m_Current.m_Type != type)
        return false;
    // A null name accepts any name; an event without a name compares as the empty string.
    if (name && std::strcmp(m_Current.m_Name ? m_Current.m_Name : "", name) != 0)
        return false;
    return true;
}

bool CXMLSaxReader::IsElement(int32_t type, const char* name, bool advance)
{
    if (!Matches(type, name))
        return false;
    if (advance)
        Next();
    // Taken after the move: with advance set, a match on the last event still returns false.
    return !m_AtEnd;
}

bool CXMLSaxReader::SkipElement()
{
    return SkipElement(0);
}

bool CXMLSaxReader::SkipElement(int32_t depth)
{
    // Depths 0 to 256 are processed and 257 is refused, which bounds the stack used by the
    // recursion below.
    if (depth > kMaxSkipDepth)
    {
        TV_LOG_ERROR(1, "Bad XML: elements nested deeper than %i levels", kMaxSkipDepth);
        return false;
    }
    switch (m_Current.m_Type)
    {
    case XML_ELEMENT_END:
    case XML_ELEMENT_TEXT:
        return Next();
    case XML_ELEMENT_START:
    {
        // The name points into the parser's buffer, so it stays valid while the cursor moves on.
        const char* name = m_Current.m_Name ? m_Current.m_Name : "";
        if (!Next())
            return false;
        for (;;)
        {
            if (m_Current.m_Type == XML_ELEMENT_TEXT)
                return Next();
            if (m_Current.m_Type == XML_ELEMENT_END &&
                std::strcmp(m_Current.m_Name ? m_Current.m_Name : "", name) == 0)
                return Next();
            // A nested start consumes its own end in the recursive call, so in <a><a></a></a> the
            // first end cannot close the outer element.
            if (!SkipElement(depth + 1))
                return false;
        }
    }
    default:
        return false;
    }
}

bool CXMLSaxReader::FindElement(int32_t type, const char* name, bool advance)
{
    // The current event is tested before any move, so a search can succeed where the cursor
    // already stands.
    do
    {
        if (Matches(type, name))
        {
            if (advance)
                Next();
            if (!m_AtEnd)
                return true;
        }
    } while (SkipElement() && !m_AtEnd);
    return false;
}
} // namespace Tovra

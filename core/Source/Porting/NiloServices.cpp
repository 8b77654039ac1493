/*
 * Offers text lookup, XML checking, debug flags and a shared lock as free functions. A lookup goes
 * to either the JSON store or the locale system, chosen by the key's prefix, and never falls from
 * one to the other. The file check reads the whole file and hands its bytes to the text check,
 * which runs a single forward pass and turns the place where it stopped into a line and column.
 * The flag word and the lock are the only state kept between calls.
 */
#include "core/Source/Porting/NiloServices.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
namespace
{
constexpr const char* kJsonKeyPrefix = "json:";
constexpr size_t kJsonKeyPrefixLength = 5;

uint32_t g_DebugFlags = 0;

// The mutex is recursive, so a thread that already holds it can enter again without deadlock.
std::recursive_mutex& GuidRemapLock()
{
    // Created before the program's entry point, so the first loader thread never races its construction.
    static std::recursive_mutex lock;
    return lock;
}
// Nothing reads this reference; its initialiser makes the call that constructs the mutex. Code
// that runs earlier during static initialisation still gets a constructed mutex, because it goes
// through the function.
[[maybe_unused]] std::recursive_mutex& g_GuidRemapLockAtStartup = GuidRemapLock();

// A well-formedness check over a zero-terminated buffer. It keeps the names of the open elements on a list
// of its own instead of recursing, so deep nesting cannot exhaust the stack.
class CXmlChecker
{
public:
    // The checker copies nothing: the cursor, the element names and the error position all point
    // into the caller's buffer, which must outlive it.
    CXmlChecker(const char* begin, const char* end) : m_End(end), m_Cursor(begin) {}

    // Walks the top level of the document. White space, comments and processing instructions may
    // stand on both sides of the root, a declaration only before it, and exactly one root is
    // required, so empty input fails.
    bool Check()
    {
        if (m_End - m_Cursor >= 3 && std::memcmp(m_Cursor, "\xEF\xBB\xBF", 3) == 0)
            m_Cursor += 3;
        bool rootSeen = false;
        while (true)
        {
            SkipSpace();
            if (AtEnd())
                return rootSeen || Fail("expected root element");
            if (*m_Cursor != '<')
                return Fail("expected <");
            // The order of the tests matters: a comment also begins with "<!" and would otherwise
            // be taken for a declaration.
            if (StartsWith("<?"))
            {
                if (!SkipPast("?>", "unexpected end of data"))
                    return false;
            }
            else if (StartsWith("<!--"))
            {
                if (!SkipPast("-->", "unterminated comment"))
                    return false;
            }
            else if (StartsWith("<!"))
            {
                if (rootSeen)
                    return Fail("unexpected declaration after root element");
                if (!SkipDeclaration())
                    return false;
            }
            else
            {
                if (rootSeen)
                    return Fail("only one root element is allowed");
                if (!ParseElementTree())
                    return false;
                rootSeen = true;
            }
        }
    }

    const char* ErrorPosition() const { return m_ErrorAt; }
    const std::string& ErrorMessage() const { return m_Message; }

private:
    bool AtEnd() const { return m_Cursor >= m_End; }
    bool StartsWith(const char* text) const
    {
        // The remaining length is compared first, so the memory comparison never reads past the
        // end.
        const size_t length = std::strlen(text);
        return static_cast<size_t>(m_End - m_Cursor) >= length && std::memcmp(m_Cursor, text, length) == 0;
    }
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsNameChar(char c)
    {
        // Names are defined by exclusion, so the bytes of multi-byte UTF-8 characters are
        // accepted.
        return !IsSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '?' && c != '!' &&
               c != '\'' && c != '"' && c != '&' && c != '\0';
    }
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(*m_Cursor))
            ++m_Cursor;
    }
    // Returns false in every case, so a parser step can record the error and leave in one
    // statement. The cursor must still stand at the offending byte when this is called.
    bool Fail(const char* message)
    {
        m_ErrorAt = m_Cursor < m_End ? m_Cursor : m_End;
        m_Message = message;
        return false;
    }
    bool SkipPast(const char* terminator, const char* message)
    {
        const size_t length = std::strlen(terminator);
        while (!AtEnd())
        {
            if (StartsWith(terminator))
            {
                m_Cursor += length;
                return true;
            }
            ++m_Cursor;
        }
        // The cursor has reached the end by now, so the error points there and not at the opening
        // mark.
        return Fail(message);
    }
    // "<!DOCTYPE ...>" with an optional internal subset in brackets.
    bool SkipDeclaration()
    {
        // In "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first ">" is passed over because the count is
        // 1; the last one ends the declaration after "]" brings it back to 0.
        int32_t brackets = 0;
        while (!AtEnd())
        {
            const char c = *m_Cursor++;
            if (c == '[')
                ++brackets;
            else if (c == ']')
                --brackets;
            else if (c == '>' && brackets <= 0)
                return true;
        }
        return Fail("unexpected end of data");
    }
    bool ParseName(std::string_view& name)
    {
        const char* start = m_Cursor;
        while (!AtEnd() && IsNameChar(*m_Cursor))
            ++m_Cursor;
        if (m_Cursor == start)
            return AtEnd() ? Fail("unexpected end of data") : Fail("expected element name");
        name = std::string_view(start, static_cast<size_t>(m_Cursor - start));
        return true;
    }
    bool CheckReference()
    {
        // At '&': a named or numeric reference up to ';'.
        const char* start = ++m_Cursor;
        // A semicolon counts as a name character, so it needs its own test to stop the loop.
        // "&amp;" and "&#169;" pass and "&;" fails; the name is not looked up.
        while (!AtEnd() && *m_Cursor != ';' && (IsNameChar(*m_Cursor) || *m_Cursor == '#'))
            ++m_Cursor;
        if (AtEnd() || *m_Cursor != ';' || m_Cursor == start)
            return Fail("expected ;");
        ++m_Cursor;
        return true;
    }
    // Parses "<name attributes" up to and including ">" or "/>"; closed tells which.
    bool ParseStartTag(std::string_view& name, bool& closed)
    {
        ++m_Cursor;
        if (!ParseName(name))
            return false;
        while (true)
        {
            const char* beforeSpace = m_Cursor;
            SkipSpace();
            if (AtEnd())
                return Fail("unexpected end of data");
            if (*m_Cursor == '>')
            {
                ++m_Cursor;
                closed = false;
                return true;
            }
            if (StartsWith("/>"))
            {
                m_Cursor += 2;
                closed = true;
                return true;
            }
            // No white space was skipped and the tag did not end, so something touches the
            // previous token, as b does in <x a="1"b="2">. Attributes must be separated by white
            // space.
            if (beforeSpace == m_Cursor)
                return Fail("expected >");
            std::string_view attribute;
            if (!IsNameChar(*m_Cursor))
                return Fail("expected attribute name");
            // The result can be ignored: the test above guarantees at least one name character.
            ParseName(attribute);
            SkipSpace();
            if (AtEnd() || *m_Cursor != '=')
                return Fail("expected =");
            ++m_Cursor;
            SkipSpace();
            if (AtEnd() || (*m_Cursor != '"' && *m_Cursor != '\''))
                return Fail("expected ' or \"");
            const char quote = *m_Cursor++;
            while (!AtEnd() && *m_Cursor != quote)
            {
                if (*m_Cursor == '<')
                    return Fail("unexpected < in attribute value");
                if (*m_Cursor == '&')
                {
                    if (!CheckReference())
                        return false;
                    // The reference check has already moved past the semicolon. Advancing once
                    // more could jump over the closing quote.
                    continue;
                }
                ++m_Cursor;
            }
            if (AtEnd())
                return Fail("unexpected end of data");
            ++m_Cursor;
        }
    }
    // Keeps the open names as a stack and ends when it is empty. For "<a><b/></a>" it pushes a,
    // leaves out the self-closed b, and pops a at the closing tag. A self-closed root never enters
    // the loop.
    bool ParseElementTree()
    {
        std::vector<std::string_view> open;
        std::string_view name;
        bool closed = false;
        if (!ParseStartTag(name, closed))
            return false;
        if (!closed)
            open.push_back(name);
        while (!open.empty())
        {
            if (AtEnd())
                return Fail("unexpected end of data");
            const char c = *m_Cursor;
            if (c == '&')
            {
                if (!CheckReference())
                    return false;
            }
            else if (c != '<')
            {
                ++m_Cursor;
            }
            else if (StartsWith("</"))
            {
                m_Cursor += 2;
                std::string_view closing;
                if (!ParseName(closing))
                    return false;
                if (closing != open.back())
                {
                    // Steps back to the first byte of the wrong name, so the reported position
                    // shows its start.
                    m_Cursor -= closing.size();
                    return Fail("invalid closing tag name");
                }
                SkipSpace();
                if (AtEnd() || *m_Cursor != '>')
                    return Fail("expected >");
                ++m_Cursor;
                open.pop_back();
            }
            else if (StartsWith("<!--"))
            {
                if (!SkipPast("-->", "unterminated comment"))
                    return false;
            }
            else if (StartsWith("<![CDATA["))
            {
                if (!SkipPast("]]>", "unterminated CDATA"))
                    return false;
            }
            else if (StartsWith("<?"))
            {
                if (!SkipPast("?>", "unexpected end of data"))
                    return false;
            }
            else
            {
                if (!ParseStartTag(name, closed))
                    return false;
                if (!closed)
                    open.push_back(name);
            }
        }
        return true;
    }

    const char* m_End;
    const char* m_Cursor;
    const char* m_ErrorAt = nullptr;
    std::string m_Message;
};
} // namespace

bool Localize(ILocaleSystem* localeSystem, IJSONManager* jsonManager, const char* key, std::string& out)
{
    // The key is copied before out is written, so the key may point into the text of out.
    const std::string text = key ? key : "";
    if (text.compare(0, kJsonKeyPrefixLength, kJsonKeyPrefix) == 0)
    {
        // "json:menu.title" is looked up as "menu.title"; on failure out gets the key with its
        // prefix, replacing whatever the lookup left there.
        if (jsonManager && jsonManager->GetString(text.substr(kJsonKeyPrefixLength), out))
            return true;
        out = text;
        return false;
    }
    if (localeSystem)
        return localeSystem->GetText(text.c_str(), out);
    out = text;
    return false;
}

bool ValidateXmlText(const char* bytes, uint32_t size, std::string& error)
{
    std::vector<char> buffer(bytes, bytes + size);
    buffer.push_back('\0');
    // The end passed here excludes the added terminator, so a zero byte inside the range is still
    // checked as data.
    CXmlChecker checker(buffer.data(), buffer.data() + size);
    if (checker.Check())
        return true;

    int32_t line = 1;
    int32_t column = 1;
    const char* position = checker.ErrorPosition();
    for (const char* cursor = buffer.data(); cursor < position; ++cursor)
    {
        if (*cursor == '\r' || (*cursor == '\n' && (cursor == buffer.data() || cursor[-1] != '\r')))
        {
            ++line;
            column = 1;
        }
        else if (*cursor != '\n')
        {
            ++column;
        }
    }
    error =
        "Line " + std::to_string(line) + ", Column " + std::to_string(column) + ": " + checker.ErrorMessage();
    return false;
}

bool ValidateXmlFile(IFileSystem* fileSystem, const std::string& name, std::string& error)
{
    std::shared_ptr<IStreamReader> reader = fileSystem ? fileSystem->OpenStream(name) : nullptr;
    // A file that cannot be opened, is empty or is read short returns false and leaves error as it
    // was; a caller that wants to tell this from a parse error must clear error first.
    if (!reader)
        return false;
    const std::shared_ptr<IStream> stream = reader->GetStream();
    const uint32_t size = stream ? stream->GetSize() : 0;
    if (size == 0)
        return false;
    std::vector<char> bytes(size);
    if (reader->Read(bytes.data(), size) != size)
        return false;
    return ValidateXmlText(bytes.data(), size, error);
}

void SetDebugFlags(uint32_t mask)
{
    g_DebugFlags |= mask;
}

void ClearDebugFlags(uint32_t mask)
{
    g_DebugFlags &= ~mask;
}

bool IsDebugFlagSet(uint32_t mask)
{
    // With flags 5, mask 4 gives true and mask 6 gives false, since bit 2 is missing. A zero mask
    // gives true.
    return (g_DebugFlags & mask) == mask;
}

uint32_t GetDebugFlags()
{
    return g_DebugFlags;
}

// Each call needs its own leave call on the same thread; after nested entries the lock is released
// only by the last one.
void EnterGuidRemapLock()
{
    GuidRemapLock().lock();
}

void LeaveGuidRemapLock()
{
    GuidRemapLock().unlock();
}
} // namespace Tovra

#include "platform/Source/Platform/Logger.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <pthread.h>
#include <unistd.h>

#include "platform/Source/Console/ConsoleImpl.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
constexpr const char* kLevelLetters[5] = {"E", "W", "I", "D", "#"};
constexpr const char* kHtmlLevelLetters[5] = {"E", "W", "I", "#", "I"};
constexpr const char* kCustomOutputLetters = "ewmta";
constexpr const char* kHtmlKindClasses[5] = {"kind-error", "kind-warning", "kind-info", "kind-debug",
                                             "kind-assert"};
constexpr const char* kHtmlMessageClasses[5] = {"message-error", "message-warning", "message-info",
                                                "message-debug", "message-assert"};
constexpr const char* kHtmlEnd = "</table></body></html>";
constexpr long kHtmlEndLength = 22;
constexpr unsigned char kUtf8ByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
// How many numbered names are tried when a log file of the run's own name already exists.
constexpr int32_t kMaxLogFileSuffix = 100;

constexpr const char* kHtmlHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
    "<html><head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    "<title>Log</title>"
    "<style type=\"text/css\">"
    "body { background-color: #161616; color: #FF8080; font-family: \"Consolas\", \"Courier New\", "
    "monospace; }"
    " .button { background-color: #323232; color: #C0C0C0; cursor: pointer; font-size: 10pt; line-height: "
    "10pt;"
    " border-bottom: 1px solid #C0C0C0; padding: 3px 3px 5px 3px; margin-bottom: 3px; }"
    " table, tr { border-top: none; outline: none; padding: 0; }"
    " td { border-collapse: separate; border-spacing: 0; border-top: none; font-size: 10pt; line-height: "
    "10pt;"
    " outline: none; padding: 0; white-space: pre; }"
    " .kind-debug { color: #36FF36; } .message-debug { color: #80FF80; }"
    " .kind-warning { color: #FFFF2D; } .message-warning { color: #FFFF80; }"
    " .kind-error { color: #FF4719; } .message-error { color: #FF704D; }"
    " .kind-info { color: #3399FF; } .message-info { color: #8AC5FF; }"
    " .kind-assert { color: #FF1921; } .message-assert { color: #FF3D44; }"
    " .time { color: #80FF00; text-align: right; } .symbol { color: #C0C0C0; }"
    " .file { color: #80C0A0; } .function { color: #D0D030; }"
    " .line { color: #FFC070; text-align: right; } .level { color: #FFC070; text-align: right; }"
    "</style>"
    "<script type=\"text/javascript\">"
    "function toggle(self, selectorName) {"
    " var elements = document.getElementsByClassName(selectorName);"
    " for (var i = 0; i != elements.length; ++i) {"
    " var element = elements[i];"
    " var value = (element.style.display == 'none') ? 'table-cell' : 'none';"
    " element.style.display = value;"
    " if (element.previousSibling) element.previousSibling.style.display = value;"
    " if (element.nextSibling) element.nextSibling.style.display = value;"
    " } }"
    "</script>"
    "</head>"
    "<body onload=\"toggle(this, 'file'); toggle(this, 'line'); toggle(this, 'function');\">"
    "<div class=\"button\" onclick=\"toggle(this, 'file'); toggle(this, 'line'); toggle(this, 'function');\">"
    "Toggle Details</div>"
    "<table>";

struct SSinkWord
{
    const char* word;
    uint32_t bits;
};
constexpr SSinkWord kSinkWords[] = {
    {"file", LogSinkFile},     {"html", LogSinkHtml},       {"debug", LogSinkDebug},
    {"stream", LogSinkStream}, {"console", LogSinkConsole}, {"stdout", LogSinkStdout},
    {"all", LogSinkAll},
};

// Process-wide: a file is opened at most once per run, even when the logger is made again after the
// exit-time release (a late message must not start a second file).
bool g_TextFileMayOpen = true;
std::atomic<int> g_TextFileDescriptor{-1};
bool g_HtmlFileMayOpen = true;

// Created before anything can log and never destroyed, so messages from other static destructors still
// find it.
CriticalSection& LoggerCreationLock()
{
    static CriticalSection* lock = new CriticalSection();
    return *lock;
}
[[maybe_unused]] CriticalSection& g_CreateLockAtStartUp = LoggerCreationLock();

// Read under the creation lock too: this standard library's atomic shared pointer ends a read by releasing its
// inner lock without ordering, which ThreadSanitizer reports as a race with the next replacement.
std::shared_ptr<LoggerImpl> g_Logger;
bool g_ExitReleaseRegistered = false;

void ReleaseLoggerAtExit()
{
    std::shared_ptr<LoggerImpl> released;
    ScopedLock lock(LoggerCreationLock());
    released.swap(g_Logger);
    if (released)
        released->SetProcessLogger(false);
    // A line logged later makes a logger anew, which reads its configuration then.
    Internal::g_LogRead.store(true, std::memory_order_relaxed);
}

// Run before every fork. It never waits for the stream: a thread that holds it (writing to a pipe nobody
// reads) must not hold the fork up, and its child then repeats what was gathered, as any program's would.
void FlushStandardOutput()
{
    if (ftrylockfile(stdout) != 0)
        return;
    fflush_unlocked(stdout);
    funlockfile(stdout);
}

int32_t ClampLevel(int32_t level)
{
    return level < 0 || level > LogLevelAssert ? LogLevelInfo : level;
}

// Opens a new log file without ever truncating one that exists: two runs started in the same minute get
// the plain name and then the name with "_1", "_2" ... before the extension. path is updated to the name
// that was opened.
FILE* OpenNewLogFile(char (&path)[260])
{
    const std::string wanted = path;
    const size_t dot = wanted.rfind('.');
    const std::string stem = dot == std::string::npos ? wanted : wanted.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : wanted.substr(dot);
    for (int32_t suffix = 0; suffix < kMaxLogFileSuffix; ++suffix)
    {
        const std::string candidate = suffix == 0 ? wanted : stem + "_" + std::to_string(suffix) + extension;
        if (candidate.size() >= sizeof path)
            return nullptr;
        FILE* file = std::fopen(candidate.c_str(), "wx");
        if (file)
        {
            std::memcpy(path, candidate.c_str(), candidate.size() + 1);
            return file;
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}
} // namespace

std::shared_ptr<ILogConsole> ObtainLogConsole()
{
    return GetConsole();
}

LoggerImpl::LoggerImpl() : m_TickSource(&GetTickMs)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(m_StartStamp, sizeof m_StartStamp, "%Y%m%d_%H%M", &local);
    SetLogFileName(m_BaseName.c_str());
    m_StartTick = m_TickSource();
    m_SinkFlags = 0;
    m_Console = ObtainLogConsole();
    if (m_Console)
        m_SinkFlags |= LogSinkConsole;
    ReadLogConfig();
}

LoggerImpl::~LoggerImpl()
{
    if (m_TextFile)
    {
        g_TextFileDescriptor.store(-1);
        std::fclose(m_TextFile);
    }
    if (m_HtmlFile)
        std::fclose(m_HtmlFile);
}

bool LoggerImpl::SetLogFileName(const char* name)
{
    ScopedLock lock(m_Lock);
    if (m_TextFile || m_HtmlFile)
        return false;
    const std::string baseName = name ? name : "";
    const std::string textPath = StringFormatNew("%s%s_%s.txt", m_Folder, baseName.c_str(), m_StartStamp);
    const std::string htmlPath = StringFormatNew("%s%s_%s.html", m_Folder, baseName.c_str(), m_StartStamp);
    // A path cut to fit the buffer would name some other file.
    if (htmlPath.size() >= sizeof m_HtmlFilePath)
        return false;
    m_BaseName = baseName;
    std::memcpy(m_TextFilePath, textPath.c_str(), textPath.size() + 1);
    std::memcpy(m_HtmlFilePath, htmlPath.c_str(), htmlPath.size() + 1);
    return true;
}

void LoggerImpl::SetSinkFlags(uint32_t flags)
{
    ScopedLock lock(m_Lock);
    m_SinkFlags = flags;
    PublishReaders();
}

void LoggerImpl::SetProcessLogger(bool isProcessLogger)
{
    ScopedLock lock(m_Lock);
    m_IsProcessLogger = isProcessLogger;
    PublishReaders();
}

void LoggerImpl::PublishReaders()
{
    // Under the lock: another thread may be adding or removing an output while the flags change.
    ScopedLock lock(m_Lock);
    // Custom outputs receive every line whatever the flags; a stream sink without a stream yet still counts,
    // as one may be added before anything would be read.
    if (m_IsProcessLogger)
        Internal::g_LogRead.store(m_SinkFlags != 0 || !m_CustomOutputs.empty(), std::memory_order_relaxed);
}

void LoggerImpl::ReadLogConfig()
{
    const char* value = std::getenv("TV_LOG_CONFIG");
    if (value)
        ApplyLogConfig(value);
}

void LoggerImpl::ApplyLogConfig(const char* text)
{
    if (!text)
        return;
    std::vector<std::string> words;
    SplitString(text, words, " ", true, true);
    for (const std::string& word : words)
    {
        if (word.empty() || (word[0] != '+' && word[0] != '-'))
            continue;
        const std::string name = word.substr(1);
        for (const SSinkWord& sink : kSinkWords)
        {
            if (name != sink.word)
                continue;
            if (sink.bits == LogSinkConsole && !m_Console)
                break;
            uint32_t bits = sink.bits;
            // "all" can only switch the console on when there is one to show the messages.
            if (!m_Console && word[0] == '+')
                bits &= ~static_cast<uint32_t>(LogSinkConsole);
            if (word[0] == '+')
                m_SinkFlags |= bits;
            else
                m_SinkFlags &= ~bits;
            break;
        }
    }
    PublishReaders();
}

void LoggerImpl::AddOutputStream(IStreamWriter* stream)
{
    ScopedLock lock(m_Lock);
    if (stream && std::find(m_OutputStreams.begin(), m_OutputStreams.end(), stream) == m_OutputStreams.end())
        m_OutputStreams.push_back(stream);
}

void LoggerImpl::RemoveOutputStream(IStreamWriter* stream)
{
    ScopedLock lock(m_Lock);
    m_OutputStreams.erase(std::remove(m_OutputStreams.begin(), m_OutputStreams.end(), stream),
                          m_OutputStreams.end());
}

void LoggerImpl::AddCustomOutput(const std::shared_ptr<ILogCustomOutput>& output)
{
    ScopedLock lock(m_Lock);
    if (output && std::find(m_CustomOutputs.begin(), m_CustomOutputs.end(), output) == m_CustomOutputs.end())
        m_CustomOutputs.push_back(output);
    PublishReaders();
}

void LoggerImpl::RemoveCustomOutput(const std::shared_ptr<ILogCustomOutput>& output)
{
    ScopedLock lock(m_Lock);
    m_CustomOutputs.erase(std::remove(m_CustomOutputs.begin(), m_CustomOutputs.end(), output),
                          m_CustomOutputs.end());
    PublishReaders();
}

void LoggerImpl::SetTickSource(TickSource source, uint32_t startTick)
{
    ScopedLock lock(m_Lock);
    m_TickSource = source ? source : &GetTickMs;
    m_StartTick = startTick;
}

const char* LoggerImpl::BaseName(const char* path)
{
    if (!path)
        return "";
    const char* base = path;
    for (const char* at = path; *at; ++at)
    {
        if (*at == '/' || *at == '\\')
            base = at + 1;
    }
    return base;
}

namespace
{
// The part of a text line after the source prefix: "[%3d:%02d.%02d]:%s:%d: " and the message as UTF-8. Put
// together by hand: parsing the format was most of what a log line cost. Returns the stamp's length.
size_t AppendLineTail(std::string& text, uint32_t elapsedMs, int32_t level, int32_t verbosity,
                      const char* message)
{
    char stamp[kLogStampSize];
    char* const end = WriteLogStamp(stamp, elapsedMs, kLevelLetters[ClampLevel(level)][0], verbosity);
    const size_t stampLength = static_cast<size_t>(end - stamp);
    text.append(stamp, stampLength);
    if (message != nullptr)
        AppendCp1250AsUtf8(text, message, std::strlen(message));
    return stampLength;
}

// What "%-<width>s" writes: the text, then spaces up to width (a longer text is not cut).
void AppendPaddedRight(std::string& text, const char* value, size_t width)
{
    const size_t length = std::strlen(value);
    text.append(value, length);
    if (length < width)
        text.append(width - length, ' ');
}
} // namespace

char* WriteLogStamp(char* out, uint64_t elapsedMs, char letter, int32_t verbosity)
{
    const uint64_t minutes = elapsedMs / 60000;
    const uint32_t seconds = static_cast<uint32_t>((elapsedMs / 1000) % 60);
    const uint32_t hundredths = static_cast<uint32_t>((elapsedMs / 10) % 100);
    char* const end = out + kLogStampSize;
    *out++ = '[';
    // Nearly every line's minutes fill the field of three and its verbosity is one digit: written directly,
    // without a conversion call each.
    if (minutes < 1000)
    {
        const uint32_t value = static_cast<uint32_t>(minutes);
        out[0] = value >= 100 ? static_cast<char>('0' + value / 100) : ' ';
        out[1] = value >= 10 ? static_cast<char>('0' + value / 10 % 10) : ' ';
        out[2] = static_cast<char>('0' + value % 10);
        out += 3;
    }
    else
    {
        out = std::to_chars(out, end, minutes).ptr;
    }
    *out++ = ':';
    *out++ = static_cast<char>('0' + seconds / 10);
    *out++ = static_cast<char>('0' + seconds % 10);
    *out++ = '.';
    *out++ = static_cast<char>('0' + hundredths / 10);
    *out++ = static_cast<char>('0' + hundredths % 10);
    *out++ = ']';
    *out++ = ':';
    *out++ = letter;
    *out++ = ':';
    if (verbosity >= 0 && verbosity < 10)
        *out++ = static_cast<char>('0' + verbosity);
    else
        out = std::to_chars(out, end, verbosity).ptr;
    *out++ = ':';
    *out++ = ' ';
    return out;
}

void LoggerImpl::FormatTextLine(std::string& text, size_t& prefixLength, const char* file, int32_t line,
                                const char* function, uint32_t elapsedMs, int32_t level, int32_t verbosity,
                                const char* message, size_t* stampLength)
{
    text.clear();
    text += '[';
    AppendPaddedRight(text, BaseName(file), 35);
    text += "][";
    char digits[16];
    const char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, line).ptr;
    for (ptrdiff_t pad = 4 - (digitsEnd - digits); pad > 0; --pad)
        text += ' ';
    text.append(digits, static_cast<size_t>(digitsEnd - digits));
    text += "][";
    AppendPaddedRight(text, function ? function : "", 45);
    text += ']';
    prefixLength = text.size();
    const size_t stamp = AppendLineTail(text, elapsedMs, level, verbosity, message);
    if (stampLength != nullptr)
        *stampLength = stamp;
}

namespace
{
// Writes the bytes vsnprintf would for a format whose conversions are all plain: "%s", "%c", "%%" and
// "%d", "%i", "%u" with no flags, width or precision (an "l", "ll" or "z" size allowed), the conversions
// of nearly every log line. Parsing the format in full was a third of what a line cost. Returns the length
// written before the terminating zero, or -1 when the format holds any other conversion or the text does
// not fit in size, and then vsnprintf formats the line.
int FormatPlainConversions(char* buffer, size_t size, const char* format, va_list args)
{
    char* out = buffer;
    // One byte is kept for the terminating zero.
    char* const end = buffer + size - 1;
    for (const char* at = format; *at; ++at)
    {
        if (*at != '%')
        {
            // The text up to the next conversion goes at once.
            const char* const run = std::strchr(at, '%');
            const size_t length = run ? static_cast<size_t>(run - at) : std::strlen(at);
            if (length > static_cast<size_t>(end - out))
                return -1;
            out = std::copy(at, at + length, out);
            at += length;
            if (*at == 0)
                break;
        }
        ++at;
        int longs = 0;
        bool sized = false;
        if (*at == 'z')
        {
            sized = true;
            ++at;
        }
        else
        {
            for (; *at == 'l' && longs < 2; ++at)
                ++longs;
        }
        const bool hasSize = sized || longs > 0;
        switch (*at)
        {
        case '%':
            if (hasSize || out == end)
                return -1;
            *out++ = '%';
            break;
        case 'c':
            if (hasSize || out == end)
                return -1;
            *out++ = static_cast<char>(va_arg(args, int));
            break;
        case 's':
        {
            if (hasSize)
                return -1;
            const char* value = va_arg(args, const char*);
            if (value == nullptr)
                value = "(null)";
            const size_t length = std::strlen(value);
            if (length > static_cast<size_t>(end - out))
                return -1;
            out = std::copy(value, value + length, out);
            break;
        }
        case 'd':
        case 'i':
            if (sized)
                out = WriteDecimal(out, end, int64_t{va_arg(args, ssize_t)});
            else if (longs == 2)
                out = WriteDecimal(out, end, int64_t{va_arg(args, long long)});
            else if (longs == 1)
                out = WriteDecimal(out, end, int64_t{va_arg(args, long)});
            else
                out = WriteDecimal(out, end, int64_t{va_arg(args, int)});
            break;
        case 'u':
            if (sized)
                out = WriteDecimal(out, end, uint64_t{va_arg(args, size_t)});
            else if (longs == 2)
                out = WriteDecimal(out, end, uint64_t{va_arg(args, unsigned long long)});
            else if (longs == 1)
                out = WriteDecimal(out, end, uint64_t{va_arg(args, unsigned long)});
            else
                out = WriteDecimal(out, end, uint64_t{va_arg(args, unsigned int)});
            break;
        default:
            return -1;
        }
        if (out == nullptr)
            return -1;
    }
    *out = 0;
    return static_cast<int>(out - buffer);
}
} // namespace

void LoggerImpl::WriteMessage(int32_t level, const char* file, int32_t line, SFunction function,
                              int32_t verbosity, const char* format, va_list args)
{
    WritePrefixedMessage(level, file, line, function, verbosity, "", format, args);
}

void LoggerImpl::WritePrefixedMessage(int32_t level, const char* file, int32_t line, SFunction function,
                                      int32_t verbosity, const char* prefix, const char* format, va_list args)
{
    // Formatting runs outside the lock, so a slow formatter on one thread does not hold the others up.
    char buffer[1024];
    va_list copy;
    const char* text = format;
    if (text == nullptr)
    {
        text = "";
    }
    if (prefix == nullptr)
        prefix = "";
    // A prefix that leaves no room in the buffer is still written whole, through the large line.
    const size_t prefixLength = std::strlen(prefix);
    int written = -1;
    if (prefixLength < sizeof buffer / 2)
    {
        std::memcpy(buffer, prefix, prefixLength);
        char* const message = buffer + prefixLength;
        const size_t room = sizeof buffer - prefixLength;
        va_copy(copy, args);
        const int plain = FormatPlainConversions(message, room, text, copy);
        va_end(copy);
        if (plain >= 0)
        {
            DispatchMessage(level, file, line, function, verbosity, buffer);
            return;
        }
        va_copy(copy, args);
        written = std::vsnprintf(message, room, text, copy);
        va_end(copy);
        if (written < 0)
        {
            message[0] = 0;
            DispatchMessage(level, file, line, function, verbosity, buffer);
            return;
        }
        if (static_cast<size_t>(written) < room)
        {
            DispatchMessage(level, file, line, function, verbosity, buffer);
            return;
        }
    }
    else
    {
        va_copy(copy, args);
        written = std::vsnprintf(nullptr, 0, text, copy);
        va_end(copy);
    }
    const size_t length = written < 0 ? 0 : static_cast<size_t>(written);
    std::string large(prefixLength + length + 1, '\0');
    std::memcpy(large.data(), prefix, prefixLength);
    if (length > 0)
    {
        va_copy(copy, args);
        std::vsnprintf(large.data() + prefixLength, length + 1, text, copy);
        va_end(copy);
    }
    large.resize(prefixLength + length);
    DispatchMessage(level, file, line, function, verbosity, large.c_str());
}

bool LoggerImpl::ShowsFunction() const
{
    return (m_SinkFlags & (LogSinkFile | LogSinkHtml | LogSinkDebug)) != 0 || !m_CustomOutputs.empty() ||
           ((m_SinkFlags & LogSinkConsole) && m_Console && m_Console->ShowsFunction());
}

void LoggerImpl::DispatchMessage(int32_t level, const char* file, int32_t line, SFunction caller,
                                 int32_t verbosity, const char* message)
{
    level = ClampLevel(level);
    if (!file)
        file = "";

    ScopedLock lock(m_Lock);
    // Working the qualified name out of a pretty function text was most of what the log macros cost where
    // no sink shows it (standard output and the console window, a headless run's sinks).
    const char* function = caller.m_Text;
    if (caller.m_Pretty)
        function = ShowsFunction() ? Internal::QualifiedFunctionName(function) : "";
    if (!function)
        function = "";
    m_Line.clear();
    const uint32_t elapsed = m_TickSource() - m_StartTick;

    size_t prefixLength = 0;
    size_t stampLength = 0;
    // Only the file and the debugger show the source prefix; standard output and the streams start after it.
    if (m_SinkFlags & (LogSinkFile | LogSinkDebug))
        FormatTextLine(m_Line, prefixLength, file, line, function, elapsed, level, verbosity, message,
                       &stampLength);
    else if (m_SinkFlags & (LogSinkStream | LogSinkStdout))
        stampLength = AppendLineTail(m_Line, elapsed, level, verbosity, message);
    // The line feed is part of the line, so that each file takes a line in one write.
    if (!m_Line.empty())
        m_Line += '\n';

    if (m_SinkFlags & LogSinkFile)
        WriteTextFile(m_Line);
    if (m_SinkFlags & LogSinkHtml)
    {
        m_Minutes = static_cast<int32_t>(elapsed / 60000);
        m_Seconds = static_cast<int32_t>((elapsed / 1000) % 60);
        m_Hundredths = static_cast<int32_t>((elapsed / 10) % 100);
        WriteHtmlFile(level, file, line, function, verbosity, message);
    }
    if (m_SinkFlags & LogSinkStream)
    {
        const char* text = m_Line.c_str() + prefixLength;
        const uint32_t length = static_cast<uint32_t>(m_Line.size() - 1 - prefixLength);
        for (IStreamWriter* stream : m_OutputStreams)
        {
            stream->Write(static_cast<const void*>(text), length);
            stream->Write(static_cast<const void*>("\n"), 1);
        }
    }
    for (const std::shared_ptr<ILogCustomOutput>& output : m_CustomOutputs)
        output->Output(kCustomOutputLetters[level], file, line, function, verbosity, message);
    // The debugger output of this platform is standard error, where a debugger or a terminal shows it.
    if (m_SinkFlags & LogSinkDebug)
    {
        // Standard output and error often end in the same file: the lines gathered for the one go first.
        if (m_SinkFlags & LogSinkStdout)
            std::fflush(stdout);
        std::fwrite(m_Line.data(), 1, m_Line.size(), stderr);
        std::fflush(stderr);
    }
    if (m_SinkFlags & LogSinkStdout)
        WriteStandardOutput(m_Line.data() + prefixLength, m_Line.size() - prefixLength, level);
    if ((m_SinkFlags & LogSinkConsole) && m_Console)
    {
        // The window's line starts with the same stamp as the text line's tail: it is handed over written,
        // and written here for the logger's clock when no other sink wrote one, so the window's times are
        // the log's whichever sinks are on (a headless run's fixed clock, not the machine's).
        std::string_view stamp = std::string_view(m_Line).substr(prefixLength, stampLength);
        char ownStamp[kLogStampSize];
        if (stampLength == 0)
        {
            const char* const end = WriteLogStamp(ownStamp, elapsed, kLevelLetters[level][0], verbosity);
            stamp = std::string_view(ownStamp, static_cast<size_t>(end - ownStamp));
        }
        m_Console->PostStampedMessage(file, line, function, level, verbosity, stamp, message);
    }
}

int GetLogTextFileDescriptor()
{
    return g_TextFileDescriptor.load();
}

void LoggerImpl::WriteStandardOutput(const char* text, size_t length, int32_t level)
{
    // A terminal shows each line as it comes. Anywhere else (a file, a pipe, /dev/null) the lines gather in
    // the stream's buffer and leave many to a write: a start logs a couple of hundred lines, and a system
    // call for each was most of what they cost. None is held back for long where it matters: an error or an
    // assertion writes out everything before it, and the rest goes at exit, before a fork and, through
    // WriteGatheredOutputAfterCrash, when the process dies of a fatal signal.
    std::fwrite(text, 1, length, stdout);
    if (m_StdoutIsTerminal < 0)
        m_StdoutIsTerminal = ::isatty(::fileno(stdout)) ? 1 : 0;
    if (m_StdoutIsTerminal > 0 || level == LogLevelError || level == LogLevelAssert)
        std::fflush(stdout);
}

void WriteGatheredOutputAfterCrash()
{
#if defined(__GLIBC__)
    // glibc's stream holds what it gathered between these two pointers until its next write; reading them
    // takes no lock, which the crashed thread may hold. A line being added at that moment may come out cut.
    FILE* const stream = stdout;
    const char* from = stream->_IO_write_base;
    const char* const to = stream->_IO_write_ptr;
    while (from != nullptr && from < to)
    {
        const ssize_t written = ::write(stream->_fileno, from, static_cast<size_t>(to - from));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        from += written;
    }
    stream->_IO_write_ptr = stream->_IO_write_base;
#endif
}

void LoggerImpl::WriteTextFile(const std::string& line)
{
    if (!m_TextFile)
    {
        if (!g_TextFileMayOpen)
            return;
        g_TextFileMayOpen = false;
        m_TextFile = OpenNewLogFile(m_TextFilePath);
        if (!m_TextFile)
            return;
        std::fwrite(kUtf8ByteOrderMark, 1, sizeof kUtf8ByteOrderMark, m_TextFile);
        std::fflush(m_TextFile);
        g_TextFileDescriptor.store(::fileno(m_TextFile));
    }
    std::fwrite(line.data(), 1, line.size(), m_TextFile);
    std::fflush(m_TextFile);
}

void LoggerImpl::WriteHtmlFile(int32_t level, const char* file, int32_t line, const char* function,
                               int32_t verbosity, const char* message)
{
    if (!m_HtmlFile)
    {
        if (!g_HtmlFileMayOpen)
            return;
        g_HtmlFileMayOpen = false;
        m_HtmlFile = OpenNewLogFile(m_HtmlFilePath);
        if (!m_HtmlFile)
            return;
        std::fputs(kHtmlHead, m_HtmlFile);
        std::fflush(m_HtmlFile);
    }
    else
    {
        // Each row overwrites the closing tags of the previous one, so the file is a whole document after
        // every row.
        std::fseek(m_HtmlFile, -kHtmlEndLength, SEEK_END);
    }

    std::string row = "<tr>";
    row += "<td class=\"symbol\">[</td><td class=\"file\">" + EscapeXml(BaseName(file)) + "</td>";
    row += StringFormatNew("<td class=\"symbol\">][</td><td class=\"line\">%d</td>", line);
    row += "<td class=\"symbol\">][</td><td class=\"function\">" + EscapeXml(function) + "</td>";
    row += "<td class=\"symbol\">]</td>";
    row +=
        StringFormatNew("<td class=\"symbol\">[</td><td class=\"time\">%d<span class=\"symbol\">:</span>%02d"
                        "<span class=\"symbol\">.</span>%02d</td><td class=\"symbol\">]:</td>",
                        m_Minutes, m_Seconds, m_Hundredths);
    row += StringFormatNew("<td class=\"%s\">%s</td><td class=\"symbol\">:</td>", kHtmlKindClasses[level],
                           kHtmlLevelLetters[level]);
    row += StringFormatNew("<td class=\"level\">%d</td><td class=\"symbol\">:</td>", verbosity);
    row += StringFormatNew("<td class=\"%s\">", kHtmlMessageClasses[level]);
    row += EscapeXml(Cp1250ToUtf8(message));
    row += "</td></tr>";
    row += kHtmlEnd;
    std::fwrite(row.data(), 1, row.size(), m_HtmlFile);
    std::fflush(m_HtmlFile);
}

std::shared_ptr<LoggerImpl> GetLogger()
{
    ScopedLock lock(LoggerCreationLock());
    if (!g_Logger)
    {
        g_Logger = std::make_shared<LoggerImpl>();
        g_Logger->SetProcessLogger(true);
        if (!g_ExitReleaseRegistered)
        {
            g_ExitReleaseRegistered = true;
            std::atexit(&ReleaseLoggerAtExit);
            // A child would otherwise write the lines its parent gathered a second time when it exits.
            pthread_atfork(&FlushStandardOutput, nullptr, nullptr);
        }
    }
    return g_Logger;
}

namespace Internal
{
void ResetLogger()
{
    std::shared_ptr<LoggerImpl> released;
    ScopedLock lock(LoggerCreationLock());
    released.swap(g_Logger);
    if (released)
        released->SetProcessLogger(false);
    // The next logger reads its configuration when it is made.
    g_LogRead.store(true, std::memory_order_relaxed);
    g_TextFileMayOpen = true;
    g_HtmlFileMayOpen = true;
}
} // namespace Internal
} // namespace Tovra

#pragma once
// The process-wide logger behind LogError and its siblings: it formats each message once and hands it to
// every sink that is switched on (text file, HTML file, output streams, custom outputs, debugger output,
// standard output, debug console window). Most code only needs Log.h; this header is for code that adds
// outputs to the logger or, in tests, builds a fresh one.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/LogRead.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
class IStreamWriter;

// Log levels: the index into every per-level table of the logger.
enum ELogLevel : int32_t
{
    LogLevelError = 0,
    LogLevelWarning = 1,
    LogLevelInfo = 2,
    LogLevelDebug = 3,
    LogLevelAssert = 4,
};

// Sink bits of the logger's flag word.
enum ELogSink : uint32_t
{
    LogSinkFile = 1,
    LogSinkHtml = 2,
    LogSinkDebug = 4,
    LogSinkStream = 8,
    LogSinkConsole = 16,
    LogSinkStdout = 32,
    LogSinkAll = 63,
};

// Receives every message whatever the sink flags; letter is one of "ewmta" by level.
class ILogCustomOutput
{
public:
    virtual ~ILogCustomOutput() = default;
    virtual void Output(char letter, const char* file, int32_t line, const char* function, int32_t verbosity,
                        const char* message) = 0;
};

// What the logger needs of the debug console window.
class ILogConsole
{
public:
    virtual ~ILogConsole() = default;
    virtual void PostLogMessage(const char* file, int32_t line, const char* function, int32_t level,
                                int32_t verbosity, const char* message) = 0;
    // Whether the window shows a message's function: the logger works the name out only for a sink that
    // does (an empty name reaches one that does not).
    virtual bool ShowsFunction() const { return true; }
    // The same message with the stamp the logger has already written for its line (WriteLogStamp's bytes
    // for the logger's clock), so that a window showing stamps need not write one of its own.
    virtual void PostStampedMessage(const char* file, int32_t line, const char* function, int32_t level,
                                    int32_t verbosity, std::string_view stamp, const char* message)
    {
        static_cast<void>(stamp);
        PostLogMessage(file, line, function, level, verbosity, message);
    }
};

// The debug console window, created with the logger; empty while the process has none.
std::shared_ptr<ILogConsole> ObtainLogConsole();

// Room for the longest stamp WriteLogStamp writes.
constexpr size_t kLogStampSize = 48;
// Writes the stamp a shown line starts with, the bytes of printf's "[%3d:%02d.%02d]:%c:%d: " for the elapsed
// minutes, seconds and hundredths, the level letter and the verbosity, at out (kLogStampSize bytes); returns
// the end. The text file's lines and the debug console's share it, and it costs a fraction of a printf.
char* WriteLogStamp(char* out, uint64_t elapsedMs, char letter, int32_t verbosity);

class LoggerImpl
{
public:
    // The clock the elapsed time of each line is measured with.
    using TickSource = uint32_t (*)();

    // Creates the logger as the singleton is created: sinks from TV_LOG_CONFIG, files in "out/".
    LoggerImpl();
    ~LoggerImpl();
    LoggerImpl(const LoggerImpl&) = delete;
    LoggerImpl& operator=(const LoggerImpl&) = delete;

    // The caller's function: its qualified name, or (pretty set) the compiler's pretty function text, which
    // is turned into the qualified name only when a sink that is on shows or receives it.
    struct SFunction
    {
        const char* m_Text;
        bool m_Pretty;
    };

    void WriteMessage(int32_t level, const char* file, int32_t line, SFunction function, int32_t verbosity,
                      const char* format, va_list args) TV_PRINTF_FORMAT(7, 0);
    // The same with prefix written before the formatted text, in the one formatting of the line.
    void WritePrefixedMessage(int32_t level, const char* file, int32_t line, SFunction function,
                              int32_t verbosity, const char* prefix, const char* format, va_list args)
        TV_PRINTF_FORMAT(8, 0);

    // Switches sinks by the words of a TV_LOG_CONFIG value ("+file -html +all"...).
    void ApplyLogConfig(const char* text);
    uint32_t GetSinkFlags() const { return m_SinkFlags; }
    void SetSinkFlags(uint32_t flags);

    // Refused (false) once either file is open; a null name counts as "".
    bool SetLogFileName(const char* name);
    const char* GetTextFilePath() const { return m_TextFilePath; }
    const char* GetHtmlFilePath() const { return m_HtmlFilePath; }

    // The "stream" sink writes each line without its location prefix, then a line feed, to every registered
    // writer. The caller keeps the writer alive until it removes it.
    void AddOutputStream(IStreamWriter* stream);
    void RemoveOutputStream(IStreamWriter* stream);
    void AddCustomOutput(const std::shared_ptr<ILogCustomOutput>& output);
    void RemoveCustomOutput(const std::shared_ptr<ILogCustomOutput>& output);

    // Made the process's logger (by GetLogger) or no longer it (ResetLogger): while it is, every change of
    // its sinks or outputs is told to IsLogRead.
    void SetProcessLogger(bool isProcessLogger);

    // Replaces the clock and the start tick, so tests can place a message at a known time.
    void SetTickSource(TickSource source, uint32_t startTick);

    // "[%-35s][%4d][%-45s]" and then "[%3d:%02d.%02d]:%s:%d: %s"; the message is taken as Windows-1250.
    // prefixLength receives the length of the first piece, stampLength (where given) that of the stamp
    // after it.
    static void FormatTextLine(std::string& text, size_t& prefixLength, const char* file, int32_t line,
                               const char* function, uint32_t elapsedMs, int32_t level, int32_t verbosity,
                               const char* message, size_t* stampLength = nullptr);
    // The part of a source path after its last "/" or "\".
    static const char* BaseName(const char* path);

private:
    void ReadLogConfig();
    void PublishReaders();
    void DispatchMessage(int32_t level, const char* file, int32_t line, SFunction function, int32_t verbosity,
                         const char* message);
    // Whether a sink that is on shows or receives the function's name.
    bool ShowsFunction() const;
    // Both take the line with its line feed.
    void WriteTextFile(const std::string& line);
    void WriteStandardOutput(const char* text, size_t length, int32_t level);
    void WriteHtmlFile(int32_t level, const char* file, int32_t line, const char* function, int32_t verbosity,
                       const char* message);

    std::vector<IStreamWriter*> m_OutputStreams;
    std::vector<std::shared_ptr<ILogCustomOutput>> m_CustomOutputs;
    std::shared_ptr<ILogConsole> m_Console;
    std::string m_BaseName = "log";
    char m_Folder[260] = "out/";
    char m_StartStamp[16] = {};
    char m_TextFilePath[260] = {};
    char m_HtmlFilePath[260] = {};
    CriticalSection m_Lock;
    uint32_t m_SinkFlags = 0;
    bool m_IsProcessLogger = false;
    std::string m_Line;
    // Asked once, at the first line for standard output: -1 until then.
    int m_StdoutIsTerminal = -1;
    FILE* m_TextFile = nullptr;
    FILE* m_HtmlFile = nullptr;
    TickSource m_TickSource;
    uint32_t m_StartTick = 0;
    int32_t m_Minutes = 0;
    int32_t m_Seconds = 0;
    int32_t m_Hundredths = 0;
};

// The descriptor of the open log text file, or -1. Async-signal-safe: the crash handler appends its report
// there without the logger's lock (every line of the file is flushed as it is written).
int GetLogTextFileDescriptor();

// Writes what the standard output sink gathered and has not written yet. Async-signal-safe: the crash
// handler calls it before the process ends with _exit, which would drop it.
void WriteGatheredOutputAfterCrash();

// The singleton, created on first use; empty when it cannot be had.
std::shared_ptr<LoggerImpl> GetLogger();

namespace Internal
{
// Drops the singleton and re-arms the one-shot file opening, so the next log call builds a fresh logger
// (reading TV_LOG_CONFIG again) as a new process would. For tests.
void ResetLogger();
} // namespace Internal
} // namespace Tovra

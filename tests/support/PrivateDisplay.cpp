/*
 * Lends the test program an X display by running Xvfb as a child process. EnsureDisplay is the way
 * in: it keeps a DISPLAY that is already set, and otherwise lets StartServer fork the server, read
 * the display number from a pipe and export it. The process id, the tried flag and the failure
 * text are shared by the whole program and have no lock.
 */
#include "tests/support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Tovra::Test
{
namespace
{
pid_t s_Server = -1;
bool s_Tried = false;
std::string s_Reason;

// Walks PATH by hand; an empty entry means the current folder. With "/usr/bin::/bin" and "Xvfb" it
// tries "/usr/bin/Xvfb", "./Xvfb" and "/bin/Xvfb".
std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// The server chooses a free display itself and writes its number when it accepts connections (-displayfd):
// programs run side by side cannot pick the same number, and nothing waits longer than the start takes.
bool StartServer()
{
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty())
    {
        s_Reason = "Xvfb is not installed and no DISPLAY is set";
        return false;
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
    {
        s_Reason = "no pipe for Xvfb";
        return false;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0)
    {
        // The server goes with the test program, even when that dies without tearing down.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would send no signal, so the parent is
        // compared once more.
        if (getppid() != parent)
            _exit(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, 1);
            dup2(null, 2);
        }
        // dup2 clears close-on-exec on the copy the server writes to.
        dup2(ready[1], 3);
        execl(xvfb.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a server that exits early ends the read at once instead of
    // using up the 30 second wait.
    close(ready[1]);
    if (child < 0)
    {
        close(ready[0]);
        s_Reason = "Xvfb could not be started";
        return false;
    }
    std::string number;
    pollfd wait = {ready[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 30000) > 0)
    {
        char buffer[16];
        const ssize_t count = read(ready[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        number.append(buffer, static_cast<size_t>(count));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos)
    {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        s_Reason = "Xvfb did not start";
        return false;
    }
    s_Server = child;
    // The pipe text "99" plus a newline becomes ":99".
    setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
    std::atexit(StopPrivateDisplay);
    return true;
}
} // namespace

// A failed start is remembered, so later calls give the same reason without a second attempt.
bool EnsureDisplay(std::string& reason)
{
    const char* display = std::getenv("DISPLAY");
    if (s_Server < 0 && !(display && *display) && !s_Tried)
    {
        s_Tried = true;
        StartServer();
    }
    display = std::getenv("DISPLAY");
    reason = s_Reason;
    return display && *display;
}

bool CanStartOwnScreen()
{
    return !FindProgram("Xvfb").empty() && !FindProgram("xvfb-run").empty();
}

void StopPrivateDisplay()
{
    if (s_Server <= 0)
        return;
    kill(s_Server, SIGTERM);
    waitpid(s_Server, nullptr, 0);
    // Clearing the id makes the exit handler do nothing after an explicit stop.
    s_Server = -1;
}
} // namespace Tovra::Test

/*
 * Turns disk events into lines of text in one list shared by the whole program. The constructor
 * empties that list and installs Record as the observer; the destructor takes the observer away.
 * Since the list and the observer are global, keep one recorder alive at a time.
 */
#include "tests/support/DiskEventRecorder.h"

#include <cctype>
#include <mutex>

namespace Tovra::Test
{
namespace
{
std::mutex g_Lock;
std::vector<std::string> g_Events;

std::string BareName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Record(EDiskEvent event, const std::string& path, const std::string& newPath)
{
    std::string text;
    switch (event)
    {
    case EDiskEvent::FileSynced:
        text = "sync-file " + BareName(path);
        break;
    case EDiskEvent::FolderSynced:
        text = "sync-folder " + path;
        break;
    case EDiskEvent::Renamed:
        text = "rename " + BareName(path) + " -> " + BareName(newPath);
        break;
    }
    // The text is built before the lock is taken, so the mutex covers just the append.
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Events.push_back(std::move(text));
}
} // namespace

CDiskEventRecorder::CDiskEventRecorder()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Events.clear();
    SetDiskEventObserver(&Record);
}

CDiskEventRecorder::~CDiskEventRecorder()
{
    SetDiskEventObserver(nullptr);
}

std::vector<std::string> CDiskEventRecorder::Events() const
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Events;
}

std::vector<std::string> CDiskEventRecorder::EventsWithoutUniqueSuffixes() const
{
    constexpr size_t kUniqueLength = 6;
    std::vector<std::string> events = Events();
    for (std::string& event : events)
    {
        // In "sync-file a.tmp.Ab12Cd" the match is at 11 and the suffix runs from 16 to 22; six
        // characters, so seven are erased from 15 and "sync-file a.tmp" is left. A run of another
        // length stays, and the search resumes past ".tmp".
        for (size_t at = event.find(".tmp."); at != std::string::npos; at = event.find(".tmp.", at + 4))
        {
            const size_t unique = at + 5;
            size_t end = unique;
            while (end < event.size() && std::isalnum(static_cast<unsigned char>(event[end])))
                ++end;
            if (end - unique == kUniqueLength)
                event.erase(at + 4, 1 + kUniqueLength);
        }
    }
    return events;
}
} // namespace Tovra::Test

#pragma once
// Records what the file layer puts on the disk (file data synced, folders synced, renames) while it lives,
// so a test can check the order a writer keeps without a real crash.

#include <string>
#include <vector>

#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra::Test
{
class CDiskEventRecorder
{
public:
    // One event as text: "sync-file <name>", "sync-folder <path>" or "rename <old name> -> <new name>",
    // with bare file names (a temporary's unique suffix is kept) and folders as given.
    CDiskEventRecorder();
    ~CDiskEventRecorder();
    CDiskEventRecorder(const CDiskEventRecorder&) = delete;
    CDiskEventRecorder& operator=(const CDiskEventRecorder&) = delete;

    std::vector<std::string> Events() const;
    // Events with every temporary file's unique ".tmp.XXXXXX" suffix replaced by ".tmp".
    std::vector<std::string> EventsWithoutUniqueSuffixes() const;
};
} // namespace Tovra::Test

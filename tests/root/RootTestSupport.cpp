/*
 * Supplies the engine-root tests with project XML, files on disk and a count of the process's
 * threads.
 */
#include "RootTestSupport.h"

#include <algorithm>
#include <fstream>

namespace Tovra::Test
{
std::string ProjectXml(const std::string& gameName, const std::string& companyName, bool collectorsEdition,
                       int projectCount)
{
    std::string xml =
        "<HIERARCHY>\n<OBJECT NAME=\"demo\" CLASSNAME=\"CProject\" GUID=\"1:2:3:4:5:6:7:8:9:10:11\">\n"
        "<SCHEMA>\n<PROPERTY NAME=\"Game name\">" +
        gameName + "</PROPERTY>\n<PROPERTY NAME=\"General.Company name\">" + companyName +
        "</PROPERTY>\n<PROPERTY NAME=\"is_ce\">" + (collectorsEdition ? "1" : "0") +
        "</PROPERTY>\n</SCHEMA>\n";
    // Starts at 1 because the outer object is the first project: a count of 2 nests one more, and
    // 1 adds none.
    for (int i = 1; i < projectCount; ++i)
        xml += "<OBJECT NAME=\"second\" CLASSNAME=\"CProject\" GUID=\"2:2:3:4:5:6:7:8:9:10:11\"/>\n";
    xml += "</OBJECT>\n</HIERARCHY>\n";
    return xml;
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line breaks as given. The temporary stream closes with this statement, so
    // the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

int CountThreads()
{
    int count = 0;
    // Linux keeps one entry per thread here.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}
} // namespace Tovra::Test

#include "RootTestSupport.h"

#include <algorithm>
#include <fstream>

namespace Tovra::Test
{
class CLogCapture::COutput final : public ILogCustomOutput
{
public:
    void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        m_Lines.emplace_back(message ? message : "");
    }
    std::vector<std::string> m_Lines;
};

CLogCapture::CLogCapture() : m_Output(std::make_shared<COutput>())
{
    if (std::shared_ptr<LoggerImpl> logger = GetLogger())
        logger->AddCustomOutput(m_Output);
}

CLogCapture::~CLogCapture()
{
    if (std::shared_ptr<LoggerImpl> logger = GetLogger())
        logger->RemoveCustomOutput(m_Output);
}

const std::vector<std::string>& CLogCapture::Lines() const
{
    return m_Output->m_Lines;
}

bool CLogCapture::Contains(const std::string& line) const
{
    return Find(line) >= 0;
}

int CLogCapture::Find(const std::string& line, int start) const
{
    const std::vector<std::string>& lines = m_Output->m_Lines;
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < lines.size(); ++i)
    {
        if (lines[i] == line)
            return static_cast<int>(i);
    }
    return -1;
}

int CLogCapture::CountOf(const std::string& line) const
{
    return static_cast<int>(std::count(m_Output->m_Lines.begin(), m_Output->m_Lines.end(), line));
}

std::string ProjectXml(const std::string& gameName, const std::string& companyName, bool collectorsEdition,
                       int projectCount)
{
    std::string xml =
        "<HIERARCHY>\n<OBJECT NAME=\"demo\" CLASSNAME=\"CProject\" GUID=\"1:2:3:4:5:6:7:8:9:10:11\">\n"
        "<SCHEMA>\n<PROPERTY NAME=\"Game name\">" +
        gameName + "</PROPERTY>\n<PROPERTY NAME=\"General.Company name\">" + companyName +
        "</PROPERTY>\n<PROPERTY NAME=\"is_ce\">" + (collectorsEdition ? "1" : "0") +
        "</PROPERTY>\n</SCHEMA>\n";
    for (int i = 1; i < projectCount; ++i)
        xml += "<OBJECT NAME=\"second\" CLASSNAME=\"CProject\" GUID=\"2:2:3:4:5:6:7:8:9:10:11\"/>\n";
    xml += "</OBJECT>\n</HIERARCHY>\n";
    return xml;
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

int CountThreads()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}
} // namespace Tovra::Test

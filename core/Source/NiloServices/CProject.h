#pragma once
// The loaded project as the engine root and the host use it. Until the project and its scene hierarchy
// exist, this stand-in is read from the project file's root object: its name and the fields the root reads
// at start-up ("Game name", "Company name", "is_ce", "Survey"). Its frame updates the input service and
// renders through the renderer; it has no content of its own yet.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class IXMLNode;
class INilo;

class CProject
{
public:
    CProject(std::string fileName, std::string name);

    // Builds a project from the root "OBJECT" element of a project file; the fields it finds are kept.
    static std::shared_ptr<CProject> FromObjectNode(const std::string& fileName,
                                                    const std::shared_ptr<IXMLNode>& object);

    const std::string& GetFileName() const { return m_FileName; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetCompanyName() const { return m_CompanyName; }
    bool IsCollectorsEdition() const { return m_IsCE; }
    bool IsSurvey() const { return m_Survey; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    int32_t GetMode() const { return m_Mode; }

    void LoadProject();
    void LoadStartUpHierarchy();
    bool IsFastForwarding() const { return false; }
    void UpdateProject(double seconds);
    void RenderProject();
    void Close(bool immediately);
    bool IsClosed() const { return m_Closed; }
    bool IsFullscreen() const { return m_Fullscreen; }
    void SetFullscreen(bool fullscreen) { m_Fullscreen = fullscreen; }
    int32_t GetWindowWidth() const { return m_WindowWidth; }
    int32_t GetWindowHeight() const { return m_WindowHeight; }
    uint64_t GetFramesUpdated() const { return m_FramesUpdated; }
    double GetGameTime() const { return m_GameTime; }

private:
    std::string m_FileName;
    std::string m_Name;
    std::string m_GameName;
    std::string m_CompanyName;
    bool m_IsCE = false;
    bool m_Survey = false;
    int32_t m_Mode = 0;
    bool m_Fullscreen = false;
    bool m_Closed = false;
    int32_t m_WindowWidth = 1024;
    int32_t m_WindowHeight = 768;
    uint64_t m_FramesUpdated = 0;
    double m_GameTime = 0.0;
};
} // namespace Tovra

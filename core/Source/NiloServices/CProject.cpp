/*
 * Holds a project's settings and drives its frame. FromObjectNode builds the project from an XML
 * object, copying the few properties it knows from the schema. Each frame UpdateProject pumps the
 * input and advances the clock, and RenderProject passes on to the renderer; both reach these
 * services through the engine root and skip them when absent.
 */
#include "core/Source/NiloServices/CProject.h"

#include "core/Source/NiloServices/IGfxRenderer.h"
#include "core/Source/NiloServices/IInput.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "core/Source/nilo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// A property's full name is its group path, "." and its name; the project's fields are found by name
// whatever group holds them.
bool IsPropertyNamed(const std::string& fullName, const std::string& name)
{
    if (fullName == name)
        return true;
    // The strict size test guarantees a character before the suffix. "Game.is_ce" matches "is_ce"
    // because index 10 - 5 - 1 = 4 is the dot, while "xis_ce" does not.
    return fullName.size() > name.size() &&
           fullName.compare(fullName.size() - name.size(), name.size(), name) == 0 &&
           fullName[fullName.size() - name.size() - 1] == '.';
}

bool IsTrueText(const std::string& text)
{
    // The match is exact: "TRUE" or text with spaces around it reads as false.
    return text == "1" || text == "true" || text == "True";
}
} // namespace

CProject::CProject(std::string fileName, std::string name)
    : m_FileName(std::move(fileName)), m_Name(std::move(name))
{
}

std::shared_ptr<CProject> CProject::FromObjectNode(const std::string& fileName,
                                                   const std::shared_ptr<IXMLNode>& object)
{
    if (!object)
        return nullptr;
    std::shared_ptr<CProject> project = std::make_shared<CProject>(fileName, object->GetAttribute("NAME"));
    std::shared_ptr<IXMLNode> schema;
    // Runs until GetChild returns null, so with several schemas the last one wins.
    for (int32_t n = 0; std::shared_ptr<IXMLNode> candidate = object->GetChild("SCHEMA", n); ++n)
        schema = candidate;
    // Without a schema the project is still returned, with its file name and name set and the
    // other fields at their defaults.
    if (!schema)
        return project;
    // A property that appears twice keeps its later value, and unknown names are skipped.
    for (int32_t n = 0; std::shared_ptr<IXMLNode> property = schema->GetChild("PROPERTY", n); ++n)
    {
        const std::string name = property->GetAttribute("NAME");
        const std::string text = property->GetText();
        if (IsPropertyNamed(name, "Game name"))
            project->m_GameName = text;
        else if (IsPropertyNamed(name, "Company name"))
            project->m_CompanyName = text;
        else if (IsPropertyNamed(name, "is_ce"))
            project->m_IsCE = IsTrueText(text);
        else if (IsPropertyNamed(name, "Survey"))
            project->m_Survey = IsTrueText(text);
    }
    return project;
}

void CProject::LoadProject()
{
    TV_LOG_INFO(1, "Project \"%s\" has no content to load yet.", m_FileName.c_str());
}

void CProject::LoadStartUpHierarchy()
{
}

void CProject::UpdateProject(double seconds)
{
    // Input is handled before the clock moves, so handlers still see the previous game time. Time
    // and frame count advance even without an engine root.
    if (CNilo* root = CNilo::Peek())
    {
        if (std::shared_ptr<IInput> input = root->GetInput())
            input->Update();
    }
    m_GameTime += seconds;
    ++m_FramesUpdated;
}

void CProject::RenderProject()
{
    if (CNilo* root = CNilo::Peek())
    {
        if (std::shared_ptr<IGfxRenderer> renderer = root->GetRenderer())
            renderer->Render();
    }
}

void CProject::Close(bool)
{
    m_Closed = true;
}
} // namespace Tovra

#pragma once
// An engine root and a project that has entered its start-up location, a file of the text given; lives for
// one benchmark run. Benchmarks of whole frames run the project's update and render over it.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
class CBenchProjectScope
{
    CBenchEngineScope m_Engine;

public:
    CBenchProjectScope(const char* folderName, const std::string& locationXml)
        : m_Engine(folderName, [&locationXml](const std::filesystem::path& folder)
                   { std::ofstream(folder / "content" / "location.nilomap") << locationXml; })
    {
        if (!m_Engine.IsStarted())
            return;
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("bench", nullptr);
        std::shared_ptr<CProject_Hierarchy> start =
            m_Project ? m_Hierarchy->CreateObject<CProject_Hierarchy>("Location", m_Project) : nullptr;
        if (!start)
            return;
        start->SetFileName("location.nilomap");
        m_Project->SetStartUpHierarchy("Location");
        m_Project->LoadProject();
        while (m_Project->IsLoadingAsync())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Project->LoadStartUpHierarchy();
        m_Ready = static_cast<bool>(m_Project->GetActiveHierarchy());
    }
    ~CBenchProjectScope()
    {
        if (m_Project)
            m_Project->Close(true);
        m_Project.reset();
        m_Hierarchy.reset();
    }
    CBenchProjectScope(const CBenchProjectScope&) = delete;
    CBenchProjectScope& operator=(const CBenchProjectScope&) = delete;

    bool m_Ready = false;
    std::shared_ptr<CProject> m_Project;

private:
    std::shared_ptr<CHierarchy> m_Hierarchy;
};
} // namespace Tovra::Bench

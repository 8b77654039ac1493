// The I/O manager runs hierarchy loads and saves on its own threads, one job at a time; the load
// information reads its binary hierarchy.

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

#include "HierarchyTestSupport.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Threads/Thread.h"

namespace Tovra::Test
{
namespace
{
class CRecordingListener final : public IIOManagerListener
{
public:
    void OnLoadStarted(const std::shared_ptr<IIOManager>&) override { Note("started"); }
    void OnStartFailed(const std::shared_ptr<IIOManager>&) override { Note("failed"); }
    void OnLoadFinished(const std::shared_ptr<IIOManager>&) override
    {
        Note("finished");
        if (GetCurrentThreadId() != m_MainThread)
            m_FinishedOffMain = true;
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }
    uint32_t m_MainThread = GetCurrentThreadId();
    std::atomic<bool> m_FinishedOffMain{false};

private:
    void Note(const char* event)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.emplace_back(event);
    }
    std::mutex m_Mutex;
    std::vector<std::string> m_Events;
};

std::shared_ptr<IXMLNode> SampleNode(const std::string& name)
{
    SHierarchyHolder source(name);
    auto a = source->CreateObject("A", CJournalObject::GetStaticTypeInfo(), nullptr);
    source->CreateObject("B", CJournalObject::GetStaticTypeInfo(), a);
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    source->SaveToNode(node);
    return node;
}
} // namespace

TEST(HierarchyIOManager, RunsLoadsOneAtATimeOffTheMainThread)
{
    std::shared_ptr<IIOManager> manager = GetIOManager();
    auto listener = std::make_shared<CRecordingListener>();
    manager->AddListener(listener);
    manager->AddListener(listener);
    SHierarchyHolder first("first");
    SHierarchyHolder second("second");
    const bool clear = true;
    EXPECT_TRUE(manager->LoadNode(first.m_Hierarchy, SampleNode("one"), &clear));
    EXPECT_TRUE(manager->LoadNode(second.m_Hierarchy, SampleNode("two"), &clear));
    manager->WaitUntilIdle();
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(manager->IsBusy()) << "asking does not consume the idle state";
    EXPECT_EQ(listener->Events(), (std::vector<std::string>{"started", "finished", "started", "finished"}));
    EXPECT_TRUE(listener->m_FinishedOffMain.load());
    EXPECT_TRUE(first->FindObjectByPath("first.A.B"));
    EXPECT_TRUE(second->FindObjectByPath("second.A.B"));
    manager->RemoveAllListeners();
}

TEST(HierarchyIOManager, SavesOnTheSaverThreadAndTheCopyLoadsBack)
{
    std::shared_ptr<IIOManager> manager = GetIOManager();
    SHierarchyHolder source("saved");
    source->LoadHierarchyFromNode(SampleNode("x"), true, nullptr);
    std::shared_ptr<IStream> memory = MemoryStream::Create("save");
    EXPECT_TRUE(manager->Save(source.m_Hierarchy, StreamWriter::Create(memory, false)));
    manager->WaitUntilIdle();
    ASSERT_GT(memory->GetSize(), 0u);
    ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
    SHierarchyHolder copy("copy");
    copy->LoadBinary(StreamReader::Create(memory, false), true, nullptr);
    EXPECT_TRUE(copy->FindObjectByPath("copy.A.B"));
}

TEST(HierarchyIOManager, EmptyJobsDoNotStartAndLeaveTheManagerIdle)
{
    std::shared_ptr<IIOManager> manager = GetIOManager();
    auto listener = std::make_shared<CRecordingListener>();
    manager->AddListener(listener);
    EXPECT_FALSE(manager->LoadFile(nullptr, "x.nilomap", nullptr));
    EXPECT_FALSE(manager->LoadResources(nullptr));
    SHierarchyHolder hierarchy;
    EXPECT_FALSE(manager->Save(hierarchy.m_Hierarchy, nullptr));
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_TRUE(listener->Events().empty());
    manager->RemoveListener(listener);
}

TEST(HierarchyIOManager, ANewManagerFollowsTheLastRelease)
{
    std::weak_ptr<IIOManager> first;
    {
        std::shared_ptr<IIOManager> manager = GetIOManager();
        first = manager;
        EXPECT_EQ(GetIOManager(), manager);
    }
    if (first.expired())
    {
        std::shared_ptr<IIOManager> next = GetIOManager();
        ASSERT_TRUE(next);
        EXPECT_FALSE(next->IsBusy());
    }
}

TEST(HierarchyLoadInfo, EmptyOrForeignStreamsLeaveItEmpty)
{
    CLoadInfo info;
    EXPECT_FALSE(info.LoadForDevice(nullptr, "windows"));
    EXPECT_FALSE(info.IsLoaded());
    SHierarchyHolder source("loadinfo");
    source->CreateObject("NotLoadInfo", CJournalObject::GetStaticTypeInfo(), nullptr);
    std::shared_ptr<IStream> memory = MemoryStream::Create("loadinfo");
    source->SaveToStream(StreamWriter::Create(memory, false));
    ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
    EXPECT_FALSE(info.LoadForDevice(StreamReader::Create(memory, false), "windows"));
    EXPECT_FALSE(info.IsLoaded());
    ASSERT_TRUE(info.GetHierarchy());
    EXPECT_TRUE(info.GetHierarchy()->FindObjectByPath("root.NotLoadInfo") ||
                info.GetHierarchy()->GetRoot()->FindChild("NotLoadInfo"))
        << "the file was read as a binary hierarchy";
    EXPECT_FALSE(info.GetLoadInfo());
}
} // namespace Tovra::Test

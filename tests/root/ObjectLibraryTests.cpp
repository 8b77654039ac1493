// The objects libraries of the minigames and of the game: each once in the process under its name, created
// without registering anything, and loaded by a root started with the host's factories.

#include "RootTestSupport.h"

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Root/IObjectLibrary.h"

#include <gtest/gtest.h>

namespace Tovra::Test
{
namespace
{
class ObjectLibraries : public CRootFolderTest
{
protected:
    ObjectLibraries() : CRootFolderTest("object_libraries") {}
};
} // namespace

TEST_F(ObjectLibraries, EachLibraryExistsOnceUnderItsName)
{
    struct SCase
    {
        std::shared_ptr<IObjectLibrary> (*factory)(INilo*);
        const char* name;
    };
    const SCase cases[] = {{&CreateMinigamesLibrary, "Minigames"}, {&CreateGameObjectsLibrary, "Game"}};
    for (const SCase& c : cases)
    {
        const uint32_t classes = GetTypeCount();
        CCapturedLog log;
        std::shared_ptr<IObjectLibrary> library = c.factory(nullptr);
        ASSERT_NE(library, nullptr) << c.name;
        EXPECT_EQ(library->GetName(), c.name);
        EXPECT_EQ(c.factory(nullptr), nullptr) << "a second while the first lives";
        EXPECT_EQ(log.CountLine(std::string("Objects library created: ") + c.name), 1);
        EXPECT_EQ(GetTypeCount(), classes) << "the classes were registered at start-up";
        library.reset();
        EXPECT_NE(c.factory(nullptr), nullptr) << "once the first is gone another may be made";
    }
}

TEST_F(ObjectLibraries, ARootLoadsTheHostsLibrariesInOrder)
{
    m_Params.m_ObjectsLibraryFactories = {&CreateMinigamesLibrary, &CreateFeaturePackLibrary,
                                          &CreateGameObjectsLibrary};
    for (int run = 0; run < 2; ++run)
    {
        CCapturedLog log;
        ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
        const int minigames = log.FindLine("Objects static library loaded Minigames!");
        EXPECT_GE(minigames, 0) << run;
        EXPECT_GT(log.FindLine("Objects static library loaded Game!", minigames), minigames) << run;
        EXPECT_EQ(CNilo::Nilo()->GetObjectsLibraryCount(), 3u);
        // The feature-pack library handed its pack to the root, and there is one library at a time.
        const std::shared_ptr<IFeaturePack> pack = CNilo::Nilo()->GetFeaturePack();
        EXPECT_TRUE(pack) << run;
        EXPECT_FALSE(CreateFeaturePackLibrary(CNilo::Nilo())) << run;
        EXPECT_EQ(CNilo::Nilo()->GetFeaturePack(), pack) << "the refused call made no pack";
        // The root's shutdown lets the libraries go, so a root started again gets them anew.
        CNilo::Finalize();
        EXPECT_FALSE(SceneServices().m_FeaturePack) << "the library took the pack back as it went";
    }
}

TEST_F(ObjectLibraries, TheDebugModeComesFromTheInitRecord)
{
    for (const bool debug : {true, false})
    {
        m_Params.m_DebugMode = debug;
        INilo* root = CNilo::Initialize(m_Params);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->IsDebugMode(), debug);
        ASSERT_NE(SceneServices().m_Environment, nullptr);
        EXPECT_EQ(SceneServices().m_Environment->IsDebugFlagSet(kDebugModeFlag), debug);
        CNilo::Finalize();
    }
}
} // namespace Tovra::Test

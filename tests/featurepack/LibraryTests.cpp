// The feature-pack objects library: what making it does, in order, that there is one at a time, that it
// takes the pack back as it goes, and the library's data objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackFactories.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/IFeaturePackOwner.h"
#include "core/Source/FeaturePack/Objects/FeaturePackObjects.h"
#include "core/Source/FeaturePack/Objects/FeaturePackObjectsLibrary.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/SchemaAndProperty/IDropDownList.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// Stands for the engine root: keeps the pack where game code finds it, and counts the hand-overs.
class COwner final : public IFeaturePackOwner
{
public:
    // Puts back the pack that stood before the test; m_Previous is still alive because members are
    // destroyed after this body. The tests declare the owner before the library, so the library
    // goes first and its empty hand-over is overwritten here.
    ~COwner() { SceneServices().m_FeaturePack = m_Previous; }
    void SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack) override
    {
        SceneServices().m_FeaturePack = featurePack;
        // Notes only whether a pack came: true for a pack, false for the empty pointer passed when
        // the library is destroyed.
        m_HandOvers.push_back(featurePack != nullptr);
    }
    std::vector<bool> m_HandOvers;

private:
    // Read while the owner is constructed, before a library can replace the pack. A later read
    // would save the test's own pack.
    std::shared_ptr<IFeaturePack> m_Previous = SceneServices().m_FeaturePack;
};

class CReporter final : public IKeyValueReporter
{
public:
    void SetProperty(const char* name, const char* value, int32_t flags) override
    {
        // Name and value must not be null, as both are read as C strings. "Stage", "Launched" and
        // 1 become "Stage=Launched 1".
        m_Calls.push_back(std::string(name) + "=" + value + " " + std::to_string(flags));
    }
    std::vector<std::string> m_Calls;
};

std::string PropertyText(CRttiClass& object, const std::string& field)
{
    const std::shared_ptr<IProperty> property = object.FindProperty(field, "");
    // A field that is not found yields a text naming it, so the comparison fails with a readable
    // message and no null pointer is followed.
    return property ? property->GetValueText() : "(no field " + field + ")";
}
} // namespace

TEST(FeaturePackLibrary, MakingItMakesAndHandsOverThePackInOrder)
{
    COwner owner;
    CCapturedLog log;
    std::shared_ptr<IObjectLibrary> library =
        FeaturePackObjectsLibrary::Create(&owner, LinuxFeaturePackFactories());
    ASSERT_TRUE(library);
    EXPECT_EQ(library->GetName(), "FeaturePack");
    // The three positions must rise from at least 0, which checks that the first line is there and
    // that the others follow it in order.
    const int configured = log.FindLine("Feature pack is configured for: \"Tovra Studio\"");
    const int initialized = log.FindLine("Feature pack initialized.");
    const int created = log.FindLine("Objects library created: FeaturePack");
    EXPECT_GE(configured, 0);
    EXPECT_GT(initialized, configured);
    EXPECT_GT(created, initialized);
    EXPECT_EQ(owner.m_HandOvers, std::vector<bool>{true});
    EXPECT_TRUE(SceneServices().m_FeaturePack);

    // One library at a time: a second call makes neither a library nor a pack.
    EXPECT_FALSE(FeaturePackObjectsLibrary::Create(&owner, LinuxFeaturePackFactories()));
    // The capture has run since before the first library, so 1 means that the second call added no
    // line.
    EXPECT_EQ(log.CountLine("Feature pack initialized."), 1);
    EXPECT_EQ(owner.m_HandOvers.size(), 1u);

    // The first library has to be gone before the Create further down, which returns null while
    // one is alive.
    library.reset();
    EXPECT_EQ(owner.m_HandOvers, (std::vector<bool>{true, false}));
    EXPECT_FALSE(SceneServices().m_FeaturePack) << "the library took the pack back as it went";
    library = FeaturePackObjectsLibrary::Create(&owner, LinuxFeaturePackFactories());
    EXPECT_TRUE(library) << "once the first is gone another may be made";
}

TEST(FeaturePackLibrary, TheLaunchReachesReporterOneOnly)
{
    COwner owner;
    auto reporters = std::make_shared<std::vector<std::shared_ptr<CReporter>>>();
    SFeaturePackFactories factories = LinuxFeaturePackFactories();
    // The captured pointer shares the vector, so the test can read the reporters after the pack
    // has them. The index is ignored: a position in the vector is the order of the request, which
    // the checks below take to equal the index.
    factories.m_KeyValueReporter = [reporters](int32_t) -> std::shared_ptr<IKeyValueReporter>
    { return reporters->emplace_back(std::make_shared<CReporter>()); };
    const std::shared_ptr<IObjectLibrary> library = FeaturePackObjectsLibrary::Create(&owner, factories);
    ASSERT_TRUE(library);
    // An assertion, because elements 0 to 2 are read next.
    ASSERT_EQ(reporters->size(), 3u);
    EXPECT_TRUE((*reporters)[0]->m_Calls.empty());
    EXPECT_EQ((*reporters)[1]->m_Calls, std::vector<std::string>{"Stage=Launched 1"});
    EXPECT_TRUE((*reporters)[2]->m_Calls.empty());
}

TEST(FeaturePackLibrary, WithoutAnOwnerThePackIsMadeAndHeldByNobody)
{
    // The pack found before is the measure, not null, because another pack may already be in place
    // when this test starts.
    const std::shared_ptr<IFeaturePack> before = SceneServices().m_FeaturePack;
    CCapturedLog log;
    std::shared_ptr<IObjectLibrary> library =
        FeaturePackObjectsLibrary::Create(nullptr, LinuxFeaturePackFactories());
    ASSERT_TRUE(library);
    EXPECT_EQ(log.CountLine("Feature pack initialized."), 1);
    library.reset();
    EXPECT_EQ(SceneServices().m_FeaturePack, before);
}

TEST(FeaturePackLibrary, DataObjectsStartWithTheirDefaults)
{
    SHierarchyHolder h;
    const auto pair = h->CreateObject<CFPServiceIdPair>("Pair", h->GetRoot());
    const auto example = h->CreateObject<CExampleObject>("Example", h->GetRoot());
    ASSERT_TRUE(pair);
    ASSERT_TRUE(example);
    // The defaults are read before the edits below, which change the same two fields.
    EXPECT_EQ(PropertyText(*pair, "ID"), "");
    EXPECT_EQ(PropertyText(*pair, "Service"), "0");
    EXPECT_EQ(PropertyText(*example, "Example field"), "5");
    // The edits go in as field text and come back through the getters, which ties each field name
    // to its member: the text "4" must arrive as the number 4.
    EditFieldText(*pair, "ID", "leaderboard.time");
    EditFieldText(*pair, "Service", "4");
    EXPECT_EQ(pair->GetId(), "leaderboard.time");
    EXPECT_EQ(pair->GetService(), 4);
}

TEST(FeaturePackLibrary, TheServicesListOffersTheServiceIdPairs)
{
    const std::shared_ptr<IDropDownList> list = ServiceIdPairClassDropDown();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetType(), 11);
    // Item 0 is the "..." entry, so the class names begin at 1. The count is asserted because both
    // items are read.
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemValueText(0), "...");
    EXPECT_EQ(list->GetItemValueText(1), "CFPServiceIdPair");
}
} // namespace Tovra::Test

// Every property the demo's maps state is taken by its object: a field of its class, a former name of one,
// or data the class keeps itself. A property nothing takes is dropped at load without a word, so a slip in
// a name would cost its value silently; here it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
std::vector<std::string>& Unloaded()
{
    static std::vector<std::string> lines;
    return lines;
}

void HearUnloaded(const CRttiClass& object, const char* fullName)
{
    const auto& type = object.GetTypeInfo();
    Unloaded().push_back(std::string(type ? type->GetName() : "?") + " \"" + fullName + "\"");
}

// Lists what one map's load dropped, for the time it lives.
struct SUnloadedWatch
{
    SUnloadedWatch()
    {
        Unloaded().clear();
        CRttiClass::SetUnloadedPropertyListener(&HearUnloaded);
    }
    ~SUnloadedWatch() { CRttiClass::SetUnloadedPropertyListener(nullptr); }
    SUnloadedWatch(const SUnloadedWatch&) = delete;
    SUnloadedWatch& operator=(const SUnloadedWatch&) = delete;
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path DemoFolder()
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content" / "demo" / "Game";
}
} // namespace

TEST(ContentProperties, EveryPropertyOfEveryDemoMapIsTakenByItsObject)
{
    std::vector<std::filesystem::path> maps;
    for (const auto& entry : std::filesystem::directory_iterator(DemoFolder()))
    {
        const std::string extension = entry.path().extension().string();
        if (extension == ".xml" || extension == ".niloproject")
        {
            if (ReadText(entry.path()).find("<HIERARCHY") != std::string::npos)
                maps.push_back(entry.path());
        }
    }
    std::sort(maps.begin(), maps.end());
    ASSERT_GE(maps.size(), 10u) << DemoFolder();
    for (const std::filesystem::path& map : maps)
    {
        SCOPED_TRACE(map.filename().string());
        SUnloadedWatch watch;
        SHierarchyHolder holder(map.stem().string());
        holder->LoadHierarchyFromNode(ParseXmlText(ReadText(map)), true, nullptr);
        ASSERT_TRUE(holder->GetRoot()) << "the map loads";
        std::string listed;
        for (const std::string& line : Unloaded())
            listed += "\n  " + line;
        EXPECT_TRUE(Unloaded().empty()) << "properties no field takes:" << listed;
    }
}

// The check hears a slip: a property whose name no field of the class has, in any group.
TEST(ContentProperties, APropertyNoFieldTakesIsHeard)
{
    SUnloadedWatch watch;
    SHierarchyHolder holder("slip");
    holder->LoadHierarchyFromNode(
        ParseXmlText("<HIERARCHY><OBJECT NAME=\"r\" CLASSNAME=\"CHierarchyRoot\" GUID=\"7:1:0:0:0:0:0:0:0:0:1\">"
                     "<OBJECT NAME=\"o\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"7:1:0:0:0:0:0:0:0:0:2\"><SCHEMA>"
                     "<PROPERTY NAME=\"No such field\">1</PROPERTY></SCHEMA></OBJECT></OBJECT></HIERARCHY>"),
        true, nullptr);
    EXPECT_EQ(Unloaded(), (std::vector<std::string>{"CHierarchyObject2D \"No such field\""}));
}
} // namespace Tovra::Test

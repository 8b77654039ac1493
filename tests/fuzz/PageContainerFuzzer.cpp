// Paged screens loaded with whatever a hand-edited file may hold: any number of pages of any class, a common
// page or none, buttons that are missing or point at pages, page actions whose "Page Numebr" is -1, 0 or
// 2147483647 and whose container is unset, set or gone, a page-number label with any divider, and a float
// field of NaN; then 30 frames of page turns and updates. Nothing may crash; the current page stays between
// 0 and the page count, and the label shows the current page.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CPageContainer.h"
#include "core/Source/GameObjects/Dialogs/CPageNumberLabel.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Thirty frames of up to 0.3 s pass the game time sixty of up to 0.15 s did, so the fades a turn starts still
// run out between turns; each frame walks the pages and their buttons, and the sixty took most of an input.
constexpr int kFrames = 30;
constexpr float kFrameStep = 0.02f;
const char* const kPageClasses[] = {"CPage", "CPanel", "CHierarchyObject", "CPage", "CLabel"};
const char* const kNumbers[] = {"-1", "0", "1", "2", "3", "2147483647", "-2147483648", "x"};
const char* const kDividers[] = {" / ", "", "|", "$(", "%s%d", " of "};
const char* const kFloats[] = {"nan", "-inf", "0", "1e38", "0.5"};

class CBytes
{
public:
    CBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    template <class T, size_t N>
    T Pick(const T (&values)[N])
    {
        return values[Byte() % N];
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

std::string Guid(int number)
{
    return "4321:88:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

std::string Object(const std::string& name, const std::string& className, int number, const std::string& schema,
                   const std::string& children = {})
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + Guid(number) + "\"><SCHEMA>" +
           schema + "</SCHEMA>" + children + "</OBJECT>";
}

// A reference to the container (1), a page (10 on), nothing, or an object that is not there.
std::string Reference(CBytes& in)
{
    switch (in.Byte() % 4)
    {
    case 0:
        return Guid(1);
    case 1:
        return Guid(10 + in.Byte() % 4);
    case 2:
        return Guid(9999);
    default:
        return "0:0:0:0:0:0:0:0:0:0:0";
    }
}

std::string ActionXml(CBytes& in, const std::string& name, int number)
{
    const char* const classes[] = {"CShowNextPageAction", "CShowPrevPageAction", "CShowPageAction"};
    std::string schema = Property("Page Container", Reference(in));
    schema += Property("Page Numebr", in.Pick(kNumbers));
    return Object(name, in.Pick(classes), number, schema);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    std::string counting;
    std::string wild;
    for (int i = 0; i < 300; ++i)
    {
        counting.push_back(static_cast<char>(i % 7));
        wild.push_back(static_cast<char>(i * 37 % 256));
    }
    seeds.push_back(counting);
    seeds.push_back(wild);
    seeds.push_back(std::string(32, '\x03'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    CBytes in(data, size);

    std::string pages;
    const int count = in.Byte() % 5;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "Page" + std::to_string(i + 1);
        std::string inside = (in.Byte() & 1) ? ActionXml(in, "OnShow_Turn", 40 + i) : std::string();
        pages += Object(name, in.Pick(kPageClasses), 10 + i,
                        Property("|General|Graphics.Visible", std::to_string(in.Byte() & 1)) +
                            Property("Graphics.Color", std::string("1:1:1:") + in.Pick(kFloats)),
                        inside);
    }
    std::string schema = Property("Has Common Page", std::to_string(in.Byte() & 1));
    schema += Property("Next Page Button", Reference(in)) + Property("Prev Page Button", Reference(in));
    schema += Property("Additional Widgets.Next Page", Reference(in));
    schema += Property("Additional Widgets.Prev Page", Reference(in));
    const std::string label =
        Object("Number", "CPageNumberLabel", 2,
               Property("Page Container", Reference(in)) +
                   Property("Display Page Count", std::to_string(in.Byte() & 1)) +
                   Property("Divider string", in.Pick(kDividers)) + Property("Line Spacing", in.Pick(kFloats)));
    std::string actions;
    for (int i = 0; i < 3; ++i)
        actions += ActionXml(in, "Turn" + std::to_string(i), 20 + i);
    const std::string text = "<HIERARCHY>" + Object("Book", "CPageContainer", 1, schema, pages + label) + actions +
                             "</HIERARCHY>";

    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto top = hierarchy->CreateObject<CHierarchyRoot>("pages", nullptr);
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "pages");
    hierarchy->LoadFromNode(node, top, nullptr);
    auto book = DynamicCast<CPageContainer>(top->FindChild("Book"));
    TV_FUZZ_CHECK(book != nullptr, "the container did not load");
    auto number = DynamicCast<CPageNumberLabel>(book->FindChild("Number"));
    std::vector<std::shared_ptr<CActionLogic>> turns;
    for (uint32_t i = 0; i < top->GetChildCount(); ++i)
    {
        if (auto action = DynamicCast<CActionLogic>(top->GetChildPtr(i)->GetSelf()))
            turns.push_back(action);
    }

    for (int frame = 0; frame < kFrames; ++frame)
    {
        const uint8_t step = in.Byte();
        switch (step % 6)
        {
        case 0:
            book->ShowNextPage();
            break;
        case 1:
            book->ShowPrevPage();
            break;
        case 2:
            book->ShowPage(static_cast<int32_t>(in.Byte()) - 2);
            break;
        case 3:
            if (!turns.empty())
                turns[in.Byte() % turns.size()]->FireAction();
            break;
        case 4:
            book->ShowLastPage();
            break;
        default:
            break;
        }
        hierarchy->Update(static_cast<float>(in.Byte() % 16) * kFrameStep);
        const int32_t current = book->GetCurrentPage();
        TV_FUZZ_CHECK(current >= 0 && current <= book->GetPageCount(), "the current page left the pages");
        if (number && number->FindPageContainer() == book)
        {
            number->UpdatePageNumber();
            TV_FUZZ_CHECK(number->GetText().rfind(std::to_string(current), 0) == 0,
                          "the label does not begin with the current page");
        }
    }
    hierarchy->Finalize();
    return 0;
}

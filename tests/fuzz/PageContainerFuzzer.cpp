// Paged screens loaded with whatever a hand-edited file may hold: any number of pages of any class, a common
// page or none, buttons that are missing or point at pages, page actions whose "Page Numebr" is -1, 0 or
// 2147483647 and whose container is unset, set or gone, a page-number label with any divider, and a float
// field of NaN; then 30 frames of page turns and updates. Nothing may crash; the current page stays between
// 0 and the page count, and the label shows the current page.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CPageContainer.h"
#include "core/Source/GameObjects/Dialogs/CPageNumberLabel.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;
using Fuzz::AppendNumber;
using Fuzz::OpenProperty;
using Fuzz::CloseProperty;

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

void AddGuid(std::string& text, int number)
{
    text += "4321:88:0:0:0:0:0:0:0:0:";
    AppendNumber(text, number);
}

void AddProperty(std::string& text, std::string_view name, std::string_view value)
{
    OpenProperty(text, name);
    text.append(value);
    CloseProperty(text);
}

// The schema's properties follow, then CloseObject with the children between.
void OpenObject(std::string& text, std::string_view name, std::string_view className, int number)
{
    text.append("<OBJECT NAME=\"").append(name).append("\" CLASSNAME=\"").append(className);
    text.append("\" GUID=\"");
    AddGuid(text, number);
    text += "\"><SCHEMA>";
}

void EndSchema(std::string& text)
{
    text += "</SCHEMA>";
}

void CloseObject(std::string& text)
{
    text += "</OBJECT>";
}

// A reference to the container (1), a page (10 on), nothing, or an object that is not there.
void AddReference(std::string& text, std::string_view name, CBytes& in)
{
    OpenProperty(text, name);
    switch (in.Byte() % 4)
    {
    case 0:
        AddGuid(text, 1);
        break;
    case 1:
        AddGuid(text, 10 + in.Byte() % 4);
        break;
    case 2:
        AddGuid(text, 9999);
        break;
    default:
        text += "0:0:0:0:0:0:0:0:0:0:0";
        break;
    }
    CloseProperty(text);
}

// An action of a class picked after its two fields were read. `schema` is scratch.
void AddAction(std::string& text, std::string& schema, CBytes& in, std::string_view name, int number)
{
    const char* const classes[] = {"CShowNextPageAction", "CShowPrevPageAction", "CShowPageAction"};
    schema.clear();
    AddReference(schema, "Page Container", in);
    AddProperty(schema, "Page Numebr", in.Pick(kNumbers));
    OpenObject(text, name, in.Pick(classes), number);
    text += schema;
    EndSchema(text);
    CloseObject(text);
}

// "<prefix><n>" in a buffer of its own.
std::string_view Numbered(std::string& name, std::string_view prefix, int n)
{
    name.assign(prefix);
    AppendNumber(name, n);
    return name;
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

    static std::string s_Pages;
    static std::string s_Action;
    static std::string s_Scratch;
    static std::string s_Name;
    static std::string s_Text;
    s_Pages.clear();
    const int count = in.Byte() % 5;
    for (int i = 0; i < count; ++i)
    {
        s_Action.clear();
        if (in.Byte() & 1)
            AddAction(s_Action, s_Scratch, in, "OnShow_Turn", 40 + i);
        OpenObject(s_Pages, Numbered(s_Name, "Page", i + 1), in.Pick(kPageClasses), 10 + i);
        AddProperty(s_Pages, "|General|Graphics.Visible", (in.Byte() & 1) ? "1" : "0");
        OpenProperty(s_Pages, "Graphics.Color");
        s_Pages.append("1:1:1:").append(in.Pick(kFloats));
        CloseProperty(s_Pages);
        EndSchema(s_Pages);
        s_Pages += s_Action;
        CloseObject(s_Pages);
    }
    std::string& text = s_Text;
    text.assign("<HIERARCHY>");
    OpenObject(text, "Book", "CPageContainer", 1);
    AddProperty(text, "Has Common Page", (in.Byte() & 1) ? "1" : "0");
    AddReference(text, "Next Page Button", in);
    AddReference(text, "Prev Page Button", in);
    AddReference(text, "Additional Widgets.Next Page", in);
    AddReference(text, "Additional Widgets.Prev Page", in);
    EndSchema(text);
    text += s_Pages;
    OpenObject(text, "Number", "CPageNumberLabel", 2);
    AddReference(text, "Page Container", in);
    AddProperty(text, "Display Page Count", (in.Byte() & 1) ? "1" : "0");
    AddProperty(text, "Divider string", in.Pick(kDividers));
    AddProperty(text, "Line Spacing", in.Pick(kFloats));
    EndSchema(text);
    CloseObject(text);
    CloseObject(text);
    for (int i = 0; i < 3; ++i)
        AddAction(text, s_Scratch, in, Numbered(s_Name, "Turn", i), 20 + i);
    text += "</HIERARCHY>";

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

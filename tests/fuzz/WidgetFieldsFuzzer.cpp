// Widget fields through layout and update, from arbitrary bytes: a script of widgets and their fields, as
// a location's file or the console's setp gives them, laid out, updated and drawn over frames. A line
//   @CButton              makes a widget of that class (the first under a scene, the next ones under it),
//   Graphics.Caption=Play sets a field of the last widget from text,
//   (empty)               runs a frame (the first eighteen do),
// and a frame ends the script. A class or field name that names none picks one by its hash, so that
// every line does something. The seeds are the demo's widgets with the fields its maps give them; the
// demo's fonts and small pictures lie in the content, so that labels lay out lines and images have a size.
// Nothing may crash, hang or be undefined behaviour, whatever a field holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Source/GameObjects/Effects/CFluidSurface.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/fuzz/ConsoleFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr size_t kMaxLines = 256;
constexpr size_t kMaxWidgets = 8;
// One frame after the last line, which every script needs to show its fields; more are the script's own
// empty lines. Three here were nearly half the frames of a kept corpus's inputs, run whatever the script
// asked: with one, fresh runs of a minute made 4 to 21 % more inputs, the same cov and 3 to 8 % more ft.
constexpr int kFramesAtTheEnd = 1;
// Frames the script's empty lines run at most: a tenth of the scripts that mutation makes hold fifty empty
// lines or more, which took a third of the run's time and reached nothing a dozen frames do not. With the
// frame at the end, a script still runs up to the nineteen it could when three ended it.
constexpr size_t kMostFrames = 18;
// A water surface's grid side at most. Its frame costs a vertex's waves, reflection and upload for every
// point, so a side of 256 (the most a surface takes) made one frame 70 ms: the dozen inputs of a kept corpus
// that set it so took a third of reading it. Above 64 the surface takes its scratch grid from the heap
// instead of its own buffer; 80 still reaches that, and no other code of the surface depends on the size.
constexpr int32_t kMostGridSegments = 80;
// Pictures of the demo up to this size go into the content: buttons, frames, small icons.
constexpr uintmax_t kMaxPictureBytes = 4096;

bool IsWidgetClass(const CClassTypeInfo* type)
{
    for (const CClassTypeInfo* base = type; base != nullptr; base = base->GetBaseClass().get())
    {
        if (base == CWidget::GetStaticTypeInfoPtr())
            return true;
    }
    return false;
}

// Every registered widget class that can be made, by name.
const std::vector<std::shared_ptr<CClassTypeInfo>>& WidgetClasses()
{
    static const std::vector<std::shared_ptr<CClassTypeInfo>> s_Classes = []
    {
        std::vector<std::shared_ptr<CClassTypeInfo>> classes;
        for (uint32_t i = 0; i < GetTypeCount(); ++i)
        {
            std::shared_ptr<CTypeInfo> type = GetTypeByIndex(i);
            if (!type || !type->IsClass())
                continue;
            auto classType = std::static_pointer_cast<CClassTypeInfo>(type);
            if (IsWidgetClass(classType.get()))
                classes.push_back(classType);
        }
        std::sort(classes.begin(), classes.end(),
                  [](const auto& a, const auto& b) { return a->GetName() < b->GetName(); });
        return classes;
    }();
    return s_Classes;
}

// A class by its name, for each '@' line: comparing the name with every class's took a hundredth of the
// run.
std::shared_ptr<CClassTypeInfo> ClassNamed(const std::string& name)
{
    const std::vector<std::shared_ptr<CClassTypeInfo>>& classes = WidgetClasses();
    if (classes.empty())
        return nullptr;
    static const std::unordered_map<std::string, std::shared_ptr<CClassTypeInfo>> s_ByName = [&classes]
    {
        std::unordered_map<std::string, std::shared_ptr<CClassTypeInfo>> byName;
        for (const std::shared_ptr<CClassTypeInfo>& type : classes)
            byName.emplace(std::string(type->GetName()), type);
        return byName;
    }();
    if (const auto named = s_ByName.find(name); named != s_ByName.end())
        return named->second;
    return classes[HashFNV1aString(name.c_str()) % classes.size()];
}

// Looks names up as views of a script line, without a copy of each.
struct SNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using NameIndex = std::unordered_map<std::string, uint32_t, SNameHash, std::equal_to<>>;

// The indices of a class's fields by full name and by name after the last group (the first field of a name
// where several share it), looked up once per class: asking an object for every property makes each of
// them, and comparing a line's name with every field's took a twentieth of the run.
struct SFieldNames
{
    size_t m_Count = 0;
    NameIndex m_Full;
    NameIndex m_Short;
};

const SFieldNames& FieldNamesOf(CHierarchyObject& object)
{
    static std::map<const CClassTypeInfo*, SFieldNames> s_Names;
    SFieldNames& names = s_Names[object.GetTypeInfo().get()];
    if (names.m_Count == 0)
    {
        names.m_Count = object.GetPropertyCount();
        for (uint32_t i = 0; i < object.GetPropertyCount(); ++i)
        {
            std::shared_ptr<IProperty> property = object.GetProperty(i);
            names.m_Full.emplace(property ? property->GetFullName() : std::string(), i);
            names.m_Short.emplace(property ? property->GetName() : std::string(), i);
        }
    }
    return names;
}

// HashFNV1aString of the name, which the line holds without a zero of its own after it.
uint32_t HashOfName(std::string_view name)
{
    uint32_t hash = kFNV1aOffsetBasis;
    for (const char c : name)
    {
        if (c == '\0')
            break;
        hash = MixFNV1aChar(hash, c);
    }
    return hash;
}

// The index of the field the name gives: its full name, its name after the last group, else one picked by
// the hash.
uint32_t FieldIndexNamed(const SFieldNames& names, std::string_view name)
{
    const size_t dot = name.find_last_of('.');
    const std::string_view last = dot == std::string_view::npos ? name : name.substr(dot + 1);
    // The hash only for a name that names no field: it walks the name a character at a time, each one a
    // callback in a fuzz build.
    if (const auto full = names.m_Full.find(name); full != names.m_Full.end())
        return full->second;
    if (const auto named = names.m_Short.find(last); named != names.m_Short.end())
        return named->second;
    return static_cast<uint32_t>(HashOfName(name) % names.m_Count);
}

// The current widget's properties, each made at its first line: an object makes a new property each time
// it is asked for one, and scripts set a few fields again and again. A property only names its object and
// field (it keeps neither alive), so the one made first stands for every later one of the field. A slot
// holds the property of the widget it was made for, marked with that widget's turn: emptying every slot of
// a class of a hundred fields at each widget, for the few lines it takes, was a seventieth of the run.
class CWidgetProperties
{
public:
    void Reset(const std::shared_ptr<CHierarchyObject>& widget, const SFieldNames& names)
    {
        m_Widget = widget;
        // Asked of the engine's own type records: a cast by the language's, for each widget, walked every
        // base of the widget's class comparing type names, a hundredth of the run.
        m_pFluid = widget->IsKindOf(CFluidSurface::GetStaticTypeInfoPtr())
                       ? static_cast<CFluidSurface*>(widget.get())
                       : nullptr;
        m_pNames = &names;
        ++m_Turn;
        if (m_Properties.size() < names.m_Count)
            m_Properties.resize(names.m_Count);
    }
    // A water surface's grid back within kMostGridSegments a side, after a line that set it larger.
    void BoundGrid() const
    {
        if (m_pFluid != nullptr &&
            (m_pFluid->GetSegmentsX() > kMostGridSegments || m_pFluid->GetSegmentsY() > kMostGridSegments))
            m_pFluid->SetSegments(std::min(m_pFluid->GetSegmentsX(), kMostGridSegments),
                                  std::min(m_pFluid->GetSegmentsY(), kMostGridSegments));
    }
    std::shared_ptr<IProperty> Named(std::string_view name)
    {
        if (!m_Widget || m_pNames->m_Count == 0)
            return nullptr;
        const uint32_t index = FieldIndexNamed(*m_pNames, name);
        SSlot& slot = m_Properties[index];
        if (slot.m_Turn != m_Turn)
        {
            slot.m_Property = m_Widget->GetProperty(index);
            slot.m_Turn = m_Turn;
        }
        return slot.m_Property;
    }

private:
    struct SSlot
    {
        std::shared_ptr<IProperty> m_Property;
        uint64_t m_Turn = 0;
    };
    std::shared_ptr<CHierarchyObject> m_Widget;
    CFluidSurface* m_pFluid = nullptr;
    const SFieldNames* m_pNames = nullptr;
    // Counted from 1 at the first widget: a slot never filled is nobody's.
    uint64_t m_Turn = 0;
    std::vector<SSlot> m_Properties;
};

// The demo's fonts and small pictures, copied into the fuzz root's content folder before the root starts.
void PrepareContent()
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    const std::filesystem::path demo =
        std::filesystem::path(source ? source : ".") / "content" / "demo" / "Game";
    const std::filesystem::path content = std::filesystem::absolute("fuzz-content");
    std::error_code error;
    std::filesystem::create_directories(content, error);
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(demo, error))
    {
        const std::string extension = entry.path().extension().string();
        const bool font =
            extension == ".nilofont" || extension == ".desc" || entry.path().filename() == "demo_font.png";
        const bool picture = extension == ".png" && entry.file_size(error) <= kMaxPictureBytes;
        if (font || picture)
            std::filesystem::copy_file(entry.path(), content / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, error);
    }
}

void RunFrame(CHierarchy& hierarchy)
{
    hierarchy.Update(1.0f / 60.0f);
    int64_t preRender = 0;
    int64_t render = 0;
    int64_t drawn = 0;
    // The hierarchy's render draws the frame through the renderer, as the project's does: a second draw of
    // the same frame reached nothing more.
    hierarchy.Render(preRender, render, drawn);
}

// The seed lines of an object of a demo map and of the widgets below it. A widget past the script's last
// one is left for a seed of its own: its lines here would set the last widget's fields, and the demo's
// diary and guide seeds were half to three quarters such lines, which set one label's fields again and
// again and let every input grown from them run to the longest seed's length.
void AddWidgetLines(IXMLNode& object, std::string& script, size_t& widgets, std::vector<IXMLNode*>& left)
{
    const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(object.GetAttribute("CLASSNAME"));
    const bool widget = IsWidgetClass(type.get());
    if (widget && widgets == kMaxWidgets)
    {
        left.push_back(&object);
        return;
    }
    if (widget)
    {
        ++widgets;
        script += std::string("@") + object.GetAttribute("CLASSNAME") + "\n";
    }
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        IXMLNode* child = object.GetChildPointer(i);
        if (child == nullptr)
            continue;
        if (widget && child->IsName("SCHEMA"))
        {
            for (uint32_t j = 0; j < child->GetChildCount(); ++j)
            {
                IXMLNode* property = child->GetChildPointer(j);
                if (property != nullptr && property->IsName("PROPERTY"))
                    script += std::string(property->GetAttribute("NAME")) + "=" + property->GetText() + "\n";
            }
        }
        else if (child->IsName("OBJECT") && (widget || widgets == 0))
        {
            AddWidgetLines(*child, script, widgets, left);
        }
    }
}

// The seed of a widget and the widgets below it, then those of the widgets it had no room for.
void AddWidgetSeed(IXMLNode& widget, std::vector<std::string>& seeds, std::vector<std::string>& classesSeen)
{
    const std::string className = widget.GetAttribute("CLASSNAME");
    // Two of a class at most: the demo has a dozen buttons alike.
    if (std::count(classesSeen.begin(), classesSeen.end(), className) >= 2)
        return;
    classesSeen.push_back(className);
    std::string script;
    size_t widgets = 0;
    std::vector<IXMLNode*> left;
    AddWidgetLines(widget, script, widgets, left);
    seeds.push_back(script + "\n");
    for (IXMLNode* next : left)
        AddWidgetSeed(*next, seeds, classesSeen);
}

// One seed for each widget of the demo's maps that no widget holds, the widgets below it with it.
void CollectSeeds(IXMLNode& node, std::vector<std::string>& seeds, std::vector<std::string>& classesSeen)
{
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        IXMLNode* child = node.GetChildPointer(i);
        if (child == nullptr || !child->IsName("OBJECT"))
            continue;
        if (IsWidgetClass(FindTypeInfo(child->GetAttribute("CLASSNAME")).get()))
            AddWidgetSeed(*child, seeds, classesSeen);
        else
            CollectSeeds(*child, seeds, classesSeen);
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    std::vector<std::string> classesSeen;
    for (const std::string& map : DemoFiles("Game", ".xml"))
    {
        const std::string text = DemoFile(map);
        std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
        document->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), map.c_str());
        CollectSeeds(*document, seeds, classesSeen);
    }
    // Values no content means, between frames.
    seeds.push_back("@CLabel\nGraphics.Font Name=DemoTitle\nGraphics.Caption=Two lines\\nof words\n\n"
                    "|General|Graphics.Width=1e30\nLine Spacing=nan\n\n|General|Graphics.Height=-1e39\n");
    seeds.push_back("@CButton\nGraphics.Texture Name (up)=play_up.png\nGraphics.Caption=Play\n"
                    "Graphics.Font Name=DemoTitle\n@CPanel\nTexture Name=frame_corner.png\n\n"
                    "Transformation.Position=inf:-inf\nTransformation.Scale=0:0\n");
    return seeds;
}

namespace
{
// The script over a scene of its own, which goes at the end.
void RunScript(const uint8_t* data, size_t size)
{
    Fuzz::SHierarchy scene("widgets");
    std::shared_ptr<CHierarchyObject> parent = scene->CreateObject("Scene", "CBaseScene2D", nullptr);
    if (!parent)
        return;
    std::shared_ptr<CHierarchyObject> first;
    // The last widget made, with its field names looked up when it was made rather than for each of its
    // lines.
    CWidgetProperties current;
    size_t widgets = 0;
    size_t frames = 0;
    bool loaded = false;
    // A field's value is read from a buffer kept for the run, ended by a zero as the setter wants it; the
    // lines themselves are views of the input: a string for each of up to 256 lines, and their list, were a
    // fortieth of the run.
    static std::string s_Value;
    Fuzz::CScriptLines lines(data, size, kMaxLines);
    for (std::string_view line; lines.Next(line);)
    {
        if (line.empty())
        {
            if (!loaded)
                scene->LoadResources();
            loaded = true;
            if (frames < kMostFrames)
                RunFrame(*scene.m_Hierarchy);
            ++frames;
        }
        else if (line[0] == '@')
        {
            if (widgets == kMaxWidgets)
                continue;
            ++widgets;
            const std::shared_ptr<CClassTypeInfo> type = ClassNamed(std::string(line.substr(1)));
            if (!type)
                return;
            std::shared_ptr<CHierarchyObject> made =
                scene->CreateObject("Widget" + std::to_string(widgets), type, first ? first : parent);
            // An abstract class makes nothing; the lines after it go to the last widget made.
            if (made)
                current.Reset(made, FieldNamesOf(*made));
            if (made && !first)
                first = made;
            if (made && loaded)
                made->LoadResources();
        }
        else
        {
            // The value is the rest of the line.
            const size_t equals = line.find('=');
            const std::string_view name = line.substr(0, equals);
            if (std::shared_ptr<IProperty> property = current.Named(name))
            {
                s_Value.assign(equals == std::string_view::npos ? std::string_view()
                                                                : line.substr(equals + 1));
                property->SetValueFromText(s_Value.c_str());
                current.BoundGrid();
            }
        }
    }
    if (!loaded)
        scene->LoadResources();
    for (int i = 0; i < kFramesAtTheEnd; ++i)
        RunFrame(*scene.m_Hierarchy);
}
} // namespace

namespace
{
// The widget classes by name and every widget class's field names, looked up before the first input: an
// input that is the first to name a class would otherwise take blocks it never gives back, and libFuzzer
// would scan for a leak after it.
void LearnFieldNames()
{
    (void)ClassNamed(std::string());
    Fuzz::SHierarchy scene("names");
    for (const std::shared_ptr<CClassTypeInfo>& type : WidgetClasses())
    {
        if (std::shared_ptr<CHierarchyObject> made = scene->CreateObject("Widget", type, nullptr))
        {
            FieldNamesOf(*made);
            scene->DestroyObject(made);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    static const bool s_Prepared = (PrepareContent(), true);
    (void)s_Prepared;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    static const bool s_Named = (LearnFieldNames(), true);
    (void)s_Named;
    // The script's scene takes the pictures and textures its widgets took with it (Fuzz::SHierarchy), not
    // some frames or a location later: kept, each picture a field named stayed in the image cache for the
    // run.
    RunScript(data, size);
    return 0;
}

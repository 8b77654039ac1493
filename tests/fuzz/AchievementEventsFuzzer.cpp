// Achievements loaded with whatever a damaged or hand-edited file may hold in their stored state (counts of
// any size or sign, start-time lists of any length and value, per-object lists of different lengths, states
// no play gives), then up to 200 game events of every kind and category, under every game content. Nothing
// may crash or hang; the progress stays within 0 and 1 and the start-time window within 1 and 65,536 times.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"
#include "core/Source/GameObjects/Achievements/CEventAchievement.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr int kEvents = 200;
// Past the input's end every event is the same null one (no subject, the first kind, the main game). A run of
// them still counts up what a repetition of it completes, as far as a small stored count asks (the small
// numbers go up to 12); the rest of the 200 would repeat that same event, a fifth of an input's time for no
// new state.
constexpr int kEventsPastTheEnd = 16;
const char* const kClasses[] = {"CBasicAchievement",           "CFinishHiddenObjectAchievement",
                                "CFinishMiniGameAchievement",  "CFinishHOMiniGameAchievement",
                                "CEventAchievement",           "CFinishGameAchievement"};
const int32_t kEventTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 12};
const int32_t kAttributes[] = {0, 512, 768, 1024, 1280, 7};

// The input read front to back; past its end every value is 0.
class CBytes
{
public:
    CBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    bool AtEnd() const { return m_Offset >= m_Size; }
    int32_t Int()
    {
        // Mostly small numbers, now and then any of the range.
        const uint8_t kind = Byte();
        if ((kind & 0x80) == 0)
            return static_cast<int32_t>(kind & 0x0f) - 3;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | Byte();
        return static_cast<int32_t>(value);
    }
    float Float()
    {
        const uint8_t kind = Byte();
        if ((kind & 0x80) == 0)
            return static_cast<float>(kind & 0x3f) * 0.5f;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | Byte();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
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

std::string FloatText(float value)
{
    if (std::isnan(value))
        return "nan";
    return std::to_string(value);
}

std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// One achievement as a saved file holds it, its stored state taken from the input.
std::string AchievementXml(CBytes& in, int index, const std::vector<std::string>& objectIds)
{
    std::string schema;
    schema += Property("Event.Type", std::to_string(in.Pick(kEventTypes)));
    schema += Property("Event.Attribute", std::to_string(in.Pick(kAttributes)));
    schema += Property("Context.Category", std::to_string(in.Byte() % 13));
    schema += Property("Repetition.Count", std::to_string(in.Int()));
    schema += Property("Repetition.In Order", std::to_string(in.Byte() & 1));
    schema += Property("Repetition.Continuous", std::to_string(in.Byte() & 1));
    schema += Property("Context.Strict", std::to_string(in.Byte() & 1));
    schema += Property("Context.Unique", std::to_string(in.Byte() & 1));
    schema += Property("Time Constrain.Overall", FloatText(in.Float()));
    schema += Property("Time Constrain.Instance", FloatText(in.Float()));
    schema += Property("State.Last State", std::to_string(in.Int()));
    schema += Property("State.Repetition Count", std::to_string(in.Int()));
    schema += Property("Condition.Allowed Mistakes", std::to_string(in.Int()));
    schema += Property("Game Mode", std::to_string(in.Int()));
    std::string times;
    for (int n = in.Byte() % 9; n > 0; --n)
        times += (times.empty() ? "" : "|") + FloatText(in.Float());
    schema += Property("State.Start Time Vector", times);
    std::string stored;
    std::string values;
    for (int n = in.Byte() % 4; n > 0; --n)
        stored += (stored.empty() ? "" : "|") + objectIds[in.Byte() % objectIds.size()];
    for (int n = in.Byte() % 4; n > 0; --n)
        values += (values.empty() ? "" : "|") + std::to_string(in.Int());
    schema += Property("ObjectStorage", stored);
    schema += Property("ProgressStorage", values);
    std::string objects;
    for (int n = in.Byte() % 4; n > 0; --n)
        objects += (objects.empty() ? "" : "|") + objectIds[in.Byte() % objectIds.size()];
    schema += Property("Event.Objects", objects);
    schema += Property("Context.Objects", objects);
    return "<OBJECT CLASSNAME=\"" + std::string(in.Pick(kClasses)) + "\" NAME=\"A" + std::to_string(index) +
           "\"><SCHEMA>" + schema + "</SCHEMA></OBJECT>";
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    // Small stored values with events cycling through the kinds, and the same with full-range numbers.
    std::string small;
    std::string large;
    for (int i = 0; i < 600; ++i)
    {
        small.push_back(static_cast<char>(i * 7 % 128));
        large.push_back(static_cast<char>(i % 3 == 0 ? 0x80 | (i % 128) : i * 13 % 256));
    }
    seeds.push_back(small);
    seeds.push_back(large);
    seeds.push_back(std::string(64, '\x01'));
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

    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    auto project = projectHierarchy->CreateObject<CProject>("fuzz", nullptr);
    auto content = projectHierarchy->CreateObject<CProject_GameContent>("Game", project);
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    hierarchy->SetProject(project);
    auto top = hierarchy->CreateObject<CHierarchyRoot>("achievements", nullptr);
    auto container = hierarchy->CreateObject<CAchievementContainer>("Container", top);
    std::vector<std::shared_ptr<CRttiClass>> subjects = {nullptr};
    std::vector<std::string> objectIds;
    for (int i = 0; i < 4; ++i)
    {
        auto object = hierarchy->CreateObject<CHierarchyObject>("Object" + std::to_string(i), top);
        subjects.push_back(object);
        objectIds.push_back(GuidToString(object->GetGuid()));
    }

    std::string text = "<HIERARCHY>";
    const int count = 1 + in.Byte() % 6;
    for (int i = 0; i < count; ++i)
        text += AchievementXml(in, i, objectIds);
    text += "</HIERARCHY>";
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "achievements");
    hierarchy->LoadFromNode(node, container, nullptr);
    for (const std::shared_ptr<CAchievement>& achievement : container->GetAllAchievements())
        subjects.push_back(achievement);

    const int32_t contents[] = {EGameContentType::MainGame, EGameContentType::Bonus, EGameContentType::Extras,
                                EGameContentType::None};
    for (int i = 0, pastTheEnd = 0; i < kEvents; ++i)
    {
        if (in.AtEnd() && ++pastTheEnd > kEventsPastTheEnd)
            break;
        if ((in.Byte() & 0x1f) == 0)
        {
            const int32_t type = in.Pick(contents);
            content->SetContentType(type);
            project->SetCurrentGameContent(type == EGameContentType::None ? nullptr : content);
        }
        SAchievementEvent event(subjects[in.Byte() % subjects.size()], in.Pick(kEventTypes), in.Pick(kAttributes),
                                in.Byte() % 13, subjects[in.Byte() % subjects.size()]);
        event.Time = in.Float();
        event.HasTime = true;
        container->NotifyAchievements(event);
        for (const std::shared_ptr<CAchievement>& achievement : container->GetAllAchievements())
        {
            TV_FUZZ_CHECK(achievement->GetProgress() >= 0.0f && achievement->GetProgress() <= 1.0f,
                          "the progress left 0..1");
            if (auto basic = DynamicCast<CBasicAchievement>(achievement))
                TV_FUZZ_CHECK(basic->GetStartTimeCount() != 0 &&
                                  basic->GetStartTimeCount() <= static_cast<size_t>(CBasicAchievement::kMaxWindow),
                              "the start-time window left 1..65536");
        }
    }
    project->SetCurrentGameContent(nullptr);
    hierarchy->Finalize();
    projectHierarchy->Finalize();
    return 0;
}

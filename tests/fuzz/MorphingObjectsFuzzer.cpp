// Morphing objects loaded with whatever a hand-edited file may hold in their times (0, negative, NaN, huge)
// and their collected flag, with a manager of their group, then up to 16 frames (as many as the input
// lasts) of entering and leaving the location, clicks of every button and hierarchy updates that run their
// timers. Nothing may crash; every running timer stays finite, positive and below two days, and the
// collected count never passes the group.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Morphing/CMorphingObject.h"
#include "core/Source/GameObjects/Morphing/CMorphingObjectsManager.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;
using Fuzz::AppendFloat;
using Fuzz::AppendNumber;
using Fuzz::OpenProperty;
using Fuzz::CloseProperty;

namespace
{
// A frame passes up to two seconds, so 16 frames run every phase a sane time gives through several cycles
// and let every object be clicked; the phases content writes as a day never end whatever the count. Each
// frame restarts timers, objects of their own: 600 frames took most of every input's time and reached no
// more, and 32 of up to a second each took two thirds of it and reached no edge 16 of twice that miss.
constexpr int kFrames = 16;
constexpr float kFrameStep = 0.05f;
constexpr float kLongestTimer = 2.0f * 86400.0f;
const float kTimes[] = {0.0f, -1.0f, -1e30f, 1e30f, 0.25f, 1.0f, 3.5f, 1e-7f};

class CBytes
{
public:
    CBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    bool AtEnd() const { return m_Offset >= m_Size; }
    // One of the troublesome times, NaN, or any bit pattern.
    float Time()
    {
        const uint8_t kind = Byte();
        if (kind < 0x80)
            return kTimes[kind % (sizeof kTimes / sizeof kTimes[0])];
        if (kind < 0xa0)
            return std::nanf("");
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | Byte();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Runs the destruction the objects ask for at the end of each frame, as the project does. One for the run:
// each frame hands it a few timers, and lists made anew for every frame and input took blocks for them.
class CFrameProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>& object) override { m_Later.push_back(object); }
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string&) override { return true; }
    void RegisterMechanicsSound(const std::string&) override {}
    void EndFrame()
    {
        // A destruction may ask for another: it waits for the next frame, as it did in a list of its own.
        m_Ending.swap(m_Later);
        for (const std::weak_ptr<CHierarchyObject>& entry : m_Ending)
        {
            std::shared_ptr<CHierarchyObject> object = entry.lock();
            if (!object)
                continue;
            if (std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy())
                hierarchy->DestroyObject(object);
        }
        m_Ending.clear();
    }
    void Forget() { m_Later.clear(); }

private:
    std::vector<std::weak_ptr<CHierarchyObject>> m_Later;
    std::vector<std::weak_ptr<CHierarchyObject>> m_Ending;
};

// Asked of every object after every frame: the class records answer what a timer is, where the language's
// cast compared the names of the types the libraries each hold.
void CheckTimers(const CHierarchyObject& object)
{
    const CClassTypeInfo* timerType = CTimer::GetStaticTypeInfoPtr();
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
    {
        CHierarchyObject* child = object.GetChildPtr(i);
        if (child == nullptr || !child->IsKindOf(timerType))
            continue;
        auto* timer = static_cast<CTimer*>(child);
        if (!timer->IsActive())
            continue;
        const float interval = timer->GetInterval();
        TV_FUZZ_CHECK(std::isfinite(interval) && interval > 0.0f && interval <= kLongestTimer,
                      "a morphing object's timer left (0, two days]");
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    std::string plain;
    std::string wild;
    // As long as the setup and the frames read: a longer seed only makes longer inputs.
    for (int i = 0; i < 200; ++i)
    {
        plain.push_back(static_cast<char>(i * 11 % 128));
        wild.push_back(static_cast<char>(i % 5 == 0 ? 0x80 | (i % 64) : i * 29 % 256));
    }
    seeds.push_back(plain);
    seeds.push_back(wild);
    seeds.push_back(std::string(48, '\x05'));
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
    NiloSrand(in.Byte());
    // A group of this run's own: the group tables live for the process.
    static int32_t s_Group = 0;
    const int32_t group = ++s_Group;

    static const std::shared_ptr<CFrameProject> s_Project = std::make_shared<CFrameProject>();
    CFrameProject& project = *s_Project;
    project.Forget();
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    hierarchy->SetProject(s_Project);
    auto top = hierarchy->CreateObject<CHierarchyRoot>("harbour", nullptr);
    static std::string s_Text = []
    {
        std::string text;
        text.reserve(4096);
        return text;
    }();
    std::string& text = s_Text;
    text.assign("<HIERARCHY>");
    const int count = 1 + in.Byte() % 5;
    // Chosen once: a draw each time round could pass every object by and leave the group without a manager.
    const int managerAt = in.Byte() % count;
    for (int i = 0; i < count; ++i)
    {
        text += "<OBJECT CLASSNAME=\"CMorphingObject\" NAME=\"Firefly";
        AppendNumber(text, i);
        text += "\"><SCHEMA>";
        OpenProperty(text, "Group ID");
        AppendNumber(text, group);
        CloseProperty(text);
        for (const char* field : {"Fading time", "Min hidden time", "Max hidden time", "Min showed time",
                                  "Max showed time"})
        {
            OpenProperty(text, field);
            AppendFloat(text, in.Time());
            CloseProperty(text);
        }
        OpenProperty(text, "Use simple fading");
        AppendNumber(text, in.Byte() & 1);
        CloseProperty(text);
        OpenProperty(text, "Collected");
        AppendNumber(text, (in.Byte() & 7) == 0 ? 1 : 0);
        CloseProperty(text);
        text += "</SCHEMA></OBJECT>";
        // The manager loads among its objects, before or after them.
        if (i == managerAt)
        {
            text += "<OBJECT CLASSNAME=\"CMorphingObjectsManager\" NAME=\"Manager\"><SCHEMA>";
            OpenProperty(text, "Group ID");
            AppendNumber(text, group);
            CloseProperty(text);
            text += "</SCHEMA></OBJECT>";
        }
    }
    text += "</HIERARCHY>";
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "morphing");
    hierarchy->LoadFromNode(node, top, nullptr);
    // Kept for the run with its room; emptied before the input returns, where the list used to go.
    static std::vector<std::shared_ptr<CMorphingObject>> s_Objects;
    std::vector<std::shared_ptr<CMorphingObject>>& objects = s_Objects;
    for (uint32_t i = 0; i < top->GetChildCount(); ++i)
    {
        if (auto object = DynamicCast<CMorphingObject>(top->GetChildPtr(i)->GetSelf()))
            objects.push_back(object);
    }
    TV_FUZZ_CHECK(objects.size() == static_cast<size_t>(count) &&
                      CMorphingObjectsManager::GetGroupCount(group) == count,
                  "a loaded morphing object is missing or not counted");
    std::shared_ptr<CMorphingObjectsManager> manager = CMorphingObjectsManager::FindForGroup(group);
    TV_FUZZ_CHECK(manager != nullptr, "the loaded manager is not registered for its group");

    // Up to 16 frames, as long as the input lasts and one more: past its end every frame would enter the
    // location again and pass no time, which reaches nothing the first such frame did not.
    bool pastTheEnd = false;
    for (int frame = 0; frame < kFrames && !pastTheEnd; ++frame)
    {
        pastTheEnd = in.AtEnd();
        const uint8_t step = in.Byte();
        std::shared_ptr<CMorphingObject> object =
            objects.empty() ? nullptr : objects[static_cast<size_t>(in.Byte()) % objects.size()];
        switch (step % 8)
        {
        case 0:
            for (const std::shared_ptr<CMorphingObject>& each : objects)
                each->EnterLocation();
            if (manager)
                manager->EnterLocation();
            break;
        case 1:
            for (const std::shared_ptr<CMorphingObject>& each : objects)
                each->LeaveLocation();
            break;
        case 2:
            if (object && !object->IsNoInput())
                object->FireClickEvents(static_cast<int32_t>(in.Byte() % 4), vec2{});
            break;
        default:
            break;
        }
        hierarchy->Update(static_cast<float>(in.Byte() % 40) * kFrameStep);
        project.EndFrame();
        for (const std::shared_ptr<CMorphingObject>& each : objects)
            CheckTimers(*each);
        if (manager)
            TV_FUZZ_CHECK(manager->GetCollectedCount() <= CMorphingObjectsManager::GetGroupCount(group),
                          "more objects collected than the group holds");
    }
    hierarchy->Finalize();
    TV_FUZZ_CHECK(CMorphingObjectsManager::GetGroupCount(group) == 0, "a destroyed object is still counted");
    objects.clear();
    return 0;
}

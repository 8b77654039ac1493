/*
 * Supplies reflected classes whose methods leave a trace in public members, so a test can call a
 * function through reflection and then read what arrived. Counters tell how often a method ran,
 * and stored values tell with which arguments. MakeObject creates and registers an instance, and
 * SaveObjects turns such instances into bytes.
 */
#pragma once
// Reflected classes with functions and events, and helpers that make registered objects and in-memory
// object streams.

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra::RttiTest
{
class CSwitch : public CRttiClass
{
    TV_RTTI_CLASS(CSwitch, CRttiClass)
public:
    const std::string& GetName() const override { return m_ObjectName; }
    void SetName(const std::string& name) override { m_ObjectName = name; }

    void SetVisible(bool visible)
    {
        m_Visible = visible;
        ++m_Calls;
    }
    void Show() { ++m_Shows; }
    void OnEvent(const SEventCallInfo& info)
    {
        // The shared pointer keeps the last sender alive until another event replaces it or the
        // switch is destroyed.
        m_LastSender = info.m_Sender;
        ++m_Events;
    }
    // Being const, it reports through a static: a move from (1, 2) to (4, 6) leaves (3, 4) there,
    // whichever switch was called.
    void Move(vec2 from, vec2 to) const { s_LastMove = to - from; }
    // The value is above 2147483647, the largest int32_t, so it survives only if it is handled as
    // unsigned.
    uint32_t GetCount() { return 4000000000u; }
    vec2& GetPosition() { return m_Position; }
    void SetColor(const color& value) { m_Tint = value; }
    float GetSpeed() const { return m_Speed; }
    void Say(const char* text) { m_Said = text; }
    void SetLevel(int32_t level) { m_Level = level; }
    void Jump(vec2 where) { m_Position = where; }
    void NeedsPointer(vec2* /*where*/) {}
    // Shares m_Said with Say; the "log:" prefix tells the two apart, so log("a") leaves "log:a".
    void log(const char* prefix) override { m_Said = std::string("log:") + prefix; }

    std::string m_ObjectName;
    int32_t m_Level = 1;
    std::string m_Title = "switch";
    float m_Speed = 2.0f;
    std::vector<int32_t> m_Values;
    bool m_Visible = false;
    int m_Calls = 0;
    int m_Shows = 0;
    int m_Events = 0;
    vec2 m_Position;
    color m_Tint;
    std::string m_Said;
    std::shared_ptr<CRttiClass> m_LastSender;
    static vec2 s_LastMove;
    static int s_Resets;
};

class CBigSwitch : public CSwitch
{
    TV_RTTI_CLASS(CBigSwitch, CSwitch)
public:
    std::string m_Note;
    std::string m_Secret = "kept";
    int32_t m_Always = 0;
    std::string m_Custom;
    std::vector<std::string> m_Tags;
    // An empty m_Custom means there is no custom data, in either format.
    bool HasCustomData(bool /*binary*/) override { return !m_Custom.empty(); }
    bool SaveCustomData(IStreamWriter& writer) override;
    bool LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer) override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath,
                          const std::string& text) override;
    std::vector<std::string> m_Missing;
};

// Unrelated to CSwitch.
class CTimerBox : public CRttiClass
{
    TV_RTTI_CLASS(CTimerBox, CRttiClass)
public:
    void Tick() {}
};

template <class T>
std::shared_ptr<T> MakeObject(const std::string& name)
{
    // The cast is unchecked and relies on T's own type info having made the instance.
    auto object = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(NewNiloGuid(), name));
    CObjectRegistry::Get().RegisterObject(object);
    return object;
}

void FreeReset(int32_t count);

// Saves the objects into a fresh object stream and answers its bytes.
std::string SaveObjects(const std::vector<CRttiClass*>& objects, bool* finished = nullptr);
} // namespace Tovra::RttiTest

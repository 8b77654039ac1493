/*
 * Registers the fields, functions and triggers of three reflected classes, and defines the hooks
 * through which CBigSwitch takes part in saving and loading. Each RegisterMembers ties text names
 * to member pointers on the class's type info, so a renamed member needs its registration changed
 * too. The load hooks leave their results in public members, where a test can read them.
 * SaveObjects drives a saver over a memory stream in a fixed order: Init, one Save per object,
 * Finish, then the copy of the bytes.
 */
#include "tests/rtti/EventTestClasses.h"

#include "core/Source/RTTI/CGameSaver.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"

namespace Tovra::RttiTest
{
vec2 CSwitch::s_LastMove;
int CSwitch::s_Resets = 0;

void FreeReset(int32_t count)
{
    // Adds to the count instead of replacing it, so calls with 2 and then 3 raise it by five. The
    // counter is static and carries over from one test to the next.
    CSwitch::s_Resets += count;
}

TV_RTTI_IMPLEMENT(CSwitch, 0)
bool CSwitch::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Level", &CSwitch::m_Level));
    type->AddField(CreateField("General", "Title", &CSwitch::m_Title));
    type->AddField(CreateField("General.Motion", "Speed", &CSwitch::m_Speed));
    type->AddField(CreateVectorField("", "Values", &CSwitch::m_Values));
    type->AddFunction(CreateFunction("SetVisible", &CSwitch::SetVisible, kFunctionTextCallable)) |
        FunctionHelp("Shows or hides the switch.") | FunctionShortName("vis");
    type->AddFunction(CreateFunction("Show", &CSwitch::Show, kFunctionTextCallable));
    type->AddFunction(CreateFunction("OnEvent", &CSwitch::OnEvent, kFunctionTextCallable));
    // Registered without kFunctionTextCallable, as is SetLevel; the other functions of this class
    // carry that flag.
    type->AddFunction(CreateFunction("Move", &CSwitch::Move));
    type->AddFunction(CreateFunction("GetCount", &CSwitch::GetCount, kFunctionTextCallable));
    type->AddFunction(CreateFunction("GetPosition", &CSwitch::GetPosition, kFunctionTextCallable));
    type->AddFunction(CreateFunction("SetColor", &CSwitch::SetColor, kFunctionTextCallable));
    type->AddFunction(CreateFunction("GetSpeed", &CSwitch::GetSpeed, kFunctionTextCallable));
    type->AddFunction(CreateFunction("Say", &CSwitch::Say, kFunctionTextCallable));
    type->AddFunction(CreateFunction("SetLevel", &CSwitch::SetLevel));
    type->AddFunction(CreateFunction("Jump", &CSwitch::Jump, kFunctionTextCallable));
    type->AddFunction(CreateFunction("NeedsPointer", &CSwitch::NeedsPointer, kFunctionTextCallable));
    type->AddFunction(CreateFunction("Reset", &FreeReset, kFunctionTextCallable));
    type->AddTrigger(CreateTriggerDef("OnShow"));
    type->AddTrigger(CreateTrigger<vec2>("OnClick"));
    type->AddTrigger(CreateTrigger<int32_t>("OnCount"));
    type->AddTrigger(CreateTriggerDef("OnHide"));
    return true;
}

TV_RTTI_IMPLEMENT(CBigSwitch, 0)
bool CBigSwitch::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Note", &CBigSwitch::m_Note));
    // The modifier applies to what AddField returns, so the flags reach the field after it has
    // joined the type.
    type->AddField(CreateField("", "Secret", &CBigSwitch::m_Secret)) | FieldFlags(kFieldNoXmlLoad);
    type->AddField(CreateField("", "Always", &CBigSwitch::m_Always)) | FieldFlags(kFieldAlwaysSaved);
    type->AddField(CreateVectorField("", "Tags", &CBigSwitch::m_Tags));
    type->AddTrigger(CreateTriggerDef("OnExtra"));
    return true;
}

bool CBigSwitch::SaveCustomData(IStreamWriter& writer)
{
    return writer.WriteCompactString(m_Custom) > 0;
}

bool CBigSwitch::LoadCustomData(IStreamReader& reader, const CGuidReplacer* /*replacer*/)
{
    // The replacer goes unused because the custom data is one plain string with no object id to
    // remap.
    return reader.ReadCompactString(m_Custom) > 0;
}

// Maps two old names to present fields by name alone; the group path plays no part. "OldValue"
// leads to Tags with wholeValue false, "OldNote" to Note with wholeValue true, and another name
// gives an empty pointer.
std::shared_ptr<CClassField> CBigSwitch::FindLegacyField(const std::string& name,
                                                         const std::string& /*groupPath*/, bool& wholeValue)
{
    wholeValue = false;
    if (name == "OldValue")
    {
        return GetTypeInfo()->FindField("Tags");
    }
    if (name == "OldNote")
    {
        wholeValue = true;
        return GetTypeInfo()->FindField("Note");
    }
    return {};
}

bool CBigSwitch::LoadMissingField(const std::string& name, const std::string& groupPath,
                                  const std::string& text)
{
    // Group "General", name "Gone" and text "5" are recorded as "General|Gone|5", in the order of
    // the calls.
    m_Missing.push_back(groupPath + "|" + name + "|" + text);
    return true;
}

TV_RTTI_IMPLEMENT(CTimerBox, 0)
bool CTimerBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Tick", &CTimerBox::Tick));
    return true;
}

std::string SaveObjects(const std::vector<CRttiClass*>& objects, bool* finished)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create();
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream, false);
    CGameSaver saver;
    saver.Init(writer);
    for (CRttiClass* object : objects)
    {
        // Each pointer is dereferenced unchecked, so the list must hold no nulls.
        object->Save(saver);
    }
    const bool result = saver.Finish();
    if (finished != nullptr)
    {
        *finished = result;
    }
    // The size is passed explicitly because the bytes may contain zeros, and the copy outlives the
    // stream.
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}
} // namespace Tovra::RttiTest

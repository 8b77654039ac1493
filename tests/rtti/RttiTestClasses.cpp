/*
 * Supplies the type records of the reflected test classes and the RegisterMembers bodies that fill
 * them. Each body receives its class's record and adds the fields declared by that class, ties a
 * field to its member through a member pointer, and returns true. CRefusingThing also supplies its
 * own create function, and two records are made by hand under one name. A static object at the top
 * runs an exit check in its destructor, but only once CheckLampAtTheVeryExit has armed it.
 */
#include "tests/rtti/RttiTestClasses.h"

#include <cstdlib>

#include "core/Source/RTTI/CRTTISystem.h"

namespace Tovra::RttiTest
{
namespace
{
// Defined before CLamp's statics, so destroyed after them.
struct SLampExitCheck
{
    // Stays false unless the check was asked for, so an ordinary run passes through the destructor
    // and keeps its own exit code.
    bool m_Armed = false;
    ~SLampExitCheck()
    {
        if (!m_Armed)
            return;
        CClassTypeInfo* type = CLamp::GetStaticTypeInfoPtr();
        // The static pointer, the owning handle and the registry must all lead to one and the same
        // record. The null test stands first because the last operand calls through the pointer.
        bool whole = type != nullptr && type == CLamp::GetStaticTypeInfo().get() &&
                     FindTypeInfo("CLamp").get() == type && type->GetName() == "CLamp";
        if (whole)
        {
            // The count is compared with this starting value rather than with zero, since other
            // lamps may still be alive. From 2, say, it must read 3 while the new lamp exists and
            // 2 again after the reset.
            const uint32_t live = type->GetLiveInstances();
            std::shared_ptr<CRttiClass> lamp = type->CreateInstance(NILO_GUID(), "late");
            whole = lamp != nullptr && lamp->IsKindOf(type) && type->GetLiveInstances() == live + 1;
            // The reset has to come before the second reading, because this pointer would
            // otherwise keep the object alive and counted.
            lamp.reset();
            whole = whole && type->GetLiveInstances() == live;
        }
        // _Exit ends the process on the spot with the given code and runs no further static
        // destructors or exit handlers. Calling std::exit here, while exit is already running,
        // would be undefined.
        std::_Exit(whole ? 42 : 43);
    }
} s_LampExitCheck;
} // namespace

void CheckLampAtTheVeryExit()
{
    // Built now: its registration sets handles that are statics of this file too.
    CLamp::GetStaticTypeInfo()->EnsureMembers();
    s_LampExitCheck.m_Armed = true;
}

SFieldHandle CLamp::s_BrightnessHandle;

TV_RTTI_IMPLEMENT(CLamp, 0)
bool CLamp::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The description is attached to what AddField returns, and the result of that goes into the
    // static handle, so the handle is only set once this body has run.
    s_BrightnessHandle.Set(type->AddField(CreateField("", "Brightness", &CLamp::m_Brightness)) |
                           FieldDescription("How bright the lamp shines."));
    type->AddField(CreateField("", "Mask", &CLamp::m_Mask));
    type->AddField(CreateField("", "On", &CLamp::m_On));
    type->AddField(CreateField("Motion", "Speed", &CLamp::m_Speed)) | FieldGroup("Logic");
    type->AddField(CreateField("Motion", "Angle", &CLamp::m_Angle)) | FieldFlags(kFieldAngle);
    type->AddField(CreateField("", "Label", &CLamp::m_Label)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("Customize", "Disable InGameMenu", &CLamp::m_MenuFlag));
    type->AddField(CreateField("", "Id", &CLamp::m_Id));
    type->AddField(CreateField("", "Target", &CLamp::m_Target));
    type->AddField(CreateVectorField("", "Numbers", &CLamp::m_Numbers));
    type->AddField(CreateVectorField("", "Names", &CLamp::m_Names)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateVectorField("", "Ids", &CLamp::m_Ids));
    type->AddField(CreateVectorField("", "Targets", &CLamp::m_Targets));
    type->AddField(CreateField("", "Position", &CLamp::m_Position));
    type->AddField(CreateField("", "Tint", &CLamp::m_Tint));
    type->AddField(CreateField("", "Rotation", &CLamp::m_Rotation));
    // The mask selects bit 16 (0x10000 is 1 << 16) of m_BoolFields, so this property is one bit of
    // a shared word and not a bool of its own.
    type->AddField(CreateFlagField("", "Visible", &CLamp::m_BoolFields, 0x10000));
    // No member pointer is given, so this field names no storage in CLamp.
    type->AddField(CreateField("Events", "OnSwitch")) | FieldFlags(kFieldCustom);
    return true;
}

TV_RTTI_IMPLEMENT(CBrightLamp, 0)
bool CBrightLamp::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Glow", &CBrightLamp::m_Glow));
    return true;
}

TV_RTTI_IMPLEMENT(CShade, 0)
bool CShade::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

TV_RTTI_IMPLEMENT(CNonWideScene2D, 0)
bool CNonWideScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

TV_RTTI_IMPLEMENT(CLockedBox, kClassNotCreatable)
bool CLockedBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Code", &CLockedBox::m_Code));
    return true;
}

std::shared_ptr<CRttiClass> CRefusingThing::Create(const NILO_GUID& guid, const std::string& name)
{
    // The switch is read at each call, so a test can turn refusal on and off at run time. It is
    // static and outlasts the test that sets it, which must therefore set it back.
    return s_Refuse ? nullptr : RttiDetail::CreateObject<CRefusingThing>(guid, name);
}
TV_RTTI_IMPLEMENT_FULL(CRefusingThing, "CRefusingThing", 0, &CRefusingThing::Create,
                       &RttiDetail::PlaceObject<CRefusingThing>)
bool CRefusingThing::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TV_RTTI_IMPLEMENT(CHugeThing, 0)
bool CHugeThing::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The weight lies behind the 5000-byte payload, so its offset is beyond 5000.
    type->AddField(CreateField("", "Weight", &CHugeThing::m_Weight));
    return true;
}

TV_RTTI_IMPLEMENT(CForgetful, 0)
bool CForgetful::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Unset", &CForgetful::m_Unset));
    return true;
}

namespace
{
bool DuplicateBase(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetBaseType(CRttiClass::GetStaticTypeInfo());
    return true;
}
bool NoMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
// Constant initialisation makes the routines ready before the initialisers of the two records
// below, which run at start-up and take its address.
constinit const SClassRoutines kDuplicateRoutines{&DuplicateBase, &NoMembers};
} // namespace

// Two records under one name: the registry keeps one and refuses the other.
std::shared_ptr<CClassTypeInfo> g_FirstDuplicate =
    CreateClassTypeInfo("CDuplicated", sizeof(CRttiClass), nullptr, nullptr, &kDuplicateRoutines, 0);
std::shared_ptr<CClassTypeInfo> g_SecondDuplicate =
    CreateClassTypeInfo("CDuplicated", sizeof(CRttiClass), nullptr, nullptr, &kDuplicateRoutines, 0);
} // namespace Tovra::RttiTest

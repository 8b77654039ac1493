/*
 * Registers the tests' own classes with the reflection system and builds the map XML that tests
 * load. Text is composed from the inside out: Prop and Obj give strings that go into an outer Obj,
 * and Load puts the result under a root object before parsing it. Objects made in code skip the
 * XML and are created through their type info.
 */
#include "tests/actions/ActionsTestSupport.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra::Test
{
TV_RTTI_IMPLEMENT(CActionsEventHolder, 0)
TV_RTTI_IMPLEMENT(CActionsProbe, kClassActionLogic)
TV_RTTI_IMPLEMENT(CActionsCondition, kClassCondition)
TV_RTTI_IMPLEMENT(CActionsDestroyer, kClassActionLogic)
TV_RTTI_IMPLEMENT(CActionsCallee, 0)

bool CActionsCallee::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunctionDef("Ping", &CActionsCallee::Ping));
    type->AddFunction(CreateFunctionDef("Take", &CActionsCallee::Take));
    type->AddFunction(CreateFunctionDef("ReceiveCustomValue", &CActionsCallee::ReceiveCustomValue));
    return true;
}

bool CActionsDestroyer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CActionsDestroyer::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> victim = m_Victim.lock();
    if (!victim || GetHierarchyPtr() == nullptr)
        return true;
    // Only the guid is kept, and the strong pointer is dropped before the destruction. If it lived
    // on, this function itself would keep a victim that is the running action alive, and the test
    // could not tell whether the firing does.
    const NILO_GUID guid = victim->GetGuid();
    victim.reset();
    GetHierarchyPtr()->DestroyObject(guid);
    ++m_Destroyed;
    return true;
}

bool CActionsEventHolder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* event : {"OnUse", "OnUseItem", "OnUseX", "onuse", "OnClick"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CActionsProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CActionsCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

SActionsHierarchy::SActionsHierarchy() : SHierarchyHolder("Actions")
{
}

SActionsHierarchy::SActionsHierarchy(bool editor) : SHierarchyHolder(editor)
{
}

void SActionsHierarchy::Load(const std::string& objects)
{
    m_Hierarchy->LoadHierarchyFromNode(
        ParseXmlText("<HIERARCHY>" + Obj("Root", "CHierarchyRoot", "", objects) + "</HIERARCHY>"), true, nullptr);
}

std::string Prop(const std::string& name, const std::string& value)
{
    // Name and value go in as they are, so they must not hold characters that XML reserves.
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

std::string Obj(const std::string& name, const std::string& className, const std::string& properties,
                const std::string& children)
{
    // The counter runs on for the whole program, so objects get different GUIDs even across
    // hierarchies; the first one ends in 101.
    static int number = 100;
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"4321:39:0:0:0:0:0:0:0:0:" +
           std::to_string(++number) + "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
}

std::string GuidText(const CRttiClass& object)
{
    return GuidToString(object.GetGuid());
}
} // namespace Tovra::Test

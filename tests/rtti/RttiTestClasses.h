#pragma once
// Reflected classes declared by the test program itself; they register at static initialisation like the
// engine's own classes.

#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Reference.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra::RttiTest
{
class CLamp : public CRttiClass
{
    TV_RTTI_CLASS(CLamp, CRttiClass)
public:
    void OnPropertyChange(const CClassField* field) override
    {
        ++m_PropertyChanges;
        m_LastChanged = field;
    }

    int32_t m_Brightness = 3;
    uint32_t m_Mask = 0;
    bool m_On = true;
    float m_Speed = 1.5f;
    float m_Angle = 0.0f;
    std::string m_Label = "lamp";
    std::string m_MenuFlag;
    NILO_GUID m_Id;
    reference_ptr<CLamp> m_Target;
    std::vector<int32_t> m_Numbers;
    std::vector<std::string> m_Names;
    std::vector<NILO_GUID> m_Ids;
    std::vector<reference_ptr<CLamp>> m_Targets;
    vec2 m_Position;
    color m_Tint;
    quaternion m_Rotation;

    int m_PropertyChanges = 0;
    const CClassField* m_LastChanged = nullptr;

    static SFieldHandle s_BrightnessHandle;
};

class CBrightLamp : public CLamp
{
    TV_RTTI_CLASS(CBrightLamp, CLamp)
public:
    CBrightLamp() { m_Brightness = 10; }
    int32_t m_Glow = 7;
};

class CShade : public CRttiClass
{
    TV_RTTI_CLASS(CShade, CRttiClass)
};

// The current class behind the old name "CScene2D".
class CNonWideScene2D : public CRttiClass
{
    TV_RTTI_CLASS(CNonWideScene2D, CRttiClass)
};

class CLockedBox : public CRttiClass
{
    TV_RTTI_CLASS(CLockedBox, CRttiClass)
public:
    int32_t m_Code = 5;
};

// A class whose create function can refuse, as one whose objects the program can no longer make.
class CRefusingThing : public CRttiClass
{
    TV_RTTI_CLASS(CRefusingThing, CRttiClass)
public:
    static std::shared_ptr<CRttiClass> Create(const NILO_GUID& guid, const std::string& name);
    static inline bool s_Refuse = false;
};

// Larger than the shared scratch buffer, so its default instance comes from its create function.
class CHugeThing : public CRttiClass
{
    TV_RTTI_CLASS(CHugeThing, CRttiClass)
public:
    char m_Payload[5000] = {};
    int32_t m_Weight = 9;
};

// Its only field is an int whose constructor forgets it.
class CForgetful : public CRttiClass
{
    TV_RTTI_CLASS(CForgetful, CRttiClass)
public:
    CForgetful() {}
    int32_t m_Unset;
};

// Makes the process's exit check that CLamp is still whole after every static of the class's file has been
// destroyed, as code run by a late static destructor finds it: the record through its static pointer and
// the registry, an object created and ended there with its live count given back. The process then ends
// with code 42 if so, 43 if not.
void CheckLampAtTheVeryExit();
} // namespace Tovra::RttiTest

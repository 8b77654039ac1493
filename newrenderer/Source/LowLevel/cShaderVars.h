#pragma once
// Named uniform values of a shader program: a drawable keeps them in a set and hands the set to the program
// before drawing. Both back ends of this engine are fixed-function, so no program exists to apply them to;
// the set is complete nevertheless.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra
{
// What a programmable back end's shader program offers the set.
class IShaderProgram
{
public:
    virtual ~IShaderProgram() = default;
    // False when the program has no parameter of that name.
    virtual bool GetParameter(intptr_t& handle, const std::string& name) = 0;
    virtual void SetInt(intptr_t handle, int32_t value) = 0;
    virtual void SetIntArray(intptr_t handle, const int32_t* data, uint32_t count) = 0;
    virtual void SetFloat(intptr_t handle, float value) = 0;
    virtual void SetFloatArray(intptr_t handle, const float* data, uint32_t count) = 0;
    virtual void SetMatrix4(intptr_t handle, const matrix4& value) = 0;
    virtual void SetMatrix3(intptr_t handle, const matrix3& value) = 0;
    virtual void SetMatrix4Array(intptr_t handle, const matrix4* data, uint32_t count) = 0;
    virtual void SetMatrix3Array(intptr_t handle, const matrix3* data, uint32_t count) = 0;
};

enum EShaderVarType : int32_t
{
    SHADER_VAR_INT = 0,
    SHADER_VAR_FLOAT = 1,
    SHADER_VAR_MATRIX3 = 2,
    SHADER_VAR_MATRIX4 = 3,
};

class IShaderVar
{
public:
    virtual ~IShaderVar() = default;
    virtual void SetMatrix4Array(const matrix4* data, uint32_t count) = 0;
    virtual void SetMatrix3Array(const matrix3* data, uint32_t count) = 0;
    virtual void SetFloatArray(const float* data, uint32_t count) = 0;
    virtual void SetIntArray(const int32_t* data, uint32_t count) = 0;
    virtual void MarkYFlip() = 0;
    virtual const std::string& GetName() = 0;
};

class cShaderVar : public IShaderVar
{
public:
    cShaderVar(int32_t type, const std::string& name) : m_Type(type), m_Name(name) {}

    void SetMatrix4Array(const matrix4* data, uint32_t count) override
    {
        Store(SHADER_VAR_MATRIX4, data, count);
    }
    void SetMatrix3Array(const matrix3* data, uint32_t count) override
    {
        Store(SHADER_VAR_MATRIX3, data, count);
    }
    void SetFloatArray(const float* data, uint32_t count) override { Store(SHADER_VAR_FLOAT, data, count); }
    void SetIntArray(const int32_t* data, uint32_t count) override { Store(SHADER_VAR_INT, data, count); }
    void MarkYFlip() override { m_YFlip = true; }
    const std::string& GetName() override { return m_Name; }

    int32_t GetVarType() const { return m_Type; }
    bool IsYFlipped() const { return m_YFlip; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Data.size() / ElementSize(m_Type)); }
    static uint32_t ElementSize(int32_t type);

private:
    void Store(int32_t type, const void* data, uint32_t count);

    int32_t m_Type;
    std::vector<uint8_t> m_Data;
    std::string m_Name;
    bool m_YFlip = false;
};

class IShaderVarsSet
{
public:
    virtual ~IShaderVarsSet() = default;
};

class cShaderVarsSet : public IShaderVarsSet, public IRendererHookObject
{
public:
    // Each setter finds the variable by exact name: found with the same type it takes the data, found with
    // another type the call changes nothing and answers empty, not found a new variable is appended.
    std::shared_ptr<cShaderVar> SetMatrix4Array(const std::string& name, const matrix4* data, uint32_t count);
    std::shared_ptr<cShaderVar> SetMatrix3Array(const std::string& name, const matrix3* data, uint32_t count);
    std::shared_ptr<cShaderVar> SetFloatArray(const std::string& name, const float* data, uint32_t count);
    std::shared_ptr<cShaderVar> SetIntArray(const std::string& name, const int32_t* data, uint32_t count);
    std::shared_ptr<cShaderVar> SetMatrix4(const std::string& name, const matrix4& value)
    {
        return SetMatrix4Array(name, &value, 1);
    }
    std::shared_ptr<cShaderVar> SetMatrix3(const std::string& name, const matrix3& value)
    {
        return SetMatrix3Array(name, &value, 1);
    }
    std::shared_ptr<cShaderVar> SetFloat(const std::string& name, float value)
    {
        return SetFloatArray(name, &value, 1);
    }
    std::shared_ptr<cShaderVar> SetInt(const std::string& name, int32_t value)
    {
        return SetIntArray(name, &value, 1);
    }
    void MarkYFlip(const std::string& name);
    void Apply(IRenderer* renderer, const std::shared_ptr<IShaderProgram>& program);
    std::shared_ptr<cShaderVar> Find(const std::string& name) const;
    size_t GetCount() const { return m_Vars.size(); }

private:
    std::shared_ptr<cShaderVar> Set(int32_t type, const std::string& name, const void* data, uint32_t count);

    std::vector<std::shared_ptr<cShaderVar>> m_Vars;
};
} // namespace Tovra

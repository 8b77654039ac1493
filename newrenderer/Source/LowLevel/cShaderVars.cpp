#include "newrenderer/Source/LowLevel/cShaderVars.h"

#include <cstring>

namespace Tovra
{
uint32_t cShaderVar::ElementSize(int32_t type)
{
    switch (type)
    {
    case SHADER_VAR_MATRIX3:
        return sizeof(matrix3);
    case SHADER_VAR_MATRIX4:
        return sizeof(matrix4);
    default:
        return 4;
    }
}

void cShaderVar::Store(int32_t type, const void* data, uint32_t count)
{
    if (type != m_Type)
        return;
    const size_t bytes = static_cast<size_t>(count) * ElementSize(type);
    m_Data.resize(bytes);
    if (bytes != 0 && data != nullptr)
        std::memcpy(m_Data.data(), data, bytes);
}

std::shared_ptr<cShaderVar> cShaderVarsSet::Find(const std::string& name) const
{
    for (const std::shared_ptr<cShaderVar>& var : m_Vars)
    {
        if (var->GetName() == name)
            return var;
    }
    return nullptr;
}

std::shared_ptr<cShaderVar> cShaderVarsSet::Set(int32_t type, const std::string& name, const void* data,
                                                uint32_t count)
{
    std::shared_ptr<cShaderVar> var = Find(name);
    if (var && var->GetVarType() != type)
        return nullptr;
    if (!var)
    {
        var = std::make_shared<cShaderVar>(type, name);
        m_Vars.push_back(var);
    }
    switch (type)
    {
    case SHADER_VAR_INT:
        var->SetIntArray(static_cast<const int32_t*>(data), count);
        break;
    case SHADER_VAR_FLOAT:
        var->SetFloatArray(static_cast<const float*>(data), count);
        break;
    case SHADER_VAR_MATRIX3:
        var->SetMatrix3Array(static_cast<const matrix3*>(data), count);
        break;
    default:
        var->SetMatrix4Array(static_cast<const matrix4*>(data), count);
        break;
    }
    return var;
}

std::shared_ptr<cShaderVar> cShaderVarsSet::SetMatrix4Array(const std::string& name, const matrix4* data,
                                                            uint32_t count)
{
    return Set(SHADER_VAR_MATRIX4, name, data, count);
}

std::shared_ptr<cShaderVar> cShaderVarsSet::SetMatrix3Array(const std::string& name, const matrix3* data,
                                                            uint32_t count)
{
    return Set(SHADER_VAR_MATRIX3, name, data, count);
}

std::shared_ptr<cShaderVar> cShaderVarsSet::SetFloatArray(const std::string& name, const float* data,
                                                          uint32_t count)
{
    return Set(SHADER_VAR_FLOAT, name, data, count);
}

std::shared_ptr<cShaderVar> cShaderVarsSet::SetIntArray(const std::string& name, const int32_t* data,
                                                        uint32_t count)
{
    return Set(SHADER_VAR_INT, name, data, count);
}

void cShaderVarsSet::MarkYFlip(const std::string& name)
{
    if (std::shared_ptr<cShaderVar> var = Find(name))
        var->MarkYFlip();
}

void cShaderVarsSet::Apply(IRenderer* renderer, const std::shared_ptr<IShaderProgram>& program)
{
    if (!program)
        return;
    for (const std::shared_ptr<cShaderVar>& var : m_Vars)
    {
        const std::vector<uint8_t>& data = var->GetData();
        if (data.empty())
            continue;
        intptr_t handle = 0;
        if (!program->GetParameter(handle, var->GetName()))
            continue;
        const uint32_t count = var->GetCount();
        switch (var->GetVarType())
        {
        case SHADER_VAR_INT:
        {
            std::vector<int32_t> values(count);
            std::memcpy(values.data(), data.data(), count * sizeof(int32_t));
            if (count == 1)
                program->SetInt(handle, values[0]);
            else
                program->SetIntArray(handle, values.data(), count);
            break;
        }
        case SHADER_VAR_FLOAT:
        {
            std::vector<float> values(count);
            std::memcpy(values.data(), data.data(), count * sizeof(float));
            if (count == 1)
                program->SetFloat(handle, values[0]);
            else
                program->SetFloatArray(handle, values.data(), count);
            break;
        }
        case SHADER_VAR_MATRIX3:
        {
            std::vector<matrix3> values(count);
            std::memcpy(static_cast<void*>(values.data()), data.data(), count * sizeof(matrix3));
            if (count == 1)
                program->SetMatrix3(handle, values[0]);
            else
                program->SetMatrix3Array(handle, values.data(), count);
            break;
        }
        default:
        {
            std::vector<matrix4> values(count);
            std::memcpy(static_cast<void*>(values.data()), data.data(), count * sizeof(matrix4));
            if (count >= 2)
                program->SetMatrix4Array(handle, values.data(), count);
            else if (var->IsYFlipped() && renderer != nullptr && renderer->IsYFlipped())
            {
                matrix4 flip;
                flip.m[5] = -1.0f;
                matrix4 flipped;
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column)
                    {
                        float sum = 0.0f;
                        for (int k = 0; k < 4; ++k)
                            sum += values[0].m[row * 4 + k] * flip.m[k * 4 + column];
                        flipped.m[row * 4 + column] = sum;
                    }
                program->SetMatrix4(handle, flipped);
            }
            else
                program->SetMatrix4(handle, values[0]);
            break;
        }
        }
    }
}
} // namespace Tovra

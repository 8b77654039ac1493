#pragma once
// The process-wide store of named options. Every value is kept as text and converted on each typed read or
// write; a missing option and an option with an empty value are the same.

#include <cstdint>
#include <string>

namespace Tovra
{
class IConfig
{
public:
    IConfig() = default;
    virtual ~IConfig() = default;
    IConfig(const IConfig&) = delete;
    IConfig& operator=(const IConfig&) = delete;

    // Each getter answers false and leaves value unchanged when the option is missing.
    virtual bool GetString(const std::string& name, std::string& value) = 0;
    virtual bool GetBool(const std::string& name, bool& value) = 0;
    virtual bool GetDouble(const std::string& name, double& value) = 0;
    virtual bool GetFloat(const std::string& name, float& value) = 0;
    virtual bool GetInt(const std::string& name, int32_t& value) = 0;
    // Ignored when the name or the value is empty.
    virtual void SetString(const std::string& name, const std::string& value) = 0;
    virtual void SetBool(const std::string& name, bool value) = 0;
    virtual void SetFloat(const std::string& name, float value) = 0;
    virtual void SetInt(const std::string& name, int32_t value) = 0;
    // Always false in this store.
    virtual bool IsEmpty() = 0;
    // Computed once per process from "WIDESCREEN" unless refresh is set.
    virtual bool IsWidescreen(bool refresh) = 0;
    virtual int32_t GetScreenWidth() = 0;
    virtual int32_t GetScreenHeight() = 0;
};
} // namespace Tovra

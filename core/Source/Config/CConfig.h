#pragma once
// The settings store: options read from the settings file beside the executable, then written at start-up
// and at run time. Nothing is written back to the file.

#include <map>
#include <memory>
#include <string>

#include "core/Source/Config/IConfig.h"

namespace Tovra
{
class IXMLNode;

class CConfig : public IConfig
{
public:
    // basePath replaces the executable's name: the store reads basePath + ".nilo". Without one it reads the
    // file named after the executable in the executable's folder.
    explicit CConfig(const std::string& basePath = std::string());

    bool GetString(const std::string& name, std::string& value) override;
    bool GetBool(const std::string& name, bool& value) override;
    bool GetDouble(const std::string& name, double& value) override;
    bool GetFloat(const std::string& name, float& value) override;
    bool GetInt(const std::string& name, int32_t& value) override;
    void SetString(const std::string& name, const std::string& value) override;
    void SetBool(const std::string& name, bool value) override;
    void SetFloat(const std::string& name, float value) override;
    void SetInt(const std::string& name, int32_t value) override;
    bool IsEmpty() override;
    bool IsWidescreen(bool refresh) override;
    int32_t GetScreenWidth() override;
    int32_t GetScreenHeight() override;

    void ReadConfigData(const std::shared_ptr<IXMLNode>& node, const std::string& prefix);

    // The settings file of an executable: its file name without folder and extension, then ".nilo".
    static std::string SettingsFileNameFor(const std::string& executablePath);
    // Forgets the process-wide widescreen answer, so the next IsWidescreen computes it again.
    static void ResetWidescreenCache();

    const std::map<std::string, std::string>& Options() const { return m_Options; }

private:
    const std::string* Find(const std::string& name) const;

    std::map<std::string, std::string> m_Options;
};
} // namespace Tovra

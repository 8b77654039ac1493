#pragma once
// The load information ("loadinfo.nilobin"): which resource set the current device loads. Until hierarchies
// and the build-settings classes exist, nothing can be read from the file and the object stays empty.

#include <memory>
#include <string>

namespace Tovra
{
class IStreamReader;

class ILoadInfo
{
public:
    virtual ~ILoadInfo() = default;

    // Loads the file and chooses the resource set of the current device; true on success.
    virtual bool Load(const std::shared_ptr<IStreamReader>& stream) = 0;
    virtual bool IsLoaded() const = 0;
    // The fonts definition file and font scale of the chosen resource set.
    virtual std::string GetFontsDefinitionFile() const = 0;
    virtual float GetFontScale() const = 0;
};

class CLoadInfo : public ILoadInfo
{
public:
    bool Load(const std::shared_ptr<IStreamReader>&) override { return false; }
    bool IsLoaded() const override { return false; }
    std::string GetFontsDefinitionFile() const override { return {}; }
    float GetFontScale() const override { return 1.0f; }
};
} // namespace Tovra

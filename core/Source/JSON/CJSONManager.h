#pragma once
// The JSON store: "game.json" read at construction, more JSON text merged later.

#include <functional>
#include <memory>
#include <string>

#include "core/Source/JSON/IJSONManager.h"

namespace Tovra
{
class CJSONManager : public IJSONManager
{
public:
    // Answers the engine's current language code (empty when there is none).
    using LanguageSource = std::function<std::string()>;

    // Reads fileName (relative names beside the executable); "game.json" for the game.
    explicit CJSONManager(const std::string& fileName = "game.json", LanguageSource language = nullptr);
    ~CJSONManager() override;

    bool GetString(const std::string& name, std::string& value) override;
    const std::string& GetValue(const std::string& name) override;
    uint32_t GetArraySize(const std::string& name) override;
    std::string GetArrayMember(const std::string& name, uint32_t index, const std::string& member) override;
    void InsertJsonData(const std::string& text) override;
    uint64_t GetRevision() override;

    void SetLanguageSource(LanguageSource language);

    class Impl;

private:
    std::unique_ptr<Impl> m_Impl;
};
} // namespace Tovra

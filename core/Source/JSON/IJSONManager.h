#pragma once
// Game-wide values read from "game.json": build switches, splash-screen lists and texts that vary by
// language, looked up by name.

#include <cstdint>
#include <string>

namespace Tovra
{
class IJSONManager
{
public:
    IJSONManager() = default;
    virtual ~IJSONManager() = default;
    IJSONManager(const IJSONManager&) = delete;
    IJSONManager& operator=(const IJSONManager&) = delete;

    // A per-language value answers in the current language, else its first language; false when absent.
    virtual bool GetString(const std::string& name, std::string& value) = 0;
    // The stored string chosen as GetString chooses it; the empty string when there is none.
    virtual const std::string& GetValue(const std::string& name) = 0;
    virtual uint32_t GetArraySize(const std::string& name) = 0;
    // The member (any case) of the per-language object at that index of an array; empty otherwise.
    virtual std::string GetArrayMember(const std::string& name, uint32_t index,
                                       const std::string& member) = 0;
    // Parses the text and merges its root members over the stored ones.
    virtual void InsertJsonData(const std::string& text) = 0;

    // Answers stay the same while the revision does: it changes when data is inserted or the language
    // changes, and no two managers share one. kNoRevision: the manager cannot tell, ask every time.
    static constexpr uint64_t kNoRevision = ~uint64_t{0};
    virtual uint64_t GetRevision() { return kNoRevision; }
};
} // namespace Tovra

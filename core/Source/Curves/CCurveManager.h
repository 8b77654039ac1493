#pragma once
// The curve manager: curves by pack, read from and written back to curve-pack files through the file
// system. One instance lives while anything holds it; the engine root holds it from start-up to shutdown.

#include <vector>

#include "core/Source/Curves/ICurveManager.h"

namespace Tovra
{
class IConfig;
class IFileSystem;

class CCurveManager : public ICurveManager
{
public:
    // The engine's own pack, loaded first.
    static const std::string kEnginePack;
    static constexpr const char* kPacksSetting = "CurvePacks";

    // Files and settings come from the scene services unless given.
    explicit CCurveManager(std::shared_ptr<IFileSystem> files = {}, std::shared_ptr<IConfig> config = {});

    // The living manager, or a new empty one that becomes it.
    static std::shared_ptr<CCurveManager> GetInstance();

    std::shared_ptr<ICurve> CreateCurve(const std::string& pack, const std::string& name,
                                        int32_t type) override;
    void Load() override;
    // The pack files the packs setting names, in its order: each a run of characters a file name may hold
    // that ends in ".curves" (a path's folders are cut at the slash; any excluded character separates).
    static std::vector<std::string> PackNamesOf(const std::string& setting);
    void ForceSave(const std::string& pack) override;
    void SaveAll() override;
    std::shared_ptr<ICurve> GetCurve(uint32_t index) override;
    std::shared_ptr<ICurve> GetCurve(const std::string& name) override;
    int32_t GetCurveCount() override;
    std::shared_ptr<ICurve> ReadCurve(const std::shared_ptr<IStreamReader>& reader,
                                      const std::string& pack) override;
    void DeleteCurve(const std::string& name) override;

    void LoadPack(const std::string& fileName);
    // The curves of a pack file's bytes, filed under the lower-cased file name; a record that cannot be
    // read ends the pack, keeping the curves before it.
    void ReadPack(const std::shared_ptr<IStreamReader>& reader, const std::string& fileName);
    int32_t FindOrAddPack(const std::string& name);
    size_t GetPackCount() const { return m_Packs.size(); }
    const std::string& GetPackName(size_t index) const { return m_Packs[index].m_Name; }

private:
    struct SPack
    {
        // Packs read from files are listed under the lower-cased file name.
        std::string m_Name;
        // The file the pack was read from, as named: on a case-sensitive file system a pack is written back
        // there, not to a lower-cased twin of it.
        std::string m_FileName;
        std::vector<std::shared_ptr<ICurve>> m_Curves;
    };

    std::shared_ptr<IFileSystem> Files() const;
    std::shared_ptr<IConfig> Config() const;
    std::string SaveFolder(const std::string& fileName) const;

    std::shared_ptr<IFileSystem> m_Files;
    std::shared_ptr<IConfig> m_Config;
    std::vector<SPack> m_Packs;
};
} // namespace Tovra

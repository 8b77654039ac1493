#pragma once
// The curve manager: curve packs by name. Created on first use, loaded at start-up and released at shutdown;
// until curves exist it holds no pack.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CCatmulRomSpline;
class IStreamReader;

class CCurveManager
{
public:
    // Creates the manager on first use.
    static std::shared_ptr<CCurveManager> GetInstance();
    static void ReleaseInstance();

    // Loads all curve packs.
    void Load() { m_Loaded = true; }
    bool IsLoaded() const { return m_Loaded; }

    // A new curve added to the named pack (made when missing); type 1 is the only type, others give none.
    std::shared_ptr<CCatmulRomSpline> CreateCurve(const std::string& pack, const std::string& name,
                                                  uint32_t type);
    // Reads a curve's serialised form: for type 1 the curve (named name, or as stored when name is empty);
    // for another type, or data that does not hold a whole curve, none, with the data skipped either way.
    std::shared_ptr<CCatmulRomSpline> ReadCurve(const std::string& name, IStreamReader& reader);

private:
    bool m_Loaded = false;
    std::map<std::string, std::vector<std::shared_ptr<CCatmulRomSpline>>> m_Packs;
};
} // namespace Tovra

#pragma once
// The curve manager: curve packs by name. Created on first use, loaded at start-up and released at shutdown;
// until curves exist it holds no pack.

#include <memory>

namespace Tovra
{
class CCurveManager
{
public:
    // Creates the manager on first use.
    static std::shared_ptr<CCurveManager> GetInstance();
    static void ReleaseInstance();

    // Loads all curve packs.
    void Load() { m_Loaded = true; }
    bool IsLoaded() const { return m_Loaded; }

private:
    bool m_Loaded = false;
};
} // namespace Tovra

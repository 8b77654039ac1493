#pragma once
// The profile-manager singleton: created at start-up, released at shutdown. Until profiles exist it holds no
// profile.

#include <memory>

namespace Tovra
{
class CProfile;

class CProfileManager
{
public:
    static void CreateInstance();
    // Empty before start-up and after shutdown.
    static std::shared_ptr<CProfileManager> GetInstance();
    static void ReleaseInstance();

    std::shared_ptr<CProfile> GetCurrentProfile() const { return {}; }
};
} // namespace Tovra

#pragma once
// Particle effects by file name; created once at start-up and released at shutdown. Until particle effects
// exist it holds none.

#include <memory>

namespace Tovra
{
class CEffectManager
{
public:
    static void CreateInstance();
    static std::shared_ptr<CEffectManager> GetInstance();
    static void ReleaseInstance();
};
} // namespace Tovra

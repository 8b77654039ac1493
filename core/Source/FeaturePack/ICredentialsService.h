#pragma once
// An online service the player signs in to (a platform's game service or a social network). The feature
// pack keeps one per credentials kind it supports; the desktop has none.

#include <cstdint>

namespace Tovra
{
class ICredentialsService
{
public:
    virtual ~ICredentialsService() = default;
    // The credentials kind (Credentials::Type) this service signs in to.
    virtual int32_t GetType() const = 0;
};
} // namespace Tovra

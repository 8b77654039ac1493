#pragma once
// An online service the player signs in to (a platform's game service or a social network). The feature
// pack keeps one per credentials kind it supports; the desktop has none.

#include <cstdint>
#include <functional>
#include <string>

namespace Tovra
{
class ICredentialsService
{
public:
    // Success, and the user's name when it succeeded.
    using LoginCallback = std::function<void(bool, const std::string&)>;

    virtual ~ICredentialsService() = default;
    // The credentials kind (Credentials::Type) this service signs in to.
    virtual int32_t GetType() const = 0;
    virtual void Login(LoginCallback callback) = 0;
    virtual void Logout() = 0;
    virtual bool IsLoggedIn() const = 0;
    // True when the callback will come; false when the attempt ended at once.
    virtual bool Authenticate(LoginCallback callback) = 0;
    virtual void GetUserName(std::string& name) const = 0;
};
} // namespace Tovra

#pragma once
// Downloads and keeps the remote descriptor of the cross-promotion carousel. The desktop feature pack has
// none.

#include <functional>
#include <string>

namespace Tovra
{
class IRemoteDescriptorService
{
public:
    // Success and the received text, on the main thread.
    using DownloadCallback = std::function<void(bool, const std::string&)>;
    // Whether a received text is usable.
    using Validator = std::function<bool(const std::string&)>;

    virtual ~IRemoteDescriptorService() = default;
    virtual void Download(const std::string& address, const std::string& name, DownloadCallback callback,
                          Validator validator) = 0;
    // The stored descriptor of the name; fallback asks for the copy shipped with the game.
    virtual bool LoadCached(const std::string& name, std::string& text, bool fallback) = 0;
};
} // namespace Tovra

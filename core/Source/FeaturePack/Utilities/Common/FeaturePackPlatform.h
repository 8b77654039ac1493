#pragma once
// The few operations of the operating system the feature-pack objects need and the engine core does not
// offer: the window's client size, the network state, a localised text, web and mail links, deferred calls
// and message boxes with buttons of their own. All of them are for the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovra
{
// The host's client area in pixels; 0 and 0 without a host.
void GetWindowClientSize(int& width, int& height);
// False without a host; a host with no status of its own leaves it to the machine's interfaces.
bool IsNetworkAvailable();
// The dictionary's text for the key; the key itself when it is none or there is no dictionary.
std::string GetLocalizedText(const std::string& key);
// An address without "://" gets "http://" in front; only http, https and mailto addresses leave the game
// (anything else is refused with a warning). No browser can be embedded, so the hint is ignored.
bool OpenURL(const std::string& address, bool internalBrowser = false);
// "mailto:" with the encoded recipient, then "body=" and "subject=" (each only when given; the first of
// them after "?", the second after "&").
std::string BuildMailLink(const char* recipient, const char* subject, const char* body);
// Opens BuildMailLink's link; false when it was refused or could not be opened.
bool SendMail(const char* recipient, const char* subject, const char* body);
// Runs the callable after the tick (delay 0) or later, in scheduling order; false for an empty callable.
bool ScheduleOnMainThread(std::function<void()> callable, uint32_t delayMs);
// Schedules a modal box with the buttons, the last one the default; the callback gets the pressed button's
// index, -1 for a box closed otherwise. The box never opens inside this call. False when not scheduled.
bool ShowMessageBox(std::function<void(int)> callback, const std::string& caption, const std::string& message,
                    const std::vector<std::string>& buttons);
} // namespace Tovra

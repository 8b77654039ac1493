#pragma once
// One X server (Xvfb, 1024 x 768) for the whole test program, started on first use when no DISPLAY is given:
// starting a server for every hardware run cost a second of processor time each, and the programs that need a
// display run many. The server goes with the program.

#include <string>

namespace Tovra::Test
{
// Sets DISPLAY to a private Xvfb's when it is not set already; false (with the reason) when there is no
// display to be had. The server is started at most once per program.
bool EnsureDisplay(std::string& reason);

// Whether a test can start an X server of a screen size of its own (xvfb-run -a -s '-screen 0 WxHxD'), which
// it does whatever DISPLAY says and whether or not the program's shared server runs.
bool CanStartOwnScreen();

// Stops the private server, if one was started (the program's exit stops it too).
void StopPrivateDisplay();
} // namespace Tovra::Test

#pragma once
// The game programs' end of process: the host and the headless driver compile host/ExitHeap.cpp, whose
// operator delete reads what these set.

namespace Tovra
{
// A program's main calls this just before the teardown that ends its process (the Application's destructor
// and the static destructors after main): from then on the blocks that teardown hands to operator delete are
// left for the exit to give back, as the sound device is left for it to close. Every destructor still runs,
// so files are flushed and closed and saved data is written as before; only the allocator's own work of
// taking back blocks nobody will ask for again is skipped. A build with a sanitizer keeps freeing every
// block, so the leak checker still sees them all; there this does nothing.
void LeaveFreedMemoryToExit();
// Whether the call above took effect.
bool IsFreedMemoryLeftToExit();

// A game program's main ends through this once its teardown is done, so nothing the process wrote waits on
// the library's exit: every stream's gathered output is written out, and then the process ends at once. What
// the exit would still do is only its own upkeep: the program's static destructors (no writer among them) and
// each shared library's finalisers, whose code a run never touched before and had to fault in. A build with
// the leak checker runs its check here, as the exit would have.
[[noreturn]] void EndProcess(int exitCode);
} // namespace Tovra

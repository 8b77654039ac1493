#pragma once
// A count that changes whenever what a look-up by name in the type registry answers may change: a type
// registered or taken out, a member added to a class or taken back, a field's flags set. Whatever was
// resolved by name while the count stays the same still holds, so a reader may keep what it resolved.

#include <cstdint>

namespace Tovra
{
uint64_t GetTypeRegistryGeneration();
void ChangeTypeRegistry();
} // namespace Tovra

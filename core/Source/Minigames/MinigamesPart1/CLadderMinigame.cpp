#include "core/Source/Minigames/MinigamesPart1/CLadderMinigame.h"

namespace Tovra
{
// Deprecated: old content still loads it. Its panels were once wired to a nail handler the class never had,
// so a press reached nothing; no such wiring is made, and a launch logs nothing.
TV_RTTI_IMPLEMENT(CLadderMinigame, kClassDeprecated | kClassOwnedElement)

bool CLadderMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

#pragma once
// The online services' classes of the objects library: reports, accounts, scores, rating, the strategy
// guide and the newsletter.

namespace Tovra
{
// Asks each class once for its record, so that content finds them by name before it loads.
void TouchOnlineServiceClasses();
} // namespace Tovra

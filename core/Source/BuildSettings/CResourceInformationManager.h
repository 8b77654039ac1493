#pragma once
// The resource information report of the developer tools; created at start-up and released at shutdown.
// Until the reports exist it gathers nothing.

namespace Tovra
{
class CResourceInformationManager
{
};
} // namespace Tovra

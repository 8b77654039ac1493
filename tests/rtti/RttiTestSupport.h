#pragma once
// The log capture the reflection tests use, and the start-up registration every test relies on.

#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Platform/Logger.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::RttiTest
{
using Test::CCapturedLog;

// What the start-up registration logged (it runs once, before the first test).
const std::vector<std::string>& StartupLog();
bool StartupResult();
} // namespace Tovra::RttiTest

#pragma once
// The log capture the reflection tests use, and the start-up registration every test relies on.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/RTTI/CTypeInfo.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::RttiTest
{
using Test::CCapturedLog;

// What the start-up registration logged (it runs once, before the first test).
const std::vector<std::string>& StartupLog();
bool StartupResult();

// The record's place in the registry's list of types; -1 when it is not registered.
int TypeListPosition(const CTypeInfo* type);

// A reader over a copy of the bytes, as the object stream's loader takes its input.
std::shared_ptr<IStreamReader> ReaderOn(const std::string& bytes);
} // namespace Tovra::RttiTest

#pragma once
// The class records of the widget unit, in one list the engine root reads once at start-up, so that every
// record exists before the first widget is made. A new widget class adds its getter to the list.

#include <cstdint>
#include <memory>
#include <span>

namespace Tovra
{
class CClassTypeInfo;

using WidgetClassRecordGetter = const std::shared_ptr<CClassTypeInfo>& (*)();

std::span<const WidgetClassRecordGetter> GetWidgetClassRecords();
// Reads every record of the list; the number of records that exist.
uint32_t TouchWidgetClasses();
} // namespace Tovra

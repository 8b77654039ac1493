#pragma once
// Small services of the engine root that many subsystems call: text lookup through the localisation
// dictionaries or the game's JSON values, the XML well-formedness check, the debug-flag word and the
// identifier-remap lock.

#include <cstdint>
#include <string>

namespace Tovra
{
class IFileSystem;
class IJSONManager;
class ILocaleSystem;

// A key starting with "json:" is looked up in the JSON store, any other in the localisation system. On
// failure of the JSON path, or without the service, out holds the key itself.
bool Localize(ILocaleSystem* localeSystem, IJSONManager* jsonManager, const char* key, std::string& out);

// True when the file is well-formed XML; otherwise, when it could be read, error tells
// "Line L, Column C: message".
bool ValidateXmlFile(IFileSystem* fileSystem, const std::string& name, std::string& error);
// The check itself on bytes in memory; error is set only for a parse error.
bool ValidateXmlText(const char* bytes, uint32_t size, std::string& error);

void SetDebugFlags(uint32_t mask);
void ClearDebugFlags(uint32_t mask);
// True when every bit of mask is set.
bool IsDebugFlagSet(uint32_t mask);
uint32_t GetDebugFlags();

// Held by the hierarchy code while it builds the map of new identifiers for copied objects.
void EnterGuidRemapLock();
void LeaveGuidRemapLock();
} // namespace Tovra

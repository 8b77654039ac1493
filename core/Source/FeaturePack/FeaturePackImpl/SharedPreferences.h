#pragma once
// Named sets of small typed values that survive restarts (whether a message was already posted, say). All
// sets share one database in the player's data folder; a set is a prefix of its rows' names. A value that is
// missing, unreadable or of another type reads as the caller's default. Main thread only.

#include <memory>
#include <string>

class SharedPreferences
{
public:
    virtual ~SharedPreferences() = default;

    virtual bool GetBool(const char* key, bool defaultValue) = 0;
    virtual float GetFloat(const char* key, float defaultValue) = 0;
    virtual int GetInt(const char* key, int defaultValue) = 0;
    // A null default stands for the empty text.
    virtual std::string GetString(const char* key, const char* defaultValue) = 0;
    virtual void SetBool(const char* key, bool value) = 0;
    virtual void SetFloat(const char* key, float value) = 0;
    virtual void SetInt(const char* key, int value) = 0;
    // A null value is stored as the empty text.
    virtual void SetString(const char* key, const char* value) = 0;
};

// The default set; empty when the database cannot be opened.
std::shared_ptr<SharedPreferences> CreateDefaultSharedPreferences();
// The set of the name; empty when the database cannot be opened or without a name.
std::shared_ptr<SharedPreferences> CreateSharedPreferences(const char* name);

namespace Tovra
{
// The type codes of the rows.
enum class EPreferenceType : int
{
    kBool = 0,
    kInt = 1,
    kFloat = 2,
    kString = 3,
};

// The read-back of a stored text as its type, false when it is no value of that type. Bool: a leading part
// of "true" or "false" in any case, or "1" or "0"; int: "0x" and hexadecimal digits, else decimal within 32
// bits; float: a decimal number.
bool ParsePreferenceBool(const std::string& text, bool& value);
bool ParsePreferenceInt(const std::string& text, int& value);
bool ParsePreferenceFloat(const std::string& text, float& value);
// The text form a value is stored in.
std::string PreferenceText(bool value);
std::string PreferenceText(int value);
std::string PreferenceText(float value);

// Closes the database as the process's exit does; the next set created opens it anew, as a new process
// would. For a restart within one process (tests, tools).
void CloseSharedPreferencesStore();
} // namespace Tovra

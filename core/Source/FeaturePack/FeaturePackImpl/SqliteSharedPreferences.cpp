/*
 * Keeps small typed values as text rows in one SQLite table. A setter turns its value into text
 * and passes it to Write, which takes the store's lock and replaces the row. A getter goes through
 * Read, which looks the row up by name and type, then parses the text or falls back to the
 * caller's default. GetPreferencesStore opens the store on first need, and the set objects do not
 * hold it but fetch it for each access. A set object therefore outlives
 * CloseSharedPreferencesStore: its next access opens the database anew.
 */
#include "core/Source/FeaturePack/FeaturePackImpl/SqliteSharedPreferences.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <system_error>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
namespace
{
constexpr const char* kPreferencesDatabaseName = ".tovra_db";
constexpr const char* kCreateStoreTable =
    "CREATE TABLE IF NOT EXISTS store (name TEXT PRIMARY KEY, type INT, value TEXT)";
// The name alone is the primary key, so a key has one row whatever its type: SetInt on a key that
// held a bool replaces the row, and GetBool then finds nothing and gives its default.
constexpr const char* kInsertStoreValue = "INSERT OR REPLACE INTO store (name, type, value) VALUES (?, ?, ?)";
constexpr const char* kSelectStoreValue = "SELECT value FROM store WHERE name=? AND type=?";

// The process's one connection. Every set reads and writes through it under its lock.
class SqliteStore
{
public:
    SqliteStore() = default;
    ~SqliteStore() { Close(); }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Initialize();
    void DoSetString(const char* set, const char* key, EPreferenceType type, const char* value);
    bool DoGetString(const char* set, const char* key, EPreferenceType type, std::string& value);
    CriticalSection& Lock() { return m_Lock; }

private:
    void Close();
    // "custom." + set + "." + key for a named set, "default." + key for the default one.
    const std::string& RowName(const char* set, const char* key);
    // sqlite3_open leaves the handle null when it cannot allocate one, and then there is no
    // connection to ask for a message.
    const char* ErrorText() const { return m_Database ? sqlite3_errmsg(m_Database) : "out of memory"; }

    sqlite3* m_Database = nullptr;
    // True only after sqlite3_initialize succeeded, so that Close matches each success with one
    // sqlite3_shutdown.
    bool m_LibraryInitialized = false;
    CriticalSection m_Lock;
    // Reused for each row name, so a warm read allocates nothing for it.
    std::string m_RowName;
};

// Three states: nothing attempted yet, attempted with a store, and attempted without one, which
// means the opening failed.
struct SPreferencesStoreSlot
{
    std::shared_ptr<SqliteStore> m_Store;
    // One attempt per process (until CloseSharedPreferencesStore): a folder that cannot hold the database
    // is not retried, nor logged again, by every set created after it.
    bool m_Attempted = false;
};

// A function's static is built on first use and destroyed at the process's exit, which drops the
// slot's reference and so closes the database.
SPreferencesStoreSlot& PreferencesStoreSlot()
{
    static SPreferencesStoreSlot slot;
    return slot;
}

CriticalSection& PreferencesStoreCreationLock()
{
    static CriticalSection lock;
    return lock;
}

// Gives the open store, or empty once an attempt has failed. The slot receives a store only after
// Initialize succeeded, so callers need to test the pointer and nothing more.
std::shared_ptr<SqliteStore> GetPreferencesStore()
{
    SPreferencesStoreSlot& slot = PreferencesStoreSlot();
    if (slot.m_Store || slot.m_Attempted)
        return slot.m_Store;
    ScopedLock creation(PreferencesStoreCreationLock());
    if (!slot.m_Store && !slot.m_Attempted)
    {
        auto store = std::make_shared<SqliteStore>();
        if (store->Initialize())
            slot.m_Store = std::move(store);
        slot.m_Attempted = true;
    }
    return slot.m_Store;
}

// A folder "saves" gives "saves/.tovra_db". Without a host or a folder the bare file name is left,
// which SQLite resolves against the working directory. The folder is created first because SQLite
// creates a missing database file but not the directories above it.
std::string PreferencesDatabasePath()
{
    std::string folder;
    if (IHost* host = SceneServices().m_Host)
        folder = host->GetUserDataFolder();
    if (!folder.empty())
        CreateDirectoryPath(folder);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + kPreferencesDatabaseName;
}

bool SqliteStore::Initialize()
{
    if (sqlite3_initialize() != SQLITE_OK)
    {
        TV_LOG_ERROR(0, "SqliteStore: Failed to initialize SQLite");
        return false;
    }
    // Noted before anything else can fail, so the Close calls below also undo the library's
    // initialisation.
    m_LibraryInitialized = true;
    const std::string path = PreferencesDatabasePath();
    if (sqlite3_open(path.c_str(), &m_Database) != SQLITE_OK)
    {
        TV_LOG_INFO(0, "SqliteStore: Failed to open database with error: %s", ErrorText());
        // A failed open still hands out a connection, which only a close gives back.
        Close();
        return false;
    }
    // sqlite3_exec allocates this message and leaves it to the caller to free; it can stay null,
    // and sqlite3_free accepts that.
    char* error = nullptr;
    if (sqlite3_exec(m_Database, kCreateStoreTable, nullptr, nullptr, &error) != SQLITE_OK)
    {
        TV_LOG_ERROR(0, "SqliteStore: Failed to create store table with error: %s",
                     error != nullptr ? error : ErrorText());
        sqlite3_free(error);
        Close();
        return false;
    }
    return true;
}

// Runs after a failed Initialize and again from the destructor; the reset fields turn the second
// run into a no-op. The connection goes before the library, as sqlite3_shutdown requires
// connections to be closed.
void SqliteStore::Close()
{
    if (m_Database)
        sqlite3_close(m_Database);
    m_Database = nullptr;
    if (m_LibraryInitialized)
        sqlite3_shutdown();
    m_LibraryInitialized = false;
}

// Set "hints" with key "seen" gives "custom.hints.seen"; a null or empty set gives "default.seen".
// The result refers to the shared buffer and holds until the next call, so the store's lock must
// be held while it is in use. The key must not be null, which both callers check first.
const std::string& SqliteStore::RowName(const char* set, const char* key)
{
    if (set != nullptr && set[0] != '\0')
    {
        m_RowName.assign("custom.");
        m_RowName.append(set);
        m_RowName.push_back('.');
    }
    else
        m_RowName.assign("default.");
    m_RowName.append(key);
    return m_RowName;
}

// Writes one row, replacing an earlier one of the same name. Failures are logged and not reported
// to the caller. The caller holds the store's lock.
void SqliteStore::DoSetString(const char* set, const char* key, EPreferenceType type, const char* value)
{
    if (key == nullptr)
    {
        TV_LOG_ERROR(0, "SqliteStore: Name must be not null.");
        return;
    }
    if (value == nullptr)
    {
        TV_LOG_ERROR(0, "SqliteStore: Value must be not null.");
        return;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Database, kInsertStoreValue, -1, &statement, nullptr) != SQLITE_OK)
    {
        TV_LOG_ERROR(0, "SqliteStore: Failed to prepare insert/update statement with error: %s", ErrorText());
        sqlite3_finalize(statement);
        return;
    }
    const std::string& row = RowName(set, key);
    // SQLITE_STATIC makes SQLite use the texts in place without a copy, so the row name and the
    // value must stay unchanged until the statement is finalized. Parameters count from 1.
    sqlite3_bind_text(statement, 1, row.data(), static_cast<int>(row.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(type));
    sqlite3_bind_text(statement, 3, value, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) != SQLITE_DONE)
        TV_LOG_ERROR(0, "SqliteStore: Failed to insert/update value with error: %s", ErrorText());
    sqlite3_finalize(statement);
}

// Returns true when a row of this name and type exists, even if its text is empty. On false the
// value is left untouched. The caller holds the store's lock.
bool SqliteStore::DoGetString(const char* set, const char* key, EPreferenceType type, std::string& value)
{
    if (key == nullptr)
    {
        TV_LOG_ERROR(0, "SqliteStore: Name must be not null.");
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Database, kSelectStoreValue, -1, &statement, nullptr) != SQLITE_OK)
    {
        TV_LOG_ERROR(0, "SqliteStore: Failed to prepare select statement with error: %s", ErrorText());
        sqlite3_finalize(statement);
        return false;
    }
    const std::string& row = RowName(set, key);
    sqlite3_bind_text(statement, 1, row.data(), static_cast<int>(row.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(type));
    bool found = false;
    if (sqlite3_step(statement) == SQLITE_ROW)
    {
        // The column's own length: a damaged database may hold a text with a zero inside or none at all.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Asked after sqlite3_column_text, since that call may convert the column and so change
        // its length. The text belongs to the statement and has to be copied before
        // sqlite3_finalize.
        const int length = sqlite3_column_bytes(statement, 0);
        if (text != nullptr && length > 0)
            value.assign(text, static_cast<size_t>(length));
        else
            value.clear();
        found = true;
    }
    sqlite3_finalize(statement);
    return found;
}
} // namespace

bool ParsePreferenceBool(const std::string& text, bool& value)
{
    return !text.empty() && ParseBool(text.data(), text.size(), value);
}

// For "0x1G" the search from index 2 stops at the G, so the text is refused; "0x1F" passes it. The
// output is written only on success.
bool ParsePreferenceInt(const std::string& text, int& value)
{
    int32_t parsed = 0;
    if (text.empty() || !ParseInt(text.data(), text.size(), parsed))
        return false;
    // "0x" and more is hexadecimal or nothing: the decimal reading would give 0 for "0x1G".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
        return false;
    value = parsed;
    return true;
}

bool ParsePreferenceFloat(const std::string& text, float& value)
{
    // A number must lead the text: the platform's float reading gives 0 for words, which here is no value.
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over: "
    // +2.5" is read from the 2.
    if (start < text.size() && text[start] == '+')
        ++start;
    float parsed = 0.0f;
    const std::from_chars_result result =
        std::from_chars(text.data() + start, text.data() + text.size(), parsed);
    // An empty text, a word such as "abc" and a number beyond the range of float all end here with
    // an error code.
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

std::string PreferenceText(bool value)
{
    return value ? "true" : "false";
}

std::string PreferenceText(int value)
{
    return std::to_string(value);
}

// %g keeps six significant digits: 0.25 is stored as "0.25", while 1234567 becomes "1.23457e+06"
// and reads back as 1234570. The longest such text is far shorter than the buffer.
std::string PreferenceText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// An empty slot also forgets a failed attempt, so the opening is tried again. An access still
// under way holds its own reference, and the database then closes when that one ends.
void CloseSharedPreferencesStore()
{
    ScopedLock creation(PreferencesStoreCreationLock());
    PreferencesStoreSlot() = SPreferencesStoreSlot{};
}
} // namespace Tovra

std::shared_ptr<SharedPreferences> SqliteSharedPreferences::Create(const char* name)
{
    if (name == nullptr)
    {
        TV_LOG_ERROR(
            0, "Cannot create shared preferences object without name. Consider using default preferences.");
        return nullptr;
    }
    // Opening the store here lets a database failure show at creation, as an empty pointer, and
    // not first at a read.
    if (!Tovra::GetPreferencesStore())
        return nullptr;
    auto preferences = std::make_shared<SqliteSharedPreferences>(name);
    preferences->m_Self = preferences;
    return preferences;
}

bool SqliteSharedPreferences::Read(const char* key, Tovra::EPreferenceType type, std::string& text) const
{
    // The local pointer keeps the store alive during the access. It is declared before the lock
    // because the lock lives inside the store: locals are destroyed in reverse order, so the lock
    // is released before the store can go.
    const std::shared_ptr<Tovra::SqliteStore> store = Tovra::GetPreferencesStore();
    if (!store)
        return false;
    Tovra::ScopedLock lock(store->Lock());
    return store->DoGetString(SetName(), key, type, text);
}

void SqliteSharedPreferences::Write(const char* key, Tovra::EPreferenceType type, const char* text) const
{
    // The same order as in Read: first the reference, then the lock. Without a store the value is
    // dropped silently.
    const std::shared_ptr<Tovra::SqliteStore> store = Tovra::GetPreferencesStore();
    if (!store)
        return;
    Tovra::ScopedLock lock(store->Lock());
    store->DoSetString(SetName(), key, type, text);
}

bool SqliteSharedPreferences::GetBool(const char* key, bool defaultValue)
{
    return ReadTyped(key, Tovra::EPreferenceType::kBool, defaultValue, &Tovra::ParsePreferenceBool);
}

float SqliteSharedPreferences::GetFloat(const char* key, float defaultValue)
{
    return ReadTyped(key, Tovra::EPreferenceType::kFloat, defaultValue, &Tovra::ParsePreferenceFloat);
}

int SqliteSharedPreferences::GetInt(const char* key, int defaultValue)
{
    return ReadTyped(key, Tovra::EPreferenceType::kInt, defaultValue, &Tovra::ParsePreferenceInt);
}

std::string SqliteSharedPreferences::GetString(const char* key, const char* defaultValue)
{
    std::string text;
    // A stored empty text counts as found and is returned as such; the default serves only when
    // there is no text row.
    if (Read(key, Tovra::EPreferenceType::kString, text))
        return text;
    return defaultValue != nullptr ? defaultValue : "";
}

void SqliteSharedPreferences::SetBool(const char* key, bool value)
{
    // The temporary string lives until the end of the full expression, so its c_str() is good for
    // the whole Write call. The two setters below rely on the same.
    Write(key, Tovra::EPreferenceType::kBool, Tovra::PreferenceText(value).c_str());
}

void SqliteSharedPreferences::SetFloat(const char* key, float value)
{
    Write(key, Tovra::EPreferenceType::kFloat, Tovra::PreferenceText(value).c_str());
}

void SqliteSharedPreferences::SetInt(const char* key, int value)
{
    Write(key, Tovra::EPreferenceType::kInt, Tovra::PreferenceText(value).c_str());
}

// Text goes to Write directly. PreferenceText has no overload for it, and a const char* passed
// there would convert to bool and be stored as "true".
void SqliteSharedPreferences::SetString(const char* key, const char* value)
{
    Write(key, Tovra::EPreferenceType::kString, value != nullptr ? value : "");
}

std::shared_ptr<SharedPreferences> CreateDefaultSharedPreferences()
{
    // The empty name makes SetName answer null, which RowName turns into the "default." prefix.
    return SqliteSharedPreferences::Create("");
}

std::shared_ptr<SharedPreferences> CreateSharedPreferences(const char* name)
{
    // An empty name is accepted here too and reaches the same rows as the default set.
    return SqliteSharedPreferences::Create(name);
}

// The shared preferences over their SQLite database in the player's data folder: row names, types and
// their text forms, the read-back of texts the store did not write, refusals, an unusable folder and a
// restart.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Source/FeaturePack/FeaturePackImpl/SharedPreferences.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Host/IHost.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A data folder of the test's own under a temporary XDG_DATA_HOME, and a store opened anew for each test
// and closed after it, as a process of its own would.
class Preferences : public ::testing::Test
{
protected:
    // The fixture is set up in the constructor, where a fatal assertion cannot be used; a missing
    // host is therefore passed over here and in the destructor, and SetUp reports it.
    Preferences()
    {
        const char* previous = std::getenv("XDG_DATA_HOME");
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        m_PreviousDataHome = previous != nullptr ? previous : "";
        // An unset variable and an empty one both leave an empty text; the flag tells them apart,
        // so the destructor unsets the first and restores the second.
        m_HadDataHome = previous != nullptr;
        m_DataHome = std::filesystem::absolute("preferences_data_home");
        // The folder has the same name for each test, so rows left by an earlier one have to go or
        // they would be read here.
        std::filesystem::remove_all(m_DataHome);
        setenv("XDG_DATA_HOME", m_DataHome.c_str(), 1);
        m_Host = SceneServices().m_Host;
        if (m_Host)
        {
            m_PreviousFolder = m_Host->GetUserDataFolder();
            // The slash at the end matters: DatabasePath appends the file name to the folder
            // without a separator of its own.
            UseFolder((m_DataHome / "Tovra" / "Tests").string() + "/");
        }
        // Drops a store opened earlier in this process on another folder, so that the test's first
        // create call opens one in the folder just set.
        CloseSharedPreferencesStore();
    }
    // Closes the store while the test's folder is still in force, and then puts back the host's
    // folder and the environment.
    ~Preferences() override
    {
        CloseSharedPreferencesStore();
        if (m_Host)
            m_Host->SetSaveFolderName(m_PreviousFolder);
        if (m_HadDataHome)
            setenv("XDG_DATA_HOME", m_PreviousDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // A fatal failure here keeps the test body from running, which matters because UseFolder and
    // DatabasePath use m_Host unchecked.
    void SetUp() override { ASSERT_NE(m_Host, nullptr) << "the game environment gives the scene a host"; }

    void UseFolder(const std::string& folder) { m_Host->SetSaveFolderName(folder); }
    std::string DatabasePath() const { return m_Host->GetUserDataFolder() + ".tovra_db"; }

    // Runs one statement on the database beside the store's own connection, as another tool would.
    void Execute(const std::string& statement) const
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &database), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(database, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error != nullptr ? error : "");
        // sqlite3_exec allocates the message and the caller has to free it; after a success the
        // pointer is still null, which sqlite3_free accepts.
        sqlite3_free(error);
        sqlite3_close(database);
    }
    // The stored row's type and text, "(none)" without a row.
    std::string Row(const std::string& name) const
    {
        sqlite3* database = nullptr;
        std::string row = "(none)";
        // Opened read-only and without the create flag, so a missing database yields "(none)"
        // instead of being created by the check itself.
        if (sqlite3_open_v2(DatabasePath().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(database, "SELECT type, value FROM store WHERE name=?", -1, &statement,
                               nullptr);
            sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            // Type and text are joined by a colon: the integer 1 stored under type 1 becomes
            // "1:1", and an empty string under type 3 becomes "3:".
            if (sqlite3_step(statement) == SQLITE_ROW)
                row = std::to_string(sqlite3_column_int(statement, 0)) + ":" +
                      reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            sqlite3_finalize(statement);
        }
        // SQLite can hand out a handle even when the open fails, so the close stands outside the
        // branch.
        sqlite3_close(database);
        return row;
    }

    IHost* m_Host = nullptr;
    std::filesystem::path m_DataHome;
    std::string m_PreviousFolder;
    std::string m_PreviousDataHome;
    bool m_HadDataHome = false;
};
} // namespace

TEST_F(Preferences, ANamedSetAndTheDefaultSetKeepTheirOwnRows)
{
    const std::shared_ptr<SharedPreferences> defaults = CreateDefaultSharedPreferences();
    const std::shared_ptr<SharedPreferences> named = CreateSharedPreferences("S");
    ASSERT_TRUE(defaults);
    ASSERT_TRUE(named);
    EXPECT_TRUE(std::filesystem::exists(DatabasePath())) << "the database lies in the host's data folder";
    // Both sets write the same key; the prefixes "default." and "custom.S." in the row names are
    // what keeps the two values apart.
    defaults->SetInt("k", 1);
    named->SetInt("k", 2);
    EXPECT_EQ(defaults->GetInt("k", 0), 1);
    EXPECT_EQ(named->GetInt("k", 0), 2);
    EXPECT_EQ(Row("default.k"), "1:1");
    EXPECT_EQ(Row("custom.S.k"), "1:2");
}

TEST_F(Preferences, AValueOfAnotherTypeReadsAsTheDefault)
{
    const std::shared_ptr<SharedPreferences> preferences = CreateDefaultSharedPreferences();
    ASSERT_TRUE(preferences);
    // Zero would read as false if the type were ignored, so getting the default true back proves
    // that the type is compared.
    preferences->SetInt("k", 0);
    EXPECT_TRUE(preferences->GetBool("k", true)) << "the row has type 1, the read asks for type 0";
    EXPECT_EQ(preferences->GetInt("k", 9), 0);
    // The name alone is the key: writing another type replaces the row.
    preferences->SetString("k", "text");
    EXPECT_EQ(preferences->GetInt("k", 9), 9);
    EXPECT_EQ(Row("default.k"), "3:text");
}

TEST_F(Preferences, ValuesAreStoredInTheirTextForms)
{
    const std::shared_ptr<SharedPreferences> preferences = CreateDefaultSharedPreferences();
    ASSERT_TRUE(preferences);
    preferences->SetBool("b", true);
    preferences->SetBool("f", false);
    preferences->SetFloat("tenth", 0.1f);
    // Seven digits, one more than the text form keeps: the row holds 1.23457e+06 and the read
    // below gives 1234570.
    preferences->SetFloat("large", 1234567.0f);
    preferences->SetInt("negative", -42);
    EXPECT_EQ(Row("default.b"), "0:true");
    EXPECT_EQ(Row("default.f"), "0:false");
    EXPECT_EQ(Row("default.tenth"), "2:0.1");
    EXPECT_EQ(Row("default.large"), "2:1.23457e+06");
    EXPECT_EQ(Row("default.negative"), "1:-42");
    EXPECT_FLOAT_EQ(preferences->GetFloat("tenth", 5.0f), 0.1f);
    EXPECT_FLOAT_EQ(preferences->GetFloat("large", 5.0f), 1234570.0f) << "six significant digits survive";
    // The default is the opposite of the stored value, so a false can only come from the row.
    EXPECT_FALSE(preferences->GetBool("f", true));
}

TEST_F(Preferences, StoredTextsReadBackByTheirTypesRules)
{
    // This first call creates the database and its store table, which the INSERT statements below
    // need.
    ASSERT_TRUE(CreateDefaultSharedPreferences());
    // The rows show that bool texts match any beginning of "true" or "false" in either case, that
    // decimal integers stop at the first foreign character while a hexadecimal one with a foreign
    // character is refused, and that numbers out of range fall back to the default.
    const struct
    {
        int type;
        const char* text;
        const char* expected;
    } cases[] = {
        {0, "1", "true"},
        {0, "T", "true"},
        {0, "tR", "true"},
        {0, "0", "false"},
        {0, "FALS", "false"},
        {0, "yes", "default"},
        {0, "", "default"},
        {0, "truex", "default"},
        {1, "0x1F", "31"},
        {1, "0X1f", "31"},
        {1, "0x", "0"},
        {1, "0x1G", "default"},
        {1, "12abc", "12"},
        {1, "abc", "0"},
        {1, "-2147483648", "-2147483648"},
        {1, "99999999999", "default"},
        {1, "", "default"},
        {2, "2.5", "2.5"},
        {2, "-1e3", "-1000"},
        {2, "abc", "default"},
        {2, "", "default"},
        {2, "1e99", "default"},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        // A key of its own for each case, r0, r1 and so on, keeps the plain INSERT from meeting an
        // existing row.
        const std::string key = "r" + std::to_string(row++);
        Execute("INSERT INTO store (name, type, value) VALUES ('default." + key + "', " +
                std::to_string(c.type) + ", '" + c.text + "')");
        const std::shared_ptr<SharedPreferences> preferences = CreateDefaultSharedPreferences();
        std::string read;
        if (c.type == 0)
        {
            // Two reads with different defaults expose a fallback: if the answers differ, the
            // default came back. A single read could not tell a stored true from the default true.
            const bool first = preferences->GetBool(key.c_str(), true);
            const bool second = preferences->GetBool(key.c_str(), false);
            read = first != second ? "default" : (first ? "true" : "false");
        }
        else if (c.type == 1)
        {
            const int first = preferences->GetInt(key.c_str(), 7);
            const int second = preferences->GetInt(key.c_str(), 8);
            read = first != second ? "default" : std::to_string(first);
        }
        else
        {
            const float first = preferences->GetFloat(key.c_str(), 7.0f);
            const float second = preferences->GetFloat(key.c_str(), 8.0f);
            char text[32];
            // The %g form gives "2.5" and "-1000" as the table writes them, where std::to_string
            // would add six decimals.
            std::snprintf(text, sizeof(text), "%g", static_cast<double>(first));
            read = first != second ? "default" : text;
        }
        EXPECT_EQ(read, c.expected) << "type " << c.type << " text \"" << c.text << "\"";
    }
}

TEST_F(Preferences, NullsAreRefusedOrStoredEmpty)
{
    const std::shared_ptr<SharedPreferences> preferences = CreateDefaultSharedPreferences();
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->GetString("missing", nullptr), "");
    EXPECT_EQ(preferences->GetString("missing", "fallback"), "fallback");
    preferences->SetString("empty", nullptr);
    EXPECT_EQ(Row("default.empty"), "3:");
    EXPECT_EQ(preferences->GetString("empty", "fallback"), "") << "a stored empty text is a value";

    CCapturedLog log;
    preferences->SetInt(nullptr, 3);
    EXPECT_EQ(preferences->GetInt(nullptr, 4), 4);
    // One line comes from the refused write and one from the refused read.
    EXPECT_EQ(log.CountLine("SqliteStore: Name must be not null."), 2);

    EXPECT_FALSE(CreateSharedPreferences(nullptr));
    EXPECT_EQ(log.CountLine("Cannot create shared preferences object without name. Consider using default "
                            "preferences."),
              1);
}

TEST_F(Preferences, AnUnusableFolderIsTriedOncePerProcess)
{
    // Linux lets no process create folders in /proc, so this fails whatever rights the test runs
    // with.
    UseFolder("/proc/tovra-no-such-folder/");
    CCapturedLog log;
    EXPECT_FALSE(CreateDefaultSharedPreferences());
    EXPECT_FALSE(CreateSharedPreferences("S"));
    // Two create calls but one message: the second fails without trying to open the database
    // again.
    EXPECT_EQ(log.Count("SqliteStore: Failed to open database with error: "), 1);
    EXPECT_EQ(log.CountLetter('e'), 0) << "the failed open is told at info level";
}

TEST_F(Preferences, ADamagedDatabaseGivesNoPreferences)
{
    // No store has been created in this test yet, so the folder has to be made by hand before the
    // file.
    std::filesystem::create_directories(std::filesystem::path(DatabasePath()).parent_path());
    {
        FILE* file = std::fopen(DatabasePath().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The junk lacks SQLite's file header. SQLite reads a file only when a statement needs it,
        // so the open succeeds and the creation of the table is what fails.
        const std::string junk(4096, 'x');
        std::fwrite(junk.data(), 1, junk.size(), file);
        std::fclose(file);
    }
    CCapturedLog log;
    EXPECT_FALSE(CreateDefaultSharedPreferences());
    EXPECT_EQ(log.Count("SqliteStore: Failed to create store table with error: "), 1);
}

TEST_F(Preferences, ValuesSurviveARestart)
{
    {
        const std::shared_ptr<SharedPreferences> preferences = CreateSharedPreferences("Posts");
        ASSERT_TRUE(preferences);
        preferences->SetBool("posted", true);
        preferences->SetString("message", "hello");
    }
    // Ends the store's connection, so the values read below have to come from the file and not
    // from memory.
    CloseSharedPreferencesStore();
    const std::shared_ptr<SharedPreferences> preferences = CreateSharedPreferences("Posts");
    ASSERT_TRUE(preferences);
    EXPECT_TRUE(preferences->GetBool("posted", false));
    EXPECT_EQ(preferences->GetString("message", nullptr), "hello");
}
} // namespace Tovra::Test

#pragma once
// The shared preferences over the process's SQLite database (SqliteSharedPreferences.cpp keeps the store).

#include <memory>
#include <string>

#include "core/Source/FeaturePack/FeaturePackImpl/SharedPreferences.h"

class SqliteSharedPreferences final : public SharedPreferences
{
public:
    // The named set (empty name: the default set); empty when the database cannot be opened, and, with an
    // error, for a null name.
    static std::shared_ptr<SharedPreferences> Create(const char* name);

    explicit SqliteSharedPreferences(std::string name) : m_Name(std::move(name)) {}

    bool GetBool(const char* key, bool defaultValue) override;
    float GetFloat(const char* key, float defaultValue) override;
    int GetInt(const char* key, int defaultValue) override;
    std::string GetString(const char* key, const char* defaultValue) override;
    void SetBool(const char* key, bool value) override;
    void SetFloat(const char* key, float value) override;
    void SetInt(const char* key, int value) override;
    void SetString(const char* key, const char* value) override;

private:
    bool Read(const char* key, Tovra::EPreferenceType type, std::string& text) const;
    void Write(const char* key, Tovra::EPreferenceType type, const char* text) const;
    // The stored text of the type read back by the parser; the default when there is none or it is no value.
    template <class TValue>
    TValue ReadTyped(const char* key, Tovra::EPreferenceType type, TValue defaultValue,
                     bool (*parse)(const std::string&, TValue&)) const
    {
        std::string text;
        TValue value = defaultValue;
        if (Read(key, type, text) && parse(text, value))
            return value;
        return defaultValue;
    }
    const char* SetName() const { return m_Name.empty() ? nullptr : m_Name.c_str(); }

    std::weak_ptr<SqliteSharedPreferences> m_Self;
    std::string m_Name;
};

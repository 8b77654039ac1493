#pragma once
// A JSON value (null, boolean, number, string, array or object) with its parser and writer. Copying a value
// copies its whole content.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovra
{
enum EJsonKind : int32_t
{
    JSON_NULL = 0,
    JSON_BOOLEAN = 1,
    JSON_NUMBER = 2,
    JSON_STRING = 3,
    JSON_ARRAY = 4,
    JSON_OBJECT = 5,
};

class JsonValue
{
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue>;

    // Arrays and objects nested deeper than this are refused by the parser, which recurses once per level.
    static constexpr int32_t kMaxDepth = 256;

    int32_t GetKind() const { return m_Kind; }
    bool IsString() const { return m_Kind == JSON_STRING; }
    bool IsArray() const { return m_Kind == JSON_ARRAY; }
    bool IsObject() const { return m_Kind == JSON_OBJECT; }

    void SetNull();
    void SetBool(bool value);
    void SetNumber(double value);
    void SetString(const std::string& value);
    void SetArray();
    void SetObject();

    bool GetBool() const { return m_Bool; }
    double GetNumber() const { return m_Number; }
    const std::string& GetString() const { return m_String; }
    std::string& GetString() { return m_String; }
    const Array& GetArray() const { return m_Array; }
    Array& GetArray() { return m_Array; }
    const Object& GetObject() const { return m_Object; }
    Object& GetObject() { return m_Object; }

    // The member of that exact name, or null.
    const JsonValue* FindMember(const std::string& name) const;
    // The member of that name, created as null when absent.
    JsonValue& FindOrCreateMember(const std::string& name);
    void SwapMembers(JsonValue& other) { m_Object.swap(other.m_Object); }

    // A string is itself; "true"/"false"; a number "%.f" when integral and below 2^53 in magnitude, else
    // "%.17g" ("null" when not finite, so written text always parses back); "array", "object", "null".
    std::string ToText() const;

    // Level -1 writes compact text; level 0 and up pretty-print with two spaces per level.
    static void Write(const JsonValue& value, std::string& text, int32_t level);

private:
    int32_t m_Kind = JSON_NULL;
    bool m_Bool = false;
    double m_Number = 0.0;
    std::string m_String;
    Array m_Array;
    Object m_Object;
};

// Appends a line feed and two spaces per level.
void JsonWriteIndent(std::string& text, int32_t level);

// Parses one value from [begin, end) into root; returns the position where parsing stopped, or null on
// failure, when error (if given) is "syntax error at line %d near: " and the rest of that line.
const char* JsonParse(const char* begin, const char* end, JsonValue& root, std::string* error);
} // namespace Tovra

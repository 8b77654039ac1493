/*
 * Converts between key codes, characters, display symbols and mouse buttons through fixed ranges
 * and two small tables, keeping no state. KeyToChar and CharToKey are not mirror images: several
 * keys can type one character, and the way back names a single key for it. KeyToSymbol tries the
 * special symbols first and falls back on KeyToChar.
 */
#include "core/Source/Input/InputKeys.h"

#include <cstring>

namespace Tovra
{
namespace
{
// Codes 28 to 35, then 106 to 130, with their characters.
constexpr char kKeypadAndPunctuation[] = "*+,-./,.";
// The order fixes the codes: '!' at index 2 is key 108. Both directions read this table, so
// inserting or moving a character renumbers keys.
constexpr char kPunctuationKeys[] = "~`!#$%^&()_=[]{};:\\|'\"?<>";
static_assert(sizeof(kPunctuationKeys) - 1 == 25);

uint32_t KeySymbolOf(int32_t key)
{
    switch (key)
    {
    case 4:
        return 0x2192;
    case 5:
        return 0x2190;
    case 6:
        return 0x2191;
    case 7:
        return 0x2193;
    case 8:
        return 0x2318;
    case 10:
        return 0x2408;
    case 11:
        return 0x2326;
    case 17:
        return 0x2399;
    case 18:
        return 0x2423;
    case 19:
        return 0x23CE;
    case 20:
        return 0x21B9;
    case 21:
        return 0x21EA;
    case 23:
        return 0x241B;
    default:
        return 0;
    }
}
} // namespace

char KeyToChar(int32_t key)
{
    if (key == 18)
        return ' ';
    if (key == 19)
        return '\n';
    if (key == 20)
        return '\t';
    if (key >= 28 && key <= 35)
        return kKeypadAndPunctuation[key - 28];
    if (key >= 36 && key <= 61)
        return static_cast<char>('a' + (key - 36));
    if (key >= 62 && key <= 71)
        return static_cast<char>('0' + (key - 62));
    if (key >= 72 && key <= 81)
        return static_cast<char>('0' + (key - 72));
    if (key >= 106 && key <= 130)
        return kPunctuationKeys[key - 106];
    return 0;
}

int32_t CharToKey(char character)
{
    if (character >= 'a' && character <= 'z')
        return 36 + (character - 'a');
    if (character >= 'A' && character <= 'Z')
        return 36 + (character - 'A');
    if (character >= '0' && character <= '9')
        return 62 + (character - '0');
    // Two keys type ',' (30 and 34) and two type '.' (32 and 35); the higher code is answered.
    switch (character)
    {
    case '*':
        return 28;
    case '+':
        return 29;
    case ',':
        return 34;
    case '-':
        return 31;
    case '.':
        return 35;
    case '/':
        return 33;
    default:
        break;
    }
    // strchr also matches the terminating zero, which would turn character 0 into 106 + 25 = 131,
    // kKeyDevice1.
    if (character != 0)
    {
        if (const char* found = std::strchr(kPunctuationKeys, character))
            return 106 + static_cast<int32_t>(found - kPunctuationKeys);
    }
    return kNoKey;
}

// Keys 18, 19 and 20 have both a symbol and a character, and the symbol wins: 19 gives 0x23CE, not
// a line feed.
uint32_t KeyToSymbol(int32_t key)
{
    if (const uint32_t symbol = KeySymbolOf(key))
        return symbol;
    return static_cast<uint8_t>(KeyToChar(key));
}

int32_t MouseButtonToKey(int32_t button)
{
    return button >= 0 && button <= 2 ? button + 1 : kNoKey;
}

bool KeyToMouseButton(int32_t key, int32_t& button)
{
    if (key >= kKeyLeftButton && key <= kKeyMiddleButton)
    {
        button = key - 1;
        return true;
    }
    button = -1;
    return false;
}

std::string GetKeyName(int32_t)
{
    return "Unknown input key code";
}
} // namespace Tovra

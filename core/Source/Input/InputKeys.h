#pragma once
// The engine's key codes and their conversions to characters, symbols and mouse buttons. Codes 0 to 134
// have a state slot; 136 means no key.

#include <cstdint>
#include <string>

namespace Tovra
{
constexpr int32_t kKeyLeftButton = 1;
constexpr int32_t kKeyRightButton = 2;
constexpr int32_t kKeyMiddleButton = 3;
constexpr int32_t kKeyAltCode = 12;
constexpr int32_t kKeyControlCode = 13;
constexpr int32_t kKeyShiftCode = 14;
constexpr int32_t kKeyHome = 26;
constexpr int32_t kKeyPageUp = 24;
constexpr int32_t kKeyPageDown = 25;
constexpr int32_t kKeyEnd = 27;
constexpr int32_t kKeyDigit0 = 62;
constexpr int32_t kKeyDigit9 = 71;
constexpr int32_t kKeyDevice1 = 131;
constexpr int32_t kLastKeyWithState = 134;
constexpr int32_t kKeySlotCount = 135;
constexpr int32_t kNoKey = 136;

inline bool HasKeySlot(int32_t key)
{
    return key >= 0 && key <= kLastKeyWithState;
}

// The character the key types (lower-case letters, digits, punctuation, space, line feed, tab); 0 for none.
char KeyToChar(int32_t key);
// The inverse for printable ASCII; 136 for anything else. Digits give the main keys, never the keypad.
int32_t CharToKey(char character);
// The Unicode symbol shown for the key (arrows, the return sign...), else its character.
uint32_t KeyToSymbol(int32_t key);
// 0, 1, 2 give 1, 2, 3; anything else 136.
int32_t MouseButtonToKey(int32_t button);
// 1, 2, 3 give the buttons 0, 1, 2 with true; otherwise button -1 and false.
bool KeyToMouseButton(int32_t key, int32_t& button);
std::string GetKeyName(int32_t key);
} // namespace Tovra

#pragma once
// What a piece's picture name tells the kinds that read meaning into their art's file names: the character
// just before the extension ("knife3.png" is a 3, "key_t.png" a t), shared by the table's sets and the code
// machine's keys, and the name two versions of one piece share once "wrong" or "good" is taken out.

#include <string>
#include <string_view>

namespace Tovra::PictureNames
{
// The character before the last "."; 0 when the name has no "." or starts with its last one.
inline char CharacterBeforeExtension(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return 0;
    return name[dot - 1];
}

// The name without its first "wrong", or, when it has none, without its first "good"; unchanged otherwise.
inline std::string PairName(std::string_view name)
{
    std::string pair(name);
    for (const std::string_view word : {std::string_view("wrong"), std::string_view("good")})
    {
        const size_t at = pair.find(word);
        if (at != std::string::npos)
        {
            pair.erase(at, word.size());
            break;
        }
    }
    return pair;
}
} // namespace Tovra::PictureNames

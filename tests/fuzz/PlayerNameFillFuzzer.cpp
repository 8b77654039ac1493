// The delete question's name in place of its placeholder: any template and any name. Only the first
// "$(PLAYER_NAME)" is replaced; everything before it, the name, and everything after it come through
// byte for byte, and a template without the placeholder stays as it is.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The template, a zero byte, then the name.
    return {std::string("Delete $(PLAYER_NAME)?\0Anna", 27), std::string("$(PLAYER_NAME)$(PLAYER_NAME)\0B\xC3\xB6", 32),
            std::string("$(PLAYER_NAM\0$(PLAYER_NAME)", 27), std::string("no placeholder\0", 15)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string question = input.substr(0, split);
    const std::string name = split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::string filled = CQuestionDeleteProfileDialog::FillPlayerName(question, name);
    const std::string placeholder = CQuestionDeleteProfileDialog::kPlayerNamePlaceholder;
    const size_t at = question.find(placeholder);
    if (at == std::string::npos)
    {
        TV_FUZZ_CHECK(filled == question, "a template without the placeholder is unchanged");
        return 0;
    }
    TV_FUZZ_CHECK(filled.size() == question.size() - placeholder.size() + name.size(), "one placeholder replaced");
    TV_FUZZ_CHECK(filled.compare(0, at, question, 0, at) == 0, "the text before it stays");
    TV_FUZZ_CHECK(filled.compare(at, name.size(), name) == 0, "the name stands in its place");
    TV_FUZZ_CHECK(filled.compare(at + name.size(), std::string::npos, question, at + placeholder.size()) == 0,
                  "the text after it stays, later placeholders included");
    return 0;
}

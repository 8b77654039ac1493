// Typed code points and keys into an active edit box in the top dialog: any 32-bit value as a character
// (surrogate halves, values past U+10FFFF and negative ones included), the caret keys, Backspace, Delete,
// Home, End, a suggested text and changes of the limits between them. The text stays valid UTF-8 without
// control characters or markup signs, within its limits, and the caret stays inside it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloString.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/CEditBox.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Reads the input front to back. Past the end it yields zeros, so a record cut short is still
// complete and no caller has to check the length.
struct SEditFuzzReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Word()
    {
        // The low byte comes first: 2D 4E 00 00 gives 0x4E2D. The value is put together unsigned,
        // since the top byte may reach the sign bit, and becomes negative only in the cast.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
};

const int32_t kEditFuzzKeys[] = {CEditBox::kKeyRight,  CEditBox::kKeyLeft,     CEditBox::kKeyBackspace,
                                 CEditBox::kKeyDelete, CEditBox::kKeyHomeCode, CEditBox::kKeyEndCode,
                                 CEditBox::kKeyEscape, CEditBox::kKeyEnter};

// Runs after every record, so a broken rule is reported at the step that broke it.
void CheckEditText(CEditBox& box)
{
    const std::string& text = box.GetText();
    // Replacing bad sequences changes nothing in valid text, so equality proves validity, even for
    // text that holds U+FFFD itself.
    TV_FUZZ_CHECK(ReplaceInvalidUtf8(text, 0xFFFD) == text, "the text is valid UTF-8");
    const uint32_t length = Utf8Length(text);
    // The sign is tested before the cast, which would turn -1 into a huge number. The caret counts
    // characters, not bytes.
    TV_FUZZ_CHECK(box.GetCaret() >= 0 && static_cast<uint32_t>(box.GetCaret()) <= length,
                  "the caret is in the text");
    if (box.GetMaxLength() > 0)
        TV_FUZZ_CHECK(length <= static_cast<uint32_t>(box.GetMaxLength()), "the maximum length holds");
    // The width is a number of characters here. Adding a half rounds it: 14 gives 14.5 and then
    // 14. A negative sum counts as zero, because casting it to unsigned is undefined.
    const float limit = box.GetMaxWidth() + 0.5f;
    TV_FUZZ_CHECK(length <= (limit > 0.0f ? static_cast<uint32_t>(limit) : 0u), "the character limit holds");
    const char* cursor = text.c_str();
    const char* end = cursor + text.size();
    while (cursor < end)
    {
        const uint32_t codePoint = DecodeUtf8Char(cursor, end);
        TV_FUZZ_CHECK(codePoint >= 32 && codePoint != 127, "no control character is typed");
        TV_FUZZ_CHECK(codePoint != '&' && codePoint != '<' && codePoint != '>', "no markup sign is typed");
        TV_FUZZ_CHECK(codePoint < 0xD800 || codePoint > 0xDFFF, "no surrogate half is typed");
    }
}
} // namespace

// The lengths are given because the strings hold zero bytes, where a plain literal would end: 2 +
// 3 * 5 = 17 and 2 + 5 * 5 = 27. The literals are split so that a hex escape cannot swallow a
// following letter such as the "a".
std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Byte 0: the limit in characters; byte 1: bit 0 clears the valid set; then records of (op, 4 bytes).
    return {
        std::string("\x10\x00"
                    "\x00"
                    "a\x00\x00\x00"
                    "\x00"
                    "<\x00\x00\x00"
                    "\x01"
                    "\x01\x00\x00\x00",
                    17),
        std::string("\x04\x01"
                    "\x00"
                    "\x00\xD8\x00\x00"
                    "\x00"
                    "\xE9\x00\x00\x00"
                    "\x00"
                    "\x2D\x4E\x00\x00"
                    "\x02"
                    "\x00\x00\x00\x00"
                    "\x00"
                    "\xFF\xFF\x10\x00",
                    27),
        std::string("\x08\x01"
                    "\x03"
                    "\x05\x00\x00\x00"
                    "\x00"
                    "z\x00\x00\x00"
                    "\x01"
                    "\x02\x00\x00\x00",
                    17),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    SEditFuzzReader in{data, size};
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto dialog = hierarchy->CreateObject<CDialog>("Dialog", nullptr);
    auto box = hierarchy->CreateObject<CEditBox>("Box", dialog);
    if (!dialog || !box)
        return 0;
    hierarchy->ShowDialog(dialog, 0.0f);
    // The limit runs from -2 to 37, so zero and negative limits are tried too.
    box->SetMaxWidth(static_cast<float>(in.Byte() % 40) - 2.0f);
    if ((in.Byte() & 1) != 0)
        box->SetValidCharset("");
    box->SetActive(true);
    int guard = 0;
    // A record takes five bytes, so the size cap allows at most 819 of them, well below the guard.
    while (in.at < in.size && ++guard < 2048)
    {
        const uint8_t op = in.Byte() % 5;
        const int32_t value = in.Word();
        switch (op)
        {
        case 0:
            box->KeyboardChar(value);
            break;
        case 1:
            // The cast comes before the remainder, since a negative value would give a negative
            // index.
            box->KeyboardKeyDown(kEditFuzzKeys[static_cast<uint32_t>(value) % std::size(kEditFuzzKeys)]);
            break;
        case 2:
            // This text has six characters, so under a smaller limit it has to be cut to pass the
            // check.
            box->SetTextAndCaretToEnd("Player");
            box->SetReplaceOnInput((value & 1) != 0);
            break;
        case 3:
            // The remainder keeps the sign, giving -63 to 63; at zero or below the check skips the
            // maximum length. Setting the text again puts the present text under the new limit.
            box->SetMaxLength(value % 64);
            box->SetText(box->GetText());
            break;
        default:
            // The text is not set again here, so the check expects this call alone to bring it
            // within the new limit.
            box->SetMaxWidth(static_cast<float>(value % 40));
            break;
        }
        CheckEditText(*box);
    }
    hierarchy->Finalize();
    return 0;
}

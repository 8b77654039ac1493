// The edit box: which typed code points it takes (the default and empty sets, the forbidden set, the signs it
// never takes, values that are no Unicode scalar), the character and pixel limits, caret keys and the
// replaced suggestion, Enter and Escape, the top-dialog rule and the caret's blinking.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Input/InputKeys.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/Widgets/CEditBox.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Called while the program's statics are initialised, so the game environment is asked for before
// tests start to run.
const auto* const g_EditEnvironment = AddGameEnvironment();

// Hears the box's "OnAccept" trigger in the controls journal.
class CEditTriggerJournal : public CHierarchyObject
{
    TV_RTTI_CLASS(CEditTriggerJournal, CHierarchyObject)

public:
    // Writes to the same journal as the listeners added with Hear, which makes the order between a
    // trigger and the action list visible.
    void OnAccept() { ControlsJournal().push_back("event OnAccept"); }
};
TV_RTTI_IMPLEMENT(CEditTriggerJournal, 0)
bool CEditTriggerJournal::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Registers the method under its name; ConnectTriggerTo refers to it by that string.
    type->AddFunction(CreateFunction("OnAccept", &CEditTriggerJournal::OnAccept));
    return true;
}

class EditBoxTest : public CControlsFixture
{
protected:
    void TearDown() override
    {
        // Tests that never called UseInput have no service to undo. Otherwise the scene gets its
        // former input service back before the source is detached, and the base class tears down
        // last.
        if (m_Input)
        {
            m_InputScope.reset();
            m_Input->SetLowLevelSource(nullptr);
        }
        CControlsFixture::TearDown();
    }

    // An active box 200 x 30 in the label font inside a dialog on top of the stack.
    std::shared_ptr<CEditBox> LoadBox(const std::string& extra = {}, bool active = true)
    {
        // The extra properties follow the size and the font, so a test adds just what it is about.
        LoadControls(
            Object("Dialog", "CDialog", 2, Size(400, 300),
                   Object("Box", "CEditBox", 3, Size(200, 30) + Prop("Font Name", "Label") + extra)));
        auto dialog = Find<CDialog>("Dialog");
        auto box = Find<CEditBox>("Box");
        // The callers check for null with ASSERT_NE, which cannot be used here because it returns
        // without a value.
        if (!dialog || !box)
            return nullptr;
        // A duration of zero, and the tests type straight afterwards without running a frame
        // first.
        hierarchy->ShowDialog(dialog, 0.0f);
        if (active)
            box->SetActive(true);
        return box;
    }

    // Sends one KeyboardChar per code point, not per byte; decoding moves the cursor past the
    // bytes it used. The results are ignored, so a refused character is simply missing from the
    // text.
    static void Type(CEditBox& box, const std::string& text)
    {
        const char* cursor = text.c_str();
        const char* end = cursor + text.size();
        while (cursor < end)
            box.KeyboardChar(static_cast<int32_t>(DecodeUtf8Char(cursor, end)));
    }

    // A real input service whose key states the test sets, so the box reads the modifiers held.
    void UseInput(int32_t devices = INPUT_DEVICE_MOUSE)
    {
        // The order matters: the source is attached before the scope makes the service visible to
        // the scene. The scope is optional because it has to begin here, in the middle of a test,
        // and end in TearDown. Tests call this before LoadBox, so the box meets this service from
        // the start.
        m_Input = IInput::Create();
        m_Source = std::make_shared<CManualInputSource>(devices);
        m_Input->SetLowLevelSource(m_Source);
        m_InputScope.emplace(SceneServices().m_HierarchyInput, m_Input);
    }
    // Needs UseInput first. The key event only enters a queue, so the update is what makes the new
    // state readable by the box.
    void HoldKey(int32_t key, bool down)
    {
        if (down)
            m_Source->m_Listener->KeyDown(key, 0);
        else
            m_Source->m_Listener->KeyUp(key, 0);
        m_Input->Update(hierarchy);
    }

    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_InputScope;
};
} // namespace

// ---- Its font -----------------------------------------------------------------------------------------------

// A box whose font is missing asks the renderer for the name once until the fonts change: the size, every
// typed character's glyph check and every refresh asked before. The font is found once it is registered, and
// another missing name is asked for at once.
TEST_F(EditBoxTest, AMissingFontIsAskedForOncePerChangeOfTheFontsAndFoundOnceItArrives)
{
    const std::shared_ptr<CEditBox> box = LoadBox();
    ASSERT_NE(box, nullptr);
    const int32_t labelSize = box->GetFontSize();
    // 10 is the size a box reports when its font is missing. If the label font had that size too,
    // the checks below could not tell found from missing.
    ASSERT_NE(labelSize, 10);
    box->SetFontName("Late");
    EXPECT_EQ(box->GetFontSize(), 10);
    // Taken after the first failed request, so the loop must not add to it.
    const int lookups = renderer->fontLookups;
    // Ten rounds of three different requests, 30 in all, none of which may reach the renderer
    // again.
    for (int frame = 0; frame < 10; ++frame)
    {
        EXPECT_EQ(box->GetFontSize(), 10);
        EXPECT_FALSE(box->HasGlyph('a'));
        box->EnsureGlyphs("abc");
    }
    EXPECT_EQ(renderer->fontLookups, lookups);

    // The box asks for "Late" while the entry is "late"; the renderer's table is keyed in lower
    // case.
    renderer->fonts["late"] = renderer->fonts["label"];
    // Announces that the fonts changed. The box remembers its failed lookup until this number
    // moves, so without the call it would go on answering 10.
    CGfxFontManager::RaiseRegistryGeneration();
    EXPECT_EQ(box->GetFontSize(), labelSize);
    EXPECT_TRUE(box->HasGlyph('a'));

    // No generation is raised this time: a new name alone makes the box ask again, because the
    // remembered miss belongs to the old name.
    const int before = renderer->fontLookups;
    box->SetFontName("Other");
    EXPECT_EQ(box->GetFontSize(), 10);
    EXPECT_GT(renderer->fontLookups, before);
}

// ---- Typed characters ------------------------------------------------------------------------------------

TEST_F(EditBoxTest, DefaultCharsetHoldsNinetyFiveCharactersWithoutTheBackquote)
{
    const std::string charset = CEditBox::kDefaultValidCharset;
    EXPECT_EQ(charset.size(), 95u);
    EXPECT_EQ(charset.find('`'), std::string::npos);
    // Belonging to the set does not make a character typeable. This sign is in it and is still
    // refused when typed, as the next test shows.
    EXPECT_NE(charset.find('<'), std::string::npos);
    EXPECT_NE(charset.find('"'), std::string::npos);
    EXPECT_NE(charset.find('\\'), std::string::npos);
}

TEST_F(EditBoxTest, TypedCodePointsPassTheSetsAndNeverTheMarkupSignsOrNonScalars)
{
    const struct
    {
        // Null and "" are different cases: null leaves the property out, while "" sets an empty
        // set, which lifts the restriction.
        const char* validCharset; // null keeps the default
        const char* invalidCharset;
        // Signed and 32 bits wide, so the rows can hold negative values and values above 0x10FFFF,
        // the highest code point.
        int32_t character;
        bool taken;
    } cases[] = {
        {nullptr, "", 'a', true},
        {nullptr, "", ' ', true},
        {nullptr, "", '"', true},
        // In the default set, and still never typed.
        {nullptr, "", '&', false},
        {nullptr, "", '<', false},
        {nullptr, "", '>', false},
        {nullptr, "", '`', false},
        {nullptr, "", 0xE9, false},
        {nullptr, "", 9, false},
        {nullptr, "", 127, false},
        {nullptr, "a", 'a', false},
        // An empty set lets through everything the fixed rules and the forbidden set allow.
        {"", "", 0xE9, true},
        {"", "", 0x4E2D, true},
        {"", "", '`', true},
        {"", "", '<', false},
        {"", "", 31, false},
        {"", "x", 'x', false},
        // Values that no UTF-8 text can hold.
        {"", "", 0xD800, false},
        {"", "", 0xDFFF, false},
        {"", "", 0x110000, false},
        {"", "", -5, false},
        {"", "", 0x10FFFF, true},
        // A multi-byte member of the set.
        {"\xC3\xA9z", "", 0xE9, true},
        {"\xC3\xA9z", "", 'a', false},
    };
    for (const auto& row : cases)
    {
        std::string extra = Prop("Invalid Charset", row.invalidCharset);
        if (row.validCharset != nullptr)
            extra += Prop("Valid Charset", row.validCharset);
        // Loads a new box for each row, so the expected text is either empty or that one
        // character.
        auto box = LoadBox(extra);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->KeyboardChar(row.character), row.taken) << row.character;
        std::string expected;
        // A taken character must be stored as UTF-8, so 0xE9 is expected as the two bytes C3 A9.
        // For a refused one the text stays empty.
        if (row.taken)
            AppendUtf8(expected, static_cast<uint32_t>(row.character));
        EXPECT_EQ(box->GetText(), expected) << row.character;
    }
}

TEST_F(EditBoxTest, ForbiddenAndValidSetsAreReadThroughTheDictionary)
{
    // The properties hold dictionary keys, and the box has to work with the texts behind them.
    dictionary->texts["NAME_CHARS"] = "ab";
    dictionary->texts["NO_CHARS"] = "b";
    auto box = LoadBox(Prop("Valid Charset", "NAME_CHARS") + Prop("Invalid Charset", "NO_CHARS"));
    ASSERT_NE(box, nullptr);
    // a passes. b is valid but also forbidden, and c is in neither set. N would pass if the key
    // NAME_CHARS itself were taken as the set, so its absence proves the lookup.
    Type(*box, "abcN");
    EXPECT_EQ(box->GetText(), "a");
    EXPECT_EQ(box->GetValidCharset(), "ab");
}

TEST_F(EditBoxTest, BoxOutsideTheTopDialogIgnoresTypingAndKeys)
{
    LoadControls(Object("Lower", "CDialog", 2, Size(400, 300),
                        Object("Box", "CEditBox", 3, Size(200, 30) + Prop("Font Name", "Label"))) +
                 Object("Upper", "CDialog", 4, Size(400, 300)) +
                 Object("Loose", "CEditBox", 5, Size(200, 30) + Prop("Font Name", "Label")));
    auto lower = Find<CDialog>("Lower");
    auto upper = Find<CDialog>("Upper");
    auto box = Find<CEditBox>("Box");
    auto loose = Find<CEditBox>("Loose");
    ASSERT_TRUE(lower && upper && box && loose);
    box->SetActive(true);
    loose->SetActive(true);
    // Escape would leave a line in the journal if it got through, so the empty journal below
    // covers the action list as well as the return value.
    Hear(box, "OnCancel");
    hierarchy->ShowDialog(lower, 0.0f);
    // Shown second, so Upper is on top and Lower, the dialog that holds the box, is not.
    hierarchy->ShowDialog(upper, 0.0f);
    EXPECT_FALSE(box->KeyboardChar('a'));
    EXPECT_FALSE(box->KeyboardKeyDown(CEditBox::kKeyEscape));
    EXPECT_FALSE(loose->KeyboardChar('a')) << "a box in no dialog never takes input";
    EXPECT_TRUE(ControlsJournal().empty());
    // The upper dialog closes: the lower one is on top again.
    hierarchy->HideDialog(upper, false, 0.0f);
    EXPECT_TRUE(box->KeyboardChar('a'));
    EXPECT_EQ(box->GetText(), "a");
    // Hidden or inactive, the box is not ready either.
    box->SetActive(false);
    EXPECT_FALSE(box->KeyboardChar('b'));
    // Active again before hiding, so the next refusal can come from the hidden state alone.
    box->SetActive(true);
    box->Hide();
    EXPECT_FALSE(box->KeyboardChar('b'));
    EXPECT_EQ(box->GetText(), "a");
}

// The dialog that decides is the nearest one above the box, through any widgets between them and whatever the
// dialog's class; a dialog that is itself inside a dialog is not its outer one.
TEST_F(EditBoxTest, TheNearestDialogAboveTheBoxMustBeOnTop)
{
    // Plain widgets stand between the levels, so the search has to climb past parents that are no
    // dialogs. Inner is of a derived class, so an exact match on CDialog would miss it.
    LoadControls(Object(
        "Outer", "CDialog", 2, Size(600, 500),
        Object("Panel", "CWidget", 3, Size(500, 400),
               Object("Inner", "CQuestionDialog", 4, Size(400, 300),
                      Object("Frame", "CWidget", 5, Size(300, 200),
                             Object("Box", "CEditBox", 6, Size(200, 30) + Prop("Font Name", "Label")))))));
    auto outer = Find<CDialog>("Outer");
    auto inner = Find<CDialog>("Inner");
    auto panel = Find<CWidget>("Panel");
    auto box = Find<CEditBox>("Box");
    ASSERT_TRUE(outer && inner && panel && box);
    // The cast brings both sides to the same pointer type for the comparison; the object is the
    // same.
    EXPECT_EQ(box->GetParentDialog(), std::static_pointer_cast<CWidget>(inner));
    EXPECT_EQ(inner->GetParentDialog(), std::static_pointer_cast<CWidget>(outer));
    EXPECT_EQ(panel->GetParentDialog(), std::static_pointer_cast<CWidget>(outer));
    EXPECT_EQ(outer->GetParentDialog(), nullptr);

    box->SetActive(true);
    EXPECT_FALSE(box->KeyboardChar('a')) << "no dialog shown";
    hierarchy->ShowDialog(outer, 0.0f);
    EXPECT_FALSE(box->KeyboardChar('a')) << "the outer dialog on top is not the box's";
    hierarchy->ShowDialog(inner, 0.0f);
    EXPECT_TRUE(box->KeyboardChar('a'));
    // Outer is on top again, but the box belongs to Inner, so typing stops.
    hierarchy->HideDialog(inner, false, 0.0f);
    EXPECT_FALSE(box->KeyboardChar('b'));
    EXPECT_EQ(box->GetText(), "a");
}

// ---- Limits ----------------------------------------------------------------------------------------------

TEST_F(EditBoxTest, CharacterModeCountsTheWholeNumberOfMaxWidthPlusAHalf)
{
    // The limit is Max Width plus a half, cut to a whole number: 5.6 gives 6.1 and so 6, 0.4 gives
    // 0.9 and so 0. A negative width also keeps nothing and does not mean unlimited.
    const struct
    {
        const char* maxWidth;
        size_t typed;
        size_t kept;
    } cases[] = {{"5.6", 10, 6}, {"16", 17, 16}, {"16", 16, 16}, {"0.4", 3, 0}, {"-3", 3, 0}};
    for (const auto& row : cases)
    {
        auto box = LoadBox(Prop("Max Width", row.maxWidth));
        ASSERT_NE(box, nullptr);
        Type(*box, std::string(row.typed, 'q'));
        EXPECT_EQ(box->GetText().size(), row.kept) << row.maxWidth;
        // Refused characters must not move the caret, so it stands right after the last one kept.
        EXPECT_EQ(box->GetCaret(), static_cast<int32_t>(row.kept)) << row.maxWidth;
    }
}

TEST_F(EditBoxTest, SetTextCutsToMaximumLengthAndMaxWidthAndPullsTheCaretBack)
{
    auto box = LoadBox(Prop("Max Width", "5.6"));
    ASSERT_NE(box, nullptr);
    // Ten characters are cut to the six that 5.6 allows, and the caret goes to the end of the cut
    // text, not to 10.
    box->SetTextAndCaretToEnd("abcdefghij");
    EXPECT_EQ(box->GetText(), "abcdef");
    EXPECT_EQ(box->GetCaret(), 6);
    // Lowering the limit cuts the present text at once, and the caret comes back from 6 to 2 so
    // that it never points past the end.
    box->SetMaxWidth(2.0f);
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetCaret(), 2);
    // Negative lengths are stored as 0.
    box->SetMaxLength(-4);
    EXPECT_EQ(box->GetMaxLength(), 0);
    // Wide enough to be out of the way, so that the maximum length is the limit under test.
    box->SetMaxWidth(100.0f);
    box->SetMaxLength(3);
    // Four two-byte characters. Three of them are kept, which is six bytes; counting bytes would
    // have left one whole character and a broken half.
    box->SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(box->GetText(), "\xC3\xA9\xC3\xA9\xC3\xA9")
        << "the maximum length counts characters, not bytes";
    // Typing stops at the maximum length as well.
    box->Clear();
    Type(*box, "abcde");
    EXPECT_EQ(box->GetText(), "abc");
}

TEST_F(EditBoxTest, PixelModeRefusesACharacterThatMakesTheTextTooWide)
{
    // The label font advances 10 pixels a character.
    auto box = LoadBox(Prop("Pixel Width", "1") + Prop("Max Width", "35"));
    ASSERT_NE(box, nullptr);
    // Three characters take 30 of the 35 pixels. A fourth would need 40, so d is refused, and e
    // and f after it for the same reason.
    Type(*box, "abcdef");
    EXPECT_EQ(box->GetText(), "abc");
    EXPECT_EQ(box->GetCaret(), 3);
    EXPECT_EQ(box->GetTextDrawable()->GetText(), "abc");
    // The maximum length also holds in pixel mode.
    box->Clear();
    // Two characters are 20 pixels wide, well inside the 35, so it is the length that stops the z.
    box->SetMaxLength(2);
    Type(*box, "xyz");
    EXPECT_EQ(box->GetText(), "xy");
    // A text set by code that is too wide is drawn cut; the text keeps every character.
    box->SetMaxLength(0);
    // Unlike typing, setting the text in pixel mode does not shorten it. Just the drawable is cut,
    // to the 30 pixels that fit.
    box->SetText("abcdefgh");
    EXPECT_EQ(box->GetText(), "abcdefgh");
    EXPECT_EQ(box->GetTextDrawable()->GetText(), "abc");
}

// ---- Keys ------------------------------------------------------------------------------------------------

TEST_F(EditBoxTest, CaretKeysMoveAndEraseAroundTheCaret)
{
    auto box = LoadBox();
    ASSERT_NE(box, nullptr);
    Type(*box, "abcd");
    // From the end at 4 the caret goes to 2, between b and c.
    box->KeyboardKeyDown(CEditBox::kKeyLeft);
    box->KeyboardKeyDown(CEditBox::kKeyLeft);
    EXPECT_EQ(box->GetCaret(), 2);
    // Erases b, the character before the caret, and takes the caret to 1. Delete then erases c,
    // the one after it, and leaves the caret where it is, so the X lands between a and d.
    box->KeyboardKeyDown(CEditBox::kKeyBackspace);
    EXPECT_EQ(box->GetText(), "acd");
    box->KeyboardKeyDown(CEditBox::kKeyDelete);
    EXPECT_EQ(box->GetText(), "ad");
    Type(*box, "X");
    EXPECT_EQ(box->GetText(), "aXd");
    box->KeyboardKeyDown(CEditBox::kKeyHomeCode);
    EXPECT_EQ(box->GetCaret(), 0);
    // At the start there is nothing before the caret, so Backspace and Left change neither the
    // text nor the position.
    box->KeyboardKeyDown(CEditBox::kKeyBackspace);
    box->KeyboardKeyDown(CEditBox::kKeyLeft);
    EXPECT_EQ(box->GetText(), "aXd");
    EXPECT_EQ(box->GetCaret(), 0);
    box->KeyboardKeyDown(CEditBox::kKeyEndCode);
    // The same at the other end: nothing follows the caret, so Delete and Right do nothing.
    box->KeyboardKeyDown(CEditBox::kKeyDelete);
    box->KeyboardKeyDown(CEditBox::kKeyRight);
    EXPECT_EQ(box->GetText(), "aXd");
    EXPECT_EQ(box->GetCaret(), 3);
    // Every key counts as taken while the box is ready.
    EXPECT_TRUE(box->KeyboardKeyDown(kKeyPageUp));
}

TEST_F(EditBoxTest, SuggestedTextIsReplacedByTheFirstCharacterOrErasedWhole)
{
    auto box = LoadBox();
    ASSERT_NE(box, nullptr);
    box->SetTextAndCaretToEnd("Player");
    // Marks the text as a suggestion. The flag is used up by the first input, which is why it is
    // set again before each of the parts below.
    box->SetReplaceOnInput(true);
    Type(*box, "Z");
    EXPECT_EQ(box->GetText(), "Z");
    EXPECT_FALSE(box->IsReplaceOnInput());
    // The flag is gone, so this character is added to the Z instead of replacing it.
    Type(*box, "o");
    EXPECT_EQ(box->GetText(), "Zo");

    box->SetTextAndCaretToEnd("Player");
    box->SetReplaceOnInput(true);
    // One Backspace removes all six characters, where ordinary text would lose just the last.
    box->KeyboardKeyDown(CEditBox::kKeyBackspace);
    EXPECT_EQ(box->GetText(), "");

    // A caret key keeps the suggestion and makes it ordinary text.
    box->SetTextAndCaretToEnd("Player");
    box->SetReplaceOnInput(true);
    // Moves the caret from 6 to 5 and drops the flag, so the s goes between e and r instead of
    // replacing the whole word.
    box->KeyboardKeyDown(CEditBox::kKeyLeft);
    Type(*box, "s");
    EXPECT_EQ(box->GetText(), "Playesr");
}

TEST_F(EditBoxTest, EnterFiresTriggerThenListEscapeOnlyTheListAndModifiersSilenceEnter)
{
    // Before the box is loaded, since Enter depends on the modifiers this service reports as held.
    UseInput();
    auto box = LoadBox();
    ASSERT_NE(box, nullptr);
    auto triggers = hierarchy->CreateObject<CEditTriggerJournal>("Triggers", nullptr);
    // Two separate routes for one event: the trigger connected here and the listener added by
    // Hear. The journal shows that the trigger fires first.
    ASSERT_TRUE(box->ConnectTriggerTo("OnAccept", triggers.get(), "OnAccept"));
    Hear(box, "OnAccept");
    Hear(box, "OnCancel");
    EXPECT_TRUE(box->KeyboardKeyDown(CEditBox::kKeyEnter));
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"event OnAccept", "action OnAccept_heard"}));
    ControlsJournal().clear();
    box->KeyboardKeyDown(CEditBox::kKeyEscape);
    // Escape has a single line, from the listener on OnCancel.
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnCancel_heard"}));
    for (const int32_t modifier : {kKeyAltCode, kKeyControlCode, kKeyShiftCode})
    {
        ControlsJournal().clear();
        HoldKey(modifier, true);
        // The key still counts as taken while a modifier is held, but neither the trigger nor the
        // listener hears it.
        EXPECT_TRUE(box->KeyboardKeyDown(CEditBox::kKeyEnter));
        EXPECT_TRUE(ControlsJournal().empty()) << modifier;
        // Released again, so the next round tests its own modifier and not two together.
        HoldKey(modifier, false);
    }
}

// ---- Caret -----------------------------------------------------------------------------------------------

TEST_F(EditBoxTest, ActiveCaretBlinksHalfASecondOnHalfOffAndAnInactiveOneNeverShows)
{
    auto box = LoadBox({}, false);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetCaretDrawable(), nullptr);
    // 90 frames of 1/60 second are 1.5 seconds, more than a full blink of one second, so a caret
    // that was merely in its off half would be caught.
    for (int i = 0; i < 90; ++i)
    {
        Frame(1.0f / 60.0f);
        ASSERT_FALSE(box->GetCaretDrawable()->IsVisible());
    }
    box->SetTextAndCaretToEnd("ab");
    // Activating shows the caret immediately, and the half-second phases are counted from here.
    box->SetActive(true);
    EXPECT_EQ(box->GetCaret(), 2);
    EXPECT_TRUE(box->GetCaretDrawable()->IsVisible());
    // The time adds up to 0.3, then 0.6 and then 1.1 seconds. The phase changes at 0.5 and at 1.0,
    // so the caret is on, off and on again.
    Frame(0.3f);
    EXPECT_TRUE(box->GetCaretDrawable()->IsVisible());
    Frame(0.3f);
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
    Frame(0.5f);
    EXPECT_TRUE(box->GetCaretDrawable()->IsVisible());
    // The caret is in its on phase at this point, so it is the deactivation that hides it.
    box->SetActive(false);
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
    // A hidden box shows neither text nor caret.
    box->SetActive(true);
    box->Hide();
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
    EXPECT_FALSE(box->GetTextDrawable()->IsVisible());
}

TEST_F(EditBoxTest, CaretIsDrawnAfterTheCharactersBeforeItAndTextFollowsTheAlignment)
{
    // Aligned to the right, so the start of the text depends on its width: 200 - 4 * 10 = 160.
    auto box = LoadBox(Prop("Horizontal Align", "1"));
    ASSERT_NE(box, nullptr);
    Type(*box, "abcd");
    // Right aligned in 200: the text starts at 160; the caret (10 wide) is centred on the text's end.
    EXPECT_FLOAT_EQ(box->GetTextDrawable()->GetTransform().m[12], 160.0f);
    // Element 12 of the matrix is the horizontal position. The four characters before the caret
    // add 40, and half the caret's width is taken off: 195.
    EXPECT_FLOAT_EQ(box->GetCaretDrawable()->GetTransform().m[12], 160.0f + 40.0f - 5.0f);
    // One step left puts three characters before the caret, so it moves by one advance to 185
    // while the text stays in place.
    box->KeyboardKeyDown(CEditBox::kKeyLeft);
    EXPECT_FLOAT_EQ(box->GetCaretDrawable()->GetTransform().m[12], 160.0f + 30.0f - 5.0f);
    EXPECT_EQ(box->GetCaretDrawable()->GetText(), "|");
}

TEST_F(EditBoxTest, EditorHierarchyBlinksEveryTenFrames)
{
    // The last argument loads the hierarchy as an editor one, where blinking counts frames instead
    // of seconds.
    LoadControls(
        Object("Box", "CEditBox", 3, Size(200, 30) + Prop("Font Name", "Label") + Prop("Active", "1")), true);
    auto box = Find<CEditBox>("Box");
    ASSERT_NE(box, nullptr);
    // Remembers the phase instead of assuming one, so the test depends on the changes alone.
    const bool start = box->IsCaretOn();
    // Whatever the frame time, ten frames make a phase.
    for (int i = 0; i < 9; ++i)
        Frame(5.0f);
    EXPECT_EQ(box->IsCaretOn(), start);
    Frame(5.0f);
    EXPECT_NE(box->IsCaretOn(), start);
    // The opposite extreme: ten frames of a millisecond are far below half a second, and the tenth
    // changes the phase back all the same.
    for (int i = 0; i < 9; ++i)
        Frame(0.001f);
    EXPECT_NE(box->IsCaretOn(), start);
    Frame(0.001f);
    EXPECT_EQ(box->IsCaretOn(), start);
}

TEST_F(EditBoxTest, ClearIsAReflectedFunction)
{
    auto box = LoadBox();
    ASSERT_NE(box, nullptr);
    Type(*box, "abc");
    // Looks the function up by name in the type information, the way data or scripts would reach
    // it, rather than calling the method directly.
    std::shared_ptr<CFunctionDef> clear = box->GetTypeInfo()->FindFunction("Clear");
    ASSERT_NE(clear, nullptr);
    SEventCallInfo info;
    // Arguments are passed as an array of pointers, here one to the event information, and the
    // object is given separately. The info has to outlive the call.
    void* const args[] = {&info};
    clear->Invoke(1, args, box.get());
    EXPECT_EQ(box->GetText(), "");
    // The caret was at 3 after typing and must not stay there once the text is empty.
    EXPECT_EQ(box->GetCaret(), 0);
}

// ---- On-screen keyboard ----------------------------------------------------------------------------------

TEST_F(EditBoxTest, ShowingTheBoxOrTappingItAsksForAKeyboardOverItsRectangleAndHidingPutsItAway)
{
    // Set before the box is loaded, so the box finds a source that has an on-screen keyboard.
    UseInput(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH | INPUT_DEVICE_ONSCREEN_KEYBOARD);
    auto box = LoadBox();
    ASSERT_NE(box, nullptr);
    const vec2 topLeft = box->LocalToWorld(vec2{0.0f, 0.0f}, true);
    // Loading and showing the box may have asked for the keyboard already, so the counting starts
    // from here.
    m_Source->m_KeyboardRequests.clear();

    box->SetVisible(false);
    EXPECT_EQ(m_Source->m_KeyboardHides, 1);
    EXPECT_TRUE(m_Source->m_KeyboardRequests.empty());
    EXPECT_FALSE(m_Input->IsKeyboardShown());

    box->SetVisible(true);
    ASSERT_EQ(m_Source->m_KeyboardRequests.size(), 1u);
    // A reference into the request list. It is used before the tap below adds another entry, which
    // may move the elements and leave it dangling.
    const SKeyboardRequest& shown = m_Source->m_KeyboardRequests.back();
    EXPECT_EQ(shown.kind, 0);
    // The area is in world coordinates: it starts where the box's own (0,0) lands and has the
    // box's size, 200 by 30.
    EXPECT_FLOAT_EQ(shown.area.left, topLeft.x);
    EXPECT_FLOAT_EQ(shown.area.top, topLeft.y);
    EXPECT_FLOAT_EQ(shown.area.right - shown.area.left, 200.0f);
    EXPECT_FLOAT_EQ(shown.area.bottom - shown.area.top, 30.0f);
    EXPECT_TRUE(m_Input->IsKeyboardShown());

    // A mouse click has a physical keyboard beside it; a tap asks again (the player may have put it away).
    box->FireClickEvents(CLICK_LEFT, topLeft);
    // Still the one request from showing the box; the left click added none.
    EXPECT_EQ(m_Source->m_KeyboardRequests.size(), 1u);
    box->FireClickEvents(CLICK_TOUCH, topLeft);
    EXPECT_EQ(m_Source->m_KeyboardRequests.size(), 2u);
}

TEST_F(EditBoxTest, WithoutAnOnScreenKeyboardNothingIsShownAndATapAsksForNone)
{
    // Touch is present and just the keyboard is missing, so the lack of requests cannot be put
    // down to a tap that the devices do not allow.
    UseInput(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
    auto box = LoadBox();
    ASSERT_NE(box, nullptr);
    // Hides and shows the box, the same change that asks for a keyboard in the test above.
    box->SetVisible(false);
    box->SetVisible(true);
    box->FireClickEvents(CLICK_TOUCH, box->LocalToWorld(vec2{1.0f, 1.0f}, true));
    EXPECT_TRUE(m_Source->m_KeyboardRequests.empty());
    EXPECT_FALSE(m_Input->IsKeyboardShown());
}
} // namespace Tovra::Test

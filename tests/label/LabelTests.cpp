// The label base and its plain kinds: how a caption becomes lines, where each line goes, when the label
// rebuilds, the typing effect, the content check and the class records.
#include <functional>
#include <string>
#include <vector>

#include "core/Source/Objects/COverlays.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CText.h"
#include "core/Source/Widgets/TextLayout.h"
#include "newrenderer/Source/Interfaces/2D/CGfxText2D.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "tests/label/LabelTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The variable exists for the call in its initializer, which runs during static initialization and
// so registers the environment ahead of the tests.
const auto* const g_Environment = AddSceneEnvironment();

class LabelTest : public CLabelFixture
{
protected:
    // One label named "L" of that class and properties.
    std::shared_ptr<CBaseLabel> LoadLabel(const std::string& properties,
                                          const std::string& className = "CLabel")
    {
        // The font comes first and the caller's properties follow in the same schema. Looking the
        // object up as CBaseLabel lets one helper serve each label class.
        Load(Object("L", className, 2, Prop("Font Name", "Label") + properties));
        std::shared_ptr<CBaseLabel> label = Find<CBaseLabel>("L");
        EXPECT_NE(label, nullptr);
        return label;
    }

    // Asking the label for its line count brings a dirty text up to date, so tests can call this
    // straight after an edit without running a frame.
    static std::vector<std::string> Lines(CBaseLabel& label)
    {
        std::vector<std::string> lines;
        for (uint32_t line = 0; line < label.GetLineCount(); ++line)
            lines.push_back(label.GetLineText(line));
        return lines;
    }

    // Where the line's drawable really stands, read from the translation part of its matrix. The
    // line index is not checked, so callers assert the line count first.
    static vec2 LinePlace(CBaseLabel& label, uint32_t line)
    {
        // Called for its side effect: it carries out any pending layout. Without it the transform
        // could still hold the place from before the last edit.
        label.GetHeight();
        const matrix4& transform = label.GetLineDrawables()[line]->GetTransform();
        return {transform.m[12], transform.m[13]};
    }
};

using TextLines = std::vector<std::string>;

// ---- Breaking into lines -------------------------------------------------------------------------------

TEST_F(LabelTest, CaptionsBreakAtMandatoryBreaksAndWrapAtTheWidth)
{
    // The C++ literal holds a backslash and the letter n, six characters in all, not a line feed.
    // Both spellings have to break the line.
    dictionary->texts["TWO_LINES"] = "ab\\ncd";
    // Widths follow from 10 pixels a character: "abc de" is 60 wide, so it fits 60 and wraps at
    // 59. The multi-byte caption has five characters, 50 pixels, and wraps at 30 into two words of
    // 20 pixels each; measuring by bytes would give other widths.
    const struct
    {
        const char* name;
        std::string caption;
        bool translate;
        float width;
        TextLines expected;
    } cases[] = {
        {"backslash n", "ab\\ncd", false, 500, {"ab", "cd"}},
        {"backslash n in a dictionary text", "TWO_LINES", true, 500, {"ab", "cd"}},
        {"two line feeds keep an empty line", "a\n\nb", false, 500, {"a", "", "b"}},
        {"trailing line feeds leave no empty line", "ab\n\n", false, 500, {"ab"}},
        {"white space only", " \n\t ", false, 500, {}},
        {"ends trimmed", "  ab  cd  ", false, 500, {"ab  cd"}},
        {"a paragraph exactly as wide stays whole", "abc de", false, 60, {"abc de"}},
        {"one pixel narrower wraps", "abc de", false, 59, {"abc", "de"}},
        {"a word wider than the label overflows", "abcdefgh ij", false, 30, {"abcdefgh", "ij"}},
        {"no line starts with the blanks after a tab", "aa \t\tbb", false, 30, {"aa", "bb"}},
        {"multi-byte letters are never split",
         "\xC3\xA9\xC3\xA9 \xE4\xB8\xAD\xE4\xB8\xAD",
         false,
         30,
         {"\xC3\xA9\xC3\xA9", "\xE4\xB8\xAD\xE4\xB8\xAD"}},
    };
    for (const auto& c : cases)
    {
        const std::shared_ptr<CBaseLabel> label = LoadLabel(Size(c.width, 100) + Prop("Vertical Align", "1"));
        ASSERT_NE(label, nullptr);
        // SetTextKey sends the caption through the dictionary, while SetText shows it literally,
        // so the same break is checked on both routes.
        if (c.translate)
            label->SetTextKey(c.caption);
        else
            label->SetText(c.caption);
        EXPECT_EQ(Lines(*label), c.expected) << c.name;
    }
}

TEST_F(LabelTest, AdjustLastLineWrapBalancesTheLastTwoLinesNearSeventyPercent)
{
    // Breaks after the spaces at 2, 5, ..., 20; the rest fits after the first (2) and the greedy line ends at
    // 20, so the balanced break is the one nearest 2 + 0.7 × 18.
    const std::string text = "aa aa aa aa aa aa aa aa";
    std::vector<std::string> lines;
    const std::shared_ptr<IGfxFont> font = renderer->GetFont("Label");
    ASSERT_NE(font, nullptr);
    WrapTextToWidth(text, 200, font, true, lines, "en");
    // The target is 2 + 12.6 = 14.6. The break at 14 is 0.6 away and the one at 17 is 2.4 away, so
    // five words stay on the first line and three move down.
    EXPECT_EQ(lines, (TextLines{"aa aa aa aa aa", "aa aa aa"}));
    // Without balancing the first line takes all that fits: seven words and six spaces are 20
    // characters, exactly 200 pixels. The vector still holds the previous result, which the call
    // has to replace rather than extend.
    WrapTextToWidth(text, 200, font, false, lines, "en");
    EXPECT_EQ(lines, (TextLines{"aa aa aa aa aa aa aa", "aa"}));

    // The balancing property is left out here, so the first expectation also fixes that a label
    // balances by default.
    const std::shared_ptr<CBaseLabel> label = LoadLabel(Size(200, 100) + Prop("Vertical Align", "1") +
                                                        Prop("Caption", text) + Prop("Translate text", "0"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Lines(*label), (TextLines{"aa aa aa aa aa", "aa aa aa"}));
    // Switching the balancing off breaks the text again at once.
    Edit(*label, "Adjust Last Line Wrap", "0");
    EXPECT_EQ(Lines(*label), (TextLines{"aa aa aa aa aa aa aa", "aa"}));
}

TEST_F(LabelTest, SplittingIntoParagraphsKeepsAnEmptyLastParagraph)
{
    std::vector<std::string> paragraphs;
    // The blank piece between the last two line feeds counts as a paragraph, but nothing is added
    // for the end of the text after the final feed. Blanks around each paragraph are trimmed.
    SplitTextIntoParagraphs(" ab \ncd\n\n", paragraphs);
    EXPECT_EQ(paragraphs, (TextLines{"ab", "cd", ""}));
    // The vector still holds three paragraphs from the call above, so an empty text must clear it
    // and not merely add nothing.
    SplitTextIntoParagraphs("", paragraphs);
    EXPECT_TRUE(paragraphs.empty());
}

TEST_F(LabelTest, MalformedUtf8IsBrokenWithinTheText)
{
    const std::shared_ptr<IGfxFont> font = renderer->GetFont("Label");
    ASSERT_NE(font, nullptr);
    // Sequences cut short by the end, stray continuation bytes, bytes never valid in UTF-8.
    const std::string texts[] = {"ab \xE2\x82", "\xF0", "a\xC3", "\xE2\x82 ab cd", "\x80\x80 \xFF\xFE ab",
                                 std::string("a\0b c", 5), "ab cd \xF4\x90",
                                 // U+FFFF, which libunibreak takes for the end of its input, and a surrogate.
                                 "ab \xEF\xBF\xBF cd \xED\xA0\x80 ef"};
    // The text with an embedded null character is built with an explicit length of 5; from the
    // bare literal it would end after "a". No text in the list is empty, which the check of the
    // last class below relies on.
    for (const std::string& text : texts)
    {
        // The copy is exactly as long as the text, so a read past its end trips the address sanitizer.
        const std::vector<char> exact(text.begin(), text.end());
        std::vector<std::string> lines;
        // 25 pixels leave room for two characters of the test font, so even these short texts are
        // pushed through the wrapping and not only through the measuring.
        WrapTextToWidth(std::string_view(exact.data(), exact.size()), 25, font, true, lines, "en");
        size_t bytes = 0;
        for (const std::string& line : lines)
        {
            // Each line must be a run of bytes taken from the text, so a damaged sequence may not
            // be replaced by another character. Together with the byte total below, this also
            // rules out text being handed out more often than it came in.
            EXPECT_NE(text.find(line), std::string::npos) << line;
            bytes += line.size();
        }
        // Less than the full size is fine, because blanks at the breaks are dropped.
        EXPECT_LE(bytes, text.size());
        std::vector<char> classes;
        ComputeLineBreaks(std::string_view(exact.data(), exact.size()), "", classes);
        // There is one class per byte, not per character. The size is asserted before the last
        // class is read, since that read needs a non-empty vector.
        ASSERT_EQ(classes.size(), text.size());
        EXPECT_EQ(classes.back(), LINE_BREAK_MUST);
    }
}

TEST_F(LabelTest, WrappingAgainAllocatesNothingPerLineOrCharacter)
{
    const std::shared_ptr<IGfxFont> font = renderer->GetFont("Label");
    ASSERT_NE(font, nullptr);
    // Built ahead of the counted calls, so that making the language argument cannot add to the
    // count.
    const std::string language = "en";
    std::string text;
    // Each 17th word is 16 letters long, 160 pixels against a width of 100, and ends its
    // paragraph. The text therefore covers ordinary wrapping, overflowing words and mandatory
    // breaks at once.
    for (int word = 0; word < 200; ++word)
        text += word % 17 == 16 ? "abcdefghijklmnop\n" : "abc de ";
    std::vector<std::string> lines;
    WrapTextToWidth(text, 100, font, true, lines, language);
    // Makes sure the text really yields many lines; with only a few, an allocation per line would
    // hardly be put to the test.
    ASSERT_GT(lines.size(), 50u);
    // The breaker's scratch and the lines' buffers are kept: laying the same text out again, as a label does
    // when it is resized back or its font reloads, takes no memory.
    std::vector<std::string> paragraphs;
    // A first run of the splitter too, so that the vector and its strings have grown to their size
    // before the counting starts.
    SplitTextIntoParagraphs(text, paragraphs);
    // Has to be made after both warm-up calls, because it counts from here on.
    const CAllocationCount count;
    for (int again = 0; again < 3; ++again)
    {
        WrapTextToWidth(text, 100, font, true, lines, language);
        SplitTextIntoParagraphs(text, paragraphs);
    }
    EXPECT_EQ(count.Made(), 0);
}

TEST_F(LabelTest, ClampTextKeepsTheLinesThatFitOnlyWithAVerticalAlign)
{
    // 2.5 line pitches high.
    for (const auto& [align, expected] : {std::pair{"1", 2u}, std::pair{"0", 3u}})
    {
        // With align 1 the third line would start at 40 and run past the height of 50, so two
        // lines remain. With align 0 the height follows the text, and all three stay despite the
        // clamp.
        const std::shared_ptr<CBaseLabel> label =
            LoadLabel(Size(30, 50) + Prop("Vertical Align", align) + Prop("Clamp text", "1") +
                      Prop("Caption", "ab\\ncd\\nef") + Prop("Translate text", "0"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLineCount(), expected) << "Vertical Align " << align;
    }
}

// ---- Placing the lines ---------------------------------------------------------------------------------

TEST_F(LabelTest, ALabelWithoutVerticalAlignTakesTheHeightOfItsText)
{
    // The stored height of 300 is there to be ignored: with align 0 the label computes its own.
    const std::shared_ptr<CBaseLabel> label =
        LoadLabel(Size(100, 300) + Prop("Vertical Align", "0") + Prop("Caption", "ab\\ncd\\nef") +
                  Prop("Translate text", "0"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLineCount(), 3u);
    const float ascent = label->GetAscent();
    const float descent = label->GetDescent();
    EXPECT_FLOAT_EQ(ascent, 15.0f);
    EXPECT_LT(descent, 0.0f);
    // Three lines are two pitches apart from first to last, plus the ascent above and the descent
    // below. The descent is negative, so subtracting it adds to the height.
    EXPECT_FLOAT_EQ(label->GetHeight(), 2 * 20 + ascent - descent);
    EXPECT_EQ(LinePlace(*label, 2).y, 40.0f);
    // Sizing itself does not dirty the text again; a height set from outside does.
    EXPECT_FALSE(label->IsTextDirty());
    // The height from outside does not last: it only marks the text dirty, and the next GetHeight
    // rebuilds the lines and puts the computed height back.
    label->SetHeight(10.0f);
    EXPECT_TRUE(label->IsTextDirty());
    EXPECT_FLOAT_EQ(label->GetHeight(), 2 * 20 + ascent - descent);
}

TEST_F(LabelTest, LinesArePlacedByTheVerticalAlign)
{
    // Worked tops for a 20-pixel line: align 3 starts two lines at 100 − 40 = 60. Align 4 steps by
    // (height − 20) / (lines − 1), so three lines in 100 step by 40, and in 10 by −5. A single
    // line would make that divisor zero, hence its own case. Align 7, outside the values above,
    // gives both lines the top 0.
    const struct
    {
        const char* align;
        float height;
        const char* caption;
        std::vector<float> tops;
    } cases[] = {
        {"1", 100, "ab\\ncd", {0, 20}},
        // (100 − 20 − 20) / 2 = 30.
        {"2", 100, "ab\\ncd", {30, 50}},
        {"3", 100, "ab\\ncd", {60, 80}},
        {"4", 100, "ab\\ncd\\nef", {0, 40, 80}},
        // One line spread over the height stays at the top.
        {"4", 100, "ab", {0}},
        // A label shorter than one line spreads its lines upwards, not four billion pixels down.
        {"4", 10, "ab\\ncd\\nef", {0, -5, -10}},
        {"7", 100, "ab\\ncd", {0, 0}},
    };
    for (const auto& c : cases)
    {
        const std::shared_ptr<CBaseLabel> label =
            LoadLabel(Size(100, c.height) + Prop("Vertical Align", c.align) + Prop("Caption", c.caption) +
                      Prop("Translate text", "0"));
        ASSERT_NE(label, nullptr);
        // Must stop the test on a mismatch, because the loop below indexes the line drawables by
        // the expected count.
        ASSERT_EQ(label->GetLineCount(), c.tops.size()) << c.align;
        for (uint32_t line = 0; line < c.tops.size(); ++line)
        {
            EXPECT_EQ(LinePlace(*label, line).y, c.tops[line]) << "align " << c.align << " line " << line;
            // The label's own integer answer has to agree with the place its drawable was given.
            EXPECT_EQ(label->GetLineTop(line), static_cast<int32_t>(c.tops[line]));
        }
        // An index past the last line is answered with 0 and not treated as an error.
        EXPECT_EQ(label->GetLineTop(99), 0);
    }
}

TEST_F(LabelTest, LinesArePlacedAcrossByTheHorizontalAlign)
{
    // The caption "ab" is 20 pixels wide. Align 1 puts it at width − 20, which is 80 in 100 and
    // −10 in 10; align 2 halves that, giving 40 and −5.
    const struct
    {
        const char* align;
        float width;
        float x;
    } cases[] = {
        {"0", 100, 0},
        {"1", 100, 80},
        {"2", 100, 40},
        // One pixel wider than the line: the half pixel is dropped.
        {"2", 21, 0},
        // A line wider than the label starts left of it.
        {"2", 10, -5},
        {"1", 10, -10},
    };
    for (const auto& c : cases)
    {
        // "ab cd" would wrap in a narrow label: one word keeps one line.
        const std::shared_ptr<CBaseLabel> label =
            LoadLabel(Size(c.width, 100) + Prop("Vertical Align", "1") + Prop("Horizontal Align", c.align) +
                      Prop("Caption", "ab") + Prop("Translate text", "0"));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->GetLineCount(), 1u);
        EXPECT_EQ(LinePlace(*label, 0).x, c.x) << "align " << c.align << " width " << c.width;
    }
}

TEST_F(LabelTest, AlignmentEditsReachTheLineDrawables)
{
    const std::shared_ptr<CBaseLabel> label = LoadLabel(Size(100, 100) + Prop("Vertical Align", "1") +
                                                        Prop("Caption", "ab") + Prop("Translate text", "0"));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->GetLineCount(), 1u);
    // Held from before the edits, so the checks below show that this very drawable is updated and
    // not swapped for a new one.
    const std::shared_ptr<IGfxText2D> line = label->GetLineDrawables()[0];
    EXPECT_TRUE(line->GetPixelSnap());
    label->SetHorizontalAlign(1);
    label->SetVerticalAlign(3);
    // The label and its drawables number the alignments differently: horizontal 1 on the label
    // becomes 2 on the line, and vertical 3 becomes 2 as well.
    EXPECT_EQ(line->GetHorizontalAlign(), 2);
    EXPECT_EQ(line->GetVerticalAlign(), 2);
    // Alignment moves lines without changing where they break, so only the layout is left to redo
    // and the text is not wrapped again.
    EXPECT_TRUE(label->IsLayoutDirty());
    EXPECT_FALSE(label->IsTextDirty());
    // Reading the place runs the pending layout. The line is 20 by 20 in a label of 100 by 100, so
    // it ends at 100 − 20 = 80 both ways.
    EXPECT_EQ(LinePlace(*label, 0), (vec2{80.0f, 80.0f}));
    Edit(*label, "Disable text alignment", "1");
    EXPECT_FALSE(line->GetPixelSnap());
}

TEST_F(LabelTest, FittingTheWidthRoundsTheWidestParagraphUp)
{
    // The label starts 5 pixels wide, narrower than one letter, so the fitted width can only come
    // from the text.
    Load(Object("L", "CLabel", 2,
                Prop("Font Name", "Scaled") + Size(5, 100) + Prop("Caption", "aa\\na") +
                    Prop("Translate text", "0")));
    const std::shared_ptr<CBaseLabel> label = Find<CBaseLabel>("L");
    ASSERT_NE(label, nullptr);
    // "aa" measures 20 × 1.03 = 20.6 pixels.
    label->FitWidthToText();
    // The second paragraph measures 10.3, so the first decides. Rounding 20.6 down to 20 would
    // leave the label narrower than its own word.
    EXPECT_FLOAT_EQ(label->GetWidth(), 21.0f);
    EXPECT_EQ(Lines(*label), (TextLines{"aa", "a"}));
}

TEST_F(LabelTest, WithoutItsFontALabelShowsNothingAndKeepsTrying)
{
    const std::shared_ptr<CBaseLabel> label = LoadLabel(Prop("Caption", "ab") + Prop("Translate text", "0"));
    ASSERT_NE(label, nullptr);
    label->SetFontName("Missing");
    // The lines stay as they were until the font is there.
    EXPECT_EQ(label->GetLineCount(), 1u);
    // Staying dirty is what makes the label try again later; clearing the flag here would leave
    // the old lines for good.
    EXPECT_TRUE(label->IsTextDirty());
    EXPECT_FLOAT_EQ(label->GetLineHeight(), 0.0f);
    label->SetFontName("Label");
    EXPECT_EQ(label->GetLineCount(), 1u);
    EXPECT_FLOAT_EQ(label->GetLineHeight(), 20.0f);
}

TEST_F(LabelTest, AMissingFontIsLookedUpAgainOnlyOnceTheFontsChange)
{
    const std::shared_ptr<CBaseLabel> label =
        LoadLabel(Prop("Caption", "ab cd") + Prop("Translate text", "0") + Size(30, 0));
    ASSERT_NE(label, nullptr);
    label->SetFontName("Late");
    // The first attempt is allowed to look the font up, so it happens before the count is taken.
    label->Update(0.02f);
    const int lookups = renderer->fontLookups;
    for (int frame = 0; frame < 10; ++frame)
    {
        label->Update(0.02f);
        // Queries also try to rebuild a dirty text, so both routes are held to the same limit.
        label->GetHeight();
    }
    EXPECT_EQ(renderer->fontLookups, lookups) << "no look-up per frame while the fonts stay as they were";
    EXPECT_TRUE(label->IsTextDirty());

    // The font arrives, as a font script read or a font added by hand announces it.
    renderer->fonts["late"] = renderer->fonts["label"];
    // Adding the font to the map tells the label nothing; the raised generation is the signal that
    // a failed look-up is worth repeating.
    CGfxFontManager::RaiseRegistryGeneration();
    label->Update(0.02f);
    EXPECT_FALSE(label->IsTextDirty());
    // "ab cd" is 50 pixels in a width of 30, so the two lines prove that the text was really laid
    // out with the new font.
    EXPECT_EQ(Lines(*label), (TextLines{"ab", "cd"}));
    EXPECT_FLOAT_EQ(label->GetLineHeight(), 20.0f);

    // Another missing name is looked up, though the fonts did not change.
    const int before = renderer->fontLookups;
    // The remembered failure belongs to one name. Without that, a label switched to another font
    // would wait for a change of the fonts that may not come.
    label->SetFontName("Other");
    label->Update(0.02f);
    EXPECT_GT(renderer->fontLookups, before);
    EXPECT_TRUE(label->IsTextDirty());
}

// A text overlay takes its size from its text every frame, and the text asked for its missing font each
// time: it asks once until the fonts change, and takes the font, to measure and to draw, once it arrives.
TEST_F(LabelTest, ATextOverlayAsksForItsMissingFontOncePerChangeOfTheFonts)
{
    Load(Object("Notice", "CTextOverlay", 2, Prop("Font Name", "Late") + Prop("Caption", "abc")));
    const std::shared_ptr<CTextOverlay> overlay = Find<CTextOverlay>("Notice");
    ASSERT_NE(overlay, nullptr);
    // Takes the one permitted look-up before the count is read.
    overlay->Update(0.02f);
    const int lookups = renderer->fontLookups;
    for (int frame = 0; frame < 10; ++frame)
        overlay->Update(0.02f);
    EXPECT_EQ(renderer->fontLookups, lookups) << "no look-up per frame while the fonts stay as they were";
    // Without a font there is nothing to measure, so the width is zero until the font arrives.
    EXPECT_EQ(overlay->GetWidth(), 0.0f);

    renderer->fonts["late"] = renderer->fonts["label"];
    CGfxFontManager::RaiseRegistryGeneration();
    overlay->Update(0.02f);
    // Three characters at 10 pixels each. The height is compared with the font's own, since "late"
    // is a copy of the "label" definition.
    EXPECT_FLOAT_EQ(overlay->GetWidth(), 30.0f);
    EXPECT_FLOAT_EQ(overlay->GetHeight(), static_cast<float>(renderer->GetFont("Label")->GetHeight()));
    // Shown before its font came, the text now has the font to draw its three glyphs with.
    auto* text = dynamic_cast<CGfxText2D*>(overlay->GetDrawable().get());
    ASSERT_NE(text, nullptr);
    text->PreRender(nullptr);
    // Four vertices for each of the three glyphs.
    EXPECT_EQ(text->GetWrittenVertexCount(), 12u);
}

// ---- Caption, content check and the class records ------------------------------------------------------

TEST_F(LabelTest, ClearShowsAnEmptyKey)
{
    const std::shared_ptr<CBaseLabel> label = LoadLabel(Prop("Caption", "ab") + Prop("Translate text", "0"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLineCount(), 1u);
    EXPECT_FALSE(label->IsTranslated());
    // Clear must also be found by its name in the class record, not only as a C++ method.
    ASSERT_NE(label->FindFunction("Clear", nullptr), nullptr);
    label->Clear();
    // The label was loaded untranslated, so this shows that Clear changes the mode along with the
    // caption.
    EXPECT_TRUE(label->IsTranslated());
    EXPECT_EQ(label->GetText(), "");
    EXPECT_EQ(label->GetLineCount(), 0u);
}

// Keeps the messages and paths in the order they were reported and checks on the spot that each
// report has no flags and names an object.
class CCollectingReporter : public IContentErrorReporter
{
public:
    void Report(const std::string& message, const std::string& path, uint32_t flags,
                CRttiClass* object) override
    {
        messages.push_back(message);
        paths.push_back(path);
        EXPECT_EQ(flags, 0u);
        EXPECT_NE(object, nullptr);
    }
    std::vector<std::string> messages;
    std::vector<std::string> paths;
};

TEST_F(LabelTest, TheContentCheckReportsDeprecatedSpacingAndAlignment)
{
    // The third case breaks both rules and fixes the order of the reports: spacing first, then
    // alignment.
    const struct
    {
        std::string properties;
        TextLines messages;
    } cases[] = {
        {Prop("Vertical Align", "1"), {}},
        {Prop("Vertical Align", "1") + Prop("Line Spacing", "2"),
         {"Deprecated \"Line Spacing\" param used in label"}},
        {Prop("Vertical Align", "0") + Prop("Line Spacing", "2"),
         {"Deprecated \"Line Spacing\" param used in label",
          "Deprecated Vertical Align value \"None\" in label"}},
    };
    for (const auto& c : cases)
    {
        const std::shared_ptr<CBaseLabel> label = LoadLabel(c.properties);
        ASSERT_NE(label, nullptr);
        CCollectingReporter reporter;
        // The return value says whether the label passed: true exactly when nothing was reported.
        // The reporter is new for each case, so messages do not pile up.
        EXPECT_EQ(label->CheckContent(reporter), c.messages.empty());
        EXPECT_EQ(reporter.messages, c.messages);
        for (const std::string& path : reporter.paths)
            EXPECT_EQ(path, label->GetPath());
    }
}

TEST_F(LabelTest, DeprecatedStoredFieldsAreWarnedAboutAndSkipped)
{
    // Has to exist before the label is loaded, because the warnings are written while the stored
    // properties are read.
    CCapturedLog log;
    const std::shared_ptr<CBaseLabel> label =
        LoadLabel(Prop("Background", "x.png") + Prop("Adjust Width", "1"));
    ASSERT_NE(label, nullptr);
    // The open start and end of the pattern leave room for whatever the log puts in front and for
    // the object's description behind.
    EXPECT_TRUE(
        log.Matches(".*Background in Label is deprecated! Use LabelWithBackground instead! Object .*"));
    EXPECT_TRUE(log.Matches(".*Adjust Width in Label is deprecated! Object .*"));
}

TEST_F(LabelTest, EachLabelKindIsCreatedByNameOnItsBase)
{
    // CText sits on CLabel while the other plain kinds sit directly on CBaseLabel. The class flags
    // set CBaseLabel apart: 4 there, 0 on the rest.
    const struct
    {
        const char* name;
        const char* base;
    } kinds[] = {{"CBaseLabel", "CWidget"},       {"CLabel", "CBaseLabel"},
                 {"CContextLabel", "CBaseLabel"}, {"CDebugLabel", "CBaseLabel"},
                 {"CDynamicLabel", "CBaseLabel"}, {"CText", "CLabel"}};
    for (const auto& kind : kinds)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        // Asserted before use, since the following lines go through the record and its base.
        ASSERT_NE(type, nullptr) << kind.name;
        ASSERT_NE(type->GetBaseClass(), nullptr) << kind.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base) << kind.name;
        EXPECT_EQ(type->GetClassFlags(), std::string(kind.name) == "CBaseLabel" ? 4u : 0u) << kind.name;
    }
}

TEST_F(LabelTest, ADynamicLabelShowsAPlaceholderOnlyInTheEditor)
{
    for (const bool editor : {true, false})
    {
        // The editor case is made by loading the hierarchy as data only, the second argument of
        // Load. Outside it the caption stays empty.
        Load(Object("L", "CDynamicLabel", 2, Prop("Font Name", "Label")), editor);
        const std::shared_ptr<CBaseLabel> label = Find<CBaseLabel>("L");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), editor ? "dynamic" : "") << editor;
    }
}

// ---- Paragraphs ------------------------------------------------------------------------------------------

TEST_F(LabelTest, ATextSpacesItsParagraphsApart)
{
    // Both labels get the same properties, so any difference in placement comes from the paragraph
    // spacing alone.
    const std::string common = Size(100, 200) + Prop("Vertical Align", "1") + Prop("Font Name", "Label") +
                               Prop("Caption", "ab cd ef\\ngh") + Prop("Translate text", "0");
    Load(Object("Plain", "CLabel", 2, common) +
         Object("Text", "CText", 3, common + Prop("Paragraph Spacing", "10")));
    const std::shared_ptr<CBaseLabel> plain = Find<CBaseLabel>("Plain");
    const std::shared_ptr<CText> text = Find<CText>("Text");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(Lines(*text), Lines(*plain));
    ASSERT_EQ(text->GetLineCount(), 2u);
    // "ab cd ef" is 80 pixels and stays on one line in 100, so the two lines belong to two
    // paragraphs, numbered from 0.
    EXPECT_EQ(text->GetLineParagraphs(), (std::vector<int32_t>{0, 1}));
    // The spacing goes between paragraphs: the second line moves from 20 to 30, and the first
    // stays at the top.
    EXPECT_EQ(LinePlace(*text, 1).y, LinePlace(*plain, 1).y + 10.0f);
    EXPECT_EQ(LinePlace(*text, 0).y, 0.0f);
}

TEST_F(LabelTest, ATextPlacesItsParagraphsByTheVerticalAlign)
{
    // Two paragraphs of one and two lines, 20 pixels a line, 10 between the paragraphs, 100 high.
    const struct
    {
        const char* align;
        float height;
        std::vector<int32_t> tops;
    } cases[] = {
        {"1", 100, {0, 30, 50}},
        // (80 − 40 − 10) / 2 = 15 below the top-aligned places.
        {"2", 100, {15, 45, 65}},
        {"3", 100, {30, 60, 80}},
        {"4", 100, {0, 40, 80}},
        // Shorter than a line: spread upwards, as the base label does.
        {"4", 10, {0, -5, -10}},
    };
    for (const auto& c : cases)
    {
        // "cd ef" needs 50 pixels and gets 40, so it wraps and gives the second paragraph its two
        // lines.
        Load(Object("T", "CText", 2,
                    Prop("Font Name", "Label") + Size(40, c.height) + Prop("Vertical Align", c.align) +
                        Prop("Paragraph Spacing", "10") + Prop("Caption", "ab\\ncd ef") +
                        Prop("Adjust Last Line Wrap", "0") + Prop("Translate text", "0")));
        const std::shared_ptr<CText> text = Find<CText>("T");
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(Lines(*text), (TextLines{"ab", "cd", "ef"}));
        for (uint32_t line = 0; line < 3; ++line)
            EXPECT_EQ(text->GetLineTop(line), c.tops[line]) << "align " << c.align << " line " << line;
    }
}

// ---- Typing ----------------------------------------------------------------------------------------------

TEST_F(LabelTest, TypingRevealsTheTextOverItsDurationAndThenHidesTheLabel)
{
    // The backslash and the n are separate characters here, which matters for the count of twelve
    // below.
    dictionary->texts["TEN"] = "abcde\\nfghij";
    const std::shared_ptr<CBaseLabel> label = LoadLabel(Size(100, 100) + Prop("Vertical Align", "1"));
    ASSERT_NE(label, nullptr);
    label->StartTypingEffect("TEN", 1.0f, 1.5f);
    ASSERT_NE(label->GetEffect(), nullptr);
    // Both lines exist from the start, still empty: the full text is broken first and then
    // revealed, so words do not jump to another line while they are typed.
    EXPECT_EQ(Lines(*label), (TextLines{"", ""}));
    float remaining = 0.0f;
    EXPECT_TRUE(label->IsAnimating(remaining));
    // The dictionary text counts twelve characters with its backslash and "n": 3, 6, 9 and all of them.
    const TextLines steps[] = {{"abc", ""}, {"abcde", "f"}, {"abcde", "fghi"}, {"abcde", "fghij"}};
    for (const TextLines& expected : steps)
    {
        // The break counts towards the total of twelve but uses up none of the revealed
        // characters. Half way, six are shown: five fill the first line and one starts the second.
        // At nine, the second line has four.
        label->Update(0.25f);
        EXPECT_EQ(Lines(*label), expected);
    }
    EXPECT_TRUE(label->IsVisible());
    // Typing ended at 1.0 seconds with the label still visible. Two more steps reach 1.5, the
    // display time, which therefore counts from the start of the effect.
    for (int frame = 0; frame < 2; ++frame)
        label->Update(0.25f);
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetEffect(), nullptr);
}

TEST_F(LabelTest, TenCharactersTypedOverASecondShowTwoFiveSevenTen)
{
    dictionary->texts["TEN"] = "abcdefghij";
    const std::shared_ptr<CBaseLabel> label = LoadLabel(Size(200, 100) + Prop("Vertical Align", "1"));
    ASSERT_NE(label, nullptr);
    label->StartTypingEffect("TEN", 1.0f, 10.0f);
    // The share is cut to whole characters: 2.5 shows 2 and 7.5 shows 7. The display time of 10
    // seconds keeps the label from being hidden meanwhile.
    for (const size_t expected : {2u, 5u, 7u, 10u})
    {
        label->Update(0.25f);
        EXPECT_EQ(label->GetLineText(0).size(), expected);
    }
}

TEST_F(LabelTest, TypingEndsAtOnceWhenFastForwardedReplacedOrGivenNoTime)
{
    dictionary->texts["A"] = "abcdefghij";
    dictionary->texts["B"] = "klmnop";
    const std::shared_ptr<CBaseLabel> label = LoadLabel(Size(200, 100) + Prop("Vertical Align", "1"));
    ASSERT_NE(label, nullptr);

    label->StartTypingEffect("A", 1.0f, 10.0f);
    // Jumps to the full text and drops the effect without any Update in between.
    label->FastForward();
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_EQ(label->GetLineText(0), "abcdefghij");

    // A second effect finishes the first one at once.
    label->StartTypingEffect("A", 1.0f, 10.0f);
    // Started while the first effect is still running. The empty line afterwards shows that the
    // label already holds the new text with nothing revealed.
    label->StartTypingEffect("B", 1.0f, 10.0f);
    EXPECT_EQ(label->GetLineText(0), "");
    label->Update(0.5f);
    // Half of the six characters of the second text; progress starts from zero and carries nothing
    // over from the first.
    EXPECT_EQ(label->GetLineText(0), "klm");

    // No duration shows everything in the first step; no display time never hides the label.
    label->StartTypingEffect("A", 0.0f, 0.0f);
    EXPECT_EQ(label->GetLineText(0), "abcdefghij");
    // The text was complete before any time passed; this step is the one after which the effect
    // must be gone.
    label->Update(0.1f);
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_TRUE(label->IsVisible());
}

// ---- Frames over a still label -------------------------------------------------------------------------

// A label with nothing dirty is passed by by the frame's walks; each kind of change that leaves text or
// layout to redo has the next frame build it (the lines are read from the drawables, which no query
// refreshes) and the typing effect advance.
TEST_F(LabelTest, AStillLabelIsRebuiltByTheNextFrameAfterEachKindOfChange)
{
    // Each case names an edit and the lines it must lead to, starting from "ab cd" on one line in
    // a label 100 by 100.
    struct SCase
    {
        const char* name;
        std::function<void(CBaseLabel&, CTestDictionary&)> edit;
        TextLines expected;
    };
    const SCase cases[] = {
        {"text", [](CBaseLabel& label, CTestDictionary&) { label.SetText("cd"); }, {"cd"}},
        {"key", [](CBaseLabel& label, CTestDictionary&) { label.SetTextKey("KEY"); }, {"keyed"}},
        {"caption field",
         [](CBaseLabel& label, CTestDictionary&) { Edit(label, "Caption", "ef gh"); },
         {"ef gh"}},
        {"dictionary",
         [](CBaseLabel& label, CTestDictionary& texts)
         {
             // The key is set before its text changes, and the map tells the label nothing, so the
             // explicit refresh is what brings the new text in.
             label.SetTextKey("KEY");
             texts.texts["KEY"] = "again";
             label.RefreshLocalizedText();
         },
         {"again"}},
        {"width",
         [](CBaseLabel& label, CTestDictionary&) { Edit(label, "|General|Graphics.Width", "30"); },
         {"ab", "cd"}},
        {"clamp",
         [](CBaseLabel& label, CTestDictionary&)
         {
             // At 30 pixels the caption breaks into two lines. A height of 25 holds one line of
             // 20, so the clamp drops the second.
             Edit(label, "|General|Graphics.Width", "30");
             Edit(label, "|General|Graphics.Height", "25");
             Edit(label, "Clamp text", "1");
         },
         {"ab"}},
        {"typing",
         [](CBaseLabel& label, CTestDictionary&) { label.StartTypingEffect("KEY", 0.1f, 0.0f); },
         {"keyed"}},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // Set again in each pass, because the "dictionary" case leaves "again" under this key and
        // the dictionary survives the reload.
        dictionary->texts["KEY"] = "keyed";
        const std::shared_ptr<CBaseLabel> label =
            LoadLabel(Size(100, 100) + Prop("Vertical Align", "1") + Prop("Caption", "ab cd") +
                      Prop("Translate text", "0"));
        ASSERT_NE(label, nullptr);
        // Four frames make 0.2 seconds, more than the typing case's duration of 0.1, so that
        // effect is finished and gone when the checks run.
        const auto frames = [&](int count)
        {
            for (int i = 0; i < count; ++i)
            {
                hierarchy->Update(0.05f);
                hierarchy->PreRender();
            }
        };
        // Lets the freshly loaded label settle. The assertions after it make sure it is really
        // still, as otherwise the edit would meet a label due for rebuilding anyway.
        frames(4);
        ASSERT_FALSE(label->IsTextDirty());
        ASSERT_FALSE(label->IsLayoutDirty());
        entry.edit(*label, *dictionary);
        frames(4);
        EXPECT_FALSE(label->IsTextDirty());
        EXPECT_FALSE(label->IsLayoutDirty());
        EXPECT_EQ(label->GetEffect(), nullptr);
        TextLines lines;
        // Reads the drawables directly. Lines() would ask the label and could trigger the very
        // rebuild that the frames are meant to have done.
        for (const std::shared_ptr<IGfxText2D>& line : label->GetLineDrawables())
            lines.push_back(line->GetText());
        EXPECT_EQ(lines, entry.expected);
    }
}
} // namespace
} // namespace Tovra::Test

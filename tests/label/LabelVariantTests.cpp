// The label kinds that change how a text is made or laid out: the margin label, the loading label, the
// version label, the comment label, the label with backgrounds and the run-time font label.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CLabelWithBackground.h"
#include "core/Source/Widgets/CLoadingLabel.h"
#include "core/Source/Widgets/CMarginLabel.h"
#include "core/Source/Widgets/CRuntimeFontLabel.h"
#include "core/Source/Widgets/CVersionLabel.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "tests/label/LabelTestSupport.h"
#include "tests/support/SceneEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Initialised before main runs, so the scene environment is already registered when the tests
// start.
const auto* const g_VariantsEnvironment = AddSceneEnvironment();

// A margin label that counts the edits of its margin it hears of.
class CMarginProbe : public CMarginLabel
{
    TV_RTTI_CLASS(CMarginProbe, CMarginLabel)

public:
    // Counts first, then hands the notification on: CMarginLabel still has to see the edit for its
    // margin to be corrected. A null field is passed on without being counted.
    void OnPropertyChange(const CClassField* field) override
    {
        if (field != nullptr && field->GetName() == "Margin")
            ++m_MarginEdits;
        CMarginLabel::OnPropertyChange(field);
    }
    // The test sets this back to 0 before each entered value, so it holds the notifications caused
    // by one edit, including a correction.
    int m_MarginEdits = 0;
};
// The probe registers no members of its own. Its type has to be known under its class name because
// LoadOne creates the label from that name.
TV_RTTI_IMPLEMENT(CMarginProbe, 0)
bool CMarginProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

using TextLines = std::vector<std::string>;

class LabelVariantTest : public CLabelFixture
{
protected:
    // Loads a scene with one label called "L" and returns it as T. The null check is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value; the callers
    // therefore repeat it as an ASSERT before they use the pointer.
    template <class T>
    std::shared_ptr<T> LoadOne(const std::string& className, const std::string& properties)
    {
        // Labels loaded here use the font "Label", which measures 10 by 20 pixels a character in
        // the sizes expected below: "abcd" is 40 wide and a second line starts at 20.
        Load(Object("L", className, 2, Prop("Font Name", "Label") + properties));
        std::shared_ptr<T> label = Find<T>("L");
        EXPECT_NE(label, nullptr);
        return label;
    }

    // Copies the laid-out lines, so one comparison covers both their number and the places where
    // the text was broken.
    static TextLines Lines(CBaseLabel& label)
    {
        TextLines lines;
        for (uint32_t line = 0; line < label.GetLineCount(); ++line)
            lines.push_back(label.GetLineText(line));
        return lines;
    }
};

// ---- Margin label ----------------------------------------------------------------------------------------

TEST_F(LabelVariantTest, AMarginOutsideZeroToAHalfIsCorrectedAsAnEdit)
{
    const std::shared_ptr<CMarginProbe> label = LoadOne<CMarginProbe>("CMarginProbe", Size(100, 100));
    ASSERT_NE(label, nullptr);
    // No margin was loaded, so this is the value the label starts with.
    EXPECT_FLOAT_EQ(label->GetMargin(), 0.2f);
    // A value outside the range goes to the nearer bound and is heard twice: 0.7 counts once as
    // entered and once more when it becomes 0.5. 0.35 is kept as it is and counts once.
    const struct
    {
        const char* entered;
        float stored;
        int edits;
    } cases[] = {{"0.7", 0.5f, 2}, {"-0.3", 0.0f, 2}, {"0.35", 0.35f, 1}};
    for (const auto& c : cases)
    {
        label->m_MarginEdits = 0;
        Edit(*label, "Margin", c.entered);
        EXPECT_FLOAT_EQ(label->GetMargin(), c.stored) << c.entered;
        EXPECT_EQ(label->m_MarginEdits, c.edits) << c.entered;
    }
}

TEST_F(LabelVariantTest, AMarginLabelWrapsInsideItsMarginWhileTheTextFits)
{
    const std::shared_ptr<CMarginLabel> label =
        LoadOne<CMarginLabel>("CMarginLabel", Size(100, 100) + Prop("Vertical Align", "1") +
                                                  Prop("Caption", "aaaa aaaa") + Prop("Translate text", "0"));
    ASSERT_NE(label, nullptr);
    // 90 pixels do not fit the 80 left inside a margin of 0.2.
    EXPECT_EQ(Lines(*label), (TextLines{"aaaa", "aaaa"}));
    // Two lines of 20 pixels fit the height of 100, so the first layout is final: no work is
    // pending and the factor stays at 1, which means the whole margin is in use.
    EXPECT_FALSE(label->IsTextDirty());
    EXPECT_FLOAT_EQ(label->GetMarginFactor(), 1.0f);
}

TEST_F(LabelVariantTest, AMarginLabelGivesUpItsMarginUntilTheTextFitsAndStopsAtTheFullWidth)
{
    // One line fits the height. "aaaa aaaa" fits once the margin is down to a fifth; "aaaaa aaaaa" never
    // does.
    const std::string common = Size(100, 30) + Prop("Vertical Align", "1") + Prop("Margin", "0.5") +
                               Prop("Adjust Last Line Wrap", "0") + Prop("Translate text", "0");
    // A height of 30 holds one line of 20 pixels but not two. The usable width is 100 * (1 - 0.5 *
    // factor): 50 with the whole margin, 80 at a factor of 0.4 and 90 at 0.2, which is just enough
    // for the nine characters.
    const std::shared_ptr<CMarginLabel> fits =
        LoadOne<CMarginLabel>("CMarginLabel", common + Prop("Caption", "aaaa aaaa"));
    ASSERT_NE(fits, nullptr);
    // The label stays dirty while it still has a smaller margin to try, one step an update. The
    // frame limit ends the loop for a label that does not settle, so the checks below fail instead
    // of the run hanging.
    for (int frame = 0; frame < 10 && fits->IsTextDirty(); ++frame)
        fits->Update(0.1f);
    EXPECT_EQ(Lines(*fits), (TextLines{"aaaa aaaa"}));
    // After a fit the factor reads 1 again, while the lines keep the layout found with the reduced
    // margin.
    EXPECT_FLOAT_EQ(fits->GetMarginFactor(), 1.0f);

    // Eleven characters need 110 pixels, more than the 100 there are without a margin, so this
    // label runs through all the steps.
    const std::shared_ptr<CMarginLabel> tooWide =
        LoadOne<CMarginLabel>("CMarginLabel", common + Prop("Caption", "aaaaa aaaaa"));
    ASSERT_NE(tooWide, nullptr);
    int frames = 0;
    for (; frames < 20 && tooWide->IsTextDirty(); ++frames)
        tooWide->Update(0.1f);
    // 0.8, 0.6, 0.4, 0.2 and 0: laid out once at the full width, then left alone.
    EXPECT_LE(frames, 6);
    EXPECT_FALSE(tooWide->IsTextDirty());
    EXPECT_FLOAT_EQ(tooWide->GetMarginFactor(), 0.0f);
    // One more frame after settling shows that the search does not start over. Unlike the text
    // that fitted, this one leaves the factor at 0.
    tooWide->Update(0.1f);
    EXPECT_FALSE(tooWide->IsTextDirty());
    EXPECT_FLOAT_EQ(tooWide->GetMarginFactor(), 0.0f);
    // The text still breaks at the full width, and its two lines are accepted although their 40
    // pixels exceed the height of 30.
    EXPECT_EQ(Lines(*tooWide), (TextLines{"aaaaa", "aaaaa"}));
    // A new caption starts from the whole margin again.
    tooWide->SetText("aaaa");
    EXPECT_FLOAT_EQ(tooWide->GetMarginFactor(), 1.0f);
}

// ---- Loading label ---------------------------------------------------------------------------------------

TEST_F(LabelVariantTest, ALoadingLabelAppendsItsProgressOneCharacterPerIntervalAndKeepsItsPlace)
{
    const std::shared_ptr<CLoadingLabel> label = LoadOne<CLoadingLabel>(
        "CLoadingLabel", Size(200, 40) + Prop("Vertical Align", "1") + Prop("Horizontal Align", "2"));
    ASSERT_NE(label, nullptr);
    // No caption was loaded: the text is the label's own, and until the first step it counts as a
    // key to translate.
    EXPECT_EQ(label->GetText(), "Loading");
    EXPECT_TRUE(label->IsTranslated());
    // 0.25 and 0.5 do not exceed the interval of 0.5; the third frame does.
    const TextLines expected = {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."};
    // The first step writes the bare prefix, the next three add a dot each and the fifth starts
    // over. Every round needs three frames again, so the 0.25 seconds beyond the interval are not
    // carried into the next one.
    for (const std::string& text : expected)
    {
        label->Update(0.25f);
        label->Update(0.25f);
        // Two frames must not be enough for the next text. The label already reads "Loading"
        // before the first step, so a comparison with that text would fail there; "x" takes its
        // place.
        EXPECT_NE(label->GetText(), text == "Loading" ? "x" : text);
        label->Update(0.25f);
        EXPECT_EQ(label->GetText(), text);
        EXPECT_FALSE(label->IsTranslated());
        ASSERT_EQ(label->GetLineCount(), 1u);
        // Centred by the prefix's 70 pixels, whatever follows it.
        EXPECT_EQ(label->CalculateLineX(0), 65) << text;
    }
}

TEST_F(LabelVariantTest, ALoadingLabelCreatedByNameShowsItsPrefixKey)
{
    const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo("CLoadingLabel");
    ASSERT_NE(type, nullptr);
    // Nothing is loaded into this instance, so its text and its translated state come from
    // creation alone.
    const auto label = std::dynamic_pointer_cast<CLoadingLabel>(type->CreateInstance(kNullGuid, "Loading"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Loading");
    EXPECT_TRUE(label->IsTranslated());
}

// ---- Version label ---------------------------------------------------------------------------------------

TEST_F(LabelVariantTest, TheBuildDateReadsAsYearMonthDay)
{
    // The input has the form of __DATE__, where a day below 10 is padded with a space that must
    // become a zero. An unknown month, the letters of a month in the wrong order and a date
    // without a day give an empty string, not a partial date.
    const struct
    {
        const char* date;
        const char* expected;
    } cases[] = {{"Mar  4 2015", "20150304"}, {"Dec 31 1999", "19991231"}, {"Jan  1 2026", "20260101"},
                 {"Foo  1 2026", ""},         {"anJ  1 2026", ""},         {"Mar 2015", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CVersionLabel::FormatBuildDate(c.date), c.expected) << c.date;
}

TEST_F(LabelVariantTest, AVersionLabelWithoutAProjectSaysSoWithTheDate)
{
    // The expected line has 31 characters, or 310 pixels, so the width of 1000 keeps it unwrapped.
    // The date is part of the text for a missing project even with "Append build date" off.
    const std::shared_ptr<CVersionLabel> label = LoadOne<CVersionLabel>(
        "CVersionLabel", Size(1000, 40) + Prop("Vertical Align", "1") + Prop("Version label prefix", "v2") +
                             Prop("Append build date", "0"));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->GetLineCount(), 1u);
    const std::string line = label->GetLineText(0);
    const std::string lead = "v2 (error: no project) ";
    ASSERT_EQ(line.size(), lead.size() + 8) << line;
    EXPECT_EQ(line.substr(0, lead.size()), lead);
    // The engine's date is its own build's: an incremental build can compile this test on a later day than the
    // label (or a build can cross midnight between the two), never on an earlier one.
    const std::string date = line.substr(lead.size());
    // With eight digits in the order year, month, day, comparing the strings below is the same as
    // comparing the dates.
    EXPECT_TRUE(std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; })) << date;
    const std::string testBuilt = CVersionLabel::FormatBuildDate(__DATE__);
    ASSERT_EQ(testBuilt.size(), 8u);
    EXPECT_LE(date, testBuilt);
    EXPECT_GE(date, "20260101");

    // Loaded with the flag set, the label gives a fixed text in place of a version or the
    // missing-project message.
    Load(Object("L", "CVersionLabel", 2, Prop("Font Name", "Label") + Prop("Version label prefix", "v2")),
         true);
    const std::shared_ptr<CVersionLabel> edited = Find<CVersionLabel>("L");
    ASSERT_NE(edited, nullptr);
    std::string text;
    edited->BuildVersionText(text);
    EXPECT_EQ(text, "(Runtime generated value)");
}

TEST_F(LabelVariantTest, AVersionLabelNamesItsFontOnlyForItsPrefixAndGathersItsCharacters)
{
    const std::shared_ptr<CVersionLabel> label =
        LoadOne<CVersionLabel>("CVersionLabel", Prop("Version label prefix", "v2"));
    ASSERT_NE(label, nullptr);
    std::vector<std::string> fonts;
    label->GetTextFontName("Version label prefix", 0, fonts, "");
    EXPECT_EQ(fonts, (std::vector<std::string>{"Label"}));
    // Emptied so that the second answer is judged on its own.
    fonts.clear();
    label->GetTextFontName("Caption", 0, fonts, "");
    // The other fields go to the object's own answer: the font of "Font Name".
    EXPECT_EQ(fonts, (std::vector<std::string>{"Label"}));

    std::vector<std::pair<std::string, std::string>> texts;
    // The label puts these characters together at run time, so it has to name them itself, paired
    // with its font. The search wants exact pairs and lets other entries be present.
    label->GatherFontTexts(texts);
    for (const char* characters : {"JanFebMarAprMayJunJulAugSepOctNovDec", "(error: no project)",
                                   "0123456789", "+-. /_!:;=@*[]()#%^&vVeErRsion"})
        EXPECT_NE(
            std::find(texts.begin(), texts.end(), std::pair<std::string, std::string>("Label", characters)),
            texts.end())
            << characters;
}

// ---- Comment label and backgrounds -----------------------------------------------------------------------

TEST_F(LabelVariantTest, ACommentLabelRemembersTheFontAndColourItWasLoadedWith)
{
    const std::shared_ptr<CCommentLabel> label =
        LoadOne<CCommentLabel>("CCommentLabel", Prop("|General|Graphics.Color", "0.5 0.25 1 1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetDefaultFont(), "Label");
    EXPECT_EQ(label->GetDefaultColor(), label->GetColor());
    // The default records what was loaded, not what is in use: a later font change must leave it
    // alone.
    label->SetFontName("Scaled");
    EXPECT_EQ(label->GetDefaultFont(), "Label");
}

struct SPlacedImage
{
    float x;
    float y;
    float width;
    float height;
    // Compares the floats exactly, which works because the expected positions and sizes are whole
    // pixels.
    bool operator==(const SPlacedImage&) const = default;
};

// Reads the position from the translation part of the transform. Anything that is not an image
// gives a size of -1, which matches none of the expected placements, so the comparison fails
// without a null access.
SPlacedImage PlacedImage(const std::shared_ptr<IGfxObject2D>& drawable)
{
    const auto image = std::dynamic_pointer_cast<CGfxImage2D>(drawable);
    if (!image)
        return {-1.0f, -1.0f, -1.0f, -1.0f};
    const matrix4& transform = image->GetTransform();
    return {transform.m[12], transform.m[13], image->GetWidth(), image->GetHeight()};
}

TEST_F(LabelVariantTest, BackgroundsFrameTheTextOrEachLineBehindIt)
{
    // The picture has to be available before a label that names it is loaded.
    renderer->files->Add("note.png", MakePicture(8, 8));
    const std::string common = Size(100, 100) + Prop("Vertical Align", "1") + Prop("Caption", "ab\\nabcd") +
                               Prop("Translate text", "0") + Prop("Background Texture", "note.png");
    const std::shared_ptr<CLabelWithBackground> label =
        LoadOne<CLabelWithBackground>("CLabelWithBackground", common);
    ASSERT_NE(label, nullptr);
    // Called for its effect, not its result: the text is to be measured before the backgrounds
    // placed around it are examined.
    label->GetHeight();
    ASSERT_EQ(label->GetBackgrounds().size(), 1u);
    // As wide as the widest line (40) and one line high, grown by the offset (30, 10) on each side.
    EXPECT_EQ(PlacedImage(label->GetBackgrounds()[0]), (SPlacedImage{-30, -10, 100, 40}));
    // Drawn before the text.
    EXPECT_EQ(label->GetDrawables().front(), label->GetBackgrounds()[0]);

    Edit(*label, "Background per text line", "1");
    ASSERT_EQ(label->GetBackgrounds().size(), 2u);
    // The first line is 20 wide, so 20 + 2 * 30 = 80. The second starts at 20 - 10 = 10 and
    // overlaps the first, which reaches down to 30.
    EXPECT_EQ(PlacedImage(label->GetBackgrounds()[0]), (SPlacedImage{-30, -10, 80, 40}));
    EXPECT_EQ(PlacedImage(label->GetBackgrounds()[1]), (SPlacedImage{-30, 10, 100, 40}));

    Edit(*label, "Background offset", "5:2");
    // The offset is written as x:y. The second line gives a top of 20 - 2 = 18, a width of 40 + 2
    // * 5 = 50 and a height of 20 + 2 * 2 = 24.
    EXPECT_EQ(PlacedImage(label->GetBackgrounds()[1]), (SPlacedImage{-5, 18, 50, 24}));

    // The backgrounds take the label's colour with their alpha scaled down.
    label->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    // The new colour is checked on the backgrounds after this refresh. The alpha factor is 0.6:
    // 0.5 * 0.6 = 0.3.
    label->RefreshRenderState();
    EXPECT_FLOAT_EQ(label->GetBackgrounds()[0]->GetColor().a, 0.3f);

    // An empty name removes the images altogether instead of leaving blank ones behind.
    label->SetBackgroundTexture("");
    EXPECT_TRUE(label->GetBackgrounds().empty());
}

TEST_F(LabelVariantTest, ARuntimeFontLabelWithoutItsFontPreparesNothing)
{
    const std::shared_ptr<CRuntimeFontLabel> label =
        LoadOne<CRuntimeFontLabel>("CRuntimeFontLabel", Prop("Caption", "ab") + Prop("Vertical Align", "1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLineCount(), 1u);
    // The font name changes first, so the new text arrives while the label has no font to prepare
    // it with. The text must still be stored.
    label->SetFontName("Missing");
    label->SetText("abc");
    EXPECT_EQ(label->GetText(), "abc");
}

TEST_F(LabelVariantTest, EachVariantIsCreatedByNameOnItsBase)
{
    // The base is the direct one: the comment label and the label with backgrounds extend CLabel,
    // the other four stand beside it on CBaseLabel.
    const struct
    {
        const char* name;
        const char* base;
    } kinds[] = {{"CMarginLabel", "CBaseLabel"},  {"CLoadingLabel", "CBaseLabel"},
                 {"CVersionLabel", "CBaseLabel"}, {"CRuntimeFontLabel", "CBaseLabel"},
                 {"CCommentLabel", "CLabel"},     {"CLabelWithBackground", "CLabel"}};
    for (const auto& kind : kinds)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        ASSERT_NE(type, nullptr) << kind.name;
        ASSERT_NE(type->GetBaseClass(), nullptr) << kind.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base) << kind.name;
        EXPECT_NE(type->CreateInstance(kNullGuid, kind.name), nullptr) << kind.name;
    }
}
} // namespace
} // namespace Tovra::Test

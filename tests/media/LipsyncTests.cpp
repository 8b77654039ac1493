// The lip-sync widget and its files: a line's timeline (each code held up to its own time, the rest mouth
// after the last), its own 16 ms frames at 60 fps or the voice's position, the end when the voice goes,
// hiding while silent; the line's text and binary forms with their exact bytes and the damaged files that
// fail as a whole; the character maps in both forms; and the build step that writes the binary twins.
#include <gtest/gtest.h>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Widgets/CLipsync.h"
#include "core/Source/Widgets/LipsyncCharacterMap.h"
#include "core/Source/Widgets/LipsyncTimeline.h"
#include "tests/media/MediaTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The call runs while the program's static objects are set up, before the first test. The variable
// exists to make that call happen.
const auto* const g_LipsyncEnvironment = AddGameEnvironment();

// The header line comes first, then one line for each code with its bitmap in the third place. "x"
// is the rest code, shown when a line is silent or over.
const char kCharacter[] = "#bitmaps\n"
                          "x 0 rest.dds 0\n"
                          "EE 0 ee.dds 0\n"
                          "O 0 o.dds 0\n"
                          "A 0 a.dds 0\n"
                          "B 0 b.dds 0\n";

// Both attribute names must match what the reader looks for letter by letter, including the
// capital S in "msSEnd".
std::string Phoneme(int start, int end, const char* code)
{
    return "<phn msStart=\"" + std::to_string(start) + "\" msSEnd=\"" + std::to_string(end) + "\">" + code +
           "</phn>";
}

// Each word is appended in the machine's own byte order. The expected files are little-endian, so
// 0x3130534C comes out as the characters "LS01".
std::string Bytes(std::initializer_list<uint32_t> words)
{
    std::string out;
    for (uint32_t word : words)
        out.append(reinterpret_cast<const char*>(&word), sizeof(word));
    return out;
}

// "EE" from 0, "O" from 120, the line's end at 300, as the text form writes it.
const std::string kLineText =
    "<lipsync>" + Phoneme(0, 120, "EE") + Phoneme(120, 300, "O") + "</lipsync>";
// The same line in the binary form: magic, count, then time, code and the code's sign extension.
const std::string kLineBinary = Bytes({0x3130534C, 3, 0, 0x4545, 120, 0x4F, 300, 0x78});

class LipsyncTest : public CMediaFixture
{
protected:
    std::shared_ptr<CLipsync> LoadMouth(const std::string& extra = {})
    {
        // The character file has to be in place before the map is loaded, because the widget gets
        // its bitmaps from it. The extra properties are appended to the fixed ones.
        WriteContent("hero.lipchar", kCharacter);
        LoadMap(Object("Mouth", "CLipsync", 2,
                       Prop("Character File", "hero.lipchar") + Prop("|General|Graphics.Width", "32") +
                           Prop("|General|Graphics.Height", "16") + extra));
        return Find<CLipsync>("Mouth");
    }
};
} // namespace

// ---- The widget -------------------------------------------------------------------------------------------

TEST_F(LipsyncTest, EachCodeHoldsUpToItsOwnTimeAndTheLineEndsAtTheLast)
{
    WriteContent("line.liptext", kLineText);
    std::shared_ptr<CLipsync> mouth = LoadMouth();
    ASSERT_NE(mouth, nullptr);
    EXPECT_EQ(mouth->GetShownTexture(), "rest.dds") << "silent: the rest mouth";
    mouth->Start("line", nullptr);
    // The line holds EE at 0, O at 120 and x at 300. The steps reach 0, 60, 120, 200 and 300 ms.
    // At 60 the entry for 0 is past, so O shows, and it still shows at exactly 120. At 200 the
    // next entry is x, the rest mouth, but the line is not over until 300.
    const struct
    {
        float step;
        const char* texture;
        bool speaking;
    } steps[] = {{0.0f, "ee.dds", true},  {0.060f, "o.dds", true},  {0.060f, "o.dds", true},
                 {0.080f, "rest.dds", true}, {0.100f, "rest.dds", false}};
    int32_t expected = 0;
    for (const auto& s : steps)
    {
        // Each frame's fraction of a millisecond is dropped: a frame time a little above the step keeps the
        // whole milliseconds exact.
        mouth->Update(s.step + (s.step > 0.0f ? 0.0002f : 0.0f));
        // The added 0.5 rounds to the nearest millisecond, so a product such as 59.999 still
        // counts as 60.
        expected += static_cast<int32_t>(s.step * 1000.0f + 0.5f);
        SCOPED_TRACE(expected);
        EXPECT_EQ(mouth->GetCurrentTime(), expected);
        EXPECT_EQ(mouth->GetShownTexture(), s.texture);
        EXPECT_EQ(mouth->IsSpeaking(), s.speaking);
    }
}

TEST_F(LipsyncTest, CodeShowsUpToAndIncludingItsTimeTheNextAfterIt)
{
    // The timeline keeps the starts and the last end. A's own end, 200, therefore has no effect:
    // after 100 the next entry is already the one at 300, and the rest mouth shows from 101 on.
    WriteContent("ab.liptext", "<lipsync>" + Phoneme(100, 200, "A") + Phoneme(300, 300, "B") + "</lipsync>");
    std::shared_ptr<CLipsync> mouth = LoadMouth();
    // The entry at 300 is B, and the line also ends at 300 ("x" replaces it there).
    const struct
    {
        int32_t time;
        const char* texture;
        bool speaking;
    } cases[] = {{0, "a.dds", true}, {100, "a.dds", true}, {101, "rest.dds", true}, {299, "rest.dds", true},
                 {300, "rest.dds", false}};
    for (const auto& c : cases)
    {
        // Starting the line again sets the clock back to 0, also after a case that ended it, so
        // each time is reached in a single update.
        mouth->Start("ab", nullptr);
        mouth->Update(static_cast<float>(c.time) / 1000.0f);
        EXPECT_EQ(mouth->GetShownTexture(), c.texture) << c.time;
        EXPECT_EQ(mouth->IsSpeaking(), c.speaking) << c.time;
    }
    // The text form puts the rest code at the last end: a timeline of A at 100 and x at 300.
    EXPECT_EQ(mouth->GetTimeline(), (LipsyncTimeline{{100, MakeLipKey("A")}, {300, MakeLipKey("x")}}));
}

TEST_F(LipsyncTest, WithoutAVoiceEachFrameAt60FpsAdvancesSixteenMilliseconds)
{
    WriteContent("line.liptext", kLineText);
    std::shared_ptr<CLipsync> mouth = LoadMouth();
    mouth->Start("line", nullptr);
    for (int frame = 1; frame <= 5; ++frame)
    {
        mouth->Update(1.0f / 60.0f);
        // A frame of 1/60 s is 16.67 ms and its fraction is dropped each time. Five frames give 80
        // ms, not the 83 that have really passed.
        EXPECT_EQ(mouth->GetCurrentTime(), 16 * frame);
    }
}

TEST_F(LipsyncTest, FollowsTheVoicePositionAndEndsWhenTheVoiceGoes)
{
    WriteContent("line.liptext", kLineText);
    std::shared_ptr<CLipsync> mouth = LoadMouth();
    std::shared_ptr<CSoundInstance> voice = m_Sounds->PlaySample("track.ogg");
    ASSERT_NE(voice, nullptr);
    mouth->Start("line", voice);
    // The position is in seconds. The 0.0001 above 0.25 keeps the conversion from ending at 249
    // when the fraction is cut off.
    Soundtrack()->m_Position = 0.2501f;
    mouth->Update(0.001f);
    EXPECT_EQ(mouth->GetCurrentTime(), 250) << "the voice's position, not the frame time";
    EXPECT_EQ(mouth->GetShownTexture(), "rest.dds");
    // The position jumps back from 250 to 50 ms. The mouth follows it backwards and shows O again,
    // which holds for times above 0 and up to 120.
    Soundtrack()->m_Position = 0.05f;
    mouth->Update(0.001f);
    EXPECT_EQ(mouth->GetShownTexture(), "o.dds");
    m_Sounds->StopAllSounds();
    // Stopping the sounds is not enough here: the test's own pointer would still keep the voice
    // object alive, so it is dropped as well.
    voice.reset();
    mouth->Update(0.001f);
    EXPECT_FALSE(mouth->IsSpeaking()) << "a released voice ends the line at once";
    EXPECT_EQ(mouth->GetShownTexture(), "rest.dds");
}

// A voice made of two sounds has no one position to follow: the mouth keeps its own clock while both play,
// and the line ends when the voice goes.
TEST_F(LipsyncTest, AVoiceOfTwoSoundsLeavesTheMouthOnItsOwnClockUntilTheVoiceGoes)
{
    m_Device->m_Files["voice.ogg"] = 10.0f;
    WriteContent("line.liptext", kLineText);
    std::shared_ptr<CLipsync> mouth = LoadMouth();
    std::shared_ptr<CSoundInstance> voice =
        m_Sounds->PlayScriptText("<Sound><CSample><CSampleFile FileName=\"track.ogg\"/></CSample>"
                                 "<CSample><CSampleFile FileName=\"voice.ogg\"/></CSample></Sound>");
    ASSERT_NE(voice, nullptr);
    std::shared_ptr<CFakeSound> first = Soundtrack();
    ASSERT_NE(first, nullptr);
    // Must be exactly one, since front() on an empty list in the next statement would be
    // undefined.
    ASSERT_EQ(m_Device->Playing("voice.ogg").size(), 1u);
    std::shared_ptr<CFakeSound> second = m_Device->Playing("voice.ogg").front();
    mouth->Start("line", voice);
    // Both sounds stand at the same 250 ms. Even when they agree, the mouth must not take their
    // position.
    first->m_Position = 0.25f;
    second->m_Position = 0.25f;
    for (int frame = 1; frame <= 3; ++frame)
    {
        mouth->Update(1.0f / 60.0f);
        EXPECT_EQ(mouth->GetCurrentTime(), 16 * frame) << "the frames, not either sound's position";
    }
    EXPECT_TRUE(mouth->IsSpeaking());
    // At 48 ms the line shows "O" (held up to 120); at the sounds' 250 it would show the rest mouth.
    EXPECT_EQ(mouth->GetShownTexture(), "o.dds");
    m_Sounds->StopAllSounds();
    voice.reset();
    mouth->Update(1.0f / 60.0f);
    EXPECT_FALSE(mouth->IsSpeaking()) << "both sounds gone ends the line";
    EXPECT_EQ(mouth->GetShownTexture(), "rest.dds");
    EXPECT_TRUE(m_Device->Playing("track.ogg").empty());
    EXPECT_TRUE(m_Device->Playing("voice.ogg").empty());
}

TEST_F(LipsyncTest, AutoHideShowsTheMouthOnlyWhileSpeaking)
{
    WriteContent("line.liptext", kLineText);
    std::shared_ptr<CLipsync> mouth = LoadMouth(Prop("Auto Hide If Inactive", "1"));
    ASSERT_NE(mouth->GetImage(), nullptr);
    EXPECT_FALSE(mouth->GetImage()->IsVisible());
    mouth->Start("line", nullptr);
    EXPECT_TRUE(mouth->GetImage()->IsVisible());
    // One step of 500 ms goes past the line's end at 300, so the line ends and the image is hidden
    // in the same update.
    mouth->Update(0.5f);
    EXPECT_FALSE(mouth->IsSpeaking());
    EXPECT_FALSE(mouth->GetImage()->IsVisible());
    mouth->Start("line", nullptr);
    EXPECT_TRUE(mouth->GetImage()->IsVisible()) << "shown again at the next line";
}

TEST_F(LipsyncTest, UnknownCodeShowsTheRestMouthAndMissingLineLeavesTheMouthAlone)
{
    WriteContent("odd.liptext", "<lipsync>" + Phoneme(0, 100, "ZZ") + "</lipsync>");
    std::shared_ptr<CLipsync> mouth = LoadMouth();
    // Shows EE beforehand, so the rest bitmap seen after the update is a change and not what was
    // there already.
    ASSERT_TRUE(mouth->ShowMouth(MakeLipKey("EE")));
    mouth->Start("odd", nullptr);
    mouth->Update(0.05f);
    EXPECT_EQ(mouth->GetShownTexture(), "rest.dds");
    ASSERT_TRUE(mouth->ShowMouth(MakeLipKey("EE")));
    // There is no file for this line, so the timeline is empty. It has no last entry to end at,
    // and no code that would replace the EE put up just before.
    mouth->Start("absent", nullptr);
    mouth->Update(0.05f);
    EXPECT_TRUE(mouth->IsSpeaking()) << "an empty timeline waits for the next line";
    EXPECT_EQ(mouth->GetShownTexture(), "ee.dds");
}

// ---- Line files -------------------------------------------------------------------------------------------

TEST(LipsyncLine, BinaryFormHasTheFixedBytesAndReadsBack)
{
    LipsyncTimeline line;
    ASSERT_TRUE(ParseLipsyncTimelineText(kLineText, line));
    EXPECT_EQ(EncodeLipsyncTimelineBinary(line), kLineBinary);
    LipsyncTimeline back;
    ASSERT_TRUE(ParseLipsyncTimelineBinary(kLineBinary, back));
    EXPECT_EQ(back, line);
    // A code whose second byte has the high bit set carries the sign extension 0xFFFF; the reader ignores it.
    const LipsyncTimeline high{{5, MakeLipKey("a\xC3")}};
    // The first character is the low byte and the second the high byte, so "a\xC3" is 0xC361. As a
    // signed 16-bit value that is negative, hence the 0xFFFF above it.
    EXPECT_EQ(EncodeLipsyncTimelineBinary(high), Bytes({0x3130534C, 1, 5, 0xFFFFC361}));
    // An empty timeline gives no bytes at all, not even a header with a count of 0.
    EXPECT_EQ(EncodeLipsyncTimelineBinary({}), "");
    EXPECT_EQ(MakeLipKey("M"), 'M') << "one character: the high byte is 0";
}

TEST(LipsyncLine, DamagedFilesFailAsAWholeAndLeaveTheTimeline)
{
    // An entry takes 8 bytes. "cut entry" announces one and has 4, and "count past the end"
    // announces two and has one. The count has to be held against the bytes left before it is
    // used. In the text cases 4294967296 is 2 to the power of 32, which would wrap to 0, and
    // -2147483649 is one below the smallest 32-bit value.
    const struct
    {
        const char* label;
        std::string bytes;
        bool binary;
    } cases[] = {
        {"wrong magic", Bytes({0x3130534D, 1, 0, 0x78}), true},
        {"count past the end", Bytes({0x3130534C, 2, 0, 0x78}), true},
        {"huge count", Bytes({0x3130534C, 0xFFFFFFFF, 0, 0x78}), true},
        {"cut entry", Bytes({0x3130534C, 1, 0}), true},
        {"no count", "LS01", true},
        {"wrong root", "<lipsynk>" + Phoneme(0, 10, "EE") + "</lipsynk>", false},
        {"start past 32 bits", "<lipsync>" + std::string("<phn msStart=\"4294967296\" msSEnd=\"5\">A</phn>") +
                                   "</lipsync>", false},
        {"end below 32 bits", "<lipsync><phn msStart=\"0\" msSEnd=\"-2147483649\">A</phn></lipsync>", false},
    };
    for (const auto& c : cases)
    {
        // The timeline starts with an entry of its own, so a reader that clears or half fills it
        // before failing is caught.
        LipsyncTimeline timeline{{7, MakeLipKey("x")}};
        const bool read = c.binary ? ParseLipsyncTimelineBinary(c.bytes, timeline)
                                   : ParseLipsyncTimelineText(c.bytes, timeline);
        EXPECT_FALSE(read) << c.label;
        EXPECT_EQ(timeline, (LipsyncTimeline{{7, MakeLipKey("x")}})) << c.label;
    }
    // Numbers as authoring tools write them: blanks, a sign, trailing text; no phoneme leaves the rest at 0.
    LipsyncTimeline loose;
    ASSERT_TRUE(ParseLipsyncTimelineText("<lipsync><phn msStart=\" -5ms\" msSEnd=\"40x\">O</phn><note/></lipsync>",
                                         loose));
    // " -5ms" reads as -5 and "40x" as 40, and the element "note" is passed over.
    EXPECT_EQ(loose, (LipsyncTimeline{{-5, MakeLipKey("O")}, {40, MakeLipKey("x")}}));
    LipsyncTimeline empty;
    ASSERT_TRUE(ParseLipsyncTimelineText("<lipsync></lipsync>", empty));
    EXPECT_EQ(empty, (LipsyncTimeline{{0, MakeLipKey("x")}}));
}

TEST_F(LipsyncTest, LineLoadsTheBinaryTwinFirstAndTheTextWhenTheTwinIsDamaged)
{
    // The text gives two entries and the binary twin three, so the size alone tells which file was
    // read.
    WriteContent("line.liptext", "<lipsync>" + Phoneme(0, 50, "A") + "</lipsync>");
    WriteContent("line.lipbtex", kLineBinary);
    LipsyncTimeline timeline;
    ASSERT_TRUE(LoadLipsyncTimeline("line", timeline));
    EXPECT_EQ(timeline.size(), 3u) << "the binary twin";
    // The twin now announces nine entries but holds one. It fails as a whole, and the text is read
    // in its place.
    WriteContent("line.lipbtex", Bytes({0x3130534C, 9, 0, 0x41}));
    ASSERT_TRUE(LoadLipsyncTimeline("line", timeline));
    EXPECT_EQ(timeline, (LipsyncTimeline{{0, MakeLipKey("A")}, {50, MakeLipKey("x")}}));
    EXPECT_FALSE(LoadLipsyncTimeline("nothing", timeline));
    // Here a failure empties the timeline, unlike the two parse functions, which leave it as it
    // was.
    EXPECT_TRUE(timeline.empty());
}

// ---- Character maps ---------------------------------------------------------------------------------------

TEST(LipsyncCharacter, TextMapTakesFourTokenLinesAfterTheHeader)
{
    LipsyncCharacterMap map;
    // The header may follow blank lines and spaces and may carry more words. After it a line
    // counts only with exactly four words: "# O 0 comment.png 0" has five and "U 0 three.png" has
    // three, so both are skipped. "M" comes twice and the later bitmap wins.
    ASSERT_TRUE(ParseLipsyncCharacterMapText("\r\n #bitmaps v2\r\n"
                                             "AE 0 mouth_ae.png 0\r\n"
                                             "# O 0 comment.png 0\n"
                                             "M 1 mouth_m.png 1\n"
                                             "\n"
                                             "U 0 three.png\n"
                                             "I 0 five.png 0 0\n"
                                             "M  0   mouth_m2.png 0\n",
                                             map));
    EXPECT_EQ(map, (LipsyncCharacterMap{{static_cast<LipKey>('A' | ('E' << 8)), "mouth_ae.png"},
                                        {static_cast<LipKey>('M'), "mouth_m2.png"}}));
    LipsyncCharacterMap refused;
    // Entries ahead of the header do not count as a map: the text is refused, although both parts
    // are there.
    EXPECT_FALSE(ParseLipsyncCharacterMapText("AE 0 mouth_ae.png 0\n#bitmaps\n", refused));
    EXPECT_FALSE(ParseLipsyncCharacterMapText("", refused));
    EXPECT_TRUE(refused.empty());
}

TEST(LipsyncCharacter, BinaryMapWritesASharedBitmapOnceInKeyOrder)
{
    // Keys order as signed 16-bit values: "a\xC3" (negative), then "x" (0x0078), then "EE" (0x4545).
    const LipsyncCharacterMap map{{MakeLipKey("x"), "rest"}, {MakeLipKey("EE"), "wide"}, {MakeLipKey("a\xC3"), "rest"}};
    // After the magic come 2 strings and 3 entries, then each string after its length. An entry
    // has the key in its low 16 bits and the string's index in the high ones: 0x00014545 is "EE"
    // with string 1, "wide". Unlike in a line file, the key is not sign-extended, as that would
    // overwrite the index.
    const std::string expected = Bytes({0x3130434C, 2, 3, 4}) + "rest" + Bytes({4}) + "wide" +
                                 Bytes({0x0000C361, 0x00000078, 0x00014545});
    EXPECT_EQ(EncodeLipsyncCharacterMapBinary(map), expected);
    LipsyncCharacterMap back;
    ASSERT_TRUE(ParseLipsyncCharacterMapBinary(expected, back));
    EXPECT_EQ(back, map);
    EXPECT_EQ(EncodeLipsyncCharacterMapBinary({}), "");
}

TEST(LipsyncCharacter, DamagedBinaryMapsFailAsAWhole)
{
    // Each case breaks one promise of the header. The index case asks for string 1 when there is
    // just string 0. The huge count, 0x40000000, times 4 bytes is 0 in 32 bits, so a size check
    // done in 32 bits would let it pass.
    const struct
    {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"wrong magic", Bytes({0x3130434D, 1, 1, 1}) + "r" + Bytes({0x78})},
        {"index past the strings", Bytes({0x3130434C, 1, 1, 1}) + "r" + Bytes({0x00010078})},
        {"string past the end", Bytes({0x3130434C, 1, 1, 200}) + "r" + Bytes({0x78})},
        {"huge string count", Bytes({0x3130434C, 0x40000000, 0})},
        {"entries past the end", Bytes({0x3130434C, 1, 2, 1}) + "r" + Bytes({0x78})},
        {"no counts", "LC01"},
    };
    for (const auto& c : cases)
    {
        LipsyncCharacterMap map;
        EXPECT_FALSE(ParseLipsyncCharacterMapBinary(c.bytes, map)) << c.label;
        EXPECT_TRUE(map.empty()) << c.label;
    }
}

TEST_F(LipsyncTest, CharacterLoadsTheBinaryTwinFirstAndTheTextWhenTheTwinIsDamaged)
{
    WriteContent("hero.lipchar", kCharacter);
    // The twin maps one code and the text five, so the contents show which of them was loaded.
    WriteContent("hero.lipbcha", EncodeLipsyncCharacterMapBinary({{MakeLipKey("x"), "twin.dds"}}));
    LipsyncCharacterMap map;
    ASSERT_TRUE(LoadLipsyncCharacterMap("hero.lipchar", map));
    EXPECT_EQ(map, (LipsyncCharacterMap{{MakeLipKey("x"), "twin.dds"}}));
    // Announces a string of 90 bytes and then ends, so loading falls back to the text.
    WriteContent("hero.lipbcha", Bytes({0x3130434C, 1, 1, 90}));
    ASSERT_TRUE(LoadLipsyncCharacterMap("hero.lipchar", map));
    EXPECT_EQ(map.size(), 5u) << "the text form";
    std::vector<std::string> bitmaps{"stale"};
    ASSERT_TRUE(GetLipsyncCharacterBitmaps("hero.lipchar", bitmaps));
    // The stale entry is gone and the names are in alphabetical order. Key order would put
    // "ee.dds" last, because the key of "EE", 0x4545, is above that of "x".
    EXPECT_EQ(bitmaps, (std::vector<std::string>{"a.dds", "b.dds", "ee.dds", "o.dds", "rest.dds"}));
    EXPECT_FALSE(LoadLipsyncCharacterMap("nobody.lipchar", map));
}

TEST_F(LipsyncTest, BuildWritesBothBinaryTwinsBesideTheirTextsAndTheGameReadsThem)
{
    WriteContent("line.liptext", kLineText);
    std::shared_ptr<CLipsync> mouth = LoadMouth();
    // One call writes two files: the twin of the named line and the twin of the character the
    // widget uses.
    mouth->PrepareBinaryData("line");
    EXPECT_EQ(ReadContent("line.lipbtex"), kLineBinary);
    const std::string character = ReadContent("hero.lipbcha");
    EXPECT_EQ(character.substr(0, 4), "LC01");
    LipsyncCharacterMap fromText;
    ASSERT_TRUE(ParseLipsyncCharacterMapText(kCharacter, fromText));
    LipsyncCharacterMap fromTwin;
    ASSERT_TRUE(ParseLipsyncCharacterMapBinary(character, fromTwin));
    EXPECT_EQ(fromTwin, fromText);
    // Written through a temporary file put in place: nothing else is left in the folder.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Game))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 5u) << "the movie, the two texts and their two twins";
    // An existing character twin is not written again.
    WriteContent("hero.lipbcha", "kept");
    // The twin's presence decides, not its content: "kept" is no valid map, yet it stays. A
    // changed character text thus does not reach a twin that is already there.
    mouth->PrepareBinaryData("line");
    EXPECT_EQ(ReadContent("hero.lipbcha"), "kept");
}
} // namespace Tovra::Test

/*
 * Checks how an XML description of an animated image becomes a list of sources and a list of
 * frames with relative sizes, offsets and durations. Each test stores the text in an in-memory
 * file system, lets the parser read it back by name and then looks at the parser's getters. Beyond
 * well-formed input it covers defaults for absent or unreadable attributes, descriptions that must
 * be refused, and cut or bit-flipped text.
 */
#include "newrenderer/Source/Helpers/CNiloImageParser.h"
#include "tests/resources/ResourcesTestSupport.h"

namespace Tovra::Test
{
namespace
{
class ImageParserTest : public ::testing::Test
{
protected:
    ImageParserTest()
        : files(std::make_shared<CMemoryFileSystem>()),
          parser([this]() -> std::shared_ptr<IFileSystem> { return files; })
    {
    }

    // File name and parser stay the same from call to call, so a test that parses several texts
    // also checks that nothing of the previous result lingers.
    bool Parse(const std::string& xml)
    {
        files->Add("a.niloimage", Bytes(xml));
        return parser.Parse("a.niloimage");
    }

    // Declared before the parser, and so created before it and destroyed after it; the parser's
    // callback reads this member whenever it asks for the file system.
    std::shared_ptr<CMemoryFileSystem> files;
    CNiloImageParser parser;
};

TEST_F(ImageParserTest, ReadsFramesSourcesAndDurations)
{
    ASSERT_TRUE(Parse("<AnimatedImage fps=\"0.5\" width=\"200\" height=\"100\" blendframes=\"t\">"
                      "<frame source=\"a.png\" width=\"100\" dx=\"50\" left=\"0.25\"/>"
                      "<frame source=\"a.png\" height=\"25\" dy=\"10\"/></AnimatedImage>"));
    // Both frames name a.png, which is stored once, so both have source index 0.
    ASSERT_EQ(parser.GetSources().size(), 1u);
    EXPECT_EQ(parser.GetSources()[0], "a.png");
    ASSERT_EQ(parser.GetFrames().size(), 2u);
    const SAnimatedImageFrame& first = parser.GetFrames()[0];
    EXPECT_EQ(first.sourceIndex, 0);
    // The duration is one over the rate: 1 / 0.5 = 2 seconds.
    EXPECT_FLOAT_EQ(first.duration, 2.0f);
    // Pixel sizes and offsets become fractions of the nominal 200 × 100: width 100 / 200 = 0.5 and
    // dx 50 / 200 = 0.25. The texture edge left is already a fraction and is taken as it stands;
    // an absent height, right or bottom becomes 1.
    EXPECT_FLOAT_EQ(first.width, 0.5f);
    EXPECT_FLOAT_EQ(first.dx, 0.25f);
    EXPECT_FLOAT_EQ(first.height, 1.0f);
    EXPECT_FLOAT_EQ(first.left, 0.25f);
    EXPECT_FLOAT_EQ(first.right, 1.0f);
    EXPECT_FLOAT_EQ(first.bottom, 1.0f);
    const SAnimatedImageFrame& second = parser.GetFrames()[1];
    EXPECT_EQ(second.sourceIndex, 0);
    EXPECT_FLOAT_EQ(second.height, 0.25f);
    EXPECT_FLOAT_EQ(second.dy, 0.1f);
    EXPECT_TRUE(parser.GetBlendFrames());
    EXPECT_FALSE(parser.GetRandomStart());
    EXPECT_EQ(parser.GetWidth(), 200);
}

TEST_F(ImageParserTest, WithoutNominalSizeFramesAreFullSizeWithoutOffsets)
{
    ASSERT_TRUE(Parse("<animatedimage><f source=\"a.png\" width=\"100\" dx=\"50\" dy=\"7\"/>"
                      "<f source=\"b.png\"/></animatedimage>"));
    ASSERT_EQ(parser.GetFrames().size(), 2u);
    // With no nominal size there is nothing to divide by, so the given 100, 50 and 7 are ignored
    // rather than passed on as pixels.
    EXPECT_FLOAT_EQ(parser.GetFrames()[0].width, 1.0f);
    EXPECT_FLOAT_EQ(parser.GetFrames()[0].dx, 0.0f);
    EXPECT_FLOAT_EQ(parser.GetFrames()[0].dy, 0.0f);
    EXPECT_EQ(parser.GetFrames()[1].sourceIndex, 1);
    EXPECT_FLOAT_EQ(parser.GetFrames()[1].duration, 1.0f);
}

TEST_F(ImageParserTest, SwitchesAndRatesTakeTheirDefaultsWhenUnreadable)
{
    struct SCase
    {
        const char* blend;
        bool expected;
    };
    const SCase cases[] = {{"TRUE", true}, {"t", true}, {"1", true},
                           {"yes", false}, {"", false}, {"0", false}};
    for (const SCase& row : cases)
    {
        ASSERT_TRUE(Parse(std::string("<animatedimage blendframes=\"") + row.blend +
                          "\"><f source=\"a\"/></animatedimage>"));
        EXPECT_EQ(parser.GetBlendFrames(), row.expected) << row.blend;
    }
    // A rate that is no positive number would give endless or negative frames.
    // A rate so small that one over it overflows (1e-40) would make every frame last for ever.
    for (const char* fps : {"", "abc", "0", "-2", "1e40", "1e-40"})
    {
        ASSERT_TRUE(
            Parse(std::string("<animatedimage fps=\"") + fps + "\"><f source=\"a\"/></animatedimage>"));
        // 1e40 is too large for a float as well; taken as infinity it would give frames of no
        // duration, so it also falls back to one second.
        EXPECT_FLOAT_EQ(parser.GetFrames()[0].duration, 1.0f) << fps;
    }
}

TEST_F(ImageParserTest, RefusesDescriptorsWithoutFramesOrSources)
{
    // One frame without a source spoils the whole description, even if the frame before it is
    // good. A wrong root element is refused although its frame would be valid.
    const char* cases[] = {
        "<animatedimage/>",
        "<animatedimage><f source=\"a\"/><f/></animatedimage>",
        "<animatedimage><f source=\"\"/></animatedimage>",
        "<other><f source=\"a\"/></other>",
        "not xml at all",
        "",
    };
    for (const char* xml : cases)
        EXPECT_FALSE(Parse(xml)) << xml;
    EXPECT_FALSE(parser.Parse("missing.niloimage"));
}

TEST_F(ImageParserTest, DamagedDescriptorsFailCleanly)
{
    const std::string original = "<animatedimage fps=\"12\" width=\"64\" height=\"32\" randomstart=\"1\">"
                                 "<frame source=\"a.png\" left=\"0\" top=\"0\" right=\"0.5\" bottom=\"1\"/>"
                                 "<frame source=\"b.png\" dx=\"4\" dy=\"2\" width=\"32\"/></animatedimage>";
    // Makes sure the text is accepted while whole; otherwise the damaged copies might all be
    // turned away early and exercise little of the parser.
    ASSERT_TRUE(Parse(original));
    for (size_t length = 0; length < original.size(); ++length)
        Parse(original.substr(0, length));
    for (size_t byte = 0; byte < original.size(); ++byte)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            std::string flipped = original;
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            // The result is ignored on purpose: a flipped bit inside a number or a file name can
            // leave a valid description. The test passes if no call crashes or hangs.
            Parse(flipped);
        }
    }
    SUCCEED();
}
} // namespace
} // namespace Tovra::Test

// The developer tools' readers of outside bytes. The first byte picks one:
// - a screenshot tour script, started as a file's text is and run to its end over a hierarchy with a
//   generator and a key trigger: commands are consumed, a wait never exceeds ten seconds, only F13 to F24
//   reach the trigger, and the tour asks for the game's end once its words are used up;
// - a used-texture list ("usedtextures.dump"): every name it yields is lower-cased and names its record;
// - a texture name: the report's pattern test answers as the regular expression it stands for.
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/BuildSettings/CTextureInformationManager.h"
#include "core/Source/GameObjects/CKeyTriggers.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/ScreenshotGenerator/CScreenshotGenerator.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr size_t kLargestScript = 4096;
constexpr size_t kLongestName = 256;
// A script of 4096 bytes holds at most 2048 words; each update runs one command.
constexpr int kMostFrames = 2100;

class CFuzzKeyTrigger : public CKeyTrigger
{
    TV_RTTI_CLASS(CFuzzKeyTrigger, CKeyTrigger)

public:
    bool KeyboardKeyUp(int32_t key) override
    {
        m_Keys.push_back(key);
        return CKeyTrigger::KeyboardKeyUp(key);
    }
    std::vector<int32_t> m_Keys;
};
} // namespace

TV_RTTI_IMPLEMENT(CFuzzKeyTrigger, 0)
bool CFuzzKeyTrigger::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
void RunScript(std::string_view text)
{
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return;
    std::vector<std::string> lines;
    CScreenshotGenerator::ResetTour();
    CScreenshotGenerator::SetConsoleRunner(
        [&lines](const char* line)
        {
            lines.emplace_back(line);
            return true;
        });
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    auto generator = std::static_pointer_cast<CScreenshotGenerator>(hierarchy->CreateObject(
        "Generator", CScreenshotGenerator::GetStaticTypeInfo(), hierarchy->GetRoot()));
    auto trigger = std::static_pointer_cast<CFuzzKeyTrigger>(
        hierarchy->CreateObject("Trigger", CFuzzKeyTrigger::GetStaticTypeInfo(), hierarchy->GetRoot()));
    generator->OnLoad();
    const size_t words = CScreenshotGenerator::SplitScript(text).size();
    CScreenshotGenerator::StartScript(text);
    TV_FUZZ_CHECK(CScreenshotGenerator::IsRunning(), "a read script starts the tour");
    TV_FUZZ_CHECK(CScreenshotGenerator::GetQueue().size() < words || words == 0,
                  "the first command ran at once");
    auto ended = [&lines] { return !lines.empty() && lines.back() == "exit"; };
    for (int frame = 0; frame < kMostFrames && !ended(); ++frame)
    {
        const size_t before = CScreenshotGenerator::GetQueue().size();
        generator->Update(0.1f);
        TV_FUZZ_CHECK(CScreenshotGenerator::GetQueue().size() <= before, "the queue only shrinks");
        TV_FUZZ_CHECK(generator->GetCountdown() <= CScreenshotGenerator::kLongestWait,
                      "a wait is at most 10 s");
    }
    TV_FUZZ_CHECK(CScreenshotGenerator::GetQueue().empty(), "every word is consumed");
    TV_FUZZ_CHECK(ended(), "a used-up script ends the game");
    for (int32_t key : trigger->m_Keys)
        TV_FUZZ_CHECK(key >= 94 && key <= 105, "only F13 to F24 are pressed");
    CScreenshotGenerator::ResetTour();
    CScreenshotGenerator::SetConsoleRunner(nullptr);
    hierarchy->Finalize();
}

void ReadUsedTextures(const uint8_t* data, size_t size)
{
    CTextureInformationManager::TextureMap used;
    used["kept.png"] = std::make_shared<TextureDescriptor>("kept.png");
    if (!CTextureInformationManager::ReadUsedTextureList(Fuzz::ReaderOn(data, size), used))
    {
        TV_FUZZ_CHECK(used.size() == 1 && used.count("kept.png"),
                      "a list without a document changes nothing");
        return;
    }
    for (const auto& [key, descriptor] : used)
    {
        TV_FUZZ_CHECK(descriptor && descriptor->m_Name == key, "a record is named by its key");
        TV_FUZZ_CHECK(Utf8ToLower(key) == key, "a key is lower-cased");
    }
}

void MatchTextureName(std::string_view name)
{
    const std::string lower = Utf8ToLower(name);
    static const std::regex kPattern(R"([^\\/:*?"<>|]+\.(png|jpg|jpeg|dds|bmp|ogv|webm|tovramovie))");
    const bool expected = std::regex_search(lower, kPattern);
    TV_FUZZ_CHECK(CTextureInformationManager::IsTextureName(lower) == expected,
                  "the name test answers as its pattern does");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 3;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode == 0 && rest.size() <= kLargestScript)
        RunScript(rest);
    else if (mode == 1)
        ReadUsedTextures(data + 1, size - 1);
    else if (mode == 2 && rest.size() <= kLongestName)
        MatchTextureName(rest);
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        std::string(1, '\0') + "goto hall\nwait 2\nsnap\ngoto library\npress F13\nwait 30\nsnap\n",
        std::string(1, '\0') + "press f24 press F5 wait x goto\tnowhere wait",
        std::string(1, '\1') +
            "<used_textures>\n\t<texture name=\"Door.PNG\"/>\n\t<texture/>\n</used_textures>\n",
        std::string(1, '\1') + "<used_textures",
        std::string(1, '\2') + "Icon.PNG.bak",
        std::string(1, '\2') + "a|.png dir/x.tovramovie readme.txt",
    };
}

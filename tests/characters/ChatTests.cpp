// Dialogues loaded from map XML as content writes them: a chat, its states and options, and the one chat
// panel with a header label and three option labels. The events of a start and an end come in their order,
// the panel fades its labels and opens them to input only once they are fully shown, conditions decide what
// is offered, and a state's "Reached" is kept in the saved game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Chat/CChat.h"
#include "core/Source/GameObjects/Chat/CChatPanel.h"
#include "core/Source/GameObjects/Chat/CInvokeChatAction.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
std::string ChatRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// A recorder in the object's list: "action <list>_<tag>" in the journal when the list runs.
std::string Heard(const std::string& list, const std::string& tag, int number)
{
    return Object(list + "_" + tag, "CControlsActionRecorder", number, "");
}

std::string Label(const std::string& name, int number)
{
    return Object(name, "CLabel", number, Size(200, 20) + Prop("Font Name", "label"));
}

// The panel (number 20) with its header label and three option labels, every event list heard.
std::string ChatPanel()
{
    return Object("Panel", "CChatPanel", 20,
                  Size(400, 200) + Prop("Header Label", ChatRef(21)) +
                      Prop("Option Labels", ChatRef(22) + "|" + ChatRef(23) + "|" + ChatRef(24)),
                  Label("Header", 21) + Label("First", 22) + Label("Second", 23) + Label("Third", 24) +
                      Heard("OnStartChat", "Panel", 25) + Heard("OnEndChat", "Panel", 26));
}

struct SOptionLook
{
    const char* m_Name;
    const char* m_Text;
    int m_Next;  // the number of the next state, 0 for none
    std::string m_Conditions;
    std::string m_Properties = {};
};

// A state numbered n with its options numbered from n + 1; its show lists are heard.
std::string State(const std::string& name, int number, const std::string& header,
                  const std::vector<SOptionLook>& options)
{
    std::string refs;
    std::string children = Heard("OnShow", name, number + 90) + Heard("OnFirstShow", name, number + 91);
    for (size_t i = 0; i < options.size(); ++i)
    {
        const SOptionLook& option = options[i];
        const int own = number + 1 + static_cast<int>(i);
        refs += (i == 0 ? "" : "|") + ChatRef(own);
        children += Object(option.m_Name, "CChatOption", own,
                           Prop("Text", option.m_Text) +
                               (option.m_Next != 0 ? Prop("Next State", ChatRef(option.m_Next)) : std::string()) +
                               option.m_Properties,
                           option.m_Conditions);
    }
    return Object(name, "CChatState", number, Prop("Header Text", header) + Prop("Options", refs), children);
}

std::string Chat(const std::string& name, int number, int start)
{
    return Object(name, "CChat", number, Prop("Starting State", ChatRef(start)),
                  Heard("OnStart", name, number + 1) + Heard("OnEnd", name, number + 2));
}

// Greeting (100) asks or says goodbye; Question (200) leads back to the greeting or ends.
std::string Dialogue()
{
    return Chat("Talk", 50, 100) +
           State("Greeting", 100, "hello", {{"Ask", "ask", 200, ""}, {"Bye", "bye", 0, ""}}) +
           State("Question", 200, "answer", {{"Again", "again", 100, ""}, {"Done", "done", 0, ""}});
}

class ChatTest : public CControlsFixture
{
protected:
    std::shared_ptr<CChatPanel> Panel() { return Find<CChatPanel>("Panel"); }
    std::shared_ptr<CChat> Talk() { return Find<CChat>("Talk"); }
    std::shared_ptr<CLabel> LabelNamed(const std::string& name) { return Find<CLabel>(name); }
    void Seconds(float seconds)
    {
        for (float left = seconds; left > 1e-4f; left -= 0.05f)
            Frame(0.05f);
    }
    void Click(const std::string& label) { LabelNamed(label)->FireClickEvents(CLICK_LEFT, vec2{1.0f, 1.0f}); }
    std::vector<std::string> Texts()
    {
        return {LabelNamed("Header")->GetText(), LabelNamed("First")->GetText(), LabelNamed("Second")->GetText(),
                LabelNamed("Third")->GetText()};
    }
    std::vector<bool> Open()
    {
        return {LabelNamed("First")->IsNoInput() == 0, LabelNamed("Second")->IsNoInput() == 0,
                LabelNamed("Third")->IsNoInput() == 0};
    }
};

const auto* const g_ChatEnvironment = AddGameEnvironment();
} // namespace

TEST_F(ChatTest, AStartAndAnEndRaiseTheirEventsInOrder)
{
    LoadControls(ChatPanel() + Dialogue());
    ASSERT_TRUE(Talk()->Invoke());
    EXPECT_EQ(ControlsJournal(),
              (std::vector<std::string>{"action OnFirstShow_Greeting", "action OnShow_Greeting",
                                        "action OnStartChat_Panel", "action OnStart_Talk"}));
    EXPECT_TRUE(Find<CChatState>("Greeting")->IsReached());
    EXPECT_FALSE(Find<CChatState>("Question")->IsReached());
    Seconds(1.0f);
    ControlsJournal().clear();
    Click("Second");  // "bye" ends the chat
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnEnd_Talk", "action OnEndChat_Panel"}));
    EXPECT_EQ(Panel()->GetRunningChat(), nullptr);
    Seconds(1.0f);
    EXPECT_FALSE(Panel()->IsVisibleLocal());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", "", ""}));

    // A second start shows the reached state again: no first showing.
    ControlsJournal().clear();
    ASSERT_TRUE(Talk()->Invoke());
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnShow_Greeting", "action OnStartChat_Panel",
                                                           "action OnStart_Talk"}));
}

TEST_F(ChatTest, LabelsFadeAndOpenToInputOnlyWhenFullyShown)
{
    LoadControls(ChatPanel() + Dialogue());
    EXPECT_FALSE(Panel()->IsVisibleLocal());
    ASSERT_TRUE(Talk()->Invoke());
    // Hidden before: the texts are there at once, the panel fades in and the options stay closed.
    EXPECT_TRUE(Panel()->IsVisibleLocal());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello", "ask", "bye", ""}));
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    Seconds(0.4f);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    Seconds(0.2f);
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(LabelNamed("Third")->IsVisibleLocal());

    // A choice with a next state: its events at once, the old texts while the labels fade out.
    ControlsJournal().clear();
    Click("First");
    EXPECT_EQ(ControlsJournal(),
              (std::vector<std::string>{"action OnFirstShow_Question", "action OnShow_Question"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello", "ask", "bye", ""}));
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    Seconds(0.55f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"answer", "again", "done", ""}));
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    Seconds(0.55f);
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Panel()->IsVisibleLocal());

    // An option back to the first state: shown again, only "OnShow".
    ControlsJournal().clear();
    Click("First");
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnShow_Greeting"}));
}

TEST_F(ChatTest, ConditionsDecideWhatIsOfferedAndSurplusOptionsAreDropped)
{
    // Five options for three labels; "Later" only once the question was reached, "Any" offered by one of
    // two conditions, "All" hidden since not both hold.
    const auto reached = [](int number, bool reverse)
    {
        return Object("Conditions_" + std::to_string(number), "CIsChatStateReachedCondition", number,
                      Prop("Target State", ChatRef(200)) + (reverse ? Prop("Reverse", "1") : std::string()));
    };
    LoadControls(ChatPanel() + Chat("Talk", 50, 100) +
                 State("Greeting", 100, "hello",
                       {{"Later", "later", 200, reached(400, false)},
                        {"One", "one", 200, ""},
                        {"Any", "any", 200, reached(402, false) + reached(403, true)},
                        {"All", "all", 200, reached(404, false) + reached(405, true), Prop("All conditions must be true", "1")},
                        {"Two", "two", 200, ""},
                        {"Three", "three", 200, ""}}) +
                 State("Question", 200, "answer", {}));
    {
        CCapturedLog log;
        ASSERT_TRUE(Talk()->Invoke());
        EXPECT_TRUE(log.HasLine("To many options! Found 4 to show but only 3 labels specified! Ignoring last ones."))
            << ::testing::PrintToString(log.Lines());
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello", "one", "any", "two"}));
    EXPECT_EQ(Panel()->GetOfferedCount(), 3u);
    Seconds(0.6f);
    Click("First");
    Seconds(1.2f);
    // A state without options stays on screen with its header only.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"answer", "", "", ""}));
    EXPECT_EQ(Panel()->GetOfferedCount(), 0u);
    // Now reached: "Later" is offered first.
    ASSERT_TRUE(Talk()->Invoke());
    Seconds(0.6f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello", "later", "one", "any"}));
}

TEST_F(ChatTest, WithoutAPanelOrAStartingStateNothingStarts)
{
    LoadControls(Dialogue() + Chat("Empty", 60, 999) +
                 Object("Invoke", "CInvokeChatAction", 70, Prop("Target Chat", ChatRef(50))) +
                 Object("InvokeNothing", "CInvokeChatAction", 71, ""));
    {
        CCapturedLog log;
        EXPECT_FALSE(Talk()->Invoke());
        EXPECT_FALSE(Find<CInvokeChatAction>("Invoke")->FireAction());
        EXPECT_EQ(log.Count("Can't find ChatPanel instance!"), 2) << ::testing::PrintToString(log.Lines());
    }
    EXPECT_FALSE(Find<CInvokeChatAction>("InvokeNothing")->FireAction());
    EXPECT_TRUE(ControlsJournal().empty());

    LoadControls(ChatPanel() + Dialogue() + Chat("Empty", 60, 999) +
                 Object("Invoke", "CInvokeChatAction", 70, Prop("Target Chat", ChatRef(60))));
    CCapturedLog log;
    EXPECT_FALSE(Find<CInvokeChatAction>("Invoke")->FireAction());
    EXPECT_FALSE(Panel()->IsVisibleLocal());
    EXPECT_TRUE(ControlsJournal().empty());
    EXPECT_EQ(log.CountLetter('e'), 0);
}

TEST_F(ChatTest, AChatStartedAfterAnEndWhileThePanelFadesOutShowsNormally)
{
    LoadControls(ChatPanel() + Dialogue());
    ASSERT_TRUE(Talk()->Invoke());
    Seconds(0.6f);
    Click("Second");
    Seconds(0.2f);
    ASSERT_TRUE(Talk()->Invoke());
    Seconds(1.0f);
    EXPECT_TRUE(Panel()->IsVisibleLocal());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello", "ask", "bye", ""}));
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Panel()->GetRunningChat(), Talk());
}

TEST_F(ChatTest, AChoiceIsBoundedAndAGoneChatClosesThePanel)
{
    LoadControls(ChatPanel() + Dialogue());
    ASSERT_TRUE(Talk()->Invoke());
    Seconds(0.6f);
    Panel()->ChooseOption(2);
    Panel()->ChooseOption(100);
    EXPECT_EQ(Panel()->GetRunningChat(), Talk());
    ControlsJournal().clear();
    hierarchy->DestroyObject(Talk());
    Panel()->ChooseOption(0);
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"action OnEndChat_Panel"}));
    Seconds(1.0f);
    EXPECT_FALSE(Panel()->IsVisibleLocal());
}

TEST_F(ChatTest, AStateThatStartsItsOwnChatOnShowDoesNotRecurse)
{
    LoadControls(ChatPanel() + Chat("Talk", 50, 100) +
                 Object("Greeting", "CChatState", 100, Prop("Header Text", "hello"),
                        Object("OnShow_again", "CInvokeChatAction", 101, Prop("Target Chat", ChatRef(50)))));
    ASSERT_TRUE(Talk()->Invoke());
    Seconds(0.6f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello", "", "", ""}));
    EXPECT_EQ(JournalWith("action OnStartChat").size(), 2u);
}

TEST_F(ChatTest, FontTextsGatherEveryStateOfALoopOnce)
{
    LoadControls(ChatPanel() + Dialogue());
    std::vector<std::pair<std::string, std::string>> texts;
    Talk()->GatherFontTexts(texts);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"label", "answer"}, {"label", "hello"}, {"label", "again"}, {"label", "ask"},
        {"label", "bye"},    {"label", "done"}};
    EXPECT_EQ(texts, expected);
}

TEST_F(ChatTest, ReachedSurvivesASave)
{
    LoadControls(ChatPanel() + Dialogue());
    ASSERT_TRUE(Talk()->Invoke());
    std::shared_ptr<IStream> stream = MemoryStream::Create();
    {
        CGameSaver saver;
        ASSERT_TRUE(saver.Init(StreamWriter::Create(stream, false)));
        ASSERT_TRUE(Find<CChatState>("Greeting")->Save(saver));
        ASSERT_TRUE(saver.Finish());
    }
    const std::string bytes(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    LoadControls(ChatPanel() + Dialogue());
    ASSERT_FALSE(Find<CChatState>("Greeting")->IsReached());
    CGameLoader loader;
    ASSERT_TRUE(loader.InitLoader(StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true), true)));
    ASSERT_TRUE(Find<CChatState>("Greeting")->Load(loader, nullptr));
    EXPECT_TRUE(Find<CChatState>("Greeting")->IsReached());
}
} // namespace Tovra::Test

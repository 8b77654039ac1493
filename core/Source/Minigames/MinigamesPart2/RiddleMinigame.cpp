/*
 * Deals a word puzzle onto letter tiles and judges it after clicks. StartGame draws a riddle,
 * turns its answer into text, lays the letters over the middle tiles and gives those tiles their
 * candidates, with the right letter at index 0. A click first steps the tile's own index and then,
 * through the tile's click trigger, reaches OnLabelClicked, which tests the tiles and finishes the
 * game once they are right. The letter list is the shared state: StartGame fills it, and the
 * solved test, skip and reset work through it.
 */
#include "core/Source/Minigames/MinigamesPart2/RiddleMinigame.h"

#include <algorithm>
#include "core/Source/Base/NiloRandom.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRiddleLetter, 0)
TV_RTTI_IMPLEMENT(CWordRiddle, 0)
TV_RTTI_IMPLEMENT(CRiddleMinigame, 0)

namespace
{
const char* const kRiddlesField = "Riddles";
const char* const kLabelClickedFunction = "OnLabelClicked";
const char* const kRiddleDescriptionField = "Riddle Description";
const char* const kRiddleAnswerField = "Riddle Answer";

std::shared_ptr<IDropDownList> WordRiddleDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CWordRiddle");
    return list;
}

// Without a locale system the key itself serves as the answer. An empty key gives an empty text,
// which StartGame then refuses as a riddle without text.
std::string AnswerText(const std::string& key)
{
    if (key.empty())
        return std::string();
    const std::shared_ptr<ILocaleSystem>& locale = SceneServices().m_LocaleSystem;
    return locale ? locale->GetText(key.c_str()) : key;
}

// The count must not be zero, since it is the divisor; StartGame rules out an empty riddle list
// and an empty answer before it draws.
uint32_t RandomBelow(uint32_t count)
{
    return static_cast<uint32_t>(NiloRand()) % count;
}
} // namespace

// ---- CRiddleLetter -----------------------------------------------------------------------------------------

bool CRiddleLetter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRiddleLetter;
    // The candidates are registered one array slot at a time, as Letter0 to Letter3, so these
    // names follow the slot order and slot 0 stays the right letter.
    for (int32_t i = 0; i < kCandidates; ++i)
        type->AddField(SetFieldFlags(
            CreateElementField("", "Letter" + std::to_string(i), &C::m_Letters, static_cast<size_t>(i)),
            kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Index", &C::m_Index), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Locked", &C::m_Locked), kFieldReadOnly));
    return true;
}

// Clears the state only: the text on the tile stays as it was until ShowCandidate is called.
void CRiddleLetter::Reset()
{
    m_Locked = false;
    m_Index = 0;
    for (std::string& letter : m_Letters)
        letter.clear();
}

// A locked tile returns before the base call, so its click raises no event and the minigame
// neither plays the sound nor tests for a win.
void CRiddleLetter::FireClickEvents(int32_t kind, const vec2& position)
{
    if (m_Locked)
        return;
    const int32_t from = WrapIndex(m_Index);
    int32_t index = WrapIndex(from + 1);
    // A neighbour that reads the same would make the click look dead, so the search goes on round
    // the ring. With candidates A, A, B, C at index 0, slot 1 also reads A, and slot 2 is taken.
    // If all four read alike, the index still moves on by one.
    if (m_Letters[index] == m_Letters[from])
    {
        for (int32_t step = 1; step < kCandidates; ++step)
        {
            const int32_t candidate = WrapIndex(index + step);
            if (m_Letters[candidate] != m_Letters[index])
            {
                index = candidate;
                break;
            }
        }
    }
    m_Index = index;
    ShowCandidate();
    // The base call comes last: the handlers it fires test the solution and must already see the
    // new letter.
    CLabel::FireClickEvents(kind, position);
}

// ---- CWordRiddle -------------------------------------------------------------------------------------------

bool CWordRiddle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CWordRiddle;
    type->AddField(CreateField("", kRiddleDescriptionField, &C::m_Description)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Riddle Description Font", &C::m_DescriptionFont));
    type->AddField(CreateField("", kRiddleAnswerField, &C::m_Answer)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Riddle Answer Font", &C::m_AnswerFont));
    type->AddField(CreateField("", "Percent", &C::m_Percent));
    type->AddField(CreateField("", "Start From First", &C::m_StartFromFirst));
    return true;
}

// Answers by field name, so the two text fields report their own fonts; other names go to the base
// class. The names are the constants used at registration, which keeps both places in step.
void CWordRiddle::GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                                  const std::string& extra)
{
    if (textName == kRiddleDescriptionField)
        fonts.push_back(m_DescriptionFont);
    else if (textName == kRiddleAnswerField)
        fonts.push_back(m_AnswerFont);
    else
        CHierarchyObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CWordRiddle::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    collector.emplace_back(m_DescriptionFont, m_Description);
    collector.emplace_back(m_AnswerFont, m_Answer);
}

// ---- CRiddleMinigame ---------------------------------------------------------------------------------------

bool CRiddleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRiddleMinigame;
    type->AddField(CreateField("", "Letters Root", &C::m_LettersRoot));
    type->AddField(CreateField("", "Description Label", &C::m_DescriptionLabel));
    type->AddField(CreateField("", "Lock Color", &C::m_LockColor));
    type->AddField(CreateField("", "Normal Color", &C::m_NormalColor));
    type->AddField(CreateField("", "Disable Letters On Finish", &C::m_DisableLettersOnFinish));
    type->AddField(CreateField("", "Letter Click Sound", &C::m_ClickSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    // StartGame fills this list, not content, which is why it is read-only.
    type->AddField(SetFieldFlags(CreateVectorField("", "Letters", &C::m_Letters), kFieldReadOnly));
    // No member stands behind this field: StartGame looks it up by the same name and collects the
    // riddle objects attached to it.
    type->AddField(SetFieldFlags(CreateField("", kRiddlesField), kFieldCustom)) |
        FieldDropDownFactory(&WordRiddleDropDown);
    type->AddFunction(CreateFunction(kLabelClickedFunction, &C::OnLabelClicked));
    return true;
}

// References whose tile is gone are left out, so a position here can differ from the one in
// m_Letters.
std::vector<std::shared_ptr<CRiddleLetter>> CRiddleMinigame::GetLetters() const
{
    std::vector<std::shared_ptr<CRiddleLetter>> letters;
    letters.reserve(m_Letters.size());
    for (const reference_ptr<CRiddleLetter>& entry : m_Letters)
    {
        if (std::shared_ptr<CRiddleLetter> letter = entry.lock())
            letters.push_back(std::move(letter));
    }
    return letters;
}

// Tiles that are gone are passed over. A tile that was never given candidates holds four equal
// empty strings, so it counts as right at any index; unused hidden tiles of that kind do not block
// the win.
bool CRiddleMinigame::IsRiddleSolved() const
{
    for (const reference_ptr<CRiddleLetter>& entry : m_Letters)
    {
        const std::shared_ptr<CRiddleLetter> letter = entry.lock();
        if (letter && !letter->IsRight())
            return false;
    }
    return true;
}

// Appends without clearing, so StartGame empties the list first. The order in which the tiles are
// found decides which tile takes which letter of the answer.
void CRiddleMinigame::CollectLetters(const std::shared_ptr<CHierarchyObject>& root)
{
    std::vector<std::shared_ptr<CRiddleLetter>> found;
    CollectDescendants<CRiddleLetter>(root, found);
    for (const std::shared_ptr<CRiddleLetter>& letter : found)
        m_Letters.emplace_back(letter);
}

void CRiddleMinigame::StartGame()
{
    m_Letters.clear();
    std::vector<std::shared_ptr<CWordRiddle>> riddles;
    if (const std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", kRiddlesField))
    {
        const std::shared_ptr<CHierarchyObjectCollection> items = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : items->GetObjects())
        {
            if (std::shared_ptr<CWordRiddle> riddle = DynamicCast<CWordRiddle>(object))
                riddles.push_back(std::move(riddle));
        }
    }
    if (riddles.empty())
    {
        TV_LOG_ERROR(1, "There is no riddles defined for that minigame object !");
        return;
    }
    // A deterministic run deals the riddle from its seed and the riddle's place alone: what the room drew
    // before (a hover's highlight, an idle glimmer) would otherwise change the deal with the player's pace.
    // Without a fixed seed this changes nothing.
    const CPlaceLoadRandomScope dealScope(GetPath());
    const std::shared_ptr<CWordRiddle>& riddle = riddles[RandomBelow(static_cast<uint32_t>(riddles.size()))];
    const std::string answer = AnswerText(riddle->GetAnswer());
    // Counts characters, not bytes, to match the character positions Utf8Substr takes below; a
    // letter of several bytes still fills one tile.
    const uint32_t n = Utf8Length(answer);
    if (n == 0)
    {
        TV_LOG_ERROR(1, "There is no text for selected riddle !");
        return;
    }
    const std::shared_ptr<CHierarchyObject> root = m_LettersRoot.lock();
    if (!root)
    {
        TV_LOG_ERROR(1, "Letters root is null !");
        return;
    }
    CollectLetters(root);
    const std::vector<std::shared_ptr<CRiddleLetter>> tiles = GetLetters();
    if (tiles.size() < n)
    {
        TV_LOG_ERROR(1, "Too few letter objects for selected riddle (%d,%d)", static_cast<int>(tiles.size()),
                     static_cast<int>(n));
        return;
    }
    if (std::shared_ptr<CLabel> label = m_DescriptionLabel.lock())
    {
        // The label is given the description's key as it stands, while the answer had to be turned
        // into text above because it is cut into letters.
        label->SetFontName(riddle->GetDescriptionFont());
        label->SetTextKey(riddle->GetDescription());
    }
    // The given letters: a share of the answer, never all of it.
    std::vector<bool> given(n, false);
    // The share rounds down and is capped at one less than the length. Seven letters at 40 percent
    // give 280 / 100 = 2; at 100 percent they give 6, not 7. A one-letter answer gets none.
    const int64_t percent = std::clamp(riddle->GetPercent(), 0, 100);
    uint32_t k = std::min(static_cast<uint32_t>(percent * n / 100), n - 1);
    // The first letter counts as part of the share, so it takes one from k.
    if (k > 0 && riddle->StartsFromFirst())
    {
        given[0] = true;
        --k;
    }
    // A position already given is drawn again without lowering k. The loop can end because at most
    // n - 1 letters are given, so a free position remains.
    while (k > 0)
    {
        const uint32_t drawn = RandomBelow(n);
        if (given[drawn])
            continue;
        given[drawn] = true;
        --k;
    }
    for (const std::shared_ptr<CRiddleLetter>& tile : tiles)
        tile->SetVisible(false);
    // Centres the answer: ten tiles and seven letters give (10 - 7) / 2 = 1, so tiles 1 to 7 are
    // used. An odd spare tile falls on the far side.
    const size_t first = (tiles.size() - n) / 2;
    for (uint32_t i = 0; i < n; ++i)
    {
        const std::shared_ptr<CRiddleLetter>& tile = tiles[first + i];
        tile->SetFontName(riddle->GetAnswerFont());
        tile->SetVisible(true);
        // Takes off a lock and the candidates left by an earlier start before the tile is dealt
        // again.
        tile->Reset();
        tile->DisconnectTriggerByName("OnClick");
        tile->ConnectUniqueTriggerTo("OnClick", this, kLabelClickedFunction);
        tile->SetCandidate(0, Utf8Substr(answer, i, 1));
        // These draws may repeat each other or the right letter. IsRight therefore compares text
        // as well as index, and a click skips over equal neighbours.
        for (int32_t c = 1; c < CRiddleLetter::kCandidates; ++c)
            tile->SetCandidate(c, Utf8Substr(answer, RandomBelow(n), 1));
        if (given[i])
        {
            tile->SetLocked(true);
            tile->SetIndex(0);
            tile->ShowCandidate();
            tile->SetColor(m_LockColor);
        }
        else
        {
            // The draw can land on index 0, so a whole deal may come out solved; the loop below
            // deals with that.
            tile->SetIndex(static_cast<int32_t>(RandomBelow(CRiddleLetter::kCandidates)));
            tile->ShowCandidate();
            tile->SetColor(m_NormalColor);
        }
    }
    // An answer whose letters are all alike cannot be shown unsolved: redrawing would never end.
    for (int32_t redraw = 0; IsRiddleSolved(); ++redraw)
    {
        if (redraw == kMostRedraws)
        {
            TV_LOG_WARNING(1, "Riddle answer cannot be shown unsolved in %s", GetPath().c_str());
            break;
        }
        // Only the shown index is drawn again; the candidates and the given letters stay. For an
        // answer such as AAA no redraw can help, and the loop stops after a hundred of them.
        for (uint32_t i = 0; i < n; ++i)
        {
            const std::shared_ptr<CRiddleLetter>& tile = tiles[first + i];
            if (given[i] || tile->IsLocked())
                continue;
            tile->SetIndex(static_cast<int32_t>(RandomBelow(CRiddleLetter::kCandidates)));
            tile->ShowCandidate();
        }
    }
}

// Runs after the tile has stepped to its new letter, so the test below judges the board as the
// player now sees it.
void CRiddleMinigame::OnLabelClicked(const SEventCallInfo& /*info*/)
{
    if (!IsInteractive())
        return;
    // The field names a sound file (content gives "riddle_letter.snd"): the sound manager plays it, not the
    // project's list of named mechanics sounds, which would never find a file name.
    if (!m_ClickSound.empty())
    {
        if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
            sounds->Play(m_ClickSound, false);
    }
    if (!IsRiddleSolved())
        return;
    if (m_DisableLettersOnFinish)
    {
        for (const std::shared_ptr<CRiddleLetter>& tile : GetLetters())
            tile->SetNoInput(true);
    }
    FinishGame();
}

// Index 0 holds the right letter, so setting it everywhere shows the answer; given tiles already
// stand there.
void CRiddleMinigame::SkipGame()
{
    for (const std::shared_ptr<CRiddleLetter>& tile : GetLetters())
    {
        tile->SetIndex(0);
        tile->ShowCandidate();
    }
    FinishGame();
}

// Keeps the riddle, the candidates and the given letters; only the shown index of the unlocked
// tiles is drawn anew.
void CRiddleMinigame::ResetGame()
{
    for (const std::shared_ptr<CRiddleLetter>& tile : GetLetters())
    {
        if (tile->IsLocked())
            continue;
        tile->SetIndex(static_cast<int32_t>(RandomBelow(CRiddleLetter::kCandidates)));
        tile->ShowCandidate();
    }
}
} // namespace Tovra

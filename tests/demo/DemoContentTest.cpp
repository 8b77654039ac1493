// What the demo's content files promise, read from the files themselves (content/demo/Game): every key a
// caption, hover text or comment names is in the shipped dictionary with a text of its own, so no label shows
// its key, and the game loads that dictionary; every object of a location that has a size or a picture sits
// under a scene, the only thing that draws it; nothing the player clicks in a room lies under the HUD's buttons
// or its comment, and no exit lies under a picture drawn over it.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Tovra::Test
{
namespace
{
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// One object of a content file: its name, class, properties and place in the tree.
struct SObject
{
    std::string m_Name;
    std::string m_Class;
    std::string m_Guid;
    std::map<std::string, std::string> m_Properties;
    SObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<SObject>> m_Children;

    std::string Path() const { return m_Parent ? m_Parent->Path() + "." + m_Name : m_Name; }
};

// The content files hold one element a line: objects open and close, properties carry their value.
std::unique_ptr<SObject> ReadObjects(const std::filesystem::path& file)
{
    auto root = std::make_unique<SObject>();
    root->m_Name = file.filename().string();
    SObject* current = root.get();
    const std::regex open("<OBJECT NAME=\"([^\"]*)\" CLASSNAME=\"([^\"]*)\"(?: GUID=\"([^\"]*)\")?");
    const std::regex property("<PROPERTY NAME=\"([^\"]*)\">(.*)</PROPERTY>");
    std::istringstream lines(ReadFile(file));
    for (std::string line; std::getline(lines, line);)
    {
        std::smatch found;
        if (std::regex_search(line, found, open))
        {
            auto child = std::make_unique<SObject>();
            child->m_Name = found[1];
            child->m_Class = found[2];
            child->m_Guid = found[3];
            child->m_Parent = current;
            SObject* next = child.get();
            current->m_Children.push_back(std::move(child));
            current = next;
            if (line.find("/>") != std::string::npos)
                current = current->m_Parent;
        }
        else if (line.find("</OBJECT>") != std::string::npos && current->m_Parent)
            current = current->m_Parent;
        else if (std::regex_search(line, found, property))
            current->m_Properties[found[1]] = found[2];
    }
    return root;
}

template <typename Visit>
void EachObject(const SObject& object, Visit visit)
{
    for (const std::unique_ptr<SObject>& child : object.m_Children)
    {
        visit(*child);
        EachObject(*child, visit);
    }
}

// The last object below the root of the class, or null.
const SObject* LastOfClass(const SObject& root, const std::string& className)
{
    const SObject* found = nullptr;
    EachObject(root,
               [&](const SObject& object)
               {
                   if (object.m_Class == className)
                       found = &object;
               });
    return found;
}

// Every object below the root in the order its hierarchy draws it: a parent before its children, siblings in
// the file's order.
std::vector<const SObject*> InDrawOrder(const SObject& root)
{
    std::vector<const SObject*> drawn;
    EachObject(root, [&](const SObject& object) { drawn.push_back(&object); });
    return drawn;
}

std::vector<std::filesystem::path> ContentFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(DemoArtFolder()))
        if (entry.path().extension() == ".xml" && entry.path().filename() != "text.xml")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The shipped dictionary's rows: key and text.
std::map<std::string, std::string> Dictionary()
{
    std::map<std::string, std::string> rows;
    const std::string text = ReadFile(DemoArtFolder() / "text.xml");
    const std::regex row("<Row><Cell><Data ss:Type=\"String\">([^<]*)</Data></Cell><Cell><Data "
                         "ss:Type=\"String\">([^<]*)</Data></Cell></Row>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        rows[(*it)[1]] = (*it)[2];
    return rows;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A value that is a key rather than words: one token joined by underscores.
bool LooksLikeAKey(const std::string& value)
{
    static const std::regex key("[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+");
    return std::regex_match(value, key);
}

struct SRect
{
    float m_Left = 0.0f, m_Top = 0.0f, m_Right = 0.0f, m_Bottom = 0.0f;
    float Area() const { return std::max(0.0f, m_Right - m_Left) * std::max(0.0f, m_Bottom - m_Top); }
};

SRect Overlap(const SRect& a, const SRect& b)
{
    return SRect{std::max(a.m_Left, b.m_Left), std::max(a.m_Top, b.m_Top), std::min(a.m_Right, b.m_Right),
                 std::min(a.m_Bottom, b.m_Bottom)};
}

// A property of two numbers "x:y", or the default when the object has none.
std::pair<float, float> Pair(const SObject& object, const char* name, float fallback)
{
    const auto found = object.m_Properties.find(name);
    if (found == object.m_Properties.end())
        return {fallback, fallback};
    return {std::stof(found->second), std::stof(found->second.substr(found->second.find(':') + 1))};
}

// Where an object stands on the screen, through its ancestors' positions and scales (its pivot lands on its
// position; nothing here turns), and its size; false for an object without a size.
bool ScreenRect(const SObject& object, SRect& area)
{
    const auto width = object.m_Properties.find("|General|Graphics.Width");
    const auto height = object.m_Properties.find("|General|Graphics.Height");
    if (width == object.m_Properties.end() || height == object.m_Properties.end())
        return false;
    std::vector<const SObject*> chain;
    for (const SObject* at = &object; at; at = at->m_Parent)
        chain.insert(chain.begin(), at);
    float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    for (const SObject* at : chain)
    {
        const auto [px, py] = Pair(*at, "Transformation.Position", 0.0f);
        x += scaleX * px;
        y += scaleY * py;
        const auto [sx, sy] = Pair(*at, "Transformation.Scale", 1.0f);
        scaleX *= sx;
        scaleY *= sy;
    }
    const auto [pivotX, pivotY] = Pair(object, "Transformation.Pivot", 0.0f);
    x -= scaleX * pivotX;
    y -= scaleY * pivotY;
    area = SRect{x, y, x + scaleX * std::stof(width->second), y + scaleY * std::stof(height->second)};
    return true;
}

// A picture's width and height from its PNG header; zeros when the file is missing or no PNG.
std::pair<float, float> PictureSize(const std::string& name)
{
    const std::string bytes = ReadFile(DemoArtFolder() / name);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0.0f, 0.0f};
    const auto word = [&](size_t at)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<float>(value);
    };
    return {word(16), word(20)};
}

// The HUD's buttons and compass, which stand over every room and scene, with their areas on the screen.
std::vector<std::pair<std::string, SRect>> AlwaysShownHudButtons()
{
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    std::vector<std::pair<std::string, SRect>> buttons;
    EachObject(*hud,
               [&](const SObject& object)
               {
                   static const std::vector<std::string> kAlwaysShown = {
                       "InventoryButton", "MenuButton", "HintButton", "HintCompass",
                       "DiaryButton",     "GuideButton", "MapButton"};
                   SRect area;
                   if (std::find(kAlwaysShown.begin(), kAlwaysShown.end(), object.m_Name) != kAlwaysShown.end() &&
                       ScreenRect(object, area))
                       buttons.emplace_back(object.m_Name, area);
               });
    return buttons;
}
} // namespace

TEST(DemoContent, EveryKeyOnScreenHasAWordingInTheDictionary)
{
    const std::map<std::string, std::string> dictionary = Dictionary();
    ASSERT_GT(dictionary.size(), 10u) << "text.xml lists the demo's texts";
    for (const char* key : {"GAME_TITLE", "GAME_TITLE_SE"})
        EXPECT_EQ(dictionary.count(key), 1u) << "the window's title, " << key;
    size_t keys = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       const auto untranslated = object.m_Properties.find("Translate text");
                       if (untranslated != object.m_Properties.end() && untranslated->second == "0")
                           return;
                       for (const auto& [name, value] : object.m_Properties)
                       {
                           // A minigame's help is always looked up: words there are a key the dictionary
                           // lacks, shown as they are and never translated.
                           const bool help = name == "Logic.Help Text";
                           if (help && !value.empty())
                               EXPECT_TRUE(LooksLikeAKey(value)) << object.Path() << " " << name << " = " << value;
                           const bool shown = EndsWith(name, "Caption") || EndsWith(name, "Context Text") ||
                                              name == "Comment" || help;
                           if (!shown || !LooksLikeAKey(value))
                               continue;
                           ++keys;
                           const auto wording = dictionary.find(value);
                           ASSERT_NE(wording, dictionary.end()) << object.Path() << " " << name << " = " << value;
                           EXPECT_FALSE(wording->second.empty()) << value;
                           EXPECT_NE(wording->second, value) << value;
                       }
                   });
    }
    EXPECT_GE(keys, 20u) << "the menu's captions, the hover texts and the comments name keys";
}

// The dictionary keeps the first row of a key and drops any later one without a word, so a second room's
// row under a key already taken would show the first room's text there.
TEST(DemoContent, EveryDictionaryKeyIsWrittenOnce)
{
    const std::string text = ReadFile(DemoArtFolder() / "text.xml");
    const std::regex key("<Row><Cell><Data ss:Type=\"String\">([^<]*)</Data></Cell>");
    std::map<std::string, int> rows;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
        ++rows[(*it)[1]];
    ASSERT_GT(rows.size(), 10u) << "text.xml lists the demo's texts";
    for (const auto& [name, count] : rows)
        EXPECT_EQ(count, 1) << name;
}

TEST(DemoContent, TheGameLoadsItsDictionary)
{
    const SDriverRun run = RunDemoDriver("--frames 30", std::string(), "dictionary-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Loading dictionary file text.xml"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Dictionary file doesn't exists"), std::string::npos) << run.m_Output;
}

// Each mechanics sound keeps the copy it played last alive, and the live copies of one script may number ten
// at most: a script named by many of them has the rest of its ten left to sound at once, and a quick run of
// clicks past that is silent ("More than 10 instances of sound ..."). Seven names on the click once left it
// three.
TEST(DemoContent, NoSoundScriptIsHeldByMoreThanFiveMechanicsSounds)
{
    const std::unique_ptr<SObject> project = ReadObjects(DemoArtFolder() / "demo.niloproject");
    std::map<std::string, std::vector<std::string>> names;
    EachObject(*project,
               [&](const SObject& object)
               {
                   if (object.m_Class != "CMechanicsSound")
                       return;
                   const auto file = object.m_Properties.find("Sound File");
                   if (file != object.m_Properties.end() && !file->second.empty())
                       names[file->second].push_back(object.m_Name);
               });
    ASSERT_GT(names.size(), 10u) << "the project's mechanics sounds were not read";
    for (const auto& [script, holders] : names)
    {
        EXPECT_LE(holders.size(), 5u) << script << " is named by " << ::testing::PrintToString(holders);
    }
    EXPECT_LE(names["click.snd"].size(), 2u) << "the buttons' click wants its room";
}

TEST(DemoContent, EveryObjectALocationShowsIsUnderASceneThatDrawsIt)
{
    size_t checked = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        const auto isScene = [](const SObject& object) { return EndsWith(object.m_Class, "Scene2D") ||
                                                                 EndsWith(object.m_Class, "Scene"); };
        bool hasScene = false;
        EachObject(*root, [&](const SObject& object) { hasScene = hasScene || isScene(object); });
        // The dialogs and the achievements' notice are drawn in the scene that shows them.
        if (!hasScene)
            continue;
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       const bool drawn = object.m_Properties.count("|General|Graphics.Width") != 0 ||
                                          object.m_Properties.count("Texture Name") != 0 ||
                                          object.m_Properties.count("Caption") != 0 ||
                                          object.m_Properties.count("Graphics.Caption") != 0;
                       if (!drawn || isScene(object))
                           return;
                       ++checked;
                       bool underScene = false;
                       for (const SObject* up = object.m_Parent; up && !underScene; up = up->m_Parent)
                           underScene = isScene(*up);
                       EXPECT_TRUE(underScene) << object.Path() << " (" << object.m_Class << ") is under no scene";
                   });
    }
    EXPECT_GE(checked, 150u);
}

// The HUD's buttons and compass stand over every room: a thing the player is to click that lies under one is
// hidden there (the harbour's bell lay under the compass and the hint button, the attic's key under the
// compass), though the click passes through the compass. A tenth of a click area may stand under one, as the
// corner of a door painted in the room does; not of a picture of its own, which shows what the thing is (the
// study's ladder hatch, the way up to the attic, lay under the map button).
TEST(DemoContent, NothingThePlayerClicksInARoomLiesUnderTheHUDsButtons)
{
    const std::vector<std::pair<std::string, SRect>> buttons = AlwaysShownHudButtons();
    ASSERT_EQ(buttons.size(), 7u);
    size_t checked = 0;
    for (const char* room : {"locationa.xml", "gallery.xml", "locationb.xml", "workshop.xml", "harbour.xml",
                             "study.xml", "studydesk.xml", "attic.xml", "lighthouse.xml", "cottage.xml",
                             "clockroom.xml", "observatory.xml", "lamproom.xml"})
    {
        const std::unique_ptr<SObject> root = ReadObjects(DemoArtFolder() / room);
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       const bool clicked = EndsWith(object.m_Class, "Switcher") ||
                                            EndsWith(object.m_Class, "Button") ||
                                            EndsWith(object.m_Class, "ActiveElement") ||
                                            EndsWith(object.m_Class, "Pickup") || object.m_Class == "CMinigameObject" ||
                                            object.m_Class == "CMorphingObject";
                       SRect area;
                       if (!clicked || !ScreenRect(object, area) || area.Area() <= 0.0f)
                           return;
                       ++checked;
                       const bool picture = object.m_Properties.count("Texture Name") != 0;
                       for (const auto& [name, button] : buttons)
                           EXPECT_LE(Overlap(area, button).Area(), picture ? 0.0f : area.Area() / 10.0f)
                               << room << ": " << object.Path() << " lies under the HUD's " << name;
                   });
    }
    EXPECT_GE(checked, 30u);
}

// The HUD's comment shows over whatever room the player is in (the library's own on entering it, the hall's
// over the desk's close-up, the empty pockets' anywhere): nothing there that the player clicks may lie under it,
// not a corner (the library's comment lay over its medallion and its lane door, and every room's floor).
TEST(DemoContent, NothingThePlayerClicksInARoomLiesUnderTheHUDsComment)
{
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    SRect comment;
    bool found = false;
    EachObject(*hud,
               [&](const SObject& object)
               {
                   if (object.m_Class == "CComment" && ScreenRect(object, comment))
                       found = true;
               });
    ASSERT_TRUE(found);
    size_t checked = 0;
    // The HUD's own too: the close-up's close button, the diary's pages and tabs, the bar's buttons.
    for (const char* room : {"locationa.xml", "gallery.xml", "locationb.xml", "workshop.xml", "harbour.xml",
                             "study.xml", "studydesk.xml", "attic.xml", "lighthouse.xml", "cottage.xml", "hud.xml",
                             "clockroom.xml", "observatory.xml", "lamproom.xml"})
    {
        const std::unique_ptr<SObject> root = ReadObjects(DemoArtFolder() / room);
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       const bool clickActions =
                           std::any_of(object.m_Children.begin(), object.m_Children.end(),
                                       [](const std::unique_ptr<SObject>& child)
                                       { return child->m_Name.rfind("OnClick", 0) == 0; });
                       const bool clicked = EndsWith(object.m_Class, "Switcher") ||
                                            EndsWith(object.m_Class, "Button") ||
                                            EndsWith(object.m_Class, "ActiveElement") ||
                                            EndsWith(object.m_Class, "Pickup") ||
                                            object.m_Class == "CMinigameObject" ||
                                            object.m_Class == "CMorphingObject" || clickActions;
                       SRect area;
                       if (!clicked || !ScreenRect(object, area) || area.Area() <= 0.0f)
                           return;
                       ++checked;
                       EXPECT_EQ(Overlap(area, comment).Area(), 0.0f)
                           << room << ": " << object.Path() << " lies under the HUD's comment";
                   });
    }
    EXPECT_GE(checked, 30u);
}

// The library window's spoken line shows only while the window's sudden zoom holds the view, magnified about
// its zooming point: laid out for the room as it is otherwise, it stood below the screen then and was never
// seen, and under the clock's movie, drawn after it. Held, the view shows the room from the zooming point less
// half the screen over the magnification: the line lies on the screen above the HUD's bar, and no picture of
// the room drawn after it lies over it.
TEST(DemoContent, TheLibraryWindowsLineShowsOnTheZoomedScreen)
{
    const std::unique_ptr<SObject> root = ReadObjects(DemoArtFolder() / "locationb.xml");
    const std::vector<const SObject*> drawn = InDrawOrder(*root);
    const auto named = [&](const std::string& name)
    {
        const auto found = std::find_if(drawn.begin(), drawn.end(), [&](const SObject* o) { return o->m_Name == name; });
        return found == drawn.end() ? nullptr : *found;
    };
    const SObject* zoom = named("WindowZoom");
    const SObject* line = named("WindowLine");
    ASSERT_TRUE(zoom && line);
    const auto [pointX, pointY] = Pair(*zoom, "Zooming Point", 0.0f);
    const float magnification = Pair(*zoom, "Magnification", 1.0f).first;
    const float viewX = pointX - 512.0f / magnification;
    const float viewY = pointY - 384.0f / magnification;
    const auto onScreen = [&](const SRect& area)
    {
        return SRect{(area.m_Left - viewX) * magnification, (area.m_Top - viewY) * magnification,
                     (area.m_Right - viewX) * magnification, (area.m_Bottom - viewY) * magnification};
    };
    SRect area;
    ASSERT_TRUE(ScreenRect(*line, area));
    const SRect shown = onScreen(area);
    EXPECT_GE(shown.m_Left, 0.0f);
    EXPECT_GE(shown.m_Top, 0.0f);
    EXPECT_LE(shown.m_Right, 1024.0f);
    EXPECT_LE(shown.m_Bottom, 708.0f) << "the HUD's bar starts at 708";
    const auto at = std::find(drawn.begin(), drawn.end(), line);
    for (auto later = at + 1; later != drawn.end(); ++later)
    {
        SRect over;
        const bool picture = (*later)->m_Properties.count("Texture Name") != 0 || (*later)->m_Class == "CMoviePanel";
        if (picture && ScreenRect(**later, over))
            EXPECT_EQ(Overlap(area, over).Area(), 0.0f) << (*later)->Path() << " is drawn over the line";
    }
}

// A hidden-object scene's list stands above the HUD's bar, and the HUD's buttons over it: a list that runs under
// the compass and the hint button (as the study desk's two did) has its last names and its rolled end hidden.
// Not a corner of any list, hidden or shown, may lie under one.
TEST(DemoContent, NoHiddenObjectListLiesUnderTheHUDsButtons)
{
    const std::vector<std::pair<std::string, SRect>> buttons = AlwaysShownHudButtons();
    ASSERT_EQ(buttons.size(), 7u);
    size_t lists = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       SRect area;
                       if (object.m_Class != "CHOInventory" || !ScreenRect(object, area) || area.Area() <= 0.0f)
                           return;
                       ++lists;
                       for (const auto& [name, button] : buttons)
                           EXPECT_EQ(Overlap(area, button).Area(), 0.0f)
                               << file.filename().string() << ": " << object.Path() << " lies under the HUD's "
                               << name;
                   });
    }
    EXPECT_GE(lists, 2u);
}

// A room's search lists what is left to find, and a remark in that room (the empty pockets', a hint's) comes
// in the HUD's comment strip at the top: a list under the strip has its cards covered while the player reads
// why (the attic's two cards hung from the screen's top edge, under the strip's lower half).
TEST(DemoContent, NoSearchListLiesUnderTheHUDsComment)
{
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    SRect comment;
    bool found = false;
    EachObject(*hud,
               [&](const SObject& object)
               {
                   if (object.m_Class == "CComment" && ScreenRect(object, comment))
                       found = true;
               });
    ASSERT_TRUE(found);
    size_t lists = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       SRect area;
                       if ((object.m_Class != "CHOInventory" && object.m_Class != "CIHOSInventory") ||
                           !ScreenRect(object, area) || area.Area() <= 0.0f)
                           return;
                       ++lists;
                       EXPECT_EQ(Overlap(area, comment).Area(), 0.0f)
                           << file.filename().string() << ": " << object.Path() << " lies under the HUD's comment";
                   });
    }
    EXPECT_GE(lists, 3u);
}

// The travel map shows a group of places (the house's grounds: the hall and the gallery) as "here" whenever
// one of its places is, so in the hall the map shows two pins: the grounds' and the hall's. Each must read
// as what it marks: the group's on its own ground, on none of its places' pictures, and the place's pin apart
// from it (the grounds' stood over their top edge above the gallery, and in the hall read as "the gallery").
TEST(DemoContent, AGroupOfPlacesOnTheMapWearsItsPinOnItsOwnGround)
{
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    const SObject* map = LastOfClass(*hud, "CGameMap");
    ASSERT_TRUE(map);
    const std::pair<float, float> pinSize = Pair(*map, "You Are Here Size", 0.0f);
    const float pinWidth = pinSize.first, pinHeight = pinSize.second;
    ASSERT_GT(pinWidth * pinHeight, 0.0f);
    // A pin's picture is centred on its place's position plus its offset.
    const auto pinOf = [&](const SObject& place, const SRect& area)
    {
        const auto [x, y] = Pair(place, "You Are Here Offset", 0.0f);
        return SRect{area.m_Left + x - pinWidth / 2.0f, area.m_Top + y - pinHeight / 2.0f,
                     area.m_Left + x + pinWidth / 2.0f, area.m_Top + y + pinHeight / 2.0f};
    };
    std::vector<std::pair<const SObject*, SRect>> places;
    EachObject(*map,
               [&](const SObject& object)
               {
                   SRect area;
                   if ((object.m_Class == "CGameMapLocation" || object.m_Class == "CGameMapMacroLocation") &&
                       ScreenRect(object, area))
                       places.emplace_back(&object, area);
               });
    size_t groups = 0;
    for (const auto& [group, ground] : places)
    {
        if (group->m_Class != "CGameMapMacroLocation")
            continue;
        ++groups;
        const SRect pin = pinOf(*group, ground);
        EXPECT_TRUE(pin.m_Left >= ground.m_Left && pin.m_Top >= ground.m_Top && pin.m_Right <= ground.m_Right &&
                    pin.m_Bottom <= ground.m_Bottom)
            << group->m_Name << "'s pin (" << pin.m_Left << ", " << pin.m_Top << ") stands off its ground";
        for (const auto& [place, area] : places)
        {
            if (place == group)
                continue;
            EXPECT_EQ(Overlap(pin, area).Area(), 0.0f) << group->m_Name << "'s pin stands on " << place->m_Name;
            const auto member = place->m_Properties.find("Macro-Location");
            if (member != place->m_Properties.end() && member->second == group->m_Guid)
                EXPECT_EQ(Overlap(pin, pinOf(*place, area)).Area(), 0.0f)
                    << group->m_Name << "'s pin and " << place->m_Name << "'s run into one";
        }
    }
    EXPECT_EQ(groups, 1u);
}

// A way out whose area is mostly covered by a picture drawn after it (later in its file, so above it) is out
// of sight, though a click there still takes the player through: the library's staircase, drawn in the room's
// background, stood behind the puzzle cabinet, and "Up the stairs" showed over the cabinet's rings.
TEST(DemoContent, NoExitOfARoomLiesUnderAPictureDrawnOverIt)
{
    const auto shown = [](const SObject& object)
    {
        for (const SObject* at = &object; at; at = at->m_Parent)
        {
            const auto visible = at->m_Properties.find("|General|Graphics.Visible");
            if (visible != at->m_Properties.end() && visible->second == "0")
                return false;
        }
        return true;
    };
    const auto within = [](const SObject& object, const SObject& ancestor)
    {
        for (const SObject* at = &object; at; at = at->m_Parent)
            if (at == &ancestor)
                return true;
        return false;
    };
    size_t exits = 0;
    for (const char* room : {"locationa.xml", "gallery.xml", "locationb.xml", "workshop.xml", "harbour.xml",
                             "study.xml", "studydesk.xml", "attic.xml", "lighthouse.xml", "cottage.xml",
                             "clockroom.xml", "observatory.xml", "lamproom.xml"})
    {
        const std::unique_ptr<SObject> root = ReadObjects(DemoArtFolder() / room);
        const std::vector<const SObject*> drawn = InDrawOrder(*root);
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            SRect exit;
            if (!EndsWith(drawn[i]->m_Class, "Switcher") || !ScreenRect(*drawn[i], exit) || exit.Area() <= 0.0f)
                continue;
            ++exits;
            for (size_t j = i + 1; j < drawn.size(); ++j)
            {
                const SObject& picture = *drawn[j];
                SRect over;
                if (picture.m_Properties.count("Texture Name") == 0 || !shown(picture) ||
                    within(*drawn[i], picture) || within(picture, *drawn[i]) || !ScreenRect(picture, over))
                    continue;
                EXPECT_LE(Overlap(exit, over).Area(), exit.Area() / 2.0f)
                    << room << ": " << drawn[i]->Path() << " lies under " << picture.Path();
            }
        }
    }
    EXPECT_GE(exits, 15u);
}

// The search list's card stretches an item's picture to the card on each axis, and a pickup on the floor shows
// its item's picture in its own box: a picture of another shape than the card comes out squashed or drawn out
// there (the attic's iron key, a picture twice as wide as high, stood on its card twice as tall as on the
// floor). Each search item's picture has about the card's shape, and each pickup showing one about its shape.
TEST(DemoContent, EverySearchItemKeepsItsShapeOnItsCardAndOnTheFloor)
{
    const auto aspect = [](float width, float height) { return height > 0.0f ? width / height : 0.0f; };
    const auto alike = [](float a, float b) { return b > 0.0f && a / b > 0.85f && a / b < 1.18f; };
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    float card = 0.0f;
    EachObject(*hud,
               [&](const SObject& list)
               {
                   if (list.m_Class != "CIHOSInventory")
                       return;
                   EachObject(list,
                              [&](const SObject& slot)
                              {
                                  if (slot.m_Guid == list.m_Properties.at("Slot Template"))
                                      card = aspect(std::stof(slot.m_Properties.at("|General|Graphics.Width")),
                                                    std::stof(slot.m_Properties.at("|General|Graphics.Height")));
                              });
               });
    ASSERT_GT(card, 0.0f) << "the search list's card template";

    size_t items = 0, pickups = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        std::map<std::string, float> shapes;
        EachObject(*root,
                   [&](const SObject& item)
                   {
                       const auto texture = item.m_Properties.find("Default Texture Name");
                       if (item.m_Class != "CIHOSItemDef" || texture == item.m_Properties.end())
                           return;
                       ++items;
                       const auto [width, height] = PictureSize(texture->second);
                       shapes[item.m_Guid] = aspect(width, height);
                       EXPECT_TRUE(alike(shapes[item.m_Guid], card))
                           << file.filename().string() << ": " << item.Path() << "'s " << texture->second << " ("
                           << width << " x " << height << ") on a card of shape " << card;
                   });
        EachObject(*root,
                   [&](const SObject& pickup)
                   {
                       const auto definition = pickup.m_Properties.find("Definition");
                       SRect area;
                       if (pickup.m_Class != "CItemV2Pickup" || definition == pickup.m_Properties.end() ||
                           shapes.count(definition->second) == 0 || !ScreenRect(pickup, area))
                           return;
                       ++pickups;
                       EXPECT_TRUE(alike(aspect(area.m_Right - area.m_Left, area.m_Bottom - area.m_Top),
                                         shapes[definition->second]))
                           << file.filename().string() << ": " << pickup.Path() << " is not its picture's shape";
                   });
    }
    EXPECT_GE(items, 3u);
    EXPECT_GE(pickups, 3u);
}

// A cut-scene's black bars frame it over the HUD: the HUD draws its children in order, so whatever comes after
// the bars is drawn over them (the tool ring, the guide and the collectibles' count in the top bar, the
// inventory's tray and the diary's button in the bottom one stood on the bars through the ending). Nothing the
// HUD draws after its bars may lie within them, but the cut-scene's own skip button.
TEST(DemoContent, NothingOfTheHUDIsDrawnOverTheCutscenesBlackBars)
{
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    const std::vector<const SObject*> drawn = InDrawOrder(*hud);
    const auto named = [&](const std::string& name)
    {
        return std::find_if(drawn.begin(), drawn.end(), [&](const SObject* o) { return o->m_Name == name; });
    };
    const auto bars = named("Blackbars");
    ASSERT_NE(bars, drawn.end());
    std::vector<SRect> barAreas;
    for (const SObject* bar : {*named("TopBar"), *named("BottomBar")})
    {
        SRect area;
        ASSERT_TRUE(ScreenRect(*bar, area));
        barAreas.push_back(area);
    }
    // The letterbox frames the picture evenly: a top bar deeper than the bottom one looks like a mistake.
    EXPECT_EQ(barAreas[0].m_Bottom - barAreas[0].m_Top, barAreas[1].m_Bottom - barAreas[1].m_Top)
        << "the black bars are " << barAreas[0].m_Bottom - barAreas[0].m_Top << " and "
        << barAreas[1].m_Bottom - barAreas[1].m_Top << " px deep";
    const auto within = [](const SObject& object, const std::string& name)
    {
        for (const SObject* at = &object; at; at = at->m_Parent)
            if (at->m_Name == name)
                return true;
        return false;
    };
    for (auto later = bars + 1; later != drawn.end(); ++later)
    {
        SRect area;
        if (within(**later, "Blackbars") || within(**later, "CutsceneSkipButton") || !ScreenRect(**later, area))
            continue;
        for (const SRect& bar : barAreas)
            EXPECT_EQ(Overlap(area, bar).Area(), 0.0f) << (*later)->Path() << " is drawn over a black bar";
    }
    // A picture the HUD shows in play goes under a bar whole: the tool ring and the diary's pin once stuck
    // out a few pixels below and above the bars, slivers over the ending's picture. What shows only at times,
    // a comment, the map or a conversation's panel, is not shown while a cut-scene runs; the pin is, whenever
    // the diary has a new page. Past the screen's edge nothing is seen.
    const auto shown = [](const SObject& object)
    {
        if (object.m_Name == "DiaryNoticeMark")
            return true;
        for (const SObject* at = &object; at; at = at->m_Parent)
        {
            if (at->m_Class == "CChatPanel")
                return false;
            const auto visible = at->m_Properties.find("|General|Graphics.Visible");
            if (visible != at->m_Properties.end() && visible->second == "0")
                return false;
        }
        return object.m_Properties.count("Texture Name") != 0;
    };
    for (auto earlier = drawn.begin(); earlier != bars; ++earlier)
    {
        SRect area;
        if (!shown(**earlier) || !ScreenRect(**earlier, area))
            continue;
        area = Overlap(area, SRect{0.0f, 0.0f, 1024.0f, 768.0f});
        for (const SRect& bar : barAreas)
            if (Overlap(area, bar).Area() > 0.0f)
                EXPECT_TRUE(area.m_Top >= bar.m_Top && area.m_Bottom <= bar.m_Bottom)
                    << (*earlier)->Path() << " (" << area.m_Top << ".." << area.m_Bottom
                    << ") sticks out from under the black bar " << bar.m_Top << ".." << bar.m_Bottom;
    }
}

// A close-up opens from what it shows: a zoom switcher that wears the picture of another object of its room
// stands there as that object (the hall's desk close-up, a desk top with its key and drawer, opened from the
// landscape on the wall, which no player would try). Such a switcher is drawn in a picture of its own or none.
TEST(DemoContent, NoCloseUpOpensFromAPictureOfSomethingElse)
{
    size_t switchers = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        std::map<std::string, std::vector<const SObject*>> wearing;
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       const auto texture = object.m_Properties.find("Texture Name");
                       if (texture != object.m_Properties.end())
                           wearing[texture->second].push_back(&object);
                   });
        EachObject(*root,
                   [&](const SObject& zoom)
                   {
                       if (zoom.m_Class != "CZoomSwitcher")
                           return;
                       ++switchers;
                       const auto texture = zoom.m_Properties.find("Texture Name");
                       if (texture == zoom.m_Properties.end())
                           return;
                       for (const SObject* other : wearing[texture->second])
                           EXPECT_EQ(other, &zoom) << file.filename().string() << ": " << zoom.Path() << " wears "
                                                   << texture->second << " as " << other->Path() << " does";
                   });
    }
    EXPECT_GE(switchers, 2u);
}

// A room's words are part of its picture: they stand on the screen above the HUD's bar and clear of the
// comment strip along the top, which would cover them whenever a comment shows. The library's shelf labels
// once stood in the strip beside the room's title, where they read as menu tabs and went under the comment, and
// the harbour's firefly count reached into it beside the HUD's tool ring.
TEST(DemoContent, EveryLabelOfARoomStandsOnTheScreenClearOfTheCommentStrip)
{
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    SRect comment, bar;
    EachObject(*hud,
               [&](const SObject& object)
               {
                   if (object.m_Class == "CComment")
                       ScreenRect(object, comment);
                   else if (object.m_Name == "HUDBar")
                       ScreenRect(object, bar);
               });
    ASSERT_GT(comment.Area(), 0.0f);
    ASSERT_GT(bar.Area(), 0.0f);
    size_t checked = 0;
    for (const char* room : {"locationa.xml", "gallery.xml", "locationb.xml", "workshop.xml", "harbour.xml",
                             "study.xml", "studydesk.xml", "attic.xml", "lighthouse.xml", "cottage.xml",
                             "clockroom.xml", "observatory.xml", "lamproom.xml"})
    {
        const std::unique_ptr<SObject> root = ReadObjects(DemoArtFolder() / room);
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       SRect area;
                       if (object.m_Class != "CLabel" || !ScreenRect(object, area))
                           return;
                       ++checked;
                       EXPECT_EQ(Overlap(area, comment).Area(), 0.0f)
                           << room << ": " << object.Path() << " reaches into the comment strip";
                       EXPECT_GE(area.m_Top, 0.0f) << room << ": " << object.Path();
                       EXPECT_LE(area.m_Bottom, bar.m_Top) << room << ": " << object.Path();
                       EXPECT_GE(area.m_Left, 0.0f) << room << ": " << object.Path();
                       EXPECT_LE(area.m_Right, 1024.0f) << room << ": " << object.Path();
                   });
    }
    EXPECT_GE(checked, 5u);
}

// An item handed to the player waits in the HUD's panel for a click. Shown at its own size with its name in
// cream letters straight over the room, the matchbox was a small thing among the study's desk clutter, easy to
// take for part of the room: every item the panel can present stands on a dark backing drawn under it, which
// holds the item at its size and the name below it, and is no smaller than a close-up's pickup.
TEST(DemoContent, AnItemPresentedToThePlayerStandsOnABackingThatHoldsItAndItsName)
{
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    const SObject* panel = LastOfClass(*hud, "CNewObjectPanel");
    ASSERT_NE(panel, nullptr);
    const SObject* slot = nullptr;
    const SObject* name = nullptr;
    const SObject* backing = nullptr;
    for (const std::unique_ptr<SObject>& child : panel->m_Children)
    {
        if (child->m_Guid == panel->m_Properties.at("Item slot"))
            slot = child.get();
        else if (child->m_Guid == panel->m_Properties.at("Item name label"))
            name = child.get();
        else if (!slot && child->m_Properties.count("Texture Name") != 0)
            backing = child.get();
    }
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(backing, nullptr) << "no picture is drawn under the presented item";
    SRect under, label;
    ASSERT_TRUE(ScreenRect(*backing, under));
    ASSERT_TRUE(ScreenRect(*name, label));
    const std::pair<float, float> slotAt = Pair(*slot, "Transformation.Position", 0.0f);
    const std::pair<float, float> panelAt = Pair(*panel, "Transformation.Position", 0.0f);
    const float left = panelAt.first + slotAt.first, top = panelAt.second + slotAt.second;
    EXPECT_LE(under.m_Top, label.m_Top);
    EXPECT_GE(under.m_Bottom, label.m_Bottom);
    size_t items = 0;
    EachObject(*hud,
               [&](const SObject& item)
               {
                   const auto collectable = item.m_Properties.find("Collectable");
                   if (item.m_Class != "CItem" || collectable == item.m_Properties.end() || collectable->second != "1")
                       return;
                   ++items;
                   const float width = std::stof(item.m_Properties.at("|General|Graphics.Width"));
                   const float height = std::stof(item.m_Properties.at("|General|Graphics.Height"));
                   // The panel gives its slot the item's size; the slot's corner keeps its place.
                   const SRect shown{left, top, left + width, top + height};
                   EXPECT_GE(std::max(width, height), 96.0f) << item.m_Name << " is presented too small to see";
                   EXPECT_EQ(Overlap(shown, under).Area(), shown.Area())
                       << item.m_Name << " reaches past its backing";
                   EXPECT_LE(shown.m_Bottom, label.m_Top) << item.m_Name << " is drawn over its name";
                   // Shown larger than its picture, the item comes out blurred in the middle of the screen.
                   const auto [pictureWidth, pictureHeight] = PictureSize(item.m_Properties.at("Texture Name"));
                   EXPECT_GE(pictureWidth, width) << item.m_Name << "'s picture is blown up to be presented";
                   EXPECT_GE(pictureHeight, height) << item.m_Name << "'s picture is blown up to be presented";
               });
    EXPECT_GE(items, 2u);
}

// The ending's ferry comes in from the right along the water: what stands on the quay on its way (the owl, the
// FERRY sign) is drawn after it, as the water is behind them; drawn last, it once sailed over them as if they
// stood in the water. Where it moors nothing but the one who rides it covers it, so the ending's picture shows
// the ferry whole.
TEST(DemoContent, TheFerrySailsBehindWhatStandsOnTheQuayAndMoorsInTheOpen)
{
    const std::unique_ptr<SObject> harbour = ReadObjects(DemoArtFolder() / "harbour.xml");
    std::vector<const SObject*> drawn;
    const SObject* ferry = nullptr;
    const SObject* glide = nullptr;
    EachObject(*harbour,
               [&](const SObject& object)
               {
                   if (object.m_Properties.count("Texture Name") != 0)
                       drawn.push_back(&object);
                   if (object.m_Name == "Ferry")
                       ferry = &object;
               });
    ASSERT_NE(ferry, nullptr);
    EachObject(*harbour,
               [&](const SObject& object)
               {
                   const auto target = object.m_Properties.find("Object");
                   const auto property = object.m_Properties.find("Property");
                   if (object.m_Class == "CTrack" && target != object.m_Properties.end() &&
                       target->second == ferry->m_Guid && property != object.m_Properties.end() &&
                       property->second == "Transformation.Position")
                       glide = &object;
               });
    ASSERT_NE(glide, nullptr);
    ASSERT_GE(glide->m_Children.size(), 2u);
    const float width = std::stof(ferry->m_Properties.at("|General|Graphics.Width"));
    const float height = std::stof(ferry->m_Properties.at("|General|Graphics.Height"));
    const auto [fromX, fromY] = Pair(*glide->m_Children.front(), "Position", 0.0f);
    const auto [x, y] = Pair(*glide->m_Children.back(), "Position", 0.0f);
    const SRect moored{x, y, x + width, y + height};
    const SRect path{std::min(fromX, x), std::min(fromY, y), std::max(fromX, x) + width, std::max(fromY, y) + height};
    const auto ferryAt = std::find(drawn.begin(), drawn.end(), ferry);
    size_t passed = 0;
    for (auto it = drawn.begin(); it != drawn.end(); ++it)
    {
        SRect area;
        const SObject& object = **it;
        if (&object == ferry || object.m_Name == "HarbourBackground" || object.m_Class == "CFluidSurface" ||
            !ScreenRect(object, area) || Overlap(area, path).Area() <= 0.0f)
            continue;
        ++passed;
        EXPECT_GT(it, ferryAt) << object.Path() << " is drawn behind the ferry on its way in";
        // Grandfather rides it; the rowing boat floats on the water's probe, which holds it left of the
        // mooring, not where the file first puts it.
        if (object.m_Name != "Grandfather" && object.m_Name != "Boat")
            EXPECT_EQ(Overlap(area, moored).Area(), 0.0f) << object.Path() << " covers the moored ferry";
    }
    EXPECT_GE(passed, 3u);
}


// A scene's later search lies out of sight until it starts: the finds of the study desk's picture search lay on
// the desk during its first search, where they did nothing when clicked. Each find of a search after a scene's
// first is hidden and shown by its search's start.
TEST(DemoContent, ALaterSearchsFindsShowOnlyOnceItStarts)
{
    size_t later = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        std::map<std::string, std::vector<const SObject*>> byScene;
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       if (object.m_Class == "CHOInstance")
                           byScene[object.m_Properties.count("HO Scene Root") ? object.m_Properties.at("HO Scene Root")
                                                                               : ""]
                               .push_back(&object);
                   });
        for (auto& [scene, searches] : byScene)
        {
            const auto order = [](const SObject* search)
            { return std::stoi(search->m_Properties.count("Order Number") ? search->m_Properties.at("Order Number") : "0"); };
            std::sort(searches.begin(), searches.end(),
                      [&](const SObject* a, const SObject* b) { return order(a) < order(b); });
            for (size_t i = 1; i < searches.size(); ++i)
            {
                std::set<std::string> shownOnStart;
                for (const std::unique_ptr<SObject>& child : searches[i]->m_Children)
                    if (child->m_Class == "CShowAction" && child->m_Name.rfind("OnHOStart_", 0) == 0 &&
                        child->m_Properties.count("Target"))
                        shownOnStart.insert(child->m_Properties.at("Target"));
                for (const std::unique_ptr<SObject>& find : searches[i]->m_Children)
                {
                    if (!find->m_Properties.count("Texture Name"))
                        continue;
                    ++later;
                    const auto visible = find->m_Properties.find("|General|Graphics.Visible");
                    EXPECT_TRUE(visible != find->m_Properties.end() && visible->second == "0")
                        << file.filename().string() << ": " << find->Path() << " lies in sight before "
                        << searches[i]->m_Name << " starts";
                    EXPECT_EQ(shownOnStart.count(find->m_Guid), 1u)
                        << file.filename().string() << ": " << find->Path() << " is not shown when "
                        << searches[i]->m_Name << " starts";
                }
            }
        }
    }
    EXPECT_GE(later, 4u);
}

namespace
{
// The title font's advance for each letter and its line height, from the description the game ships
// (a 284-byte header, then per letter its code and ten 16-bit metrics, the sixth the advance, and four floats).
struct SFontMetrics
{
    std::map<char, float> m_Advance;
    float m_LineHeight = 0.0f;

    float Width(const std::string& text) const
    {
        float width = 0.0f;
        for (char letter : text)
        {
            const auto found = m_Advance.find(letter);
            width += found == m_Advance.end() ? 0.0f : found->second;
        }
        return width;
    }

    // The lines a label of that width breaks the text into, a word at a time.
    size_t Lines(const std::string& text, float width) const
    {
        std::istringstream words(text);
        size_t lines = 0;
        std::string line;
        for (std::string word; words >> word;)
        {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && Width(longer) > width)
            {
                ++lines;
                line = word;
            }
            else
                line = longer;
        }
        return lines + (line.empty() ? 0 : 1);
    }
};

SFontMetrics TitleFont()
{
    SFontMetrics font;
    const std::string bytes = ReadFile(DemoArtFolder() / "DEMO_TTF_32.desc");
    const auto number = [&](size_t at, size_t size)
    {
        int64_t value = 0;
        for (size_t i = size; i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return size == 2 ? static_cast<int64_t>(static_cast<int16_t>(value)) : value;
    };
    constexpr size_t kHeader = 284, kEntry = 4 + 10 * 2 + 4 * 4;
    if (bytes.size() < kHeader)
        return font;
    font.m_LineHeight = static_cast<float>(number(268, 2));
    const auto count = static_cast<size_t>(number(0, 4));
    for (size_t i = 0; i < count && kHeader + (i + 1) * kEntry <= bytes.size(); ++i)
    {
        const size_t at = kHeader + i * kEntry;
        font.m_Advance[static_cast<char>(number(at, 4))] = static_cast<float>(number(at + 4 + 5 * 2, 2));
    }
    return font;
}
} // namespace

// The hover text beside the pointer names what lies under it, so it must be read whole wherever the pointer
// is. It once hung down from a box one line deep, and a name that broke into two lines ("Back to the
// library" over a room's back arrow, an item's name over the bar) ran its second line under the HUD's bar
// and tray, which were drawn over it. Every hover text the content names, broken at the label's width, fits
// the label's height, its lines stand on the box's bottom (a longer text grows up from beside the pointer, not
// down), each line stands on a strip of its own, and nothing of the HUD but the cut-scene's bars and skip
// button is drawn over the label.
TEST(DemoContent, EveryHoverTextFitsItsLabelAndNothingOfTheHUDCoversIt)
{
    const SFontMetrics font = TitleFont();
    ASSERT_GT(font.m_LineHeight, 20.0f) << "the title font's description is readable";
    ASSERT_GT(font.Width("Back to the library"), 200.0f);

    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    const std::vector<const SObject*> drawn = InDrawOrder(*hud);
    const auto named = [&](const std::string& name)
    {
        return std::find_if(drawn.begin(), drawn.end(), [&](const SObject* o) { return o->m_Name == name; });
    };
    const auto label = named("CursorContextLabel");
    const auto bars = named("Blackbars");
    ASSERT_NE(label, drawn.end());
    ASSERT_NE(bars, drawn.end());
    SRect box;
    for (auto later = label + 1; later != bars; ++later)
        EXPECT_FALSE(ScreenRect(**later, box)) << (*later)->Path() << " is drawn over the hover text";
    ASSERT_TRUE(ScreenRect(**label, box));
    EXPECT_EQ((*label)->m_Properties.at("Vertical Align"), "3") << "the lines stand on the box's bottom";
    // The text is light; over the map's parchment or the diary's pages it read only on a dark strip of its own.
    const auto backing = (*label)->m_Properties.find("Background Texture");
    ASSERT_NE(backing, (*label)->m_Properties.end()) << "the hover text has no backing";
    EXPECT_GT(PictureSize(backing->second).first, 0.0f) << backing->second;
    EXPECT_EQ((*label)->m_Properties.count("Background per text line"), 1u) << "a strip behind each line";

    const std::map<std::string, std::string> dictionary = Dictionary();
    std::set<std::string> texts;
    for (const std::filesystem::path& file : ContentFiles())
        EachObject(*ReadObjects(file),
                   [&](const SObject& object)
                   {
                       for (const auto& [name, value] : object.m_Properties)
                           if (EndsWith(name, "Cursor Context Text") || EndsWith(name, "Context String") ||
                               name == "Item name" || name == "Item Name")
                           {
                               const auto wording = dictionary.find(value);
                               texts.insert(wording == dictionary.end() ? value : wording->second);
                           }
                   });
    EXPECT_GT(texts.size(), 20u);
    for (const std::string& text : texts)
    {
        const size_t lines = font.Lines(text, box.m_Right - box.m_Left);
        EXPECT_LE(static_cast<float>(lines) * font.m_LineHeight, box.m_Bottom - box.m_Top)
            << "\"" << text << "\" breaks into " << lines << " lines, deeper than the hover text's box";
    }
}

// A tutorial's arrow says "this one": it must run from its text to its target over nothing else. The gallery's
// once ran from above the butler's head down across his face, so that it seemed to point at him and not at
// the bell beside him. From its anchor's middle to where it meets its target, the arrow's line crosses no
// other picture of its room (the room's background aside) and no character standing there.
TEST(DemoContent, ATutorialsArrowRunsToItsTargetOverNothingElse)
{
    size_t arrows = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        std::map<std::string, const SObject*> byGuid;
        EachObject(*root, [&](const SObject& object) { byGuid[object.m_Guid] = &object; });
        EachObject(
            *root,
            [&](const SObject& arrow)
            {
                if (arrow.m_Class != "CTutorialArrow")
                    return;
                ++arrows;
                const auto anchor = byGuid.find(arrow.m_Properties.at("Widgets.Anchor"));
                const auto target = byGuid.find(arrow.m_Properties.at("Widgets.Target"));
                ASSERT_NE(anchor, byGuid.end()) << arrow.Path();
                ASSERT_NE(target, byGuid.end()) << arrow.Path();
                SRect from, to;
                ASSERT_TRUE(ScreenRect(*anchor->second, from));
                ASSERT_TRUE(ScreenRect(*target->second, to));
                const float x0 = (from.m_Left + from.m_Right) / 2, y0 = (from.m_Top + from.m_Bottom) / 2;
                const float x1 = (to.m_Left + to.m_Right) / 2, y1 = (to.m_Top + to.m_Bottom) / 2;
                const auto inside = [](const SRect& r, float x, float y)
                { return x > r.m_Left && x < r.m_Right && y > r.m_Top && y < r.m_Bottom; };
                EachObject(*root,
                           [&](const SObject& other)
                           {
                               SRect area;
                               const bool picture = other.m_Properties.count("Texture Name") != 0 ||
                                                    other.m_Class == "CGraphCharacter";
                               if (!picture || &other == target->second || !ScreenRect(other, area) ||
                                   area.Area() >= 1024.0f * 768.0f / 2)
                                   return;
                               for (int step = 0; step <= 100; ++step)
                               {
                                   const float x = x0 + (x1 - x0) * static_cast<float>(step) / 100;
                                   const float y = y0 + (y1 - y0) * static_cast<float>(step) / 100;
                                   if (inside(to, x, y))
                                       break;
                                   if (inside(area, x, y))
                                   {
                                       ADD_FAILURE() << arrow.Path() << " crosses " << other.Path() << " at " << x
                                                     << ":" << y << " on its way to " << target->second->m_Name;
                                       break;
                                   }
                               }
                           });
            });
    }
    EXPECT_GE(arrows, 1u);
}

// A room's picture that wears an item's own icon reads as that item lying there: a player tries to take it.
// The hall's lever once showed the brass key's card on the floor, a picture without input that no click
// took and nothing used. Such a picture is the item itself, something the player can pick up.
TEST(DemoContent, AnItemsIconLiesInARoomOnlyAsThatItem)
{
    std::set<std::string> icons;
    for (const std::filesystem::path& file : ContentFiles())
        EachObject(*ReadObjects(file),
                   [&](const SObject& object)
                   {
                       const auto icon = object.m_Properties.find("Graphics.Icon Image");
                       if (icon != object.m_Properties.end())
                           icons.insert(icon->second);
                   });
    ASSERT_GE(icons.size(), 3u);
    for (const std::filesystem::path& file : ContentFiles())
    {
        if (file.filename() == "hud.xml")
            continue;
        EachObject(*ReadObjects(file),
                   [&](const SObject& object)
                   {
                       const auto texture = object.m_Properties.find("Texture Name");
                       if (texture == object.m_Properties.end() || icons.count(texture->second) == 0)
                           return;
                       // The invitation card's gears are items of their own class.
                       const bool item = object.m_Class.find("Item") != std::string::npos ||
                                         object.m_Class == "CInvitationGear";
                       EXPECT_TRUE(item) << object.Path() << " (" << object.m_Class << ") wears the icon " << texture->second
                           << " of an item and is none";
                   });
    }
}

// A button's caption is written on its picture: one wider than the button sticks out past both its ends and
// reads as text floating over a smaller button (the extras' "Achievements", 255 px on a 220 px button). Every
// button's caption in the title font, at the button's scale, keeps a margin inside its width.
TEST(DemoContent, EveryButtonsCaptionFitsOnTheButton)
{
    constexpr float kMargin = 12.0f;
    const SFontMetrics font = TitleFont();
    ASSERT_GT(font.m_LineHeight, 20.0f);
    const std::map<std::string, std::string> dictionary = Dictionary();
    size_t buttons = 0;
    for (const std::filesystem::path& file : ContentFiles())
        EachObject(*ReadObjects(file),
                   [&](const SObject& button)
                   {
                       const auto caption = button.m_Properties.find("Graphics.Caption");
                       SRect area;
                       if (button.m_Class.find("Button") == std::string::npos ||
                           caption == button.m_Properties.end() || !ScreenRect(button, area))
                           return;
                       ++buttons;
                       const auto wording = dictionary.find(caption->second);
                       const std::string text = wording == dictionary.end() ? caption->second : wording->second;
                       const float scale = Pair(button, "Transformation.Scale", 1.0f).first;
                       const float width = (area.m_Right - area.m_Left) / scale;
                       EXPECT_LE(font.Width(text) + 2 * kMargin, width)
                           << button.Path() << ": \"" << text << "\" is " << font.Width(text) << " px on a "
                           << width << " px button";
                   });
    EXPECT_GT(buttons, 15u);
}

// An achievement's notice slides in over the room with the achievement's name; alone, "Lever" or "Desk" on a
// card reads as a sign of the room, not as something the player has earned. The notice's scenario holds,
// beside the label the name goes into, a label that says it is an achievement.
TEST(DemoContent, AnAchievementsNoticeSaysItIsOne)
{
    const std::unique_ptr<SObject> achievements = ReadObjects(DemoArtFolder() / "achievements.xml");
    std::string scenario, title;
    EachObject(*achievements,
               [&](const SObject& object)
               {
                   const auto found = object.m_Properties.find("Achievement Presentation.Scenario");
                   if (found != object.m_Properties.end())
                       scenario = found->second;
                   const auto label = object.m_Properties.find("Achievement Presentation.Title Label");
                   if (label != object.m_Properties.end())
                       title = label->second;
               });
    ASSERT_FALSE(scenario.empty());
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    const std::map<std::string, std::string> dictionary = Dictionary();
    size_t titles = 0;
    std::vector<std::string> other;
    EachObject(*hud,
               [&](const SObject& notice)
               {
                   if (notice.m_Guid != scenario)
                       return;
                   EachObject(notice,
                              [&](const SObject& label)
                              {
                                  if (label.m_Class != "CLabel")
                                      return;
                                  if (label.m_Guid == title)
                                  {
                                      ++titles;
                                      return;
                                  }
                                  const auto caption = label.m_Properties.find("Caption");
                                  if (caption == label.m_Properties.end())
                                      return;
                                  const auto wording = dictionary.find(caption->second);
                                  other.push_back(wording == dictionary.end() ? caption->second : wording->second);
                              });
               });
    EXPECT_EQ(titles, 1u) << "the name's label is in the notice";
    EXPECT_TRUE(std::any_of(other.begin(), other.end(),
                            [](const std::string& text) { return text.find("Achievement") != std::string::npos; }))
        << "the notice shows the achievement's name alone";
}

// What a waver sways hangs from something: the harbour's lantern, the one the whole story is about, once swung
// in the open sky over the water, hanging from nothing. Each object a waver moves has a picture of its room,
// drawn before it, that reaches into its top edge (the hook it hangs from).
TEST(DemoContent, WhatSwaysHangsFromSomething)
{
    size_t swaying = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        const std::vector<const SObject*> drawn = InDrawOrder(*root);
        EachObject(*root,
                   [&](const SObject& element)
                   {
                       if (element.m_Class != "CWaverElement")
                           return;
                       const auto target = std::find_if(drawn.begin(), drawn.end(), [&](const SObject* o)
                                                        { return o->m_Guid == element.m_Properties.at("Object"); });
                       ASSERT_NE(target, drawn.end()) << element.Path();
                       ++swaying;
                       SRect hung;
                       ASSERT_TRUE(ScreenRect(**target, hung));
                       const SRect top{hung.m_Left, hung.m_Top, hung.m_Right, hung.m_Top + 4.0f};
                       bool held = false;
                       for (auto earlier = drawn.begin(); earlier != target; ++earlier)
                       {
                           SRect area;
                           if ((*earlier)->m_Properties.count("Texture Name") != 0 && ScreenRect(**earlier, area) &&
                               area.Area() < 1024.0f * 768.0f / 2 && Overlap(area, top).Area() > 0.0f)
                               held = true;
                       }
                       EXPECT_TRUE(held) << (*target)->Path() << " sways from nothing";
                   });
    }
    EXPECT_GE(swaying, 1u);
}

// Nothing of the harbour hangs in its open sky: its painting and its framed chart once did, over the sea with
// nothing behind them. A picture of the quay stands when it reaches down onto the quay (below the painted
// quay's edge), or when it lies on a picture drawn before it that stands; every picture the harbour shows
// wholly above the water must stand, but for the fireflies, which fly, and the picture of one beside their
// count, which is no thing of the quay.
TEST(DemoContent, NothingOfTheHarbourHangsInTheOpenSky)
{
    // harbour_background.png: the sky down to 360, the water from there, the quay from 520.
    constexpr float kWaterTop = 360.0f, kQuayTop = 520.0f;
    const std::unique_ptr<SObject> harbour = ReadObjects(DemoArtFolder() / "harbour.xml");
    std::vector<SRect> standing;
    size_t inTheSky = 0;
    for (const SObject* object : InDrawOrder(*harbour))
    {
        SRect area;
        const bool picture = object->m_Properties.count("Texture Name") != 0 || object->m_Class == "CFrame";
        const auto visible = object->m_Properties.find("|General|Graphics.Visible");
        const auto texture = object->m_Properties.find("Texture Name");
        if (!picture || object->m_Name == "HarbourBackground" || object->m_Class == "CMorphingObject" ||
            (texture != object->m_Properties.end() && texture->second == "firefly.png") ||
            (visible != object->m_Properties.end() && visible->second == "0") || !ScreenRect(*object, area))
            continue;
        const bool onSomething = std::any_of(standing.begin(), standing.end(), [&](const SRect& under)
                                             { return Overlap(under, area).Area() > 0.0f; });
        if (area.m_Bottom > kQuayTop || onSomething)
            standing.push_back(area);
        if (area.m_Bottom <= kWaterTop)
        {
            ++inTheSky;
            EXPECT_TRUE(onSomething) << object->Path() << " hangs in the open sky";
        }
    }
    EXPECT_GE(inTheSky, 3u);
}

// A collectible's count says what it counts: the harbour's "0/3" once stood alone in the sky. Beside every
// label that counts out of a total ("n/m") a picture of the thing counted stands (the same picture as the
// things to catch, which fly about, while it keeps still), within a few pixels of the label's box. No thing
// to catch starts on the count or that picture: the first firefly once blinked right on the "0/3".
TEST(DemoContent, ACountOfThingsToCatchShowsTheirPictureBesideIt)
{
    const std::regex count("[0-9]+/[0-9]+");
    size_t counts = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        std::vector<const SObject*> pictures, catches;
        EachObject(*root,
                   [&](const SObject& object)
                   {
                       if (object.m_Properties.count("Texture Name") == 0)
                           return;
                       (object.m_Class == "CMorphingObject" ? catches : pictures).push_back(&object);
                   });
        EachObject(*root,
                   [&](const SObject& label)
                   {
                       const auto caption = label.m_Properties.find("Caption");
                       SRect box;
                       if (label.m_Class != "CLabel" || caption == label.m_Properties.end() ||
                           !std::regex_match(caption->second, count) || !ScreenRect(label, box))
                           return;
                       ++counts;
                       const SRect near{box.m_Left - 8.0f, box.m_Top, box.m_Right + 8.0f, box.m_Bottom};
                       SRect counted = box;
                       bool shown = false;
                       for (const SObject* picture : pictures)
                       {
                           SRect area;
                           if (!ScreenRect(*picture, area) || Overlap(area, near).Area() <= 0.0f ||
                               std::none_of(catches.begin(), catches.end(), [&](const SObject* thing)
                                            { return thing->m_Properties.at("Texture Name") ==
                                                     picture->m_Properties.at("Texture Name"); }))
                               continue;
                           shown = true;
                           counted = SRect{std::min(counted.m_Left, area.m_Left), std::min(counted.m_Top, area.m_Top),
                                           std::max(counted.m_Right, area.m_Right),
                                           std::max(counted.m_Bottom, area.m_Bottom)};
                       }
                       EXPECT_TRUE(shown) << label.Path() << " counts with no picture of what it counts";
                       // A thing to catch that starts on its count passes for the count's own picture.
                       for (const SObject* thing : catches)
                       {
                           SRect area;
                           if (ScreenRect(*thing, area))
                               EXPECT_EQ(Overlap(area, counted).Area(), 0.0f)
                                   << thing->Path() << " starts on the count " << label.Path() << " or its picture";
                       }
                   });
    }
    EXPECT_GE(counts, 1u);
}

// A sign is read: the harbour's whirlpool once turned over the end of the FERRY sign, hiding its arrow.
// Nothing a room draws after one of its signs (a picture whose file names it a sign) lies over it.
TEST(DemoContent, NothingIsDrawnOverASign)
{
    size_t signs = 0;
    for (const std::filesystem::path& file : ContentFiles())
    {
        const std::unique_ptr<SObject> root = ReadObjects(file);
        const std::vector<const SObject*> drawn = InDrawOrder(*root);
        for (auto sign = drawn.begin(); sign != drawn.end(); ++sign)
        {
            const auto texture = (*sign)->m_Properties.find("Texture Name");
            SRect area;
            if (texture == (*sign)->m_Properties.end() || texture->second.find("_sign") == std::string::npos ||
                !ScreenRect(**sign, area))
                continue;
            ++signs;
            for (auto later = sign + 1; later != drawn.end(); ++later)
            {
                SRect over;
                if ((*later)->m_Parent == *sign || !ScreenRect(**later, over) ||
                    ((*later)->m_Properties.count("Texture Name") == 0 && (*later)->m_Class != "CDeformableImage"))
                    continue;
                const auto hidden = (*later)->m_Properties.find("|General|Graphics.Visible");
                if (hidden != (*later)->m_Properties.end() && hidden->second == "0")
                    continue;
                EXPECT_EQ(Overlap(area, over).Area(), 0.0f)
                    << (*later)->Path() << " is drawn over the sign " << (*sign)->Path();
            }
        }
    }
    EXPECT_GE(signs, 2u);
}

namespace
{
// How much smaller than its glyphs each font of the font script draws: a font of size 22 over glyphs made
// at 32 draws each letter and line at 22/32 of the glyphs' measures.
std::map<std::string, float> FontScales()
{
    std::map<std::string, float> scales;
    const std::string script = ReadFile(DemoArtFolder() / "fonts.nilofont");
    const std::regex font(R"re(<font name="([^"]+)"[^>]* size="([0-9.]+)" gensize="([0-9.]+)")re");
    for (auto at = std::sregex_iterator(script.begin(), script.end(), font); at != std::sregex_iterator();
         ++at)
        scales[(*at)[1]] = std::stof((*at)[2]) / std::stof((*at)[3]);
    return scales;
}
} // namespace

// A label's text stays inside its box: the help pages' two lines once ran down out of a box one line and a
// half deep, onto the page number under them ("rooms hide." over "1 / 3"). Every label with a caption and a
// height, its text broken at the label's width in its font (the title font's glyphs at the label font's
// size), has the lines' depth inside its height.
TEST(DemoContent, EveryLabelsTextFitsItsBox)
{
    const SFontMetrics font = TitleFont();
    ASSERT_GT(font.m_LineHeight, 20.0f);
    const std::map<std::string, float> scales = FontScales();
    ASSERT_EQ(scales.count("DemoTitle"), 1u);
    ASSERT_LT(scales.at("DemoNote"), 1.0f) << "the note font draws smaller than the title's glyphs";
    const std::map<std::string, std::string> dictionary = Dictionary();
    size_t labels = 0;
    for (const std::filesystem::path& file : ContentFiles())
        EachObject(
            *ReadObjects(file),
            [&](const SObject& label)
            {
                const auto caption = label.m_Properties.find("Caption");
                const auto width = label.m_Properties.find("|General|Graphics.Width");
                const auto height = label.m_Properties.find("|General|Graphics.Height");
                if (label.m_Class.find("Label") == std::string::npos || caption == label.m_Properties.end() ||
                    width == label.m_Properties.end() || height == label.m_Properties.end())
                    return;
                ++labels;
                const auto wording = dictionary.find(caption->second);
                const std::string text = wording == dictionary.end() ? caption->second : wording->second;
                // A label without a font of the script's draws in the title font's own size.
                const auto named = label.m_Properties.find("Font Name");
                const auto scale =
                    named == label.m_Properties.end() ? scales.end() : scales.find(named->second);
                const float size = scale == scales.end() ? 1.0f : scale->second;
                const size_t lines = font.Lines(text, std::stof(width->second) / size);
                const float depth = static_cast<float>(lines) * font.m_LineHeight * size;
                EXPECT_LE(depth, std::stof(height->second) + 2.0f)
                    << label.Path() << ": \"" << text << "\" takes " << lines << " lines, " << depth
                    << " px in a box " << height->second << " deep";
            });
    EXPECT_GT(labels, 20u);
}

// A remark stands in the HUD's comment strip, which is two lines deep: the hall clock's hint ran to a third
// line below the strip, light letters over the window, and the bookcase's hint did the same over the room's
// title. Every text a room or the HUD hands the comment, broken at the comment label's width, fits its depth.
TEST(DemoContent, EveryRemarkFitsTheHUDsCommentStrip)
{
    const SFontMetrics font = TitleFont();
    ASSERT_GT(font.m_LineHeight, 20.0f);
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    const SObject* label = nullptr;
    EachObject(*hud,
               [&](const SObject& object)
               {
                   if (object.m_Name == "CommentLabel" && object.m_Parent && object.m_Parent->m_Class == "CComment")
                       label = &object;
               });
    ASSERT_NE(label, nullptr);
    const float width = std::stof(label->m_Properties.at("|General|Graphics.Width"));
    const float height = std::stof(label->m_Properties.at("|General|Graphics.Height"));
    const std::map<std::string, std::string> dictionary = Dictionary();
    size_t remarks = 0;
    for (const std::filesystem::path& file : ContentFiles())
        EachObject(*ReadObjects(file),
                   [&](const SObject& action)
                   {
                       const auto comment = action.m_Properties.find("Comment");
                       if (action.m_Class != "CInvokeCommentAction" || comment == action.m_Properties.end())
                           return;
                       ++remarks;
                       const auto wording = dictionary.find(comment->second);
                       const std::string text = wording == dictionary.end() ? comment->second : wording->second;
                       const size_t lines = font.Lines(text, width);
                       EXPECT_LE(static_cast<float>(lines) * font.m_LineHeight, height)
                           << file.filename().string() << ": " << action.Path() << ": \"" << text << "\" takes "
                           << lines << " lines in a strip " << height << " deep";
                   });
    EXPECT_GE(remarks, 6u);
}
// The diary's objectives page lists each task as its title over a note, both as wide as the page's area. The
// note, in the title's size, broke after three words ("The big door / of the hall") and crowded the page's
// ruled lines: a note in the smaller hand, a line each, reads as the task's note. A font of the script draws
// the title font's glyphs at its size over the size they were made at.
TEST(DemoContent, EachTaskInTheDiaryTakesALineForItsTitleAndOneForItsNote)
{
    const SFontMetrics glyphs = TitleFont();
    ASSERT_GT(glyphs.m_LineHeight, 20.0f);
    std::map<std::string, float> scales;
    const std::string script = ReadFile(DemoArtFolder() / "fonts.nilofont");
    const std::regex font("<font name=\"([^\"]+)\" source=\"demo.ttf\" size=\"([0-9]+)\" gensize=\"32\"");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), font); it != std::sregex_iterator(); ++it)
        scales[(*it)[1]] = std::stof((*it)[2]) / 32.0f;
    ASSERT_EQ(scales.count("DemoTitle"), 1u);
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    std::map<std::string, const SObject*> byGuid;
    std::vector<const SObject*> generators, tasks;
    EachObject(*hud,
               [&](const SObject& object)
               {
                   byGuid[object.m_Guid] = &object;
                   if (object.m_Class == "CDiaryPageGenerator")
                       generators.push_back(&object);
                   if (object.m_Class == "CDiaryObjective")
                       tasks.push_back(&object);
               });
    ASSERT_EQ(generators.size(), 1u);
    ASSERT_GE(tasks.size(), 2u);
    const SObject& generator = *generators.front();
    float width = 1e9f;
    EachObject(generator,
               [&](const SObject& area)
               {
                   if (area.m_Class == "CDiaryPageGenerationArea")
                       width = std::min(width, std::stof(area.m_Properties.at("|General|Graphics.Width")));
               });
    ASSERT_LT(width, 1e9f);
    const auto scaleOf = [&](const char* style)
    {
        const auto reference = generator.m_Properties.find(style);
        EXPECT_NE(reference, generator.m_Properties.end()) << style;
        if (reference == generator.m_Properties.end() || byGuid.count(reference->second) == 0)
            return 0.0f;
        const std::string name = byGuid[reference->second]->m_Properties.at("Font Name");
        EXPECT_EQ(scales.count(name), 1u) << style << "'s font " << name << " is not in the font script";
        return scales.count(name) ? scales[name] : 0.0f;
    };
    const float title = scaleOf("Active title font style"), note = scaleOf("Active desc font style");
    EXPECT_EQ(note, scaleOf("Inactive desc font style")) << "a task's note keeps its size once done";
    EXPECT_LT(note, title) << "the note is written smaller than the task's title";
    for (const SObject* task : tasks)
        for (const auto& [field, scale] : {std::pair{"Title", title}, std::pair{"Description", note}})
        {
            const std::string text = task->m_Properties.at(field);
            EXPECT_LE(glyphs.Width(text) * scale, width)
                << task->m_Name << "'s " << field << " \"" << text << "\" breaks on a page " << width << " wide";
        }
}

// A line of text needs air before what stands beside it: the achievements page's "All of them" ran into the
// bar beside it. Where a label's caption is one line, nothing of its parent's that begins to the right of the
// text's start, on its row, begins less than a few pixels after the text's end.
TEST(DemoContent, ALineOfTextKeepsClearOfWhatStandsBesideIt)
{
    constexpr float kAir = 8.0f;
    const SFontMetrics font = TitleFont();
    ASSERT_GT(font.m_LineHeight, 20.0f);
    const std::map<std::string, std::string> dictionary = Dictionary();
    size_t labels = 0;
    for (const std::filesystem::path& file : ContentFiles())
        EachObject(*ReadObjects(file),
                   [&](const SObject& label)
                   {
                       const auto caption = label.m_Properties.find("Caption");
                       SRect box;
                       if (label.m_Class.find("Label") == std::string::npos || caption == label.m_Properties.end() ||
                           !label.m_Parent || !ScreenRect(label, box))
                           return;
                       const auto wording = dictionary.find(caption->second);
                       const std::string text = wording == dictionary.end() ? caption->second : wording->second;
                       const float scale = (box.m_Right - box.m_Left) /
                                           std::stof(label.m_Properties.at("|General|Graphics.Width"));
                       const float width = font.Width(text) * scale;
                       if (font.Lines(text, (box.m_Right - box.m_Left) / scale) != 1)
                           return;
                       const auto align = label.m_Properties.find("Horizontal Align");
                       const std::string how = align == label.m_Properties.end() ? "0" : align->second;
                       const float left = how == "1"   ? box.m_Right - width
                                          : how == "2" ? (box.m_Left + box.m_Right - width) / 2.0f
                                                       : box.m_Left;
                       const float right = left + width;
                       for (const std::unique_ptr<SObject>& other : label.m_Parent->m_Children)
                       {
                           SRect area;
                           if (other.get() == &label || !ScreenRect(*other, area) || area.Area() <= 0.0f ||
                               area.m_Left <= left || area.m_Left >= right + kAir)
                               continue;
                           const float shared = std::min(area.m_Bottom, box.m_Bottom) - std::max(area.m_Top, box.m_Top);
                           if (shared < std::min(area.m_Bottom - area.m_Top, box.m_Bottom - box.m_Top) / 2.0f)
                               continue;
                           ADD_FAILURE() << file.filename().string() << ": " << label.Path() << "'s \"" << text
                                         << "\" ends at " << right << ", and " << other->m_Name << " begins at "
                                         << area.m_Left;
                       }
                       ++labels;
                   });
    EXPECT_GE(labels, 15u);
}
// An achievement's name alone ("Lever", "Desk", "Finished") does not tell a player how to earn it. Every row of
// the achievements page shows, below the name, the achievement's own description, within the row: above the
// next row and inside the page's frame.
TEST(DemoContent, TheAchievementsPageSaysHowEachIsEarned)
{
    std::map<std::string, std::string> descriptions;
    EachObject(*ReadObjects(DemoArtFolder() / "achievements.xml"),
               [&](const SObject& achievement)
               {
                   const auto how = achievement.m_Properties.find("Description.Description");
                   if (how != achievement.m_Properties.end())
                       descriptions[achievement.m_Guid] = how->second;
               });
    ASSERT_EQ(descriptions.size(), 5u);
    const std::map<std::string, std::string> dictionary = Dictionary();
    const std::unique_ptr<SObject> menu = ReadObjects(DemoArtFolder() / "mainmenu.xml");
    std::vector<const SObject*> panels;
    EachObject(*menu,
               [&](const SObject& panel)
               {
                   if (EndsWith(panel.m_Class, "ItemPanel") && panel.m_Properties.count("Achievement"))
                       panels.push_back(&panel);
               });
    ASSERT_EQ(panels.size(), descriptions.size());
    for (const SObject* panel : panels)
    {
        const std::string& how = descriptions[panel->m_Properties.at("Achievement")];
        SRect row;
        ASSERT_TRUE(ScreenRect(*panel, row));
        const SObject* said = nullptr;
        for (const std::unique_ptr<SObject>& child : panel->m_Children)
        {
            const auto caption = child->m_Properties.find("Caption");
            if (caption == child->m_Properties.end())
                continue;
            const auto wording = dictionary.find(caption->second);
            if ((wording == dictionary.end() ? caption->second : wording->second) == how)
                said = child.get();
        }
        ASSERT_NE(said, nullptr) << panel->m_Name << " does not say \"" << how << "\"";
        SRect box;
        ASSERT_TRUE(ScreenRect(*said, box));
        EXPECT_GE(box.m_Left, row.m_Left) << said->Path();
        EXPECT_LE(box.m_Right, 1024.0f - 40.0f) << said->Path() << " runs over the page's frame";
        for (const SObject* other : panels)
        {
            SRect next;
            if (other != panel && ScreenRect(*other, next) && next.m_Top > row.m_Top)
                EXPECT_LE(box.m_Bottom, next.m_Top) << said->Path() << " runs into " << other->m_Name;
        }
    }
}
// The harbour sounds of the sea: its ambience once looped the hall's wind under the name "Waves". Of the
// sample files the harbour's ambient sounds play, one is played by no room of the house.
TEST(DemoContent, TheHarbourPlaysTheSeaThatNoRoomOfTheHousePlays)
{
    const std::regex sample("FileName=\"([^\"]+)\"");
    const auto samples = [&](const char* room)
    {
        std::set<std::string> files;
        EachObject(*ReadObjects(DemoArtFolder() / room),
                   [&](const SObject& ambient)
                   {
                       const auto sound = ambient.m_Properties.find("Sound");
                       if (ambient.m_Class != "CAmbientSound" || sound == ambient.m_Properties.end())
                           return;
                       const std::string script = ReadFile(DemoArtFolder() / sound->second);
                       EXPECT_FALSE(script.empty()) << room << ": " << ambient.Path() << " plays no script";
                       for (auto it = std::sregex_iterator(script.begin(), script.end(), sample);
                            it != std::sregex_iterator(); ++it)
                           files.insert((*it)[1]);
                   });
        return files;
    };
    const std::set<std::string> harbour = samples("harbour.xml");
    ASSERT_FALSE(harbour.empty());
    std::set<std::string> house;
    for (const char* room : {"locationa.xml", "gallery.xml", "locationb.xml", "workshop.xml", "study.xml",
                             "studydesk.xml", "attic.xml"})
        house.merge(samples(room));
    EXPECT_FALSE(house.empty()) << "the hall's wind";
    EXPECT_TRUE(std::any_of(harbour.begin(), harbour.end(), [&](const std::string& file) { return !house.count(file); }))
        << "the harbour plays only what the house plays";
}
// A bar in a room gauges the thing it stands under: the workshop's lamp bar, left at its default size and
// pictures, ran from beside the lamp to the screen's edge over the quay door, a stray strip filling every two
// seconds. Every progress bar of a room has its size and both pictures, and stands just below a picture of its
// room that spans it.
TEST(DemoContent, ARoomsBarStandsUnderWhatItGauges)
{
    constexpr float kGap = 12.0f;
    size_t bars = 0;
    for (const char* room : {"locationa.xml", "gallery.xml", "locationb.xml", "workshop.xml", "harbour.xml",
                             "study.xml", "studydesk.xml", "attic.xml", "lighthouse.xml", "cottage.xml"})
    {
        const std::unique_ptr<SObject> root = ReadObjects(DemoArtFolder() / room);
        std::vector<std::pair<const SObject*, SRect>> pictures;
        EachObject(*root,
                   [&](const SObject& picture)
                   {
                       SRect area;
                       if (picture.m_Properties.count("Texture Name") && ScreenRect(picture, area))
                           pictures.emplace_back(&picture, area);
                   });
        EachObject(*root,
                   [&](const SObject& bar)
                   {
                       if (bar.m_Class != "CProgressBar")
                           return;
                       ++bars;
                       for (const char* property : {"Background Source", "Bar Source"})
                           EXPECT_EQ(bar.m_Properties.count(property), 1u) << room << ": " << bar.Path() << " has no "
                                                                           << property;
                       SRect box;
                       ASSERT_TRUE(ScreenRect(bar, box)) << room << ": " << bar.Path() << " has no size of its own";
                       const bool under = std::any_of(pictures.begin(), pictures.end(), [&](const auto& picture)
                       {
                           const SRect& above = picture.second;
                           return above.m_Left <= box.m_Left && above.m_Right >= box.m_Right &&
                                  above.m_Bottom <= box.m_Top + 1.0f && above.m_Bottom >= box.m_Top - kGap;
                       });
                       EXPECT_TRUE(under) << room << ": " << bar.Path() << " stands under nothing it gauges";
                   });
    }
    EXPECT_GE(bars, 1u);
}
// A hidden-object scene of its name: ten finds or more, some of them partly (never wholly) under a picture
// drawn over them that takes no click, so that the player looks for a part of a thing and not for a thing laid
// out on its own; every find keeps some of itself in sight.
TEST(DemoContent, TheDesksTenFindsLieAmongThingsSomePartlyCovered)
{
    const std::unique_ptr<SObject> desk = ReadObjects(DemoArtFolder() / "studydesk.xml");
    const SObject* scene = nullptr;
    EachObject(*desk,
               [&](const SObject& object)
               {
                   if (object.m_Class == "CHOInstance" && object.m_Name == "Desk")
                       scene = &object;
               });
    ASSERT_NE(scene, nullptr);
    std::vector<const SObject*> finds;
    for (const std::unique_ptr<SObject>& child : scene->m_Children)
        if (child->m_Class == "CHOItem")
            finds.push_back(child.get());
    EXPECT_GE(finds.size(), 10u);
    EXPECT_EQ(std::to_string(finds.size()), scene->m_Properties.at("HO Required Items count"));
    // The covers: pictures of the scene's root that take no click, drawn after the searches (over them).
    std::vector<SRect> covers;
    bool afterSearches = false;
    EachObject(*desk,
               [&](const SObject& object)
               {
                   if (object.m_Class == "CHOInstance")
                       afterSearches = true;
                   const auto noInput = object.m_Properties.find("No Input");
                   const auto visible = object.m_Properties.find("|General|Graphics.Visible");
                   SRect area;
                   if (afterSearches && object.m_Class == "CPanel" && noInput != object.m_Properties.end() &&
                       (visible == object.m_Properties.end() || visible->second != "0") &&
                       noInput->second == "1" && object.m_Properties.count("Texture Name") && ScreenRect(object, area))
                       covers.push_back(area);
               });
    size_t covered = 0;
    for (const SObject* find : finds)
    {
        SRect area;
        ASSERT_TRUE(ScreenRect(*find, area)) << find->m_Name;
        float hidden = 0.0f;
        for (const SRect& cover : covers)
            hidden += Overlap(area, cover).Area();
        if (hidden > 0.0f)
            ++covered;
        EXPECT_LT(hidden, 0.7f * area.Area()) << find->m_Name << " is too much covered to be found";
    }
    EXPECT_GE(covered, 3u) << "finds partly under something drawn over them";
}

// The strategy guide describes the game as the playthrough plays it: its chapters come in the order in which
// the playthrough first comes into their places, and each step names the thing the player handles there, a
// thing the playthrough's comments handle in that place (between its mark and the next place's).
TEST(DemoContent, TheGuidesStepsAreThePlaythroughsStepsInTheirPlaces)
{
    struct SStep
    {
        const char* m_Key;
        const char* m_Thing;
    };
    struct SChapter
    {
        const char* m_Name;
        const char* m_Place;
        std::vector<SStep> m_Steps;
    };
    const SChapter chapters[] = {
        {"HallChapter",
         "Hall",
         {{"guide_hall_clock", "rod"}, {"guide_hall_desk", "key"}, {"guide_hall_lever", "lever"}, {"door", "door"}}},
        {"LibraryChapter",
         "Library",
         {{"guide_library_bookcase", "books"}, {"guide_library_workshop", "side door"}, {"guide_library_stair", "staircase"}}},
    };
    const std::unique_ptr<SObject> guide = ReadObjects(DemoArtFolder() / "guide.xml");
    const std::map<std::string, std::string> dictionary = Dictionary();
    const std::string script = PlaythroughScript();
    // The playthrough's comments from a place's mark (its first one) up to the next mark of any place.
    const auto section = [&](const std::string& place)
    {
        const size_t at = script.find("# == " + place + "\n");
        if (at == std::string::npos)
            return std::string();
        const size_t next = script.find("# == ", at + 1);
        std::string comments;
        std::istringstream lines(script.substr(at, next == std::string::npos ? std::string::npos : next - at));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("# ", 0) == 0)
                comments += line + "\n";
        return comments;
    };
    size_t lastPlace = 0;
    for (const SChapter& chapter : chapters)
    {
        SCOPED_TRACE(chapter.m_Name);
        const SObject* found = nullptr;
        EachObject(*guide,
                   [&](const SObject& object)
                   {
                       if (object.m_Class == "CStrategyGuideChapter" && object.m_Name == chapter.m_Name)
                           found = &object;
                   });
        ASSERT_NE(found, nullptr);
        std::string expected;
        for (const SStep& step : chapter.m_Steps)
            expected += (expected.empty() ? "" : "|") + std::string(step.m_Key);
        EXPECT_EQ(found->m_Properties.at("Chapter Steps"), expected);
        const size_t placeAt = script.find("# == " + std::string(chapter.m_Place) + "\n");
        ASSERT_NE(placeAt, std::string::npos);
        EXPECT_GT(placeAt, lastPlace) << "the chapters follow the playthrough's way";
        lastPlace = placeAt;
        const std::string comments = section(chapter.m_Place);
        for (const SStep& step : chapter.m_Steps)
        {
            ASSERT_EQ(dictionary.count(step.m_Key), 1u) << step.m_Key;
            EXPECT_NE(dictionary.at(step.m_Key).find(step.m_Thing), std::string::npos)
                << step.m_Key << ": \"" << dictionary.at(step.m_Key) << "\" does not name the " << step.m_Thing;
            EXPECT_NE(comments.find(step.m_Thing), std::string::npos)
                << "the playthrough handles no " << step.m_Thing << " in the " << chapter.m_Place;
        }
    }
}


// The achievement notice, held on the screen, stands clear of every room's name painted across the top of its
// wall (it once slid down over the middle of the top edge and hid the study's, the harbour's and the
// workshop's). The names' boxes are where tools/make-demo-art.py writes them: the centre (or, for the hall,
// the top left) and the font's size, a letter taken as 0.55 of that size wide.
TEST(DemoContent, TheAchievementNoticeLeavesEveryRoomsPaintedNameInSight)
{
    struct SName
    {
        const char* text;
        float x, y, size;
        bool centred;
    };
    const SName names[] = {{"The Study", 512, 30, 40, true},     {"The Harbour", 512, 30, 40, true},
                           {"The Workshop", 580, 40, 40, true},  {"The Library", 380, 50, 44, true},
                           {"The Hall", 60, 300, 44, false},     {"The Attic", 512, 40, 40, true},
                           {"The Gallery", 512, 40, 40, true}};
    const std::unique_ptr<SObject> hud = ReadObjects(DemoArtFolder() / "hud.xml");
    const SObject* notice = nullptr;
    const SObject* paper = nullptr;
    const SObject* held = nullptr;
    EachObject(*hud,
               [&](const SObject& object)
               {
                   if (object.m_Name == "AchievementNotice")
                       notice = &object;
                   else if (object.m_Name == "NoticePaper")
                       paper = &object;
                   else if (object.m_Name == "Held" && object.m_Class == "CKeyVec2" && object.m_Parent &&
                            object.m_Parent->m_Name == "Slide")
                       held = &object;
               });
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(held, nullptr);
    const auto [noticeX, noticeY] = Pair(*notice, "Transformation.Position", 0.0f);
    const auto [heldX, heldY] = Pair(*held, "Position", 0.0f);
    const auto [width, height] = Pair(*paper, "|General|Graphics.Width", 0.0f);
    const float paperHeight = std::stof(paper->m_Properties.at("|General|Graphics.Height"));
    const SRect shown{noticeX + heldX, noticeY + heldY, noticeX + heldX + width, noticeY + heldY + paperHeight};
    EXPECT_GT(shown.Area(), 0.0f);
    EXPECT_TRUE(shown.m_Left >= 0.0f && shown.m_Right <= 1024.0f && shown.m_Top >= 0.0f) << "on the screen";
    for (const SName& name : names)
    {
        const float wide = 0.55f * name.size * static_cast<float>(std::string(name.text).size());
        const SRect box = name.centred ? SRect{name.x - wide / 2, name.y - name.size / 2, name.x + wide / 2,
                                               name.y + name.size / 2}
                                       : SRect{name.x, name.y, name.x + wide, name.y + name.size};
        EXPECT_EQ(Overlap(shown, box).Area(), 0.0f) << "the notice hides \"" << name.text << "\"";
    }
}

} // namespace Tovra::Test

// What the demo's content files promise, read from the files themselves (content/demo/Game): every key a
// caption, hover text or comment names is in the shipped dictionary with a text of its own, so no label shows
// its key, and the game loads that dictionary; every object of a location that has a size or a picture sits
// under a scene, the only thing that draws it.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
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
    const std::regex open("<OBJECT NAME=\"([^\"]*)\" CLASSNAME=\"([^\"]*)\"");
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
                           const bool shown = EndsWith(name, "Caption") || EndsWith(name, "Context Text") ||
                                              name == "Comment";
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

TEST(DemoContent, TheGameLoadsItsDictionary)
{
    const SDriverRun run = RunDemoDriver("--frames 30", std::string(), "dictionary-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Loading dictionary file text.xml"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Dictionary file doesn't exists"), std::string::npos) << run.m_Output;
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
} // namespace Tovra::Test

/*
 * Builds one set of used resource names, answers from it whether a file is needed, and writes HTML
 * and spreadsheet reports into the dumps folder. Names come in by two paths: used textures,
 * lower-cased and resolved, from a saved list or from descriptors, and sounds, voices and music
 * from a walk over a project's hierarchies. Nothing here clears the set, so the results of several
 * calls add up. The project walk needs a loader set beforehand with SetProjectLoader, and it
 * writes its reports last, from plain strings, once the project has been discarded. The registry
 * of the live manager holds a weak reference, so the caller of Create must keep the pointer.
 */
#include "core/Source/BuildSettings/CResourceInformationManager.h"

#include <map>
#include <unordered_set>

#include "core/Source/Audio/Music/CProject_Song.h"
#include "core/Source/BuildSettings/CTextureInformationManager.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/MovieNames.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_Resources.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
constexpr const char* kUsedTexturesDump = "usedtextures.dump";
constexpr int32_t kMovieResolveMode = 6;
// The dictionary's text is read whole to find where each key stands; a larger one is no dictionary.
constexpr uint32_t kLargestDictionary = 64u << 20;
constexpr const char* kFixedTextKeys[] = {"GAME_TITLE", "GAME_TITLE_SE", "GAME_ALREADY_RUN",
                                          "CORRUPTED_DATA"};

// A weak reference, so the registry does not keep a manager alive: once its owner lets go,
// GetInstance answers null. The function-local static is built on first use, which makes a call
// during static initialisation possible.
std::weak_ptr<CResourceInformationManager>& ResourceReportInstance()
{
    static std::weak_ptr<CResourceInformationManager> instance;
    return instance;
}

// Empty until SetProjectLoader is called; GatherSoundsAndVoices tests for that and then does
// nothing.
CResourceInformationManager::ProjectLoader& Loader()
{
    static CResourceInformationManager::ProjectLoader loader;
    return loader;
}

// Gives null when there is no file system or the stream does not open, so a caller has to test the
// result before it writes.
std::shared_ptr<IStreamWriter> OpenReport(const std::string& name, const std::string& folder)
{
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    return files ? files->OpenWriteStream(name, folder, OutsideRootdirs | AllowDuplicateInRoots) : nullptr;
}

void CopyPicture(const std::string& picture)
{
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!files)
        return;
    // The copy goes below "dumps/images/": a name that is absolute or climbs out would land anywhere.
    if (!IsPlainRelativePath(picture))
    {
        TV_LOG_WARNING(0, "Picture %s is not copied to the report: its name leaves the images folder",
                       picture.c_str());
        return;
    }
    // A picture that cannot be opened is passed over without an error; its row already stands in
    // the report by then.
    std::shared_ptr<IStreamReader> reader = files->OpenStreamQuiet(picture);
    std::shared_ptr<IStream> source = reader ? reader->GetStream() : nullptr;
    if (!source)
        return;
    // The underscore must match the "images/_" prefix that WriteHoItemsReport puts into its image
    // links. For "hud/a.png" the copy is "_hud/a.png" below "dumps/images/" and the link reads
    // "images/_hud/a.png"; change one without the other and the report shows no picture.
    std::shared_ptr<IStreamWriter> copy =
        OpenReport("_" + picture, std::string(CResourceInformationManager::kDumpsFolder) +
                                      CResourceInformationManager::kImagesFolder);
    std::shared_ptr<IStream> target = copy ? copy->GetStream() : nullptr;
    if (target)
        source->CopyTo(*target);
}

// Null when the class name has no type record, so a caller treats that like a project without such
// nodes.
std::shared_ptr<CHierarchyObjectCollection> NodesOfClass(CHierarchy& hierarchy, const char* className)
{
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
    return type ? hierarchy.FindObjectsOfType(type) : nullptr;
}
} // namespace

CResourceInformationManager::CResourceInformationManager() = default;

CResourceInformationManager::~CResourceInformationManager() = default;

// The newest manager replaces an earlier one in the registry. The earlier one lives on for whoever
// holds it, but GetInstance no longer finds it.
std::shared_ptr<CResourceInformationManager> CResourceInformationManager::Create()
{
    auto created = std::make_shared<CResourceInformationManager>();
    ResourceReportInstance() = created;
    return created;
}

std::shared_ptr<CResourceInformationManager> CResourceInformationManager::GetInstance()
{
    return ResourceReportInstance().lock();
}

void CResourceInformationManager::SetProjectLoader(ProjectLoader loader)
{
    Loader() = std::move(loader);
}

// Answers 0 for a used name and 2 for any other; IsResourceUsed tests for the 0. The comparison is
// exact, letter case included, so a texture has to be asked for by its lower-cased name.
int32_t CResourceInformationManager::GetUsage(const std::string& name) const
{
    return m_Used.count(name) ? 0 : 2;
}

void CResourceInformationManager::ResolveFilename(const std::string& name, std::string& resolved)
{
    // Set before the early return, so the caller gets a usable name on every path.
    resolved = name;
    if (name.find(kMovieDescriptorExtension) == std::string::npos)
        return;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // The name is put back when the lookup fails, so nothing a failed lookup may have written into
    // the output reaches the caller.
    if (!environment || !environment->ResolveMovieFile(name, resolved, kMovieResolveMode))
        resolved = name;
    TV_LOG_INFO(1, "ResolveFilename %s %s", name.c_str(), resolved.c_str());
}

void CResourceInformationManager::LoadUsedTextures(const std::string& resourcesFile)
{
    std::vector<std::string> names;
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    // The dump, when it is there, replaces the resources hierarchy as the source of names; the two
    // are not merged.
    if (files && files->FileExists(kUsedTexturesDump))
    {
        std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
        // If the stream does not open, the root keeps no children and the loop below adds no
        // names.
        if (std::shared_ptr<IStreamReader> reader = files->OpenStream(kUsedTexturesDump))
            root->Load(reader, 0);
        for (uint32_t i = 0; i < root->GetChildCount(); ++i)
            names.emplace_back(root->GetChildPointer(i)->GetAttribute("name"));
    }
    else
    {
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
        hierarchy->Load(resourcesFile);
        // Null unless the file holds exactly one resources root; the lookups after it pass that
        // null on, and no names are added.
        std::shared_ptr<CHierarchyObject> root = CTextureInformationManager::FindResourcesRoot(*hierarchy);
        std::shared_ptr<CHierarchyObject> textures = root ? root->FindChild("textures") : nullptr;
        std::shared_ptr<CHierarchyObject> used = textures ? textures->FindChild("used") : nullptr;
        if (used)
        {
            // Names are copied out as strings, because the nodes go with the hierarchy when it is
            // finalised below.
            for (CHierarchyObject* child : used->GetChildren())
                names.push_back(child->GetName());
        }
        hierarchy->Finalize();
    }
    for (const std::string& name : names)
        AddTextureName(name);
}

void CResourceInformationManager::AddUsedTextures(
    const std::vector<std::shared_ptr<TextureDescriptor>>& textures)
{
    for (const std::shared_ptr<TextureDescriptor>& texture : textures)
    {
        if (texture)
            AddTextureName(texture->m_Name);
    }
}

// Stores both spellings, so a lookup succeeds by either. "Hud_Icon.PNG" becomes "hud_icon.png",
// which is no movie descriptor and resolves to itself, so the set gains one entry. A movie
// descriptor that resolves to another file gains two.
void CResourceInformationManager::AddTextureName(const std::string& name)
{
    std::string lower = Utf8ToLower(name);
    std::string resolved;
    ResolveFilename(lower, resolved);
    m_Used.insert(std::move(resolved));
    // The lower-cased name is moved away last, as ResolveFilename still reads it above.
    m_Used.insert(std::move(lower));
}

void CResourceInformationManager::GatherAll(const std::string& projectFile)
{
    GatherSoundsAndVoices(projectFile, true, true, true);
}

// Loads the project, gathers from the file of each hierarchy node, then from the project's own
// objects and its songs. Without a loader, or when the loader gives no project, it returns before
// any report is opened, so reports of an earlier run stay as they are.
void CResourceInformationManager::GatherSoundsAndVoices(const std::string& projectFile, bool hoReport,
                                                        bool copyPictures, bool textAndSoundReports)
{
    TV_LOG_INFO(0, "Gathering sounds and voices");
    std::shared_ptr<CProject> project = Loader() ? Loader()(projectFile) : nullptr;
    if (!project)
        return;
    std::vector<std::string> sounds;
    std::vector<std::string> texts;
    std::vector<std::string> missing;
    std::vector<std::string> itemNames;
    std::vector<std::string> pictureNames;
    std::shared_ptr<CHierarchy> projectHierarchy = project->GetHierarchy();
    std::shared_ptr<CHierarchyObjectCollection> nodes =
        projectHierarchy ? NodesOfClass(*projectHierarchy, "CProject_Hierarchy") : nullptr;
    if (nodes)
    {
        for (const std::shared_ptr<CHierarchyObject>& object : nodes->GetObjects())
        {
            // The cast without a check rests on the collection having been asked for by this very
            // class name.
            auto& node = static_cast<CProject_Hierarchy&>(*object);
            std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
            TV_LOG_INFO(0, "Hierarchy: %s", node.GetFileName().c_str());
            if (!node.GetFileName().empty())
                hierarchy->Load(node.GetFileName());
            missing.push_back("<h4>File: " + node.GetFileName() + "</h4>");
            // The size just after the heading was added tells whether the gather adds lines. With
            // 4 lines before, the heading makes 5; if the count is still 5 after the gather, the
            // heading is taken off again and 4 remain.
            const size_t heading = missing.size();
            hierarchy->GatherSoundsAndTexts(sounds, texts, missing);
            // A file without missing texts leaves no heading behind.
            if (missing.size() == heading)
                missing.pop_back();
            hierarchy->GatherItemTextures(itemNames, pictureNames);
            hierarchy->Finalize();
            // Sounds go into the set file by file and the list is emptied, so the next file does
            // not insert them again. Texts, item names and picture names keep growing instead,
            // because the reports need them over the whole project.
            m_Used.insert(sounds.begin(), sounds.end());
            sounds.clear();
        }
    }
    if (projectHierarchy)
    {
        // The project's own objects live in no separate file, so they are gathered here once the
        // files are done.
        projectHierarchy->GatherSoundsAndTexts(sounds, texts, missing);
        m_Used.insert(sounds.begin(), sounds.end());
        sounds.clear();
    }
    std::shared_ptr<CHierarchyObjectCollection> songs =
        projectHierarchy ? NodesOfClass(*projectHierarchy, "CProject_Song") : nullptr;
    if (songs)
    {
        for (const std::shared_ptr<CHierarchyObject>& object : songs->GetObjects())
        {
            auto& song = static_cast<CProject_Song&>(*object);
            // Such a song counts as used only when the project itself answers IsCE, which is why
            // the project has to stay loaded up to this point.
            if (song.IsCEOnly() && !project->IsCE())
                continue;
            m_Used.insert(song.GetFileName());
        }
    }
    // The reports below work from the strings gathered above, so the project can be released
    // before they are written.
    project->Discard();
    project.reset();
    if (hoReport)
        WriteHoItemsReport(projectFile, itemNames, pictureNames, copyPictures);
    if (textAndSoundReports)
        WriteTextAndSoundReports(projectFile, std::move(texts), missing);
}

void CResourceInformationManager::WriteHoItemsReport(const std::string& /*projectFile*/,
                                                     const std::vector<std::string>& itemNames,
                                                     const std::vector<std::string>& pictureNames,
                                                     bool copyPictures)
{
    std::shared_ptr<IStreamWriter> report = OpenReport(kHoItemsReport, kDumpsFolder);
    if (!report)
        return;
    std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    report->WriteText(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
        "<body><table border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n");
    std::unordered_set<std::string> written;
    // Names and pictures are matched by index, so the shorter list sets the bound: 5 names with 4
    // pictures give 4 rows.
    const size_t count = std::min(itemNames.size(), pictureNames.size());
    for (size_t i = 0; i < count; ++i)
    {
        const std::string& name = itemNames[i];
        const std::string& picture = pictureNames[i];
        // Without a locale system the key stands in for its own translation.
        const std::string localised = locale ? locale->GetText(name.c_str()) : name;
        // The tabs keep the three parts apart, so "a" with "bc" and "ab" with "c" make different
        // keys. An item met in several places gets one row, and its picture is copied once for
        // that row.
        if (!written.insert(name + "\t" + localised + "\t" + picture + "\n").second)
            continue;
        report->WriteText("<tr><td>" + name + "</td><td>" + localised + "</td><td><img src=\"images/_" +
                          picture + "\" /></td></tr>\n");
        if (copyPictures)
            CopyPicture(picture);
    }
    report->WriteText("</table></body></html>");
}

// Writes three reports that do not depend on one another up to the dictionary: missing texts and
// used sounds are written even when the dictionary is absent, while the used-texts workbook is
// then left out.
void CResourceInformationManager::WriteTextAndSoundReports(const std::string& /*projectFile*/,
                                                           std::vector<std::string> usedTexts,
                                                           const std::vector<std::string>& missingTextLines)
{
    if (std::shared_ptr<IStreamWriter> report = OpenReport(kMissingTextsReport, kDumpsFolder))
    {
        report->WriteText("<h3>Missing texts</h3>");
        for (const std::string& line : missingTextLines)
            report->WriteText(line);
    }
    if (std::shared_ptr<IStreamWriter> report = OpenReport(kUsedSoundsReport, kDumpsFolder))
    {
        report->WriteText("<h3>Used sounds and music</h3>");
        for (const std::string& name : m_Used)
            report->WriteText(name + "</br>");
    }
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    std::shared_ptr<IStreamReader> reader = files ? files->OpenStreamQuiet(kDictionary) : nullptr;
    std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    // The size is tested before the read, so a file above 64 MiB (67,108,864 bytes) is not pulled
    // into memory.
    if (!stream || stream->GetSize() > kLargestDictionary)
        return;
    std::string dictionary;
    reader->ReadToEnd(dictionary);
    // These keys go into the list whether or not the gather met them; the "seen" set below drops
    // the second of a pair.
    for (const char* key : kFixedTextKeys)
        usedTexts.emplace_back(key);
    // Keyed by position, so the rows come out in the dictionary's order and not in the order of
    // the gather: a key found at offset 120 comes before one found at 900.
    std::map<size_t, std::string> byOffset;
    std::unordered_set<std::string> seen;
    for (const std::string& key : usedTexts)
    {
        // Testing for repeats first spares a search through the whole dictionary text.
        if (!seen.insert(key).second)
            continue;
        // The closing tag is part of the search, so "GAME_TITLE" does not match the cell of
        // "GAME_TITLE_SE". The first match gives the position, and a key without a cell gets no
        // row.
        const size_t at = dictionary.find("<Data ss:Type=\"String\">" + key + "</Data>");
        if (at != std::string::npos)
            byOffset.emplace(at, key);
    }
    std::shared_ptr<IStreamWriter> report = OpenReport(kUsedTextsReport, kDumpsFolder);
    if (!report)
        return;
    // These two lines go straight to the stream, ahead of the workbook, which is built in memory
    // and saved to the same stream at the end.
    report->WriteText("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n");
    std::shared_ptr<CXMLNodeEx> workbook = CXMLNodeEx::Create();
    workbook->SetName("Workbook");
    workbook->SetAttribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook->SetAttribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    workbook->SetAttribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    std::shared_ptr<IXMLNode> sheet = workbook->AddChild();
    sheet->SetName("Worksheet");
    sheet->SetAttribute("ss:Name", "Arkusz1");
    std::shared_ptr<IXMLNode> table = sheet->AddChild();
    table->SetName("Table");
    // Must agree with the two columns declared below and the two cells, key and text, that each
    // row gets.
    table->SetAttribute("ss:ExpandedColumnCount", "2");
    table->SetAttribute("x:FullColumns", "1");
    table->SetAttribute("x:FullRows", "1");
    for (const char* width : {"200", "500"})
    {
        std::shared_ptr<IXMLNode> column = table->AddChild();
        column->SetName("Column");
        column->SetAttribute("ss:AutoFitWidth", "0");
        column->SetAttribute("ss:Width", width);
    }
    std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    for (const auto& [offset, key] : byOffset)
    {
        std::string text;
        // A key for which the locale system has no text gets no row, and without a locale system
        // the table stays empty.
        if (!locale || !locale->GetText(key.c_str(), text))
            continue;
        std::shared_ptr<IXMLNode> row = table->AddChild();
        row->SetName("Row");
        // The node writer escapes quotes, ampersands and angle brackets itself, exactly once.
        for (const std::string* value :
             {static_cast<const std::string*>(&key), static_cast<const std::string*>(&text)})
        {
            std::shared_ptr<IXMLNode> cell = row->AddChild();
            cell->SetName("Cell");
            std::shared_ptr<IXMLNode> data = cell->AddChild();
            data->SetName("Data");
            data->SetAttribute("ss:Type", "String");
            data->SetText(*value);
        }
    }
    workbook->SaveToStream(report);
}
} // namespace Tovra

#include "core/Source/Profile/CProfileManager.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/Config/IConfig.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/IProfileMonitor.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
const char kGlobalProfileFile[] = "GlobalProfile.prf";
const char kGlobalProfileBackupFile[] = "GlobalProfile_bak.prf";
const char kFullscreen[] = "Fullscreen";
const char kAspectCorrection[] = "Aspect_correction";
const char kFirstRun[] = "First_Run";
const char kSoundScreenShown[] = "Sound_Screen_Shown";
const char kGamePlayed[] = "Game_Played";
const char kAchievementCompletion[] = "Achievement_Completion";
const char kActiveProfileIndex[] = "Active_profile_index";
const char kProfilesCount[] = "Profiles_count";
const char kGlobalUserId[] = "Global_User_ID";
const char kSettings[] = "settings";
const char kMinimumSlotsTried = 10;
// Far above any real profile; a larger file is not one and is not read into memory.
const uint32_t kMaxProfileFileBytes = 16u << 20;
// Where the files of corrupted profiles go, inside the profile folder.
const char kCorruptedFolder[] = "corrupted";
const char kSaveSetAsideFormat[] = "Save file %s of a profile that could not be read was set aside as %s";

// Process-wide: the cheat handling of many subsystems asks it without a manager at hand.
bool g_CheatProfileActive = false;

std::function<bool(const std::string&)>& WriteInterruptHook()
{
    static std::function<bool(const std::string&)> hook;
    return hook;
}

std::atomic<uint64_t> g_FileReads{0};
std::atomic<uint64_t> g_FileOpens{0};

// The bytes of the profile files read for a save, each with the file it was read from held open: every save
// compares each file, and its backup, with the bytes it would write, and a save that changed nothing (going
// to the background saves every time) read them all again. A file counts as known only while its path names
// the held file with the stamp it had, so whatever replaced, removed, renamed, linked or rewrote it since
// (past the clock tick of its last change) has it read again. Process-wide: managers of the same folder come
// and go (a profile's files are written by its own save too).
class CKnownFiles
{
public:
    static CKnownFiles& Get()
    {
        // Never freed: saves may run until the process ends.
        static CKnownFiles* const s_Files = new CKnownFiles();
        return *s_Files;
    }

    bool Find(const std::string& path, std::string& text)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        const auto found = m_Files.find(path);
        if (found == m_Files.end())
            return false;
        if (!found->second.m_File->IsNamedBy(path))
        {
            m_Files.erase(found);
            return false;
        }
        found->second.m_LastUse = ++m_Clock;
        text = found->second.m_Text;
        return true;
    }

    void Note(const std::string& path, const std::string& text, std::unique_ptr<HeldFile> file)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Files.erase(path);
        // Each entry holds a descriptor: the least used goes first, and a game's few players fit.
        if (m_Files.size() >= kMostFiles)
        {
            m_Files.erase(std::min_element(m_Files.begin(), m_Files.end(), [](const auto& a, const auto& b)
                                           { return a.second.m_LastUse < b.second.m_LastUse; }));
        }
        m_Files.emplace(path, SEntry{text, std::move(file), ++m_Clock});
    }

    void Forget(const std::string& path)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Files.erase(path);
    }

private:
    static constexpr size_t kMostFiles = 64;
    struct SEntry
    {
        std::string m_Text;
        std::unique_ptr<HeldFile> m_File;
        uint64_t m_LastUse = 0;
    };
    std::mutex m_Lock;
    std::unordered_map<std::string, SEntry> m_Files;
    uint64_t m_Clock = 0;
};

// The slots whose file or backup is in the profile folder, from one listing of it, so that the slots are
// tried only for files that are there: a first run (no global file, no folder) tried every slot's two
// files, two path resolutions and two failing system calls each. A folder that is not there holds nothing;
// one that cannot be listed gives no answer and every slot is tried as before (a folder that may be entered
// but not read still gives up its files). Each name is matched against the slot its digits give, so a
// folder of many files costs no set of them and no slot's names made a hundred times over.
using SSlotsPresent = std::bitset<CProfileManager::kMaxSlots + 1>;

// The index an indexed file name gives after its prefix, when the name is the prefix, the index as the file
// names write it (two digits at least: "07", "12", "100") and then one of the two endings; -1 otherwise. The
// name is read where it lies: a folder's listing asks it of every name.
int32_t IndexOfFileName(std::string_view name, std::string_view prefix, std::string_view ending,
                        std::string_view backupEnding)
{
    if (name.substr(0, prefix.size()) != prefix)
        return -1;
    const char* const digits = name.data() + prefix.size();
    const char* const end = name.data() + name.size();
    int32_t index = 0;
    const std::from_chars_result read = std::from_chars(digits, end, index);
    if (read.ec != std::errc() || read.ptr == digits || index < 0)
        return -1;
    char spelled[16] = {'0'};
    const std::to_chars_result written = std::to_chars(spelled + (index < 10 ? 1 : 0), std::end(spelled), index);
    const std::string_view own(spelled, static_cast<size_t>(written.ptr - spelled));
    const std::string_view rest(read.ptr, static_cast<size_t>(end - read.ptr));
    if (std::string_view(digits, static_cast<size_t>(read.ptr - digits)) != own ||
        (rest != ending && rest != backupEnding))
        return -1;
    return index;
}

// The slot a name of the profile folder belongs to ("Profile_07.prf", "Profile_07_bak.prf"), or 0.
int32_t SlotOfFileName(std::string_view name)
{
    const int32_t slot = IndexOfFileName(name, "Profile_", ".prf", "_bak.prf");
    return slot >= 1 && slot <= CProfileManager::kMaxSlots ? slot : 0;
}

// Adds the save index the file name is one of the six names of (a main or backup save of a kind), if any.
void NoteSaveIndex(std::string_view name, std::vector<int32_t>& indexes)
{
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        const int32_t index = IndexOfFileName(name, CProfile::GetSaveFilePrefix(kind), ".nlo", "_bak.nlo");
        if (index >= 0)
        {
            indexes.push_back(index);
            return;
        }
    }
}

// folderThere is set false only when the folder is known not to be there.
// The same walk gathers, sorted into saveIndexes, the save indexes the folder's files are named for (ListSaveIndexes),
// and tells whether any name is a temporary file a killed write left (temporariesThere).
std::optional<SSlotsPresent> ListProfileSlots(const std::string& userFolder, bool& folderThere,
                                              std::vector<int32_t>& saveIndexes, bool& temporariesThere)
{
    folderThere = true;
    temporariesThere = false;
    saveIndexes.clear();
    std::string folder;
    if (!ResolveWritePath(userFolder, folder))
        return std::nullopt;
    SSlotsPresent slots;
    auto note = [&](std::string_view name)
    {
        const int32_t slot = SlotOfFileName(name);
        if (slot != 0)
            slots.set(static_cast<size_t>(slot));
        else if (IsAtomicTemporaryName(name))
            temporariesThere = true;
        NoteSaveIndex(name, saveIndexes);
    };
    switch (ListFolderNames(folder, note))
    {
    case EFolderListing::Missing:
        folderThere = false;
        return SSlotsPresent();
    case EFolderListing::Unreadable:
        return std::nullopt;
    case EFolderListing::Listed:
        break;
    }
    std::sort(saveIndexes.begin(), saveIndexes.end());
    return slots;
}

// Whether anything, a link to nothing too, is at a resolved path.
bool AnythingAt(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The save indexes some file of the profile folder is named for, from one listing of it: a new player's index
// was found by asking for each index's six save names in turn, a path resolution and a failing system call
// each. A name counts only as the index's own names spell it ("Save_07.nlo", "SaveCE_12_bak.nlo"), and
// anything at it does, a folder or a link to nothing too, as it did when each name was asked for. A folder
// that is not there holds none; one that cannot be listed gives no answer, and the names are asked one by one.
std::optional<std::vector<int32_t>> ListSaveIndexes(const std::string& userFolder)
{
    bool folderThere = true;
    bool temporariesThere = false;
    std::vector<int32_t> indexes;
    if (!ListProfileSlots(userFolder, folderThere, indexes, temporariesThere))
        return std::nullopt;
    return indexes;
}

// A regular file itself, not a link to one.
bool IsPlainFile(const std::string& userPath)
{
    std::string path;
    std::error_code error;
    return ResolveWritePath(userPath, path) &&
           std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

std::string& BuiltInCheatProfileName()
{
    static std::string name = "zewpok";
    return name;
}

bool IsBlankName(const std::string& name)
{
    return name.find_first_not_of(" \t\n") == std::string::npos;
}

// A leading decimal integer; 0 when there is none.
int32_t LeadingInt(const char* text)
{
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

bool ReadsTrue(const std::string& text)
{
    return text == "1" || CompareNoCase(text.c_str(), "true") == 0;
}

// "true"/"1" and "false"/"0", each compared over the value's own length; -1 when the value is neither.
int32_t AchievementValue(const std::string& value)
{
    if (value.empty())
        return -1;
    auto matches = [&value](const char* word)
    {
        const size_t length = value.size();
        if (length > std::strlen(word))
            return false;
        for (size_t i = 0; i < length; ++i)
        {
            if (LowerAsciiChar(value[i]) != word[i])
                return false;
        }
        return true;
    };
    if (matches("true") || value == "1")
        return 1;
    if (matches("false") || value == "0")
        return 0;
    return -1;
}

// A file cut short (a full disk, a copy broken off) still parses with the lenient reader and would read as
// defaults; only a document that ends with the root's closing tag is whole.
bool EndsWithRootClosingTag(const std::string& text)
{
    const size_t last = text.find_last_not_of(" \t\r\n");
    static const std::string kClosing = std::string("</") + kProfileXmlRoot + ">";
    return last != std::string::npos && last + 1 >= kClosing.size() &&
           text.compare(last + 1 - kClosing.size(), kClosing.size(), kClosing) == 0;
}

std::shared_ptr<IXMLNode> ParseRoot(const std::string& text)
{
    if (text.empty() || !EndsWithRootClosingTag(text))
        return nullptr;
    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    document->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), kGlobalProfileFile);
    // The loaded document is the root element itself, or holds it as its first child.
    std::shared_ptr<IXMLNode> root =
        document->IsName(kProfileXmlRoot) ? document : document->GetChild(kProfileXmlRoot, 0);
    if (!root)
        return nullptr;
    return std::static_pointer_cast<CXMLNodeEx>(root);
}
} // namespace

// ---- The process's manager -------------------------------------------------------------------------------

void CProfileManager::CreateInstance()
{
    if (!SceneServices().m_ProfileManager)
        SceneServices().m_ProfileManager = std::make_shared<CProfileManager>();
}

std::shared_ptr<CProfileManager> CProfileManager::GetInstance()
{
    return SceneServices().m_ProfileManager;
}

void CProfileManager::ReleaseInstance()
{
    SceneServices().m_ProfileManager.reset();
}

// ---- Files -----------------------------------------------------------------------------------------------

std::string CProfileManager::GetSlotFileName(int32_t slot)
{
    return std::string("Profile_") + (slot < 10 ? "0" : "") + std::to_string(slot) + ".prf";
}

std::string CProfileManager::GetSlotBackupFileName(int32_t slot)
{
    return std::string("Profile_") + (slot < 10 ? "0" : "") + std::to_string(slot) + "_bak.prf";
}

namespace
{
// The whole of an opened profile file, whichever way it was opened: nothing from one too large to be a
// profile (with a warning), and no text where the read came short.
template <class Read>
void ReadOpenedText(const std::string& userPath, uint64_t size, std::string& text, Read read)
{
    g_FileOpens.fetch_add(1, std::memory_order_relaxed);
    text.clear();
    if (size > kMaxProfileFileBytes)
    {
        TV_LOG_WARNING(1, "Profile file %s is too large to be a profile (%u bytes)", userPath.c_str(),
                       static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
        return;
    }
    const auto length = static_cast<uint32_t>(size);
    text.resize(length);
    g_FileReads.fetch_add(1, std::memory_order_relaxed);
    if (length > 0 && read(text.data(), length) != length)
        text.clear();
}
} // namespace

bool CProfileManager::ReadFileText(const std::string& userPath, std::string& text)
{
    text.clear();
    std::string path;
    if (!ResolveWritePath(userPath, path))
        return false;
    // Opened without blocking and only as a regular file: a FIFO or a device in a player's folder would
    // otherwise hang the start for ever. Something that is there but cannot be read counts as a damaged
    // file (true with no text), so the caller sets it aside and falls back to the backup. The file is read
    // whole in one call, so a stream buffer (a C stream and four kilobytes for every file) would only be
    // copied through.
    std::shared_ptr<IStream> stream = FileStream::OpenRead(path, 0, FILE_UNBUFFERED);
    if (!stream)
        return AnythingAt(path);
    ReadOpenedText(userPath, stream->GetSize(), text,
                   [&stream](char* buffer, uint32_t size) { return stream->Read(buffer, size); });
    return true;
}

bool CProfileManager::ReadSavedFileText(const std::string& userPath, std::string& text)
{
    std::string path;
    if (!ResolveWritePath(userPath, path))
    {
        text.clear();
        return false;
    }
    CKnownFiles& known = CKnownFiles::Get();
    if (known.Find(path, text))
        return true;
    // Held before the read: when the path still names the held file as it was after the read, the bytes read
    // are that file's.
    std::unique_ptr<HeldFile> file = HeldFile::Open(path);
    bool read = true;
    if (file)
    {
        // Read through the held file, as ReadFileText reads a file: opened again by its path, the file was
        // resolved and opened a second time, with a stream made for it, for the same bytes.
        ReadOpenedText(userPath, file->Stamp().m_Size, text,
                       [&file](char* buffer, uint32_t size) { return file->ReadFromStart(buffer, size); });
    }
    else
    {
        read = ReadFileText(userPath, text);
    }
    if (read && file && file->Stamp().m_Size == text.size() && file->IsNamedBy(path))
        known.Note(path, text, std::move(file));
    else
        known.Forget(path);
    return read;
}

uint64_t CProfileManager::GetFileReadCount()
{
    return g_FileReads.load(std::memory_order_relaxed);
}

uint64_t CProfileManager::GetFileOpenCount()
{
    return g_FileOpens.load(std::memory_order_relaxed);
}

bool CProfileManager::FileExists(const std::string& userPath)
{
    std::string path;
    return ResolveWritePath(userPath, path) && AnythingAt(path);
}

bool CProfileManager::WriteFileText(const std::string& userPath, const std::string& text)
{
    std::string path;
    if (!ResolveWritePath(userPath, path))
        return false;
    // The folder is there for every write but the first: asked first, it costs one look instead of a failed
    // creation and the look after it.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
    {
        const std::string folder = path.substr(0, slash);
        if (!DirectoryExists(folder))
            CreateDirectoryPath(folder);
    }
    std::shared_ptr<AtomicFileStream> stream = AtomicFileStream::Open(path);
    if (!stream)
        return false;
    if (!text.empty() && stream->Write(text.data(), static_cast<uint32_t>(text.size())) != text.size())
        return false;
    if (WriteInterruptHook() && !WriteInterruptHook()(userPath))
        return false;
    if (!stream->Commit())
        return false;
    // The file read before is no longer at the path: held, it would stay on the disk, named by nothing.
    CKnownFiles::Get().Forget(path);
    return true;
}

bool CProfileManager::HoldsText(const std::string& userPath, const std::string& current, const std::string& text)
{
    return !text.empty() && current == text && IsPlainFile(userPath);
}

bool CProfileManager::FileHoldsText(const std::string& userPath, const std::string& text)
{
    std::string path;
    if (text.empty() || !ResolveWritePath(userPath, path))
        return false;
    // A known file is a plain file: the path is not resolved and looked at once more for that.
    std::string current;
    if (CKnownFiles::Get().Find(path, current))
        return current == text;
    return IsPlainFile(userPath) && ReadSavedFileText(userPath, current) && current == text;
}

void CProfileManager::SetWriteInterruptHook(std::function<bool(const std::string&)> hook)
{
    WriteInterruptHook() = std::move(hook);
}

bool CProfileManager::DeleteFile(const std::string& userPath)
{
    std::string path;
    if (!ResolveWritePath(userPath, path))
        return false;
    CKnownFiles::Get().Forget(path);
    return std::remove(path.c_str()) == 0;
}

bool CProfileManager::SetAside(const std::string& userPath, const char* logFormat)
{
    std::string path;
    if (!ResolveWritePath(userPath, path))
        return false;
    CKnownFiles::Get().Forget(path);
    std::string target = path + ".corrupt";
    std::error_code error;
    for (int32_t n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n)
        target = path + ".corrupt" + std::to_string(n);
    const bool renamed = RenameFile(path, target);
    if (renamed)
        TV_LOG_WARNING(1, logFormat ? logFormat : "Damaged profile file %s was set aside as %s", userPath.c_str(),
                       target.c_str());
    return renamed;
}

// ---- Value routines --------------------------------------------------------------------------------------

namespace
{
// The text of the first child of that name, or null (with the warning) when there is none. The readers
// parse it where it lies: a profile's load reads some forty keys, each a walk over the children, which took a
// reference to every child it passed and a copy of the text it found.
void WarnMissingSubnode(IXMLNode& node, const char* name)
{
    TV_LOG_WARNING(1, "Node %s doesn't have subnode %s", node.GetName(), name);
}

const char* SubnodeText(IXMLNode& node, const char* name)
{
    const uint32_t count = node.GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        IXMLNode* child = node.GetChildPointer(i);
        if (child && std::strcmp(child->GetName(), name) == 0)
            return child->GetText();
    }
    WarnMissingSubnode(node, name);
    return nullptr;
}

bool TextInto(const char* text, std::string& value)
{
    if (text == nullptr)
        return false;
    value = text;
    return true;
}

std::string TextOr(const char* text, const std::string& fallback)
{
    return text != nullptr ? std::string(text) : fallback;
}

int32_t IntOr(const char* text, int32_t fallback)
{
    return text != nullptr ? LeadingInt(text) : fallback;
}

float FloatOr(const char* text, float fallback)
{
    return text != nullptr ? std::strtof(text, nullptr) : fallback;
}

bool BoolOr(const char* text, bool fallback)
{
    return text != nullptr ? LeadingInt(text) != 0 : fallback;
}
} // namespace

bool CProfileManager::GetSubnodeValue(IXMLNode& node, const char* name, std::string& value)
{
    return TextInto(SubnodeText(node, name), value);
}

std::string CProfileManager::ReadTextValue(IXMLNode& node, const char* name, const std::string& fallback)
{
    return TextOr(SubnodeText(node, name), fallback);
}

int32_t CProfileManager::ReadIntValue(IXMLNode& node, const char* name, int32_t fallback)
{
    return IntOr(SubnodeText(node, name), fallback);
}

float CProfileManager::ReadFloatValue(IXMLNode& node, const char* name, float fallback)
{
    return FloatOr(SubnodeText(node, name), fallback);
}

bool CProfileManager::ReadBoolValue(IXMLNode& node, const char* name, bool fallback)
{
    return BoolOr(SubnodeText(node, name), fallback);
}

CProfileManager::CValues::CValues(IXMLNode& node) : m_Node(node)
{
    const uint32_t count = node.GetChildCount();
    m_Children.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        IXMLNode* child = node.GetChildPointer(i);
        if (child != nullptr && child->GetName() != nullptr)
            m_Children.push_back({child->GetName(), i, child});
    }
    std::sort(m_Children.begin(), m_Children.end(), [](const SChild& a, const SChild& b)
              { return a.m_Name != b.m_Name ? a.m_Name < b.m_Name : a.m_Order < b.m_Order; });
}

const char* CProfileManager::CValues::Text(const char* name) const
{
    // The first of a name in the document's order is the one read.
    const std::string_view key = name;
    const auto found = std::lower_bound(m_Children.begin(), m_Children.end(), key,
                                        [](const SChild& child, std::string_view wanted) { return child.m_Name < wanted; });
    if (found != m_Children.end() && found->m_Name == key)
        return found->m_Node->GetText();
    WarnMissingSubnode(m_Node, name);
    return nullptr;
}

bool CProfileManager::CValues::GetSubnodeValue(const char* name, std::string& value) const
{
    return TextInto(Text(name), value);
}

std::string CProfileManager::CValues::ReadTextValue(const char* name, const std::string& fallback) const
{
    return TextOr(Text(name), fallback);
}

int32_t CProfileManager::CValues::ReadIntValue(const char* name, int32_t fallback) const
{
    return IntOr(Text(name), fallback);
}

float CProfileManager::CValues::ReadFloatValue(const char* name, float fallback) const
{
    return FloatOr(Text(name), fallback);
}

bool CProfileManager::CValues::ReadBoolValue(const char* name, bool fallback) const
{
    return BoolOr(Text(name), fallback);
}

CProfileManager::CValuesText::CValuesText()
{
    // Room for a player's file, the larger of the two, in the one block.
    m_Text.reserve(1024);
    m_Text += '<';
    m_Text += kProfileXmlRoot;
    m_Text += ">\n";
}

void CProfileManager::CValuesText::WriteTextValue(const char* name, const std::string& value)
{
    // An empty value leaves the element without a text.
    CXMLNodeEx::WriteTextElement(m_Text, 1, name, value.empty() ? nullptr : value.c_str());
}

void CProfileManager::CValuesText::WriteIntValue(const char* name, int32_t value)
{
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits) - 1, value);
    *written.ptr = 0;
    CXMLNodeEx::WriteTextElement(m_Text, 1, name, digits);
}

void CProfileManager::CValuesText::WriteFloatValue(const char* name, float value)
{
    CXMLNodeEx::WriteTextElement(m_Text, 1, name, FloatToString(value).c_str());
}

void CProfileManager::CValuesText::WriteBoolValue(const char* name, bool value)
{
    WriteIntValue(name, value ? 1 : 0);
}

std::string CProfileManager::CValuesText::Finish()
{
    m_Text += "</";
    m_Text += kProfileXmlRoot;
    m_Text += ">\n";
    return std::move(m_Text);
}

std::string CProfileManager::EncodeAchievements(const AchievementCompletionMap& map)
{
    std::string text;
    for (const auto& [name, completed] : map)
    {
        if (!text.empty())
            text += '|';
        text += name + "|" + (completed ? "true" : "false");
    }
    return text;
}

void CProfileManager::DecodeAchievements(const std::string& text, AchievementCompletionMap& map)
{
    std::vector<std::string> pieces;
    SplitString(text, pieces, "|", true, false);
    map.clear();
    // An unreadable first value counts as not completed.
    bool previous = false;
    for (size_t i = 0; i + 1 < pieces.size(); i += 2)
    {
        const int32_t value = AchievementValue(pieces[i + 1]);
        const bool completed = value < 0 ? previous : value == 1;
        map[pieces[i]] = completed;
        previous = completed;
    }
}

void CProfileManager::SetBuiltInCheatProfileName(const std::string& name)
{
    BuiltInCheatProfileName() = name;
}

bool CProfileManager::IsCheatProfileActive()
{
    return g_CheatProfileActive;
}

// ---- Manager ---------------------------------------------------------------------------------------------

CProfileManager::CProfileManager()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (!environment)
        return;
    if (std::shared_ptr<IConfig> config = SceneServices().m_Config)
    {
        bool inGameFolder = false;
        if (config->GetBool("PROFILES_IN_GAME_DIR", inGameFolder))
            m_ProfilesInGameFolder = inGameFolder;
    }
    if (std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager)
    {
        std::string text;
        if (json->GetString("max_profiles_count", text) && !text.empty())
        {
            const int32_t count = LeadingInt(text.c_str());
            if (count >= 1)
                m_MaxProfileCount = count;
        }
        text.clear();
        if (json->GetString("disable_profile_backups", text) && !text.empty() && ReadsTrue(text))
            m_BackupsEnabled = false;
    }
}

CProfileManager::~CProfileManager() = default;

std::shared_ptr<CProfile> CProfileManager::MakeProfile()
{
    float volume = 0.7f;
    if (std::shared_ptr<CProject> project = GetProject())
        volume = project->GetDefaultSoundVolume();
    std::shared_ptr<CProfile> profile = std::make_shared<CProfile>(this, volume);
    profile->SetSelf(profile);
    return profile;
}

std::string CProfileManager::GetProfileDirectory() const
{
    if (m_ProfilesInGameFolder || !GetProject())
        return "profile/";
    return std::string(PROGRAM_DATA_PREFIX) + m_CompanyFolder + "/" + m_GameFolder + "/profile/";
}

void CProfileManager::SetProject(const std::shared_ptr<CProject>& project)
{
    m_Project = project;
}

int32_t CProfileManager::GetProfileLimit() const
{
    return std::min(m_MaxProfileCount, kMaxSlots);
}

std::shared_ptr<IXMLNode> CProfileManager::LoadGlobalFile(const std::string& folder)
{
    std::string text;
    for (const char* name : {kGlobalProfileFile, kGlobalProfileBackupFile})
    {
        if (!ReadFileText(folder + name, text))
            continue;
        // The document that proved the file sound is the one read: its parser holds a copy of the text.
        if (std::shared_ptr<IXMLNode> root = ParseRoot(text))
            return root;
        SetAside(folder + name);
    }
    return nullptr;
}

bool CProfileManager::LoadProfiles()
{
    TV_LOG_INFO(1, "Laduje profile");
    const std::string folder = GetProfileDirectory();
    bool folderThere = true;
    bool temporariesThere = false;
    std::vector<int32_t> saveIndexes;
    const std::optional<SSlotsPresent> listed = ListProfileSlots(folder, folderThere, saveIndexes, temporariesThere);
    // A run killed while writing a profile or a save left its temporary file; this run writes here next. The
    // listing that found the slots tells whether there is one (no temporary name is a slot's or a save's), so
    // a folder is listed a second time only to remove it, or when it could not be listed.
    if (!listed || temporariesThere)
        RemoveStaleAtomicTemporaries(folder);
    // A first run has no folder yet, so no global file to look for.
    std::shared_ptr<IXMLNode> root = folderThere ? LoadGlobalFile(folder) : nullptr;
    int32_t activeIndex = 0;
    // Without the global file the players' files are still read, from every slot, so the next save
    // writes them back instead of clearing them.
    int32_t slots = kMaxSlots;
    std::optional<CValues> values;
    if (root)
    {
        values.emplace(*root);
        m_Fullscreen = values->ReadBoolValue(kFullscreen, true);
        m_AspectCorrection = values->ReadBoolValue(kAspectCorrection, false);
        m_FirstRun = values->ReadBoolValue(kFirstRun, true);
        m_SoundScreenShown = values->ReadBoolValue(kSoundScreenShown, false);
        if (m_FirstRun)
            TV_LOG_INFO(3, "First run");
        m_GamePlayed = values->ReadBoolValue(kGamePlayed, false);
        DecodeAchievements(values->ReadTextValue(kAchievementCompletion, std::string()),
                           m_AchievementCompletion);
        activeIndex = values->ReadIntValue(kActiveProfileIndex, 0);
        const int32_t count = values->ReadIntValue(kProfilesCount, 0);
        slots = std::min(std::max(count, static_cast<int32_t>(kMinimumSlotsTried)), kMaxSlots);
        TV_LOG_INFO(1, "Try to load 10 profiles from disc");
    }
    for (int32_t slot = 1; slot <= slots; ++slot)
    {
        if (listed && !listed->test(static_cast<size_t>(slot)))
            continue;
        std::shared_ptr<CProfile> profile = MakeProfile();
        if (!profile->LoadProfile(folder + GetSlotFileName(slot), folder + GetSlotBackupFileName(slot),
                                  listed ? &saveIndexes : nullptr))
            continue;
        // A player whose two files could not be read is left out for the session, as if missing: listed, it
        // could not be played, and its name could not be taken for a new profile. The name and saves it still
        // tells of go to the next profile made with that name. This run never deletes its slot's files.
        if (profile->FailedToLoad())
        {
            TV_LOG_WARNING(1, "Profile %s and its backup could not be read: player '%s' is left out",
                           (folder + GetSlotFileName(slot)).c_str(), profile->GetPlayerName().c_str());
            m_UnreadableProfiles.push_back(profile);
            if (slot - 1 == activeIndex)
                TV_LOG_ERROR(1, "Last saved active profile is damaged! %s", profile->GetPlayerName().c_str());
            continue;
        }
        m_OwnedSlots.insert(slot);
        m_Profiles.push_back(profile);
        if (slot - 1 == activeIndex)
        {
            if (profile->IsCorrupted())
                TV_LOG_ERROR(1, "Last saved active profile is damaged! %s", profile->GetPlayerName().c_str());
            else
                SetActiveProfile(profile);
        }
    }
    if (!m_ActiveProfile)
    {
        for (const std::shared_ptr<CProfile>& profile : m_Profiles)
        {
            if (!profile->IsCorrupted())
            {
                SetActiveProfile(profile);
                break;
            }
        }
    }
    if (root)
    {
        m_GlobalUserId = values->ReadTextValue(kGlobalUserId, std::string());
        m_SettingsValue = values->ReadIntValue(kSettings, -1);
    }
    SetUpEventTracking();
    MakeSureUserIdIsSet();
    if (!root)
        return false;
    TV_LOG_INFO(2, "Loaded %i profiles. Active profile: %s", static_cast<int32_t>(m_Profiles.size()),
                m_ActiveProfile ? m_ActiveProfile->GetPlayerName().c_str() : "No active profile");
    return true;
}

void CProfileManager::MakeSureUserIdIsSet()
{
    if (!m_GlobalUserId.empty())
        return;
    NILO_GUID guid;
    NILO_GUID::Generate(guid);
    m_GlobalUserId = GuidToString(guid);
}

void CProfileManager::SetUpEventTracking()
{
    // The event-tracking and name/value reporting services of the feature pack are absent on this
    // platform; only the identifier they would receive is made.
    MakeSureUserIdIsSet();
}

const std::string& CProfileManager::BuildGlobalText()
{
    bool fullscreen = m_Fullscreen;
    bool aspect = m_AspectCorrection;
    if (std::shared_ptr<CProject> project = GetProject())
    {
        fullscreen = project->IsFullscreenNow();
        aspect = project->IsAspectCorrection();
    }
    const int32_t activeIndex = GetActiveProfileIndex();
    const int32_t count = static_cast<int32_t>(m_Profiles.size());
    const SGlobalValues* built = m_GlobalTextValues ? &*m_GlobalTextValues : nullptr;
    if (built != nullptr && built->m_Fullscreen == fullscreen && built->m_AspectCorrection == aspect &&
        built->m_SoundScreenShown == m_SoundScreenShown && built->m_GamePlayed == m_GamePlayed &&
        built->m_AchievementCompletion == m_AchievementCompletion && built->m_ActiveProfileIndex == activeIndex &&
        built->m_ProfilesCount == count && built->m_GlobalUserId == m_GlobalUserId &&
        built->m_SettingsValue == m_SettingsValue)
        return m_GlobalText;
    CValuesText text;
    text.WriteBoolValue(kFullscreen, fullscreen);
    text.WriteBoolValue(kAspectCorrection, aspect);
    text.WriteBoolValue(kFirstRun, false);
    text.WriteBoolValue(kSoundScreenShown, m_SoundScreenShown);
    text.WriteBoolValue(kGamePlayed, m_GamePlayed);
    text.WriteTextValue(kAchievementCompletion, EncodeAchievements(m_AchievementCompletion));
    text.WriteIntValue(kActiveProfileIndex, activeIndex);
    text.WriteIntValue(kProfilesCount, count);
    text.WriteTextValue(kGlobalUserId, m_GlobalUserId);
    text.WriteIntValue(kSettings, m_SettingsValue);
    m_GlobalText = text.Finish();
    m_GlobalTextValues = SGlobalValues{fullscreen,    aspect, m_SoundScreenShown, m_GamePlayed, m_AchievementCompletion,
                                       activeIndex,   count,  m_GlobalUserId,     m_SettingsValue};
    return m_GlobalText;
}

bool CProfileManager::SaveProfiles()
{
    if (!GetProject())
    {
        TV_LOG_WARNING(2, "Try to create save without project");
        return false;
    }
    TV_LOG_INFO(1, "Saving profiles");
    const std::string folder = GetProfileDirectory();
    bool written = true;
    // The previous global file, when it reads back, becomes its backup before it is replaced.
    std::string previous;
    const bool previousRead = ReadSavedFileText(folder + kGlobalProfileFile, previous);
    if (m_BackupsEnabled && previousRead && !previous.empty())
    {
        // A backup that holds these bytes already stays, and they need not be read as a document: that is
        // every save after the first that changed nothing.
        const std::string backupPath = folder + kGlobalProfileBackupFile;
        if (!FileHoldsText(backupPath, previous) && ParseRoot(previous))
            WriteFileText(backupPath, previous);
    }
    const std::string& globalText = BuildGlobalText();
    if (!HoldsText(folder + kGlobalProfileFile, previous, globalText) &&
        !WriteFileText(folder + kGlobalProfileFile, globalText))
    {
        TV_LOG_ERROR(1, "Failed to save profiles file %s", (folder + kGlobalProfileFile).c_str());
        written = false;
    }
    // Only players that loaded are listed: the files of one that could not be read were set aside as it
    // loaded, so its slot is free for whoever now takes it.
    for (size_t i = 0; i < m_Profiles.size(); ++i)
    {
        const int32_t slot = static_cast<int32_t>(i) + 1;
        if (m_Profiles[i]->SaveToFile(GetSlotFileName(slot), GetSlotBackupFileName(slot), folder))
            m_OwnedSlots.insert(slot);
        else
            written = false;
    }
    // Slots are cleared only after every profile reached its new slot, and only those that this run read or
    // wrote: a slot it could not read is somebody's file that must survive.
    if (written)
    {
        for (auto it = m_OwnedSlots.begin(); it != m_OwnedSlots.end();)
        {
            const int32_t slot = *it;
            // An owned slot past the list holds the older copy of a profile that moved to another slot; left
            // there it would load as a second player.
            if (slot <= static_cast<int32_t>(m_Profiles.size()))
            {
                ++it;
                continue;
            }
            DeleteFile(folder + GetSlotFileName(slot));
            DeleteFile(folder + GetSlotBackupFileName(slot));
            it = m_OwnedSlots.erase(it);
        }
    }
    TV_LOG_INFO(2, "Saved %i profiles. Active profile: %s", static_cast<int32_t>(m_Profiles.size()),
                m_ActiveProfile ? m_ActiveProfile->GetPlayerName().c_str() : "No active profile");
    NotifyProfilesSaved();
    return written;
}

std::shared_ptr<CProfile> CProfileManager::FindProfile(const std::string& name) const
{
    for (const std::shared_ptr<CProfile>& profile : m_Profiles)
    {
        if (CompareNoCase(profile->GetPlayerName().c_str(), name.c_str()) == 0)
            return profile;
    }
    return nullptr;
}

std::shared_ptr<CProfile> CProfileManager::GetProfile(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Profiles.size())
        return nullptr;
    return m_Profiles[static_cast<size_t>(index)];
}

bool CProfileManager::CanCreateProfile(const std::string& name) const
{
    if (IsBlankName(name))
        return false;
    return !FindProfile(CapUtf8(name, CProfile::kMaxPlayerNameBytes));
}

std::shared_ptr<CProfile> CProfileManager::CreateNewProfile(const std::string& name)
{
    TV_LOG_INFO(1, "Creating new profile %s", name.c_str());
    if (!CanCreateProfile(name))
        return nullptr;
    // The next load reads slots 1 to 100 only: a profile past the limit would be saved where it is
    // never found again.
    if (static_cast<int32_t>(m_Profiles.size()) >= GetProfileLimit())
    {
        TV_LOG_WARNING(1, "Cannot create profile %s: the limit of %d profiles is reached", name.c_str(),
                       GetProfileLimit());
        return nullptr;
    }
    std::shared_ptr<CProfile> profile = MakeProfile();
    profile->SetPlayerName(name);
    const std::string folder = GetProfileDirectory();
    auto heldByListed = [this](int32_t index)
    {
        return std::any_of(m_Profiles.begin(), m_Profiles.end(),
                           [index](const std::shared_ptr<CProfile>& other) { return other->GetSaveDataIndex() == index; });
    };
    // A player whose files could not be read, making a profile of the same name again, gets their saves back.
    const auto unreadable = std::find_if(m_UnreadableProfiles.begin(), m_UnreadableProfiles.end(),
                                         [&profile](const std::shared_ptr<CProfile>& entry)
                                         {
                                             return !entry->GetPlayerName().empty() &&
                                                    CompareNoCase(entry->GetPlayerName().c_str(),
                                                                  profile->GetPlayerName().c_str()) == 0;
                                         });
    int32_t recovered = -1;
    if (unreadable != m_UnreadableProfiles.end())
    {
        recovered = (*unreadable)->GetSaveDataIndex();
        if (recovered < 0 || heldByListed(recovered))
            recovered = -1;
        TV_LOG_WARNING(1, "Profile %s could not be read; the new profile of that name takes its place%s",
                       profile->GetPlayerName().c_str(), recovered < 0 ? "" : " and its saves");
        m_UnreadableProfiles.erase(unreadable);
    }
    if (recovered >= 0)
    {
        profile->SetSaveDataIndex(recovered);
    }
    else
    {
        // The index is one no player holds and no save file on disk uses: the saves of a player whose profile
        // could not be read are still there under that player's index, which this run may not know.
        const std::optional<std::vector<int32_t>> used = ListSaveIndexes(folder);
        const auto hasFiles = [&used, &folder](int32_t index)
        {
            return used ? std::binary_search(used->begin(), used->end(), index) : SaveIndexHasFiles(folder, index);
        };
        int32_t index = 1;
        while (heldByListed(index) || hasFiles(index))
            ++index;
        profile->SetSaveDataIndex(index);
        // The listing just told that none of the index's files is there; asked one by one, each is asked again
        // in case one came in between.
        if (!used)
            profile->RemoveStaleSaveFiles(folder);
    }
    m_Profiles.insert(m_Profiles.begin(), profile);
    SaveProfiles();
    if (!m_ActiveProfile)
        SetActiveProfile(profile);
    return profile;
}

void CProfileManager::SetActiveProfile(const std::shared_ptr<CProfile>& profile)
{
    if (!profile || profile->IsCorrupted())
        return;
    m_ActiveProfile = profile;
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->SetVolume(profile->GetMusicVolume());
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCustomCursorEnabled(profile->IsCustomCursorEnabled());
    const std::string name = profile->GetPlayerName();
    g_CheatProfileActive = CompareNoCase(name.c_str(), BuiltInCheatProfileName().c_str()) == 0;
    if (std::shared_ptr<CProject> project = CProject::GetInstance())
    {
        if (project->IsCheatProfileName(name))
            g_CheatProfileActive = true;
    }
    NotifyActiveProfileChanged(profile);
}

bool CProfileManager::DeleteProfile(const std::shared_ptr<CProfile>& profile)
{
    TV_LOG_INFO(1, "Delete profile %s with save files", profile ? profile->GetPlayerName().c_str() : "");
    if (!RemoveFromList(profile))
        return false;
    NotifyProfileDeleted(profile);
    for (int32_t kind = 0; kind < 3; ++kind)
        DeleteSaveFiles(profile, kind);
    SaveProfiles();
    return true;
}

bool CProfileManager::RemoveFromList(const std::shared_ptr<CProfile>& profile)
{
    auto it = std::find(m_Profiles.begin(), m_Profiles.end(), profile);
    if (it == m_Profiles.end())
        return false;
    m_Profiles.erase(it);
    if (m_ActiveProfile == profile)
    {
        m_ActiveProfile.reset();
        for (const std::shared_ptr<CProfile>& other : m_Profiles)
        {
            if (!other->IsCorrupted())
                m_ActiveProfile = other;
        }
    }
    return true;
}

bool CProfileManager::SetAsideCorruptedProfile(const std::shared_ptr<CProfile>& profile)
{
    if (!profile || !RemoveFromList(profile))
        return false;
    TV_LOG_WARNING(1, "Corrupted profile %s is set aside with its save files", profile->GetPlayerName().c_str());
    NotifyProfileDeleted(profile);
    const std::string folder = GetProfileDirectory();
    std::vector<std::string> files = {profile->GetLoadedMainPath(), profile->GetLoadedBackupPath()};
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        for (const std::string& name : {profile->GetSaveFileName(kind), profile->GetBackupSaveFileName(kind)})
        {
            if (!name.empty() && name != "_bak")
                files.push_back(folder + name + ".nlo");
        }
    }
    for (const std::string& file : files)
        MoveIntoCorruptedFolder(file);
    SaveProfiles();
    return true;
}

bool CProfileManager::MoveIntoCorruptedFolder(const std::string& userPath)
{
    std::string aside;
    std::string path;
    if (userPath.empty() || !FileExists(userPath) || !ResolveWritePath(GetProfileDirectory() + kCorruptedFolder, aside) ||
        !ResolveWritePath(userPath, path))
        return false;
    CreateDirectoryPath(aside);
    CKnownFiles::Get().Forget(path);
    const std::string name = std::filesystem::path(path).filename().string();
    std::string target = aside + "/" + name;
    std::error_code error;
    for (int32_t n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n)
        target = aside + "/" + name + "." + std::to_string(n);
    if (!RenameFile(path, target))
    {
        TV_LOG_ERROR(1, "Failed to move %s to %s", path.c_str(), target.c_str());
        return false;
    }
    return true;
}

bool CProfileManager::DeleteSaveFiles(const std::shared_ptr<CProfile>& profile, int32_t kind)
{
    if (!profile)
        return false;
    NotifySaveDeleted(profile, kind);
    const std::string folder = GetProfileDirectory();
    bool removed = false;
    for (const std::string& name : {profile->GetSaveFileName(kind), profile->GetBackupSaveFileName(kind)})
    {
        if (name.empty() || name == "_bak")
            continue;
        const std::string path = folder + name + ".nlo";
        // The saves of a profile that could not be read may be all the player has left of the game: they go
        // aside with the profile's damaged files, never away.
        if (profile->FailedToLoad())
            removed = (FileExists(path) && SetAside(path, kSaveSetAsideFormat)) || removed;
        else
            removed = DeleteFile(path) || removed;
    }
    return removed;
}

bool CProfileManager::SaveIndexHasFiles(const std::string& folder, int32_t index)
{
    CProfile probe(nullptr, 0.0f);
    probe.SetSaveDataIndex(index);
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        for (const std::string& name : {probe.GetSaveFileName(kind), probe.GetBackupSaveFileName(kind)})
        {
            if (FileExists(folder + name + ".nlo"))
                return true;
        }
    }
    return false;
}

void CProfileManager::ApplyAutoLoginCredentials()
{
    if (!GetProject())
        return;
    const std::vector<int32_t>& kinds = GetProject()->GetAutoLoginCredentials();
    m_PendingCredentials.assign(kinds.rbegin(), kinds.rend());
    HandlePendingCredential();
}

void CProfileManager::HandlePendingCredential()
{
    // No credentials service exists on this platform: every pending kind is skipped.
    m_PendingCredentials.clear();
}

void CProfileManager::AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor)
{
    // The entries of monitors that went without leaving go first: a weak reference holds its monitor's whole
    // block, which a filter released with a tree that was never torn down would leave for the whole run.
    m_Monitors.erase(std::remove_if(m_Monitors.begin(), m_Monitors.end(),
                                    [](const std::weak_ptr<IProfileMonitor>& entry) { return entry.expired(); }),
                     m_Monitors.end());
    m_Monitors.push_back(monitor);
}

void CProfileManager::RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor)
{
    m_Monitors.erase(std::remove_if(m_Monitors.begin(), m_Monitors.end(),
                                    [&monitor](const std::weak_ptr<IProfileMonitor>& entry)
                                    { return !entry.owner_before(monitor) && !monitor.owner_before(entry); }),
                     m_Monitors.end());
}

void CProfileManager::SetAchievementCompleted(const char* name, bool completed)
{
    // Achievements store themselves on every step of their progress: a name already known costs no copy.
    const std::string_view key = name ? name : "";
    const auto found = m_AchievementCompletion.find(key);
    if (found != m_AchievementCompletion.end())
        found->second = completed;
    else
        m_AchievementCompletion.emplace(std::string(key), completed);
}

bool CProfileManager::IsAchievementCompleted(const char* name) const
{
    auto it = m_AchievementCompletion.find(std::string_view(name ? name : ""));
    return it != m_AchievementCompletion.end() && it->second;
}

void CProfileManager::SetSettingsValue(int32_t value)
{
    if (m_SettingsValue != -1)
        return;
    m_SettingsValue = value;
    SaveProfiles();
}

int32_t CProfileManager::GetActiveProfileIndex() const
{
    for (size_t i = 0; i < m_Profiles.size(); ++i)
    {
        if (m_Profiles[i] == m_ActiveProfile)
            return static_cast<int32_t>(i);
    }
    return -1;
}

template <class TCall>
void CProfileManager::ForEachMonitor(const TCall& call)
{
    const std::vector<std::weak_ptr<IProfileMonitor>> monitors = m_Monitors;
    for (const std::weak_ptr<IProfileMonitor>& entry : monitors)
    {
        if (std::shared_ptr<IProfileMonitor> monitor = entry.lock())
            call(*monitor);
    }
}

void CProfileManager::NotifyGameStarted(const std::shared_ptr<CProfile>& profile, int32_t kind)
{
    ForEachMonitor([&](IProfileMonitor& monitor) { monitor.OnGameStarted(profile, kind); });
}

void CProfileManager::NotifyGameStartedCleared(const std::shared_ptr<CProfile>& profile, int32_t kind)
{
    ForEachMonitor([&](IProfileMonitor& monitor) { monitor.OnGameStartedCleared(profile, kind); });
    ReportAnalyticsEvent("ce_endgame", kind == 0 ? "main" : "bonus");
}

void CProfileManager::NotifyProfilesSaved()
{
    ForEachMonitor([](IProfileMonitor& monitor) { monitor.OnProfilesSaved(); });
}

void CProfileManager::NotifyProfileDeleted(const std::shared_ptr<CProfile>& profile)
{
    ForEachMonitor([&](IProfileMonitor& monitor) { monitor.OnProfileDeleted(profile); });
}

void CProfileManager::NotifySaveDeleted(const std::shared_ptr<CProfile>& profile, int32_t kind)
{
    ForEachMonitor([&](IProfileMonitor& monitor) { monitor.OnSaveDeleted(profile, kind); });
}

void CProfileManager::NotifyActiveProfileChanged(const std::shared_ptr<CProfile>& profile)
{
    ForEachMonitor([&](IProfileMonitor& monitor) { monitor.OnActiveProfileChanged(profile); });
}

void CProfileManager::NotifyDifficultyChanged(const std::shared_ptr<CProfile>& profile, int32_t difficulty)
{
    ForEachMonitor([&](IProfileMonitor& monitor) { monitor.OnDifficultyChanged(profile, difficulty); });
}
} // namespace Tovra

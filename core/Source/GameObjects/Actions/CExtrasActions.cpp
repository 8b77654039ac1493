/*
 * Saves a wallpaper or a copy of a soundtrack for the player, and opens links. Both save actions
 * begin with UserFolderFiles::GetTargetFolder, which settles and creates the destination; if it
 * returns false, the firing ends before any file is written. They then work out the picture size
 * or the file name and pass the work to WallpaperGenerator or the file system, whose result
 * becomes their own. The link action uses none of these helpers: it looks its text up in the JSON
 * data and falls back on the text itself.
 */
#include "core/Source/GameObjects/Actions/CExtrasActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/Porting/WallpaperGenerator.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSaveWallpaperAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSaveSoundtrackAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(COpenURLAction, kClassActionLogic)

namespace UserFolderFiles
{
bool IsSingleName(const std::string& name)
{
    // Only the exact names "." and ".." are refused here; a name that merely contains dots, such
    // as "theme.ogg", passes.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
    {
        // The cast matters where char is signed: bytes of non-ASCII UTF-8 letters would be
        // negative, compare below 0x20 and get every accented or non-Latin name refused.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

std::string Join(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name; adding "/" there would turn a relative name into one at
    // the root.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

// The output is set to the base folder first, so it is filled even when the result is false;
// callers must go by the result. An empty key, or one that has no translation, is no failure: the
// file then goes straight into the base folder.
bool GetTargetFolder(bool desktop, const std::string& folderKey, const std::string& actionPath,
                     std::string& folder)
{
    folder = WideToUtf8(GetUserFolder(desktop ? CSIDL_DESKTOPDIRECTORY : CSIDL_PERSONAL));
    // A player without the folder yet (a fresh account) still gets the file, not a failed write.
    CreateDirectoryPath(folder);
    if (folderKey.empty())
        return true;
    const SSceneServices& services = SceneServices();
    std::string localised;
    if (!Localize(services.m_LocaleSystem.get(), services.m_JSONManager.get(), folderKey.c_str(), localised))
        return true;
    // A translation is outside text: it names a folder inside the player's folder, never a way out of it.
    if (!IsSingleName(localised))
    {
        TV_LOG_ERROR(0, "%s: the folder name \"%s\" is not a single name; nothing is saved", actionPath.c_str(),
                     localised.c_str());
        return false;
    }
    // The sub-folder replaces the base in the output: "Docs" with the translation "Game" becomes
    // "Docs/Game".
    folder = Join(folder, localised);
    CreateDirectoryPath(folder);
    return true;
}

void GetWallpaperSize(int32_t resolution, int32_t& width, int32_t& height)
{
    struct SSize
    {
        int32_t width;
        int32_t height;
    };
    // The position in this table is the meaning of the "Resolution" value, so reordering entries
    // changes what existing values select. New sizes can be added at the end, as the range check
    // takes its limit from the table.
    static constexpr SSize kSizes[] = {{1920, 1080}, {1400, 1050}, {1366, 768}, {1024, 768}, {1024, 600}};
    const bool known = resolution >= 0 && resolution < static_cast<int32_t>(std::size(kSizes));
    // A value of 2 gives 1366 x 768, while -1 or 5 falls outside the table and takes entry 0.
    const SSize& size = kSizes[known ? resolution : 0];
    width = size.width;
    height = size.height;
}

std::string GetSoundtrackFileName(const std::string& soundtrack, const std::string& customName)
{
    // Without a custom name the soundtrack text comes back whole, any folder part included;
    // CSaveSoundtrackAction then refuses it if it holds a separator.
    if (customName.empty())
        return soundtrack;
    // Searching for dots and separators together tells which comes last. "music/theme.ogg" ends on
    // the dot and yields "ogg", so the custom name "Song" becomes "Song.ogg"; in "music.v2/theme"
    // the separator comes last, so "v2/theme" is not taken for an extension.
    const size_t last = soundtrack.find_last_of("./\\");
    const std::string extension =
        (last != std::string::npos && soundtrack[last] == '.') ? soundtrack.substr(last + 1) : std::string();
    return customName + "." + extension;
}
} // namespace UserFolderFiles

bool CSaveWallpaperAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Wallpaper file", &CSaveWallpaperAction::m_WallpaperFile)) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Logo file", "Top Left", &CSaveWallpaperAction::m_TopLeft)) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Logo file", "Top Right", &CSaveWallpaperAction::m_TopRight)) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Logo file", "Bottom Left", &CSaveWallpaperAction::m_BottomLeft)) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Logo file", "Bottom Right", &CSaveWallpaperAction::m_BottomRight)) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Resolution", &CSaveWallpaperAction::m_Resolution));
    type->AddField(CreateField("", "Save to desktop", &CSaveWallpaperAction::m_SaveToDesktop)) |
        FieldDescription("By default wallpaper is being saved to MyDocuments folder.");
    type->AddField(CreateField("", "Custom Folder Name", &CSaveWallpaperAction::m_CustomFolderName)) |
        FieldDescription("Select a key from the dictionary for localized name of MyDocuments folder.");
    return true;
}

void CSaveWallpaperAction::SetLogos(const std::string& topLeft, const std::string& topRight,
                                    const std::string& bottomLeft, const std::string& bottomRight)
{
    m_TopLeft = topLeft;
    m_TopRight = topRight;
    m_BottomLeft = bottomLeft;
    m_BottomRight = bottomRight;
}

bool CSaveWallpaperAction::DoFireAction()
{
    std::string folder;
    if (!UserFolderFiles::GetTargetFolder(m_SaveToDesktop, m_CustomFolderName, GetPath(), folder))
        return false;
    int32_t width = 0;
    int32_t height = 0;
    UserFolderFiles::GetWallpaperSize(m_Resolution, width, height);
    // The corners go in the order top left, top right, bottom left, bottom right; all are strings,
    // so a mixed-up order would compile and only show in the picture.
    return WallpaperGenerator::Generate(m_WallpaperFile, m_TopLeft, m_TopRight, m_BottomLeft, m_BottomRight, folder,
                                        width, height);
}

bool CSaveSoundtrackAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Soundtrack file", &CSaveSoundtrackAction::m_SoundtrackFile));
    type->AddField(CreateField("", "Save to desktop", &CSaveSoundtrackAction::m_SaveToDesktop)) |
        FieldDescription("By default soundtrack is being saved to MyDocuments folder.");
    type->AddField(CreateField("", "Custom file name", &CSaveSoundtrackAction::m_CustomFileName)) |
        FieldDescription("Optional custom name for saved file (without extension).");
    type->AddField(CreateField("", "Custom Folder Name", &CSaveSoundtrackAction::m_CustomFolderName)) |
        FieldDescription("Select a key from the dictionary for localized name of custom folder.");
    return true;
}

bool CSaveSoundtrackAction::DoFireAction()
{
    // The folder is settled before the file name is checked, so a refused name can still leave a
    // newly created folder behind.
    std::string folder;
    if (!UserFolderFiles::GetTargetFolder(m_SaveToDesktop, m_CustomFolderName, GetPath(), folder))
        return false;
    // The custom name is checked on its own as well: ".." + "." + "ogg" is a harmless name, ".." is not.
    const std::string name = UserFolderFiles::GetSoundtrackFileName(m_SoundtrackFile, m_CustomFileName);
    if (!UserFolderFiles::IsSingleName(name) ||
        (!m_CustomFileName.empty() && !UserFolderFiles::IsSingleName(m_CustomFileName)))
    {
        TV_LOG_ERROR(0, "%s: the file name \"%s\" is not a single name; nothing is saved", GetPath().c_str(),
                     name.c_str());
        return false;
    }
    // The source keeps its full path, while only the checked name is joined to the player's
    // folder. Without a file system the action returns false.
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    // The copy goes through a temporary file renamed at the end, so a broken copy never takes the name.
    return files && files->CopyFile(m_SoundtrackFile, UserFolderFiles::Join(folder, name));
}

bool COpenURLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "URL", &COpenURLAction::m_Url));
    type->AddField(CreateField("", "Internal Browser", &COpenURLAction::m_InternalBrowser));
    return true;
}

// Returns true on every path: a link that is empty or does not open does not count as a failed
// action.
bool COpenURLAction::DoFireAction()
{
    const char* const browserHint = m_InternalBrowser ? "internal" : nullptr;
    if (std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager)
    {
        std::string stored;
        // An empty entry counts as no entry, so the lookup falls through to the action's own text
        // instead of opening nothing.
        if (json->GetString(m_Url, stored) && !stored.empty())
        {
            OpenUrl(stored, browserHint);
            return true;
        }
    }
    // Reached when there is no JSON manager or no usable entry; the text that served as the key is
    // now taken as the address itself.
    if (!m_Url.empty())
        OpenUrl(m_Url, browserHint);
    return true;
}
} // namespace Tovra

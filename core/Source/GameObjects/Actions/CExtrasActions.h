#pragma once
// The extras screen's ways out of the game: a wallpaper made from game art and a copy of a music file, both
// written into the player's Documents (or Desktop) folder, and a web address opened with the system's handler.
// Every name that reaches the player's folder is one name inside it: content and translations cannot steer a
// file elsewhere.

#include <cstdint>
#include <string>

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
namespace UserFolderFiles
{
// One file or folder name directly inside a folder: not empty, neither "." nor "..", without "/", "\\" or
// control characters.
bool IsSingleName(const std::string& name);
// folder + "/" + name, without doubling a separator the folder already ends with.
std::string Join(const std::string& folder, const std::string& name);
// The player's Desktop or Documents folder; with a custom folder key that localises, its sub-folder of the
// localised name, created when missing. False (after an error line naming the action) when the localised
// name is not a single name.
bool GetTargetFolder(bool desktop, const std::string& folderKey, const std::string& actionPath,
                     std::string& folder);
// Width and height of the wallpaper "Resolution" value; unknown values give 1920 x 1080.
void GetWallpaperSize(int32_t resolution, int32_t& width, int32_t& height);
// The name of the soundtrack copy: the soundtrack's own name, or the custom name with the soundtrack's
// extension (after its last '.', when no folder separator follows it).
std::string GetSoundtrackFileName(const std::string& soundtrack, const std::string& customName);
} // namespace UserFolderFiles

class CSaveWallpaperAction : public CActionLogic
{
    TV_RTTI_CLASS(CSaveWallpaperAction, CActionLogic)

public:
    void SetWallpaper(const std::string& background, int32_t resolution)
    {
        m_WallpaperFile = background;
        m_Resolution = resolution;
    }
    void SetLogos(const std::string& topLeft, const std::string& topRight, const std::string& bottomLeft,
                  const std::string& bottomRight);
    void SetTargetFolder(bool desktop, const std::string& folderKey)
    {
        m_SaveToDesktop = desktop;
        m_CustomFolderName = folderKey;
    }

protected:
    bool DoFireAction() override;

private:
    std::string m_WallpaperFile;
    std::string m_TopLeft;
    std::string m_TopRight;
    std::string m_BottomLeft;
    std::string m_BottomRight;
    int32_t m_Resolution = 0;
    bool m_SaveToDesktop = false;
    std::string m_CustomFolderName;
};

class CSaveSoundtrackAction : public CActionLogic
{
    TV_RTTI_CLASS(CSaveSoundtrackAction, CActionLogic)

public:
    void SetSoundtrack(const std::string& file, const std::string& customName)
    {
        m_SoundtrackFile = file;
        m_CustomFileName = customName;
    }
    void SetTargetFolder(bool desktop, const std::string& folderKey)
    {
        m_SaveToDesktop = desktop;
        m_CustomFolderName = folderKey;
    }

protected:
    bool DoFireAction() override;

private:
    std::string m_SoundtrackFile;
    bool m_SaveToDesktop = false;
    std::string m_CustomFileName;
    std::string m_CustomFolderName;
};

// "URL" is first taken as a key of the game's JSON data, so a build can point its links elsewhere without
// touching the scenes; only web and mail addresses open.
class COpenURLAction : public CActionLogic
{
    TV_RTTI_CLASS(COpenURLAction, CActionLogic)

public:
    void SetUrl(const std::string& url, bool internalBrowser = false)
    {
        m_Url = url;
        m_InternalBrowser = internalBrowser;
    }

protected:
    bool DoFireAction() override;

private:
    std::string m_Url;
    bool m_InternalBrowser = false;
};
} // namespace Tovra

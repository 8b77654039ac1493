/*
 * Plays a line of speech by choosing a mouth texture for the current time. Start resets the clock,
 * loads the timeline and remembers the voice; Update then moves the time on, looks up the mouth
 * and hands it to ShowMouth, until EndLine returns to the rest mouth. Visibility depends on the
 * playing flag, so the flag is changed before UpdateImageVisibility is called. A separate path,
 * PrepareBinaryData, writes binary forms of the timeline and character files and takes no part in
 * playback.
 */
#include "core/Source/Widgets/CLipsync.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/ISoundInstance.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/LipsyncStreams.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLipsync, 0)

SFieldHandle CLipsync::s_BlendModeField;
SFieldHandle CLipsync::s_CharacterFileField;

namespace
{
// The folder of the content file, where its binary twin goes; empty when the file is unknown.
std::string LipsyncFolderOf(IFileSystem& files, const std::string& name)
{
    // A full path such as "a/b/line.liptext" gives "a/b". A path without a directory part gives an
    // empty folder, which the callers treat as unknown.
    const std::string path = files.GetFullPath(name);
    if (path.empty())
        return files.GetSearchDirOf(name);
    return std::filesystem::path(path).parent_path().string();
}

// Milliseconds of a time in seconds, the fraction dropped; a broken time counts as none.
int32_t LipsyncMilliseconds(float seconds)
{
    // 1.2345 seconds give 1234. The range test is written as a negated "inside" check so that NaN,
    // which fails both comparisons, also returns 0 and never reaches the cast.
    const double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
    if (!(ms > -2147483648.0 && ms < 2147483647.0))
        return 0;
    return static_cast<int32_t>(ms);
}
} // namespace

void CLipsync::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    // The check keeps a repeated call from adding a second image.
    if (!m_Image)
        m_Image = AddImage2D();
    ApplyImageSettings();
}

// Does nothing until both the renderer and the image exist, so it can be called at any stage.
// OnLoad calls it again because the size and blend mode may have changed with the loaded fields.
void CLipsync::ApplyImageSettings()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!gfx || !m_Image)
        return;
    SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
    m_Image->SetBlendMode(static_cast<int32_t>(m_BlendMode));
}

void CLipsync::LoadCharacter()
{
    LoadLipsyncCharacterMap(m_CharacterFile, m_Mouths);
}

void CLipsync::OnLoad()
{
    CWidget::OnLoad();
    // The character map has to be loaded before ShowMouth, which looks the rest mouth up in it.
    LoadCharacter();
    ShowMouth(MakeLipKey(kLipRestCode));
    ApplyImageSettings();
    UpdateImageVisibility();
}

void CLipsync::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    if (s_CharacterFileField.Is(field))
        LoadCharacter();
    else if (s_BlendModeField.Is(field) || s_WidthField.Is(field) || s_HeightField.Is(field))
        ApplyImageSettings();
}

bool CLipsync::ShowMouth(LipKey code)
{
    auto found = m_Mouths.find(code);
    if (found == m_Mouths.end())
        found = m_Mouths.find(MakeLipKey(kLipRestCode));
    if (found == m_Mouths.end())
        return false;
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Image || !gfx)
        return false;
    // The texture is set only when it differs from the last one, as Update calls this for each
    // frame of a line. The name is recorded only after the early returns above, so a call made
    // without a renderer does not block a later one.
    if (found->second != m_ShownTexture)
    {
        SetDrawableTexture(*m_Image, found->second);
        m_ShownTexture = found->second;
    }
    return true;
}

void CLipsync::UpdateImageVisibility()
{
    if (!m_Image)
        return;
    // With auto-hide on, a visible widget shows its mouth only during a line or in the editor;
    // with it off, the widget's own visibility decides.
    m_Image->SetVisible(IsVisible() && (!m_AutoHideIfInactive || m_Playing || IsInEditor()));
}

void CLipsync::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    UpdateImageVisibility();
}

bool CLipsync::LoadTimeline(const std::string& baseName, LipsyncTimeline& timeline)
{
    return LoadLipsyncTimeline(baseName, timeline);
}

void CLipsync::Start(const std::string& baseName, const std::shared_ptr<ISoundInstance>& voice)
{
    m_Playing = true;
    m_Time = 0;
    UpdateImageVisibility();
    LoadTimeline(baseName, m_Timeline);
    m_Sound = voice;
    // m_Sound is a weak pointer and does not keep the voice alive. This flag lets Update tell a
    // voice that has gone away from a line started without one.
    m_HasSound = voice != nullptr;
}

// The timeline and the time are left as they were, so GetTimeline and GetCurrentTime still
// describe the finished line.
void CLipsync::EndLine()
{
    m_Playing = false;
    UpdateImageVisibility();
    ShowMouth(MakeLipKey(kLipRestCode));
}

void CLipsync::Update(float frameTime)
{
    CWidget::Update(frameTime);
    // The check for an empty timeline also protects the rbegin() access further down.
    if (!m_Playing || m_Timeline.empty())
        return;
    // Wrapping would send the mouth back to the start of the line after some 24 days of one line.
    const int64_t advanced = static_cast<int64_t>(m_Time) + LipsyncMilliseconds(frameTime);
    // The sum is made in 64 bits and capped at INT32_MAX before it is narrowed.
    m_Time = static_cast<int32_t>(std::min<int64_t>(advanced, INT32_MAX));
    if (std::shared_ptr<ISoundInstance> voice = m_Sound.lock())
    {
        std::vector<std::shared_ptr<ISoundLow>> sounds;
        voice->GatherSounds(sounds);
        // A voice of several sounds has no one position to follow: the widget keeps its own clock.
        if (sounds.size() == 1 && sounds.front())
            m_Time = LipsyncMilliseconds(sounds.front()->GetPosition());
    }
    else if (m_HasSound)
    {
        // The voice that was given no longer exists, so the line ends even if the timeline has
        // entries left.
        EndLine();
        return;
    }
    const int32_t last = m_Timeline.rbegin()->first;
    if (m_Time >= last)
    {
        EndLine();
        return;
    }
    // Each key is the time at which its mouth ends, since lower_bound finds the first key not
    // below the current time. With keys 100, 250 and 400, time 100 shows the first mouth, 120 the
    // second and 399 the third; at 400 the line has already ended above.
    const auto next = m_Timeline.lower_bound(m_Time);
    ShowMouth(next != m_Timeline.end() ? next->second : MakeLipKey(kLipRestCode));
}

void CLipsync::Destroy()
{
    CWidget::Destroy();
    // With the image gone, ShowMouth returns false and UpdateImageVisibility does nothing.
    m_Image.reset();
}

bool CLipsync::ConvertTimeline(const std::string& fileName, const std::string& folder, std::string& outPath,
                               uint32_t writeFlags)
{
    const std::string baseName = LipsyncBaseName(fileName);
    LipsyncTimeline timeline;
    if (!LoadLipsyncTimeline(baseName, timeline))
        return false;
    const std::string binaryName = baseName + kLipsyncTimelineBinaryExtension;
    // outPath is filled in before the write, so it is set even when writing fails; it stays
    // untouched when the timeline cannot be read.
    outPath = folder + "/" + binaryName;
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    std::shared_ptr<IStreamWriter> writer = files ? files->WriteStream(binaryName, folder, writeFlags) : nullptr;
    return writer && WriteLipsyncTimelineBinary(writer.get(), timeline);
}

// The line's binary is written on each call, the character's only when none exists yet. Conversion
// results are ignored, so a failed line does not stop the character from being converted.
void CLipsync::PrepareBinaryData(const std::string& baseName)
{
    if (baseName.empty() || m_CharacterFile.empty())
        return;
    m_PreparedName = baseName;
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!files)
        return;
    std::string outPath;
    const std::string textName = baseName + kLipsyncTimelineTextExtension;
    // A file the file system does not know has no folder to write its twin into.
    if (const std::string folder = LipsyncFolderOf(*files, textName); !folder.empty())
        ConvertTimeline(textName, folder, outPath, ForceNewPath);
    if (files->FileExists(LipsyncCharacterBinaryName(m_CharacterFile)))
        return;
    if (const std::string folder = LipsyncFolderOf(*files, m_CharacterFile); !folder.empty())
        ConvertLipsyncCharacterMap(m_CharacterFile, folder, outPath, ForceNewPath);
}

bool CLipsync::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The handles kept here let OnPropertyChange recognise the fields without comparing names.
    s_BlendModeField.Set(type->AddField(CreateField("", "Alpha Blend Mode", &CLipsync::m_BlendMode)) |
                         FieldFlags(kFieldPickedFromList) |
                         FieldDescription("The texture will blend with the background using the selected method."));
    type->AddField(CreateField("", "Auto Hide If Inactive", &CLipsync::m_AutoHideIfInactive));
    s_CharacterFileField.Set(type->AddField(CreateField("", "Character File", &CLipsync::m_CharacterFile)) |
                             FieldFlags(kFieldFileName) | FieldFileFilter(""));
    return true;
}
} // namespace Tovra

#pragma once
// A talking mouth: one image whose texture switches between a character's mouth drawings (the character
// map named by "Character File") along a line's timeline, following the voice sound's position while it
// plays, or its own clock without one. The rest position "x" shows while silent; "Auto Hide If Inactive"
// hides the mouth then, except in the editor.

#include <memory>
#include <string>

#include "core/Source/Widgets/CWidget.h"
#include "core/Source/Widgets/LipsyncCharacterMap.h"
#include "core/Source/Widgets/LipsyncTimeline.h"

namespace Tovra
{
class ISoundInstance;

class CLipsync : public CWidget
{
    TV_RTTI_CLASS(CLipsync, CWidget)

public:
    // Starts a line: the timeline of base name + ".lipbtex" (else ".liptext"), following the voice when a
    // live one is given. A new line during a line starts over at 0.
    virtual void Start(const std::string& baseName, const std::shared_ptr<ISoundInstance>& voice);
    void StartSpeaking(const std::string& baseName, const std::shared_ptr<ISoundInstance>& voice)
    {
        Start(baseName, voice);
    }
    // Reads a line into the timeline (cleared first); false when neither form reads.
    virtual bool LoadTimeline(const std::string& baseName, LipsyncTimeline& timeline);
    // Shows the code's mouth, or the rest mouth for a code the character lacks; false when neither exists
    // or there is no image (the image then keeps its texture).
    bool ShowMouth(LipKey code);
    void SetMouth(LipKey code) { ShowMouth(code); }
    void UpdateImageVisibility();
    void UpdateVisibility() { UpdateImageVisibility(); }
    // Writes the binary twins of a line and of the character beside their text files (the hierarchy
    // build); nothing unless the name and "Character File" are set.
    virtual void PrepareBinaryData(const std::string& baseName);
    // Writes the binary twin of a line's text file (fileName, e.g. "line.liptext") into the folder.
    static bool ConvertTimeline(const std::string& fileName, const std::string& folder, std::string& outPath,
                                uint32_t writeFlags);

    bool IsSpeaking() const { return m_Playing; }
    int32_t GetCurrentTime() const { return m_Time; }
    const LipsyncTimeline& GetTimeline() const { return m_Timeline; }
    const LipsyncCharacterMap& GetMouths() const { return m_Mouths; }
    const std::string& GetCharacterFile() const { return m_CharacterFile; }
    std::shared_ptr<IGfxObject2D> GetImage() const { return m_Image; }
    // The texture the mouth image was last given.
    const std::string& GetShownTexture() const { return m_ShownTexture; }
    const std::string& GetPreparedName() const { return m_PreparedName; }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Update(float frameTime) override;
    void OnVisibilityChange() override;
    void Destroy() override;

private:
    void LoadCharacter();
    void ApplyImageSettings();
    void EndLine();

    static SFieldHandle s_BlendModeField;
    static SFieldHandle s_CharacterFileField;

    uint32_t m_BlendMode = 1;
    std::string m_CharacterFile;
    LipsyncCharacterMap m_Mouths;
    LipsyncTimeline m_Timeline;
    std::shared_ptr<IGfxObject2D> m_Image;
    int32_t m_Time = 0;
    bool m_Playing = false;
    bool m_AutoHideIfInactive = false;
    bool m_HasSound = false;
    std::weak_ptr<ISoundInstance> m_Sound;
    std::string m_ShownTexture;
    std::string m_PreparedName;
};

// What the lip-sync comment actions offer the hierarchy build: the mouth they speak through and the line.
class ILipsyncCommentAction
{
public:
    virtual ~ILipsyncCommentAction() = default;
    virtual std::shared_ptr<CLipsync> GetLipsync() const = 0;
    virtual std::string GetTextName() const = 0;
};
} // namespace Tovra

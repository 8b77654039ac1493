#pragma once
// Seeds of the dialog classes for the hierarchy-file fuzz targets: a dialogs file as content writes it, with
// every stock dialog, its buttons pointed at, its effects and its background set, in kDialogSampleParts
// pieces. Whole, the file was twice the size of any other seed, and every input grown from it or crossed
// with it cost its size in reading and writing again; objects that name one another stay in one piece.

#include <initializer_list>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/fuzz/GameObjectFuzzSupport.h"

namespace Tovra::Fuzz
{
inline constexpr int kDialogSampleParts = 3;

// The part-th piece of the dialogs file, 0 <= part < kDialogSampleParts.
inline void BuildDialogSample(CHierarchy& hierarchy, int part)
{
    auto root = hierarchy.CreateObject("Dialogs", "CHierarchyRoot", nullptr);
    std::shared_ptr<CHierarchyObject> help;
    std::shared_ptr<CHierarchyObject> remove;
    const std::initializer_list<const char*> stock[] = {
        {"CInfoDialog", "CInfoListFullDialog", "CInfoBadProfileNameDialog", "CInfoNoProfileSelectedDialog",
         "CInfoBadScreenSizeDialog", "CInfoNoSoundCardDialog", "CQuestionDialog", "CQuestionQuitDialog",
         "CQuestionBackToMenuDialog"},
        {"CQuestionDeleteProfileDialog", "CQuestionSkipMinigameDialog", "CQuestionSkipTutorialDialog",
         "CPlayingModeDialog", "CBonusChapterUnlockedDialog", "CExtrasUnlockedDialog", "CPlayGameDifficultyDialog",
         "CMGHelpDialog"},
        {}};
    for (const char* name : stock[part])
    {
        auto dialog = hierarchy.CreateObject(std::string(name).substr(1), name, root);
        auto ok = hierarchy.CreateObject("OK", "CButton", dialog);
        auto cancel = hierarchy.CreateObject("Cancel", "CButton", dialog);
        SetFuzzField(*dialog, "OK Widget", GuidToString(ok->GetGuid()).c_str());
        SetFuzzField(*dialog, "Cancel Widget", GuidToString(cancel->GetGuid()).c_str());
        SetFuzzField(*dialog, "Exit Widget", GuidToString(cancel->GetGuid()).c_str());
        SetFuzzField(*dialog, "Show Effect Type", "1");
        SetFuzzField(*dialog, "Show Effect Interpolation", "4");
        SetFuzzField(*dialog, "Hide Effect Type", "3");
        SetFuzzField(*dialog, "Screen Background", "1");
        SetFuzzField(*dialog, "Screen Background Color", "0:0:0:0.5");
        SetFuzzField(*dialog, "Widget Click Sound", "click");
        SetFuzzField(*dialog, "Allow Reversed Buttons", "1");
        if (std::string(name) == "CMGHelpDialog")
            help = dialog;
        if (std::string(name) == "CQuestionDeleteProfileDialog")
            remove = dialog;
    }
    if (help && remove)
    {
        auto text = hierarchy.CreateObject("HelpText", "CDynamicLabel", help);
        SetFuzzField(*help, "Context Dynamic Label", GuidToString(text->GetGuid()).c_str());
        auto label = hierarchy.CreateObject("Question", "CLabel", remove);
        SetFuzzField(*remove, "Question Label", GuidToString(label->GetGuid()).c_str());
        SetFuzzField(*remove, "Default Question", "Delete $(PLAYER_NAME)?");
    }
    if (part != kDialogSampleParts - 1)
        return;
    auto content = hierarchy.CreateObject("Content", "CPlayGameContentDialog", root);
    auto standard = hierarchy.CreateObject("SE", "CButton", content);
    SetFuzzField(*content, "SE Widget", GuidToString(standard->GetGuid()).c_str());
    auto collectible = hierarchy.CreateObject("Collectible", "CCollectibleDialog", root);
    SetFuzzField(*collectible, "Pausing game", "1");
    SetFuzzField(*collectible, "Treat as FullScreen Dialog", "1");
    SetFuzzField(*collectible, "Permanent Dialog", "1");
    for (const char* name : {"CMoreInfoDialog", "CHelpDialog", "CExtrasDialog", "CDialog"})
        hierarchy.CreateObject(std::string(name).substr(1), name, root);
    auto show = hierarchy.CreateObject("OnClick_Show", "CShowDialogAction", root);
    SetFuzzField(*show, "Dialog", GuidToString(collectible->GetGuid()).c_str());
    auto hide = hierarchy.CreateObject("OnClick_Hide", "CHideDialogAction", root);
    SetFuzzField(*hide, "Dialog", GuidToString(collectible->GetGuid()).c_str());
    SetFuzzField(*hide, "Is Cancel", "1");
    hierarchy.CreateObject("OnClick_Menu", "CShowInGameMenuAction", root);
}
} // namespace Tovra::Fuzz

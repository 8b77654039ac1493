// Player names through the create dialog: typed code by code point into its edit box (any UTF-8, control
// characters, surrogate halves and values past U+10FFFF included) or put into the box whole as raw bytes,
// beside players already there. OK either creates the player, who is then active under that name (the
// default proposal when nothing was typed), or refuses the name with the bad-name notice over the dialog
// and leaves the players as they were; which of the two follows from whether the profiles accept the name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloString.h"
#include "core/Source/GameObjects/Dialogs/CCreateNewProfileDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"
#include "core/Source/GameObjects/Dialogs/CProfileDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CEditBox.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Threads/DispatchQueue.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
void SetField(CRttiClass& object, const char* field, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value.c_str());
}

void AddToList(CRttiClass& object, const char* field, const CHierarchyObject& target)
{
    if (std::shared_ptr<IProperty> property = object.FindProperty(field, ""))
        property->InsertElementId(property->GetElementCount(), target.GetGuid());
}

void ForgetPlayers(CProfileManager& profiles)
{
    profiles.SetActiveProfile(nullptr);
    while (profiles.GetProfileCount() > 0 && profiles.DeleteProfile(profiles.GetProfile(0)))
    {
    }
}

bool HasCaseTwins(const CProfileManager& profiles)
{
    for (uint32_t i = 0; i < profiles.GetProfileCount(); ++i)
    {
        if (profiles.FindProfile(profiles.GetProfile(static_cast<int32_t>(i))->GetPlayerName()) !=
            profiles.GetProfile(static_cast<int32_t>(i)))
            return true;
    }
    return false;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Byte 0: bit 0 puts the bytes into the box whole, bit 1 adds the players "player" and "Anna" first,
    // bit 2 takes the default name away. The rest: the name.
    return {std::string("\x00"
                        "Bo",
                        3),
            std::string("\x02"
                        "ANNA",
                        5),
            std::string("\x01   ", 4),
            std::string("\x03"
                        "anna",
                        5),
            std::string("\x00\xC3\xA9\x01\xED\xA0\x80\xF4\x90\x80\x80"
                        "z",
                        12),
            std::string("\x01"
                        "a\x01\r\xFF\xFE"
                        "b",
                        7),
            std::string("\x06", 1),
            std::string("\x02", 1)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 512)
        return 0;
    Fuzz::CEngineRootScope root;
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (!root.IsStarted() || !profiles)
        return 0;
    ForgetPlayers(*profiles);
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    auto project = projectHierarchy->CreateObject<CProject>("fuzz", nullptr);
    std::shared_ptr<CHierarchy> dialogs = CHierarchy::Create(false, false);
    dialogs->SetProject(project);
    auto top = dialogs->CreateObject<CHierarchyRoot>("Dialogs", nullptr);
    project->AddDialogHierarchy(0, dialogs);
    auto box = dialogs->CreateObject<CProfileDialog>("ProfileBox", top);
    for (const char* name : {"Name1", "Name2", "Name3"})
        AddToList(*box, "Profile Labels", *dialogs->CreateObject<CLabel>(name, box));
    auto create = dialogs->CreateObject<CCreateNewProfileDialog>("Create", top);
    auto edit = dialogs->CreateObject<CEditBox>("Name", create);
    SetField(*create, "Edit Box", GuidToString(edit->GetGuid()));
    if ((mode & 4) == 0)
        SetField(*create, "Default Player Name", "Player");
    auto bad = dialogs->CreateObject<CInfoBadProfileNameDialog>("BadName", top);
    for (CDialog* dialog : {static_cast<CDialog*>(box.get()), static_cast<CDialog*>(create.get()),
                            static_cast<CDialog*>(bad.get())})
    {
        dialog->Hide();
        dialog->OnLoad();
    }
    // What the frame after a load runs: the profile box's loading queues the update of its player label,
    // which holds the box until it runs (left queued, every input would keep its dialogs to the end).
    DispatchDueEvents();
    if ((mode & 2) != 0)
    {
        for (const char* name : {"player", "Anna"})
            profiles->CreateNewProfile(name);
    }
    const std::shared_ptr<CProfile> activeBefore = profiles->GetActiveProfile();
    const uint32_t before = profiles->GetProfileCount();

    create->ShowDialog(dialogs, 0.0f);
    edit->SetActive(true);
    if ((mode & 1) != 0)
    {
        edit->SetText(bytes);
    }
    else
    {
        const char* cursor = bytes.c_str();
        const char* end = cursor + bytes.size();
        while (cursor < end)
            edit->KeyboardChar(static_cast<int32_t>(DecodeUtf8Char(cursor, end)));
    }
    const std::string typed = edit->GetText();
    std::string name = typed;
    if (name.empty() && (mode & 4) == 0)
        name = create->MakeUniqueDefaultName();
    const bool acceptable = profiles->CanCreateProfile(name);

    create->OnOKClick();

    const uint32_t after = profiles->GetProfileCount();
    TV_FUZZ_CHECK(create->IsProfileCreated() == acceptable, "a name is created exactly when the profiles accept it");
    TV_FUZZ_CHECK(!HasCaseTwins(*profiles), "no two players differ only in letter case");
    if (create->IsProfileCreated())
    {
        const std::shared_ptr<CProfile> made = profiles->GetActiveProfile();
        TV_FUZZ_CHECK(after == before + 1, "one player more");
        TV_FUZZ_CHECK(made && made->GetPlayerName() == CapUtf8(name, CProfile::kMaxPlayerNameBytes),
                      "the new player is active under the name given");
        TV_FUZZ_CHECK(profiles->GetProfile(0) == made, "a new player goes first");
        TV_FUZZ_CHECK(!dialogs->IsDialogShown(bad), "no refusal");
        if ((mode & 1) == 0 && !typed.empty())
        {
            for (const char c : typed)
                TV_FUZZ_CHECK(box->GetValidCharset().find(c) != std::string::npos,
                              "only the box's characters can be typed");
        }
    }
    else
    {
        TV_FUZZ_CHECK(after == before, "the players are as they were");
        TV_FUZZ_CHECK(profiles->GetActiveProfile() == activeBefore, "the active player is as before");
        TV_FUZZ_CHECK(dialogs->IsDialogShown(bad), "the bad-name notice says why");
        TV_FUZZ_CHECK(edit->GetText() == typed, "the typed name stays for editing");
    }

    ForgetPlayers(*profiles);
    dialogs->Finalize();
    projectHierarchy->Finalize();
    return 0;
}

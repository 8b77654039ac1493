/*
 * Carries out the actions that show a message box, open an address, start a mail, ask for support
 * or recommend the game to a friend. The first three go straight to the platform helpers and do
 * nothing while the game fast-forwards. The last two need a service from the feature pack and
 * return false without it. Only the message box has a later answer, which comes back through a
 * weak reference and fires the close actions. A recommendation that the service accepts is also
 * reported to the achievements.
 */
#include "core/Source/FeaturePack/Objects/Actions/FeaturePackActions.h"

#include <memory>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/IPublisherServices.h"
#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPShowMessageBoxAction, 0)
TV_RTTI_IMPLEMENT(CFPOpenURLAction, 0)
TV_RTTI_IMPLEMENT(CFPSendMailAction, 0)
TV_RTTI_IMPLEMENT(CFPSupportAction, 0)
TV_RTTI_IMPLEMENT(CFPTellAFriendAction, 0)

namespace
{
// Used both to declare the event group and to fire it, so the two names cannot drift apart.
constexpr const char* kOnCloseActions = "On Close Actions";
// The achievements' "Invite" event.
constexpr int32_t kInviteEvent = 7;
constexpr int32_t kInviteCategory = 3;

// While a hierarchy or the project fast-forwards, nothing may leave the game.
bool IsFastForwarding(const CHierarchyObject& object, const CHierarchy* hierarchy)
{
    // Either one is enough to hold the action back. The hierarchy pointer may be null, and an
    // object without a project counts as not fast-forwarding.
    if (hierarchy != nullptr && hierarchy->IsFastForwarding())
        return true;
    const std::shared_ptr<IHierarchyProject> project = object.GetProject();
    return project && project->IsFastForward();
}
} // namespace

bool CFPShowMessageBoxAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Title", &CFPShowMessageBoxAction::m_Title)) | FieldFlags(kFieldLocalized) |
        FieldDescription("MessageBox Title Text.");
    type->AddField(CreateField("", "Message", &CFPShowMessageBoxAction::m_Message)) |
        FieldFlags(kFieldLocalized) | FieldDescription("MessageBox Message Text.");
    type->AddField(CreateField("", "Button", &CFPShowMessageBoxAction::m_Button)) | FieldFlags(kFieldLocalized) |
        FieldDescription("MessageBox Button Text.");
    type->AddField(SetFieldFlags(CreateField("Events", kOnCloseActions), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("Actions in this group will be fired, when the MessageBox is closed.");
    return true;
}

// The three texts are keys, like the values of the fields: DoFireAction looks them up at each
// firing, so a change made here shows in the next box and not in one already requested.
void CFPShowMessageBoxAction::SetTexts(const std::string& title, const std::string& message,
                                       const std::string& button)
{
    m_Title = title;
    m_Message = message;
    m_Button = button;
}

bool CFPShowMessageBoxAction::DoFireAction()
{
    if (IsFastForwarding(*this, m_pHierarchy))
        return true;
    // The box opens after this frame; the action may be gone by then, and a gone action fires nothing.
    std::weak_ptr<CRttiClass> self = GetWeakSelf();
    // The texts are looked up now and handed over finished, so the box does not need the action to
    // live in order to be shown. Only the close actions depend on that.
    ShowMessageBox(
        [self](int pressed) {
            if (const std::shared_ptr<CFPShowMessageBoxAction> action =
                    std::dynamic_pointer_cast<CFPShowMessageBoxAction>(self.lock()))
                action->Callback(pressed);
        },
        GetLocalizedText(m_Title), GetLocalizedText(m_Message), {GetLocalizedText(m_Button)});
    // Returned at once, before the player has seen or closed the box; whatever must wait for the
    // player belongs in the close actions.
    return true;
}

// The pressed index is ignored because the box has a single button, and every way of closing it
// leads to the same group.
void CFPShowMessageBoxAction::Callback(int32_t)
{
    TV_LOG_INFO(0, "FPShowMessageBoxAction::Callback Closed MessageBox");
    FireActions(kOnCloseActions);
}

bool CFPOpenURLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "URL", &CFPOpenURLAction::m_Url));
    type->AddField(CreateField("", "Internal Browser", &CFPOpenURLAction::m_InternalBrowser));
    return true;
}

bool CFPOpenURLAction::DoFireAction()
{
    if (IsFastForwarding(*this, m_pHierarchy))
        return true;
    std::string address;
    // The field may hold either a key of the game's values or the address itself. A key with a
    // value opens that value; if the lookup gives an empty text, or there is no manager, the
    // field's own text is opened as it stands.
    if (const std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager)
        address = json->GetValue(m_Url);
    if (address.empty())
        address = m_Url;
    // Still empty only when the field is empty too. Nothing is opened then, yet the action counts
    // as done.
    if (!address.empty())
        OpenURL(address, m_InternalBrowser);
    return true;
}

bool CFPSendMailAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Recipient", &CFPSendMailAction::m_Recipient)) |
        FieldDescription("Message's recipient");
    type->AddField(CreateField("", "Subject", &CFPSendMailAction::m_Subject)) | FieldFlags(kFieldLocalized) |
        FieldDescription("Subject");
    type->AddField(CreateField("", "Message", &CFPSendMailAction::m_Message)) | FieldFlags(kFieldLocalized) |
        FieldDescription("Message");
    return true;
}

void CFPSendMailAction::SetMail(const std::string& recipient, const std::string& subject,
                                const std::string& message)
{
    m_Recipient = recipient;
    m_Subject = subject;
    m_Message = message;
}

bool CFPSendMailAction::DoFireAction()
{
    if (IsFastForwarding(*this, m_pHierarchy))
        return true;
    // The helper's answer becomes the action's result, so a caller can tell a refused mail from an
    // accepted one.
    return SendMail(m_Recipient.c_str(), m_Subject.c_str(), m_Message.c_str());
}

bool CFPSupportAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Kind", &CFPSupportAction::m_Kind)) |
        FieldDescription("Kind of the support request.");
    return true;
}

bool CFPSupportAction::DoFireAction()
{
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    const std::shared_ptr<ISupportService> support = pack ? pack->GetSupportService() : nullptr;
    // Covers a missing pack as well as a pack without support.
    if (!support)
        return false;
    switch (m_Kind)
    {
    case 0:
        support->RequestSupportKind0();
        break;
    case 1:
        support->RequestSupportKind1();
        break;
    case 2:
        support->RequestSupportKind2();
        break;
    // A kind outside 0 to 2 asks for nothing, and the action still returns true.
    default:
        break;
    }
    return true;
}

bool CFPTellAFriendAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPTellAFriendAction::DoFireAction()
{
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    const std::shared_ptr<ITellAFriendService> tellAFriend = pack ? pack->GetTellAFriendService() : nullptr;
    // The order matters: the service is called only if it exists, and a refused recommendation
    // leaves before the invite event is reported.
    if (!tellAFriend || !tellAFriend->TellAFriend())
        return false;
    // Stays 0 when the object's project is not a CProject or no game content is current; the event
    // is reported all the same.
    double time = 0.0;
    if (const std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject()))
    {
        if (const std::shared_ptr<CProject_GameContent> content = project->GetCurrentGameContent())
            time = static_cast<double>(content->GetPlayTime()) * 0.0001;
    }
    // Reported once for each accepted recommendation, with this action as the source.
    ReportAchievementEvent(GetSelf(), kInviteEvent, kInviteCategory, static_cast<float>(time));
    return true;
}
} // namespace Tovra

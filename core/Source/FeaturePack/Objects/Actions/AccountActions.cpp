/*
 * Signs the player in and out of a service and posts to Facebook, as actions set up through
 * registered fields. Firing asks the feature pack for its services again, so an absent pack or
 * service ends in a logged error and a false result. Log-in and the post with an achievement panel
 * finish in a callback that holds the action weakly and may fire the success or failure group. The
 * once-only post passes no callback and keeps its memory in shared preferences. Both posts share
 * the service lookup and the text building.
 */
#include "core/Source/FeaturePack/Objects/Actions/AccountActions.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FeaturePack/FeaturePackImpl/SharedPreferences.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IPublishService.h"
#include "core/Source/FeaturePack/Objects/Actions/ServiceActionSupport.h"
#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"
#include "core/Source/GameObjects/Achievements/CAchievementItemPanel.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPServiceLoginAction, 0)
TV_RTTI_IMPLEMENT(CFPServiceLogoutAction, 0)
TV_RTTI_IMPLEMENT(CFPPostToFacebookAction, 0)
TV_RTTI_IMPLEMENT(CFPPostOnceToFacebookAction, 0)

using namespace FeaturePackActions;

namespace
{
// RegisterMembers spells these two group names out again. A rename has to reach both places, or
// FireActions asks for a group that no field declares.
constexpr const char* kOnSuccessActions = "On Success Actions";
constexpr const char* kOnFailureActions = "On Failure Actions";
// Names the preferences set that holds the "already posted" flags. Under another name the flags
// saved by earlier runs would not be found, and old messages could be posted again.
constexpr const char* kPostOnceSet = "FPPostOnceToFacebookAction";
constexpr const char* kMessageHelp =
    "Provide the text to post, using json:KEY format. [Username] will be resolved to Facebook display name.";

// The credentials and the posting service of Facebook, or the class's error line and nothing.
bool FacebookServicesFor(const char* className, std::shared_ptr<ICredentialsService>& credentials,
                         std::shared_ptr<IPublishService>& publish)
{
    // The credentials come first because the posting service is looked up by them. When only the
    // second lookup fails, credentials stays filled although the result is false, so callers go by
    // the result and not by the pointers.
    const std::shared_ptr<IFeaturePack> pack = Pack();
    credentials = pack ? pack->GetCredentialsService(Credentials::TypeFacebook) : nullptr;
    if (!credentials)
    {
        TV_LOG_ERROR(0, "%s Error: Unable to get CredentialsService for Facebook", className);
        return false;
    }
    // The pack needs no second test: credentials can only be set here if there was a pack to ask.
    publish = pack->GetPublishService(credentials);
    if (!publish)
    {
        TV_LOG_ERROR(0, "%s Error: Unable to get PublishService", className);
        return false;
    }
    return true;
}

// Starts from an empty name, so if GetUserName writes nothing, "[Username]" is replaced by nothing
// in the post.
std::string PostingUserName(const ICredentialsService& credentials)
{
    std::string name;
    credentials.GetUserName(name);
    return name;
}
} // namespace

namespace FeaturePackActions
{
std::string BuildPostText(const std::string& messageKey, const std::string& userName)
{
    constexpr std::string_view kJsonPrefix = "json:";
    std::string text;
    const std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager;
    // With the key "json:share", the five characters of the prefix are cut off and the manager is
    // asked for "share". If there is no manager, the whole key, prefix included, goes to the
    // dictionaries instead.
    if (messageKey.starts_with(kJsonPrefix) && json)
        text = json->GetValue(messageKey.substr(kJsonPrefix.size()));
    else
        text = GetLocalizedText(messageKey);
    // Runs on the looked-up text and not on the key, so the placeholder works the same for both
    // sources.
    StringReplaceAll(text, "[Username]", userName);
    return text;
}
} // namespace FeaturePackActions

bool CFPServiceLoginAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Service", &CFPServiceLoginAction::m_Service)) |
        FieldDescription("Kind of the credentials to use for Login Action.");
    type->AddField(CreateField("", "Username Label", &CFPServiceLoginAction::m_UsernameLabel)) |
        FieldDescription("Select Label for optional logged-in username text. If provided, this label will "
                         "contain authenticated username after succesful login.");
    // No member stands behind an event group: it is declared by name alone, and LoginCallback
    // fires it by that same name.
    type->AddField(SetFieldFlags(CreateField("Events", "On Success Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription(
            "Actions in this group will be fired, when the Service reports a succesful login. This may "
            "happen after a while or immediately.");
    type->AddField(SetFieldFlags(CreateField("Events", "On Failure Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription(
            "Actions in this group will be fired, when the Service reports a failure: wrong credentials "
            "or any other error.");
    return true;
}

bool CFPServiceLoginAction::DoFireAction()
{
    // A skipped log-in counts as done: the service is not asked and neither event group fires.
    if (HierarchyFastForwards(m_pHierarchy))
        return true;
    // One request at a time. A second firing is turned down without the failure actions, because
    // the first request is still open and its answer will fire a group of its own.
    if (m_LoginInProgress)
    {
        TV_LOG_ERROR(0, "FPServiceLoginAction: Login Already in progress, skipping.");
        return false;
    }
    const std::shared_ptr<IFeaturePack> pack = Pack();
    const std::shared_ptr<ICredentialsService> credentials =
        pack ? pack->GetCredentialsService(static_cast<Credentials::Type>(m_Service)) : nullptr;
    // Without a service no callback will ever come, so the failure actions are fired from here.
    if (!credentials)
    {
        TV_LOG_ERROR(0, "FPServiceLoginAction Error: Unable to get CredentialsService for Type=%d",
                     m_Service);
        FireActions(kOnFailureActions);
        return false;
    }
    // Has to be set before Login, since the service may answer inside the call. Set afterwards, it
    // would overwrite the reset made by LoginCallback and block every later log-in of this action.
    m_LoginInProgress = true;
    // The service may answer long after the action is gone; a gone action hears nothing.
    std::weak_ptr<CRttiClass> self = GetWeakSelf();
    credentials->Login(
        [self](bool success, const std::string& message)
        {
            if (const auto action = std::dynamic_pointer_cast<CFPServiceLoginAction>(self.lock()))
                action->LoginCallback(success, message);
        });
    // Means that the request was handed over, not that the player is signed in; that is known only
    // in LoginCallback.
    return true;
}

void CFPServiceLoginAction::LoginCallback(bool success, const std::string& message)
{
    // Cleared before any group fires, so that an action in the group, such as a retry after a
    // failure, can start this log-in again.
    m_LoginInProgress = false;
    if (!success)
    {
        TV_LOG_ERROR(0, "FPServiceLoginAction::LoginCallback Error message: %s", message.c_str());
        FireActions(kOnFailureActions);
        return;
    }
    TV_LOG_INFO(0, "FPServiceLoginAction::LoginCallback Success message: %s", message.c_str());
    // The reference admits any hierarchy object, so the cast skips an object that is not a label
    // as well as an unset or vanished one. The label is filled before the success actions fire, so
    // they already find the name in place.
    if (const auto label = std::dynamic_pointer_cast<CBaseLabel>(m_UsernameLabel.lock()))
        label->SetTextKey(message);
    FireActions(kOnSuccessActions);
}

bool CFPServiceLogoutAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Service", &CFPServiceLogoutAction::m_Service)) |
        FieldDescription("Kind of the credentials to use for Logout Action.");
    return true;
}

// Log-out has no callback and no event groups; the result only tells whether there was a service
// to ask.
bool CFPServiceLogoutAction::DoFireAction()
{
    if (HierarchyFastForwards(m_pHierarchy))
        return true;
    const std::shared_ptr<IFeaturePack> pack = Pack();
    const std::shared_ptr<ICredentialsService> credentials =
        pack ? pack->GetCredentialsService(static_cast<Credentials::Type>(m_Service)) : nullptr;
    if (!credentials)
    {
        TV_LOG_ERROR(0, "FPServiceLogoutAction Error: Unable to get CredentialsService for Type=%d",
                     m_Service);
        return false;
    }
    credentials->Logout();
    return true;
}

bool CFPPostToFacebookAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Message", &CFPPostToFacebookAction::m_Message)) |
        FieldFlags(kFieldLocalized) | FieldDescription(kMessageHelp);
    type->AddField(CreateField("", "Achievement", &CFPPostToFacebookAction::m_Achievement)) |
        FieldDescription(
            "Select an achievement object to store and display information about successful post.");
    type->AddField(SetFieldFlags(CreateField("Events", "On Success Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription(
            "Actions in this group will be fired, when the Service reports a successful post. This may "
            "happen after a while or immediately.");
    type->AddField(SetFieldFlags(CreateField("Events", "On Failure Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription(
            "Actions in this group will be fired, when the Service reports a failure: canceled post or an "
            "error.");
    return true;
}

bool CFPPostToFacebookAction::DoFireAction()
{
    if (HierarchyFastForwards(m_pHierarchy))
        return true;
    std::shared_ptr<ICredentialsService> credentials;
    std::shared_ptr<IPublishService> publish;
    if (!FacebookServicesFor("FPPostToFacebookAction", credentials, publish))
        return false;
    const std::string text = BuildPostText(m_Message, PostingUserName(*credentials));
    // Without a panel there is nothing to store, so the callback stays empty and Publish's own
    // answer is the whole result. With a panel, the rest of the work waits for StorePosted.
    if (!m_Achievement.lock())
        return publish->Publish(text, {});
    std::weak_ptr<CRttiClass> self = GetWeakSelf();
    return publish->Publish(text,
                            [self](const std::string& result)
                            {
                                if (const auto action =
                                        std::dynamic_pointer_cast<CFPPostToFacebookAction>(self.lock()))
                                    action->StorePosted(result);
                            });
}

void CFPPostToFacebookAction::StorePosted(const std::string& result)
{
    // Only emptiness is tested; the wording of a non-empty answer plays no part.
    if (result.empty())
    {
        FireActions(kOnFailureActions);
        return;
    }
    // Looked up again because the panel may have been destroyed between the firing and the answer.
    // In that case only the error line is written and neither group fires.
    const std::shared_ptr<CAchievementItemPanel> panel = m_Achievement.lock();
    if (!panel)
    {
        TV_LOG_ERROR(0, "Error storing post information to Achievement: %s", GetPath().c_str());
        return;
    }
    // Success here takes both steps: a post that went out but could not be stored in the panel
    // fires the failure actions.
    FireActions(panel->StorePost() ? kOnSuccessActions : kOnFailureActions);
}

bool CFPPostOnceToFacebookAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Actions that carry the same key share one flag, so a post accepted for one of them silences
    // the others too.
    type->AddField(CreateField("", "Key", &CFPPostOnceToFacebookAction::m_Key)) |
        FieldDescription(
            "Provide the key used to store the information whether this post was already sent or "
            "not.");
    type->AddField(CreateField("", "Message", &CFPPostOnceToFacebookAction::m_Message)) |
        FieldFlags(kFieldLocalized) | FieldDescription(kMessageHelp);
    return true;
}

bool CFPPostOnceToFacebookAction::DoFireAction()
{
    if (HierarchyFastForwards(m_pHierarchy))
        return true;
    std::shared_ptr<ICredentialsService> credentials;
    std::shared_ptr<IPublishService> publish;
    if (!FacebookServicesFor("FPPostOnceToFacebookAction", credentials, publish))
        return false;
    // Opened before anything is posted: a post that could not be remembered would go out again at
    // the next firing.
    const std::shared_ptr<SharedPreferences> preferences = CreateSharedPreferences(kPostOnceSet);
    if (!preferences)
    {
        TV_LOG_ERROR(0, "Failed to Post to Facebook (Once). Shared preferences are not available.");
        return false;
    }
    // A key that was never written reads as false, meaning not posted yet. Finding the flag set
    // counts as success, so a repeated firing returns true without reaching the service.
    if (preferences->GetBool(m_Key.c_str(), false))
    {
        TV_LOG_DEBUG(0, "Message has already been posted before. Skipping.");
        return true;
    }
    TV_LOG_DEBUG(0, "Posting message to Facebook.");
    // The flag follows the service's acceptance. On a first firing GetBool gives false, Publish
    // gives true and the flag is saved; the next firing stops at the test above. If Publish gives
    // false, nothing is saved and a later firing tries again.
    const bool posted = publish->Publish(BuildPostText(m_Message, PostingUserName(*credentials)), {});
    if (posted)
    {
        TV_LOG_DEBUG(0, "Message posted successfully. Saving state.");
        preferences->SetBool(m_Key.c_str(), true);
    }
    return posted;
}
} // namespace Tovra

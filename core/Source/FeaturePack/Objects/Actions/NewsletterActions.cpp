/*
 * Opens, resets and watches the newsletter through the feature pack's newsletter service, which is
 * looked up anew for each use and may be missing. The display action and CFPNewsletter each
 * subscribe to the service with a weak listener and keep the handle they get back, where 0 stands
 * for no registration. The display action's subscription lasts until the sent notice or Destroy,
 * while the object's goes on through repeated notices until Destroy or a fresh Register. A notice
 * reaches OnNewsletterSent or RaiseAction, which fire the actions that content has placed in the
 * matching field.
 */
#include "core/Source/FeaturePack/Objects/Actions/NewsletterActions.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/FeaturePack/INewsletterService.h"
#include "core/Source/FeaturePack/Objects/Actions/ServiceActionSupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPDisplayNewsletterAction, 0)
TV_RTTI_IMPLEMENT(CFPResetNewsletterAction, 0)
TV_RTTI_IMPLEMENT(CFPNewsletter, 0)

using namespace FeaturePackActions;

namespace
{
// RegisterMembers creates the field under this text and OnNewsletterSent finds it again by the
// same text, so both uses have to agree.
constexpr const char* kOnWasSent = "OnWasSent";
constexpr const char* kOnHideNewsletter = "OnHideNewsletter";

std::shared_ptr<INewsletterService> NewsletterServiceOfPack()
{
    const std::shared_ptr<IFeaturePack> pack = Pack();
    return pack ? pack->GetNewsletterService() : nullptr;
}

void ReportNewsletterOpened()
{
    if (const std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportOpenNewsletter();
}

// A listener of the service that reaches its object only while it lives.
template <class T>
std::function<void()> NewsletterListenerOf(const std::weak_ptr<CRttiClass>& self, void (T::*function)())
{
    // The lock holds the object for the length of the call, so it can't be destroyed halfway
    // through its own handler. Once the object is gone the lock gives null and the notice does
    // nothing. A strong pointer captured here would keep the object alive for as long as the
    // listener exists.
    return [self, function]
    {
        if (const std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(self.lock()))
            (object.get()->*function)();
    };
}

void DropNewsletterListener(int32_t& handle)
{
    const std::shared_ptr<INewsletterService> newsletter = NewsletterServiceOfPack();
    if (!newsletter)
        return;
    if (handle != 0)
        newsletter->RemoveListener(handle);
    // Zero marks the handle as free, so a second call, such as Destroy after OnNewsletterSent, has
    // nothing to remove.
    handle = 0;
}
} // namespace

bool CFPDisplayNewsletterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", kOnWasSent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("Event that occurs when newsletter was correctly sent");
    type->AddField(CreateField("", "Method", &CFPDisplayNewsletterAction::m_Method)) |
        FieldDescription("Method used to save to  newsletter");
    return true;
}

bool CFPDisplayNewsletterAction::DoFireAction()
{
    const std::shared_ptr<INewsletterService> newsletter = NewsletterServiceOfPack();
    if (!newsletter)
        return false;
    // A nonzero handle means an earlier firing still waits for its notice, so firing twice before
    // the newsletter is sent leaves one registration and runs the "OnWasSent" actions once.
    // Subscribing comes before Display so that a notice raised during that call is heard too.
    if (m_ListenerHandle == 0)
        m_ListenerHandle = newsletter->AddListener(
            NewsletterListenerOf(GetWeakSelf(), &CFPDisplayNewsletterAction::OnNewsletterSent));
    newsletter->Display(m_Method);
    ReportNewsletterOpened();
    return true;
}

void CFPDisplayNewsletterAction::OnNewsletterSent()
{
    if (const std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", kOnWasSent))
    {
        const std::shared_ptr<CHierarchyObjectCollection> actions =
            CollectListFieldObjects(this, field.get());
        // Entries that are not actions fail the cast and are passed over. The result of FireAction
        // is ignored, so one action that fails does not hold back those after it.
        for (uint32_t index = 0; index < actions->GetCount(); ++index)
        {
            if (const auto action = std::dynamic_pointer_cast<CActionLogic>(actions->GetAt(index)))
                action->FireAction();
        }
    }
    ReportNewsletterOpened();
    // With the handle back at 0, the next DoFireAction subscribes again.
    DropNewsletterListener(m_ListenerHandle);
}

void CFPDisplayNewsletterAction::Destroy()
{
    CActionLogic::Destroy();
    DropNewsletterListener(m_ListenerHandle);
}

bool CFPResetNewsletterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPResetNewsletterAction::DoFireAction()
{
    const std::shared_ptr<INewsletterService> newsletter = NewsletterServiceOfPack();
    if (!newsletter)
        return false;
    newsletter->Reset();
    return true;
}

bool CFPNewsletter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // One name serves both a trigger and a field of actions, and RaiseAction fires the two by it.
    type->AddTrigger(CreateTrigger<>(kOnHideNewsletter));
    type->AddField(SetFieldFlags(CreateField("Events", kOnHideNewsletter), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CFPNewsletter::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    // While loading, the subscription is left to OnLoad; an object created outside loading
    // subscribes here.
    if (!loading)
        Register();
}

void CFPNewsletter::OnLoad()
{
    CHierarchyObject::OnLoad();
    Register();
}

void CFPNewsletter::Register()
{
    const std::shared_ptr<INewsletterService> newsletter = NewsletterServiceOfPack();
    if (!newsletter)
        return;
    // A second registration (a created object that is then loaded) would be heard twice: the earlier one
    // goes first.
    if (m_ListenerHandle != 0)
        newsletter->RemoveListener(m_ListenerHandle);
    m_ListenerHandle =
        newsletter->AddListener(NewsletterListenerOf(GetWeakSelf(), &CFPNewsletter::RaiseAction));
}

void CFPNewsletter::RaiseAction()
{
    const std::shared_ptr<INewsletterService> newsletter = NewsletterServiceOfPack();
    // The notice carries no argument, so the service is asked for its state, and nothing is raised
    // until it reports the newsletter as sent. The subscription stays in place either way, so
    // later notices are heard as well.
    if (!newsletter || !newsletter->IsSent())
        return;
    TV_LOG_DEBUG(0, "Newsletter event: OnHideNewsletter");
    FireTrigger(kOnHideNewsletter);
    FireActions(kOnHideNewsletter);
}

void CFPNewsletter::Destroy()
{
    CHierarchyObject::Destroy();
    DropNewsletterListener(m_ListenerHandle);
}
} // namespace Tovra

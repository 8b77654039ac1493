#include "core/Source/GameObjects/HO/CHOSurvey.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOSurvey, 0)

namespace
{
std::weak_ptr<CHOSurvey>& RegisteredSurvey()
{
    static std::weak_ptr<CHOSurvey> survey;
    return survey;
}
} // namespace

CHOSurvey::~CHOSurvey() = default;

bool CHOSurvey::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

std::shared_ptr<CHOSurvey> CHOSurvey::GetActiveSurvey()
{
    return RegisteredSurvey().lock();
}

void CHOSurvey::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
}
} // namespace Tovra

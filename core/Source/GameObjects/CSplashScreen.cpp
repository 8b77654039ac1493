/*
 * Plays the configured splash images one after another, and holds a separate sound screen that can
 * start once and skip itself afterwards. m_CurrentIndex drives the splashes: it starts below zero
 * as a delay, then each image goes from ShowSplash through fade-in, a hold counted in Update and
 * fade-out to the next index. The fades hand control back through panel triggers connected by
 * name, so the handlers must stay registered under those names. The sequence ends by firing OnEnd.
 */
#include "core/Source/GameObjects/CSplashScreen.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSplashScreen, 0)
TV_RTTI_IMPLEMENT(CSoundScreen, 0)

namespace
{
constexpr const char* kSplashArray = "splashscreen";
} // namespace

// ---- Splash screen -------------------------------------------------------------------------------------

void CSplashScreen::ParseSplashScreens()
{
    m_Splashes.clear();
    std::shared_ptr<IJSONManager> json = SceneServices().m_JSONManager;
    // Without a JSON manager the count is zero, so the loop and its use of json are not reached.
    const uint32_t count = json ? json->GetArraySize(kSplashArray) : 0;
    TV_LOG_INFO(0, "Found %d splashscreens in game.json configuration file.", static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        SSplashRecord record;
        auto member = [&](const char* name) { return json->GetArrayMember(kSplashArray, i, name); };
        const std::string in = member("in");
        const std::string out = member("out");
        const std::string hold = member("hold");
        const std::string background = member("background");
        const std::string skippable = member("skippable");
        record.m_Image = member("image");
        record.m_Scaling = member("scaling");
        // An empty value leaves the record's default in place; the image and scaling names are
        // taken as they come.
        if (!in.empty())
            record.m_FadeIn = StringToFloat(in);
        if (!out.empty())
            record.m_FadeOut = StringToFloat(out);
        if (!hold.empty())
            record.m_Hold = StringToFloat(hold);
        if (!background.empty())
            record.m_Background = StringToColor(background);
        if (!skippable.empty())
            record.m_Skippable = StringToBool(skippable);
        m_Splashes.push_back(record);
    }
}

void CSplashScreen::OnLoad()
{
    CWidget::OnLoad();
    ParseSplashScreens();
}

// Gives null when the child is not created or is no CPanel. The panels take no input, which leaves
// clicks to the screen, whose FireClickEvents skips the splash.
std::shared_ptr<CPanel> CSplashScreen::MakePanel(const char* name)
{
    std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(CreateChildByClassName("CPanel", name));
    if (!panel)
        return {};
    panel->SetPivotInCenter(true);
    panel->SetWidth(m_Width);
    panel->SetHeight(m_Height);
    panel->SetPosition(vec2{0.0f, 0.0f});
    panel->SetNoInput(true);
    return panel;
}

void CSplashScreen::EnterLocation()
{
    CWidget::EnterLocation();
    // Counts frames, not seconds: Update raises the index by one a frame and shows the first
    // splash when it reaches 0.
    m_CurrentIndex = -kStartDelay;
    m_Holding = false;
    if (!m_BackgroundPanel.lock())
    {
        if (std::shared_ptr<CPanel> background = MakePanel("background"))
        {
            m_BackgroundPanel = background;
            background->SetTexture(m_BackgroundTexture);
            // During the start delay the background already has the first splash's colour, or
            // opaque black when there are no splashes.
            background->SetColor(m_Splashes.empty() ? color{0.0f, 0.0f, 0.0f, 1.0f}
                                                    : m_Splashes[0].m_Background);
            background->SetForceColor(true);
        }
    }
    if (!m_LogoPanel.lock())
    {
        if (std::shared_ptr<CPanel> logo = MakePanel("logo"))
        {
            m_LogoPanel = logo;
            logo->SetAlpha(0.0f);
        }
    }
}

void CSplashScreen::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (m_CurrentIndex < 0)
    {
        ++m_CurrentIndex;
        if (m_CurrentIndex == 0)
            ShowSplash();
    }
    // When ShowSplash ran just above with no fade-in, the hold has already begun and this frame's
    // time counts towards it. A hold of 0 ends at its first pass; the flag is cleared before
    // StartFadeOut so that the fade starts once.
    if (m_Holding)
    {
        m_HoldCountdown -= frameTime;
        if (!(m_HoldCountdown > 0.0f))
        {
            m_Holding = false;
            StartFadeOut();
        }
    }
}

// An index past the last record, a lost panel or a missing project fires OnEnd instead, so an
// empty list ends right after the start delay. The same logo panel serves all images, so its
// position, scale and alpha are reset here each time.
void CSplashScreen::ShowSplash()
{
    m_Holding = false;
    std::shared_ptr<CPanel> background = m_BackgroundPanel.lock();
    std::shared_ptr<CPanel> logo = m_LogoPanel.lock();
    if (!InList() || !background || !logo || !GetProject())
    {
        FireOnEnd();
        return;
    }
    const SSplashRecord& record = m_Splashes[static_cast<size_t>(m_CurrentIndex)];
    TV_LOG_INFO(2, "Showing splash screen %d of %d: \"%s\"", m_CurrentIndex + 1,
                static_cast<int32_t>(m_Splashes.size()), record.m_Image.c_str());
    background->SetColor(record.m_Background);
    logo->SetTexture(record.m_Image);
    const bool textureSize = record.m_Scaling == "texture_size";
    const bool fillHeight = record.m_Scaling == "fill_height";
    vec2 texture{0.0f, 0.0f};
    if (textureSize)
    {
        if (logo->GetTextureSize(texture))
        {
            logo->SetWidth(texture.x);
            logo->SetHeight(texture.y);
        }
    }
    else if (fillHeight)
    {
        // A 400 x 200 texture on a screen 768 high becomes 768 * 400 / 200 = 1536 wide. When the
        // texture size is unknown or its height is 0, the panel keeps its earlier size.
        if (logo->GetTextureSize(texture) && texture.y > 0.0f)
        {
            logo->SetHeight(m_Height);
            logo->SetWidth(m_Height * texture.x / texture.y);
        }
    }
    else
    {
        logo->SetWidth(m_Width);
        logo->SetHeight(m_Height);
    }
    logo->SetPosition(vec2{0.0f, 0.0f});
    vec2 scale{1.0f, 1.0f};
    if (textureSize || fillHeight)
    {
        // A window wider than the native shape narrows the logo: native 4:3 in a 1920 x 1080
        // window gives 1080 * 1.333 / 1920 = 0.75 across, which offsets a picture stretched over
        // the full width. Without a host the sizes are 0 and the scale stays 1.
        const SScreenSize native = CProject::GetNativeResolution();
        const float nativeAspect = static_cast<float>(native.m_Width) / static_cast<float>(native.m_Height);
        IHost* host = SceneServices().m_Host;
        const float w = host != nullptr ? static_cast<float>(host->GetClientWidth()) : 0.0f;
        const float h = host != nullptr ? static_cast<float>(host->GetClientHeight()) : 0.0f;
        if (w > 0.0f && h > 0.0f && nativeAspect < w / h)
            scale = vec2{h * nativeAspect / w, 1.0f};
    }
    logo->SetScale(scale);
    logo->SetAlpha(0.0f);
    if (record.m_FadeIn > 0.0f)
    {
        logo->FadeIn(record.m_FadeIn);
        logo->ConnectUniqueTriggerTo("OnFadeInFinished", this, "OnSplashFadeInFinished");
    }
    else
    {
        // No fade was started, so no trigger will come and the hold has to begin directly.
        OnSplashFadeInFinished();
    }
}

void CSplashScreen::OnSplashFadeInFinished()
{
    m_Holding = true;
    if (InList())
        m_HoldCountdown = m_Splashes[static_cast<size_t>(m_CurrentIndex)].m_Hold;
}

void CSplashScreen::StartFadeOut()
{
    std::shared_ptr<CPanel> logo = m_LogoPanel.lock();
    if (!logo)
    {
        FireOnEnd();
        return;
    }
    const float seconds = InList() ? m_Splashes[static_cast<size_t>(m_CurrentIndex)].m_FadeOut : 0.0f;
    // Unlike the fade-in, a zero time has no shortcut here: it still goes through FadeOut, and the
    // next splash waits for the trigger.
    logo->FadeOut(seconds);
    logo->ConnectUniqueTriggerTo("OnFadeOutFinished", this, "OnSplashFadeOutFinished");
}

void CSplashScreen::OnSplashFadeOutFinished()
{
    // After the last of three records the index goes from 2 to 3, and ShowSplash ends the
    // sequence.
    ++m_CurrentIndex;
    ShowSplash();
}

void CSplashScreen::Skip()
{
    if (!InList() || !m_Splashes[static_cast<size_t>(m_CurrentIndex)].m_Skippable)
        return;
    m_Holding = false;
    std::shared_ptr<CPanel> logo = m_LogoPanel.lock();
    if (!logo)
    {
        FireOnEnd();
        return;
    }
    // Both handlers must be off before FastForward: a finish fired by it would otherwise start a
    // hold or raise the index a second time. The next splash connects them again as it fades.
    logo->DisconnectTriggerFrom("OnFadeInFinished", this, "OnSplashFadeInFinished");
    logo->DisconnectTriggerFrom("OnFadeOutFinished", this, "OnSplashFadeOutFinished");
    logo->FastForward();
    ++m_CurrentIndex;
    ShowSplash();
}

void CSplashScreen::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    Skip();
}

void CSplashScreen::FireOnEnd()
{
    TV_LOG_INFO(2, "Splash screens done");
    FireActions("OnEnd");
}

bool CSplashScreen::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Background texture", &CSplashScreen::m_BackgroundTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("White texture name should be set");
    type->AddField(SetFieldFlags(CreateField("Events", "OnEnd"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("OnSplashFadeInFinished", &CSplashScreen::OnSplashFadeInFinished));
    type->AddFunction(CreateFunction("OnSplashFadeOutFinished", &CSplashScreen::OnSplashFadeOutFinished));
    return true;
}

// ---- Sound screen --------------------------------------------------------------------------------------

void CSoundScreen::EnterLocation()
{
    CWidget::EnterLocation();
    if (!m_ShowScreenOnlyOnce)
    {
        FireActions("OnStart");
        return;
    }
    // Without an environment or a profile manager none of the actions run.
    ISceneEnvironment* environment = SceneServices().m_Environment;
    std::shared_ptr<CProfileManager> profiles =
        environment != nullptr ? CProfileManager::GetInstance() : nullptr;
    if (!profiles)
        return;
    if (profiles->IsSoundScreenShown())
    {
        FireActions("OnSkip");
        return;
    }
    // Set before OnStart fires, so its actions already find the screen marked as shown.
    profiles->SetSoundScreenShown(true);
    FireActions("OnStart");
}

void CSoundScreen::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    // Clicks of any kind fire this, whichever actions ran on entry.
    FireActions("OnEnd");
}

bool CSoundScreen::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Show Screen Only Once", &CSoundScreen::m_ShowScreenOnlyOnce)) |
        FieldDescription("Flag determines if SoundScreen is shown only during first run of the game.");
    for (const char* name : {"OnSkip", "OnStart", "OnEnd"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    return true;
}
} // namespace Tovra

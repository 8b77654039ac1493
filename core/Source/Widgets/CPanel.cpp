#include "core/Source/Widgets/CPanel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Objects/SceneGfx.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPanel, 0)

SFieldHandle CPanel::s_LoopedField;

CPanel::CPanel()
{
    m_BoolFields |= kAutostartOnceBit;
}

void CPanel::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    m_Image = AddImage2D();
    // A new image has no texture yet, whatever the previous one showed.
    m_AppliedTextureName.clear();
    UpdateImage();
}

void CPanel::UpdateImage()
{
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    if (!m_Image || !gfx)
        return;
    if (m_AppliedTextureName != m_TextureName)
    {
        gfx->SetTexture(*m_Image, m_TextureName);
        m_AppliedTextureName = m_TextureName;
        gfx->SetAnimationLoop(*m_Image, IsLooped());
    }
    gfx->SetBlendMode(*m_Image, static_cast<uint32_t>(m_BlendMode));
    gfx->SetSize(*m_Image, vec2{m_Width, m_Height});
    const float uv[4] = {m_TextureRect.left, m_TextureRect.top, m_TextureRect.right, m_TextureRect.bottom};
    gfx->SetUvRect(*m_Image, uv);
}

void CPanel::SetTexture(const std::string& name)
{
    m_TextureName = name;
    if (std::shared_ptr<ISceneGfx> gfx = GetSceneGfx(); gfx && m_Image && m_AppliedTextureName != name)
    {
        gfx->SetTexture(*m_Image, name);
        m_AppliedTextureName = name;
        gfx->SetAnimationLoop(*m_Image, IsLooped());
    }
}

void CPanel::StartHighlight(bool animateWidget)
{
    if (m_Image)
        m_Image->SetVisible(false);
    CWidget::StartHighlight(animateWidget);
}

void CPanel::HighlighterEnded()
{
    if (m_Image)
        m_Image->SetVisible(IsVisible());
    CWidget::HighlighterEnded();
}

void CPanel::Play()
{
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    if (!m_Image || !gfx || gfx->IsAnimationPlaying(*m_Image))
        return;
    gfx->SetAnimationFrame(*m_Image, 0);
    gfx->PlayAnimation(*m_Image, IsLooped());
    FireAnimationStart();
}

void CPanel::Stop()
{
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    if (m_Image && gfx && gfx->IsAnimationPlaying(*m_Image))
        gfx->StopAnimation(*m_Image);
}

bool CPanel::IsPlaying() const
{
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    return m_Image && gfx && gfx->IsAnimationPlaying(*m_Image);
}

void CPanel::SetLoop(bool loop)
{
    if (IsLooped() == loop)
        return;
    m_BoolFields = loop ? (m_BoolFields | kLoopedBit) : (m_BoolFields & ~kLoopedBit);
    NotifyFieldChanged(s_LoopedField);
}

void CPanel::FireAnimationStart()
{
    OnAnimationStarted();
    FireEvent("OnStart");
    FireActions("OnPlay");
}

void CPanel::FireAnimationLoop()
{
    OnAnimationLooped();
    FireEvent("OnLoop");
    FireActions("OnLoop");
}

void CPanel::FireAnimationEnd()
{
    OnAnimationEnded();
    FireEvent("OnEnd");
    FireEvent("OnStop");
    FireActions("OnEnd");
}

void CPanel::SetDefaultNoInput()
{
    if (GetTypeInfo()->GetName() == "CPanel")
        SetNoInput(true);
}

void CPanel::Update(float frameTime)
{
    // The image advances in the base update; its loop and end flags then hold for this frame only.
    CWidget::Update(frameTime);
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    // Held here: the events run content, which may take the image away from the panel.
    const std::shared_ptr<IGfxObject2D> image = m_Image;
    if (!image || !gfx)
        return;
    const bool looped = gfx->HasAnimationLooped(*image);
    const bool ended = gfx->HasAnimationEnded(*image);
    if (looped)
        FireAnimationLoop();
    if (ended && m_Image == image)
        FireAnimationEnd();
}

void CPanel::EnterLocation()
{
    CWidget::EnterLocation();
    if (!IsAutostart())
        return;
    Play();
    // Only in memory: a later save stores the cleared flag, so the panel does not start again.
    if (IsAutostartOnce())
        m_BoolFields &= ~kAutostartBit;
}

void CPanel::SetBlendMode(int32_t mode)
{
    m_BlendMode = mode;
    if (std::shared_ptr<ISceneGfx> gfx = GetSceneGfx(); gfx && m_Image)
        gfx->SetBlendMode(*m_Image, static_cast<uint32_t>(mode));
}

bool CPanel::GetTextureSize(vec2& size) const
{
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    return gfx && m_Image && !m_TextureName.empty() && gfx->GetTextureSize(*m_Image, size);
}

void CPanel::Destroy()
{
    CWidget::Destroy();
    m_Image.reset();
    m_AppliedTextureName.clear();
}

void CPanel::OnLoad()
{
    CWidget::OnLoad();
    UpdateImage();
}

void CPanel::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height" || name == "Texture Name" || name == "Alpha Blend Mode")
        UpdateImage();
    else if (s_LoopedField.Is(field))
    {
        if (std::shared_ptr<ISceneGfx> gfx = GetSceneGfx(); gfx && m_Image)
            gfx->SetAnimationLoop(*m_Image, IsLooped());
    }
}

bool CPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Texture Name", &CPanel::m_TextureName)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Alpha Blend Mode", &CPanel::m_BlendMode)) |
        FieldFlags(kFieldPickedFromList);
    s_LoopedField.Set(
        type->AddField(CreateFlagField("Graphics", "Looped", &CPanel::m_BoolFields, kLoopedBit)) |
        FieldDescription("If the texture used in this object is animated (e.g. stop motion "
                         "<i>.niloimage</i> file), selecting this flag will make it play in an "
                         "endless loop."));
    type->AddField(CreateFlagField("Graphics", "Autostart", &CPanel::m_BoolFields, kAutostartBit)) |
        FieldDescription("If the texture used in this object is animated (e.g. stop motion <i>.niloimage</i> "
                         "file), selecting this flag will make it play automatically.");
    type->AddField(CreateFlagField("Graphics", "Autostart Once", &CPanel::m_BoolFields, kAutostartOnceBit)) |
        FieldDescription("Select to clear autostart flag after first invoke.");
    type->AddFunction(CreateFunction("Play", &CPanel::Play));
    type->AddFunction(CreateFunction("Stop", &CPanel::Stop));
    type->AddTrigger(CreateTrigger<>("OnStart"));
    type->AddTrigger(CreateTrigger<>("OnStop"));
    type->AddTrigger(CreateTrigger<>("OnLoop"));
    type->AddTrigger(CreateTrigger<>("OnEnd"));
    return true;
}
} // namespace Tovra

#include "core/Source/Widgets/CPanel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Objects/SceneGfx.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPanel, 0)

void CPanel::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    m_Image = AddImage2D();
    UpdateImage();
}

void CPanel::UpdateImage()
{
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    if (!m_Image || !gfx)
        return;
    gfx->SetTexture(*m_Image, m_TextureName);
    gfx->SetBlendMode(*m_Image, static_cast<uint32_t>(m_BlendMode));
    gfx->SetSize(*m_Image, vec2{m_Width, m_Height});
    const float uv[4] = {m_TextureRect.left, m_TextureRect.top, m_TextureRect.right, m_TextureRect.bottom};
    gfx->SetUvRect(*m_Image, uv);
}

void CPanel::SetTexture(const std::string& name)
{
    m_TextureName = name;
    if (std::shared_ptr<ISceneGfx> gfx = GetSceneGfx(); gfx && m_Image)
        gfx->SetTexture(*m_Image, name);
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
}

bool CPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Texture Name", &CPanel::m_TextureName)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Alpha Blend Mode", &CPanel::m_BlendMode)) |
        FieldFlags(kFieldPickedFromList);
    return true;
}
} // namespace Tovra

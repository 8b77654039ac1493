#pragma once
// One kind of mahjong picture: the textures that match each other, whether its pairs find hidden-object
// items or make the board's locked last pair, and the hitmap its pieces are clicked by. The editor
// generates that hitmap from one of its images through the widgets' hitmap tool.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CMahjongPieceType : public CHierarchyObject
{
    TV_RTTI_CLASS(CMahjongPieceType, CHierarchyObject)

public:
    const std::vector<std::string>& GetTextures() const { return m_Textures; }
    void SetTextures(const std::vector<std::string>& textures) { m_Textures = textures; }
    bool HasTexture(const std::string& name) const;
    bool IsHOItem() const { return m_HOItem; }
    bool IsSpecialFinal() const { return m_SpecialFinal; }
    const std::string& GetHitmapFile() const { return m_HitmapFile; }
    // The texture at the counter, which then moves on (wrapping); empty without textures.
    const std::string& NextTexture();
    void ResetTextureCounter() { m_TextureCounter = 0; }

    // The generation runs when "Generate hitmap" is set, which it clears again.
    void OnPropertyChange(const CClassField* field) override;
    // The base image's name in capitals when it is one the generation takes (a PNG or DDS file name
    // without folders); empty otherwise.
    static bool IsSupportedBase(const std::string& upperBase);

private:
    void GenerateHitmap();

    std::vector<std::string> m_Textures;
    bool m_HOItem = false;
    bool m_SpecialFinal = false;
    std::string m_HitmapFile;
    bool m_GenerateHitmap = false;
    int32_t m_GenerationQuality = 0;
    std::string m_GenerationBase;

    size_t m_TextureCounter = 0;
};
} // namespace Tovra

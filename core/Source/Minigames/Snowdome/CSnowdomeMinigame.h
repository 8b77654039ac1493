#pragma once
// The snow dome: a picture of faces of three kinds (top, right, left). A motif exists in one drawing per kind
// and belongs, as its solution, on faces of one kind. A graph of path points over the picture joins the faces:
// the player selects a face, its neighbours light up, and a click on a lit neighbour swaps the two faces'
// motifs, each face drawing the motif it gets in its own kind. Solved when every face shows a motif that
// belongs on its kind. The first start mixes the picture by random swaps between neighbours.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CPathpoint;
class CSnowdomeMinigame;

class CSnowdomeTextureSet : public CHierarchyObject
{
    TV_RTTI_CLASS(CSnowdomeTextureSet, CHierarchyObject)

public:
    enum EKind : int32_t
    {
        kTop = 0,
        kRight = 1,
        kLeft = 2
    };

    // The drawing for a kind of face: any kind but right and left draws the top one.
    const std::string& GetTextureFor(int32_t kind) const;
    void SetTextures(const std::string& top, const std::string& right, const std::string& left);
    int32_t GetSolutionFor() const { return m_SolutionFor; }
    void SetSolutionFor(int32_t kind) { m_SolutionFor = kind; }

private:
    std::string m_TopTexture;
    std::string m_LeftTexture;
    std::string m_RightTexture;
    int32_t m_SolutionFor = 0;
};

class CSnowdomeElement : public CPanel
{
    TV_RTTI_CLASS(CSnowdomeElement, CPanel)

public:
    static constexpr color kPlainColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr color kHoverColor{0.7f, 0.7f, 0.7f, 1.0f};
    static constexpr color kNeighbourColor{0.5f, 1.0f, 0.5f, 1.0f};
    static constexpr color kSelectedColor{1.0f, 0.5f, 0.5f, 1.0f};

    int32_t GetPartType() const { return m_PartType; }
    void SetPartType(int32_t kind) { m_PartType = kind; }
    // The snow dome above the face, looked for again until one is found.
    std::shared_ptr<CSnowdomeMinigame> GetMinigame();
    bool IsSolved();
    void ApplySolution();
    void ResetLook();
    bool IsHovered() const { return m_Hovered; }
    bool IsSelected() const { return m_Selected; }
    bool IsNeighbour() const { return m_Neighbour; }
    void MarkSelected();
    void MarkNeighbour();

    bool IsMarked() const { return m_Selected || m_Neighbour; }
    void OnLoad() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    int32_t m_PartType = 0;

    std::weak_ptr<CSnowdomeMinigame> m_Minigame;
    bool m_Hovered = false;
    bool m_Selected = false;
    bool m_Neighbour = false;
};

class CSnowdomeMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSnowdomeMinigame, CBaseMinigame)

public:
    static constexpr int32_t kShufflePasses = 250;

    const std::string& GetSwitchSound() const { return m_SwitchSound; }
    void SetSwitchSound(const std::string& sound) { m_SwitchSound = sound; }
    std::shared_ptr<CSnowdomeElement> GetSelected() const { return m_Selected.lock(); }
    const std::vector<std::weak_ptr<CSnowdomeElement>>& GetElements() const { return m_Elements; }

    void CollectObjects();
    std::shared_ptr<CPathpoint> FindNearestPathpoint(CHierarchyObject2D& object) const;
    std::shared_ptr<CSnowdomeElement> FindNearestElement(CHierarchyObject2D& object) const;
    // The faces nearest the points joined to the point nearest the face, in connection order; repeats kept.
    void GetNeighbours(CSnowdomeElement& element, std::vector<std::shared_ptr<CSnowdomeElement>>& out) const;
    std::shared_ptr<CSnowdomeTextureSet> FindTextureSetOf(const std::string& texture, int32_t kind) const;
    std::string GetSolutionTexture(int32_t kind) const;
    void SwitchElements(CSnowdomeElement& a, CSnowdomeElement& b, bool check);
    void CheckSolution();
    void SelectElement(CSnowdomeElement& element);
    void Deselect();
    void SwitchWithSelected(CSnowdomeElement& element);
    void Shuffle();

    void InitializeGame() override;
    void SkipGame() override;

private:
    void ResetLookOfSelection();

    std::string m_SwitchSound;

    std::vector<std::weak_ptr<CPathpoint>> m_Pathpoints;
    std::vector<std::weak_ptr<CSnowdomeTextureSet>> m_TextureSets;
    std::vector<std::weak_ptr<CSnowdomeElement>> m_Elements;
    std::weak_ptr<CSnowdomeElement> m_Selected;
    // Reused by every neighbour walk, so that a click or a mixing pass makes no allocation once grown.
    mutable std::vector<std::shared_ptr<CSnowdomeElement>> m_Scratch;
};
} // namespace Tovra

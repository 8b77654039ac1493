#pragma once
// The colour-mixing minigame: pieces holding a named colour and an amount are poured into one another
// (sources, mixers, measures, cleaners, targets). Colours are held by name and shown through the game's
// "Color List"; mixers combine pairs by their own rules. The game hands itself to its pieces, keeps the
// busy count that holds every piece's input while something flies, pours or fades, and ends a stage (a
// target filled) once that count is back at zero; the game is won when every target is filled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CMixColorsMGObject;
class CMixColorsMGConditionObject;
class CParticleEffect2D;

// A named colour of the game's "Color List".
class CMixColorsMGColorDescriptor : public CHierarchyObject
{
    TV_RTTI_CLASS(CMixColorsMGColorDescriptor, CHierarchyObject)

public:
    const std::string& GetColorName() const { return m_Name; }
    const color& GetColorValue() const { return m_Color; }
    void Set(const std::string& name, const color& value)
    {
        m_Name = name;
        m_Color = value;
    }

private:
    std::string m_Name;
    color m_Color{0.0f, 0.0f, 0.0f, 0.0f};
};

// A mixing rule of a mixer: "Color 1" and "Color 2", met in either order, give "Output".
class CMixColorsMGCompoundColor : public CHierarchyObject
{
    TV_RTTI_CLASS(CMixColorsMGCompoundColor, CHierarchyObject)

public:
    std::vector<std::string> GetColors() const { return {m_Color1, m_Color2, m_Output}; }
    // Whether the rule mixes a with b, either way round; exact bytes.
    bool Mixes(const std::string& a, const std::string& b) const
    {
        return (m_Color1 == a && m_Color2 == b) || (m_Color2 == a && m_Color1 == b);
    }
    const std::string& GetOutput() const { return m_Output; }
    void Set(const std::string& first, const std::string& second, const std::string& output)
    {
        m_Color1 = first;
        m_Color2 = second;
        m_Output = output;
    }

private:
    std::string m_Color1;
    std::string m_Color2;
    std::string m_Output;
};

class CMixColorsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMixColorsMinigame, CBaseMinigame)

public:
    // The longest return flight, fade and state-change delay a document may ask for, in seconds: a larger
    // one would hold every piece's input for the rest of the session.
    static constexpr float kLongestSeconds = 30.0f;

    ~CMixColorsMinigame() override;

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    float GetAnimationTime() const override { return m_StateAnimationTime; }
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    bool IsBusy() const override { return m_BusyCount > 0; }

    void BlockInput();
    void ReleaseInput();
    // The value of the first descriptor of "Color List" with exactly that name; transparent black when none.
    color FindColor(const std::string& name) const;
    // The names of its colours in their list's order, each once (a later namesake is never found).
    std::vector<std::string> GetColorNames() const;
    // Every piece (or target) of the subtree, this object first, then each child's subtree in child order.
    void CollectPieces(std::vector<std::shared_ptr<CMixColorsMGObject>>& pieces) const;
    void CollectConditionObjects(std::vector<std::shared_ptr<CMixColorsMGConditionObject>>& targets) const;
    // Empties every mixer and measure, each showing it by a state change of its own.
    void ResetContainers();
    void CheckSolved();
    // A filled target's mark. With nothing in motion the stage ends at once: no release would come to end it.
    void MarkStageFinished();

    int32_t GetBusyCount() const { return m_BusyCount; }
    bool IsStageFinishedMarked() const { return m_StageFinished; }
    float GetReturnFlightTime() const { return m_ReturnFlightTime; }
    float GetStateAnimationDelay() const { return m_StateAnimationDelay; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    std::shared_ptr<CParticleEffect2D> GetHighlightFX() const { return m_HighlightFX.lock(); }

private:
    void SanitizeTimes();
    void SetPiecesInput(bool on);
    void EndMarkedStage();

    float m_ReturnFlightTime = 0.5f;
    float m_StateAnimationTime = 1.0f;
    float m_StateAnimationDelay = 0.5f;
    bool m_ResetAfterEachStage = false;
    bool m_UseFadeDuringReset = true;
    reference_ptr<CParticleEffect2D> m_HighlightFX;
    bool m_UseWidgetHighlighter = false;

    std::vector<std::weak_ptr<CMixColorsMGObject>> m_Pieces;
    int32_t m_BusyCount = 0;
    bool m_StageFinished = false;
};

// Empties one piece and shows it at once, without the delayed fade of a pour.
class CMixColorsMinigameClearStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CMixColorsMinigameClearStateAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CMixColorsMGObject>& target);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CMixColorsMGObject> m_Target;
};

class CRttiClass;
class IDropDownList;
// What a colour field may name in the editor: the colours of the minigame that holds the field's object (or is
// it), each once; outside a minigame, nothing.
std::shared_ptr<IDropDownList> MixColorNamesDropDown(CRttiClass& owner);
} // namespace Tovra

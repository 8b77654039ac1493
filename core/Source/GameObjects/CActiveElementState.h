#pragma once
// One named look of an active element: a name, the image the element shows in it and that image's pixel
// size, measured when the image is chosen so the element can take the size when it switches.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CActiveElement;

class CActiveElementState : public CHierarchyObject
{
    TV_RTTI_CLASS(CActiveElementState, CHierarchyObject)

public:
    void OnPropertyChange(const CClassField* field) override;
    // The nearest active element above the state (directly or under its "States" child).
    std::shared_ptr<CActiveElement> FindOwnerElement() const;

    const std::string& GetStateName() const { return m_StateName; }
    const std::string& GetStateImage() const { return m_StateImage; }
    float GetMeasuredWidth() const { return m_Width; }
    float GetMeasuredHeight() const { return m_Height; }
    bool IsSizeOk() const { return m_SizeOk; }

private:
    std::string m_StateName;
    std::string m_StateImage;
    float m_Width = 10.0f;
    float m_Height = 10.0f;
    bool m_SizeOk = true;
};
} // namespace Tovra

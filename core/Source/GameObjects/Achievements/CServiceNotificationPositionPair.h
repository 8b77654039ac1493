#pragma once
// One entry of the achievements node's "Notification Positions": the corner or edge of the screen where the
// achievements service of one credentials kind shows its own notification of a completion.

#include <array>
#include <cstdint>
#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class ICredentialsService;

namespace ENotificationPosition
{
enum Type : int32_t
{
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    TopMiddle = 4,
    BottomMiddle = 5,
};
struct SEntry
{
    Type m_Value;
    const char* m_Name;
};
// In the editor's order, which also decides the first position a service without middle positions gets.
inline constexpr std::array<SEntry, 6> kTable = {{{TopLeft, "Top Left"},
                                                  {TopRight, "Top Right"},
                                                  {TopMiddle, "Top Middle"},
                                                  {BottomLeft, "Bottom Left"},
                                                  {BottomRight, "Bottom Right"},
                                                  {BottomMiddle, "Bottom Middle"}}};
} // namespace ENotificationPosition

class CServiceNotificationPositionPair : public CHierarchyObject
{
    TV_RTTI_CLASS(CServiceNotificationPositionPair, CHierarchyObject)

public:
    int32_t GetServiceKind() const { return m_ServiceKind; }
    int32_t GetPosition() const { return m_Position; }
    // The feature pack's sign-in service of "Service"; empty without a feature pack or such a service.
    std::shared_ptr<ICredentialsService> GetCredentialsService() const;

    // Steam shows no notification in the middle of an edge: choosing Steam moves such a position to the
    // first one it offers.
    void OnPropertyChange(const CClassField* field) override;

private:
    int32_t m_ServiceKind = 0;
    int32_t m_Position = 0;
};
} // namespace Tovra

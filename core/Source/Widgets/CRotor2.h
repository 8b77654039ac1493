#pragma once
// The carousel: the rotor's ring of elements (see CRotor), with the elements read from a JSON descriptor
// instead of child objects, badges ("tags", CRotor2Tag children listed in "Tags") drawn on them, and an
// element button that opens the front element's link. The descriptor comes from the "Remote Descriptor"
// file (checksum verified), else from the text last delivered by a descriptor service, else from the
// "Default Descriptor" file shipped with the game; a second file ("Images Descriptor") maps element
// identifiers to image files of the game, and an element whose image is missing is left out.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/Widgets/RotorRing.h"

namespace Tovra
{
class CDynamicLabel;
class CRotor2Tag;
class IGfxImage2D;
class JsonValue;

// Where a carousel's newer descriptors come from, and where the links players open are reported. The
// desktop game has none; a platform that offers cross-promotion installs one.
class IRotor2DescriptorService
{
public:
    using Completion = std::function<void(bool ok, const std::string& text)>;
    virtual ~IRotor2DescriptorService() = default;
    // The stored copy of the descriptor; false when there is none.
    virtual bool GetCachedDescriptor(const std::string& defaultDescriptor, std::string& text, bool fallback) = 0;
    virtual void RequestDescriptor(const std::string& address, const std::string& defaultDescriptor,
                                   Completion done) = 0;
    // A value of the game's description ("XPROMO_NAME", "STORE", "SALES_MODEL"); empty when absent.
    virtual std::string GetGameValue(const std::string& name) = 0;
    virtual void ReportLink(const std::string& link) = 0;
};

class CRotor2 : public CWidget
{
    TV_RTTI_CLASS(CRotor2, CWidget)

public:
    enum EMotion : uint8_t
    {
        MOTION_SWITCH = SRingMotion::SNAP,
        MOTION_INTRO = SRingMotion::OPENING,
        MOTION_FLING = SRingMotion::FLING,
    };

    // Descriptors beyond these are refused: they come from outside the game.
    static constexpr uint32_t kMaxDescriptorBytes = 1u << 20;
    static constexpr int32_t kMaxDescriptorNesting = 16;

    struct SSourceElement
    {
        std::string id;
        std::string link;
        std::string title;
        std::string subtitle;
        std::string priceDrop;
        std::vector<std::string> tags;
    };

    struct STagDrawable
    {
        std::shared_ptr<CRotor2Tag> tag;
        std::shared_ptr<IGfxObject2D> drawable;
        bool text = false;
    };

    struct SSlot
    {
        std::shared_ptr<IGfxImage2D> glow;
        std::shared_ptr<IGfxImage2D> image;
        std::shared_ptr<IGfxImage2D> shadow;
        std::shared_ptr<IGfxImage2D> over;
        float offset = 0.0f;
        int32_t depth = 0;
        std::array<vec2, 4> corners{};
        bool overShown = false;
        bool priceDrop = false;
        std::string link;
        std::string title;
        std::string subtitle;
        std::vector<STagDrawable> tags;
    };

    CRotor2();
    ~CRotor2() override;

    static void SetDescriptorService(const std::shared_ptr<IRotor2DescriptorService>& service);
    static std::shared_ptr<IRotor2DescriptorService> GetDescriptorService();
    // The text mixed into descriptor checksums: the "Rotor Checksum Key" setting, else the built-in one.
    static std::string GetChecksumKey();
    // Upper-case SHA-1 of the compact content followed by the key.
    static std::string ComputeChecksum(const JsonValue& content, const std::string& key);

    // ---- Descriptors
    void SetDescriptorFiles(const std::string& images, const std::string& defaultDescriptor,
                            const std::string& remote)
    {
        m_ImagesDescriptor = images;
        m_DefaultDescriptor = defaultDescriptor;
        m_RemoteDescriptor = remote;
    }
    // Elements as a descriptor gives them, for tools that build a ring without files.
    void SetSourceElements(std::vector<SSourceElement> elements, int32_t visibleLimit)
    {
        m_Sources = std::move(elements);
        m_VisibleLimit = visibleLimit;
    }
    void PrepareImages();
    void LoadDescriptors();
    bool LoadDescriptorFile(const std::string& path, bool verify);
    void RefreshRemoteDescriptor();
    bool ValidateJson(const std::string& text);
    bool ParseSourceElements(const std::string& bytes, bool verify);
    void OnRemoteDescriptor(bool ok, const std::string& text);
    std::string GetMappedImage(const std::string& id) const;

    // ---- The ring
    void BuildKeyPositions();
    void RebuildSlots();
    void LayoutAll();
    void SetRingPosition(float position);
    float GetRingPosition() const { return m_Position; }
    float GetCircularOffset(uint32_t index) const;
    int32_t HitTestElement(const vec2& point) const;

    // ---- Motion and input
    void SnapTo(int32_t index);
    void FlingBy(int32_t count);
    void StartStartingAnimation(float moveTime, float delayTime);
    void LayoutStartingAnimation(float progress);
    void OnClickNext();
    void OnClickPrev();
    void OnClickElementButton();
    void UpdateElementWidgets();
    void UpdateOverImage();

    const std::vector<SSourceElement>& GetSourceElements() const { return m_Sources; }
    const std::vector<SSlot>& GetSlots() const { return m_Slots; }
    const std::map<std::string, std::string>& GetImageMap() const { return m_ImageFiles; }
    int32_t GetVisibleLimit() const { return m_VisibleLimit; }
    uint32_t GetRenderStep() const;
    const std::string& GetRemoteData() const { return m_RemoteData; }
    bool IsRefreshPending() const { return m_RefreshPending; }
    bool IsLoaded() const { return m_Loaded; }
    bool IsAnimating() const { return m_Motion.active; }
    uint8_t GetMotionKind() const { return m_Motion.kind; }
    float GetMotionTarget() const { return m_Motion.to; }

    // ---- Overrides
    void Update(float frameTime) override;
    void OnLoad() override;
    void EnterLocation() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    // The element images the images descriptor names (in key order), then the descriptor itself.
    void GatherResourceFiles(std::vector<std::string>& files) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::vector<std::shared_ptr<CRotor2Tag>> CollectTags() const;
    void ReleaseSlots();
    void PlaceSlot(SSlot& slot);
    void LayoutElement(const SRingKey& a, const SRingKey& b, float weight, float side, SSlot& slot);
    void SettleAfterDrag();
    bool ParseDescriptor(const std::string& bytes, bool verify, const char* function, JsonValue& root);
    SRingGeometry Geometry() const;

    float m_RotorRadius = 100.0f;
    float m_ElementDeviation = 10.0f;
    float m_OffsetFromCenter = 0.0f;
    float m_FarSizePercent = 30.0f;
    float m_FarOverPercent = 50.0f;
    float m_FarShadowPercent = 30.0f;
    float m_SwitchTime = 0.3f;
    float m_ButtonFadeTime = 0.1f;
    float m_AutoScrollDelay = 5.0f;
    uint32_t m_InactiveRows = 2;
    vec2 m_ImageSize{100.0f, 200.0f};
    vec2 m_OverImageSize{110.0f, 200.0f};
    vec2 m_ActiveSize{100.0f, 200.0f};
    vec2 m_GlowSize{0.0f, 0.0f};
    vec2 m_ShadowSize{0.0f, 0.0f};
    std::string m_GlowImage;
    std::string m_ShadowImage;
    std::string m_DefaultDescriptor;
    std::string m_RemoteDescriptor;
    std::string m_RemoteData;
    std::string m_TitleCharset;
    std::string m_ImagesDescriptor;
    bool m_AutoScroll = true;
    bool m_ElementButtonEnabled = true;
    reference_ptr<CDynamicLabel> m_TitleLabel;
    reference_ptr<CDynamicLabel> m_SubtitleLabel;
    reference_ptr<CDynamicLabel> m_ElementWidgetLabel;
    reference_ptr<CWidget> m_ElementWidget;
    reference_ptr<CWidget> m_NextWidget;
    reference_ptr<CWidget> m_PrevWidget;

    bool m_Loaded = false;
    bool m_Dragging = false;
    bool m_PointerOver = false;
    SRingMotion m_Motion;
    float m_IdleTime = 0.0f;
    float m_DragSpeed = 0.0f;
    uint32_t m_DragTick = 0;
    float m_DragX = 0.0f;
    float m_Position = 0.0f;
    vec2 m_Pointer{0.0f, 0.0f};
    uint32_t m_TagCapacity = 0;
    int32_t m_VisibleLimit = 0;
    std::vector<SSourceElement> m_Sources;
    std::vector<SSlot> m_Slots;
    std::vector<SRingKey> m_Keys;
    SRingKey m_IntroKey;
    bool m_RefreshPending = false;
    std::string m_ButtonText;
    std::string m_OverImage;
    color m_OverColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::map<std::string, std::string> m_ImageFiles;
};
} // namespace Tovra

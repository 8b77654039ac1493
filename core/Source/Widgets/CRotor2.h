#pragma once
// The carousel: the rotor's ring of elements (see CRotor), with the elements read from a JSON descriptor
// instead of child objects, badges ("tags", CRotor2Tag children listed in "Tags") drawn on them, and an
// element button that opens the front element's link. The descriptor comes from the "Remote Descriptor"
// file (checksum verified), else from the text last delivered by a descriptor service, else from the
// "Default Descriptor" file shipped with the game; a second file ("Images Descriptor") maps element
// identifiers to image files of the game, and an element whose image is missing is left out.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CRingWidget.h"

namespace Tovra
{
class CRotor2Tag;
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

class CRotor2 : public CRingWidget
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
        // The drawable as the image it is, for an image tag: laying out never casts.
        std::shared_ptr<IGfxImage2D> image;
        bool text = false;
        // A text tag's width and height, measured once when the slot is built: its text and font stay until
        // the next rebuild, and measuring asks the renderer for the font under its lock.
        vec2 textSize{0.0f, 0.0f};
    };

    struct SSlot : SRingSlot
    {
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
    void RebuildSlots() override;
    uint32_t GetRenderStep() const override;

    const std::vector<SSourceElement>& GetSourceElements() const { return m_Sources; }
    const std::vector<SSlot>& GetSlots() const { return m_Slots; }
    const std::map<std::string, std::string>& GetImageMap() const { return m_ImageFiles; }
    int32_t GetVisibleLimit() const { return m_VisibleLimit; }
    const std::string& GetRemoteData() const { return m_RemoteData; }
    bool IsRefreshPending() const { return m_RefreshPending; }
    uint8_t GetMotionKind() const { return m_Motion.kind; }
    float GetMotionTarget() const { return m_Motion.to; }

    // ---- Overrides
    void EnterLocation() override;
    void OnPropertyChange(const CClassField* field) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    // The element images the images descriptor names (in key order), then the descriptor itself.
    void GatherResourceFiles(std::vector<std::string>& files) override;

protected:
    uint32_t GetRingSlotCount() const override { return static_cast<uint32_t>(m_Slots.size()); }
    SRingSlot& GetRingSlot(uint32_t index) override { return m_Slots[index]; }
    void LoadElements() override;
    color GetOverTint(uint32_t index) const override;
    void PlaceSlotExtras(uint32_t index, const SRingKey& key, const matrix4& picture, const color& tint) override;
    int64_t AssignExtraRenderOrders(uint32_t index, int64_t order, int64_t& highest) override;
    void DescribeFront(uint32_t index, SFrontTexts& texts) const override;
    bool IsElementButtonEnabled() const override { return m_ElementButtonEnabled; }
    void ActivateFront(uint32_t index) override;
    bool IsLayoutField(const CClassField* field) const override;

private:
    std::vector<std::shared_ptr<CRotor2Tag>> CollectTags() const;
    void ReleaseSlots();
    bool ParseDescriptor(const std::string& bytes, bool verify, const char* function, JsonValue& root);

    std::string m_DefaultDescriptor;
    std::string m_RemoteDescriptor;
    std::string m_RemoteData;
    std::string m_TitleCharset;
    std::string m_ImagesDescriptor;
    bool m_ElementButtonEnabled = true;
    uint32_t m_TagCapacity = 0;
    int32_t m_VisibleLimit = 0;
    std::vector<SSourceElement> m_Sources;
    std::vector<SSlot> m_Slots;
    bool m_RefreshPending = false;
    std::string m_ButtonText;
    std::string m_OverImage;
    color m_OverColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::map<std::string, std::string> m_ImageFiles;
};
} // namespace Tovra

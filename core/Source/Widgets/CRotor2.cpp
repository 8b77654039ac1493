/*
 * Fills the carousel's ring from source elements read out of descriptors, and lays tags such as a
 * price drop over each picture. A rebuild copies what a slot needs from its source, makes the four
 * ring images and then one drawable for each tag that applies; the base ring places the images and
 * calls back here to place the tags on them and give them render orders. A click on the front
 * element opens its link if it is a web address and reports it to a descriptor service that all
 * carousels share. Sources must be loaded before the ring is built, both at load and when a
 * pending refresh is carried out on entering the location.
 */
#include "core/Source/Widgets/CRotor2.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CRotor2Element.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRotor2, 0)

namespace
{
// Only web addresses leave the game: a descriptor is outside input, and a file or program address handed
// to the desktop would open whatever it names.
bool CarouselIsWebLink(const std::string& link)
{
    // Collects everything before the first colon. Without a colon this becomes the whole link,
    // which then fails the length test below.
    std::string scheme;
    for (const char c : link)
    {
        if (c == ':')
            break;
        // Lower case makes "HTTPS" match too. The cast to unsigned char is needed because tolower
        // is undefined for negative values, which bytes above 127 would be where char is signed.
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return (scheme == "http" || scheme == "https") && link.size() > scheme.size() + 3 &&
           link.compare(scheme.size(), 3, "://") == 0;
}

std::shared_ptr<IRotor2DescriptorService>& CarouselService()
{
    // One service for the whole program, empty until it is set. Being local to the function, it is
    // constructed on first use, so it doesn't depend on the order in which other statics are set
    // up.
    static std::shared_ptr<IRotor2DescriptorService> service;
    return service;
}

// Turns a size in pixels into a factor, 200 into 0.005. Zero and negative sizes give 1, which
// avoids a division by zero in the tag transforms.
float CarouselInverse(float size)
{
    return size > 0.0f ? 1.0f / size : 1.0f;
}
} // namespace

CRotor2::CRotor2() = default;

void CRotor2::SetDescriptorService(const std::shared_ptr<IRotor2DescriptorService>& service)
{
    // Replaces the former service for every carousel at once; an empty pointer removes it, and
    // clicks are then no longer reported.
    CarouselService() = service;
}

std::shared_ptr<IRotor2DescriptorService> CRotor2::GetDescriptorService()
{
    return CarouselService();
}

CRotor2::~CRotor2() = default;

// ---- The ring --------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<CRotor2Tag>> CRotor2::CollectTags() const
{
    std::vector<std::shared_ptr<CRotor2Tag>> tags;
    if (const std::shared_ptr<CClassField> field = GetTypeInfo()->FindField("Tags"))
    {
        // Held while walked: the list lives in the collection.
        const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
        {
            // Keeps the order of the list and passes over objects that are not tags.
            if (std::shared_ptr<CRotor2Tag> tag = DynamicCast<CRotor2Tag>(object))
                tags.push_back(std::move(tag));
        }
    }
    return tags;
}

void CRotor2::ReleaseSlots()
{
    for (SSlot& slot : m_Slots)
    {
        RemoveSlotImages(slot);
        // The tags' drawables were added to the widget one by one and are not among the four ring
        // images, so they need their own removal before the slots are forgotten.
        for (const STagDrawable& tag : slot.tags)
        {
            if (tag.drawable)
                RemoveGfx(tag.drawable);
        }
    }
    m_Slots.clear();
}

void CRotor2::RebuildSlots()
{
    const bool shown = IsVisible();
    ReleaseSlots();
    // Descriptors refer to tags by name. If two tags have the same name, the later one in the list
    // replaces the earlier.
    std::map<std::string, std::shared_ptr<CRotor2Tag>> byName;
    for (const std::shared_ptr<CRotor2Tag>& tag : CollectTags())
        byName[tag->GetTagName()] = tag;
    // The limit caps the elements, not the slots: 7 sources with a limit of 5 give a count of 5,
    // and the ring may still repeat those 5. A negative limit counts as 0. The 64-bit comparison
    // keeps the size and the signed limit in one type.
    const uint32_t count =
        static_cast<uint32_t>(std::min<int64_t>(static_cast<int64_t>(m_Sources.size()), std::max(m_VisibleLimit, 0)));
    const uint32_t slots = Ring::SlotCount(count, m_InactiveRows);
    // Zero elements must end here, because the loop takes the slot index modulo the count.
    if (slots == 0)
        return;
    const color& tint = GetColorAbsolute();
    m_Slots.reserve(slots);
    for (uint32_t j = 0; j < slots; ++j)
    {
        const SSourceElement& source = m_Sources[j % count];
        SSlot slot;
        // Texts and link are copied, so the slot doesn't refer back to m_Sources, which may be
        // loaded anew while the slots exist.
        slot.link = source.link;
        slot.title = source.title;
        slot.subtitle = source.subtitle;
        // The slot only remembers whether there is a price drop; the figure itself goes into the
        // tag text below.
        slot.priceDrop = !source.priceDrop.empty();
        if (!AddSlotImages(slot, GetMappedImage(source.id), m_OverImage, GFX_BLEND_ADDITIVE, m_OverColor, shown))
        {
            // The incomplete slot is kept so that its finished images can be removed later; no
            // further slots are made.
            m_Slots.push_back(std::move(slot));
            break;
        }
        for (const std::string& name : source.tags)
        {
            const auto found = byName.find(name);
            // A name the carousel has no tag for is skipped, so a descriptor may mention tags that
            // this widget doesn't define.
            if (found == byName.end())
                continue;
            const std::shared_ptr<CRotor2Tag>& tag = found->second;
            STagDrawable part;
            part.tag = tag;
            // Text is asked for first, so a tag that would show both appears as text. One that
            // shows neither gets no drawable and takes no render order.
            if (tag->ShowsText(slot.priceDrop))
            {
                const auto text = std::dynamic_pointer_cast<IGfxText2D>(AddText2D());
                // Failing to make a tag costs only that tag; the slot and the rest of the ring go
                // on.
                if (!text)
                    continue;
                text->SetFont(tag->GetFont(true));
                // A price drop of "15" is shown as "15%".
                text->SetText(source.priceDrop + "%");
                text->SetPixelSnap(false);
                text->SetVisible(shown);
                text->SetColor(MultiplyColors(tag->GetColor(true), tint));
                // Measured after font and text are set, as both decide the size. PlaceSlotExtras
                // uses this stored size at each layout instead of measuring again.
                part.textSize = vec2{text->GetWidth(), text->GetHeight()};
                part.drawable = std::dynamic_pointer_cast<IGfxObject2D>(text);
                part.text = true;
            }
            else if (tag->ShowsImage(slot.priceDrop))
            {
                std::shared_ptr<IGfxImage2D> image =
                    AddRingImage(tag->GetImage(slot.priceDrop), GFX_BLEND_ALPHA, shown);
                if (!image)
                    continue;
                image->SetColor(tint);
                part.drawable = std::dynamic_pointer_cast<IGfxObject2D>(image);
                part.image = std::move(image);
            }
            else
                continue;
            slot.tags.push_back(std::move(part));
        }
        // Remembers the largest number of tags on one slot. GetRenderStep needs it because a
        // source can name the same tag twice and so carry more drawables than there are tags.
        m_TagCapacity = std::max(m_TagCapacity, static_cast<uint32_t>(slot.tags.size()));
        m_Slots.push_back(std::move(slot));
    }
}

color CRotor2::GetOverTint(uint32_t /*index*/) const
{
    // The over image and its colour belong to the whole carousel, unlike in CRotor, so the index
    // plays no part.
    return m_OverColor;
}

void CRotor2::PlaceSlotExtras(uint32_t index, const SRingKey& key, const matrix4& picture, const color& base)
{
    const SSlot& slot = m_Slots[index];
    // Tags sit on the picture in its unscaled pixels, and turn, shrink and fade with it.
    const float inverseWidth = CarouselInverse(m_ImageSize.x);
    const float inverseHeight = CarouselInverse(m_ImageSize.y);
    for (const STagDrawable& part : slot.tags)
    {
        // Position, size and rotation are asked for at each layout, and each may differ between
        // elements with and without a price drop.
        const vec2 p = part.tag->GetPosition(slot.priceDrop);
        if (!part.text)
        {
            const vec2 z = part.tag->GetSize(slot.priceDrop);
            // Sizes and places become fractions of the picture. On a picture 100 wide, a tag 20
            // wide gets the scale 0.2 and a position of 25 becomes 2 * 25 / 100 = 0.5. The
            // picture's own transform is applied last, which carries the tag along as the ring
            // turns.
            matrix4 m = MatrixScale(z.x * inverseWidth, z.y * inverseHeight, 1.0f);
            MatrixMultiply(m, m, MatrixTranslation(2.0f * p.x * inverseWidth, 2.0f * p.y * inverseHeight, 0.0f));
            MatrixMultiply(m, m, picture);
            if (part.image)
            {
                part.image->SetColor(base);
                // A unit size leaves all scaling to the matrix.
                part.image->SetSize(1.0f, 1.0f);
                part.image->SetTransform(m);
            }
            continue;
        }
        const float w = part.textSize.x;
        const float h = part.textSize.y;
        // The over factor scales the text with its element; a key without one leaves it at full size.
        const float o = key.over > 0.0f ? key.over : 1.0f;
        matrix4 m = MatrixScale(1.0f / o, 1.0f / o, 1.0f);
        MatrixMultiply(m, m, MatrixTranslation(-w / 2.0f, -h / 2.0f, 0.0f));
        // Turned before it is moved to its position, so a rotated text stays where the tag puts it
        // instead of swinging around the picture's centre.
        MatrixMultiply(m, m, MatrixRotationZ(part.tag->GetRotation(slot.priceDrop)));
        MatrixMultiply(m, m, MatrixTranslation(p.x, p.y, 0.0f));
        MatrixMultiply(m, m, MatrixScale(o * inverseWidth, o * inverseHeight, 1.0f));
        MatrixMultiply(m, m, picture);
        if (part.drawable)
        {
            // The tag's own colour is multiplied in again each time, since the base tint changes
            // as the element moves; image tags take the base tint alone.
            part.drawable->SetColor(MultiplyColors(part.tag->GetColor(slot.priceDrop), base));
            part.drawable->SetTransform(m);
        }
    }
}

uint32_t CRotor2::GetRenderStep() const
{
    // Four orders for the ring images plus room for the fullest slot. With 2 tags defined and a
    // slot carrying 3 drawables this gives 3 + 4 = 7; counting the tags alone would give 6, and
    // that slot would run into its neighbour's orders.
    return std::max(static_cast<uint32_t>(CollectTags().size()), m_TagCapacity) + 4;
}

// ---- Input -----------------------------------------------------------------------------------------------

void CRotor2::ActivateFront(uint32_t index)
{
    // The index must be that of an existing slot. The link is copied so that it stays valid even
    // if the slots are rebuilt during the calls below.
    const std::string link = m_Slots[index].link;
    if (!link.empty())
    {
        if (CarouselIsWebLink(link))
            OpenUrl(link);
        else
            TV_LOG_WARNING(1, "CRotor2: Not a web address, not opened: %s %s", link.c_str(), GetPath().c_str());
    }
    // Reported also without a link: the service counts the clicks.
    if (const std::shared_ptr<IRotor2DescriptorService> service = GetDescriptorService())
        service->ReportLink(link);
}

void CRotor2::DescribeFront(uint32_t index, SFrontTexts& texts) const
{
    // Set before the range check, so the button keeps its text on an empty ring too, though it is
    // not actionable then.
    texts.buttonText = m_ButtonText;
    if (index >= m_Slots.size())
        return;
    const SSlot& front = m_Slots[index];
    texts.title = front.title;
    texts.subtitle = front.subtitle;
    // Any link that isn't empty counts here; whether it may be opened is decided in ActivateFront.
    texts.actionable = !front.link.empty();
}

// ---- Life cycle and drawing ------------------------------------------------------------------------------

void CRotor2::LoadElements()
{
    PrepareImages();
    LoadDescriptors();
}

void CRotor2::EnterLocation()
{
    CWidget::EnterLocation();
    // A pending refresh waits until the location is entered; without one the ring stays as it was.
    if (!m_RefreshPending)
        return;
    // The descriptors come first because BuildRing works from the elements as they are at that
    // moment. The flag is cleared only after both are done.
    LoadDescriptors();
    BuildRing();
    m_RefreshPending = false;
}

bool CRotor2::IsLayoutField(const CClassField* field) const
{
    // The over image is a setting of the carousel itself, and its texture is chosen when the slots
    // are made, so changing it needs a rebuild.
    return CRingWidget::IsLayoutField(field) || FieldIs(field, {"Over Image"});
}

void CRotor2::OnPropertyChange(const CClassField* field)
{
    CRingWidget::OnPropertyChange(field);
    // The editor action moves the ring on by one slot. SetRingPosition wraps, so in a ring of 10
    // slots position 9 leads back to 0.
    if (FieldIs(field, {"Switch element"}))
        SetRingPosition(GetRingPosition() + 1.0f);
}

int64_t CRotor2::AssignExtraRenderOrders(uint32_t index, int64_t order, int64_t& highest)
{
    // Counts up for each part and returns the next free order: starting from 4, two tags take 4
    // and 5 and the result is 6. A slot must not use more orders than GetRenderStep allows for.
    for (const STagDrawable& part : m_Slots[index].tags)
        AssignRenderOrder(part.drawable.get(), order++, highest);
    return order;
}

void CRotor2::GatherResourceFiles(std::vector<std::string>& files)
{
    // Called here as well as from LoadElements, so the files can be gathered without the ring
    // having been loaded.
    PrepareImages();
    for (const auto& [key, file] : m_ImageFiles)
    {
        // Entries without a file name are left out of the list.
        if (!file.empty())
            files.push_back(file);
    }
    if (!m_ImagesDescriptor.empty())
        files.push_back(m_ImagesDescriptor);
}

void CRotor2::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CWidget::GatherFontTexts(collector);
    // Titles and subtitles come from descriptors and aren't known in advance, so a configured set
    // of characters stands in for them. The button's text is fixed and is passed as it is. Labels
    // that are not set or no longer exist are skipped.
    if (const std::shared_ptr<CDynamicLabel> title = m_TitleLabel.lock())
        collector.emplace_back(title->GetFontName(), m_TitleCharset);
    if (const std::shared_ptr<CDynamicLabel> subtitle = m_SubtitleLabel.lock())
        collector.emplace_back(subtitle->GetFontName(), m_TitleCharset);
    if (const std::shared_ptr<CDynamicLabel> buttonLabel = m_ElementWidgetLabel.lock())
        collector.emplace_back(buttonLabel->GetFontName(), m_ButtonText);
    for (const std::shared_ptr<CRotor2Tag>& tag : CollectTags())
    {
        const std::string font = tag->GetFont(true);
        // Tag texts are a price drop followed by "%", so digits and the percent sign are gathered.
        // A descriptor that puts other characters into the price drop would need them added here.
        if (!font.empty())
            collector.emplace_back(font, "0123456789%");
    }
}

// ---- Reflection ------------------------------------------------------------------------------------------

bool CRotor2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Mostly the same shared settings as in CRotor, registered here as fields of this class,
    // together with the descriptors, button text, over image and tags that only the carousel has.
    type->AddField(CreateField("", "Rotor Radius", &CRotor2::m_RotorRadius));
    type->AddField(CreateField("", "Element Deviation", &CRotor2::m_ElementDeviation));
    type->AddField(CreateField("", "Offset From Center", &CRotor2::m_OffsetFromCenter));
    type->AddField(CreateField("", "Far Element Size Percentage", &CRotor2::m_FarSizePercent));
    type->AddField(CreateField("", "Far Element Over Percentage", &CRotor2::m_FarOverPercent));
    type->AddField(CreateField("", "Far Element Shadow Percentage", &CRotor2::m_FarShadowPercent));
    type->AddField(CreateField("", "Element Switch Time", &CRotor2::m_SwitchTime));
    type->AddField(CreateField("", "Element Button Fade Time", &CRotor2::m_ButtonFadeTime));
    type->AddField(CreateField("", "Auto Scroll Delay", &CRotor2::m_AutoScrollDelay));
    type->AddField(CreateField("", "Inactive Elements Rows", &CRotor2::m_InactiveRows));
    type->AddField(CreateField("", "Auto Scroll Enabled", &CRotor2::m_AutoScroll));
    type->AddField(CreateField("", "Element Button Enabled", &CRotor2::m_ElementButtonEnabled));
    type->AddField(CreateField("", "Element Image Size", &CRotor2::m_ImageSize));
    type->AddField(CreateField("", "Over Image Size", &CRotor2::m_OverImageSize));
    type->AddField(CreateField("", "Element Active Size", &CRotor2::m_ActiveSize));
    type->AddField(CreateField("", "Element Glow Size", &CRotor2::m_GlowSize));
    type->AddField(CreateField("", "Element Shadow Size", &CRotor2::m_ShadowSize));
    type->AddField(CreateField("", "Glow Image", &CRotor2::m_GlowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Shadow Image", &CRotor2::m_ShadowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Default Descriptor", &CRotor2::m_DefaultDescriptor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("JSON (*.json)");
    type->AddField(CreateField("", "Remote Descriptor", &CRotor2::m_RemoteDescriptor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("JSON (*.json)");
    type->AddField(CreateField("", "Images Descriptor", &CRotor2::m_ImagesDescriptor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("JSON (*.json)");
    type->AddField(CreateField("", "Dynamic Title Charset", &CRotor2::m_TitleCharset));
    type->AddField(CreateField("", "Title Label", &CRotor2::m_TitleLabel));
    type->AddField(CreateField("", "Subtitle Label", &CRotor2::m_SubtitleLabel));
    type->AddField(CreateField("", "Element Widget", &CRotor2::m_ElementWidget));
    type->AddField(CreateField("", "Element Widget Label", &CRotor2::m_ElementWidgetLabel));
    type->AddField(CreateField("", "Next Element Widget", &CRotor2::m_NextWidget));
    type->AddField(CreateField("", "Prev Element Widget", &CRotor2::m_PrevWidget));
    type->AddField(CreateField("", "Button Text", &CRotor2::m_ButtonText));
    type->AddField(CreateField("", "Over Image", &CRotor2::m_OverImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Color", &CRotor2::m_OverColor));
    // CollectTags looks the list up by this name; if they differ, no tags are drawn.
    type->AddField(SetFieldFlags(CreateField("", "Tags"), kFieldCustom));
    type->AddFunction(CreateFunction("OnClickNext", &CRotor2::OnClickNext));
    type->AddFunction(CreateFunction("OnClickPrev", &CRotor2::OnClickPrev));
    type->AddFunction(CreateFunction("OnClickElementButton", &CRotor2::OnClickElementButton));
    // This name has no member behind it; OnPropertyChange compares against it to carry out the
    // action.
    type->AddField(SetFieldFlags(CreateField("", "Switch element"), kFieldEditorAction));
    type->AddField(SetFieldFlags(CreateField("", "Switch between key positions"), kFieldEditorAction));
    type->AddField(SetFieldFlags(CreateField("", "Show/hide over image"), kFieldEditorAction));
    return true;
}
} // namespace Tovra

/*
 * Takes pictures as raw pixels, turns them into textures during the render refresh and shows the
 * one that matches the hover state. SetImages queues each accepted entry, ValidateTextures uploads
 * it and puts its final record in the slot, and UpdateImage brings the drawable in line with the
 * slot. Touch and mouse handlers share UpdateHover and a pressed flag, from which the clicks
 * follow. The static counter is the sum of all buttons' pending lists, so each change to a list
 * must change it by the same amount.
 */
#include "core/Source/FeaturePack/Objects/Widgets/CFPZPHNewsletterButton.h"

#include <algorithm>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxImage.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPZPHNewsletterButton, 0)

namespace
{
constexpr int32_t kSimpleTouchGesture = 9;

// The byte count of an entry's pixels, 0 when its size is none or too large for one texture.
size_t NewsletterPixelBytes(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Both positive and below 2^31, so the pixel count fits 64 bits; the byte count is checked before it is
    // made.
    const int64_t pixels = static_cast<int64_t>(width) * height;
    // The limit is 2147483647 / 4 = 536870911 pixels: 16384 x 16384 passes with 1073741824 bytes,
    // while 32768 x 16384, one pixel over, gives 0.
    return pixels > std::numeric_limits<int32_t>::max() / 4 ? 0 : static_cast<size_t>(pixels * 4);
}

// Matches by address, not by name: the image may be the entry itself or the record it fills. An
// expired entry matches any image, so DestroyImage sweeps such leftovers out as well.
bool EntryRefersTo(const std::weak_ptr<SNewsletterImageEntry>& pending, const SNewsletterImage& image)
{
    const std::shared_ptr<SNewsletterImageEntry> entry = pending.lock();
    return !entry || entry.get() == &image || entry->m_Result.get() == &image;
}
} // namespace

CFPZPHNewsletterButton::~CFPZPHNewsletterButton()
{
    // Entries still queued leave the shared count with the button; otherwise the other buttons
    // would go on checking their lists for pictures nobody waits for.
    s_PendingEntries -= m_Pending.size();
}

bool CFPZPHNewsletterButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// The two entries are judged separately: a good one is taken even if the other is refused and the
// result is false. A null entry is no error and leaves its slot as it was.
bool CFPZPHNewsletterButton::SetImages(const std::shared_ptr<SNewsletterImageEntry>& normal,
                                       const std::shared_ptr<SNewsletterImageEntry>& highlighted)
{
    bool accepted = true;
    for (const std::shared_ptr<SNewsletterImageEntry>& entry : {normal, highlighted})
    {
        if (!entry)
            continue;
        const size_t bytes = NewsletterPixelBytes(entry->m_PixelWidth, entry->m_PixelHeight);
        // More pixel bytes than needed are accepted; fewer would let the upload read past the end
        // of the buffer.
        if (bytes == 0 || entry->m_Pixels.size() < bytes)
        {
            TV_LOG_ERROR(
                0, "ZPH Newsletter Button: Image \"%s\" of %dx%d has no pixels to match (%zu bytes).",
                entry->m_Name.c_str(), entry->m_PixelWidth, entry->m_PixelHeight, entry->m_Pixels.size());
            accepted = false;
            continue;
        }
        entry->m_AttemptsLeft = kUploadAttempts;
        (entry == normal ? m_Normal : m_Highlighted) = entry;
        // The queue holds the entry weakly while the slot above owns it, until ValidateTextures
        // replaces it there with its result.
        m_Pending.push_back(entry);
        ++s_PendingEntries;
        // A picture to upload is work for the next pre-render, which may have been passing the button by.
        ClearFrameIdle();
    }
    return accepted;
}

void CFPZPHNewsletterButton::Setup()
{
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return;
    const rect area = scene->GetVisibleRect();
    const float width = SceneRect::Width(area);
    const float height = SceneRect::Height(area);
    m_ScenePixelWidth = static_cast<int32_t>(width);
    m_ScenePixelHeight = static_cast<int32_t>(height);
    // A scene under one whole unit has no ratio to speak of.
    if (m_ScenePixelWidth > 0 && m_ScenePixelHeight > 0)
    {
        // The ratio makes up for the fraction cut off above: a visible height of 768.5 becomes 768
        // and gives 768.5 / 768 = 1.00065. A whole height gives exactly 1.
        const float ratio = height / static_cast<float>(m_ScenePixelHeight);
        m_Scale = vec2{ratio, ratio};
    }
    SetNoInput(false);
    UpdateImage();
}

void CFPZPHNewsletterButton::UpdateImage()
{
    const std::shared_ptr<SNewsletterImage>& picked = m_Hover ? m_Highlighted : m_Normal;
    // An empty slot keeps the picture already shown, so a button without a highlighted image still
    // draws its normal one under the pointer.
    if (!picked)
        return;
    if (!m_Drawable)
    {
        m_Drawable = AddImage2D();
        if (!m_Drawable)
            return;
        m_Drawable->SetBlendMode(GFX_BLEND_ALPHA);
        m_Drawable->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        m_Drawable->SetVisible(true);
    }
    IGfxImage2D* image = m_Drawable->AsImage2D();
    // The texture name tells whether anything changed, which makes repeated calls cheap; it also
    // means that two pictures of the same name count as one and are not exchanged.
    if (image == nullptr || image->GetTextureName() == picked->m_Name)
        return;
    image->SetTexture(picked->m_Name);
    image->SetSize(picked->m_Width, picked->m_Height);
    // Only a new size touches the widget's geometry, so swapping two pictures of equal size leaves
    // its position alone. A picture of 200 x 80 puts the pivot at (100, 40).
    if (GetWidth() != picked->m_Width || GetHeight() != picked->m_Height)
    {
        SetWidth(picked->m_Width);
        SetHeight(picked->m_Height);
        SetPivot(vec2{picked->m_Width * 0.5f, picked->m_Height * 0.5f});
        SetPosition(vec2{0.0f, 0.0f});
    }
}

void CFPZPHNewsletterButton::UpdateHover(const vec2& local)
{
    // The far edges are outside: at a width of 200, x = 0 hits and x = 200 does not. A button
    // without a size can't be hovered at all.
    const bool hover = local.x >= 0.0f && local.y >= 0.0f && local.x < GetWidth() && local.y < GetHeight();
    if (hover == m_Hover)
        return;
    m_Hover = hover;
    UpdateImage();
}

void CFPZPHNewsletterButton::ClearHover()
{
    // A 200 x 80 button is asked about (-200, -200). At size 0 the point is the origin, which
    // passes the lower bounds but fails the upper ones, so the hover clears there too.
    const float far = std::max(GetWidth(), GetHeight());
    UpdateHover(vec2{-far, -far});
}

void CFPZPHNewsletterButton::RefreshRenderState()
{
    // Uploads come before the widget's own refresh, so a picture that gets its texture now is
    // already in place for it. The count covers all buttons; one with an empty list returns at
    // once from the call.
    if (s_PendingEntries != 0)
        ValidateTextures();
    CWidget::RefreshRenderState();
}

const CHierarchyObject* CFPZPHNewsletterButton::RenderIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CFPZPHNewsletterButton* const s_Reference = new CFPZPHNewsletterButton();
    return s_Reference;
}

void CFPZPHNewsletterButton::ValidateTextures()
{
    if (m_Pending.empty())
        return;
    TV_PROFILE_SCOPE("CFPZPHNewsletterButton::ValidateTextures");
    // Without a renderer the list stays as it is and the next refresh tries again.
    IGfxRenderer* renderer = SceneServices().m_Renderer.get();
    if (renderer == nullptr)
        return;
    for (const std::weak_ptr<SNewsletterImageEntry>& pending : m_Pending)
    {
        if (const std::shared_ptr<SNewsletterImageEntry> entry = pending.lock())
            ValidateTexture(*entry, renderer);
    }
    bool moved = false;
    // The number of erased entries is what leaves the shared count. An entry goes once the record
    // to be shown has a texture, even if a later SetImages has already taken its slot; then no
    // slot changes.
    s_PendingEntries -= std::erase_if(m_Pending,
                  [this, &moved](const std::weak_ptr<SNewsletterImageEntry>& pending)
                  {
                      const std::shared_ptr<SNewsletterImageEntry> entry = pending.lock();
                      if (!entry)
                          return false;
                      // An entry without a record of its own is shown itself (a record of its own would
                      // hold it in a cycle).
                      std::shared_ptr<SNewsletterImage> result = entry->m_Result;
                      if (!result)
                          result = entry;
                      if (!result->m_Texture)
                          return false;
                      if (m_Normal == entry)
                          m_Normal = result;
                      if (m_Highlighted == entry)
                          m_Highlighted = result;
                      moved = true;
                      return true;
                  });
    if (moved)
        UpdateImage();
}

void CFPZPHNewsletterButton::ValidateTexture(SNewsletterImageEntry& entry, IGfxRenderer* renderer)
{
    TV_PROFILE_SCOPE("CFPZPHNewsletterButton::ValidateTexture");
    if (renderer == nullptr)
        renderer = SceneServices().m_Renderer.get();
    if (renderer == nullptr)
        return;
    // A texture that is no longer loaded is released and its name unbound before the same name is
    // used for a new one. The full number of attempts is restored, as this is a new upload and not
    // a further failure.
    if (entry.m_Texture && !entry.m_Texture->IsLoaded())
    {
        TV_LOG_INFO(0, "ZPH Newsletter Button: Releasing damaged \"%s\" texture.", entry.m_Name.c_str());
        entry.m_Texture.reset();
        renderer->UnbindImage(entry.m_Name);
        entry.m_AttemptsLeft = kUploadAttempts;
        entry.m_NeedsUpload = true;
    }
    // An entry that used up its attempts waits: trying it on every refresh would log on every frame.
    const bool firstUpload = !entry.m_Texture && entry.m_AttemptsLeft > 0;
    if (!firstUpload && !entry.m_NeedsUpload)
        return;
    const size_t bytes = NewsletterPixelBytes(entry.m_PixelWidth, entry.m_PixelHeight);
    std::shared_ptr<IGfxImage> texture;
    // Checked again although SetImages did so: the caller shares the entry and may have changed
    // its size or emptied its pixels since.
    if (bytes != 0 && entry.m_Pixels.size() >= bytes)
        texture = renderer->CreateImageFromPixels(entry.m_Name, entry.m_PixelWidth, entry.m_PixelHeight,
                                                  entry.m_Pixels.data());
    if (texture)
    {
        TV_LOG_INFO(0, "ZPH Newsletter Button: Texture \"%s\" uploaded.", entry.m_Name.c_str());
        entry.m_Texture = texture;
        entry.m_NeedsUpload = false;
        // The record shares the entry's texture and keeps one it already has. Filling it here is
        // what lets ValidateTextures take the entry off the list.
        if (entry.m_Result && !entry.m_Result->m_Texture)
            entry.m_Result->m_Texture = texture;
        return;
    }
    TV_LOG_ERROR(0, "ZPH Newsletter Button: Failed to upload texture \"%s\".", entry.m_Name.c_str());
    entry.m_Texture.reset();
    // Failures count 3, 2, 1, 0, and the third also clears the upload request, which would
    // otherwise get past the attempt check on the next refresh. An entry that came with 0 attempts
    // drops to -1 and is set back to 0.
    if (--entry.m_AttemptsLeft <= 0)
    {
        entry.m_NeedsUpload = false;
        entry.m_AttemptsLeft = 0;
    }
}

// The image must outlive the call, since its address is compared during the erase; Destroy holds
// it in a local pointer for that.
void CFPZPHNewsletterButton::DestroyImage(const SNewsletterImage& image)
{
    TV_PROFILE_SCOPE("CFPZPHNewsletterButton::DestroyImage");
    if (const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
        renderer->UnbindImage(image.m_Name);
    TV_LOG_INFO(0, "ZPH Newsletter Button: Texture \"%s\" destroyed.", image.m_Name.c_str());
    s_PendingEntries -= std::erase_if(m_Pending, [&image](const std::weak_ptr<SNewsletterImageEntry>& pending)
                  { return EntryRefersTo(pending, image); });
}

void CFPZPHNewsletterButton::Destroy()
{
    if (m_Drawable)
    {
        // The drawable goes first, so nothing still draws with the textures when their names are
        // unbound.
        RemoveGfx(m_Drawable);
        m_Drawable.reset();
    }
    // Moving empties the slot before the image is destroyed, so a second Destroy finds nothing to
    // unbind.
    if (const std::shared_ptr<SNewsletterImage> normal = std::move(m_Normal))
        DestroyImage(*normal);
    if (const std::shared_ptr<SNewsletterImage> highlighted = std::move(m_Highlighted))
        DestroyImage(*highlighted);
    CWidget::Destroy();
}

void CFPZPHNewsletterButton::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
        Setup();
}

void CFPZPHNewsletterButton::OnLoad()
{
    CWidget::OnLoad();
    Setup();
}

void CFPZPHNewsletterButton::EnterLocation()
{
    CWidget::EnterLocation();
    SetVisible(true);
}

void CFPZPHNewsletterButton::LeaveLocation()
{
    CWidget::LeaveLocation();
    SetVisible(false);
}

void CFPZPHNewsletterButton::SimpleTouchStart(SGestureEventInfo& gesture)
{
    UpdateHover(ToLocal(gesture.position));
    // Only a press that starts on the button arms it; a finger that slides in from outside
    // highlights it but can't click.
    m_Pressed = m_Hover;
}

void CFPZPHNewsletterButton::SimpleTouchUpdate(SGestureEventInfo& gesture)
{
    UpdateHover(ToLocal(gesture.position));
}

void CFPZPHNewsletterButton::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    UpdateHover(ToLocal(gesture.position));
    // The click needs both ends inside: a finger that slides off and lifts there does nothing, one
    // that slides back first does click. The test must precede ClearHover, which would wipe the
    // hover it reads.
    if (m_Pressed && m_Hover)
        FireClickEvents(CLICK_TOUCH, gesture.position);
    // A finger that lifts leaves nothing under it to highlight.
    ClearHover();
    m_Pressed = false;
}

void CFPZPHNewsletterButton::SimpleTouchCancel(SGestureEventInfo&)
{
    // A cancelled touch takes the same clean-up as a lifted one, without the click.
    ClearHover();
    m_Pressed = false;
}

void CFPZPHNewsletterButton::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    UpdateHover(ToLocal(position));
}

void CFPZPHNewsletterButton::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    // The position decides here too, so the highlight goes when the reported point lies outside
    // the button.
    UpdateHover(ToLocal(position));
}

void CFPZPHNewsletterButton::FireMouseMoveOver(const vec2& position)
{
    CWidget::FireMouseMoveOver(position);
    UpdateHover(ToLocal(position));
}

void CFPZPHNewsletterButton::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonDown(button, position);
    UpdateHover(ToLocal(position));
    m_Pressed = m_Hover;
}

void CFPZPHNewsletterButton::FireMouseButtonUp(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonUp(button, position);
    UpdateHover(ToLocal(position));
    if (m_Pressed && m_Hover)
        FireClickEvents(CLICK_LEFT, position);
    // Unlike a lifted finger, the pointer still rests where it was, so only the press ends and the
    // highlight stays.
    m_Pressed = false;
}

void CFPZPHNewsletterButton::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(kSimpleTouchGesture);
}
} // namespace Tovra

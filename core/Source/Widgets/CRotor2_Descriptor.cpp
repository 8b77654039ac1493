// The carousel's descriptors: the image map, the element descriptor with its checksum, and the request for
// a newer descriptor from the descriptor service.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/Source/Atlas/INiloAtlasManager.h"
#include "core/Source/Config/IConfig.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/JSON/JsonValue.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CRotor2.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// Shared with the producer of the descriptors; a "Rotor Checksum Key" setting replaces it.
constexpr const char* kCarouselChecksumKey = "{4E7A2C19-B35D-4F08-9A61-C2D7E08B5F34}";
// Used when the "Rotor Feed Address" setting is absent or empty. RefreshRemoteDescriptor appends a
// path that starts with a slash, so the base must end without one.
constexpr const char* kCarouselFeedAddress = "https://xpromo.tovra.example";

// The function name is an argument because ParseDescriptor logs on behalf of both ValidateJson and
// ParseSourceElements, and the entry should name the one that was called.
#define CAROUSEL_LOG_ERROR(function, ...) ::Tovra::LogError(__FILE__, __LINE__, function, 1, __VA_ARGS__)
#define CAROUSEL_LOG_WARNING(function, ...) ::Tovra::LogWarning(__FILE__, __LINE__, function, 1, __VA_ARGS__)

std::string CarouselSetting(const char* name, const char* fallback)
{
    std::string value;
    if (const std::shared_ptr<IConfig> config = SceneServices().m_Config)
    {
        // A setting that is present but empty counts as unset, so it cannot blank out the
        // fallback.
        if (config->GetString(name, value) && !value.empty())
            return value;
    }
    return fallback;
}

// What a label shows for a descriptor text: a "json:" name's value in the game's store, a dictionary key's
// translation, else the text itself.
std::string CarouselDisplayText(const std::string& text)
{
    std::string out;
    if (text.compare(0, 5, "json:") == 0)
    {
        // A failed lookup returns the whole text, "json:" prefix included, rather than an empty
        // string.
        const std::shared_ptr<IJSONManager>& json = SceneServices().m_JSONManager;
        return json && json->GetString(text.substr(5), out) ? out : text;
    }
    const std::shared_ptr<ILocaleSystem>& locale = SceneServices().m_LocaleSystem;
    return locale && !text.empty() && locale->GetText(text.c_str(), out) ? out : text;
}

// A label without a font it can find cannot refuse a text.
bool CarouselLabelCanShow(const reference_ptr<CDynamicLabel>& label, const std::string& text)
{
    const std::shared_ptr<CDynamicLabel> target = label.lock();
    const std::shared_ptr<IGfxRenderer>& renderer = SceneServices().m_Renderer;
    if (!target || !renderer)
        return true;
    // The font is asked about the text after lookup and translation, since those are the
    // characters that will be drawn. A missing label, renderer or font counts as able to show it,
    // so descriptors can still be parsed without them.
    const std::shared_ptr<IGfxFont> font = renderer->GetFont(target->GetFontName());
    return !font || font->HasCharacters(CarouselDisplayText(text));
}

// A whole content file, refused when empty, unreadable or larger than a descriptor may be.
bool ReadCarouselFile(const std::string& name, std::string& text)
{
    text.clear();
    const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (name.empty() || !files)
        return false;
    // The size is checked before opening, so an oversized file is not read into memory; the check
    // after reading covers a stream that yields a different amount than the reported size.
    const uint32_t size = files->GetFileSize(name);
    if (size == 0 || size > CRotor2::kMaxDescriptorBytes)
        return false;
    const std::shared_ptr<IStreamReader> reader = files->OpenStreamQuiet(name);
    if (!reader)
        return false;
    reader->ReadToEnd(text);
    return !text.empty() && text.size() <= CRotor2::kMaxDescriptorBytes;
}

// The deepest nesting of arrays and objects, strings skipped; stops counting past the limit.
int32_t CarouselNesting(const std::string& text, int32_t limit)
{
    // Runs over the raw text before JsonParse, so that over-nested input does not reach the
    // parser. For example {"a":[1]} gives 2, and with a limit of 16 the scan returns 17 at the
    // seventeenth open bracket; callers therefore test for a result greater than the limit.
    int32_t depth = 0;
    int32_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

std::string CarouselPercentEncoded(const std::string& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value)
    {
        // The unsigned cast keeps bytes above 127 from becoming negative, which std::isalnum does
        // not accept and which would give a wrong index into kHex. An ampersand (0x26) becomes %26
        // and a space (0x20) becomes %20.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += c;
        else
        {
            encoded += '%';
            encoded += kHex[u >> 4];
            encoded += kHex[u & 15];
        }
    }
    return encoded;
}

bool CarouselImageExists(const std::string& file)
{
    // GetMappedImage returns an empty name for an identifier without an image, so such an element
    // is turned down here.
    if (file.empty())
        return false;
    if (const std::shared_ptr<INiloAtlasManager> atlases = SceneServices().m_AtlasManager)
    {
        // A texture packed in an atlas is enough; a separate file is looked for when no atlas has
        // it.
        if (atlases->HasTexture(file))
            return true;
    }
    const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    return files && files->FileExists(file);
}

void CarouselCopyString(const JsonValue& element, const char* name, std::string& target, int32_t index,
                      const std::string& path)
{
    // An absent member leaves the target as it was without a log entry, as these fields are
    // optional; a member of another type is reported and also leaves the target alone.
    const JsonValue* member = element.FindMember(name);
    if (member == nullptr)
        return;
    if (member->IsString())
        target = member->GetString();
    else
        CAROUSEL_LOG_WARNING("Tovra::CRotor2::ParseSourceElements",
                             "CRotor2::ParseSourceElements: \"%s\" field in element #%d isn't string! Skipping! %s",
                             name, index, path.c_str());
}
} // namespace

std::string CRotor2::GetChecksumKey()
{
    return CarouselSetting("Rotor Checksum Key", kCarouselChecksumKey);
}

std::string CRotor2::ComputeChecksum(const JsonValue& content, const std::string& key)
{
    std::string text;
    // The content is written out again from the parsed value instead of hashed from the received
    // bytes, so whitespace in the descriptor does not affect the checksum. The producer has to
    // write the same compact form for the two to match.
    JsonValue::Write(content, text, -1);
    text += key;
    uint8_t digest[20];
    Sha1Digest(digest, text.data(), text.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    // Each of the 20 bytes gives two digits, high half first, so the result has 40 characters.
    // ParseDescriptor compares them exactly, and a lower-case checksum would not match.
    for (const uint8_t byte : digest)
    {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

std::string CRotor2::GetMappedImage(const std::string& id) const
{
    const auto found = m_ImageFiles.find(id);
    return found == m_ImageFiles.end() ? std::string() : found->second;
}

void CRotor2::PrepareImages()
{
    // Fills the map that ParseSourceElements consults, so it has to run before the descriptors are
    // loaded: an element whose identifier is not mapped yet is dropped. A file that cannot be read
    // ends the call without a log entry, and every early return leaves the map as it was.
    std::string text;
    if (!ReadCarouselFile(m_ImagesDescriptor, text))
        return;
    const std::string path = GetPath();
    JsonValue root;
    std::string error;
    if (CarouselNesting(text, kMaxDescriptorNesting) > kMaxDescriptorNesting)
        error = "nested too deeply";
    else if (JsonParse(text.data(), text.data() + text.size(), root, &error) == nullptr || !root.IsObject())
    {
        // JsonParse can succeed on a root such as an array and leave the error empty; the text set
        // here makes the check below treat that as a failure too.
        if (error.empty())
            error = "root is not an object";
    }
    if (!error.empty())
    {
        TV_LOG_ERROR(1, "CRotor2::PrepareImages: Unable to parse JSON! Error: %s %s", error.c_str(), path.c_str());
        return;
    }
    const JsonValue* content = root.FindMember("content");
    if (content == nullptr)
    {
        TV_LOG_ERROR(1, "CRotor2::PrepareImages: Unable to find 'content' in JSON! %s", path.c_str());
        return;
    }
    const JsonValue* images = content->FindMember("images");
    if (images == nullptr)
    {
        TV_LOG_ERROR(1, "CRotor2::PrepareImages: Unable to find 'images' in JSON! %s", path.c_str());
        return;
    }
    if (!images->IsArray())
    {
        TV_LOG_ERROR(1, "CRotor2::PrepareImages: Wrong format of 'content.images' node! Should be array! %s",
                     path.c_str());
        return;
    }
    int32_t index = 0;
    for (const JsonValue& entry : images->GetArray())
    {
        std::string id;
        std::string file;
        const JsonValue* idMember = entry.FindMember("id");
        const JsonValue* fileMember = entry.FindMember("filename");
        if (idMember != nullptr && !idMember->IsString())
            TV_LOG_WARNING(1, "CRotor2::PrepareImages: \"id\" field in element #%d isn't string! Skipping! %s", index,
                           path.c_str());
        else if (idMember != nullptr)
            id = idMember->GetString();
        if (fileMember != nullptr && !fileMember->IsString())
            TV_LOG_WARNING(1, "CRotor2::PrepareImages: \"filename\" field in element #%d isn't string! Skipping! %s",
                           index, path.c_str());
        else if (fileMember != nullptr)
            file = fileMember->GetString();
        // An entry needs both parts to count. When an identifier occurs twice, the later file name
        // replaces the earlier one; entries from a previous call stay unless they are overwritten.
        if (!id.empty() && !file.empty())
            m_ImageFiles[id] = file;
        // Skipped entries are counted too, so the number in a warning is the entry's zero-based
        // position in the array.
        ++index;
    }
}

void CRotor2::LoadDescriptors()
{
    if (IsInEditor())
    {
        // The editor shows the shipped descriptor alone: no checksum is needed and the service is
        // not contacted.
        LoadDescriptorFile(m_DefaultDescriptor, false);
        return;
    }
    // Sources are tried in order and the first that parses wins: the remote file, the service's
    // text, then the default file. ParseSourceElements clears the element list at the start of
    // each attempt, so elements of two sources do not mix.
    if (LoadDescriptorFile(m_RemoteDescriptor, true))
        return;
    // RefreshRemoteDescriptor empties m_RemoteData first. With a delivered text pending, calling
    // it would throw away the very text that is about to be parsed.
    if (!m_RefreshPending)
        RefreshRemoteDescriptor();
    // Nothing delivered is nothing to parse (not a parse error to report).
    if (!m_RemoteData.empty() && ParseSourceElements(m_RemoteData, true))
        return;
    LoadDescriptorFile(m_DefaultDescriptor, false);
}

bool CRotor2::LoadDescriptorFile(const std::string& path, bool verify)
{
    std::string text;
    // A file that cannot be read leaves the current elements in place, whereas one that is read
    // but then refused leaves the list empty.
    if (!ReadCarouselFile(path, text))
        return false;
    return ParseSourceElements(text, verify);
}

void CRotor2::RefreshRemoteDescriptor()
{
    m_RemoteData.clear();
    const std::shared_ptr<IRotor2DescriptorService> service = GetDescriptorService();
    if (service)
    {
        // A stored copy that is reported present but empty is accepted as it is: there is nothing
        // to validate, and no request is sent. Text that fails validation is handled like a
        // missing copy.
        const bool good = service->GetCachedDescriptor(m_DefaultDescriptor, m_RemoteData, false) &&
                          (m_RemoteData.empty() || ValidateJson(m_RemoteData));
        if (!good)
        {
            m_RemoteData.clear();
            // The second query passes true for the fallback argument, and its return value is not
            // used; the text itself decides. It is validated like the first, so m_RemoteData ends
            // up either empty or holding a descriptor with a matching checksum.
            service->GetCachedDescriptor(m_DefaultDescriptor, m_RemoteData, true);
            if (!m_RemoteData.empty() && !ValidateJson(m_RemoteData))
                m_RemoteData.clear();
            const std::string game = service->GetGameValue("XPROMO_NAME");
            const std::string store = service->GetGameValue("STORE");
            std::string model = service->GetGameValue("SALES_MODEL");
            // Lower-casing makes "Full" and "FULL" select the full version below; any other value,
            // an empty one included, asks for the free one. The lambda takes an unsigned char
            // because std::tolower is undefined for negative values.
            std::transform(model.begin(), model.end(), model.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // The game and store values are both required to form the query. Without either, a
            // warning is logged and no request is made, while the text found above stays usable.
            if (game.empty())
                TV_LOG_WARNING(1, "Game Id is empty!");
            else if (store.empty())
                TV_LOG_WARNING(1, "Store Id is empty!");
            else
            {
                // The values are percent-encoded: they come from a file and must not add query fields.
                const std::string address = CarouselSetting("Rotor Feed Address", kCarouselFeedAddress) +
                                            "/json/rotor?game=" + CarouselPercentEncoded(game) +
                                            "&store=" + CarouselPercentEncoded(store) + "&type=rotor&download=0&version=" +
                                            (model == "full" ? "full" : "free");
                // The reply may come after the carousel is gone. A weak reference does not prolong
                // its life, and the callback then does nothing.
                const std::weak_ptr<CRotor2> self = GetSelfAs<CRotor2>();
                service->RequestDescriptor(address, m_DefaultDescriptor,
                                           [self](bool ok, const std::string& data)
                                           {
                                               // Validation runs just for a reply reported as good,
                                               // so a failed request does not add a parse error to
                                               // the log.
                                               if (const std::shared_ptr<CRotor2> carousel = self.lock())
                                                   carousel->OnRemoteDescriptor(ok && carousel->ValidateJson(data), data);
                                           });
            }
        }
    }
    TV_LOG_INFO(1, "Remote data lenght: %d", static_cast<int32_t>(m_RemoteData.size()));
}

void CRotor2::OnRemoteDescriptor(bool ok, const std::string& text)
{
    // A reply equal to the text already held changes nothing and does not mark a refresh as
    // pending.
    if (!ok || text == m_RemoteData)
        return;
    m_RemoteData = text;
    // The ring is not rebuilt here. The flag makes the next LoadDescriptors skip the service and
    // parse the text stored above.
    m_RefreshPending = true;
}

bool CRotor2::ParseDescriptor(const std::string& bytes, bool verify, const char* function, JsonValue& root)
{
    // Shared by validation and loading. On success root is an object holding a "content" object
    // with an "elements" array, which ParseSourceElements relies on when it dereferences both
    // without checking. On failure one error is logged and root should not be used.
    const std::string path = GetPath();
    std::string error;
    // Size and nesting are tested before parsing, cheapest first. Text from the service has not
    // passed through ReadCarouselFile, so its size is limited here.
    if (bytes.size() > kMaxDescriptorBytes)
        error = "descriptor too large";
    else if (CarouselNesting(bytes, kMaxDescriptorNesting) > kMaxDescriptorNesting)
        error = "nested too deeply";
    else if (JsonParse(bytes.data(), bytes.data() + bytes.size(), root, &error) == nullptr || !root.IsObject())
    {
        if (error.empty())
            error = "root is not an object";
    }
    if (!error.empty())
    {
        CAROUSEL_LOG_ERROR(function, "CRotor2::ParseSourceElements: Unable to parse JSON! Error: %s %s", error.c_str(),
                           path.c_str());
        return false;
    }
    const JsonValue* content = root.FindMember("content");
    if (content == nullptr)
    {
        CAROUSEL_LOG_ERROR(function, "CRotor2::ParseSourceElements: Unable to find 'content' in JSON! %s", path.c_str());
        return false;
    }
    const JsonValue* checksum = root.FindMember("checksum");
    // The missing member is refused here so that the comparison further down can dereference the
    // pointer. Without verification a descriptor needs no checksum at all.
    if (verify && checksum == nullptr)
    {
        CAROUSEL_LOG_ERROR(function, "CRotor2::ParseSourceElements: Unable to find 'checksum' in JSON! %s",
                           path.c_str());
        return false;
    }
    if (!content->IsObject())
    {
        CAROUSEL_LOG_ERROR(function, "CRotor2::ParseSourceElements: Wrong format of 'content' node! Should be object! %s",
                           path.c_str());
        return false;
    }
    const JsonValue* elements = content->FindMember("elements");
    if (elements == nullptr)
    {
        CAROUSEL_LOG_ERROR(function, "CRotor2::ParseSourceElements: Unable to find 'content.elements' in JSON! %s",
                           path.c_str());
        return false;
    }
    if (!elements->IsArray())
    {
        CAROUSEL_LOG_ERROR(function,
                           "CRotor2::ParseSourceElements: Wrong format of 'content.elements' node! Should be array! %s",
                           path.c_str());
        return false;
    }
    // A checksum that is not a string matches nothing.
    if (verify && (!checksum->IsString() || checksum->GetString() != ComputeChecksum(*content, GetChecksumKey())))
    {
        CAROUSEL_LOG_ERROR(function, "CRotor2::ParseSourceElements: Incorrect checksum in JSON! %s", path.c_str());
        return false;
    }
    return true;
}

bool CRotor2::ValidateJson(const std::string& text)
{
    // The parsed tree is dropped, and an accepted text is parsed again when it is loaded. The
    // element list is not touched, so a reply can be checked while a ring is in use.
    JsonValue root;
    return ParseDescriptor(text, true, "Tovra::CRotor2::ValidateJson", root);
}

bool CRotor2::ParseSourceElements(const std::string& bytes, bool verify)
{
    // Reset before anything can fail, so a refused descriptor leaves no elements, limit or tag
    // capacity from an earlier one.
    m_TagCapacity = 0;
    m_VisibleLimit = 0;
    m_Sources.clear();
    JsonValue root;
    if (!ParseDescriptor(bytes, verify, "Tovra::CRotor2::ParseSourceElements", root))
        return false;
    const std::string path = GetPath();
    // Both lookups succeed because ParseDescriptor returned true. The references point into root,
    // which has to outlive them.
    const JsonValue& content = *root.FindMember("content");
    const JsonValue& elements = *content.FindMember("elements");
    // Stands in when there is no file system to ask. The language selects the texts and is also
    // what the excluded markets are compared with.
    std::string language = "en";
    if (const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem)
        language = files->GetLanguage();

    int32_t index = 0;
    for (const JsonValue& element : elements.GetArray())
    {
        SSourceElement record;
        bool excluded = false;
        CarouselCopyString(element, "id", record.id, index, path);
        CarouselCopyString(element, "link", record.link, index, path);
        CarouselCopyString(element, "priceDrop", record.priceDrop, index, path);
        if (const JsonValue* tags = element.FindMember("tags"))
        {
            if (tags->IsArray())
            {
                for (const JsonValue& tag : tags->GetArray())
                {
                    // Entries that are not strings are passed over without a warning; the tags
                    // that remain keep their order.
                    if (tag.IsString())
                        record.tags.push_back(tag.GetString());
                }
            }
            else
                TV_LOG_WARNING(1, "CRotor2::ParseSourceElements: \"tags\" field in element #%d isn't array! Skipping! %s",
                               index, path.c_str());
        }
        if (const JsonValue* markets = element.FindMember("excludedMarkets"))
        {
            if (markets->IsArray())
            {
                for (const JsonValue& market : markets->GetArray())
                {
                    // The comparison is exact, so "EN" does not exclude a game running in "en".
                    // The flag is acted on at the end, after the other fields have been read.
                    if (market.IsString() && market.GetString() == language)
                        excluded = true;
                }
            }
            else
                TV_LOG_WARNING(1,
                               "CRotor2::ParseSourceElements: \"excludedMarkets\" field in element #%d isn't array! "
                               "Skipping! %s",
                               index, path.c_str());
        }
        if (const JsonValue* locale = element.FindMember("locale"))
        {
            if (locale->IsObject())
            {
                // The game's language is tried first, then English. With "de" set, a German title
                // and subtitle that both labels can show end the loop; otherwise the English texts
                // are tried.
                for (const std::string& tried : {language, std::string("en")})
                {
                    const JsonValue* texts = locale->FindMember(tried);
                    if (texts == nullptr)
                        continue;
                    // Just the fields present are overwritten. If English has a title but no
                    // subtitle, the result is the English title with the subtitle of the first
                    // language.
                    if (const JsonValue* title = texts->FindMember("title"); title != nullptr && title->IsString())
                        record.title = title->GetString();
                    if (const JsonValue* subtitle = texts->FindMember("subtitle");
                        subtitle != nullptr && subtitle->IsString())
                        record.subtitle = subtitle->GetString();
                    // Both texts must be filled and showable to stop early. After the last
                    // language the texts read so far are kept even if this test failed, so the
                    // element is not lost for its texts.
                    if (!record.title.empty() && !record.subtitle.empty() &&
                        CarouselLabelCanShow(m_TitleLabel, record.title) &&
                        CarouselLabelCanShow(m_SubtitleLabel, record.subtitle))
                        break;
                    TV_LOG_INFO(1,
                                "CRotor2::ParseSourceElements: Font for title or subtitle cannot show all character "
                                "for locale %s! Falling back!",
                                tried.c_str());
                }
            }
            else
                TV_LOG_WARNING(1, "CRotor2::ParseSourceElements: \"locale\" field in element #%d isn't object! Skipping! %s",
                               index, path.c_str());
        }
        // An element needs an identifier, a market that is not excluded and an image that can be
        // found. Since it is moved into the list, record must not be read afterwards.
        if (!excluded && !record.id.empty() && CarouselImageExists(GetMappedImage(record.id)))
            m_Sources.push_back(std::move(record));
        // Dropped elements count as well, which keeps the numbers in the warnings equal to
        // positions in the descriptor.
        ++index;
    }

    // Read after the loop because the limit is capped by the number of elements kept, not the
    // number listed. Without this member the limit stays at the 0 set above.
    if (const JsonValue* limit = content.FindMember("maxVisible"))
    {
        if (limit->GetKind() == JSON_NUMBER)
        {
            // Clamped as a double first: a huge or non-finite number must not overflow the integer.
            double rounded = std::trunc(limit->GetNumber() + 0.5);
            // Written as a negated comparison so that a NaN, for which every comparison is false,
            // also becomes 0. A value of 2.5 rounds to 3, and -1 gives 0.
            if (!(rounded > 0.0))
                rounded = 0.0;
            // With 4 elements kept, a limit of 7 becomes 4, and so does infinity; the conversion
            // to an integer is then within range.
            rounded = std::min(rounded, static_cast<double>(m_Sources.size()));
            m_VisibleLimit = static_cast<int32_t>(rounded);
        }
        else
            TV_LOG_ERROR(1, "CRotor2::ParseSourceElements: Wrong format of 'content.maxVisible' node! Should be number! %s",
                         path.c_str());
    }
    return true;
}
} // namespace Tovra

#undef CAROUSEL_LOG_ERROR
#undef CAROUSEL_LOG_WARNING

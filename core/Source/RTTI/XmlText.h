#pragma once
// Escaping of property texts in object XML nodes.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
// '"', '&', '\'', '<' and '>' become entities.
std::string EscapeXmlText(const std::string& text);
// An '&' followed by quot, apos, amp, lt or gt becomes the character and the one character after the name
// is consumed unseen (normally the ';'); any other '&' stays. Never reads past the end of the text.
std::string UnescapeXmlText(const std::string& text);

// Chooses among per-resource-group values: the index of the first candidate group that is active, or -1.
using ResourceGroupChooser = int32_t (*)(const std::vector<std::string>& candidates);
// Null restores the default, which asks the reflection environment (the engine root's porting rules).
void SetResourceGroupChooser(ResourceGroupChooser chooser);
int32_t ChooseResourceGroup(const std::vector<std::string>& candidates);
} // namespace Tovra

// Reusing the last parsed description while its file is unchanged.
#include "runtime/transport/emulation/descriptioncache.h"

namespace OrvSdk::Emulation {

std::shared_ptr<const Description> DescriptionCache::Read(const std::string& path) {
    std::string text = ReadDescriptionText(path);
    if (m_description && path == m_path && text == m_text) return m_description;
    auto description = std::make_shared<const Description>(ParseDescription(text, DescriptionSource(path)));
    m_path = path;
    m_text = std::move(text);
    m_description = description;
    return description;
}

}  // namespace OrvSdk::Emulation

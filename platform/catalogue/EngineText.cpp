/*
 * Converts text between the system's Unicode and the engine's OEM code page, and reads fixed-size
 * engine record fields.
 */
#include "platform/catalogue/EngineText.h"

#include "runtime/CodePages.h"

#include <cstring>

namespace zt::platform {

std::string ToEngineText(std::wstring_view text) {
    return ToOem(text);
}

std::wstring FromEngineText(std::string_view oemBytes) {
    return FromOem(oemBytes);
}

std::string_view FieldText(const char* field, std::size_t maxBytes) {
    // When there is no NUL within maxBytes, the whole field is taken.
    const void* nul = std::memchr(field, '\0', maxBytes);
    return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : maxBytes};
}

} // namespace zt::platform

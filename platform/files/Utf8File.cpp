/*
 * Gives an append's prefix: the byte-order mark plus whenNew for an empty file, otherwise nothing.
 */
#include "platform/files/Utf8File.h"

namespace zt {

std::string Utf8Start(HANDLE file, std::string_view whenNew) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart != 0)
        return {};
    return std::string(kUtf8Mark) + std::string(whenNew);
}

} // namespace zt

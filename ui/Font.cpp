/*
 * Builds a GDI font from a FontSpec at the given screen dpi and keeps the spec for later reads,
 * such as the text colour.
 */
#include "ui/Font.h"

#include "runtime/Exceptions.h"

namespace zt::ui {

Font::Font(FontSpec description, int dpi) : spec_(std::move(description)) {
    LOGFONTW lf{};
    // A negative height asks GDI for the character height: 8 points at 96 dpi gives -MulDiv(8, 96,
    // 72) = -11.
    lf.lfHeight =
        spec_.pixelHeight != 0 ? -MulDiv(spec_.pixelHeight, dpi, 96) : -MulDiv(spec_.pointSize, dpi, 72);
    lf.lfWeight = spec_.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = spec_.charSet;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, spec_.face.c_str(), LF_FACESIZE);
    handle_.reset(CreateFontIndirectW(&lf));
    if (!handle_)
        throw EOutOfResources(L"Out of system resources");
}

COLORREF Font::TextColor() const {
    return spec_.color == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : spec_.color;
}

} // namespace zt::ui

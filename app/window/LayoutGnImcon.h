#pragma once
// The main window's layout, at 96 dpi.
#include "ui/Layout.h"

#include <span>
#include <string_view>

namespace zt::app {

// The caption is this text followed by the application's title (app/job/Titulo.h).
inline constexpr std::wstring_view kCaptionPrefixGnImcon = L"GESTIÓN Y ADMÓN. DE REC. HUMANOS - ";
inline constexpr int kClientWidthGnImcon = 609;
inline constexpr int kClientHeightGnImcon = 307;
// The logo, an RCDATA resource of the executable.
inline constexpr const wchar_t* kLogoResourceGnImcon = L"LOGO";

std::span<const zt::ui::LayoutRow> LayoutGnImcon();

} // namespace zt::app

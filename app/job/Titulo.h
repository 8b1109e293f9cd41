#pragma once
// The application's title: the application object's, the title of its message boxes, and the end of
// the main window's captions.

namespace zt::app {

inline constexpr const wchar_t* kTituloDeLaAplicacion = L"Importar Conexiones BDE a Alvenor";

} // namespace zt::app

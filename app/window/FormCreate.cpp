// The main window's creation handler: error handler first, then the caption, then alias discovery.
#include "app/job/Titulo.h"
#include "app/window/UGnImcon.h"
#include "runtime/ExecutableFileName.h"
#include "ui/Application.h"
#include "versioninfo/VersionInfo.h"

namespace zt::app {

void TFrmGnImcon::FormCreate(zt::ui::Control&) {
    zt::ui::Application::Instance().SetOnException(
        [this](void* Sender, const zt::Exception& E) { AppException(Sender, E); });
    MostrarVersionEnTitulo();
    CargarAliasBDE();
}

void TFrmGnImcon::MostrarVersionEnTitulo() {
    zt::TEXEVersionData datos;
    zt::ReadEXEVersionData(zt::ExecutableFileName(), datos);
    SetText(L"GESTIÓN GENERAL - " + std::wstring(kTituloDeLaAplicacion) + L" (" + datos.FileVersion + L")");
}

} // namespace zt::app

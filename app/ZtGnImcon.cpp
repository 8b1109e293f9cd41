// Program entry: without arguments, initialise the application, name it, create the main window and
// run the event loop; with arguments, the unattended run (or the usage) instead.
#include "app/commandline/ImportacionDesatendida.h"
#include "app/job/Titulo.h"
#include "app/window/UGnImcon.h"
#include "runtime/Handle.h"
#include "runtime/ProcessHardening.h"
#include "ui/Application.h"

#include <string>
#include <vector>

#include <shellapi.h>
#include <windows.h>

namespace zt::app {
namespace {

std::vector<std::wstring> ArgumentosDelPrograma() {
    int cantidad = 0;
    const zt::OwnedHandle<LPWSTR*, &LocalFree> argumentos(CommandLineToArgvW(GetCommandLineW(), &cantidad));
    if (!argumentos)
        return {};
    // The first is the program itself.
    return std::vector<std::wstring>(argumentos.get() + (cantidad > 0 ? 1 : 0), argumentos.get() + cantidad);
}

} // namespace
} // namespace zt::app

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace zt::app;
    zt::HardenProcess();
    const std::vector<std::wstring> argumentos = ArgumentosDelPrograma();
    if (!argumentos.empty())
        return EjecutarConArgumentos(argumentos);
    return zt::ui::RunProgram([] {
        zt::ui::Application aplicacion;
        aplicacion.SetMainFormOnTaskBar(true);
        aplicacion.SetTitle(kTituloDeLaAplicacion);
        aplicacion.CreateForm(FrmGnImcon);
        aplicacion.Run();
        FrmGnImcon.reset();
    });
}

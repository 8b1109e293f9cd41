#pragma once
// The log of an unattended run: one event a line, stamped with the local date and time and the
// workstation's name, appended in UTF-8 to the file that /registro names, and shown on the console the
// program was started from. Many workstations may log to one file: each line says whose it is.
#include "app/commandline/SalidaDeConsola.h"
#include "runtime/Handle.h"

#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

namespace zt::app {

// One event as its log lines in UTF-8: the stamp "yyyy-mm-dd hh:mm:ss [EQUIPO]" (EQUIPO the
// workstation's name), a blank and the text. A text of several lines keeps them, each under the same
// stamp, the later ones indented by two blanks; whatever else a reader might take for a line's end is
// shown by its code (zt::OneLine), so that every line of the log starts with a stamp. Alias names and
// values are quoted on one line by the callers.
std::string LineasDeRegistro(const SYSTEMTIME& pHora, std::wstring_view pEquipo, std::wstring_view pEvento);

class TRegistro {
public:
    // pEquipo: the workstation's name, which every line carries.
    explicit TRegistro(std::wstring pEquipo) : equipo_(std::move(pEquipo)) {}
    TRegistro(const TRegistro&) = delete;
    TRegistro& operator=(const TRegistro&) = delete;

    // Opens the file for appending, created when missing (then with the UTF-8 byte-order mark first),
    // shared with other writers (several workstations may log to one file). Raises an Exception with the
    // system's text when it cannot.
    void AbrirArchivo(const std::wstring& pRuta);
    // Writes one event, whole, to the file and the console; a write that fails is passed over, so the
    // run's outcome still decides the exit code.
    void Escribir(std::wstring_view pEvento);

private:
    const std::wstring equipo_;
    zt::KernelHandle archivo_;
    TSalidaDeConsola consola_;
};

} // namespace zt::app

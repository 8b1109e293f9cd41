#pragma once
// The summary (/resumen): one line per run in a file that many workstations share, in a form that a
// Spanish-language spreadsheet opens in columns: fields separated by ";", CR LF line ends, UTF-8 with
// the byte-order mark and a header line at the start of a new file.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace zt::app {

// How long a run waits for the other writers of the summary to let it go.
inline constexpr std::chrono::milliseconds kEsperaDelResumen = std::chrono::seconds(30);

// What one run reports, in the order of the columns.
struct TCorridaResumida {
    SYSTEMTIME hora{}; // local
    std::wstring equipo;
    std::wstring usuario;
    std::wstring version;
    std::wstring modo;     // "importar", "comprobar", or empty for a bad command line
    std::wstring motor;    // "SQL Server", "ORACLE", "PostgreSQL", "ninguno", or empty before discovery
    std::size_t alias = 0; // the sections written, or that a dry run would write
    int codigo = 0;        // the exit code
    std::wstring mensaje;  // the file's path, or the error's message
};

// A field as the summary holds it: in double quotes, those inside doubled, when it holds ";", a double
// quote or a line break; otherwise as it is.
std::wstring CampoDeResumen(std::wstring_view pTexto);

// The fields joined by ";" and ended by CR LF, in UTF-8.
std::string LineaDeResumen(const std::vector<std::wstring>& pCampos);

// The line of one run; the header line.
std::string LineaDeResumen(const TCorridaResumida& pCorrida);
std::string CabeceraDelResumen();

// Appends pLinea to the file, created when missing, in one write: a file that is empty gets the
// byte-order mark and the header first, and one whose last line lacks its end gets one, so that the
// line stands whole. Nothing already there is rewritten. The file is open for this process alone while
// it writes, so that writers on many workstations take turns: while another holds it, the open is
// retried until pEspera has passed, and pAlEsperar is called once when the wait begins. Raises an
// Exception saying why when the line was not written.
void AgregarAlResumen(const std::wstring& pRuta, std::string_view pLinea, std::chrono::milliseconds pEspera,
                      const std::function<void()>& pAlEsperar);

} // namespace zt::app

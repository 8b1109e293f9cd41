/*
 * Parses the program's arguments into a TLineaDeComandos and writes the usage text.
 * AnalizarLineaDeComandos hands each argument to Analizar, which looks it up in kModificadores and
 * fills the shared line, keeping only the first fault. ArchivoAjeno then checks the log and
 * summary paths against the connections file and its backup. Last, the job switch found decides
 * the mode. Messages quote every value on one line, because they end up in the log.
 */
#include "app/commandline/LineaDeComandos.h"

#include "app/commandline/CodigosDeSalida.h"
#include "app/job/CodificacionDelEquipo.h"
#include "app/job/GeneracionConexiones.h"
#include "platform/files/FilePaths.h"
#include "platform/files/SaveLines.h"
#include "runtime/Format.h"
#include "runtime/LineBreaks.h"
#include "runtime/Text.h"

#include <string_view>
#include <utility>

namespace {

// Trabajo picks the job and takes no value, Opcion is a flag that takes no value, and ConValor
// must be written as NAME=VALUE.
enum class TClase { Trabajo, Opcion, ConValor };

struct TModificador {
    std::wstring_view nombre; // lower case, without the "/"
    TClase clase;
};

// Looked up by Analizar with an ASCII case-insensitive match. The kind decides which branch of
// Analizar handles the switch.
constexpr TModificador kModificadores[] = {{L"importar", TClase::Trabajo},  {L"comprobar", TClase::Trabajo},
                                           {L"servidor", TClase::ConValor}, {L"basedatos", TClase::ConValor},
                                           {L"registro", TClase::ConValor}, {L"resumen", TClase::ConValor},
                                           {L"unavez", TClase::Opcion}};

// Shown on one line: the message goes to the log.
std::wstring Citado(std::wstring_view texto) {
    // For example, a value holding a line break is reported inside quotes with that break shown by
    // zt::OneLine, so the message stays a single log line.
    return L"\"" + zt::OneLine(texto) + L"\"";
}

// The fault of one argument, recorded in the line; empty when it is fine. pTrabajo: the switch of the
// job asked for so far (/importar or /comprobar), empty before one.
std::wstring Analizar(const std::wstring& pArgumento, TLineaDeComandos& pLinea, std::wstring_view& pTrabajo) {
    // "/" or "-" followed by at least one character. A lone "/" or a bare word such as "importar"
    // is rejected here.
    if (pArgumento.size() < 2 || (pArgumento[0] != L'/' && pArgumento[0] != L'-'))
        return L"argumento no reconocido: " + Citado(pArgumento);
    const std::wstring_view cuerpo = std::wstring_view(pArgumento).substr(1);
    // Everything after the first "=" is the value, so "/servidor=a=b" gives the value "a=b".
    const std::size_t igual = cuerpo.find(L'=');
    const std::wstring_view nombre = cuerpo.substr(0, igual);
    const TModificador* modificador = nullptr;
    for (const TModificador& m : kModificadores)
        if (zt::SameTextAscii(nombre, m.nombre))
            modificador = &m;
    if (modificador == nullptr)
        return L"modificador desconocido: " + Citado(pArgumento);
    // Messages use the canonical lower-case name whatever was typed. For example, "-SERVIDOR=x"
    // given twice is reported as "/servidor".
    const std::wstring forma = L"/" + std::wstring(modificador->nombre);
    // For example, "/importar=1" and "/unavez=si" are refused here.
    if (modificador->clase != TClase::ConValor && igual != std::wstring_view::npos)
        return Citado(forma) + L" no lleva valor";
    if (modificador->clase == TClase::Opcion) {
        // The flag already being set is the only way a second /unavez shows.
        if (pLinea.unaVez)
            return L"modificador repetido: " + Citado(forma);
        pLinea.unaVez = true;
        return {};
    }
    if (modificador->clase == TClase::Trabajo) {
        // pTrabajo points into kModificadores, so comparing it with the table's name detects the
        // same job given twice. A different name means the other job.
        if (pTrabajo == modificador->nombre)
            return L"modificador repetido: " + Citado(forma);
        if (!pTrabajo.empty())
            return L"/importar y /comprobar no se usan juntos";
        pTrabajo = modificador->nombre;
        return {};
    }
    // For example, "/registro" on its own gives "\"/registro\" se escribe /registro=VALOR".
    if (igual == std::wstring_view::npos)
        return Citado(forma) + L" se escribe " + forma + L"=VALOR";
    // The target is chosen by name, with /resumen as the remaining case. Its being set already is
    // what marks a repeated switch.
    std::optional<std::wstring>& destino = modificador->nombre == L"servidor"    ? pLinea.servidor
                                           : modificador->nombre == L"basedatos" ? pLinea.baseDatos
                                           : modificador->nombre == L"registro"  ? pLinea.registro
                                                                                 : pLinea.resumen;
    if (destino)
        return L"modificador repetido: " + Citado(forma);
    const std::wstring valor(cuerpo.substr(igual + 1));
    // Only the log and summary take file paths. An empty or blank path is refused for them, while
    // a blank server or database is accepted here and left to ComprobarDatos.
    const bool esRuta = &destino == &pLinea.registro || &destino == &pLinea.resumen;
    if (esRuta && zt::Trim(valor).empty())
        return Citado(forma) + L" necesita la ruta de un archivo";
    // The server and the database go into the connections file, whose lines they cannot break.
    if (&destino != &pLinea.registro && zt::HasLineBreak(zt::Trim(valor)))
        return Citado(forma) + L" contiene un salto de línea: " + Citado(valor);
    // ... and whose code page has to carry them as they are, not as "?" or a look-alike letter.
    if (&destino == &pLinea.servidor || &destino == &pLinea.baseDatos) {
        // The same code page the save writes the connections file in, so what passes here can be
        // written unchanged.
        const TCodificacionDelEquipo codificacion{};
        if (const std::wstring_view ajeno = codificacion.PrimerCaracterAjeno(valor); !ajeno.empty())
            return Citado(forma) + L" contiene " + CaracterNombrado(ajeno) +
                   L", que la página de códigos del equipo (" +
                   std::to_wstring(codificacion.PaginaDeCodigos()) + L") no puede representar: " +
                   Citado(valor);
    }
    // Stored untrimmed, as given. Values are still recorded after an earlier fault, so a bad line
    // keeps its log path for reporting.
    destino = valor;
    return {};
}

// Why the log or the summary may not be written where the line says, or empty: neither may be the
// file that the job writes, its backup, or the other.
std::wstring ArchivoAjeno(const TLineaDeComandos& pLinea) {
    // Compared through zt::NameTheSameFile rather than as text, with each path checked against the
    // file, then against its backup.
    const std::wstring conexiones = kArchivoConexiones;
    const std::wstring copia = zt::BackupPath(conexiones);
    // Both switches go through one loop. The form is kept beside each path only for the message.
    const std::pair<const wchar_t*, const std::optional<std::wstring>*> rutas[] = {
        {L"/registro", &pLinea.registro}, {L"/resumen", &pLinea.resumen}};
    for (const auto& [forma, ruta] : rutas) {
        if (!*ruta)
            continue;
        if (zt::NameTheSameFile(**ruta, conexiones))
            return Citado(forma) + L" no puede ser el archivo de conexiones " + Citado(conexiones);
        if (zt::NameTheSameFile(**ruta, copia))
            return Citado(forma) + L" no puede ser la copia del archivo de conexiones " + Citado(copia);
    }
    // Checked last, once both paths are known not to name the job's own files.
    if (pLinea.registro && pLinea.resumen && zt::NameTheSameFile(*pLinea.registro, *pLinea.resumen))
        return L"/registro y /resumen no pueden ser el mismo archivo";
    return {};
}

} // namespace

// With no arguments the line stays in TModo::Ventana and nothing is judged.
TLineaDeComandos AnalizarLineaDeComandos(const std::vector<std::wstring>& pArgumentos) {
    TLineaDeComandos linea;
    if (pArgumentos.empty())
        return linea;
    std::wstring_view trabajo;
    bool ayuda = false;
    // Every argument is parsed even after a fault, so later values such as /registro are still
    // recorded. Only the first fault's text is kept.
    for (const std::wstring& argumento : pArgumentos) {
        // Only the exact forms "/?" and "-?" ask for help. Each one is skipped rather than handed
        // to Analizar.
        if (argumento == L"/?" || argumento == L"-?") {
            ayuda = true;
            continue;
        }
        std::wstring error = Analizar(argumento, linea, trabajo);
        if (linea.error.empty())
            linea.error = std::move(error);
    }
    if (ayuda) {
        linea.modo = TModo::Ayuda; // a person asked: the rest of the line is not judged
        linea.error.clear();
        return linea;
    }
    // Said before any other fault: it is why the line is not even logged.
    if (std::wstring ajeno = ArchivoAjeno(linea); !ajeno.empty()) {
        linea.error = std::move(ajeno);
        linea.registro.reset();
        linea.resumen.reset();
    }
    // A parsed line without a fault still needs a job. For example, "/unavez" alone ends up
    // Incorrecta with this message.
    if (!linea.error.empty())
        linea.modo = TModo::Incorrecta;
    else if (trabajo.empty()) {
        linea.modo = TModo::Incorrecta;
        linea.error =
            L"/servidor, /basedatos, /registro, /resumen y /unavez solo se usan con /importar o /comprobar";
    } else
        linea.modo = trabajo == L"importar" ? TModo::Importar : TModo::Comprobar;
    return linea;
}

// Returns the /? text with the exit codes filled in.
std::wstring TextoDeUso() {
    // The codes list below fills the "%s" lines in order, so the two must stay in the same
    // sequence when a code is added.
    return zt::FormatS(
        L"Uso: ZtGnImcon [/importar | /comprobar] [/servidor=NOMBRE] [/basedatos=NOMBRE] [/registro=ARCHIVO] "
        L"[/resumen=ARCHIVO] [/unavez]\r\n"
        L"\r\n"
        L"Sin argumentos abre la ventana. Desde una ventana de comandos, ZtGnImcon (sin .exe) espera a que "
        L"termine, muestra allí sus líneas y deja su código en ERRORLEVEL.\r\n"
        L"\r\n"
        L"/importar\tgenera C:\\zentor\\version\\Conexiones.ini sin ventanas, con todos los alias del "
        L"mismo tipo de controlador que Zentor7.\r\n"
        L"/comprobar\thace lo mismo que /importar sin escribir nada: registra las secciones que escribiría "
        L"y termina con el código que daría /importar.\r\n"
        L"/servidor=NOMBRE\tel servidor de todos los alias (no se usa con ORACLE).\r\n"
        L"/basedatos=NOMBRE\tla base de datos de todos los alias.\r\n"
        L"/registro=ARCHIVO\tagrega a ARCHIVO (UTF-8) una línea por paso, con fecha y hora.\r\n"
        L"/resumen=ARCHIVO\tagrega a ARCHIVO una línea por ejecución, con campos separados por \";\" "
        L"para una hoja de cálculo; varias estaciones pueden compartirlo.\r\n"
        L"/unavez\tsi C:\\zentor\\version\\Conexiones.ini ya existe, no hace nada más (termina con 0); "
        L"para los scripts de inicio de sesión.\r\n"
        L"/?\tmuestra esta ayuda.\r\n"
        L"\r\n"
        L"Con PostgreSQL, /servidor y /basedatos son obligatorios. /registro y /resumen no pueden ser "
        L"Conexiones.ini, su copia .bak ni el mismo archivo.\r\n"
        L"\r\n"
        L"Códigos de salida:\r\n"
        L"%s\tarchivo generado (con /comprobar: se generaría)\r\n"
        L"%s\tlínea de comandos incorrecta, registro inaccesible, o /?\r\n"
        L"%s\tmotor de base de datos no encontrado o no iniciado\r\n"
        L"%s\tla validación rechazó la importación\r\n"
        L"%s\tel archivo no se escribió (el anterior queda como estaba)\r\n"
        L"%s\totra importación en curso en esta estación\r\n"
        L"%s\ttrabajo hecho, pero no se pudo escribir el resumen\r\n"
        L"%s\terror grave (la ejecución se interrumpió; el registro dice dónde)\r\n"
        L"\r\n"
        L"Los códigos no se combinan: compruebe con if %%ERRORLEVEL%% NEQ 0, no con if errorlevel 1.",
        {zt::IntToStr(kSalidaArchivoGenerado), zt::IntToStr(kSalidaLineaDeComandos),
         zt::IntToStr(kSalidaMotor), zt::IntToStr(kSalidaRechazada), zt::IntToStr(kSalidaArchivoNoEscrito),
         zt::IntToStr(kSalidaCorridaEnCurso), zt::IntToStr(kSalidaResumenNoEscrito),
         zt::IntToStr(kSalidaFalloGrave)});
}

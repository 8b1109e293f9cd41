/*
 * Builds the lines of the shared summary file and appends one per run. Fields are quoted by
 * CampoDeResumen, joined by LineaDeResumen, and the header is built the same way. AgregarAlResumen
 * opens the file exclusively, retrying while another workstation holds it, then writes whatever
 * Delante says must come first plus the line in a single write. Any failure is raised as an
 * Exception naming the path and the system's error.
 */
#include "app/commandline/Resumen.h"

#include "platform/files/Utf8File.h"
#include "platform/files/WhileHeld.h"
#include "runtime/CodePages.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Handle.h"

#include <cstdio>

namespace zt::app {
namespace {

std::wstring FechaYHora(const SYSTEMTIME& pHora) {
    wchar_t texto[32] = {};
    // Same layout as the log's stamp, without the workstation name.
    std::swprintf(texto, 32, L"%04u-%02u-%02u %02u:%02u:%02u", pHora.wYear, pHora.wMonth, pHora.wDay,
                  pHora.wHour, pHora.wMinute, pHora.wSecond);
    return texto;
}

[[noreturn]] void NoEscrito(const std::wstring& pRuta, DWORD pError) {
    throw zt::Exception(L"No se pudo escribir el resumen \"" + pRuta + L"\". " + zt::SysErrorMessage(pError));
}

// Open for this process alone; while another writer has it, tried again until pEspera has passed.
zt::KernelHandle AbrirSinCompartir(const std::wstring& pRuta, std::chrono::milliseconds pEspera,
                                   const std::function<void()>& pAlEsperar) {
    zt::KernelHandle archivo;
    // A share mode of 0 makes every other opener fail while this handle exists. RetryWhileHeld
    // retries as long as the failure is kHeldByAnother and pEspera has not run out. Any other
    // failure ends the attempt at once and is reported with its own error.
    if (!zt::RetryWhileHeld(
            [&] {
                archivo.Reset(CreateFileW(pRuta.c_str(), GENERIC_READ | FILE_APPEND_DATA, 0, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
                return archivo.IsOpen();
            },
            pEspera, zt::kHeldByAnother, pAlEsperar))
        NoEscrito(pRuta, GetLastError());
    return archivo;
}

// What has to come before the line: the mark and the header in an empty file, a line end after a last
// line that lacks one.
std::string Delante(HANDLE pArchivo) {
    // zt::Utf8Start fills in an empty file with the byte-order mark and the header. Any other file
    // gets nothing from it, and its last byte is checked instead.
    const std::string inicio = zt::Utf8Start(pArchivo, CabeceraDelResumen());
    if (!inicio.empty())
        return inicio;
    LARGE_INTEGER largo{};
    // If the size or the last byte cannot be read, nothing is added and the line is written as it
    // is.
    if (!GetFileSizeEx(pArchivo, &largo) || largo.QuadPart == 0)
        return {};
    LARGE_INTEGER ultimo{};
    ultimo.QuadPart = largo.QuadPart - 1;
    char byte = 0;
    DWORD leidos = 0;
    if (!SetFilePointerEx(pArchivo, ultimo, nullptr, FILE_BEGIN) ||
        !ReadFile(pArchivo, &byte, 1, &leidos, nullptr) || leidos != 1)
        return {};
    // For example, a file ending in "...;C:\\x" gets "\r\n" first. A file ending in "\n" gets
    // nothing, and a lone "\r" counts as unended.
    return byte == '\n' ? std::string() : std::string("\r\n");
}

} // namespace

std::wstring CampoDeResumen(std::wstring_view pTexto) {
    // For example, "a;\"b\"" becomes "\"a;\"\"b\"\"\"". A field free of these characters,
    // including an empty one, is left as it is.
    if (pTexto.find_first_of(L";\"\r\n") == std::wstring_view::npos)
        return std::wstring(pTexto);
    std::wstring campo = L"\"";
    for (const wchar_t c : pTexto) {
        if (c == L'"')
            campo += L'"';
        campo += c;
    }
    return campo + L"\"";
}

std::string LineaDeResumen(const std::vector<std::wstring>& pCampos) {
    std::wstring linea;
    for (const std::wstring& campo : pCampos) {
        // Comparing addresses puts ";" before every field but the first. An empty list gives just
        // "\r\n".
        if (&campo != &pCampos.front())
            linea += L';';
        linea += CampoDeResumen(campo);
    }
    return zt::ToCodePage(linea + L"\r\n", CP_UTF8);
}

std::string LineaDeResumen(const TCorridaResumida& pCorrida) {
    return LineaDeResumen({FechaYHora(pCorrida.hora), pCorrida.equipo, pCorrida.usuario, pCorrida.version,
                           pCorrida.modo, pCorrida.motor,
                           zt::IntToStr(static_cast<long long>(pCorrida.alias)),
                           zt::IntToStr(pCorrida.codigo), pCorrida.mensaje});
}

std::string CabeceraDelResumen() {
    // The column order here must match the run's line.
    return LineaDeResumen({L"Fecha y hora", L"Equipo", L"Usuario", L"Versión", L"Modo", L"Motor", L"Alias",
                           L"Código de salida", L"Mensaje"});
}

void AgregarAlResumen(const std::wstring& pRuta, std::string_view pLinea, std::chrono::milliseconds pEspera,
                      const std::function<void()>& pAlEsperar) {
    const zt::KernelHandle archivo = AbrirSinCompartir(pRuta, pEspera, pAlEsperar);
    // One write while no other writer has the file: nothing of another run's comes between its bytes.
    const std::string escrito = Delante(archivo.Get()) + std::string(pLinea);
    DWORD escritos = 0;
    if (!WriteFile(archivo.Get(), escrito.data(), static_cast<DWORD>(escrito.size()), &escritos, nullptr))
        NoEscrito(pRuta, GetLastError());
    // A short write is reported as a full disk.
    if (escritos != escrito.size())
        NoEscrito(pRuta, ERROR_HANDLE_DISK_FULL);
}

} // namespace zt::app

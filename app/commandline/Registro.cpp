#include "app/commandline/Registro.h"

#include "platform/files/Utf8File.h"
#include "runtime/CodePages.h"
#include "runtime/Exceptions.h"
#include "runtime/LineBreaks.h"

#include <cstdio>

namespace zt::app {

std::string LineasDeRegistro(const SYSTEMTIME& pHora, std::wstring_view pEquipo, std::wstring_view pEvento) {
    char fecha[32] = {};
    std::snprintf(fecha, sizeof fecha, "%04u-%02u-%02u %02u:%02u:%02u [", pHora.wYear, pHora.wMonth,
                  pHora.wDay, pHora.wHour, pHora.wMinute, pHora.wSecond);
    const std::string sello = fecha + zt::ToCodePage(zt::OneLine(pEquipo), CP_UTF8) + "] ";
    std::string lineas;
    std::size_t inicio = 0;
    for (bool primera = true;; primera = false) {
        const std::size_t fin = pEvento.find_first_of(L"\r\n", inicio);
        lineas += sello;
        if (!primera)
            lineas += "  ";
        lineas += zt::ToCodePage(zt::OneLine(pEvento.substr(inicio, fin - inicio)), CP_UTF8);
        lineas += "\r\n";
        if (fin == std::wstring_view::npos)
            break;
        // CR LF, LF or CR ends a line.
        inicio = fin + (pEvento.compare(fin, 2, L"\r\n") == 0 ? 2 : 1);
    }
    return lineas;
}

namespace {

// Many workstations may write to one log, and may create it together. Each holds an exclusive lock on one
// byte far past any log's end (no line is ever written there; the file server keeps such locks between
// workstations) while it looks at the size and while it writes: the first look finds the log empty and
// writes the byte-order mark, no other does, and no two lines are written at the same end of the file,
// also where a file system carries out an append as a move to the end and a write.
class TCerrojoDelRegistro {
public:
    explicit TCerrojoDelRegistro(HANDLE pArchivo) : archivo_(pArchivo) {
        cerrojo_.Offset = 0xFFFFFFFE;
        cerrojo_.OffsetHigh = 0x7FFFFFFF;
        tomado_ = LockFileEx(archivo_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &cerrojo_) != FALSE;
    }
    ~TCerrojoDelRegistro() {
        if (tomado_)
            UnlockFileEx(archivo_, 0, 1, 0, &cerrojo_);
    }
    TCerrojoDelRegistro(const TCerrojoDelRegistro&) = delete;
    TCerrojoDelRegistro& operator=(const TCerrojoDelRegistro&) = delete;

private:
    HANDLE archivo_;
    OVERLAPPED cerrojo_{};
    bool tomado_ = false;
};

} // namespace

void TRegistro::AbrirArchivo(const std::wstring& pRuta) {
    // Append-only access: every write lands at the end, also between other processes' writes. Reading is
    // asked for too, which a lock on the file needs.
    archivo_.Reset(CreateFileW(pRuta.c_str(), FILE_READ_DATA | FILE_APPEND_DATA,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!archivo_.IsOpen())
        throw zt::Exception(L"No se puede abrir el registro \"" + zt::OneLine(pRuta) + L"\". " +
                            zt::SysErrorMessage(GetLastError()));
    // A new log starts with the byte-order mark.
    const TCerrojoDelRegistro cerrojo(archivo_.Get());
    const std::string inicio = zt::Utf8Start(archivo_.Get());
    DWORD escritos = 0;
    if (!inicio.empty())
        WriteFile(archivo_.Get(), inicio.data(), static_cast<DWORD>(inicio.size()), &escritos, nullptr);
}

void TRegistro::Escribir(std::wstring_view pEvento) {
    SYSTEMTIME hora{};
    GetLocalTime(&hora);
    const std::string lineas = LineasDeRegistro(hora, equipo_, pEvento);
    if (archivo_.IsOpen()) {
        const TCerrojoDelRegistro cerrojo(archivo_.Get());
        DWORD escritos = 0;
        WriteFile(archivo_.Get(), lineas.data(), static_cast<DWORD>(lineas.size()), &escritos, nullptr);
    }
    consola_.Escribir(lineas);
}

} // namespace zt::app

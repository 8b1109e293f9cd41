// ZtGnImcon.com: the console companion of ZtGnImcon.exe. A prompt (cmd, PowerShell) looks for ".com"
// before ".exe", so "ZtGnImcon /comprobar" typed there starts this program, which starts the
// executable beside it with the same arguments, waits for it while its lines reach the same console,
// and ends with its exit code: the prompt waits, and %ERRORLEVEL% and $LASTEXITCODE are the run's.
#include "runtime/Exceptions.h"
#include "runtime/ExecutableFileName.h"
#include "runtime/ProcessHardening.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <windows.h>

namespace {

// The executable could not be started (missing beside this program, or refused): none of its own codes.
constexpr int kSalidaSinPrograma = 9;

// What follows the program's own name in the command line, as typed: the first argument ends at the
// closing quote when it starts with one, otherwise at the first blank or tab (the rule by which the
// system reads a program's name).
std::wstring_view ArgumentosTalCual(std::wstring_view pLinea) {
    std::size_t fin = 0;
    if (!pLinea.empty() && pLinea.front() == L'"') {
        fin = pLinea.find(L'"', 1);
        fin = fin == std::wstring_view::npos ? pLinea.size() : fin + 1;
    } else
        fin = std::min(pLinea.find_first_of(L" \t"), pLinea.size());
    return pLinea.substr(fin);
}

// The executable beside this program: the same name, ending in ".exe".
std::wstring ProgramaAlLado() {
    std::wstring ruta = zt::ExecutableFileName();
    const std::size_t punto = ruta.find_last_of(L".\\/");
    if (punto != std::wstring::npos && ruta[punto] == L'.')
        ruta.resize(punto);
    return ruta + L".exe";
}

// An inheritable copy of a standard handle, or none.
HANDLE Heredable(DWORD pCual) {
    const HANDLE propio = GetStdHandle(pCual);
    HANDLE copia = nullptr;
    if (propio == nullptr || propio == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), propio, GetCurrentProcess(), &copia, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copia;
}

class THandle {
public:
    explicit THandle(HANDLE pHandle) : handle_(pHandle) {}
    ~THandle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

void Decir(const std::wstring& pTexto) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD escritos = 0;
    if (GetConsoleMode(error, &escritos))
        WriteConsoleW(error, pTexto.data(), static_cast<DWORD>(pTexto.size()), &escritos, nullptr);
    else
        std::fputws(pTexto.c_str(), stderr);
}

BOOL WINAPI EsperarAlPrograma(DWORD) {
    return TRUE;
}

} // namespace

int wmain() {
    zt::HardenProcess();
    // Ctrl+C reaches the executable too, which decides; this program still waits for its end and code.
    // (A handler of its own, not the flag that ignores Ctrl+C: the executable would inherit the flag.)
    SetConsoleCtrlHandler(&EsperarAlPrograma, TRUE);
    const std::wstring programa = ProgramaAlLado();
    std::wstring linea = L"\"" + programa + L"\"" + std::wstring(ArgumentosTalCual(GetCommandLineW()));

    // The executable writes to the same standard output (a file it was sent to) or, failing that, to
    // the console that it shares with this program.
    const THandle entrada(Heredable(STD_INPUT_HANDLE));
    const THandle salida(Heredable(STD_OUTPUT_HANDLE));
    const THandle errores(Heredable(STD_ERROR_HANDLE));
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    inicio.dwFlags = STARTF_USESTDHANDLES;
    inicio.hStdInput = entrada.Get();
    inicio.hStdOutput = salida.Get();
    inicio.hStdError = errores.Get();
    PROCESS_INFORMATION proceso{};
    if (!CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &inicio,
                        &proceso)) {
        Decir(L"No se puede iniciar " + programa + L": " + zt::SysErrorMessage(GetLastError()) + L"\r\n");
        return kSalidaSinPrograma;
    }
    const THandle hilo(proceso.hThread);
    const THandle programaEnCurso(proceso.hProcess);
    DWORD codigo = kSalidaSinPrograma;
    if (WaitForSingleObject(programaEnCurso.Get(), INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(programaEnCurso.Get(), &codigo))
        return kSalidaSinPrograma;
    return static_cast<int>(codigo);
}

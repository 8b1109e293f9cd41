/*
 * Turns an unhandled structured exception into a one-line Spanish message, hands it to a callback
 * and then ends the process with kSalidaFalloGrave. The guard installs Filtro as the process's
 * unhandled-exception filter and publishes itself through a function-local static pointer, because
 * the filter receives no context; the destructor clears that pointer and restores the previous
 * filter. The message joins the code, a meaning for a few known codes, the faulting address, and
 * the module holding it with the offset inside.
 */
#include "app/commandline/FalloGrave.h"

#include "app/commandline/CodigosDeSalida.h"
#include "runtime/Format.h"

#include <cstdint>

namespace {

// The guard in force: the system's filter takes no context of its own.
TGuardiaDeFallos*& GuardiaActiva() {
    // One slot for the whole process: constructing a second guard replaces the first as the one
    // the filter calls.
    static TGuardiaDeFallos* guardia = nullptr;
    return guardia;
}

std::wstring Hex(std::uintptr_t pValor) {
    return L"0x" + zt::HexUpper(pValor, 8);
}

// For memory faults the first parameter gives the kind of access and the second the target
// address: 0 is logged as a read, 8 as an execution, any other value as a write. Unlisted codes
// give an empty text, which MensajeDelFalloGrave omits.
std::wstring QueSignifica(const EXCEPTION_RECORD& pExcepcion) {
    switch (pExcepcion.ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
        if (pExcepcion.NumberParameters >= 2) {
            const ULONG_PTR tipo = pExcepcion.ExceptionInformation[0];
            return std::wstring(L"acceso no válido a la memoria: ") +
                   (tipo == 0   ? L"lectura de "
                    : tipo == 8 ? L"ejecución en "
                                : L"escritura en ") +
                   Hex(pExcepcion.ExceptionInformation[1]);
        }
        return L"acceso no válido a la memoria";
    case EXCEPTION_STACK_OVERFLOW:
        return L"desbordamiento de la pila";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
        return L"instrucción no válida";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return L"división entera por cero";
    default:
        return {};
    }
}

// The module that holds the address, by its full path.
std::wstring ModuloDe(const void* pDireccion) {
    HMODULE modulo = nullptr;
    wchar_t ruta[MAX_PATH] = {};
    // UNCHANGED_REFCOUNT looks the module up without taking a reference that would need releasing;
    // an address outside every loaded module gives "ningún módulo cargado".
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(pDireccion), &modulo) ||
        GetModuleFileNameW(modulo, ruta, MAX_PATH) == 0)
        return L"ningún módulo cargado";
    // The module handle is its load address, so the difference is the offset of the fault inside
    // the module.
    const std::uintptr_t desplazamiento =
        reinterpret_cast<std::uintptr_t>(pDireccion) - reinterpret_cast<std::uintptr_t>(modulo);
    return L"el módulo " + std::wstring(ruta) + L" (+" + Hex(desplazamiento) + L")";
}

} // namespace

std::wstring MensajeDelFalloGrave(const EXCEPTION_RECORD& pExcepcion) {
    const std::wstring significado = QueSignifica(pExcepcion);
    return L"Excepción " + Hex(pExcepcion.ExceptionCode) +
           (significado.empty() ? L"" : L" (" + significado + L")") + L" en la dirección " +
           Hex(reinterpret_cast<std::uintptr_t>(pExcepcion.ExceptionAddress)) + L", en " +
           ModuloDe(pExcepcion.ExceptionAddress) + L": la ejecución se interrumpió";
}

TGuardiaDeFallos::TGuardiaDeFallos(std::function<void(const std::wstring&)> pAlFallar)
    : alFallar_(std::move(pAlFallar)), anterior_(SetUnhandledExceptionFilter(&TGuardiaDeFallos::Filtro)) {
    GuardiaActiva() = this;
}

TGuardiaDeFallos::~TGuardiaDeFallos() {
    // Cleared first, so a crash during teardown finds no guard and just ends the process with
    // kSalidaFalloGrave.
    GuardiaActiva() = nullptr;
    SetUnhandledExceptionFilter(anterior_);
}

LONG WINAPI TGuardiaDeFallos::Filtro(EXCEPTION_POINTERS* pExcepcion) {
    // Taken once: a crash while the trace is written (or on another thread meanwhile) ends at once.
    auto* const guardia = static_cast<TGuardiaDeFallos*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&GuardiaActiva()), nullptr));
    // The callback runs only for the first crash that carries a record; in every case the process
    // then ends with kSalidaFalloGrave.
    if (guardia != nullptr && pExcepcion != nullptr && pExcepcion->ExceptionRecord != nullptr) {
        try {
            guardia->alFallar_(MensajeDelFalloGrave(*pExcepcion->ExceptionRecord));
        } catch (...) {
            // Nothing more can be written: the code alone says it.
        }
    }
    TerminateProcess(GetCurrentProcess(), kSalidaFalloGrave);
    return EXCEPTION_EXECUTE_HANDLER;
}

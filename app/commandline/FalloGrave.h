#pragma once
// A crash of an unattended run: an exception that nothing handles (an access violation in the engine's
// code or in ours, or any other structured exception) still leaves its trace before the process ends.
#include <functional>
#include <string>
#include <windows.h>

// The crash's message: the exception's code (with what it means when known), its address and the
// module that holds that address. In Spanish, on one line.
std::wstring MensajeDelFalloGrave(const EXCEPTION_RECORD& pExcepcion);

// For its lifetime, a crash on any thread of the process calls pAlFallar with the crash's message, then
// ends the process with kSalidaFalloGrave; nothing else of the process runs after it. pAlFallar runs on
// the crashed thread: it should only write what is left to write. One guard at a time; a crash inside
// pAlFallar ends the process at once, with the same code. The filter that was there before comes back
// when the guard goes.
class TGuardiaDeFallos {
public:
    explicit TGuardiaDeFallos(std::function<void(const std::wstring& pMensaje)> pAlFallar);
    ~TGuardiaDeFallos();
    TGuardiaDeFallos(const TGuardiaDeFallos&) = delete;
    TGuardiaDeFallos& operator=(const TGuardiaDeFallos&) = delete;

private:
    static LONG WINAPI Filtro(EXCEPTION_POINTERS* pExcepcion);

    const std::function<void(const std::wstring&)> alFallar_;
    const LPTOP_LEVEL_EXCEPTION_FILTER anterior_;
};

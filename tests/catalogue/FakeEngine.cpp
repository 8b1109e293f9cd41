// Libraries that stand where the engine is searched for but are not a working engine: one without
// DbiInitFn, one whose DbiInitFn refuses to start, and one whose DbiInitFn refuses with a status
// that tells whether the system's error dialogs for files were off while the library was loaded; that
// one also writes the whole error mode it was loaded under, four hexadecimal digits, to errormode.txt
// beside itself.
#include <cstdint>
#include <cstdio>
#include <windows.h>

#if defined(ZT_FAKE_INIT_STATUS)
extern "C" __declspec(dllexport) std::uint16_t __stdcall DbiInitFn(std::uint16_t, const void*) {
    return ZT_FAKE_INIT_STATUS;
}
#elif defined(ZT_FAKE_REPORTS_ERROR_MODE)
namespace {
UINT errorModeWhileLoaded = 0;

void RecordBesideItself(HINSTANCE self, UINT mode) {
    wchar_t path[MAX_PATH + 16] = {};
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    wchar_t* name = path + length;
    while (name > path && name[-1] != L'\\')
        --name;
    lstrcpyW(name, L"errormode.txt");
    const HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char text[8];
    const int size = std::snprintf(text, sizeof text, "%04X", mode);
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}
} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        errorModeWhileLoaded = GetErrorMode();
        RecordBesideItself(self, errorModeWhileLoaded);
    }
    return TRUE;
}

// 3E01 when the dialogs were off, 3E00 when they were not.
extern "C" __declspec(dllexport) std::uint16_t __stdcall DbiInitFn(std::uint16_t, const void*) {
    return (errorModeWhileLoaded & SEM_NOOPENFILEERRORBOX) != 0 ? 0x3E01 : 0x3E00;
}
#else
extern "C" __declspec(dllexport) std::uint16_t __stdcall DbiGetCurrSession(void**) {
    return 0;
}
#endif

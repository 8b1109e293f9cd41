#pragma once
// A loaded library, released when it goes out of scope, and the ways the program loads one. A library is
// loaded by the full path of a folder that the program trusts, never by a bare name that the system would
// look for beside the program (a share, a downloads folder), in the current folder or along PATH; the
// engine's own search alone goes by the system's rules, step by step (platform/catalogue).
#include <memory>
#include <type_traits>
#include <windows.h>

namespace zt {

struct ModuleRelease {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleRelease>;

// LoadLibraryW as it is: a bare name is searched for by the system's rules. Empty when nothing loads
// (GetLastError says why).
inline ModuleHandle LoadModule(const wchar_t* fileName) {
    return ModuleHandle(LoadLibraryW(fileName));
}

// The library at this full path; the libraries that it imports are looked for in its own folder first.
// Empty when it cannot be loaded (GetLastError says why).
ModuleHandle LoadModuleFrom(const wchar_t* fullPath);

// A library of the system's own folder (GetSystemDirectoryW), by its full path: for the system libraries
// that are not among the system's known libraries, which a bare name would look for beside the program
// first. Empty when it cannot be loaded.
ModuleHandle LoadSystemModule(const wchar_t* fileName);

// A library of the folder that holds the running program's executable, by its full path, and from
// nowhere else. Empty when there is none there or it cannot be loaded.
ModuleHandle LoadProgramFolderModule(const wchar_t* fileName);

// The entry point `name` of the module as the function pointer type it is declared with; null when
// the module does not export it.
template <class FunctionPointer> FunctionPointer EntryPoint(HMODULE module, const char* name) {
    static_assert(std::is_pointer_v<FunctionPointer> &&
                  std::is_function_v<std::remove_pointer_t<FunctionPointer>>);
    // Through the generic function type, which converts to any other without a warning.
    return reinterpret_cast<FunctionPointer>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace zt

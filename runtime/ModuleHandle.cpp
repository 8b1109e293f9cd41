/*
 * Loads libraries only by full paths, built from the system folder or from the running
 * executable's folder. Each path goes through LoadModuleFrom, so LoadLibraryExW looks for that
 * library's own imports in its folder first. Every failure comes back as an empty handle, never as
 * an exception.
 */
#include "runtime/ModuleHandle.h"

#include "runtime/Exceptions.h"
#include "runtime/ExecutableFileName.h"

#include <string>

namespace zt {

ModuleHandle LoadModuleFrom(const wchar_t* fullPath) {
    return ModuleHandle(LoadLibraryExW(fullPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

ModuleHandle LoadSystemModule(const wchar_t* fileName) {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
        if (length == 0)
            return nullptr;
        // GetSystemDirectoryW returns the length without the NUL when the path fits, and the size
        // it needs with the NUL when it does not. With 260 slots it may return 19, which is kept;
        // if it returns 300, the buffer grows to 300 and the next call returns 299.
        if (length < folder.size()) {
            folder.resize(length);
            break;
        }
        folder.resize(length); // the size asked for, with its NUL
    }
    if (folder.back() != L'\\')
        folder += L'\\';
    return LoadModuleFrom((folder + fileName).c_str());
}

ModuleHandle LoadProgramFolderModule(const wchar_t* fileName) {
    std::wstring path;
    try {
        path = ExecutableFileName();
    } catch (const Exception&) {
        return nullptr; // no folder known: nothing is looked for anywhere else
    }
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so erase empties the
    // path and the check below returns empty.
    path.erase(path.find_last_of(L"\\/") + 1);
    if (path.empty())
        return nullptr;
    return LoadModuleFrom((path + fileName).c_str());
}

} // namespace zt

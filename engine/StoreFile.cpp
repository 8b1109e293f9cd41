/*
 * Finds aliases.cfg in the directory of the module holding this code, reads the file whole and
 * hands its bytes to AliasStore::Parse. A failure to open, size or read the file comes back as
 * kStoreMissing with the path and the system error code; a parse failure comes back as Parse
 * reports it.
 */
#include "engine/StoreFile.h"

#include "engine/StandInStatus.h"
#include "runtime/Handle.h"

#include <algorithm>
#include <windows.h>

namespace zt::engine {
namespace {

std::wstring OwnModulePath() {
    HMODULE self = nullptr;
    // Passing this function's own address finds the module that contains it, not necessarily the
    // executable.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModulePath), &self);
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer size means the name was cut, so the buffer doubles from
        // MAX_PATH until the name fits.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

StoreFailure Missing(const std::wstring& path, DWORD error) {
    return {kStoreMissing, path + L": system error " + std::to_wstring(error)};
}

} // namespace

std::optional<StoreFailure> LoadStoreBesideModule(AliasStore& store) {
    std::wstring path = OwnModulePath();
    // Keeps the path through its last backslash, the module's directory.
    path.resize(path.find_last_of(L'\\') + 1);
    path += L"aliases.cfg";

    const zt::KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return Missing(path, GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size))
        return Missing(path, GetLastError());
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        // Reads in pieces of at most 1 GiB because ReadFile takes a DWORD count. A zero-byte read
        // ends the loop early, and the text is cut to the bytes actually read.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(file.Get(), text.data() + done, chunk, &read, nullptr))
            return Missing(path, GetLastError());
        if (read == 0)
            break;
        done += read;
    }
    text.resize(done);
    return AliasStore::Parse(text, store);
}

} // namespace zt::engine

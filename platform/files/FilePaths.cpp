/*
 * Tells whether a path names an existing file that is not a folder, and whether two paths name one
 * file. The second check compares the full, long forms of both paths without regard to case. When
 * those differ, it compares the volume serial and file index read through handles opened on each
 * path.
 */
#include "platform/files/FilePaths.h"

#include "platform/files/FileHandle.h"

#include <optional>
#include <windows.h>

namespace zt {
namespace {

// The full form of a path, long where what it names exists; the path itself when the system cannot
// make one.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // A buffer that is too small makes the call return the size it needs, counting the NUL. One
    // more call is made at that size.
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    // Zero means failure. A length that is still too large means the path grew between the two
    // calls. In both cases the path is returned as given.
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    // The long form may be longer than the full form, so MAX_PATH characters are added as room.
    std::wstring longForm(full.size() + MAX_PATH, L'\0');
    length = GetLongPathNameW(full.c_str(), longForm.data(), static_cast<DWORD>(longForm.size()));
    if (length == 0 || length >= longForm.size())
        return full;
    longForm.resize(length);
    return longForm;
}

struct FileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
    // Only attributes are read, and every kind of sharing is allowed, so a file that is held open
    // elsewhere can still be opened. Backup semantics lets a folder open too.
    const FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.IsOpen() || !GetFileInformationByHandle(file.Get(), &information))
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                        information.nFileIndexLow};
}

} // namespace

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool NameTheSameFile(const std::wstring& a, const std::wstring& b) {
    const std::wstring fullA = FullPath(a);
    const std::wstring fullB = FullPath(b);
    // The last argument makes the ordinal comparison ignore case.
    if (CompareStringOrdinal(fullA.c_str(), static_cast<int>(fullA.size()), fullB.c_str(),
                             static_cast<int>(fullB.size()), TRUE) == CSTR_EQUAL)
        return true;
    const std::optional<FileIdentity> identityA = IdentityOf(fullA);
    // B is opened only when A exists, because a missing A already settles the answer as false.
    const std::optional<FileIdentity> identityB = identityA ? IdentityOf(fullB) : std::nullopt;
    return identityA && identityB && identityA->volume == identityB->volume &&
           identityA->indexHigh == identityB->indexHigh && identityA->indexLow == identityB->indexLow;
}

} // namespace zt

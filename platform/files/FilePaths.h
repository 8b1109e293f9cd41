#pragma once
// What a path names: whether a file is there, and whether two paths name one file.
#include <string>

namespace zt {

// A file (not a folder) stands at the path.
bool FileExists(const std::wstring& path);

// Whether two paths name the same file: their full forms (the current folder and drive applied, "."
// and ".." resolved, trailing dots and blanks dropped as the system drops them, the short 8.3 name of
// something that exists made long) are equal without regard to case, or, when both exist, they open
// the same file (another spelling of a share or a hard link).
bool NameTheSameFile(const std::wstring& a, const std::wstring& b);

} // namespace zt

#pragma once
// What each of our programs does first of all, before it loads anything or reads its arguments.

namespace zt {

// A corrupted heap ends the process at once rather than letting it run on with the corruption
// (HeapEnableTerminationOnCorruption), and no library asked for by its bare name is looked for in the
// current folder, the folder that a login script or a person started the program from
// (SetDllDirectoryW(L"")). The engine's own search looks in the current folder by the full path, and
// stays as it is.
void HardenProcess();

} // namespace zt

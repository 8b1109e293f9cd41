/*
 * Applies the two process-wide settings that the header describes and ignores both results.
 */
#include "runtime/ProcessHardening.h"

#include <windows.h>

namespace zt {

void HardenProcess() {
    HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
    SetDllDirectoryW(L"");
}

} // namespace zt

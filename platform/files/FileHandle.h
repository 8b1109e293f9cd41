#pragma once
// The former name of the owner of a file's handle, kept for the summary's writer until it says
// zt::KernelHandle (runtime/Handle.h) itself.
#include "runtime/Handle.h"

namespace zt {

using FileHandle = KernelHandle;

} // namespace zt

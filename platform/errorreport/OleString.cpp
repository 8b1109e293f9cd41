/*
 * Copies the text's exact length into a new BSTR and raises out of memory when the allocation
 * fails.
 */
#include "platform/errorreport/OleString.h"

#include "runtime/OutOfMemory.h"

namespace zt {

OleString::OleString(std::wstring_view text)
    : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!text_)
        RaiseOutOfMemory();
}

} // namespace zt

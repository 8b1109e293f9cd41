#include "platform/errorreport/ErrorModule.h"

#include "platform/errorreport/ErrorObjectView.h"
#include "platform/errorreport/OleString.h"
#include "runtime/ModuleHandle.h"
#include "runtime/OutOfMemory.h"

namespace zt {
namespace {

template <typename Kind> bool IsA(const Exception& error) {
    return dynamic_cast<const Kind*>(&error) != nullptr;
}

void CallEntryPoint(PGnMostrarErrorFn entryPoint, const wchar_t* kind, const Exception& error,
                    const ErrorReportSource& source) {
    const HWND owner = source.ownerWindow();
    const OleString title(source.title());
    const OleString kindText(kind);
    const ErrorObjectView view(error);
    entryPoint(owner, title.Get(), kindText.Get(), 0, view.Get());
    view.RaiseModuleFailure();
}

} // namespace

void ReportToErrorModule(const Exception& error, const ErrorReportSource& source) {
    if (IsA<EAbort>(error))
        return; // the silent error is never reported

    // From the program's own folder only: one that lies in the current folder or along PATH, where
    // others may put a library of that name, is never loaded.
    const ModuleHandle module = LoadProgramFolderModule(ZT_ERROR_MODULE_NAME);
    if (!module)
        return;
    const auto entryPoint = EntryPoint<PGnMostrarErrorFn>(module.get(), ZT_ERROR_ENTRY_POINT_NAME);
    if (entryPoint == nullptr)
        return;

    bool reported = false;
    if (IsA<EOutOfResources>(error)) {
        CallEntryPoint(entryPoint, L"R", error, source);
        reported = true;
    }
    if (IsA<EOutOfMemory>(error) && !reported)
        RaiseOutOfMemory(); // the single object made at start: raising it needs no memory
    if (IsA<EConvertError>(error) && !reported) {
        CallEntryPoint(entryPoint, L"C", error, source);
        reported = true;
    }
    if (!reported)
        CallEntryPoint(entryPoint, L"X", error, source);
}

} // namespace zt

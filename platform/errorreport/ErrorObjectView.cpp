/*
 * Builds the error module's ZtErrorObject for one Exception, pointing straight into that
 * exception's message and status codes. It also catches a failure that the module reports through
 * the raise callback during the call, and raises it only after the call has returned.
 */
#include "platform/errorreport/ErrorObjectView.h"

#include "runtime/OutOfMemory.h"

namespace zt {

ErrorObjectView::ErrorObjectView(const Exception& error) {
    object_.structSize = sizeof(object_);
    object_.className = error.ClassName();
    // This points into error's own string, so the view must not outlive error.
    object_.message = error.Message().c_str();
    if (const auto* osError = dynamic_cast<const EOSError*>(&error)) {
        object_.hasOSErrorCode = 1;
        object_.osErrorCode = osError->ErrorCode();
    }
    if (const auto* engineError = dynamic_cast<const EDBEngineError*>(&error)) {
        const auto& codes = engineError->StatusCodes();
        object_.engineStatusCount = static_cast<std::uint32_t>(codes.size());
        // Null rather than the data pointer of an empty list.
        object_.engineStatusCodes = codes.empty() ? nullptr : codes.data();
    }
    object_.raise = &ErrorObjectView::Raise;
    object_.raiseContext = this;
}

void WINAPI ErrorObjectView::Raise(void* context, const wchar_t* message) noexcept {
    auto& self = *static_cast<ErrorObjectView*>(context);
    // Calls after the first one, including calls after a failure that was lost, are ignored.
    if (self.moduleFailure_ || self.moduleFailureLost_)
        return; // the first failure is the one that counts
    try {
        self.moduleFailure_.emplace(message != nullptr ? message : L"");
    } catch (...) {
        // Nothing may leave towards the module; the failure still leaves once the call is over.
        self.moduleFailureLost_ = true;
    }
}

void ErrorObjectView::RaiseModuleFailure() const {
    // Checked first: a failure that could not be stored is raised as out of memory.
    if (moduleFailureLost_)
        RaiseOutOfMemory();
    if (moduleFailure_)
        throw Exception(*moduleFailure_);
}

} // namespace zt

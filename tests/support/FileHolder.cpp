/*
 * Runs ZtFileHolder.exe from the test folder on a path as a separate process, and coordinates with
 * it through two named manual-reset events whose names carry this process's id. WaitUntilHeld
 * waits for the ready event. The destructor sets the release event, then waits a scaled bound for
 * the helper to end.
 */
#include "tests/support/FileHolder.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitScale.h"

#include <chrono>
#include <stdexcept>

namespace zt::test {

FileHolder::FileHolder(const std::wstring& path) {
    const std::wstring prefix = L"zt-holder-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring readyName = prefix + L"-ready";
    const std::wstring releaseName = prefix + L"-release";
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
    release_.reset(CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str()));
    std::wstring commandLine = L"\"" + (ExecutableFolder() / L"ZtFileHolder.exe").wstring() + L"\" \"" +
                               path + L"\" " + readyName + L" " + releaseName;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        throw std::runtime_error("cannot start ZtFileHolder.exe");
    // The thread handle is not needed, so it is closed at once; the process handle is kept for the
    // waits.
    CloseHandle(process.hThread);
    process_.reset(process.hProcess);
}

FileHolder::~FileHolder() {
    SetEvent(release_.get());
    WaitForSingleObject(process_.get(), static_cast<DWORD>(Scaled(std::chrono::seconds(30)).count()));
}

bool FileHolder::WaitUntilHeld() const {
    // Waiting on the process too ends the wait early if the helper exits without setting ready.
    // Only the ready event, at index 0, counts as success.
    const HANDLE waits[] = {ready_.get(), process_.get()};
    return WaitForMultipleObjects(2, waits, FALSE,
                                  static_cast<DWORD>(Scaled(std::chrono::seconds(30)).count())) ==
           WAIT_OBJECT_0;
}

} // namespace zt::test

/*
 * Starts, attaches to, waits for and ends the child processes that the end-to-end tests drive, and
 * can hold every thread of a process still. Launch and LaunchHeld both build a quoted command line
 * and call CreateProcessW; LaunchHeld creates the process suspended and keeps its first thread's
 * handle in heldThread_ until Resume lets it run. Each Process owns one process handle: its
 * destructor ends a process that is still running unless detached_ is set, as Attach and Detach
 * do. A move leaves the source with no handles, so only one object ever closes them.
 * ProcessesNamed and SuspendedProcess both work from Toolhelp snapshots of the whole system.
 */
#include "Process.h"

#include <stdexcept>
#include <tlhelp32.h>
#include <utility>

namespace zt::e2e {
namespace {

// Two passes: the first asks for the UTF-8 length, which includes the terminating null because the
// length is given as -1, and the second fills the buffer.
std::string Narrow(const std::wstring& text) {
    std::string out(static_cast<std::size_t>(
                        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr,
                        nullptr);
    // Drops the null written by the conversion; e.g. L"ab" gives a buffer of 3 bytes and ends as
    // "ab".
    out.pop_back();
    return out;
}

} // namespace

Process Process::Launch(const std::wstring& exe, const std::wstring& workingDirectory,
                        const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    std::wstring folder = workingDirectory;
    if (folder.empty())
        folder = exe.substr(0, exe.find_last_of(L"\\/"));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info))
        throw std::runtime_error("cannot start " + Narrow(exe) + " (error " + std::to_string(GetLastError()) +
                                 ")");
    // Only the process handle is kept; the first thread's handle is not needed because this launch
    // is not suspended.
    CloseHandle(info.hThread);
    return Process(info.hProcess, info.dwProcessId);
}

Process Process::LaunchHeld(const std::wstring& exe, const std::wstring& workingDirectory,
                            const std::wstring& arguments, HANDLE output) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION info{};
    // Handles are inherited only when an output handle is given, and CREATE_SUSPENDED keeps the
    // first thread from running until Resume.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, output != nullptr,
                        CREATE_SUSPENDED, nullptr, workingDirectory.c_str(), &startup, &info))
        throw std::runtime_error("cannot start " + Narrow(exe) + " (error " + std::to_string(GetLastError()) +
                                 ")");
    Process process(info.hProcess, info.dwProcessId);
    process.heldThread_ = info.hThread;
    return process;
}

// Does nothing when the process was not launched held or has already been resumed; clearing
// heldThread_ makes a second call and the destructor skip the handle.
void Process::Resume() {
    if (heldThread_ == nullptr)
        return;
    ResumeThread(heldThread_);
    CloseHandle(std::exchange(heldThread_, nullptr));
}

Process Process::Attach(DWORD processId) {
    // SYNCHRONIZE lets Running wait on the handle and the query right lets WaitForExit read the
    // exit code.
    HANDLE handle =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, processId);
    if (handle == nullptr)
        throw std::runtime_error("cannot open process " + std::to_string(processId));
    Process process(handle, processId);
    process.detached_ = true; // not ours to end
    return process;
}

Process::Process(Process&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), heldThread_(std::exchange(other.heldThread_, nullptr)),
      id_(other.id_), detached_(other.detached_) {}

// A held process that was never resumed still counts as running, so it is terminated here; the
// wait gives it up to 10 seconds to end.
Process::~Process() {
    if (heldThread_ != nullptr)
        CloseHandle(heldThread_);
    if (handle_ == nullptr)
        return;
    if (!detached_ && Running()) {
        TerminateProcess(handle_, 99);
        WaitForSingleObject(handle_, 10000);
    }
    CloseHandle(handle_);
}

bool Process::Running() const {
    // A zero timeout only polls: WAIT_TIMEOUT means the handle is not yet signalled, so the
    // process is still alive.
    return WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

DWORD Process::WaitForExit(milliseconds bound) const {
    // Polls Running through WaitFor, bounded by `bound`, and then reads the exit code.
    WaitFor([&] { return !Running(); }, "the end of process " + std::to_string(id_), bound);
    DWORD code = 0;
    GetExitCodeProcess(handle_, &code);
    return code;
}

std::vector<DWORD> ProcessesNamed(std::wstring_view exeName) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot list the processes");
    std::vector<DWORD> found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        const std::wstring_view name(entry.szExeFile);
        // The final TRUE makes the comparison ignore letter case, so L"zTOpenRecorder.EXE" matches
        // too.
        if (CompareStringOrdinal(name.data(), static_cast<int>(name.size()), exeName.data(),
                                 static_cast<int>(exeName.size()), TRUE) == CSTR_EQUAL)
            found.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

// The snapshot lists the threads of every process, so each one is filtered by its owner. Only the
// threads whose suspension succeeded are kept, so the destructor resumes exactly those; threads
// started after the snapshot are not held.
SuspendedProcess::SuspendedProcess(DWORD processId) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot list the threads");
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        if (HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            if (SuspendThread(thread) != static_cast<DWORD>(-1))
                threads_.push_back(thread);
            else
                CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
}

SuspendedProcess::~SuspendedProcess() {
    for (HANDLE thread : threads_) {
        ResumeThread(thread);
        CloseHandle(thread);
    }
}

} // namespace zt::e2e

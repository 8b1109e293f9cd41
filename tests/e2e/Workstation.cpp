/*
 * Builds a throwaway workstation in a scratch folder: the program copied in under one fixed name,
 * an optional engine DLL, the error module and a catalogue written as aliases.cfg. It registers
 * the recording open handler and points an environment variable at the open log. Results are read
 * back afterwards: the reports in ZtError.log, the open log, and the output folder. Free helpers
 * build catalogue text and match reports by searching for JSON fragments.
 */
#include "Workstation.h"

#include "tests/files/OpenRecorder.h"
#include "tests/support/Bytes.h"

#include <sstream>

namespace zt::e2e {
namespace fs = std::filesystem;

Workstation::Workstation(const std::string& catalogue, const WorkstationSetup& setup) {
    const fs::path bin = test::ExecutableFolder();
    // folder_ is declared before exe_, so the scratch folder already exists here. copy_file throws
    // when the source is missing or the target already exists.
    exe_ = folder_.Path() / L"ZtGnImcon.exe";
    fs::copy_file(bin / setup.program, exe_);
    if (!setup.engineFolder.empty())
        folder_.CopyIn(bin / setup.engineFolder / L"IDAPI32.DLL");
    folder_.CopyIn(bin / L"recording" / L"ZtError.dll");
    test::WriteBytes(folder_.Path() / L"aliases.cfg", catalogue);
    test::RegisterOpenRecorder((bin / L"ZtOpenRecorder.exe").wstring());
    // The destructor clears this variable again, so a later workstation in the same test process
    // starts without it.
    SetEnvironmentVariableW(test::kOpenLogVariable, OpenLog().c_str());
}

Workstation::~Workstation() {
    SetEnvironmentVariableW(test::kOpenLogVariable, nullptr);
}

bool Workstation::Opened() const {
    // The wait covers every process with that name, not just those of this workstation, and uses
    // the default bound.
    WaitFor([] { return ProcessesNamed(L"ZtOpenRecorder.exe").empty(); },
            "every ZtOpenRecorder.exe (the shell's open of the file) to end");
    return fs::exists(OpenLog());
}

std::vector<std::string> Workstation::Reports() const {
    std::vector<std::string> reports;
    // A missing log reads as empty, so no reports are returned before the program writes any.
    std::istringstream log(ReadLog(folder_.Path() / L"ZtError.log"));
    for (std::string line; std::getline(log, line);)
        if (!line.empty())
            reports.push_back(line);
    return reports;
}

std::vector<std::string> Workstation::WaitForReports(std::size_t count) const {
    WaitFor([&] { return Reports().size() >= count; }, std::to_string(count) + " report(s) in ZtError.log",
            std::chrono::seconds(60));
    // The log is read again, so the result may hold more than `count` reports.
    return Reports();
}

std::set<std::wstring> OutputEntries() {
    std::set<std::wstring> entries;
    // directory_iterator throws when the folder is missing; EmptyOutputFolder creates it.
    for (const fs::directory_entry& entry : fs::directory_iterator(kOutputFolder))
        entries.insert(entry.path().filename().wstring());
    return entries;
}

void EmptyOutputFolder() {
    CreateDirectoryW(kOutputFolder.parent_path().c_str(), nullptr);
    CreateDirectoryW(kOutputFolder.c_str(), nullptr);
    for (const std::wstring& name : OutputEntries()) {
        const fs::path entry = kOutputFolder / name;
        SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Clearing the attributes first lets DeleteFileW remove read-only files too.
        DeleteFileW(entry.c_str());
    }
}

std::string ReadLog(const fs::path& file) {
    return fs::exists(file) ? test::ReadBytes(file) : std::string();
}

std::string CrLf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

std::string Alias(const char* name, const char* type, std::initializer_list<const char*> open) {
    // Lines end in LF only. Alias("NOMINA", "MSSQL", {"SERVER NAME=SRV"}) gives an INFO header,
    // TYPE=MSSQL, an OPEN header and SERVER NAME=SRV.
    std::string text = std::string("[DATABASES\\") + name + "\\DB INFO]\n";
    if (type != nullptr)
        text += std::string("TYPE=") + type + "\n";
    text += std::string("[DATABASES\\") + name + "\\DB OPEN]\n";
    for (const char* entry : open)
        text += std::string(entry) + "\n";
    return text;
}

HWND AliasList(HWND top) {
    return FindDescendant(top, L"ListBox");
}

std::vector<HWND> OverrideEdits(HWND top) {
    std::vector<HWND> edits;
    for (HWND child : Descendants(top))
        if (Describe(child).className == L"Edit")
            edits.push_back(child);
    return edits;
}

bool Has(const std::string& report, const std::string& field, const std::string& value) {
    // Matches the quoted field followed directly by a colon and the raw value, with no space:
    // Has(r, "kind", "X") looks for "kind":X.
    return report.find("\"" + field + "\":" + value) != std::string::npos;
}

} // namespace zt::e2e

namespace zt::e2e {

std::string Json(std::string_view text) {
    std::string escaped;
    // Only CR, LF, quote and backslash are escaped; every other character is copied unchanged, so
    // a"b becomes a\"b.
    for (const char c : text) {
        if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '"' || c == '\\')
            escaped += std::string("\\") + c;
        else
            escaped += c;
    }
    return escaped;
}

bool HasText(const std::string& report, const std::string& field, std::string_view text) {
    std::string quoted;
    // The text goes between the quotes exactly as given, so it must already be in its escaped
    // form, as Json produces.
    quoted.append(1, '"').append(text).append(1, '"');
    return Has(report, field, quoted);
}

} // namespace zt::e2e

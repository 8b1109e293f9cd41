// The utility started with arguments, as a login script starts it: the whole job without any window,
// its outcome in the exit code and the log, and the same file as the window writes.
#include "Input.h"
#include "MainWindow.h"
#include "Workstation.h"
#include "app/job/CorridaUnica.h"
#include "runtime/CodePages.h"
#include "runtime/Exceptions.h"
#include "tests/support/Bytes.h"
#include "tests/support/FileHolder.h"
#include "tests/support/SystemText.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <windows.h>

namespace zt::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zt::app::kMensajeCorridaEnCurso;
using zt::app::kNombreCorridaUnica;

// The bound on one run before it is treated as hung; callers pass it through test::Scaled, so the
// wait they get can differ from these 60 seconds.
constexpr milliseconds kRunBound = 60s;

// Every window of one process that is shown, and every window of the program's own classes or a box even
// hidden, looked for at every turn of the wait. (This Wine delivers no window events of another process.)
// A box or window that waits for a person would also keep the run from ending within its bound. A window
// created and destroyed between two looks is not seen here: tests/app/SinVentanaTests.cpp counts every
// window that a run creates, from a hook on the run's own thread.
class WindowWatch {
public:
    // Only the process id is kept; each call to Look asks afresh for that process's top-level
    // windows, so a window closed between two looks is never seen.
    explicit WindowWatch(DWORD processId) : processId_(processId) {}

    // Notes any shown top-level window whatever its class. A hidden one is noted only if it is the
    // main window's class, TFrmInfoP50 or the dialog class #32770, so that a box or form created
    // hidden is caught before it is shown.
    void Look() {
        for (HWND top : TopWindows(processId_)) {
            const std::wstring className = ClassName(top);
            if (IsWindowVisible(top))
                Note(L"visible " + className);
            else if (className == kMainWindowClass || className == L"TFrmInfoP50" || className == L"#32770")
                Note(L"hidden " + className);
        }
    }
    // The texts noted so far, in the order first seen; RunWithArguments hands this same vector to
    // its `meanwhile` callback after every look.
    const std::vector<std::wstring>& Seen() const { return seen_; }

private:
    // Keeps each text once, so a window seen at many turns of the wait appears once in Seen() and
    // in Outcome::windowsShown.
    void Note(const std::wstring& seen) {
        if (std::find(seen_.begin(), seen_.end(), seen) == seen_.end())
            seen_.push_back(seen);
    }

    // The id of the process whose windows are looked for, fixed for the watch's life.
    DWORD processId_;
    // Each entry is "visible " or "hidden " followed by a class name, with no duplicates.
    std::vector<std::wstring> seen_;
};

// What RunWithArguments returns for a run that ended by itself; a run that hit its bound throws
// instead, and no Outcome reaches the caller.
struct Outcome {
    // The process's own exit code, as WaitForExit read it.
    DWORD exitCode = 0;
    // The texts WindowWatch noted, in first-seen order; an empty vector is what the tests expect
    // of an unattended run.
    std::vector<std::wstring> windowsShown;
    std::string output; // what reached its redirected standard output
};

// Runs the utility of the workstation with the arguments, watching its windows and reading its output,
// until it ends by itself; fails with TimeoutError if it has not ended within kRunBound. `meanwhile`
// runs after every look, with what the watch has seen so far, e.g. to answer a box that a person is
// meant to answer.
Outcome RunWithArguments(
    const Workstation& station, const std::wstring& arguments,
    const std::function<void(DWORD processId, const std::vector<std::wstring>& seen)>& meanwhile = {}) {
    // Its standard output goes to a file, as a script's "> salida.txt" sends it (the program writes
    // nothing into a pipe: see SalidaDeConsola.cpp).
    const std::filesystem::path outputFile = station.Folder() / L"salida.txt";
    // The handle must be inheritable for the child to get it as its standard output; the rest of
    // the structure is left as default.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // CREATE_ALWAYS empties any salida.txt from an earlier run in the same folder, so
    // Outcome::output holds this run's bytes alone.
    const HANDLE writing = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failing to create the file ends the call before any process starts.
    if (writing == INVALID_HANDLE_VALUE)
        throw std::runtime_error("no file for the output");
    // Held in an optional so it can be built inside the try block and still be used after it.
    std::optional<Process> process;
    // If the launch throws, the parent's copy of the output handle is closed before the exception
    // goes on, so no handle is left open.
    try {
        process.emplace(
            Process::LaunchHeld(station.Exe().wstring(), station.Folder().wstring(), arguments, writing));
    } catch (...) {
        CloseHandle(writing);
        throw;
    }
    // The child has its own inherited copy of the handle, so closing this one leaves its output
    // going to the file.
    CloseHandle(writing);
    // Filled only after the process has ended, so every field describes a finished run.
    Outcome outcome;
    // The watch is made while the process is still held, before any of its windows can exist.
    WindowWatch watch(process->Id());
    // Resuming only now means every window the process creates is made after the watch exists.
    process->Resume();
    // Steady clock, so a change of the wall clock during the run cannot stretch or shorten the
    // bound.
    const auto deadline = std::chrono::steady_clock::now() + test::Scaled(kRunBound);
    // Ends as soon as the process ends, or once the deadline passes with it still running.
    while (process->Running() && std::chrono::steady_clock::now() < deadline) {
        // Returns at once when the process ends, or after 2 ms, so windows are looked for about
        // every 2 ms while the process runs.
        WaitForSingleObject(process->Handle(), 2); // a short look-out, not a pause: it ends with the process
        // The look happens after the wait, so the last look before the loop ends comes after the
        // process has ended or the deadline has passed.
        watch.Look();
        // `meanwhile` sees the watch's texts as of this look; it can answer a box so that the run
        // goes on.
        if (meanwhile)
            meanwhile(process->Id(), watch.Seen());
    }
    // Decided once, so the choice to terminate and the choice to throw below always agree.
    const bool ended = !process->Running();
    // A run still going at the deadline is ended by force, so the test never leaves a stray
    // process behind.
    if (!ended)
        TerminateProcess(process->Handle(), 99);
    // Waits until the process is really gone even after TerminateProcess, so its output file is
    // complete when it is read.
    outcome.exitCode = process->WaitForExit();
    // The Process object is given up before the output file is read.
    process.reset();
    // Read after the process has ended, so the file holds everything the child wrote.
    outcome.output = test::ReadBytes(outputFile);
    // Copied after the last look, so it holds every window seen in any look.
    outcome.windowsShown = watch.Seen();
    // Thrown only after the process is gone and its output collected, and the message states the
    // scaled bound in milliseconds.
    if (!ended)
        throw TimeoutError("the run with arguments " + test::ToUtf8(arguments) +
                           " did not end by itself within " +
                           std::to_string(test::Scaled(kRunBound).count()) + " ms");
    return outcome;
}

// This workstation's name, as every line of its log carries it.
std::string ThisComputer() {
    // Room for the longest computer name plus its terminator.
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // On success GetComputerNameW replaces this with the number of characters written, without the
    // terminator, so only the name is converted.
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    GetComputerNameW(name, &length);
    // Converted to UTF-8 because the log compared against it is read as UTF-8 bytes.
    return test::ToUtf8(std::wstring_view(name, length));
}

// The texts of a log's events, each line's stamp (date, time and this workstation's name) checked and
// taken off.
std::vector<std::string> Events(const std::string& log) {
    // A stamp is 20 characters: "YYYY-MM-DD HH:MM:SS" is 19, plus the space after it; later checks
    // rely on that length.
    static const std::regex date(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )");
    // Built as "[name] ", the exact form that follows the date and time on every line.
    std::string computer = "[";
    computer.append(ThisComputer()).append("] ");
    // One entry per stamped line; continuation lines are joined onto the entry before them.
    std::vector<std::string> events;
    // A log may begin with a UTF-8 byte-order mark; its three bytes are skipped so the first line
    // starts with its date.
    std::size_t start = log.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // Walks the log line by line; an empty log gives no events.
    while (start < log.size()) {
        // Every line must end in CR LF, including the last one.
        const std::size_t end = log.find("\r\n", start);
        // A missing CR LF is reported, but the remaining text is still taken as a last line before
        // the loop stops.
        EXPECT_NE(end, std::string::npos) << "a log line without CR LF";
        // With end equal to npos, the difference is huge, so substr takes everything to the end of
        // the log.
        const std::string line = log.substr(start, end - start);
        // The date and time are only checked for form: two runs cannot agree on their values.
        EXPECT_TRUE(std::regex_search(line, date)) << "no date and time: " << line;
        // Compares the text starting at index 20, right after the date, time and space, with
        // "[name] ".
        EXPECT_EQ(line.compare(20, computer.size(), computer), 0) << "not the workstation's line: " << line;
        // E.g. on a computer named PC1 the stamp is 20 + 6 = 26 characters, and the event text
        // starts at index 26.
        const std::size_t stamp = 20 + computer.size();
        // A line too short to hold a stamp is kept whole, so a malformed line still shows up in a
        // failure message.
        const std::string text = line.size() >= stamp ? line.substr(stamp) : line;
        // A message of several lines keeps them, the later ones indented under the same stamp.
        if (text.rfind("  ", 0) == 0 && !events.empty())
            events.back() += "\r\n" + text.substr(2);
        else
            events.push_back(text);
        // A line without CR LF is the last one, and the loop stops after it has been taken.
        if (end == std::string::npos)
            break;
        // Skips the two bytes of CR LF.
        start = end + 2;
    }
    return events;
}

// Every line of the log is an event of its own, stamped: none continues another, so none was made by a
// text that an event quotes.
void ExpectOneLinePerEvent(const std::string& log) {
    // Indented lines are folded into the event before them, so this count falls short of the line
    // count whenever any line continues another.
    const std::size_t events = Events(log).size();
    // Counts CR LF pairs; each pair ends one line.
    std::size_t lines = 0;
    // Steps past each pair by two so the search never finds the same pair again.
    for (std::size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++lines;
    // Equal only when no line was folded into an earlier one, that is, when no line starts with
    // two blanks.
    EXPECT_EQ(lines, events) << log;
    // Together with the next check, equal counts mean every CR and every LF belongs to a CR LF
    // pair, so no lone break hides inside a line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), static_cast<std::ptrdiff_t>(lines)) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<std::ptrdiff_t>(lines)) << log;
}

// Looks for an exact, whole-event match; a prefix of an event does not count.
bool Contains(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Shorthand for the UTF-8 bytes of a wide text, the form that logs and summaries are compared in.
std::string Utf8(std::wstring_view text) {
    return test::ToUtf8(text);
}

// Every test in this file starts with the output folder emptied.
class UnattendedTest : public ::testing::Test {
protected:
    // Empties the output folder, so no file left by one test can make another pass or fail.
    void SetUp() override { EmptyOutputFolder(); }
    // Takes read-only, hidden and system marks off the output file, so the next test's emptying
    // can remove it.
    void TearDown() override { SetFileAttributesW(kOutputFile.c_str(), FILE_ATTRIBUTE_NORMAL); }
};

// Four aliases: one with the STANDARD driver, one whose driver is written in lower case, a
// database name holding non-ASCII UTF-8, and a Zentor7 whose server name has blanks around it.
const std::string kCatalogue =
    Alias("NOMINA", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=N\xC3\xB3mina A\xC3\xB1o"}) +
    Alias("ARCHIVO", "STANDARD", {}) +
    Alias("CONTABLE", "mssql", {"SERVER NAME=SRVCONTA", "DATABASE NAME=Conta"}) +
    Alias("Zentor7", "MSSQL", {"SERVER NAME=  SRVDATOS\\PRODUCCION ", "DATABASE NAME=GENTE"});

// Runs the window once to capture the file it writes, then runs the same workstation with
// /importar and compares the bytes, the log and the redirected output.
TEST_F(UnattendedTest, WritesWhatTheWindowWritesAndLogsEveryStep) {
    std::string byTheWindow;
    {
        Workstation station(kCatalogue);
        RunningApp app(station.Exe(), station.Folder());
        // The window's import ends with a box that must be answered before the window can close.
        ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
        const HWND box = WaitForMessageBox(app.GetProcess().Id(), kRunBound);
        // Posting IDOK answers the box as a person would, without the test having to wait on it.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        // The window is closed before its file is read, so the bytes read are final.
        EXPECT_EQ(app.Close(), 0u);
        byTheWindow = test::ReadBytes(kOutputFile);
    }
    // A sanity check that the window really wrote the catalogue's aliases before it is used as the
    // expected result.
    ASSERT_NE(byTheWindow.find("[CONTABLE]"), std::string::npos);
    // The file is removed so the unattended run must create it again; a leftover copy cannot match
    // by chance.
    ASSERT_TRUE(DeleteFileW(kOutputFile.c_str()));

    // A second workstation from the same catalogue, so the unattended run starts from the same
    // state the window did.
    Workstation station(kCatalogue);
    const fs::path log = station.Folder() / L"registro de migración.log";
    // A log that already exists must be added to: this line has to survive at its start.
    test::WriteBytes(log, "an earlier line\r\n");
    // The log's path has blanks and a non-ASCII letter, so the whole switch is quoted.
    const Outcome outcome = RunWithArguments(station, L"/importar \"/registro=" + log.wstring() + L"\"");
    EXPECT_EQ(outcome.exitCode, 0u);
    // Byte-for-byte the same file as the window wrote, including its encoding and line ends.
    EXPECT_EQ(test::ReadBytes(kOutputFile), byTheWindow);
    // An unattended run must show no window, and must not even create one hidden of the watched
    // classes.
    EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
    EXPECT_TRUE(station.Reports().empty()) << "the error module was called";
    EXPECT_FALSE(station.Opened()) << "the file was opened";

    const std::string text = test::ReadBytes(log);
    // The earlier line stays first, so the log was opened to add to it, not created anew.
    ASSERT_EQ(text.rfind("an earlier line\r\n", 0), 0u) << "the log is appended to, not replaced";
    // 17 is the length of "an earlier line" (15) plus CR LF (2); the rest is this run's events.
    const std::string appended = text.substr(17);
    // Events also skips a byte-order mark; here none is expected, since the log already existed.
    const std::vector<std::string> events = Events(appended);
    // Two fixed events (start and engine) plus the nine compared below.
    ASSERT_EQ(events.size(), 11u) << appended;
    // Only the version's first part is fixed here; the build number is left open.
    EXPECT_EQ(events[0].rfind("Inicio: ZtGnImcon 16.", 0), 0u) << events[0];
    // The start event repeats the arguments just as they were given, quotes included.
    EXPECT_NE(events[0].find("; argumentos: /importar \"/registro=" + Utf8(log.wstring()) + "\""),
              std::string::npos)
        << events[0];
    // Names the engine's DLL in the station's folder and the number of aliases in its catalogue:
    // 4.
    EXPECT_EQ(events[1],
              "Motor de base de datos encontrado: " + Utf8((station.Folder() / L"IDAPI32.DLL").wstring()) +
                  " (4 alias en el cat\xC3\xA1logo)");
    // The remaining nine events, compared as one list so their order is checked too.
    const std::vector<std::string> rest(events.begin() + 2, events.end());
    EXPECT_EQ(rest,
              (std::vector<std::string>{"Motor detectado: SQL Server (tipo de controlador de Zentor7: MSSQL)",
                                        "Alias a importar: 3", "Escribiendo Archivo de Conexiones Alvenor",
                                        "Generando Alias: NOMINA", "Generando Alias: CONTABLE",
                                        "Generando Alias: Zentor7", "Guardando Archivo...",
                                        "Archivo de Conexiones generado en la ruta: "
                                        "C:\\zentor\\version\\Conexiones.ini",
                                        "Fin: c\xC3\xB3"
                                        "digo de salida 0"}));
    // The redirected output receives exactly the lines added to the log, with the same stamps.
    EXPECT_EQ(outcome.output, appended) << "the same lines go to the output it was started with";
}

// For each engine, the /servidor and /basedatos values given on the command line replace what each
// alias holds, and the cases show which of them each driver's section takes.
TEST_F(UnattendedTest, ServerAndDatabaseImposedAsTheOverrideWouldForEachEngine) {
    // One engine per case, run with the server and database given on the command line.
    struct Case {
        // Shown by SCOPED_TRACE when a check of this case fails.
        const char* name;
        std::string catalogue;
        std::wstring arguments;
        // The whole expected file, built with CR LF line ends.
        std::string expected;
        // One event the log must hold, checked for exact equality.
        const char* event; // one the log must hold
    };
    // FALLA_ aliases cannot be read by this engine: with the override on, none is read.
    const Case cases[] = {
        {"SQL Server, values trimmed",
         Alias("Zentor7", "MSSQL", {"SERVER NAME=VIEJO"}) + Alias("FALLA_Dos", "MSSQL", {}),
         L"/importar \"/servidor= SRVNUEVO\t\" /basedatos=NOMINADB",
         CrLf({"[Zentor7]", "DriverID=MSSQL", "Server=SRVNUEVO", "DataBase=NOMINADB",
               "User_Name=", "Password=", "", "[FALLA_Dos]", "DriverID=MSSQL", "Server=SRVNUEVO",
               "DataBase=NOMINADB", "User_Name=", "Password=", ""}),
         "Nuevos par\xC3\xA1metros: servidor \" SRVNUEVO\t\", base de datos \"NOMINADB\""},
        {"ORACLE takes no server",
         Alias("Zentor7", "ORACLE", {"SERVER NAME=VIEJO"}) + Alias("FALLA_Dos", "ORACLE", {}),
         L"-IMPORTAR -Servidor=IGNORADO -BaseDatos=ORADB",
         CrLf({"[Zentor7]", "DriverID=ORA", "DataBase=ORADB", "User_Name=", "Password=", "", "[FALLA_Dos]",
               "DriverID=ORA", "DataBase=ORADB", "User_Name=", "Password=", ""}),
         "Con ORACLE no se asigna servidor: /servidor no se usa"},
        {"PostgreSQL, both needed",
         Alias("Zentor7", "POSTGRESQL ANSI", {"SERVER NAME=VIEJO"}) +
             Alias("FALLA_Dos", "postgresql ansi", {}),
         L"/SERVIDOR=pg1 /importar /basedatos=Contabilidad\u00F1",
         CrLf({"[Zentor7]", "DriverID=PG", "Server=pg1", "DataBase=Contabilidad\xF1",
               "User_Name=", "Password=", "", "[FALLA_Dos]", "DriverID=PG", "Server=pg1",
               "DataBase=Contabilidad\xF1", "User_Name=", "Password=", ""}),
         "Motor detectado: PostgreSQL (tipo de controlador de Zentor7: POSTGRESQL ANSI)"},
        {"no engine detected: no driver line", Alias("Zentor7", "STANDARD", {"SERVER NAME=VIEJO"}),
         L"/importar /basedatos=D /servidor=S",
         CrLf({"[Zentor7]", "Server=S", "DataBase=D", "User_Name=", "Password=", ""}),
         "Motor detectado: ninguno (tipo de controlador de Zentor7: STANDARD)"},
    };
    // Every case gets its own workstation, log and output file.
    for (const Case& c : cases) {
        // Names the case in any failure reported inside the loop.
        SCOPED_TRACE(c.name);
        // An earlier case's file is removed, so the bytes checked are this case's.
        DeleteFileW(kOutputFile.c_str());
        // This engine fails to read FALLA_ aliases; each case still expects exit code 0, since the
        // override is on.
        Workstation station(c.catalogue, {.engineFolder = L"engine-unreadable-branch"});
        const fs::path log = station.Folder() / L"run.log";
        // The log is added after the case's switches.
        const Outcome outcome = RunWithArguments(station, c.arguments + L" /registro=" + log.wstring());
        // On failure, the run's output is printed to show why.
        EXPECT_EQ(outcome.exitCode, 0u) << outcome.output;
        // Exact bytes: which keys appear, in what order, and the values that were set.
        EXPECT_EQ(test::ReadBytes(kOutputFile), c.expected);
        // Found anywhere in the log, not at a fixed place.
        EXPECT_TRUE(Contains(Events(test::ReadBytes(log)), c.event)) << outcome.output;
        // The case's switches must not bring up any window.
        EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
        // No call to the error module was recorded.
        EXPECT_TRUE(station.Reports().empty());
    }
}

// A file a refused run must leave exactly as it was; its content marks it as written by hand.
const std::string kOldFile = "[VIEJO]\r\nServer=ajustado a mano\r\n";

// The rows of a summary file, each field unquoted: read here apart from the program's own writing.
std::vector<std::vector<std::string>> SummaryRows(const std::string& bytes) {
    std::vector<std::vector<std::string>> rows;
    // A summary without the UTF-8 byte-order mark is a failure, and no rows are returned.
    if (bytes.rfind("\xEF\xBB\xBF", 0) != 0) {
        ADD_FAILURE() << "the summary does not start with the byte-order mark";
        return rows;
    }
    // The row being built and its field; each joins the result only once its separator or CR LF is
    // seen.
    std::vector<std::string> row;
    std::string field;
    // True while inside a quoted field, where ';' and CR LF count as text.
    bool quoted = false;
    // Starts after the three bytes of the byte-order mark.
    for (std::size_t i = 3; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Inside quotes, "" adds one quote and a lone quote ends the quoting; e.g. "a""b" gives
        // a"b.
        if (quoted) {
            // The extra increment consumes the second quote of the pair.
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"')
                field += bytes[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"' && field.empty())
            quoted = true;
        else if (c == ';') {
            // Fields are kept as text, an empty one included.
            row.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            row.push_back(field);
            field.clear();
            rows.push_back(row);
            row.clear();
            // Skips the LF of the pair.
            ++i;
        } else
            field += c;
    }
    // A row with no final CR LF is left in row or field and is not returned, so a torn last line
    // fails this check.
    EXPECT_TRUE(row.empty() && field.empty() && !quoted) << "the summary's last line is not whole";
    return rows;
}

// The header's nine columns, whose order gives each row its indexes: mode at 4, exit code at 7,
// message at 8.
const std::vector<std::string> kSummaryHeader = {"Fecha y hora",
                                                 "Equipo",
                                                 "Usuario",
                                                 "Versi\xC3\xB3n",
                                                 "Modo",
                                                 "Motor",
                                                 "Alias",
                                                 "C\xC3\xB3"
                                                 "digo de salida",
                                                 "Mensaje"};

// The columns ExpectOneRun checks; date, computer, user and version are not among them.
struct SummaryRow {
    // The mode as written in the row; empty for a command line that was refused.
    std::string mode;
    std::string engine;
    // The count of aliases, as text.
    std::string aliases;
    // Compared as its decimal text.
    DWORD exitCode;
    std::string message; // empty: any message
};

// A summary of the header and the one line of one run.
void ExpectOneRun(const fs::path& summary, const SummaryRow& expected) {
    // Read through ReadLog, the same helper used to print the summary when a check fails.
    const std::vector<std::vector<std::string>> rows = SummaryRows(ReadLog(summary));
    // A second run or a torn row would change this count.
    ASSERT_EQ(rows.size(), 2u) << ReadLog(summary);
    EXPECT_EQ(rows[0], kSummaryHeader);
    const std::vector<std::string>& row = rows[1];
    ASSERT_EQ(row.size(), 9u) << ReadLog(summary);
    // The date and time are only checked for form.
    EXPECT_TRUE(std::regex_match(row[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << row[0];
    // Columns 4 to 7: mode, engine, aliases, exit code.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 4, row.begin() + 8),
              (std::vector<std::string>{expected.mode, expected.engine, expected.aliases,
                                        std::to_string(expected.exitCode)}));
    // An empty expected message accepts any message but an empty one.
    if (expected.message.empty())
        EXPECT_FALSE(row[8].empty());
    else
        EXPECT_EQ(row[8], expected.message);
}

// One refusal that ExpectRefusal runs under both modes.
struct RefusalCase {
    const char* name;
    std::string catalogue;
    WorkstationSetup setup;
    std::wstring arguments;
    // File attributes put on the old file before the run; 0 means none, and a nonzero value is
    // checked to survive the run.
    DWORD marks;       // put on the old file
    // When set, the file and then its folder are removed.
    bool removeFolder; // no C:\zentor\version at all
    // When set, the guard mutex is held while the run goes.
    bool otherRun;     // another run holds the workstation
    // The code the import ends with; a dry run beside another run expects 0 instead.
    DWORD exitCode;
    // The expected message after "Error: "; empty accepts any error.
    std::string message;
    // Empty where the refusal comes before an engine has been named.
    const char* engine; // as the summary names it
};

// Built once, on first call, and shared by both modes' tests.
const std::vector<RefusalCase>& RefusalCases() {
    // A Zentor7 with an MSSQL driver and a server, which most cases use.
    static const std::string mssql = Alias("Zentor7", "MSSQL", {"SERVER NAME=S"});
    // The first part of the message for an output file that cannot be created; each case appends
    // the text the system gives for its error.
    static const std::string cannotCreate = "Cannot create file \"C:\\zentor\\version\\Conexiones.ini\". ";
    static const std::vector<RefusalCase> cases = {
        {"no engine",
         mssql,
         {.engineFolder = L""},
         L"",
         0,
         false,
         false,
         3,
         "An error occurred while attempting to initialize the Borland Database Engine (error $2108)",
         ""},
        {"no Zentor7",
         Alias("NOMINA", "MSSQL", {}),
         {},
         L"",
         0,
         false,
         false,
         4,
         "Alias Zentor7 no encontrado. Valide por favor y vuelva a ejecutar la aplicaci\xC3\xB3n.",
         ""},
        {"PostgreSQL without server and database",
         Alias("Zentor7", "POSTGRESQL ANSI", {}),
         {},
         L"",
         0,
         false,
         false,
         4,
         "Debe ingresar un nombre de servidor v\xC3\xA1lido.",
         "PostgreSQL"},
        {"a server of blanks",
         mssql,
         {},
         L"\"/servidor=  \" /basedatos=D",
         0,
         false,
         false,
         4,
         "Debe ingresar un nombre de servidor v\xC3\xA1lido.",
         "SQL Server"},
        {"SQL Server with a server only",
         mssql,
         {},
         L"/servidor=S",
         0,
         false,
         false,
         4,
         "Debe ingresar un nombre de Base de Datos v\xC3\xA1lido.",
         "SQL Server"},
        {"ORACLE with a server only",
         Alias("Zentor7", "ORACLE", {}),
         {},
         L"/servidor=S",
         0,
         false,
         false,
         4,
         "Debe ingresar un nombre de Base de Datos v\xC3\xA1lido.",
         "ORACLE"},
        {"read-only file",
         mssql,
         {},
         L"",
         FILE_ATTRIBUTE_READONLY,
         false,
         false,
         5,
         cannotCreate + Utf8(test::SystemText(ERROR_ACCESS_DENIED)),
         "SQL Server"},
        {"hidden file",
         mssql,
         {},
         L"",
         FILE_ATTRIBUTE_HIDDEN,
         false,
         false,
         5,
         cannotCreate + Utf8(test::SystemText(ERROR_ACCESS_DENIED)),
         "SQL Server"},
        {"system file",
         mssql,
         {},
         L"",
         FILE_ATTRIBUTE_SYSTEM,
         false,
         false,
         5,
         cannotCreate + Utf8(test::SystemText(ERROR_ACCESS_DENIED)),
         "SQL Server"},
        {"no output folder",
         mssql,
         {},
         L"",
         0,
         true,
         false,
         5,
         cannotCreate + Utf8(test::SystemText(ERROR_PATH_NOT_FOUND)),
         "SQL Server"},
        {"an alias whose parameters cannot be read",
         Alias("Uno", "MSSQL", {"SERVER NAME=S1"}) + Alias("FALLA_Dos", "MSSQL", {}) + mssql,
         {.engineFolder = L"engine-unreadable-branch"},
         L"",
         0,
         false,
         false,
         5,
         "",
         "SQL Server"},
        {"another run under way", mssql, {}, L"", 0, false, true, 6, Utf8(kMensajeCorridaEnCurso), ""},
    };
    // The same vector is returned on every call.
    return cases;
}

// The workstation held as another run holds it, for as long as the object lives.
class HeldWorkstation {
public:
    // Asks to create the guard mutex owned from the start; if it already exists, the mutex is
    // opened without being owned.
    HeldWorkstation() : mutex_(CreateMutexW(nullptr, TRUE, kNombreCorridaUnica)) {
        // Any other holder means the guard was taken before this object, so the expected refusal
        // would not be the test's doing.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the workstation was already held";
    }
    // A failing assertion cannot leave the guard held for later tests.
    ~HeldWorkstation() { Release(); }
    // Copying is refused, so only one object can release the handle.
    HeldWorkstation(const HeldWorkstation&) = delete;
    HeldWorkstation& operator=(const HeldWorkstation&) = delete;

    // May be called early; any later call, and the destructor, then do nothing.
    void Release() {
        if (mutex_ == nullptr)
            return;
        // Owned only if this thread created the mutex; the handle is then closed.
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
        // Marks the handle as given back, so Release is safe to call twice.
        mutex_ = nullptr;
    }

private:
    // The guard's handle while held; null once released.
    HANDLE mutex_;
};

// Runs one refusal of the table with /importar or /comprobar (mode) and checks what both have in
// common: the exit code and message, in the log and the summary, the old file and its marks kept, no
// window, no report. A dry run takes no workstation guard: beside another run it ends as a clean one.
void ExpectRefusal(const RefusalCase& c, const std::wstring& mode) {
    // A dry run takes no guard, so beside another run it expects a clean run.
    const bool besideAnotherRun = c.otherRun && mode == L"comprobar";
    // The code expected in this mode.
    const DWORD exitCode = besideAnotherRun ? 0 : c.exitCode;
    // Called per case, since several cases run in one test.
    EmptyOutputFolder();
    // Written before the marks are set; a read-only mark would refuse the write.
    test::WriteBytes(kOutputFile, kOldFile);
    // Checks that the mark could be set; otherwise the case would prove nothing.
    if (c.marks != 0) {
        ASSERT_TRUE(SetFileAttributesW(kOutputFile.c_str(), c.marks));
    }
    // The file is deleted first, because RemoveDirectoryW fails on a folder that still holds a
    // file.
    if (c.removeFolder) {
        DeleteFileW(kOutputFile.c_str());
        ASSERT_TRUE(RemoveDirectoryW(kOutputFolder.c_str()));
    }
    // Constructed only for a case that needs it, so the guard is taken just before the run.
    std::optional<HeldWorkstation> held;
    if (c.otherRun)
        held.emplace();
    // Built after the guard is taken, so the workstation exists only while the guard is already
    // held.
    Workstation station(c.catalogue, c.setup);
    const fs::path log = station.Folder() / L"run.log";
    const fs::path summary = station.Folder() / L"resumen.csv";
    // The log and summary switches come before the case's own arguments.
    const Outcome outcome =
        RunWithArguments(station, L"/" + mode + L" /registro=" + log.wstring() + L" /resumen=" +
                                      summary.wstring() + L" " + c.arguments);
    // Given back right after the run, so the guard is held only while this case's run goes.
    held.reset();
    EXPECT_EQ(outcome.exitCode, exitCode) << outcome.output;
    const std::string text = test::ReadBytes(log);
    // A log that did not exist starts with the byte-order mark.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "a new log starts with the byte-order mark";
    const std::vector<std::string> events = Events(text);
    // At least the error and the end event are needed for the checks below.
    ASSERT_GE(events.size(), 2u);
    // The last event states the exit code the run ended with.
    EXPECT_EQ(events.back(), "Fin: c\xC3\xB3"
                             "digo de salida " +
                                 std::to_string(exitCode));
    // The event just before the end must be the error.
    const std::string error = events[events.size() - 2];
    // The clean dry run found one alias and names the output path in its message.
    if (besideAnotherRun)
        ExpectOneRun(summary, {Utf8(mode), "SQL Server", "1", 0, Utf8(kOutputFile.wstring())});
    else {
        // An empty expected message only checks that the event starts with "Error: ".
        if (c.message.empty())
            EXPECT_EQ(error.rfind("Error: ", 0), 0u) << error;
        else
            EXPECT_EQ(error, "Error: " + c.message);
        // No alias counted, and the summary's message is the log's error without its 7-character
        // "Error: " prefix.
        ExpectOneRun(summary, {Utf8(mode), c.engine, "0", c.exitCode, error.substr(7)});
    }
    // The folder must not have been created again by the run.
    if (c.removeFolder) {
        EXPECT_FALSE(fs::exists(kOutputFolder));
        // Recreated so the next cases find the folder again.
        CreateDirectoryW(kOutputFolder.c_str(), nullptr);
    } else {
        // Bytes unchanged.
        EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
        // The folder holds the old file alone, so no temporary file was left behind.
        EXPECT_EQ(OutputEntries(), std::set<std::wstring>{L"Conexiones.ini"}) << "a temporary file was left";
        // Each bit that was set must still be set.
        EXPECT_EQ(GetFileAttributesW(kOutputFile.c_str()) & c.marks, c.marks) << "the file lost a mark";
    }
    EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
    EXPECT_TRUE(station.Reports().empty()) << "the error module was called";
    EXPECT_FALSE(station.Opened()) << "the file was opened";
    // The marks are taken off so the next case's EmptyOutputFolder can delete the file.
    SetFileAttributesW(kOutputFile.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Every refusal in the table, run with /importar.
TEST_F(UnattendedTest, EachRefusalHasItsExitCodeAndMessageAndKeepsTheOldFile) {
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        ExpectRefusal(c, L"importar");
    }
}

// The same table run with /comprobar: a dry run must fail exactly where the import would.
TEST_F(UnattendedTest, ADryRunEndsWithTheCodeAndMessageOfTheImportForEachRefusal) {
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        ExpectRefusal(c, L"comprobar");
    }
}
// Every entry of the output folder: its bytes, marks and time of last write.
std::map<std::wstring, std::tuple<std::string, DWORD, ULONGLONG>> OutputSnapshot() {
    // Keyed by name, so two snapshots compare entry by entry.
    std::map<std::wstring, std::tuple<std::string, DWORD, ULONGLONG>> snapshot;
    // Each entry of the folder, as OutputEntries lists it.
    for (const std::wstring& name : OutputEntries()) {
        const fs::path entry = kOutputFolder / name;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // The result is not checked: a failure leaves the fields zeroed.
        GetFileAttributesExW(entry.c_str(), GetFileExInfoStandard, &data);
        // The write time joins its high and low 32-bit halves into one 64-bit value, so a rewrite
        // with the same bytes still changes the snapshot.
        snapshot[name] = {test::ReadBytes(entry), data.dwFileAttributes,
                          (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) |
                              data.ftLastWriteTime.dwLowDateTime};
    }
    return snapshot;
}

// The dry run writes nothing, and the lines it logs are exactly the file the import then writes.
TEST_F(UnattendedTest, ADryRunLogsTheSectionsThatTheImportThenWritesAndWritesNothing) {
    // An old file, a backup and a leftover are set up first; none of them may change.
    test::WriteBytes(kOutputFile, kOldFile);
    test::WriteBytes(kBackupFile, "[ANTERIOR]\r\n");
    // What a killed import left: the next import clears it, a dry run leaves it.
    const fs::path leftover = kOutputFolder / L"~Conexiones.ini.0123.89ABCDEF.tmp";
    // The leftover's presence is compared by the snapshot and checked again after the import.
    test::WriteBytes(leftover, "x");
    // Taken before the workstation is made.
    const auto before = OutputSnapshot();

    Workstation station(kCatalogue);
    const fs::path log = station.Folder() / L"run.log";
    // The dry run writes its log in the station's folder, not the output folder.
    const Outcome dryRun = RunWithArguments(station, L"/comprobar /registro=" + log.wstring());
    EXPECT_EQ(dryRun.exitCode, 0u) << dryRun.output;
    // Compares bytes, marks and write time of every entry, and the set of entries.
    EXPECT_EQ(OutputSnapshot(), before) << "the dry run created or changed a file";
    EXPECT_TRUE(dryRun.windowsShown.empty()) << testing::PrintToString(dryRun.windowsShown);
    EXPECT_TRUE(station.Reports().empty());

    const std::vector<std::string> events = Events(test::ReadBytes(log));
    // The prefix of the events that give one line each of the file the import would write.
    const std::string lineEvent = "Se escribir\xC3\xAD"
                                  "a: ";
    // Each such line, with its prefix removed and CR LF added back, in log order.
    std::string wouldWrite;
    for (const std::string& event : events)
        if (event.rfind(lineEvent, 0) == 0)
            wouldWrite += event.substr(lineEvent.size()) + "\r\n";
    EXPECT_TRUE(Contains(events, "Alias a comprobar: 3"));
    // At least the summing-up and the end event.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2],
              "Comprobaci\xC3\xB3n correcta: el Archivo de Conexiones se puede generar "
              "en la ruta: C:\\zentor\\version\\Conexiones.ini");

    // The import without any log switch, on the same workstation.
    const Outcome import = RunWithArguments(station, L"/importar");
    EXPECT_EQ(import.exitCode, 0u) << import.output;
    // A sanity check that the gathered lines hold one of the aliases.
    ASSERT_NE(wouldWrite.find("[CONTABLE]\r\n"), std::string::npos) << wouldWrite;
    // The log is UTF-8; the import's bytes equal those same lines encoded in the system's ANSI
    // code page.
    EXPECT_EQ(test::ReadBytes(kOutputFile), ToCodePage(test::FromUtf8(wouldWrite), GetACP()));
    // The import clears a leftover that the dry run left in place.
    EXPECT_FALSE(fs::exists(leftover));
}

// A summary line of many runs: every column as this workstation fills it in.
void ExpectRunLine(const std::vector<std::string>& row, const std::string& mode, DWORD exitCode) {
    // A torn row would have fewer fields.
    ASSERT_EQ(row.size(), 9u) << testing::PrintToString(row);
    EXPECT_TRUE(std::regex_match(row[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << row[0];
    // Taken the same way as in ThisComputer, but kept wide until compared.
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerLength = MAX_COMPUTERNAME_LENGTH + 1;
    GetComputerNameW(computer, &computerLength);
    // Room for a name of up to 256 characters plus its terminator.
    wchar_t user[257] = {};
    DWORD userLength = 257;
    GetUserNameW(user, &userLength);
    // Exit code 6 is an import turned away: no engine, no aliases, and the message of a run
    // already under way.
    const bool turnedAway = exitCode == 6;
    // Reuses row[0] so the date, already checked for form, need not match.
    EXPECT_EQ(row, (std::vector<std::string>{
                       row[0], Utf8(computer), Utf8(user), "16.0.1.1", mode, turnedAway ? "" : "SQL Server",
                       turnedAway ? "0" : "3", std::to_string(exitCode),
                       turnedAway ? Utf8(kMensajeCorridaEnCurso) : Utf8(kOutputFile.wstring())}));
}

// Sixteen runs together, with one import first turned away, must leave one whole summary line each
// and one shared log.
TEST_F(UnattendedTest, SixteenRunsAtOnceAddOneWholeLineEachToOneSummary) {
    Workstation station(kCatalogue);
    // The name has a blank and a non-ASCII letter.
    const fs::path summary = station.Folder() / L"resumen de la migraci\u00F3n.csv";
    // Not created beforehand, so any run may be the one that starts it and writes its byte-order
    // mark.
    const fs::path log =
        station.Folder() / L"registro compartido.log"; // new: every run may be its first writer
    // Each process together with its mode, for checking its exit code.
    struct Run {
        std::string mode;
        // Launched held and not yet running.
        Process process;
    };
    // Each process is created with its mode before any of them runs.
    std::vector<Run> runs;
    // Even indexes import, odd ones are dry runs: eight of each.
    for (int i = 0; i < 16; ++i) {
        // Both switch values are quoted, since both paths have blanks.
        const std::string mode = i % 2 == 0 ? "importar" : "comprobar";
        runs.push_back(
            {mode, Process::LaunchHeld(station.Exe().wstring(), station.Folder().wstring(),
                                       L"/" + test::FromUtf8(mode) + L" \"/resumen=" + summary.wstring() +
                                           L"\" \"/registro=" + log.wstring() + L"\"")});
    }
    // The workstation is held as another run would hold it until an import has been turned away; the imports
    // that start later race each other for it.
    HeldWorkstation held;
    // Resumed only after the guard is held, so no import can take it first.
    for (Run& run : runs)
        run.process.Resume();
    // Waits, with kRunBound as its bound, until at least one import has ended while the guard is
    // held.
    WaitFor(
        [&] {
            // Any import that has ended is taken as turned away; its code is checked below.
            return std::any_of(runs.begin(), runs.end(), [](const Run& run) {
                return run.mode == "importar" && !run.process.Running();
            });
        },
        "an import to be turned away", kRunBound);
    // Now the other imports can take the guard, one after another.
    held.Release();
    // Mode and code pairs, compared as a multiset since the end order is not known.
    std::multiset<std::pair<std::string, DWORD>> ended;
    for (const Run& run : runs) {
        // Each wait is given kRunBound of its own.
        const DWORD exitCode = run.process.WaitForExit(kRunBound);
        // A dry run takes no guard; an import either ran or was turned away.
        const std::set<DWORD> possible = run.mode == "comprobar" ? std::set<DWORD>{0} : std::set<DWORD>{0, 6};
        // Dry runs must end with 0; an import may end with 0 or 6.
        EXPECT_TRUE(possible.contains(exitCode)) << run.mode << " ended with " << exitCode;
        // Recorded so it can be compared with the summary's rows.
        ended.insert({run.mode, exitCode});
    }
    // At least the import that ended while the guard was held was turned away.
    EXPECT_GE(ended.count({"importar", 6}), 1u);

    const std::vector<std::vector<std::string>> rows = SummaryRows(test::ReadBytes(summary));
    // The header and one row per run: 17.
    ASSERT_EQ(rows.size(), 17u) << test::ReadBytes(summary);
    EXPECT_EQ(rows[0], kSummaryHeader);
    std::multiset<std::pair<std::string, DWORD>> summarized;
    // Row 0 is the header.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // A torn row is reported and left out of the comparison.
        if (rows[i].size() != 9)
            ADD_FAILURE() << "line " << i << " is not whole: " << testing::PrintToString(rows[i]);
        else {
            // Column 7 is the exit code; a row of nine fields has one.
            const DWORD exitCode = static_cast<DWORD>(std::stoul(rows[i][7]));
            // The row's own mode is used, so each row is checked as the run it claims to be.
            ExpectRunLine(rows[i], rows[i][4], exitCode);
            // Collected to compare with what the processes returned.
            summarized.insert({rows[i][4], exitCode});
        }
    }
    // Each run has exactly one row, with the code its process returned.
    EXPECT_EQ(summarized, ended) << "each run's line with the code its process returned";

    // One log that all of them created together: one byte-order mark, at its start; every line whole.
    const std::string text = test::ReadBytes(log);
    // The mark is written only at the file's start.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "the log does not start with the byte-order mark";
    // Counts every occurrence, so one written in the middle by a second writer shows up.
    std::size_t marks = 0;
    // Steps past each mark by its three bytes.
    for (std::size_t at = text.find("\xEF\xBB\xBF"); at != std::string::npos;
         at = text.find("\xEF\xBB\xBF", at + 3))
        ++marks;
    EXPECT_EQ(marks, 1u) << "byte-order marks in the shared log";
    // No line of one run is cut or interleaved with another's.
    ExpectOneLinePerEvent(text); // every line stamped, ending in CR LF
    const std::vector<std::string> events = Events(text);
    // One start event per run.
    const auto starts = std::count_if(events.begin(), events.end(), [](const std::string& event) {
        return event.rfind("Inicio: ", 0) == 0;
    });
    // One end event per run.
    const auto ends = std::count_if(events.begin(), events.end(), [](const std::string& event) {
        return event.rfind("Fin: c\xC3\xB3"
                           "digo de salida ",
                           0) == 0;
    });
    // Sixteen runs give sixteen start events and sixteen end events.
    EXPECT_EQ(starts, 16);
    EXPECT_EQ(ends, 16);
}

// When the summary cannot be written, a failed run keeps its own code, and a run that succeeded
// ends with 7.
TEST_F(UnattendedTest, AJobThatFailedKeepsItsCodeWhenItsSummaryLineCannotBeWritten) {
    struct Case {
        const char* name;
        std::string catalogue;
        WorkstationSetup setup;
        // Nonzero to put an old file with that mark in place.
        DWORD outputMarks; // put on an old file
        // The code expected: 7 for a successful run, the failure's own code otherwise.
        DWORD exitCode;
    };
    // Four cases: a run that wrote the file, and three that fail.
    const Case cases[] = {
        {"the file written: the summary's own code", kCatalogue, {}, 0, 7},
        {"no engine", Alias("Zentor7", "MSSQL", {}), {.engineFolder = L""}, 0, 3},
        {"no Zentor7", Alias("NOMINA", "MSSQL", {}), {}, 0, 4},
        {"the file cannot be replaced", kCatalogue, {}, FILE_ATTRIBUTE_READONLY, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty output folder.
        EmptyOutputFolder();
        // Only a case that marks the file needs an old one in place.
        if (c.outputMarks != 0) {
            test::WriteBytes(kOutputFile, kOldFile);
            ASSERT_TRUE(SetFileAttributesW(kOutputFile.c_str(), c.outputMarks));
        }
        // The workstation is set up after the output folder.
        Workstation station(c.catalogue, c.setup);
        const fs::path log = station.Folder() / L"run.log";
        const fs::path summary = station.Folder() / L"resumen.csv";
        // A summary that cannot be opened as a file (a folder of that name): refused at once, nothing to
        // wait for.
        ASSERT_TRUE(CreateDirectoryW(summary.c_str(), nullptr));
        const Outcome outcome = RunWithArguments(station, L"/importar /registro=" + log.wstring() +
                                                              L" /resumen=" + summary.wstring());
        // Marks are taken off right away, so the next case can empty the folder.
        SetFileAttributesW(kOutputFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
        // The folder in place of the summary must stay empty.
        EXPECT_TRUE(fs::is_empty(summary)) << "something was written into the folder";
        const std::vector<std::string> events = Events(test::ReadBytes(log));
        ASSERT_GE(events.size(), 2u);
        // The summary error comes last before the end event, whatever the job did before.
        EXPECT_EQ(
            std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"Error: No se pudo escribir el resumen \"" + Utf8(summary.wstring()) +
                                          "\". " + Utf8(test::SystemText(ERROR_ACCESS_DENIED)),
                                      "Fin: c\xC3\xB3"
                                      "digo de salida " +
                                          std::to_string(c.exitCode)}));
    }
}

// An external program holds the summary open: the run waits, gives up, and ends with 7.
TEST_F(UnattendedTest, ASummaryHeldOpenByAnotherProgramMakesTheRunWaitThenEndWithItsOwnCode) {
    Workstation station(kCatalogue);
    const fs::path log = station.Folder() / L"run.log";
    const fs::path summary = station.Folder() / L"resumen.csv";
    // An earlier line that must be left as it is.
    test::WriteBytes(summary, "una l\xC3\xADnea anterior\r\n");
    Outcome outcome;
    // Measured around the run, to check that the run waited.
    std::chrono::steady_clock::duration waited{};
    {
        // Scoped so the file is let go once the run is over.
        const test::FileHolder holder(summary.wstring());
        // Guards against timing the wait before the file is actually held.
        ASSERT_TRUE(holder.WaitUntilHeld()) << "ZtFileHolder.exe did not report holding the file within 30 s";
        const auto start = std::chrono::steady_clock::now();
        outcome = RunWithArguments(station, L"/importar /registro=" + log.wstring() + L" /resumen=" +
                                                summary.wstring());
        // The time the whole run took, waiting included.
        waited = std::chrono::steady_clock::now() - start;
    }
    // The file was written, but the summary could not be: 7.
    EXPECT_EQ(outcome.exitCode, 7u) << outcome.output;
    // At least 29 seconds of the 30 the log names.
    EXPECT_GE(waited, 29s) << "the run gave up before the wait was over";
    // Unchanged: the line was not added.
    EXPECT_EQ(test::ReadBytes(summary), "una l\xC3\xADnea anterior\r\n");
    // The job itself was done before the summary was tried.
    EXPECT_NE(test::ReadBytes(kOutputFile).find("[CONTABLE]"), std::string::npos)
        << "the file was not written";
    const std::vector<std::string> events = Events(test::ReadBytes(log));
    ASSERT_GE(events.size(), 4u);
    const std::string named = "El resumen \"" + Utf8(summary.wstring()) + "\" ";
    // The order: file written, the notice of the wait, the error with the sharing violation's
    // system text, then the end.
    EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
              (std::vector<std::string>{
                  "Archivo de Conexiones generado en la ruta: C:\\zentor\\version\\Conexiones.ini",
                  named + "est\xC3\xA1 en uso por otro programa: se reintenta durante 30 s",
                  "Error: No se pudo escribir el resumen \"" + Utf8(summary.wstring()) + "\". " +
                      Utf8(test::SystemText(ERROR_SHARING_VIOLATION)),
                  "Fin: c\xC3\xB3"
                  "digo de salida 7"}));
}

// A summary let go during the wait receives its line, and the run ends with 0.
TEST_F(UnattendedTest, ASummaryLetGoWithinTheWaitTakesTheLine) {
    Workstation station(kCatalogue);
    const fs::path log = station.Folder() / L"run.log";
    const fs::path summary = station.Folder() / L"resumen.csv";
    // Created empty before it is held.
    test::WriteBytes(summary, "");
    // The optional lets the callback let go of the file by resetting it.
    std::optional<test::FileHolder> holder(summary.wstring());
    // Guards against a run that never met a held file.
    ASSERT_TRUE(holder->WaitUntilHeld()) << "ZtFileHolder.exe did not report holding the file within 30 s";
    // Let go once the run says that it waits.
    const Outcome outcome = RunWithArguments(
        station, L"/comprobar /registro=" + log.wstring() + L" /resumen=" + summary.wstring(),
        [&](DWORD, const std::vector<std::wstring>&) {
            // The log is read at every look; the file is let go as soon as the run says it waits.
            if (holder && ReadLog(log).find("en uso por otro programa") != std::string::npos)
                holder.reset();
        });
    // The holder was reset, so the wait was announced.
    EXPECT_FALSE(holder.has_value()) << "the run did not say that it waited";
    EXPECT_EQ(outcome.exitCode, 0u) << outcome.output;
    // The one row of a successful dry run: three aliases and the output path.
    ExpectOneRun(summary, {"comprobar", "SQL Server", "3", 0, Utf8(kOutputFile.wstring())});
}

// An access fault inside the engine ends the run with 8, after its log and summary lines, and
// leaves the file and its backup as they were.
TEST_F(UnattendedTest, ACrashEndsTheRunWithItsOwnCodeAfterItsLogAndSummaryLines) {
    struct Case {
        const char* name;
        std::string catalogue;
        std::wstring engineFolder;
        // Compared as a prefix of the third-last event.
        std::string lastStep; // the log's last event before the crash
        // Put into the expected message's pattern.
        std::string fault;    // what the message says of the access
    };
    // One fault as the engine starts, one while reading the parameters of CAE_CONTABLE.
    const Case cases[] = {
        {"the engine faults as it starts", Alias("Zentor7", "MSSQL", {}), L"engine-crashing",
         "Inicio: ", "escritura en 0x00000000"},
        {"the engine faults reading an alias's parameters",
         Alias("NOMINA", "MSSQL", {"SERVER NAME=S"}) + Alias("CAE_CONTABLE", "MSSQL", {}) +
             Alias("Zentor7", "MSSQL", {}),
         L"engine-faulting", "Generando Alias: CAE_CONTABLE", "escritura en 0x00000010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyOutputFolder();
        // The old file and a backup are both in place, so a change to either would show.
        test::WriteBytes(kOutputFile, kOldFile);
        test::WriteBytes(kBackupFile, "[ANTERIOR]\r\n");
        // Compared after the crash.
        const auto before = OutputSnapshot();
        // The case's engine folder chooses how the engine crashes.
        Workstation station(c.catalogue, {.engineFolder = c.engineFolder});
        const fs::path log = station.Folder() / L"run.log";
        const fs::path summary = station.Folder() / L"resumen.csv";
        const Outcome outcome = RunWithArguments(station, L"/importar /registro=" + log.wstring() +
                                                              L" /resumen=" + summary.wstring());
        // A crash ends with 8 in both cases.
        EXPECT_EQ(outcome.exitCode, 8u) << outcome.output;
        const std::vector<std::string> events = Events(test::ReadBytes(log));
        // Last step, error, end.
        ASSERT_GE(events.size(), 3u) << outcome.output;
        // The last step logged before the crash.
        EXPECT_EQ(events[events.size() - 3].rfind(c.lastStep, 0), 0u) << events[events.size() - 3];
        // The error event, whose message the summary must also hold.
        const std::string error = events[events.size() - 2];
        // The path of the station's engine DLL, the module expected to be named.
        const std::string module = Utf8((station.Folder() / L"IDAPI32.DLL").wstring());
        // Exception code, fault text, an 8-digit address, module and offset, with "0x" and
        // upper-case hex digits.
        EXPECT_TRUE(std::regex_match(error, std::regex("Error: Excepci\xC3\xB3n 0xC0000005 \\(acceso no "
                                                       "v\xC3\xA1lido a la memoria: " +
                                                       c.fault +
                                                       "\\) en la direcci\xC3\xB3n 0x[0-9A-F]{8}, en el "
                                                       "m\xC3\xB3"
                                                       "dulo .+ \\(\\+0x[0-9A-F]{8}\\): la "
                                                       "ejecuci\xC3\xB3n se interrumpi\xC3\xB3")))
            << error;
        // The module named is the station's own engine DLL.
        EXPECT_NE(error.find("m\xC3\xB3"
                             "dulo " +
                             module + " (+0x"),
                  std::string::npos)
            << error;
        // The end event still follows the crash.
        EXPECT_EQ(events.back(), "Fin: c\xC3\xB3"
                                 "digo de salida 8");
        // No engine is named, no alias is counted, and the message is the error without "Error: ".
        ExpectOneRun(summary, {"importar", "", "0", 8, error.substr(7)});
        // The file and its backup are left untouched.
        EXPECT_EQ(OutputSnapshot(), before) << "the file or its backup changed";
        EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
        EXPECT_TRUE(station.Reports().empty());
    }
}

// The message the window sends to the error module and the error in the log are the same.
TEST_F(UnattendedTest, AParameterFetchErrorIsLoggedAsTheWindowReportsIt) {
    // The middle alias is one this engine cannot read.
    const std::string catalogue = Alias("Uno", "MSSQL", {"SERVER NAME=S1"}) +
                                  Alias("FALLA_Dos", "MSSQL", {}) + Alias("Zentor7", "MSSQL", {});
    std::string reported;
    {
        Workstation station(catalogue, {.engineFolder = L"engine-unreadable-branch"});
        RunningApp app(station.Exe(), station.Folder());
        ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
        // The first report the window sends.
        reported = station.WaitForReports(1).front();
        // The window must still close with 0.
        EXPECT_EQ(app.Close(), 0u);
    }
    // A second workstation, so the window's run leaves no trace.
    Workstation station(catalogue, {.engineFolder = L"engine-unreadable-branch"});
    const fs::path log = station.Folder() / L"run.log";
    const Outcome outcome = RunWithArguments(station, L"/importar /registro=" + log.wstring());
    // An unreadable alias ends the unattended run with 5.
    EXPECT_EQ(outcome.exitCode, 5u);
    const std::vector<std::string> events = Events(test::ReadBytes(log));
    ASSERT_GE(events.size(), 2u);
    // The event before the end is the error.
    const std::string error = events[events.size() - 2];
    ASSERT_EQ(error.rfind("Error: ", 0), 0u) << error;
    // The message names the alias that failed.
    EXPECT_NE(error.find("FALLA_Dos"), std::string::npos) << error;
    // The report's "message" field holds the log's text, as Json renders it.
    EXPECT_TRUE(HasText(reported, "message", Json(error.substr(7)))) << reported << "\n" << error;
}

// A line break inside an alias's name, server or database ends the run with 5 and leaves the file
// alone.
TEST_F(UnattendedTest, ATextThatWouldBreakALineOfTheFileEndsTheRunWithCode5) {
    struct Case {
        const char* name;
        std::string catalogue;
        // Written with <CR><LF> where the break was, as the log shows it.
        std::string event; // one that the log must hold, on one line
        std::string error;
    };
    // The middle of the refusal, between the alias and the part it names.
    const std::string refused = "\" no se puede escribir en Conexiones.ini: ";
    // The refusal's end, the same for every part named.
    const std::string fromTheEngine = " contiene un salto de l\xC3\xADnea. Corrija el alias en la "
                                      "configuraci\xC3\xB3n del motor de base de datos.";
    // A sound Zentor7, for the cases that break another alias.
    const std::string zentor7 = Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=GENTE"});
    // A break in the server, in the database, and in an alias's name.
    const Case cases[] = {
        {"a section smuggled in through the server",
         zentor7 + Alias("NOMINA", "MSSQL", {"SERVER NAME=SRV<CR><LF>[Inyectado]<CR><LF>DriverID=PG"}),
         "Generando Alias: NOMINA",
         "El alias \"NOMINA" + refused + "su servidor (SERVER NAME)" + fromTheEngine},
        {"a password smuggled in through the database",
         Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=GENTE<LF>Password=robada"}),
         "Generando Alias: Zentor7",
         "El alias \"Zentor7" + refused + "su base de datos (DATABASE NAME)" + fromTheEngine},
        {"an alias name that would forge a line of the log",
         zentor7 + Alias("X<CR><LF>2020-01-01 00:00:00 Fin", "MSSQL", {}),
         "Generando Alias: X<CR><LF>2020-01-01 00:00:00 Fin",
         "El alias \"X<CR><LF>2020-01-01 00:00:00 Fin" + refused + "su nombre" + fromTheEngine},
    };
    // Each case runs with an engine folder that gives alias values with line breaks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand, since cases in one test share its setup.
        SetUp();
        // An old file that must survive.
        test::WriteBytes(kOutputFile, kOldFile);
        Workstation station(c.catalogue, {.engineFolder = L"engine-line-breaks"});
        const fs::path log = station.Folder() / L"run.log";
        // Only a log; no summary is asked for.
        const Outcome outcome = RunWithArguments(station, L"/importar /registro=" + log.wstring());
        EXPECT_EQ(outcome.exitCode, 5u) << outcome.output;
        const std::string text = test::ReadBytes(log);
        // No break reached the log's lines.
        ExpectOneLinePerEvent(text);
        const std::vector<std::string> events = Events(text);
        ASSERT_GE(events.size(), 2u);
        // The step that met the alias is logged before the refusal.
        EXPECT_TRUE(Contains(events, c.event)) << text;
        // The error names the alias and the part that held the break.
        EXPECT_EQ(events[events.size() - 2], "Error: " + c.error);
        // The run ends with 5.
        EXPECT_EQ(events.back(), "Fin: c\xC3\xB3"
                                 "digo de salida 5");
        // The old file is kept and no temporary file is left.
        EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
        EXPECT_EQ(OutputEntries(), std::set<std::wstring>{L"Conexiones.ini"}) << "a temporary file was left";
        EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
        EXPECT_TRUE(station.Reports().empty());
    }
}

// A line break in a command-line value is refused before the engine is reached.
TEST_F(UnattendedTest, AServerOrDatabaseWithALineBreakIsABadCommandLine) {
    // The file to keep.
    test::WriteBytes(kOutputFile, kOldFile);
    // No engine at all: a line that reached the engine would end with its code, 3.
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=S"}), {.engineFolder = L""});
    // The log of the refused run.
    const fs::path log = station.Folder() / L"run.log";
    // The database value holds a real CR LF, quoted so it reaches the program as one argument.
    const Outcome outcome = RunWithArguments(
        station, L"/importar /servidor=NUEVO \"/basedatos=BD\r\n[Inyectado]\" /registro=" + log.wstring());
    // 2 is the code of a bad command line.
    EXPECT_EQ(outcome.exitCode, 2u) << outcome.output;
    const std::string text = test::ReadBytes(log);
    ExpectOneLinePerEvent(text);
    const std::vector<std::string> events = Events(text);
    // Start, refusal and end, with no step between them.
    ASSERT_EQ(events.size(), 3u) << text;
    // The start event shows the break as <CR><LF>, so the log keeps one event per line.
    EXPECT_NE(
        events[0].find("; argumentos: /importar /servidor=NUEVO /basedatos=BD<CR><LF>[Inyectado] /registro="),
        std::string::npos)
        << events[0];
    // The refusal names the switch and shows its value with the break written out.
    EXPECT_EQ(events[1], "L\xC3\xADnea de comandos incorrecta: \"/basedatos\" contiene un salto de "
                         "l\xC3\xADnea: \"BD<CR><LF>[Inyectado]\". Use /? para ver el uso.");
    EXPECT_EQ(events[2], "Fin: c\xC3\xB3"
                         "digo de salida 2");
    // The old file is kept.
    EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
    EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
}

// Each malformed command line ends with 2 after three events, runs nothing and leaves the old
// file.
TEST_F(UnattendedTest, BadCommandLinesRunNothing) {
    struct Case {
        // What each case gives before the log and summary switches.
        std::wstring arguments; // a log and a summary are added after them
        std::string reason;
    };
    // An unknown switch, a stray word, a missing value, an unwanted value, a repeated switch, both
    // modes at once, and a value without a mode.
    const Case cases[] = {
        {L"/importar /rapido", "modificador desconocido: \"/rapido\""},
        {L"importar", "argumento no reconocido: \"importar\""},
        {L"/importar /servidor", "\"/servidor\" se escribe /servidor=VALOR"},
        {L"/importar=si", "\"/importar\" no lleva valor"},
        {L"/importar /basedatos=A -BASEDATOS=B", "modificador repetido: \"/basedatos\""},
        {L"/comprobar -Importar", "/importar y /comprobar no se usan juntos"},
        {L"/servidor=S",
         "/servidor, /basedatos, /registro, /resumen y /unavez solo se usan con /importar o /comprobar"},
    };
    // Written once, kept by every case.
    test::WriteBytes(kOutputFile, kOldFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.arguments));
        // A fresh workstation per case.
        Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=S"}));
        const fs::path log = station.Folder() / L"run.log";
        const fs::path summary = station.Folder() / L"resumen.csv";
        // The log and summary are appended after the case's arguments.
        const Outcome outcome = RunWithArguments(station, c.arguments + L" /registro=" + log.wstring() +
                                                              L" /resumen=" + summary.wstring());
        // Every case here ends with 2.
        EXPECT_EQ(outcome.exitCode, 2u);
        const std::vector<std::string> events = Events(test::ReadBytes(log));
        // Start, refusal and end.
        ASSERT_EQ(events.size(), 3u);
        // The reason followed by the pointer to /?.
        EXPECT_EQ(events[1],
                  "L\xC3\xADnea de comandos incorrecta: " + c.reason + ". Use /? para ver el uso.");
        // Mode and engine are empty, no aliases, and the message is the whole second event.
        ExpectOneRun(summary, {"", "", "0", 2, events[1]});
        EXPECT_EQ(events[2], "Fin: c\xC3\xB3"
                             "digo de salida 2");
        // The file is kept.
        EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
        EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
        EXPECT_TRUE(station.Reports().empty());
    }
    // Without /registro the output still says why; a log that cannot be opened is refused the same way.
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=S"}));
    // Without /registro, the reason can only be read from the output.
    Outcome outcome = RunWithArguments(station, L"-importar -importar");
    EXPECT_EQ(outcome.exitCode, 2u);
    // The repeated switch is named as /importar, though it was given with a dash.
    EXPECT_NE(outcome.output.find("modificador repetido: \"/importar\""), std::string::npos)
        << outcome.output;
    const fs::path summary = station.Folder() / L"resumen.csv";
    // A log in a folder that does not exist.
    outcome = RunWithArguments(station,
                               L"/importar /registro=C:\\no\\existe\\run.log /resumen=" + summary.wstring());
    EXPECT_EQ(outcome.exitCode, 2u);
    // The output tells why the log could not be opened.
    EXPECT_NE(outcome.output.find("Error: No se puede abrir el registro \"C:\\no\\existe\\run.log\". "),
              std::string::npos)
        << outcome.output;
    // The summary still takes a row, with the mode known and any message accepted.
    ExpectOneRun(summary, {"importar", "", "0", 2, ""});
    EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
    // The file is kept.
    EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
}

// /? shows the usage in a box that waits for a person; no summary is written.
TEST_F(UnattendedTest, UsageIsShownInAMessageBoxThatAPersonAnswers) {
    Workstation station(Alias("Zentor7", "MSSQL", {}));
    const fs::path summary = station.Folder() / L"resumen.csv";
    // An earlier line that must stay alone in the summary.
    const std::string earlier = "una l\xC3\xADnea anterior\r\n";
    // /? alone, and among switches of a run that it stops, a summary named: a person asked, no run is
    // summarised.
    for (const std::wstring& arguments :
         {std::wstring(L"/?"), L"/importar \"/resumen=" + summary.wstring() + L"\" -?"}) {
        SCOPED_TRACE(Utf8(arguments));
        // Rewritten for each argument list.
        test::WriteBytes(summary, earlier);
        // Filled once, with the text and title read from the box before it is answered.
        std::optional<MessageBoxInfo> box;
        // Answered only once the watch has seen it, so that the watch is shown to see a window.
        const Outcome outcome =
            RunWithArguments(station, arguments, [&](DWORD processId, const std::vector<std::wstring>& seen) {
                // The boxes of the process.
                const std::vector<HWND> boxes = MessageBoxes(processId);
                // Waits until a box exists, none has been read yet, and the watch has noted it as
                // shown.
                if (boxes.empty() || box ||
                    std::find(seen.begin(), seen.end(), L"visible #32770") == seen.end())
                    return;
                // Read before it is answered.
                box = ReadMessageBox(boxes.front());
                // Answering lets the process end by itself.
                PostMessageW(boxes.front(), WM_COMMAND, IDOK, 0);
            });
        // The summary is left untouched.
        EXPECT_EQ(test::ReadBytes(summary), earlier) << "the summary was touched";
        ASSERT_TRUE(box.has_value()) << "no message box";
        // The box's title.
        EXPECT_EQ(box->title, L"Importar Conexiones BDE a Alvenor");
        // The usage line comes first in the box's text.
        EXPECT_EQ(
            box->text.rfind(L"Uso: ZtGnImcon [/importar | /comprobar] [/servidor=NOMBRE] [/basedatos=NOMBRE] "
                            L"[/registro=ARCHIVO] [/resumen=ARCHIVO] [/unavez]\r\n",
                            0),
            0u)
            << Utf8(box->text);
        // The text also lists the exit codes.
        EXPECT_NE(box->text.find(L"C\u00F3digos de salida:"), std::wstring::npos) << Utf8(box->text);
        // Showing the usage ends with 2.
        EXPECT_EQ(outcome.exitCode, 2u);
        // The watch that finds no window in the other tests sees this one.
        EXPECT_NE(std::find(outcome.windowsShown.begin(), outcome.windowsShown.end(), L"visible #32770"),
                  outcome.windowsShown.end())
            << testing::PrintToString(outcome.windowsShown);
        // Nothing was written; SetUp left the folder empty.
        EXPECT_FALSE(fs::exists(kOutputFile));
    }
}

// The window too refuses while the guard is held, and runs once it is given back.
TEST_F(UnattendedTest, TheWindowTooRefusesARunWhileAnotherHoldsTheWorkstation) {
    test::WriteBytes(kOutputFile, kOldFile);
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=S"}));
    // The window is started before the guard is taken.
    RunningApp app(station.Exe(), station.Folder());
    // Held as another run would hold it, for this click only.
    const HANDLE held = CreateMutexW(nullptr, TRUE, kNombreCorridaUnica);
    ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
    // The refusal reaches the error module as one report.
    const std::vector<std::string> reports = station.WaitForReports(1);
    // Given back once the report is in, so the second click can run.
    ReleaseMutex(held);
    CloseHandle(held);
    // The report's message is the same text as that of a run under way.
    EXPECT_TRUE(HasText(reports.front(), "message", Utf8(kMensajeCorridaEnCurso))) << reports.front();
    EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
    // The refused run shows no TFrmInfoP50 form.
    EXPECT_TRUE(TopWindows(app.GetProcess().Id(), L"TFrmInfoP50").empty());
    // Once the other run is over, the window runs.
    ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
    const HWND box = WaitForMessageBox(app.GetProcess().Id(), kRunBound);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The window closes with 0.
    EXPECT_EQ(app.Close(), 0u);
    // The file was rewritten.
    EXPECT_NE(test::ReadBytes(kOutputFile), kOldFile);
}

} // namespace
} // namespace zt::e2e

namespace zt::e2e {
namespace {

// The lines of a console's screen buffer that hold text.
std::vector<std::wstring> ConsoleLines(HANDLE screen) {
    // Zeroed, so a failing call leaves nothing read.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::vector<std::wstring> lines;
    // Without a console, no lines.
    if (!GetConsoleScreenBufferInfo(screen, &info))
        return lines;
    // Rows from the top down to the cursor's row, which has been written up to.
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        // One full row of the buffer's width, filled with blanks.
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        // Reads that row's characters from column 0.
        ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()), COORD{0, row},
                                    &read);
        // Trailing blanks go; a row of blanks only has none left, since npos + 1 is 0.
        line.erase(line.find_last_not_of(L' ') + 1);
        // Empty rows are dropped.
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The wide form, for building an expected text.
std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    GetComputerNameW(name, &length);
    // The length written by the call, without the terminator.
    return std::wstring(name, length);
}

// Started from a console with no redirection, the program writes its log lines to that console.
TEST_F(UnattendedTest, StartedFromAConsoleItWritesTheLogThere) {
    // A console of this test's own, wide enough that no line wraps, which the program started from here
    // shares.
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << GetLastError();
    // CONOUT$ opens the console's active screen buffer, to read what was written.
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    // 400 columns wide, so no line wraps onto a second row.
    SetConsoleScreenBufferSize(screen, COORD{400, 100});
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=S"}));
    // The program shares the console, having no handles of its own.
    Process process = Process::LaunchHeld(station.Exe().wstring(), station.Folder().wstring(), L"/importar");
    process.Resume();
    // Waits for the run with kRunBound as its bound.
    const DWORD exitCode = process.WaitForExit(kRunBound);
    std::string shown;
    // Joined with CR LF, so Events can read them as a log.
    for (const std::wstring& line : ConsoleLines(screen))
        shown += Utf8(line) + "\r\n";
    CloseHandle(screen);
    // The console is given up.
    FreeConsole();
    EXPECT_EQ(exitCode, 0u);
    const std::vector<std::string> events = Events(shown);
    // With one alias the run gives nine events.
    ASSERT_EQ(events.size(), 9u) << shown;
    // Here the start event names the version, the computer and the arguments exactly.
    EXPECT_EQ(events[0], "Inicio: ZtGnImcon 16.0.1.1 en " + Utf8(ComputerName()) + "; argumentos: /importar");
    // The eighth event names the path of the written file.
    EXPECT_EQ(events[7], "Archivo de Conexiones generado en la ruta: C:\\zentor\\version\\Conexiones.ini");
    EXPECT_EQ(events[8], "Fin: c\xC3\xB3"
                         "digo de salida 0");
}

} // namespace
} // namespace zt::e2e

namespace zt::e2e {
namespace {

// What /unavez logs, and the summary's message, when the file already exists.
const std::string kUnaVez = "Conexiones.ini ya existe: no se reemplaza (/unavez)";

// With /unavez and an existing file, both modes end with 0 before starting the engine, and touch
// no file.
TEST_F(UnattendedTest, UnaVezLeavesAnExistingFileAloneWithoutStartingTheEngine) {
    // Each mode in turn.
    for (const std::wstring mode : {L"importar", L"comprobar"}) {
        SCOPED_TRACE(Utf8(mode));
        EmptyOutputFolder();
        // A file completed by hand, which /unavez must keep.
        test::WriteBytes(kOutputFile, "[NOMINA]\r\nUser_Name=ana\r\nPassword=completada a mano\r\n");
        // A backup, which must not change either.
        test::WriteBytes(kBackupFile, "[ANTERIOR]\r\n");
        // What a killed import left: a run that writes would clear it.
        test::WriteBytes(kOutputFolder / L"~Conexiones.ini.0123.89ABCDEF.tmp", "x");
        // Compared after the run.
        const auto before = OutputSnapshot();
        // An engine whose start crashes: a run that started it would not end with 0.
        Workstation station(Alias("Zentor7", "MSSQL", {}), {.engineFolder = L"engine-crashing"});
        const fs::path log = station.Folder() / L"run.log";
        const fs::path summary = station.Folder() / L"resumen.csv";
        // The log and summary are named in the station's folder.
        const Outcome outcome =
            RunWithArguments(station, L"/" + mode + L" /unavez /registro=" + log.wstring() + L" /resumen=" +
                                          summary.wstring());
        EXPECT_EQ(outcome.exitCode, 0u) << outcome.output;
        const std::vector<std::string> events = Events(test::ReadBytes(log));
        // Start, the notice of /unavez, end.
        ASSERT_EQ(events.size(), 3u) << outcome.output;
        EXPECT_EQ(events[1], kUnaVez);
        EXPECT_EQ(events[2], "Fin: c\xC3\xB3"
                             "digo de salida 0");
        // No engine and no aliases, and the notice is the message.
        ExpectOneRun(summary, {Utf8(mode), "", "0", 0, kUnaVez});
        // Bytes, marks and write time all unchanged.
        EXPECT_EQ(OutputSnapshot(), before) << "a file of the folder was created, changed or removed";
        EXPECT_TRUE(outcome.windowsShown.empty()) << testing::PrintToString(outcome.windowsShown);
        EXPECT_TRUE(station.Reports().empty());
    }
}

// The events of a run after its first (which quotes the arguments), and the file it left.
std::pair<std::vector<std::string>, std::string> RunFromAnEmptyFolder(const Workstation& station,
                                                                      const std::wstring& arguments) {
    // Empty, so no existing file can stop /unavez.
    EmptyOutputFolder();
    const fs::path log = station.Folder() / L"run.log";
    // A fresh log for each run, so the two runs compare.
    DeleteFileW(log.c_str());
    const Outcome outcome = RunWithArguments(station, arguments + L" /registro=" + log.wstring());
    EXPECT_EQ(outcome.exitCode, 0u) << outcome.output;
    // The events are read after the run.
    std::vector<std::string> events = Events(test::ReadBytes(log));
    // The start event quotes the arguments, which differ between the two runs.
    if (!events.empty())
        events.erase(events.begin());
    // The events and the file, compared as one pair.
    return {events, ReadLog(kOutputFile)};
}

// Without a file, /unavez runs exactly like a run without it.
TEST_F(UnattendedTest, UnaVezWithoutAFileRunsAsWithoutIt) {
    Workstation station(kCatalogue);
    for (const std::wstring mode : {L"/importar", L"/comprobar"}) {
        SCOPED_TRACE(Utf8(mode));
        // The two runs give the same events and file.
        const auto once = RunFromAnEmptyFolder(station, mode + L" /unavez");
        const auto always = RunFromAnEmptyFolder(station, mode);
        EXPECT_EQ(once, always);
        // The dry run leaves no file; the import writes one.
        EXPECT_EQ(once.second.empty(), mode == L"/comprobar") << once.second;
        // The notice never appears.
        EXPECT_FALSE(Contains(once.first, kUnaVez));
    }
}

// Run by refusing-folder.sh, which mounts an empty, read-only folder as C:\zentor\version: a folder
// that refuses new files. Elsewhere the folder takes them, and the test says it was skipped.
TEST_F(UnattendedTest, AFolderThatRefusesNewFilesEndsTheDryRunAsTheImportWith5) {
    // A probe that shows whether the folder takes new files.
    const fs::path probe = kOutputFolder / L"sonda.tmp";
    // CREATE_NEW and delete-on-close: a file that is created disappears when closed.
    const HANDLE created = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // Read right away, so the system's error is the one the probe met.
    const DWORD refusal = GetLastError();
    // A created probe means the folder is not read-only, and the test is skipped.
    if (created != INVALID_HANDLE_VALUE) {
        CloseHandle(created);
        GTEST_SKIP() << "C:\\zentor\\version takes new files here: refusing-folder.sh runs this test";
    }
    // The folder exists and is empty, as the mount leaves it.
    ASSERT_TRUE(fs::is_directory(kOutputFolder));
    ASSERT_TRUE(OutputEntries().empty());
    Workstation station(kCatalogue);
    // The dry run first, then the import.
    for (const std::wstring mode : {L"/comprobar", L"/importar"}) {
        SCOPED_TRACE(Utf8(mode));
        // Each mode writes its own log, named after the mode.
        const fs::path log = station.Folder() / (mode.substr(1) + L".log");
        const Outcome outcome = RunWithArguments(station, mode + L" /registro=" + log.wstring());
        // Both end with 5.
        EXPECT_EQ(outcome.exitCode, 5u) << outcome.output;
        const std::vector<std::string> events = Events(test::ReadBytes(log));
        ASSERT_GE(events.size(), 2u);
        // The message quotes the same system text that the probe met.
        EXPECT_EQ(events[events.size() - 2],
                  "Error: Cannot create file \"C:\\zentor\\version\\Conexiones.ini\". " +
                      Utf8(SysErrorMessage(refusal)));
        // Nothing was created.
        EXPECT_TRUE(OutputEntries().empty());
    }
}

// A log or summary naming the output file, its backup or each other is a bad command line, and
// nothing is written.
TEST_F(UnattendedTest, ALogOrSummaryNamingTheFileItsBackupOrTheOtherIsRefusedAndNothingWritten) {
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=S"}));
    // A path given as both log and summary.
    const fs::path shared = station.Folder() / L"migracion.txt";
    struct Case {
        std::wstring arguments;
        std::string reason;
    };
    // The output file named as the log, the backup named with other cases, and one path given
    // twice.
    const Case cases[] = {
        {L"/comprobar /registro=C:\\zentor\\version\\Conexiones.ini",
         "\"/registro\" no puede ser el archivo de conexiones \"C:\\zentor\\version\\Conexiones.ini\""},
        {L"/importar /resumen=c:\\ZENTOR\\version\\CONEXIONES.INI.BAK",
         "\"/resumen\" no puede ser la copia del archivo de conexiones "
         "\"C:\\zentor\\version\\Conexiones.ini.bak\""},
        {L"/importar /registro=" + shared.wstring() + L" /resumen=" + shared.wstring(),
         "/registro y /resumen no pueden ser el mismo archivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.arguments));
        // Each case starts from an empty folder.
        EmptyOutputFolder();
        test::WriteBytes(kOutputFile, kOldFile);
        test::WriteBytes(kBackupFile, "[ANTERIOR]\r\n");
        // The old file and its backup, compared after the run.
        const auto before = OutputSnapshot();
        // No log: the reason is read from the output.
        const Outcome outcome = RunWithArguments(station, c.arguments);
        // All three end with 2.
        EXPECT_EQ(outcome.exitCode, 2u) << outcome.output;
        EXPECT_NE(outcome.output.find("L\xC3\xADnea de comandos incorrecta: " + c.reason + "."),
                  std::string::npos)
            << outcome.output;
        // Nothing in the output folder changed.
        EXPECT_EQ(OutputSnapshot(), before) << "a file of the folder was written";
        // The shared file was not created.
        EXPECT_FALSE(fs::exists(shared));
    }
}

// cmd reading its commands as a person types them at its prompt (from a file here), its output sent
// to a file: what the prompt shows, in the order shown.
std::string TypedAtAPrompt(const fs::path& folder, const std::string& commands) {
    // The commands as a person would type them, read from a file.
    const fs::path typed = folder / L"tecleado.txt";
    // What the prompt shows, written to a file.
    const fs::path shown = folder / L"pantalla.txt";
    // "exit" is added so cmd ends after the last command.
    test::WriteBytes(typed, commands + "exit\r\n");
    // Both handles must be inheritable to reach cmd.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Opened for reading, as cmd's input.
    const HANDLE input =
        CreateFileW(typed.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable, OPEN_EXISTING, 0, nullptr);
    // Its output and errors both go here, in the order cmd writes them.
    const HANDLE output = CreateFileW(shown.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inheritable, CREATE_ALWAYS, 0, nullptr);
    // cmd.exe from the system folder, not whatever is first on the path.
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
    // The path quoted, as the command line's first word.
    std::wstring commandLine = L"\"" + cmd + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Tells CreateProcessW to use the three handles below.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION info{};
    // Handles inherited; cmd starts in the given folder.
    const bool started = CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &info);
    // cmd holds its own copies, so the parent's are closed.
    CloseHandle(input);
    CloseHandle(output);
    // The error is read for the message.
    if (!started)
        throw std::runtime_error("cmd.exe did not start (error " + std::to_string(GetLastError()) + ")");
    // Neither handle is used here.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    // Attached by id, in order to wait for it.
    Process prompt = Process::Attach(info.dwProcessId);
    // Twice the bound: the commands run the program twice.
    prompt.WaitForExit(test::Scaled(kRunBound) * 2);
    // Read after cmd has ended.
    return test::ReadBytes(shown);
}

// Typed at a prompt, the companion waits for its run, shows its lines, and sets ERRORLEVEL to its
// code.
TEST_F(UnattendedTest, TypedAtAPromptTheCompanionWaitsShowsItsLinesAndLeavesTheCodeInErrorlevel) {
    // Two dry runs, which must leave this file alone.
    test::WriteBytes(kOutputFile, kOldFile);
    // No Zentor7: refused with 4. Then a run that passes: the level is set again, to 0.
    Workstation refused(Alias("NOMINA", "MSSQL", {}));
    Workstation passes(Alias("Zentor7", "MSSQL", {"SERVER NAME=S"}));
    std::string commands;
    // Each workstation gets its own copy of the companion.
    for (const Workstation* station : {&refused, &passes}) {
        // The companion is copied beside the station's program.
        fs::copy_file(test::ExecutableFolder() / L"ZtGnImcon.com", station->Folder() / L"ZtGnImcon.com");
        // Each block changes folder, runs a dry run with a quoted server, then echoes the level.
        commands += "cd /d " + Utf8(station->Folder().wstring()) +
                    "\r\nZtGnImcon /comprobar \"/servidor=A B\" "
                    "/basedatos=D\r\necho siguiente: %ERRORLEVEL%\r\n";
    }
    // cmd starts in the first workstation's folder.
    const std::string shown = TypedAtAPrompt(refused.Folder(), commands);
    // Where the next search begins, so each text must come after the one before it.
    std::size_t at = 0;
    // The texts in the order they must appear: first run, its level, second run, its level.
    for (const std::string expected : {"; argumentos: /comprobar \"/servidor=A B\" /basedatos=D",
                                       "Fin: c\xC3\xB3"
                                       "digo de salida 4",
                                       "siguiente: 4", "Nuevos par\xC3\xA1metros: servidor \"A B\"",
                                       "Fin: c\xC3\xB3"
                                       "digo de salida 0",
                                       "siguiente: 0"}) {
        // Searched from the end of the previous match.
        const std::size_t found = shown.find(expected, at);
        ASSERT_NE(found, std::string::npos) << "\"" << expected << "\" missing, or out of its order:\n"
                                            << shown;
        // Moves past the text found.
        at = found + expected.size();
    }
    // Neither dry run wrote the file.
    EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
}

} // namespace
} // namespace zt::e2e

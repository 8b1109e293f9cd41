// The connections file is written in the workstation's ANSI code page (1252 here). A server, database or
// alias name holding a character that the code page cannot carry is refused, as a line break is, naming
// the alias and the field, in the window and unattended; the file already there stays byte for byte.
// What the code page carries, accents included, is written byte for byte.
#include "Input.h"
#include "MainWindow.h"
#include "Workstation.h"
#include "tests/support/Bytes.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace zt::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kOldFile = "[VIEJO]\r\nServer=ajustado a mano\r\nUser_Name=admin\r\n";
const std::string kOldBackup = "[ANTERIOR]\r\nServer=de la vez anterior\r\n";

class CodePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected bytes and message texts below hold only under code page 1252, so any other
        // workstation code page skips the test instead of failing it.
        if (GetACP() != 1252)
            GTEST_SKIP() << "the expected bytes and messages are those of code page 1252, not " << GetACP();
        // Each test starts from the same two old files, so every refusal can be checked byte for
        // byte against kOldFile and kOldBackup.
        EmptyOutputFolder();
        test::WriteBytes(kOutputFile, kOldFile);
        test::WriteBytes(kBackupFile, kOldBackup);
    }

    // After a refused run: both old files are unchanged, and the folder holds only those two
    // names, so no temporary file from the save was left behind.
    static void ExpectOldFilesKept() {
        EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
        EXPECT_EQ(test::ReadBytes(kBackupFile), kOldBackup);
        EXPECT_EQ(OutputEntries(), (std::set<std::wstring>{L"Conexiones.ini", L"Conexiones.ini.bak"}))
            << "a temporary file was left";
    }
};

// Reports and logs are compared as UTF-8 bytes, so every expected wide text goes through this
// before it is searched for.
std::string Utf8(std::wstring_view text) {
    return test::ToUtf8(text);
}

// "─" (U+2500) is in the OEM code page (437 or 850), which the engine hands its texts over in, but not in
// 1252: a box-drawing line typed into a configuration.
const std::string kLine = "\xE2\x94\x80";

// The alias name is followed by this text, which opens with the closing quote. For example, "El
// alias \"NOMINA" + kRefusedAlias reads as: El alias "NOMINA" no se puede escribir en
// Conexiones.ini: and then the field.
const std::wstring kRefusedAlias = L"\" no se puede escribir en Conexiones.ini: ";
const std::wstring kOutside1252 = L", que la página de códigos del equipo (1252) no puede representar. ";
const std::wstring kFixTheAlias = L"Corrija el alias en la configuración del motor de base de datos.";

TEST_F(CodePageTest, TheWindowRefusesATextOutsideTheCodePageNamingTheAliasAndTheField) {
    struct Case {
        const char* name;
        std::string catalogue;
        const wchar_t* server; // typed into the override's edits; null: no override
        const wchar_t* database;
        std::wstring message;
    };
    // Zentor7 is in every catalogue because a catalogue without it is already reported at startup,
    // as ImportTests shows; the refusal under test would never be reached.
    const std::string nomina = Alias("NOMINA", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=Nomina"});
    const std::string zentor7 = Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=GENTE"});
    // The override's values apply to every alias, so NOMINA, the first alias, is the one named in
    // the first two cases. The last two cases store the character in the engine instead, and the
    // refused alias is the one holding it.
    const Case cases[] = {
        {"a Cyrillic server typed in", nomina + zentor7, L"Сервер1", L"GENTE",
         L"El alias \"NOMINA" + kRefusedAlias + L"el servidor asignado contiene «С» (U+0421)" + kOutside1252 +
             L"Escriba el servidor asignado solo con caracteres de la página de códigos 1252."},
        {"a Greek database typed in", nomina + zentor7, L"SRVNUEVO", L"Δέλτα",
         L"El alias \"NOMINA" + kRefusedAlias + L"la base de datos asignada contiene «Δ» (U+0394)" +
             kOutside1252 +
             L"Escriba la base de datos asignada solo con caracteres de la página de códigos 1252."},
        {"a server stored in the engine",
         nomina + Alias("Zentor7", "MSSQL", {("SERVER NAME=SRV" + kLine + "1").c_str()}), nullptr, nullptr,
         L"El alias \"Zentor7" + kRefusedAlias + L"su servidor (SERVER NAME) contiene «─» (U+2500)" +
             kOutside1252 + kFixTheAlias},
        {"an alias name stored in the engine", zentor7 + Alias(("Nómina" + kLine + "B").c_str(), "MSSQL", {}),
         nullptr, nullptr,
         L"El alias \"Nómina─B" + kRefusedAlias + L"su nombre contiene «─» (U+2500)" + kOutside1252 +
             kFixTheAlias},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for each case, so every case starts from the old files and not from
        // what the previous case left.
        SetUp();
        Workstation station(c.catalogue);
        RunningApp app(station.Exe(), station.Folder());
        if (c.server != nullptr) {
            // The override's tick box is found by its caption, trailing space included.
            const HWND box = FindDescendant(app.Window(), L"Button", L"Asignar nuevos parámetros ");
            ClickButton(box);
            // The click reaches the window as input, so the edits are filled only once the box
            // shows as ticked.
            WaitFor([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; },
                    "the override ticked");
            const std::vector<HWND> edits = OverrideEdits(app.Window());
            ASSERT_EQ(edits.size(), 2u);
            // WM_SETTEXT puts the text in place as another program would. It goes around whatever
            // filtering the edit applies to typed characters, so the refusal at import time is
            // what gets tested.
            SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.server));
            SendMessageW(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.database));
        }
        ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
        // The refusal is expected as exactly one report to the error module.
        const std::vector<std::string> reports = station.WaitForReports(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(HasText(reports[0], "message", Json(Utf8(c.message)))) << reports[0];
        EXPECT_TRUE(HasText(reports[0], "class", "Exception")) << reports[0];
        ExpectOldFilesKept();
        // The refusal shows no message box of its own, not even the "generated" one.
        EXPECT_TRUE(MessageBoxes(app.GetProcess().Id()).empty());
        // The open log exists only if the shell's open reached the recording handler, so its
        // absence means the file was not opened.
        EXPECT_FALSE(fs::exists(station.OpenLog())) << "the file was opened";
        EXPECT_EQ(app.Close(), 0u);
    }
}

struct UnattendedRun {
    DWORD exitCode = 0;
    std::string log;
};

// Runs the program without its window, with /registro pointing at a log in the workstation folder.
// The old log is deleted first so that ReadLog sees only this run's lines. The run has up to 60
// seconds to exit.
UnattendedRun RunUnattended(const Workstation& station, const std::wstring& arguments) {
    const fs::path log = station.Folder() / L"run.log";
    DeleteFileW(log.c_str());
    const Process process = Process::Launch(station.Exe().wstring(), station.Folder().wstring(),
                                            arguments + L" /registro=" + log.wstring());
    UnattendedRun run;
    run.exitCode = process.WaitForExit(60s);
    run.log = ReadLog(log);
    return run;
}

TEST_F(CodePageTest, AnUnattendedRunAndItsDryRunRefuseATextOutsideTheCodePage) {
    struct Case {
        const char* name;
        std::string catalogue;
        WorkstationSetup setup;
        std::wstring arguments; // after /importar or /comprobar
        DWORD exitCode;
        std::wstring logged;
    };
    // Case one has no engine folder: the switch value is refused when the command line is read,
    // with exit code 2. Case two's database comes from the engine and is refused with exit code 5.
    // Both are refused in the same way in either mode.
    const Case cases[] = {
        {"a switch value, refused before the engine starts (there is none)",
         Alias("Zentor7", "MSSQL", {}),
         {.engineFolder = L""},
         L"/servidor=Сервер1 /basedatos=GENTE",
         2,
         L"Línea de comandos incorrecta: \"/servidor\" contiene «С» (U+0421), que la página de códigos del "
         L"equipo (1252) no puede representar: \"Сервер1\". Use /? para ver el uso."},
        {"a database stored in the engine",
         Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV", ("DATABASE NAME=GENTE" + kLine + "2").c_str()}),
         {},
         L"",
         5,
         L"Error: El alias \"Zentor7" + kRefusedAlias +
             L"su base de datos (DATABASE NAME) contiene «─» (U+2500)" + kOutside1252 + kFixTheAlias},
    };
    for (const Case& c : cases) {
        // Each case is run both as a real import and as a dry run, with the same arguments after
        // the mode switch.
        for (const wchar_t* mode : {L"/importar ", L"/comprobar "}) {
            SCOPED_TRACE(std::string(c.name) + ", " + Utf8(mode));
            SetUp();
            const Workstation station(c.catalogue, c.setup);
            const UnattendedRun run = RunUnattended(station, mode + c.arguments);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.log;
            // The trailing CRLF makes the expected text match a whole logged line, not only its
            // start.
            EXPECT_NE(run.log.find(Utf8(c.logged) + "\r\n"), std::string::npos) << run.log;
            // A line containing "Se escribir" would claim that something was written, which
            // neither a refused run nor a dry run may log.
            EXPECT_EQ(run.log.find("Se escribir"), std::string::npos) << "a dry run logged a line as written";
            ExpectOldFilesKept();
        }
    }
}

TEST_F(CodePageTest, AccentsThatTheCodePageCarriesAreWrittenByteForByte) {
    const std::string catalogue =
        Alias("Nómina", "MSSQL", {"SERVER NAME=SRVAÑO", "DATABASE NAME=Año_2024 ü"}) +
        Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=GENTE"});
    struct Case {
        std::wstring arguments;
        std::string file;
    };
    // The second case's server value holds a space, so the whole switch is quoted. The switches
    // replace the server and the database of both aliases, and each accented letter is still
    // written as its single 1252 byte.
    const Case cases[] = {
        {L"/importar", CrLf({"[N\xF3mina]", "DriverID=MSSQL", "Server=SRVA\xD1O", "DataBase=A\xF1o_2024 \xFC",
                             "User_Name=", "Password=", "", "[Zentor7]", "DriverID=MSSQL", "Server=SRV",
                             "DataBase=GENTE", "User_Name=", "Password=", ""})},
        {L"/importar \"/servidor=Peñalara Ñ\" /basedatos=Contabilidad_Año",
         CrLf({"[N\xF3mina]", "DriverID=MSSQL",
               "Server=Pe\xF1"
               "alara \xD1",
               "DataBase=Contabilidad_A\xF1o", "User_Name=", "Password=", "", "[Zentor7]", "DriverID=MSSQL",
               "Server=Pe\xF1"
               "alara \xD1",
               "DataBase=Contabilidad_A\xF1o", "User_Name=", "Password=", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.arguments));
        SetUp();
        const Workstation station(catalogue);
        const UnattendedRun run = RunUnattended(station, c.arguments);
        EXPECT_EQ(run.exitCode, 0u) << run.log;
        EXPECT_EQ(test::ReadBytes(kOutputFile), c.file);
        // The backup is compared with kOldFile, the output file that SetUp wrote before this run.
        EXPECT_EQ(test::ReadBytes(kBackupFile), kOldFile) << "the file before became the backup";
    }
}

} // namespace
} // namespace zt::e2e

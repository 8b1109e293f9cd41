// The utility's whole job on prepared catalogues: discovery, the checks, the connections file, the
// message box, the shell's "open", and the reports that reach the recording error module.
#include "Input.h"
#include "MainWindow.h"
#include "Workstation.h"
#include "runtime/Format.h"
#include "tests/support/AllocationBudget.h"
#include "tests/support/Bytes.h"
#include "tests/support/FileHolder.h"
#include "tests/support/SystemText.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace zt::e2e {
namespace {

namespace fs = std::filesystem;

// EXPECT rather than ASSERT: a missing control is recorded as a failure, and the null handle is
// still returned, so the caller goes on.
HWND Find(HWND top, const wchar_t* className, const wchar_t* text) {
    HWND found = FindDescendant(top, className, text);
    EXPECT_NE(found, nullptr) << "no control of class " << testing::PrintToString(std::wstring(className));
    return found;
}

// Waits for the "generated" message box, reads it and dismisses it.
MessageBoxInfo DismissGeneratedBox(RunningApp& app) {
    // Waits up to 60 seconds for a message box from the program's process. PostMessageW queues the
    // OK and returns without waiting for the program's thread to handle it.
    const HWND box = WaitForMessageBox(app.GetProcess().Id(), std::chrono::seconds(60));
    const MessageBoxInfo info = ReadMessageBox(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return info;
}

class ImportTest : public ::testing::Test {
protected:
    // Every test starts with an empty output folder.
    void SetUp() override {
        // The output folder is shared by every test, so it is emptied first and checked to be
        // empty.
        EmptyOutputFolder();
        ASSERT_TRUE(OutputEntries().empty());
    }
};

// A failed run leaves the old file and its backup as they were, no temporary file, no message box, no
// opening, no dialog; its error reaches the error module.
const std::string kOldFile = "[VIEJO]\r\nServer=ajustado a mano\r\nUser_Name=admin\r\n";
const std::string kOldBackup = "[ANTERIOR]\r\nServer=de la vez anterior\r\n";

// Puts a hand-edited output file and an older backup in place, so a failing run can be shown to
// leave both untouched.
void WriteOldFiles() {
    test::WriteBytes(kOutputFile, kOldFile);
    test::WriteBytes(kBackupFile, kOldBackup);
}

// Asked once its report is there: nothing shown once the click's handling is over (the window answers
// again), nothing opened once the program has ended. Closes the program.
void ExpectNothingShownOrOpened(RunningApp& app, const Workstation& station) {
    // Waiting until the window answers messages again ensures that the click's handler has
    // returned before the checks for message boxes and dialogs run.
    WaitAnswering(app.Window(), "the end of the click's handling after its report");
    EXPECT_TRUE(MessageBoxes(app.GetProcess().Id()).empty()) << "a message box after the report";
    // The progress dialog's top window, looked up by its class name, must be gone once the run is
    // over.
    EXPECT_TRUE(TopWindows(app.GetProcess().Id(), L"TFrmInfoP50").empty()) << "the dialog outlived its run";
    // The file-opened check comes only after Close, when the program can no longer start an open.
    EXPECT_EQ(app.Close(), 0u);
    EXPECT_FALSE(station.Opened()) << "the file was opened";
}

void ExpectFailedRunLeftNothing(RunningApp& app, const Workstation& station) {
    EXPECT_EQ(test::ReadBytes(kOutputFile), kOldFile);
    EXPECT_EQ(test::ReadBytes(kBackupFile), kOldBackup);
    EXPECT_EQ(OutputEntries(), (std::set<std::wstring>{L"Conexiones.ini", L"Conexiones.ini.bak"}))
        << "a temporary file was left";
    ExpectNothingShownOrOpened(app, station);
}

// Four aliases. ARCHIVO uses the STANDARD engine and is not listed. Zentor7's server has spaces
// around it, which are trimmed in the file. NOMINA's USER NAME is not carried over: every section
// gets empty User_Name and Password lines.
const std::string kWorkedExample =
    Alias("NOMINA", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=Nomina", "USER NAME=nomina"}) +
    Alias("CONTABLE", "MSSQL", {"SERVER NAME=SRVCONTA", "DATABASE NAME=Conta"}) +
    Alias("ARCHIVO", "STANDARD", {}) +
    Alias("Zentor7", "MSSQL", {"SERVER NAME=  SRVDATOS\\PRODUCCION ", "DATABASE NAME=GENTE"});

TEST_F(ImportTest, WorkedExampleIsWrittenByteForByteShownAndOpened) {
    Workstation station(kWorkedExample);
    RunningApp app(station.Exe(), station.Folder());
    const HWND list = AliasList(app.Window());
    ASSERT_NE(list, nullptr);
    const std::vector<ListItem> listed = ListBoxItems(list);
    // Three items: ARCHIVO is left out, and the catalogue order is kept.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].text, L"NOMINA");
    EXPECT_EQ(listed[1].text, L"CONTABLE");
    EXPECT_EQ(listed[2].text, L"Zentor7");
    // An item's data holds its tick, 1 when ticked and 0 when not.
    for (const ListItem& item : listed)
        EXPECT_EQ(item.data, 1) << "every listed alias starts ticked";

    // The user unticks CONTABLE on its tick box (second item of the first column).
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    // The click lands 6 pixels in from the item's left edge, on the tick box, at the item's
    // vertical middle.
    MouseClick(list, POINT{item.left + 6, (item.top + item.bottom) / 2});
    // The mouse click is asynchronous input, so the test waits until CONTABLE's data reads 0
    // before importing.
    WaitFor([&] { return ListBoxItems(list)[1].data == 0; }, "CONTABLE unticked");

    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    // What the dialog counts (every listed alias in its total, only the ticked ones as items) is read
    // where it can be seen to its end, from a hook in the dialog's own thread: tests/app/ImportarTests.cpp.
    const MessageBoxInfo box = DismissGeneratedBox(app);
    EXPECT_EQ(box.title, L"Importar Conexiones BDE a Alvenor");
    EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"}) << "a single OK button";
    EXPECT_EQ(box.text, L"Archivo de Conexiones generado en la ruta: \rC:\\zentor\\version\\Conexiones.ini\r"
                        L"Puede realizar los ajustes necesarios al archivo Conexiones.ini");

    // Only the ticked MSSQL aliases get a section. CONTABLE is missing because it was unticked.
    // Zentor7's backslash is kept and its surrounding spaces are gone.
    EXPECT_EQ(test::ReadBytes(kOutputFile),
              CrLf({"[NOMINA]", "DriverID=MSSQL", "Server=SRVDATOS", "DataBase=Nomina",
                    "User_Name=", "Password=", "", "[Zentor7]", "DriverID=MSSQL",
                    "Server=SRVDATOS\\PRODUCCION", "DataBase=GENTE", "User_Name=", "Password=", ""}));
    // The system's own INI reading sees what was written.
    wchar_t sections[256] = {};
    // Section names come back null-separated. "NOMINA\0Zentor7\0" is 6+1+7+1 = 15 characters, so
    // the length must be 15.
    const DWORD length = GetPrivateProfileSectionNamesW(sections, 256, kOutputFile.c_str());
    EXPECT_EQ(std::wstring(sections, length), std::wstring(L"NOMINA\0Zentor7\0", 15));
    wchar_t server[128] = {};
    // The default "?" is returned only when the key is missing, so reading an empty string proves
    // that the key is there with an empty value.
    GetPrivateProfileStringW(L"Zentor7", L"Server", L"?", server, 128, kOutputFile.c_str());
    EXPECT_STREQ(server, L"SRVDATOS\\PRODUCCION");
    GetPrivateProfileStringW(L"NOMINA", L"User_Name", L"?", server, 128, kOutputFile.c_str());
    EXPECT_STREQ(server, L"");

    // Polls the recording handler's log until the quoted output path appears, allowing up to 30
    // seconds, and keeps the whole log for the checks below.
    const std::string opened = *WaitFor(
        [&]() -> std::optional<std::string> {
            const std::string log = ReadLog(station.OpenLog());
            if (log.find("\"C:\\zentor\\version\\Conexiones.ini\"") == std::string::npos)
                return std::nullopt;
            return log;
        },
        "the shell's open of the file to reach the recording handler", std::chrono::seconds(30));
    EXPECT_NE(opened.find("ZtOpenRecorder.exe"), std::string::npos);
    // gtest streams the message after << only when the expectation fails, so front() is reached
    // only when a report exists.
    EXPECT_TRUE(station.Reports().empty()) << "a run without errors reports nothing";
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(ImportTest, ASecondRunKeepsTheFirstFileByteForByteAsTheBackup) {
    const std::wstring generatedText = L"Archivo de Conexiones generado en la ruta: \rC:\\zentor\\version\\"
                                       L"Conexiones.ini\rPuede realizar los ajustes necesarios al archivo "
                                       L"Conexiones.ini";
    Workstation station(kWorkedExample);
    {
        // The first program is closed when this block ends, before the file is edited and the
        // second program starts.
        RunningApp first(station.Exe(), station.Folder());
        ClickButton(Find(first.Window(), L"Button", L"&Importar"));
        EXPECT_EQ(DismissGeneratedBox(first).text, generatedText);
        EXPECT_EQ(first.Close(), 0u);
    }
    // The output folder was empty before the first run, so that run wrote no backup.
    EXPECT_EQ(OutputEntries(), std::set<std::wstring>{L"Conexiones.ini"})
        << "the first run had nothing to keep";
    // The administrator fills in a user and a password, as the guide says.
    std::string adjusted = test::ReadBytes(kOutputFile);
    const std::string generated = adjusted;
    // find returns the first empty pair, so only NOMINA's section is filled in.
    adjusted.replace(adjusted.find("User_Name=\r\nPassword=\r\n"), 22,
                     "User_Name=nomina\r\nPassword=s3cr3t\r\n");
    test::WriteBytes(kOutputFile, adjusted);

    RunningApp second(station.Exe(), station.Folder());
    ClickButton(Find(second.Window(), L"Button", L"&Importar"));
    EXPECT_EQ(DismissGeneratedBox(second).text, generatedText) << "the message is the same with a backup";
    // The second run moves the edited file aside as the backup and writes a fresh file, identical
    // to the first run's output. The administrator's edits survive only in the backup.
    EXPECT_EQ(test::ReadBytes(kBackupFile), adjusted);
    EXPECT_EQ(test::ReadBytes(kOutputFile), generated);
    EXPECT_EQ(OutputEntries(), (std::set<std::wstring>{L"Conexiones.ini", L"Conexiones.ini.bak"}));
    EXPECT_TRUE(station.Reports().empty()) << station.Reports().front();
    EXPECT_EQ(second.Close(), 0u);
}

TEST_F(ImportTest, ARunRemovesWhatAKilledRunLeftAndNothingElse) {
    Workstation station(kWorkedExample);
    DWORD killedId = 0;
    {
        // killedId is kept after the block so that the leftover can be named after that process.
        RunningApp killed(station.Exe(), station.Folder());
        killedId = killed.GetProcess().Id();
    } // ended by force as it goes
    // What it leaves when killed while saving: its temporary file, named after its process.
    const std::wstring stale = L"~Conexiones.ini." + HexUpper(killedId, 4) + L".0001ABCD.tmp";
    // Other programs' files of similar names, and one of our name that a process holds open.
    const std::set<std::wstring> others = {L"~Conexiones.ini.tmp",
                                           L"Conexiones.ini." + HexUpper(killedId, 4) + L".0001ABCD.tmp",
                                           L"~Conexiones.ini.0001ABCD.tmp", stale + L".txt"};
    // This name has the run's pattern but a different process id, and it is held open. The
    // expected folder below shows that it survives the run.
    const std::wstring held = L"~Conexiones.ini.0A1B.0002ABCD.tmp";
    for (const std::wstring& name : others)
        test::WriteBytes(kOutputFolder / name, "de otro programa");
    test::WriteBytes(kOutputFolder / stale, "[A medio");
    test::WriteBytes(kOutputFolder / held, "[A medio");
    // The run starts only after the helper process reports that it holds the file open.
    const test::FileHolder holder((kOutputFolder / held).wstring());
    ASSERT_TRUE(holder.WaitUntilHeld()) << "ZtFileHolder.exe did not report holding the file";

    RunningApp app(station.Exe(), station.Folder());
    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    DismissGeneratedBox(app);
    // After the run: the other programs' files and the held file are still there, the stale file
    // is gone, and a new Conexiones.ini has been written. There is no backup, because there was no
    // earlier file to keep.
    std::set<std::wstring> expected = others;
    expected.insert({L"Conexiones.ini", held});
    EXPECT_EQ(OutputEntries(), expected);
    for (const std::wstring& name : others)
        EXPECT_EQ(test::ReadBytes(kOutputFolder / name), "de otro programa");
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(ImportTest, EngineVariantsShapeTheSections) {
    struct Case {
        const char* name;
        std::string catalogue;
        std::string expected;
    };
    // The second case checks three things. Key names match in any case. The lower-case driver name
    // is not recognised, so no DriverID or DataBase line is written. The two-byte UTF-8 sequence
    // becomes one byte in the file and, unlike the tabs and spaces around it, is not trimmed.
    const Case cases[] = {
        {"ORACLE: no server line, the server name as database",
         Alias("NOMINA", "ORACLE", {"SERVER NAME=SRVDATOS", "DATABASE NAME=Nomina"}) +
             Alias("Zentor7", "ORACLE", {"SERVER NAME=  SRVDATOS\\PRODUCCION "}),
         CrLf({"[NOMINA]", "DriverID=ORA", "DataBase=SRVDATOS", "User_Name=", "Password=", "", "[Zentor7]",
               "DriverID=ORA", "DataBase=SRVDATOS\\PRODUCCION", "User_Name=", "Password=", ""})},
        {"no engine (lower-case mssql): no driver line, no database line; names matched in any case",
         Alias("Zentor7", "mssql",
               {"server name=\t SRV\xC2\xA0"
                "1 \t",
                "DATABASE NAME=X"}) +
             Alias("Otro", "MSSQL", {"DATABASE NAME=sin servidor"}),
         CrLf({"[Zentor7]",
               "Server=SRV\xA0"
               "1",
               "User_Name=", "Password=", "", "[Otro]", "Server=", "User_Name=", "Password=", ""})},
        {"SQL Server: a missing DATABASE NAME or SERVER NAME still gives its line, empty",
         Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV"}) + Alias("Vacio", "MSSQL", {"USER NAME=u"}),
         CrLf({"[Zentor7]", "DriverID=MSSQL", "Server=SRV", "DataBase=", "User_Name=", "Password=", "",
               "[Vacio]", "DriverID=MSSQL", "Server=", "DataBase=", "User_Name=", "Password=", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the previous case's output makes each case write its file with no earlier file
        // to replace.
        DeleteFileW(kOutputFile.c_str());
        Workstation station(c.catalogue);
        RunningApp app(station.Exe(), station.Folder());
        ClickButton(Find(app.Window(), L"Button", L"&Importar"));
        DismissGeneratedBox(app);
        EXPECT_EQ(test::ReadBytes(kOutputFile), c.expected);
        EXPECT_EQ(app.Close(), 0u);
    }
}

TEST_F(ImportTest, PostgreSqlImposesTheTypedServerAndDatabase) {
    Workstation station(Alias("Zentor7", "POSTGRESQL ANSI", {"SERVER NAME=VIEJO"}) +
                        Alias("Ventas", "POSTGRESQL ANSI", {"SERVER NAME=VIEJO2"}));
    RunningApp app(station.Exe(), station.Folder());
    const HWND box = Find(app.Window(), L"Button", L"Asignar nuevos parámetros ");
    // A PostgreSQL catalogue opens with the override ticked and the PostgreSQL choice selected.
    // Both edits are enabled and empty.
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Find(app.Window(), L"Button", L"&PostgreSQL"), BM_GETCHECK, 0, 0), BST_CHECKED);
    const std::vector<HWND> edits = OverrideEdits(app.Window());
    ASSERT_EQ(edits.size(), 2u);
    for (HWND edit : edits) {
        EXPECT_TRUE(IsWindowEnabled(edit));
        EXPECT_EQ(Text(edit), L"");
    }
    // The leading spaces and the trailing tab typed into the server edit do not reach the file.
    TypeText(edits[0], L"  SRVNUEVO\t");
    TypeText(edits[1], L"NOMINADB"); // a letter outside the ANSI code page is refused: CodePageTests.cpp
    // Typed characters arrive as input, so the click waits until the database edit holds the whole
    // name.
    WaitFor([&] { return Text(edits[1]) == L"NOMINADB"; }, "the database name typed");
    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    DismissGeneratedBox(app);
    EXPECT_EQ(test::ReadBytes(kOutputFile),
              CrLf({"[Zentor7]", "DriverID=PG", "Server=SRVNUEVO", "DataBase=NOMINADB",
                    "User_Name=", "Password=", "", "[Ventas]", "DriverID=PG", "Server=SRVNUEVO",
                    "DataBase=NOMINADB", "User_Name=", "Password=", ""}));
    EXPECT_EQ(app.Close(), 0u);
}

// With the override ticked, the engine is never asked for FALLA_Dos's parameters. The run
// succeeds, and both sections carry the typed values.
TEST_F(ImportTest, WithTheOverrideTickedNoAliasParameterIsRead) {
    // The stand-in engine cannot read the parameters of FALLA_Dos: reading them would fail the run.
    Workstation station(Alias("Zentor7", "MSSQL", {"SERVER NAME=VIEJO", "DATABASE NAME=VIEJA"}) +
                            Alias("FALLA_Dos", "MSSQL", {"SERVER NAME=VIEJO2"}),
                        {.engineFolder = L"engine-unreadable-branch"});
    RunningApp app(station.Exe(), station.Folder());
    const HWND box = Find(app.Window(), L"Button", L"Asignar nuevos parámetros ");
    ClickButton(box);
    WaitFor([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }, "the override box ticked");
    const std::vector<HWND> edits = OverrideEdits(app.Window());
    ASSERT_EQ(edits.size(), 2u);
    SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"SRVNUEVO"));
    SendMessageW(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"NOMINADB"));
    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    DismissGeneratedBox(app);
    EXPECT_EQ(test::ReadBytes(kOutputFile),
              CrLf({"[Zentor7]", "DriverID=MSSQL", "Server=SRVNUEVO", "DataBase=NOMINADB",
                    "User_Name=", "Password=", "", "[FALLA_Dos]", "DriverID=MSSQL", "Server=SRVNUEVO",
                    "DataBase=NOMINADB", "User_Name=", "Password=", ""}));
    EXPECT_EQ(app.Close(), 0u);
    EXPECT_TRUE(station.Reports().empty()) << station.Reports().front();
}

// Zentor7 is missing from the catalogue. This gives two reports. The startup check reports while
// its window is not yet visible and leaves the list empty. The click with nothing listed reports
// while the window is shown.
TEST_F(ImportTest, StartupAndCheckErrorsReachTheErrorModule) {
    WriteOldFiles();
    Workstation station(Alias("NOMINA", "MSSQL", {"SERVER NAME=SRV"}));
    RunningApp app(station.Exe(), station.Folder());
    EXPECT_TRUE(ListBoxItems(AliasList(app.Window())).empty());
    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    const std::vector<std::string> reports = station.WaitForReports(2);
    ASSERT_EQ(reports.size(), 2u);
    const std::string& first = reports[0];
    const std::string& second = reports[1];
    EXPECT_NE(first.find("\"kind\":\"X\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"ownerVisible\":false"), std::string::npos) << first;
    EXPECT_NE(first.find("\"title\":\"Importar Conexiones BDE a Alvenor\""), std::string::npos) << first;
    EXPECT_NE(
        first.find("Alias Zentor7 no encontrado. Valide por favor y vuelva a ejecutar la aplicaci\xC3\xB3n."),
        std::string::npos)
        << first;
    EXPECT_NE(second.find("\"message\":\"Debe seleccionar al menos un alias para importar.\""),
              std::string::npos)
        << second;
    EXPECT_NE(second.find("\"ownerVisible\":true"), std::string::npos) << second;
    ExpectFailedRunLeftNothing(app, station);
}

TEST_F(ImportTest, AFailedParameterFetchReplacesNothingAndIsReported) {
    WriteOldFiles();
    // What a killed run left goes all the same: the run fails before it saves.
    test::WriteBytes(kOutputFolder / L"~Conexiones.ini.0BAD.0001ABCD.tmp", "[A medio");
    Workstation station(Alias("Uno", "MSSQL", {"SERVER NAME=S1"}) +
                            Alias("Dos", "MSSQL", {"SERVER NAME=S2"}) +
                            Alias("FALLA_Tres", "MSSQL", {"SERVER NAME=S3"}) +
                            Alias("Cuatro", "MSSQL", {"SERVER NAME=S4"}) + Alias("Zentor7", "MSSQL", {}),
                        {.engineFolder = L"engine-unreadable-branch"});
    RunningApp app(station.Exe(), station.Folder());
    // All five aliases are listed. The failure comes only when the parameters are fetched for the
    // run.
    ASSERT_EQ(ListBoxItems(AliasList(app.Window())).size(), 5u);
    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    const std::vector<std::string> reports = station.WaitForReports(1);
    ASSERT_EQ(reports.size(), 1u);
    // The report names the alias whose fetch failed, and the error class comes from the engine.
    EXPECT_TRUE(HasText(reports[0], "class", "EDBEngineError")) << reports[0];
    EXPECT_NE(reports[0].find("FALLA_Tres"), std::string::npos) << reports[0];
    ExpectFailedRunLeftNothing(app, station);
}

// What the engine hands over is input: its configuration is edited by people and other tools. This engine
// reads "<CR>" and "<LF>" in its store as those characters.
const WorkstationSetup kLineBreakEngine{.engineFolder = L"engine-line-breaks"};
// UTF-8 bytes, as the report holds them. This is the common end of every refusal of a line break
// that comes from the engine.
const std::string kRefusedFromTheEngine = " contiene un salto de l\xC3\xADnea. Corrija el alias en la "
                                          "configuraci\xC3\xB3n del motor de base de datos.";

TEST_F(ImportTest, ATextThatWouldBreakALineOfTheFileIsRefusedAndReported) {
    struct Case {
        const char* name;
        std::string catalogue;
        const wchar_t* overrideDatabase; // set in the edit as another program would; null: no override
        std::string message;
    };
    const std::string zentor7 = Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=GENTE"});
    // Each case would add a section or a key line to the file if the text were written. The
    // alias-name case expects the name in the message with its line-break markers as they were
    // written in the catalogue.
    const Case cases[] = {
        {"a section smuggled in through the server",
         Alias("NOMINA", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=Nomina"}) +
             Alias("Zentor7", "MSSQL", {"SERVER NAME=SRV<CR><LF>[Inyectado]<CR><LF>DriverID=PG"}),
         nullptr,
         "El alias \"Zentor7\" no se puede escribir en Conexiones.ini: su servidor (SERVER NAME)" +
             kRefusedFromTheEngine},
        {"a password smuggled in through the database",
         Alias("NOMINA", "MSSQL", {"SERVER NAME=SRV", "DATABASE NAME=Nomina<LF>Password=robada"}) + zentor7,
         nullptr,
         "El alias \"NOMINA\" no se puede escribir en Conexiones.ini: su base de datos (DATABASE NAME)" +
             kRefusedFromTheEngine},
        {"an alias name", zentor7 + Alias("A<CR><LF>[B]", "MSSQL", {"SERVER NAME=SRV"}), nullptr,
         "El alias \"A<CR><LF>[B]\" no se puede escribir en Conexiones.ini: su nombre" +
             kRefusedFromTheEngine},
        {"the override's database", zentor7, L"BD\r\n[Inyectado]",
         "El alias \"Zentor7\" no se puede escribir en Conexiones.ini: la base de datos asignada contiene un "
         "salto de l\xC3\xADnea. Escriba la base de datos asignada en una sola l\xC3\xADnea."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOldFiles();
        Workstation station(c.catalogue, kLineBreakEngine);
        RunningApp app(station.Exe(), station.Folder());
        if (c.overrideDatabase != nullptr) {
            const HWND box = Find(app.Window(), L"Button", L"Asignar nuevos par\u00E1metros ");
            ClickButton(box);
            WaitFor([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; },
                    "the override ticked");
            const std::vector<HWND> edits = OverrideEdits(app.Window());
            ASSERT_EQ(edits.size(), 2u);
            SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"NUEVO"));
            // The override's database holds a real CR LF. WM_SETTEXT puts it in the edit directly,
            // where typing might not.
            SendMessageW(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.overrideDatabase));
        }
        ClickButton(Find(app.Window(), L"Button", L"&Importar"));
        const std::vector<std::string> reports = station.WaitForReports(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(HasText(reports[0], "message", Json(c.message))) << reports[0];
        EXPECT_TRUE(HasText(reports[0], "class", "Exception")) << reports[0];
        EXPECT_TRUE(Has(reports[0], "kind", "\"X\"")) << reports[0];
        ExpectFailedRunLeftNothing(app, station);
    }
}

// Line breaks at either end of a value are dropped, as the tab before the database's LF is. The
// inner tab, "=", ";", "\" and the non-ASCII character are all written as they are.
TEST_F(ImportTest, LineBreaksAtTheEndsAreTrimmedAndAnInnerTabIsWritten) {
    Workstation station(Alias("Zentor7", "MSSQL",
                              {"SERVER NAME=<CR><LF>SRV\tA<LF>", "DATABASE NAME=\t<LF>a=b;c\\d\xC2\xA0<CR>"}),
                        kLineBreakEngine);
    RunningApp app(station.Exe(), station.Folder());
    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    DismissGeneratedBox(app);
    EXPECT_EQ(test::ReadBytes(kOutputFile), CrLf({"[Zentor7]", "DriverID=MSSQL", "Server=SRV\tA",
                                                  "DataBase=a=b;c\\d\xA0", "User_Name=", "Password=", ""}));
    wchar_t server[64] = {};
    // The system's INI reading returns the inner tab as part of the value.
    GetPrivateProfileStringW(L"Zentor7", L"Server", L"?", server, 64, kOutputFile.c_str());
    EXPECT_STREQ(server, L"SRV\tA");
    EXPECT_TRUE(station.Reports().empty()) << station.Reports().front();
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(ImportTest, AFileOrBackupThatCannotBeReplacedStaysAsItWas) {
    struct Case {
        const char* name;
        const fs::path* file; // the file that is marked or held
        DWORD marks;
        bool heldOpen;
        // The output folder is emptied first because RemoveDirectoryW removes only an empty
        // folder.
        bool removeFolder; // no output folder at all: no old file to keep, and no folder is made
        DWORD errorCode;   // whose system text ends the reported message
    };
    const Case cases[] = {
        {"read-only", &kOutputFile, FILE_ATTRIBUTE_READONLY, false, false, ERROR_ACCESS_DENIED},
        {"hidden", &kOutputFile, FILE_ATTRIBUTE_HIDDEN, false, false, ERROR_ACCESS_DENIED},
        {"system", &kOutputFile, FILE_ATTRIBUTE_SYSTEM, false, false, ERROR_ACCESS_DENIED},
        {"held open by another program", &kOutputFile, 0, true, false, ERROR_SHARING_VIOLATION},
        {"backup read-only", &kBackupFile, FILE_ATTRIBUTE_READONLY, false, false, ERROR_ACCESS_DENIED},
        {"backup held open by another program", &kBackupFile, 0, true, false, ERROR_SHARING_VIOLATION},
        {"the output folder missing", &kOutputFile, 0, false, true, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removeFolder) {
            EmptyOutputFolder();
            ASSERT_TRUE(RemoveDirectoryW(kOutputFolder.c_str()));
        } else
            WriteOldFiles();
        if (c.marks != 0) {
            // Marks only the file that the case names. In the two backup cases the output file
            // stays writable.
            ASSERT_TRUE(SetFileAttributesW(c.file->c_str(), c.marks));
        }
        std::optional<test::FileHolder> holder;
        if (c.heldOpen) {
            holder.emplace(c.file->wstring());
            // The run must not start before the helper reports that it holds the file; otherwise
            // the sharing violation might not happen.
            ASSERT_TRUE(holder->WaitUntilHeld()) << "ZtFileHolder.exe did not report holding the file";
        }
        Workstation station(kWorkedExample);
        RunningApp app(station.Exe(), station.Folder());
        ClickButton(Find(app.Window(), L"Button", L"&Importar"));
        const std::vector<std::string> reports = station.WaitForReports(1);
        ASSERT_EQ(reports.size(), 1u);
        const std::string systemText = test::ToUtf8(test::SystemText(c.errorCode));
        const std::string name = c.file == &kBackupFile ? "Conexiones.ini.bak" : "Conexiones.ini";
        EXPECT_NE(reports[0].find("Cannot create file \\\"C:\\\\zentor\\\\version\\\\" + name + "\\\". " +
                                  systemText + "\""),
                  std::string::npos)
            << reports[0];
        // Releasing the file lets the checks and the next case read and rewrite it.
        holder.reset();
        if (c.removeFolder) {
            // The run did not create the missing folder. The test recreates it for the next case.
            EXPECT_FALSE(fs::exists(kOutputFolder));
            ExpectNothingShownOrOpened(app, station);
            ASSERT_TRUE(CreateDirectoryW(kOutputFolder.c_str(), nullptr));
            continue;
        }
        EXPECT_EQ(GetFileAttributesW(c.file->c_str()) & c.marks, c.marks) << "the file lost a mark";
        // A mark left on the file could stop the next case's WriteOldFiles from rewriting it, so
        // the marks are cleared once they are checked.
        SetFileAttributesW(c.file->c_str(), FILE_ATTRIBUTE_NORMAL);
        ExpectFailedRunLeftNothing(app, station);
    }
}

TEST_F(ImportTest, RunningOutOfMemoryEndsTheProgramWithTheLastResortReport) {
    // The utility with an allocator that fails past a budget: once the window is up, nothing is left.
    test::SharedAllocationBudget budget;
    // This build of the program shares an allocation budget with the test. Setting it to 0 after
    // the window is up makes the click's first allocation fail.
    Workstation station(kWorkedExample, {.program = L"ZtGnImcon_lowmemory.exe"});
    RunningApp app(station.Exe(), station.Folder());
    budget.Limit(0);
    // The click's handler fails to allocate; the error handler raises the out-of-memory error anew,
    // the loop carries it out, and the program ends with its last-resort report.
    ClickButton(Find(app.Window(), L"Button", L"&Importar"));
    const HWND box = WaitForMessageBox(app.GetProcess().Id(), std::chrono::seconds(60));
    const MessageBoxInfo info = ReadMessageBox(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(info.title, L"Application Error");
    const std::wstring head = L"Exception EOutOfMemory in module ZtGnImcon.exe at ";
    EXPECT_EQ(info.text.substr(0, head.size()), head) << testing::PrintToString(info.text);
    EXPECT_NE(info.text.find(L".\r\nOut of memory."), std::wstring::npos)
        << testing::PrintToString(info.text);
    EXPECT_EQ(info.buttons, std::vector<std::wstring>{L"OK"});
    // The last-resort report ends the process with exit code 1, and the error never reaches the
    // error module.
    EXPECT_EQ(app.GetProcess().WaitForExit(), 1u);
    EXPECT_TRUE(station.Reports().empty()) << "an out-of-memory error is not reported through the module";
    EXPECT_FALSE(station.Opened()) << "the file was opened";
}

// Whether a control of the window shows the text; the stored text is read, so that the busy program is
// sent no message.
bool Shows(HWND top, const std::wstring& text) {
    for (HWND child : Descendants(top)) {
        wchar_t stored[128] = {};
        // Texts longer than 127 characters are cut short by the buffer, so they never match.
        GetWindowTextW(child, stored, 128);
        if (text == stored)
            return true;
    }
    return false;
}

TEST_F(ImportTest, InputDuringARunNeitherStartsAnotherNorShortensIt) {
    std::string catalogue = Alias("Zentor7", "MSSQL", {"SERVER NAME=S"});
    // 3000 extra aliases, plus Zentor7, make the run long enough for the clicks below to arrive
    // while it is under way.
    for (int i = 0; i < 3000; ++i) {
        std::string name = "A";
        name += std::to_string(i);
        catalogue += Alias(name.c_str(), "MSSQL", {"SERVER NAME=S", "DATABASE NAME=D"});
    }
    Workstation station(catalogue);
    RunningApp app(station.Exe(), station.Folder());
    const HWND button = Find(app.Window(), L"Button", L"&Importar");
    ClickButton(button);
    const HWND dialog = WaitForVisibleWindow(app.GetProcess().Id(), L"TFrmInfoP50", std::chrono::seconds(60));
    // Both handled while the run is under way, between two aliases.
    ClickButton(FindDescendant(dialog, L"Button", L"Detener Proceso"));
    ClickButton(button);
    // The stop request shows in the dialog, yet the run still goes on to its end.
    WaitFor([&] { return Shows(dialog, L"DETENIENDO EL PROCESO..."); },
            "the stop request taken during the run", std::chrono::seconds(60));
    const HWND box = WaitForMessageBox(app.GetProcess().Id(), std::chrono::seconds(120));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(box); }, "the message box to close");
    // Once the program answers again, no second run has been started by that click.
    WaitAnswering(app.Window(), "the program to answer again after its run", std::chrono::seconds(30));
    EXPECT_TRUE(MessageBoxes(app.GetProcess().Id()).empty());
    EXPECT_TRUE(TopWindows(app.GetProcess().Id(), L"TFrmInfoP50").empty());
    EXPECT_TRUE(station.Reports().empty());
    const std::string file = test::ReadBytes(kOutputFile);
    std::size_t sections = 0;
    // Every section after the first begins just after a CRLF. The count plus one for the section
    // at the start of the file must be 3001, which is Zentor7 plus the 3000 others.
    for (std::size_t at = file.find("\r\n["); at != std::string::npos; at = file.find("\r\n[", at + 1))
        ++sections;
    EXPECT_EQ(sections + 1, 3001u) << "every alias written once, the stop request notwithstanding";
    EXPECT_EQ(app.Close(), 0u);
}

} // namespace
} // namespace zt::e2e

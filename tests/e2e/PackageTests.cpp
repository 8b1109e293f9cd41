// The release archive unpacked into an empty folder (ZT_UNPACKED_FOLDER, see RunPackageTests.cmake):
// it holds the program, the error module, the guide and their checksums (which the release check
// reads), nothing else; with the stand-in engine installed in a folder of its own and registered as
// a workstation's engine is, the unpacked program does its whole job.
#include "Input.h"
#include "MainWindow.h"
#include "Workstation.h"
#include "tests/files/OpenRecorder.h"
#include "tests/support/Bytes.h"
#include "tests/support/EngineRegistryKey.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <windows.h>

namespace zt::e2e {
namespace {

namespace fs = std::filesystem;
using test::ExecutableFolder;
using test::ScratchFolder;

// Reads ZT_UNPACKED_FOLDER into a MAX_PATH buffer; GetEnvironmentVariableW returns 0 when the
// variable is not set, and the test then stops with a hint on how to run it.
fs::path UnpackedFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"ZT_UNPACKED_FOLDER", folder, MAX_PATH) == 0)
        throw std::runtime_error("ZT_UNPACKED_FOLDER names no folder: run through RunPackageTests.cmake");
    return folder;
}

// Collects the file and folder names directly inside `folder`, without descending; a set makes the
// comparison independent of the order the directory lists them in.
std::set<std::wstring> Entries(const fs::path& folder) {
    std::set<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().wstring());
    return names;
}

// Every line of the text ends in CR LF, the last one too.
void ExpectCrLfLines(const std::string& text) {
    // Counts each LF that has no CR right before it, an LF at position 0 included; e.g. "a\r\nb\n"
    // has one lone LF, at index 4.
    std::size_t loneLineFeeds = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r')
            ++loneLineFeeds;
    EXPECT_EQ(loneLineFeeds, 0u) << "lines that end in LF alone";
    // An empty text fails here too, since it does not end in CR LF.
    EXPECT_TRUE(text.ends_with("\r\n")) << "the last line has no CR LF";
}

// Compares the folder's names with an exact set, so any extra file, missing file or change of
// letter case in a name fails the test.
TEST(UnpackedArchive, HoldsExactlyTheProgramItsCompanionTheErrorModuleTheGuideAndTheirChecksums) {
    const fs::path folder = UnpackedFolder();
    EXPECT_EQ(Entries(folder), (std::set<std::wstring>{L"LEAME.txt", L"SHA256SUMS", L"ZtError.dll",
                                                       L"ZtGnImcon.com", L"ZtGnImcon.exe"}));
    const std::string guide = test::ReadBytes(folder / L"LEAME.txt");
    // rfind with start 0 can only match at position 0, so this is a prefix test: it yields 0 only
    // when the guide begins with these three bytes.
    EXPECT_EQ(guide.rfind("\xEF\xBB\xBF", 0), 0u) << "the guide starts with a UTF-8 byte-order mark";
    EXPECT_NE(guide.find("C:\\zentor\\version\\Conexiones.ini\r\n"), std::string::npos) << "CR LF line ends";
    ExpectCrLfLines(guide);
    EXPECT_NE(guide.find("Zentor7"), std::string::npos);
    EXPECT_NE(
        guide.find("Alias Zentor7 no encontrado. Valide por favor y vuelva a ejecutar la aplicaci\xC3\xB3n."),
        std::string::npos);
    EXPECT_NE(
        guide.find("no se puede escribir en Conexiones.ini: su servidor (SERVER NAME) contiene un salto de "
                   "l\xC3\xADnea. Corrija el alias en la configuraci\xC3\xB3n del motor de base de datos."),
        std::string::npos);
    const std::string sums = test::ReadBytes(folder / L"SHA256SUMS");
    // The program's checksum entry: its name after two spaces, its line ended by CR LF.
    EXPECT_NE(sums.find("  ZtGnImcon.exe\r\n"), std::string::npos) << sums;
    ExpectCrLfLines(sums);
}

TEST(UnpackedArchive, WithTheEngineInstalledElsewhereDoesTheWholeJob) {
    const fs::path folder = UnpackedFolder();
    // Stops the test when an engine library sits beside the program, so the engine can only be
    // found through the registry entry made below.
    ASSERT_FALSE(fs::exists(folder / L"IDAPI32.DLL")) << "no engine beside the program";

    const ScratchFolder engineFolder;
    engineFolder.CopyIn(ExecutableFolder() / L"engine" / L"IDAPI32.DLL");
    // Three aliases, of which ARCHIVO has a different driver type from Zentor7 and so must not
    // appear in the list, nor in the generated file.
    test::WriteBytes(engineFolder.Path() / L"aliases.cfg",
                     Alias("NOMINA", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=Nomina"}) +
                         Alias("ARCHIVO", "STANDARD", {}) +
                         Alias("Zentor7", "MSSQL", {"SERVER NAME=SRVDATOS", "DATABASE NAME=GENTE"}));
    // Where the engine's installer registers it: the registry view of 32-bit programs.
    const test::EngineRegistryKey engine(engineFolder.Path().wstring(), KEY_WOW64_32KEY);

    // CreateDirectoryW makes one level at a time, so the parent comes first; both calls just fail
    // when the folder already exists. Deleting the old output means the later read sees only this
    // run's file.
    CreateDirectoryW(kOutputFolder.parent_path().c_str(), nullptr);
    CreateDirectoryW(kOutputFolder.c_str(), nullptr);
    DeleteFileW(kOutputFile.c_str());
    const ScratchFolder logs;
    const fs::path openLog = logs.Path() / L"open.log";
    // The log variable is set before the program starts, so the program and the processes started
    // after it inherit the path of the log.
    test::RegisterOpenRecorder((ExecutableFolder() / L"ZtOpenRecorder.exe").wstring());
    SetEnvironmentVariableW(test::kOpenLogVariable, openLog.c_str());

    RunningApp app(folder / L"ZtGnImcon.exe", folder);
    const HWND list = AliasList(app.Window());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListBoxItems(list), (std::vector<ListItem>{{L"NOMINA", 1}, {L"Zentor7", 1}}))
        << "the aliases of the engine found through the registry";

    ClickButton(FindDescendant(app.Window(), L"Button", L"&Importar"));
    // The box's text is read before IDOK is posted; the post does not wait for the box to close.
    const HWND box = WaitForMessageBox(app.GetProcess().Id(), std::chrono::seconds(60));
    const MessageBoxInfo info = ReadMessageBox(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(info.text, L"Archivo de Conexiones generado en la ruta: \rC:\\zentor\\version\\Conexiones.ini\r"
                         L"Puede realizar los ajustes necesarios al archivo Conexiones.ini");
    // Only the two listed aliases are written, each as a section followed by an empty line;
    // ARCHIVO is absent.
    EXPECT_EQ(test::ReadBytes(kOutputFile),
              CrLf({"[NOMINA]", "DriverID=MSSQL", "Server=SRVDATOS", "DataBase=Nomina",
                    "User_Name=", "Password=", "", "[Zentor7]", "DriverID=MSSQL", "Server=SRVDATOS",
                    "DataBase=GENTE", "User_Name=", "Password=", ""}));
    // Polls the log until it holds the quoted output path, for at most 30 seconds.
    WaitFor(
        [&] { return ReadLog(openLog).find("\"C:\\zentor\\version\\Conexiones.ini\"") != std::string::npos; },
        "the shell's open of the file", std::chrono::seconds(30));
    EXPECT_EQ(app.Close(), 0u);
    // Clears the variable so that programs launched later in this process do not inherit it.
    SetEnvironmentVariableW(test::kOpenLogVariable, nullptr);

    // The console companion runs the unpacked program with its arguments and hands back its lines and code.
    struct Case {
        std::wstring arguments;
        DWORD exitCode;
        std::string last; // the log's last line but one, after its stamp
    };
    const Case cases[] = {
        {L"/comprobar", 0,
         "Comprobaci\xC3\xB3n correcta: el Archivo de Conexiones se puede generar en la ruta: "
         "C:\\zentor\\version\\Conexiones.ini"},
        {L"/importar \"/servidor=SRV NUEVO\"", 4,
         "Error: Debe ingresar un nombre de Base de Datos v\xC3\xA1lido."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::ToUtf8(c.arguments));
        // The same file serves every case; CREATE_ALWAYS empties it, so each case reads only its
        // own companion's output.
        const fs::path outputFile = logs.Path() / L"salida.txt";
        // TRUE makes the handle inheritable, which is what lets the companion write through it
        // once LaunchHeld passes it on.
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        const HANDLE output =
            CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(output, INVALID_HANDLE_VALUE);
        Process companion =
            Process::LaunchHeld((folder / L"ZtGnImcon.com").wstring(), folder.wstring(), c.arguments, output);
        // The child holds its own inherited copy, so closing ours before Resume leaves the file
        // open only in the companion.
        CloseHandle(output);
        companion.Resume();
        EXPECT_EQ(companion.WaitForExit(std::chrono::seconds(60)), c.exitCode);
        const std::string shown = test::ReadBytes(outputFile);
        // The companion echoes its arguments after "; argumentos: "; e.g. the first case must show
        // "; argumentos: /comprobar" and then CR LF.
        EXPECT_NE(shown.find("; argumentos: " + test::ToUtf8(c.arguments) + "\r\n"), std::string::npos)
            << shown;
        // The stamp of a log line ends in "] ", so the expected message is looked for right after
        // it.
        EXPECT_NE(shown.find("] " + c.last + "\r\n"), std::string::npos) << shown;
    }
}

} // namespace
} // namespace zt::e2e

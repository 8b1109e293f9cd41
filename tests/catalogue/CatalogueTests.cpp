// The catalogue over the stand-in engine, each case in a fresh probe process (the session starts
// once per process): the engine and its store in the probe's working directory.
#include "platform/catalogue/EngineLibrary.h"
#include "tests/catalogue/CatalogueTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace zt::test {
namespace {

// Each case gets its own scratch folder with two subfolders. The probe runs in work, which holds
// the engine library and its store aliases.cfg. The probe executable sits in probe. folder_ is
// declared before work_ and probe_, so it is built before their initialisers call Sub on it.
class Catalogue : public testing::Test {
protected:
    // The engine goes into work_, the probe's working directory, and stays there for every case of
    // a test. Only aliases.cfg changes between cases.
    void SetUp() override {
        CopyInto(EngineDll(), work_);
        CopyInto(ProbeProgram(), probe_);
    }

    // Writes the case's text to aliases.cfg in work_, the file the probe's engine reads as its
    // store. The error of the missing-store case names that same path.
    void Store(std::string_view utf8) { WriteBytes(work_ / L"aliases.cfg", utf8); }

    // Each call is one new probe process with the operations as its arguments, so the session
    // starts afresh. For each operation the output holds an echoed "> operation" line and then its
    // answer.
    std::wstring Run(const std::vector<std::wstring>& operations) {
        // The default bound of 60 000 ms applies, scaled for the machine by RunProgram.
        const ProgramRun run = RunProgram(probe_ / L"catalogue_probe.exe", operations, work_);
        // These checks are EXPECT rather than ASSERT, so a probe that hung or failed still returns
        // whatever it printed. The caller's comparison then shows that output.
        EXPECT_TRUE(run.ended) << "the probe did not end within its bound";
        EXPECT_EQ(run.exitCode, 0u);
        return run.output;
    }

    // This folder owns work_ and probe_, which lie inside it.
    ScratchFolder folder_;
    const std::filesystem::path work_ = folder_.Sub(L"work");
    const std::filesystem::path probe_ = folder_.Sub(L"probe");
};

// Letters beyond ASCII that the ANSI and the OEM code page both hold: ñ á é ü.
constexpr std::string_view kWorkstation = "\xEF\xBB\xBF; test workstation\r\n"
                                          "[DATABASES\\Peñalara\\DB INFO]\r\n"
                                          "TYPE=MSSQL\r\n"
                                          "[DATABASES\\Peñalara\\DB OPEN]\r\n"
                                          "SERVER NAME=  SRV-MADRID \r\n"
                                          "DATABASE NAME=Contabilidad_Año\r\n"
                                          "AÑO FISCAL=2024\r\n"
                                          "USER NAME=\r\n"
                                          "[DATABASES\\Zentor7\\DB INFO]\r\n"
                                          "TYPE=MSSQL\r\n"
                                          "[DATABASES\\Zentor7\\DB OPEN]\r\n"
                                          "SERVER NAME=srv01\r\n"
                                          "DATABASE NAME=Zentor\r\n"
                                          "[DATABASES\\Archivo\\DB INFO]\r\n"
                                          "PATH=C:\\Datos\\Médico\r\n"
                                          "TYPE=STANDARD\r\n"
                                          "DEFAULT DRIVER=TABLAS\r\n"
                                          "[DATABASES\\Archivo\\DB OPEN]\r\n"
                                          "NOT READ=1\r\n"
                                          "[DATABASES\\archivo_bajo\\DB INFO]\r\n"
                                          "type=standard\r\n"
                                          "PATH=D:\\\r\n"
                                          "[DATABASES\\Mixto\\DB INFO]\r\n"
                                          "TYPE=Standard\r\n"
                                          "TYPE=again\r\n"
                                          "[DATABASES\\CasiEstandar\\DB INFO]\r\n"
                                          "TYPE=STANDARD \r\n"
                                          "[DATABASES\\CasiEstandar\\DB OPEN]\r\n"
                                          "SERVER NAME=otro\r\n"
                                          "[DATABASES\\Oráculo\\DB INFO]\r\n"
                                          "TYPE=ORACLE\r\n"
                                          "[DATABASES\\Vacío\\DB INFO]\r\n"
                                          "TYPE=Mssql\r\n"
                                          "[DATABASES\\SinTipo\\DB OPEN]\r\n"
                                          "SERVER NAME=x\r\n"
                                          "[DATABASES\\ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\\DB INFO]\r\n"
                                          "TYPE=POSTGRESQL ANSI\r\n"
                                          "[DATABASES\\ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\\DB OPEN]\r\n"
                                          "SERVER NAME=pg\r\n"
                                          "[DATABASES\\Müller\\DB INFO]\r\n"
                                          "TYPE=ORACLE\r\n";

// The test is table-driven. Every case clears the store, writes its own if it has one, runs all
// its operations in one probe process and compares the whole output at once.
TEST_F(Catalogue, EachOperationAnswersFromTheStoreAsTheEngineHoldsIt) {
    // A case's operations share one session. The listing case relies on this: asking for names
    // twice must print the list twice, not a growing one.
    struct Case {
        const char* name;
        // With std::nullopt the case runs with no aliases.cfg at all. The removal before each case
        // makes sure no earlier case's store is left behind.
        std::optional<std::string_view> store; // none: no aliases.cfg at all
        std::vector<std::wstring> operations;  // run in one probe process
        std::wstring expected;
    };
    // Asked twice in one process: the second listing starts from a cleared list.
    const std::wstring listing = Lines({L"> names", L"Peñalara", L"Zentor7", L"Archivo", L"archivo_bajo",
                                        L"Mixto", L"CasiEstandar", L"Oráculo", L"Vacío", L"SinTipo",
                                        L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", L"Müller", L"= notices 1/1"});
    const std::wstring malformed =
        L"! EDBEngineError 2D02: The alias store is malformed\\r\\naliases.cfg line 4: entry without '='";
    // The expected texts show how names are matched. Zentor7 is found as zENTOR7, and Peñalara as
    // PEñALARA, but PEÑALARA is refused. The 31-character ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 with
    // "-más" appended is refused by driver:. Yet params: still answers for it, because that lookup
    // uses the name cut to 31 bytes.
    const Case cases[] = {
        {"names are all aliases in the engine's order",
         kWorkstation,
         {L"names", L"names"},
         listing + listing},
        // The engine answers 2A07 to a start when something else in the process started it first: still a
        // running session, and every alias of the store is listed.
        {"an engine started already is used as it is",
         "[DATABASES\\Zentor7\\DB INFO]\nTYPE=MSSQL\n[DATABASES\\Otro\\DB INFO]\nTYPE=ORACLE\n",
         {L"startengine", L"names", L"driver:Otro"},
         Lines({L"> startengine", L"0000", L"> names", L"Zentor7", L"Otro", L"= notices 1/1",
                L"> driver:Otro", L"ORACLE"})},
        {"an empty store gives no names",
         "; no aliases yet\n",
         {L"names"},
         Lines({L"> names", L"= notices 1/1"})},
        {"the driver type of an alias",
         kWorkstation,
         {L"driver:Zentor7", L"driver:zENTOR7", L"driver:Peñalara", L"driver:PEñALARA", L"driver:Vacío",
          L"driver:CasiEstandar", L"driver:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", L"driver:SinTipo",
          L"driver:PEÑALARA", L"driver:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-más", L"driver:"},
         Lines({L"> driver:Zentor7",
                L"MSSQL",
                L"> driver:zENTOR7",
                L"MSSQL",
                L"> driver:Peñalara",
                L"MSSQL",
                L"> driver:PEñALARA",
                L"MSSQL",
                L"> driver:Vacío",
                L"Mssql",
                L"> driver:CasiEstandar",
                L"STANDARD ",
                L"> driver:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
                L"POSTGRESQL ANSI",
                L"> driver:SinTipo",
                L"! EDatabaseError: Invalid alias name SinTipo",
                L"> driver:PEÑALARA",
                L"! EDatabaseError: Invalid alias name PEÑALARA",
                L"> driver:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-más",
                L"! EDatabaseError: Invalid alias name ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-más",
                L"> driver:",
                L"! EDatabaseError: Invalid alias name "})},
        {"the parameters of standard aliases are their info without the type",
         kWorkstation,
         {L"params:Archivo", L"params:ARCHIVO_BAJO", L"params:Mixto"},
         Lines({L"> params:Archivo", L"PATH=C:\\Datos\\Médico", L"DEFAULT DRIVER=TABLAS", L"= notices 1/1",
                L"> params:ARCHIVO_BAJO", L"PATH=D:\\", L"= notices 1/1", L"> params:Mixto", L"TYPE=again",
                L"= notices 1/1"})},
        {"the parameters of other aliases are their open entries as stored",
         kWorkstation,
         {L"params:Peñalara", L"params:zentor7", L"params:CasiEstandar", L"params:Vacío", L"params:Oráculo",
          L"params:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-más"},
         Lines({L"> params:Peñalara", L"SERVER NAME=  SRV-MADRID ", L"DATABASE NAME=Contabilidad_Año",
                L"AÑO FISCAL=2024", L"USER NAME=", L"= notices 1/1", L"> params:zentor7",
                L"SERVER NAME=srv01", L"DATABASE NAME=Zentor", L"= notices 1/1", L"> params:CasiEstandar",
                L"SERVER NAME=otro", L"= notices 1/1", L"> params:Vacío", L"= notices 1/1",
                L"> params:Oráculo", L"= notices 1/1",
                // The name is cut to 31 bytes before the lookup.
                L"> params:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-más", L"SERVER NAME=pg", L"= notices 1/1"})},
        {"parameter failures are engine errors with the engine's texts",
         kWorkstation,
         {L"params:Zentor7", L"params:Nadie", L"params:SinTipo"},
         Lines({L"> params:Zentor7", L"SERVER NAME=srv01", L"DATABASE NAME=Zentor", L"= notices 1/1",
                L"> params:Nadie", L"! EDBEngineError 271E: Unknown database\\r\\nAlias: Nadie",
                L"= notices 1/1", L"> params:SinTipo",
                L"! EDBEngineError 2D04: The alias has no driver type\\r\\nAlias: SinTipo",
                L"= notices 1/1"})},
        // A character that the engine's OEM code page holds and the ANSI one lacks (a box-drawing line,
        // U+2500) arrives as it is, in a name and in a value, and the name is described and read by its own
        // spelling: the system, not the catalogue, refuses to write it.
        {"texts of the engine's code page arrive as they are",
         "[DATABASES\\Caja\xE2\x94\x80"
         "1\\DB INFO]\nTYPE=MSSQL\n"
         "[DATABASES\\Caja\xE2\x94\x80"
         "1\\DB OPEN]\nSERVER NAME=SRV\xE2\x94\x80"
         "1\n",
         {L"names",
          L"driver:Caja\u2500"
          L"1",
          L"params:Caja\u2500"
          L"1"},
         Lines({L"> names",
                L"Caja\u2500"
                L"1",
                L"= notices 1/1",
                L"> driver:Caja\u2500"
                L"1",
                L"MSSQL",
                L"> params:Caja\u2500"
                L"1",
                L"SERVER NAME=SRV\u2500"
                L"1",
                L"= notices 1/1"})},
        // The parameters of an alias are asked for by a name cut to the engine's 31 bytes, in its code page:
        // a longer name, or one with a character that code page lacks, would be asked for as another.
        {"an alias is asked for as listed or otherwise",
         std::nullopt,
         {L"asked:Peñalara",
          L"asked:Caja\u2500"
          L"1",
          L"asked:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", L"asked:ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
          L"asked:Caja\u0394", L"asked:Caja\u20AC"},
         Lines({L"> asked:Peñalara", L"as listed",
                L"> asked:Caja\u2500"
                L"1",
                L"as listed", L"> asked:ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", L"as listed",
                L"> asked:ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", L"otherwise", L"> asked:Caja\u0394",
                L"otherwise", L"> asked:Caja\u20AC", L"otherwise"})},
        {"a broken store fails every operation",
         "[DATABASES\\Zentor7\\DB INFO]\nTYPE=MSSQL\n[DATABASES\\Zentor7\\DB OPEN]\nSERVER NAME srv01\n",
         {L"names", L"driver:Zentor7", L"params:Zentor7"},
         Lines({L"> names", malformed, L"= notices 1/1", L"> driver:Zentor7",
                L"! EDatabaseError: Invalid alias name Zentor7", L"> params:Zentor7", malformed,
                L"= notices 1/1"})},
        {"a missing store is named in the error",
         std::nullopt,
         {L"names"},
         Lines({L"> names",
                L"! EDBEngineError 2D01: The alias store cannot be read\\r\\n" +
                    (work_ / L"aliases.cfg").wstring() + L": system error 2",
                L"= notices 1/1"})},
    };
    // The cases share work_ and its engine copy. Only the store differs between them, so the order
    // of cases does not matter.
    for (const Case& c : cases) {
        // Failure messages carry the case's name, since all cases share one test.
        SCOPED_TRACE(c.name);
        // This removal returns false without throwing when there is no file, as after a store-less
        // case. It throws only on other failures.
        std::filesystem::remove(work_ / L"aliases.cfg");
        if (c.store)
            Store(*c.store);
        // A single equality over the concatenated output checks every answer, every error text and
        // every "= notices 1/1" line of the case together.
        EXPECT_EQ(Run(c.operations), c.expected);
    }
}

// This test uses no fixture and no probe. StatusForLoadError is called directly in the test
// process. Errors where the file or path is not found all give 0x2108. ERROR_OUTOFMEMORY gives
// 0x2501, while ERROR_NOT_ENOUGH_MEMORY falls with the bad-format, access and init failures under
// 0x2109.
TEST(EngineLibraryStatus, SystemErrorsMapToStartStatuses) {
    const std::pair<DWORD, std::uint16_t> cases[] = {
        {ERROR_FILE_NOT_FOUND, 0x2108}, {ERROR_PATH_NOT_FOUND, 0x2108}, {ERROR_MOD_NOT_FOUND, 0x2108},
        {ERROR_BAD_PATHNAME, 0x2108},   {ERROR_OUTOFMEMORY, 0x2501},    {ERROR_NOT_ENOUGH_MEMORY, 0x2109},
        {ERROR_BAD_EXE_FORMAT, 0x2109}, {ERROR_ACCESS_DENIED, 0x2109},  {ERROR_DLL_INIT_FAILED, 0x2109},
    };
    // The streamed system error number identifies which row failed, since all rows run in one
    // test.
    for (const auto& [error, status] : cases)
        EXPECT_EQ(platform::StatusForLoadError(error), status) << "system error " << error;
}

} // namespace
} // namespace zt::test

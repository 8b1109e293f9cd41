// The summary's line, and its file as many writers share it, apart from any run.
#include "app/commandline/Resumen.h"
#include "runtime/Exceptions.h"
#include "tests/support/Bytes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace zt::app;
using zt::test::ReadBytes;
using zt::test::WriteBytes;

// CampoDeResumen quotes a field only when it holds ';', a double quote, CR or LF. It then wraps
// the field in quotes and doubles each inner quote, so dice "hola" becomes "dice ""hola""".
// Commas, tabs, apostrophes and outer blanks pass untouched, and an empty field stays empty.
TEST(Resumen, AFieldIsQuotedOnlyWhenASpreadsheetWouldSplitIt) {
    const struct {
        std::wstring texto;
        std::wstring campo;
    } casos[] = {
        {L"", L""},
        {L"C:\\zentor\\version\\Conexiones.ini", L"C:\\zentor\\version\\Conexiones.ini"},
        {L"SQL Server, con comas y\tuna tabulación", L"SQL Server, con comas y\tuna tabulación"},
        {L"Nómina=A;B", L"\"Nómina=A;B\""},
        {L";", L"\";\""},
        {L"dice \"hola\"", L"\"dice \"\"hola\"\"\""},
        {L"\"", L"\"\"\"\""},
        {L"uno\r\ndos", L"\"uno\r\ndos\""},
        {L"uno\ndos", L"\"uno\ndos\""},
        {L"uno\rdos", L"\"uno\rdos\""},
        {L"'apóstrofo' y  blancos ", L"'apóstrofo' y  blancos "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(zt::test::ToUtf8(c.texto));
        EXPECT_EQ(CampoDeResumen(c.texto), c.campo);
    }
}

TEST(Resumen, ALineJoinsItsFieldsInColumnOrderInUtf8) {
    // Fields are joined by ';', each passed through CampoDeResumen, and the line ends in CR LF.
    EXPECT_EQ(LineaDeResumen(std::vector<std::wstring>{L"a", L"", L"b;c", L"Año"}),
              "a;;\"b;c\";A\xC3\xB1o\r\n");
    TCorridaResumida corrida;
    // SYSTEMTIME's order is year, month, day of week, day, hour, minute, second and milliseconds.
    // This is the 7th at 09:05:01; the 6 for the day of the week does not appear in the line.
    corrida.hora = {2026, 3, 6, 7, 9, 5, 1, 0};
    corrida.equipo = L"PC-07";
    corrida.usuario = L"admin";
    corrida.version = L"16.0.1.1";
    corrida.modo = L"comprobar";
    corrida.motor = L"SQL Server";
    corrida.alias = 3;
    corrida.codigo = 5;
    corrida.mensaje = L"Cannot create file \"C:\\zentor\\version\\Conexiones.ini\". Acceso denegado";
    // The alias count and the exit code are printed as plain numbers, and the message is quoted
    // because it holds double quotes.
    EXPECT_EQ(LineaDeResumen(corrida),
              "2026-03-07 09:05:01;PC-07;admin;16.0.1.1;comprobar;SQL Server;3;5;"
              "\"Cannot create file \"\"C:\\zentor\\version\\Conexiones.ini\"\". Acceso denegado\"\r\n");
    EXPECT_EQ(CabeceraDelResumen(), "Fecha y hora;Equipo;Usuario;Versi\xC3\xB3n;Modo;Motor;Alias;C\xC3\xB3"
                                    "digo de salida;Mensaje\r\n");
}

// Each test gets a scratch folder with a path in it. Agregar counts each call of the wait
// callback, so a test can tell whether AgregarAlResumen had to wait.
class ResumenEnArchivo : public testing::Test {
protected:
    void Agregar(std::string_view linea, std::chrono::milliseconds espera = 1s) {
        AgregarAlResumen(ruta, linea, espera, [this] { ++esperas; });
    }

    zt::test::ScratchFolder carpeta;
    const std::wstring ruta = carpeta.File(L"resumen.csv");
    int esperas = 0;
};

TEST_F(ResumenEnArchivo, ANewFileStartsWithTheMarkAndTheHeaderAndNothingThereIsRewritten) {
    // The UTF-8 byte order mark.
    const std::string marca = "\xEF\xBB\xBF";
    Agregar("uno\r\n");
    Agregar("dos\r\n");
    EXPECT_EQ(ReadBytes(ruta), marca + CabeceraDelResumen() + "uno\r\ndos\r\n");

    // An empty file is a new one; a file of someone else's keeps what it holds, its last line ended first.
    WriteBytes(ruta, "");
    Agregar("uno\r\n");
    EXPECT_EQ(ReadBytes(ruta), marca + CabeceraDelResumen() + "uno\r\n");
    WriteBytes(ruta, "otra cabecera;x\r\nsin fin de l\xC3\xADnea");
    Agregar("uno\r\n");
    // A last line with no LF gets CR LF before the new line. The case below shows that a bare LF
    // counts as an ending and gets nothing added.
    EXPECT_EQ(ReadBytes(ruta), "otra cabecera;x\r\nsin fin de l\xC3\xADnea\r\nuno\r\n");
    WriteBytes(ruta, "con fin de l\xC3\xADnea Unix\n");
    Agregar("uno\r\n");
    EXPECT_EQ(ReadBytes(ruta), "con fin de l\xC3\xADnea Unix\nuno\r\n");
    // None of these appends met another handle, so the callback never ran.
    EXPECT_EQ(esperas, 0);
}

struct CierraHandle {
    void operator()(HANDLE h) const { CloseHandle(h); }
};

TEST_F(ResumenEnArchivo, AnyOtherHandleOnTheFileIsWaitedForWithinTheBound) {
    WriteBytes(ruta, "antes\r\n");
    // A writer takes the file for itself alone: another that shares everything keeps it out all the same.
    for (const DWORD compartido : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}}) {
        SCOPED_TRACE(compartido);
        esperas = 0;
        // The other handle reads and appends. Its unique_ptr closes it at the end of each turn,
        // before the next sharing mode and before the final append.
        const std::unique_ptr<void, CierraHandle> otro(CreateFileW(
            ruta.c_str(), GENERIC_READ | FILE_APPEND_DATA, compartido, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(otro.get(), INVALID_HANDLE_VALUE);
        try {
            Agregar("uno\r\n", 300ms);
            ADD_FAILURE() << "the line was written while another had the file";
        } catch (const zt::Exception& e) {
            // After the bound, 300 ms here, the failure carries the path and the system's text for
            // the sharing violation.
            EXPECT_EQ(e.Message(), L"No se pudo escribir el resumen \"" + ruta + L"\". " +
                                       zt::SysErrorMessage(ERROR_SHARING_VIOLATION));
        }
        // The callback marks the start of a wait, not each retry: one call for each blocked
        // append.
        EXPECT_EQ(esperas, 1) << "the wait is told once";
    }
    // With the other handle closed, the append goes through and the earlier content stays.
    Agregar("uno\r\n");
    EXPECT_EQ(ReadBytes(ruta), "antes\r\nuno\r\n");

    // What waiting does not mend is told at once.
    esperas = 0;
    try {
        // A missing folder fails without waiting: the 10-second bound is not spent and the
        // callback is not called.
        AgregarAlResumen(carpeta.File(L"no existe\\resumen.csv"), "uno\r\n", 10s, [this] { ++esperas; });
        ADD_FAILURE() << "a line was written in a missing folder";
    } catch (const zt::Exception& e) {
        // Only the presence of the system's text for the error is checked; the rest of the message
        // is not pinned here.
        EXPECT_NE(e.Message().find(zt::SysErrorMessage(ERROR_PATH_NOT_FOUND)), std::wstring::npos);
    }
    EXPECT_EQ(esperas, 0);
}

} // namespace

// The command line, read apart from any run: which switches make which run, and why a line is bad.
#include "app/commandline/ImportacionDesatendida.h"
#include "app/commandline/LineaDeComandos.h"
#include "app/commandline/Registro.h"
#include "app/job/Motores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// One command line and what AnalizarLineaDeComandos must read from it. A field left out expects no
// value, or an empty message for error, so a short row sets only what differs from an empty line.
// A row that sets resumen must fill in the fields before it with {}.
struct Caso {
    std::vector<std::wstring> argumentos;
    TModo modo;
    std::optional<std::wstring> servidor = std::nullopt;
    std::optional<std::wstring> baseDatos = std::nullopt;
    std::optional<std::wstring> registro = std::nullopt;
    std::wstring error = {};
    std::optional<std::wstring> resumen = std::nullopt;
};

// The rows pin the parser's rules. A switch starts with '/' or '-' and its name matches in any
// case. A flag switch refuses '=', while a value switch needs it. Repeats, unknown names and bare
// words are faults, and values are kept untrimmed. A bad line still reports the values read before
// the fault: in the second /basedatos=A row, baseDatos stays A, and the doubled /resumen keeps a.
TEST(LineaDeComandos, SwitchesMakeTheirRunOrSayWhyTheLineIsBad) {
    // A line break only at a value's ends passes (/servidor=\r\nS\r\n), but an inner one fails,
    // and the refused value is not kept while the other one is. The message quotes the value as
    // OneLine renders it: CR and LF become <CR> and <LF>, and the tab stays as it is. In the row
    // shown, -? after /importar gives Ayuda even though /desconocido follows it.
    const Caso casos[] = {
        {{}, TModo::Ventana},
        {{L"/importar"}, TModo::Importar},
        {{L"-IMPORTAR"}, TModo::Importar},
        {{L"/Importar", L"-Servidor=SRV\\INST", L"/BASEDATOS=a=b; c", L"-registro=C:\\r y r\\run.log"},
         TModo::Importar,
         L"SRV\\INST",
         L"a=b; c",
         L"C:\\r y r\\run.log"},
        // Values are kept as given: the checks trim them, an empty one is theirs to refuse.
        {{L"/importar", L"/servidor=", L"/basedatos=  x "}, TModo::Importar, L"", L"  x "},
        {{L"-Comprobar", L"/resumen=\\\\srv\\migra\\resumen.csv", L"/basedatos=D"},
         TModo::Comprobar,
         {},
         L"D",
         {},
         {},
         L"\\\\srv\\migra\\resumen.csv"},
        {{L"/importar", L"/RESUMEN=r.csv"}, TModo::Importar, {}, {}, {}, {}, L"r.csv"},
        {{L"/?"}, TModo::Ayuda},
        {{L"/importar", L"-?", L"/desconocido"}, TModo::Ayuda},
        {{L"/importar", L"/rapido"}, TModo::Incorrecta, {}, {}, {}, L"modificador desconocido: \"/rapido\""},
        {{L"importar"}, TModo::Incorrecta, {}, {}, {}, L"argumento no reconocido: \"importar\""},
        {{L"/"}, TModo::Incorrecta, {}, {}, {}, L"argumento no reconocido: \"/\""},
        {{L""}, TModo::Incorrecta, {}, {}, {}, L"argumento no reconocido: \"\""},
        {{L"/importar", L"/servidor"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"\"/servidor\" se escribe /servidor=VALOR"},
        {{L"/importar=si"}, TModo::Incorrecta, {}, {}, {}, L"\"/importar\" no lleva valor"},
        {{L"/importar", L"-importar"}, TModo::Incorrecta, {}, {}, {}, L"modificador repetido: \"/importar\""},
        {{L"/importar", L"/basedatos=A", L"/BaseDatos=A"},
         TModo::Incorrecta,
         {},
         L"A",
         {},
         L"modificador repetido: \"/basedatos\""},
        {{L"/importar", L"/registro= "},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"\"/registro\" necesita la ruta de un archivo"},
        {{L"/importarlo"}, TModo::Incorrecta, {}, {}, {}, L"modificador desconocido: \"/importarlo\""},
        {{L"/comprobar", L"/importar"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"/importar y /comprobar no se usan juntos"},
        {{L"/importar", L"/comprobar"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"/importar y /comprobar no se usan juntos"},
        {{L"/comprobar", L"-COMPROBAR"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"modificador repetido: \"/comprobar\""},
        {{L"/comprobar=si"}, TModo::Incorrecta, {}, {}, {}, L"\"/comprobar\" no lleva valor"},
        {{L"/comprobar", L"/resumen=\t"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"\"/resumen\" necesita la ruta de un archivo"},
        {{L"/comprobar", L"/resumen=a", L"/resumen=b"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"modificador repetido: \"/resumen\"",
         L"a"},
        // A server or database that would break a line of the file; quoted arguments shown on one line.
        {{L"/importar", L"/servidor=NUEVO", L"/basedatos=BD\r\n[Inyectado]"},
         TModo::Incorrecta,
         L"NUEVO",
         {},
         {},
         L"\"/basedatos\" contiene un salto de línea: \"BD<CR><LF>[Inyectado]\""},
        {{L"/importar", L"-SERVIDOR=\tS\nX"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"\"/servidor\" contiene un salto de línea: \"\tS<LF>X\""},
        {{L"/importar", L"/servidor=\r\nS\r\n", L"/basedatos=D\n"},
         TModo::Importar,
         L"\r\nS\r\n",
         L"D\n"}, // trimmed, as the file's values are
        {{L"/importar", L"/x\r\n2026-01-01 00:00:00 Fin"},
         TModo::Incorrecta,
         {},
         {},
         {},
         L"modificador desconocido: \"/x<CR><LF>2026-01-01 00:00:00 Fin\""},
        // The log is kept from a bad line, so that the line can be logged; the first fault is the one told.
        {{L"/registro=C:\\run.log", L"/x", L"/y"},
         TModo::Incorrecta,
         {},
         {},
         L"C:\\run.log",
         L"modificador desconocido: \"/x\""},
        {{L"/servidor=S", L"/registro=C:\\run.log", L"/resumen=C:\\r.csv"},
         TModo::Incorrecta,
         L"S",
         {},
         L"C:\\run.log",
         L"/servidor, /basedatos, /registro, /resumen y /unavez solo se usan con /importar o /comprobar",
         L"C:\\r.csv"},
    };
    for (const Caso& c : casos) {
        // Each argument is bracketed in the trace, so an empty argument shows as [] and a value
        // with spaces keeps its bounds in a failure report.
        std::wstring linea;
        for (const std::wstring& a : c.argumentos)
            linea += L"[" + a + L"] ";
        SCOPED_TRACE(testing::PrintToString(linea));
        // The arguments come without the program's own name: an empty vector is the plain window
        // run.
        const TLineaDeComandos leida = AnalizarLineaDeComandos(c.argumentos);
        // Every field is compared in each row, so a row shows both what is read and that nothing
        // else is set.
        EXPECT_EQ(leida.modo, c.modo);
        EXPECT_EQ(leida.servidor, c.servidor);
        EXPECT_EQ(leida.baseDatos, c.baseDatos);
        EXPECT_EQ(leida.registro, c.registro);
        EXPECT_EQ(leida.error, c.error);
        EXPECT_EQ(leida.resumen, c.resumen);
    }
}

// /unavez is a flag switch. It takes no value, may appear once, and needs /importar or /comprobar,
// before or after it.
TEST(LineaDeComandos, UnaVezGoesWithEitherJobOnly) {
    struct CasoUnaVez {
        std::vector<std::wstring> argumentos;
        TModo modo;
        bool unaVez;
        std::wstring error;
    };
    // unaVez reports what was read even on a bad line. Alone it is true along with the mode fault;
    // a repeat keeps the first true; "/unavez=si" is refused without setting it, so it stays
    // false.
    const CasoUnaVez casos[] = {
        {{L"/importar", L"/unavez"}, TModo::Importar, true, L""},
        {{L"-UNAVEZ", L"/Comprobar"}, TModo::Comprobar, true, L""},
        {{L"/importar"}, TModo::Importar, false, L""},
        {{L"/unavez"},
         TModo::Incorrecta,
         true,
         L"/servidor, /basedatos, /registro, /resumen y /unavez solo se usan con /importar o /comprobar"},
        {{L"/importar", L"/unavez", L"-UnaVez"},
         TModo::Incorrecta,
         true,
         L"modificador repetido: \"/unavez\""},
        {{L"/importar", L"/unavez=si"}, TModo::Incorrecta, false, L"\"/unavez\" no lleva valor"},
    };
    for (const CasoUnaVez& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.argumentos));
        const TLineaDeComandos leida = AnalizarLineaDeComandos(c.argumentos);
        EXPECT_EQ(leida.modo, c.modo);
        EXPECT_EQ(leida.unaVez, c.unaVez);
        EXPECT_EQ(leida.error, c.error);
    }
}

TEST(LineaDeComandos, ALogOrSummaryNamingTheFileItsBackupOrTheOtherIsDroppedAndTheLineBad) {
    // Each message names the connections file by its fixed path, whatever spelling the argument
    // used, so one expected text serves every row of its kind.
    const std::wstring archivo = L"\"/registro\" no puede ser el archivo de conexiones "
                                 L"\"C:\\zentor\\version\\Conexiones.ini\"";
    const std::wstring copia = L"\"/resumen\" no puede ser la copia del archivo de conexiones "
                               L"\"C:\\zentor\\version\\Conexiones.ini.bak\"";
    const std::wstring mismo = L"/registro y /resumen no pueden ser el mismo archivo";
    struct CasoAjeno {
        std::vector<std::wstring> argumentos;
        std::wstring error;
    };
    // The rows show that the comparison goes by the resolved full path. Case is ignored, '/'
    // counts as '\', and '..' and '.' segments fold away. A trailing dot and space are dropped,
    // and a relative name resolves against the current folder, as migracion.log and
    // .\MIGRACION.LOG do. The last row shows that this fault is told ahead of an unknown switch
    // that comes before it.
    const CasoAjeno casos[] = {
        {{L"/comprobar", L"/registro=C:\\zentor\\version\\Conexiones.ini"}, archivo},
        {{L"/importar", L"/registro=c:\\ZENTOR\\Version\\conexiones.INI"}, archivo},
        {{L"/importar", L"/registro=C:/zentor/otra/../version/./Conexiones.ini. "}, archivo},
        {{L"/importar", L"/resumen=C:\\zentor\\version\\Conexiones.ini.bak"}, copia},
        {{L"/importar", L"/resumen=C:\\Zentor\\VERSION\\CONEXIONES.INI.BAK"}, copia},
        {{L"/importar", L"/registro=migracion.log", L"/resumen=.\\MIGRACION.LOG"}, mismo},
        {{L"/importar", L"/registro=C:\\r\\x", L"/resumen=C:\\r\\y\\..\\X"}, mismo},
        // Said whatever else is wrong, since it is why nothing is logged.
        {{L"/rapido", L"/registro=C:\\zentor\\version\\Conexiones.ini", L"/resumen=C:\\r.csv"}, archivo},
    };
    for (const CasoAjeno& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.argumentos));
        const TLineaDeComandos leida = AnalizarLineaDeComandos(c.argumentos);
        EXPECT_EQ(leida.modo, TModo::Incorrecta);
        EXPECT_EQ(leida.error, c.error);
        // Both paths are cleared even when only one of them collides. The first table is
        // different: there a bad line still keeps a sound /registro.
        EXPECT_FALSE(leida.registro.has_value()) << "a log that nothing may be written to";
        EXPECT_FALSE(leida.resumen.has_value()) << "a summary that nothing may be written to";
    }
    // Beside them, in the same folder, is fine.
    const TLineaDeComandos vecinos =
        AnalizarLineaDeComandos({L"/importar", L"/registro=C:\\zentor\\version\\Conexiones.log",
                                 L"/resumen=C:\\zentor\\version\\Conexiones.ini.csv"});
    // Sharing a folder or a stem is no clash: Conexiones.log and Conexiones.ini.csv match neither
    // protected name. The error is streamed so that a failure shows why the line was refused.
    EXPECT_EQ(vecinos.modo, TModo::Importar) << testing::PrintToString(vecinos.error);
}

// AjustesDesatendidos turns the command line into the section settings that the window would make.
// Giving either value ticks the override, and an absent value is written empty. With neither given
// the override stays off, except for PostgreSQL. The engine number passes through untouched, -1
// included.
TEST(LineaDeComandos, ServerAndDatabaseTurnTheOverrideOnAsTheWindowWould) {
    struct Ajuste {
        int motor;
        std::optional<std::wstring> servidor;
        std::optional<std::wstring> baseDatos;
        bool nuevosParametros;
        std::wstring servidorEscrito;
        std::wstring baseDatosEscrita;
    };
    const Ajuste casos[] = {
        {kMotorSqlServer, {}, {}, false, L"", L""},
        {kMotorSqlServer, L"S", {}, true, L"S", L""},
        {-1, {}, L"D", true, L"", L"D"},
        {kMotorOracle, L"S", L"D", true, L"", L"D"}, // ORACLE takes no server
        {kMotorOracle, {}, {}, false, L"", L""},
        {kMotorPostgreSql, {}, {}, true, L"", L""}, // always on: the checks ask for both
    };
    for (const Ajuste& c : casos) {
        SCOPED_TRACE(c.motor);
        // Only the mode, server and database are set; every other field of the line keeps its
        // default.
        TLineaDeComandos linea;
        linea.modo = TModo::Importar;
        linea.servidor = c.servidor;
        linea.baseDatos = c.baseDatos;
        const TAjustesDeSeccion ajustes = AjustesDesatendidos(c.motor, linea);
        EXPECT_EQ(ajustes.motor, c.motor);
        EXPECT_EQ(ajustes.nuevosParametros, c.nuevosParametros);
        EXPECT_EQ(ajustes.servidor, c.servidorEscrito);
        EXPECT_EQ(ajustes.baseDatos, c.baseDatosEscrita);
    }
}

// LineasDeRegistro puts the time, to the second, and the machine name in brackets before each
// line, and gives the text as UTF-8 bytes with CR LF endings.
TEST(Registro, AnEventIsStampedAndKeepsItsLinesInUtf8) {
    // Only the date and time are set. The day of the week and the milliseconds stay zero, and
    // neither shows in the stamp.
    SYSTEMTIME hora{};
    hora.wYear = 2026;
    hora.wMonth = 3;
    hora.wDay = 7;
    hora.wHour = 9;
    hora.wMinute = 5;
    hora.wSecond = 1;
    EXPECT_EQ(LineasDeRegistro(hora, L"PC-07", L"Motor detectado: ninguno"),
              "2026-03-07 09:05:01 [PC-07] Motor detectado: ninguno\r\n");
    // "uno\r\ndos\nAño\rcuatro" gives four lines: CR LF breaks once and not twice, and LF and a
    // lone CR each break once. Every line after the first gets the same stamp and two spaces of
    // indent. Ñ and ñ become the UTF-8 pairs C3 91 and C3 B1, in the name as in the text.
    EXPECT_EQ(LineasDeRegistro(hora, L"EQUIPO\u00D1", L"Error: uno\r\ndos\nA\u00F1o\rcuatro"),
              "2026-03-07 09:05:01 [EQUIPO\xC3\x91] Error: uno\r\n"
              "2026-03-07 09:05:01 [EQUIPO\xC3\x91]   dos\r\n"
              "2026-03-07 09:05:01 [EQUIPO\xC3\x91]   A\xC3\xB1o\r\n"
              "2026-03-07 09:05:01 [EQUIPO\xC3\x91]   cuatro\r\n");
    // An empty message is still one stamped line, with the space after the bracket kept.
    EXPECT_EQ(LineasDeRegistro(hora, L"PC", L""), "2026-03-07 09:05:01 [PC] \r\n");
    // What other readers take for a line's end starts no line without a stamp.
    EXPECT_EQ(LineasDeRegistro(hora, L"PC", L"Error: a\u2028z\vz\x85z\x1Cz\tz"),
              "2026-03-07 09:05:01 [PC] Error: a<U+2028>z<U+000B>z<U+0085>z<U+001C>z\tz\r\n");
}

// The server and the database go into a file in the ANSI code page (1252 here): what it cannot carry is a
// bad command line, named by its first such character; paths and accents pass.
TEST(LineaDeComandos, AServerOrDatabaseOutsideTheCodePageIsABadLine) {
    // Which characters fail depends on the machine's ANSI code page, and the expected texts name
    // 1252, so the test runs only under that page.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the messages name code page 1252, not " << GetACP();
    // Only /servidor and /basedatos are checked: a Cyrillic log path passes, and Ñ and ñ lie
    // within 1252. The message names the first character that cannot be carried, with its code
    // point. A character beyond U+FFFF is named whole, as U+1F600, and not by its surrogate
    // halves. The refused value is dropped and the other is kept.
    const Caso casos[] = {
        {{L"/importar", L"/servidor=Сервер1", L"/basedatos=GENTE"},
         TModo::Incorrecta,
         {},
         L"GENTE",
         {},
         L"\"/servidor\" contiene «С» (U+0421), que la página de códigos del equipo (1252) no puede "
         L"representar: \"Сервер1\""},
        {{L"/comprobar", L"/servidor=SRV", L"/basedatos=N\U0001F600"},
         TModo::Incorrecta,
         L"SRV",
         {},
         {},
         L"\"/basedatos\" contiene «\U0001F600» (U+1F600), que la página de códigos del equipo (1252) no "
         L"puede "
         L"representar: \"N\U0001F600\""},
        {{L"/importar", L"/servidor=Peñalara", L"/basedatos=Año 2024", L"/registro=C:\\Журнал.log"},
         TModo::Importar,
         L"Peñalara",
         L"Año 2024",
         L"C:\\Журнал.log"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.argumentos));
        const TLineaDeComandos leida = AnalizarLineaDeComandos(c.argumentos);
        EXPECT_EQ(leida.modo, c.modo);
        EXPECT_EQ(leida.servidor, c.servidor);
        EXPECT_EQ(leida.baseDatos, c.baseDatos);
        EXPECT_EQ(leida.registro, c.registro);
        EXPECT_EQ(leida.error, c.error);
    }
}

} // namespace

// The rules of one alias's section, case by case, without a window or an engine.
#include "app/job/CodificacionDelEquipo.h"
#include "app/job/Motores.h"
#include "app/job/SeccionAlias.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace {

// An index that selects no engine: the section then has no DriverID line. kMotorDesconocido lies
// past the engines the cases name and, as the last engine case shows, is treated the same way.
constexpr int kSinMotor = -1;
constexpr int kMotorDesconocido = 3;

// One row of the table: the engine index, whether the override is on, the alias's parameter lines,
// the two edits, and the lines expected after the "[NOMINA]" header that the test adds itself.
struct Caso {
    const char* descripcion;
    int motor;
    bool nuevosParametros;
    std::vector<std::wstring> parametros; // the alias's parameter lines
    std::wstring servidor;                // EdtServidor
    std::wstring baseDatos;               // EdtBaseDatos
    std::vector<std::wstring> esperado;   // the section after its header
};

// Parameters that the override must leave unread.
const std::vector<std::wstring> kParametros = {L"SERVER NAME=SRVDATOS", L"DATABASE NAME=Nomina"};

// Appends the three lines that end every section: User_Name= and Password=, both empty, then a
// blank line. Each case then lists only the lines that vary. The vector is taken by value, so the
// braced list becomes the result.
std::vector<std::wstring> Cola(std::vector<std::wstring> lineas) {
    for (const wchar_t* linea : {L"User_Name=", L"Password=", L""})
        lineas.emplace_back(linea);
    return lineas;
}

// The rules these rows pin down. SQL Server writes Server and DataBase. ORACLE writes only
// DataBase: from the parameters it takes SERVER NAME, so SERVER NAME=SRVDATOS gives
// DataBase=SRVDATOS and Nomina is never read; with the override it takes the database edit.
// PostgreSQL and no engine write only Server from the parameters, but both lines from the edits.
// With the override on, the parameters are not read at all.
const Caso kCasos[] = {
    // Every engine index, without and with the override.
    {"SQL Server from the parameters", kMotorSqlServer, false, kParametros, L"SRVNUEVO", L"NOMINADB",
     Cola({L"DriverID=MSSQL", L"Server=SRVDATOS", L"DataBase=Nomina"})},
    {"SQL Server from the edits", kMotorSqlServer, true, kParametros, L"SRVNUEVO", L"NOMINADB",
     Cola({L"DriverID=MSSQL", L"Server=SRVNUEVO", L"DataBase=NOMINADB"})},
    {"ORACLE: the server is the database", kMotorOracle, false, kParametros, L"SRVNUEVO", L"NOMINADB",
     Cola({L"DriverID=ORA", L"DataBase=SRVDATOS"})},
    {"ORACLE from the edits, no server line", kMotorOracle, true, kParametros, L"SRVNUEVO", L"NOMINADB",
     Cola({L"DriverID=ORA", L"DataBase=NOMINADB"})},
    {"PostgreSQL from the parameters, no database line", kMotorPostgreSql, false, kParametros, L"SRVNUEVO",
     L"NOMINADB", Cola({L"DriverID=PG", L"Server=SRVDATOS"})},
    {"PostgreSQL from the edits", kMotorPostgreSql, true, kParametros, L"SRVNUEVO", L"NOMINADB",
     Cola({L"DriverID=PG", L"Server=SRVNUEVO", L"DataBase=NOMINADB"})},
    {"no engine: no driver line", kSinMotor, false, kParametros, L"SRVNUEVO", L"NOMINADB",
     Cola({L"Server=SRVDATOS"})},
    {"no engine from the edits", kSinMotor, true, kParametros, L"SRVNUEVO", L"NOMINADB",
     Cola({L"Server=SRVNUEVO", L"DataBase=NOMINADB"})},
    {"an index beyond the engines is none", kMotorDesconocido, false, kParametros, L"", L"",
     Cola({L"Server=SRVDATOS"})},

    // The parameters: missing, blank, padded, kinds of space, letter case, repeats.
    {"missing parameters give empty values",
     kMotorSqlServer,
     false,
     {L"PATH=C:\\datos"},
     L"",
     L"",
     Cola({L"DriverID=MSSQL", L"Server=", L"DataBase="})},
    {"missing server name with ORACLE",
     kMotorOracle,
     false,
     {},
     L"",
     L"",
     Cola({L"DriverID=ORA", L"DataBase="})},
    {"blank values",
     kMotorSqlServer,
     false,
     {L"SERVER NAME=", L"DATABASE NAME=   "},
     L"",
     L"",
     Cola({L"DriverID=MSSQL", L"Server=", L"DataBase="})},
    {"padding up to U+0020 is trimmed, inner blanks stay",
     kMotorSqlServer,
     false,
     {L"SERVER NAME=\t \x01 SRVDATOS\\PRODUCCION \r\n", L"DATABASE NAME= \x1f"
                                                        L"GENTE  DE\tNOMINA\x20\x0b"},
     L"",
     L"",
     Cola({L"DriverID=MSSQL", L"Server=SRVDATOS\\PRODUCCION", L"DataBase=GENTE  DE\tNOMINA"})},
    {"padded edits are trimmed too",
     kMotorPostgreSql,
     true,
     {},
     L"\t  SRV NUEVO \r\n",
     L"\x1f"
     L"DB\x20",
     Cola({L"DriverID=PG", L"Server=SRV NUEVO", L"DataBase=DB"})},
    {"a no-break space is not trimmed",
     kMotorSqlServer,
     false,
     {L"SERVER NAME=\u00a0SRV\u00a0", L"DATABASE NAME= \u00a0 "},
     L"",
     L"",
     Cola({L"DriverID=MSSQL", L"Server=\u00a0SRV\u00a0", L"DataBase=\u00a0"})},
    {"a no-break space in an edit is kept",
     kSinMotor,
     true,
     {},
     L"\u00a0SRV",
     L"DB\u00a0",
     Cola({L"Server=\u00a0SRV", L"DataBase=DB\u00a0"})},
    {"names in another letter case",
     kMotorSqlServer,
     false,
     {L"server name=SRV", L"Database Name=DB"},
     L"",
     L"",
     Cola({L"DriverID=MSSQL", L"Server=SRV", L"DataBase=DB"})},
    {"the first of two equal names",
     kMotorOracle,
     false,
     {L"SERVER NAME=PRIMERO", L"SERVER NAME=SEGUNDO"},
     L"",
     L"",
     Cola({L"DriverID=ORA", L"DataBase=PRIMERO"})},
    {"the first of two names that differ in case",
     kMotorPostgreSql,
     false,
     {L"Server Name=primero", L"SERVER NAME=segundo"},
     L"",
     L"",
     Cola({L"DriverID=PG", L"Server=primero"})},
    {"a line without '=' names nothing",
     kMotorPostgreSql,
     false,
     {L"SERVER NAME", L"SERVER NAME=SRV"},
     L"",
     L"",
     Cola({L"DriverID=PG", L"Server=SRV"})},
    // Line breaks: at the ends they are trimmed; in a value that is not written they do not matter.
    {"line breaks at the ends are trimmed",
     kMotorSqlServer,
     false,
     {L"SERVER NAME=\r\nSRV\tA\r\n", L"DATABASE NAME=\nDB\r"},
     L"",
     L"",
     Cola({L"DriverID=MSSQL", L"Server=SRV\tA", L"DataBase=DB"})},
    {"an unwritten database name may hold one",
     kMotorPostgreSql,
     false,
     {L"SERVER NAME=SRV", L"DATABASE NAME=DB\r\n[Inyectado]"},
     L"",
     L"",
     Cola({L"DriverID=PG", L"Server=SRV"})},
    {"so may the server edit with ORACLE",
     kMotorOracle,
     true,
     {},
     L"S\r\n[Inyectado]",
     L"DB",
     Cola({L"DriverID=ORA", L"DataBase=DB"})},
    {"a value is everything after the first '='",
     kMotorSqlServer,
     false,
     {L"SERVER NAME=a=b;c\\d", L"DATABASE NAME==x"},
     L"",
     L"",
     Cola({L"DriverID=MSSQL", L"Server=a=b;c\\d", L"DataBase==x"})},
};

// Each row is turned into a StringList, and the header is put in front of its expected lines.
// SCOPED_TRACE names the row on failure, so one loop can check every case. No codificacion is
// passed here, and only the last test passes one.
TEST(LineasDeSeccion, FollowTheEngineTheOverrideAndTheParameters) {
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.descripcion);
        zt::StringList parametros;
        for (const std::wstring& linea : caso.parametros)
            parametros.Add(linea);
        std::vector<std::wstring> esperado = {L"[NOMINA]"};
        esperado.insert(esperado.end(), caso.esperado.begin(), caso.esperado.end());
        EXPECT_EQ(LineasDeSeccion({.alias = L"NOMINA",
                                   .motor = caso.motor,
                                   .nuevosParametros = caso.nuevosParametros,
                                   .servidor = caso.servidor,
                                   .baseDatos = caso.baseDatos,
                                   .parametros = parametros}),
                  esperado);
    }
}

// A CR or LF anywhere inside a value that would be written, or inside the alias name, raises a
// plain zt::Exception. Trimming does not save it: " BD\r\n[Inyectado] " is still refused. A field
// read from the parameters is named by its parameter, so ORACLE's database appears as "(SERVER
// NAME)". The alias is shown with <CR><LF> so that the message itself stays on one line.
TEST(LineasDeSeccion, ATextThatWouldBreakItsLineIsRefusedNamingTheAliasAndTheField) {
    struct Rechazo {
        const char* descripcion;
        std::wstring alias;
        int motor;
        bool nuevosParametros;
        std::vector<std::wstring> parametros;
        std::wstring servidor;
        std::wstring baseDatos;
        std::wstring mensaje;
    };
    // Two message endings exist. Values from the engine's configuration ask for the alias to be
    // corrected there, while the override's fields ask for a one-line entry. The shared middle is
    // built once, in noSeEscribe.
    const std::wstring delMotor = L" contiene un salto de línea. Corrija el alias en la configuración del "
                                  L"motor de base de datos.";
    const std::wstring noSeEscribe = L"\" no se puede escribir en Conexiones.ini: ";
    const Rechazo rechazos[] = {
        {"a section smuggled into the server",
         L"Zentor7",
         kMotorSqlServer,
         false,
         {L"SERVER NAME=SRV\r\n[Inyectado]\r\nDriverID=PG"},
         L"",
         L"",
         L"El alias \"Zentor7" + noSeEscribe + L"su servidor (SERVER NAME)" + delMotor},
        {"a password smuggled into the database",
         L"NOMINA",
         kMotorSqlServer,
         false,
         {L"SERVER NAME=SRV", L"DATABASE NAME=Nomina\nPassword=robada"},
         L"",
         L"",
         L"El alias \"NOMINA" + noSeEscribe + L"su base de datos (DATABASE NAME)" + delMotor},
        {"ORACLE's database is its server name; a lone CR",
         L"NOMINA",
         kMotorOracle,
         false,
         {L"SERVER NAME=A\rB"},
         L"",
         L"",
         L"El alias \"NOMINA" + noSeEscribe + L"su base de datos (SERVER NAME)" + delMotor},
        {"the alias name, shown on one line",
         L"A\r\n[B]",
         kSinMotor,
         false,
         {},
         L"",
         L"",
         L"El alias \"A<CR><LF>[B]" + noSeEscribe + L"su nombre" + delMotor},
        {"the override's server",
         L"NOMINA",
         kMotorPostgreSql,
         true,
         {},
         L"SRV\r\nX",
         L"DB",
         L"El alias \"NOMINA" + noSeEscribe +
             L"el servidor asignado contiene un salto de línea. Escriba el servidor asignado en una sola "
             L"línea."},
        {"the override's database",
         L"NOMINA",
         kMotorSqlServer,
         true,
         {L"DATABASE NAME=no se lee"},
         L"SRV",
         L" BD\r\n[Inyectado] ",
         L"El alias \"NOMINA" + noSeEscribe +
             L"la base de datos asignada contiene un salto de línea. Escriba la base de datos asignada en "
             L"una sola línea."},
    };
    // Each row must throw. The test checks the full message and that the class is exactly
    // "Exception", not a subclass.
    for (const Rechazo& r : rechazos) {
        SCOPED_TRACE(r.descripcion);
        zt::StringList parametros;
        for (const std::wstring& linea : r.parametros)
            parametros.Add(linea);
        try {
            LineasDeSeccion({.alias = r.alias,
                             .motor = r.motor,
                             .nuevosParametros = r.nuevosParametros,
                             .servidor = r.servidor,
                             .baseDatos = r.baseDatos,
                             .parametros = parametros});
            // Reached only when LineasDeSeccion returned normally, which counts as a failure for
            // every row here.
            ADD_FAILURE() << "not refused";
        } catch (const zt::Exception& e) {
            EXPECT_EQ(e.Message(), r.mensaje);
            EXPECT_STREQ(e.ClassName(), L"Exception");
        }
    }
}

// The alias goes between brackets exactly as given. Spaces, '=', ';', a backslash and brackets are
// neither trimmed nor refused, and even an empty alias gives the header "[]".
TEST(LineasDeSeccion, TheHeaderCarriesTheAliasAsListed) {
    const zt::StringList sinParametros;
    // Each wide literal is converted into its own std::wstring, so the header can be built by
    // concatenation.
    for (const std::wstring alias : {L" Nómina = A;B\\C ", L"[x]", L""}) {
        SCOPED_TRACE(testing::Message() << alias);
        const std::vector<std::wstring> lineas =
            LineasDeSeccion({.alias = alias, .motor = kSinMotor, .parametros = sinParametros});
        // This guards front(), which is not allowed on an empty vector.
        ASSERT_FALSE(lineas.empty());
        EXPECT_EQ(lineas.front(), L"[" + alias + L"]");
    }
}

// With the workstation's own rules (code page 1252 here): a character that the file's code page cannot
// carry is refused like a line break, naming the alias and the field; so is a name that the engine would
// be asked for under another spelling (here cut to its 31 bytes). Accents that the code page holds pass.
TEST(LineasDeSeccion, ATextOutsideTheCodePageIsRefusedNamingTheAliasAndTheField) {
    // The expected messages contain "(1252)", and the characters chosen are judged against that
    // page, so any other ANSI code page skips the test instead of failing it.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the messages name code page 1252, not " << GetACP();
    // The workstation's own encoding rules, passed by address below. This is what turns on the
    // code page checks and the check on the name's length.
    const TCodificacionDelEquipo codificacion{};
    struct Rechazo {
        const char* descripcion;
        std::wstring alias;
        bool nuevosParametros;
        std::vector<std::wstring> parametros;
        std::wstring baseDatos;
        // An empty message means the row must be written, not refused.
        std::wstring mensaje; // empty: written
    };
    const std::wstring noSeEscribe = L"\" no se puede escribir en Conexiones.ini: ";
    const std::wstring fuera = L", que la página de códigos del equipo (1252) no puede representar. ";
    const std::wstring corregir = L"Corrija el alias en la configuración del motor de base de datos.";
    // The character named is the offending one, with its code point as U+ and four hex digits; in
    // Сервер1 that is the leading С. The 32-character alias is one byte per character in 1252, so
    // cutting it to 31 bytes drops the final '5'. The engine would then be asked for a different
    // alias, and that name is refused even though every character fits.
    const Rechazo rechazos[] = {
        {"a stored server",
         L"NOMINA",
         false,
         {L"SERVER NAME=Сервер1", L"DATABASE NAME=N"},
         L"",
         L"El alias \"NOMINA" + noSeEscribe + L"su servidor (SERVER NAME) contiene «С» (U+0421)" + fuera +
             corregir},
        {"the override's database",
         L"NOMINA",
         true,
         {},
         L"Δ1",
         L"El alias \"NOMINA" + noSeEscribe + L"la base de datos asignada contiene «Δ» (U+0394)" + fuera +
             L"Escriba la base de datos asignada solo con caracteres de la página de códigos 1252."},
        {"the alias name",
         L"Caja\u2500"
         L"1",
         false,
         {},
         L"",
         L"El alias \"Caja\u2500"
         L"1" +
             noSeEscribe + L"su nombre contiene «\u2500» (U+2500)" + fuera + corregir},
        {"a name longer than the engine's names",
         L"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
         false,
         {},
         L"",
         L"El alias \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" + noSeEscribe +
             L"su nombre cambia al pasar a la página de códigos del motor de base de datos, que leería los "
             L"parámetros de otro alias. " +
             corregir},
        {"accents that the code page holds",
         L"Año",
         false,
         {L"SERVER NAME=Peñalara", L"DATABASE NAME=Ñu ü"},
         L"",
         L""},
    };
    for (const Rechazo& r : rechazos) {
        SCOPED_TRACE(r.descripcion);
        zt::StringList parametros;
        for (const std::wstring& linea : r.parametros)
            parametros.Add(linea);
        try {
            // Every row uses SQL Server and the server edit "SRV". Only the override row reads the
            // edits, and there only its database edit is bad.
            const std::vector<std::wstring> lineas = LineasDeSeccion({.alias = r.alias,
                                                                      .motor = kMotorSqlServer,
                                                                      .nuevosParametros = r.nuevosParametros,
                                                                      .servidor = L"SRV",
                                                                      .baseDatos = r.baseDatos,
                                                                      .parametros = parametros,
                                                                      .codificacion = &codificacion});
            // Passes only for the row that expects no refusal, and reports any other row that was
            // written.
            EXPECT_EQ(r.mensaje, L"") << "not refused";
            if (r.mensaje.empty()) {
                // The lines are compared only for the accented row. Its header and values keep ñ,
                // Ñ and ü unchanged.
                EXPECT_EQ(lineas, Cola({L"[Año]", L"DriverID=MSSQL", L"Server=Peñalara", L"DataBase=Ñu ü"}));
            }
        } catch (const zt::Exception& e) {
            EXPECT_EQ(e.Message(), r.mensaje);
            EXPECT_STREQ(e.ClassName(), L"Exception");
        }
    }
}

} // namespace

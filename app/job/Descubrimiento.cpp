/*
 * Reads the alias catalogue once, requires Zentor7, takes its driver type as the engine, then
 * reports every alias whose driver type matches it, ignoring ASCII case. Each finding goes to the
 * destination as soon as it is made.
 */
#include "app/job/Descubrimiento.h"

#include "platform/catalogue/AliasCatalogue.h"
#include "runtime/Exceptions.h"
#include "runtime/StringList.h"
#include "runtime/Text.h"

namespace zt::app {

// The comparison is exact and case-sensitive: any other spelling gives Ninguno, whatever the alias
// loop below matches.
TMotor MotorDelDriver(const std::wstring& pDriver) {
    if (pDriver == L"MSSQL")
        return TMotor::SqlServer;
    if (pDriver == L"ORACLE")
        return TMotor::Oracle;
    if (pDriver == L"POSTGRESQL ANSI")
        return TMotor::PostgreSql;
    return TMotor::Ninguno;
}

void DescubrirAlias(TDestinoDelDescubrimiento& pDestino) {
    zt::StringList aliases;
    zt::platform::GetAliasNames(aliases);
    pDestino.AliasLeidos(aliases.Count());
    // The count is already reported, so the destination has it even when the run is refused here.
    if (aliases.IndexOf(kAliasRequerido) < 0)
        throw zt::ERefusal(
            L"Alias Zentor7 no encontrado. Valide por favor y vuelva a ejecutar la aplicación.");

    const std::wstring driver = zt::platform::GetAliasDriverName(kAliasRequerido);
    pDestino.MotorDetectado(MotorDelDriver(driver), driver);

    const std::wstring buscado = zt::UpperCaseAscii(driver);
    // Zentor7 matches its own driver type, so it is listed among the found aliases in its
    // catalogue position.
    for (std::size_t i = 0; i < aliases.Count(); ++i) {
        if (zt::UpperCaseAscii(zt::platform::GetAliasDriverName(aliases[i])) == buscado)
            pDestino.AliasEncontrado(aliases[i]);
    }
}

} // namespace zt::app

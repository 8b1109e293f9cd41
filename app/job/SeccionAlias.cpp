#include "app/job/SeccionAlias.h"

#include "app/job/Motores.h"
#include "runtime/Text.h"

namespace {

const wchar_t* LineaDelDriver(int motor) {
    switch (motor) {
    case kMotorSqlServer:
        return L"DriverID=MSSQL";
    case kMotorOracle:
        return L"DriverID=ORA";
    case kMotorPostgreSql:
        return L"DriverID=PG";
    default:
        return nullptr;
    }
}

// An edit's text under the override, the named alias parameter without it; trimmed either way, and
// refused when a line break is left inside or the code page cannot carry it.
std::wstring Valor(const TDatosDeSeccion& datos, TCampoDeSeccion campo, std::wstring_view edicion,
                   std::wstring_view parametro) {
    const std::wstring_view origen = datos.nuevosParametros ? std::wstring_view() : parametro;
    std::wstring valor =
        zt::Trim(datos.nuevosParametros ? std::wstring(edicion) : datos.parametros.Value(parametro));
    ExigirValorEscribible(valor, datos.alias, campo, origen, datos.codificacion);
    return valor;
}

} // namespace

std::vector<std::wstring> LineasDeSeccion(const TDatosDeSeccion& pDatos) {
    ExigirNombreEscribible(std::wstring(pDatos.alias), pDatos.codificacion);
    std::vector<std::wstring> lineas;
    lineas.push_back(L"[" + std::wstring(pDatos.alias) + L"]");
    if (const wchar_t* driver = LineaDelDriver(pDatos.motor))
        lineas.emplace_back(driver);
    // ORACLE sections name their server in the database line.
    if (pDatos.motor != kMotorOracle)
        lineas.push_back(L"Server=" +
                         Valor(pDatos, TCampoDeSeccion::Servidor, pDatos.servidor, L"SERVER NAME"));
    if (pDatos.nuevosParametros || pDatos.motor == kMotorSqlServer)
        lineas.push_back(L"DataBase=" +
                         Valor(pDatos, TCampoDeSeccion::BaseDatos, pDatos.baseDatos, L"DATABASE NAME"));
    else if (pDatos.motor == kMotorOracle)
        lineas.push_back(L"DataBase=" +
                         Valor(pDatos, TCampoDeSeccion::BaseDatos, pDatos.baseDatos, L"SERVER NAME"));
    lineas.emplace_back(L"User_Name=");
    lineas.emplace_back(L"Password=");
    lineas.emplace_back();
    return lineas;
}

#include "app/job/SeccionAlias.h"

#include "runtime/Text.h"

namespace zt::app {
namespace {

const wchar_t* LineaDelDriver(TMotor pMotor) {
    switch (pMotor) {
    case TMotor::SqlServer:
        return L"DriverID=MSSQL";
    case TMotor::Oracle:
        return L"DriverID=ORA";
    case TMotor::PostgreSql:
        return L"DriverID=PG";
    case TMotor::Ninguno:
        break;
    }
    return nullptr;
}

// An edit's text under the override, the named alias parameter without it; trimmed either way, and
// refused when a line break is left inside or the code page cannot carry it.
std::wstring Valor(const TDatosDeSeccion& pDatos, TCampoDeSeccion pCampo, std::wstring_view pEdicion,
                   std::wstring_view pParametro) {
    const std::wstring_view origen = pDatos.nuevosParametros ? std::wstring_view() : pParametro;
    std::wstring valor =
        zt::Trim(pDatos.nuevosParametros ? std::wstring(pEdicion) : pDatos.parametros.Value(pParametro));
    ExigirValorEscribible(valor, pDatos.alias, pCampo, origen, pDatos.codificacion);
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
    if (pDatos.motor != TMotor::Oracle)
        lineas.push_back(L"Server=" +
                         Valor(pDatos, TCampoDeSeccion::Servidor, pDatos.servidor, L"SERVER NAME"));
    if (pDatos.nuevosParametros || pDatos.motor == TMotor::SqlServer)
        lineas.push_back(L"DataBase=" +
                         Valor(pDatos, TCampoDeSeccion::BaseDatos, pDatos.baseDatos, L"DATABASE NAME"));
    else if (pDatos.motor == TMotor::Oracle)
        lineas.push_back(L"DataBase=" +
                         Valor(pDatos, TCampoDeSeccion::BaseDatos, pDatos.baseDatos, L"SERVER NAME"));
    lineas.emplace_back(L"User_Name=");
    lineas.emplace_back(L"Password=");
    lineas.emplace_back();
    return lineas;
}

} // namespace zt::app

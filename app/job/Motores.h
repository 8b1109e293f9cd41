#pragma once
// The engine that a run generates the connections file for: detected by alias discovery from Zentor7's
// driver type, read by the checks and the section builder. The window shows it on the engine selector
// RdgTipMoto, whose item indexes it is converted from and to here alone.

namespace zt::app {

enum class TMotor { Ninguno, SqlServer, Oracle, PostgreSql };

// RdgTipMoto's item index for the engine: 0 SQL Server, 1 ORACLE, 2 PostgreSQL, -1 for none.
constexpr int IndiceDelMotor(TMotor pMotor) {
    switch (pMotor) {
    case TMotor::SqlServer:
        return 0;
    case TMotor::Oracle:
        return 1;
    case TMotor::PostgreSql:
        return 2;
    case TMotor::Ninguno:
        break;
    }
    return -1;
}

// The engine that RdgTipMoto's item index shows; any other index (-1: none selected) is none.
constexpr TMotor MotorDelIndice(int pIndice) {
    switch (pIndice) {
    case 0:
        return TMotor::SqlServer;
    case 1:
        return TMotor::Oracle;
    case 2:
        return TMotor::PostgreSql;
    default:
        return TMotor::Ninguno;
    }
}

static_assert(MotorDelIndice(IndiceDelMotor(TMotor::SqlServer)) == TMotor::SqlServer &&
              MotorDelIndice(IndiceDelMotor(TMotor::Oracle)) == TMotor::Oracle &&
              MotorDelIndice(IndiceDelMotor(TMotor::PostgreSql)) == TMotor::PostgreSql &&
              MotorDelIndice(IndiceDelMotor(TMotor::Ninguno)) == TMotor::Ninguno);

} // namespace zt::app

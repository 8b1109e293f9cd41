/*
 * Holds the unattended and windowed runs' shared guard.
 */
#include "app/job/Comprobaciones.h"

#include "runtime/Text.h"

namespace zt::app {

std::optional<TRechazo> ComprobarDatos(const TDatosAComprobar& pDatos) {
    // The server and database are only checked under the override. A value of blanks fails once
    // trimmed.
    if (pDatos.nuevosParametros) {
        if (pDatos.motor != TMotor::Oracle && zt::Trim(pDatos.servidor).empty())
            return TRechazo{TCampoRechazado::Servidor, L"Debe ingresar un nombre de servidor válido."};
        if (zt::Trim(pDatos.baseDatos).empty())
            return TRechazo{TCampoRechazado::BaseDatos, L"Debe ingresar un nombre de Base de Datos válido."};
    }
    // Checked even when no override is on, and after the server and database, so a rejection names
    // the first offending control.
    if (!pDatos.hayAliasMarcado)
        return TRechazo{TCampoRechazado::Alias, L"Debe seleccionar al menos un alias para importar."};
    return std::nullopt;
}

} // namespace zt::app

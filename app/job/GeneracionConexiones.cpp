#include "app/job/GeneracionConexiones.h"

#include "app/job/SeccionAlias.h"
#include "platform/catalogue/AliasCatalogue.h"
#include "platform/files/SaveLines.h"
#include "platform/files/TemporaryFile.h"
#include "runtime/StringList.h"

#include <iterator>
#include <vector>

std::size_t GenerarConexiones(const TSeleccionDeAlias& pSeleccion, TAvanceDeImportacion& pAvance,
                              TGuardado pGuardado) {
    const bool escribir = pGuardado == TGuardado::Escribir;
    std::vector<std::wstring> lineas;
    zt::StringList parametros;
    std::size_t secciones = 0;

    // What killed runs left goes at every run that writes, also one that fails before it saves.
    if (escribir)
        zt::RemoveLeftoverTemporaryFiles(kArchivoConexiones);
    pAvance.Inicializar(static_cast<int>(pSeleccion.Cantidad()));
    pAvance.MensajeDelProceso(escribir ? L"Escribiendo Archivo de Conexiones Alvenor"
                                       : L"Comprobando Archivo de Conexiones Alvenor (no se escribe nada)");
    for (std::size_t i = 0; i < pSeleccion.Cantidad(); ++i) {
        if (!pSeleccion.Marcado(i))
            continue;
        const std::wstring alias = pSeleccion.Nombre(i);
        pAvance.NombreItemActual(L"Generando Alias: " + alias);
        // Read after the announcement: in the window, it has handled pending messages.
        const TAjustesDeSeccion ajustes = pSeleccion.Ajustes();
        if (!ajustes.nuevosParametros) {
            parametros.Clear();
            zt::platform::GetAliasParams(alias, parametros);
        }
        std::vector<std::wstring> seccion = LineasDeSeccion({.alias = alias,
                                                             .motor = ajustes.motor,
                                                             .nuevosParametros = ajustes.nuevosParametros,
                                                             .servidor = ajustes.servidor,
                                                             .baseDatos = ajustes.baseDatos,
                                                             .parametros = parametros});
        pAvance.SeccionGenerada(seccion);
        lineas.insert(lineas.end(), std::make_move_iterator(seccion.begin()),
                      std::make_move_iterator(seccion.end()));
        ++secciones;
        pAvance.ItemActualTerminado();
    }

    if (escribir) {
        pAvance.MensajeDelProceso(L"Guardando Archivo...");
        zt::SaveLines(kArchivoConexiones, lineas);
    } else {
        pAvance.MensajeDelProceso(L"Comprobando que el archivo se pueda guardar...");
        zt::CheckSaveLines(kArchivoConexiones);
    }
    return secciones;
}

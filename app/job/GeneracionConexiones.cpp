/*
 * Both modes build every section through LineasDeConexiones, using the alias catalogue and the
 * workstation's encoding. A write then clears leftovers and saves the lines; a dry run only checks
 * the save.
 */
#include "app/job/GeneracionConexiones.h"

#include "app/job/CodificacionDelEquipo.h"
#include "app/job/LineasDeConexiones.h"
#include "platform/catalogue/AliasCatalogue.h"
#include "platform/files/SaveLines.h"
#include "platform/files/TemporaryFile.h"

#include <vector>

void GenerarConexiones(const TSeleccionDeAlias& pSeleccion, TAvanceDeImportacion& pAvance,
                       TGuardado pGuardado) {
    const TCodificacionDelEquipo codificacion{};
    // A dry run returns after the save's checks and never touches the leftover temporary files.
    if (pGuardado == TGuardado::SoloComprobar) {
        LineasDeConexiones(pSeleccion, pAvance, zt::platform::GetAliasParams, codificacion,
                           L"Comprobando Archivo de Conexiones Alvenor (no se escribe nada)");
        pAvance.MensajeDelProceso(L"Comprobando que el archivo se pueda guardar...");
        zt::CheckSaveLines(kArchivoConexiones);
        return;
    }
    // What killed runs left goes at every run that writes, also one that fails before it saves.
    zt::RemoveLeftoverTemporaryFiles(kArchivoConexiones);
    const std::vector<std::wstring> lineas =
        LineasDeConexiones(pSeleccion, pAvance, zt::platform::GetAliasParams, codificacion);
    pAvance.MensajeDelProceso(L"Guardando Archivo...");
    // Reached only once every section was built, so an earlier exception leaves the old file
    // unwritten.
    zt::SaveLines(kArchivoConexiones, lineas);
}

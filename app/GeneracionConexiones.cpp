#include "app/GeneracionConexiones.h"

#include "app/LineasDeConexiones.h"
#include "platform/catalogue/AliasCatalogue.h"
#include "platform/files/SaveLines.h"
#include "platform/files/TemporaryFile.h"

#include <vector>

void GenerarConexiones(const TSeleccionDeAlias& pSeleccion, TAvanceDeImportacion& pAvance) {
    // What killed runs left goes at every run, also one that fails before it saves.
    zt::RemoveLeftoverTemporaryFiles(kArchivoConexiones);
    const std::vector<std::wstring> lineas =
        LineasDeConexiones(pSeleccion, pAvance, zt::platform::GetAliasParams);
    pAvance.MensajeDelProceso(L"Guardando Archivo...");
    zt::SaveLines(kArchivoConexiones, lineas);
}

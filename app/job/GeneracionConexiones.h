#pragma once
// The generation of the connections file, shared by the window and the unattended run: one section
// per ticked alias, built in memory and saved in one piece. Where the aliases and settings come from,
// and how the progress is shown, is up to the caller.
#include "app/job/Importacion.h"

namespace zt::app {

// Writes kArchivoConexiones, or checks that it could be written. The file is replaced only by a complete run:
// an error (an alias whose parameters cannot be read, a file that cannot be created or written) leaves the
// old file as it was. A dry run raises the same errors, but for a write that fails on the way (a full disk).
void GenerarConexiones(const TSeleccionDeAlias& pSeleccion, TAvanceDeImportacion& pAvance,
                       TGuardado pGuardado = TGuardado::Escribir);

} // namespace zt::app

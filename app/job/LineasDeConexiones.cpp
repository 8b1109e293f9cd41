/*
 * Walks the listed aliases in order, skips unticked ones, and joins each ticked alias's section
 * lines into one vector. The progress sink hears the start, each announcement, each section and
 * each finish. The checks and the parameter reader run per alias, so the first failure throws and
 * nothing is returned.
 */
#include "app/job/LineasDeConexiones.h"

#include "app/job/SaltosDeLinea.h"
#include "app/job/SeccionAlias.h"

#include <iterator>

std::vector<std::wstring> LineasDeConexiones(const TSeleccionDeAlias& pSeleccion,
                                             TAvanceDeImportacion& pAvance,
                                             const TLecturaDeParametros& pLeerParametros,
                                             const TCodificacion& pCodificacion,
                                             const std::wstring& pMensaje) {
    std::vector<std::wstring> lineas;
    // Reused across aliases. With the override on, it is neither cleared nor refilled, and
    // LineasDeSeccion then reads no parameter from it.
    zt::StringList parametros;

    // Counts every listed alias, ticked or not, so the total can exceed the items finished.
    pAvance.Inicializar(static_cast<int>(pSeleccion.Cantidad()));
    pAvance.MensajeDelProceso(pMensaje);
    for (std::size_t i = 0; i < pSeleccion.Cantidad(); ++i) {
        if (!pSeleccion.Marcado(i))
            continue;
        const std::wstring alias = pSeleccion.Nombre(i);
        pAvance.NombreItemActual(L"Generando Alias: " + alias);
        // A name that cannot be written, or that the engine would take for another, is not looked up in
        // the catalogue either.
        ExigirNombreEscribible(alias, &pCodificacion);
        // Read after the announcement: in the window, it has handled pending messages.
        const TAjustesDeSeccion ajustes = pSeleccion.Ajustes();
        if (!ajustes.nuevosParametros) {
            parametros.Clear();
            pLeerParametros(alias, parametros);
        }
        std::vector<std::wstring> seccion = LineasDeSeccion({.alias = alias,
                                                             .motor = ajustes.motor,
                                                             .nuevosParametros = ajustes.nuevosParametros,
                                                             .servidor = ajustes.servidor,
                                                             .baseDatos = ajustes.baseDatos,
                                                             .parametros = parametros,
                                                             .codificacion = &pCodificacion});
        pAvance.SeccionGenerada(seccion);
        // The section's strings are moved, not copied, because the section is not used after
        // SeccionGenerada has seen it.
        lineas.insert(lineas.end(), std::make_move_iterator(seccion.begin()),
                      std::make_move_iterator(seccion.end()));
        pAvance.ItemActualTerminado();
    }
    return lineas;
}

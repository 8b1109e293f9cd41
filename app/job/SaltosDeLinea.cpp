#include "app/job/SaltosDeLinea.h"

#include "runtime/Exceptions.h"
#include "runtime/LineBreaks.h"

#include <string>

namespace {

// The field as the message names it, and what the administrator does about it.
struct TDescripcion {
    std::wstring campo;
    const wchar_t* remedio;
};

constexpr const wchar_t* kCorregirElAlias =
    L"Corrija el alias en la configuración del motor de base de datos.";

TDescripcion Describir(TCampoDeSeccion campo, std::wstring_view parametro) {
    const bool delAlias = !parametro.empty(); // otherwise the override's
    switch (campo) {
    case TCampoDeSeccion::Nombre:
        return {L"su nombre", kCorregirElAlias};
    case TCampoDeSeccion::Servidor:
        if (delAlias)
            return {L"su servidor (" + std::wstring(parametro) + L")", kCorregirElAlias};
        return {L"el servidor asignado", L"Escriba el servidor asignado en una sola línea."};
    case TCampoDeSeccion::BaseDatos:
        if (delAlias)
            return {L"su base de datos (" + std::wstring(parametro) + L")", kCorregirElAlias};
        return {L"la base de datos asignada", L"Escriba la base de datos asignada en una sola línea."};
    }
    return {L"un valor", kCorregirElAlias};
}

} // namespace

void ExigirUnaLinea(std::wstring_view pTexto, std::wstring_view pAlias, TCampoDeSeccion pCampo,
                    std::wstring_view pParametro) {
    if (!zt::HasLineBreak(pTexto))
        return;
    const TDescripcion descripcion = Describir(pCampo, pParametro);
    throw zt::Exception(L"El alias \"" + zt::OneLine(pAlias) +
                        L"\" no se puede escribir en Conexiones.ini: " + descripcion.campo +
                        L" contiene un salto de línea. " + descripcion.remedio);
}

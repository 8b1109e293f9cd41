/*
 * Checks each text before it reaches the connections file: first for a CR or LF, then, given an
 * encoding, for the first character the code page cannot carry. For an alias name, it also checks
 * whether the engine would look the name up unchanged. Each failure throws ERefusal with a message
 * naming the alias, the field and a remedy. The alias's own texts are sent back to the engine's
 * configuration, the override's to its edit box.
 */
#include "app/job/SaltosDeLinea.h"

#include "runtime/Exceptions.h"
#include "runtime/LineBreaks.h"

#include <cstdint>
#include <string>

namespace zt::app {
namespace {

constexpr const wchar_t* kCorregirElAlias =
    L"Corrija el alias en la configuración del motor de base de datos.";

// The field as the message names it; for a value of the override, also how the remedy names it (null
// for the alias's own texts, which are corrected in the engine's configuration).
struct TCampoNombrado {
    // The field as the message names it, e.g. su servidor (SERVER NAME).
    std::wstring campo;
    // When null, the remedy is kCorregirElAlias; otherwise the remedy asks to retype this text.
    const wchar_t* asignado = nullptr;
};

TCampoNombrado Nombrar(TCampoDeSeccion pCampo, std::wstring_view pParametro) {
    const bool delAlias = !pParametro.empty(); // otherwise the override's
    switch (pCampo) {
    case TCampoDeSeccion::Nombre:
        return {L"su nombre"};
    case TCampoDeSeccion::Servidor:
        if (delAlias)
            return {L"su servidor (" + std::wstring(pParametro) + L")"};
        return {L"el servidor asignado", L"el servidor asignado"};
    case TCampoDeSeccion::BaseDatos:
        if (delAlias)
            return {L"su base de datos (" + std::wstring(pParametro) + L")"};
        return {L"la base de datos asignada", L"la base de datos asignada"};
    }
    // Reached only for a value outside the enum's three members.
    return {L"un valor"};
}

// The alias goes through OneLine before it is quoted, because the name itself may be what holds
// the break.
[[noreturn]] void Rechazar(std::wstring_view pAlias, const std::wstring& pMotivo) {
    throw zt::ERefusal(L"El alias \"" + zt::OneLine(pAlias) + L"\" no se puede escribir en Conexiones.ini: " +
                       pMotivo);
}

void Exigir(std::wstring_view pTexto, std::wstring_view pAlias, TCampoDeSeccion pCampo,
            std::wstring_view pParametro, const TCodificacion* pCodificacion) {
    // Line breaks are checked before the code page, so a text with both faults is reported for the
    // break.
    if (zt::HasLineBreak(pTexto)) {
        const TCampoNombrado nombrado = Nombrar(pCampo, pParametro);
        Rechazar(pAlias, nombrado.campo + L" contiene un salto de línea. " +
                             (nombrado.asignado
                                  ? L"Escriba " + std::wstring(nombrado.asignado) + L" en una sola línea."
                                  : std::wstring(kCorregirElAlias)));
    }
    if (pCodificacion == nullptr)
        return;
    if (const std::wstring_view ajeno = pCodificacion->PrimerCaracterAjeno(pTexto); !ajeno.empty()) {
        const TCampoNombrado nombrado = Nombrar(pCampo, pParametro);
        const std::wstring pagina = std::to_wstring(pCodificacion->PaginaDeCodigos());
        Rechazar(pAlias,
                 nombrado.campo + L" contiene " + CaracterNombrado(ajeno) +
                     L", que la página de códigos del equipo (" + pagina + L") no puede representar. " +
                     (nombrado.asignado ? L"Escriba " + std::wstring(nombrado.asignado) +
                                              L" solo con caracteres de la página de códigos " + pagina + L"."
                                        : std::wstring(kCorregirElAlias)));
    }
}

} // namespace

std::wstring CaracterNombrado(std::wstring_view pCaracter) {
    static constexpr wchar_t kCifras[] = L"0123456789ABCDEF";
    // For the pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, shown as U+1F600. An empty
    // view gives U+0000.
    std::uint32_t codigo = pCaracter.empty() ? 0 : pCaracter[0];
    if (pCaracter.size() == 2) // a surrogate pair
        codigo = 0x10000 + ((codigo - 0xD800) << 10) + (static_cast<std::uint32_t>(pCaracter[1]) - 0xDC00);
    std::wstring cifras;
    // A starting shift of 16 prints five hex digits above U+FFFF, and 12 prints four. Leading
    // zeros are kept, so é shows as U+00E9.
    for (int corrimiento = codigo > 0xFFFF ? 16 : 12; corrimiento >= 0; corrimiento -= 4)
        cifras += kCifras[(codigo >> corrimiento) & 0xF];
    return L"«" + zt::OneLine(pCaracter) + L"» (U+" + cifras + L")";
}

void ExigirValorEscribible(std::wstring_view pTexto, std::wstring_view pAlias, TCampoDeSeccion pCampo,
                           std::wstring_view pParametro, const TCodificacion* pCodificacion) {
    Exigir(pTexto, pAlias, pCampo, pParametro, pCodificacion);
}

void ExigirNombreEscribible(const std::wstring& pAlias, const TCodificacion* pCodificacion) {
    Exigir(pAlias, pAlias, TCampoDeSeccion::Nombre, {}, pCodificacion);
    // Runs after Exigir, so a break or a foreign character in the name is reported first. The
    // engine spelling is checked only when an encoding is given.
    if (pCodificacion != nullptr && !pCodificacion->NombreIntactoEnElMotor(pAlias))
        Rechazar(pAlias, L"su nombre cambia al pasar a la página de códigos del motor de base de datos, que "
                         L"leería los parámetros de otro alias. " +
                             std::wstring(kCorregirElAlias));
}

} // namespace zt::app

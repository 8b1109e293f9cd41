/*
 * Gives the job the workstation's conversions for text. The code page is the one the save writes
 * the connections file in, and alias names are checked through the platform catalogue.
 */
#include "app/job/CodificacionDelEquipo.h"

#include "platform/catalogue/AliasCatalogue.h"
#include "platform/files/SaveLines.h"
#include "runtime/CodePages.h"

unsigned TCodificacionDelEquipo::PaginaDeCodigos() const {
    return zt::SaveLinesCodePage();
}

std::wstring_view TCodificacionDelEquipo::PrimerCaracterAjeno(std::wstring_view pTexto) const {
    // Returns the first character that the save's code page cannot carry, or an empty view when
    // every character fits.
    return zt::FirstCharacterOutside(pTexto, PaginaDeCodigos());
}

bool TCodificacionDelEquipo::NombreIntactoEnElMotor(const std::wstring& pAlias) const {
    return zt::platform::EngineNamesAliasAsListed(pAlias);
}

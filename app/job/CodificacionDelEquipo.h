#pragma once
// The texts of a run as this workstation carries them: the file in the code page that the save writes
// in, the alias names through the catalogue's conversions to the engine.
#include "app/job/SaltosDeLinea.h"

class TCodificacionDelEquipo final : public TCodificacion {
public:
    unsigned PaginaDeCodigos() const override;
    std::wstring_view PrimerCaracterAjeno(std::wstring_view pTexto) const override;
    bool NombreIntactoEnElMotor(const std::wstring& pAlias) const override;
};

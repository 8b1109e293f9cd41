#pragma once
// Alias discovery apart from any window: the driver type of Zentor7 names the engine being migrated,
// and every alias of that driver type (ASCII letter case aside) is found, in catalogue order. What
// is found goes to a destination as it is found, so a failure leaves there what came before it.
#include "app/job/Motores.h"

#include <cstddef>
#include <string>

namespace zt::app {

class TDestinoDelDescubrimiento {
public:
    // The engine has started and listed this many aliases.
    virtual void AliasLeidos(std::size_t pCantidad) = 0;
    // Zentor7's driver type and the engine it selects (none when it names none of the three).
    virtual void MotorDetectado(TMotor pMotor, const std::wstring& pDriver) = 0;
    virtual void AliasEncontrado(const std::wstring& pAlias) = 0;

protected:
    ~TDestinoDelDescubrimiento() = default;
};

// The required alias, whose driver type names the engine.
inline constexpr const wchar_t* kAliasRequerido = L"Zentor7";

// Raises the catalogue's errors, and "Alias Zentor7 no encontrado. ..." when Zentor7 is not listed.
void DescubrirAlias(TDestinoDelDescubrimiento& pDestino);

// The engine that a driver type selects: exact comparison, none for any other text.
TMotor MotorDelDriver(const std::wstring& pDriver);

} // namespace zt::app

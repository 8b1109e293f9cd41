#pragma once
// What a run of the import works with, whoever drives it: the file it writes, the selection and the
// settings it reads, how it reports its progress and what it does with the lines once built. The window
// and the unattended run fill these; the generation (app/job/GeneracionConexiones.h) and its loop
// (app/job/LineasDeConexiones.h) use them.
#include "app/job/Motores.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zt::app {

inline constexpr const wchar_t* kArchivoConexiones = L"C:\\zentor\\version\\Conexiones.ini";

// What shapes every section: the engine and the override of server and database.
struct TAjustesDeSeccion {
    TMotor motor = TMotor::Ninguno;
    bool nuevosParametros = false;
    std::wstring servidor;  // untrimmed, as typed or given
    std::wstring baseDatos; // untrimmed
};

// The listed aliases with their tick marks and the settings; read afresh for each alias, at the moment
// it is written.
class TSeleccionDeAlias {
public:
    virtual std::size_t Cantidad() const = 0;
    virtual bool Marcado(std::size_t pIndice) const = 0;
    virtual std::wstring Nombre(std::size_t pIndice) const = 0;
    virtual TAjustesDeSeccion Ajustes() const = 0;

protected:
    ~TSeleccionDeAlias() = default;
};

// How a run reports its progress: the progress dialog, or the log.
class TAvanceDeImportacion {
public:
    virtual void Inicializar(int pCantidadDeRegistros) = 0;
    virtual void MensajeDelProceso(const std::wstring& Value) = 0;
    // Announces the next ticked alias; the window handles pending messages here.
    virtual void NombreItemActual(const std::wstring& Value) = 0;
    virtual void ItemActualTerminado() = 0;
    // The lines of the alias just announced, as they go into the file; only a log shows them.
    virtual void SeccionGenerada(const std::vector<std::wstring>&) {}

protected:
    ~TAvanceDeImportacion() = default;
};

// What a run does once every section is built: write the file, or only make the save's checks (a dry
// run: nothing lasting is created, changed or removed, not even what killed runs left; the save's
// temporary file is made and removed again, so that a folder that refuses new files is found).
enum class TGuardado { Escribir, SoloComprobar };

} // namespace zt::app

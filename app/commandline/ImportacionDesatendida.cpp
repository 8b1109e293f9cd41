#include "app/commandline/ImportacionDesatendida.h"

#include "app/commandline/CodigosDeSalida.h"
#include "app/commandline/FalloGrave.h"
#include "app/commandline/Registro.h"
#include "app/commandline/Resumen.h"
#include "app/job/Comprobaciones.h"
#include "app/job/CorridaUnica.h"
#include "app/job/Descubrimiento.h"
#include "app/job/Motores.h"
#include "platform/files/FilePaths.h"
#include "runtime/CodePages.h"
#include "runtime/Exceptions.h"
#include "runtime/ExecutableFileName.h"
#include "runtime/Format.h"
#include "runtime/LineBreaks.h"
#include "ui/MessageBox.h"
#include "versioninfo/VersionInfo.h"

#include <exception>
#include <new>
#include <optional>
#include <typeinfo>

namespace {

// How a dry run logs each line that the file would hold (on one line, as every text of the log).
constexpr const wchar_t* kPrefijoDeLineaComprobada = L"Se escribiría: ";
// What a run with /unavez says, in the log and the summary, when the file is already there.
constexpr const wchar_t* kMensajeUnaVez = L"Conexiones.ini ya existe: no se reemplaza (/unavez)";

// Which part of the run a failure interrupts decides its exit code.
enum class TFase { Motor, Preparacion, Generacion };

const wchar_t* NombreDelMotor(int motor) {
    switch (motor) {
    case kMotorSqlServer:
        return L"SQL Server";
    case kMotorOracle:
        return L"ORACLE";
    case kMotorPostgreSql:
        return L"PostgreSQL";
    default:
        return L"ninguno";
    }
}

// The engine library that the session loaded, by the name the catalogue loads it by.
std::wstring BibliotecaDelMotor() {
    const HMODULE modulo = GetModuleHandleW(L"IDAPI32.DLL");
    wchar_t ruta[MAX_PATH] = {};
    if (modulo == nullptr || GetModuleFileNameW(modulo, ruta, MAX_PATH) == 0)
        return L"IDAPI32.DLL";
    return ruta;
}

class TDescubrimientoEnRegistro final : public TDestinoDelDescubrimiento {
public:
    TDescubrimientoEnRegistro(TRegistro& pRegistro, TFase& pFase) : registro_(pRegistro), fase_(pFase) {}

    void AliasLeidos(std::size_t pCantidad) override {
        fase_ = TFase::Preparacion;
        registro_.Escribir(L"Motor de base de datos encontrado: " + BibliotecaDelMotor() + L" (" +
                           zt::IntToStr(static_cast<long long>(pCantidad)) + L" alias en el catálogo)");
    }
    void MotorDetectado(int pMotor, const std::wstring& pDriver) override {
        motor_ = pMotor;
        registro_.Escribir(std::wstring(L"Motor detectado: ") + NombreDelMotor(pMotor) +
                           L" (tipo de controlador de Zentor7: " + zt::OneLine(pDriver) + L")");
    }
    void AliasEncontrado(const std::wstring& pAlias) override { alias_.push_back(pAlias); }

    // Empty until Zentor7's driver type is known.
    std::optional<int> Motor() const { return motor_; }
    const std::vector<std::wstring>& Alias() const { return alias_; }

private:
    TRegistro& registro_;
    TFase& fase_;
    std::optional<int> motor_;
    std::vector<std::wstring> alias_;
};

// Every alias found, ticked, with settings fixed for the whole run.
class TSeleccionFija final : public TSeleccionDeAlias {
public:
    TSeleccionFija(const std::vector<std::wstring>& pAlias, TAjustesDeSeccion pAjustes)
        : alias_(pAlias), ajustes_(std::move(pAjustes)) {}

    std::size_t Cantidad() const override { return alias_.size(); }
    bool Marcado(std::size_t) const override { return true; }
    std::wstring Nombre(std::size_t pIndice) const override { return alias_[pIndice]; }
    TAjustesDeSeccion Ajustes() const override { return ajustes_; }

private:
    const std::vector<std::wstring>& alias_;
    const TAjustesDeSeccion ajustes_;
};

// The progress dialog's texts, as log lines; in a dry run also every line that the file would hold.
class TAvanceEnRegistro final : public TAvanceDeImportacion {
public:
    TAvanceEnRegistro(TRegistro& pRegistro, bool pConSecciones)
        : registro_(pRegistro), conSecciones_(pConSecciones) {}

    void Inicializar(int) override {}
    void MensajeDelProceso(const std::wstring& Value) override { registro_.Escribir(Value); }
    // The alias name that it carries on one line.
    void NombreItemActual(const std::wstring& Value) override { registro_.Escribir(zt::OneLine(Value)); }
    void ItemActualTerminado() override {}
    void SeccionGenerada(const std::vector<std::wstring>& pLineas) override {
        ++secciones_;
        if (!conSecciones_)
            return;
        for (const std::wstring& linea : pLineas)
            registro_.Escribir(kPrefijoDeLineaComprobada + zt::OneLine(linea));
    }

    std::size_t Secciones() const { return secciones_; }

private:
    TRegistro& registro_;
    const bool conSecciones_;
    std::size_t secciones_ = 0;
};

// How a run ended, for the log's last line and the summary.
struct TDesenlace {
    int codigo = kSalidaLineaDeComandos;
    std::wstring mensaje;      // the file's path, or the error's message
    std::wstring motor;        // empty until the engine is detected
    std::size_t secciones = 0; // written, or that would be written
};

// The error's message as the window's error handler would have been handed it.
std::wstring MensajeDelError(std::exception_ptr pError) {
    try {
        std::rethrow_exception(pError);
    } catch (const zt::Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return zt::kOutOfMemoryMessage;
    } catch (const std::exception& e) {
        return zt::FromAnsi(e.what());
    } catch (...) {
        return L"Error desconocido";
    }
}

int CodigoDelError(TFase pFase, std::exception_ptr pError) {
    if (pFase == TFase::Motor)
        return kSalidaMotor;
    if (pFase == TFase::Generacion)
        return kSalidaArchivoNoEscrito;
    // Before the generation only the refusals (no Zentor7, the checks) are plain errors; the
    // catalogue's own errors are database errors.
    try {
        std::rethrow_exception(pError);
    } catch (const zt::Exception& e) {
        return typeid(e) == typeid(zt::Exception) ? kSalidaRechazada : kSalidaArchivoNoEscrito;
    } catch (...) {
        return kSalidaArchivoNoEscrito;
    }
}

void RegistrarAjustes(TRegistro& pRegistro, const TAjustesDeSeccion& pAjustes,
                      const TLineaDeComandos& pLinea) {
    if (pAjustes.motor == kMotorOracle && pLinea.servidor)
        pRegistro.Escribir(L"Con ORACLE no se asigna servidor: /servidor no se usa");
    if (!pAjustes.nuevosParametros)
        return;
    std::wstring texto = L"Nuevos parámetros:";
    if (pAjustes.motor != kMotorOracle)
        texto += L" servidor \"" + zt::OneLine(pAjustes.servidor) + L"\",";
    pRegistro.Escribir(texto + L" base de datos \"" + zt::OneLine(pAjustes.baseDatos) + L"\"");
}

TDesenlace Fallo(int pCodigo, const std::wstring& pMensaje, TRegistro& pRegistro) {
    pRegistro.Escribir(L"Error: " + pMensaje);
    TDesenlace desenlace;
    desenlace.codigo = pCodigo;
    desenlace.mensaje = pMensaje;
    return desenlace;
}

// The job without a window: the same discovery, checks and generation as the window's, every alias
// ticked. A dry run takes no workstation guard (it writes nothing, so it may run beside an import) and
// makes the save's checks instead of the save.
TDesenlace TrabajoSinVentana(const TLineaDeComandos& pLinea, TRegistro& pRegistro) {
    // Before anything else: such a run neither starts the engine nor touches the folder.
    if (pLinea.unaVez && zt::FileExists(kArchivoConexiones)) {
        pRegistro.Escribir(kMensajeUnaVez);
        return {.codigo = kSalidaArchivoGenerado, .mensaje = kMensajeUnaVez, .motor = {}, .secciones = 0};
    }
    const bool comprobar = pLinea.modo == TModo::Comprobar;
    std::optional<TCorridaUnica> corrida;
    if (!comprobar) {
        corrida.emplace();
        if (!corrida->Tomada())
            return Fallo(kSalidaCorridaEnCurso, kMensajeCorridaEnCurso, pRegistro);
    }
    TFase fase = TFase::Motor;
    TDescubrimientoEnRegistro descubrimiento(pRegistro, fase);
    std::size_t secciones = 0;
    try {
        DescubrirAlias(descubrimiento);
        pRegistro.Escribir((comprobar ? L"Alias a comprobar: " : L"Alias a importar: ") +
                           zt::IntToStr(static_cast<long long>(descubrimiento.Alias().size())));

        const TAjustesDeSeccion ajustes = AjustesDesatendidos(descubrimiento.Motor().value_or(-1), pLinea);
        RegistrarAjustes(pRegistro, ajustes, pLinea);
        if (const std::optional<TRechazo> rechazo =
                ComprobarDatos({.motor = ajustes.motor,
                                .nuevosParametros = ajustes.nuevosParametros,
                                .servidor = ajustes.servidor,
                                .baseDatos = ajustes.baseDatos,
                                .hayAliasMarcado = !descubrimiento.Alias().empty()}))
            throw zt::Exception(rechazo->mensaje);

        fase = TFase::Generacion;
        TAvanceEnRegistro avance(pRegistro, comprobar);
        GenerarConexiones(TSeleccionFija(descubrimiento.Alias(), ajustes), avance,
                          comprobar ? TGuardado::SoloComprobar : TGuardado::Escribir);
        secciones = avance.Secciones();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        TDesenlace desenlace = Fallo(CodigoDelError(fase, error), MensajeDelError(error), pRegistro);
        if (descubrimiento.Motor())
            desenlace.motor = NombreDelMotor(*descubrimiento.Motor());
        return desenlace;
    }
    pRegistro.Escribir((comprobar ? L"Comprobación correcta: el Archivo de Conexiones se puede generar en la "
                                    L"ruta: "
                                  : L"Archivo de Conexiones generado en la ruta: ") +
                       std::wstring(kArchivoConexiones));
    return {.codigo = kSalidaArchivoGenerado,
            .mensaje = kArchivoConexiones,
            .motor = NombreDelMotor(descubrimiento.Motor().value_or(-1)),
            .secciones = secciones};
}

std::wstring Version() {
    try {
        zt::TEXEVersionData datos;
        zt::ReadEXEVersionData(zt::ExecutableFileName(), datos);
        return datos.FileVersion;
    } catch (const zt::Exception& e) {
        return L"(versión no disponible: " + e.Message() + L")";
    }
}

std::wstring NombreDelEquipo() {
    wchar_t nombre[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD largo = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(nombre, &largo) ? std::wstring(nombre, largo) : std::wstring();
}

std::wstring ArgumentosComoTexto(const std::vector<std::wstring>& pArgumentos) {
    std::wstring texto;
    for (const std::wstring& argumento : pArgumentos) {
        if (!texto.empty())
            texto += L' ';
        const bool citar = argumento.empty() || argumento.find_first_of(L" \t") != std::wstring::npos;
        texto += citar ? L"\"" + zt::OneLine(argumento) + L"\"" : zt::OneLine(argumento);
    }
    return texto;
}

std::wstring NombreDelUsuario() {
    wchar_t nombre[257] = {};
    DWORD largo = 257;
    return GetUserNameW(nombre, &largo) ? std::wstring(nombre) : std::wstring();
}

const wchar_t* NombreDelModo(TModo pModo) {
    return pModo == TModo::Importar ? L"importar" : pModo == TModo::Comprobar ? L"comprobar" : L"";
}

// Appends the run's line to the summary. A line that cannot be written is logged, and turns a job that
// was done into its own exit code; a job that failed keeps its code.
int Resumir(const std::wstring& pRuta, TCorridaResumida pCorrida, TRegistro& pRegistro) {
    GetLocalTime(&pCorrida.hora);
    try {
        AgregarAlResumen(pRuta, LineaDeResumen(pCorrida), kEsperaDelResumen, [&] {
            pRegistro.Escribir(
                L"El resumen \"" + pRuta + L"\" está en uso por otro programa: se reintenta durante " +
                zt::IntToStr(std::chrono::duration_cast<std::chrono::seconds>(kEsperaDelResumen).count()) +
                L" s");
        });
    } catch (const zt::Exception& e) {
        pRegistro.Escribir(L"Error: " + e.Message());
        return pCorrida.codigo == kSalidaArchivoGenerado ? kSalidaResumenNoEscrito : pCorrida.codigo;
    }
    return pCorrida.codigo;
}

int Ejecutar(const std::vector<std::wstring>& pArgumentos) {
    const TLineaDeComandos linea = AnalizarLineaDeComandos(pArgumentos);
    if (linea.modo == TModo::Ayuda) {
        zt::ui::ShowMessageBox(TextoDeUso(), L"Importar Conexiones BDE a Alvenor",
                               MB_OK | MB_ICONINFORMATION);
        return kSalidaLineaDeComandos;
    }

    const std::wstring version = Version();
    const std::wstring equipo = NombreDelEquipo();
    TRegistro registro(equipo);
    // What ends every run, a crashed one too: the summary's line, then the log's last.
    bool concluyendo = false;
    const auto concluir = [&](const TDesenlace& pDesenlace) {
        concluyendo = true;
        int codigo = pDesenlace.codigo;
        if (linea.resumen)
            codigo = Resumir(*linea.resumen,
                             {.equipo = equipo,
                              .usuario = NombreDelUsuario(),
                              .version = version,
                              .modo = NombreDelModo(linea.modo),
                              .motor = pDesenlace.motor,
                              .alias = pDesenlace.secciones,
                              .codigo = pDesenlace.codigo,
                              .mensaje = pDesenlace.mensaje},
                             registro);
        registro.Escribir(L"Fin: código de salida " + zt::IntToStr(codigo));
        return codigo;
    };
    const TGuardiaDeFallos guardia([&](const std::wstring& pMensaje) {
        const TDesenlace fallo = Fallo(kSalidaFalloGrave, pMensaje, registro);
        if (!concluyendo) // a crash while the run is summed up: the log says it, the code ends it
            concluir(fallo);
    });
    const std::wstring inicio = L"Inicio: ZtGnImcon " + version + L" en " + equipo + L"; argumentos: " +
                                ArgumentosComoTexto(pArgumentos);
    TDesenlace desenlace;
    bool registroAbierto = true;
    if (linea.registro) {
        try {
            registro.AbrirArchivo(*linea.registro);
        } catch (const zt::Exception& e) {
            registroAbierto = false;
            registro.Escribir(inicio); // the console still says why
            desenlace = Fallo(kSalidaLineaDeComandos, e.Message(), registro);
        }
    }
    if (registroAbierto) {
        registro.Escribir(inicio);
        if (linea.modo == TModo::Incorrecta) {
            desenlace.mensaje =
                L"Línea de comandos incorrecta: " + linea.error + L". Use /? para ver el uso.";
            registro.Escribir(desenlace.mensaje);
        } else
            desenlace = TrabajoSinVentana(linea, registro);
    }
    return concluir(desenlace);
}

} // namespace

TAjustesDeSeccion AjustesDesatendidos(int pMotor, const TLineaDeComandos& pLinea) {
    TAjustesDeSeccion ajustes;
    ajustes.motor = pMotor;
    ajustes.nuevosParametros = pMotor == kMotorPostgreSql || pLinea.servidor || pLinea.baseDatos;
    if (!ajustes.nuevosParametros)
        return ajustes;
    if (pMotor != kMotorOracle)
        ajustes.servidor = pLinea.servidor.value_or(L"");
    ajustes.baseDatos = pLinea.baseDatos.value_or(L"");
    return ajustes;
}

int EjecutarConArgumentos(const std::vector<std::wstring>& pArgumentos) noexcept {
    // No system box either: no "insert a disk", no crash dialog; a login script must not wait on one.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    try {
        return Ejecutar(pArgumentos);
    } catch (...) {
        return kSalidaArchivoNoEscrito; // the log could not even be written (out of memory)
    }
}

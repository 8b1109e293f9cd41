// The connections file reads back as meant, for any aliases, parameters and override: the whole text of
// a run (the generation loop and the section builder, as the program runs them, with a catalogue made of
// the input) is read with an INI reading of its own and must hold exactly one section per ticked alias,
// in list order, each with exactly the keys and trimmed values that the engine and the override call
// for, and nothing else; or the run is refused, exactly when one of those texts holds a line break, with
// a message naming that alias and field; likewise when one of them holds a character that the file's code
// page cannot carry (here: one above U+00FF, as in an 8-bit code page), or the alias's name would reach the
// engine under another spelling (here: a name holding "¤", which this engine's code page lacks).
//
// The input, as the seeds in conexiones-corpus/ are written: fields ended by a NUL byte (no source can
// hand over a NUL: engine texts, edits and arguments are C strings), text in UTF-8 where it is valid, any
// other byte standing for the character of its value.
//   settings NUL server-edit NUL database-edit NUL { alias }
//   alias:    tick-and-name NUL { parameter-line NUL } NUL
// settings: its first character '0' to '3' is the engine index, any other gives -1; a second character
// '+' turns the override on. tick-and-name: '-' then the name of an unticked alias, any other first
// character then the name of a ticked one. An alias's parameter lines end at an empty field.
#include "app/job/LineasDeConexiones.h"
#include "runtime/Exceptions.h"
#include "runtime/LineBreaks.h"
#include "runtime/Text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt {

// The system's locale comparison stands in here as a comparison of ASCII letters without regard to case:
// how names are compared is not what this target looks at, only that the lookup and the file agree.
bool SameTextLocale(std::wstring_view a, std::wstring_view b) {
    return SameTextAscii(a, b);
}

} // namespace zt

using namespace zt::app;

namespace {

// ---- The input --------------------------------------------------------------------------------------

struct AliasDeEntrada {
    bool marcado = true;
    std::wstring nombre;
    std::vector<std::wstring> parametros;
};

struct Entrada {
    int motor = -1;
    bool nuevosParametros = false;
    std::wstring servidor;
    std::wstring baseDatos;
    std::vector<AliasDeEntrada> alias;
};

std::wstring Decodificar(std::string_view bytes) {
    std::wstring texto;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        const auto continuacion = [&](std::size_t k) {
            return i + k < bytes.size() && (b(k) & 0xC0) == 0x80;
        };
        if (b(0) >= 0xC2 && b(0) <= 0xDF && continuacion(1)) {
            texto += static_cast<wchar_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
            i += 2;
        } else if (b(0) >= 0xE0 && b(0) <= 0xEF && continuacion(1) && continuacion(2) &&
                   (b(0) != 0xE0 || b(1) >= 0xA0)) {
            texto += static_cast<wchar_t>(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
            i += 3;
        } else {
            texto += static_cast<wchar_t>(b(0));
            i += 1;
        }
    }
    return texto;
}

Entrada Leer(std::string_view datos) {
    std::vector<std::string_view> campos;
    while (!datos.empty()) {
        const std::size_t fin = datos.find('\0');
        campos.push_back(datos.substr(0, fin));
        datos.remove_prefix(fin == std::string_view::npos ? datos.size() : fin + 1);
    }
    Entrada entrada;
    std::size_t i = 0;
    const auto siguiente = [&]() -> std::string_view { return i < campos.size() ? campos[i++] : ""; };
    const std::string_view ajustes = siguiente();
    if (!ajustes.empty() && ajustes[0] >= '0' && ajustes[0] <= '3')
        entrada.motor = ajustes[0] - '0';
    entrada.nuevosParametros = ajustes.size() > 1 && ajustes[1] == '+';
    entrada.servidor = Decodificar(siguiente());
    entrada.baseDatos = Decodificar(siguiente());
    while (i < campos.size()) {
        const std::string_view cabecera = siguiente();
        AliasDeEntrada alias;
        alias.marcado = cabecera.empty() || cabecera[0] != '-';
        alias.nombre = Decodificar(cabecera.empty() ? cabecera : cabecera.substr(1));
        for (std::string_view linea = siguiente(); !linea.empty(); linea = siguiente())
            alias.parametros.push_back(Decodificar(linea));
        entrada.alias.push_back(std::move(alias));
    }
    return entrada;
}

// ---- What a run should give: the table of the file's format, written out again -----------------------

using Clave = std::pair<std::wstring, std::wstring>;

struct Seccion {
    std::wstring nombre;
    std::vector<Clave> claves;
    int lineasVacias = 0; // after its keys
    bool operator==(const Seccion&) const = default;
};

struct Esperado {
    std::vector<Seccion> secciones;       // when written
    std::optional<std::size_t> rechazado; // the index of the refused alias
    std::wstring campo;                   // the field as its message names it, with what it holds
    std::vector<std::wstring> leidos;     // the aliases whose parameters are read
    std::vector<std::wstring> anunciados; // the items announced
};

bool ConSalto(std::wstring_view texto) {
    for (const wchar_t c : texto)
        if (c == L'\r' || c == L'\n')
            return true;
    return false;
}

// The code page of this target: every character up to U+00FF, each a byte of its own.
constexpr unsigned kPagina = 28591;

// The first character above U+00FF, or none.
std::optional<wchar_t> Ajeno(std::wstring_view texto) {
    for (const wchar_t c : texto)
        if (c > 0xFF)
            return c;
    return std::nullopt;
}

class CodificacionDePrueba final : public TCodificacion {
public:
    unsigned PaginaDeCodigos() const override { return kPagina; }
    std::wstring_view PrimerCaracterAjeno(std::wstring_view pTexto) const override {
        for (std::size_t i = 0; i < pTexto.size(); ++i)
            if (pTexto[i] > 0xFF)
                return pTexto.substr(i, 1);
        return {};
    }
    bool NombreIntactoEnElMotor(const std::wstring& pAlias) const override {
        return pAlias.find(L'\u00A4') == std::wstring::npos;
    }
};

// How a refusal names what it refuses after the field: a line break, or the first character that the code
// page cannot carry (shown as the log shows it when it is one that shows nothing).
std::wstring Motivo(std::wstring_view texto) {
    if (ConSalto(texto))
        return L" contiene un salto de l\u00EDnea.";
    return L" contiene \u00AB" + zt::OneLine(std::wstring(1, *Ajeno(texto))) + L"\u00BB (U+";
}

std::wstring Recortado(std::wstring_view texto) {
    while (!texto.empty() && texto.front() <= L' ')
        texto.remove_prefix(1);
    while (!texto.empty() && texto.back() <= L' ')
        texto.remove_suffix(1);
    return std::wstring(texto);
}

// The first line with an "=" whose name matches gives its value; none gives empty text.
std::wstring Parametro(const std::vector<std::wstring>& lineas, std::wstring_view nombre) {
    for (const std::wstring& linea : lineas) {
        const std::size_t igual = linea.find(L'=');
        if (igual != std::wstring::npos &&
            zt::SameTextLocale(std::wstring_view(linea).substr(0, igual), nombre))
            return linea.substr(igual + 1);
    }
    return {};
}

// The catalogue answers by name: an alias listed twice has the parameters of the first.
const std::vector<std::wstring>& ParametrosDe(const Entrada& entrada, std::wstring_view nombre) {
    for (const AliasDeEntrada& alias : entrada.alias)
        if (alias.nombre == nombre)
            return alias.parametros;
    static const std::vector<std::wstring> ninguno;
    return ninguno;
}

Esperado Esperar(const Entrada& e) {
    Esperado esperado;
    for (std::size_t i = 0; i < e.alias.size(); ++i) {
        const AliasDeEntrada& alias = e.alias[i];
        if (!alias.marcado)
            continue;
        esperado.anunciados.push_back(L"Generando Alias: " + alias.nombre);
        const auto rechazar = [&](const std::wstring& campo) {
            esperado.rechazado = i;
            esperado.campo = campo;
        };
        const auto escribible = [](std::wstring_view texto) { return !ConSalto(texto) && !Ajeno(texto); };
        if (!escribible(alias.nombre)) {
            rechazar(L"su nombre" + Motivo(alias.nombre));
            return esperado;
        }
        if (alias.nombre.find(L'\u00A4') != std::wstring::npos) {
            rechazar(L"su nombre cambia al pasar a la p\u00E1gina de c\u00F3digos del motor");
            return esperado;
        }
        const std::vector<std::wstring>& parametros = ParametrosDe(e, alias.nombre);
        if (!e.nuevosParametros)
            esperado.leidos.push_back(alias.nombre);
        Seccion seccion{alias.nombre, {}, 1};
        const wchar_t* const drivers[] = {L"MSSQL", L"ORA", L"PG"};
        if (e.motor >= 0 && e.motor <= 2)
            seccion.claves.emplace_back(L"DriverID", drivers[e.motor]);
        if (e.motor != 1) {
            const std::wstring servidor =
                Recortado(e.nuevosParametros ? e.servidor : Parametro(parametros, L"SERVER NAME"));
            if (!escribible(servidor)) {
                rechazar((e.nuevosParametros ? L"el servidor asignado" : L"su servidor (SERVER NAME)") +
                         Motivo(servidor));
                return esperado;
            }
            seccion.claves.emplace_back(L"Server", servidor);
        }
        std::optional<std::wstring> baseDatos;
        if (e.nuevosParametros)
            baseDatos = Recortado(e.baseDatos);
        else if (e.motor == 0)
            baseDatos = Recortado(Parametro(parametros, L"DATABASE NAME"));
        else if (e.motor == 1)
            baseDatos = Recortado(Parametro(parametros, L"SERVER NAME"));
        if (baseDatos) {
            if (!escribible(*baseDatos)) {
                rechazar(std::wstring(e.nuevosParametros ? L"la base de datos asignada"
                                      : e.motor == 0     ? L"su base de datos (DATABASE NAME)"
                                                         : L"su base de datos (SERVER NAME)") +
                         Motivo(*baseDatos));
                return esperado;
            }
            seccion.claves.emplace_back(L"DataBase", *baseDatos);
        }
        seccion.claves.emplace_back(L"User_Name", L"");
        seccion.claves.emplace_back(L"Password", L"");
        esperado.secciones.push_back(std::move(seccion));
    }
    return esperado;
}

// ---- An INI reading of its own -------------------------------------------------------------------------

// Sections and keys as a reader sees them: CR LF, CR and LF each end a line; "[name]" opens a section;
// "key=value" is split at the first "="; an empty line is counted. Anything else (a key before the first
// section, a line that is neither, text after the last line end) makes the text unreadable.
std::optional<std::vector<Seccion>> LeerIni(std::wstring_view texto) {
    std::vector<Seccion> secciones;
    while (!texto.empty()) {
        const std::size_t fin = texto.find_first_of(L"\r\n");
        if (fin == std::wstring_view::npos)
            return std::nullopt;
        const std::wstring_view linea = texto.substr(0, fin);
        texto.remove_prefix(fin + (texto.substr(fin, 2) == L"\r\n" ? 2 : 1));
        if (linea.size() >= 2 && linea.front() == L'[' && linea.back() == L']') {
            secciones.push_back({std::wstring(linea.substr(1, linea.size() - 2)), {}, 0});
            continue;
        }
        if (secciones.empty())
            return std::nullopt;
        Seccion& seccion = secciones.back();
        if (linea.empty()) {
            ++seccion.lineasVacias;
            continue;
        }
        const std::size_t igual = linea.find(L'=');
        if (igual == std::wstring_view::npos || seccion.lineasVacias > 0)
            return std::nullopt;
        seccion.claves.emplace_back(linea.substr(0, igual), linea.substr(igual + 1));
    }
    return secciones;
}

// ---- The run ------------------------------------------------------------------------------------------

class SeleccionDeEntrada final : public TSeleccionDeAlias {
public:
    explicit SeleccionDeEntrada(const Entrada& e) : e_(e) {}
    std::size_t Cantidad() const override { return e_.alias.size(); }
    bool Marcado(std::size_t i) const override { return e_.alias[i].marcado; }
    std::wstring Nombre(std::size_t i) const override { return e_.alias[i].nombre; }
    TAjustesDeSeccion Ajustes() const override {
        return {.motor = MotorDelIndice(e_.motor),
                .nuevosParametros = e_.nuevosParametros,
                .servidor = e_.servidor,
                .baseDatos = e_.baseDatos};
    }

private:
    const Entrada& e_;
};

class AvanceAnotado final : public TAvanceDeImportacion {
public:
    void Inicializar(int pCantidad) override { inicializado.push_back(pCantidad); }
    void MensajeDelProceso(const std::wstring&) override {}
    void NombreItemActual(const std::wstring& Value) override { anunciados.push_back(Value); }
    void ItemActualTerminado() override { ++terminados; }

    std::vector<int> inicializado;
    std::vector<std::wstring> anunciados;
    std::size_t terminados = 0;
};

void Exigir(bool cumple, const char* que) {
    if (!cumple) {
        std::fprintf(stderr, "property broken: %s\n", que);
        std::abort();
    }
}

void Comprobar(const Entrada& entrada) {
    const Esperado esperado = Esperar(entrada);
    SeleccionDeEntrada seleccion(entrada);
    AvanceAnotado avance;
    std::vector<std::wstring> leidos;
    std::optional<std::vector<std::wstring>> lineas;
    std::optional<std::wstring> mensaje;
    const CodificacionDePrueba codificacion;
    try {
        lineas = LineasDeConexiones(
            seleccion, avance,
            [&](const std::wstring& alias, zt::StringList& lista) {
                leidos.push_back(alias);
                for (const std::wstring& linea : ParametrosDe(entrada, alias))
                    lista.Add(linea);
            },
            codificacion);
    } catch (const zt::Exception& e) {
        mensaje = e.Message();
    }

    Exigir(avance.inicializado == std::vector<int>{static_cast<int>(entrada.alias.size())},
           "the progress is initialised once with every listed alias");
    Exigir(avance.anunciados == esperado.anunciados, "each ticked alias is announced, in list order");
    Exigir(leidos == esperado.leidos, "parameters are read for the ticked aliases only, and not under the "
                                      "override, nor for a name that cannot be written");
    if (esperado.rechazado) {
        Exigir(mensaje.has_value(),
               "a text with a line break or a character outside the code page is refused");
        const std::wstring inicio = L"El alias \"" + zt::OneLine(entrada.alias[*esperado.rechazado].nombre) +
                                    L"\" no se puede escribir en Conexiones.ini: ";
        Exigir(mensaje->starts_with(inicio), "the refusal names the alias, on one line");
        Exigir(mensaje->substr(inicio.size()).starts_with(esperado.campo),
               "the refusal names the field and what it cannot hold");
        Exigir(!zt::HasLineBreak(*mensaje), "the refusal's message is one line");
        Exigir(avance.terminados + 1 == esperado.anunciados.size(), "the refused alias is not finished");
        return;
    }
    Exigir(!mensaje.has_value(),
           "a run without line breaks or characters outside the code page is not refused");
    std::wstring texto;
    for (const std::wstring& linea : *lineas)
        texto += linea + L"\r\n"; // as SaveLines writes them
    const std::optional<std::vector<Seccion>> leido = LeerIni(texto);
    Exigir(leido.has_value(), "the text reads as INI");
    Exigir(*leido == esperado.secciones, "one section per ticked alias, with exactly its keys and values");
    Exigir(avance.terminados == esperado.anunciados.size(), "every announced alias is finished");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Comprobar(Leer(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}

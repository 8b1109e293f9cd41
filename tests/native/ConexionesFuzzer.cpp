// The connections file reads back as meant, for any aliases, parameters and override: the whole text of
// a run (the generation loop and the section builder, as the program runs them, with a catalogue made of
// the input) is read with an INI reading of its own and must hold one section per ticked alias, in list
// order; or the run is refused, with a one-line message naming the alias, exactly when a text that the
// file would hold has a line break or a character that the file's code page cannot carry (here: one above
// U+00FF, as in an 8-bit code page), or the alias's name would reach the engine under another spelling
// (here: a name holding "¤", which this engine's code page lacks). Which texts the file would hold is
// found by running the same input with each of those made a mark that the file can hold. The exact keys
// and values of a section are the unit tests'.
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

// ---- Texts with and without line breaks -------------------------------------------------------------

struct Seccion {
    std::wstring nombre;
    std::vector<std::pair<std::wstring, std::wstring>> claves;
    int lineasVacias = 0; // after its keys
    bool operator==(const Seccion&) const = default;
};

// The code page of this target: every character up to U+00FF, each a byte of its own.
constexpr unsigned kPagina = 28591;
// The character that this engine's code page lacks: a name that holds it reaches the engine as another.
constexpr wchar_t kAjenoAlMotor = L'\u00A4';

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
        return pAlias.find(kAjenoAlMotor) == std::wstring::npos;
    }
};

// Marks that stand, in a run that must be refused nothing, for what the file cannot hold: CR and LF (a
// character trimmed at the ends of a text as they are, and no line break), a character above U+00FF (one
// that is not trimmed, as it is not), and the character the engine lacks (any other).
constexpr wchar_t kMarcaCr = L'\x01';
constexpr wchar_t kMarcaLf = L'\x02';
constexpr wchar_t kMarcaAjeno = L'\u00FE';
constexpr wchar_t kMarcaAjenoAlMotor = L'\u00FD';

// Whether the text holds a mark of what no text of the file may hold; in a name, also of what no name may.
bool ConMarca(std::wstring_view texto, bool esNombre = false) {
    std::wstring marcas{kMarcaCr, kMarcaLf, kMarcaAjeno};
    if (esNombre)
        marcas += kMarcaAjenoAlMotor;
    return texto.find_first_of(marcas) != std::wstring_view::npos;
}

// A name loses also the character that the engine lacks; a value may hold it.
std::wstring Marcado(std::wstring texto, bool esNombre = false) {
    for (wchar_t& c : texto)
        c = c == L'\r'                       ? kMarcaCr
            : c == L'\n'                     ? kMarcaLf
            : c > 0xFF                       ? kMarcaAjeno
            : esNombre && c == kAjenoAlMotor ? kMarcaAjenoAlMotor
                                             : c;
    return texto;
}

// The same input with every line break made a mark.
Entrada SinSaltos(Entrada e) {
    e.servidor = Marcado(e.servidor);
    e.baseDatos = Marcado(e.baseDatos);
    for (AliasDeEntrada& alias : e.alias) {
        alias.nombre = Marcado(alias.nombre, true);
        for (std::wstring& parametro : alias.parametros)
            parametro = Marcado(parametro);
    }
    return e;
}

bool UsaMarcas(const Entrada& e) {
    if (ConMarca(e.servidor, true) || ConMarca(e.baseDatos, true))
        return true;
    for (const AliasDeEntrada& alias : e.alias) {
        if (ConMarca(alias.nombre, true))
            return true;
        for (const std::wstring& parametro : alias.parametros)
            if (ConMarca(parametro, true))
                return true;
    }
    return false;
}

// The catalogue answers by name: an alias listed twice has the parameters of the first.
const std::vector<std::wstring>& ParametrosDe(const Entrada& entrada, std::wstring_view nombre) {
    for (const AliasDeEntrada& alias : entrada.alias)
        if (alias.nombre == nombre)
            return alias.parametros;
    static const std::vector<std::wstring> ninguno;
    return ninguno;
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

struct Corrida {
    AvanceAnotado avance;
    std::vector<std::wstring> leidos; // the aliases whose parameters were read
    std::optional<std::vector<std::wstring>> lineas;
    std::optional<std::wstring> mensaje; // of a refusal
};

Corrida Correr(const Entrada& entrada) {
    Corrida corrida;
    SeleccionDeEntrada seleccion(entrada);
    const CodificacionDePrueba codificacion;
    try {
        corrida.lineas = LineasDeConexiones(
            seleccion, corrida.avance,
            [&](const std::wstring& alias, zt::StringList& lista) {
                corrida.leidos.push_back(alias);
                for (const std::wstring& linea : ParametrosDe(entrada, alias))
                    lista.Add(linea);
            },
            codificacion);
    } catch (const zt::Exception& e) {
        corrida.mensaje = e.Message();
    }
    return corrida;
}

std::optional<std::vector<Seccion>> Leido(const std::vector<std::wstring>& lineas) {
    std::wstring texto;
    for (const std::wstring& linea : lineas)
        texto += linea + L"\r\n"; // as SaveLines writes them
    return LeerIni(texto);
}

// Which of the things the input says every run must show; the exact keys and values of a section are the
// unit tests' (tests/app/SeccionAliasTests.cpp).
void Comprobar(const Entrada& entrada) {
    const Corrida corrida = Correr(entrada);
    const AvanceAnotado& avance = corrida.avance;
    std::vector<std::wstring> marcados;
    for (const AliasDeEntrada& alias : entrada.alias)
        if (alias.marcado)
            marcados.push_back(alias.nombre);

    Exigir(avance.inicializado == std::vector<int>{static_cast<int>(entrada.alias.size())},
           "the progress is initialised once with every listed alias");
    bool enOrden = avance.anunciados.size() <= marcados.size();
    for (std::size_t i = 0; enOrden && i < avance.anunciados.size(); ++i)
        enOrden = avance.anunciados[i] == L"Generando Alias: " + marcados[i];
    Exigir(enOrden, "the ticked aliases are announced in list order");
    if (entrada.nuevosParametros)
        Exigir(corrida.leidos.empty(), "no parameters are read under the override");
    std::size_t siguiente = 0;
    for (const std::wstring& leido : corrida.leidos) {
        while (siguiente < avance.anunciados.size() && marcados[siguiente] != leido)
            ++siguiente;
        Exigir(siguiente < avance.anunciados.size(),
               "parameters are read for announced aliases only, in order");
        ++siguiente;
    }

    if (corrida.mensaje) {
        Exigir(!avance.anunciados.empty(), "a refusal is for an announced alias");
        const std::wstring inicio = L"El alias \"" + zt::OneLine(marcados[avance.anunciados.size() - 1]) +
                                    L"\" no se puede escribir en Conexiones.ini: ";
        Exigir(corrida.mensaje->starts_with(inicio),
               "the refusal names the alias it stopped at, on one line");
        Exigir(corrida.mensaje->find(L" contiene ") != std::wstring::npos ||
                   corrida.mensaje->find(L" cambia al pasar a la p\u00E1gina de c\u00F3digos del motor") !=
                       std::wstring::npos,
               "the refusal says why");
        Exigir(!zt::HasLineBreak(*corrida.mensaje), "the refusal's message is one line");
        Exigir(avance.terminados + 1 == avance.anunciados.size(), "the refused alias is not finished");
    } else {
        const std::optional<std::vector<Seccion>> leido = Leido(*corrida.lineas);
        Exigir(leido.has_value(), "the text reads as INI");
        std::vector<std::wstring> nombres;
        for (const Seccion& seccion : *leido)
            nombres.push_back(seccion.nombre);
        Exigir(nombres == marcados, "one section per ticked alias, in list order");
        Exigir(avance.terminados == marcados.size(), "every ticked alias is announced and finished");
        if (!entrada.nuevosParametros)
            Exigir(corrida.leidos == marcados,
                   "without the override every ticked alias's parameters are read");
    }

    // Refused exactly when a text that the file would hold cannot be held: the same run with each such
    // character made a mark writes a mark exactly there. (An input that holds the marks already says
    // nothing.)
    if (UsaMarcas(entrada))
        return;
    const Corrida control = Correr(SinSaltos(entrada));
    Exigir(!control.mensaje.has_value(), "a run with nothing that the file cannot hold is not refused");
    const std::optional<std::vector<Seccion>> escrito = Leido(*control.lineas);
    Exigir(escrito.has_value(), "the text reads as INI");
    std::optional<std::size_t> primera; // the first section that holds a mark
    for (std::size_t i = 0; !primera && i < escrito->size(); ++i) {
        bool marca = ConMarca((*escrito)[i].nombre, true);
        for (const auto& [clave, valor] : (*escrito)[i].claves)
            marca = marca || ConMarca(clave) || ConMarca(valor);
        if (marca)
            primera = i;
    }
    if (corrida.mensaje) {
        Exigir(primera.has_value(), "a refusal is for a text that the file would hold");
        Exigir(*primera + 1 == avance.anunciados.size(),
               "the refusal is at the first alias with such a text");
    } else {
        Exigir(!primera.has_value(), "a text that the file would hold and cannot is refused");
        Exigir(*corrida.lineas == *control.lineas, "what texts that are not written hold changes nothing");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Comprobar(Leer(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}

#pragma once
// The connections file is a line format written in the workstation's ANSI code page. A text that still
// holds a carriage return or a line feed would change its structure (a section or a key of its own), not
// be a value; a character that the code page cannot carry would be written as another one ("?", or a
// look-alike letter), a server or database that nobody named. Neither is ever written: the run is refused
// before anything is saved, naming the alias and the field. So is an alias whose name would reach the
// engine under another spelling: its parameters would be another alias's, or none.
#include <string>
#include <string_view>

enum class TCampoDeSeccion { Nombre, Servidor, BaseDatos };

// What the platform says of the texts of a run; the generation itself knows no code page.
class TCodificacion {
public:
    // The code page in which the file is written, as the messages name it.
    virtual unsigned PaginaDeCodigos() const = 0;
    // The first character of pTexto that the file's code page cannot carry as itself (one UTF-16 unit, or
    // a surrogate pair); empty when it carries the whole text.
    virtual std::wstring_view PrimerCaracterAjeno(std::wstring_view pTexto) const = 0;
    // Whether the engine is asked for the alias by this very name when its parameters are read.
    virtual bool NombreIntactoEnElMotor(const std::wstring& pAlias) const = 0;

protected:
    ~TCodificacion() = default;
};

// A character for a message: itself between « », and its code, e.g. «С» (U+0421).
std::wstring CaracterNombrado(std::wstring_view pCaracter);

// Raises an Exception that names the alias and the field when pTexto (a value already trimmed) holds a CR
// or an LF, or, given pCodificacion, a character that the file's code page cannot carry. pParametro is
// the alias parameter the value was read from ("SERVER NAME", "DATABASE NAME"); empty for a value of the
// override.
void ExigirValorEscribible(std::wstring_view pTexto, std::wstring_view pAlias, TCampoDeSeccion pCampo,
                           std::wstring_view pParametro, const TCodificacion* pCodificacion);

// The same for the alias's name, as listed; given pCodificacion, also refused when the engine would not be
// asked for it by this very name.
void ExigirNombreEscribible(const std::wstring& pAlias, const TCodificacion* pCodificacion);

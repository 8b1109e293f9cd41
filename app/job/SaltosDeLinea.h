#pragma once
// The connections file is a line format: a text that still holds a carriage return or a line feed
// would change its structure (a section or a key of its own), not be a value. Such a text is never
// written: the run is refused before anything is saved, naming the alias and the field.
#include <string_view>

enum class TCampoDeSeccion { Nombre, Servidor, BaseDatos };

// Raises an Exception that names the alias and the field when pTexto (the alias name as listed, or a
// value already trimmed) holds a CR or an LF. pParametro is the alias parameter the value was read from
// ("SERVER NAME", "DATABASE NAME"); empty for a value of the override.
void ExigirUnaLinea(std::wstring_view pTexto, std::wstring_view pAlias, TCampoDeSeccion pCampo,
                    std::wstring_view pParametro = {});

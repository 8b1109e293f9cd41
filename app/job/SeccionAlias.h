#pragma once
// The lines of one alias's section in the connections file, built from what they depend on alone:
// no window and no engine stand behind it.
#include "app/job/SaltosDeLinea.h"
#include "runtime/StringList.h"

#include <string>
#include <string_view>
#include <vector>

// What one section is made of, as read at the moment its alias is written.
struct TDatosDeSeccion {
    std::wstring_view alias = {};     // as listed: neither trimmed nor escaped
    int motor = -1;                   // the engine index (app/job/Motores.h)
    bool nuevosParametros = false;    // ChkNewParam ticked: the edits' texts, and no alias parameter
    std::wstring_view servidor = {};  // the text of EdtServidor
    std::wstring_view baseDatos = {}; // the text of EdtBaseDatos
    const zt::StringList& parametros; // the alias's parameters; read only without the override
    // What the file's code page and the engine carry; without it only line breaks are refused.
    const TCodificacion* codificacion = nullptr;
};

// The header, the driver line that the engine selects, the server and database lines that the
// engine and the override call for (values trimmed), the empty user name and password, and the
// closing empty line. An alias name or a trimmed value that holds a line break, or a character that the
// code page cannot carry, raises instead (app/job/SaltosDeLinea.h): every line written is one line of the
// file, and says what the alias or the override says.
std::vector<std::wstring> LineasDeSeccion(const TDatosDeSeccion& pDatos);

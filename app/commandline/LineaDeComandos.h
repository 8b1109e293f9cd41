#pragma once
// The command line: none opens the window; /importar runs the whole job unattended, /comprobar runs it
// without writing (a dry run), either with an optional server, database, log and summary line; /? asks
// for the usage. Switches take "/" or "-" and any letter case.
#include <optional>
#include <string>
#include <vector>

enum class TModo { Ventana, Importar, Comprobar, Ayuda, Incorrecta };

struct TLineaDeComandos {
    TModo modo = TModo::Ventana;
    std::optional<std::wstring> servidor;  // /servidor=TEXTO, the text as given
    std::optional<std::wstring> baseDatos; // /basedatos=TEXTO
    std::optional<std::wstring> registro;  // /registro=RUTA; kept for a bad line too, to log it
    std::optional<std::wstring> resumen;   // /resumen=RUTA; kept for a bad line too, to report it
    bool unaVez = false;                   // /unavez: nothing is done when the file is already there
    std::wstring error;                    // why the line is bad, in Spanish
};

// pArgumentos without the program's own name. /? anywhere asks for the usage; otherwise the first
// fault makes the line bad: an argument that is not a switch, an unknown switch, a value missing or
// not expected, a switch given twice, /importar beside /comprobar, an empty log or summary path, a server
// or database that holds a line break once trimmed, or switches without /importar or /comprobar.
// A log or summary that names the connections file, its backup or the other of the two makes the line
// bad whatever else it holds, and is dropped from it: nothing is written to either.
TLineaDeComandos AnalizarLineaDeComandos(const std::vector<std::wstring>& pArgumentos);

// The usage, as the /? box shows it.
std::wstring TextoDeUso();

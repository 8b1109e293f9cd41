#pragma once
// The text of a run, apart from where it is saved: the generation loop over the listed aliases, with
// the reading of an alias's parameters handed in, so that it also builds and runs without Win32.
#include "app/job/GeneracionConexiones.h"
#include "app/job/SaltosDeLinea.h"
#include "runtime/StringList.h"

#include <functional>
#include <string>
#include <vector>

// Fills the list with the alias's parameters: zt::platform::GetAliasParams in a run.
using TLecturaDeParametros = std::function<void(const std::wstring& pAlias, zt::StringList& pParametros)>;

// Initialises the progress with the number of listed aliases and shows pMensaje, announces each ticked
// alias, hands on its section and finishes it, and returns the file's lines: one section per ticked alias, in
// list order. Raises at the first alias that cannot be written: its parameters cannot be read, or a text
// would not stay on one line or holds a character that pCodificacion's code page cannot carry
// (app/job/SaltosDeLinea.h); an alias whose name is so refused, or would reach the engine under another
// spelling, is refused before its parameters are read.
std::vector<std::wstring>
LineasDeConexiones(const TSeleccionDeAlias& pSeleccion, TAvanceDeImportacion& pAvance,
                   const TLecturaDeParametros& pLeerParametros, const TCodificacion& pCodificacion,
                   const std::wstring& pMensaje = L"Escribiendo Archivo de Conexiones Alvenor");

// The override of server and database, and the checks that guard a generation.
#include "app/job/Comprobaciones.h"
#include "app/window/UGnImcon.h"

namespace zt::app {

void TFrmGnImcon::ChkNewParamClick(zt::ui::Control&) {
    // With PostgreSQL the override cannot be switched off: ticking it again re-enters this handler.
    if (MotorElegido() == TMotor::PostgreSql && !ChkNewParam.Checked())
        ChkNewParam.SetChecked(true);
    // Enabling or disabling always clears both edits, so every toggle, including the re-entry
    // caused by SetChecked, starts from empty text.
    HabilitarNuevosParametros(ChkNewParam.Checked());
}

TMotor TFrmGnImcon::MotorElegido() const {
    return MotorDelIndice(RdgTipMoto.ItemIndex());
}

// Clears both edits, then enables the database pair by pHabilitar and the server pair only when
// pHabilitar is true and the engine is not Oracle. For example, Oracle with true enables only
// LblBaseDatos and EdtBaseDatos.
void TFrmGnImcon::HabilitarNuevosParametros(bool pHabilitar) {
    EdtServidor.SetText(L"");
    EdtBaseDatos.SetText(L"");
    const bool conServidor = pHabilitar && MotorElegido() != TMotor::Oracle;
    LblServidor.SetEnabled(conServidor);
    LblBaseDatos.SetEnabled(pHabilitar);
    EdtServidor.SetEnabled(conServidor);
    EdtBaseDatos.SetEnabled(pHabilitar);
}

void TFrmGnImcon::ValidarDatos() {
    bool hayAliasMarcado = false;
    // Stops at the first checked alias; an empty list leaves hayAliasMarcado false.
    for (std::size_t i = 0; i < ChkLBAlias.Count() && !hayAliasMarcado; ++i)
        hayAliasMarcado = ChkLBAlias.Checked(i);
    const std::optional<TRechazo> rechazo = ComprobarDatos({.motor = MotorElegido(),
                                                            .nuevosParametros = ChkNewParam.Checked(),
                                                            .servidor = EdtServidor.Text(),
                                                            .baseDatos = EdtBaseDatos.Text(),
                                                            .hayAliasMarcado = hayAliasMarcado});
    if (!rechazo)
        return;
    // Focus moves to the field that ComprobarDatos rejected before the refusal is thrown, so the
    // user lands on it once the message is shown.
    switch (rechazo->campo) {
    case TCampoRechazado::Servidor:
        EdtServidor.SetFocus();
        break;
    case TCampoRechazado::BaseDatos:
        EdtBaseDatos.SetFocus();
        break;
    case TCampoRechazado::Alias:
        ChkLBAlias.SetFocus();
        break;
    }
    // Throws instead of returning, so a caller that goes on after ValidarDatos does so only with
    // accepted data.
    throw zt::ERefusal(rechazo->mensaje);
}

} // namespace zt::app

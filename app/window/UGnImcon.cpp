/*
 * Builds the main window. It sets the client size and a caption made of the prefix and the
 * application title, binds each layout row to its member control by name, loads the logo into
 * Image1 and wires the three event handlers.
 */
#include "app/window/UGnImcon.h"

#include "app/job/Titulo.h"
#include "app/window/LayoutGnImcon.h"

namespace zt::app {

// Holds no form until something assigns one.
std::unique_ptr<TFrmGnImcon> FrmGnImcon;

TFrmGnImcon::TFrmGnImcon() : Form(zt::ui::FormStyle{L"TFrmGnImcon"}) {
    SetClientSize(kClientWidthGnImcon, kClientHeightGnImcon);
    SetText(std::wstring(kCaptionPrefixGnImcon) + kTituloDeLaAplicacion);
    const zt::ui::LayoutMember miembros[] = {
        {L"GrbAlias", &GrbAlias},
        {L"ChkLBAlias", &ChkLBAlias},
        {L"PnlImportar", &PnlImportar},
        {L"BtnImportar", &BtnImportar},
        {L"PnlMotor", &PnlMotor},
        {L"Panel3", &Panel3},
        {L"Image1", &Image1},
        {L"RdgTipMoto", &RdgTipMoto},
        {L"GrbConfiguracion", &GrbConfiguracion},
        {L"ChkNewParam", &ChkNewParam},
        {L"EdtServidor", &EdtServidor},
        {L"EdtBaseDatos", &EdtBaseDatos},
        {L"LblServidor", &LblServidor},
        {L"LblBaseDatos", &LblBaseDatos},
    };
    // Runs after every member exists; each row name must match an entry in miembros, though the
    // two lists need not share an order.
    zt::ui::ApplyLayout(*this, LayoutGnImcon(), miembros);
    Image1.LoadPictureResource(kLogoResourceGnImcon);

    // The handlers capture this, so they must not be called after the form is gone.
    OnCreate = [this](zt::ui::Control& Sender) { FormCreate(Sender); };
    ChkNewParam.OnClick = [this](zt::ui::Control& Sender) { ChkNewParamClick(Sender); };
    BtnImportar.OnClick = [this](zt::ui::Control& Sender) { BtnImportarClick(Sender); };
}

} // namespace zt::app

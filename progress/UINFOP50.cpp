/*
 * Drives a progress window for a run over a counted list of items. The caller starts with
 * Inicializar, then for each item names it (NombreItemActual or EmpleadoActual), reports any error
 * with UltimoError and marks it done (ItemActualTerminado or EmpleadoActualTerminado), and ends
 * with Finalizar. Each finished item refreshes the last-item and elapsed times from clock_, moves
 * the bar and shifts its colour from green through yellow toward red; Finalizar turns it blue. The
 * stop button only clears FContinuarProceso, after which MensajeDelProceso leaves its label alone.
 * Naming an item pumps messages, so clicks are handled between items.
 */
#include "progress/UINFOP50.h"

#include "progress/ProgressTexts.h"
#include "progress/UINFOP50Layout.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/Application.h"
#include "ui/CaptionSpacing.h"

#include <utility>

std::unique_ptr<TFrmInfoP50> FrmInfoP50;

namespace {

// The bar's colour at construction and after each Inicializar; kAzul marks a finished run.
constexpr COLORREF kLima = RGB(0, 255, 0);
constexpr COLORREF kAzul = RGB(0, 0, 255);

// Counters wrap around rather than overflow.
int Siguiente(int value) {
    // The addition is done unsigned, so 2147483647 becomes -2147483648 rather than undefined
    // signed overflow.
    return static_cast<int>(static_cast<unsigned>(value) + 1u);
}

// A time text is written only when it changes: most items take less than a millisecond and the elapsed
// time moves once a second, and writing the text a label shows already repaints it for nothing.
void MostrarSiCambia(zt::ui::Label& label, std::wstring text) {
    if (text != label.Text())
        label.SetText(std::move(text));
}

} // namespace

TFrmInfoP50::TFrmInfoP50(zt::ui::Form& AOwner)
    : Form(zt::ui::FormStyle{zt::progress::kInfoP50Class, true, true, true}) {
    SetOwner(&AOwner);
    SetVisible(false);
    SetText(zt::progress::kInfoP50Caption);
    SetFont(zt::progress::InfoP50Font());
    SetClientSize(zt::progress::kInfoP50ClientWidth, zt::progress::kInfoP50ClientHeight);
    // Pairs each control with the name under which the layout table lists it.
    const zt::ui::LayoutMember members[] = {
        {L"PSuperior", &PSuperior},
        {L"LNombreItemActual", &LNombreItemActual},
        {L"LItemActual", &LItemActual},
        {L"LMensaje", &LMensaje},
        {L"LMensajeDelProceso", &LMensajeDelProceso},
        {L"LUltimo", &LUltimo},
        {L"LUltimoError", &LUltimoError},
        {L"LErrores", &LErrores},
        {L"LNumeroDeErroresProducidos", &LNumeroDeErroresProducidos},
        {L"GBTiempos", &GBTiempos},
        {L"PSuperior1", &PSuperior1},
        {L"LUltimoT", &LUltimoT},
        {L"LTmpTrn", &LTmpTrn},
        {L"LUltimoTiempo", &LUltimoTiempo},
        {L"LTiempoTranscurrido", &LTiempoTranscurrido},
        {L"PInferior1", &PInferior1},
        {L"GBarraDeAvance", &GBarraDeAvance},
        {L"PInferior", &PInferior},
        {L"SBVerDetalles", &SBVerDetalles},
        {L"BDetenerProceso", &BDetenerProceso},
        {L"BSalir", &BSalir},
    };
    zt::ui::ApplyLayout(*this, zt::progress::InfoP50Layout(), members);
    // The table's widths were measured with the designer's font: fit the self-sizing labels to ours.
    for (zt::ui::Label* label :
         {&LMensaje, &LUltimo, &LErrores, &LNumeroDeErroresProducidos, &LUltimoT, &LTmpTrn})
        label->SetText(label->Text());
    // A caption that grew with the font pushes its value to the right; the two times stay a column.
    const int gap = GetScaler()(4);
    zt::ui::KeepValuesClearOfCaptions({{&LMensaje, &LMensajeDelProceso}}, gap);
    zt::ui::KeepValuesClearOfCaptions({{&LUltimo, &LUltimoError}}, gap);
    zt::ui::KeepValuesClearOfCaptions({{&LErrores, &LNumeroDeErroresProducidos}}, gap);
    zt::ui::KeepValuesClearOfCaptions({{&LUltimoT, &LUltimoTiempo}, {&LTmpTrn, &LTiempoTranscurrido}}, gap);
    GBarraDeAvance.SetForeColor(kLima);
    SBVerDetalles.SetGlyph(L"SBVERDETALLES");
    BDetenerProceso.SetGlyph(L"BDETENERPROCESO");
    BSalir.SetGlyph(L"BSALIR");
    SBVerDetalles.OnClick = [this](zt::ui::Control& sender) { SBVerDetallesClick(sender); };
    BDetenerProceso.OnClick = [this](zt::ui::Control& sender) { BDetenerProcesoClick(sender); };
    BSalir.OnClick = [this](zt::ui::Control& sender) { BSalirClick(sender); };
    OnCreate = [this](zt::ui::Control& sender) { FormCreate(sender); };
    Handle();
    DoCreate();
}

void TFrmInfoP50::FormCreate(zt::ui::Control& /*Sender*/) {
    // The detail panels start shown, so the first SBVerDetalles click hides them and shrinks the
    // form.
    FVerDetalles = true;
}

// Prepares the window for pCantidadDeRegistros items and must come before any item is named, as it
// sets the count and the colour step. With pResetAll false the error count, last error, times,
// buttons, stop flag and the run's start mark are kept, so a further pass continues the same run.
void TFrmInfoP50::Inicializar(int pCantidadDeRegistros, bool pResetAll) {
    // Naming an empty item also moves the counter and takes the clock marks; SetItemActual(0) just
    // below puts the counter back.
    NombreItemActual(L"");
    FItemsAProcesar = pCantidadDeRegistros;
    SetItemActual(0);
    if (pResetAll) {
        SetNumeroDeErroresProducidos(0);
        UltimoError(L"");
        LUltimoTiempo.SetText(L"00m:00s:00ms");
        LTiempoTranscurrido.SetText(L"0h:00m:00s");
        BSalir.SetEnabled(false);
        BDetenerProceso.SetEnabled(true);
        // Cleared after the naming at the top, so the run's start is taken when the first real
        // item is named, not here.
        FHoraDeInicioTransAsignada = false;
        FContinuarProceso = true;
    }
    MensajeDelProceso(L"");
    GBarraDeAvance.SetMaxValue(pCantidadDeRegistros);
    GBarraDeAvance.SetProgress(0);
    // Pure green to match kLima: red climbs from 0 and green falls from 255 in PasoDeColor.
    FColorRojo = 0;
    FColorVerde = 255;
    GBarraDeAvance.SetForeColor(kLima);
    // Floating point does not trap here, so a count of 0 is caught before it divides.
    const double mitad = pCantidadDeRegistros / 2.0;
    if (mitad == 0.0)
        throw zt::EZeroDivide(zt::kZeroDivideMessage);
    // For 10 items mitad is 5 and each step 51: five finished items take red from 0 to 255, the
    // next five take green from 255 to 0.
    FPasosDeColor = 255.0 / mitad;
    Show();
    // Lets the window paint before the caller's loop begins.
    zt::ui::Application::Instance().ProcessMessages();
}

void TFrmInfoP50::MensajeDelProceso(std::wstring Value) {
    // Once the stop button has cleared the flag, later messages, PROCESO TERMINADO included, are
    // dropped; Inicializar with pResetAll sets the flag again before its own empty message.
    if (FContinuarProceso)
        LMensajeDelProceso.SetText(std::move(Value));
    zt::ui::Application::ShowDrawing();
}

void TFrmInfoP50::UltimoError(std::wstring Value) {
    // An empty text clears the label without counting; any other text is shown after the current
    // item's name, as "name: text", and counts one more error.
    if (Value.empty()) {
        LUltimoError.SetText(L"");
    } else {
        LUltimoError.SetText(LNombreItemActual.Text() + L": " + Value);
        SetNumeroDeErroresProducidos(Siguiente(FNumeroDeErroresProducidos));
    }
    zt::ui::Application::ShowDrawing();
}

void TFrmInfoP50::Finalizar() {
    // The elapsed time is otherwise refreshed only as items finish, so it is shown once more at
    // the end.
    MostrarTiempoTranscurrido();
    MensajeDelProceso(L"PROCESO TERMINADO");
    BSalir.SetEnabled(true);
    BDetenerProceso.SetEnabled(false);
    GBarraDeAvance.SetForeColor(kAzul);
    zt::ui::Application::ShowDrawing();
}

void TFrmInfoP50::NombreItemActual(std::wstring Value) {
    // Names the next item: the counter moves one past the current one.
    NombreItemActual(std::move(Value), Siguiente(FItemActual));
}

void TFrmInfoP50::NombreItemActual(std::wstring Value, int pInRegActu) {
    LNombreItemActual.SetText(std::move(Value));
    SetItemActual(pInRegActu);
    // The run's clock starts only at the first naming after the mark was cleared; every naming
    // restarts the item clock.
    if (!FHoraDeInicioTransAsignada) {
        FHoraDeInicioTrans = clock_();
        FHoraDeInicioTransAsignada = true;
    }
    FHoraDeInicioItem = clock_();
    zt::ui::Application::Instance().ProcessMessages();
}

void TFrmInfoP50::EmpleadoActual(long double pIdentificacion, std::wstring pNombre) {
    // The identification goes through WholeNumberText, then three blanks and the name.
    NombreItemActual(zt::progress::WholeNumberText(pIdentificacion) + L"   " + pNombre);
}

void TFrmInfoP50::EmpleadoActual(long double pIdentificacion, std::wstring pNombre, int pInRegActu) {
    NombreItemActual(zt::progress::WholeNumberText(pIdentificacion) + L"   " + pNombre, pInRegActu);
}

void TFrmInfoP50::ItemActualTerminado() {
    MostrarUltimoTiempo();
    MostrarTiempoTranscurrido();
    // Moves the bar by one; the pInRegActu overload below sets it to that count instead, for
    // callers that number items themselves.
    GBarraDeAvance.AddProgress(1);
    PasoDeColor();
    zt::ui::Application::ShowDrawing();
}

void TFrmInfoP50::EmpleadoActualTerminado() {
    ItemActualTerminado();
}

void TFrmInfoP50::EmpleadoActualTerminado(int pInRegActu) {
    MostrarUltimoTiempo();
    MostrarTiempoTranscurrido();
    GBarraDeAvance.SetProgress(pInRegActu);
    PasoDeColor();
    zt::ui::Application::ShowDrawing();
}

void TFrmInfoP50::BDetenerProcesoClick(zt::ui::Control& /*Sender*/) {
    // The stopping message is shown while FContinuarProceso is still true, since MensajeDelProceso
    // drops messages once it is cleared.
    MensajeDelProceso(L"DETENIENDO EL PROCESO...");
    FContinuarProceso = false;
}

void TFrmInfoP50::BSalirClick(zt::ui::Control& /*Sender*/) {
    Close();
}

// Hides or shows both detail panels and changes the form's outer height by their two heights,
// GBTiempos by PSuperior1's alone; with heights 40 and 20, hiding takes 60 from the form and 20
// from GBTiempos.
void TFrmInfoP50::SBVerDetallesClick(zt::ui::Control& /*Sender*/) {
    FVerDetalles = !FVerDetalles;
    PSuperior.SetVisible(FVerDetalles);
    PSuperior1.SetVisible(FVerDetalles);
    const int superior = PSuperior.GetBounds().height;
    const int superior1 = PSuperior1.GetBounds().height;
    const int signo = FVerDetalles ? 1 : -1;
    SetOuterHeight(OuterHeight() + signo * (superior + superior1));
    GBTiempos.SetHeight(GBTiempos.GetBounds().height + signo * superior1);
}

void TFrmInfoP50::SetItemActual(int Value) {
    FItemActual = Value;
    // Shown as "n de total", the total being the count given to Inicializar.
    LItemActual.SetText(zt::IntToStr(FItemActual) + L" de " + zt::IntToStr(FItemsAProcesar));
}

void TFrmInfoP50::SetNumeroDeErroresProducidos(int Value) {
    FNumeroDeErroresProducidos = Value;
    LNumeroDeErroresProducidos.SetText(zt::IntToStr(FNumeroDeErroresProducidos));
}

void TFrmInfoP50::MostrarUltimoTiempo() {
    // Measured from the mark taken when the current item was named.
    MostrarSiCambia(LUltimoTiempo, zt::progress::LastItemTimeText(clock_() - FHoraDeInicioItem));
}

void TFrmInfoP50::MostrarTiempoTranscurrido() {
    // Measured from the run's start mark, taken at the first naming after Inicializar cleared it.
    MostrarSiCambia(LTiempoTranscurrido, zt::progress::ElapsedTimeText(clock_() - FHoraDeInicioTrans));
}

// One colour component moves per finished item: red up in the first half, green down in the second.
void TFrmInfoP50::PasoDeColor() {
    const int maximo = GBarraDeAvance.MaxValue();
    if (maximo == 0) // progress is kept within the maximum, so this is 0 / 0
        throw zt::EInvalidOp(zt::kInvalidOpMessage);
    // Taken after the progress has moved: with 10 items the fifth gives 0.5 and still raises red,
    // the sixth gives 0.6 and lowers green.
    const double razon = static_cast<double>(GBarraDeAvance.Progress()) / maximo;
    if (razon > 0.5) {
        FColorVerde -= FPasosDeColor;
        // The clamps matter when the steps do not divide evenly: with 3 items the step is 170,
        // item 1 takes red to 170, item 2 takes green to 85 and item 3 would take it to -85, kept
        // at 0.
        if (FColorVerde < 0)
            FColorVerde = 0;
    } else {
        FColorRojo += FPasosDeColor;
        if (FColorRojo > 255)
            FColorRojo = 255;
    }
    MostrarColor();
}

void TFrmInfoP50::MostrarColor() {
    // The double components are truncated toward zero for RGB; blue is always 0.
    GBarraDeAvance.SetForeColor(RGB(static_cast<int>(FColorRojo), static_cast<int>(FColorVerde), 0));
}

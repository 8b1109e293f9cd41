// What the display shows of the progress dialog at each step of a run: what the dialog has drawn,
// read back from the screen by another thread while the dialog's thread stands still (as a picture
// taken from outside in the middle of a run is), also while the display is kept busy.
#include "DialogFixture.h"

#include <atomic>
#include <functional>
#include <thread>

namespace zt::progress::test {
namespace {

// The dialog's client area as another thread reads it from the screen.
Pixels FromAnotherThread(HWND dialog) {
    Pixels pixels;
    std::thread reader([&] { pixels = OnDisplay(dialog); });
    reader.join();
    return pixels;
}

int Differing(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.colours.size(); ++i)
        count += a.colours[i] != b.colours[i] ? 1 : 0;
    return count;
}

// A display that answers slowly: another thread reads the whole screen over and over meanwhile.
class BusyDisplay {
public:
    BusyDisplay()
        : reader_([this] {
              while (!stop_)
                  OnDisplay(GetDesktopWindow());
          }) {}
    ~BusyDisplay() {
        stop_ = true;
        reader_.join();
    }
    BusyDisplay(const BusyDisplay&) = delete;
    BusyDisplay& operator=(const BusyDisplay&) = delete;

private:
    std::atomic<bool> stop_ = false;
    std::thread reader_;
};

TEST_F(DialogTest, TheDisplayShowsWhatTheDialogDrewAtEveryStep) {
    TFrmInfoP50& d = Dialog();
    owner.Show();
    application.ProcessMessages();
    struct Step {
        const char* name;
        std::function<void()> operation;
    };
    const Step steps[] = {
        {"shown", [&] { d.Inicializar(4, true); }},
        {"an item announced", [&] { d.NombreItemActual(L"Generando Alias: NOMINA"); }},
        {"an item finished",
         [&] {
             Advance(0, 1, 4, 62);
             d.ItemActualTerminado();
         }},
        {"an employee finished",
         [&] {
             Advance(0, 2, 0, 5);
             d.EmpleadoActualTerminado(3);
         }},
        {"a message", [&] { d.MensajeDelProceso(L"Escribiendo Archivo de Conexiones"); }},
        {"an error", [&] { d.UltimoError(L"sin respuesta del servidor"); }},
        {"the end",
         [&] {
             Advance(0, 0, 9, 0);
             d.Finalizar();
         }},
    };
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "the display kept busy" : "an idle display");
        const std::unique_ptr<BusyDisplay> display = busy ? std::make_unique<BusyDisplay>() : nullptr;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.operation();
            const Pixels drawn = AsShown(d.Handle());
            const Pixels shown = FromAnotherThread(d.Handle());
            EXPECT_EQ(Differing(shown, drawn), 0) << "pixels that the display does not show as drawn";
        }
    }
}

} // namespace
} // namespace zt::progress::test

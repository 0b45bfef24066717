/*
 * Every message box and file dialog goes through one fixed object that first adds one to the count
 * of each live witness and then forwards to the interaction installed at that moment. With nothing
 * installed, a headless interaction prints each box to stderr and cancels each dialog. Progress
 * calls go straight to the installed Progreso or to a default that does nothing. A global counter
 * nests the wait cursor, and ProcesaMensajes limits how often events run using a static timestamp.
 * The file-dialog helpers at the end fill in the tracked current folder and then move it to the
 * folder of the chosen file.
 */
#include "platform/interfaz.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace plat {
namespace {

class InteraccionSinVentanas final : public Interaccion {
public:
    int Caja(const QString &texto, const QString &titulo, Icono, Botones botones, int porDefecto) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo), qPrintable(texto));
        // A porDefecto of 0 stands for the first button, so the headless answer is that button's;
        // for example SiNoCancelar with 0 gives RespSi.
        return porDefecto ? porDefecto : PrimeraRespuesta(botones);
    }
    // An empty path is the cancel answer, so headless callers see every file dialog as cancelled.
    QString AbreArchivo(const DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const DialogoArchivo &) override { return {}; }
};

class ProgresoSinVentanas final : public Progreso {
public:
    void Estado(const QString &) override {}
    void Medidor(int) override {}
    void CursorEspera(bool) override {}
    void AtiendeEventos() override {}
};

InteraccionSinVentanas gInteraccionDefecto;
ProgresoSinVentanas gProgresoDefecto;
Interaccion *gInteraccion = &gInteraccionDefecto;
Progreso *gProgreso = &gProgresoDefecto;
// Number of live CursorOcupado scopes; the cursor is touched only when this goes from 0 to 1 and
// from 1 to 0.
int gCursores = 0;

// The witnesses alive, in no order: each is there from its construction
// to its destruction, whatever else comes and goes meanwhile.
std::vector<TestigoDialogos *> &Testigos()
{
    // The list is built on first use, so a witness constructed at any point finds it ready.
    static std::vector<TestigoDialogos *> t;
    return t;
}

} // namespace

// Every box and dialog counted by the witnesses alive, then answered by the
// interaction installed at that moment.
class InteraccionAtestiguada final : public Interaccion {
public:
    int Caja(const QString &texto, const QString &titulo, Icono icono, Botones botones,
             int porDefecto) override
    {
        Cuenta();
        // The box is counted before it is forwarded, so every witness sees it even while the box
        // is still open.
        return gInteraccion->Caja(texto, titulo, icono, botones, porDefecto);
    }
    QString AbreArchivo(const DialogoArchivo &d) override
    {
        Cuenta();
        return gInteraccion->AbreArchivo(d);
    }
    QString GuardaArchivo(const DialogoArchivo &d) override
    {
        Cuenta();
        return gInteraccion->GuardaArchivo(d);
    }

private:
    static void Cuenta()
    {
        // Every witness alive is incremented, so nested witnesses each count the same box once.
        for (TestigoDialogos *t : Testigos())
            ++t->vistos_;
    }
};

namespace {
InteraccionAtestiguada gAtestiguada;
} // namespace

// Callers always get the counting wrapper and never the installed interaction itself.
Interaccion &Ui() { return gAtestiguada; }
void FijaInteraccion(Interaccion *i)
{
    // The wrapper itself is refused, because it would forward every call to itself.
    gInteraccion = i && i != &gAtestiguada ? i : &gInteraccionDefecto;
}
Progreso &Prog() { return *gProgreso; }
void FijaProgreso(Progreso *p) { gProgreso = p ? p : &gProgresoDefecto; }

TestigoDialogos::TestigoDialogos() { Testigos().push_back(this); }

TestigoDialogos::~TestigoDialogos()
{
    auto &t = Testigos();
    // Removal is by pointer, so witnesses may end in any order.
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

void ProcesaMensajes()
{
    using reloj = std::chrono::steady_clock;
    // Calls that come less than kIntervaloEventosMs after the last call that ran return at once;
    // for example, after a run, calls at 10 ms and 45 ms run events only at 45 ms.
    static reloj::time_point ultima{};
    const auto ahora = reloj::now();
    if (ahora - ultima < std::chrono::milliseconds(kIntervaloEventosMs))
        return;
    ultima = ahora;
    gProgreso->AtiendeEventos();
}

CursorOcupado::CursorOcupado()
{
    // The post-increment compares the old value, so only the outermost scope turns the cursor on.
    if (gCursores++ == 0)
        gProgreso->CursorEspera(true);
}

CursorOcupado::~CursorOcupado()
{
    if (--gCursores == 0)
        gProgreso->CursorEspera(false);
}

int PrimeraRespuesta(Botones b)
{
    switch (b) {
    case Botones::Ok:
    case Botones::OkCancelar: return RespOk;
    case Botones::SiNo:
    case Botones::SiNoCancelar: return RespSi;
    case Botones::ReintentarCancelar: return RespReintentar;
    }
    // Reached only for a value outside the enumerators listed in the switch.
    return RespOk;
}

} // namespace plat

#include "platform/rutas.h"
#include <QFileInfo>

namespace plat {
namespace {
// The dialog description is taken by value, so filling in the folder leaves the caller's copy
// untouched.
QString Elige(DialogoArchivo d, bool guardar)
{
    if (d.carpeta.isEmpty())
        d.carpeta = DirActual();
    const QString r = guardar ? Ui().GuardaArchivo(d) : Ui().AbreArchivo(d);
    // A cancelled dialog leaves the tracked current folder unchanged.
    if (!r.isEmpty())
        FijaDirActual(QFileInfo(r).absolutePath());
    return r;
}
} // namespace

QString EligeArchivoAbrir(DialogoArchivo d) { return Elige(std::move(d), false); }
QString EligeArchivoGuardar(DialogoArchivo d) { return Elige(std::move(d), true); }
} // namespace plat

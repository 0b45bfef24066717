#include "platform/interfaz.h"

#include <chrono>
#include <cstdio>

namespace plat {
namespace {

class InteraccionSinVentanas final : public Interaccion {
public:
    int Caja(const QString &texto, const QString &titulo, Icono, Botones botones, int porDefecto) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo), qPrintable(texto));
        return porDefecto ? porDefecto : PrimeraRespuesta(botones);
    }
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
int gCursores = 0;

} // namespace

Interaccion &Ui() { return *gInteraccion; }
void FijaInteraccion(Interaccion *i) { gInteraccion = i ? i : &gInteraccionDefecto; }
Progreso &Prog() { return *gProgreso; }
void FijaProgreso(Progreso *p) { gProgreso = p ? p : &gProgresoDefecto; }

TestigoDialogos::TestigoDialogos() : antes_(gInteraccion) { gInteraccion = this; }

TestigoDialogos::~TestigoDialogos()
{
    if (gInteraccion == this) gInteraccion = antes_;
}

int TestigoDialogos::Caja(const QString &texto, const QString &titulo, Icono icono, Botones botones,
                          int porDefecto)
{
    ++vistos_;
    return antes_->Caja(texto, titulo, icono, botones, porDefecto);
}

QString TestigoDialogos::AbreArchivo(const DialogoArchivo &d)
{
    ++vistos_;
    return antes_->AbreArchivo(d);
}

QString TestigoDialogos::GuardaArchivo(const DialogoArchivo &d)
{
    ++vistos_;
    return antes_->GuardaArchivo(d);
}

void ProcesaMensajes()
{
    using reloj = std::chrono::steady_clock;
    static reloj::time_point ultima{};
    const auto ahora = reloj::now();
    if (ahora - ultima < std::chrono::milliseconds(kIntervaloEventosMs))
        return;
    ultima = ahora;
    gProgreso->AtiendeEventos();
}

CursorOcupado::CursorOcupado()
{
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
    return RespOk;
}

} // namespace plat

#include "platform/rutas.h"
#include <QFileInfo>

namespace plat {
namespace {
QString Elige(DialogoArchivo d, bool guardar)
{
    if (d.carpeta.isEmpty())
        d.carpeta = DirActual();
    const QString r = guardar ? Ui().GuardaArchivo(d) : Ui().AbreArchivo(d);
    if (!r.isEmpty())
        FijaDirActual(QFileInfo(r).absolutePath());
    return r;
}
} // namespace

QString EligeArchivoAbrir(DialogoArchivo d) { return Elige(std::move(d), false); }
QString EligeArchivoGuardar(DialogoArchivo d) { return Elige(std::move(d), true); }
} // namespace plat

#include "engine/generar.h"

#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/error.h"
#include "core/estados.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/respaldo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "engine/busqueda.h"
#include "engine/claves.h"
#include "engine/colocar.h"
#include "engine/condiciones.h"
#include "engine/edicion.h"
#include "engine/evaluacion.h"
#include "engine/comprobacion_textos.h"
#include "engine/generar_textos.h"
#include "engine/hueco.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "engine/valora.h"
#include "platform/aleatorio.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <QDateTime>
#include <utility>
#include <vector>

QString ModoGen;
std::int32_t PararPulsado = 0;
double InicioParada = 0;
std::int32_t UltimaIntentada = -1;
std::int32_t IndicePila = -1, IndiceReanudar = -1;
std::int32_t SesionEditadaGen = -1, SesionActualGen = -1;
std::int32_t MemoriaOcupada = 0;
std::int32_t ModoPoner = 1;
std::int32_t Regenerando = 0;
std::int32_t Repaso = 0;
std::int32_t Desplazadas[kMaxDesplazadasMov];
std::int32_t PuestasAMano[kMaxDesplazadasMov];
namespace {
// No ring waits to be placed again until a manual move lists one.
const bool gDesplazadasVacias = [] {
    std::fill(std::begin(Desplazadas), std::end(Desplazadas), -1);
    std::fill(std::begin(PuestasAMano), std::end(PuestasAMano), -1);
    return true;
}();
} // namespace
std::optional<std::uint64_t> SemillaGen;

namespace {

// The window when none is set: it keeps the settings as they are and
// answers every call quietly.
class VentanaQuieta : public VentanaGeneracion
{
public:
    void LeeParametros() override {}
    void Rotulo(RotuloGen, const QString &) override {}
    void Botones(BotonesGen) override {}
    void RelojSesion(bool) override {}
    double SegundosSesion() override { return 0; }
    double SegundosTotal() override { return 0; }
    void MuestraMemoria() override {}
    void RepintaCuadritos() override {}
    void Sonido(const QString &) override {}
    int MuestraCambios(int) override { return 0; }
    void Cierra() override {}
    void MuestraMarcoDatos() override {}
    int SalvaDatos() override { return 0; }
    void PonTitulo() override {}
};

VentanaQuieta gQuieta;
VentanaGeneracion *gVentana = &gQuieta;

// The fixed and marked rings as the request found them, by the hour: the
// ring that the request's runs leave where a flagged ring stood, the same
// ring or one identical to it, has its flags back when a run halts or
// ends, however the search carried rings off and back meanwhile (which
// drops their flags). None for a run from scratch, which takes every ring
// out.
std::optional<MarcasDelActo> gMarcasPeticion;

// Whether Mover las marcadas is to move the ring of session i: marked when
// the request began and standing where it stood then, though the search may
// have carried it off and back, dropping its flags, while it moved others.
bool MarcadaAlPedir(int i)
{
    if (gMarcasPeticion) return gMarcasPeticion->Marcada(i);
    return (Pila[i].Flags & kMarcada) && Pila[i].Inicio != -1;
}

// Inside BGenerarClick: a click or the timer that reaches it again through
// the event pump is ignored.
bool gEnCurso = false;
// Salir was asked for from inside the run (the changes viewer's "No poner"
// in a mode of one session): the run says nothing more.
bool gSalidaPedida = false;
BotonesGen gBotones = BotonesGen::Reposo;
bool gRelojSesion = false;

class ReentradaGuarda
{
public:
    ReentradaGuarda() { gEnCurso = true; }
    ~ReentradaGuarda() { gEnCurso = false; }
};

void Botones(BotonesGen b)
{
    gBotones = b;
    VentanaGen().Botones(b);
}

bool Es(const char *modo)
{
    return ModoGen == QLatin1String(modo);
}

int Caja(const TextoDef &texto, const QString &titulo, plat::Icono icono,
         plat::Botones botones = plat::Botones::Ok)
{
    return plat::Ui().Caja(Mensaje(texto), titulo, icono, botones);
}

// The loops of the modes that walk the stack.
enum class Bucle { PonerTodas, PonerNoColocadas, PonerDesplazadas, MoverNoCondic, MoverMarcadas };

bool Colocando(Bucle b)
{
    return b == Bucle::PonerTodas || b == Bucle::PonerNoColocadas || b == Bucle::PonerDesplazadas;
}

// Whether placed session s keeps its slot by the conditions of the run.
bool CumpleCondiciones(const SesionRec &s)
{
    const int t = InicioAnillo(s);
    if (CumplePreferencias(s, t, NivelPreferMax) == 2) return true;
    if (Avanzada) return false;
    return CumplePonderacion(s, t, NivelPonderMax) != 0 &&
           ValoraAlternancia(s, t, NivelAlterMin) >= NivelAlterMin && CumpleContiguidad(s, t, 100) != 0 &&
           CumplePreferencias(s, t, NivelPreferMax) != 0 && CumpleMinimoSesiones(-1, &s, t, MinSesProf) != 0;
}

// Moves the ring of i away from its slot; put back where it was when it
// fits nowhere else.
void MueveAnillo(int i)
{
    const int origen = InicioAnillo(Pila[i]);
    // While the proposals for its new slot are browsed the ring is out of
    // its old one: a state kept then holds it where it was.
    std::vector<int> miembros;
    RecorreAnillo(i, [&](int k, SesionRec &) {
        miembros.push_back(k);
        return true;
    });
    const EstadoVisto visto(miembros);
    LevantaAnillo(i);
    VentanaGen().RepintaCuadritos();
    ColocaSesion(i, origen);
    // Back where it was: not moved (its flags come back with the request's
    // record).
    if (Pila[i].Inicio == -1 && origen >= 0) {
        DevuelveAnillo(i, origen);
        VentanaGen().RepintaCuadritos();
    }
}

// How many entries of Desplazadas a run reads.
constexpr int kDesplazadasLeidas = 200;

// Whether the ring of i is listed in Desplazadas: a move lists whichever
// member its diagnosis met, not the one the walk of the stack lands on.
bool EnDesplazadas(int i)
{
    for (int n = 0; n < kDesplazadasLeidas && Desplazadas[n] != -1; ++n)
        if (EstanConectadas(Desplazadas[n], i)) return true;
    return false;
}

// Whether a member of the ring of i with a subject entry is placed.
bool AnilloColocado(int i)
{
    bool colocado = false;
    RecorreAnillo(i, [&](int, SesionRec &m) {
        colocado = TieneAsig(m) && m.Inicio != -1;
        return !colocado;
    });
    return colocado;
}

// The rings the user put by hand, held where they stand while a run places
// the rings their move displaced: fixed, which the search never displaces,
// for as long as the run's loop goes, their flags back as they were
// afterwards. A state kept meanwhile (from the proposals of an advanced
// run) holds their own flags.
class SujecionAMano
{
public:
    SujecionAMano()
    {
        std::vector<int> miembros;
        for (std::int32_t s : PuestasAMano) {
            if (s == -1) break;
            if (!SesionEnUso(s) || !AnilloColocado(s)) continue;
            RecorreAnillo(s, [&](int k, SesionRec &) {
                if (std::find(miembros.begin(), miembros.end(), k) == miembros.end()) miembros.push_back(k);
                return true;
            });
        }
        if (!miembros.empty()) visto_.emplace(miembros);
        for (int k : miembros) {
            flags_.push_back({k, Pila[k].Flags});
            Pila[k].Flags |= kFijada;
        }
    }
    ~SujecionAMano()
    {
        for (const auto &[k, flags] : flags_)
            if (SesionEnUso(k)) Pila[k].Flags = flags;
    }
    SujecionAMano(const SujecionAMano &) = delete;
    SujecionAMano &operator=(const SujecionAMano &) = delete;

private:
    std::optional<EstadoVisto> visto_;
    std::vector<std::pair<int, std::uint8_t>> flags_;
};

// The shared frame of the loops: from IndicePila down, the mode's selection,
// the placing or moving of the ring, and what its result asks. True when the
// walk came to the end of the stack (the caller's end-of-run step follows),
// false when the run halted.
bool RecorrePila(Bucle b)
{
    const bool poner = Colocando(b);
    const bool repasando = Repaso != 0 && (b == Bucle::PonerNoColocadas || b == Bucle::MoverNoCondic);
    ModoPoner = poner ? 1 : 0;
    EstadoGen = kGenSigue;
    while (IndicePila >= 0) {
        while (IndicePila >= 0 && !TieneAsig(Pila[IndicePila]))
            --IndicePila;
        if (IndicePila < 0) break;
        IndiceReanudar = IndicePila;

        const SesionRec &s = Pila[IndicePila];
        if ((b == Bucle::PonerTodas || b == Bucle::PonerNoColocadas) &&
            ((s.Flags & kFijada) || s.Inicio != -1)) {
            IndicePila = SaltaConectadas(IndicePila);
            continue;
        }
        // Placing the displaced rings: each listed ring while it is
        // unplaced, whole, whichever of its members the walk meets first.
        if (b == Bucle::PonerDesplazadas && !AnilloPedido(IndicePila)) {
            IndicePila = SaltaConectadas(IndicePila);
            continue;
        }
        // A ring equal to the one that just failed is not tried again.
        if (poner && UltimaIntentada >= 0 && Pila[UltimaIntentada].Inicio == -1 &&
            AnillosEquivalentes(UltimaIntentada, IndicePila)) {
            IndicePila = SaltaConectadas(IndicePila);
            continue;
        }
        if (b == Bucle::MoverNoCondic && (s.Inicio == -1 || (s.Flags & kFijada) || CumpleCondiciones(s))) {
            --IndicePila;
            continue;
        }
        // A marked session is always placed; one that is not has no slot to
        // move from.
        if (b == Bucle::MoverMarcadas && !MarcadaAlPedir(IndicePila)) {
            --IndicePila;
            continue;
        }

        UltimaIntentada = IndicePila;
        MuestraRotulo(IndicePila);
        if (poner)
            ColocaSesion(IndicePila, -1);
        else
            MueveAnillo(IndicePila);

        if (repasando && PararPulsado) {
            PararPulsado = 0;
            return false;
        }
        if (repasando) {
            IndicePila = SaltaConectadas(IndiceReanudar);
            EstadoGen = kGenSigue;
            continue;
        }
        if (EstadoGen == kGenPara) {
            MuestraFallo(UltimaIntentada);
            IndicePila = SaltaConectadas(UltimaIntentada);
            if (!poner) IndiceReanudar = IndicePila;
            return false;
        }
        if (EstadoGen == kGenSalta && IndicePila > 0) {
            IndicePila = SaltaConectadas(IndicePila);
            EstadoGen = kGenSigue;
            if (!poner) IndiceReanudar = IndicePila;
            continue;
        }
        if (EstadoGen == kGenParaMudo) {
            IndicePila = SaltaConectadas(UltimaIntentada);
            if (!poner) IndiceReanudar = IndicePila;
            return false;
        }
        IndicePila = SaltaConectadas(IndicePila);
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// The window

VentanaGeneracion &VentanaGen()
{
    return *gVentana;
}

void FijaVentanaGen(VentanaGeneracion *v)
{
    gVentana = v ? v : &gQuieta;
}

void RelojSesionGen(bool enMarcha)
{
    gRelojSesion = enMarcha;
    VentanaGen().RelojSesion(enMarcha);
}

VentanaGenMuda::VentanaGenMuda() : VentanaGenMuda(ParametrosActuales()) {}

VentanaGenMuda::VentanaGenMuda(const ParametrosGen &p) : Parametros(p)
{
    total_.start();
}

void VentanaGenMuda::LeeParametros()
{
    AplicaParametros(Parametros);
}

void VentanaGenMuda::Rotulo(RotuloGen r, const QString &texto)
{
    Rotulos[int(r)] = texto;
}

void VentanaGenMuda::Botones(BotonesGen b)
{
    BotonesVisibles = b;
}

void VentanaGenMuda::RelojSesion(bool enMarcha)
{
    if (enMarcha) sesion_.start();
    sesionEnMarcha_ = enMarcha;
}

double VentanaGenMuda::SegundosSesion()
{
    return sesion_.isValid() ? double(sesion_.elapsed()) / 1000.0 : 0.0;
}

double VentanaGenMuda::SegundosTotal()
{
    return double(total_.elapsed()) / 1000.0;
}

void VentanaGenMuda::MuestraMemoria()
{
    // The one place where time may change a run: the per-session limit.
    if (LimiteSesionSegundos > 0 && sesionEnMarcha_ && EstadoGen == kGenSigue &&
        SegundosSesion() > LimiteSesionSegundos)
        BSigSesClick();
}

void VentanaGenMuda::Sonido(const QString &archivo)
{
    if (archivo.startsWith(QLatin1String("eureka"), Qt::CaseInsensitive))
        ++SonidosEureka;
    else
        ++SonidosNoPuedo;
}

int VentanaGenMuda::SalvaDatos()
{
    // A run without a window never writes over the data file it was given.
    return 0;
}

// ---------------------------------------------------------------------------
// The settings

int EleccionActual(int nodo)
{
    auto par = [](int max, int min) { return max + min; };
    switch (nodo) {
    case kNodoPonderacion:
        return par(NivelPonderMax, NivelPonderMin);
    case kNodoPreferencias:
        return par(NivelPreferMax, NivelPreferMin);
    case kNodoAlternancia:
        if (NivelAlterMax == 2 && NivelAlterMin == 0) return 1;
        if (NivelAlterMax == 2 && NivelAlterMin == 2) return 2;
        if (NivelAlterMax == 3 && NivelAlterMin == 3) return 3;
        return 0;
    case kNodoContiguidad:
        if (NivelContigMax == 0 && NivelContigMin == 0) return 0;
        if (NivelContigMax == 2 && NivelContigMin == 0) return 1;
        if (NivelContigMax == 2 && NivelContigMin == 2) return 2;
        return -1;
    case kNodoProhibiciones:
        return RespetaProhib ? 1 : 0;
    case kNodoMostrarCambios:
        return MostrarCambios ? 1 : 0;
    case kNodoPonderAlta: {
        const char *codigos = "?PFA";
        const char *p = ColocaPonderAlta ? std::strchr(codigos, ColocaPonderAlta) : nullptr;
        return p ? int(p - codigos) : -1;
    }
    case kNodoMitadHora:
        return MediasHoras && SesionesEnMitad ? 1 : 0;
    case kNodoCambioEdificio:
        return EdifSoloCortes ? 1 : 0;
    case kNodoMinimoSesiones:
        return MinSesProf ? 1 : 0;
    default:
        return -1;
    }
}

ParametrosGen ParametrosActuales()
{
    ParametrosGen p;
    p.Potencia = Potencia;
    for (int n = 0; n < kNodosCondicion; ++n)
        p.Eleccion[n] = EleccionActual(n);
    p.MinutosSesion = MinutosSesion;
    p.SegundosParada = SegundosParada;
    p.Avanzada = Avanzada != 0;
    return p;
}

void AplicaParametros(ParametrosGen &p)
{
    Potencia = std::uint8_t(Repaso != 0 ? 1 : std::clamp(p.Potencia, 1, 6));

    auto niveles = [](int eleccion, std::uint8_t &max, std::uint8_t &min,
                      std::initializer_list<std::pair<int, int>> t) {
        if (eleccion < 0 || eleccion >= int(t.size())) return;
        const auto &par = *(t.begin() + eleccion);
        max = std::uint8_t(par.first);
        min = std::uint8_t(par.second);
    };
    const int *e = p.Eleccion;
    niveles(e[kNodoPonderacion], NivelPonderMax, NivelPonderMin, {{0, 0}, {1, 0}, {1, 1}});
    niveles(e[kNodoAlternancia], NivelAlterMax, NivelAlterMin, {{0, 0}, {2, 0}, {2, 2}, {3, 3}});
    const int contigSi = ModoGen.contains(QLatin1String("Mover")) ? 1 : 0;
    niveles(e[kNodoContiguidad], NivelContigMax, NivelContigMin, {{0, 0}, {2, contigSi}, {2, 2}});
    if (Repaso == 2) {
        NivelContigMax = 2;
        NivelContigMin = 1;
    }
    niveles(e[kNodoPreferencias], NivelPreferMax, NivelPreferMin, {{0, 0}, {1, 0}, {1, 1}});
    auto bandera = [](int eleccion, std::uint8_t &valor) {
        if (eleccion == 0 || eleccion == 1) valor = std::uint8_t(eleccion);
    };
    bandera(e[kNodoProhibiciones], RespetaProhib);
    bandera(e[kNodoMostrarCambios], MostrarCambios);
    if (e[kNodoPonderAlta] >= 0 && e[kNodoPonderAlta] < 4) ColocaPonderAlta = "?PFA"[e[kNodoPonderAlta]];
    // Sessions start in the middle of an hour only where hours have halves.
    if (!MediasHoras) p.Eleccion[kNodoMitadHora] = 0;
    if (e[kNodoMitadHora] == 0 || e[kNodoMitadHora] == 1) SesionesEnMitad = e[kNodoMitadHora];
    bandera(e[kNodoCambioEdificio], EdifSoloCortes);
    bandera(e[kNodoMinimoSesiones], MinSesProf);

    p.MinutosSesion = std::clamp(p.MinutosSesion, 0, 59);
    MinutosSesion = p.MinutosSesion;
    SegundosParada = std::max(p.SegundosParada, 0);
    if (MostrarCambios) p.Avanzada = true;
    Avanzada = p.Avanzada ? 1 : 0;
    // The weights of a set come from a table any program may have written.
    if (p.PesosConjunto) {
        FijaPesos({PesoValido(p.PesosConjunto->Huecos), PesoValido(p.PesosConjunto->Prohib),
                   PesoValido(p.PesosConjunto->Prefer), PesoValido(p.PesosConjunto->Ponder),
                   PesoValido(p.PesosConjunto->Alter)});
    }
}

// ---------------------------------------------------------------------------
// The request

void IniciaAleatorio()
{
    plat::Azar().Siembra(SemillaGen ? *SemillaGen : std::uint64_t(QDateTime::currentMSecsSinceEpoch()));
}

int Aleatorio(int n)
{
    return plat::Azar().Entero(n);
}

void ActualizaDatosGen()
{
    if (VDatos().Existe()) {
        VDatos().LeeTablas();
        return;
    }
    // Without the data-entry window memory is the current side: the tables
    // are written from it, as the window does when it is made, so that the
    // checks see every row whether or not the window was ever shown.
    if (!DataMod) return;
    if (ClavesPendientes) AsignaClav();
    LlenaTablasDatos();
}

int CompruebaDatosGen()
{
    // Some rules weigh a connection against its matrix: the matrices are
    // made first (a data set just read has none).
    if (ClavesPendientes) AsignaClav();
    VaciaErrores();
    CompruebaNomAsg();
    for (const char *tipo : {"Prof", "Grup", "Aula"})
        CompruebaProfGrupAula(QLatin1String(tipo), -1);
    CompruebaAsig();
    CompruebaAsigProf();
    ActualizaHayErrores();
    if (HayErrores) VDatos().AjustaPanelErrores();
    return HayErrores ? 0 : 1;
}

int PreparaGeneracion(const QString &modo)
{
    ActualizaDatosGen();
    if (NAsig <= 0) {
        Caja(txt::Otros::SNoHayAsig, TituloAtencion, plat::Icono::Error);
        return 0;
    }
    if (!CompruebaDatosGen()) return 0;
    ReiniciaCachesMinimo();
    // The entries go back to their table as the checks left them; the
    // window stays on the tab the user chose.
    if (VDatos().Existe()) {
        VDatos().LlenaTablaAsig();
    } else if (DataMod) {
        LlenaTablaAsig();
    }
    IniciaAleatorio();
    ModoGen = modo;
    UltimaIntentada = -1;
    SolucionDesdeCero = modo == QLatin1String(kPonerTodas) ? 1 : 0;
    VaciaIncidencias();
    // Without the working tables (a run without the program) there is no
    // table to empty.
    try {
        if (plat::ExisteTabla(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf")))
            plat::VaciaTabla(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
    } catch (const plat::ErrorTabla &) {
    }
    return 1;
}

void DevuelveMarcasPeticion()
{
    if (gMarcasPeticion) gMarcasPeticion->Devuelve();
}

namespace {

// Whether Generar ran in this dialog already: a halted run then goes on in
// the run's scope as it was, with the run's tables and what the tests learnt
// of the grids, since the modal dialog lets nothing but its own buttons act
// between the two.
bool gGeneroEnDialogo = false;
// The solution epoch SesionEditadaGen and SesionActualGen are indices of.
std::uint32_t gEpocaEditadas = 0;

} // namespace

void IniciaDialogoGen()
{
    gMarcasPeticion.reset();
    if (!Es(kPonerTodas)) gMarcasPeticion.emplace();
    gGeneroEnDialogo = false;
    EstadoGen = kGenSigue;
    MemoriaOcupada = 0;
    Repaso = 0;
    IndicePila = IndiceReanudar = UltimaSesion;
    SesionEditadaGen = Edicion[0];
    SesionActualGen = Edicion[2];
    gEpocaEditadas = EpocaSolucion;
    InicioParada = 0;
    PararPulsado = 0;
    gBotones = BotonesGen::Reposo;
    gRelojSesion = false;
    gSalidaPedida = false;
}

void CierraDialogoGen()
{
    DevuelveMarcasPeticion();
    gMarcasPeticion.reset();
    VentanaGen().LeeParametros();
    RelojSesionGen(false);
    ClavesPendientes = 1;
    EscribeIncidencias();
    DevuelveArraysLibres();
    gGeneroEnDialogo = false;
}

bool GeneracionEnCurso()
{
    return gEnCurso;
}

BotonesGen BotonesActuales()
{
    return gBotones;
}

void BGenerarClick()
{
    if (gEnCurso) return;
    ReentradaGuarda guarda;
    // Wherever the run halts or ends, the rings it left where they stood
    // show their flags.
    struct Marcas
    {
        ~Marcas() { DevuelveMarcasPeticion(); }
    } marcas;
    // Within the run the stack changes only by its own steps.
    AmbitoRun ambito(gGeneroEnDialogo);
    gGeneroEnDialogo = true;
    VentanaGeneracion &v = VentanaGen();
    InicioParada = 0;
    PararPulsado = 0;
    gSalidaPedida = false;
    Botones(BotonesGen::EnMarcha);
    IndicePila = IndiceReanudar;
    v.RepintaCuadritos();
    if (EstadoGen == kGenSigue) IndicePila = UltimaSesion;

    if (Es(kPonerTodas)) {
        if (EstadoGen == kGenSigue) {
            v.RepintaCuadritos();
            IniciaPonerTodas();
        } else {
            BuclePonerTodas();
        }
        return;
    }
    const bool nueva = EstadoGen == kGenSigue;
    if (nueva && !Reorganiza()) {
        v.Cierra();
        // Stopped by the checks: their rows in front.
        if (HayErrores) v.MuestraMarcoDatos();
        return;
    }
    // A new run walks the whole stack the reorganisation has just built: a
    // data set saved before any run stored no stack at all, and entries
    // added since the timetable was made lengthen it.
    if (nueva) IndicePila = UltimaSesion;
    // The sessions the run was asked for, in the stack the reorganisation
    // rebuilt.
    if (gEpocaEditadas != EpocaSolucion) {
        for (std::int32_t *s : {&SesionEditadaGen, &SesionActualGen})
            if (*s >= 0) *s = SesionSeguida(*s, gEpocaEditadas);
        // The rings still to place, and those the user put, packed to the
        // front: the first free entry ends a list.
        for (std::int32_t *lista : {Desplazadas, PuestasAMano}) {
            int n = 0;
            for (int k = 0; k < kMaxDesplazadasMov; ++k)
                if (std::int32_t s = lista[k]; s >= 0 && (s = SesionSeguida(s, gEpocaEditadas)) >= 0)
                    lista[n++] = s;
            std::fill(lista + n, lista + kMaxDesplazadasMov, -1);
        }
        gEpocaEditadas = EpocaSolucion;
    }
    if (Es(kPonerNoColocadas))
        BuclePonerNoColocadas();
    else if (Es(kPonerEditada))
        PonEditada(SesionEditadaGen);
    else if (Es(kPonerDesplazadas))
        BuclePonerDesplazadas();
    else if (Es(kMoverNoCondic))
        BucleMoverNoCondic();
    else if (Es(kMoverMarcadas))
        BucleMoverMarcadas();
    else if (Es(kMoverEditada))
        MueveEditada(SesionActualGen);
}

void BPararClick()
{
    InicioParada = 0;
    PararPulsado = 1;
    Botones(BotonesGen::Reposo);
    EstadoGen = kGenPara;
    RelojSesionGen(false);
}

void BSigSesClick()
{
    Botones(BotonesGen::Reposo);
    EstadoGen = kGenSalta;
}

void BSalirClick()
{
    gSalidaPedida = true;
    SesionEditadaGen = SesionActualGen = -1;
    VentanaGen().Cierra();
}

void Timer1Timer()
{
    VentanaGeneracion &v = VentanaGen();
    const double pausa = ModoPoner == 0 ? 1.0 : double(SegundosParada);
    // The limit gives up the session being placed, never a halted or
    // finished run.
    if (MinutosSesion > 0 && gRelojSesion && gEnCurso && v.SegundosSesion() > MinutosSesion * 60.0)
        BSigSesClick();
    // Elapsed seconds of the total clock against the pause, whatever its length.
    if (PararPulsado == 0 && InicioParada != 0 && v.SegundosTotal() - InicioParada > pausa) ContinuaParada();
}

void ContinuaParada()
{
    if (gEnCurso) return;
    InicioParada = 0;
    EstadoGen = kGenPara;
    BGenerarClick();
}

// ---------------------------------------------------------------------------
// The modes

void IniciaPonerTodas()
{
    VentanaGeneracion &v = VentanaGen();
    // A run from scratch empties the timetable, its free texts with it: the
    // user is told first and may keep them by not running.
    int textos = 0;
    for (int k = 0; k < MaxTextosLibres; ++k)
        if (const TextoLibreRec *t = RegTextoLibre(k); t && t->Celda != -1) ++textos;
    if (textos > 0 &&
        plat::Ui().Caja(MensajeF(txt::Otros::STextosLibresDesdeCero, {textos}), TituloAdvertencia,
                        plat::Icono::Pregunta, plat::Botones::SiNo) != plat::RespSi) {
        Botones(BotonesGen::Reposo);
        return;
    }
    if (SolucionModificada) {
        const int r = Caja(txt::Otros::SSolucActModif, TituloAdvertencia, plat::Icono::Exclamacion,
                           plat::Botones::SiNoCancelar);
        if (r == plat::RespCancelar) {
            Botones(BotonesGen::Reposo);
            return;
        }
        if (r == plat::RespSi) v.SalvaDatos();
    }
    Regenerando = 0;
    Repaso = 0;
    HaySolucion = 1;
    v.PonTitulo();
    if (MediasHoras) {
        NivelContigMax = 2;
        NivelContigMin = 0;
    }
    ClavesPendientes = 1;
    if (!AsignaClav()) {
        // Nothing to run: Generar may be tried again.
        Botones(BotonesGen::Reposo);
        return;
    }
    ClavesPendientes = 0;
    // The checks come before the timetable is emptied: a run they stop
    // leaves it as it was.
    if (!Numerar()) {
        v.Cierra();
        v.MuestraMarcoDatos();
        return;
    }
    // Emptying the solution empties the entries' companions with it, which
    // the stack is built from: the keys are assigned again.
    BorraSolucion(1);
    ClavesPendientes = 1;
    if (!AsignaClav() || !Apila()) {
        v.Cierra();
        return;
    }
    Regenerado = 1;
    IndicePila = UltimaSesion;
    BuclePonerTodas();
    ClavesPendientes = 1;
}

int Reorganiza()
{
    Regenerando = 1;
    if (!HaySolucion) {
        Caja(txt::Otros::SNoHaySoluc, TituloAtencion, plat::Icono::Exclamacion);
        return 0;
    }
    if (NAsig < 1) {
        Caja(txt::Otros::SNoHayAsig, TituloAtencion, plat::Icono::Error);
        return 0;
    }
    if (Es(kPonerNoColocadas) || Es(kPonerTodas)) {
        bool hayTextos = false;
        for (int k = 0; k < MaxTextosLibres && !hayTextos; ++k)
            hayTextos = RegTextoLibre(k) && RegTextoLibre(k)->Celda != -1;
        if (hayTextos) {
            const int r = Caja(txt::Otros::SHayTextosLibres, TituloAdvertencia, plat::Icono::Pregunta,
                               plat::Botones::SiNoCancelar);
            if (r == plat::RespCancelar) return 0;
            if (r == plat::RespNo)
                for (int k = 0; k < MaxTextosLibres; ++k)
                    if (TextoLibreRec *t = RegTextoLibre(k)) {
                        std::memset(t, 0, sizeof *t);
                        t->Celda = -1;
                    }
        }
    }
    const std::uint8_t automatico = ReorganizarAutomat;
    ReorganizarAutomat = 0;
    const int r = Regenera();
    ReorganizarAutomat = automatico;
    return r;
}

void BuclePonerTodas()
{
    if (!RecorrePila(Bucle::PonerTodas)) return;
    Repasa();
    FinGeneracion();
}

void BuclePonerNoColocadas()
{
    // The review pass ends the run itself.
    if (RecorrePila(Bucle::PonerNoColocadas) && Repaso == 0) FinGeneracion();
}

bool AnilloPedido(int i)
{
    if (!SesionEnUso(i) || AnilloColocado(i)) return false;
    return !Es(kPonerDesplazadas) || EnDesplazadas(i);
}

void BuclePonerDesplazadas()
{
    // Nothing to place (no ring listed, or every listed one placed): the
    // mode returns at once, without the end of a run, and the dialog says
    // so and offers Generar and Salir again.
    bool queda = false;
    for (int k = 0; k < kDesplazadasLeidas && Desplazadas[k] != -1 && !queda; ++k)
        queda = AnilloPedido(Desplazadas[k]);
    if (!queda) {
        VentanaGeneracion &v = VentanaGen();
        v.Rotulo(RotuloGen::TotSes, QString::number(UltimaSesion));
        v.Rotulo(RotuloGen::SinColSes, QString::number(CuentaSinColocar()));
        v.Rotulo(RotuloGen::TextoGen, Mensaje(txt::Otros::SNadaQueColocar));
        Botones(BotonesGen::Reposo);
        return;
    }
    bool acabada = false;
    {
        const SujecionAMano sujetas;
        acabada = RecorrePila(Bucle::PonerDesplazadas);
    }
    // The end-of-run copy holds the user's rings with their own flags.
    if (acabada) FinGeneracion();
}

void BucleMoverNoCondic()
{
    if (RecorrePila(Bucle::MoverNoCondic) && Repaso == 0) FinGeneracion();
}

void BucleMoverMarcadas()
{
    if (RecorrePila(Bucle::MoverMarcadas)) FinGeneracion();
}

namespace {

// The end of a mode that places or moves one session (`hecho`: it went),
// which has nothing left to try after it. A session it could not place (or
// move) ends the run with its name in the banner; only a Parar leaves the
// run halted, and Generar then tries the session afresh.
void TerminaUnaSesion(int s, bool hecho)
{
    // The dialog was closed from the changes viewer: nothing more to say.
    if (gSalidaPedida) return;
    if (!hecho && PararPulsado) {
        MuestraFallo(s);
        return;
    }
    FinGeneracion(hecho ? -1 : s);
}

} // namespace

void PonEditada(int s)
{
    ModoPoner = 1;
    if (s < 0 || !SesionEnUso(s)) {
        Caja(txt::Otros::SNoSesEdit, TituloAtencion, plat::Icono::Exclamacion);
        BPararClick();
        return;
    }
    if (Pila[s].Inicio != -1)
        for (int k = 0; k <= UltimaSesion; ++k)
            if (Pila[k].Asig == Pila[s].Asig && Pila[k].Inicio == -1) {
                s = k;
                break;
            }
    if (Pila[s].Inicio != -1) {
        Caja(txt::Otros::SSesEditColoc, TituloAtencion, plat::Icono::Exclamacion);
        BPararClick();
        return;
    }
    MuestraRotulo(s);
    EstadoGen = kGenSigue;
    ColocaSesion(s, -1);
    TerminaUnaSesion(s, AnilloColocado(s));
}

void MueveEditada(int s)
{
    ModoPoner = 0;
    if (s < 0 || !SesionEnUso(s)) {
        Caja(txt::Otros::SNoSesEdit, TituloAtencion, plat::Icono::Exclamacion);
        BPararClick();
        return;
    }
    if (Pila[s].Inicio == -1) {
        Caja(txt::Otros::SSesEditnoColoc, TituloAtencion, plat::Icono::Exclamacion);
        BPararClick();
        return;
    }
    MuestraRotulo(s);
    const int origen = InicioAnillo(Pila[s]);
    EstadoGen = kGenSigue;
    MueveAnillo(s);
    TerminaUnaSesion(s, Pila[s].Inicio != -1 && InicioAnillo(Pila[s]) != origen);
}

QString EtiquetaPila(int i)
{
    const SesionRec *s = RegSesion(i);
    if (!s) return {};
    char buffer[kEtiquetaSesion];
    EtiquetaSesion(*s, buffer);
    return plat::DesdeAnsi(std::string_view(buffer, strnlen(buffer, sizeof buffer)));
}

int CuentaSinColocar()
{
    return SinColocarTras(-1);
}

void Repasa()
{
    if (CuentaSinColocar() > UltimaSesion / 10) return;
    Botones(BotonesGen::Repaso);
    IndicePila = UltimaSesion;
    Repaso = 1;
    Potencia = 1;
    BuclePonerNoColocadas();
    Repaso = 0;
    Botones(BotonesGen::Repaso);

    const QString modo = ModoGen;
    const std::uint8_t contigMax = NivelContigMax, contigMin = NivelContigMin;
    const std::int32_t avanzada = Avanzada;
    Potencia = 1;
    IndicePila = UltimaSesion;
    Repaso = 2;
    ModoGen = QLatin1String(kMoverNoCondic);
    BucleMoverNoCondic();
    Repaso = 0;
    ModoGen = modo;
    NivelContigMax = contigMax;
    NivelContigMin = contigMin;
    Avanzada = avanzada;
}

void MuestraRotulo(int i)
{
    VentanaGeneracion &v = VentanaGen();
    v.Rotulo(RotuloGen::TotSes, QString::number(UltimaSesion));
    v.Rotulo(RotuloGen::ActSes, QString::number(i == kMarcaMemoria ? 1 : i + 1));
    v.Rotulo(RotuloGen::CombEncontradas, QStringLiteral("0"));
    int sinColocar = 0;
    if (Es(kPonerTodas)) {
        // The sessions not reached yet count as unplaced.
        sinColocar = std::max(i, 0) + SinColocarTras(i);
    } else {
        sinColocar = CuentaSinColocar();
    }
    v.Rotulo(RotuloGen::SinColSes, QString::number(sinColocar));
    const TextoDef &rotulo = Repaso == 1   ? txt::Otros::SRepasando1
                             : Repaso == 2 ? txt::Otros::SRepasando2
                             : Regenerando ? txt::Otros::SRegenerando
                                           : txt::Otros::Sgenerando;
    // The language file stays as it is within a run: its text is looked up
    // once per run and kind of label.
    static const TextoDef *visto = nullptr;
    static std::uint64_t selloVisto = 0;
    static QString texto;
    const std::uint64_t sello = SelloRun();
    if (sello == 0 || sello != selloVisto || visto != &rotulo) {
        texto = Mensaje(rotulo);
        visto = &rotulo;
        selloVisto = sello;
    }
    v.Rotulo(RotuloGen::TextoGen, texto + QStringLiteral("* ") + EtiquetaPila(i) + QStringLiteral("  *\n*"));
}

void FinGeneracion(int fallida)
{
    VentanaGeneracion &v = VentanaGen();
    if (fallida >= 0) {
        v.Sonido(QStringLiteral("nopuedo.wav"));
    } else {
        v.Sonido(QStringLiteral("eureka.wav"));
        v.Sonido(QStringLiteral("eureka.wav"));
    }
    v.Rotulo(RotuloGen::ActSes, QStringLiteral("0"));
    // What the search holds when it is over: its trees are all given back.
    v.Rotulo(RotuloGen::MemDisp, QString::number(MemoriaOcupada * 100));
    int sinColocar = 0;
    for (int k = 0; k <= UltimaSesion; ++k) {
        SesionRec &s = Pila[k];
        if (!TieneAsig(s) || s.Inicio != -1) continue;
        ++sinColocar;
        if (s.Aula == IdVarios) s.AulaElegida = IdVacio;
        if (s.Prof == IdVarios) s.ProfElegido = IdVacio;
    }
    v.Rotulo(RotuloGen::SinColSes, QString::number(sinColocar));
    // The session a run of one could not place (or move) is named above
    // the end.
    const QString fin = QStringLiteral("* * *   F I N   * * * ");
    v.Rotulo(RotuloGen::TextoGen, (fallida >= 0 ? TextoFallo(fallida) : QStringLiteral(" ")) + QLatin1Char('\n') + fin);
    InicioParada = 0;
    HaySolucion = 1;
    SolucionModificada = 1;
    // A copy beside the data, not the data file itself: the modified flags
    // stay set, so unsaved work is still asked about.
    DevuelveMarcasPeticion();
    SalvaRespaldo();
    Botones(BotonesGen::Terminado);
}

#pragma once
// A generation run: the request and its checks, the run state, the modes and
// the loop over the session stack, the review pass and the end of a run.
//
// The run lives in the engine and talks to the window that shows it through
// VentanaGeneracion: the dialog implements it over its controls, and
// VentanaGenMuda drives the same engine without a window (tests, benchmarks,
// gen-run). The dialog's buttons and timer call BGenerarClick, BPararClick,
// BSigSesClick, BSalirClick and Timer1Timer below; a run executes inside
// BGenerarClick and yields to the user only through MuestraMemoria, where
// those handlers may change EstadoGen. Nothing the run decides depends on
// how often events ran: only the user's buttons and the per-session time
// limit (a clock, when set) change its course.

#include "core/config.h"
#include "engine/ajustesgen.h"

#include <cstdint>
#include <optional>
#include <QElapsedTimer>
#include <QString>

// ---------------------------------------------------------------------------
// The run state (the settings and EstadoGen are in ajustesgen.h)

// The modes, as the requests name them.
inline constexpr char kPonerTodas[] = "PonerTodas";
inline constexpr char kPonerNoColocadas[] = "PonerNoColocadas";
inline constexpr char kPonerEditada[] = "PonerEditada";
inline constexpr char kPonerDesplazadas[] = "PonerDesplazadas";
inline constexpr char kMoverNoCondic[] = "MoverNoCondic";
inline constexpr char kMoverMarcadas[] = "MoverMarcadas";
inline constexpr char kMoverEditada[] = "MoverEditada";

extern QString ModoGen;
// Parar was pressed (or a single-session mode failed): no continuing by itself.
extern std::int32_t PararPulsado;
// Seconds of the total clock at which the run halted after a failure; 0 none.
extern double InicioParada;
// Stack index of the last session handed to the placing step; -1 none yet.
extern std::int32_t UltimaIntentada;
// Where the loop is (-1 ends it; kMarcaMemoria after a memory shortage in
// the search) and where a halted run resumes.
extern std::int32_t IndicePila, IndiceReanudar;
inline constexpr std::int32_t kMarcaMemoria = -111;
// The edited session and the session selected in the solution windows when
// the dialog was made; -1 none.
extern std::int32_t SesionEditadaGen, SesionActualGen;
// The search's memory counter, shown times 100.
extern std::int32_t MemoriaOcupada;
// 1 in the placing modes, 0 in the moving modes.
extern std::int32_t ModoPoner;
// 1 when Reorganiza prepared the run (the banner says so).
extern std::int32_t Regenerando;
// 0 outside the review pass, 1 and 2 during its two parts.
extern std::int32_t Repaso;
// Stack indices of the rings a manual move left unplaced, -1 free: any
// member of each ring.
inline constexpr int kMaxDesplazadasMov = 205;
extern std::int32_t Desplazadas[kMaxDesplazadasMov];
// Stack indices of the rings the same move put where the user chose, -1
// free: any member of each. While the generator places the displaced rings
// they are held there as fixed rings are, their flags as they were after.
extern std::int32_t PuestasAMano[kMaxDesplazadasMov];

// ---------------------------------------------------------------------------
// The window of a run

enum class BotonesGen {
    Reposo,    // Generar, Salir
    EnMarcha,  // Parar, Saltar Sesión
    Repaso,    // Parar
    Terminado, // Salir
};

enum class RotuloGen {
    MemDisp,
    TotSes,
    ActSes,
    SinColSes,
    Pond,
    Alter,
    Contig,
    Prefer,
    Prohib,
    Pot,
    TextoGen,
    CombEncontradas,
};

// The condition nodes of the dialog's tree, in their order, and their
// choices (children).
enum NodoCondicion : int {
    kNodoPonderacion,
    kNodoAlternancia,
    kNodoContiguidad,
    kNodoPreferencias,
    kNodoProhibiciones,
    kNodoMostrarCambios,
    kNodoPonderAlta,
    kNodoMitadHora,
    kNodoCambioEdificio,
    kNodoMinimoSesiones,
    kNodosCondicion
};

// What the dialog's controls hold: the slider, the first checked child of
// each condition node (-1 none, which leaves the node's settings as they
// are), the two time edits, the advanced check box and the weights of the
// current weight set (none: the weights stay).
struct ParametrosGen
{
    int Potencia = 2;
    int Eleccion[kNodosCondicion] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int MinutosSesion = 0;
    int SegundosParada = 10;
    bool Avanzada = false;
    using Pesos = PesosGen;
    std::optional<Pesos> PesosConjunto;
};

// The settings as the dialog shows them when it opens: the slider, the
// child each node checks for the current settings, the edits and the box.
ParametrosGen ParametrosActuales();
// The child of node `nodo` that the current settings check; -1 none.
int EleccionActual(int nodo);
// Reads the controls into the settings (what the dialog's LeeParametros
// does at the start of every session and when it closes), and puts back
// into `p` what the controls must show afterwards: the minutes within 0 to
// 59, the advanced box checked when the changes are to be shown.
void AplicaParametros(ParametrosGen &p);

class VentanaGeneracion
{
public:
    virtual ~VentanaGeneracion() = default;
    // The settings of the dialog into the globals (AplicaParametros).
    virtual void LeeParametros() = 0;
    virtual void Rotulo(RotuloGen r, const QString &texto) = 0;
    virtual void Botones(BotonesGen b) = 0;
    // The session clock: started afresh, or stopped.
    virtual void RelojSesion(bool enMarcha) = 0;
    // Elapsed seconds of the session clock and of the total clock.
    virtual double SegundosSesion() = 0;
    virtual double SegundosTotal() = 0;
    // Called for every candidate slot: the memory label, and pending events.
    virtual void MuestraMemoria() = 0;
    // A ring was placed or removed.
    virtual void RepintaCuadritos() = 0;
    // Plays a sound file of the current folder and waits until it ends.
    virtual void Sonido(const QString &archivo) = 0;
    // The changes viewer over the sorted proposals (mode 2: a generation):
    // 3 Alto, 2 No poner, else minus the number of the chosen proposal.
    virtual int MuestraCambios(int modo) = 0;
    // The dialog closes (modal result 2).
    virtual void Cierra() = 0;
    // The data-entry window comes to the front (its error pane).
    virtual void MuestraMarcoDatos() = 0;
    // "Salvar datos"; 1 written.
    virtual int SalvaDatos() = 0;
    // The main window's caption.
    virtual void PonTitulo() = 0;
};

// The window of the run in progress; a quiet one when none is set.
VentanaGeneracion &VentanaGen();
// nullptr restores the quiet one. The caller keeps ownership.
void FijaVentanaGen(VentanaGeneracion *v);

// A run without a window: the settings it was given, real clocks, no events,
// no sounds; the changes viewer answers with the best proposal. With a
// session limit in seconds it gives up a session whose search ran longer
// (checked at every candidate): the only thing that makes a run depend on
// time, and off unless asked for.
class VentanaGenMuda : public VentanaGeneracion
{
public:
    VentanaGenMuda();
    explicit VentanaGenMuda(const ParametrosGen &p);
    ParametrosGen Parametros;
    double LimiteSesionSegundos = 0;
    // The last text of each label and the buttons shown.
    QString Rotulos[int(RotuloGen::CombEncontradas) + 1];
    BotonesGen BotonesVisibles = BotonesGen::Reposo;
    bool Cerrada = false;
    int SonidosEureka = 0, SonidosNoPuedo = 0;

    void LeeParametros() override;
    void Rotulo(RotuloGen r, const QString &texto) override;
    void Botones(BotonesGen b) override;
    void RelojSesion(bool enMarcha) override;
    double SegundosSesion() override;
    double SegundosTotal() override;
    void MuestraMemoria() override;
    void RepintaCuadritos() override {}
    void Sonido(const QString &archivo) override;
    int MuestraCambios(int) override { return 0; }
    void Cierra() override { Cerrada = true; }
    void MuestraMarcoDatos() override {}
    int SalvaDatos() override;
    void PonTitulo() override {}

private:
    QElapsedTimer total_, sesion_;
    bool sesionEnMarcha_ = false;
};

// ---------------------------------------------------------------------------
// The request

// Seeds the one generator from the clock, or from SemillaGen when set
// (tests, benchmarks, gen-run). Aleatorio(n): 0 for n 0, else 0 to n - 1.
extern std::optional<std::uint64_t> SemillaGen;
void IniciaAleatorio();
int Aleatorio(int n);

// Memory brought up to date before a request's checks: from the data-entry
// window's tables while it exists; without it the tables are written from
// memory, so that the checks see every row.
void ActualizaDatosGen();
// The data checks of a request: 1 when they found no error (the error pane
// opened otherwise).
int CompruebaDatosGen();
// The checks of a request before the dialog opens: memory brought up to
// date, something to place, the data checks, the subject entries written
// back; then the generator seeded, the mode recorded, the incidents emptied.
// 1 the dialog may open; 0 the user has been told (the errors table holds
// the data errors).
int PreparaGeneracion(const QString &modo);
// The run state of a new dialog.
void IniciaDialogoGen();
// The dialog is closing: the settings read once more, the incidents written.
void CierraDialogoGen();
// The fixed and marked flags the request found given back, by the hour
// (MarcasDelActo), to the rings that stand where flagged ones stood: when a
// run halts or ends, and before the changes viewer shows a run's proposals,
// so that what it shows and a state kept from it hold them.
void DevuelveMarcasPeticion();

// The buttons and the timer of the dialog. BGenerarClick and the timer's
// continuation do nothing while a run is inside BGenerarClick: no run starts
// inside another through the event pump.
void BGenerarClick();
void BPararClick();
void BSigSesClick();
void BSalirClick();
void Timer1Timer();
// The timer's continuation of a halted run, without waiting for the pause
// (gen-run continues at once, as the timer would after the pause).
void ContinuaParada();
// The session clock, started when a session's placing starts and stopped
// when it ends; the time limit applies only while it runs.
void RelojSesionGen(bool enMarcha);
// Whether a run is executing inside BGenerarClick.
bool GeneracionEnCurso();
// The buttons the run shows now.
BotonesGen BotonesActuales();

// ---------------------------------------------------------------------------
// The modes and the loop

void IniciaPonerTodas();
// Prepares a run that keeps the current solution: 1 ready, 0 the run must
// not start (the user has been told).
int Reorganiza();
void BuclePonerTodas();
void BuclePonerNoColocadas();
void BuclePonerDesplazadas();
// Whether the run's mode asks for ring i to be placed: any unplaced ring,
// but in PonerDesplazadas only a ring listed in Desplazadas (by any member).
bool AnilloPedido(int i);
void BucleMoverNoCondic();
void BucleMoverMarcadas();
void PonEditada(int s);
void MueveEditada(int s);
void Repasa();
void MuestraRotulo(int i);
// The end of a run; `fallida`, the session a mode of one session could not
// place or move, named in the banner with the failure's sound instead of
// the end's.
void FinGeneracion(int fallida = -1);
// The label of the session at stack index i (empty for none).
QString EtiquetaPila(int i);
// Sessions with a subject entry that are unplaced.
int CuentaSinColocar();

// The permutation of marked sessions: the user marks up to nine sessions,
// one cell at a time, through the permutation dialog, then rotates them:
// each marked session goes to the cell marked after it, the last to the cell
// marked first. Every step is diagnosed as a manual move with the solution
// as the earlier steps left it; the changes viewer shows the whole rotation
// when a step raised a warning or could not be made, and the user keeps it,
// refuses it (everything goes back, the marks stay) or keeps it and lets the
// generator place the rings it displaced.

#include "solution/soluc.h"

#include "core/cambios.h"
#include "core/estados.h"
#include "core/principal.h"
#include "dialogs/generar.h"
#include "engine/diagnostico.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/propuestas.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "engine/sesionescrita.h"
#include "engine/valora.h"
#include "engine/vercambios.h"
#include "solution/permutar.h"
#include "solution/permutar_textos.h"
#include "ui/principal.h"

#include <algorithm>
#include <optional>

namespace {

// The occupancy of the first layer of resource x at a slot; -1 none.
int SesionEn(const ProfRec *tabla, int x, int celda)
{
    const std::int32_t *o = Ocupacion(tabla, x);
    return o && celda >= 0 && celda < kCeldasCuadro && SesionEnUso(o[celda]) ? o[celda] : -1;
}

// The member the move lists name a ring by, as the manual move records it.
int CabezaAnillo(int s)
{
    int cabeza = s;
    RecorreAnillo(s, [&](int, SesionRec &m) {
        if (RegAsig(m.Asig) && m.SigConectada < cabeza) cabeza = m.SigConectada;
        return true;
    });
    return MiembroAnillo(cabeza);
}

// The solution epoch the marks' sessions are indices of.
std::uint32_t gEpocaMarcas = 0;

// Whether any text of the typed session description is given.
bool HaySesionEscrita()
{
    return !SesionEscrita.Asig.isEmpty() || !SesionEscrita.Prof.isEmpty() || !SesionEscrita.Grup.isEmpty() ||
           !SesionEscrita.Aula.isEmpty();
}

} // namespace

void SigueMarcasPermutar()
{
    if (gEpocaMarcas == EpocaSolucion) return;
    MarcaPermutar siguen[10];
    int n = 1;
    for (int i = 1; i <= 9; ++i) {
        if (ListaPermutar[i].Sesion < 0) continue;
        const int s = SesionTrasRegenera(ListaPermutar[i].Sesion, gEpocaMarcas);
        if (s >= 0) siguen[n++] = {s, ListaPermutar[i].Celda};
    }
    std::copy(std::begin(siguen), std::end(siguen), std::begin(ListaPermutar));
    gEpocaMarcas = EpocaSolucion;
}

void TMarcoSoluc::MPermutarClick()
{
    // One change at a time: the changes viewer waits for its answer.
    if (CambiosEnCurso > 0) return;
    int d, media, x;
    if (!CeldaActual(d, media, x)) return;
    SigueMarcasPermutar();
    Valora();
    LimpiaPropuestas(1);
    const int celda = d * NHoras * 2 + media;
    int s = SesionEn(RecursosVista, x, celda);
    if (s < 0 && HaySesionEscrita()) {
        const int hallada = BuscaSesionEscrita(0);
        if (hallada >= 0) s = hallada;
    }
    if (s < 0) return;

    int r;
    {
        TFormPermutar dialogo(this);
        TraduceForm(&dialogo);
        r = dialogo.exec();
    }
    if (r == plat::RespCancelar) return;
    if (r == kPermutarLimpiar) {
        for (MarcaPermutar &m : ListaPermutar)
            m = MarcaPermutar{};
        ActualizaLineaEstado();
        RepintaVentanasSoluc();
        return;
    }
    if (r == kPermutarMarcar) {
        // Marking a marked session, or one of its ring, unmarks it; the
        // later marks move up.
        for (int i = 1; i <= 9; ++i)
            if (ListaPermutar[i].Sesion >= 0 && EstanConectadas(s, ListaPermutar[i].Sesion)) {
                for (int j = i; j < 9; ++j)
                    ListaPermutar[j] = ListaPermutar[j + 1];
                ListaPermutar[9] = MarcaPermutar{};
                RepintaVentanasSoluc();
                return;
            }
        for (int i = 1; i <= 9; ++i)
            if (ListaPermutar[i].Sesion < 0) {
                ListaPermutar[i] = {s, celda};
                break;
            }
        RepintaVentanasSoluc();
        return;
    }
    if (r != plat::RespOk) return;

    int marcas = 0, ultima = 0;
    for (int i = 1; i <= 9; ++i)
        if (SesionEnUso(ListaPermutar[i].Sesion)) {
            ++marcas;
            ultima = i;
        }
    if (marcas < 2) return;

    // A rotation undone leaves the timetable as it was, modified or not.
    const std::uint8_t modificada = SolucionModificada;
    // The rings the rotation leaves where they were keep their flags.
    MarcasDelActo banderas;
    // Until the answer; the generator placing the displaced rings is no part
    // of it.
    std::optional<CambioEnCurso> enCurso(std::in_place);
    // A state kept from the viewer is the timetable before the rotation.
    std::optional<EstadoVisto> visto(std::in_place);
    VerCambios vista;
    FormVerCambios = &vista;
    for (int i = 0; i <= UltimaSesion; ++i)
        Pila[i].Flags &= std::uint8_t(kFijada | kMarcada);
    // Everything the rotation may move, as it stands, for the way back.
    DeshaceEdicion vuelta;
    for (int i = 1; i <= ultima; ++i) {
        const int m = ListaPermutar[i].Sesion;
        if (!SesionEnUso(m)) continue;
        vuelta.Anota(m);
        const int inicio = QuitaSesion(m);
        AnadeMovimiento(CabezaAnillo(m), -1, inicio);
    }

    int imposible = 0, mostrar = 0;
    for (int i = 1; i <= ultima && !imposible; ++i) {
        const int m = ListaPermutar[i].Sesion;
        if (!SesionEnUso(m)) continue;
        // The next mark's cell; the last goes to the first mark's cell.
        int siguiente = i + 1;
        while (siguiente <= ultima && !SesionEnUso(ListaPermutar[siguiente].Sesion))
            ++siguiente;
        const int destino = siguiente <= ultima ? ListaPermutar[siguiente].Celda : ListaPermutar[1].Celda;
        SesionMovida = m;
        std::int32_t lista[2 * kMaxDesplazadas];
        std::fill(std::begin(lista), std::end(lista), -1);
        DiagnosticoMovimiento(&vista, destino, imposible, mostrar, lista);
        if (imposible) break;
        for (int k = 0; k < kMaxDesplazadas; ++k)
            if (SesionEnUso(lista[k])) {
                vuelta.Anota(lista[k]);
                QuitaSesion(lista[k]);
            }
        // The diagnosis found room; grids that still refuse the ring make
        // the step impossible.
        if (!PonSesion(m, destino)) {
            AnadeLinea(&vista, Mensaje(txt::Otros::SImposibleColocar));
            imposible = 1;
        }
    }
    if (imposible) {
        AnadeLinea(&vista, Mensaje(txt::Otros::SImposibleCambios));
        vista.Imposible = 1;
    }
    int respuesta = 0;
    if (mostrar || imposible) respuesta = MuestraCambios(vista, 1);
    FormVerCambios = nullptr;
    visto.reset();
    enCurso.reset();
    if (imposible || respuesta == plat::RespCancelar) {
        // Every ring back where it was, with its flags and rooms; the marks
        // stay for another try.
        vuelta.Deshaz();
        SolucionModificada = modificada;
    } else {
        // The rotation stays: the timetable changed.
        SolucionModificada = 1;
        for (MarcaPermutar &m : ListaPermutar)
            m = MarcaPermutar{};
    }
    if (respuesta == plat::RespSi && !imposible) GenerarHorario(QLatin1String(kPonerDesplazadas));
    banderas.Devuelve();
    LimpiaTextosLibres();
    AvisaCambio(Cambio::Horario);
}

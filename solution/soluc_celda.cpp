// The cells of a timetable grid: the hit test of a mouse point, the grid's
// current cell as a day, half-slot and resource, the selected cell of the
// view (the cursor fields of its layout), the half-hour keys, and the manual
// move: a session ring (or a free text) dragged from one cell to another,
// diagnosed at the target, and placed, put back or placed with the displaced
// rings left to the generator as the user answers in the changes viewer.

#include "solution/soluc.h"

#include "core/cambios.h"
#include "core/estados.h"
#include "core/principal.h"
#include "core/respaldo.h"
#include "dialogs/generar.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "engine/valora.h"
#include "platform/interfaz.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "ui/paginas.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <QMouseEvent>

namespace {

// The session of the first occupancy layer of resource x at a slot; -1 none.
int SesionEn(const ProfRec *tabla, int x, int celda)
{
    const std::int32_t *o = Ocupacion(tabla, x);
    return o && celda >= 0 && celda < kCeldasCuadro ? o[celda] : -1;
}

} // namespace

int TMarcoSoluc::LocalizaCelda(RejillaHorario *g, ConfCelda *L, int y, int x)
{
    if (!g || !L) return 0;
    const QPoint celda = g->CeldaEn(QPoint(x, y));
    if (celda.x() < 0 || celda.y() < 0) return 0;
    // A cell shown in part is the cell under the pointer all the same; its
    // halves are those of the whole cell.
    const QRect r = g->RectCeldaEntera(celda.x(), celda.y());
    if (r.isEmpty()) return 0;
    const int col = std::max(celda.x(), 1) - 1, fila = std::max(celda.y(), 1) - 1;
    ConfCeldaRec &c = L->Rec;
    const int cuenta = CuentaRecursos(RecursosVista);
    if (TipoVista >= kVistaProfes) {
        const int horas = std::max(HorasVista, 1);
        c.CursorDia = col / horas;
        CursorMedia(c) = (col % horas + c.HoraDesde - 1) * 2;
        c.CursorRecurso = fila < NFilasVista ? FilasVista[std::size_t(fila)] : -1;
        RecursoActual = c.CursorRecurso;
        if (RecursoActual >= cuenta) RecursoActual = c.CursorRecurso = cuenta - 1;
    } else {
        c.CursorDia = col;
        CursorMedia(c) = (fila + c.HoraDesde - 1) * 2;
        c.CursorRecurso = RecursoActual;
    }
    if (RecursoActual < 0 || RecursoActual >= cuenta) return 0;
    CursorMitad(c) = y > r.top() + r.height() / 2 ? 1 : 0;
    c.CursorSesion = -1;
    if (c.CursorRecurso >= 0)
        c.CursorSesion = SesionEn(RecursosVista, c.CursorRecurso,
                                  c.CursorDia * NHoras * 2 + CursorMedia(c) + CursorMitad(c));
    return 1;
}

int TMarcoSoluc::CeldaActual(int &d, int &s, int &x)
{
    if (!EnHorario() || !RejillaActual || !ConfVista) return 0;
    const ConfCeldaRec &c = ConfVista->Rec;
    const int C = RejillaActual->Columna(), R = RejillaActual->Fila();
    int hora;
    if (TipoVista >= kVistaProfes) {
        const int horas = std::max(HorasVista, 1);
        d = (C - 1) / horas;
        hora = (C - 1) % horas + c.HoraDesde - 1;
        x = R - 1 >= 0 && R - 1 < NFilasVista ? FilasVista[std::size_t(R - 1)] : -1;
    } else {
        d = C - 1;
        hora = R + c.HoraDesde - 2;
        x = RecursoActual;
    }
    if (x < 0 || x >= CuentaRecursos(RecursosVista) || RecursosVista[x].ID == IdVacio) return 0;
    if (hora < c.HoraDesde - 1 || hora > c.HoraHasta - 1 || hora < 0 || hora >= NHoras) return 0;
    if (d < 0 || d >= NDias) return 0;
    s = hora * 2 + (MediasHoras ? CursorMitad(ConfVista->Rec) : 0);
    return 1;
}

// ---------------------------------------------------------------------------
// The mouse

void TMarcoSoluc::DrawGridMouseDown(QMouseEvent *e)
{
    // A box shown while the press is handled, from the focus it brings in
    // on (the panel announcing a reassignment it drops, among others), takes
    // the button's release: that press starts no drag, or the next release
    // would move the session.
    std::unique_ptr<plat::TestigoDialogos> dialogos =
        RejillaActual ? RejillaActual->TomaTestigoPulsacion() : nullptr;
    if (!dialogos) dialogos = std::make_unique<plat::TestigoDialogos>();
    if (Arrastre == -1) {
        // The press that ends a double click.
        Arrastre = 0;
        return;
    }
    Arrastre = 0;
    const QPoint p = e->position().toPoint();
    if (!LocalizaCelda(RejillaActual, ConfVista, p.y(), p.x())) return;
    // The cell the hit test painted chosen is the one every command acts
    // on: a click on a heading makes it the grid's current cell too, as a
    // press of either button on a body cell does.
    const QPoint celda = RejillaActual->CeldaEn(p);
    RejillaActual->PonCelda(std::max(celda.x(), RejillaActual->ColumnasFijas()),
                            std::max(celda.y(), RejillaActual->FilasFijas()));
    ActualizaLineaEstado();
    int d, s, x;
    if (!CeldaActual(d, s, x)) return;
    OrigenArrastre.Dia = d;
    OrigenArrastre.Media = s;
    OrigenArrastre.Recurso = x;
    OrigenArrastre.Sesion = SesionEn(RecursosVista, x, d * NHoras * 2 + s);
    OrigenArrastre.Texto = BuscaTextoLibre(d, s, RecursosVista, x);
    PonCeldaInfoSesion(RecursosVista, x, d, s, true);
    MuestraInfoSesion(OrigenArrastre.Sesion, OrigenArrastre.Texto);
    // Only the left button drags; the right one opens the popup.
    if (e->button() != Qt::LeftButton || dialogos->Vistos() > 0) return;
    Arrastre = 1;
    RejillaActual->viewport()->setCursor(Qt::DragMoveCursor);
}

void TMarcoSoluc::DrawGridMouseUp(QMouseEvent *e)
{
    if (RejillaActual) RejillaActual->viewport()->unsetCursor();
    if (Arrastre != 1) return;
    Arrastre = 0;
    // One change at a time: a drop that reaches the grid while the changes
    // viewer waits for the answer about another is no move.
    if (CambiosEnCurso > 0) return;
    const QPoint p = e->position().toPoint();
    if (!LocalizaCelda(RejillaActual, ConfVista, p.y(), p.x())) return;
    // The drop makes the target the grid's current cell.
    const QPoint celda = RejillaActual->CeldaEn(p);
    RejillaActual->PonCelda(celda.x(), celda.y());
    int dia, media, x;
    if (!CeldaActual(dia, media, x)) return;
    OrigenArrastreRec &o = OrigenArrastre;
    if (dia == o.Dia && media == o.Media) return;
    if (!SesionEnUso(o.Sesion) && o.Texto < 0) return;

    // From here the ring leaves its origin before the changes viewer asks
    // where it goes: no autosave copy may catch it in between.
    const ActoEnCurso acto;
    // The rings the move leaves where they were keep their flags.
    MarcasDelActo marcas;
    // A state kept from the changes viewer is the timetable as the user saw
    // it before the drop, not the ring out of its origin.
    std::optional<EstadoVisto> visto(std::in_place);
    Valora();
    LimpiaPropuestas(1);
    // The way back of a refused move: the ring as it stands, with its
    // flags, rooms and pool teachers.
    DeshaceEdicion vuelta;
    int inicio = -1;
    if (SesionEnUso(o.Sesion)) {
        int cabeza = o.Sesion;
        int t = 1000;
        RecorreAnillo(o.Sesion, [&](int, SesionRec &m) {
            if (RegAsig(m.Asig) && m.SigConectada < cabeza) cabeza = m.SigConectada;
            if (m.Inicio >= 0 && m.Inicio < t) t = m.Inicio;
            return true;
        });
        if (t < 1000) {
            o.Dia = t / (NHoras * 2);
            o.Media = t % (NHoras * 2);
            inicio = t;
        }
        AnadeMovimiento(MiembroAnillo(cabeza), -1, inicio);
        vuelta.Anota(o.Sesion);
    }
    const int texto = BuscaTextoLibre(o.Dia, o.Media, RecursosVista, o.Recurso);
    Edicion[1] = Edicion[3] = texto;
    Edicion[0] = Edicion[2] = SesionEn(RecursosVista, o.Recurso, o.Dia * NHoras * 2 + o.Media);
    SesionMovida = Edicion[0];
    TextoLibreRec copia;
    VaciaTextoLibre(copia);
    if (const TextoLibreRec *t = RegTextoLibre(texto)) copia = *t;
    TextoMovido = copia;
    if (SesionEnUso(SesionMovida))
        RecorreAnillo(SesionMovida, [](int, SesionRec &m) {
            if (m.Aula == IdVarios) m.AulaGuardada = m.AulaElegida;
            return true;
        });

    QuitaCelda(RecursosVista, o.Recurso, o.Dia, o.Media);
    const int r = PonEnCelda(dia, media, RecursosVista, RecursoActual);
    // Answered: what follows (the way back, the generator) is no longer the
    // move waiting.
    visto.reset();
    if (r == 2) {
        if (SesionEnUso(o.Sesion)) {
            vuelta.Deshaz();
            SesionMovida = -1;
            Edicion[0] = -1;
            MuestraSesion(-1);
        } else if (copia.Celda != -1) {
            // The free text back where it was; lost only when every record holds one.
            if (TextoLibreRec *nuevo = RegTextoLibre(NuevoTextoLibre())) *nuevo = copia;
        }
    } else if (r == 6) {
        GenerarHorario(QLatin1String(kPonerDesplazadas));
    }
    marcas.Devuelve();
    if (Edicion[0] >= 0)
        MuestraSesion(Edicion[0]);
    else if (Edicion[1] >= 0)
        MuestraTextoLibre(Edicion[1]);
    AvisaCambio(Cambio::Horario);
}

void TMarcoSoluc::DrawGridDblClick()
{
    MEditarClick();
    if (RejillaActual) RejillaActual->viewport()->unsetCursor();
    Arrastre = -1;
}

// ---------------------------------------------------------------------------
// Keys

void TMarcoSoluc::DrawGridKeyDown(int &tecla, Qt::KeyboardModifiers)
{
    if (!MediasHoras || !ConfVista) return;
    std::int32_t &mitad = CursorMitad(ConfVista->Rec);
    // The halves of a cell come between its rows: a move into the other
    // half of the same cell keeps the grid's row.
    if (tecla == Qt::Key_Up) {
        if (mitad == 1) {
            mitad = 0;
            tecla = 0;
        } else {
            mitad = 1;
        }
    } else if (tecla == Qt::Key_Down) {
        if (mitad == 0) {
            mitad = 1;
            tecla = 0;
        } else {
            mitad = 0;
        }
    }
}

void TMarcoSoluc::DrawGridKeyUp(int, Qt::KeyboardModifiers)
{
    if (!EnHorario() || !RejillaActual || !ConfVista) return;
    ConfCeldaRec &c = ConfVista->Rec;
    const int col = std::max(RejillaActual->Columna(), 1) - 1, fila = std::max(RejillaActual->Fila(), 1) - 1;
    if (TipoVista >= kVistaProfes) {
        const int horas = std::max(HorasVista, 1);
        c.CursorDia = col / horas;
        CursorMedia(c) = (col % horas + c.HoraDesde - 1) * 2;
        c.CursorRecurso = fila < NFilasVista ? FilasVista[std::size_t(fila)] : -1;
        RecursoActual = c.CursorRecurso;
    } else {
        c.CursorDia = col;
        CursorMedia(c) = (c.HoraDesde + fila - 1) * 2;
        c.CursorRecurso = RecursoActual;
    }
    if (RecursoActual < 0 || RecursoActual >= CuentaRecursos(RecursosVista) ||
        RecursosVista[RecursoActual].ID == IdVacio)
        return;
    c.CursorSesion =
        SesionEn(RecursosVista, c.CursorRecurso, c.CursorDia * NHoras * 2 + CursorMedia(c) + CursorMitad(c));
    ActualizaLineaEstado();
    OrigenArrastre.Texto = BuscaTextoLibre(c.CursorDia, CursorMedia(c), RecursosVista, c.CursorRecurso);
    PonCeldaInfoSesion(RecursosVista, c.CursorRecurso, c.CursorDia, CursorMedia(c), false);
    MuestraInfoSesion(c.CursorSesion, OrigenArrastre.Texto);
}

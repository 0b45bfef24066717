// The session lines of a timetable cell: one line per session that starts
// in it, laid out by the view's cell layout as up to ten elements (a code
// such as "As4" or "Pr40", a rectangle inside the line and a font); for a
// cell without session lines, only the condition code of the slot.

#include "solution/soluc.h"

#include "engine/cuadros.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "platform/codepage.h"
#include "ui/colores.h"
#include "ui/lienzo.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The condition code of resource x of `tabla` at `celda`: its preference
// codes over a blank grid, and its own grid where they leave a blank.
char CodigoCondicion(const ProfRec *tabla, int x, int celda)
{
    // A resource or slot outside the table gives '.', the same code as a blank slot.
    if (x < 0 || x >= CapacidadTabla(tabla) || celda < 0 || celda >= kCeldasCuadro) return '.';
    char cuadro[kCeldasCuadro];
    std::memset(cuadro, '.', sizeof cuadro);
    // Preferences are expanded over a grid of '.', so a slot they leave untouched still reads
    // blank and can fall through to the resource's own grid.
    ExpandePref(cuadro, tabla[x].PREF, kModoTodo);
    // The own grid is read only within the week's half-slots; with 5 days of 8 hours, slot 85
    // keeps the expanded value.
    if (cuadro[celda] == '.' && celda < NDias * NHoras * 2) return tabla[x].CUAD[celda];
    return cuadro[celda];
}

} // namespace

// Returns 1 after drawing line b of session e in the cell of row a, day d and half-slot cs. It
// returns -1 when e is not in use or not of the line's resource. It returns -2 when the line has
// nothing of its own: an empty cell (e is -1) or, with groups accumulated, any line after the
// first.
int TMarcoSoluc::PintaLineaSesion(Lienzo &c, const QRect &r, int a, int b, int cs, int d, int e)
{
    const ConfCeldaRec &L = ConfVista->Rec;
    const Geometria &geo = geometria_[TipoVista];
    const bool acumula = AcumulaGrupos(RecursosVista, L);
    if (acumula && b > 0) return -2;

    // The resource of the line and its condition code at the slot.
    const bool individual = TipoVista <= kVistaAula;
    // Views up to kVistaAula show one resource, RecursoActual; the others take the row's resource
    // from FilasVista, and a row outside it leaves x at -1 and the code '.'.
    const int x = individual ? RecursoActual : (a >= 0 && a < NFilasVista ? FilasVista[std::size_t(a)] : -1);
    // Two half-slots per hour: day 2, half 3 with 6 hours is slot 27.
    const int celda = d * NHoras * 2 + cs;
    const char codigo = CodigoCondicion(RecursosVista, x, celda);

    // Each element's rectangle is shifted 20 pixels right, past the two 10-pixel connection
    // strips, and cut 2 pixels short of the cell's right edge.
    auto rectElemento = [&](int j) {
        const std::int32_t *re = L.RectCelda[j];
        const int izq = r.left() + re[0] + 20;
        const int der = std::min(izq + (re[2] - re[0]), r.right() + 1 - 2);
        const int arriba = r.top() + re[1];
        return QRect(QPoint(izq, arriba), QPoint(der - 1, arriba + AltoRect(re) - 1));
    };

    // In an empty cell every element still sets its font, but only the first line writes, and only
    // Pref elements with the slot's code.
    if (e == -1) {
        for (int j = 0; j < 10; ++j) {
            c.fuente = geo.fuentes[j];
            c.colorFuente = Qt::black;
            if (b == 0 && CodigoCeldaDe(L.CodCelda[j]) == CodigoCelda::Pref) {
                const QRect er = rectElemento(j);
                texto_.resize(0);
                texto_.append(QChar(plat::Cp1252AUnicode(std::uint8_t(codigo))));
                c.TextoEnRect(er, er.left(), er.top(), texto_);
            }
        }
        return -2;
    }

    const SesionRec *m = SesionEnUso(e);
    if (!m) return -1;
    const int prof = ProfSesion(*m), grup = GrupSesion(*m), aula = AulaSesion(*m);
    bool suya;
    // A single-resource view draws the line only when it shows the list of its type and its
    // current resource is the session's.
    if (individual)
        suya = RecursosVista == (TipoVista == kVistaProf   ? ListaProf
                                 : TipoVista == kVistaGrup ? ListaGrup
                                                           : ListaAula) &&
               RecursoActual == (TipoVista == kVistaProf   ? prof
                                 : TipoVista == kVistaGrup ? grup
                                                           : aula);
    else
        suya = x >= 0 && x == (TipoVista == kVistaProfes ? prof : TipoVista == kVistaGrupos ? grup : aula);
    if (!suya) return -1;

    // With colour on, the left strip shows the flexible connection and the next the connection,
    // each only below kMaxConex and with a valid colour.
    if (L.Color) {
        const int altura = r.height();
        if (m->NConFlex != IdVacio && m->NConFlex >= 0 && m->NConFlex < kMaxConex) {
            c.brocha = {ColorWindows(ListaConex[m->NConFlex].ColorFondo), 0};
            if (c.brocha.color.isValid()) c.Rellena(QRect(r.left(), r.top(), 10, altura));
        }
        if (m->NCon != IdVacio && m->NCon >= 0 && m->NCon < kMaxConex) {
            c.brocha = {ColorWindows(ListaConex[m->NCon].ColorFondo), 0};
            if (c.brocha.color.isValid()) c.Rellena(QRect(r.left() + 10, r.top(), 10, altura));
        }
    }

    const AsigRec *entrada = RegAsig(m->Asig);
    const NomAsgRec *nombre = m->NomAsg >= 0 && m->NomAsg < NNomAsg ? &ListaNomAsg[m->NomAsg] : nullptr;
    const ProfRec *p = prof >= 0 && prof < NProf ? &ListaProf[prof] : nullptr;
    char numero[32];

    for (int j = 0; j < 10; ++j) {
        const QRect er = rectElemento(j);
        c.fuente = geo.fuentes[j];
        c.brocha = {Qt::white, 0};
        c.colorFuente = Qt::black;
        // Each element starts as black text on white and takes the subject name's colours where
        // they are valid.
        if (L.Color && m->NomAsg >= 0 && m->NomAsg < MaxNomAsg) {
            const QColor fondo = ColorWindows(ListaNomAsg[m->NomAsg].COLORFONDO);
            const QColor tinta = ColorWindows(ListaNomAsg[m->NomAsg].COLORFUENT);
            if (fondo.isValid()) c.brocha.color = fondo;
            if (tinta.isValid()) c.colorFuente = tinta;
        }
        const char *cod = L.CodCelda[j];
        if (!cod[0] || !cod[1]) continue;
        bool escribe = true;
        texto_.resize(0);
        const CodigoCelda elemento = CodigoCeldaDe(cod);
        // Group and room elements take their text from the line helpers; no text means nothing is
        // written.
        if (ElementoDeGrupo(elemento)) {
            const std::optional<std::string> grupos = TextoGruposLinea(elemento, e, acumula);
            escribe = grupos.has_value();
            if (grupos) TextoAnsi(grupos->data(), grupos->size());
        }
        if (elemento == CodigoCelda::Au4 || elemento == CodigoCelda::Au40) {
            const std::optional<std::string> aulas = TextoAulasLinea(elemento, e, acumula);
            escribe = aulas.has_value();
            if (aulas) TextoAnsi(aulas->data(), aulas->size());
        }
        switch (elemento) {
        case CodigoCelda::Pref:
            // The slot's own values, here and in Hora, Dura and HorD, appear only on the first
            // line.
            escribe = b == 0;
            texto_.append(QChar(plat::Cp1252AUnicode(std::uint8_t(codigo))));
            break;
        case CodigoCelda::Hora: {
            escribe = b == 0;
            // The time the half starts: its own record, whichever half-slot
            // the cell passes.
            const int k = (cs & ~1) + (MitadSuperior ? 0 : 1);
            // With cs 5, k is 4 in the upper half and 5 otherwise; only the 40 time records are
            // read.
            if (k >= 0 && k < 40) TextoAnsi(TextosHoras[k].HORADESDE, sizeof TextosHoras[0].HORADESDE);
            break;
        }
        case CodigoCelda::Dura: {
            escribe = b == 0;
            const int base = d * NHoras * 2;
            // The count starts at cs when the first layer holds the session there, else at the
            // next half.
            const int k0 = CapasCelda[0][cs] == e ? cs : cs + 1;
            // Without half hours each step jumps a whole hour, reading one record per hour.
            const int paso = MediasHoras ? 1 : 2;
            int minutos = 0;
            // The sum stops at the first slot whose first-layer session ComparaConectadasRecurso
            // rejects against e for resource x; 3 steps of 30 minutes give "[90m]".
            for (int k = k0; k < NHoras * 2 && k < kMediasDia; k += paso) {
                if (!ComparaConectadasRecurso(e, CapasCelda[0][k], base + k0, base + k, RecursosVista, x))
                    break;
                minutos += std::atoi(TextosHoras[k].MINUTOS);
            }
            std::snprintf(numero, sizeof numero, "[%dm]", minutos);
            texto_.append(QLatin1String(numero));
            break;
        }
        case CodigoCelda::As4:
            escribe = nombre != nullptr;
            if (nombre) TextoAnsi(nombre->ABREV, sizeof nombre->ABREV);
            break;
        case CodigoCelda::As8:
            escribe = nombre != nullptr;
            if (nombre) TextoAnsi(nombre->ABREV8, sizeof nombre->ABREV8);
            break;
        case CodigoCelda::As40:
            escribe = nombre != nullptr;
            if (nombre) TextoAnsi(nombre->NOMBRE, sizeof nombre->NOMBRE);
            break;
        case CodigoCelda::Pr4:
            escribe = p != nullptr;
            if (p) TextoAnsi(p->ABREV, sizeof p->ABREV);
            break;
        case CodigoCelda::Pr40:
            escribe = p != nullptr;
            if (p) TextoAnsi(p->NOMBRE, sizeof p->NOMBRE);
            break;
        case CodigoCelda::Dep:
            escribe = p != nullptr;
            if (p) TextoAnsi(p->DEPART, sizeof p->DEPART);
            break;
        case CodigoCelda::Edif:
            if (const char edificio = EdificioLinea(e, acumula)) TextoAnsi(&edificio, 1);
            break;
        case CodigoCelda::Con:
            // The connection number comes from the subject entry and is left out when it is
            // IdVacio.
            if (entrada && entrada->NCON != IdVacio) {
                std::snprintf(numero, sizeof numero, "%d", int(entrada->NCON));
                texto_.append(QLatin1String(numero));
            }
            break;
        case CodigoCelda::NAI:
            // No students leaves the text empty rather than writing 0.
            if (const int alumnos = AlumnosLinea(e, acumula)) {
                std::snprintf(numero, sizeof numero, "%d", alumnos);
                texto_.append(QLatin1String(numero));
            }
            break;
        case CodigoCelda::HorD:
            escribe = b == 0;
            // The label table holds 7 days of 40 half-slots; other cells get no label.
            if (d >= 0 && d < 7 && cs >= 0 && cs < 40)
                TextoAnsi(EtiquetasCelda[d][cs], sizeof EtiquetasCelda[0][0]);
            break;
        case CodigoCelda::Ninguno:
            escribe = false;
            break;
        default:
            break;
        }
        if (escribe) c.TextoAjustado(er, er.left(), er.top(), texto_);
    }
    return 1;
}

// Painting a timetable cell from the occupancy grids: headings, the
// background of a cell by the state of its session, sessions that run over
// several slots joined, session lines, free texts, permutation marks, break
// lines and the focus rectangle. Nothing is kept between paints, and
// painting a cell allocates nothing: the day's layers live in CapasCelda,
// texts go through the window's one buffer.

#include "solution/soluc.h"

#include "core/principal.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "ui/colores.h"
#include "ui/lienzo.h"

#include <algorithm>

namespace {

const QColor kColorCabecera(255, 239, 205);
const QColor kColorLibre(255, 255, 255);
const QColor kColorSesion(224, 224, 224);
const QColor kColorFija(146, 139, 167);
const QColor kColorMarcada(128, 128, 128);
const QColor kColorMitad(192, 192, 192);

// The breaks, in hours (0 where none).
bool EsCorte(int hora)
{
    for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c > 0 && c == hora) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Painting

void TMarcoSoluc::PintaCelda(Lienzo &c, int col, int /*estado*/, const QRect &r0, int fila)
{
    const int cuenta = CuentaRecursos(RecursosVista);
    if (cuenta <= 0 || !ConfVista) return;
    ConfCeldaRec &L = ConfVista->Rec;
    const Geometria &geo = geometria_[TipoVista];
    const bool individual = TipoVista <= kVistaAula;
    const int horasVista = std::max(1, geo.horasVista);
    // The resource of the row.
    int x = RecursoActual;
    if (!individual && fila > 0) x = fila - 1 < NFilasVista ? FilasVista[std::size_t(fila - 1)] : -1;
    if (x < 0 || x >= cuenta) return;
    c.fuente = geo.fuenteTextos;
    c.colorFuente = Qt::black;
    c.brocha = {kColorLibre, 0};

    // Headings.
    if (col == 0 || fila == 0) {
        c.brocha.color = kColorCabecera;
        c.Rellena(r0);
        if (col == 0 && fila == 0) return;
        if (col == 0) {
            if (individual) {
                const int k = (L.HoraDesde + fila - 2) * 2;
                if (k < 0 || k >= 40) return;
                TextoAnsi(TextosHoras[k].TEXTOHOR, sizeof TextosHoras[0].TEXTOHOR);
            } else if (RecursosVista == ListaProf) {
                TextoAnsi(RecursosVista[x].NOMBRE, sizeof RecursosVista[x].NOMBRE);
            } else {
                TextoAnsi(RecursosVista[x].ABREV, sizeof RecursosVista[x].ABREV);
            }
        } else {
            const int d = individual ? col - 1 : (col - 1) / horasVista;
            if (d < 0 || d >= 7) return;
            texto_.resize(0);
            texto_.append(NombresDias[d]);
            if (!individual) {
                const int k = ((col - 1) % horasVista + L.HoraDesde - 1) * 2;
                if (k >= 0 && k < 40) {
                    texto_.append(QLatin1Char('-'));
                    AnadeAnsi(TextosHoras[k].TEXTOHOR, sizeof TextosHoras[0].TEXTOHOR);
                }
            }
        }
        c.TextoAjustado(r0, r0.left() + 5, r0.top(), texto_);
        return;
    }

    // A body cell: day d, hour h (from 0), its first half-slot s and its slot a.
    const int d = individual ? col - 1 : (col - 1) / horasVista;
    const int h = individual ? L.HoraDesde + fila - 2 : (col - 1) % horasVista + L.HoraDesde - 1;
    if (d < 0 || d >= NDias || h < 0 || h >= NHoras || NHoras > 20) return;
    const int s = h * 2;
    const int a = d * NHoras * 2 + s;
    const std::int32_t *ocup = Ocupacion(RecursosVista, x);
    if (!ocup) return;

    // 1. The day's layers: rooms gather their ten layers, found sessions first.
    for (auto &capa : CapasCelda)
        std::fill(std::begin(capa), std::end(capa), -1);
    const int baseDia = d * NHoras * 2;
    for (int q = 0; q < NHoras * 2; ++q) {
        if (RecursosVista == ListaAula) {
            int libre = 0;
            for (int k = 0; k < kCapasAula; ++k) {
                const std::int32_t v = ocup[k * kCeldasCuadro + baseDia + q];
                if (v >= 0) CapasCelda[libre++][q] = v;
            }
        } else {
            CapasCelda[0][q] = ocup[baseDia + q];
        }
    }

    // 2. The free texts of the two halves.
    const int textoArriba = BuscaTextoLibre(d, s, RecursosVista, x);
    const int textoAbajo = BuscaTextoLibre(d, s + 1, RecursosVista, x);

    // 3. The line budgets of the two halves.
    const int n = L.NLineas * (MediasHoras + 1);
    int arriba = n / 2, abajo = n / 2;
    if (arriba + abajo != n) ++arriba;
    const int medio = r0.top() + L.AltoCelda * arriba;
    if (!MediasHoras) {
        arriba = n;
        abajo = 0;
    }
    QRect r = r0;
    if (MediasHoras) r.setBottom(medio - 1);

    const ConfCeldaRec &cursor = L;
    const int celdaCursor = cursor.CursorDia * NHoras * 2 + cursor.CursorMitad;
    const SesionRec *seleccion = SesionEnUso(cursor.CursorSesion);
    const bool haySeleccion = seleccion && RegAsig(seleccion->Asig);

    // The background of a half: its session's state. A fixed or marked
    // session of the selected lesson, painted black, keeps its state in a
    // frame (`estado`, drawn once the half's lines are), so that fixing or
    // marking the chosen cell shows at once.
    auto fondo = [&](const QRect &rect, int media, int slot, QColor &estado) {
        const std::int32_t sesion = CapasCelda[0][media];
        c.brocha = {kColorLibre, 0};
        estado = QColor();
        if (const SesionRec *m = SesionEnUso(sesion)) {
            c.brocha.color = kColorSesion;
            if (m->Flags & kFijada) c.brocha.color = kColorFija;
            if (m->Flags & kMarcada) c.brocha.color = kColorMarcada;
            if (haySeleccion && ComparaConectadasGrupProf(sesion, cursor.CursorSesion, slot, celdaCursor,
                                                          RecursosVista, cursor.CursorRecurso)) {
                if (m->Flags & (kFijada | kMarcada)) estado = c.brocha.color;
                c.brocha.color = Qt::black;
            }
        }
        c.Rellena(rect);
        return c.brocha.color;
    };
    auto marcoEstado = [&](const QRect &rect, const QColor &estado) {
        if (!estado.isValid()) return;
        constexpr int g = 3;
        c.brocha = {estado, 0};
        c.Rellena(QRect(rect.left(), rect.top(), rect.width(), g));
        c.Rellena(QRect(rect.left(), rect.bottom() - g + 1, rect.width(), g));
        c.Rellena(QRect(rect.left(), rect.top(), g, rect.height()));
        c.Rellena(QRect(rect.right() - g + 1, rect.top(), g, rect.height()));
    };
    // A half joined to what stands before it: no lines, only the condition code.
    // A line over the grid line when painting a grid, which draws its own
    // lines after the cells.
    auto lineaSobre = [&](const QPoint &desde, const QPoint &hasta, const QColor &color) {
        if (pintando_) {
            pintando_->LineaSobre(desde, hasta, color);
        } else {
            c.pluma = {color, 1};
            c.Linea(desde, hasta);
        }
    };
    auto une = [&](QRect rect, int media) {
        rect.setTop(rect.top() - 1);
        lineaSobre(QPoint(rect.left(), rect.top()), QPoint(rect.right() + 1, rect.top()), kColorSesion);
        PintaLineaSesion(c, QRect(rect.left(), rect.top(), rect.width(), L.AltoCelda), fila - 1, 0, media, d,
                         -1);
    };
    // The session lines of a half from its top line, each ring once in the
    // order of its members that every hour of the ring keeps; the smallest
    // member of the last ring the layers hold is the cell's session.
    int sesionCelda = -1;
    auto lineas = [&](QRect &linea, int media, int slot, int presupuesto) {
        std::int32_t capas[kCapasCelda];
        for (int k = 0; k < kCapasCelda; ++k) {
            capas[k] = CapasCelda[k][media];
            if (SesionEnUso(capas[k])) sesionCelda = MenorDelAnillo(capas[k]);
        }
        int j = 0, acabado = -1;
        for (const LineaCelda &l : LineasDeCelda(capas, kCapasCelda, slot, RecursosVista, -1)) {
            if (j >= presupuesto) break;
            if (l.Anillo == acabado) continue;
            const int res = PintaLineaSesion(c, linea, fila - 1, j, media, d, l.Sesion);
            if (res == 1) {
                linea.translate(0, L.AltoCelda);
                ++j;
            } else if (res == -2) {
                acabado = l.Anillo;
            }
        }
        return j;
    };
    // The lines of a free text from line j on; how many lines it took.
    auto textoLibre = [&](int t, int j, int presupuesto, int izquierda, int arribaTexto, const QColor &tinta,
                          const QColor &papel) {
        const TextoLibreRec *tl = RegTextoLibre(t);
        if (!tl) return 0;
        int k = 0;
        for (int l = j; l < presupuesto && l - j < 5; ++l) {
            const char *texto = tl->Lineas[l - j];
            if (!texto[0]) continue;
            c.brocha = {papel, 0};
            c.colorFuente = tinta;
            c.fuente = geo.fuenteTextos;
            const QRect lr(r0.left(), arribaTexto + L.AltoCelda * l, r0.width(), L.AltoCelda);
            c.TextoEnRect(lr, izquierda, lr.top(), TextoAnsi(texto, sizeof tl->Lineas[0]));
            k = l - j + 1;
        }
        return k;
    };
    // The lines of a half that its budget could not hold: its sessions past
    // the j painted, and the free text's lines past the budget; marked "+N"
    // at the right of its last line.
    const bool acumula = AcumulaGrupos(RecursosVista, L);
    auto mas = [&](int slot, int j, int t, int presupuesto) {
        int n = std::max(0, LineasSesionCelda(RecursosVista, x, slot, acumula) - j);
        if (const TextoLibreRec *tl = t >= 0 ? RegTextoLibre(t) : nullptr)
            for (int l = std::max(0, presupuesto - j); l < 5; ++l)
                n += tl->Lineas[l][0] != 0;
        return n;
    };
    auto pintaMas = [&](int n, int arribaMitad, int presupuesto) {
        if (n <= 0 || presupuesto <= 0) return;
        c.brocha = {Qt::white, 0};
        c.colorFuente = kColorMas;
        c.fuente = geo.fuenteTextos;
        texto_.setNum(n);
        texto_.prepend(QLatin1Char('+'));
        const int w = c.AnchoTexto(texto_) + 3;
        const QRect mr(r0.right() + 1 - w, arribaMitad + L.AltoCelda * (presupuesto - 1), w, L.AltoCelda);
        c.TextoEnRect(mr, mr.left() + 1, mr.top(), texto_);
    };
    // The number of the permutation mark of the cell's session, 0 none.
    auto marca = [&]() {
        if (sesionCelda < 0) return 0;
        SigueMarcasPermutar();
        for (int m = 1; m <= 9; ++m)
            if (ListaPermutar[m].Sesion >= 0 && EstanConectadas(sesionCelda, ListaPermutar[m].Sesion))
                return m;
        return 0;
    };
    auto pintaMarca = [&](int m, int arribaMarca) {
        if (!m) return;
        c.brocha = {Qt::black, 0};
        c.colorFuente = Qt::white;
        c.fuente = geo.fuenteTextos;
        texto_.resize(0);
        texto_.append(QChar(u'0' + m));
        const QRect mr(r0.left() + 1, arribaMarca, c.AnchoTexto(texto_), L.AltoCelda);
        c.TextoEnRect(mr, mr.left(), mr.top(), texto_);
    };
    auto foreDe = [](const QColor &back) {
        return back == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    };

    // 4. The upper half.
    QColor estadoArriba, estadoAbajo;
    const QColor fondoArriba = fondo(r, s, a, estadoArriba);
    const std::int32_t S = CapasCelda[0][s];
    const int paso = MediasHoras ? 1 : 2;
    const bool unidaArriba =
        !L.RepEnCadaCelda && individual && S >= 0 && s >= 2 * L.HoraDesde && textoArriba < 0 &&
        ComparaConectadasRecurso(S, CapasCelda[0][s - paso], a, a - paso, RecursosVista, x);
    if (unidaArriba) {
        // 5. Joined to the slot before.
        une(r, s);
        marcoEstado(r, estadoArriba);
    } else {
        // 6. Session lines.
        MitadSuperior = 1;
        QRect linea(r0.left(), r0.top(), r0.width(), L.AltoCelda);
        const int j = lineas(linea, s, a, arriba);
        // 7. Free-text lines.
        int k = 0;
        if (textoArriba >= 0) {
            k = textoLibre(textoArriba, j, arriba, r0.left() + 20, r0.top(), foreDe(fondoArriba),
                           fondoArriba);
            linea = QRect(r0.left(), r0.top() + L.AltoCelda * k, r0.width(), L.AltoCelda);
        }
        // 8. The condition code when no session line was drawn, the mark.
        if (j == 0) {
            c.brocha = {fondoArriba, 0};
            PintaLineaSesion(c, linea, fila - 1, 0, s, d, -1);
        }
        pintaMas(mas(a, j, textoArriba, arriba), r0.top(), arriba);
        marcoEstado(r, estadoArriba);
        pintaMarca(marca(), r0.top());
    }

    // 9. The lower half, with half hours.
    if (MediasHoras) {
        sesionCelda = -1;
        QRect ra(r0.left(), medio, r0.width(), r0.bottom() - medio + 1);
        const QColor fondoAbajo = fondo(ra, s + 1, a + 1, estadoAbajo);
        const std::int32_t S2 = CapasCelda[0][s + 1];
        const bool unidaAbajo = !L.RepEnCadaCelda && S2 >= 0 && textoAbajo < 0 &&
                                ComparaConectadasRecurso(S2, CapasCelda[0][s], a + 1, a, RecursosVista, x);
        if (unidaAbajo) {
            une(ra, s + 1);
            marcoEstado(ra, estadoAbajo);
        } else {
            c.pluma = {kColorMitad, 1};
            c.Linea(QPoint(ra.left(), ra.top()), QPoint(ra.right() + 1, ra.top()));
            MitadSuperior = 0;
            QRect linea(ra.left(), medio, ra.width(), L.AltoCelda);
            const int j = lineas(linea, s + 1, a + 1, abajo);
            int k = 0;
            if (textoAbajo >= 0) {
                k = textoLibre(textoAbajo, j, abajo, r0.left() + 10, medio + 1, foreDe(fondoAbajo),
                               fondoAbajo);
                linea = QRect(ra.left(), medio + L.AltoCelda * k, ra.width(), L.AltoCelda);
            }
            if (j == 0) {
                c.brocha = {fondoAbajo, 0};
                PintaLineaSesion(c, linea, fila - 1, 0, s + 1, d, -1);
            }
            pintaMas(mas(a + 1, j, textoAbajo, abajo), medio, abajo);
            marcoEstado(ra, estadoAbajo);
            pintaMarca(marca(), medio + L.AltoCelda * (k ? k : j));
            MitadSuperior = 1;
        }
    }

    // 10. The line after a break hour.
    // (on the grid line after the cell).
    if (L.Lineas && EsCorte(h + 1)) {
        if (individual)
            lineaSobre(QPoint(r0.left() - 1, r0.bottom() + 1), QPoint(r0.right() + 2, r0.bottom() + 1),
                       Qt::black);
        else
            lineaSobre(QPoint(r0.right() + 1, r0.top() - 1), QPoint(r0.right() + 1, r0.bottom() + 2),
                       Qt::black);
    }

    // 11. The focus rectangle of the selected cell.
    if (cursor.CursorDia == d && cursor.CursorMitad == s && (individual || cursor.CursorRecurso == x)) {
        QRect f = r0;
        if (MediasHoras) {
            if (cursor.CursorMitadInferior)
                f.setTop(medio);
            else
                f.setBottom(medio - 1);
        }
        c.RectanguloFoco(f.adjusted(2, 2, -2, -2));
    }
}

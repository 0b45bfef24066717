/*
 * Copies the timetables of a solution window's view to the clipboard as tab-separated text, with
 * the same rows as an HTML table. A dialog (TFormSelecClip) gathers the options: which timetables,
 * start and end marks, identifier, day and hour headings. RecursosCopia turns them into the
 * resources to copy. TextoCopiaClip walks each resource through Copia, which fills a per-day grid
 * of sessions and writes each cell line with TextoCeldaClip from the view's cell layout. A single
 * view writes a block per timetable, days across and hours down; an all view writes one row per
 * cell line with every day and hour across.
 */
#include "reports/copiaclip.h"

#include "core/modulo.h"
#include "core/principal.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "reports/horario.h"
#include "reports/horario_textos.h"
#include "reports/selecclip_textos.h"
#include "solution/soluc.h"
#include "ui/ayuda.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelecClip *FormSelecClip = nullptr;

namespace {

namespace t = txt::SelecClip;

// A text field of a record: up to its NUL, within its size.
template <std::size_t N> std::string_view Campo(const char (&c)[N])
{
    // strnlen stops at N, so a field filled to its size without a NUL yields N characters and is
    // never read past.
    return std::string_view(c, strnlen(c, N));
}

const ProfRec *TablaDeVista(int tipo)
{
    // Views 1 to 3 are one teacher, group or room and 4 to 6 all of them, so (tipo - 1) % 3 sends
    // both kinds to the same table; view 5 gives 1, groups.
    switch ((tipo - 1) % 3) {
    case 0:
        return ListaProf;
    case 1:
        return ListaGrup;
    default:
        return ListaAula;
    }
}

int CuentaDeVista(int tipo)
{
    switch ((tipo - 1) % 3) {
    case 0:
        return NProf;
    case 1:
        return NGrup;
    default:
        return NAula;
    }
}

const NomAsgRec *NombreDe(const SesionRec &s)
{
    // Null for an index out of range or for a record whose ID marks it empty.
    return s.NomAsg >= 0 && s.NomAsg < NNomAsg && ListaNomAsg[s.NomAsg].ID < IdVacio ? &ListaNomAsg[s.NomAsg]
                                                                                     : nullptr;
}

// A line ends by its last tab becoming a line feed.
void FinLinea(std::string &s)
{
    // Turning the trailing separator into the line feed avoids an empty last column: "a\tb\t"
    // becomes "a\tb\n"; a line without a trailing tab just gets the line feed.
    if (!s.empty() && s.back() == '\t')
        s.back() = '\n';
    else
        s += '\n';
}

// The day grid of a resource: up to ten sessions per half-hour of the day,
// a room's ten layers packed to the first rows.
struct RejillaDia
{
    // One row per half-hour period, up to 40, each holding up to kCapasCelda session indexes, -1
    // for free.
    std::int32_t s[40][kCapasCelda];
    void Llena(const ProfRec *tabla, int x, int dia)
    {
        // Every slot starts free, so periods past NHoras * 2, or a resource with no occupation,
        // read as empty.
        for (auto &c : s)
            std::fill(std::begin(c), std::end(c), -1);
        const std::int32_t *o = Ocupacion(tabla, x);
        if (!o) return;
        // The occupation holds each day as NHoras * 2 half-hours; with 8 hours, day 2 starts at
        // 32.
        const int base = dia * NHoras * 2;
        for (int q = 0; q < NHoras * 2 && q < 40; ++q) {
            // A room's occupation has kCapasAula layers of kCeldasCuadro cells; the busy ones are
            // gathered to the front, at most kCapasCelda, so a period is free exactly when its
            // first entry is negative. Other resources have one layer.
            if (tabla == ListaAula) {
                int libre = 0;
                for (int k = 0; k < kCapasAula && libre < kCapasCelda; ++k)
                    if (o[k * kCeldasCuadro + base + q] >= 0) s[q][libre++] = o[k * kCeldasCuadro + base + q];
            } else {
                s[q][0] = o[base + q];
            }
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The text of a cell line

namespace {

// The member of the rings at slot `celda` that is the (linea + 1)-th of the
// resource, -1 none; `cuenta` gets how many the rings hold. As the screen
// shows the cell (LineasDeCelda), of each ring the members that stand at
// the slot, so that a session of several parts gives the part of that hour
// alone.
int SesionLineaClip(int tipoVista, const std::int32_t *filas, int nFilas, int recurso, int celda, int linea,
                    int *cuenta = nullptr)
{
    // cuenta gets the number of lines whatever linea asks, so a linea of -1 only counts, as
    // Copia::Celda uses it.
    const std::vector<LineaCelda> lineas =
        LineasDeCelda(filas, std::min(nFilas, kCapasCelda), celda, TablaDeVista(tipoVista), recurso, true);
    if (cuenta) *cuenta = int(lineas.size());
    return linea >= 0 && linea < int(lineas.size()) ? lineas[std::size_t(linea)].Sesion : -1;
}

} // namespace

int TextoCeldaClip(const ConfCeldaRec &L, int tipoVista, const std::int32_t *filas, int nFilas,
                   std::string &salida, char fin, char sep, int linea, int hora, int dia, int recurso,
                   int mitad)
{
    const ProfRec *tabla = TablaDeVista(tipoVista);
    const bool acumula = AcumulaGrupos(tabla, L);
    // -2 means nothing stands at the period, or a gathered cell, which has a single line, was
    // asked for a later one; -1 a line past the sessions there; 1 that text was appended.
    if (nFilas < 1 || filas[0] < 0) return -2;
    if (acumula && linea > 0) return -2;

    // The half-hour index within the day: hour 3, second half gives 5; the cell index adds the
    // day's offset of NHoras * 2.
    const int periodo = (hora - 1) * 2 + mitad;
    const int sesion = SesionLineaClip(tipoVista, filas, nFilas, recurso, dia * NHoras * 2 + periodo, linea);
    if (sesion < 0) return -1;
    const SesionRec &s = Pila[sesion];
    const NomAsgRec *nombre = NombreDe(s);
    const int p = ProfSesion(s);
    const AsigRec *asig = s.Asig >= 0 && s.Asig < IdVacio ? RegAsig(s.Asig) : nullptr;
    const bool primera = linea == 0;

    std::string texto;
    // Each of the ten layout slots whose code has at least two characters adds one field, in slot
    // order; shorter codes are skipped.
    for (int j = 0; j < 10; ++j) {
        if (Campo(L.CodCelda[j]).size() < 2) continue;
        std::optional<std::string> e;
        std::size_t ancho = 0;
        // pon records the field's text and width; an element that never calls it writes nothing,
        // not even a separator.
        auto pon = [&](std::string_view v, std::size_t w) {
            e = std::string(v);
            ancho = w;
        };
        const CodigoCelda c = CodigoCeldaDe(L.CodCelda[j]);
        // Group elements are filled here; none of the switch's cases below is a group code, so
        // they reach its default and keep this value.
        if (ElementoDeGrupo(c)) {
            // The width of one group's field ("Gr" to "Gru", then "DG");
            // gathered groups write theirs whole.
            const std::size_t anchos[] = {4, 1, 5, 3, 2};
            if (const std::optional<std::string> grupos = TextoGruposLinea(c, sesion, acumula))
                pon(*grupos, c == CodigoCelda::DG ? 1 : anchos[int(c) - int(CodigoCelda::Gr)]);
        }
        switch (c) {
        // Preference, start hour and duration are written on the cell's first line only.
        case CodigoCelda::Pref: {
            const int celda = dia * NHoras * 2 + periodo;
            if (primera && recurso >= 0 && celda >= 0 && celda < kCeldasCuadro)
                pon(std::string_view(&tabla[recurso].CUAD[celda], 1), 1);
            break;
        }
        case CodigoCelda::Hora:
            // TextosHoras is indexed by half-hour period, so the bound is its 40 entries.
            if (primera && periodo >= 0 && periodo < 40) pon(Campo(TextosHoras[periodo].HORADESDE), 5);
            break;
        case CodigoCelda::Dura:
            if (primera && periodo >= 0 && periodo < 40)
                pon("[" + std::string(Campo(TextosHoras[periodo].MINUTOS)) + "m]", 5);
            break;
        case CodigoCelda::As4:
            if (nombre) pon(Campo(nombre->ABREV), 4);
            break;
        case CodigoCelda::As8:
            if (nombre) pon(Campo(nombre->ABREV8), 8);
            break;
        case CodigoCelda::As40:
            if (nombre) pon(Campo(nombre->NOMBRE), 40);
            break;
        case CodigoCelda::Pr4:
            if (p >= 0) pon(Campo(ListaProf[p].ABREV), 4);
            break;
        case CodigoCelda::Pr40:
            if (p >= 0) pon(Campo(ListaProf[p].NOMBRE), 40);
            break;
        case CodigoCelda::Dep:
            if (p >= 0) pon(Campo(ListaProf[p].DEPART), 40);
            break;
        case CodigoCelda::Au4:
        case CodigoCelda::Au40:
            // Gathered rooms write theirs whole, as groups do.
            if (const std::optional<std::string> aulas = TextoAulasLinea(c, sesion, acumula))
                pon(*aulas, c == CodigoCelda::Au4 ? 4 : 40);
            break;
        case CodigoCelda::Edif: {
            const char edificio = EdificioLinea(sesion, acumula);
            // With no building the field is still written, empty and padded to 2, so the columns
            // of later elements stay aligned.
            pon(edificio ? std::string(1, edificio) : std::string(), 2);
            break;
        }
        case CodigoCelda::Con:
            // A missing subject, or an NCON equal to IdVacio, gives an empty padded field.
            pon(asig && asig->NCON != IdVacio ? std::to_string(asig->NCON) : std::string(), 3);
            break;
        case CodigoCelda::NAI: {
            const int n = AlumnosLinea(sesion, acumula);
            // A count of 0 leaves the field blank rather than writing "0".
            pon(n != 0 ? std::to_string(n) : std::string(), 3);
            break;
        }
        default:
            break;
        }
        if (!e) continue;
        // Padded to the element's width, never cut: a longer text is whole.
        if (e->size() < ancho) e->resize(ancho, ' ');
        texto += *e;
        texto += sep;
    }
    // The last separator becomes fin; with no field at all the text is fin alone, so the cell
    // still closes its column.
    if (texto.empty())
        texto = fin;
    else
        texto.back() = fin;
    salida += texto;
    return 1;
}

// ---------------------------------------------------------------------------
// The text of a copy

namespace {

struct Copia
{
    const ConfCeldaRec &L;
    int tipo;
    const ProfRec *tabla;
    RejillaDia dia[7];
    // lineas holds how many lines each half of an hour's cell gets.
    int horaDesde, horaHasta, lineas[2];

    Copia(const ConfCeldaRec &l, int tipoVista) : L(l), tipo(tipoVista), tabla(TablaDeVista(tipoVista))
    {
        // The layout's hour range, clipped to 1..NHoras.
        horaDesde = std::max(1, int(L.HoraDesde));
        horaHasta = std::min(int(NHoras), int(L.HoraHasta));
        const int n = std::clamp(int(L.NLineas), 1, 10);
        // With half hours the n lines are split between the halves, the first taking the odd one:
        // n = 5 gives 3 and 2. Otherwise all n go to the first half and the second gets none.
        lineas[0] = MediasHoras ? (n + 1) / 2 : n;
        lineas[1] = MediasHoras ? n / 2 : 0;
    }

    void Prepara(int x)
    {
        // The grids hold at most seven days.
        for (int d = 0; d < NDias && d < 7; ++d)
            dia[d].Llena(tabla, x, d);
    }

    // Line l of half `mitad` of the cell of day d and hour k (from 1): its
    // sessions a line each, then the lines of its free text; what the half's
    // lines cannot hold follows on its last line, each session or text line
    // after a " / ", so that what is pasted names every group there.
    void Celda(std::string &s, int d, int k, int mitad, int l, int x)
    {
        const int periodo = (k - 1) * 2 + mitad;
        const std::int32_t *filas = dia[d].s[periodo];
        // Sessions are counted only when the period holds any; a gathered cell shows at most one
        // session line.
        int sesiones = 0;
        if (filas[0] >= 0)
            SesionLineaClip(tipo, filas, kCapasCelda, x, d * NHoras * 2 + periodo, -1, &sesiones);
        if (AcumulaGrupos(tabla, L)) sesiones = std::min(sesiones, 1);
        const int texto = BuscaTextoLibre(d, periodo, tabla, x);
        const TextoLibreRec *r = texto >= 0 ? RegTextoLibre(texto) : nullptr;
        std::string celda;
        if (l < sesiones) {
            // A session line that cannot be written still fills its column with a tab.
            if (TextoCeldaClip(L, tipo, filas, kCapasCelda, celda, '\t', ' ', l, k, d, x, mitad) != 1)
                celda = "\t";
        } else {
            if (r && l - sesiones < 5) celda = Campo(r->Lineas[l - sesiones]);
            celda += '\t';
        }
        if (l == lineas[mitad] - 1) {
            auto recorta = [](std::string t) {
                while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
                    t.pop_back();
                return t;
            };
            std::string linea = recorta(celda);
            // propio is the length of the line's own text; when nothing is appended the cell is
            // kept as written, padding included.
            const std::size_t propio = linea.size();
            auto anade = [&](const std::string &t) {
                if (t.empty()) return;
                if (!linea.empty()) linea += " / ";
                linea += t;
            };
            // Sessions past the half's lines are written with spaces in place of tabs, so the
            // appended text stays in one column.
            for (int j = lineas[mitad]; j < sesiones; ++j) {
                std::string t;
                if (TextoCeldaClip(L, tipo, filas, kCapasCelda, t, ' ', ' ', j, k, d, x, mitad) == 1)
                    anade(recorta(t));
            }
            for (int i = std::max(0, lineas[mitad] - sesiones); r && i < 5; ++i)
                anade(recorta(std::string(Campo(r->Lineas[i]))));
            if (linea.size() != propio) celda = linea + '\t';
        }
        s += celda;
    }
};

} // namespace

namespace {

// The timetable window m shows in its view, when it shows one.
bool HayActual(const TMarcoSoluc &m)
{
    // True for a resource index in range whose record is not marked empty.
    const ProfRec *tabla = TablaDeVista(m.TipoVista);
    return m.RecursoActual >= 0 && m.RecursoActual < CuentaDeVista(m.TipoVista) &&
           tabla[m.RecursoActual].ID < IdVacio;
}

// The options of a copy as a filter of timetables: every filter given
// must let a timetable through.
FiltroHorarios FiltroCopia(const TMarcoSoluc &m, const OpcionesClip &o)
{
    FiltroHorarios f;
    f.Todos = true;
    f.SoloActual = o.soloActual;
    // The window's current timetable is named by its abbreviation, and only when one is shown.
    if (HayActual(m)) f.Actual = plat::DesdeAnsi(Campo(TablaDeVista(m.TipoVista)[m.RecursoActual].ABREV));
    f.Desde = o.desde;
    f.Hasta = o.hasta;
    f.Lista = o.abreviaturas;
    f.Depart = o.departamento.trimmed();
    return f;
}

} // namespace

std::vector<int> RecursosCopia(TMarcoSoluc &m, const OpcionesClip &o)
{
    const int tipo = m.TipoVista;
    // Only the six views copy; a single view with no timetable shown copies nothing.
    if (tipo < kVistaProf || tipo > kVistaAulas) return {};
    if (tipo < kVistaProfes && !HayActual(m)) return {};
    return HorariosElegidos(&m, tipo, FiltroCopia(m, o));
}

std::string TextoCopiaClip(TMarcoSoluc &m, const OpcionesClip &o)
{
    const int tipo = m.TipoVista;
    if (tipo < kVistaProf || tipo > kVistaAulas || !m.ConfVista) return {};
    AjustaVistaADatos(*m.ConfVista);
    // The all views write one wide table; the single views write a block per chosen timetable.
    const bool todos = tipo >= kVistaProfes;
    const ProfRec *tabla = TablaDeVista(tipo);
    // TextoCopiaClip returns empty here, as for views outside the six, and CopiaPortapapeles then
    // leaves the clipboard as it is.
    if (!todos && !HayActual(m)) return {};
    const bool profesores = tabla == ListaProf;

    Copia c(m.ConfVista->Rec, tipo);
    std::string s;
    const int nDias = std::min(int(NDias), 7);
    // An hour's caption is the text of its first half-hour.
    auto textoHora = [](int k) { return std::string(Campo(TextosHoras[(k - 1) * 2].TEXTOHOR)); };

    if (todos) {
        if (o.dias) {
            // The day heading starts with an empty column under the names, then each day's name in
            // the first of its hour columns; FinLinea makes the last tab the line end.
            std::string l = "\t";
            for (int d = 0; d < nDias; ++d) {
                l += plat::AAnsi(NombresDias[d]);
                for (int k = c.horaDesde; k <= c.horaHasta; ++k)
                    l += '\t';
            }
            FinLinea(l);
            s += l;
        }
        if (o.horas) {
            // The hour heading repeats every hour's caption under each day, in the same columns as
            // the cells.
            std::string l = "\t";
            for (int d = 0; d < nDias; ++d)
                for (int k = c.horaDesde; k <= c.horaHasta; ++k)
                    l += textoHora(k) + '\t';
            FinLinea(l);
            s += l;
        }
    }

    for (const int x : RecursosCopia(m, o)) {
        const ProfRec &r = tabla[x];
        const std::string abrev(Campo(r.ABREV));
        c.Prepara(x);

        if (todos) {
            // Teachers are named in full, groups and rooms by abbreviation, only on the first row
            // of their block.
            std::string nombre(profesores ? Campo(r.NOMBRE) : Campo(r.ABREV));
            bool primera = true;
            // One row per cell line, the first half's lines before the second half's, each row
            // crossing every day and hour.
            for (int mitad = 0; mitad < 2; ++mitad)
                for (int l = 0; l < c.lineas[mitad]; ++l) {
                    if (primera) s += nombre;
                    primera = false;
                    s += '\t';
                    for (int d = 0; d < nDias; ++d)
                        for (int k = c.horaDesde; k <= c.horaHasta; ++k)
                            c.Celda(s, d, k, mitad, l, x);
                    s += '\n';
                }
            continue;
        }

        auto marca = [&](const std::string &texto) {
            // A mark row is padded with a tab per day, the last becoming the line end.
            std::string l = texto + std::string(std::size_t(nDias), '\t');
            FinLinea(l);
            s += l;
        };
        // ZINICIO and ZFIN frame each timetable when marks are asked for.
        if (o.marcas) marca("ZINICIO");
        if (o.ident) marca(abrev);
        if (o.dias) {
            std::string l = "\t";
            for (int d = 0; d < nDias; ++d)
                l += plat::AAnsi(NombresDias[d]) + '\t';
            FinLinea(l);
            s += l;
        }
        // Hours down, and within each hour its first half's lines before its second's, every line
        // crossing the days.
        for (int k = c.horaDesde; k <= c.horaHasta; ++k)
            for (int mitad = 0; mitad < 2; ++mitad)
                for (int l = 0; l < c.lineas[mitad]; ++l) {
                    std::string linea;
                    // With hour headings the hour's caption fills the leading column of its first
                    // line only; later lines leave it empty.
                    if (o.horas) linea = (l == 0 ? textoHora(k) : std::string()) + '\t';
                    for (int d = 0; d < nDias; ++d)
                        c.Celda(linea, d, k, mitad, l, x);
                    FinLinea(linea);
                    s += linea;
                }
        if (o.marcas) marca("ZFIN");
    }
    // The single views close the text with one more row of empty columns.
    if (!todos) s += std::string(std::size_t(std::max(0, nDias - 1)), '\t') + '\n';
    return s;
}

QString HtmlCopiaClip(const std::string &texto)
{
    QString h = QStringLiteral("<table border=\"1\" cellspacing=\"0\">\n");
    // The text is split into rows at line feeds and columns at tabs, each column escaped into a
    // cell.
    const QStringList lineas = plat::DesdeAnsi(texto).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        // The empty piece after the final line feed makes no row.
        if (i == lineas.size() - 1 && lineas[i].isEmpty()) break;
        h += QStringLiteral("<tr>");
        for (const QString &celda : lineas[i].split(QLatin1Char('\t')))
            h += QStringLiteral("<td>") + celda.toHtmlEscaped() + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n");
    return h;
}

// ---------------------------------------------------------------------------
// The dialog

TFormSelecClip::TFormSelecClip(QWidget *propietario, int tipoVista)
    : FormaModal(propietario), tipoVista_(tipoVista)
{
    setObjectName(QStringLiteral("FormSelecClip"));
    PonContextoAyuda(this, 1082);
    // The default caption for now; showEvent replaces it with the translated one completed by the
    // view.
    setWindowTitle(t::FormSelecClip.Defecto());
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    CBHorActual = Nombra(new QCheckBox(this), t::CBHorActual);
    v->addWidget(CBHorActual);
    auto *g = new QGridLayout;
    LDesde = Nombra(new QLabel(this), t::LDesde);
    Lhasta = Nombra(new QLabel(this), t::Lhasta);
    EdDesde = new QLineEdit(this);
    EdDesde->setObjectName(QStringLiteral("EdDesde"));
    EdHasta = new QLineEdit(this);
    EdHasta->setObjectName(QStringLiteral("EdHasta"));
    for (QLineEdit *e : {EdDesde, EdHasta})
        e->setMaximumWidth(60);
    g->addWidget(LDesde, 0, 0);
    g->addWidget(EdDesde, 0, 1);
    g->addWidget(Lhasta, 0, 2);
    g->addWidget(EdHasta, 0, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    LAbrev = Nombra(new QLabel(this), t::LAbrev);
    EdAbrevHorarios = new QLineEdit(this);
    EdAbrevHorarios->setObjectName(QStringLiteral("EdAbrevHorarios"));
    v->addWidget(LAbrev);
    v->addWidget(EdAbrevHorarios);
    auto *dep = new QHBoxLayout;
    LDepart = Nombra(new QLabel(this), t::LDepart);
    EdDepart = new QComboBox(this);
    EdDepart->setObjectName(QStringLiteral("EdDepart"));
    EdDepart->setEditable(true);
    EdDepart->addItem(QString());
    // Departments come from the department table's DEP field, the table opened first if closed; a
    // table error leaves only the empty first entry.
    if (DataMod) {
        try {
            plat::Tabla &d = DataMod->TablaDepart;
            if (!d.Active()) d.Open();
            for (d.First(); !d.Eof(); d.Next())
                EdDepart->addItem(d.FieldByName(QStringLiteral("DEP")).AsString().trimmed());
        } catch (const plat::ErrorTabla &) {
        }
    }
    EdDepart->setCurrentIndex(0);
    dep->addWidget(LDepart);
    dep->addWidget(EdDepart, 1);
    v->addLayout(dep);
    CBMarcas = Nombra(new QCheckBox(this), t::CBMarcas);
    CBMarcas->setChecked(true);
    CBIdent = Nombra(new QCheckBox(this), t::CBIdent);
    CBDias = Nombra(new QCheckBox(this), t::CBDias);
    CBHoras = Nombra(new QCheckBox(this), t::CBHoras);
    for (QCheckBox *c : {CBMarcas, CBIdent, CBDias, CBHoras})
        v->addWidget(c);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(panel);
    LTexto = Nombra(new QLabel(panel), t::LTexto);
    LTexto->setWordWrap(true);
    pl->addWidget(LTexto);
    v->addWidget(panel);
    auto *b = new QHBoxLayout;
    BOK = Nombra(new QPushButton(this), t::BOK);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);
    BOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BOK->setDefault(true);
    BCancelar->setAutoDefault(false);
    b->addStretch(1);
    b->addWidget(BOK);
    b->addWidget(BCancelar);
    v->addLayout(b);
    setMinimumWidth(600);

    // Only teacher views offer the department; Opciones then ignores the hidden box.
    const bool profesores = tipoVista == kVistaProf || tipoVista == kVistaProfes;
    LDepart->setVisible(profesores);
    EdDepart->setVisible(profesores);
    connect(CBMarcas, &QCheckBox::clicked, this, &TFormSelecClip::CBMarcasClick);
    connect(BOK, &QPushButton::clicked, this, [this] {
        if (BOKClick()) accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &FormaModal::reject);
    FormSelecClip = this;
}

void TFormSelecClip::showEvent(QShowEvent *e)
{
    FormaModal::showEvent(e);
    // The caption, translated by now, completed by the view.
    const TextoDef *fin[] = {nullptr,         &t::SClipProfe,  &t::SClipGrupo, &t::SClipAula,
                             &t::SClipProfes, &t::SClipGrupos, &t::SClipAulas};
    // fin[0] is never used; a view outside 1..6 gets the bare caption.
    setWindowTitle(Mensaje(t::FormSelecClip) +
                   (tipoVista_ >= 1 && tipoVista_ <= 6 ? Mensaje(*fin[tipoVista_]) : QString()));
}

TFormSelecClip::~TFormSelecClip()
{
    // The global is cleared only while it still names this dialog.
    if (FormSelecClip == this) FormSelecClip = nullptr;
}

void TFormSelecClip::CBMarcasClick()
{
    // Marks exclude the identifier, day and hour rows: checking it unchecks them, and unchecking
    // it leaves them as they are.
    if (!CBMarcas->isChecked()) return;
    for (QCheckBox *c : {CBIdent, CBDias, CBHoras})
        c->setChecked(false);
}

bool TFormSelecClip::BOKClick()
{
    FiltroHorarios f;
    // A rejected range returns false, which keeps the dialog open.
    if (!CompruebaEleccion(EdDesde, EdHasta, nullptr, tipoVista_, f)) return false;
    // Without a window nothing can be tested and OK goes through; with one, a choice that names at
    // least one timetable closes the dialog.
    if (!Marco || !RecursosCopia(*Marco, Opciones()).empty()) return true;
    // Otherwise the dialog stays open and says why: no timetable shown in a single view, or the
    // filter's reason.
    const bool sinActual = tipoVista_ < kVistaProfes && !HayActual(*Marco);
    plat::Ui().Caja(sinActual ? Mensaje(txt::Otros::SSinHorarioActual)
                              : MotivoSinHorarios(Marco, tipoVista_, FiltroCopia(*Marco, Opciones())),
                    TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    return false;
}

OpcionesClip TFormSelecClip::Opciones() const
{
    OpcionesClip o;
    o.soloActual = CBHorActual->isChecked();
    const RangoHorarios rango = LeeRangoHorarios(EdDesde->text(), EdHasta->text());
    o.desde = rango.Desde;
    o.hasta = rango.Hasta;
    o.abreviaturas = FiltroHorarios::ListaDe(EdAbrevHorarios->text());
    // Hidden controls read as their defaults: no department, no marks, no identifier row.
    if (!EdDepart->isHidden()) o.departamento = EdDepart->currentText();
    o.marcas = !CBMarcas->isHidden() && CBMarcas->isChecked();
    o.ident = !CBIdent->isHidden() && CBIdent->isChecked();
    o.dias = CBDias->isChecked();
    o.horas = CBHoras->isChecked();
    return o;
}

// ---------------------------------------------------------------------------
// The copy

namespace {

void CopiaPortapapeles(TMarcoSoluc &m, bool todos)
{
    OpcionesClip o;
    {
        // The dialog lives only in this block; its options are read even on Cancel, but then
        // unused.
        TFormSelecClip d(&m, m.TipoVista);
        d.Marco = &m;
        TraduceForm(&d);
        // For the copy of all timetables the marks and identifier are unchecked and hidden, and
        // Opciones reads them as off.
        if (todos) {
            d.CBMarcas->setChecked(false);
            d.CBMarcas->hide();
            d.CBIdent->hide();
        }
        const int r = d.exec();
        o = d.Opciones();
        if (r != plat::RespOk) return;
    }
    // A copy that names nothing was refused in the dialog; what the
    // clipboard held stays there.
    const std::string texto = TextoCopiaClip(m, o);
    if (texto.empty()) return;
    // The clipboard takes ownership of the data: the plain text and the same rows as an HTML
    // table.
    auto *datos = new QMimeData;
    datos->setText(plat::DesdeAnsi(texto));
    datos->setHtml(HtmlCopiaClip(texto));
    QGuiApplication::clipboard()->setMimeData(datos);
}

} // namespace

void CopiaClip(TMarcoSoluc &m)
{
    // Copies with the mark and identifier options on offer.
    CopiaPortapapeles(m, false);
}

void CopiaClipTodos(TMarcoSoluc &m)
{
    // Copies with the mark and identifier options hidden and off.
    CopiaPortapapeles(m, true);
}

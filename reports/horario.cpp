/*
 * Builds the printed timetables of the teacher, group and room views, and the filters that choose
 * which of them print. ImprimeHorario runs the print dialog through ImprimeVistaAlFrente. A
 * TFormHorario then reads every resource in table order (LeeRegistros), sizes the page from the
 * view's cell layout (PreparaPagina) and, in Construye, turns each timetable the filter lets
 * through into bands for the report QR. The bands are a header, one row per hour or half-hour, a
 * comment and subject listing, and a foot. Each band carries plain cell texts beside its drawn
 * elements for the exports. CompruebaEleccion checks a dialog's choice with the same filter
 * functions before printing.
 */
#include "reports/horario.h"

#include "core/busquedas.h"
#include "core/comentarios.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "reports/celdaimpresa.h"
#include "reports/horario_textos.h"
#include "reports/listado.h"
#include "reports/selecimp.h"
#include "reports/selecimp_textos.h"
#include "reports/vistaprevia.h"
#include "solution/soluc.h"
#include "ui/colores.h"
#include "ui/combobusqueda.h"
#include "ui/fuentes.h"
#include "ui/paginas.h"
#include "ui/principal.h"

#include <algorithm>
#include <cstring>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// Background of the day and hour headings, except in draft layouts.
const QColor kPlata(192, 192, 192);
// The lines a printed cell holds at most.
constexpr int kMaxLineasFila = 20;

// A label cut at the right edge: one beyond it prints nothing.
void Corta(ElementoInforme &e, double derecha)
{
    // A box that starts at or past the edge gets width zero. One that crosses it keeps its left
    // side and ends at the edge: left 90, width 20, edge 100 gives width 10.
    if (e.Caja.left() >= derecha)
        e.Caja.setWidth(0);
    else if (e.Caja.right() > derecha)
        e.Caja.setRight(derecha);
}

} // namespace

QString FiltroHorarios::ListaDe(const QString &texto)
{
    // Items are trimmed and empty ones dropped, then framed in commas so that Deja can search for
    // ",ABREV,". For example, " a, ,b " gives ",a,b,", and a text with no item gives an empty
    // list.
    QStringList items;
    for (const QString &item : texto.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty()) items << item.trimmed();
    return items.isEmpty() ? QString() : QLatin1Char(',') + items.join(QLatin1Char(',')) + QLatin1Char(',');
}

bool FiltroHorarios::Deja(int posicion, const QString &abrev, const QString &depart, bool profes) const
{
    // A range counts only when both ends are 1 or more. The department counts only in teacher
    // views.
    const bool rango = Desde >= 1 && Hasta >= 1, lista = !Lista.isEmpty(),
               departamento = profes && !Depart.isEmpty();
    const bool actual = abrev == Actual, enRango = posicion >= Desde && posicion <= Hasta,
               enLista = Lista.contains(QLatin1Char(',') + abrev + QLatin1Char(',')),
               delDepart = depart.trimmed().compare(Depart, Qt::CaseInsensitive) == 0;
    if (Todos)
        return (!SoloActual || actual) && (!rango || enRango) && (!lista || enLista) &&
               (!departamento || delDepart);
    if (SoloActual) return actual;
    if (rango) return enRango;
    if (lista) return enLista;
    if (departamento) return delDepart;
    // With no filter given, every timetable is let through.
    return true;
}

RangoHorarios LeeRangoHorarios(const QString &desde, const QString &hasta)
{
    namespace o = txt::Otros;
    RangoHorarios r;
    const QString textos[2] = {desde.trimmed(), hasta.trimmed()};
    // Both fields empty means no range and no error.
    if (textos[0].isEmpty() && textos[1].isEmpty()) return r;
    int numeros[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // Campo is set before each field's checks, so an error reports the field it lies in (0
        // from, 1 to). It is reset to -1 only on success.
        r.Campo = i;
        if (textos[i].isEmpty()) {
            r.Error = Mensaje(o::SRangoIncompleto);
            return r;
        }
        bool ok = false;
        numeros[i] = textos[i].toInt(&ok);
        // Text that is not a whole number, or a number under 1, is refused: "0" and "x" both fail.
        if (!ok || numeros[i] < 1) {
            r.Error = MensajeF(o::SRangoNoNumero, {textos[i]});
            return r;
        }
    }
    // From 5 to 3 is refused; 3 to 3 is a single timetable.
    if (numeros[0] > numeros[1]) {
        r.Error = MensajeF(o::SRangoInvertido, {numeros[0], numeros[1]});
        return r;
    }
    r.Campo = -1;
    r.Desde = numeros[0];
    r.Hasta = numeros[1];
    return r;
}

TFormHorario::TFormHorario(ConfCelda &conf, int tipo)
    : Conf(conf), Tipo(tipo), Tabla(tipo == 1   ? ListaProf
                                    : tipo == 2 ? ListaGrup
                                                : ListaAula)
{
    QR.Titulo = QStringLiteral("Horarios");
}

QFont TFormHorario::Fuente(int i) const
{
    QFont f = FuenteQt(Conf.Fuentes[i]);
    // The timetable's own texts follow its scale; the header and the
    // listings keep their size.
    const bool rejilla = i <= 9 || (i >= 22 && i <= 24);
    if (rejilla && Escala < 1 && f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * Escala);
    return f;
}

std::vector<int> RecursosEnOrden(TMarcoSoluc *m, int tipo)
{
    // Views 1 to 6 fold onto teacher, group and room, so 4 behaves as 1.
    const int k = (tipo - 1) % 3;
    const ProfRec *lista = k == 0 ? ListaProf : k == 1 ? ListaGrup : ListaAula;
    const int cuenta = CuentaRecursos(lista);
    std::vector<int> orden;
    std::vector<bool> visto(std::size_t(std::max(cuenta, 0)));
    auto anade = [&](int x) {
        // Ids out of range, records whose ID is not their index, and repeats are skipped, so each
        // resource appears once.
        if (x < 0 || x >= cuenta || lista[x].ID != x || visto[std::size_t(x)]) return;
        visto[std::size_t(x)] = true;
        orden.push_back(x);
    };
    // The data-entry window's table in its order, else the window's own
    // cursor (which follows it when a view comes to the front).
    plat::Tabla *datos = !DataMod ? nullptr
                         : k == 0 ? &DataMod->TablaProf
                         : k == 1 ? &DataMod->TablaGrup
                                  : &DataMod->TablaAula;
    plat::Tabla *propia = !m ? nullptr : k == 0 ? &m->TablaProf : k == 1 ? &m->TablaGrup : &m->TablaAula;
    // The first active table with an ID field decides the order alone, even when it lists fewer
    // resources than the list holds. The list's own order is used only when neither table can be
    // read.
    for (plat::Tabla *t : {datos, propia}) {
        const plat::Campo *id = t && t->Active() ? t->FindField(QStringLiteral("ID")) : nullptr;
        if (!id) continue;
        for (std::uint32_t reg : t->Filas())
            anade(t->ValorGuardado(reg, id->Index()).toInt());
        return orden;
    }
    for (int x = 0; x < cuenta; ++x)
        anade(x);
    return orden;
}

QString AbrevActual(TMarcoSoluc *m, int tipo)
{
    if (!m) return {};
    const int k = (tipo - 1) % 3;
    plat::Tabla &t = k == 0 ? m->TablaProf : k == 1 ? m->TablaGrup : m->TablaAula;
    // Empty when there is no window, the table is closed or no row is current.
    if (!t.Active() || t.RecNo() < 0) return {};
    return t.FieldByName(QStringLiteral("ABREV")).AsString().trimmed();
}

std::vector<int> HorariosElegidos(TMarcoSoluc *m, int tipo, const FiltroHorarios &f)
{
    const int k = (tipo - 1) % 3;
    const ProfRec *lista = k == 0 ? ListaProf : k == 1 ? ListaGrup : ListaAula;
    std::vector<int> r;
    int posicion = 0;
    // Positions count from 1 over every resource, before any filter drops one. So a range of 2 to
    // 3 means the second and third in the table's order, whatever the list or department filters
    // leave.
    for (int x : RecursosEnOrden(m, tipo))
        if (f.Deja(++posicion, TextoCampo(lista[x].ABREV).trimmed(), TextoCampo(lista[x].DEPART).trimmed(),
                   k == 0))
            r.push_back(x);
    return r;
}

QString MotivoSinHorarios(TMarcoSoluc *m, int tipo, const FiltroHorarios &f)
{
    namespace o = txt::Otros;
    const int cuantos = int(RecursosEnOrden(m, tipo).size());
    // A view with no resources at all is told so before any filter is looked at.
    if (cuantos == 0) return Mensaje(o::SVistaSinHorarios);
    // The filters given, in the order a print takes them, each alone with
    // what it is told when it names none.
    std::vector<std::pair<FiltroHorarios, QString>> dados;
    // Each filter given is rebuilt alone, so it can be tested by itself.
    if (f.SoloActual) {
        FiltroHorarios s;
        s.SoloActual = true;
        s.Actual = f.Actual;
        dados.emplace_back(s, Mensaje(o::SSinHorarioActual));
    }
    if (f.Desde >= 1 && f.Hasta >= 1) {
        FiltroHorarios s;
        s.Desde = f.Desde;
        s.Hasta = f.Hasta;
        dados.emplace_back(s, MensajeF(o::SRangoFuera, {f.Desde, f.Hasta, cuantos}));
    }
    if (!f.Lista.isEmpty()) {
        FiltroHorarios s;
        s.Lista = f.Lista;
        dados.emplace_back(s, MensajeF(o::SListaSinHorarios, {f.Lista.mid(1, f.Lista.size() - 2)}));
    }
    if (!f.Depart.isEmpty() && (tipo - 1) % 3 == 0) {
        FiltroHorarios s;
        s.Depart = f.Depart;
        dados.emplace_back(s, MensajeF(o::SDepartSinHorarios, {f.Depart}));
    }
    if (dados.empty()) return Mensaje(o::SVistaSinHorarios);
    if (!f.Todos) return dados.front().second;
    for (const auto &[s, motivo] : dados)
        if (HorariosElegidos(m, tipo, s).empty()) return motivo;
    return Mensaje(o::SEleccionSinHorarios);
}

bool CompruebaEleccion(QLineEdit *desde, QLineEdit *hasta, TMarcoSoluc *m, int tipo, FiltroHorarios &f)
{
    const RangoHorarios r = LeeRangoHorarios(desde->text(), hasta->text());
    if (!r.Error.isEmpty()) {
        plat::Ui().Caja(r.Error, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        // Focus and selection go to the field the error lies in, ready to be retyped.
        QLineEdit *e = r.Campo == 1 ? hasta : desde;
        e->setFocus();
        e->selectAll();
        return false;
    }
    f.Desde = r.Desde;
    f.Hasta = r.Hasta;
    // Without a window only the range is checked.
    if (!m || !HorariosElegidos(m, tipo, f).empty()) return true;
    plat::Ui().Caja(MotivoSinHorarios(m, tipo, f), TituloAtencion, plat::Icono::Exclamacion,
                    plat::Botones::Ok);
    return false;
}

void TFormHorario::LeeRegistros()
{
    Registros.clear();
    // Every resource is read, not only those the filter lets through, because Construye counts
    // positions over all of them.
    for (int x : RecursosEnOrden(MarcoSoluc, Tipo)) {
        const ProfRec &p = Tabla[x];
        RegistroHorario r;
        r.X = x;
        r.Abrev = TextoCampo(p.ABREV).trimmed();
        if (Tipo == 2) {
            // A group's line joins shift, level, course and group with " - ". Its tutor is kept as
            // written and looked up when the header prints.
            r.Tncg = TextoCampo(p.TURNO).trimmed() + QStringLiteral(" - ") + TextoCampo(p.NIVEL).trimmed() +
                     QStringLiteral(" - ") + TextoCampo(p.CURSO).trimmed() + QStringLiteral(" - ") +
                     TextoCampo(p.GRUPO).trimmed();
            r.Tutor = TextoCampo(p.TUTOR).trimmed();
        } else {
            r.Nombre = TextoCampo(p.NOMBRE).trimmed();
        }
        if (Tipo == 1) r.Depart = TextoCampo(p.DEPART).trimmed();
        Registros.push_back(r);
    }
}

void TFormHorario::PreparaPagina()
{
    // The view's layout is used as AjustaVistaADatos leaves it.
    AjustaVistaADatos(Conf);
    ConfCeldaRec &r = Conf.Rec;
    PapelInforme &papel = QR.Papel;
    PonPapelDeConf(papel, r);
    papel.Columnas = std::max(1, int(r.Columnas));
    // The 5 mm gap between columns applies only when there are two or more.
    papel.EspacioColumnasMm = papel.Columnas > 1 ? 5 : 0;

    // The hour range is clamped into 1..NHoras in the layout itself, not in a copy.
    if (r.HoraHasta > NHoras) r.HoraHasta = NHoras;
    if (r.HoraDesde < 1) r.HoraDesde = 1;
    PrimeraHora = r.HoraDesde;
    UltimaHora = r.HoraHasta;

    // Days that do not fit the column's width are never left out: the
    // timetable is drawn smaller.
    Escala = EscalaHorario(Conf, papel);
    const QString o = QStringLiteral("O");
    AltoLineaListado = AltoTexto(o, Fuente(25)) + 2;
    AnchoCaracter = AnchoTexto(o, Fuente(25));
    AltoLineaHora = AltoTexto(o, Fuente(24)) + 2;
    AltoDia = AltoTexto(o, Fuente(23)) + 2;
    // Cell height times lines, plus a margin of 4, all scaled: height 12, 3 lines and scale 0.5
    // give (36 + 4) × 0.5 = 20.
    AltoFila = (r.AltoCelda * r.NLineas + 4) * Escala;
    // A cell width of 0 or less takes 100, with no margin added.
    AnchoDia = (r.AnchoCelda > 0 ? r.AnchoCelda + 4 : 100) * Escala;
    AnchoUtil = std::floor(QR.AnchoColumna());
    AnchoHoras = AnchoColumnaHoras(Conf, PrimeraHora, UltimaHora) * Escala;
}

std::vector<QStringList> TFormHorario::ListaAsignaturas(int x) const
{
    std::vector<QStringList> filas;
    std::vector<const SesionRec *> listadas;
    // At most 100 rows are listed.
    for (int i = 0; i <= UltimaSesion && filas.size() < 100; ++i) {
        const SesionRec *m = SesionEnUso(i);
        if (!m || !RegAsig(m->Asig)) continue;
        const int g = GrupSesion(*m), a = AulaSesion(*m), p = ProfSesion(*m);
        // Only sessions of this view's resource are listed.
        if ((Tipo == 1 && p != x) || (Tipo == 2 && g != x) || (Tipo == 3 && a != x)) continue;
        // A subject is listed once. So is a subject name the same teacher gives the same group
        // through different subjects.
        const bool repetida = std::any_of(listadas.begin(), listadas.end(), [&](const SesionRec *o) {
            return o->Asig == m->Asig ||
                   (o->NomAsg == m->NomAsg && ProfSesion(*o) == p && GrupSesion(*o) == g);
        });
        if (repetida) continue;
        listadas.push_back(m);
        QStringList f;
        const NomAsgRec *n = m->NomAsg >= 0 && m->NomAsg < NNomAsg ? &ListaNomAsg[m->NomAsg] : nullptr;
        // There are always four cells, as Construye reads them: abbreviation, name, group (not in
        // group views) and teacher (not in teacher views). A cell is empty when its value is
        // missing.
        f << (n ? TextoCampo(n->ABREV) : QString()) << (n ? TextoCampo(n->NOMBRE) : QString())
          << (Tipo != 2 && g >= 0 ? TextoCampo(ListaGrup[g].ABREV) : QString())
          << (Tipo != 1 && p >= 0 ? TextoCampo(ListaProf[p].NOMBRE) : QString());
        filas.push_back(f);
    }
    return filas;
}

BandaInforme TFormHorario::Cabecera(const RegistroHorario &reg, int x, int numero)
{
    const ConfCeldaRec &r = Conf.Rec;
    BandaInforme b;
    // The layout's header height, plus one line for the day headings.
    b.Alto = r.AltoCabecera + AltoDia;
    const QFont arial8(QStringLiteral("Arial"), 8);
    // The product and centre names always print, at their design places
    // unless the layout places them.
    bool dmk = false, cen = false;
    // Each text sits at its layout corner, as wide as the text plus 4 and one line high, shrunk to
    // fit and cut at the column's right edge.
    auto texto = [&](const std::int32_t *q, const QString &t, const QFont &f) -> ElementoInforme & {
        ElementoInforme &e =
            b.Texto(QRectF(q[0], q[1], AnchoTexto(t, f) + 4, AltoTexto(QStringLiteral("O"), f) + 2), t, f);
        e.Comprime = true;
        Corta(e, AnchoUtil);
        return e;
    };
    // Ten header slots; slot i uses font 11+i.
    for (int i = 0; i < 10; ++i) {
        const int tag = TagCabecera(r.CodCabecera[i]);
        const std::int32_t *q = r.RectCabecera[i];
        const QFont f = Fuente(11 + i);
        switch (tag) {
        case 1:
            dmk = true;
            texto(q, QStringLiteral("Dartomel"), f);
            break;
        case 2:
            cen = true;
            texto(q, NombreCentro(), f);
            break;
        case 3:
            texto(q,
                  plat::DesdeAnsi(TituloHorario) + QStringLiteral(" - ") +
                      plat::DesdeAnsi(Tipo == 1   ? TituloProfesor
                                      : Tipo == 2 ? TituloGrupo
                                                  : TituloAula),
                  f);
            break;
        case 4: {
            // Sized for "P.: 999", so a three-digit page number fits. The number itself comes from
            // the Pagina expression.
            ElementoInforme &e = texto(q, QStringLiteral("P.: 999"), f);
            e.Texto = QStringLiteral("P.: ");
            e.Expr = Expresion::Pagina;
            break;
        }
        case 5:
            // numero counts only the timetables that print, from 1.
            texto(q, QStringLiteral("Nº %1").arg(numero), f);
            break;
        case 6:
            texto(q, reg.Abrev, f);
            break;
        case 7:
            if (Tipo != 2) texto(q, reg.Nombre, f);
            break;
        case 8:
            if (Tipo == 2) texto(q, reg.Tncg, f);
            break;
        case 9:
            if (Tipo == 1)
                texto(q, MensajeSeccion(txt::Datos::LDeparProf) + QLatin1Char(' ') + reg.Depart, f);
            break;
        case 10:
            if (Tipo == 2) {
                QString tutor = reg.Tutor;
                // The tutor is looked up among the teachers without moving
                // the count the groups of this print are looked up over.
                const std::string abrev = plat::AAnsi(reg.Tutor);
                const std::int32_t p = tutor.isEmpty() ? IdVacio : BuscaAbrevEn(ListaProf, abrev.c_str());
                // An empty tutor searches nothing. The abbreviation is replaced by the name only
                // when a teacher below NProf and IdVarios is found; otherwise the abbreviation
                // prints.
                if (p >= 0 && p < NProf && p < IdVarios) tutor = TextoCampo(ListaProf[p].NOMBRE);
                texto(q, Mensaje(txt::Otros::STutor) + QLatin1Char(' ') + tutor, f);
            }
            break;
        default:
            break;
        }
    }
    // Design places used when no slot printed the product or centre name.
    const std::int32_t dmkDefecto[4] = {0, 0, 100, 18}, cenDefecto[4] = {120, 0, 420, 18};
    if (!dmk) texto(dmkDefecto, QStringLiteral("Dartomel"), arial8);
    if (!cen) texto(cenDefecto, NombreCentro(), arial8);

    // The day headings, every day and each whole: the timetable is scaled
    // to the column's width.
    const QFont f23 = Fuente(23);
    for (int d = 0; d < NDias; ++d) {
        // Day d starts after the hour column and d day widths. With an hour column of 50, a day
        // width of 100 and scale 1, day 2 starts at 50 + 2 + 200 = 252.
        ElementoInforme &e = b.Texto(QRectF(AnchoHoras + 2 * Escala + d * AnchoDia,
                                            r.AltoCabecera + AltoDia * 0.2, AnchoDia - 3 * Escala, AltoDia),
                                     QLatin1Char(' ') + NombresDias[d], f23);
        e.Fondo = r.Borrador ? QColor(Qt::white) : kPlata;
        e.Comprime = true;
        Corta(e, AnchoUtil);
    }
    // Export cells: the abbreviation over the hour column, then one per day, matching the hour
    // rows.
    b.Celdas << reg.Abrev;
    for (int d = 0; d < NDias; ++d)
        b.Celdas << NombresDias[d];
    return b;
}

BandaInforme TFormHorario::FilaHora(int x, int periodo, bool primera)
{
    const ConfCeldaRec &r = Conf.Rec;
    const double e = Escala;
    // Rooms write in every row of a session over several.
    ConfCelda conf = Conf;
    // Only the copy changes; the view's layout keeps its setting.
    if (Tipo == 3) conf.Rec.RepEnCadaCelda = 1;
    CeldasImpresas celdas(conf, {Tabla, x});

    // The lines the row needs: the most any day has, sessions and free-text
    // lines together.
    int maximo = 1;
    // The most lines any day's cell needs in this period.
    for (int d = 0; d < NDias; ++d)
        maximo = std::max(maximo, celdas.LineasCelda(d, periodo));
    // A row is never too low for what its cells hold: it grows past the
    // layout's lines when a cell needs it, and with "Ajustar celdas en
    // altura" it has just the lines its cells need.
    const int lineas = std::min(r.AjustarCeldas ? maximo : std::max(int(r.NLineas), maximo), kMaxLineasFila);

    const double alto = r.AltoCelda * e;
    BandaInforme b;
    b.Alto = alto * lineas + 4 * e;
    const QString hora = QLatin1Char(' ') + TextoHora(periodo);
    ElementoInforme &h =
        b.Texto(QRectF(2 * e, 2 * e, r.OcultarColumnaHoras ? 0 : AnchoHoras - 4 * e, AltoLineaHora), hora,
                Fuente(24));
    h.Fondo = r.Borrador ? QColor(Qt::white) : kPlata;
    h.Comprime = true;
    b.Celdas << TextoHora(periodo);

    const Qt::PenStyle pluma = r.Borrador ? Qt::DotLine : Qt::SolidLine;
    const int ultimo = UltimoSlotCelda(r);
    for (int d = 0; d < NDias; ++d) {
        const double xd = AnchoHoras + 2 * e + d * AnchoDia;
        celdas.LlenaDia(d);
        const CeldaImpresa celda = celdas.LlenaCelda(d, periodo, lineas, primera);

        // The frame: its sides joined to the rows of a session over several.
        double arriba = 2 * e, altoMarco = b.Alto - 2 * e;
        int lados = ElementoInforme::kTodos;
        if (celda.SigueAbajo) {
            lados &= ~ElementoInforme::kAbajo;
            altoMarco = b.Alto;
        }
        if (celda.SigueArriba) {
            lados &= ~ElementoInforme::kArriba;
            arriba -= 5 * e;
            altoMarco += 5 * e;
        }
        ElementoInforme &marco = b.Recuadro(QRectF(xd, arriba, AnchoDia - 2 * e, altoMarco), lados);
        marco.Pluma = pluma;
        marco.Orden = -2;
        Corta(marco, AnchoUtil);

        QStringList textosCelda;
        for (int L = 0; L < int(celda.Lineas.size()); ++L) {
            const LineaImpresa &l = celda.Lineas[std::size_t(L)];
            // Line L's top within the band.
            const double y = alto * L + 4 * e;
            if (l.Tipo == LineaImpresa::Clase::Vacia) continue;
            if (l.Tipo == LineaImpresa::Clase::TextoLibre) {
                ElementoInforme &t =
                    b.Texto(QRectF(xd + 3 * e, y, AnchoDia - 7 * e, alto - e), l.Texto, Fuente(25));
                t.Comprime = true;
                Corta(t, AnchoUtil);
                textosCelda << l.Texto;
                continue;
            }
            ElementoInforme &fondo = b.Recuadro(QRectF(xd + 3 * e, y, AnchoDia - 7 * e, alto - e), 0);
            fondo.Fondo = l.Fondo;
            fondo.EstiloFondo = EstiloBrocha(l.EstiloFondo);
            fondo.Orden = -1;
            Corta(fondo, AnchoUtil);
            QStringList linea;
            // Each slot in use, up to the layout's last, is drawn at its layout rectangle shifted
            // into this day and line, 5 units in from the day's left.
            for (int j = 0; j <= ultimo; ++j) {
                if (!SlotEnUso(r.CodCelda[j]) || l.Elementos[j].isEmpty()) continue;
                const std::int32_t *q = r.RectCelda[j];
                ElementoInforme &t = b.Texto(QRectF(xd + (5 + q[0]) * e, (q[1] + r.AltoCelda * L + 4) * e,
                                                    (q[2] - q[0]) * e, (q[3] - q[1]) * e),
                                             l.Elementos[j], Fuente(j));
                t.Tinta = l.Tinta;
                t.Comprime = true;
                Corta(t, AnchoUtil);
                linea << l.Elementos[j];
            }
            // A line's slot texts are joined by spaces for the exports; lines are later joined by
            // " / ".
            textosCelda << linea.join(QLatin1Char(' '));
        }
        if (celda.Mas > 0 && lineas > 0) {
            // What the cell's lines could not hold is said on its last line.
            const QString mas = MarcaMas(celda.Mas);
            const double ancho = AnchoTexto(mas, Fuente(22)) + 2;
            ElementoInforme &t =
                b.Texto(QRectF(xd + AnchoDia - 5 * e - ancho, alto * (lineas - 1) + 4 * e, ancho, alto - e),
                        mas, Fuente(22));
            t.Fondo = Qt::white;
            t.Tinta = kColorMas;
            t.Orden = 1;
            Corta(t, AnchoUtil);
            textosCelda << mas;
        }
        // Records the index the day's text is about to take in Celdas. The hour text comes first,
        // so day d is d+1. Construye and the HTML export join this cell to the one above through
        // that index.
        if (celda.SigueArriba) b.SiguenArriba << b.Celdas.size();
        b.Celdas << textosCelda.join(QStringLiteral(" / "));
    }
    return b;
}

BandaInforme TFormHorario::FilaComentario(int x)
{
    BandaInforme b;
    // Without comments, a 4-unit spacer with no cells.
    if (!Conf.Rec.Comentarios) {
        b.Alto = 4;
        return b;
    }
    b.Alto = 6 * AltoLineaListado + 4;
    // The comment text is taken only when LeeComentario returns true; otherwise it is empty.
    QString texto = LeeComentario(Tabla, x)
                        ? plat::DesdeAnsiCampo(ComentarioHorario, sizeof ComentarioHorario)
                        : QString();
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    ElementoInforme &e = b.Texto(QRectF(0, 2, AnchoUtil, 6 * AltoLineaListado),
                                 texto.isEmpty() ? QStringLiteral(" ") : texto, Fuente(25));
    e.Ajusta = true;
    b.Celdas << texto;
    return b;
}

void TFormHorario::Construye()
{
    const ConfCeldaRec &r = Conf.Rec;
    int contador = 0, numero = 0;
    for (const RegistroHorario &reg : Registros) {
        ++contador;
        // contador counts every record, so range positions match HorariosElegidos. numero counts
        // only the timetables printed.
        if (!Filtro.Deja(contador, reg.Abrev, reg.Depart, Tipo == 1)) continue;
        const int x = reg.X;
        if (x < 0 || x >= CuentaRecursos(Tabla)) continue;
        const BandaInforme cabecera = Cabecera(reg, x, ++numero);
        std::vector<BandaInforme> bandas;
        std::vector<int> periodos; // of the hour rows, the first bands
        // Periods are half-hours. Hours 2 to 3 give periods 2 and 4 in whole-hour steps, or 2, 3,
        // 4 and 5 in half-hour steps.
        const int paso = MediasHoras ? 1 : 2;
        for (int p = (PrimeraHora - 1) * 2; p < UltimaHora * 2; p += paso) {
            periodos.push_back(p);
            BandaInforme b = FilaHora(x, p, p == (PrimeraHora - 1) * 2);
            // A session over several rows prints as one cell; the exports
            // read its text in each of its rows.
            if (!bandas.empty())
                for (const int c : b.SiguenArriba)
                    b.Celdas[c] = bandas.back().Celdas.value(c);
            bandas.push_back(std::move(b));
        }
        // The subject listing is built only when the layout asks for it.
        const std::vector<QStringList> lista = r.ListaProf ? ListaAsignaturas(x) : std::vector<QStringList>{};
        // The comment band also goes in when there is a listing; without comments it is only a
        // 4-unit gap.
        if (r.Comentarios || !lista.empty()) bandas.push_back(FilaComentario(x));
        // Start and width of each listing column, in characters: abbreviation 6 at 0, name 30 at
        // 6, group 6 at 36, teacher 30 at 42.
        const double cols[4][2] = {{0, 6}, {6, 30}, {36, 6}, {42, 30}};
        for (const QStringList &fila : lista) {
            BandaInforme b;
            b.Alto = AltoLineaListado;
            for (int c = 0; c < 4; ++c) {
                ElementoInforme &e = b.Texto(
                    QRectF(cols[c][0] * AnchoCaracter, 2, cols[c][1] * AnchoCaracter, AltoLineaListado),
                    fila[c], Fuente(25));
                Corta(e, AnchoUtil);
            }
            b.Celdas = fila;
            bandas.push_back(std::move(b));
        }
        // A timetable that fits a page starts on a page that holds it
        // whole; a longer one starts a page of its own and goes on to the
        // next under its header and day headings.
        double resto = 0;
        for (const BandaInforme &b : bandas)
            resto += b.Alto;
        // A timetable is long when its header and bands together exceed the page body. It then
        // asks for room for the header and its first row only.
        const bool largo = cabecera.Alto + resto > QR.AbajoCuerpo() - QR.ArribaCuerpo();
        if (largo) resto = bandas.empty() ? 0 : bandas.front().Alto;
        // Continuacion is the band set here for continuations. It is empty while the header itself
        // and the foot are placed, and the header for the rows between them.
        QR.Continuacion = {};
        if (r.UnoSolo || largo) QR.NuevaPagina();
        QR.Detalle(cabecera, resto);
        QR.Continuacion = cabecera;
        for (std::size_t i = 0; i < bandas.size(); ++i) {
            // A session that goes on past the foot of a page or column
            // begins again at the top of the next, under its header, as on
            // a first row: no cell there is left empty.
            if (i < periodos.size() && !bandas[i].SiguenArriba.isEmpty() && QR.VaAOtraColumna(bandas[i].Alto))
                QR.Detalle(FilaHora(x, periodos[i], true));
            else
                QR.Detalle(bandas[i]);
        }
        BandaInforme pie;
        // A fixed 17-unit gap after each timetable.
        pie.Alto = 17;
        QR.Continuacion = {};
        QR.Detalle(pie);
    }
}

void ImprimeVistaAlFrente(
    QWidget *duena, int desde, int hasta,
    const std::function<void(int tipo, ConfCelda &conf, FiltroHorarios &filtro)> &imprime)
{
    TMarcoSoluc *m = MarcoSoluc;
    // tipo is 0 with no window or page control. A type outside desde..hasta prints nothing.
    const int tipo = m && m->PageControl ? m->VistaDePagina(m->PageControl->PaginaActiva()) : 0;
    if (tipo < desde || tipo > hasta) return;
    ConfCelda &conf = *m->ConfDeVista(tipo);
    AjustaVistaADatos(conf);
    // The colour and the whole layout are kept, to tell afterwards what the dialog changed.
    const std::uint8_t color = conf.Rec.Color;
    const ConfCelda antes = conf;

    FiltroHorarios filtro;
    {
        TFormSelecImprimir d(duena, conf, tipo);
        // Its OK refuses a choice that names no timetable of the window.
        d.Marco = m;
        TraduceForm(&d);
        const int r = d.exec();
        // What the dialog left in the view's layout (a header default or
        // deletion stays after Cancel too) is kept with the data set's
        // configuration when the data set is saved: leaving it asks first.
        // The colour holds for this print alone.
        ConfCelda despues = conf;
        // The colour is left out of the comparison, since it changes for this print alone.
        despues.Rec.Color = color;
        if (ConfCeldaCambiada(antes, despues)) MarcaConfigModificada();
        // Cancel stops here, after any layout change has been marked.
        if (r != plat::RespOk) return;
        filtro = d.Eleccion;
    }
    QApplication::processEvents();

    imprime(tipo, conf, filtro);
    // The colour the dialog set is undone once the print is built.
    conf.Rec.Color = color;
}

void ImprimeHorario(QWidget *duena)
{
    // The view is the timetable tab in front.
    const auto imprime = [duena](int tipo, ConfCelda &conf, FiltroHorarios &filtro) {
        TFormHorario f(conf, tipo);
        f.Filtro = filtro;
        f.LeeRegistros();
        {
            // A busy cursor shows while the timetables are laid out, not while the preview is
            // shown.
            plat::CursorOcupado reloj;
            f.PreparaPagina();
            f.Construye();
        }
        Previsualiza(f.QR, duena);
    };
    // Only the teacher, group and room views print from here.
    ImprimeVistaAlFrente(duena, kVistaProf, kVistaAula, imprime);
}

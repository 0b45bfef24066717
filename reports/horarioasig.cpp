#include "reports/horarioasig.h"

#include "core/busquedas.h"
#include "core/config.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "reports/horarioasig_textos.h"
#include "reports/listado.h"
#include "reports/vistaprevia.h"
#include "ui/ayuda.h"
#include "ui/combobusqueda.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormHorarioPorAsig *FormHorarioPorAsig = nullptr;
TFormSelecAsig *FormSelecAsig = nullptr;

namespace {

template <std::size_t N> QString Texto(const char (&c)[N])
{
    return plat::DesdeAnsi(std::string_view(c, strnlen(c, N)));
}

// A session's line: the teacher's name, then its group and room in
// brackets; what the session lacks leaves nothing, so that no line begins
// with a blank and a session with none of the three gives no line.
QString Entrada(const SesionRec &s)
{
    const int p = ProfSesion(s), g = GrupSesion(s), a = AulaSesion(s);
    QStringList partes;
    if (p >= 0) partes << Texto(ListaProf[p].NOMBRE).trimmed();
    QStringList lugar;
    if (g >= 0) lugar << Texto(ListaGrup[g].ABREV);
    if (a >= 0) lugar << Texto(ListaAula[a].ABREV);
    if (!lugar.isEmpty()) partes << QLatin1Char('(') + lugar.join(QLatin1Char('-')) + QLatin1Char(')');
    partes.removeAll(QString());
    return partes.join(QLatin1Char(' '));
}

const QString kTabla = QStringLiteral("horarioasig.dbf");

} // namespace

bool ConstruyeHorarioAsig(const QString &abrev, TablaHorarioAsig &t)
{
    t = TablaHorarioAsig{};
    // The choice is held in 12 bytes: a longer text is cut.
    std::string a = plat::AAnsi(abrev);
    if (a.size() > 11) a.resize(11);
    if (a.empty()) return false;
    const std::int32_t id = BuscaNomAsg(a.c_str(), -1);
    if (id < 0 || id >= NNomAsg || id >= IdVacio) return false;
    t.NombreAsignatura = Texto(ListaNomAsg[id].NOMBRE);

    // The table, made again, a row per period with the entries of each day
    // in its memo fields; the index N finds a period's row.
    const QString carpeta = plat::DirPrograma();
    plat::BorraTabla(carpeta, kTabla);
    std::vector<plat::DefCampo> campos{plat::CampoEnteroCorto(QStringLiteral("N")),
                                       plat::CampoTexto(QStringLiteral("Hora"), 30)};
    for (int d = 1; d <= 7; ++d)
        campos.push_back(plat::CampoMemo(QStringLiteral("Dia%1").arg(d)));
    plat::CreaTabla(carpeta, kTabla, campos, {plat::Indice(QStringLiteral("N"))},
                    plat::ArchivoIndice::Produccion);
    int cuenta[7][40] = {};
    {
        plat::Tabla tabla(carpeta, kTabla);
        tabla.SetIndexName(QStringLiteral("N"));
        tabla.Open();
        const int porDia = NHoras * 2;
        for (int n = 0; n < porDia && n < 40; n += MediasHoras ? 1 : 2) {
            tabla.Append();
            tabla.FieldByName(QStringLiteral("N")).SetAsInteger(n);
            tabla.FieldByName(QStringLiteral("Hora")).SetAsString(Texto(TextosHoras[n].TEXTOHOR));
            tabla.Post();
        }
        for (int i = 0; porDia > 0 && i <= UltimaSesion; ++i) {
            const SesionRec *s = SesionEnUso(i);
            if (!s || s->NomAsg != id || s->Inicio < 0) continue;
            const int periodo = s->Inicio % porDia, dia = s->Inicio / porDia;
            const QString entrada = Entrada(*s);
            if (dia >= 7 || periodo >= 40 || entrada.isEmpty() || !tabla.FindKey({periodo})) continue;
            ++cuenta[dia][periodo];
            tabla.Edit();
            plat::Campo &celda = tabla.FieldByName(QStringLiteral("Dia%1").arg(dia + 1));
            celda.SetAsString(celda.AsString() + entrada + QStringLiteral("\r\n"));
            tabla.Post();
        }
    }
    for (const auto &d : cuenta)
        for (int c : d)
            t.MaxEntradas = std::max(t.MaxEntradas, c);

    // The report's rows, from the table in record order.
    plat::Tabla tabla(carpeta, kTabla);
    tabla.Open();
    for (tabla.First(); !tabla.Eof(); tabla.Next()) {
        FilaHorarioAsig f;
        f.N = tabla.FieldByName(QStringLiteral("N")).AsInteger();
        f.Hora = tabla.FieldByName(QStringLiteral("Hora")).AsString();
        for (int d = 0; d < 7; ++d)
            f.Dia[d] = tabla.FieldByName(QStringLiteral("Dia%1").arg(d + 1)).AsString();
        t.Filas.push_back(f);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The report

TFormHorarioPorAsig::TFormHorarioPorAsig(const TablaHorarioAsig &tabla)
{
    FormHorarioPorAsig = this;
    // The report goes by the title it prints, which names the subject.
    const QString titulo = Texto(TituloHorario) + QStringLiteral(" - ") + tabla.NombreAsignatura;
    QR.Titulo = titulo;
    QR.Papel = PapelInforme{297, 210, 10, 10, 10, 10, 1, 0};
    const double ancho = QR.AnchoColumna();
    const QFont arial7(QStringLiteral("Arial"), 7), arial8(QStringLiteral("Arial"), 8),
        arial6(QStringLiteral("Arial"), 6);
    QFont negrita(QStringLiteral("Arial"), 10);
    negrita.setBold(true);

    // The page header: date and time, product, title, centre and the days
    // over their columns: a column for each day of the week, so that a
    // sixth and seventh day print too and a shorter week shows no empty day.
    const double horas = 72;
    const int dias = std::clamp<int>(NDias, 1, 7);
    const double columna = (ancho - horas) / dias;
    BandaInforme &cab = QR.CabeceraPagina;
    cab.Alto = 64;
    ElementoInforme &fecha = cab.Texto({0, 0, 200, 14}, QString(), arial7);
    fecha.Expr = Expresion::FechaHora;
    cab.Texto({ancho - 120, 0, 120, 14}, QStringLiteral("Dartomel"), arial7).Alineacion =
        Qt::AlignRight | Qt::AlignTop;
    cab.Texto({0, 16, ancho, 18}, titulo, negrita);
    cab.Texto({0, 34, ancho, 14}, NombreCentro(), arial7);
    // The exports begin with the title over the hours and the days over
    // their cells, as a timetable's heading row.
    QR.TitulosColumnas = QStringList{titulo};
    for (int d = 0; d < dias; ++d) {
        cab.Texto({horas + d * columna + 2, 50, columna - 4, 12}, NombresDias[d], arial7);
        QR.TitulosColumnas << NombresDias[d];
    }
    cab.Linea({0, cab.Alto - 1}, {ancho, cab.Alto - 1});

    // A row per period: its hour and the days, framed. Each row is as high
    // as its cells take, their entries wrapped in their columns in the font
    // they are drawn in (a teacher's name may take two lines), so that no
    // entry is cut.
    auto banda = [&](const QString &hora, const QStringList &textos) {
        double dentro = AltoTextoAjustado(hora, arial8, horas - 4);
        for (const QString &t : textos)
            dentro = std::max(dentro, AltoTextoAjustado(t, arial6, columna - 4));
        // A little room under the last line, so that it does not touch the
        // frame.
        dentro = std::ceil(dentro) + 2;
        const double alto = dentro + 1;
        BandaInforme b;
        b.Alto = alto;
        b.Recuadro({0, 0, ancho, alto});
        // The hour's column and the days but the last end in a line; the
        // texts stand a little off the lines.
        b.Texto({2, 0, horas - 4, dentro}, hora, arial8);
        b.Celdas << hora;
        for (int d = 0; d < dias; ++d) {
            const double x = horas + d * columna;
            b.Linea({x, 0}, {x, alto});
            b.Texto({x + 2, 0, columna - 4, dentro}, textos[d], arial6).Ajusta = true;
            // A row of the exports is a row of the file: the entries of a
            // cell follow one another as the timetables write theirs.
            b.Celdas << QString(textos[d]).replace(QLatin1Char('\n'), QStringLiteral(" / "));
        }
        return b;
    };
    const double cuerpo = QR.AbajoCuerpo() - QR.ArribaCuerpo();
    for (const FilaHorarioAsig &f : tabla.Filas) {
        QStringList textos;
        std::vector<QStringList> entradas;
        for (int d = 0; d < dias; ++d) {
            QString texto = f.Dia[d];
            texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
            textos << texto;
            entradas.push_back(texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n')));
        }
        const BandaInforme entera = banda(f.Hora, textos);
        if (entera.Alto <= cuerpo) {
            QR.Detalle(entera);
            continue;
        }
        // A row higher than a page goes on over the pages that follow: each
        // piece, under its hour again, takes the next entries of each day
        // that fit the room it has. The exports take the row once, whole.
        std::vector<qsizetype> siguiente(std::size_t(dias), 0);
        for (bool primera = true;; primera = false) {
            bool quedan = false;
            for (int d = 0; d < dias; ++d)
                quedan = quedan || siguiente[std::size_t(d)] < entradas[std::size_t(d)].size();
            if (!quedan) break;
            // The first piece fills what is left of the page, unless that is
            // little.
            const double arriba = QR.Paginas().empty() ? QR.ArribaCuerpo() : QR.YActual();
            const double queda = QR.AbajoCuerpo() - arriba;
            const double sitio = primera && queda >= cuerpo / 4 ? queda : cuerpo;
            QStringList trozo;
            for (int d = 0; d < dias; ++d) {
                const QStringList &e = entradas[std::size_t(d)];
                qsizetype &i = siguiente[std::size_t(d)];
                QStringList aqui;
                while (i < e.size()) {
                    aqui << e[i];
                    if (aqui.size() > 1 &&
                        std::ceil(AltoTextoAjustado(aqui.join(QLatin1Char('\n')), arial6, columna - 4)) + 3 >
                            sitio) {
                        aqui.removeLast();
                        break;
                    }
                    ++i;
                }
                trozo << aqui.join(QLatin1Char('\n'));
            }
            BandaInforme b = banda(f.Hora, trozo);
            if (primera)
                b.Celdas = entera.Celdas;
            else
                b.Exporta = false;
            QR.Detalle(b);
        }
    }
}

TFormHorarioPorAsig::~TFormHorarioPorAsig()
{
    if (FormHorarioPorAsig == this) FormHorarioPorAsig = nullptr;
}

void TFormHorarioPorAsig::Previsualiza(QWidget *padre)
{
    ::Previsualiza(QR, padre);
}

// ---------------------------------------------------------------------------
// The picker

TFormSelecAsig::TFormSelecAsig(QWidget *propietario) : FormaModal(propietario)
{
    namespace t = txt::SelecAsig;
    setObjectName(QStringLiteral("FormSelecAsig"));
    PonContextoAyuda(this, 6003);
    setWindowTitle(t::FormSelecAsig.Defecto());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    LSelecAsig = Nombra(new QLabel(this), t::LSelecAsig);
    QPalette p = LSelecAsig->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    LSelecAsig->setPalette(p);
    QFont f = LSelecAsig->font();
    f.setBold(true);
    LSelecAsig->setFont(f);
    v->addWidget(LSelecAsig);
    wwDBLookupComboDlgNomAsg = new ComboBusqueda(this);
    wwDBLookupComboDlgNomAsg->setObjectName(QStringLiteral("wwDBLookupComboDlgNomAsg"));
    wwDBLookupComboDlgNomAsg->PonLongitudMaxima(11);
    if (DataMod) {
        try {
            if (!DataMod->TablaNomAsgList.Active()) DataMod->TablaNomAsgList.Open();
        } catch (const plat::ErrorTabla &) {
        }
        wwDBLookupComboDlgNomAsg->PonTablaLista(&DataMod->TablaNomAsgList);
    }
    wwDBLookupComboDlgNomAsg->PonCampoBusqueda(QStringLiteral("ABREV"));
    wwDBLookupComboDlgNomAsg->PonColumnas(
        {{QStringLiteral("ABREV"), QString(), 4}, {QStringLiteral("NOMBRE"), QString(), 40}});
    wwDBLookupComboDlgNomAsg->PonTituloLista(Mensaje(t::SNombresAsignaturas));
    v->addWidget(wwDBLookupComboDlgNomAsg);
    auto *b = new QHBoxLayout;
    BOK = Nombra(new QPushButton(this), t::BOK);
    BCancel = Nombra(new QPushButton(this), t::BCancel);
    BOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BOK->setDefault(true);
    BCancel->setAutoDefault(false);
    b->addStretch(1);
    b->addWidget(BOK);
    b->addWidget(BCancel);
    v->addLayout(b);
    setMinimumWidth(420);
    connect(BOK, &QPushButton::clicked, this, &TFormSelecAsig::BOKClick);
    connect(BCancel, &QPushButton::clicked, this, &FormaModal::reject);
    FormSelecAsig = this;
}

TFormSelecAsig::~TFormSelecAsig()
{
    if (FormSelecAsig == this) FormSelecAsig = nullptr;
}

void TFormSelecAsig::BOKClick()
{
    const QString abrev = wwDBLookupComboDlgNomAsg->Texto().trimmed();
    if (!ConstruyeHorarioAsig(abrev, Tabla)) {
        // Nothing is printed; the picker stays for another choice.
        plat::Ui().Caja(abrev.isEmpty() ? Mensaje(txt::SelecAsig::SEligeAsignatura)
                                        : MensajeF(txt::SelecAsig::SSinAsignatura, {abrev}),
                        TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        wwDBLookupComboDlgNomAsg->setFocus();
        return;
    }
    NombreAsignatura = Tabla.NombreAsignatura;
    MaxEntradas = Tabla.MaxEntradas;
    TFormHorarioPorAsig informe(Tabla);
    informe.Previsualiza(this);
    accept();
}

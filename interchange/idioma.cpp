#include "interchange/idioma.h"

#include "core/config.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/textos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/edicion_textos.h"
#include "interchange/idioma2.h"
#include "interchange/idioma2_textos.h"
#include "interchange/idioma_textos.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "solution/soluc_estado_textos.h"
#include "ui/ayuda.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <cstring>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

TFormCambioIdioma *FormCambioIdioma = nullptr;

namespace {

constexpr int kAnchoNumero = 44;
constexpr int kAnchoDia = 104;
// The periods and the cell labels are kept in the configuration files.
constexpr dialogo::Archivo kConfig = dialogo::Archivo::Configuracion;

// The start of a period as its column asks for it, hh:mm (h:mm too): a
// time of the day. Empty is no time, and prints nothing.
QString RechazoHora(const QString &texto)
{
    static const QRegularExpression hora(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]$"));
    const QString t = texto.trimmed();
    if (t.isEmpty() || hora.match(t).hasMatch()) return {};
    return MensajeF(txt::Otros::SHoraMal, {t});
}

// The length of a period: whole minutes, in figures.
QString RechazoMinutos(const QString &texto)
{
    static const QRegularExpression minutos(QStringLiteral("^[0-9]+$"));
    const QString t = texto.trimmed();
    if (t.isEmpty() || minutos.match(t).hasMatch()) return {};
    return MensajeF(txt::Otros::SMinutosMal, {t});
}

QTableWidget *Tabla(QWidget *padre, const char *nombre, int filas, const QStringList &titulos,
                    const std::vector<int> &anchos, std::map<int, dialogo::Guardable> largos)
{
    auto *t = new QTableWidget(filas, int(titulos.size()), padre);
    t->setObjectName(QLatin1String(nombre));
    t->setHorizontalHeaderLabels(titulos);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(filas > 7 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    int ancho = 2 * t->frameWidth();
    for (int c = 0; c < int(anchos.size()); ++c) {
        t->setColumnWidth(c, anchos[size_t(c)]);
        ancho += anchos[size_t(c)];
    }
    if (filas > 7) ancho += t->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    t->setFixedWidth(ancho);
    // Enter ends the edit and goes on to the next cell, as Tab does.
    t->setItemDelegate(new dialogo::DelegadoGuardable(std::move(largos), true, t));
    return t;
}

// A locked heading cell: the number of a row.
QTableWidgetItem *Cabecera(const QString &texto)
{
    auto *i = new QTableWidgetItem(texto);
    i->setFlags(Qt::ItemIsEnabled);
    i->setBackground(QPalette().button());
    i->setTextAlignment(Qt::AlignCenter);
    return i;
}

QString Campo(const char *c, std::size_t n)
{
    return plat::DesdeAnsiCampo(c, n);
}

// Titles and day names are single entries of the language file and print on
// one line: a line break pasted into one becomes a blank.
QString EnUnaLinea(QString texto)
{
    for (QChar &c : texto)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return texto;
}

} // namespace

TFormCambioIdioma::TFormCambioIdioma(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::CambioIdioma;
    setObjectName(QStringLiteral("FormCambioIdioma"));
    // A page of its own: 1075 is the backup settings'.
    PonContextoAyuda(this, 20075);
    setWindowTitle(Mensaje(t::FormCambioIdioma));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    LHorario = Nombra(new QLabel(this), t::LHorario);
    LProfesor = Nombra(new QLabel(this), t::LProfesor);
    LGrupo = Nombra(new QLabel(this), t::LGrupo);
    LAula = Nombra(new QLabel(this), t::LAula);
    // A title is kept in 20 characters, and an empty one would be read
    // back as the text the program comes with.
    auto edicion = [this](const char *nombre, QLabel *etiqueta) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setMinimumWidth(170);
        dialogo::CajaGuardable(e, {kNombreDia - 1, false, dialogo::Archivo::Idioma});
        etiqueta->setBuddy(e);
        return e;
    };
    EdHorario = edicion("EdHorario", LHorario);
    EdProf = edicion("EdProf", LProfesor);
    EdGrup = edicion("EdGrup", LGrupo);
    EdAula = edicion("EdAula", LAula);

    const QString numero = Mensaje(t::ColNumero), texto = Mensaje(t::ColTexto);
    LDIAS = Nombra(new QLabel(this), t::LDIAS);
    // A day name, like a title, is one of the language's texts: never empty.
    OvcTableDias = Tabla(this, "OvcTableDias", 7, {numero, texto}, {34, 170},
                         {{1, {kNombreDia - 1, false, dialogo::Archivo::Idioma}}});
    LHORAS = Nombra(new QLabel(this), t::LHORAS);
    OvcTableHoras =
        Tabla(this, "OvcTableHoras", 40, {numero, texto, Mensaje(t::ColHora), Mensaje(t::ColDuracion)},
              {kAnchoNumero, 140, 100, 110},
              {{1, {15, true, kConfig}},
               {2, {5, true, kConfig, RechazoHora}},
               {3, {3, true, kConfig, RechazoMinutos}}});
    LTexto = Nombra(new QLabel(this), t::LTexto);
    Linicio = Nombra(new QLabel(this), t::Linicio);
    LDuracion = Nombra(new QLabel(this), t::LDuracion);
    QStringList columnas{numero};
    std::vector<int> anchos{kAnchoNumero};
    std::map<int, dialogo::Guardable> largos;
    for (int d = 1; d <= 7; ++d) {
        columnas << QString();
        anchos.push_back(kAnchoDia);
        largos[d] = {15, true, kConfig};
    }
    OvcTableDiasHoras = Tabla(this, "OvcTableDiasHoras", 40, columnas, anchos, largos);
    // The day names stand over the columns instead of the table's own row
    // of headings.
    OvcTableDiasHoras->horizontalHeader()->hide();
    QLabel **dias[7] = {&LLunes, &LMartes, &LMiercoles, &LJueves, &LViernes, &LSabado, &LDomingo};
    const char *nombresDias[7] = {"LLunes",   "LMartes", "LMiercoles", "LJueves",
                                  "LViernes", "LSabado", "LDomingo"};
    for (int d = 0; d < 7; ++d) {
        *dias[d] = new QLabel(this);
        (*dias[d])->setObjectName(QLatin1String(nombresDias[d]));
        (*dias[d])->setFixedWidth(kAnchoDia);
        (*dias[d])->setAlignment(Qt::AlignCenter);
        (*dias[d])->setFrameShape(QFrame::StyledPanel);
        // They show the day names in force, not texts of the dialog.
        NoTraducir(*dias[d]);
    }
    BOK = Nombra(new QPushButton(this), t::BOK);
    BOK->setDefault(true);
    BOK->setAutoDefault(false);

    // Titles and days at the left, the periods at the right, the cell
    // labels across below.
    auto *todo = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    todo->addLayout(arriba);
    auto *izquierda = new QVBoxLayout;
    arriba->addLayout(izquierda);
    auto *titulos = new QFormLayout;
    titulos->addRow(LHorario, EdHorario);
    titulos->addRow(LProfesor, EdProf);
    titulos->addRow(LGrupo, EdGrup);
    titulos->addRow(LAula, EdAula);
    izquierda->addLayout(titulos);
    izquierda->addSpacing(8);
    izquierda->addWidget(LDIAS);
    izquierda->addWidget(OvcTableDias);
    OvcTableDias->setFixedHeight(OvcTableDias->horizontalHeader()->sizeHint().height() +
                                 7 * OvcTableDias->verticalHeader()->defaultSectionSize() +
                                 2 * OvcTableDias->frameWidth());
    izquierda->addStretch(1);
    arriba->addSpacing(16);
    auto *derecha = new QVBoxLayout;
    arriba->addLayout(derecha);
    derecha->addWidget(LHORAS);
    auto *encabezados = new QHBoxLayout;
    encabezados->setSpacing(0);
    encabezados->addSpacing(kAnchoNumero + OvcTableHoras->frameWidth());
    for (auto [etiqueta, ancho] : {std::pair{LTexto, 140}, {Linicio, 100}, {LDuracion, 110}}) {
        etiqueta->setFixedWidth(ancho);
        etiqueta->setAlignment(Qt::AlignCenter);
        encabezados->addWidget(etiqueta);
    }
    encabezados->addStretch(1);
    derecha->addLayout(encabezados);
    derecha->addWidget(OvcTableHoras, 1);
    arriba->addStretch(1);

    auto *etiquetasDias = new QHBoxLayout;
    etiquetasDias->setSpacing(0);
    etiquetasDias->addSpacing(kAnchoNumero + OvcTableDiasHoras->frameWidth());
    for (QLabel **d : dias)
        etiquetasDias->addWidget(*d);
    etiquetasDias->addStretch(1);
    todo->addSpacing(8);
    todo->addLayout(etiquetasDias);
    todo->addWidget(OvcTableDiasHoras, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BOK);
    todo->addLayout(botones);

    for (QTableWidget *tabla : {OvcTableDias, OvcTableHoras, OvcTableDiasHoras})
        connect(tabla, &QTableWidget::itemChanged, this,
                [this, tabla](QTableWidgetItem *i) { CeldaEditada(tabla, i->row(), i->column()); });
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    // With its title bar and the desktop's panel it still fits a laptop's
    // 768 lines; the grid of days and hours scrolls.
    resize(880, 660);
    FormCambioIdioma = this;
    iniciales_ = TextosActuales();
    FormCreate();
}

TFormCambioIdioma::~TFormCambioIdioma()
{
    if (FormCambioIdioma == this) FormCambioIdioma = nullptr;
}

void TFormCambioIdioma::FormCreate()
{
    // The titles and days in force, those the prints use: accepted as they
    // are shown, nothing changes.
    EdHorario->setText(Campo(TituloHorario, 21));
    EdProf->setText(Campo(TituloProfesor, 21));
    EdGrup->setText(Campo(TituloGrupo, 21));
    EdAula->setText(Campo(TituloAula, 21));
    MuestraDias();
    LlenaTablas();
    // One row per hour while half hours are not in use.
    for (int r = 1; r < 40; r += 2) {
        OvcTableHoras->setRowHidden(r, !MediasHoras);
        OvcTableDiasHoras->setRowHidden(r, !MediasHoras);
    }
}

void TFormCambioIdioma::LlenaTablas()
{
    llenando_ = true;
    for (int d = 0; d < 7; ++d) {
        OvcTableDias->setItem(d, 0, Cabecera(QString::number(d + 1)));
        OvcTableDias->setItem(d, 1, new QTableWidgetItem(NombresDias[d]));
    }
    for (int r = 0; r < 40; ++r) {
        const HoraRec &h = TextosHoras[r];
        const QString numero = Campo(h.Numero, sizeof h.Numero);
        OvcTableHoras->setItem(r, 0, Cabecera(numero));
        OvcTableHoras->setItem(r, 1, new QTableWidgetItem(Campo(h.TEXTOHOR, sizeof h.TEXTOHOR)));
        OvcTableHoras->setItem(r, 2, new QTableWidgetItem(Campo(h.HORADESDE, sizeof h.HORADESDE)));
        OvcTableHoras->setItem(r, 3, new QTableWidgetItem(Campo(h.MINUTOS, sizeof h.MINUTOS)));
        OvcTableDiasHoras->setItem(r, 0, Cabecera(numero));
        for (int d = 0; d < 7; ++d)
            OvcTableDiasHoras->setItem(r, d + 1, new QTableWidgetItem(Campo(EtiquetasCelda[d][r], 21)));
    }
    llenando_ = false;
}

void TFormCambioIdioma::MuestraDias()
{
    QLabel *dias[7] = {LLunes, LMartes, LMiercoles, LJueves, LViernes, LSabado, LDomingo};
    for (int d = 0; d < 7; ++d)
        dias[d]->setText(NombresDias[d]);
}

void TFormCambioIdioma::CeldaEditada(QTableWidget *tabla, int fila, int columna)
{
    if (llenando_ || fila < 0 || columna < 1) return;
    const QTableWidgetItem *i = tabla->item(fila, columna);
    const std::string texto = plat::AAnsi(EnUnaLinea(i ? i->text() : QString()));
    if (tabla == OvcTableDias && fila < 7) {
        char nombre[kNombreDia];
        plat::CopiaAnsiCampo(nombre, sizeof nombre, texto);
        NombresDias[fila] = plat::DesdeAnsiCampo(nombre, sizeof nombre);
        MuestraDias();
    } else if (tabla == OvcTableHoras && fila < 40) {
        HoraRec &h = TextosHoras[fila];
        if (columna == 1)
            plat::CopiaAnsiCampo(h.TEXTOHOR, sizeof h.TEXTOHOR, texto);
        else if (columna == 2)
            h.LargoDesde = std::uint8_t(plat::CopiaAnsiCampo(h.HORADESDE, sizeof h.HORADESDE, texto));
        else if (columna == 3)
            h.LargoMinutos = std::uint8_t(plat::CopiaAnsiCampo(h.MINUTOS, sizeof h.MINUTOS, texto));
    } else if (tabla == OvcTableDiasHoras && fila < 40 && columna <= 7) {
        plat::CopiaAnsiCampo(EtiquetasCelda[columna - 1][fila], 21, texto);
    }
}

void TFormCambioIdioma::BOKClick()
{
    // Nothing is written while a title or a cell holds a text its file
    // cannot keep.
    if (!dialogo::GuardablesAhora(this)) return;
    // The language file in use, or the one the lookups would open.
    plat::ArchivoIni propio(RutaArchivoIdioma());
    plat::ArchivoIni &idioma = ArchivoIdioma() ? *ArchivoIdioma() : propio;
    const std::pair<QLineEdit *, std::pair<char *, const TextoDef *>> titulos[] = {
        {EdHorario, {TituloHorario, &txt::Otros::SHorario}},
        {EdProf, {TituloProfesor, &txt::Otros::SProfe}},
        {EdGrup, {TituloGrupo, &txt::Otros::SGrupo}},
        {EdAula, {TituloAula, &txt::Otros::SAula}},
    };
    // The language file takes the titles and day names the user changed;
    // one left as it was shown stays there as the language names it.
    bool bien = true;
    for (const auto &[edicion, destino] : titulos) {
        const auto &[titulo, clave] = destino;
        char nuevo[21];
        plat::CopiaAnsiCampo(nuevo, sizeof nuevo, plat::AAnsi(EnUnaLinea(edicion->text())));
        if (std::strncmp(nuevo, titulo, sizeof nuevo) == 0) continue;
        std::memcpy(titulo, nuevo, sizeof nuevo);
        bien = bien && idioma.EscribeAnsi(clave->seccion, clave->clave, titulo);
    }
    const TextoDef *dias[7] = {&txt::Otros::SLunes,  &txt::Otros::SMartes,  &txt::Otros::SMiercoles,
                               &txt::Otros::SJueves, &txt::Otros::SViernes, &txt::Otros::SSabado,
                               &txt::Otros::SDomingo};
    for (int d = 0; d < 7 && bien; ++d)
        if (NombresDias[d] != iniciales_.dias[d])
            bien = idioma.Escribe(dias[d]->Seccion(), dias[d]->Clave(), NombresDias[d]);
    if (!bien)
        plat::Ui().Caja(MensajeF(txt::Otros::SErrGuardaIdioma, {idioma.Ruta(), idioma.Error()}),
                        TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    // The titles, periods and cell labels are kept in the data set's
    // configuration file too, which only a save of the data set writes.
    if (!Iguales(TextosActuales(), iniciales_)) MarcaConfigModificada();
    done(plat::RespOk);
}

void TFormCambioIdioma::done(int resultado)
{
    if (resultado != plat::RespOk) {
        // A cell still being typed into, committed as its editor loses the
        // focus while the dialog closes, is dropped with the rest.
        llenando_ = true;
        PonTextos(iniciales_);
    }
    FormaModal::done(resultado);
}

TFormCambioIdioma::Textos TFormCambioIdioma::TextosActuales()
{
    Textos t;
    std::memcpy(t.titulos[0], TituloHorario, 21);
    std::memcpy(t.titulos[1], TituloProfesor, 21);
    std::memcpy(t.titulos[2], TituloGrupo, 21);
    std::memcpy(t.titulos[3], TituloAula, 21);
    for (int d = 0; d < 7; ++d)
        t.dias[d] = NombresDias[d];
    std::memcpy(t.horas, TextosHoras, sizeof t.horas);
    std::memcpy(t.etiquetas, EtiquetasCelda, sizeof t.etiquetas);
    return t;
}

void TFormCambioIdioma::PonTextos(const Textos &t)
{
    std::memcpy(TituloHorario, t.titulos[0], 21);
    std::memcpy(TituloProfesor, t.titulos[1], 21);
    std::memcpy(TituloGrupo, t.titulos[2], 21);
    std::memcpy(TituloAula, t.titulos[3], 21);
    for (int d = 0; d < 7; ++d)
        NombresDias[d] = t.dias[d];
    std::memcpy(TextosHoras, t.horas, sizeof t.horas);
    std::memcpy(EtiquetasCelda, t.etiquetas, sizeof t.etiquetas);
}

bool TFormCambioIdioma::Iguales(const Textos &a, const Textos &b)
{
    // The day names are the language file's, which OK has written.
    return std::memcmp(a.titulos, b.titulos, sizeof a.titulos) == 0 &&
           std::memcmp(a.horas, b.horas, sizeof a.horas) == 0 &&
           std::memcmp(a.etiquetas, b.etiquetas, sizeof a.etiquetas) == 0;
}

int MuestraCambioTextosImpresion(QWidget *owner)
{
    TFormCambioIdioma d(owner);
    TraduceForm(&d);
    if (const QScreen *pantalla = d.screen())
        d.move(pantalla->availableGeometry().center() - d.rect().center());
    return d.exec();
}

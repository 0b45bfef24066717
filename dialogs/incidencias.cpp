/*
 * Shows the incidents table as a read-only grid of one word-wrapped column, with buttons to print
 * and to close. MuestraIncidencias first opens the table on its own just to count its rows. When
 * there are none, or the table cannot be opened, it returns without a window. Otherwise it builds
 * the dialog, opens the dialog's table through AbreTabla, centres the dialog on its screen and
 * runs it modally. FormIncidencias points to the dialog from its constructor until its destructor,
 * which clears it only while it still points there.
 */
#include "dialogs/incidencias.h"

#include "core/archivos_textos.h"
#include "core/principal.h"
#include "dialogs/incidencias_textos.h"
#include "platform/interfaz.h"
#include "ui/ayuda.h"
#include "ui/modelotabla.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

TFormIncidencias *FormIncidencias = nullptr;

TFormIncidencias::TFormIncidencias(QWidget *padre)
    : QDialog(padre), wwTableIncidencias(QStringLiteral("Zelvar"), QStringLiteral("inciden.dbf"))
{
    setObjectName(QStringLiteral("FormIncidencias"));
    PonContextoAyuda(this, 20003);
    setWindowTitle(Mensaje(txt::Incidencias::FormIncidencias));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The index is set before the table is opened, so the rows come in NASIG order.
    wwTableIncidencias.SetIndexName(QStringLiteral("NASIG"));

    auto *todo = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    todo->addLayout(cabecera);
    LDurante = Nombra(new QLabel(this), txt::Incidencias::LDurante);
    LDurante->setWordWrap(true);
    cabecera->addWidget(LDurante, 1);
    BImprimir = Nombra(new QPushButton(this), txt::Incidencias::BImprimir);
    BCerrar = Nombra(new QPushButton(this), txt::Incidencias::BCerrar);
    cabecera->addWidget(BImprimir);
    cabecera->addWidget(BCerrar);
    connect(BImprimir, &QPushButton::clicked, this, [this] { BImprimirClick(); });
    // Closing ends the dialog with RespCancelar.
    connect(BCerrar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });

    wwDBGrid1 = new QTableView(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    modelo_ = new ModeloTabla(wwTableIncidencias, this);
    modelo_->FijaColumnas(
        {ColumnaTabla(QStringLiteral("TEXTO"), Mensaje(txt::Incidencias::ColAdvertencias), 200, true)});
    wwDBGrid1->setModel(modelo_);
    wwDBGrid1->setWordWrap(true);
    wwDBGrid1->setShowGrid(true);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid only lists; its cells cannot be edited.
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Long texts wrap: the rows follow the column's width.
    connect(wwDBGrid1->horizontalHeader(), &QHeaderView::sectionResized, wwDBGrid1,
            [this] { wwDBGrid1->resizeRowsToContents(); });
    wwDBGrid1->viewport()->installEventFilter(this);
    todo->addWidget(wwDBGrid1, 1);
    resize(640, 320);
    FormIncidencias = this;
}

TFormIncidencias::~TFormIncidencias()
{
    // The table is closed only when it is open, so a window whose table never opened is destroyed
    // without a table error.
    if (wwTableIncidencias.Active()) wwTableIncidencias.Close();
    if (FormIncidencias == this) FormIncidencias = nullptr;
}

// Errors of the table propagate to the caller, which catches plat::ErrorTabla.
void TFormIncidencias::AbreTabla()
{
    wwTableIncidencias.Open();
    wwTableIncidencias.First();
    wwDBGrid1->resizeRowsToContents();
}

bool TFormIncidencias::eventFilter(QObject *o, QEvent *e)
{
    // The last column stretches with the window after the view has been
    // resized, without a word to the rows: they follow once it has.
    if (o == wwDBGrid1->viewport() && e->type() == QEvent::Resize)
        QMetaObject::invokeMethod(wwDBGrid1, &QTableView::resizeRowsToContents, Qt::QueuedConnection);
    return QDialog::eventFilter(o, e);
}

void TFormIncidencias::BImprimirClick()
{
    // The print command finds this window active and lists its table.
    activateWindow();
    if (Principal *p = PrincipalInstalada()) p->FilePrint();
}

void MuestraIncidencias(QWidget *padre)
{
    int filas = 0;
    try {
        // This table object serves only to count rows, and it is closed before the window is
        // built.
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
        t.SetIndexName(QStringLiteral("NASIG"));
        t.Open();
        filas = t.RecordCount();
        t.Close();
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + e.Texto(), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    // No incidents means no window.
    if (filas < 1) return;
    TFormIncidencias ventana(padre);
    TraduceForm(&ventana);
    try {
        ventana.AbreTabla();
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(Mensaje(txt::Otros::SImposibleAbrir) + QLatin1Char('\n') + e.Texto(), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    // The window is centred only when it has a screen; otherwise it keeps its default position.
    if (const QScreen *pantalla = ventana.screen())
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
    ventana.exec();
}

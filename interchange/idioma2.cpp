/*
 * Implements the language dialog and the free functions it shares with the rest of the program.
 * The dialog reads the sections and entries of the current language's .IDI file and shows one
 * section at a time in a two-column table. GuardaSeccion writes the table back before another
 * section or language is shown, and again on Salir. Each write applies the language again and
 * takes in any print titles it now names otherwise. titulos_ holds the titles as last seen, so
 * only the ones changed since are taken. cambiados_ collects what Salir must write to the
 * configuration files.
 */
#include "interchange/idioma2.h"

#include "core/config.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "dataentry/datos.h"
#include "dataentry/datos_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/edicion_textos.h"
#include "interchange/idioma2_textos.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "solution/soluc.h"
#include "solution/soluc_estado_textos.h"
#include "ui/ayuda.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

// A global rather than a member, so the section chosen stays across openings of the dialog during
// one run.
QString SeccionActual;
TFormCambioIdioma2 *FormCambioIdioma2 = nullptr;

namespace {

// Built from NombreIdioma at each call, so after a language switch it names the new language's
// files.
QString RutaIdioma(const QString &extension)
{
    return plat::BuscaArchivo(plat::Une(plat::DirPrograma(), NombreIdioma + extension));
}

} // namespace

TitulosIdioma TitulosDelIdioma()
{
    // Same order as TitulosIdioma and as the title globals in TomaTitulosCambiados; index i ties
    // the three together.
    const TextoDef *claves[4] = {&txt::Otros::SHorario, &txt::Otros::SProfe, &txt::Otros::SGrupo,
                                 &txt::Otros::SAula};
    TitulosIdioma t;
    for (int i = 0; i < 4; ++i) {
        char campo[21];
        // Each text is cut by Mensaje to 21 and passed through a 21-byte field, as a title global
        // keeps it, so comparisons in TomaTitulosCambiados match what the globals would hold.
        plat::CopiaAnsiCampo(campo, sizeof campo, plat::AAnsi(Mensaje(*claves[i], 21)));
        t[std::size_t(i)] = campo;
    }
    return t;
}

ParteConfig TomaTitulosCambiados(const TitulosIdioma &antes)
{
    // Must keep the order of the keys in TitulosDelIdioma.
    char *titulos[4] = {TituloHorario, TituloProfesor, TituloGrupo, TituloAula};
    const TitulosIdioma ahora = TitulosDelIdioma();
    ParteConfig tomados;
    for (int i = 0; i < 4; ++i) {
        const std::string &t = ahora[std::size_t(i)];
        // Only a title whose language text moved is taken, so a title set by hand survives.
        // Example: antes[1] "Profesor", now "Docente": TituloProfesor becomes "Docente" and
        // Titulo(1) is returned; if both are "Profesor", the global is left as it is.
        if (t == antes[std::size_t(i)]) continue;
        plat::CopiaAnsiCampo(titulos[i], 21, t);
        tomados = tomados | ParteConfig::Titulo(i);
    }
    return tomados;
}

bool CambiaIdioma(const QString &nombre)
{
    // Read before the switch, while the old language file is still the one in force.
    const TitulosIdioma antes = TitulosDelIdioma();
    if (!FijaNombreIdioma(nombre)) return false;
    // The old file is closed before the new one is opened.
    CierraArchivoIdioma();
    AbreArchivoIdioma(RutaArchivoIdioma());
    AplicaIdioma();
    // The parts taken are dropped here; the dialog finds them again through its own titulos_ in
    // TomaTitulos.
    TomaTitulosCambiados(antes);
    return true;
}

void AplicaIdioma()
{
    // Windows are translated only when a main window is installed; titles and day names are read
    // either way.
    if (Principal *p = PrincipalInstalada()) p->TraduceVentanas();
    LeeTitulosYDias();
}

TFormCambioIdioma2::TFormCambioIdioma2(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::CambioIdioma2;
    setObjectName(QStringLiteral("FormCambioIdioma2"));
    PonContextoAyuda(this, 4006);
    setWindowTitle(Mensaje(t::FormCambioIdioma2));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    Draw3D1 = new QFrame(this);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    static_cast<QFrame *>(Draw3D1)->setFrameShape(QFrame::StyledPanel);
    Draw3D1->setAutoFillBackground(true);
    LIdiomaActual = Nombra(new QLabel(Draw3D1), t::LIdiomaActual);
    // The language's name: data, not a text of the language file.
    labIdioma = new QLabel(QStringLiteral("------"), Draw3D1);
    labIdioma->setObjectName(QStringLiteral("labIdioma"));
    // Keeps TraduceForm from overwriting the language name with a text from the file.
    NoTraducir(labIdioma);
    QFont negrita = labIdioma->font();
    negrita.setBold(true);
    labIdioma->setFont(negrita);
    LParaCambiar = Nombra(new QLabel(Draw3D1), t::LParaCambiar);
    ComboBoxIdiomas = new QComboBox(Draw3D1);
    ComboBoxIdiomas->setObjectName(QStringLiteral("ComboBoxIdiomas"));
    ComboBoxIdiomas->setMinimumWidth(200);
    LSelecSeccion = Nombra(new QLabel(Draw3D1), t::LSelecSeccion);
    ComboBoxSecciones = new QComboBox(Draw3D1);
    ComboBoxSecciones->setObjectName(QStringLiteral("ComboBoxSecciones"));
    ComboBoxSecciones->setMinimumWidth(200);
    ComboBoxSecciones->setMaxVisibleItems(25);
    BSalir = Nombra(new QPushButton(Draw3D1), t::BSalir);
    BRecuperar = Nombra(new QPushButton(Draw3D1), t::BRecuperar);

    auto *g = new QGridLayout(Draw3D1);
    g->addWidget(LIdiomaActual, 0, 0);
    g->addWidget(labIdioma, 0, 1);
    g->addWidget(LParaCambiar, 1, 0);
    g->addWidget(ComboBoxIdiomas, 1, 1);
    g->addWidget(LSelecSeccion, 2, 0);
    g->addWidget(ComboBoxSecciones, 2, 1);
    g->addWidget(BRecuperar, 1, 3);
    g->addWidget(BSalir, 2, 3);
    g->setColumnStretch(2, 1);
    g->setColumnMinimumWidth(2, 24);

    // Column 0 holds the key and column 1 the text; the rows are filled by
    // ComboBoxSeccionesChange.
    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(ValueListEditor1->fontMetrics().height() + 8);
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    ValueListEditor1->setColumnWidth(0, 160);
    ValueListEditor1->setColumnWidth(1, 496);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setWordWrap(false);
    // A text is one line of the file, whatever its length; a letter the
    // file cannot hold is refused in its cell.
    ValueListEditor1->setItemDelegate(
        new dialogo::DelegadoGuardable({{1, {0, true, dialogo::Archivo::Idioma}}}, false, ValueListEditor1));
    TitulosEditor();

    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addWidget(Draw3D1);
    todo->addWidget(ValueListEditor1, 1);

    connect(ComboBoxIdiomas, &QComboBox::activated, this, [this] { ComboBoxIdiomasChange(); });
    connect(ComboBoxSecciones, &QComboBox::activated, this, [this] { ComboBoxSeccionesChange(); });
    connect(BSalir, &QPushButton::clicked, this, [this] { BSalirClick(); });
    connect(BRecuperar, &QPushButton::clicked, this, [this] { BRecuperarClick(); });
    resize(900, 600);
    // Set while the dialog exists; the destructor clears it only if it still points here.
    FormCambioIdioma2 = this;
    // Snapshots used by TomaTitulos and BSalirClick: the titles as the language names them now,
    // and the day names at opening.
    titulos_ = TitulosDelIdioma();
    std::copy(std::begin(NombresDias), std::end(NombresDias), dias_);
    FormCreate();
}

TFormCambioIdioma2::~TFormCambioIdioma2()
{
    if (FormCambioIdioma2 == this) FormCambioIdioma2 = nullptr;
}

void TFormCambioIdioma2::TitulosEditor()
{
    ValueListEditor1->setHorizontalHeaderLabels(
        {Mensaje(txt::Otros::SElemento), Mensaje(txt::Otros::STexto)});
}

void TFormCambioIdioma2::LlenaSecciones()
{
    // No combo signal is emitted while the list is refilled.
    const QSignalBlocker bloqueo(ComboBoxSecciones);
    ComboBoxSecciones->clear();
    ComboBoxSecciones->addItems(plat::ArchivoIni(RutaIdioma(QStringLiteral(".IDI"))).Secciones());
    // Nothing is shown until the user chooses a section.
    ComboBoxSecciones->setCurrentIndex(-1);
}

void TFormCambioIdioma2::FormCreate()
{
    LlenaSecciones();
    const QSignalBlocker bloqueo(ComboBoxIdiomas);
    ComboBoxIdiomas->addItems(IdiomasDisponibles());
    labIdioma->setText(NombreIdioma);
    // MatchFixedString matches without regard to case, so a lower-case list entry finds
    // NombreIdioma; when nothing matches, the index is -1 and no entry is selected.
    ComboBoxIdiomas->setCurrentIndex(ComboBoxIdiomas->findText(NombreIdioma, Qt::MatchFixedString));
}

bool TFormCambioIdioma2::GuardaSeccion()
{
    bool bien = true;
    {
        plat::ArchivoIni idioma(RutaIdioma(QStringLiteral(".IDI")));
        QList<std::pair<QString, QString>> textos;
        for (int f = 0; f < ValueListEditor1->rowCount(); ++f) {
            const QTableWidgetItem *clave = ValueListEditor1->item(f, 0);
            const QTableWidgetItem *texto = ValueListEditor1->item(f, 1);
            // A row without a key is skipped; a row with no text cell writes an empty text.
            if (clave) textos.append({clave->text(), texto ? texto->text() : QString()});
        }
        bien = GuardaSeccionIdioma(idioma, SeccionActual, textos);
        if (!bien)
            plat::Ui().Caja(MensajeF(txt::Otros::SErrGuardaIdioma, {idioma.Ruta(), idioma.Error()}),
                            TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    // Done even when the write failed. The headers are set again after the dialog is translated.
    // The titles are compared only after AplicaIdioma has read the file again.
    TraduceForm(this);
    TitulosEditor();
    AplicaIdioma();
    TomaTitulos();
    return bien;
}

void TFormCambioIdioma2::TomaTitulos()
{
    // Accumulates across saves, and titulos_ moves forward so each change is counted once.
    // Example: "Aula" edited to "Sala" gives Titulo(3) here, and a later save without further
    // change adds nothing.
    cambiados_ = cambiados_ | TomaTitulosCambiados(titulos_);
    titulos_ = TitulosDelIdioma();
}

bool TFormCambioIdioma2::TextosGuardables()
{
    if (dialogo::GuardablesAhora(this)) return true;
    // The section and the language shown stay with the text to mend.
    const QSignalBlocker secciones(ComboBoxSecciones), idiomas(ComboBoxIdiomas);
    // activated has already moved the combos; they are put back to the section and language whose
    // texts the table still holds.
    ComboBoxSecciones->setCurrentIndex(ComboBoxSecciones->findText(SeccionActual));
    ComboBoxIdiomas->setCurrentIndex(ComboBoxIdiomas->findText(NombreIdioma, Qt::MatchFixedString));
    return false;
}

void TFormCambioIdioma2::ComboBoxSeccionesChange()
{
    if (!TextosGuardables()) return;
    GuardaSeccion();
    // Rows are cleared before SeccionActual changes, so the old texts are never tied to the new
    // section.
    ValueListEditor1->setRowCount(0);
    SeccionActual = ComboBoxSecciones->currentText();
    const plat::ArchivoIni idioma(RutaIdioma(QStringLiteral(".IDI")));
    const QStringList claves = ClavesIdioma(idioma, SeccionActual);
    ValueListEditor1->setRowCount(int(claves.size()));
    for (int f = 0; f < claves.size(); ++f) {
        auto *clave = new QTableWidgetItem(claves[f]);
        // No ItemIsEditable: keys are read only.
        clave->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ValueListEditor1->setItem(f, 0, clave);
        ValueListEditor1->setItem(
            f, 1, new QTableWidgetItem(idioma.Lee(SeccionActual, claves[f]).value_or(QString())));
    }
    // Every key read whole, however long.
    ValueListEditor1->resizeColumnToContents(0);
    // At least 160 pixels wide, even for short keys.
    ValueListEditor1->setColumnWidth(0, std::max(ValueListEditor1->columnWidth(0), 160));
    // The cursor starts on the first text, so typing edits it at once.
    if (!claves.isEmpty()) ValueListEditor1->setCurrentCell(0, 1);
}

void TFormCambioIdioma2::ComboBoxIdiomasChange()
{
    if (!TextosGuardables()) return;
    GuardaSeccion();
    // With the table emptied, a later GuardaSeccion cannot write the old language's rows into the
    // new language's file.
    ValueListEditor1->setRowCount(0);
    const QString nombre = ComboBoxIdiomas->currentText();
    // The whole program takes the new language's texts; then this dialog.
    if (!CambiaIdioma(nombre)) return;
    TomaTitulos();
    labIdioma->setText(NombreIdioma);
    // The new file's sections; none is selected until the user picks one.
    LlenaSecciones();
    TraduceForm(this);
    TitulosEditor();
}

void TFormCambioIdioma2::BRecuperarClick()
{
    const int f = ValueListEditor1->currentRow();
    const QTableWidgetItem *clave = f >= 0 ? ValueListEditor1->item(f, 0) : nullptr;
    // Nothing happens with no current row or no key in it.
    if (!clave) return;
    const plat::ArchivoIni original(RutaIdioma(QStringLiteral(".INI")));
    // An entry missing from the .INI copy gives an empty text. The text goes only into the cell;
    // it reaches the file at the next GuardaSeccion.
    const QString texto = original.Lee(SeccionActual, clave->text()).value_or(QString());
    if (QTableWidgetItem *celda = ValueListEditor1->item(f, 1))
        celda->setText(texto);
    else
        ValueListEditor1->setItem(f, 1, new QTableWidgetItem(texto));
}

void TFormCambioIdioma2::BSalirClick()
{
    if (!TextosGuardables()) return;
    {
        plat::CursorOcupado espera;
        GuardaSeccion();
        // The program's file keeps the language; both files keep the print
        // titles and day names the language now names otherwise, and
        // nothing else of what waits for the data set's save.
        ParteConfig parte = cambiados_;
        // Any changed day name adds Dias; OR-ing it again changes nothing.
        for (int d = 0; d < 7; ++d)
            if (NombresDias[d] != dias_[d]) parte = parte | ParteConfig::Dias();
        Principal *p = PrincipalInstalada();
        for (const auto &[modo, suya] : {std::pair{1, parte | ParteConfig::Idioma()}, std::pair{2, parte}}) {
            // Mode 2 is skipped when no data set is loaded. Without a main window,
            // SalvaConfigAvisando does the writing.
            if (modo == 2 && !DatosCargados) continue;
            if (p)
                p->SalvaConfig(modo, suya);
            else
                SalvaConfigAvisando(modo, suya);
        }
    }
    // Closes with RespCancelar whatever was written; that is the result MuestraCambioIdioma
    // returns.
    done(plat::RespCancelar);
}

int MuestraCambioIdioma(QWidget *owner)
{
    // The dialog lives on the stack, so it is freed on return; it is translated before it is shown
    // maximized.
    TFormCambioIdioma2 d(owner);
    TraduceForm(&d);
    d.setWindowState(d.windowState() | Qt::WindowMaximized);
    return d.exec();
}

#include "dialogs/buscar.h"

#include "core/principal.h"
#include "dialogs/buscar_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/ayuda.h"
#include "ui/iconos.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormBuscar *FormBuscar = nullptr;

TFormBuscar::TFormBuscar(QWidget *duena) : QWidget(duena)
{
    namespace t = txt::Buscar;
    setObjectName(QStringLiteral("FormBuscar"));
    PonContextoAyuda(this, 1027);
    setWindowTitle(t::FormBuscar.Defecto());
    // A window of its own over the main window, which it never blocks.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose, false);

    LBuscar = Nombra(new QLabel(this), t::LBuscar);
    TextoBuscar = new QLineEdit(this);
    TextoBuscar->setObjectName(QStringLiteral("TextoBuscar"));
    LBuscar->setBuddy(TextoBuscar);
    LReemplazar = Nombra(new QLabel(this), t::LReemplazar);
    TextoReemplazar = new QLineEdit(this);
    TextoReemplazar->setObjectName(QStringLiteral("TextoReemplazar"));
    LReemplazar->setBuddy(TextoReemplazar);
    for (QLineEdit *e : {TextoBuscar, TextoReemplazar})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);

    RBDireccion = Nombra(new QGroupBox(this), t::RBDireccion);
    RBAdelante = Nombra(new QRadioButton(RBDireccion), t::RBAdelante);
    RBAdelante->setIcon(IconoEstandar(QStyle::SP_ArrowDown));
    RBAtras = Nombra(new QRadioButton(RBDireccion), t::RBAtras);
    RBAtras->setIcon(IconoEstandar(QStyle::SP_ArrowUp));
    RBAdelante->setChecked(true);
    auto *direcciones = new QHBoxLayout(RBDireccion);
    direcciones->addWidget(RBAdelante);
    direcciones->addWidget(RBAtras);

    CBPalabraCompleta = Nombra(new QCheckBox(this), t::CBPalabraCompleta);
    CBMayoMin = Nombra(new QCheckBox(this), t::CBMayoMin);
    CBMayoMin->setChecked(true);

    BBusca = Nombra(new QPushButton(this), t::BBusca);
    BReemplazar = Nombra(new QPushButton(this), t::BReemplazar);
    BReemplazaTodo = Nombra(new QPushButton(this), t::BReemplazaTodo);
    BBusca->setDefault(true);

    auto *textos = new QGridLayout;
    textos->addWidget(LBuscar, 0, 0);
    textos->addWidget(TextoBuscar, 0, 1);
    textos->addWidget(LReemplazar, 1, 0);
    textos->addWidget(TextoReemplazar, 1, 1);
    auto *opciones = new QVBoxLayout;
    opciones->addWidget(CBPalabraCompleta);
    opciones->addWidget(CBMayoMin);
    auto *medio = new QHBoxLayout;
    medio->addWidget(RBDireccion);
    medio->addLayout(opciones);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BBusca);
    botones->addWidget(BReemplazar);
    botones->addWidget(BReemplazaTodo);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(textos);
    todo->addLayout(medio);
    todo->addLayout(botones);

    connect(BBusca, &QPushButton::clicked, this, &TFormBuscar::BBuscaClick);
    connect(BReemplazar, &QPushButton::clicked, this, &TFormBuscar::BReemplazarClick);
    connect(BReemplazaTodo, &QPushButton::clicked, this, &TFormBuscar::ReemplazaTodo0Click);
    connect(TextoBuscar, &QLineEdit::returnPressed, this, &TFormBuscar::BBuscaClick);
    adjustSize();
}

int TFormBuscar::CoincideTexto(const QString &valor, const QString &texto) const
{
    QString v = valor, b = texto;
    if (CBMayoMin->isChecked()) {
        v = v.toUpper();
        b = b.toUpper();
    }
    if (CBPalabraCompleta->isChecked()) return v == b ? 1 : 0;
    // Nothing to look for is found nowhere.
    return !b.isEmpty() && v.contains(b) ? 1 : 0;
}

int TFormBuscar::BuscaSiguiente()
{
    RejillaDatos *g = Rejilla ? Rejilla() : nullptr;
    plat::Tabla *t = Tabla ? Tabla() : nullptr;
    if (!g || !t || !t->Active()) return 0;
    // What is being typed into the grid reaches its row before the search
    // leaves it: moving with the grid's controls held would drop it.
    g->TerminaEdicion();
    if (t->IsEmpty()) return 0;
    const QString campo = g->CampoActual();
    plat::Campo *c = t->FindField(campo);
    if (!c) return 0;
    const QString texto = TextoBuscar->text();
    const bool adelante = !RBAtras->isChecked();
    bool hallado = false;
    t->DisableControls();
    try {
        // Moving off a row posts what was replaced in it.
        if (adelante) {
            for (t->Next(); !t->Eof(); t->Next())
                if (CoincideTexto(c->AsString(), texto)) {
                    hallado = true;
                    break;
                }
        } else {
            for (t->Prior(); !t->Bof(); t->Prior())
                if (CoincideTexto(c->AsString(), texto)) {
                    hallado = true;
                    break;
                }
        }
    } catch (...) {
        t->EnableControls();
        throw;
    }
    t->EnableControls();
    // The grid shows the cell found.
    g->PonCampoActual(campo);
    g->scrollTo(g->currentIndex());
    return hallado ? 1 : 0;
}

void TFormBuscar::BBuscaClick()
{
    if (!BuscaSiguiente())
        plat::Ui().Caja(Mensaje(txt::Otros::SFinalLista), TituloAtencion, plat::Icono::Ninguno,
                        plat::Botones::Ok);
}

bool TFormBuscar::Reemplaza(plat::Tabla &t, const QString &campo, const QString &texto)
{
    try {
        t.Edit();
        t.FieldByName(campo).SetAsString(texto);
        return true;
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    } catch (const plat::Aborta &) {
    }
    return false;
}

bool TFormBuscar::Reemplazable(RejillaDatos &g, QString &texto)
{
    // Typed into the cell, the text would be refused there: written by the
    // dialog, it would reach the row changed or cut without a word.
    texto = TextoReemplazar->text();
    const QString rechazo = g.RechazoTexto(g.CampoActual(), texto);
    if (rechazo.isEmpty()) return true;
    plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    return false;
}

void TFormBuscar::BReemplazarClick()
{
    RejillaDatos *g = Rejilla ? Rejilla() : nullptr;
    plat::Tabla *t = Tabla ? Tabla() : nullptr;
    if (!g || !t || !t->Active() || !t->FindField(g->CampoActual())) return;
    // The cell being typed is written first: the replacement then takes
    // the place of what the row holds, not of a text still in the editor.
    g->TerminaEdicion();
    QString texto;
    if (t->IsEmpty() || !Reemplazable(*g, texto)) return;
    Reemplaza(*t, g->CampoActual(), texto);
}

std::vector<plat::Marca> TFormBuscar::Coincidencias(plat::Tabla &t, const QString &campo)
{
    std::vector<plat::Marca> marcas;
    plat::Campo *c = t.FindField(campo);
    if (!c || t.IsEmpty()) return marcas;
    const QString texto = TextoBuscar->text();
    const bool adelante = !RBAtras->isChecked();
    const plat::Marca inicio = t.GetBookmark();
    t.DisableControls();
    try {
        for (;;) {
            if (CoincideTexto(c->AsString(), texto)) marcas.push_back(t.GetBookmark());
            if (adelante)
                t.Next();
            else
                t.Prior();
            if (adelante ? t.Eof() : t.Bof()) break;
        }
        t.GotoBookmarkIfValid(inicio);
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
    return marcas;
}

void TFormBuscar::ReemplazaTodo0Click()
{
    RejillaDatos *g = Rejilla ? Rejilla() : nullptr;
    plat::Tabla *t = Tabla ? Tabla() : nullptr;
    if (!g || !t || !t->Active()) return;
    const QString campo = g->CampoActual();
    if (!t->FindField(campo)) return;
    // What is being typed reaches its row first, and a row not yet posted
    // is posted: the replacement starts from what the grid holds.
    g->TerminaEdicion();
    QString texto;
    if (!Reemplazable(*g, texto) || !dialogo::PostaPendiente(*t)) return;
    // The row under the cursor and every further one, in the direction
    // chosen, found before any is changed: a row that a replacement moves in
    // the cursor's order (a sorted column) is neither passed over nor met
    // again.
    for (const plat::Marca &m : Coincidencias(*t, campo)) {
        // A row the replacements took out of the rows shown stays out.
        if (!t->GotoBookmarkIfValid(m)) continue;
        if (!Reemplaza(*t, campo, texto)) break;
    }
    g->PonCampoActual(campo);
    g->scrollTo(g->currentIndex());
}

void TFormBuscar::closeEvent(QCloseEvent *e)
{
    // Only hidden: the next find shows it again as it was.
    e->ignore();
    hide();
}

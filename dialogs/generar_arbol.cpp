// The condition tree of the generation dialog, its weight sets and the
// presets of the generation wizard.
#include "core/config.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dialogs/confgenav2.h"
#include "dialogs/generar.h"
#include "engine/arbolcond.h"
#include "engine/arbolcond_textos.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The wizard's choice: the wizard fills it in before it starts a request, and AplicaAsistente
// reads it from there.
EleccionAsistenteGen EleccionAsistente;

namespace {

// Null while there is no data module, so every caller checks the pointer before it touches the
// weight sets table.
plat::Tabla *TablaConfGen()
{
    return DataMod ? &DataMod->TablaConfGen : nullptr;
}

// The pictures of the condition tree: the levels 0 to 3 of a condition, as
// a dot filling up from grey to red, and the three places of subjects of
// high ponderation.
QIcon PinturaCondicion(int i)
{
    // One colour per level: grey for level 0, then green, orange and red.
    static const QColor colores[] = {QColor(150, 150, 150), QColor(40, 150, 60), QColor(230, 140, 0),
                                     QColor(200, 30, 30)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (i < 4) {
        // A negative index is drawn as level 0.
        const QColor c = colores[std::clamp(i, 0, 3)];
        p.setPen(QPen(c, 1.5));
        // Level 0 is a hollow ring, level 1 is filled with a paler shade of its colour (lighter
        // 150), and levels 2 and 3 are filled with their full colour.
        p.setBrush(i == 0 ? QColor(Qt::transparent) : c.lighter(i == 1 ? 150 : 100));
        p.drawEllipse(QRectF(3, 3, 10, 10));
    } else {
        QFont f = QApplication::font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(30, 80, 170));
        // Indices 4, 5 and 6 draw the single letters P, F and A.
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("PFA").mid(i - 4, 1));
    }
    p.end();
    return QIcon(pm);
}

// An item shows its picture, and another while it is selected.
void PonIconos(QTreeWidgetItem *item, int normal, int seleccionado)
{
    // Indices out of range are pulled to the nearest valid one, so the stored roles and the
    // painted pictures always agree.
    normal = std::clamp(normal, 0, kIconosCondicion - 1);
    seleccionado = std::clamp(seleccionado, 0, kIconosCondicion - 1);
    item->setData(0, TFormGenerar::RolIcono, normal);
    item->setData(0, TFormGenerar::RolIconoSel, seleccionado);
    QIcon icono;
    icono.addPixmap(PinturaCondicion(normal).pixmap(16, 16), QIcon::Normal);
    icono.addPixmap(PinturaCondicion(seleccionado).pixmap(16, 16), QIcon::Selected);
    item->setIcon(0, icono);
}

// The tree of the file, or the tree of origin when there is none; a file
// that cannot be read is told.
std::vector<ItemArbolCond> LeeArbol(const QString &nombre)
{
    const QString ruta = plat::BuscaArchivo(plat::Une(plat::DirPrograma(), nombre));
    std::vector<ItemArbolCond> items;
    // A missing file falls back to the tree of origin without any message; only a file that exists
    // but fails to read or parse is reported.
    if (!QFileInfo::exists(ruta)) return ArbolCondOrigen();
    QByteArray datos;
    QString error;
    if (plat::LeeArchivo(ruta, datos, &error) && LeeArbolCond(datos, items, &error)) return items;
    plat::Ui().Caja(MensajeF(txt::Otros::SArbolDanado, {QDir::toNativeSeparators(ruta), error}),
                    TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    return ArbolCondOrigen();
}

} // namespace

void TFormGenerar::CargaArbol()
{
    const bool avanzada = CBGenAvanzada->isChecked();
    // The weight set controls make sense only for advanced generation, so they are shown or hidden
    // with the check box.
    for (QWidget *w : std::initializer_list<QWidget *>{BConfGenAv, LCombEncontradas, labCombEncontradas,
                                                       wwDBEditConfGen, wwDBNavigatorConfGen})
        w->setVisible(avanzada);
    const std::vector<ItemArbolCond> items =
        LeeArbol(avanzada ? QStringLiteral("nodos2.tvw") : QStringLiteral("nodos1.tvw"));

    // Signals stay blocked while the tree is cleared and its check states are set, so the rebuild
    // is not taken for clicks by the user.
    const QSignalBlocker bloqueo(TreeCondiciones);
    TreeCondiciones->clear();
    NuevasMarcas();
    QLabel *marcas[] = {labPond, labAlter, labContig, labPrefer, labProhib};
    QTreeWidgetItem *nodo = nullptr;
    std::vector<std::pair<QTreeWidgetItem *, bool>> expandidos;
    for (const ItemArbolCond &i : items) {
        // The items come as a flat list. Each level-0 item opens a new top-level node. Every other
        // item hangs under the last node, so deeper levels still nest only one deep. Items that
        // come before the first node go to the top level.
        QTreeWidgetItem *item =
            i.nivel == 0 || !nodo ? new QTreeWidgetItem(TreeCondiciones) : new QTreeWidgetItem(nodo);
        if (i.nivel == 0) nodo = item;
        item->setText(0, i.texto);
        item->setData(0, TFormGenerar::RolClave, i.clave);
        PonIconos(item, i.icono, i.iconoSel);
        // Only level-1 items, the choices, get a check box; their mark is cast directly to a Qt
        // check state.
        if (i.nivel == 1) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::CheckState(i.marca));
        }
        expandidos.push_back({item, i.expandido});
    }
    // Expansion is set only once the whole tree has been built, when every node already has its
    // children.
    for (const auto &[item, expandido] : expandidos)
        item->setExpanded(expandido);

    // The known nodes: their captions from the language file, the choice
    // and the icon the current settings give.
    for (int n = 0; n < kNodosCondicion; ++n) {
        // Known nodes that the loaded file lacks are skipped, and so keep no caption, choice or
        // mark.
        QTreeWidgetItem *x = NodoArbol(n);
        if (!x) continue;
        const NodoCondicionDef &d = NodosCondicion()[std::size_t(n)];
        x->setText(0, Mensaje(d.titulo));
        // Only as many children are renamed as both the tree and the definition have; a null
        // caption leaves the text from the file.
        for (int h = 0; h < x->childCount() && h < int(d.titulosHijos.size()); ++h)
            if (const TextoDef *t = d.titulosHijos[std::size_t(h)]) x->child(h)->setText(0, Mensaje(*t));
        // A current choice that is out of range for this tree changes nothing (MarcaEleccion
        // returns), so the checks from the file stay.
        MarcaEleccion(n, EleccionActual(n));
        int normal = 0, seleccionado = 0;
        // The node's icon is replaced only when IconosCondicion gives one.
        if (IconosCondicion(n, normal, seleccionado)) PonIconos(x, normal, seleccionado);
        // The first five nodes show, in column 1, the marks labPond to labProhib in that order;
        // the tree takes over each label it shows.
        if (n < 5) TreeCondiciones->setItemWidget(x, 1, marcas[n]);
    }
    TreeCondiciones->setFixedHeight(avanzada ? 144 : 177);
}

void TFormGenerar::NuevasMarcas()
{
    // The tree frees the marks shown in it with its items: the new items get
    // new marks, with the texts of the old ones.
    QLabel **marcas[] = {&labPond, &labAlter, &labContig, &labPrefer, &labProhib};
    const char *nombres[] = {"labPond", "labAlter", "labContig", "labPrefer", "labProhib"};
    for (int i = 0; i < 5; ++i) {
        QLabel *vieja = *marcas[i];
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(nombres[i]));
        l->setAlignment(Qt::AlignCenter);
        // A new mark stays hidden until the tree shows it.
        l->hide();
        NoTraducir(l);
        if (vieja) {
            l->setText(vieja->text());
            // One the tree never showed is still the dialog's.
            if (vieja->parentWidget() == this) delete vieja;
        }
        *marcas[i] = l;
    }
}

QTreeWidgetItem *TFormGenerar::NodoArbol(int nodo) const
{
    if (nodo < 0 || nodo >= kNodosCondicion) return nullptr;
    const QString clave = QString::fromUtf8(NodosCondicion()[std::size_t(nodo)].clave);
    // Walks every item, depth first, and returns the first one whose key matches while ignoring
    // case, so a child with the same key as a node would be found too.
    for (QTreeWidgetItemIterator it(TreeCondiciones); *it; ++it)
        if ((*it)->data(0, TFormGenerar::RolClave).toString().compare(clave, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

int TFormGenerar::EleccionNodo(int nodo) const
{
    const QTreeWidgetItem *n = NodoArbol(nodo);
    if (!n) return -1;
    // With several children checked, the lowest index wins.
    for (int i = 0; i < n->childCount(); ++i)
        if (n->child(i)->checkState(0) == Qt::Checked) return i;
    return -1;
}

void TFormGenerar::MarcaEleccion(int nodo, int hijo)
{
    QTreeWidgetItem *n = NodoArbol(nodo);
    // A missing node or an out-of-range child leaves the tree as it is.
    if (!n || hijo < 0 || hijo >= n->childCount()) return;
    const QSignalBlocker bloqueo(TreeCondiciones);
    for (int i = 0; i < n->childCount(); ++i)
        n->child(i)->setCheckState(0, i == hijo ? Qt::Checked : Qt::Unchecked);
    // The node takes its chosen child's normal icon, in both the normal and the selected state.
    const int icono = n->child(hijo)->data(0, TFormGenerar::RolIcono).toInt();
    PonIconos(n, icono, icono);
}

void TFormGenerar::TreeCondicionesToggleCheckbox(QTreeWidgetItem *item)
{
    QTreeWidgetItem *padre = item->parent();
    // Top-level items have no siblings to exclude, so they are ignored.
    if (!padre) return;
    const QSignalBlocker bloqueo(TreeCondiciones);
    // Radio items: checking one unchecks its siblings.
    if (item->checkState(0) == Qt::Checked)
        for (int i = 0; i < padre->childCount(); ++i)
            if (padre->child(i) != item) padre->child(i)->setCheckState(0, Qt::Unchecked);
    // The node shows the icon of the toggled child even when it was just unchecked; by then no
    // child is checked.
    const int icono = item->data(0, TFormGenerar::RolIcono).toInt();
    PonIconos(padre, icono, icono);
}

void TFormGenerar::CBGenAvanzadaClick()
{
    // Turning advanced generation off resets MostrarCambios to 0 before the tree is reloaded.
    if (!CBGenAvanzada->isChecked()) MostrarCambios = 0;
    CargaArbol();
}

void TFormGenerar::BConfGenAvClick()
{
    {
        // The dialog lives in its own block, so it is destroyed before the table row is read.
        TFormConfGenAv2 conjuntos(this);
        TraduceForm(&conjuntos);
        conjuntos.exec();
    }
    // The row left current is the run's weight set.
    if (plat::Tabla *t = TablaConfGen(); t && t->Active() && !t->IsEmpty()) {
        // Each field passes through PesoValido before it is used.
        auto peso = [t](const char *campo) { return PesoValido(t->FieldByName(QLatin1String(campo)).AsInteger()); };
        // FijaPesos takes the weights in the order HUECOS, PROHIB, PREFER, PONDER, ALTER.
        FijaPesos({peso("HUECOS"), peso("PROHIB"), peso("PREFER"), peso("PONDER"), peso("ALTER")});
    }
    // The set shown is refreshed even when the table was closed or empty and no weights changed.
    MuestraConjunto();
}

void TFormGenerar::AplicaAsistente(const EleccionAsistenteGen &e)
{
    using P = EleccionAsistenteGen;
    // Advanced generation, with its tree, unless for a quick test.
    const bool avanzada = e.preset != P::Prueba;
    // The tree is reloaded only when the mode really changes; the checks below then act on the
    // tree for that mode.
    if (CBGenAvanzada->isChecked() != avanzada) {
        CBGenAvanzada->setChecked(avanzada);
        CBGenAvanzadaClick();
    }
    for (int i = 0; i < TreeCondiciones->topLevelItemCount(); ++i)
        TreeCondiciones->topLevelItem(i)->setExpanded(true);
    // Each of these nodes takes its first child, and the minimum of sessions takes its second,
    // unless the tree lacks that child.
    for (int n : {kNodoMostrarCambios, kNodoPonderAlta, kNodoMitadHora, kNodoCambioEdificio})
        MarcaEleccion(n, 0);
    MarcaEleccion(kNodoMinimoSesiones, 1);
    if (e.mostrarCambios) MarcaEleccion(kNodoMostrarCambios, 1);

    struct Preset
    {
        int minutos, parada, potencia;
        std::int32_t pesos[5]; // HUECOS, PROHIB, PREFER, ALTER, PONDER
    };
    const QString condiciones =
        QStringLiteral("Mínimo de huecos intentando respetar las prohibiciones y teniendo en "
                       "cuenta las preferencias con alternancia y ponderación");
    // The current weights are the starting point, so Ninguno keeps them unchanged. They are held
    // in the order of the Preset's field comment.
    std::int32_t pesos[5] = {PesoHuecos, PesoProhib, PesoPrefer, PesoAlter, PesoPonder};
    QString descripcion;
    auto aplica = [&](const Preset &p, const QString &texto) {
        EdTiempoMaxSesion->setValue(p.minutos);
        EdTiempoParada->setValue(p.parada);
        TrackBarPotencia->setValue(p.potencia);
        std::copy(std::begin(p.pesos), std::end(p.pesos), std::begin(pesos));
        // For example, Media1 gives "Mínimo de huecos y prohibiciones (100,100,0,0,0)".
        descripcion = QStringLiteral("%1 (%2,%3,%4,%5,%6)")
                          .arg(texto)
                          .arg(p.pesos[0])
                          .arg(p.pesos[1])
                          .arg(p.pesos[2])
                          .arg(p.pesos[3])
                          .arg(p.pesos[4]);
    };
    switch (e.preset) {
    case P::Prueba:
        // For a quick test, every node from kNodoPonderacion to kNodoProhibiciones takes its first
        // child.
        for (int n = kNodoPonderacion; n <= kNodoProhibiciones; ++n)
            MarcaEleccion(n, 0);
        CBGenAvanzada->setChecked(false);
        aplica({1, 0, 2, {100, 0, 0, 0, 0}}, QStringLiteral("Mínimo de huecos"));
        break;
    case P::Media1:
        CBGenAvanzada->setChecked(true);
        aplica({1, 0, 3, {100, 100, 0, 0, 0}}, QStringLiteral("Mínimo de huecos y prohibiciones"));
        break;
    case P::Media2:
        CBGenAvanzada->setChecked(true);
        aplica({0, 0, 4, {100, 80, 50, 100, 50}}, condiciones);
        break;
    case P::Alta:
        CBGenAvanzada->setChecked(true);
        aplica({0, 0, 6, {100, 100, 25, 100, 25}}, condiciones);
        break;
    case P::Ninguno:
        break;
    }
    // The weights are reordered for FijaPesos by swapping the last two. Media2's
    // {100,80,50,100,50} becomes {100,80,50,50,100}.
    FijaPesos({pesos[0], pesos[1], pesos[2], pesos[4], pesos[3]});

    // The row of those weights becomes the run's set; the first time, it is
    // added to the table with its description.
    if (plat::Tabla *t = TablaConfGen()) {
        const char *const campos[] = {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"};
        try {
            if (!t->Active()) t->Open();
            bool hallada = false;
            // Each row starts as a match and stops matching at its first field that differs. The
            // break keeps the cursor on the matching row, and an empty table leaves the flag
            // false.
            for (t->First(); !t->Eof(); t->Next()) {
                hallada = true;
                for (int i = 0; i < 5 && hallada; ++i)
                    hallada = t->FieldByName(QLatin1String(campos[i])).AsInteger() == pesos[i];
                if (hallada) break;
            }
            // Ninguno, with no matching row, appends the current weights with no description.
            if (!hallada) {
                t->Append();
                t->FieldByName(QStringLiteral("DESCRIP")).SetAsString(descripcion);
                for (int i = 0; i < 5; ++i)
                    t->FieldByName(QLatin1String(campos[i])).SetAsInteger(pesos[i]);
                t->Post();
            }
        } catch (const plat::ErrorTabla &error) {
            // A table error is only reported, and the set shown is still refreshed afterwards.
            plat::Ui().Caja(error.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        }
    }
    MuestraConjunto();
}

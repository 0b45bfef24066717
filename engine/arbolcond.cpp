/*
 * Holds the table of the ten condition nodes of the generation dialog and builds, marks, saves and
 * reads the flat item lists made from it. ArbolCondOrigen turns the table into level-0 node items,
 * each followed by its level-1 choices, and ArbolCondInicial then checks the starting choices
 * through MarcaArbolCond, which relies on that order. EscribeArbolCond and LeeArbolCond turn such
 * a list into tab-separated ANSI lines and back. IconosCondicion maps the choice the current
 * settings select to icon numbers, offsetting high ponderation by 3 as ArbolCondOrigen does.
 */
#include "engine/arbolcond.h"

#include "engine/ajustesgen.h"
#include "engine/arbolcond_textos.h"
#include "platform/codepage.h"

#include <QList>

namespace {

// Written as the first line of every file, and required, once trimmed, as the first line of any
// file read.
constexpr char kCabecera[] = "ZELVAR-ARBOL 1";

// Tabs and line ends would break the line an item is kept in.
QString Limpio(const QString &t)
{
    // Each tab, LF or CR becomes one space, so the length stays the same; a stray tab would
    // otherwise add a field and fail the seven-field check on reading.
    QString r = t;
    for (QChar &c : r)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return r;
}

} // namespace

const std::vector<NodoCondicionDef> &NodosCondicion()
{
    using namespace txt::Otros;
    // Built on the first call and kept for the program's lifetime; a node's position must match
    // its NodoCondicion index, and titulosHijos pairs with hijos by index, so it must be at least
    // as long.
    static const std::vector<NodoCondicionDef> nodos = {
        {"Ponderación", SGenParPonder, {"No", "Si", "Obligatoria"}, {&SNo, &SSi, &SObl}},
        // The choices of alternation keep the captions of their tree.
        {"Alternancia",
         SGenParAltern,
         {"No", "Si", "Obligatoria", "Absoluta"},
         {nullptr, nullptr, nullptr, nullptr}},
        {"Contigüidad", SGenParContig, {"No", "Si", "Obligatoria"}, {&SNo, &SSi, &SObl}},
        {"Preferencias", SGenParPrefer, {"No", "Si", "Obligatoria"}, {&SNo, &SSi, &SObl}},
        {"Prohibiciones", SGenParProhib, {"No", "Si"}, {&SNo, &SSi}},
        {"Mostrar Cambios", SGenParMostrCamb, {"No", "Si"}, {&SNo, &SSi}},
        {"Asig. con ponderación alta",
         SGenParAsigPondeAlta,
         {"-", "Principio", "Final", "Alternas"},
         {nullptr, &SPrincipio, &SFinal, &SAlternas}},
        {"Sesiones en mitad de una hora", SGenParSesionMitadHora, {"No", "Si"}, {&SNo, &SSi}},
        {"Cambio de edificio solo en cortes", SGenParCambioEdifCortes, {"No", "Si"}, {&SNo, &SSi}},
        {"Mínimo de sesiones por profesor", SGenMinSesProf, {"No", "Si"}, {&SNo, &SSi}},
    };
    return nodos;
}

namespace {

// The built-in caption of a choice: its own key's, or, for a choice that
// keeps the caption of its tree, the one the choice of that key text has in
// another node ("Sí" for "Si"), else its key text.
QString TituloOrigen(const TextoDef *titulo, const char *hijo)
{
    // Without its own caption key, a choice borrows from the first node in table order whose
    // choice has the same key text (case-sensitive) and a caption key. Example: Alternancia's
    // "Obligatoria" takes SObl's default from Ponderación; its "Absoluta" matches nothing and
    // keeps "Absoluta".
    if (titulo) return titulo->Defecto();
    for (const NodoCondicionDef &d : NodosCondicion())
        for (std::size_t h = 0; h < d.hijos.size(); ++h)
            if (d.titulosHijos[h] && qstrcmp(d.hijos[h], hijo) == 0) return d.titulosHijos[h]->Defecto();
    return QString::fromUtf8(hijo);
}

} // namespace

std::vector<ItemArbolCond> ArbolCondOrigen()
{
    std::vector<ItemArbolCond> items;
    // Counts nodes so the index can be compared with kNodoPonderAlta.
    int n = 0;
    for (const NodoCondicionDef &d : NodosCondicion()) {
        const QString clave = QString::fromUtf8(d.clave);
        // Node items start with icon 0, unchecked and collapsed; MarcaArbolCond later gives them
        // their checked choice's icon.
        items.push_back({0, clave, d.titulo.Defecto(), 0, 0, 0, false});
        // The choices show, as icons, the level they stand for; those of
        // high ponderation the place they give.
        const int primero = n == kNodoPonderAlta ? 3 : 0;
        for (std::size_t h = 0; h < d.hijos.size(); ++h) {
            const QString hijo = QString::fromUtf8(d.hijos[h]);
            const int icono = primero + int(h);
            items.push_back({1, hijo, TituloOrigen(d.titulosHijos[h], d.hijos[h]), icono, icono, 0, false});
        }
        ++n;
    }
    return items;
}

void MarcaArbolCond(std::vector<ItemArbolCond> &items, int nodo, int hijo)
{
    // An index outside the ten nodes changes nothing.
    if (nodo < 0 || nodo >= kNodosCondicion) return;
    const QString clave = QString::fromUtf8(NodosCondicion()[std::size_t(nodo)].clave);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].nivel != 0 || items[i].clave.compare(clave, Qt::CaseInsensitive) != 0) continue;
        int h = 0;
        // Numbers the consecutive level-1 items after the node from 0 and stops at the next node
        // item. Example: hijo 1 of Prohibiciones sets "Si" to 2 and "No" to 0, and copies icon 1
        // into the node's icon and selected icon. A hijo beyond the choices unchecks all of them
        // and leaves the node's icons as they were.
        for (std::size_t j = i + 1; j < items.size() && items[j].nivel == 1; ++j, ++h) {
            items[j].marca = h == hijo ? 2 : 0;
            if (h == hijo) items[i].icono = items[i].iconoSel = items[j].icono;
        }
        // Only the first matching node is marked; a key absent from the list changes nothing.
        return;
    }
}

std::vector<ItemArbolCond> ArbolCondInicial()
{
    std::vector<ItemArbolCond> items = ArbolCondOrigen();
    // No ponderation, alternation, contiguity or preferences; prohibitions
    // respected; changes not shown; no rule for high ponderation; no
    // sessions at the half hour; building changes only at breaks; no
    // minimum of sessions.
    const int elecciones[kNodosCondicion] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int n = 0; n < kNodosCondicion; ++n)
        MarcaArbolCond(items, n, elecciones[n]);
    return items;
}

QByteArray EscribeArbolCond(const std::vector<ItemArbolCond> &items)
{
    // The header ends in CR LF, as every item line does.
    QByteArray datos(kCabecera);
    datos += "\r\n";
    for (const ItemArbolCond &i : items) {
        // The seven fields in the order LeeArbolCond expects; expandido is written as 1 or 0.
        const QString linea = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
                                  .arg(i.nivel)
                                  .arg(Limpio(i.clave), Limpio(i.texto))
                                  .arg(i.icono)
                                  .arg(i.iconoSel)
                                  .arg(i.marca)
                                  .arg(i.expandido ? 1 : 0);
        // Stored in the ANSI code page through plat::AAnsi, not as UTF-8.
        const std::string ansi = plat::AAnsi(linea);
        datos.append(ansi.data(), qsizetype(ansi.size()));
        datos += "\r\n";
    }
    return datos;
}

bool LeeArbolCond(const QByteArray &datos, std::vector<ItemArbolCond> &items, QString *detalle)
{
    // Stores the reason only when the caller asked for one, and returns false so each check can
    // return it directly.
    auto falla = [detalle](const QString &que) {
        if (detalle) *detalle = que;
        return false;
    };
    // Splitting on LF leaves the CR of CR LF lines in place; it is trimmed below, so bare LF
    // endings read the same.
    const QList<QByteArray> lineas = datos.split('\n');
    if (lineas.isEmpty() || lineas[0].trimmed() != kCabecera) return falla(QStringLiteral("cabecera"));
    std::vector<ItemArbolCond> leidos;
    // Blank lines, such as the one after the final CR LF, are skipped.
    for (qsizetype n = 1; n < lineas.size(); ++n) {
        QByteArray l = lineas[n];
        if (l.endsWith('\r')) l.chop(1);
        if (l.isEmpty()) continue;
        const QString texto = plat::DesdeAnsi(std::string_view(l.constData(), std::size_t(l.size())));
        const QStringList campos = texto.split(QLatin1Char('\t'));
        // n counts from 0 with the header at 0, so n + 1 is the line's number in the file.
        const QString donde = QStringLiteral("línea %1").arg(n + 1);
        if (campos.size() != 7) return falla(donde);
        // One flag per numeric field; a field that is not a number rejects the line.
        bool bien[5] = {};
        ItemArbolCond i;
        i.nivel = campos[0].toInt(&bien[0]);
        i.clave = campos[1];
        i.texto = campos[2];
        i.icono = campos[3].toInt(&bien[1]);
        i.iconoSel = campos[4].toInt(&bien[2]);
        i.marca = campos[5].toInt(&bien[3]);
        const int expandido = campos[6].toInt(&bien[4]);
        for (bool b : bien)
            if (!b) return falla(donde);
        auto icono = [](int x) { return x >= 0 && x < kIconosCondicion; };
        // A choice before any node has no owner and is rejected. Keys and captions are not checked
        // against the table.
        if (i.nivel < 0 || i.nivel > 1 || (i.nivel == 1 && leidos.empty()) || !icono(i.icono) ||
            !icono(i.iconoSel) || i.marca < 0 || i.marca > 2 || expandido < 0 || expandido > 1)
            return falla(donde);
        i.expandido = expandido == 1;
        leidos.push_back(i);
    }
    // items is replaced only once every line has passed, so a failure leaves it as it was.
    items = std::move(leidos);
    return true;
}

bool IconosCondicion(int nodo, int &normal, int &seleccionado)
{
    const int eleccion = EleccionActual(nodo);
    switch (nodo) {
    case kNodoAlternancia:
        normal = eleccion;
        // The selected icon is the sum of the strictest and most relaxed levels; max 3 and min 1
        // give 4.
        seleccionado = NivelAlterMax + NivelAlterMin;
        return true;
    case kNodoPonderAlta:
        if (eleccion < 0) return false;
        // Choice 2 gives icon 5, the numbering ArbolCondOrigen uses.
        normal = seleccionado = 3 + eleccion;
        return true;
    default:
        // The level or the flag the choice stands for.
        if (eleccion < 0) return false;
        normal = seleccionado = eleccion;
        return true;
    }
}

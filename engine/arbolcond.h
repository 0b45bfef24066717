#pragma once
// The condition tree of the generation dialog as the program keeps it: its
// ten condition nodes, each with its choices, and the two files that hold a
// whole tree (nodos1.tvw for simple generation, nodos2.tvw for advanced).
//
// A file is text in Windows-1252, one item per line after its first line
// "ZELVAR-ARBOL 1", fields separated by tabs:
//
//     level  key  caption  icon  selected-icon  check  expanded
//
// level 0 is a condition node, 1 one of its choices (the items of level 1
// belong to the node above them); check is 0 unchecked, 1 partly, 2 checked;
// expanded 0 or 1. A node is known by its key text, compared without regard
// to case; the captions are what the tree shows.

#include "core/textos.h"
#include "engine/generar.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct ItemArbolCond
{
    int nivel = 0;
    QString clave, texto;
    int icono = 0, iconoSel = 0;
    int marca = 0;
    bool expandido = false;
};

// The pictures the items may show: 0 to kIconosCondicion - 1.
inline constexpr int kIconosCondicion = 7;

// A condition node: its key text, the key of its caption, and its choices
// with their key texts and the keys of their captions (none: the choice
// keeps the caption its tree gives it).
struct NodoCondicionDef
{
    const char *clave;
    const TextoDef &titulo;
    std::vector<const char *> hijos;
    std::vector<const TextoDef *> titulosHijos;
};
// The ten nodes in the order of NodoCondicion (engine/generar.h).
const std::vector<NodoCondicionDef> &NodosCondicion();

// The tree the dialog holds when no file can be read: the ten nodes and
// their choices in order, with their built-in captions, nothing checked.
std::vector<ItemArbolCond> ArbolCondOrigen();

// Checks choice `hijo` of node `nodo` (NodoCondicion, found by its key),
// unchecking the others, and gives the node the choice's icons.
void MarcaArbolCond(std::vector<ItemArbolCond> &items, int nodo, int hijo);
// The tree as the program comes with it: the tree of origin with the
// choices of the settings a program starts with checked.
std::vector<ItemArbolCond> ArbolCondInicial();

QByteArray EscribeArbolCond(const std::vector<ItemArbolCond> &items);
// False, with the reason, for a file that is not a tree of ours: its first
// line, a line without its seven fields, a level, icon or check out of range.
bool LeeArbolCond(const QByteArray &datos, std::vector<ItemArbolCond> &items, QString *detalle = nullptr);

// The icons a node shows for the current settings (the choice it checks is
// EleccionActual): false when the settings check nothing there and the node
// keeps the icon it has.
bool IconosCondicion(int nodo, int &normal, int &seleccionado);

#pragma once
// The search dialog of a navigator: the user finds a row in a list (a
// shadow cursor, so that the main cursor does not move while searching) and
// the main cursor moves to the row with the same key.
//
//   DialogoBusqueda b;                      // wwSearchDialogProf
//   b.PonTabla(&TablaProf);                 // the cursor to move
//   b.PonTablaSombra(&TablaProfList);       // the list searched (none: a cursor of its own)
//   b.PonCampo("ABREV");                    // the key the main cursor is moved by
//   b.PonColumnas({{"ABREV", "Abrev", 10}, {"NOMBRE", "Nombre", 40}});
//   b.PonTitulo(Mensaje(txt::Otros::SListaProf));
//   if (b.Ejecuta(ventana)) ...             // the main cursor stands on the chosen row
//
// Over the teachers', groups' and rooms' tables the list shows the fields
// the program keeps for them, once it keeps some (the data lists set them).

#include "ui/modelotabla.h"

#include <memory>
#include <QString>
#include <vector>

class QWidget;
class DialogoLista;

namespace plat {
class Tabla;
}

class DialogoBusqueda
{
public:
    DialogoBusqueda();
    ~DialogoBusqueda();

    void PonTabla(plat::Tabla *tabla) { tabla_ = tabla; }
    plat::Tabla *Tabla() const { return tabla_; }
    void PonTablaSombra(plat::Tabla *sombra) { sombra_ = sombra; }
    void PonCampo(const QString &campo) { campo_ = campo; }
    const QString &Campo() const { return campo_; }
    void PonColumnas(std::vector<ColumnaTabla> columnas) { columnas_ = std::move(columnas); }
    void PonTitulo(const QString &titulo) { titulo_ = titulo; }
    const QString &Titulo() const { return titulo_; }

    // Shows the list at the main cursor's row; true when the user chose a
    // row and the main cursor moved to it.
    bool Ejecuta(QWidget *padre);
    // Moves the main cursor to the row whose key field holds `valor`
    // (through its index when it is ordered by that field); false, and the
    // cursor where it was, when no row does.
    bool Localiza(const QString &valor);

    // The list while it is open, for tests.
    DialogoLista *ListaAbierta() const { return abierta_; }
    // The columns the list shows over `lista`: those the program keeps for
    // the main cursor's table (core/visualizacion.h), else its own.
    std::vector<ColumnaTabla> Columnas(plat::Tabla &lista) const;

private:
    plat::Tabla *tabla_ = nullptr, *sombra_ = nullptr;
    QString campo_, titulo_;
    std::vector<ColumnaTabla> columnas_;
    DialogoLista *abierta_ = nullptr;
};

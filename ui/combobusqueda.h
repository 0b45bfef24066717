#pragma once
// The lookup combo: a line for a value (an abbreviation, mostly) and a
// button that opens the list of the values it may take, the rows of a list
// cursor, where the user searches and chooses one.
//
//   ComboBusqueda *c = new ComboBusqueda(panel);
//   c->setObjectName("wwDBLookupComboDlgProfes");
//   c->PonTablaLista(&TablaProfList);
//   c->PonCampoBusqueda("ABREV");
//   c->PonColumnas({{"ABREV", "Abrev", 10}, {"NOMBRE", "Nombre", 40}});
//   c->PonTituloLista(Mensaje(txt::Otros::SListaProf));
//
// The list opens at the row of the text typed so far; choosing a row writes
// its search field into the line. Typed text is kept as typed, whether the
// list holds it or not. The list cursor, its field, its columns and its
// caption may change at any time (an OnEnter or OnDropDown handler may point
// the combo at another table or filter it); the list reads them when it
// opens. F4 and Alt+Down open it from the keyboard.
//
// As a data grid's in-place editor (RejillaDatos::PonEditor) the combo edits
// the cell it stands on; standing alone it may be bound to a field of a
// cursor (EnlazaCampo), which it shows for the current row and writes when
// the user changes it, at the latest before the cursor leaves or posts the
// row; a text the cursor refuses to be corrected (RechazoTecleado) is
// offered again as an edit box offers it (editorcampo.h).
//
// Events: OnEnter, OnExit (the focus, as foco.h says); OnChange (the user
// changed the text, typing or choosing; never a change made by code);
// OnDropDown (before the list opens).

#include "ui/foco.h"
#include "ui/modelotabla.h"

#include <functional>
#include <memory>
#include <QWidget>
#include <vector>

class QLineEdit;
class QToolButton;
class DialogoLista;

namespace plat {
class Tabla;
}

class ComboBusqueda : public QWidget, public ContenedorFoco
{
    Q_OBJECT
    Q_PROPERTY(QString texto READ Texto WRITE PonTexto USER true)
public:
    explicit ComboBusqueda(QWidget *padre = nullptr);
    ~ComboBusqueda() override;

    QString Texto() const;
    void PonTexto(const QString &texto);
    void PonLongitudMaxima(int n);

    void PonTablaLista(plat::Tabla *tabla);
    plat::Tabla *TablaLista() const { return lista_; }
    // The list's field whose value the line holds.
    void PonCampoBusqueda(const QString &campo);
    const QString &CampoBusqueda() const { return campo_; }
    // The list's columns and widths (none: the search field alone).
    void PonColumnas(std::vector<ColumnaTabla> columnas);
    void PonTituloLista(const QString &titulo) { titulo_ = titulo; }
    const QString &TituloLista() const { return titulo_; }
    // The list lets the user search by another of its columns.
    void PonBuscarPor(bool si) { buscarPor_ = si; }

    // Shows the field of the cursor's current row and writes the user's
    // changes into it (the row put in edit state); null unbinds.
    void EnlazaCampo(plat::Tabla *tabla, const QString &campo);
    // Bound: writes a pending change now (as leaving the combo does), and
    // whether the user changed the text since it was last written or shown.
    void Escribe();
    bool Pendiente() const;
    // Bound: what is typed and not written dropped, the field shown again.
    void Descarta();

    // As the button: OnDropDown, then the list; true when a row was chosen.
    bool AbreLista();
    // The list while it is open (null otherwise), for tests and handlers.
    DialogoLista *ListaAbierta() const { return abierta_; }
    QLineEdit *Linea() const { return linea_; }
    QToolButton *Boton() const { return boton_; }

    std::function<void()> OnEnter, OnExit, OnChange, OnDropDown;

protected:
    void EntraFoco() override;
    void SaleFoco() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Enlace;
    void Cambiado();
    void MuestraCampo();

    QLineEdit *linea_;
    QToolButton *boton_;
    plat::Tabla *lista_ = nullptr;
    QString campo_, titulo_;
    std::vector<ColumnaTabla> columnas_;
    bool buscarPor_ = true;
    DialogoLista *abierta_ = nullptr;
    std::unique_ptr<Enlace> enlace_;
    QString campoDatos_;
    bool sucio_ = false;
    // The text refused to be corrected, while its refusal is being told.
    QString aCorregir_;
};

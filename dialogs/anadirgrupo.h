#pragma once
// "Añadir grupo": a group of the data set made from one level and course of
// a template. The group's list starts with the common subjects of that level
// and course; its optional subjects wait at the left and are moved in and
// out; "3 - Crear grupo" writes the group, one subject entry per subject of
// its list and the subject names the data set still lacks. A group that
// exists already is shown with its entries and the subjects of its level and
// course it lacks; creating it again replaces its entries by the list.
// "Grupos creados" lists every group; deleting one there deletes its
// entries as well.
//
// The dialog writes the working tables (grup.DBF, asig.dbf, Nomasg.dbf)
// directly and reads the model only to find free slots, remembering those
// it gave out; its caller reads the tables back into memory afterwards
// (EjecutaAnadirGrupo).

#include "ui/formas.h"

#include <functional>
#include <memory>
#include <QString>
#include <vector>

class ComboBusqueda;
class Navegador;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class RejillaDatos;

namespace plat {
class EnlaceFuncion;
class Tabla;
} // namespace plat

class TFormAnadirGrupo : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormAnadirGrupo(QWidget *owner = nullptr);
    ~TFormAnadirGrupo() override;

    QLabel *LExplica, *Label1, *Label2, *Label3;
    QPushButton *BCrearGrupo, *BSalir;
    QLabel *LPlantillaActual, *LNivelCurso, *lnivelcur, *LTurno, *LGrupo, *LAbrev;
    QComboBox *cbPlantillas;
    ComboBusqueda *wwDBLookupComboNivCur;
    QLineEdit *EdTurno, *EdGrupo, *EdAbrev;
    QTableWidget *SGOptativas;
    QToolButton *SBDer, *SBDerTodo, *SBIzq, *SIzqTodo;
    RejillaDatos *DBGridAsigGrup, *wwDBGridGrupos;
    Navegador *wwDBNavigator1, *wwDBNavigator2;
    ComboBusqueda *wwDBLookupComboDlgNomAsg, *wwDBLookupComboDlgProfes;

    void FormCreate();
    void wwDBLookupComboNivCurChange();
    void EdGrupoChange();
    void EdAbrevChange();
    void SBDerClick();
    void SBDerTodoClick();
    void SBIzqClick();
    void SIzqTodoClick();
    void BCrearGrupoClick();
    void wwDBGridGruposRowChanged();
    void cbPlantillasChange();

    // Empties the group's list and the optional list.
    void VaciaLista();
    // The group of AbrevGrupoActual: its entries and the subjects of its
    // level and course it lacks, or a new group's list from the template.
    void CargaGrupo();
    void CargaPlantilla();
    void Traduce();

    // The abbreviation and the level and course (NIVEL and CURSO joined) of
    // the group shown.
    QString AbrevGrupoActual, NivCurActual;
    // The group table of "Grupos creados" (grup.DBF in N order).
    plat::Tabla &TablaGrup2() { return *grupos2_; }
    // The abbreviations in the optional list, top to bottom, up to the first
    // empty row.
    QStringList Optativas() const;

private:
    // The optional list's row `fila` (empty texts: an empty row).
    void PonOptativa(int fila, const QString &abrev, const QString &nombre);
    QString NombrePlantilla(const QString &abrev);
    // Before a row of "Grupos creados" goes: the group's slot and entries.
    void TablaGrup2BeforeDelete(plat::Tabla &t);
    void MuestraNivCur();
    // The first level and course of the template shown in its combo, the
    // lists emptied.
    void PrimerCurso();

    std::unique_ptr<plat::Tabla> grupos2_, grupos_, asig_, nombres_;
    std::unique_ptr<plat::EnlaceFuncion> enlaceTemp_, enlaceGrupos_;
    // Puts back the list's own field handler.
    std::function<void()> letras_;
    int cargando_ = 0;
    // Made: the row changes of "Grupos creados" are the user's from now on.
    bool listo_ = false;
};

// The dialog while it exists; null otherwise.
extern TFormAnadirGrupo *FormAnadirGrupo;

// Runs the dialog as the data-entry window does: the groups' grid controls
// frozen, the dialog shown modally over `owner` and freed, the controls let
// go; when it wrote anything, the data marked modified, the groups it
// deleted freed in memory and `lee` reading the subject names, the groups
// and the subject entries back (by default the headless readers of
// core/tablas_datos.h). True when it wrote anything.
bool EjecutaAnadirGrupo(QWidget *owner, std::function<void()> lee = {});
// The default `lee`: the subject names, the groups and the subject entries
// read back from their working tables with the headless readers.
void LeeTablasAnadirGrupo();

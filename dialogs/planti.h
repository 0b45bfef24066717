#pragma once
// "Configuración de plantillas": the template editor. A template describes
// a type of school: its subject names (abbreviation, name, weighting,
// timetable colours), its levels and courses, and for each level and course
// the subjects taught there, common ("C") or optional, with their weekly
// hours and session lengths. Templates are the folders under Plantillas in
// the program folder, each holding NomAsgpl.dbf, NivCurPl.dbf and
// AsigCurPl.DBF; a new one is a copy of the base set lying in Plantillas
// itself. The editor works on the template tables alone (through the data
// module's template database), never on the data set; the group dialog
// builds groups from them.

#include "platform/dbf/tabla.h"
#include "ui/formas.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

class ComboBusqueda;
class ControlPaginas;
class DialogoBusqueda;
class EditorCampo;
class FormaColor;
class Navegador;
class Pagina;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QSplitter;
class RejillaDatos;

// The templates offered: the folders under Plantillas, hidden and read-only
// ones left out, in name order.
QStringList ListaPlantillas();
// The template to start from: PlantillaActual when listed (without regard
// to letter case), else the first listed, else "" (the base set).
QString PlantillaInicial(const QStringList &lista);
// Makes the template `nombre` (a plain name): its folder under Plantillas
// and a copy of every base-set table and index file it lacks. False, and
// nothing made, for a name with folder parts or a folder that cannot be
// created.
bool CreaPlantilla(const QString &nombre);
// The data module's template tables pointed at the template `nombre` (a
// listed name; "" the base set) and opened: the names, the levels and
// courses and their subjects. The failures of the tables that would not
// open, each once, for the caller to tell.
QStringList AbrePlantilla(const QString &nombre);
// `nombre` becomes the template in force (PlantillaActual), which the
// configuration files keep: the data set's is marked changed when it
// changed, so that leaving the data set asks about it.
void EligePlantilla(const QString &nombre);

class TMarcoPlanti : public FormaModal
{
    Q_OBJECT
public:
    explicit TMarcoPlanti(QWidget *owner = nullptr);
    ~TMarcoPlanti() override;

    QLabel *LPlantillaActual;
    QComboBox *cbPlantillas;
    QPushButton *BCrearPlantilla, *BSalir;
    ControlPaginas *PageControl;
    Pagina *TabNomAsg, *TabCursos;
    QSplitter *SplitNomAsgPl, *SplitCursosPl;
    RejillaDatos *DBGridNomAsgPl, *DBGridAsigCurPl;
    QSpinBox *wwDBSpinEditPond;
    QPushButton *BColorAsig;
    FormaColor *ShapeMuestra, *ShapeMuestraSolido;
    QLabel *LabelMuestra, *LabelMuestraSolido;
    Navegador *wwDBNavigator2;
    QLabel *LNivel, *LCurso;
    EditorCampo *EditNivel, *EditCurso;
    ComboBusqueda *wwDBLookupComboDlgNomAsg;
    QMenu *PopupMenu1;
    QAction *MInsertar, *MSuprimirLinea;
    DialogoBusqueda *wwSearchDialogNivCur;

    void FormCreate();
    void FormDestroy();
    // Switches to the template named in the combo; a name not listed does
    // nothing.
    void cbPlantillasChange();
    // Asks for a name and makes a new template of it, then switches to it.
    void BCrearPlantillaClick();
    void TabNomAsgEnter();
    void TabCursosEnter();
    void DBGridPlTitleButtonClick(RejillaDatos *grid, const QString &campo);
    void DBGridPlCellChanged(RejillaDatos *grid);
    void MInsertarClick();
    void MSuprimirLineaClick();
    // The colour sample from the current subject name.
    void DataSourceNomAsgPlDataChange();
    void BColorAsigClick();
    // The subjects of the current level and course.
    void DatSourceNivCurPlDataChange();
    void DBGridAsigCurPlEnter();

    // Numbers the rows of the table edited (TablaActualPl) 1 to n in their
    // order and leaves it ordered by N.
    void RenumeraN();
    void Traduce();
    void InsertaLinea();
    void SuprimeLinea();

    // The table the editing commands act on; null until a tab is entered.
    plat::Tabla *TablaActual() const;

private:
    // The template tables pointed at `nombre` and opened; false, with
    // nothing changed, when a row being typed was refused by the checks.
    bool Apunta(const QString &nombre);
    void AbreTablas(const QString &nombre);
    void Restringe();
    QString NombreTabla(const plat::Tabla *t) const;
    std::unique_ptr<plat::EnlaceFuncion> enlaceNomAsg_, enlaceNivCur_;
    // Put back the template tables' own field handlers.
    std::vector<std::function<void()>> letras_;
    int ocupado_ = 0;
    // The template whose tables are open.
    QString actual_;
};

// The editor while it is shown; null otherwise.
extern TMarcoPlanti *MarcoPlanti;

// "Configurar plantillas": the editor over `owner`, translated, shown
// modally and freed.
void ConfiguraPlantillas(QWidget *owner);

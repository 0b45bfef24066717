#pragma once
// "Dartomel Departamentos": the one window of the department tool. A
// department distributes the groups of its subjects among its teachers and
// edits each teacher's availability, on the tables of a department folder
// (see carpetadep.h), in place.
//
// Left, above: the department, its subjects with their groups and hours, and
// its teachers with their hours. Left, below: the subjects of the teacher
// chosen above, where the groups the teacher takes are typed (column
// "Grupos"); every count typed recomputes the groups given, the groups still
// to give and the hours of every teacher, and warns "Demasiados grupos" when
// a subject has given more groups than it has. Right: the chosen teacher's
// availability grid, whose cells Space cycles through ". p x z".
//
// Every change is in the tables as soon as it is made; there is no save.
// Other sessions may work on the same folder at once: what they post shows
// here as soon as their files change, and a change made here starts from
// the files as they are. While a change waits for a table another program
// holds, the window says so in its status bar with the busy cursor, and
// repaints; what the user gives the window meanwhile (keys, clicks, the
// wheel) is held and given once the wait is over, in order, as if given
// then: a click on a row of the teacher's subjects lands on that subject's
// row of the teacher chosen by then. Each act waits ten seconds in all,
// whatever tables it waits for; past them it is refused with one message,
// which names each count it did not save (one its editor handed on as the
// act began among them) and says that what the user gave meanwhile was not
// taken; the rest of that act waits no more. When another program writes
// the folder's tables anew (the main program exports the department
// again), the window shows the new ones; a count being typed then stays in
// its editor and is saved into the new tables only once the user has seen
// them and said so. So too where that write was cut half way: every change
// first completes it (plat::CompletaConjuntos), and a count entered then
// goes into the new tables once seen; any other change is refused.

#include "depttool/carpetadep.h"
#include "depttool/retencion.h"
#include "platform/dbf/almacen.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QWidget>

class QFileSystemWatcher;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QStatusBar;
class RejillaPref;
class RejillaTabla;
namespace plat {
class EnlaceFuncion;
}

namespace plat {
class ErrorTabla;
}

class TFormZelvarDep : public QWidget
{
    Q_OBJECT
public:
    // Opens the department folder `carpeta`. When its tables cannot be
    // opened the window is not usable: Abierta() is false and
    // ErrorApertura() says why, for the user; nothing was written.
    explicit TFormZelvarDep(const QString &carpeta, QWidget *parent = nullptr);
    ~TFormZelvarDep() override;

    bool Abierta() const { return Carpeta.Abierta(); }
    const QString &ErrorApertura() const { return errorApertura_; }

    // The week, from Depart.dbf.
    int NDIAS = 5;
    int NHORAS = 7;
    int USARMH = 0;
    // The current teacher's availability codes (place IndiceCuad).
    CuadroCodigos Cuadro{};
    // Set by every key in the availability grid, cleared after Space.
    int Mover = 0;
    // Set while the codes are written into the teacher's row.
    int Escribiendo = 0;
    // The smallest NGRUPOSSIN of the last count (never above 0).
    int Minimo = 0;

    CarpetaDepart Carpeta;

    void LeeDepart();
    void RecalculaTotales();
    void CuentaGruposSin();
    int IndiceCuad(int fila, int columna) const { return ::IndiceCuad(fila, columna, NHORAS); }

    // Components, by the names the tool's tests and layout find them by.
    QSplitter *SplitVert = nullptr;
    QSplitter *SplitHor = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *PanelDat = nullptr;
    QWidget *PanelSol = nullptr;
    QWidget *PanelInfo = nullptr;
    QLabel *LDepartZelvarDep = nullptr;
    QLabel *DBText1 = nullptr; // the department
    QLabel *DBText2 = nullptr; // the current teacher
    RejillaTabla *wwDBGridAsigDepart = nullptr;
    RejillaTabla *wwDBGridProfes = nullptr;
    RejillaTabla *wwDBGridAsigdeProf = nullptr;
    QPushButton *BSalir = nullptr;
    QFrame *Draw3D1 = nullptr;
    RejillaPref *gridPref = nullptr;
    // What the window waits for, and what it did with tables another
    // program wrote anew.
    QStatusBar *BarraEstado = nullptr;

    // The handlers.
    void FormCreate();
    void DataSourceProfesDataChange();
    void wwDBGridProfesRowChanged();
    void wwDBGridAsigdeProfFieldChanged(std::int64_t registro, int columna, const QVariant &valor);
    void OvcTCFieldKeyPress(QChar tecla);
    void OvcTCFieldChange();

    // Shows what other sessions on the folder posted since the tables were
    // last read: their counts, totals and codes. Run when a table's file
    // changes, when the window is activated and when another teacher is
    // chosen; every change this window makes reads the files first anyway.
    // While a count is being typed it waits until the editor closes, so that
    // the rows coming in do not put the stored count back into it. Tables
    // another program wrote anew in the folder are opened and shown.
    void Refresca();

    // The caption of the tool's message boxes.
    static QString Titulo();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    class Espera;
    class Turno;
    using Acto = plat::dbf::PlazoEspera::Acto;
    // Runs a handler that reads or writes the tables: a wait for another
    // program's lock shows in this window, and a table that refused the
    // act says so (a change not saved, or, for an act that only shows the
    // tables, a table not read). Whether the act was done: false when it
    // was refused.
    bool Protege(const std::function<void()> &f, Acto acto = Acto::Cambio);
    // Another teacher chosen was refused: the teacher of the record
    // `registro` (RecNo) shown again, as the window last read him.
    void VuelveAlProfesor(std::int64_t registro);
    // The wait for `tabla` may be made (see Espera).
    bool PuedeEsperar(const QString &tabla) const;
    void EsperaTerminada(const QString &tabla, bool tomado, const retencion::Descarte &descartada, bool muda);
    // The act running has waited its time in all (the ten seconds of
    // plat::dbf::EsperaCerrojo since it began): it waits no more.
    bool PlazoVencido() const;
    // "los grupos escritos (N) de «línea» para profesor", of the count for
    // the record `registro` of AsigDeProf.dbf.
    QString TextoGrupos(std::int64_t registro, int grupos);
    // Each count of `nombres` said not saved, one paragraph each.
    static QString TextoNoGuardados(const retencion::Nombres &nombres);
    // The message of a refusal (of a change, or of a read), with what was
    // not done.
    QString TextoRechazo(const QString &error, bool cambio);
    // The act's one message of a refusal.
    void Rechaza(const plat::ErrorTabla &e, bool cambio);
    // The group count typed for the record `registro` of AsigDeProf.dbf,
    // posted with the totals.
    void GuardaGrupos(std::int64_t registro, int grupos);
    // The folder's tables read anew (another program wrote them in their
    // place), the same teacher and cell shown; false, and why in `error`,
    // when the new tables cannot be opened: the window keeps the old ones.
    bool Recarga(QString *error);
    // A count typed for tables that have since been written anew: the new
    // ones are shown, and the count goes into them if the user says so.
    void GuardaGruposEnNuevas(std::int64_t registro, int grupos);
    // The status bar's word on tables read anew, once a change went into them.
    void OlvidaTablasNuevas();
    void CreaComponentes();
    void AjustaPaneles();
    // "Demasiados grupos", once for the edits and teacher changes that
    // happen before it shows.
    void AvisaDemasiadosGrupos();
    void Avisa(const QString &texto);
    void MuestraProfesor();
    // The current teacher's codes into the availability grid, as the
    // teacher table holds them in memory now.
    void MuestraCodigos();

    void VigilaArchivos();

    QString errorApertura_;
    plat::EnlaceFuncion *enlaceProfes_ = nullptr;
    QFileSystemWatcher *vigia_ = nullptr;
    bool refrescando_ = false;
    bool refrescoPendiente_ = false;
    bool refrescoTrasEdicion_ = false; // asked for while a count was being typed
    QString errorRefresco_; // the last failure said, said once
    std::int64_t profesorMostrado_ = -2;
    bool avisoPendiente_ = false;
    bool refrescoAplazado_ = false; // asked for while a change waited for a lock
    bool recargando_ = false;       // the folder's tables are being opened anew
    bool volviendo_ = false;        // the teacher shown before is shown again
    bool sustitucionDicha_ = false; // the new tables were named while a count was typed
    std::unique_ptr<Espera> espera_;
    // The act running (see Turno): how deep, whether one of its waits was
    // given up (silently: a table said held before), whether what the user
    // gave during it was dropped, whether its refusal was said, and whether
    // it is a refresh nobody asked for.
    int actos_ = 0;
    bool rendida_ = false;
    bool callada_ = false;
    bool descartada_ = false;
    retencion::Nombres noGuardados_; // counts handed on that went with it
    std::optional<plat::dbf::PlazoEspera> plazo_; // the time of the act running
    bool rechazoDicho_ = false;
    bool segundoPlano_ = false;
    QString ocupada_; // a table the user was told is held, not yet seen free
};

#pragma once
// The data module: the one place where the program's databases and table
// cursors live. It is made before the main window and lives as long as the
// program; headless, so that checks, readers and the generator reach the
// tables without a window.
//
//   DataMod->TablaErrores.Append(); ... Post();
//   DataMod->TablaProf.Open(); for (First(); !Eof(); Next()) ...
//
// Three databases, each an alias over a folder: "Zelvar" the program folder
// (every working table), "ZelvarPl" the template set in use (Plantillas/general
// at start), "ZelvarDepart" the department exchange folder (Departamentos).
// Missing folders are created when a database is opened.
//
// The cursors are closed at start: the working tables are rebuilt first
// (CreaTablasTrabajo) and their users open them when they need them. Every
// cursor is closed, its pending row posted, when the module goes.

#include "platform/dbf/tabla.h"

#include <functional>
#include <QString>
#include <vector>

class TDataMod;

// A database of the module: an alias and the folder it points at.
class TDatabase
{
public:
    TDatabase(TDataMod *modulo, QString alias, QString relativa);
    const QString &DatabaseName() const { return alias_; }
    // The folder, relative to the program folder as the program writes it
    // ("plantillas\general"; empty: the program folder itself).
    const QString &Path() const { return relativa_; }
    void SetPath(const QString &relativa) { relativa_ = relativa; }
    // The folder the alias points at once open (found without regard to
    // letter case); empty while closed.
    const QString &Carpeta() const { return carpeta_; }
    bool Connected() const { return !carpeta_.isEmpty(); }
    // Points the alias at the folder, creating the folder when it is missing.
    // False when it could not be created: the alias then points at the path
    // asked for, and opening a table there names the missing file.
    bool Open();
    // Closes every cursor of the module on this database.
    void Close();

private:
    TDataMod *modulo_;
    QString alias_, relativa_, carpeta_;
};

// A field of a persistent field order (the grids' columns; the error pane
// counts its `ITEM` along it, N being position 0).
struct CampoPersistente
{
    const char *nombre;
    bool visible;
};

class TDataMod
{
public:
    TDataMod();
    ~TDataMod();
    TDataMod(const TDataMod &) = delete;
    TDataMod &operator=(const TDataMod &) = delete;

    // The state fields that keep the windows' handlers apart.
    int ActualizandoTablas = 0; // a window rewrites a table from its array
    int IdNuevo = -1;           // the ID of the row a new-row handler fills
    int Comprobando = 0;        // a check or the department tab walks the tables
    int Sincronizando = 0;      // a list is being positioned or sorted
    int NSiguiente = 0;         // N of the next new row
    // Rows are written in bulk (group dialog, department import): the
    // new-row handlers of the working tables do nothing.
    int CargaMasiva = 0;
    // The slot of a subject name whose deletion the user has answered
    // already (a command that asks before it touches anything else); its
    // delete asks nothing more. -1 none.
    int NomAsgConfirmado = -1;

    TDatabase Database{this, QStringLiteral("Zelvar"), QString()};
    TDatabase DatabasePlanti{this, QStringLiteral("ZelvarPl"), QStringLiteral("plantillas\\general")};
    TDatabase DatabaseDepart{this, QStringLiteral("ZelvarDepart"), QStringLiteral("Departamentos")};

    plat::Tabla TablaNomAsg, TablaNomAsgList;
    plat::Tabla TablaProf, TablaProfList;
    plat::Tabla TablaGrup, TablaGrupList;
    plat::Tabla TablaAula, TablaAulaList;
    plat::Tabla TablaAsig, TablaAsigEstruct, TablaAsigEditSes;
    plat::Tabla TablaAsigProf;
    plat::Tabla TablaConex;
    plat::Tabla TablaDepart, TablaAsigDepart;
    plat::Tabla TablaTextosCelda;
    plat::Tabla TablaErrores;
    plat::Tabla TablaSoluc;
    plat::Tabla TablaConfGen;
    plat::Tabla TablaSTOcup;
    plat::Tabla TablaSinColocar, TablaColocadas, TablaFijas, TablaMarcadas, TablaReasig, TablaNoPref,
        TablaNoProhib, TablaNoAlter;
    plat::Tabla TablaInfoProf, TablaProfDisp;
    plat::Tabla TablaProfTemp, TablaGrupTemp, TablaAulaTemp, TablaAsigTemp;
    plat::Tabla TablaNomAsgPl, TablaNomAsgPlList;
    plat::Tabla TablaNivCurPl, TablaNivCurPlList;
    plat::Tabla TablaAsigCurPl;

    // Every cursor, in the order the module closes them.
    const std::vector<plat::Tabla *> &Tablas() const { return tablas_; }
    void CierraTablas();

    // Leaves the table's file without rows. The caller closes the cursor
    // first and opens it again when it needs it. Throws plat::ErrorTabla.
    void VaciaTabla(plat::Tabla &t);

    // Points "ZelvarPl" at the template set `nombre` under Plantillas (empty:
    // the base set lying in Plantillas itself), closing the template tables.
    // False for a name with folder parts.
    bool ApuntaPlantillas(const QString &nombre);

    // The record events of the data-set tables, bound by the constructor.
    // A new row takes the lowest free slot of its array with its defaults;
    // a delete frees the slot and clears every reference to what it
    // deleted, asking first where a subject name, teacher, group or room is
    // in use, whatever command or key deletes the row. A
    // refused insert or delete is abandoned (plat::Aborta) and the grid
    // stays as it was; an insert into a full table says so. Without the
    // model (not allocated) the new rows get nothing.
    void TablaNomAsgNewRecord(plat::Tabla &t);
    void TablaProfNewRecord(plat::Tabla &t);
    void TablaGrupNewRecord(plat::Tabla &t);
    void TablaAulaNewRecord(plat::Tabla &t);
    void TablaAsigNewRecord(plat::Tabla &t);
    void TablaAsigEstructNewRecord(plat::Tabla &t);
    void TablaAsigProfNewRecord(plat::Tabla &t);
    void TablaAsigDepartNewRecord(plat::Tabla &t);
    void TablaNomAsgBeforeDelete(plat::Tabla &t);
    void TablaProfBeforeDelete(plat::Tabla &t);
    void TablaGrupBeforeDelete(plat::Tabla &t);
    void TablaAulaBeforeDelete(plat::Tabla &t);
    void TablaAsigBeforeDelete(plat::Tabla &t);
    void TablaAsigEstructBeforeDelete(plat::Tabla &t);
    void TablaAsigProfBeforeDelete(plat::Tabla &t);
    void TablaAsigDepartBeforeDelete(plat::Tabla &t);

    // The timetable after a teacher, group or room was deleted: `sesiones`
    // name it, and `limpia` clears those references. Set by the program,
    // which links the generator (the core does not): it takes their rings
    // off, runs `limpia` and puts each ring back where it stood when nothing
    // forbids it now, telling the user of any that lost its place. Unset,
    // `limpia` runs and the grids are left alone.
    std::function<void(const std::vector<int> &sesiones, const std::function<void()> &limpia)> SigueBorrado;

    // Template tables.
    void TablaNomAsgPlNewRecord(plat::Tabla &t);
    void TablaAsigCurPlNewRecord(plat::Tabla &t);
    void TablaNomAsgPlBeforePost(plat::Tabla &t);
    void TablaNomAsgPlBeforeDelete(plat::Tabla &t);
    void TablaNivCurPlBeforePost(plat::Tabla &t);
    void TablaAsigCurPlBeforePost(plat::Tabla &t);

    // Persistent field orders.
    static const std::vector<CampoPersistente> &CamposNomAsg();
    static const std::vector<CampoPersistente> &CamposAsig();
    static const std::vector<CampoPersistente> &CamposAsigEstruct();

private:
    // The shared schemes of the events: `tipo` a teacher, group or room.
    void NuevoRecurso(plat::Tabla &t, int tipo);
    void BorraRecurso(plat::Tabla &t, int tipo);
    void BorraEntrada(plat::Tabla &t);
    void DataModCreate();
    void DataModDestroy();
    void Prepara(plat::Tabla &t, const TDatabase &base, const QString &archivo, const QString &disposicion,
                 const QString &indice);

    std::vector<plat::Tabla *> tablas_;
};

extern TDataMod *DataMod;

// Whether a session, a subject entry (as its subject or its activity) or a
// teacher pool uses the subject name of slot `id`.
bool NomAsgEnUso(int id);

#pragma once
// What the dialogs that edit tables of their own do with a table's errors,
// with a row left half edited, with letters the files cannot hold, with the
// boxes and cells whose texts a file keeps, and with their grids' column
// titles.

#include "core/principal.h"
#include "core/textos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/rejilladatos.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <QStyledItemDelegate>
#include <utility>

class ComboBusqueda;
class Memo;
class QLineEdit;
class QObject;
class QWidget;

namespace dialogo {

inline void Informa(const plat::ErrorTabla &e)
{
    plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

// A row being edited or inserted is posted (false when a check refused it);
// one only inserted and never typed into is dropped.
inline bool PostaPendiente(plat::Tabla &t)
{
    if (!t.Active() || (t.State() != plat::EstadoTabla::Edicion && t.State() != plat::EstadoTabla::Insercion))
        return true;
    try {
        if (t.Modified())
            t.Post();
        else
            t.Cancel();
    } catch (const plat::Aborta &) {
        return false;
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
        return false;
    }
    return true;
}

// The file that keeps a box's text, which the refusal of a letter names.
enum class Archivo {
    Datos,         // the data file (and its tables)
    Configuracion, // the program's and the data set's configuration files
    Idioma,        // the language file
    Tablas,        // the tables of the program's folder: templates, weight sets
};

// A text typed with letters the data file and the tables cannot hold would
// be written with "?" in their place. The message that refuses it, naming
// them and the file that would keep it; empty when the text converts whole.
QString RechazoLetras(const QString &texto, Archivo archivo = Archivo::Datos);

// What a box or cell whose text a file keeps takes: at most `largo`
// characters (0: no limit but the letters), an empty text or not, the file
// that keeps it, and the form its text must have where it has one (the
// message that refuses a text of another form, empty for one it takes;
// null: any text).
struct Guardable
{
    int largo = 0;
    bool vacio = true;
    Archivo archivo = Archivo::Datos;
    QString (*forma)(const QString &texto) = nullptr;
};
// The message that refuses `texto` for such a box: letters its file
// cannot hold, named; a text longer than the box takes, the length named;
// nothing where a text is needed; a text of another form than the box's.
// Empty when the box takes it.
QString RechazoCaja(const QString &texto, Guardable g);

// A line (a box, a lookup combo's line) whose text a file keeps: a key or
// a paste beyond `g.largo` characters is refused where it is typed with the
// length named, and GuardablesAhora checks the rest before the dialog takes
// the text.
void CajaGuardable(QLineEdit *caja, Guardable g);
void CajaGuardable(ComboBusqueda *caja, Guardable g);
// A memo whose text a file keeps on one line, line breaks as blanks.
void CajaGuardable(Memo *caja, Guardable g);
// Every line or memo marked with CajaGuardable under `raiz` (itself or
// below) and shown there, and every cell of a DelegadoGuardable under it,
// holds a text its file can keep; else the first that does not is told,
// given the focus and its text chosen, and false.
bool GuardablesAhora(QWidget *raiz);
// The same for one line.
bool GuardableAhora(QLineEdit *caja);
// What a line marked with CajaGuardable takes; null when it is not marked.
std::optional<Guardable> GuardableDe(const QLineEdit *caja);

// The cells of a table of texts a file keeps, column by column: each
// editor takes at most its column's length (a key beyond it refused with
// the length named), and a text typed that RechazoCaja refuses is told,
// not written, and offered again in its cell to be spelt otherwise (left
// as it was offered, it is dropped: the cell keeps what it had, the user
// told once, and where he went takes his typing). Enter
// may end the edit and go on to the next cell, as Tab does. The dialog asks
// GuardablesAhora before it takes the table: a cell being offered again
// stops it.
class DelegadoGuardable : public QStyledItemDelegate
{
public:
    DelegadoGuardable(std::map<int, Guardable> columnas, bool enterSigue, QObject *padre);
    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
    void setEditorData(QWidget *editor, const QModelIndex &i) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *m, const QModelIndex &i) const override;
    // Whether a cell refused is still to be offered again.
    bool Ofreciendo() const { return !ofrecidos_.empty(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    std::map<int, Guardable> columnas_;
    bool enterSigue_;
    // The texts refused, by cell, waiting to be offered again.
    mutable std::map<std::pair<int, int>, QString> ofrecidos_;
};

// For a field handler of a table of the dialog's own: a text with such
// letters just given to `campo` is refused (plat::RechazoTecleado, the
// field keeping its value) and told once the cell or box that took it is
// back (`contexto` lives as long as the telling may wait); the control
// offers it again to be spelt otherwise. `archivo` keeps the table.
void CompruebaLetras(const plat::Campo &campo, QObject *contexto, Archivo archivo = Archivo::Datos);
// The same installed in front of the table's own field handler, which the
// returned function puts back; values written while the table's controls
// are held (rows the dialog writes itself) pass.
[[nodiscard]] std::function<void()> RechazaLetras(plat::Tabla &t, QObject *contexto,
                                                  Archivo archivo = Archivo::Datos);
// For a field handler: the value just given to a field refused with
// `rechazo` (plat::Aborta, the field keeping its old value), told once the
// cell or box has it back; a box shown at once would take the focus from
// the editor still closing.
[[noreturn]] void RechazaValor(const QString &rechazo, QObject *contexto);

// A teacher's daily hours at most and at least (or those a new teacher
// takes): the message that refuses a minimum above the maximum, naming
// first the one just given (`dadoMaximo`: the maximum); empty when they
// agree.
QString RechazoMaxMinHoras(int maximo, int minimo, bool dadoMaximo);
// The same for a row of a teachers' table: `campo` (MAXHDIA or MINHDIA)
// just given, against the other of the row; empty for another field, or
// when either is empty.
QString RechazoMaxMinHoras(plat::Tabla &t, const plat::Campo &campo);

// The titles of a grid's columns by field, in the user's language; a field
// the grid does not show is passed over.
inline void PonTitulos(RejillaDatos *grid,
                       std::initializer_list<std::pair<const char *, const TextoDef *>> columnas)
{
    for (const auto &[campo, texto] : columnas)
        if (grid->ColumnaDeCampo(QLatin1String(campo)) >= 0)
            grid->PonTituloColumna(QLatin1String(campo), Mensaje(*texto));
}

} // namespace dialogo

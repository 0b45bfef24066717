#pragma once
// What the session information panel and the session editor build and do
// alike on their two tabs: the value labels, buttons and list combos, the
// rows of a label and its combo, the lists' captions, the reassignment read
// from the combos, the search for the typed session, and on the free-text
// tab the known lines and the teacher, group or room a text is placed for.

#include "core/modelo.h"
#include "solution/reasigna.h"
#include "ui/modelotabla.h"

#include <initializer_list>
#include <optional>
#include <QString>
#include <utility>
#include <vector>

class ComboBusqueda;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
struct TextoDef;
namespace plat {
class Tabla;
}

// The length of a free text's line.
inline constexpr int kLineaTexto = 25;

// A label that shows a value: named, never translated, selectable; red and
// bold for the session's own subject, teacher, group and room.
QLabel *DatoSesion(QWidget *padre, const char *nombre, bool rojo = false);
// A button that Enter does not press.
QPushButton *BotonSesion(QWidget *padre, const TextoDef &texto);
// A combo that looks up `campo` in list `lista`, showing `columnas`.
ComboBusqueda *ComboLista(QWidget *padre, const char *nombre, plat::Tabla *lista,
                          std::vector<ColumnaTabla> columnas, const QString &campo = QStringLiteral("ABREV"),
                          int ancho = 10);
// The abbreviation and the name of a teacher or room list.
std::vector<ColumnaTabla> ColumnasLista();
// The combo of free-text line `nombre` over the known lines: a line whose
// text the data file keeps (dialogo::CajaGuardable), at most kLineaTexto
// characters.
ComboBusqueda *ComboLineaTexto(QWidget *padre, const QString &nombre);
// A row of grid g a combo: its caption, as the combo's buddy, then the combo.
void FilasCombos(QGridLayout *g, QWidget *padre,
                 std::initializer_list<std::pair<const TextoDef *, ComboBusqueda *>> filas);
// The captions of the lists of a teacher, a group and a room combo.
void TitulosListas(ComboBusqueda *prof, ComboBusqueda *grup, ComboBusqueda *aula);
// Opens a list a combo reads; one that cannot be read leaves its combo
// without a list.
void AbreLista(plat::Tabla *t);

// The reassignment typed in the three combos against the session's own
// teacher, group and room labels.
TextosReasigna LeeTextosReasigna(ComboBusqueda *prof, ComboBusqueda *grup, ComboBusqueda *aula,
                                 const QLabel *labProf, const QLabel *labGrup, const QLabel *labAula);

// Whether the typed session names no subject, group, teacher or room.
bool SesionEscritaVacia();
// The typed subject, teacher, group and room forgotten, with the pool mark
// and the room pattern.
void OlvidaSesionEscrita();
// The typed description emptied before a session is loaded into it.
void VaciaSesionEscrita();
// The session the typed description names from `desde` on (0 for -1), then
// the next member of its ring, so that a search again goes on from there;
// -1 when that is no session. `hallada` gets what the search found.
int SiguienteSesionEscrita(int desde, int *hallada = nullptr);

// The text of line k of a free text.
QString LineaTexto(const TextoLibreRec &r, int k);
// A line the known lines (textocel.dbf) lack is added to them; one with
// letters the table cannot hold is not.
void AnadeLineaConocida(const QString &texto);
// The combo of the timetable's own teacher, group or room shows it.
void PrefijaRecursoCelda(const ProfRec *tabla, int recurso, ComboBusqueda *prof, ComboBusqueda *grup,
                         ComboBusqueda *aula);

// The teacher, group and room a free text is placed for (IdVacio for an
// empty combo), and whether any combo names one.
struct RecursosTexto
{
    std::int32_t prof = IdVacio, grup = IdVacio, aula = IdVacio;
    bool alguno = false;
};
// Reads the three combos; none, the user told and the combo given the focus
// with its text chosen, when one names no teacher, group or room.
std::optional<RecursosTexto> LeeRecursosTexto(ComboBusqueda *prof, ComboBusqueda *grup, ComboBusqueda *aula);

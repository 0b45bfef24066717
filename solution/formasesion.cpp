/*
 * Builds the widgets that the session panel and the session editor share, and runs the steps both
 * take on them. Labels, buttons and lookup combos are named and set up here over the data module's
 * tables, and each caption is laid in a grid row beside its combo. The typed session description
 * is a single global, SesionEscrita. Its helpers test it, clear it in two different ways and
 * search it, and each search steps on to the next member of the ring so that searching again moves
 * forward. On the free-text side, the known-lines table grows from what is typed, and the three
 * resource combos are turned into ids, the read stopping at the first name that is not found.
 */
#include "solution/formasesion.h"

#include "core/busquedas.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/sesiones.h"
#include "engine/sesionescrita.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/buscases_textos.h"
#include "solution/reasigna_textos.h"
#include "ui/combobusqueda.h"
#include "ui/traduccion.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// NoTraducir keeps the translation pass from overwriting the value the code sets. With rojo set,
// the palette's WindowText, which a QLabel draws its text with, turns red and the font turns bold.
QLabel *DatoSesion(QWidget *padre, const char *nombre, bool rojo)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    NoTraducir(l);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (rojo) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Auto-default is turned off because, inside a dialog, a focused push button would otherwise take
// the Enter key.
QPushButton *BotonSesion(QWidget *padre, const TextoDef &texto)
{
    auto *b = Nombra(new QPushButton(padre), texto);
    b->setAutoDefault(false);
    return b;
}

// lista may be null when there is no data module, and the combo gets it as it stands. ancho caps
// the typed length and is 10 by default, the width of an abbreviation.
ComboBusqueda *ComboLista(QWidget *padre, const char *nombre, plat::Tabla *lista,
                          std::vector<ColumnaTabla> columnas, const QString &campo, int ancho)
{
    auto *c = new ComboBusqueda(padre);
    c->setObjectName(QLatin1String(nombre));
    c->PonTablaLista(lista);
    c->PonCampoBusqueda(campo);
    c->PonColumnas(std::move(columnas));
    c->PonLongitudMaxima(ancho);
    return c;
}

std::vector<ColumnaTabla> ColumnasLista()
{
    return {{QStringLiteral("ABREV"), QStringLiteral("Abrev"), 10},
            {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 40}};
}

// The list is the TEXTO field of the known-lines table, shown in one column as wide as a line. The
// object name is set after ComboLista because it arrives as a QString, not as a const char *.
ComboBusqueda *ComboLineaTexto(QWidget *padre, const QString &nombre)
{
    auto *c = ComboLista(padre, "", DataMod ? &DataMod->TablaTextosCelda : nullptr,
                         {{QStringLiteral("TEXTO"), QStringLiteral("Texto"), kLineaTexto}},
                         QStringLiteral("TEXTO"), kLineaTexto);
    c->setObjectName(nombre);
    c->PonBuscarPor(false);
    // The line reaches the data file and the known lines as typed, or is
    // refused where it is typed.
    dialogo::CajaGuardable(c, {kLineaTexto});
    return c;
}

// Each pair fills the next row, starting at row 0, with the caption in column 0 and the combo in
// column 1. Making the combo's line edit the buddy lets the caption's mnemonic focus the editable
// part.
void FilasCombos(QGridLayout *g, QWidget *padre,
                 std::initializer_list<std::pair<const TextoDef *, ComboBusqueda *>> filas)
{
    int fila = 0;
    for (const auto &[texto, combo] : filas) {
        auto *l = Nombra(new QLabel(padre), *texto);
        l->setBuddy(combo->Linea());
        g->addWidget(l, fila, 0);
        g->addWidget(combo, fila++, 1);
    }
}

void TitulosListas(ComboBusqueda *prof, ComboBusqueda *grup, ComboBusqueda *aula)
{
    prof->PonTituloLista(Mensaje(txt::Otros::SListaProf));
    grup->PonTituloLista(Mensaje(txt::Otros::SListaGrup));
    aula->PonTituloLista(Mensaje(txt::Otros::SListaAulas));
}

// A table that is already open is left alone, and a null table means there is no data module.
void AbreLista(plat::Tabla *t)
{
    if (!t || t->Active()) return;
    try {
        t->Open();
    } catch (const plat::ErrorTabla &) {
        // A missing list leaves its combo without a list; the rest works.
    }
}

// Only the combo texts are trimmed; the label texts are passed exactly as they are displayed.
TextosReasigna LeeTextosReasigna(ComboBusqueda *prof, ComboBusqueda *grup, ComboBusqueda *aula,
                                 const QLabel *labProf, const QLabel *labGrup, const QLabel *labAula)
{
    TextosReasigna r;
    r.prof = prof->Texto().trimmed();
    r.grup = grup->Texto().trimmed();
    r.aula = aula->Texto().trimmed();
    r.labProf = labProf->text();
    r.labGrup = labGrup->text();
    r.labAula = labAula->text();
    return r;
}

// Sesion, Tipo and the time are not checked, so a description that holds only those counts as
// empty.
bool SesionEscritaVacia()
{
    const SesionEscritaRec &e = SesionEscrita;
    return e.Asig.isEmpty() && e.Grup.isEmpty() && e.Prof.isEmpty() && e.Aula.isEmpty();
}

// Unlike VaciaSesionEscrita, this keeps Sesion, Tipo, DiaHora and Inicio, and it also clears
// MarcaPool and PatronAula.
void OlvidaSesionEscrita()
{
    SesionEscritaRec &e = SesionEscrita;
    e.Asig.clear();
    e.Prof.clear();
    e.Grup.clear();
    e.Aula.clear();
    e.MarcaPool.clear();
    e.PatronAula.clear();
}

// This keeps MarcaPool and PatronAula, which OlvidaSesionEscrita clears, and sets Inicio to 255
// instead of clearing it.
void VaciaSesionEscrita()
{
    SesionEscritaRec &e = SesionEscrita;
    e.Asig.clear();
    e.Prof.clear();
    e.Grup.clear();
    e.Aula.clear();
    e.Sesion.clear();
    e.Tipo.clear();
    e.DiaHora.clear();
    e.Inicio = 255;
}

// With desde -1 the search starts at 0. A match h of 0 or more becomes s, and s then moves to its
// SigConectada while s is in use. Example: desde 4 and a match at 7 whose SigConectada is 9 return
// 9 if 9 is in use. With no match, the step starts from desde itself.
int SiguienteSesionEscrita(int desde, int *hallada)
{
    int s = desde == -1 ? 0 : desde;
    const int h = BuscaSesionEscrita(s);
    if (hallada) *hallada = h;
    if (h >= 0) s = h;
    if (const SesionRec *r = SesionEnUso(s)) s = r->SigConectada;
    return SesionEnUso(s) ? s : -1;
}

// The size of the field bounds the conversion of the fixed-width ANSI array.
QString LineaTexto(const TextoLibreRec &r, int k)
{
    return plat::DesdeAnsiCampo(r.Lineas[k], sizeof r.Lineas[k]);
}

void AnadeLineaConocida(const QString &texto)
{
    // A line with letters the table cannot hold is refused where it was
    // typed; it is not kept with "?" in their place.
    if (texto.isEmpty() || !DataMod || !dialogo::RechazoLetras(texto).isEmpty()) return;
    plat::Tabla &t = DataMod->TablaTextosCelda;
    // If the table fails during an append, the open edit or insert is cancelled so that the table
    // is not left in that state.
    try {
        if (!t.Active()) t.Open();
        // FindKey searches on the active index, so the table is switched to TEXTO first; the
        // comparison skips the switch when TEXTO is already the index.
        if (t.IndexName().compare(QLatin1String("TEXTO"), Qt::CaseInsensitive) != 0)
            t.SetIndexName(QStringLiteral("TEXTO"));
        // A line is appended only when it is not already found, so this path adds no duplicates.
        if (!t.FindKey({texto})) {
            t.Append();
            t.FieldByName(QStringLiteral("TEXTO")).SetAsString(texto);
            t.Post();
        }
    } catch (const plat::ErrorTabla &) {
        // The list of known lines is a help; the text itself is kept.
        if (t.Active() &&
            (t.State() == plat::EstadoTabla::Edicion || t.State() == plat::EstadoTabla::Insercion))
            t.Cancel();
    }
}

// Only the combo that matches the timetable's kind of resource is filled. A table that is none of
// the three lists leaves all three combos as they are.
void PrefijaRecursoCelda(const ProfRec *tabla, int recurso, ComboBusqueda *prof, ComboBusqueda *grup,
                         ComboBusqueda *aula)
{
    if (tabla == ListaProf)
        prof->PonTexto(AbrevRecurso(ListaProf, recurso));
    else if (tabla == ListaGrup)
        grup->PonTexto(AbrevRecurso(ListaGrup, recurso));
    else if (tabla == ListaAula)
        aula->PonTexto(AbrevRecurso(ListaAula, recurso));
}

std::optional<RecursosTexto> LeeRecursosTexto(ComboBusqueda *prof, ComboBusqueda *grup, ComboBusqueda *aula)
{
    struct Recurso
    {
        ComboBusqueda *combo;
        const ProfRec *tabla;
        std::int32_t *cuenta;
        const TextoDef *desconocido;
        std::int32_t *id;
    };
    RecursosTexto leidos;
    const Recurso recursos[3] = {{prof, ListaProf, &NProf, &txt::Otros::SProfDesc, &leidos.prof},
                                 {grup, ListaGrup, &NGrup, &txt::Otros::SGrupDesc, &leidos.grup},
                                 {aula, ListaAula, &NAula, &txt::Otros::SAulaDesc, &leidos.aula}};
    for (const Recurso &r : recursos) {
        // Only the first 10 characters are read, the width of an abbreviation, and then trimmed.
        // An empty combo keeps its id at IdVacio.
        const QString texto = r.combo->Texto().left(10).trimmed();
        if (texto.isEmpty()) continue;
        // The one global NBuscaAbrev is set again for each list, because the three lists hold
        // different counts.
        NBuscaAbrev = r.cuenta;
        // The text is converted to the ANSI bytes that BuscaAbrev takes.
        const std::string a = plat::AAnsi(texto);
        *r.id = BuscaAbrev(r.tabla, a.c_str(), -1);
        // Any id at or above IdVarios counts as not found. The first such combo ends the read, and
        // the combos after it are not looked at.
        if (*r.id >= IdVarios) {
            plat::Ui().Caja(Mensaje(*r.desconocido), TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
            // The name is mended where it was typed.
            r.combo->setFocus();
            r.combo->Linea()->selectAll();
            return std::nullopt;
        }
        // All-empty combos give a result with alguno false, not nullopt.
        leidos.alguno = true;
    }
    return leidos;
}

// Editing the subject entries from the cross table: the boxes of the entry
// panel write into the entry of the current cell as they are left (or, on
// an empty cell, create one once the third kind's lookup named it), "Otra
// Asig." steps through the further entries of a cell, "Nueva Asig." empties
// it for a new one, and an entry dragged to another cell takes that cell's
// row and column entities. Everything acts on the entries in memory.

#include "dataentry/datos.h"

#include "core/busquedas.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/ventana_datos.h"
#include "dataentry/campos_asig.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "ui/combobusqueda.h"
#include "ui/mascara.h"
#include "ui/principal.h"
#include "ui/rechazos.h"
#include "ui/rejilladibujo.h"

#include <algorithm>
#include <cstring>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace {

char *TextoDeTipo(AsigRec &a, char tipo)
{
    return tipo == 'P' ? a.PROF : tipo == 'G' ? a.GRUP : a.ASIG;
}

void Escribe(char *campo, std::size_t ancho, const QString &texto)
{
    plat::CopiaAnsiCampo(campo, ancho, QStringView(texto));
}

// The lowest free entry slot; -1 none.
int PrimeraLibre()
{
    for (int i = 0; i < MaxAsig; ++i)
        if (const AsigRec *a = RegAsig(i); a && EntradaLibre(*a)) return i;
    return -1;
}

// A slot taken for an entry: the count follows it.
void Ocupa(int slot)
{
    if (slot >= NAsig) NAsig = slot + 1;
}

// The references of the entry to its subject name, group and teacher, from
// its texts, so that the table finds it in its cell when it is built again
// before the tab's commit resolves every reference.
void ResuelveEjes(AsigRec &a)
{
    a.IdNomAsg = a.ASIG[0] ? BuscaNomAsg(a.ASIG, -1) : IdVacio;
    NBuscaAbrev = &NGrup;
    a.IdGrup = a.GRUP[0] ? BuscaAbrev(ListaGrup, a.GRUP, -1) : IdVacio;
    NBuscaAbrev = &NProf;
    a.IdProf = a.PROF[0] ? BuscaAbrev(ListaProf, a.PROF, -1) : IdVacio;
}

// A number of a box as a 16-bit value; below 1 (an empty box too) none.
std::int16_t Numero16(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok && v >= 1 ? static_cast<std::int16_t>(v) : static_cast<std::int16_t>(IdVacio);
}

char Letra(const QString &texto)
{
    const std::string t = plat::AAnsi(QStringView(texto).trimmed());
    return t.empty() ? '\0' : t[0];
}

} // namespace

void TMarcoDatos::HabilitaCeldaPGA(bool hay)
{
    for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::Borrar, Orden::EnviaraDepart})
        HabilitaOrden(o, hay);
}

// ---------------------------------------------------------------- commands

void TMarcoDatos::CortaPGA()
{
    const int fila = OvcTablePGA->FilaActiva(), columna = OvcTablePGA->ColumnaActiva();
    if (fila < 1 || columna < 1) return;
    const int e = SesionDeCelda(fila, columna);
    PortapapelesPGA = AsigRec{};
    AsigRec *a = RegAsig(e);
    if (!a) return;
    PortapapelesPGA = *a;
    VaciaEntrada(*a);
    // The cell shows a further entry of its entities, when there is one.
    GuardaCelda(IdVacio, fila, columna);
    OtraAsigCelda(fila, columna);
    HabilitaOrden(Orden::Pegar, true);
    DatosModificados = 1;
    CambiosEnPagina = CambiosEnDatos = 1;
}

void TMarcoDatos::CopiaPGA()
{
    const int fila = OvcTablePGA->FilaActiva(), columna = OvcTablePGA->ColumnaActiva();
    if (fila < 1 || columna < 1) return;
    PortapapelesPGA = AsigRec{};
    const AsigRec *a = RegAsig(SesionDeCelda(fila, columna));
    if (!a) return;
    PortapapelesPGA = *a;
    HabilitaOrden(Orden::Pegar, true);
}

void TMarcoDatos::PegaPGA()
{
    const int fila = OvcTablePGA->FilaActiva(), columna = OvcTablePGA->ColumnaActiva();
    if (!PortapapelesPGA.ASIG[0] || fila < 1 || columna < 1) return;
    const int slot = PrimeraLibre();
    if (slot < 0) return;
    Ocupa(slot);
    AsigRec &a = ListaAsig[slot];
    a = PortapapelesPGA;
    a.ID = slot;
    // The cell's entities; the third kind and every other value come from
    // the clipboard.
    Escribe(TextoDeTipo(a, TipoColumnasPGA), sizeof a.ASIG, AbrevColumnaPGA(columna));
    Escribe(TextoDeTipo(a, TipoFilasPGA), sizeof a.ASIG, AbrevFilaPGA(fila));
    ResuelveEjes(a);
    GuardaCelda(slot, fila, columna);
    OvcTablePGAActiveCellChanged(fila, columna);
    DatosModificados = 1;
    CambiosEnPagina = CambiosEnDatos = 1;
}

void TMarcoDatos::BorraPGA()
{
    PortapapelesPGA = AsigRec{};
    const int fila = OvcTablePGA->FilaActiva(), columna = OvcTablePGA->ColumnaActiva();
    AsigRec *a = fila >= 1 && columna >= 1 ? RegAsig(SesionDeCelda(fila, columna)) : nullptr;
    if (!a) return;
    VaciaEntrada(*a);
    GuardaCelda(IdVacio, fila, columna);
    OvcTablePGAActiveCellChanged(fila, columna);
    DatosModificados = 1;
    CambiosEnPagina = CambiosEnDatos = 1;
}

void TMarcoDatos::EditValoresPGAEnter(QWidget *caja)
{
    EditandoPGA = 1;
    plat::Tabla &lista = DataMod->TablaNomAsgList;
    if (caja == wwDBLookupComboDlgAsig2 && lista.Active()) lista.SetFiltered(false);
    if (caja == wwDBLookupComboDlgNomActiv2 && lista.Active()) {
        // The activity lookup offers only the names marked as activities.
        lista.SetFiltered(false);
        lista.SetFilter(plat::Condicion::Igual(QStringLiteral("ACTIV"), QStringLiteral("1")));
        lista.SetFiltered(true);
    }
}

bool TMarcoDatos::RechazaTextoPGA(QWidget *caja)
{
    auto *linea = qobject_cast<QLineEdit *>(caja);
    if (auto *b = qobject_cast<ComboBusqueda *>(caja)) linea = b->Linea();
    const std::optional<dialogo::Guardable> g = linea ? dialogo::GuardableDe(linea) : std::nullopt;
    if (!g) return false;
    const QString rechazo = dialogo::RechazoCaja(linea->text(), *g);
    if (rechazo.isEmpty()) return false;
    // Every other box was written as it was left: the panel shows the cell
    // as it stands.
    OvcTablePGAActiveCellChanged(FilaActualPGA, ColActualPGA);
    DiRechazo(rechazo, this);
    return true;
}

void TMarcoDatos::EditValoresPGAExit(QWidget *caja)
{
    if (RechazaTextoPGA(caja)) return;
    // A number box takes what was typed whole: a text that is no number of
    // its range is refused, and the box shows the entry's value again.
    const struct
    {
        QLineEdit *caja;
        int desde, hasta;
    } numeros[] = {{EdNAlum, 0, campos_asig::kMaxNAlum},
                   {EdNCon, 0, campos_asig::kMaxNCon},
                   {EdNConFlex, 0, campos_asig::kMaxNCon}};
    for (const auto &n : numeros) {
        if (n.caja != caja) continue;
        const QString rechazo = RechazoNumero(n.caja->text(), n.desde, n.hasta);
        if (rechazo.isEmpty()) break;
        const AsigRec *a = RegAsig(SesionDeCelda(FilaActualPGA, ColActualPGA));
        const std::int32_t valor = !a                ? -1
                                   : caja == EdNAlum ? a->NALUM
                                   : caja == EdNCon  ? a->NCON
                                                     : a->NCONFLEX;
        n.caja->setText(valor < 0 || (caja != EdNAlum && valor >= IdVarios) ? QString()
                                                                            : QString::number(valor));
        modificadasPGA_.erase(std::remove(modificadasPGA_.begin(), modificadasPGA_.end(), caja),
                              modificadasPGA_.end());
        // Told once the focus has gone where the user sent it.
        DiRechazo(rechazo, this);
        break;
    }
    OvcTablePGADoneEdit(FilaActualPGA, ColActualPGA);
    if (std::find(modificadasPGA_.begin(), modificadasPGA_.end(), caja) != modificadasPGA_.end())
        CambiosEnPagina = CambiosEnDatos = DatosModificados = 1;
}

void TMarcoDatos::wwDBLookupComboDlgPGAExit(ComboBusqueda *caja)
{
    if (RechazaTextoPGA(caja)) {
        if (caja == wwDBLookupComboDlgNomActiv2 && DataMod->TablaNomAsgList.Active())
            DataMod->TablaNomAsgList.SetFiltered(false);
        return;
    }
    if (caja == wwDBLookupComboDlgNomActiv2 && DataMod->TablaNomAsgList.Active())
        DataMod->TablaNomAsgList.SetFiltered(false);
    if (std::find(modificadasPGA_.begin(), modificadasPGA_.end(), caja) != modificadasPGA_.end())
        CambiosEnPagina = CambiosEnDatos = DatosModificados = 1;
    const char tercero = TercerTipoPGA();
    const QString texto = LookupPGA(tercero)->Texto().trimmed();
    AsigRec *e = RegAsig(SesionDeCelda(FilaActualPGA, ColActualPGA));
    if (!e) {
        TextoCeldaPGA = texto;
    } else {
        Escribe(TextoDeTipo(*e, tercero), sizeof e->ASIG, texto);
        ResuelveEjes(*e);
    }
    OvcTablePGADoneEdit(FilaActualPGA, ColActualPGA);
}

void TMarcoDatos::OvcTablePGADoneEdit(int fila, int columna)
{
    if (fila < 1 || columna < 1) return;
    int e = SesionDeCelda(fila, columna);
    if (e == IdVacio && TextoCeldaPGA.isEmpty()) {
        GuardaCelda(IdVacio, fila, columna);
        return;
    }
    if (e == IdVacio) {
        // A new entry of the cell's row and column entities.
        const int slot = PrimeraLibre();
        if (slot < 0) return;
        Ocupa(slot);
        AsigRec &a = ListaAsig[slot];
        VaciaEntrada(a);
        a.ID = slot;
        Escribe(TextoDeTipo(a, TipoColumnasPGA), sizeof a.ASIG, AbrevColumnaPGA(columna));
        Escribe(TextoDeTipo(a, TipoFilasPGA), sizeof a.ASIG, AbrevFilaPGA(fila));
        Escribe(TextoDeTipo(a, TercerTipoPGA()), sizeof a.ASIG, TextoCeldaPGA);
        ResuelveEjes(a);
        TextoCeldaPGA.clear();
        GuardaCelda(slot, fila, columna);
        e = slot;
    }
    AsigRec &a = ListaAsig[e];
    Escribe(a.AULA[0], sizeof a.AULA[0], wwDBLookupComboDlgAulas2->Texto().trimmed());
    Escribe(a.ACTIV, sizeof a.ACTIV, wwDBLookupComboDlgNomActiv2->Texto().trimmed());
    a.NALUM = static_cast<std::int16_t>(EdNAlum->text().trimmed().toInt());
    Escribe(a.NHORAS, sizeof a.NHORAS, EdNHoras->text().trimmed());
    Escribe(a.SESI, sizeof a.SESI, EdSesion->text().trimmed());
    Escribe(a.SESICON, sizeof a.SESICON, EdSesicon->text().trimmed());
    a.TIPO = Letra(wwDBComboTipoHora2->currentText());
    a.EDIFICIO = Letra(EdEdificio->text());
    a.NCON = Numero16(EdNCon->text());
    a.NCONFLEX = Numero16(EdNConFlex->text());
    a.NIVELCON = Numero16(wwDBComboBoxNivelCon2->currentText());
    OvcTablePGA->viewport()->update();
}

void TMarcoDatos::BOtraAsigClick()
{
    OtraAsigCelda(FilaActualPGA, ColActualPGA);
}

void TMarcoDatos::BNuevaAsigClick()
{
    // The entry stays in memory: "Otra Asig." brings it back.
    if (SesionDeCelda(FilaActualPGA, ColActualPGA) == IdVacio) return;
    GuardaCelda(IdVacio, FilaActualPGA, ColActualPGA);
    OvcTablePGAActiveCellChanged(FilaActualPGA, ColActualPGA);
}

void TMarcoDatos::OvcTablePGAMouseDown(QMouseEvent *e)
{
    if (EditandoPGA || e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    const QPoint celda = OvcTablePGA->CeldaEn(p);
    if (celda.x() < 1 || celda.y() < 1) return;
    FilaActualPGA = FilaOrigenPGA = celda.y();
    ColActualPGA = ColOrigenPGA = celda.x();
    ArrastrePGA = 0;
    if (SesionDeCelda(celda.y(), celda.x()) == IdVacio) return;
    ArrastrePGA = 1;
    OvcTablePGA->viewport()->setCursor(Qt::DragMoveCursor);
}

void TMarcoDatos::OvcTablePGAMouseUp(QMouseEvent *e)
{
    if (EditandoPGA) {
        EditandoPGA = 0;
        return;
    }
    if (!ArrastrePGA) return;
    ArrastrePGA = 0;
    OvcTablePGA->viewport()->unsetCursor();
    const QPoint celda = OvcTablePGA->CeldaEn(e->position().toPoint());
    const int fila = celda.y(), columna = celda.x();
    if (fila < 1 || columna < 1 || fila > filasPGA_ || columna > columnasPGA_) return;
    FilaActualPGA = fila;
    ColActualPGA = columna;
    if (fila == FilaOrigenPGA && columna == ColOrigenPGA) return;
    const int origen = SesionDeCelda(FilaOrigenPGA, ColOrigenPGA);
    AsigArrastradaPGA = AsigRec{};
    AsigRec *a = RegAsig(origen);
    if (!a) {
        OvcTablePGAActiveCellChanged(fila, columna);
        return;
    }
    // The entry leaves its slot and takes the lowest free one.
    AsigArrastradaPGA = *a;
    VaciaEntrada(*a);
    GuardaCelda(IdVacio, FilaOrigenPGA, ColOrigenPGA);
    // The origin shows a further entry of its entities, when there is one.
    OtraAsigCelda(FilaOrigenPGA, ColOrigenPGA);
    const int slot = PrimeraLibre();
    if (slot < 0) return; // cannot happen: the slot left is free
    Ocupa(slot);
    AsigRec &m = ListaAsig[slot];
    m = AsigArrastradaPGA;
    m.ID = slot;
    Escribe(TextoDeTipo(m, TipoColumnasPGA), sizeof m.ASIG, AbrevColumnaPGA(columna));
    Escribe(TextoDeTipo(m, TipoFilasPGA), sizeof m.ASIG, AbrevFilaPGA(fila));
    ResuelveEjes(m);
    TextoCeldaPGA.clear();
    GuardaCelda(slot, fila, columna);
    OvcTablePGAActiveCellChanged(fila, columna);
    DatosModificados = 1;
    CambiosEnPagina = CambiosEnDatos = 1;
}

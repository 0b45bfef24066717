// The commit of the tab in front, the renumbering of a table, and the two
// operations on the whole data set that the main window and the generation
// request call first: check everything, reload everything.

#include "dataentry/datos.h"

#include "core/archivo_datos.h"
#include "core/error.h"
#include "core/error_comun.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "engine/claves.h"
#include "platform/interfaz.h"
#include "platform/codepage.h"
#include "ui/formas.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"

#include <algorithm>
#include <cstring>
#include <QTextDocument>
#include <QTimer>
#include <string>
#include <vector>

namespace {

using validacion::PostaPendiente;

// What the data file keeps of the data set's comment.
constexpr std::size_t kLongitudComentario = 1190;

// The grids of the cursors on one table file, held still for a scope and
// told once at its end. A change posted through one cursor reaches every
// cursor on the file; a grid on a filtered one runs its filter over the
// whole table at each, so a change of every row, told row by row, costs
// the square of the rows (the structure grid of the entries, left on the
// last teacher, group or room shown, is such a grid).
class GridsQuietos
{
public:
    explicit GridsQuietos(plat::Tabla &t) : quietas_{&t}
    {
        for (plat::Tabla *o : DataMod->Tablas())
            if (o != &t && o->Active() && o->Ruta() == t.Ruta()) quietas_.push_back(o);
        for (plat::Tabla *o : quietas_)
            o->DisableControls();
    }
    ~GridsQuietos()
    {
        for (plat::Tabla *o : quietas_)
            o->EnableControls();
    }
    GridsQuietos(const GridsQuietos &) = delete;
    GridsQuietos &operator=(const GridsQuietos &) = delete;

private:
    std::vector<plat::Tabla *> quietas_;
};

// The row the user stands on in the grid of the tab in front, current
// again once the commit has re-sorted and renumbered its table, and the
// grids and side panel told once, at the end, of that same row. The commit
// runs also while the user stays on the tab (the focus gone to the side
// panel, a floating window, a save): the row and the panel that shows it do
// not move under them. A row being typed is posted first, so that it is
// found again.
class MismaFila
{
public:
    explicit MismaFila(plat::Tabla &t) : t_(t)
    {
        PostaPendiente(t);
        if (t.Active() && !t.IsEmpty()) marca_ = t.GetBookmark();
        t.DisableControls();
    }
    ~MismaFila()
    {
        if (t_.Active() && !marca_.Vacia() && t_.GetBookmark().registro != marca_.registro)
            t_.GotoBookmarkIfValid(marca_);
        t_.EnableControls();
    }
    MismaFila(const MismaFila &) = delete;
    MismaFila &operator=(const MismaFila &) = delete;

private:
    plat::Tabla &t_;
    plat::Marca marca_;
};

} // namespace

void TMarcoDatos::Ordena(const QString &campo)
{
    if (!TablaActual || campo.isEmpty()) return;
    plat::Tabla &t = *TablaActual;
    for (const plat::DefIndice &d : t.IndexDefs())
        if (d.nombre.compare(campo, Qt::CaseInsensitive) == 0) {
            t.SetIndexName(d.nombre);
            return;
        }
    if (t.FindField(campo)) t.SetIndexFieldNames(campo);
}

void TMarcoDatos::RenumeraN()
{
    if (!TablaActual || !TablaActual->Active()) return;
    plat::Tabla &t = *TablaActual;
    if (!t.FindField(QStringLiteral("N")) || !t.FindField(QStringLiteral("N2"))) return;
    plat::CursorOcupado cursor;
    PostaPendiente(t);
    const GridsQuietos quietos(t);
    // Through N2 first: the rows would move under the scan if N, the order,
    // were written directly.
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName(QStringLiteral("N2")).SetAsInteger(++n);
        t.Post();
    }
    t.SetIndexName(QStringLiteral("N2"));
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName(QStringLiteral("N")).SetAsInteger(t.FieldByName(QStringLiteral("N2")).AsInteger());
        t.Post();
    }
    t.First();
    t.SetIndexName(QStringLiteral("N"));
}

void TMarcoDatos::ValidaPagina()
{
    plat::CursorOcupado cursor;
    const int antes = HayErrores;
    // Looking at a tab changes nothing: only a commit that changed the data
    // set marks it (an edit made before it marked it as it reached memory).
    const QByteArray datosAntes = HuellaDatos();
    Pagina *activa = PageControl->PaginaActiva();
    plat::Tabla &asig = DataMod->TablaAsig, &estruct = DataMod->TablaAsigEstruct;
    // The checks walk the tables through TablaActual; the tab stays on its
    // own (a teacher's entries, not the whole list): the side panel and the
    // commands that follow read the row the user chose from it.
    struct Vuelve
    {
        plat::Tabla *&actual;
        plat::Tabla *antes;
        ~Vuelve() { actual = antes; }
    } vuelve{TablaActual, TablaActual};

    // The teacher, group and room tabs renumber every entry in the order of
    // the tab, then check the tab's kind and the entries.
    auto entradas = [&](const QString &orden, const char *tipo, bool conexiones) {
        const MismaFila quieta(estruct);
        asig.Close();
        asig.Open();
        TablaActual = &asig;
        Ordena(orden);
        const bool abierta = estruct.Active();
        estruct.Close();
        RenumeraN();
        if (abierta) estruct.Open();
        AsignaClav();
        if (tipo) CompruebaProfGrupAula(QLatin1String(tipo), -1);
        CompletaAsigProf();
        CompruebaAsig();
        CompruebaAsigProf();
        if (conexiones) LlenaTablaConex();
    };

    if (activa == TabNomAsg) {
        TablaActual = &DataMod->TablaNomAsg;
        const MismaFila quieta(*TablaActual);
        Ordena(OrdenNomAsg);
        RenumeraN();
        AsignaClav();
        CompruebaNomAsg();
    } else if (activa == TabProfes) {
        entradas(OrdenProf, "Prof", true);
    } else if (activa == TabGrupos) {
        entradas(OrdenGrup, "Grup", true);
    } else if (activa == TabAulas) {
        entradas(OrdenAula, "Aula", false);
    } else if (activa == TabPGA) {
        // The cross table edits memory: the entries go to their table first.
        LlenaTablaAsig();
        TablaActual = &asig;
        Ordena(OrdenAsig);
        RenumeraN();
        AsignaClav();
        CompletaAsigProf();
        CompruebaAsig();
        CompruebaAsigProf();
        LlenaTablaConex();
    } else if (activa == TabDepart) {
        LeeAsigDepart();
        // The hours of a line just typed and not left by another cell count
        // in its total and the department's, as leaving the cell counts them.
        TotalesDepart();
        TablaActual = &DataMod->TablaAsigDepart;
        const MismaFila quieta(*TablaActual);
        Ordena(OrdenDepart);
        RenumeraN();
    } else if (activa == TabAsig) {
        if (!asig.Active()) asig.Open();
        // A row typed and not yet left reaches memory before the checks.
        const MismaFila quieta(asig);
        TablaActual = &asig;
        Ordena(OrdenAsig);
        const bool abierta = estruct.Active();
        estruct.Close();
        RenumeraN();
        if (abierta) estruct.Open();
        AsignaClav();
        CompletaAsigProf();
        CompruebaAsig();
        CompruebaAsigProf();
        LlenaTablaConex();
    } else if (activa == TabAsigProf) {
        plat::Tabla &pools = DataMod->TablaAsigProf;
        const MismaFila quieta(pools);
        TablaActual = &pools;
        Ordena(OrdenAsigProf);
        RenumeraN();
        AsignaClav();
        CompruebaAsigProf();
    } else if (activa == TabConex) {
        entradas(OrdenConex, nullptr, false);
    } else if (activa == TabComent) {
        GuardaComentario();
    }

    const QByteArray datos = HuellaDatos();
    if (HayErrores == 0) {
        CambiosEnDatos = 0;
        if (datos != datosAntes) DatosModificados = 1;
    }
    // The timetable is out of step only with data that changed since the
    // last commit (edits reach memory before it): a commit of a tab only
    // looked at leaves it as it is.
    if ((CambiosEnPagina || CambiosEnDatos) && datos != huellaConfirmada_) Regenerado = 0;
    CambiosEnPagina = 0;
    huellaConfirmada_ = datos;
    gridErrores->viewport()->update();
    if (HayErrores != antes)
        if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
}

int TMarcoDatos::CompruebaDatos()
{
    plat::CursorOcupado cursor;
    const QByteArray datosAntes = HuellaDatos();
    VaciaErrores();
    int suma = 0;
    CompruebaNomAsg();
    suma += HayErrores;
    for (const char *tipo : {"Prof", "Grup", "Aula"}) {
        CompruebaProfGrupAula(QLatin1String(tipo), -1);
        suma += HayErrores;
    }
    CompruebaAsig();
    suma += HayErrores;
    AsignaClav();
    CompletaAsigProf();
    CompruebaAsigProf();
    suma += HayErrores;
    if (suma != 0) {
        HayErrores = 1;
        if (Principal *p = PrincipalInstalada()) p->AjustaPanelErrores();
    }
    if (HayErrores == 0) {
        CambiosEnDatos = 0;
        if (HuellaDatos() != datosAntes) DatosModificados = 1;
    }
    gridErrores->viewport()->update();
    return HayErrores;
}

void TMarcoDatos::LeeTablas()
{
    plat::Tabla *actual = TablaActual, *maestra = TablaMaestra;
    plat::CursorOcupado cursor;
    // What the tables held beyond memory (a row order a commit renumbered)
    // reaches it here.
    const QByteArray datosAntes = HuellaDatos();
    TablaActual = &DataMod->TablaNomAsg;
    TablaMaestra = nullptr;
    LeeTablaNomAsg();
    plat::Tabla &estruct = DataMod->TablaAsigEstruct;
    // Every entry is read, whatever master the view showed; the tab in
    // front gets its entries back at the end, on the row it stood on, and
    // its master, its side panel and its solution window do not follow the
    // masters as they are read.
    const bool filtrada = estruct.Filtered();
    const QString filtro = estruct.Filter();
    const int tag = estruct.Tag;
    const plat::Marca fila = estruct.Active() && !estruct.IsEmpty() ? estruct.GetBookmark() : plat::Marca{};
    releyendo_ = true;
    struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{releyendo_};
    estruct.SetFiltered(false);
    if (!estruct.Active()) estruct.Open();
    const struct
    {
        int tag;
        plat::Tabla *maestra;
        void (TMarcoDatos::*lee)();
    } recursos[] = {{1, &DataMod->TablaProf, &TMarcoDatos::LeeTablaProf},
                    {2, &DataMod->TablaGrup, &TMarcoDatos::LeeTablaGrup},
                    {3, &DataMod->TablaAula, &TMarcoDatos::LeeTablaAula}};
    for (const auto &r : recursos) {
        TablaActual = &estruct;
        estruct.Tag = r.tag;
        TablaMaestra = r.maestra;
        (this->*r.lee)();
    }
    TablaMaestra = nullptr;
    if (!DataMod->TablaAsig.Active()) DataMod->TablaAsig.Open();
    TablaActual = &DataMod->TablaAsig;
    LeeTablaAsig();
    TablaActual = &DataMod->TablaAsigProf;
    LeeTablaAsigProf();
    TablaActual = &DataMod->TablaAsigDepart;
    TablaMaestra = &DataMod->TablaDepart;
    LeeAsigDepart();
    GuardaComentario();
    TablaMaestra = maestra;
    TablaActual = actual;
    estruct.Tag = tag;
    if (estruct.Active()) {
        estruct.SetFilter(filtro);
        estruct.SetFiltered(filtrada);
        if (!fila.Vacia()) estruct.GotoBookmarkIfValid(fila);
    }
    if (HuellaDatos() != datosAntes) DatosModificados = 1;
}

QString TMarcoDatos::RechazoComentario(const QString &comentario)
{
    const QString fuera = plat::FueraDeAnsi(comentario);
    if (fuera.isEmpty()) return {};
    // Named by the line that holds the first of them.
    const qsizetype k = comentario.indexOf(fuera.left(fuera[0].isHighSurrogate() ? 2 : 1));
    const qsizetype desde = comentario.lastIndexOf(QLatin1Char('\n'), k) + 1;
    QString linea = comentario.mid(desde).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (linea.size() > 60) linea = linea.left(60) + QStringLiteral("...");
    return LetrasFueraDeAnsi(linea, fuera);
}

void TMarcoDatos::GuardaComentario()
{
    const QString comentario = MemoComent->TextoCRLF();
    if (const QString fuera = plat::FueraDeAnsi(comentario); !fuera.isEmpty()) {
        if (comentarioRechazado_) return;
        comentarioRechazado_ = true;
        const QString mensaje = RechazoComentario(comentario);
        QTimer::singleShot(0, this, [this, mensaje] {
            comentarioRechazado_ = false;
            plat::Ui().Caja(mensaje, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
            if (MemoComent->isVisible()) MemoComent->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    // The memo holds at most what the data file keeps; a text put there
    // some other way is cut to it.
    std::memset(ComentarioDatos, 0, sizeof ComentarioDatos);
    const std::string texto = plat::AAnsi(comentario);
    std::memcpy(ComentarioDatos, texto.data(), std::min<std::size_t>(texto.size(), kLongitudComentario));
    MemoComent->document()->setModified(false);
}

bool TMarcoDatos::ComentarioCambiado() const
{
    return MemoComent->document()->isModified();
}

void TMarcoDatos::CBFiltroChange()
{
    // A commit of the tab, as leaving it makes one: the error pane lists
    // its findings once, however many letters of a filter are typed.
    VaciaErrores();
    ValidaPagina();
    if (Principal *p = PrincipalInstalada()) {
        p->AjustaPanelErrores();
        p->HabilitaMando(Principal::Mando::SBLayout3, HayErrores == 0);
    }
    // While entries are in error every row stays in sight.
    if (HayErroresAsig) return;
    ExpresionFiltroAsig();
    plat::Tabla &asig = DataMod->TablaAsig;
    if (TablaActual == &asig) {
        Ordena(OrdenAsig);
        RenumeraN();
    }
    if (asig.Filtered()) HabilitaOrden(Orden::Filtro, false);
}

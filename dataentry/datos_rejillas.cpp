// What the data grids of the window share: a click on a column title sorts
// the grid by that column (and keeps it as the tab's order, renumbering the
// rows and reading them back into memory so that the line numbers of the
// checks follow), the title of the sort column in red, and the cells in the
// colours of their subject name or connection, the chosen rows in blue.

#include "dataentry/datos.h"

#include "core/busquedas.h"
#include "core/error.h"
#include "core/error_comun.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos_textos.h"
#include "engine/edicion_textos.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "ui/colores.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"

#include <QHeaderView>

namespace {

// The reference columns of the entry grids: ordered by abbreviation or, on
// a second click, by the order number of the teacher, group or room.
struct Referencia
{
    const char *abreviatura, *numero;
};
constexpr Referencia kReferencias[] = {{"PROF", "PROFN"}, {"GRUP", "GRUPN"}, {"AULA0", "AULAN"}};

// Whether a walk over the cursor meets every row of its file.
bool VeTodas(const plat::Tabla &t)
{
    return !t.Filtered() && !t.HayFiltroFilas() && !t.RangeActive() && !t.Master();
}

} // namespace

QString *TMarcoDatos::OrdenDeRejilla(const RejillaDatos *grid) const
{
    if (!grid) return nullptr;
    if (grid == DBGridNomAsg) return &OrdenNomAsg;
    if (grid == DBGridAsig) return &OrdenAsig;
    if (grid == DBGridAsigDeProf) return &OrdenAsigProf;
    if (grid == DBGridAsigProf) return &OrdenProf;
    if (grid == DBGridAsigGrup) return &OrdenGrup;
    if (grid == DBGridAsigAula) return &OrdenAula;
    if (grid == DBGridConex) return &OrdenConex;
    if (grid == DBGridAsigDepart) return &OrdenDepart;
    return nullptr;
}

bool TMarcoDatos::EsRejillaEntradas(const RejillaDatos *grid) const
{
    return grid && (grid == DBGridAsig || grid == DBGridAsigProf || grid == DBGridAsigGrup ||
                    grid == DBGridAsigAula || grid == DBGridConex);
}

void TMarcoDatos::TitulaReferencias(RejillaDatos *grid)
{
    if (!EsRejillaEntradas(grid)) return;
    const QString *orden = OrdenDeRejilla(grid);
    const QString s = orden ? orden->toUpper() : QString();
    using namespace txt::Otros;
    const QString titulos[] = {Mensaje(SProf), Mensaje(SGrupo),
                               Mensaje(SAula) + (AulaIndet ? QStringLiteral("1") : QString())};
    // Only the column the grid is ordered by says how.
    for (int i = 0; i < 3; ++i) {
        const Referencia &r = kReferencias[i];
        const QString sufijo = s == QLatin1String(r.abreviatura) ? QStringLiteral("~(abr)")
                               : s == QLatin1String(r.numero)    ? QStringLiteral("~(num)")
                                                                 : QString();
        grid->PonTituloColumna(QLatin1String(r.abreviatura), titulos[i] + sufijo);
    }
}

void TMarcoDatos::DBGridTitleButtonClick(RejillaDatos *grid, const QString &campo)
{
    // The number follows whatever order is shown: it orders nothing itself.
    if (!TablaActual || !TablaActual->Active() || grid != GridActual ||
        campo.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return;
    QString *orden = OrdenDeRejilla(grid);
    if (!orden) return;
    plat::Tabla &asig = DataMod->TablaAsig, &estruct = DataMod->TablaAsigEstruct;
    plat::Tabla &t = *TablaActual;
    const bool entradas = &t == &asig || &t == &estruct;
    // The open cell's text into its row before the rows move; the grid
    // stays in the column the user is in.
    grid->TerminaEdicion();

    QString f = campo.toUpper();
    if (entradas)
        for (const Referencia &r : kReferencias)
            if (f == QLatin1String(r.abreviatura) && orden->toUpper() == QLatin1String(r.abreviatura))
                f = QLatin1String(r.numero);
    if (!t.FindField(f)) return;

    plat::CursorOcupado cursor;
    try {
        // A new row nothing was typed into is dropped, as leaving it does.
        validacion::PostaPendiente(t);
    } catch (const plat::Aborta &) {
        return;
    } catch (const plat::ErrorTabla &e) {
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        return;
    }
    Ordena(f);
    *orden = f;
    TitulaReferencias(grid);
    RenumeraN();
    VaciaErrores();
    Principal *p = PrincipalInstalada();
    if (p) p->AjustaPanelErrores();

    // The rows read back in their new order: the line numbers the checks
    // give their findings follow it. A walk that sees only part of the
    // table (a filter, a master's entries) keeps the counts of the rest.
    const bool todas = VeTodas(t);
    auto relee = [&](auto copia) {
        t.DisableControls();
        for (std::uint32_t registro : t.Filas()) {
            t.GotoBookmark(plat::Marca{registro});
            copia(IdDeFila(t));
        }
        t.EnableControls();
    };
    auto vuelve = [&t](const plat::Marca &m) {
        t.GotoBookmarkIfValid(m);
    };
    if (&t == &asig || &t == &estruct) {
        plat::Tabla &otra = &t == &asig ? estruct : asig;
        const plat::Marca marca = t.GetBookmark();
        const bool abierta = otra.Active();
        otra.Close();
        if (todas) NAsig = 0;
        relee([this](int id) {
            if (id >= 0 && id < MaxAsig) LeeLineaAsig(id);
        });
        if (abierta || &t == &estruct) otra.Open();
        CompruebaAsig();
        if (&t == &asig) {
            vuelve(marca);
            // The dialog's filter stands aside while the combos filter the
            // entries.
            if (asig.Filtered() && p) {
                p->HabilitaMando(Principal::Mando::MFiltro, false);
                p->HabilitaMando(Principal::Mando::SpeedButtonFiltro, false);
            }
        } else {
            t.First();
        }
    } else if (&t == &DataMod->TablaNomAsg) {
        const plat::Marca marca = t.GetBookmark();
        if (todas) NNomAsg = 0;
        relee([this](int id) {
            if (id >= 0 && id < MaxNomAsg) LeeLineaNomAsg(id);
        });
        CompruebaNomAsg();
        vuelve(marca);
    } else if (&t == &DataMod->TablaAsigProf) {
        const plat::Marca marca = t.GetBookmark();
        if (todas) NAsigProf = 0;
        relee([this](int id) {
            if (id >= 0 && id < MaxAsigProf) LeeLineaAsigProf(id);
        });
        CompruebaAsigProf();
        vuelve(marca);
    } else if (&t == &DataMod->TablaAsigDepart) {
        // The lines keep the numbers the grid shows, which the checks cite.
        const plat::Marca marca = t.GetBookmark();
        if (todas) NAsigDepart = 0;
        relee([this](int id) {
            if (id >= 0 && id < MaxAsigDepart) LeeFilaAsigDepart(id);
        });
        vuelve(marca);
    }
    Regenerado = 0;
    if (p) p->AjustaPanelErrores();
    grid->horizontalHeader()->viewport()->update();
}

void TMarcoDatos::DBGridCalcTitleAttributes(RejillaDatos *grid, const QString &campo, QColor &texto)
{
    const QString *orden = OrdenDeRejilla(grid);
    const QString s = orden ? orden->toUpper() : QString();
    const QString f = campo.toUpper();
    bool roja = !s.isEmpty() && f == s;
    if (EsRejillaEntradas(grid))
        for (const Referencia &r : kReferencias)
            if (f == QLatin1String(r.abreviatura))
                roja = s == QLatin1String(r.abreviatura) || s == QLatin1String(r.numero);
    // The other titles keep the grid's own colour (black unless the desktop
    // says otherwise).
    if (roja) texto = QColor(255, 0, 0);
}

void TMarcoDatos::DBGridCalcCellColors(RejillaDatos *grid, const CeldaRejilla &celda, ColoresCelda &colores)
{
    if (!GridActual || !grid) return;
    if (celda.seleccionada && !celda.enfocada) {
        if (celda.campo.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0) {
            colores.fondo = QColor(0, 0, 255);
            colores.texto = Qt::white;
        }
        return;
    }
    const QString campo = celda.campo.toUpper();
    const bool asig = campo == QLatin1String("ASIG");
    const bool conexion = campo == QLatin1String("NCON") || campo == QLatin1String("NCONFLEX");
    if (!asig && !conexion) return;
    const QString texto = grid->Modelo()->index(celda.fila, celda.columna).data().toString().trimmed();
    if (texto.isEmpty()) return;
    auto aplica = [&colores](std::int32_t fondo, std::int32_t fuente) {
        const QColor f = ColorWindows(fondo), t = ColorWindows(fuente);
        if (f.isValid()) colores.fondo = f;
        if (t.isValid()) colores.texto = t;
    };
    if (asig) {
        if (!ListaNomAsg) return;
        const std::string ansi = plat::AAnsi(texto);
        const std::int32_t n = BuscaNomAsg(ansi.c_str(), -1);
        if (n >= 0 && n < MaxNomAsg) aplica(ListaNomAsg[n].COLORFONDO, ListaNomAsg[n].COLORFUENT);
    } else {
        bool ok = false;
        const int n = texto.toInt(&ok);
        if (ok && n >= 1 && n < kMaxConex && ListaConex)
            aplica(ListaConex[n].ColorFondo, ListaConex[n].ColorFuente);
    }
}

void TMarcoDatos::ConectaRejillas()
{
    for (RejillaDatos *g : {DBGridNomAsg, DBGridAsig, DBGridAsigDeProf, DBGridAsigDepart, DBGridConex,
                            DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula}) {
        g->OnTitleButtonClick = [this, g](const QString &campo) { DBGridTitleButtonClick(g, campo); };
        g->OnCalcTitleAttributes = [this, g](const QString &campo, QColor &texto) {
            DBGridCalcTitleAttributes(g, campo, texto);
        };
        if (g != DBGridNomAsg)
            g->OnCalcCellColors = [this, g](const CeldaRejilla &c, ColoresCelda &colores) {
                DBGridCalcCellColors(g, c, colores);
            };
    }
}

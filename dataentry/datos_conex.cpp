// Connections and the data-set comment.

#include "dataentry/datos.h"

#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos_textos.h"
#include "engine/claves.h"
#include "engine/distribucion.h"
#include "platform/codepage.h"
#include "ui/formas.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"

#include <algorithm>
#include <QLabel>
#include <QTextDocument>

void TMarcoDatos::TabConexShow()
{
    // When the connection grid is already the current one the tab is left as it is, so showing it
    // again does not reset its filter, order or field position.
    if (GridActual == DBGridConex) return;
    OcultaPanelesLaterales(false);
    // The distributions of a connection start over.
    std::fill(std::begin(DesplazaNivel), std::end(DesplazaNivel), 0);
    DesactivaEdicion();
    // The assignment structure table is opened on demand; the rows it shows are those of the
    // connection selected in TablaConex, its master.
    plat::Tabla &estruct = DataMod->TablaAsigEstruct;
    if (!estruct.Active()) estruct.Open();
    DBGridConex->PonColumnaVisible(QStringLiteral("PREF"), false);
    TablaActual = &estruct;
    estruct.Tag = 4;
    TablaMaestra = &DataMod->TablaConex;
    OcultaCamposAsig();
    GridActual = DBGridConex;
    HabilitaOrden(Orden::Buscar, true);
    // This is called only after TablaActual is set to the structure table, because
    // DataSourceConexDataChange filters nothing unless that table is current and the connection
    // page is active.
    DataSourceConexDataChange();
    DBGridConex->IrAPrimerCampo();
    MuestraDesdeIzquierda(DBGridConex);
}

void TMarcoDatos::DataSourceConexDataChange()
{
    plat::Tabla &conex = DataMod->TablaConex;
    // Nothing is refreshed while the data module is updating or checking its tables.
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando) return;
    const bool fila = conex.Active() && !conex.IsEmpty();
    const QString abrev = fila ? conex.FieldByName(QStringLiteral("ABREV")).AsString() : QString();
    const int k = abrev.toInt();
    // A connection is flexible only when its abbreviation reads as a number k with 0 < k <
    // kMaxConex and ListaConex[k].Tipo is nonzero. For example "12" with a nonzero Tipo filters on
    // NCONFLEX, while "abc" reads as 0 and filters on NCON.
    const bool flexible = fila && k > 0 && k < kMaxConex && ListaConex && ListaConex[k].Tipo != 0;
    DBTextConex->setText(abrev);
    LFlex->setText(flexible ? Mensaje(txt::Otros::SFlexible) : QString());
    // The abbreviation and the flexible label are updated on any page; the filtering below runs
    // only on the connection tab.
    if (PageControl->PaginaActiva() != TabConex || TablaActual != &DataMod->TablaAsigEstruct) return;
    DBGridConex->setEnabled(fila);
    plat::Tabla &estruct = DataMod->TablaAsigEstruct;
    // The filter is switched off before its condition changes and on again after, so that the new
    // condition takes effect.
    estruct.SetFiltered(false);
    // No connection is numbered 0: an empty table shows no entry.
    estruct.SetFilter(plat::Condicion::Igual(flexible ? QStringLiteral("NCONFLEX") : QStringLiteral("NCON"),
                                             fila ? abrev : QStringLiteral("000")));
    estruct.SetFiltered(true);
    Ordena(OrdenConex);
    // RenumeraN runs only when the connection has entries.
    if (!estruct.IsEmpty()) RenumeraN();
    AsignaClav();
    DBGridAsigEstructExit();
    MuestraPanelConex();
}

void TMarcoDatos::TabComentShow()
{
    // With no current table, master or grid, the grid commands have nothing to act on in this tab.
    TablaActual = nullptr;
    TablaMaestra = nullptr;
    GridActual = nullptr;
    DesactivaEdicion();
    OcultaPanelesLaterales();
    // The main window's commands are changed only when it is installed.
    if (Principal *p = PrincipalInstalada()) {
        p->HabilitaMando(Principal::Mando::SpeedButton9, false);
        p->HabilitaMando(Principal::Mando::MImprimir, false);
        p->MuestraMando(Principal::Mando::OvcFontComboBox, false);
        p->MuestraMando(Principal::Mando::OvcComboSizeFontBox, false);
    }
    MuestraComentario();
}

void TMarcoDatos::MuestraComentario()
{
    // The comment is kept in a fixed-size ANSI field. CRLF pairs become LF for the editor, and one
    // trailing newline is dropped.
    QString texto = plat::DesdeAnsiCampo(ComentarioDatos, sizeof ComentarioDatos);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    MemoComent->setPlainText(texto);
    // Clearing the modified flag makes the text just loaded count as unedited.
    MemoComent->document()->setModified(false);
}

void TMarcoDatos::LlenaTablaConex()
{
    ::LlenaTablaConex();
    // The grid is hidden while there are no connections.
    DBGridConex->setVisible(!DataMod->TablaConex.IsEmpty());
}

/*
 * Implements the part of Principal that works with Qt windows: docking and floating windows,
 * saving the configuration, retranslating the main window, giving each command its name text, and
 * enabling the generation commands for where they are offered. Most members forward to functions
 * of the docking, configuration and translation code. One Principal is registered in a file-level
 * pointer that InstalaPrincipal sets and PrincipalInstalada reads.
 */
#include "ui/principal.h"

#include "core/config.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "ui/acople.h"
#include "ui/formas.h"
#include "ui/traduccion.h"

#include <QDialog>

namespace {

// Null until InstalaPrincipal is called; only stored here, never deleted.
Principal *gInstalada = nullptr;

} // namespace

void Principal::Acopla(QWidget *ventana, Panel panel)
{
    AcoplaEnPanel(ventana, PanelDe(panel));
}

void Principal::Flota(QWidget *ventana)
{
    FlotaSobre(ventana, Ventana());
}

bool Principal::SalvaConfig(int modo)
{
    return SalvaConfigAvisando(modo);
}

// The window's texts are translated first, then the titles and days are read, and the title is set
// last, after those texts have been read.
void Principal::TraduceVentanas()
{
    TraduceForm(Ventana());
    LeeTitulosYDias();
    PonTitulo();
}

// Every listed command returns its own name text; a value outside the listed cases leaves the
// switch and gets an empty string.
const char *Principal::NombreMando(Mando m)
{
    switch (m) {
    case Mando::PanelSBDatos: return "PanelSBDatos";
    case Mando::PanelSBGuardar: return "PanelSBGuardar";
    case Mando::PanelSBSoluc: return "PanelSBSoluc";
    case Mando::MEditar: return "MEditar";
    case Mando::MCortar: return "MCortar";
    case Mando::MCopiar: return "MCopiar";
    case Mando::MPegar: return "MPegar";
    case Mando::MBorrar: return "MBorrar";
    case Mando::MInsertar: return "MInsertar";
    case Mando::MSuprimirLinea: return "MSuprimirLinea";
    case Mando::MRecuperarLinea: return "MRecuperarLinea";
    case Mando::MDuplicarLinea: return "MDuplicarLinea";
    case Mando::MFiltro: return "MFiltro";
    case Mando::MBuscar: return "MBuscar";
    case Mando::MEnviaraDepart: return "MEnviaraDepart";
    case Mando::SpeedButtonCorta: return "SpeedButtonCorta";
    case Mando::SpeedButtonCopia: return "SpeedButtonCopia";
    case Mando::SpeedButtonPega: return "SpeedButtonPega";
    case Mando::SpeedButtonFiltro: return "SpeedButtonFiltro";
    case Mando::SpeedButtonBusca: return "SpeedButtonBusca";
    case Mando::MAsistenteGenerar: return "MAsistenteGenerar";
    case Mando::MPonerTodas: return "MPonerTodas";
    case Mando::MPonerNoColocadas: return "MPonerNoColocadas";
    case Mando::MPonerEditada: return "MPonerEditada";
    case Mando::MPonerActual: return "MPonerActual";
    case Mando::MMover: return "MMover";
    case Mando::MMoverNoCondic: return "MMoverNoCondic";
    case Mando::MMoverMarcadas: return "MMoverMarcadas";
    case Mando::MMoverEditada: return "MMoverEditada";
    case Mando::MReorganizarSistema: return "MReorganizarSistema";
    case Mando::MSoluciones: return "MSoluciones";
    case Mando::MMarcoSoluciones: return "MMarcoSoluciones";
    case Mando::MExportar: return "MExportar";
    case Mando::SpeedButtonEditar: return "SpeedButtonEditar";
    case Mando::SpeedButtonCopiar: return "SpeedButtonCopiar";
    case Mando::SpeedButtonQuitar: return "SpeedButtonQuitar";
    case Mando::SpeedButtonPoner: return "SpeedButtonPoner";
    case Mando::SpeedButtonFijar: return "SpeedButtonFijar";
    case Mando::SpeedButtonfijartodo: return "SpeedButtonfijartodo";
    case Mando::SpeedButtonFijarhorario: return "SpeedButtonFijarhorario";
    case Mando::SpeedButtonMarcar: return "SpeedButtonMarcar";
    case Mando::SpeedButtonMarcartodo: return "SpeedButtonMarcartodo";
    case Mando::SpeedButtonPermutar: return "SpeedButtonPermutar";
    case Mando::SpeedButtonIntercambiar: return "SpeedButtonIntercambiar";
    case Mando::SpeedButtonConfCelda: return "SpeedButtonConfCelda";
    case Mando::SpeedButtonCopiaClip: return "SpeedButtonCopiaClip";
    case Mando::MImprimir: return "MImprimir";
    case Mando::SpeedButton9: return "SpeedButton9";
    case Mando::OvcFontComboBox: return "OvcFontComboBox";
    case Mando::OvcComboSizeFontBox: return "OvcComboSizeFontBox";
    case Mando::SBLayout3: return "SBLayout3";
    }
    return "";
}

bool Principal::HaySolucFlotante() const
{
    // Only slots 1 to 9 count; slot 0 never makes this true.
    for (int i = 1; i < 10; ++i)
        if (SolucAbierta[i]) return true;
    return false;
}

// Stores the place in lugarGenerar_, then sets each of the ten generation commands. From
// Soluciones all are enabled. From the data window or the error list, all are enabled with a
// solution, and without one only MAsistenteGenerar and MPonerTodas are, since they start from
// nothing. From the data tabs, each needs a solution and no errors. Example: VentanaDatos with
// HaySolucion false enables just those two.
void Principal::HabilitaGenerar(LugarGenerar lugar)
{
    lugarGenerar_ = lugar;
    using M = Mando;
    for (M m : {M::MAsistenteGenerar, M::MPonerTodas, M::MMover, M::MPonerNoColocadas, M::MPonerEditada,
                M::MMoverNoCondic, M::MMoverMarcadas, M::MMoverEditada, M::MReorganizarSistema,
                M::MPonerActual}) {
        const bool desdeCero = m == M::MAsistenteGenerar || m == M::MPonerTodas;
        bool habilitado = true;
        switch (lugar) {
        case LugarGenerar::Soluciones:
            break;
        case LugarGenerar::VentanaDatos:
        case LugarGenerar::ListaErrores:
            habilitado = HaySolucion || desdeCero;
            break;
        case LugarGenerar::PestanasDatos:
            habilitado = HaySolucion && !HayErrores;
            break;
        }
        HabilitaMando(m, habilitado);
    }
}

Principal *PrincipalInstalada()
{
    // Null before InstalaPrincipal has run.
    return gInstalada;
}

void InstalaPrincipal(Principal *principal)
{
    gInstalada = principal;
}

void TraduceForm(QWidget *ventana)
{
    TraduceVentana(ventana);
    // Only dialogs get IntroSoloDeSuDialogo after translation; other windows are translated only.
    if (auto *d = qobject_cast<QDialog *>(ventana)) IntroSoloDeSuDialogo(d);
}

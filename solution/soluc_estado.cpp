// The status text of a solution window: a short summary of the timetable
// the user works on (its teacher, group or room, the hours placed and still
// unplaced, its gaps, its reassigned sessions and a teacher's presence),
// rebuilt after every selection, move or command, and the counts of one
// timetable that it and the teachers' report share.

#include "solution/soluc.h"

#include "engine/cuadros.h"
#include "engine/edicion_textos.h"
#include "platform/codepage.h"
#include "solution/infosesion.h"
#include "solution/soluc_estado_textos.h"
#include "ui/paginas.h"
#include "ui/principal.h"

#include <QLabel>

namespace {

QString gLineaEstado;

// A count of half-hour slots as hours, or a plain count, as "%.1f" writes it.
QString Numero(double x)
{
    return QString::number(x, 'f', 1);
}

bool Real(std::int32_t v)
{
    return v >= 0 && v < IdVarios;
}

// The weekly load of a teacher, group or room by its entries, with every
// reassigned session counted for the one who teaches it: added to the
// resource it was given to, taken off the one whose entry holds it (for a
// teacher, the pool teacher when the entry names a pool; a session of
// several rooms was in no room's load). The placed hours follow the
// reassignment in the timetables, so the hours still to place must too.
int CargaQueImparte(const ProfRec *tabla, int r)
{
    const int tipo = tabla == ListaGrup ? 1 : tabla == ListaProf ? 2 : 3;
    int carga = CargaHoraria(tipo, r);
    for (int i = 0; Pila && i <= UltimaSesion; ++i) {
        const SesionRec &s = Pila[i];
        if (s.Asig < 0 || s.Asig >= MaxAsig) continue;
        std::int32_t propio = -1, reasignado = -1;
        if (tabla == ListaProf) {
            propio = Real(s.Prof) ? s.Prof : s.Prof == IdVarios && Real(s.ProfElegido) ? s.ProfElegido : -1;
            reasignado = s.ProfReasig;
        } else if (tabla == ListaGrup) {
            propio = Real(s.Grup) ? s.Grup : -1;
            reasignado = s.GrupReasig;
        } else {
            propio = Real(s.Aula) ? s.Aula : -1;
            reasignado = s.AulaReasig;
        }
        if (!Real(reasignado) || reasignado == propio) continue;
        if (reasignado == r)
            carga += s.Duracion;
        else if (propio == r)
            carga -= s.Duracion;
    }
    return carga;
}

} // namespace

const QString &TMarcoSoluc::LineaEstado()
{
    return gLineaEstado;
}

void TMarcoSoluc::RecuentoHorario(const ProfRec *tabla, int r, int &puestas, int &sinPoner, int &huecos,
                                  int &permanencia)
{
    if (!tabla || r < 0 || r >= CapacidadTabla(tabla) || tabla[r].ID == IdVacio) return;
    puestas = sinPoner = huecos = permanencia = 0;
    const int medias = NHoras * 2;
    const std::int32_t *ocupacion = Ocupacion(tabla, r);
    if (ocupacion && medias > 0 && NDias > 0 && NDias * medias <= kCeldasCuadro) {
        const int cortes[] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6};
        // A block between breaks starts at the day's first half-slot and
        // after every break, and ends before every break and at the day's
        // last half-slot; a break at the end of the day ends the block once.
        auto empieza = [&](int k) {
            if (k == 0) return true;
            for (int c : cortes)
                if (2 * c == k) return true;
            return false;
        };
        auto acaba = [&](int k) {
            if (k == medias - 1) return true;
            for (int c : cortes)
                if (2 * c - 1 == k) return true;
            return false;
        };
        const int capas = tabla == ListaAula ? kCapasAula : 1;
        for (int capa = 0; capa < capas; ++capa)
            for (int d = 0; d < NDias; ++d) {
                const std::int32_t *dia = ocupacion + std::size_t(capa) * kCeldasCuadro + d * medias;
                int primera = medias + 1, ultima = -1, cuenta = 0;
                for (int k = 0; k < medias; ++k) {
                    if (empieza(k)) {
                        primera = medias + 1;
                        ultima = -1;
                        cuenta = 0;
                    }
                    if (dia[k] >= 0) {
                        ++cuenta;
                        ++puestas;
                        primera = std::min(primera, k);
                        ultima = std::max(ultima, k);
                    }
                    if (acaba(k) && ultima >= 0) {
                        permanencia += ultima - primera + 1;
                        huecos += ultima - primera + 1 - cuenta;
                        primera = medias + 1;
                        ultima = -1;
                        cuenta = 0;
                    }
                }
            }
    }
    sinPoner = std::max(CargaQueImparte(tabla, r) - puestas, 0);
}

void TMarcoSoluc::ActualizaLineaEstado()
{
    // The window the text describes: the active floating window, else the
    // docked one, whichever window asked.
    TMarcoSoluc *w = ListaMarcoSoluc[0];
    const Principal *principal = PrincipalInstalada();
    for (int i = 1; i < 10; ++i) {
        TMarcoSoluc *m = ListaMarcoSoluc[i];
        if (m && (!principal || principal->SolucAbierta[i]) && m->isActiveWindow() && m->isWindow()) w = m;
    }
    if (!w) return;
    const Pagina *p = w->PageControl->PaginaActiva();
    enum class Tipo { Ninguno, Profe, Profes, Grupo, Aula } tipo = Tipo::Ninguno;
    if ((p == w->TabProfe || p == w->TabProfes) && w->RecursosVista == ListaProf && NProf > 0)
        tipo = p == w->TabProfe ? Tipo::Profe : Tipo::Profes;
    else if ((p == w->TabGrupo || p == w->TabGrupos) && w->RecursosVista == ListaGrup && NGrup > 0)
        tipo = Tipo::Grupo;
    else if ((p == w->TabAula || p == w->TabAulas) && w->RecursosVista == ListaAula && NAula > 0)
        tipo = Tipo::Aula;
    if (tipo == Tipo::Ninguno) return;
    w->Repinta();

    const int r = w->RecursoActual;
    int puestas = 0, sinPoner = 0, huecos = 0, permanencia = 0;
    RecuentoHorario(w->RecursosVista, r, puestas, sinPoner, huecos, permanencia);
    const bool valido = r >= 0 && r < CapacidadTabla(w->RecursosVista);
    int reasignadas = 0;
    for (int i = 0; valido && i <= UltimaSesion; ++i) {
        const SesionRec &s = Pila[i];
        switch (tipo) {
        case Tipo::Profe:
        case Tipo::Profes:
            reasignadas += (s.Prof == r || s.ProfElegido == r) && s.ProfReasig < IdVarios;
            break;
        case Tipo::Grupo:
            reasignadas += s.Grup == r && s.GrupReasig < IdVarios;
            break;
        case Tipo::Aula:
            reasignadas += (s.Aula == r || s.AulaElegida == r) && s.AulaReasig < IdVarios;
            break;
        case Tipo::Ninguno:
            break;
        }
    }

    // The words come from the language file and the names are the data's:
    // nothing of either is taken as a format.
    namespace o = txt::Otros;
    const QString n = QStringLiteral("\n"), sep = QStringLiteral("   ");
    auto dato = [&](const TextoDef &t, const char *dosPuntos, double x) {
        return Mensaje(t) + QLatin1String(dosPuntos) + Numero(x) + QLatin1Char(' ');
    };
    QString texto;
    if (tipo == Tipo::Profe || tipo == Tipo::Profes) {
        const bool todos = tipo == Tipo::Profes;
        const QString nombre =
            valido ? plat::DesdeAnsiCampo(ListaProf[r].NOMBRE, sizeof ListaProf[r].NOMBRE) : QString();
        texto = Mensaje(o::SProfesor) + QStringLiteral(": ") + nombre + n +
                dato(o::SPuestas, ": ", puestas * 0.5) + sep +
                dato(o::SSinPoner, todos ? " :" : ": ", sinPoner * 0.5) + n +
                dato(o::SHuecos, ": ", huecos * 0.5) + sep + dato(o::SReasig, " : ", reasignadas) + n +
                dato(o::SPermanencia, todos ? " :" : ": ", permanencia * 0.5);
        if (todos) texto += n;
    } else {
        const ProfRec *tabla = w->RecursosVista;
        const QString abrev =
            valido ? plat::DesdeAnsiCampo(tabla[r].ABREV, sizeof tabla[r].ABREV) : QString();
        texto = Mensaje(tipo == Tipo::Grupo ? o::SGrupo : o::SAula) + QStringLiteral(": ") + abrev + n +
                dato(o::SPuestas, ": ", puestas * 0.5) + n + dato(o::SSinPoner, ": ", sinPoner * 0.5) + n +
                dato(o::SReasig, ": ", reasignadas);
    }
    // A long translation is shown whole: the label wraps it, and cutting it
    // would lose the numbers it is there for.
    gLineaEstado = texto;
    if (FormInfoSesion)
        if (auto *l = FormInfoSesion->findChild<QLabel *>(QStringLiteral("labHoras"))) l->setText(texto);
}

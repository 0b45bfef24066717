#include "engine/poner.h"

#include "core/busquedas.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/evaluacion.h"
#include "engine/hueco.h"
#include "engine/profindet.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

std::int32_t CualquierAula = -1;

namespace {

// OK as the picker opens.
class SelectorSinVentana final : public SelectorAula
{
public:
    RespuestaAula Elige(const PreguntaAula &p) override
    {
        RespuestaAula r;
        if (p.Aulas.isEmpty()) return r;
        r.Resultado = 1;
        r.Cualquiera = p.Cualquiera;
        r.Aula = p.Aulas.front();
        return r;
    }
};
SelectorSinVentana gSinVentana;
SelectorAula *gSelector = nullptr;

bool FijaOMovida(std::int32_t o)
{
    const SesionRec *x = RegSesion(o);
    return x && (x->Flags & (kFijada | kEnBusqueda)) != 0;
}

std::int32_t Real(const ProfRec *tabla, std::int32_t id)
{
    return RecursoReal(tabla, id) ? id : -1;
}

QString Abrev(const ProfRec &r)
{
    return plat::DesdeAnsiCampo(r.ABREV, sizeof r.ABREV);
}

QString Campo(const char *campo, std::size_t ancho)
{
    return plat::DesdeAnsiCampo(campo, ancho).trimmed();
}

// The building of the session at slot c of a grid, when the slot lies in
// [desde, hasta) and holds one; 0 otherwise.
std::uint8_t EdificioEn(const std::int32_t *o, int c, int desde, int hasta)
{
    if (!o || c < desde || c >= hasta) return 0;
    const SesionRec *x = RegSesion(o[c]);
    return x ? x->Edificio : 0;
}

// Whether a resource's grid beside the member [p, p + L) holds a session in
// another building, on the member's own day only.
bool OtroEdificio(const std::int32_t *o, int p, int L, std::uint8_t edificio)
{
    const int dia = CeldasDia();
    const int desde = p - p % dia, hasta = desde + dia;
    for (int c : {p - 1, p + L}) {
        const std::uint8_t e = EdificioEn(o, c, desde, hasta);
        if (e != 0 && e != edificio) return true;
    }
    return false;
}

// How a room stands over [p, p + L) for a member to take it: free and open
// at every slot (AulaLibreEnSesion); or the sessions holding it
// may leave (a layer at every slot held by a ring neither fixed nor moved);
// or a fixed or moved ring keeps it; or it is closed there (a capacity of
// none).
enum class Sitio { Libre, Desplaza, Fija, Cerrada };

Sitio SitioAula(std::int32_t r, int p, int L)
{
    if (AulaLibreEnSesion(r, p, L)) return Sitio::Libre;
    const std::int32_t *capas = OcupAula(r);
    const int capacidad = CapacidadAula(ListaAula[r].CUAD, p, L);
    if (!capas || capacidad <= 0) return Sitio::Cerrada;
    Sitio s = Sitio::Libre;
    for (int i = std::max(p, 0); i < std::min(p + L, kCeldasCuadro); ++i) {
        bool vacia = false, sale = false;
        for (int k = 0; k < capacidad && !vacia; ++k) {
            const std::int32_t v = capas[k * kCeldasCuadro + i];
            vacia = v == -1;
            sale = sale || (!vacia && !FijaOMovida(v));
        }
        if (vacia) continue;
        if (!sale) return Sitio::Fija;
        s = Sitio::Desplaza;
    }
    return s;
}

// The room layers of slot i: nothing when one is empty; else the ring of the
// lightest layer that may leave (10 a member of its ring, below 100), else
// of the first that may, goes into the list. False when none may leave.
bool DesplazaCapa(const std::int32_t *capas, int capacidad, int i, std::int32_t *lista)
{
    int libre = -1, elegida = -1, menor = 0;
    for (int k = 0; k < capacidad; ++k) {
        const std::int32_t v = capas[k * kCeldasCuadro + i];
        if (v == -1) return true;
        if (FijaOMovida(v)) continue;
        if (libre < 0) libre = k;
        int miembros = 0;
        RecorreAnillo(v, [&](int, SesionRec &) {
            ++miembros;
            return true;
        });
        if (10 * miembros < 100 && (elegida < 0 || 10 * miembros < menor)) {
            elegida = k;
            menor = 10 * miembros;
        }
    }
    if (libre < 0) return false;
    AnadeDesplazada(lista, capas[(elegida >= 0 ? elegida : libre) * kCeldasCuadro + i]);
    return true;
}

// Whether a room's layers at slot i leave the member a place: one is empty
// or holds a ring that may leave.
bool CapaQueSale(const std::int32_t *capas, int capacidad, int i)
{
    for (int k = 0; k < capacidad; ++k) {
        const std::int32_t v = capas[k * kCeldasCuadro + i];
        if (v == -1 || !FijaOMovida(v)) return true;
    }
    return false;
}

// The first part of the session of member o: a fixed session in the way is
// named as the user knows it, once for all its hours.
int PrimeraParte(int o)
{
    const SesionRec &x = Pila[o];
    if (x.Parte <= 0 || x.GrupoPartes == std::int16_t(IdVacio)) return o;
    int primera = o;
    RecorreAnillo(o, [&](int k, SesionRec &y) {
        if (TieneAsig(y) && y.Asig == x.Asig && y.GrupoPartes == x.GrupoPartes && y.Parte == 0) primera = k;
        return primera == o;
    });
    return primera;
}

void AnotaFija(EnElCamino *e, std::int32_t o)
{
    if (!e || !SesionEnUso(o)) return;
    const int s = PrimeraParte(o);
    if (std::find(e->Fijas.begin(), e->Fijas.end(), s) == e->Fijas.end()) e->Fijas.push_back(s);
}

// The room refused at slot i: closed there, or every layer held by a ring
// that may not leave.
void AnotaSala(EnElCamino *e, std::int32_t aula, const std::int32_t *capas, int capacidad, int i)
{
    if (!e) return;
    if (capacidad <= 0) {
        if (std::find(e->Cerradas.begin(), e->Cerradas.end(), aula) == e->Cerradas.end())
            e->Cerradas.push_back(aula);
        return;
    }
    for (int k = 0; k < capacidad; ++k)
        AnotaFija(e, capas[k * kCeldasCuadro + i]);
}

// The room of a several-room member standing at p, over every hour of its
// session: its chosen room when free and open at every hour of it
// (AulaLibreEnSesion); else one of the rooms that rule finds, asked for or
// taken; else, without asking, a room whose holders may
// leave (its chosen room, then the one its entry uses, then its patterns'
// order), else one a fixed ring holds (the caller's room test then refuses
// the move for that ring). The room becomes the chosen room of every hour
// of its session and of those who teach with it (DaAulaElegida). 0, or
// kPonSinAula when it gets none.
int EligeAulaPoner(SesionRec &m, int indice, int pMiembro)
{
    int p, L;
    HorasDeSesion(m, pMiembro, p, L);
    const bool tiene = RecursoReal(ListaAula, m.AulaElegida);
    if (tiene && SitioAula(m.AulaElegida, p, L) == Sitio::Libre) return 0;
    const AsigRec *e = RegAsig(m.Asig);
    const QString asig = e ? Campo(e->ASIG, sizeof e->ASIG) : QString();
    std::int32_t lista[kMaxAulasLista];
    ListaAulas(m, p, L, lista);
    std::int32_t primera = -1;
    for (std::int32_t r : lista)
        if (r >= 0 && r < MaxAula) {
            primera = r;
            break;
        }

    if (primera < 0) {
        // No room of its own is free there: it takes one as a member of one
        // room takes its room, and what holds it is to leave.
        std::int32_t ocupadas[kMaxAulasLista];
        ListaAulas(m, p, L, ocupadas, false);
        // The room it has first, when the listing keeps it.
        std::stable_partition(std::begin(ocupadas), std::end(ocupadas),
                              [&](std::int32_t r) { return tiene && r == m.AulaElegida; });
        std::int32_t fija = -1;
        for (std::int32_t r : ocupadas) {
            if (r < 0 || r >= MaxAula || !RecursoReal(ListaAula, r)) continue;
            const Sitio sitio = SitioAula(r, p, L);
            if (sitio == Sitio::Libre || sitio == Sitio::Desplaza) {
                DaAulaElegida(m, indice, r);
                return 0;
            }
            if (sitio == Sitio::Fija && fija < 0) fija = r;
        }
        if (fija >= 0) {
            DaAulaElegida(m, indice, fija);
            return 0;
        }
    }

    if (CualquierAula != 1) {
        PreguntaAula pregunta;
        pregunta.Cualquiera = CualquierAula != 0;
        if (tiene) {
            // Why the room it has does not serve, as the rule found it.
            const bool cerrada = SitioAula(m.AulaElegida, p, L) == Sitio::Cerrada;
            pregunta.Encabezado = MensajeF(cerrada ? txt::Otros::SAulaCerrada : txt::Otros::SAulaXOcup,
                                           {Abrev(ListaAula[m.AulaElegida])});
        } else {
            pregunta.Encabezado =
                MensajeF(txt::Otros::SAsigXSinAula, {asig, e ? Campo(e->GRUP, sizeof e->GRUP) : QString(),
                                                     e ? Campo(e->PROF, sizeof e->PROF) : QString()});
        }
        pregunta.Disponibles = MensajeF(txt::Otros::SPuedeIntentar, {asig});
        for (std::int32_t r : lista) {
            if (r < 0 || r >= MaxAula) continue;
            pregunta.Disponibles += Abrev(ListaAula[r]) + QStringLiteral(", ");
            pregunta.Aulas << Abrev(ListaAula[r]);
        }
        if (primera < 0) pregunta.Disponibles = MensajeF(txt::Otros::SAEsaHora, {asig});
        const RespuestaAula r = SelectorAulaActual().Elige(pregunta);
        if (r.Resultado != 1 || primera < 0) return kPonSinAula;
        CualquierAula = r.Cualquiera ? 1 : 0;
        QString texto = r.Aula;
        while (!texto.isEmpty() && texto.back().isSpace())
            texto.chop(1);
        if (CualquierAula == 0 && !texto.isEmpty()) {
            NBuscaAbrev = &NAula;
            const std::string abrev = plat::AAnsi(texto);
            const std::int32_t aula = BuscaAbrev(ListaAula, abrev.c_str(), -1);
            // A name that matches no single room chooses nothing.
            if (RecursoReal(ListaAula, aula)) DaAulaElegida(m, indice, aula);
            return 0;
        }
    }
    if (CualquierAula == 1) {
        if (primera < 0) return kPonSinAula;
        DaAulaElegida(m, indice, primera);
    }
    return 0;
}

// The stack index of a record of Pila; -1 outside the stack in use.
int IndiceDe(const SesionRec &m)
{
    if (!Pila) return -1;
    const std::ptrdiff_t i = &m - Pila;
    return i >= 0 && i <= UltimaSesion ? int(i) : -1;
}

} // namespace

SelectorAula &SelectorAulaActual()
{
    return gSelector ? *gSelector : gSinVentana;
}

void FijaSelectorAula(SelectorAula *s)
{
    gSelector = s;
}

int CompruebaPoner(SesionRec &m, int inicio, std::int32_t *lista, EnElCamino *enCamino)
{
    const int dia = CeldasDia(), usadas = CeldasUsadas();
    if (dia == 0 || inicio < 0 || inicio >= usadas || !lista) return kPonNoCabe * 256;
    const int indice = IndiceDe(m);
    const int d0 = inicio / dia;
    const int p = InicioMiembro(m, inicio);
    const int h = p % dia;
    const int L = LargoMiembro(m);
    int bits = 0;

    // Whether it stays within the day and its blocks, asked of every member
    // whatever it has of a group, a teacher or a room: a member with none of
    // them still takes its hours.
    if (!CabeMiembroEnDia(m, inicio)) bits |= kPonNoCabe;
    if (CortesDia().Cruza(h, L)) bits |= kPonCorte;

    // A session of the same subject and group on the ring's day.
    if (m.Tipo != 'G') {
        // The timetable of the group, else of the teacher, else of the room
        // who take the session: a reassigned one's own.
        const std::int32_t *o = OcupGrupSesion(m);
        if (!o) o = OcupProfSesion(m);
        if (!o && AulaSesion(m) >= 0) o = OcupAula(AulaSesion(m));
        if (!o) return bits * 256;
        const int g = GrupSesion(m);
        for (int c = d0 * dia; c < (d0 + 1) * dia && !(bits & kPonMismaAsig); ++c) {
            if (o[c] < 0) continue;
            RecorreAnillo(o[c], [&](int, SesionRec &x) {
                if (TieneAsig(x) && x.NomAsg == m.NomAsg && GrupSesion(x) == g &&
                    !(m.Tipo == 'B' && x.Tipo == 'B'))
                    bits |= kPonMismaAsig;
                return !(bits & kPonMismaAsig);
            });
        }
    }

    // Buildings beside the member, on its own day.
    if (m.Edificio != 0) {
        std::int32_t prof = Real(ListaProf, m.ProfReasig);
        if (prof < 0 && m.Prof == IdVarios) prof = Real(ListaProf, m.ProfElegido);
        if (prof < 0) prof = Real(ListaProf, m.Prof);
        if (prof >= 0 && OtroEdificio(OcupProf(prof), p, L, m.Edificio)) bits |= kPonEdifProf;
        const int g = GrupSesion(m);
        if (g >= 0 && OtroEdificio(OcupGrup(g), p, L, m.Edificio)) bits |= kPonEdifGrup;
    }

    // Members that wait for a teacher from their pool get one first, so that
    // every slot is tested against the timetable of the teacher chosen.
    if (indice >= 0)
        RecorreAnillo(Pila[indice].SigConectada, [&](int k, SesionRec &x) {
            if (TieneAsig(x) && x.Prof == IdVarios && x.ProfElegido >= IdVarios &&
                !RecursoReal(ListaProf, x.ProfReasig))
                AsignaProfIndet(k, 0);
            return true;
        });

    std::int32_t *grup = OcupGrupSesion(m);
    std::int32_t *prof = OcupProfSesion(m);
    // The room of a several-room member is settled once its group and
    // teacher are known to let it go there, and tested after.
    const bool variasAulas = m.Aula == IdVarios && !RecursoReal(ListaAula, m.AulaReasig);
    auto sala = [&](int &aula, std::int32_t *&capas, int &capacidad) {
        aula = AulaSesion(m);
        capas = aula >= 0 ? OcupAula(aula) : nullptr;
        capacidad = capas ? CapacidadAula(ListaAula[aula].CUAD, p, L) : 0;
    };
    int aula = -1, capacidad = 0;
    std::int32_t *capas = nullptr;
    if (!variasAulas) sala(aula, capas, capacidad);
    auto enDia = [&](int i) { return i / dia <= d0 && i < usadas; };
    // A fixed ring in the way, or a room that leaves no place, refuses the
    // member. From the first one on, nothing more is listed to leave; the
    // rest of its hours are looked at only to name what else is in the way.
    bool fija = false;
    auto refusa = [&](std::int32_t o) {
        fija = true;
        AnotaFija(enCamino, o);
    };
    auto sinSala = [&](int i) {
        fija = true;
        AnotaSala(enCamino, aula, capas, capacidad, i);
    };
    auto pruebaSala = [&](int i) {
        if (!capas) return;
        if (!fija) {
            if (!DesplazaCapa(capas, capacidad, i, lista)) sinSala(i);
        } else if (enCamino && !CapaQueSale(capas, capacidad, i)) {
            sinSala(i);
        }
    };
    int liberado = 0;
    for (int i = p; i < p + L && (!fija || enCamino); ++i) {
        if (!enDia(i)) continue;
        if (grup && grup[i] != -1) {
            if (FijaOMovida(grup[i]))
                refusa(grup[i]);
            else if (!fija)
                AnadeDesplazada(lista, grup[i]);
        }
        if (prof && prof[i] != -1) {
            const std::int32_t o = prof[i];
            if (FijaOMovida(o))
                refusa(o);
            else if (!fija && AnadeDesplazada(lista, o) && Pila[o].Tipo != 'G')
                liberado += Pila[o].Duracion;
        } else if (!fija && !prof && m.Prof == IdVarios && m.ProfElegido == IdVacio && i == p + L - 1) {
            return (bits | kPonSinProfes) * 256;
        }
        pruebaSala(i);
    }
    // A member that runs past its day is refused for that alone; one refused
    // already is asked for no room.
    if (variasAulas && !fija && enDia(p + L - 1)) {
        bits |= EligeAulaPoner(m, indice, p);
        if (!(bits & kPonSinAula)) sala(aula, capas, capacidad);
        for (int i = p; i < p + L && (!fija || enCamino); ++i)
            if (enDia(i)) pruebaSala(i);
    }
    if (fija) return (bits | kPonFija) * 256;

    // The daily maximum of the teacher who takes a session of its own
    // teacher (reassigned, else own), with what leaves counted off; the
    // teacher a pool gave a session is not held to it here.
    if (m.Tipo != 'G' && RecursoReal(ListaProf, m.Prof)) {
        const std::int32_t t = ProfSesion(m);
        const std::int32_t *o = OcupProf(t);
        int ocupadas = 0;
        for (int c = d0 * dia; c < (d0 + 1) * dia; ++c)
            if (o[c] != -1 && Pila[o[c]].Tipo != 'G') ++ocupadas;
        if (ocupadas + L - liberado > 2 * std::int64_t(ListaProf[t].MAXHDIA)) bits |= kPonMaxHoras;
    }

    int n = 0;
    while (n < kMaxDesplazadas && lista[n] != -1)
        ++n;
    return bits * 256 + n;
}

namespace {

// A resource's condition grid with its preference codes written in.
void CuadroRecurso(const ProfRec *tabla, int r, char *cuadro)
{
    std::memcpy(cuadro, tabla[r].CUAD, kCeldasCuadro);
    ExpandePref(cuadro, tabla[r].PREF, kModoColocacion);
}

} // namespace

int PrefSesion(const SesionRec &m, int inicio)
{
    const AsigRec *e = RegAsig(m.Asig);
    if (!e) return 1;
    const int g = GrupSesion(m), t = ProfSesion(m), a = AulaSesion(m);
    char cg[kCeldasCuadro], ct[kCeldasCuadro], ca[kCeldasCuadro], ce[kCeldasCuadro];
    if (g >= 0) CuadroRecurso(ListaGrup, g, cg);
    if (t >= 0) CuadroRecurso(ListaProf, t, ct);
    if (a >= 0) CuadroRecurso(ListaAula, a, ca);
    std::memcpy(ce, e->CUAD, sizeof ce);
    AplicaPref(ce, e->PREF, kModoRestricciones);

    const int u = UnidadHora();
    const int p = InicioMiembro(m, inicio);
    const int L = m.Duracion > u ? m.Duracion : (m.NPartes - m.Parte) * u;
    const int desde = std::max(p, 0), hasta = std::min(p + L, kCeldasCuadro);
    for (int i = desde; i < hasta; ++i) {
        if (g >= 0 && cg[i] >= 'x') return -1;
        if (t >= 0 && ct[i] >= 'x') return -2;
        if (a >= 0 && ca[i] >= 'x') return -3;
        if (ce[i] >= 'x') return -7;
    }
    for (int i = desde; i < hasta; ++i) {
        if (g >= 0 && EvaluaPref(OcupGrup(g), ListaGrup[g].PREF, i, 'p') > 0) return -10;
        if (t >= 0 && EvaluaPref(OcupProf(t), ListaProf[t].PREF, i, 'p') > 0) return -11;
        if (a >= 0 && EvaluaPref(OcupAula(a), ListaAula[a].PREF, i, 'p') > 0) return -12;
        if (EvaluaPrefSesion(m, e->PREF, p, 'p') > 0) return -13;
    }
    for (int i = desde; i < hasta; ++i) {
        if (g >= 0 && cg[i] == 'p') return -4;
        if (t >= 0 && ct[i] == 'p') return -5;
        if (a >= 0 && ca[i] == 'p') return -6;
        if (ce[i] == 'p') return -8;
    }
    return 1;
}

int PrefTextoLibre(int celda)
{
    if (celda < 0 || celda >= kCeldasCuadro) return 1;
    const int g = Real(ListaGrup, TextoMovido.Grup), t = Real(ListaProf, TextoMovido.Prof),
              a = Real(ListaAula, TextoMovido.Aula);
    char cg[kCeldasCuadro], ct[kCeldasCuadro], ca[kCeldasCuadro];
    if (g >= 0) CuadroRecurso(ListaGrup, g, cg);
    if (t >= 0) CuadroRecurso(ListaProf, t, ct);
    if (a >= 0) CuadroRecurso(ListaAula, a, ca);
    if (g >= 0 && cg[celda] >= 'x') return -1;
    if (t >= 0 && ct[celda] >= 'x') return -2;
    if (a >= 0 && ca[celda] >= 'x') return -3;
    if (g >= 0 && cg[celda] == 'p') return -4;
    if (t >= 0 && ct[celda] == 'p') return -5;
    if (a >= 0 && ca[celda] == 'p') return -6;
    return 1;
}

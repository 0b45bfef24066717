#include "engine/numerar.h"

#include "core/busquedas.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "engine/claves.h"
#include "engine/comprobacion.h"
#include "engine/condiciones.h"
#include "engine/cuadros.h"
#include "engine/numerar_textos.h"
#include "engine/tablasrun.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

DificultadRec *OrdenDificultad = nullptr;
float *SaturacionGrup = nullptr;
float *SaturacionProf = nullptr;
float *SaturacionAula = nullptr;
float *PesoConex = nullptr;

EleccionAulaRec *EleccionAula = nullptr;
std::int32_t *AlumnosPorProf = nullptr;
std::int32_t *CargaProfes = nullptr;
std::int32_t *CargaGrupos = nullptr;
std::int32_t *CargaAulas = nullptr;
std::uint8_t *FactorPonderacion = nullptr;
std::int32_t TablasPreparadas = 0;
std::uint32_t EpocaPreparada = 0;

void FijaPreparacion(bool preparadas)
{
    TablasPreparadas = preparadas;
    EpocaPreparada = EpocaDatos;
}

namespace {

// The storage behind the arrays above.
std::vector<EleccionAulaRec> vEleccionAula;
std::vector<std::int32_t> vAlumnosPorProf, vCargaProfes, vCargaGrupos, vCargaAulas;
std::vector<std::uint8_t> vFactorPonderacion;
std::vector<float> vSaturacionGrup, vSaturacionProf, vSaturacionAula, vPesoConex;
std::vector<DificultadRec> vOrdenDificultad;

// Gives `v` n zeroed elements and points `p` at them; false, with the
// out-of-memory message and `p` none, when memory ran out.
template <class T> bool Reserva(std::vector<T> &v, T *&p, int n, const char *etiqueta)
{
    try {
        v.assign(std::size_t(std::max(n, 0)), T{});
    } catch (const std::bad_alloc &) {
        v = {};
        p = nullptr;
        MemoriaInsuficiente(QString::fromLatin1(etiqueta));
        return false;
    }
    p = v.data();
    return true;
}

template <class T> void Libera(std::vector<T> &v, T *&p)
{
    v = {};
    p = nullptr;
}

// The rooms whose teacher a slot test set since EleccionAula was last made
// clean for NAula rooms; `limpia` false: unknown, clean it whole.
struct ProfesAula
{
    bool limpia = false;
    int aulas = -1;
    std::vector<std::int32_t> puestas;
} gProfesAula;

// A kept table stays where it is while the capacity it was made for holds.
template <class T> bool Conserva(std::vector<T> &v, T *&p, int n, const char *etiqueta)
{
    if (p && v.size() == std::size_t(std::max(n, 0))) return true;
    return Reserva(v, p, n, etiqueta);
}

void LiberaTrabajo()
{
    Libera(vSaturacionGrup, SaturacionGrup);
    Libera(vSaturacionProf, SaturacionProf);
    Libera(vSaturacionAula, SaturacionAula);
    Libera(vPesoConex, PesoConex);
    Libera(vOrdenDificultad, OrdenDificultad);
}

// The status text of a stage of the preparation, with the wait cursor.
void Etapa(int n)
{
    plat::Prog().Estado(Mensaje(txt::Otros::SOrganizando) + QStringLiteral(" %1").arg(n));
    plat::Prog().CursorEspera(true);
}

void FinEtapas()
{
    plat::Prog().Estado(QString());
    plat::Prog().CursorEspera(false);
}

template <class Rec> bool EnUso(const Rec *tabla, int id, int cuenta, int capacidad)
{
    return tabla && id >= 0 && id < cuenta && id < capacidad && tabla[id].ID < IdVacio;
}

bool Vacio(const char *campo)
{
    return campo[0] == '\0';
}

// The weight of record i of the difficulty order, in 32-bit floats.
float Peso(const DificultadRec &d)
{
    const AsigRec *e = RegAsig(d.Asig);
    if (!e) return 0.0f;
    const float a = d.Disponibles == 0 ? 1.0f : float(d.Disponibles);
    const float r = float(CuentaMediasHoras(e->NHORAS)) / a;
    float peso = r >= 1.0f ? r * 20.0f : r >= 0.5f ? r * 10.0f : r * 2.0f;
    if (e->NCON >= 0 && e->NCON < kMaxConex) peso = peso + PesoConex[e->NCON];
    if (e->NCONFLEX >= 0 && e->NCONFLEX < kMaxConex) peso = peso + 2.0f * PesoConex[e->NCONFLEX];

    // A group pattern names no group of its own: it adds nothing.
    float grupo = 0.0f;
    if (!Vacio(e->GRUP) && EnUso(ListaGrup, e->IdGrup, NGrup, MaxGrup)) grupo = SaturacionGrup[e->IdGrup];
    float prof = 0.0f;
    if (e->IdProf == IdVarios)
        prof = 0.5f;
    else if (!Vacio(e->PROF) && e->PROF[0] != '*' && EnUso(ListaProf, e->IdProf, NProf, MaxProf))
        prof = SaturacionProf[e->IdProf];
    float aula = 0.0f;
    if (e->IdAula == IdVarios) {
        aula = 0.5f;
    } else {
        bool patron = Vacio(e->AULA[0]);
        for (int k = 0; k < 5 && !patron; ++k)
            patron = std::memchr(e->AULA[k], '*', strnlen(e->AULA[k], sizeof e->AULA[k])) != nullptr;
        if (!patron && EnUso(ListaAula, e->IdAula, NAula, MaxAula)) aula = SaturacionAula[e->IdAula];
    }
    return peso + PesoSesiones(d.Asig) + grupo + prof + aula;
}

} // namespace

void FijaProfAula(int r, std::int32_t prof)
{
    // The members of a ring often share their room and teacher: a room that
    // has the teacher already is listed already (or the list is given up).
    if (EleccionAula[r].Prof == prof) return;
    EleccionAula[r].Prof = prof;
    ProfesAula &g = gProfesAula;
    // Tests that never clear (the editing's own room choice) grow no list.
    if (g.puestas.size() >= 64) {
        g.limpia = false;
        g.puestas.clear();
    }
    if (g.limpia) g.puestas.push_back(r);
}

void LimpiaProfesAula()
{
    if (!EleccionAula) return;
    ProfesAula &g = gProfesAula;
    if (g.limpia && g.aulas == NAula) {
        for (std::int32_t r : g.puestas)
            if (r >= 0 && r < NAula) EleccionAula[r].Prof = IdVacio;
    } else {
        for (int r = 0; r < NAula; ++r)
            EleccionAula[r].Prof = IdVacio;
        g.limpia = true;
        g.aulas = NAula;
    }
    g.puestas.clear();
}

int ReservaTablasPreparacion()
{
    // A table made anew holds no teachers of ours.
    if (!EleccionAula || vEleccionAula.size() != std::size_t(std::max(MaxAula + 5, 0)))
        gProfesAula.limpia = false;
    return Conserva(vEleccionAula, EleccionAula, MaxAula + 5, "EN NUMERAR 6") &&
                   Conserva(vAlumnosPorProf, AlumnosPorProf, MaxProf, "EN NUMERAR 7") &&
                   Conserva(vCargaProfes, CargaProfes, MaxProf, "EN NUMERAR 8") &&
                   Conserva(vCargaGrupos, CargaGrupos, MaxGrup, "EN NUMERAR 9") &&
                   Conserva(vCargaAulas, CargaAulas, MaxAula, "EN NUMERAR 10") &&
                   Conserva(vFactorPonderacion, FactorPonderacion, MaxGrup, "EN NUMERAR 11")
               ? 1
               : 0;
}

int Numerar()
{
    if (!AsignaClav()) return 0;
    Etapa(1);
    FijaPreparacion(false);
    // The grids the search keeps are made again from the data as it is now.
    InvalidaTablasRun();
    ReiniciaCachesMinimo();
    LiberaTrabajo();
    if (!ReservaTablasPreparacion()) {
        FinEtapas();
        return 0;
    }
    if (!Reserva(vSaturacionGrup, SaturacionGrup, NGrup + 5, "EN NUMERAR 1") ||
        !Reserva(vSaturacionProf, SaturacionProf, NProf + 5, "EN NUMERAR 2") ||
        !Reserva(vSaturacionAula, SaturacionAula, NAula + 5, "EN NUMERAR 3") ||
        !Reserva(vPesoConex, PesoConex, kMaxConex, "EN NUMERAR 4") ||
        !Reserva(vOrdenDificultad, OrdenDificultad, NAsig + 5, "EN NUMERAR 5")) {
        LiberaTrabajo();
        FinEtapas();
        return 0;
    }
    std::fill(vEleccionAula.begin(), vEleccionAula.end(), EleccionAulaRec{});
    gProfesAula.limpia = false;
    for (auto *v : {&vAlumnosPorProf, &vCargaProfes, &vCargaGrupos, &vCargaAulas})
        std::fill(v->begin(), v->end(), 0);
    std::fill(vFactorPonderacion.begin(), vFactorPonderacion.end(), std::uint8_t(0));
    for (int f = 0; f < std::min(NAsigProf, MaxAsigProf); ++f)
        std::memset(ListaAsigProf[f].NGRSolucion, 0, sizeof ListaAsigProf[f].NGRSolucion);

    if (!CompruebaGeneracion()) {
        LiberaTrabajo();
        FinEtapas();
        return 0;
    }
    Etapa(2);
    for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
        FactorPonderacion[g] = std::uint8_t(PonderacionGrupo(g, CargaGrupos[g]));
    const int n = std::min(NAsig, MaxAsig);
    for (int i = 0; i < n; ++i)
        OrdenDificultad[i].Peso = Peso(OrdenDificultad[i]);
    OrdenaShell(n, ComparaDificultad, IntercambiaDificultad);

    Libera(vSaturacionGrup, SaturacionGrup);
    Libera(vSaturacionProf, SaturacionProf);
    Libera(vSaturacionAula, SaturacionAula);
    Libera(vPesoConex, PesoConex);
    FijaPreparacion(true);
    return 1;
}

int OrdenEntradas()
{
    ClavesPendientes = 1;
    if (!AsignaClav()) return 0;
    // The tables of the preparation were not measured for these data.
    FijaPreparacion(false);
    InvalidaTablasRun();
    LiberaTrabajo();
    if (!Reserva(vOrdenDificultad, OrdenDificultad, NAsig + 5, "EN NUMERAR 5")) return 0;
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i)
        OrdenDificultad[i].Asig = i;
    return 1;
}

float PesoSesiones(int asig)
{
    const AsigAuxRec *x = RegAuxAsig(asig);
    if (!x) return 0.0f;
    const auto *ses = reinterpret_cast<const std::int8_t *>(x->ListaSes);
    const auto *con = reinterpret_cast<const std::int8_t *>(x->ListaSesConex);
    const float n = float(strnlen(x->ListaSes, sizeof x->ListaSes)) / float(std::max(NDias, 1));
    int d = 0;
    for (int k = 0; k < 7; ++k)
        d = std::max(d, int(ses[k]));
    float f = float(d * NDias * 2) + n;
    bool impar = false;
    for (int k = 0; k < 14; ++k)
        impar = impar || ses[k] % 2 != 0;
    if (impar) f = f * 10.0f;
    // "(" counts 2 and every later item up to and including ")" counts 1.
    int p = 0;
    for (int k = 0; k < 14; ++k) {
        if (con[k] == '(') ++p;
        if (p != 0) ++p;
        if (con[k] == ')') break;
    }
    if (p != 0) f = f * float(p * 10);
    return f;
}

int ComparaDificultad(int i, int j)
{
    const float d = OrdenDificultad[j].Peso - OrdenDificultad[i].Peso;
    return d == 0.0f ? 0 : d > 0.0f ? -1 : 1;
}

void IntercambiaDificultad(int i, int j)
{
    std::swap(OrdenDificultad[i], OrdenDificultad[j]);
}

void VaciaOcupacion()
{
    const int usadas = CeldasUsadas();
    for (int p = 0; p < std::min(NProf, MaxProf); ++p)
        if (ListaProf[p].ID < MaxProf) std::fill_n(OcupProf(p), usadas, -1);
    for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
        if (ListaGrup[g].ID < MaxGrup) std::fill_n(OcupGrup(g), usadas, -1);
    for (int a = 0; a < std::min(NAula, MaxAula); ++a)
        if (ListaAula[a].ID < MaxAula)
            for (int k = 0; k < kCapasAula; ++k)
                std::fill_n(OcupAula(a) + k * kCeldasCuadro, usadas, -1);
}

void RepiteEntrada(SesionRec &s, const AsigRec &a)
{
    // The entry's building letter, or its room's when it has none.
    const std::int32_t aula = a.IdAula;
    const bool propio = a.EDIFICIO != 0 || aula < 0 || aula >= IdVarios || aula >= MaxAula;
    s.NomAsg = a.IdNomAsg;
    s.Grup = a.IdGrup;
    s.Prof = a.IdProf;
    s.Aula = a.IdAula;
    s.NAlum = a.NALUM;
    s.Tipo = std::uint8_t(a.TIPO);
    s.Edificio = std::uint8_t(propio ? a.EDIFICIO : ListaAula[aula].EDIFICIO[0]);
}

namespace {

// Writes the session stack from the difficulty order, or with `escribe`
// false only counts the records it would write: the two passes walk the
// same steps, so the count is exactly what the build writes.
class Apilador
{
public:
    explicit Apilador(bool escribe) : escribe_(escribe) {}

    long Construye()
    {
        bool vista[kMaxConex] = {};
        const int n = std::min(NAsig, MaxAsig);
        for (int i = 0; i < n; ++i) {
            const int e = OrdenDificultad[i].Asig;
            const AsigRec *a = RegAsig(e);
            if (!a) continue;
            const int c = a->NCONFLEX != IdVacio ? a->NCONFLEX : a->NCON != IdVacio ? a->NCON : -1;
            if (c >= 0 && c < kMaxConex && !vista[c]) {
                vista[c] = true;
                Bloques(c, e);
            }
            Propias(e);
        }
        return siguiente_;
    }

private:
    static bool EntradaValida(const CeldaConexRec *c)
    {
        return c && c->Asig >= 0 && c->Asig < MaxAsig && RegAsig(c->Asig);
    }

    static std::int32_t FilaPool(int e)
    {
        const AsigAuxRec *x = RegAuxAsig(e);
        return x ? x->FilaAsigProf : IdVacio;
    }

    // What a session and an own session take from their entry.
    static void DeEntrada(SesionRec &s, int e, const AsigRec &a)
    {
        s.Asig = e;
        RepiteEntrada(s, a);
        s.ProfElegido = s.ProfElegidoGuardado = IdVacio;
        s.AulaElegida = s.AulaGuardada = IdVacio;
        s.GrupReasig = s.ProfReasig = s.AulaReasig = IdVacio;
        s.FilaAsigProf = FilaPool(e);
        s.Flags = 0;
        s.Inicio = -1;
        s.Desagregada = 0;
    }

    // The blocks of connection c, which entry `abre` opened: one ring per
    // block, column after column, each ring's records at consecutive indices.
    void Bloques(int c, int abre)
    {
        const int filas = ListaConex[c].Filas, columnas = ListaConex[c].Columnas;
        if (filas <= 0 || columnas <= 0 || AnexoConex[c].Matriz.empty()) return;
        // The placeholders take the connection numbers of the entry read last.
        int leida = abre;
        for (int h = 0; h < columnas;) {
            bool hay = false;
            for (int r = 0; r < filas && !hay; ++r)
                hay = EntradaValida(RegCeldaConex(c, r, h));
            if (!hay) {
                ++h;
                continue;
            }
            auto bloque = [&](int k) {
                const CeldaConexRec *b = RegCeldaConex(c, filas, k);
                return b ? int(b->Duracion) : -1;
            };
            const int b = bloque(h);
            int m = 1;
            while (h + m <= columnas - 1 && bloque(h + m) == b)
                ++m;
            if (!escribe_) {
                siguiente_ += long(filas) * m;
                h += m;
                continue;
            }
            int enlace = int(siguiente_) + filas * m - 1;
            for (int k = h; k < h + m; ++k)
                for (int r = 0; r < filas; ++r) {
                    const int i = int(siguiente_++);
                    SesionRec &s = Pila[i];
                    const CeldaConexRec *celda = RegCeldaConex(c, r, k);
                    if (EntradaValida(celda)) {
                        leida = celda->Asig;
                        const AsigRec &a = ListaAsig[leida];
                        DeEntrada(s, leida, a);
                        s.Duracion = std::int8_t(celda->Duracion);
                        s.Desplaz = celda->Desplaz;
                        s.Parte = celda->Parte;
                        s.NPartes = celda->NPartes;
                        s.GrupoPartes = celda->GrupoPartes;
                        s.NCon = a.NCON;
                        s.NConFlex = a.NCONFLEX;
                        s.NivelCon = a.NIVELCON;
                    } else {
                        Marcador(s, ListaAsig[leida]);
                    }
                    s.SigConectada = enlace;
                    enlace = i;
                    FijaCeldaMatriz(i, r, k);
                }
            h += m;
        }
    }

    // An empty cell of a block: it keeps its place in the ring and nothing
    // more; the fields not named here keep what the record held.
    static void Marcador(SesionRec &s, const AsigRec &leida)
    {
        s.Asig = s.NomAsg = s.Grup = s.Prof = IdVacio;
        s.ProfElegido = s.ProfElegidoGuardado = IdVacio;
        s.Aula = s.AulaElegida = s.AulaGuardada = IdVacio;
        s.GrupReasig = s.ProfReasig = s.AulaReasig = IdVacio;
        s.Inicio = -1;
        s.NCon = leida.NCON;
        s.NConFlex = leida.NCONFLEX;
    }

    // The sessions of entry e that its connection did not make: each
    // session of L half-slots becomes its one-unit parts chained into a ring.
    void Propias(int e)
    {
        AsigAuxRec *x = RegAuxAsig(e);
        if (!x) return;
        char ses[sizeof x->ListaSes], con[sizeof x->ListaSesConex];
        std::memcpy(ses, x->ListaSes, sizeof ses);
        std::memcpy(con, x->ListaSesConex, sizeof con);
        // The sessions its connection made are struck from both lists. An
        // entry of no connection (its number cleared while its connected
        // sessions text still lists some), or of one whose matrix was not
        // laid, had none made: every session its sessions text lists is
        // its own, none lost.
        const AsigRec &entrada = ListaAsig[e];
        const int c = entrada.NCONFLEX != IdVacio ? entrada.NCONFLEX : entrada.NCON;
        const bool hechas = c >= 0 && c < kMaxConex && ListaConex[c].Filas > 0 &&
                            ListaConex[c].Columnas > 0 && !AnexoConex[c].Matriz.empty();
        for (int i = 0; i < 14 && hechas; ++i) {
            if (ses[i] == 0 || ses[i] == '*') continue;
            for (int j = 0; j < 14; ++j)
                if (con[j] == ses[i]) {
                    ses[i] = con[j] = '*';
                    break;
                }
        }
        if (escribe_) {
            std::memcpy(x->ListaSes, ses, sizeof ses);
            std::memcpy(x->ListaSesConex, con, sizeof con);
        }
        const AsigRec &a = ListaAsig[e];
        const int u = UnidadHora();
        int q = 0;
        for (std::size_t t = 0; t < sizeof ses && ses[t] != 0; ++t) {
            const int L = static_cast<std::int8_t>(ses[t]);
            if (L == '*') continue;
            if (L > u && escribe_) ++NumGrupoPartes;
            const int P = L / u;
            for (int w = 0, parte = 0; w < L; w += u, ++parte) {
                const int i = int(siguiente_);
                if (escribe_) {
                    SesionRec &s = Pila[i];
                    DeEntrada(s, e, a);
                    s.SigConectada = P < 2 ? i : w == 0 ? i + P - 1 : i - 1;
                    s.Duracion = std::int8_t(u);
                    s.Desplaz = 0;
                    s.Parte = std::int16_t(parte);
                    s.NPartes = std::int16_t(P);
                    s.GrupoPartes = std::int16_t(L > u ? NumGrupoPartes : IdVacio);
                    s.NCon = s.NConFlex = s.NivelCon = IdVacio;
                    FijaCeldaMatriz(i, 0, q);
                }
                ++q;
                ++siguiente_;
            }
        }
    }

    bool escribe_;
    long siguiente_ = 0;
};

} // namespace

int Apila()
{
    if (!OrdenDificultad) return 0;
    Etapa(3);
    // A data set of more sessions than the stack holds is told so, with
    // both numbers: the memory is there, the data set is too large for it.
    if (const long sesiones = Apilador(false).Construye(); sesiones > MaxSesiones) {
        plat::Ui().Caja(MensajeF(txt::Otros::SDemasiadasSesiones, {sesiones, MaxSesiones}), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
        // Nothing was written: the stack in memory stays as it was.
        UltimaSesion = std::clamp(UltimaSesion, -1, MaxSesiones - 1);
        Libera(vOrdenDificultad, OrdenDificultad);
        FinEtapas();
        return 0;
    }
    UltimaSesion = int(Apilador(true).Construye()) - 1;
    Libera(vOrdenDificultad, OrdenDificultad);
    VaciaOcupacion();
    HaySolucion = 1;
    InvalidaTablasRun();
    FinEtapas();
    return 1;
}

namespace {

// The first `n` characters of a field, as the pool rows keep them.
void Prefijo(char *destino, const char *campo, std::size_t ancho, std::size_t n)
{
    const std::size_t largo = strnlen(campo, ancho);
    const std::size_t k = largo < n ? largo : n;
    std::memcpy(destino, campo, k);
    destino[k] = '\0';
}

bool CampoIgual(const char *campo, std::size_t ancho, const char *texto)
{
    const std::size_t n = strnlen(campo, ancho);
    return std::strlen(texto) == n && std::memcmp(campo, texto, n) == 0;
}

// Unplaced sessions take nothing from a pool; a start below -1 can only
// come from a damaged file and is no placement either.
bool TomaDePool(const SesionRec &s)
{
    return s.ProfReasig >= IdVarios && s.Prof >= IdVarios && s.Inicio >= 0 && s.Asig != IdVacio;
}

} // namespace

void HeredaAsigProf(int a)
{
    SesionRec *s = RegSesion(a);
    if (!s || !TomaDePool(*s)) return;

    // The entry counts once, at its first session that takes the teacher
    // from the pool; an unplaced one before it (a halted run keeps the
    // teacher its choice gave) takes nothing and counts nothing.
    for (int k = 0; k < a; ++k) {
        const SesionRec &o = Pila[k];
        if (o.ProfElegido == s->ProfElegido && o.Asig == s->Asig && TomaDePool(o)) {
            s->FilaAsigProf = o.FilaAsigProf;
            return;
        }
    }

    const AsigRec *e = RegAsig(s->Asig);
    if (!e) return;
    const std::int32_t f = FilaPoolColocada(*e);
    if (f == IdVacio) return;
    AsigProfRec &p = ListaAsigProf[f];
    s->FilaAsigProf = f;
    for (int t = 0; t < 10; ++t)
        if (p.IdPR[t] >= 0 && p.IdPR[t] < MaxProf && p.IdPR[t] == s->ProfElegido) {
            ++p.NGRSolucion[t];
            break;
        }
}

std::int32_t FilaPoolColocada(const AsigRec &e)
{
    if (e.PROF[0] != '*' || !ListaAsigProf) return IdVacio;
    // A group pattern (IdVarios) names no group whose level could be read.
    if (e.IdGrup < 0 || e.IdGrup >= MaxGrup) return IdVacio;
    const GrupRec &g = ListaGrup[e.IdGrup];
    char nivel[6], curso[4];
    Prefijo(nivel, g.NIVEL, sizeof g.NIVEL, 5);
    Prefijo(curso, g.CURSO, sizeof g.CURSO, 3);

    const int filas = NAsigProf < MaxAsigProf ? NAsigProf : MaxAsigProf;
    for (int f = 0; f < filas; ++f) {
        const AsigProfRec &p = ListaAsigProf[f];
        if (p.IdNomAsg == e.IdNomAsg && CampoIgual(p.NIVEL, sizeof p.NIVEL, nivel) &&
            CampoIgual(p.CURSO, sizeof p.CURSO, curso))
            return f;
    }
    return IdVacio;
}

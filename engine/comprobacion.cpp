#include "engine/comprobacion.h"

#include "core/error.h"
#include "core/error_comun.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "engine/claves.h"
#include "engine/comprobacion_textos.h"
#include "engine/cuadros.h"
#include "engine/evaluacion.h"
#include "engine/numerar.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

using validacion::OrdenaPorOrdenAsig;
using validacion::PostaPendiente;

namespace {

QString Abrev(const ProfRec &r)
{
    return plat::DesdeAnsiCampo(r.ABREV, sizeof r.ABREV);
}

// A text without placeholders with a blank and what it names appended.
QString Con(const TextoDef &t, const QString &cola)
{
    return MensajeF(t, {}) + QLatin1Char(' ') + cola;
}

// The line of subject entry i in the order the subject-entries grid shows
// them, as the last numbering left it in its companion.
int LineaAsig(int i)
{
    const AsigAuxRec *aux = RegAuxAsig(i);
    return aux ? aux->Linea - 1 : -1;
}

// Numbers the subject entries 1 to n in the order of the subject-entries
// grid, in asig.dbf (N) and in the companions, resolving the names on the
// way. `t` is the cursor that walks the table; it is left ordered by N.
// 0 when the names could not be resolved.
int Renumera(plat::Tabla &t)
{
    OrdenaPorOrdenAsig(t);
    // Each field found at the first row that needs it, once for all rows.
    plat::Campo *n = nullptr, *n2 = nullptr, *id = nullptr;
    auto campo = [&t](plat::Campo *&c, const QString &nombre) -> plat::Campo & {
        if (!c) c = &t.FieldByName(nombre);
        return *c;
    };
    int k = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        campo(n2, QStringLiteral("N2")).SetAsInteger(++k);
        t.Post();
    }
    t.SetIndexName(QStringLiteral("N2"));
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        campo(n, QStringLiteral("N")).SetAsInteger(campo(n2, QStringLiteral("N2")).AsInteger());
        t.Post();
    }
    t.SetIndexName(QStringLiteral("N"));
    if (!AsignaClav()) return 0;
    if (ListaAuxAsig) {
        k = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            const int i = campo(id, QStringLiteral("ID")).AsInteger();
            if (i >= 0 && i < MaxAsig) ListaAuxAsig[i].Linea = ++k;
        }
    }
    return 1;
}

// The rows the data module's cursors on the entries stand on, where the
// user chose them in the data-entry window: back on them once the table is
// renumbered (the records keep their numbers), so that a run leaves the
// window on the entry it showed.
class FilasElegidas
{
public:
    FilasElegidas() : asig_(Marca(DataMod->TablaAsig)), estruct_(Marca(DataMod->TablaAsigEstruct)) {}
    ~FilasElegidas()
    {
        Vuelve(DataMod->TablaAsig, asig_);
        Vuelve(DataMod->TablaAsigEstruct, estruct_);
    }
    FilasElegidas(const FilasElegidas &) = delete;
    FilasElegidas &operator=(const FilasElegidas &) = delete;

private:
    static plat::Marca Marca(plat::Tabla &t)
    {
        return t.Active() && !t.IsEmpty() && t.State() == plat::EstadoTabla::Consulta ? t.GetBookmark()
                                                                                      : plat::Marca{};
    }
    static void Vuelve(plat::Tabla &t, const plat::Marca &m)
    {
        if (!m.Vacia() && t.Active() && t.GetBookmark().registro != m.registro) t.GotoBookmarkIfValid(m);
    }
    plat::Marca asig_, estruct_;
};

// The renumbering through a cursor of its own, the data module's cursors on
// the table closed meanwhile and opened again afterwards.
int RenumeraAparte()
{
    plat::Tabla &asig = DataMod->TablaAsig, &estruct = DataMod->TablaAsigEstruct;
    if (!asig.Active()) return 1;
    {
        const int antes = DataMod->Comprobando;
        DataMod->Comprobando = 1;
        if (estruct.Active()) PostaPendiente(estruct);
        DataMod->Comprobando = antes;
    }
    const FilasElegidas elegidas;
    const bool estructAbierta = estruct.Active();
    asig.Close();
    estruct.Close();
    int hecho;
    {
        plat::Tabla aparte(DataMod->Database.DatabaseName(), QStringLiteral("ASIG"));
        aparte.Open();
        hecho = Renumera(aparte);
        aparte.Close();
    }
    asig.Open();
    if (estructAbierta) estruct.Open();
    return hecho;
}

// The same on the data module's own cursor, its controls disabled.
int RenumeraPropia()
{
    plat::Tabla &asig = DataMod->TablaAsig, &estruct = DataMod->TablaAsigEstruct;
    if (!asig.Active()) return 1;
    const int antes = DataMod->Comprobando;
    DataMod->Comprobando = 1;
    if (estruct.Active()) PostaPendiente(estruct);
    PostaPendiente(asig);
    DataMod->Comprobando = antes;
    const FilasElegidas elegidas;
    asig.DisableControls();
    const int hecho = Renumera(asig);
    asig.EnableControls();
    return hecho;
}

// What the grids of a kind of resource allow against what it must teach.
struct Clase
{
    ProfRec *lista;
    std::int32_t cuenta;
    int tipo; // of CargaHoraria
    std::int32_t *carga;
    float *saturacion;
    const char *tabla;
    const TextoDef *huecos, *mayor;
};

std::vector<Clase> Clases()
{
    return {
        {ListaGrup, std::min(NGrup, MaxGrup), 1, CargaGrupos, SaturacionGrup, kTablaGrupos,
         &txt::Otros::SHueHorGrup, &txt::Otros::SNHorClaMayorGrup},
        {ListaProf, std::min(NProf, MaxProf), 2, CargaProfes, SaturacionProf, kTablaProfes,
         &txt::Otros::SHueHorProf, &txt::Otros::SNHorClaMayorProf},
        {ListaAula, std::min(NAula, MaxAula), 3, CargaAulas, SaturacionAula, kTablaAulas,
         &txt::Otros::SHueHorAula, &txt::Otros::SNHorClaMayorAula},
    };
}

// A slot where a session may go: coded below "x".
bool Libre(char c)
{
    return c < 'x';
}

// Whether some day of the merged grid has `m` consecutive free slots; the
// breaks do not cut a run.
bool CabeEnUnDia(const char *cuadro, int m)
{
    const int dia = CeldasDia();
    for (int d = 0; d < NDias; ++d) {
        int seguidas = 0;
        for (int h = 0; h < dia; ++h) {
            seguidas = Libre(cuadro[d * dia + h]) ? seguidas + 1 : 0;
            if (seguidas >= m) return true;
        }
    }
    return false;
}

// The restriction grids of the entries (ComponeCuad over a blank grid),
// merged once per connection: a connected entry's grid is its whole
// connection's, the same for every entry of it.
class CuadrosEntradas
{
public:
    CuadrosEntradas() : primera_(kMaxConex, -1) {}
    void Compone(int i, char *cuadro)
    {
        const AsigRec *e = RegAsig(i);
        const int k = e ? e->NCON : -1;
        const bool conexion = k >= 0 && k < kMaxConex;
        if (conexion && primera_[std::size_t(k)] >= 0) {
            std::memcpy(cuadro, hechos_.data() + std::size_t(primera_[std::size_t(k)]) * kCeldasCuadro,
                        kCeldasCuadro);
            return;
        }
        std::memset(cuadro, '.', kCeldasCuadro);
        ComponeCuad(i, cuadro, kModoRestricciones);
        if (!conexion) return;
        primera_[std::size_t(k)] = int(hechos_.size() / kCeldasCuadro);
        hechos_.insert(hechos_.end(), cuadro, cuadro + kCeldasCuadro);
    }

private:
    std::vector<int> primera_; // per connection, its grid's place in hechos_
    std::vector<char> hechos_;
};

// What every entry's merged grid allows against its hours and sessions.
void AdvierteEntradas(const std::vector<int> &disponibles)
{
    const QString tabla = QLatin1String(kTablaAsig);
    const int dia = CeldasDia();
    CuadrosEntradas cuadros;
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID == IdVacio) continue;
        char cuadro[kCeldasCuadro];
        cuadros.Compone(i, cuadro);
        const int h = CuentaMediasHoras(e.NHORAS);
        const int linea = LineaAsig(i);
        const QString numero = QString::number(linea + 1);
        const int a = disponibles[std::size_t(i)];
        if (a <= 0 || a < h) AnadeError(Con(txt::Otros::SNumHueInsuf, numero), tabla, linea, -1);
        const AsigAuxRec *aux = RegAuxAsig(i);
        if (!aux) continue;
        if (e.TIPO != 'B' && e.TIPO != 'G') {
            int dias = 0;
            for (int d = 0; d < NDias; ++d)
                dias += std::any_of(cuadro + d * dia, cuadro + (d + 1) * dia, Libre) ? 1 : 0;
            if (aux->SesConex > dias) AnadeError(Con(txt::Otros::SNumDiasInsuf, numero), tabla, linea, -1);
        }
        // The markers of the list are no lengths.
        int m = 1;
        for (int k = 0; k < std::min(NDias, int(sizeof aux->ListaSes)); ++k) {
            const int item = static_cast<signed char>(aux->ListaSes[k]);
            if (item == 0) break;
            if (item != '(' && item != ')' && item != '.') m = std::max(m, item);
        }
        if (m > 1 && !CabeEnUnDia(cuadro, m))
            AnadeError(MensajeF(txt::Otros::SNoCabeSes, {QString::asprintf("%1.1f", m * 0.5), linea + 1}),
                       tabla, linea, -1);
    }
}

// The hours the subject entries of each resource leave permitted, from the
// availability summaries. False when memory ran out (the user told).
bool AdvierteResumenes(const std::vector<std::int32_t> (&cargas)[3])
{
    const std::size_t n = std::size_t(std::max(NDias * NHoras, 0)) * kContadoresHora;
    std::vector<std::int32_t> contadores[3];
    for (int k = 0; k < 3; ++k) {
        try {
            contadores[k].assign(n, 0);
        } catch (const std::bad_alloc &) {
            MemoriaInsuficiente(QStringLiteral("EN PRUEBAS %1").arg(k + 1));
            return false;
        }
    }
    auto primera = [](const std::vector<std::int32_t> &c, int d, int h, int cual) {
        return c[std::size_t((d * NHoras + h) * kContadoresHora + cual)];
    };
    const std::vector<Clase> clases = Clases();
    for (int k = 0; k < 3; ++k) {
        const Clase &c = clases[std::size_t(k)];
        const QString tabla = QLatin1String(c.tabla);
        std::vector<std::int32_t> &cont = contadores[k];
        // The entries by the text of their group, teacher or room fields: a
        // resource's summary only takes entries whose field is its
        // abbreviation, unless the abbreviation is a pattern.
        std::unordered_map<std::string_view, std::vector<std::int32_t>> porCampo;
        const int entradas = std::min(NAsig, MaxAsig);
        for (int i = 0; i < entradas; ++i) {
            const AsigRec &e = ListaAsig[i];
            auto anota = [&](const char *campo, std::size_t ancho) {
                std::vector<std::int32_t> &v = porCampo[std::string_view(campo, strnlen(campo, ancho))];
                if (v.empty() || v.back() != i) v.push_back(i);
            };
            if (k == 0) anota(e.GRUP, sizeof e.GRUP);
            if (k == 1) anota(e.PROF, sizeof e.PROF);
            if (k == 2)
                for (const auto &a : e.AULA)
                    anota(a, sizeof a);
        }
        const std::vector<std::int32_t> ninguna;
        for (int r = 0; r < c.cuenta; ++r) {
            const ProfRec &x = c.lista[r];
            if (x.ID == IdVacio) continue;
            const std::string abrev(x.ABREV, strnlen(x.ABREV, sizeof x.ABREV));
            const std::vector<std::int32_t> *candidatas = nullptr;
            if (abrev.find('*') == std::string::npos) {
                const auto it = porCampo.find(std::string_view(abrev));
                candidatas = it == porCampo.end() ? &ninguna : &it->second;
            }
            ResumenPref("*", k == 0 ? abrev.c_str() : "*", k == 1 ? abrev.c_str() : "*",
                        k == 2 ? abrev.c_str() : "*", 0, cont.data(), candidatas);
            if (k == 1 && std::all_of(cont.begin(), cont.end(), [](std::int32_t v) { return v == 0; }))
                continue;
            const int linea = LineaRecurso(c.lista, r);
            int permitidas = 0;
            for (int d = 0; d < NDias; ++d)
                for (int h = 0; h < NHoras; ++h) {
                    const int a = primera(cont, d, h, 0), f = primera(cont, d, h, 1);
                    if (k == 0) {
                        if (a > 0) permitidas += 2;
                        if (Libre(x.CUAD[IndiceCelda(d, h, 0)]) && a < 3 && f > 0)
                            AnadeError(MensajeF(txt::Otros::SNAsigPermit,
                                                {Abrev(x), NombresDias[d], (2 * h) * 0.5 + 1, a}),
                                       tabla, linea, -1);
                    } else if (a + f > 0) {
                        permitidas += 2;
                    }
                }
            if (cargas[k][std::size_t(r)] > permitidas) AnadeError(Con(*c.mayor, Abrev(x)), tabla, linea, -1);
        }
    }
    return true;
}

} // namespace

int ValidaDatos()
{
    CompruebaNomAsg();
    CompruebaAsig();
    CompletaAsigProf();
    CompruebaAsigProf();
    CompruebaProfGrupAula(QStringLiteral("Grup"), -1);
    CompruebaProfGrupAula(QStringLiteral("Prof"), -1);
    CompruebaProfGrupAula(QStringLiteral("Aula"), -1);
    ActualizaHayErrores();
    return HayErrores;
}

int CompruebaGeneracion()
{
    VaciaErrores();
    VDatos().AjustaPanelErrores();
    if (NNomAsg < 1) {
        HayErrores = 0;
        return 0;
    }
    AnadeError(MensajeF(txt::Otros::SErrores, {}), QString(), -1, -1);
    bool error = false;
    auto fin = [&] {
        plat::Prog().Estado(QString());
        if (error) {
            HayErrores = 1;
            return 0;
        }
        return HayErrores ? 0 : 1;
    };
    if (NAsig < 1) {
        AnadeError(MensajeF(txt::Otros::SNoHayAsig, {}), QString(), -1, -1);
        error = true;
        return fin();
    }

    if (DataMod && !RenumeraAparte()) return 0;

    if (ValidaDatos()) error = true;

    ClavesPendientes = 1;
    if (!AsignaClav()) return 0;
    ClavesPendientes = 0;

    // Measured while the names are resolved, so that a connected entry's
    // grid is merged from its connection's list instead of a walk over every
    // entry; the result is the same.
    const std::vector<Clase> clases = Clases();
    std::vector<std::int32_t> cargas[3];
    for (int k = 0; k < 3; ++k) {
        const Clase &c = clases[std::size_t(k)];
        cargas[k].assign(std::size_t(std::max(c.cuenta, 0)), 0);
        for (int r = 0; r < c.cuenta; ++r)
            if (c.lista[r].ID != IdVacio) cargas[k][std::size_t(r)] = CargaHoraria(c.tipo, r);
        if (c.carga) std::copy(cargas[k].begin(), cargas[k].end(), c.carga);
    }
    const int entradas = std::min(NAsig, MaxAsig);
    std::vector<int> disponibles(std::size_t(std::max(entradas, 0)), 0);
    CuadrosEntradas cuadros;
    for (int i = 0; i < entradas; ++i) {
        if (OrdenDificultad) OrdenDificultad[i].Asig = i;
        if (ListaAsig[i].ID == IdVacio) continue;
        char cuadro[kCeldasCuadro];
        cuadros.Compone(i, cuadro);
        disponibles[std::size_t(i)] = CuentaDisponibles(cuadro, nullptr);
        if (OrdenDificultad) OrdenDificultad[i].Disponibles = disponibles[std::size_t(i)];
    }
    if (PesoConex)
        for (int k = 1; k < kMaxConex; ++k)
            PesoConex[k] = float(NumAsigConex(k));
    ClavesPendientes = 1;

    if (!SolucionDesdeCero) return fin();
    if (plat::Ui().Caja(Mensaje(txt::Otros::SHacerComprob), TituloAtencion, plat::Icono::Pregunta,
                        plat::Botones::SiNo) != plat::RespSi) {
        HayErrores = 0;
        return fin();
    }

    plat::Prog().Estado(Mensaje(txt::Otros::STrabajando));
    plat::CursorOcupado cursor;
    AnadeError(MensajeF(txt::Otros::SADVERTENCIAS, {}), QString(), -1, -1);
    HayErrores = 0;
    for (int k = 0; k < 3; ++k) {
        const Clase &c = clases[std::size_t(k)];
        for (int r = 0; r < c.cuenta; ++r) {
            const ProfRec &x = c.lista[r];
            if (x.ID == IdVacio) continue;
            const int carga = cargas[k][std::size_t(r)];
            const int disponible = CuentaDisponibles(x.CUAD, x.PREF);
            if (disponible > 0 && c.saturacion) c.saturacion[r] = float(carga) / float(disponible);
            if (disponible <= 0 || carga > disponible)
                AnadeError(Con(*c.huecos, Abrev(x)), QLatin1String(c.tabla), LineaRecurso(c.lista, r), -1);
        }
    }

    if (DataMod && !RenumeraPropia()) return 0;
    AdvierteEntradas(disponibles);
    if (!AdvierteResumenes(cargas)) return 0;
    return fin();
}

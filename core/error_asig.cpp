// The check of the subject entries.

#include "core/busquedas.h"
#include "core/error.h"
#include "core/error_comun.h"
#include "core/error_textos.h"
#include "core/horas.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/ventana_datos.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

using namespace validacion;

namespace {

bool Puesto(std::int32_t n)
{
    return n != IdVacio;
}

bool EsMarcaSesion(int item)
{
    return item == '(' || item == ')' || item == '.';
}

// The sessions of a sessions text as the generator reads them, up to the
// first of length 0.
template <std::size_t N, class F> void RecorreTokens(const char (&texto)[N], F f)
{
    const std::string t = Campo(texto);
    for (int n = 0;; ++n) {
        const int item = DuracionSesion(t.c_str(), n);
        if (item == 0) return;
        f(item);
    }
}

// Total length in half-slots of the sessions of a text, markers left out.
template <std::size_t N> int LongitudTokens(const char (&texto)[N])
{
    int total = 0;
    RecorreTokens(texto, [&](int item) {
        if (!EsMarcaSesion(item)) total += item;
    });
    return total;
}

// The half-hours of a sessions text counted character by character: the
// half sign 1, the markers `marcas` 0, any other character twice its digit.
int SumaCaracteres(const std::string &texto, bool marcas)
{
    int suma = 0;
    for (char c : texto) {
        if (c == kMedia)
            suma += 1;
        else if (marcas && (c == '.' || c == '(' || c == ')'))
            continue;
        else
            suma += 2 * (static_cast<signed char>(c) - '0');
    }
    return suma;
}

// NUL bytes after the text up to position 2 x NDias: the check clears what
// an earlier, longer text left there, since the record is stored whole in the
// data file.
template <std::size_t N> void LimpiaTrasTexto(char (&campo)[N])
{
    const std::size_t hasta = std::min<std::size_t>(std::size_t(std::max(2 * NDias, 0)), N - 1);
    for (std::size_t j = strnlen(campo, N); j <= hasta; ++j)
        campo[j] = '\0';
}

// Rule 33: a connected session that no session of the entry accounts for.
bool SesionSinPareja(const std::string &sesi, const std::string &sesicon)
{
    std::string s = sesi.substr(0, 28), c = sesicon.substr(0, 28);
    for (std::size_t j = 1; j < c.size(); ++j) {
        if (c[j] != kMedia) continue;
        for (std::size_t k = 1; k < s.size(); ++k)
            if (s[k] == kMedia && s[k - 1] == c[j - 1]) {
                s[k - 1] = s[k] = c[j - 1] = c[j] = '*';
                break;
            }
    }
    for (char &x : c) {
        if (x == '.' || x == '*' || x == kMedia || x == '(' || x == ')') continue;
        const std::size_t k = s.find(x);
        if (k != std::string::npos) s[k] = x = '*';
    }
    for (char &x : c)
        if (x == '.' || x == '(' || x == ')') x = '*';
    return c.find_first_not_of('*') != std::string::npos;
}

std::uint32_t Par(std::int32_t a, std::int32_t b)
{
    return std::uint32_t(std::uint16_t(a)) << 16 | std::uint16_t(b);
}

std::string Terna(const std::string &a, const std::string &b, const std::string &c)
{
    return a + '\0' + b + '\0' + c;
}

// What the rules that compare an entry with every other entry need, gathered
// once per check. Connection numbers and levels do not change while the check
// runs; the connected sessions of an entry do (their trailing blanks go when
// the entry is checked), so their totals follow each entry as it is checked.
class Indice
{
public:
    explicit Indice(int n)
    {
        for (int i = 0; i < n; ++i) {
            const AsigRec &e = ListaAsig[i];
            const bool ambas = Puesto(e.NCON) && Puesto(e.NCONFLEX);
            conDeAlguna_.insert(e.NCON);
            if (Puesto(e.NCON)) {
                if (!Puesto(e.NCONFLEX)) conSinFlex_.insert(e.NCON);
                auto [it, nuevo] = flexDeCon_.try_emplace(e.NCON, e.NCONFLEX);
                if (!nuevo && it->second != e.NCONFLEX) mezclada_.insert(e.NCON);
            }
            if (!ambas) continue;
            flexDeAmbas_.insert(e.NCONFLEX);
            ++conNivel_[Par(e.NCON, e.NIVELCON)];
            if (e.NCON == e.NCONFLEX) ++igualNivel_[Par(e.NCON, e.NIVELCON)];
            total_.emplace(i, LongitudTokens(e.SESICON));
            ++totales_[e.NCON][total_[i]];
            ++miembros_[e.NCON];
        }
        for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
            if (ListaGrup[g].ID != IdVacio) grupos_[Campo(ListaGrup[g].ABREV)].push_back(g);
        for (int p = 0; p < std::min(NAsigProf, MaxAsigProf); ++p) {
            const AsigProfRec &f = ListaAsigProf[p];
            if (f.ID != IdVacio) pools_.insert(Terna(Campo(f.ASIG), Campo(f.NIVEL), Campo(f.CURSO)));
        }
    }

    // Entry i as the walk reaches it (after its trimming when in use).
    void Llega(int i)
    {
        const AsigRec &e = ListaAsig[i];
        nivelHoras_[Par(e.NCONFLEX, e.NIVELCON)] += LongitudTokens(e.SESICON);
        auto t = total_.find(i);
        if (t == total_.end()) return;
        const int ahora = LongitudTokens(e.SESICON);
        if (ahora == t->second) return;
        auto &cuentas = totales_[e.NCON];
        --cuentas[t->second];
        ++cuentas[ahora];
        t->second = ahora;
    }

    // Rule 20: another entry of both numbers with NCON = NCONFLEX = this
    // one's NCON and this one's level; this entry then has them equal too.
    bool IgualNivel(const AsigRec &e) const
    {
        if (e.NCON != e.NCONFLEX) return false;
        auto it = igualNivel_.find(Par(e.NCON, e.NIVELCON));
        return it != igualNivel_.end() && it->second >= 2;
    }
    // The sessions of the entries 0 to i with this flexible connection and
    // level, in half-slots.
    long long HorasNivel(const AsigRec &e) const
    {
        auto it = nivelHoras_.find(Par(e.NCONFLEX, e.NIVELCON));
        return it == nivelHoras_.end() ? 0 : it->second;
    }
    // Rule 24: some entry of both numbers has this NCONFLEX.
    bool EsFlexDeAmbas(std::int32_t k) const { return Puesto(k) && flexDeAmbas_.count(std::int16_t(k)); }
    // Rule 25: another entry of both numbers with the same NCON and level.
    bool MismoNivel(const AsigRec &e) const
    {
        auto it = conNivel_.find(Par(e.NCON, e.NIVELCON));
        return it != conNivel_.end() && it->second >= 2;
    }
    // Rule 26: another entry of both numbers with the same NCON and another
    // total of connected sessions.
    bool OtroTotal(int i) const
    {
        const AsigRec &e = ListaAsig[i];
        auto t = total_.find(i);
        auto c = totales_.find(e.NCON);
        if (t == total_.end() || c == totales_.end()) return false;
        auto mismo = c->second.find(t->second);
        return (mismo == c->second.end() ? 0 : mismo->second) < miembros_.at(e.NCON);
    }
    // Rule 27: the entries with this NCON do not all share one NCONFLEX.
    bool FlexMezclado(std::int32_t ncon) const { return mezclada_.count(std::int16_t(ncon)) > 0; }
    // Rule 28: some entry without NCONFLEX has this NCON.
    bool ConSinFlex(std::int32_t ncon) const { return Puesto(ncon) && conSinFlex_.count(std::int16_t(ncon)); }
    // Rule 29: some entry has this number as its NCON.
    bool EsConDeAlguna(std::int32_t k) const { return conDeAlguna_.count(std::int16_t(k)) > 0; }
    // Rule 35: the groups in use with this abbreviation, in slot order.
    const std::vector<int> &Grupos(const std::string &abrev) const
    {
        static const std::vector<int> ninguno;
        auto it = grupos_.find(abrev);
        return it == grupos_.end() ? ninguno : it->second;
    }
    bool HayPool(const std::string &asig, const std::string &nivel, const std::string &curso) const
    {
        return pools_.count(Terna(asig, nivel, curso)) > 0;
    }

private:
    std::unordered_set<std::int16_t> conDeAlguna_, conSinFlex_, flexDeAmbas_, mezclada_;
    std::unordered_map<std::int16_t, std::int16_t> flexDeCon_;
    std::unordered_map<std::uint32_t, int> conNivel_, igualNivel_;
    std::unordered_map<std::uint32_t, long long> nivelHoras_;
    std::unordered_map<int, int> total_;
    std::unordered_map<std::int16_t, std::unordered_map<int, int>> totales_;
    std::unordered_map<std::int16_t, int> miembros_;
    std::unordered_map<std::string, std::vector<int>> grupos_;
    std::unordered_set<std::string> pools_;
};

void CompruebaLineaAsig(int i, Indice &indice)
{
    AsigRec &e = ListaAsig[i];
    if (e.ID == IdVacio) {
        indice.Llega(i);
        return;
    }
    RecortaFinal(e.ASIG);
    RecortaFinal(e.GRUP);
    RecortaFinal(e.PROF);
    for (char *a : e.AULA)
        RecortaFinal(a, sizeof e.AULA[0]);
    RecortaFinal(e.SESI);
    RecortaFinal(e.SESICON);
    indice.Llega(i);

    const int h = CuentaMediasHoras(e.NHORAS);
    const int u = 2 - MediasHoras;
    const AsigAuxRec *aux = RegAuxAsig(i);
    const int linea = aux ? aux->Linea - 1 : -1;
    const QString tabla = QLatin1String(kTablaAsig);
    auto fila = [&](const TextoDef &t, int item) {
        AnadeError(MensajeF(t, {linea + 1}), tabla, linea, item);
    };

    const std::string asig = Campo(e.ASIG), grup = Campo(e.GRUP), prof = Campo(e.PROF);
    const std::string activ = Campo(e.ACTIV);
    if (BuscaNomAsg(asig.c_str(), -1) == IdVacio) fila(txt::Otros::SErrAsigDesc, 0);
    if (!activ.empty()) {
        const std::int32_t a = BuscaNomAsg(activ.c_str(), -1);
        if (a == IdVacio || ListaNomAsg[a].ACTIV == 0) fila(txt::Otros::SErrActivDesc, 0);
    }
    NBuscaAbrev = &NGrup;
    if (!grup.empty() && BuscaAbrev(ListaGrup, grup.c_str(), -1) == IdVacio)
        fila(txt::Otros::SErrGrupDesc, 1);
    NBuscaAbrev = &NProf;
    if (!prof.empty() && BuscaAbrev(ListaProf, prof.c_str(), -1) == IdVacio)
        fila(txt::Otros::SErrProfDesc, 2);
    const bool profEstrella = prof.find('*') != std::string::npos;
    if (profEstrella && prof.size() >= 2) fila(txt::Otros::SErrProfIndet, 2);
    if (profEstrella && prof.size() == 1 && grup.empty()) fila(txt::Otros::SErrProfIndet2, 2);
    if (grup.find('*') != std::string::npos) fila(txt::Otros::SErrGrupIndet, 2);
    NBuscaAbrev = &NAula;
    int aulas = 0;
    bool aulaEstrella = false;
    for (const char *a : e.AULA) {
        const std::string aula = Campo(a, sizeof e.AULA[0]);
        if (aula.empty()) continue;
        ++aulas;
        if (aula.find('*') != std::string::npos) aulaEstrella = true;
        if (BuscaAbrev(ListaAula, aula.c_str(), -1) == IdVacio) fila(txt::Otros::SErrAulaDesc, 3);
    }

    if (h < 1 || h > 2 * NDias * NHoras) fila(txt::Otros::SErrNHIncorr, 4);
    LimpiaTrasTexto(e.SESI);
    const std::string sesi = Campo(e.SESI);
    if (!sesi.empty() && (sesi[0] == kMedia || sesi.find(std::string(2, kMedia)) != std::string::npos))
        AnadeError(MensajeF(txt::Otros::SErrAntesDe, {}), tabla, linea, 4);
    if (SumaCaracteres(sesi, false) != h) fila(txt::Otros::SErrTotSes, 5);
    int sesiones = 0;
    RecorreTokens(e.SESI, [&](int) { ++sesiones; });
    if (sesiones > 14) fila(txt::Otros::SErrDemaSes, 5);
    if (e.TIPO != '\0' && e.TIPO != ' ' && e.TIPO != 'G' && e.TIPO != 'B')
        fila(txt::Otros::SErrTipoIncorr, 6);

    const bool con = Puesto(e.NCON), flex = Puesto(e.NCONFLEX), nivel = Puesto(e.NIVELCON);
    const bool ambas = con && flex;
    const std::string sesicon = Campo(e.SESICON);
    if (con && (e.NCON < 1 || e.NCON > 999)) fila(txt::Otros::SErrNConIncorr, 8);
    if (flex && (e.NCONFLEX < 1 || e.NCONFLEX > 999)) fila(txt::Otros::SErrNConFlexIncorr, 8);
    if (nivel && (e.NIVELCON < 0 || e.NIVELCON > 20)) fila(txt::Otros::SErrNivConIncorr, 8);
    if (nivel && !flex) fila(txt::Otros::SErrNivSinNconF, 8);
    if (flex && !nivel) fila(txt::Otros::SErrConFSinNiv, 8);
    if (flex && nivel && sesicon.find('.') != std::string::npos) fila(txt::Otros::SErrNoPtosFlex, 8);
    if (flex && indice.IgualNivel(e))
        AnadeError(MensajeF(txt::Otros::SErrIgualNivCon, {int(e.NCON), int(e.NCONFLEX), linea + 1}), tabla,
                   linea, 8);
    if (e.NCONFLEX >= 1 && e.NCONFLEX <= 999 && ListaConex &&
        double(indice.HorasNivel(e)) / u > ListaConex[e.NCONFLEX].Columnas)
        AnadeError(MensajeF(txt::Otros::SErrDemasHorasNiv, {int(e.NIVELCON), int(e.NCONFLEX), linea + 1}),
                   tabla, linea, 8);
    if (flex && !prof.empty() && prof[0] == '*') fila(txt::Otros::SErrProfIndetConF, 8);
    if (flex && (aulas >= 2 || aulaEstrella)) fila(txt::Otros::SErrAulaindetConF, 8);
    if (flex && indice.EsFlexDeAmbas(e.NCON))
        AnadeError(MensajeF(txt::Otros::SErrNUsaConConF, {int(e.NCON), linea + 1}), tabla, linea, 8);
    if (ambas && indice.MismoNivel(e))
        AnadeError(MensajeF(txt::Otros::SErr2AsigNivelCon, {int(e.NCONFLEX), linea + 1}), tabla, linea, 8);
    if (ambas && indice.OtroTotal(i)) fila(txt::Otros::SErrAsigIgualNSes, 8);
    // Built only for a line that has the error.
    auto noFlex = [&] { return MensajeF(txt::Otros::SErrNConFlexNoFlex, {int(e.NCON), int(e.NCONFLEX), linea + 1}); };
    if (ambas && indice.FlexMezclado(e.NCON)) AnadeError(noFlex(), tabla, linea, 8);
    if (flex && indice.ConSinFlex(e.NCON)) AnadeError(noFlex(), tabla, linea, 8);
    if (flex && indice.EsConDeAlguna(e.NCONFLEX))
        AnadeError(MensajeF(txt::Otros::SErrNUsaConConF, {int(e.NCONFLEX), linea + 1}), tabla, linea, 8);
    if (sesicon.empty() && (con || flex)) fila(txt::Otros::SErrConexSinSes, 8);
    if (!sesicon.empty() && !con && !flex) fila(txt::Otros::SErrSesSinConex, 8);
    if (prof == "*" && !sesicon.empty() && SumaCaracteres(sesicon, true) != h)
        fila(txt::Otros::SErrTotSesDif, 5);
    LimpiaTrasTexto(e.SESICON);
    if (SesionSinPareja(sesi, sesicon)) fila(txt::Otros::SErrSesConexIncorr, 8);
    if (!sesicon.empty() && sesicon.find_first_not_of('.') == std::string::npos)
        fila(txt::Otros::SErrSesConexIncorr, 8);
    if (!prof.empty() && prof[0] == '*')
        for (int g : indice.Grupos(grup))
            if (!indice.HayPool(asig, Campo(ListaGrup[g].NIVEL), Campo(ListaGrup[g].CURSO)))
                fila(txt::Otros::SErrProfNoDef, 8);

    if (Contiene(e.NHORAS, kMedia) || Contiene(e.SESI, kMedia) || Contiene(e.SESICON, kMedia))
        MediasHoras = 1;
    const std::size_t abre = sesicon.rfind('('), cierra = sesicon.rfind(')');
    if (abre != std::string::npos) {
        if (cierra == std::string::npos)
            fila(txt::Otros::SErrFaltParent, 2);
        else if (cierra == abre + 1)
            fila(txt::Otros::SErrParentVac, 2);
    }
}

// The lines as the subject-entries grid shows the rows, pending edits posted
// first.
void LineasDeTabla(int n)
{
    plat::Tabla &asig = DataMod->TablaAsig, &estruct = DataMod->TablaAsigEstruct;
    VentanaDatos &v = VDatos();
    if (estruct.Active()) {
        PostaPendiente(estruct);
        estruct.DisableControls();
    }
    if (asig.Active()) {
        PostaPendiente(asig);
        asig.DisableControls();
        // The order is read without moving the cursor, so the current row
        // stays where the user left it.
        if (v.TablaActual() == &estruct) OrdenaPorOrdenAsig(asig);
        for (int i = 0; i < n; ++i)
            ListaAuxAsig[i].Linea = 0;
        int k = 0;
        for (int id : IdsEnOrden(&asig))
            if (id >= 0 && id < MaxAsig) ListaAuxAsig[id].Linea = ++k;
        asig.EnableControls();
    }
    if (estruct.Active()) estruct.EnableControls();
}

// The line of every entry in the order the subject-entries grid shows them.
void NumeraLineas()
{
    if (!ReservaAuxAsig()) return;
    const int n = std::min(NAsig, MaxAsig);
    if (DataMod) LineasDeTabla(n);
    // An entry with no row (the table closed, or the entry added after it was
    // written) is placed after the last line known, so its errors count.
    int ultima = 0;
    for (int i = 0; i < n; ++i)
        ultima = std::max(ultima, ListaAuxAsig[i].Linea);
    for (int i = 0; i < n; ++i)
        if (ListaAsig[i].ID != IdVacio && ListaAuxAsig[i].Linea < 1) ListaAuxAsig[i].Linea = ++ultima;
}

// With an error among the entries every offending row must be visible: the
// filters of the subject-entries tab go. The tab in front stays: the window
// moves to a row of the error pane only when the user asks for it, and the
// side panel keeps editing the record the user is on.
void QuitaFiltros()
{
    VentanaDatos &v = VDatos();
    v.VaciaCombosFiltro();
    plat::Tabla &asig = DataMod->TablaAsig;
    if (v.TablaActual() == &asig && asig.Active() && asig.Filtered()) {
        v.QuitaFiltroDialogo();
        asig.SetFiltered(false);
        OrdenaPorOrdenAsig(asig);
        v.RenumeraN();
    }
}

} // namespace

void CompruebaAsig()
{
    if (!EventosDatos || !ListaAsig) return;
    Marco marco;
    NumeraLineas();
    HayErroresAsig = 0;
    AnadeError(Mensaje(txt::Otros::SErrAsig), QLatin1String(kTablaAsig), -1, -1);

    int ultimo = std::min(NAsig, MaxAsig) - 1;
    while (ultimo >= 0 && ListaAsig[ultimo].ID == IdVacio)
        --ultimo;
    NAsig = ultimo + 1;

    Indice indice(NAsig);
    {
        // The lines are checked against groups, teachers and rooms that stay as they are.
        const AbrevIndexadas abreviaturas;
        for (int i = 0; i < NAsig; ++i)
            CompruebaLineaAsig(i, indice);
    }

    if (!DataMod) return;
    VDatos().MuestraFiltroAsig();
    if (HayErroresAsig) QuitaFiltros();
}

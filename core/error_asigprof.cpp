// The check of the teacher pools.

#include "core/busquedas.h"
#include "core/error.h"
#include "core/error_comun.h"
#include "core/error_textos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/ventana_datos.h"
#include "platform/codepage.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

using namespace validacion;

namespace {

std::string Terna(const std::string &a, const std::string &b, const std::string &c)
{
    return a + '\0' + b + '\0' + c;
}

// A pool's group count: the records keep signed bytes.
int Grupos(const AsigProfRec &p, int k)
{
    return static_cast<std::int8_t>(p.NGR[k]);
}

int SumaGrupos(const AsigProfRec &p)
{
    int s = 0;
    for (int k = 0; k < 10; ++k)
        s += Grupos(p, k);
    return s;
}

// The entries that draw on pools, gathered once per check: per subject,
// level and course, how many entries of each connection number 0 to 999
// draw on a pool of theirs. An entry draws on a pool when its teacher is
// "*" and the first group with its group abbreviation has the pool's level
// and course.
class Indice
{
public:
    Indice()
    {
        std::unordered_map<std::string, int> primerGrupo;
        for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
            if (ListaGrup[g].ID != IdVacio) primerGrupo.try_emplace(Campo(ListaGrup[g].ABREV), g);
        for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
            const AsigRec &e = ListaAsig[i];
            if (e.PROF[0] != '*' || e.NCON < 0 || e.NCON > 999) continue;
            auto g = primerGrupo.find(Campo(e.GRUP));
            if (g == primerGrupo.end()) continue;
            const GrupRec &gr = ListaGrup[g->second];
            ++conexiones_[Terna(Campo(e.ASIG), Campo(gr.NIVEL), Campo(gr.CURSO))][e.NCON];
        }
    }
    // Connection number -> entries, in ascending number.
    const std::map<int, int> &Conexiones(const AsigProfRec &p) const
    {
        static const std::map<int, int> ninguna;
        auto it = conexiones_.find(Terna(Campo(p.ASIG), Campo(p.NIVEL), Campo(p.CURSO)));
        return it == conexiones_.end() ? ninguna : it->second;
    }

private:
    std::unordered_map<std::string, std::map<int, int>> conexiones_;
};

// Rule 8: the text with the connection number appended, formatted with the
// line only where the language file put a number in it.
QString NoSuficientes(int k, int linea)
{
    const QString base = TextoCrudo(txt::Otros::SNoSufProfes);
    const QString cola = QLatin1Char(' ') + QString::number(k) + QLatin1Char('.');
    const QString firma = plat::FirmaFormato(base);
    QString texto;
    if (firma.isEmpty())
        texto = base + cola;
    else if (firma == QLatin1String("d"))
        texto = plat::Formatea(base + cola, {linea + 1});
    else
        texto = txt::Otros::SNoSufProfes.Defecto() + cola;
    return TextoParaBuffer(texto, kTextoMensaje);
}

void CompruebaLineaAsigProf(int p, const Indice &indice);

// The sums over all pools once the last line is done: the groups given to
// the pool's teachers against the entries that draw on it.
void CompruebaPools()
{
    const int pools = std::min(NAsigProf, MaxAsigProf);
    std::vector<int> tomadas(std::size_t(std::max(pools, 0)), 0);
    std::unordered_map<std::string, std::vector<int>> grupos;
    for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
        if (ListaGrup[g].ID != IdVacio) grupos[Campo(ListaGrup[g].ABREV)].push_back(g);
    std::unordered_map<std::string, int> primerPool;
    for (int j = 0; j < pools; ++j) {
        const AsigProfRec &f = ListaAsigProf[j];
        if (f.ID != IdVacio) primerPool.try_emplace(Terna(Campo(f.ASIG), Campo(f.NIVEL), Campo(f.CURSO)), j);
    }
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.PROF[0] != '*') continue;
        auto gs = grupos.find(Campo(e.GRUP));
        if (gs == grupos.end()) continue;
        for (int g : gs->second) {
            auto pool =
                primerPool.find(Terna(Campo(e.ASIG), Campo(ListaGrup[g].NIVEL), Campo(ListaGrup[g].CURSO)));
            if (pool != primerPool.end()) {
                ++tomadas[std::size_t(pool->second)];
                break;
            }
        }
    }

    const QString tabla = QLatin1String(kTablaAsigProf);
    auto fila = [&](const QString &texto, int linea, int item) {
        AnadeError(texto, tabla, linea, item);
        ProfIndet = 1;
    };
    NBuscaAbrev = &NProf;
    for (int j = 0; j < pools; ++j) {
        AsigProfRec &f = ListaAsigProf[j];
        const int linea = LineaDe(LineasAsigProf, j);
        const int s = SumaGrupos(f);
        for (int k = 0; k < 10; ++k) {
            RecortaFinal(f.PR[k], sizeof f.PR[k]);
            if (Grupos(f, k) <= 0) continue;
            const std::string pr = Campo(f.PR[k], sizeof f.PR[k]);
            if (pr.empty())
                fila(MensajeF(txt::Otros::SErrSinProfCol, {k + 1, linea + 1}), linea, 0);
            else if (BuscaAbrev(ListaProf, pr.c_str(), -1) == IdVacio)
                fila(MensajeF(txt::Otros::SErrProfDescCol, {k + 1, linea + 1}), linea, 1);
        }
        if (tomadas[std::size_t(j)] != s)
            fila(MensajeF(txt::Otros::SErrSimGrupIncorr, {linea + 1, s, tomadas[std::size_t(j)]}), linea, 0);
    }
}

void CompruebaLineaAsigProf(int p, const Indice &indice)
{
    AsigProfRec &f = ListaAsigProf[p];
    if (f.ID == IdVacio) return;
    RecortaFinal(f.ASIG);
    RecortaFinal(f.NIVEL);
    RecortaFinal(f.CURSO);
    const int linea = LineaDe(LineasAsigProf, p);
    const QString tabla = QLatin1String(kTablaAsigProf);
    auto fila = [&](const TextoDef &t, int item) {
        AnadeError(MensajeF(t, {linea + 1}), tabla, linea, item);
        ProfIndet = 1;
    };
    const std::string asig = Campo(f.ASIG), nivel = Campo(f.NIVEL), curso = Campo(f.CURSO);
    if (asig.empty()) fila(txt::Otros::SErrSinAsig, 0);
    if (nivel.empty()) fila(txt::Otros::SErrSinNivel, 1);
    if (curso.empty()) fila(txt::Otros::SErrSinCurso, 2);
    if (!asig.empty() && BuscaNomAsg(asig.c_str(), -1) == IdVacio) fila(txt::Otros::SErrNoExistAsig, 0);
    bool nivelCurso = false;
    for (int g = 0; g < std::min(NGrup, MaxGrup) && !nivelCurso; ++g)
        nivelCurso = ListaGrup[g].ID != IdVacio && Campo(ListaGrup[g].NIVEL) == nivel &&
                     Campo(ListaGrup[g].CURSO) == curso;
    if (!nivelCurso) fila(txt::Otros::SErrNoExistNivCur, 1);
    if (SumaGrupos(f) < 1) fila(txt::Otros::SErrSinNGrup, 0);
    int profesores = 0;
    for (const char *pr : f.PR)
        if (pr[0]) ++profesores;
    if (profesores == 0) fila(txt::Otros::SErrSinProf, 0);
    // Too few teachers for the entries of one connection is no sign that the
    // pool's teachers are undetermined: ProfIndet stays.
    for (const auto &[k, entradas] : indice.Conexiones(f))
        if (entradas > profesores) AnadeError(NoSuficientes(k, linea), tabla, linea, 0);

    if (p >= NAsigProf - 1) CompruebaPools();
}

} // namespace

void CompruebaAsigProf()
{
    if (!EventosDatos || !ListaAsigProf) return;
    Marco marco;
    const int pools = std::min(NAsigProf, MaxAsigProf);
    ReconstruyeMapa(DataMod ? &DataMod->TablaAsigProf : nullptr, LineasAsigProf, MaxAsigProf, pools,
                    [](int p) { return ListaAsigProf[p].ID != IdVacio; });
    AnadeError(Mensaje(txt::Otros::SErrAsigProf), QLatin1String(kTablaAsigProf), -1, -1);
    const Indice indice;
    for (int p = 0; p < pools; ++p)
        CompruebaLineaAsigProf(p, indice);
    if (ProfIndet == 1) VDatos().MuestraTabAsigProf();
}

#include "core/busquedas.h"

#include "platform/codepage.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <cstdint>
#include <cstring>

namespace {

// A NUL-terminated field of `ancho` bytes equal to the text.
bool CampoIgual(const char *campo, std::size_t ancho, const char *texto)
{
    const std::size_t n = strnlen(campo, ancho);
    return std::strlen(texto) == n && std::memcmp(campo, texto, n) == 0;
}

// A field as a terminated text, whatever a damaged record holds.
std::string Campo(const char *campo, std::size_t ancho)
{
    return std::string(campo, strnlen(campo, ancho));
}

// Whether the resource of an entry matches the text: a record by its
// abbreviation, "several" (IdVarios) any text, "none" only an empty text.
template <class Rec>
bool RecursoCoincide(std::int32_t id, const char *texto, const Rec *tabla, std::int32_t capacidad)
{
    if (texto[0] && id == IdVacio) return false;
    if (id < 0) return false; // no id of the model; a damaged record
    if (id < capacidad) return CampoIgual(tabla[id].ABREV, sizeof tabla[id].ABREV, texto);
    return true;
}

bool EntradaCoincide(const AsigRec &a, const char *asig, const char *grup, const char *prof)
{
    return RecursoCoincide(a.IdNomAsg, asig, ListaNomAsg, MaxNomAsg) &&
           RecursoCoincide(a.IdGrup, grup, ListaGrup, MaxGrup) &&
           RecursoCoincide(a.IdProf, prof, ListaProf, MaxProf);
}

AbrevIndexadas *gIndexadas = nullptr;

} // namespace

// The first two posiciones of each abbreviation of one table.
struct AbrevIndexadas::Tabla
{
    const ProfRec *tabla = nullptr;
    int n = 0;
    std::unordered_map<std::string_view, std::pair<int, int>> posiciones;
    // What a text with a star matched as a pattern, once looked for.
    std::unordered_map<std::string, std::int32_t> patrones;

    void Indexa(const ProfRec *t, std::int32_t cuenta)
    {
        tabla = t;
        n = t ? std::clamp(cuenta, 0, std::max(CapacidadTabla(t), 0)) : 0;
        posiciones.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const std::string_view a(t[i].ABREV, strnlen(t[i].ABREV, sizeof t[i].ABREV));
            if (a.empty()) continue;
            auto [it, nueva] = posiciones.try_emplace(a, i, -1);
            if (!nueva && it->second.second < 0) it->second.second = i;
        }
    }
};

AbrevIndexadas::AbrevIndexadas() : anterior_(gIndexadas), tablas_(new Tabla[3])
{
    tablas_[0].Indexa(ListaGrup, NGrup);
    tablas_[1].Indexa(ListaProf, NProf);
    tablas_[2].Indexa(ListaAula, NAula);
    gIndexadas = this;
}

AbrevIndexadas::~AbrevIndexadas()
{
    gIndexadas = anterior_;
    delete[] tablas_;
}

namespace {

// BuscaAbrev's exact answer from the index of a scope: the ID, IdVarios
// when only `saltar` has the text (the pattern pass then finds it), IdVacio
// when no slot has it; false when the index does not cover the search.
AbrevIndexadas::Tabla *TablaIndexada(AbrevIndexadas::Tabla *tablas, const ProfRec *tabla, int n)
{
    for (int k = 0; k < 3; ++k)
        if (tablas[k].tabla == tabla && tablas[k].n == n) return &tablas[k];
    return nullptr;
}

bool BuscaIndexada(const AbrevIndexadas::Tabla *tablas, const ProfRec *tabla, int n, const char *texto,
                   int saltar, std::int32_t &id)
{
    for (int k = 0; k < 3; ++k) {
        const AbrevIndexadas::Tabla &t = tablas[k];
        if (t.tabla != tabla || t.n != n) continue;
        const auto it = t.posiciones.find(std::string_view(texto));
        if (it == t.posiciones.end()) {
            id = IdVacio;
        } else {
            const auto [primera, segunda] = it->second;
            const int i = primera != saltar ? primera : segunda;
            id = i >= 0 ? tabla[i].ID : IdVarios;
        }
        return true;
    }
    return false;
}

} // namespace

std::int32_t BuscaAbrev(const ProfRec *tabla, const char *texto, int saltar)
{
    if (!tabla || !texto || !texto[0]) return IdVacio;
    int n = NBuscaAbrev ? *NBuscaAbrev : 0;
    // A count read from a damaged file never takes the search past the array.
    const int capacidad = CapacidadTabla(tabla);
    if (capacidad >= 0) n = std::min(n, capacidad);
    if (std::int32_t id; gIndexadas && BuscaIndexada(gIndexadas->Tablas(), tabla, std::max(n, 0), texto, saltar, id)) {
        // Not found exactly: a text with a star may still match as a pattern.
        if (id != IdVacio || !std::strchr(texto, '*')) return id;
        AbrevIndexadas::Tabla *t = TablaIndexada(gIndexadas->Tablas(), tabla, std::max(n, 0));
        const auto [it, nuevo] = t->patrones.try_emplace(texto, IdVacio);
        if (nuevo)
            for (int i = 0; i < n; ++i)
                if (CoincideComodin(texto, Campo(tabla[i].ABREV, sizeof tabla[i].ABREV).c_str(), 0)) {
                    it->second = IdVarios;
                    break;
                }
        return it->second;
    }
    // A field equals the text when its first bytes are the text and, in a
    // field the text does not fill, the next one ends it: those bytes are
    // compared as two words, without a call per record.
    constexpr std::size_t ancho = sizeof tabla[0].ABREV;
    static_assert(ancho > 8 && ancho <= 16);
    const std::size_t largo = std::strlen(texto);
    unsigned char t[16] = {};
    std::memcpy(t, texto, std::min(largo, ancho));
    const std::size_t bytes = std::min(largo + 1, ancho);
    std::uint64_t t0, t1 = 0, m1 = 0;
    std::memcpy(&t0, t, 8);
    std::memcpy(&t1, t + 8, ancho - 8);
    const std::uint64_t m0 = bytes >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1;
    if (bytes > 8) std::memset(&m1, 0xFF, bytes - 8);
    auto igual = [&](int i) {
        if (largo > ancho) return false;
        std::uint64_t a0, a1 = 0;
        std::memcpy(&a0, tabla[i].ABREV, 8);
        std::memcpy(&a1, tabla[i].ABREV + 8, ancho - 8);
        return (((a0 ^ t0) & m0) | ((a1 ^ t1) & m1)) == 0;
    };
    for (int i = 0; i < n; ++i)
        if (i != saltar && igual(i)) return tabla[i].ID;
    // A text without a star matches as a pattern only the abbreviation it
    // equals: of all the posiciones, only `saltar` is left to ask.
    if (!std::memchr(texto, '*', largo)) return saltar >= 0 && saltar < n && igual(saltar) ? IdVarios : IdVacio;
    for (int i = 0; i < n; ++i)
        if (CoincideComodin(texto, Campo(tabla[i].ABREV, sizeof tabla[i].ABREV).c_str(), 0)) return IdVarios;
    return IdVacio;
}

std::int32_t BuscaAbrevEn(const ProfRec *tabla, const char *texto, int saltar)
{
    std::int32_t *cuenta = tabla == ListaProf   ? &NProf
                           : tabla == ListaGrup ? &NGrup
                           : tabla == ListaAula ? &NAula
                                                : nullptr;
    if (!cuenta) return IdVacio;
    std::int32_t *antes = NBuscaAbrev;
    NBuscaAbrev = cuenta;
    const std::int32_t id = BuscaAbrev(tabla, texto, saltar);
    NBuscaAbrev = antes;
    return id;
}

std::int32_t BuscaNomAsg(const char *texto, int saltar)
{
    if (!texto || !texto[0] || !ListaNomAsg) return IdVacio;
    const int n = std::min(NNomAsg, MaxNomAsg);
    // The first character tells most names apart without a call.
    for (int i = 0; i < n; ++i)
        if (i != saltar && ListaNomAsg[i].ABREV[0] == texto[0] &&
            CampoIgual(ListaNomAsg[i].ABREV, sizeof ListaNomAsg[i].ABREV, texto))
            return ListaNomAsg[i].ID;
    return IdVacio;
}

std::int32_t BuscaAsig(const char *asig, const char *grup, const char *prof)
{
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec *a = RegAsig(i);
        if (!a) break;
        if (EntradaCoincide(*a, asig, grup, prof)) return a->ID;
    }
    return IdVacio;
}

std::int32_t BuscaAsigConex(const char *asig, const char *grup, const char *prof, int ncon)
{
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec *a = RegAsig(i);
        if (!a) break;
        if (a->NCON == ncon && EntradaCoincide(*a, asig, grup, prof)) return a->ID;
    }
    return BuscaAsig(asig, grup, prof);
}

namespace {

template <class Texto> int Coincide(const Texto &p, const Texto &t)
{
    if (p == t || p == "*") return 1;
    const std::size_t primera = p.find('*');
    if (primera == 0 && p.find('*', 1) == std::string::npos) return t.find(p.substr(1)) != std::string::npos;
    if (!p.empty() && p.rfind('*') == p.size() - 1)
        return t.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0;
    return 0;
}

} // namespace

int CoincideComodin(const char *patron, const char *texto, int plegar)
{
    if (!plegar)
        return Coincide(std::string_view(patron, strnlen(patron, 127)), std::string_view(texto, strnlen(texto, 127)));
    return Coincide(plat::MayusculasAnsi(std::string(patron, strnlen(patron, 127))),
                    plat::MayusculasAnsi(std::string(texto, strnlen(texto, 127))));
}

char *QuitaBlancosFinal(char *texto)
{
    std::size_t n = std::strlen(texto);
    while (n > 0 && texto[n - 1] == ' ')
        --n;
    texto[n] = 0;
    return texto;
}

char *QuitaBlancosInicio(char *texto)
{
    std::size_t i = 0;
    while (texto[i] == ' ')
        ++i;
    if (i) std::memmove(texto, texto + i, std::strlen(texto + i) + 1);
    return texto;
}

void CopiaEnColumna(char *buffer, std::size_t ancho, const char *texto, int columna)
{
    if (columna < 0) return;
    for (std::size_t i = std::size_t(columna), j = 0; i < ancho && texto[j]; ++i, ++j)
        buffer[i] = texto[j];
}

int SiguienteCombinacion(std::uint8_t *p, int n, int k)
{
    if (k <= 0) return 0;
    int i = 0;
    while (i < k - 1 && p[i + 1] == p[i] + 1) {
        p[i] = std::uint8_t(i);
        ++i;
    }
    p[i] = std::uint8_t(p[i] + 1);
    return n - p[i];
}

#include "core/busquedas.h"

#include "platform/codepage.h"

#include <algorithm>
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

} // namespace

std::int32_t BuscaAbrev(const ProfRec *tabla, const char *texto, int saltar)
{
    if (!tabla || !texto || !texto[0]) return IdVacio;
    int n = NBuscaAbrev ? *NBuscaAbrev : 0;
    // A count read from a damaged file never takes the search past the array.
    const int capacidad = CapacidadTabla(tabla);
    if (capacidad >= 0) n = std::min(n, capacidad);
    // The first character tells most abbreviations apart without a call.
    const std::size_t largo = std::strlen(texto);
    auto igual = [&](int i) {
        const char *a = tabla[i].ABREV;
        return a[0] == texto[0] && strnlen(a, sizeof tabla[i].ABREV) == largo && std::memcmp(a, texto, largo) == 0;
    };
    for (int i = 0; i < n; ++i)
        if (i != saltar && igual(i)) return tabla[i].ID;
    // A text without a star matches as a pattern only the abbreviation it
    // equals: of all the slots, only `saltar` is left to ask.
    if (!std::memchr(texto, '*', largo)) return saltar >= 0 && saltar < n && igual(saltar) ? IdVarios : IdVacio;
    for (int i = 0; i < n; ++i)
        if (CoincideComodin(texto, Campo(tabla[i].ABREV, sizeof tabla[i].ABREV).c_str(), 0)) return IdVarios;
    return IdVacio;
}

std::int32_t BuscaNomAsg(const char *texto, int saltar)
{
    if (!texto || !texto[0] || !ListaNomAsg) return IdVacio;
    const int n = std::min(NNomAsg, MaxNomAsg);
    for (int i = 0; i < n; ++i)
        if (i != saltar && CampoIgual(ListaNomAsg[i].ABREV, sizeof ListaNomAsg[i].ABREV, texto))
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

int CoincideComodin(const char *patron, const char *texto, int plegar)
{
    std::string p(patron, strnlen(patron, 127));
    std::string t(texto, strnlen(texto, 127));
    if (plegar) {
        p = plat::MayusculasAnsi(p);
        t = plat::MayusculasAnsi(t);
    }
    if (p == t || p == "*") return 1;
    const std::size_t primera = p.find('*');
    if (primera == 0 && p.find('*', 1) == std::string::npos) return t.find(p.substr(1)) != std::string::npos;
    if (!p.empty() && p.rfind('*') == p.size() - 1)
        return t.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0;
    return 0;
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

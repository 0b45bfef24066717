#include "core/preferencias.h"

#include "core/horas.h"
#include "core/modelo.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kLetrasDia[] = "LMXJVSD"; // Monday to Sunday

// The code of a day letter of the text ("A" to "G"), or '@'.
char DiaDeLetra(char c)
{
    const char *p = c ? std::strchr(kLetrasDia, c) : nullptr;
    return p ? char('A' + (p - kLetrasDia)) : '@';
}

bool TipoValido(char c)
{
    return (c && std::strchr(".pxzoadBI", c)) || (c >= '1' && c <= '9');
}

class LectorPref
{
public:
    explicit LectorPref(char *texto) : t_(texto), largo_(int(std::strlen(texto))) {}

    // Position of `c` from `desde` on, -1 when none.
    int Busca(int desde, char c) const
    {
        if (desde < 0 || desde > largo_) return -1;
        const char *p = std::strchr(t_ + desde, c);
        return p ? int(p - t_) : -1;
    }
    int BuscaPalabra(int desde, const char *w) const
    {
        if (desde < 0 || desde > largo_) return -1;
        const char *p = std::strstr(t_ + desde, w);
        return p ? int(p - t_) : -1;
    }

    // The day of the item whose "(" is at `par`: the character two before it.
    // Digits up to NDias count days; the day letters name one.
    char Dia(int par)
    {
        if (par < 2) return '@';
        char &c = t_[par - 2];
        const char dig = char('0' + std::clamp(NDias, 0, 9));
        if (c >= '1' && c <= dig) return c;
        return LetraDia(c);
    }
    // The day of an alternative range: the letter just before its "(".
    char DiaAlternativo(int par) { return par < 1 ? '@' : LetraDia(t_[par - 1]); }

    // The kind just before the "(", 0 when none can be read.
    char Tipo(int par)
    {
        if (par < 1) return 0;
        char &c = t_[par - 1];
        char k = char(plat::MinusculaAnsi(std::uint8_t(c)));
        if (k == 'b' || k == 'i') k = char(k - 'a' + 'A');
        if (!TipoValido(k)) return 0;
        c = k;
        return k;
    }

    // From and to of the range whose "(" is at `par`, as code characters.
    void Rango(int par, char &desde, char &hasta) const
    {
        int d = CuentaMediasHoras(t_ + par + 1);
        const int coma = Busca(par + 1, ',');
        const int otro = Busca(par + 1, '(');
        int h;
        if (coma < 0 || (otro >= 0 && otro < coma))
            h = par + 3 <= largo_ ? CuentaMediasHoras(t_ + par + 3) : 0;
        else
            h = CuentaMediasHoras(t_ + coma + 1);
        const int tope = 2 * std::clamp(NHoras, 0, 20);
        d = std::clamp(d, 0, tope);
        h = std::clamp(h, 0, tope);
        if (h < d) std::swap(d, h);
        desde = char('0' + d);
        hasta = char('0' + h);
    }

    // The character right after the "(": a number of blocks, 1 to 7.
    char Bloques(int par) const { return std::clamp(t_[par + 1], '1', '7'); }

    // Where the range whose "(" is at `par` ends: after its ")" when one
    // closes it before another "(" opens, else after the signs of a range
    // that follow the "(".
    int FinRango(int par) const
    {
        const int cierra = Busca(par + 1, ')');
        const int otro = Busca(par + 1, '(');
        if (cierra >= 0 && (otro < 0 || cierra < otro)) return cierra + 1;
        int k = par + 1;
        while (k < largo_ && (std::isdigit(static_cast<unsigned char>(t_[k])) || t_[k] == kMedia ||
                              t_[k] == ',' || t_[k] == ' '))
            ++k;
        return k;
    }
    // Whether the range whose "(" is at `par` is written whole, "(a,b)" or
    // "(b)" (from 0), its numbers whole hours with an optional half sign
    // within the day, and read as `desde` and `hasta` are.
    bool RangoEntero(int par, char desde, char hasta) const
    {
        int k = par + 1;
        auto blancos = [&] {
            while (k < largo_ && t_[k] == ' ')
                ++k;
        };
        auto numero = [&](int &medias) {
            const int inicio = k;
            int horas = 0;
            while (k < largo_ && std::isdigit(static_cast<unsigned char>(t_[k])) && k - inicio < 3)
                horas = horas * 10 + (t_[k++] - '0');
            const bool media = k < largo_ && t_[k] == kMedia;
            if (media) ++k;
            medias = 2 * horas + (media ? 1 : 0);
            return k > inicio;
        };
        int a = 0, b = 0;
        blancos();
        if (!numero(a)) return false;
        blancos();
        if (k < largo_ && t_[k] == ',') {
            ++k;
            blancos();
            if (!numero(b)) return false;
            blancos();
        } else {
            std::swap(a, b);
        }
        if (k >= largo_ || t_[k] != ')') return false;
        const int tope = 2 * std::clamp(NHoras, 0, 20);
        if (std::max(a, b) > tope) return false;
        return desde == char('0' + std::min(a, b)) && hasta == char('0' + std::max(a, b));
    }
    // Whether the blocks of the "B" item whose "(" is at `par` are written
    // whole: one digit 1 to 7 and the ")".
    bool BloquesEnteros(int par) const
    {
        return par + 2 < largo_ && t_[par + 1] >= '1' && t_[par + 1] <= '7' && t_[par + 2] == ')';
    }

private:
    // A day letter is written back in capitals, as it was understood.
    char LetraDia(char &c)
    {
        const char m = char(plat::MayusculaAnsi(std::uint8_t(c)));
        const char d = DiaDeLetra(m);
        if (d != '@') c = m;
        return d;
    }

    char *t_;
    int largo_;
};

// A number of half-hours as the text shows it: 3 is "1½", 1 is "½".
std::string TextoMedias(int h)
{
    if (h == 1) return std::string(1, kMedia);
    std::string s = std::to_string(h / 2);
    if (h % 2) s += kMedia;
    return s;
}

} // namespace

namespace {

// A stretch of the text an item was read from: its day (when it names one)
// to the end of its range, and whether the item was read as it is written.
struct Leido
{
    int desde, hasta;
    bool entero;
};

// TextoAPref, noting in `leidos` (when given) the stretches its items were
// read from.
void Convierte(char *codigos, char *texto, std::vector<Leido> *leidos)
{
    std::memset(codigos, 0, kAnchoPref);
    if (!texto) return;
    auto nota = [leidos](int desde, int hasta, bool entero) {
        if (leidos) leidos->push_back({desde, hasta, entero});
    };
    LectorPref lec(texto);
    int n = 0;
    int cursor = 0;
    while (cursor >= 0 && cursor < kLeidoTextoPref) {
        char item[4] = {'@', '@', '@', '@'};
        char alterna[4] = {'@', 'i', '@', '@'};
        bool hayAlterna = false;

        int alt = lec.BuscaPalabra(cursor, "Alt");
        if (alt < 0) alt = lec.BuscaPalabra(cursor, "alt");
        if (alt < 0) alt = lec.BuscaPalabra(cursor, "ALT");
        const int par = lec.Busca(cursor, '(');
        if (alt < 0 && par < 0) break;

        const bool esAlt = alt >= 0 && alt < kLeidoTextoPref && (par < 0 || alt < par);
        // The stretches of this item, noted once it is stored.
        Leido primero{alt, alt + 3, true}, segundo{-1, -1, true};
        if (esAlt) {
            item[0] = 'T';
            cursor = par;
        } else {
            if (par < 0 || par >= kLeidoTextoPref) break;
            item[0] = lec.Dia(par);
            const char tipo = lec.Tipo(par);
            if (!tipo) break;
            item[1] = tipo;
            if (tipo == 'B') {
                item[2] = lec.Bloques(par);
            } else {
                lec.Rango(par, item[2], item[3]);
            }
            primero = {item[0] == '@' ? par - 1 : par - 2, lec.FinRango(par),
                       tipo == 'B' ? lec.BloquesEnteros(par) : lec.RangoEntero(par, item[2], item[3])};
            cursor = par;
            if (tipo == 'I') {
                const int par2 = lec.Busca(par + 1, '(');
                if (par2 < 0 || par2 >= kLeidoTextoPref) break;
                alterna[0] = lec.DiaAlternativo(par2);
                lec.Rango(par2, alterna[2], alterna[3]);
                segundo = {alterna[0] == '@' ? par2 : par2 - 1, lec.FinRango(par2),
                           lec.RangoEntero(par2, alterna[2], alterna[3])};
                // A day of one range without one of the other is dropped.
                if ((item[0] == '@') != (alterna[0] == '@')) primero.entero = segundo.entero = false;
                if (item[0] == '@' || alterna[0] == '@') item[0] = alterna[0] = '@';
                hayAlterna = true;
                cursor = par2;
            }
        }

        std::memcpy(codigos + 4 * n++, item, 4);
        // An "I" item here loses its alternative, and is no condition.
        nota(primero.desde, primero.hasta, primero.entero && !(hayAlterna && n == kItemsPref));
        if (n == kItemsPref) break;
        if (hayAlterna) {
            std::memcpy(codigos + 4 * n++, alterna, 4);
            nota(segundo.desde, segundo.hasta, segundo.entero);
        }
        if (n >= kItemsPref || cursor < 0 || cursor >= kLeidoTextoPref) break;
        if (!esAlt) ++cursor;
    }
}

} // namespace

void TextoAPref(char *codigos, char *texto)
{
    Convierte(codigos, texto, nullptr);
}

std::vector<std::pair<int, int>> TramosNoLeidos(const char *texto)
{
    std::string t(texto ? texto : "");
    std::vector<Leido> leidos;
    char codigos[kAnchoPref];
    Convierte(codigos, t.data(), &leidos);
    const int largo = int(t.size());
    auto separa = [&t](int k) { return std::strchr(" ,;\t\r\n", t[std::size_t(k)]) != nullptr; };
    // Every character an item was read from, and the stretches of the items
    // not read as they are written.
    std::vector<bool> leido(std::size_t(largo), false);
    std::vector<std::pair<int, int>> tramos;
    for (const Leido &l : leidos) {
        const int desde = std::clamp(l.desde, 0, largo), hasta = std::clamp(l.hasta, desde, largo);
        for (int k = desde; k < hasta; ++k)
            leido[std::size_t(k)] = true;
        if (!l.entero) tramos.emplace_back(desde, hasta);
    }
    // The rest, but for the blanks and signs that part the items.
    for (int k = 0; k < largo;) {
        if (leido[std::size_t(k)] || separa(k)) {
            ++k;
            continue;
        }
        int fin = k;
        for (int j = k; j < largo && !leido[std::size_t(j)]; ++j)
            if (!separa(j)) fin = j + 1;
        tramos.emplace_back(k, fin);
        k = fin;
    }
    // In the order of the text, trimmed of separators, and joined where
    // only separators part them.
    std::sort(tramos.begin(), tramos.end());
    std::vector<std::pair<int, int>> r;
    for (auto [desde, hasta] : tramos) {
        while (desde < hasta && separa(desde))
            ++desde;
        while (hasta > desde && separa(hasta - 1))
            --hasta;
        if (desde == hasta) continue;
        if (!r.empty()) {
            int entre = r.back().second;
            while (entre < desde && separa(entre))
                ++entre;
            if (entre >= desde) {
                r.back().second = std::max(r.back().second, hasta);
                continue;
            }
        }
        r.emplace_back(desde, hasta);
    }
    return r;
}

bool TextoPrefLegible(const char *texto)
{
    return TramosNoLeidos(texto).empty();
}

std::string PrefATexto(const char *codigos)
{
    std::string texto;
    for (int i = 0; i < kItemsPref; ++i) {
        const char c1 = codigos[4 * i], c2 = codigos[4 * i + 1];
        const int c3 = codigos[4 * i + 2] - '0', c4 = codigos[4 * i + 3] - '0';
        const char *separador = i % 3 == 0 ? "\r\n" : ",";
        if (c1 == 'T') {
            if (i > 0) texto += separador;
            texto += "Alt";
            continue;
        }
        std::string etiqueta;
        if (c1 >= '1' && c1 <= '9') {
            etiqueta = {c1, c2};
        } else if (c1 >= 'A' && c1 <= 'G') {
            etiqueta = kLetrasDia[c1 - 'A'];
            if (c2 != 'i') etiqueta += c2;
        } else if (c1 == '@') {
            if (c2 != 'i') etiqueta = c2;
        } else {
            continue; // unused item
        }
        if ((etiqueta.size() > 0 && etiqueta[0] == 'B') || (etiqueta.size() > 1 && etiqueta[1] == 'B')) {
            if (i > 0) texto += "\r\n"; // free blocks always start a line
            texto += etiqueta + "(" + std::to_string(c3) + ")";
        } else {
            if (c2 != 'i' && i > 0) texto += separador; // an alternative follows its pair directly
            texto += etiqueta + "(" + TextoMedias(c3) + "," + TextoMedias(c4) + ")";
        }
    }
    return texto;
}

void PrefATexto(const char *codigos, char *texto)
{
    const std::string s = PrefATexto(codigos);
    // Codes from a damaged file may render longer than any valid set.
    const std::size_t n = std::min<std::size_t>(s.size(), kAnchoTextoPref - 1);
    std::memcpy(texto, s.data(), n);
    texto[n] = 0;
}

bool ParAlternativo(const char *codigos, int i)
{
    return i >= 0 && i + 1 < kItemsPref && codigos[4 * i + 1] == 'I' && codigos[4 * (i + 1) + 1] == 'i';
}

namespace {

bool TieneMedia(const char *campo, std::size_t ancho)
{
    return std::memchr(campo, kMedia, strnlen(campo, ancho)) != nullptr;
}

bool EnMitad(int celda)
{
    return NHoras > 0 && celda >= 0 && celda % (2 * NHoras) % 2 != 0;
}

} // namespace

int UsaMediasHoras()
{
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec *a = RegAsig(i);
        if (!a) break;
        if (TieneMedia(a->NHORAS, sizeof a->NHORAS) || TieneMedia(a->SESI, sizeof a->SESI) ||
            TieneMedia(a->SESICON, sizeof a->SESICON))
            return 1;
    }
    if (!HaySolucion) return 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *s = RegSesion(i);
        if (!s) break;
        if (s->Inicio != -1 && EnMitad(s->Inicio)) return 2;
    }
    LimpiaTextosLibres();
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TextoLibreRec *t = RegTextoLibre(i);
        if (t && t->Celda != -1 && EnMitad(t->Celda)) return 3;
    }
    return 0;
}

#include "core/horas.h"

#include "core/modelo.h"

namespace {

constexpr int kItemsSesiones = 28; // a sessions text holds at most 28 characters

bool EsMarca(int item)
{
    return item == '(' || item == ')' || item == '.';
}

// Walks the items of a sessions text of at most `ancho` bytes, calling
// f(item) for each until it returns false.
template <class F> void RecorreSesiones(const char *texto, std::size_t ancho, F f)
{
    if (!texto) return;
    for (std::size_t i = 0; i < ancho && texto[i];) {
        const char c = texto[i];
        int item;
        if (EsMarca(c)) {
            item = c;
            ++i;
        } else if (c >= '0' && c <= '9' && i + 1 < ancho && texto[i + 1] == kMedia) {
            item = 2 * (c - '0') + 1;
            i += 2;
        } else {
            item = 2 * (c - '0');
            ++i;
        }
        if (!f(item)) return;
    }
}

} // namespace

int LongitudSesiones(const char *texto, std::size_t ancho)
{
    int total = 0;
    RecorreSesiones(texto, ancho, [&](int item) {
        if (!EsMarca(item)) total += item;
        return true;
    });
    return total;
}

int CuentaMediasHoras(const char *texto)
{
    if (!texto) return 0;
    char aux[3];
    int largo = 0;
    while (largo < 3 && texto[largo]) {
        aux[largo] = texto[largo];
        ++largo;
    }
    int ini = 0;
    while (ini < largo && aux[ini] == ' ')
        ++ini;
    while (largo > ini && aux[largo - 1] == ' ')
        --largo;

    int fin = ini;
    while (fin < largo && ((aux[fin] >= '0' && aux[fin] <= '9') || aux[fin] == kMedia))
        ++fin;
    // A half sign ends the number only as its last character; one before a
    // digit cuts the text there.
    for (int i = ini; i < fin; ++i)
        if (aux[i] == kMedia && i != fin - 1) {
            fin = i;
            break;
        }

    int valor = 0;
    for (int i = ini; i < fin && aux[i] != kMedia; ++i)
        valor = valor * 10 + (aux[i] - '0');
    return valor * 2 + (fin > ini && aux[fin - 1] == kMedia ? 1 : 0);
}

int DuracionSesion(const char *texto, int n)
{
    int resultado = 0, i = 0;
    RecorreSesiones(texto, kItemsSesiones + 1, [&](int item) {
        if (i++ < n) return true;
        resultado = item;
        return false;
    });
    return resultado;
}

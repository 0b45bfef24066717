#include "engine/cuadros.h"

#include "core/modelo.h"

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

#pragma once
// What every reader of the stored data and solution files shares, whatever
// the version: the way a file is refused, the fields of the older records,
// the repair of a condition grid, the lookup of an abbreviation among the
// records read so far and the departments of the teachers read. Used only
// by the readers themselves.

#include "core/busquedas.h"
#include "core/lectura.h"
#include "core/modelo.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lectura {

// A file refused: why, and where for a damaged one.
struct Fallo
{
    ResultadoLectura codigo;
    QString detalle;
};

// ---------------------------------------------------------------------------
// Fields of the stored records: little-endian integers, NUL-padded texts.

inline std::int32_t I32(const char *p, int off)
{
    std::int32_t v;
    std::memcpy(&v, p + off, sizeof v);
    return v;
}
inline std::int16_t I16(const char *p, int off)
{
    std::int16_t v;
    std::memcpy(&v, p + off, sizeof v);
    return v;
}
inline std::uint16_t U16(const char *p, int off)
{
    return std::uint16_t(I16(p, off));
}
inline std::uint8_t U8(const char *p, int off)
{
    return std::uint8_t(p[off]);
}

// A text of `origen` bytes into a field of `destino` bytes: up to its first
// NUL, never beyond either width; the rest of the field is NUL.
inline void Texto(char *campo, std::size_t destino, const char *p, int off, std::size_t origen)
{
    const std::size_t n = std::min(strnlen(p + off, origen), destino - 1);
    std::memset(campo, 0, destino);
    std::memcpy(campo, p + off, n);
}
template <std::size_t N> void Texto(char (&campo)[N], const char *p, int off, std::size_t origen)
{
    Texto(campo, N, p, off, origen);
}

// ---------------------------------------------------------------------------
// Text headers: a signature word, then decimal integers separated by white
// space, then one blank.

inline bool BlancoCabecera(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The signature that opens a file, up to its first white space (64 bytes
// at the most); `i` is left after it.
inline QByteArray FirmaCabecera(const QByteArray &datos, qsizetype &i)
{
    const char *p = datos.constData();
    const qsizetype total = datos.size();
    i = 0;
    while (i < total && !BlancoCabecera(p[i]) && i < 64)
        ++i;
    return QByteArray(p, i);
}

// Refuses as incompatible a file whose signature is not of the family.
inline void CompruebaFirma(const QByteArray &firma)
{
    if (firma.size() < 9 || firma.left(8).toUpper() != QByteArray("ZELVAR-V"))
        throw Fallo{ResultadoLectura::Incompatible, {}};
}

// The integer of a header at `i`, after any white space: a sign and fewer
// than ten digits; `i` is left after it. NoNumero when there is no digit;
// FueraDeRango when there are ten or more (every digit passed over, and the
// number as written in `texto`), which no count of the format reaches.
enum class EnteroLeido { Bien, NoNumero, FueraDeRango };
inline EnteroLeido EnteroCabecera(const QByteArray &datos, qsizetype &i, long long &valor,
                                  QByteArray *texto = nullptr)
{
    const char *p = datos.constData();
    const qsizetype total = datos.size();
    while (i < total && BlancoCabecera(p[i]))
        ++i;
    const qsizetype desde = i;
    const bool negativo = i < total && p[i] == '-';
    if (i < total && (p[i] == '-' || p[i] == '+')) ++i;
    valor = 0;
    bool digitos = false, ancho = false;
    for (; i < total && p[i] >= '0' && p[i] <= '9'; ++i) {
        digitos = true;
        if (valor < 1000000000LL)
            valor = valor * 10 + (p[i] - '0');
        else
            ancho = true;
    }
    if (texto) *texto = datos.mid(desde, std::min<qsizetype>(i - desde, 40));
    if (!digitos) return EnteroLeido::NoNumero;
    if (ancho || valor >= 1000000000LL) return EnteroLeido::FueraDeRango;
    if (negativo) valor = -valor;
    return EnteroLeido::Bien;
}

// ---------------------------------------------------------------------------
// What the readers make of the records once read.

// Codes of a condition grid within the week: the ones the program knows
// (rooms also keep their capacities 0 to 9), every other one free.
inline void ReparaCuadro(char *cuad, bool aula)
{
    const int usadas = NDias * NHoras * 2;
    for (int c = 0; c < usadas; ++c) {
        const char x = cuad[c];
        if (!std::strchr(".pxzoad", x) || x == '\0')
            if (!(aula && x >= '0' && x <= '9')) cuad[c] = '.';
    }
}

// The record of an abbreviation among the first `cuenta` of the table (the
// ones read so far), a pattern's marker, or none for an empty text.
inline std::int32_t Busca(ProfRec *tabla, std::int32_t cuenta, const char *abrev)
{
    if (!abrev[0]) return IdVacio;
    NBuscaAbrev = &cuenta;
    const std::int32_t id = BuscaAbrev(tabla, abrev, -1);
    NBuscaAbrev = nullptr;
    return id;
}

// The departments of the teachers read, each once in the order met, for the
// working table; a teacher without one gets "-", and so does a data set
// whose teachers have none.
inline void AnotaDepartamentos(QStringList &departamentos)
{
    for (int i = 0; i < NProf; ++i) {
        ProfRec &r = ListaProf[i];
        if (r.ID == IdVacio) continue;
        QString d = plat::DesdeAnsiCampo(r.DEPART, sizeof r.DEPART).trimmed();
        if (d.isEmpty()) {
            d = QStringLiteral("-");
            plat::CopiaAnsiCampo(r.DEPART, sizeof r.DEPART, QStringView(d));
        }
        if (!departamentos.contains(d)) departamentos.push_back(d);
    }
    if (departamentos.isEmpty()) departamentos.push_back(QStringLiteral("-"));
}

} // namespace lectura

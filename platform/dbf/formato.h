#pragma once
// The dBase IV file: header, field descriptors, records.
//
// Layout written (and read):
//   0      version 0x03 (dBase III/IV without memo), 0x8B with memo fields
//          (dBase IV, texts in the .dbt beside it, see memo.h)
//   1..3   date of the last change: year - 1900, month, day
//   4..7   number of records, uint32 little-endian
//   8..9   header length: 32 + 32 per field + 1
//   10..11 record length: 1 (deletion flag) + the field widths
//   28     production index flag: 1 while the .mdx beside it holds the rows
//          as they are (see mdx.h and almacen.h), else 0
//   29     language driver 0x57, Windows ANSI (code page 1252)
//   then one 32-byte descriptor per field (name NUL-padded to 11 bytes, type,
//   width at 16, decimals at 17, 1 at 31 when a tag of the production index
//   has the field as its key), the terminator 0x0D, the records (flag ' '
//   or '*' for a deleted row, then the fields, no separators) and the
//   end-of-file mark 0x1A.
//
// The declared types of the program and the dBase columns that hold them.
// Other programs read the interchange and department tables: never change
// these widths.
//   text n         C n   (1..254; a text declared without width holds 1)
//   small integer  N 6,0
//   integer        N 11,0
//   float          F 20,4
//   logical        L 1
//   memo           M 10 (the block of its text in the memo file)
// Tables of other programs may also hold D (read as the text YYYYMMDD),
// binary memo columns B, G, P and columns we do not know (null, never
// written).

#include <cstdint>
#include <optional>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class TipoCampo {
    Texto,       // text n
    EnteroCorto, // small integer
    Entero,      // integer
    Real,        // float
    Logico,      // logical
    Fecha,       // D of other programs
    Memo,        // M: a text of any length; B, G, P of other programs: ignored
    Otro,        // a column we do not know: ignored
};

struct DefCampo
{
    QString nombre; // at most 10 characters; a longer name is stored as its first 10
    TipoCampo tipo = TipoCampo::Texto;
    int ancho = 0;     // text: characters; numbers: read back from the file
    int decimales = 0; // read back from the file
};

// An index tag. Unless marked it is named after its one key field and
// ascending. An expression tag joins text fields: "TURNO+NIVEL+CURSO+GRUPO".
struct DefIndice
{
    QString nombre;
    QString campos; // one field, or fields joined by '+'
    bool descendente = false;
    bool expresion = false;
};

DefCampo CampoTexto(const QString &nombre, int ancho);
DefCampo CampoEnteroCorto(const QString &nombre);
DefCampo CampoEntero(const QString &nombre);
DefCampo CampoReal(const QString &nombre);
DefCampo CampoLogico(const QString &nombre);
DefCampo CampoMemo(const QString &nombre);
DefIndice Indice(const QString &campo);     // ascending, named after the field
DefIndice IndiceDesc(const QString &campo); // descending, named after the field
DefIndice IndiceExpr(const QString &nombre, const QString &expresion);

// The name a field or tag is stored and found under: its first 10 characters.
QString NombreCorto(const QString &nombre);

namespace dbf {

// The name a field or tag is stored and found under, in Windows-1252: no
// blanks or NULs around it, upper case, at most 10 bytes. Every name of a
// table, read from its file or asked for by the program, goes through it, so
// that a name of another program's table is found by what it reads as.
std::string NombreAnsi(std::string_view bytes);

constexpr std::uint8_t kVersionDbase = 0x03;
constexpr std::uint8_t kVersionDbaseMemo = 0x8B;
constexpr std::uint8_t kIdiomaAnsi = 0x57;
constexpr char kFinCampos = 0x0D;
constexpr char kFinArchivo = 0x1A;
constexpr char kBorrado = '*';
constexpr int kCabecera = 32;
constexpr int kDescriptor = 32;
constexpr int kOffsetMarcaIndice = 28;
constexpr int kOffsetCampoIndice = 31; // in a field descriptor

// One column as it lies in the record.
struct CampoFisico
{
    std::string nombre; // upper-case, at most 10 bytes
    char tipo = 'C';
    int ancho = 0;
    int decimales = 0;
    int desplazamiento = 0; // from the start of the record (the flag is byte 0)
    TipoCampo logico = TipoCampo::Texto;

    bool Numerico() const { return tipo == 'N' || tipo == 'F'; }
    bool Escribible() const;
    DefCampo Definicion() const;

    // Reading (`reg` is the whole record).
    std::string_view Bruto(const char *reg) const
    {
        return {reg + desplazamiento, static_cast<size_t>(ancho)};
    }
    std::string Ansi(const char *reg) const; // text without trailing blanks; numbers as stored, trimmed
    bool EsNulo(const char *reg) const;
    std::optional<double> Numero(const char *reg) const;
    std::optional<bool> Logico(const char *reg) const;

    // Writing; false when the value does not fit (numbers) or is not valid.
    void PonNulo(char *reg) const;
    void PonAnsi(char *reg, std::string_view texto) const; // text and date: cut to the width
    bool PonNumero(char *reg, double v) const;
    void PonLogico(char *reg, bool v) const;
};

// The number as a field of width and decimals would hold it; empty when it
// does not fit.
std::string FormateaNumero(double v, int ancho, int decimales);
// A number typed or stored as text: blanks around, '.' or ',' as decimal
// separator. Empty text gives no value; `valido` is false for anything else
// that is not a number.
std::optional<double> LeeNumero(std::string_view texto, bool *valido = nullptr);

struct Estructura
{
    std::uint8_t version = kVersionDbase;
    std::uint32_t registros = 0;
    int longCabecera = 0;
    int longRegistro = 0;
    std::vector<CampoFisico> campos;
};

// Reads and checks the header and the field descriptors of a file of
// `tamanoArchivo` bytes whose first bytes are `datos` (at least the whole
// header when the file has one). On a fault returns false and says what is
// wrong in `error`.
bool LeeEstructura(const char *datos, std::size_t disponibles, std::uint64_t tamanoArchivo, Estructura &e,
                   QString &error);

// The physical columns of the declared fields; false and the reason when a
// definition is not valid (empty or repeated name, width out of range).
bool Disposicion(const std::vector<DefCampo> &defs, std::vector<CampoFisico> &campos, QString &error);

// Header, descriptors and terminator of a table with these columns and
// `registros` records, dated today, without the production index flag.
std::string CabeceraCompleta(const std::vector<CampoFisico> &campos, std::uint32_t registros);
// The first 32 bytes with a new count and today's date, the index flag cleared.
void ActualizaCabecera(char *cabecera32, std::uint32_t registros);

} // namespace dbf
} // namespace plat

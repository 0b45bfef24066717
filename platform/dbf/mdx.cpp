/*
 * Writes and checks the multiple-index file beside a table. CompilaEtiqueta resolves a tag's
 * fields against the table's columns and fixes its key type and length. EscribeMdx sorts one entry
 * per record for every tag and packs them bottom-up into a B-tree of 1024-byte blocks after a
 * 2048-byte file header and tag table. LeeMdx reads the header and tag table back, recompiles each
 * tag and walks each tree with Hojas. It compares every leaf key and its order with keys
 * recomputed from the records by the same ClaveDe and Antes the writer uses, so a file is current
 * only when its leaves hold exactly what the writer would put there.
 */
#include "platform/dbf/mdx.h"

#include "platform/codepage.h"
#include "platform/dbf/clave.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <QDate>
#include <unordered_set>

namespace plat::dbf {
namespace {

// Every tag header and tree node takes one block of two 512-byte pages, and every page number in
// the file counts 512-byte pages from its start.
constexpr int kPagina = 512;
constexpr int kPaginasBloque = 2;
constexpr int kBloque = kPagina * kPaginasBloque;
constexpr int kMaxEtiquetas = 47;
constexpr int kTablaEtiquetas = 544;
constexpr int kEntradaEtiqueta = 32;
// The header page and tag table fill the first four pages, so the first tag header is at page 4.
constexpr int kCabeceraArchivo = 4 * kPagina; // the header and the tag table
constexpr int kExpresion = 24;                // in a tag's header
constexpr int kLargoExpresion = 220;
constexpr int kLargoClaveMaximo = 100;
constexpr int kLargoNumero = 12;
constexpr std::uint8_t kFormatoBase = 0x10, kDescendente = 0x08, kUnica = 0x40;

void Pon16(char *p, std::uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void Pon32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t Lee16(const char *p)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) |
                                      (static_cast<std::uint8_t>(p[1]) << 8));
}
std::uint32_t Lee32(const char *p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

// The same date layout as the table header: year minus 1900 clamped to a byte, month, day.
void PonFecha(char *p)
{
    const QDate hoy = QDate::currentDate();
    p[0] = static_cast<char>(std::clamp(hoy.year() - 1900, 0, 255));
    p[1] = static_cast<char>(hoy.month());
    p[2] = static_cast<char>(hoy.day());
}

// The twelve bytes of a number key.
std::string NumeroBcd(double v)
{
    // Byte 0 is 0x34 plus the digits before the point, byte 1 is the digit count shifted left by 2
    // with low bit 1 and sign 0x80, and the digits follow two per byte, high nibble first.
    // Example: 12.5 gives 0x36, 0x0D, 0x12, 0x50 and zeros.
    std::string k(kLargoNumero, '\0');
    char texto[400];
    // 400 bytes hold the longest fixed form of any double; if conversion fails, no digits are
    // collected and the value keys as zero.
    const auto r = std::to_chars(texto, texto + sizeof texto, std::fabs(v), std::chars_format::fixed);
    std::string digitos;
    int puntos = -1; // digits before the point
    if (r.ec == std::errc())
        for (const char *p = texto; p < r.ptr; ++p) {
            if (*p == '.')
                puntos = static_cast<int>(digitos.size());
            else
                digitos.push_back(*p);
        }
    // Text without a point has every digit before it: 100 keeps puntos at 3, then trims to digit
    // 1, giving 0x37, 0x05, 0x10.
    if (puntos < 0) puntos = static_cast<int>(digitos.size());
    const size_t primero = digitos.find_first_not_of('0');
    // Zero of either sign gets its own key with no digits.
    if (primero == std::string::npos) {
        k[0] = 0x34;
        k[1] = 0x01;
        return k;
    }
    // Leading zeros move the point: 0.05 has digits 005 with 1 before the point, then 5 with -1,
    // so byte 0 is 0x33. At most 20 digits fit the ten bytes left.
    digitos.erase(0, primero);
    puntos -= static_cast<int>(primero);
    digitos.erase(digitos.find_last_not_of('0') + 1);
    if (digitos.size() > 20) digitos.resize(20);
    k[0] = static_cast<char>(std::clamp(0x34 + puntos, 0, 255));
    k[1] = static_cast<char>((digitos.size() << 2) | 0x01 | (v < 0 ? 0x80 : 0));
    for (size_t i = 0; i < digitos.size(); ++i) {
        const int d = digitos[i] - '0';
        k[2 + i / 2] = static_cast<char>(k[2 + i / 2] | (i % 2 ? d : d << 4));
    }
    return k;
}

// A null or unreadable number keys as zero.
double ValorNumero(const CampoFisico &c, const char *reg)
{
    return c.Numero(reg).value_or(0.0);
}

// A record's key as the file holds it, and the bytes that order it.
struct Entrada
{
    std::string orden;
    std::string clave;
    std::uint32_t registro; // from 1
};

// Entries are reused, so both strings are cleared first. Text keys store the raw field bytes,
// blanks included, while orden gets the comparable form from AnadeClaveTexto.
void ClaveDe(const EtiquetaMdx &e, const std::vector<CampoFisico> &campos, const char *reg, Entrada &s)
{
    s.orden.clear();
    s.clave.clear();
    if (e.tipo == 'N') {
        const double v = ValorNumero(campos[static_cast<size_t>(e.campos[0])], reg);
        AnadeClaveNumero(s.orden, v);
        s.clave = NumeroBcd(v);
        return;
    }
    for (int i : e.campos) {
        const CampoFisico &c = campos[static_cast<size_t>(i)];
        const std::string_view b = c.Bruto(reg);
        AnadeClaveTexto(s.orden, b, c.ancho, true);
        s.clave.append(b);
    }
}

// Equal keys fall back to ascending record number in both directions, which makes the order total;
// LeeMdx demands the same order of the leaves.
bool Antes(const Entrada &a, const Entrada &b, bool descendente)
{
    int c = a.orden.compare(b.orden);
    if (descendente) c = -c;
    return c < 0 || (c == 0 && a.registro < b.registro);
}

// One entry per record, deleted ones included, numbered from 1 in file order.
std::vector<Entrada> Entradas(const EtiquetaMdx &e, const std::vector<CampoFisico> &campos, RegistrosTabla r)
{
    std::vector<Entrada> v(r.n);
    for (std::uint32_t i = 0; i < r.n; ++i) {
        ClaveDe(e, campos, r.datos + static_cast<size_t>(i) * static_cast<size_t>(r.largo), v[i]);
        v[i].registro = i + 1;
    }
    std::sort(v.begin(), v.end(),
              [&e](const Entrada &a, const Entrada &b) { return Antes(a, b, e.def.descendente); });
    return v;
}

// A 4-byte pointer plus the key, rounded up to a multiple of 4: a 12-byte number key takes 16, a
// 30-byte text key 36.
int LargoItem(int largoClave)
{
    return (largoClave + 4 + 3) / 4 * 4;
}

// 12 bytes stay free: 8 before the items and 4 after them for a branch's last pointer. A block
// thus holds 63 items of 16 bytes, or 28 of 36.
int ClavesPorBloque(int item)
{
    return (kBloque - 12) / item;
}

// The blocks of one tag's B-tree, leaves first and the root last.
struct Nodo
{
    bool hoja = true;
    // In a leaf the pointer is a record number; in a branch it is a child's page, paired with that
    // child's largest key.
    std::vector<std::pair<std::uint32_t, std::string>> items;
    std::uint32_t ultimo = 0; // a branch's pointer after its items
    std::string mayor;        // the last key below it
    std::uint32_t pagina = 0;
};

// Splits `n` into as few runs of at most `cabe` as can be, as even as can be.
std::vector<size_t> Tramos(size_t n, size_t cabe)
{
    // Example: 127 items with room for 63 give runs of 43, 42, 42; zero items give one empty run,
    // so an empty table still gets one leaf.
    const size_t partes = std::max<size_t>(1, (n + cabe - 1) / cabe);
    std::vector<size_t> v(partes, n / partes);
    for (size_t i = 0; i < n % partes; ++i)
        ++v[i];
    return v;
}

// Nodes take consecutive blocks from primeraPagina, leaves first and each level after the one
// below, so the root is always the last node.
std::vector<Nodo> Arbol(const std::vector<Entrada> &entradas, int cabe, std::uint32_t primeraPagina)
{
    std::vector<Nodo> nodos;
    std::uint32_t pagina = primeraPagina;
    size_t k = 0;
    for (size_t largo : Tramos(entradas.size(), static_cast<size_t>(cabe))) {
        Nodo h;
        for (size_t i = 0; i < largo; ++i, ++k)
            h.items.emplace_back(entradas[k].registro, entradas[k].clave);
        if (!h.items.empty()) h.mayor = h.items.back().second;
        h.pagina = pagina;
        pagina += kPaginasBloque;
        nodos.push_back(std::move(h));
    }
    size_t desde = 0, hasta = nodos.size();
    // Each pass puts the previous level under new branches until one node is left. A branch holds
    // up to cabe + 1 children, one item per child but the last, which ultimo points to. Example:
    // leaves of 43, 42, 42 get one branch with two items and ultimo at the third.
    while (hasta - desde > 1) {
        for (size_t largo : Tramos(hasta - desde, static_cast<size_t>(cabe) + 1)) {
            Nodo r;
            r.hoja = false;
            for (size_t i = 0; i + 1 < largo; ++i)
                r.items.emplace_back(nodos[desde + i].pagina, nodos[desde + i].mayor);
            r.ultimo = nodos[desde + largo - 1].pagina;
            r.mayor = nodos[desde + largo - 1].mayor;
            r.pagina = pagina;
            pagina += kPaginasBloque;
            nodos.push_back(std::move(r));
            desde += largo;
        }
        desde = hasta;
        hasta = nodos.size();
    }
    return nodos;
}

// The tag numbers (from 1) before and after each tag, and above it, in a
// tree of the names in the order the tags were made.
void ArbolNombres(const std::vector<EtiquetaMdx> &etiquetas,
                  std::vector<std::array<std::uint8_t, 3>> &enlaces)
{
    // A plain binary search tree: the first tag is the root, and each later tag descends to slot 0
    // when its name is smaller and slot 1 otherwise until a free slot takes it. Slot 2 holds its
    // parent, and 0 means no link. Example: B, A, C give B children 2 and 3.
    enlaces.assign(etiquetas.size(), {0, 0, 0});
    std::vector<std::string> nombres;
    for (const EtiquetaMdx &e : etiquetas)
        nombres.push_back(NombreAnsi(AAnsi(e.def.nombre)));
    for (size_t i = 1; i < etiquetas.size(); ++i) {
        size_t j = 0;
        for (;;) {
            const bool menor = nombres[i] < nombres[j];
            std::uint8_t &hijo = enlaces[j][menor ? 0 : 1];
            if (hijo == 0) {
                hijo = static_cast<std::uint8_t>(i + 1);
                enlaces[i][2] = static_cast<std::uint8_t>(j + 1);
                break;
            }
            j = hijo - 1u;
        }
    }
}

} // namespace

// e is reset first and may hold partial results on false. An empty piece, as in "A++B", fails.
bool CompilaEtiqueta(const DefIndice &d, const std::vector<CampoFisico> &campos, EtiquetaMdx &e)
{
    e = EtiquetaMdx{};
    e.def = d;
    for (const QString &p : d.campos.split(QLatin1Char('+'))) {
        const std::string n = NombreAnsi(AAnsi(p));
        auto it =
            std::find_if(campos.begin(), campos.end(), [&](const CampoFisico &c) { return c.nombre == n; });
        if (n.empty() || it == campos.end()) return false;
        e.campos.push_back(static_cast<int>(it - campos.begin()));
    }
    const CampoFisico &primero = campos[static_cast<size_t>(e.campos[0])];
    // Only a lone N or F field makes a number key; a number inside an expression fails the C test
    // below.
    if (e.campos.size() == 1 && primero.Numerico()) {
        e.tipo = 'N';
        e.largo = kLargoNumero;
        return true;
    }
    e.tipo = 'C';
    // A text key is the summed widths of its C fields, at most 100 bytes.
    for (int i : e.campos) {
        const CampoFisico &c = campos[static_cast<size_t>(i)];
        if (c.tipo != 'C') return false;
        e.largo += c.ancho;
    }
    return e.largo <= kLargoClaveMaximo;
}

// Only the first 47 tags are written. Each tag is a header block followed by its tree, so every
// page number is known when written.
QByteArray EscribeMdx(std::string_view nombreTabla, const std::vector<EtiquetaMdx> &etiquetas,
                      const std::vector<CampoFisico> &campos, RegistrosTabla r)
{
    const size_t n = std::min<size_t>(etiquetas.size(), kMaxEtiquetas);
    std::string archivo(kCabeceraArchivo, '\0');
    std::vector<std::array<std::uint8_t, 3>> enlaces;
    ArbolNombres({etiquetas.begin(), etiquetas.begin() + static_cast<std::ptrdiff_t>(n)}, enlaces);
    for (size_t t = 0; t < n; ++t) {
        const EtiquetaMdx &e = etiquetas[t];
        // The file grows only by whole blocks, so its size over 512 is this tag's header page; the
        // tree starts one block later.
        const std::uint32_t paginaCabecera = static_cast<std::uint32_t>(archivo.size() / kPagina);
        const int item = LargoItem(e.largo), cabe = ClavesPorBloque(item);
        const std::vector<Nodo> nodos = Arbol(Entradas(e, campos, r), cabe, paginaCabecera + kPaginasBloque);
        // The same Tramos call Arbol made, so nodes[hojas - 1] is the last leaf.
        const size_t hojas = Tramos(r.n, static_cast<size_t>(cabe)).size();
        const size_t base = archivo.size();
        // Zero-filling leaves a leaf's word after its items at 0, which is how Hojas tells leaves
        // from branches.
        archivo.resize(base + kBloque * (1 + nodos.size()), '\0');

        char *h = archivo.data() + base;
        Pon32(h, nodos.back().pagina);
        Pon32(h + 4, static_cast<std::uint32_t>(kPaginasBloque * (1 + nodos.size())));
        h[8] = static_cast<char>(kFormatoBase | (e.def.descendente ? kDescendente : 0));
        h[9] = e.tipo;
        h[11] = 0x1B;
        Pon16(h + 12, static_cast<std::uint16_t>(e.largo));
        Pon16(h + 14, static_cast<std::uint16_t>(cabe));
        Pon16(h + 18, static_cast<std::uint16_t>(item));
        std::string expresion;
        for (int i : e.campos)
            expresion += (expresion.empty() ? "" : "+") + campos[static_cast<size_t>(i)].nombre;
        // Cut to 219 bytes so a NUL always ends the expression within its 220.
        std::memcpy(h + kExpresion, expresion.data(),
                    std::min<size_t>(expresion.size(), kLargoExpresion - 1));
        h[246] = r.n > 0 ? 1 : 0;
        Pon32(h + 248, nodos.front().pagina);
        Pon32(h + 252, nodos[hojas - 1].pagina);
        PonFecha(h + 257);

        // Item count at byte 0 and items from byte 8; a branch adds its last child's page after
        // them.
        for (size_t i = 0; i < nodos.size(); ++i) {
            const Nodo &nodo = nodos[i];
            char *b = archivo.data() + base + kBloque * (1 + i);
            Pon32(b, static_cast<std::uint32_t>(nodo.items.size()));
            char *p = b + 8;
            for (const auto &[puntero, clave] : nodo.items) {
                Pon32(p, puntero);
                std::memcpy(p + 4, clave.data(), clave.size());
                p += item;
            }
            if (!nodo.hoja) Pon32(p, nodo.ultimo);
        }

        // Tag table entry: header page, name of up to 10 bytes, name-tree links, key type.
        char *entrada = archivo.data() + kTablaEtiquetas + kEntradaEtiqueta * t;
        Pon32(entrada, paginaCabecera);
        const std::string nombre = NombreAnsi(AAnsi(e.def.nombre));
        std::memcpy(entrada + 4, nombre.data(), std::min<size_t>(nombre.size(), 10));
        entrada[15] = static_cast<char>(kFormatoBase);
        entrada[16] = static_cast<char>(enlaces[t][0]);
        entrada[17] = static_cast<char>(enlaces[t][1]);
        entrada[18] = static_cast<char>(enlaces[t][2]);
        entrada[20] = e.tipo;
    }
    // Filled last because byte 32 records the final size in pages.
    char *c = archivo.data();
    c[0] = 2;
    PonFecha(c + 1);
    std::memcpy(c + 4, nombreTabla.data(), std::min<size_t>(nombreTabla.size(), 16));
    Pon16(c + 20, kPaginasBloque);
    Pon16(c + 22, kBloque);
    c[24] = 1;
    c[25] = 48;
    c[26] = kEntradaEtiqueta;
    Pon16(c + 28, static_cast<std::uint16_t>(n));
    c[31] = 0x1B;
    Pon32(c + 32, static_cast<std::uint32_t>(archivo.size() / kPagina));
    PonFecha(c + 44);
    return QByteArray(archivo.data(), static_cast<qsizetype>(archivo.size()));
}

namespace {

// Walks the B-tree of a tag from its root and collects its leaves' items;
// false and the reason at the first thing out of place.
bool Hojas(const QByteArray &a, std::uint32_t raiz, int bloque, int item, int largo, std::uint32_t maximo,
           std::vector<Entrada> &salida, QString &error)
{
    // A page seen twice, through a loop or a block shared by two parents, is refused, as is a
    // depth over 32.
    std::unordered_set<std::uint32_t> vistas;
    struct Paso
    {
        std::uint32_t pagina;
        int nivel;
    };
    std::vector<Paso> pila{{raiz, 0}};
    // Room as the reader counts it: 8 bytes before the items and none reserved after.
    const int cabe = (bloque - 8) / item;
    while (!pila.empty()) {
        const Paso paso = pila.back();
        pila.pop_back();
        const std::uint64_t inicio = static_cast<std::uint64_t>(paso.pagina) * kPagina;
        // Page 0 is the file header, never a tree block.
        if (paso.pagina == 0 ||
            inicio + static_cast<std::uint64_t>(bloque) > static_cast<std::uint64_t>(a.size())) {
            error = QStringLiteral("un bloque del índice está fuera del archivo");
            return false;
        }
        if (!vistas.insert(paso.pagina).second || paso.nivel > 32) {
            error = QStringLiteral("el árbol del índice vuelve sobre sí mismo");
            return false;
        }
        const char *b = a.constData() + inicio;
        const std::uint32_t n = Lee32(b);
        if (n > static_cast<std::uint32_t>(cabe)) {
            error = QStringLiteral("un bloque del índice dice tener %1 claves").arg(n);
            return false;
        }
        const int tras = 8 + static_cast<int>(n) * item;
        // Nonzero after the items means a branch's last child, zero a leaf; a block with no room
        // for that word counts as a leaf.
        const std::uint32_t ultimo = tras + 4 <= bloque ? Lee32(b + tras) : 0;
        if (ultimo != 0) { // a branch: its blocks below, the first on top of the stack
            // Pushed last child first, so the first child is popped next and leaves come out left
            // to right, in key order.
            pila.push_back({ultimo, paso.nivel + 1});
            for (std::uint32_t i = n; i-- > 0;)
                pila.push_back({Lee32(b + 8 + static_cast<int>(i) * item), paso.nivel + 1});
            continue;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const char *p = b + 8 + static_cast<int>(i) * item;
            // Capping at the table's record count bounds what a corrupt tree can make the list
            // hold.
            if (salida.size() >= maximo) {
                error = QStringLiteral("el índice tiene más claves que registros la tabla");
                return false;
            }
            salida.push_back({{}, std::string(p + 4, static_cast<size_t>(largo)), Lee32(p)});
        }
    }
    return true;
}

// Like the name lookup of CompilaEtiqueta without its type and length checks, so a tag that cannot
// be kept is still listed when its fields exist.
bool TieneCampos(const DefIndice &d, const std::vector<CampoFisico> &campos)
{
    for (const QString &p : d.campos.split(QLatin1Char('+'))) {
        const std::string n = NombreAnsi(AAnsi(p));
        if (n.empty() ||
            std::none_of(campos.begin(), campos.end(), [&](const CampoFisico &c) { return c.nombre == n; }))
            return false;
    }
    return true;
}

} // namespace

// Structural faults give a fresh result carrying only the reason. Once the tags are read the state
// is Desfasado until every kept tag has been verified against the records in r.
LecturaMdx LeeMdx(const QByteArray &a, const std::vector<CampoFisico> &campos, RegistrosTabla r)
{
    LecturaMdx l;
    auto ilegible = [&l](const QString &por) {
        l = LecturaMdx{};
        l.error = por;
        return l;
    };
    if (a.size() < kTablaEtiquetas)
        return ilegible(QStringLiteral("el archivo es más corto que su cabecera"));
    const char *c = a.constData();
    const int paginas = Lee16(c + 20), bloque = Lee16(c + 22),
              largoEntrada = static_cast<std::uint8_t>(c[26]);
    const int etiquetas = Lee16(c + 28);
    // The block must be a whole number of pages, from 1 to 32.
    if (paginas < 1 || paginas > 32 || bloque != paginas * kPagina)
        return ilegible(QStringLiteral("el tamaño de bloque no es válido"));
    // Entries shorter than 24 bytes or more than 47 tags are refused, and the whole table must lie
    // inside the file.
    if (largoEntrada < 24 || etiquetas > kMaxEtiquetas ||
        kTablaEtiquetas + static_cast<qsizetype>(largoEntrada) * etiquetas > a.size())
        return ilegible(QStringLiteral("la tabla de etiquetas no cabe en el archivo"));

    struct Leida
    {
        EtiquetaMdx e;
        bool compilada = false;
        std::uint32_t raiz = 0;
        int item = 0;
    };
    std::vector<Leida> leidas;
    l.mantenible = true;
    for (int t = 0; t < etiquetas; ++t) {
        const char *entrada = c + kTablaEtiquetas + largoEntrada * t;
        const std::uint64_t cabecera = static_cast<std::uint64_t>(Lee32(entrada)) * kPagina;
        // A header must sit at page 2 or later and reach far enough into the file for every byte
        // read below, the last at 245.
        if (cabecera < kTablaEtiquetas ||
            cabecera + kExpresion + kLargoExpresion + 40 > static_cast<std::uint64_t>(a.size()))
            return ilegible(QStringLiteral("la cabecera de una etiqueta está fuera del archivo"));
        const std::string nombre = NombreAnsi(std::string_view(entrada + 4, strnlen(entrada + 4, 11)));
        const char *h = c + cabecera;
        const std::string expresion(h + kExpresion, strnlen(h + kExpresion, kLargoExpresion));
        const std::uint8_t formato = static_cast<std::uint8_t>(h[8]);
        if (nombre.empty()) return ilegible(QStringLiteral("una etiqueta no tiene nombre"));
        Leida le;
        le.raiz = Lee32(h);
        le.item = Lee16(h + 18);
        // Blanks are removed so "A + B" names the same fields; a '+' marks an expression.
        const DefIndice d{DesdeAnsi(nombre), DesdeAnsi(expresion).remove(QLatin1Char(' ')),
                          (formato & kDescendente) != 0, expresion.find('+') != std::string::npos};
        le.compilada = CompilaEtiqueta(d, campos, le.e);
        // The writer never sets the filter byte or a unique flag, so such tags cannot be kept.
        const bool filtro = h[245] != 0, unica = (formato & kUnica) != 0 || h[23] != 0;
        // A tag is kept only if it compiles and its header agrees on key type and length, with an
        // item holding pointer and key inside a block's 12 spare bytes; any other tag makes the
        // whole file unmaintainable.
        if (!le.compilada || filtro || unica || le.e.tipo != h[9] || le.e.largo != Lee16(h + 12) ||
            le.item < le.e.largo + 4 || le.item > bloque - 12) {
            // A tag we cannot keep: usable in memory when its fields are.
            l.mantenible = false;
            if (TieneCampos(d, campos)) l.etiquetas.push_back(d);
            continue;
        }
        l.etiquetas.push_back(le.e.def);
        leidas.push_back(std::move(le));
    }
    // Every early return from here leaves the file read but out of date, with the reason in error.
    l.estado = LecturaMdx::Estado::Desfasado;
    if (!l.mantenible) {
        l.error = QStringLiteral("tiene etiquetas que no se pueden mantener");
        return l;
    }
    for (const Leida &le : leidas) {
        std::vector<Entrada> hojas;
        if (!Hojas(a, le.raiz, bloque, le.item, le.e.largo, r.n, hojas, l.error)) return l;
        if (hojas.size() != r.n) {
            l.error = QStringLiteral("la etiqueta %1 tiene %2 claves para %3 registros")
                          .arg(le.e.def.nombre)
                          .arg(hojas.size())
                          .arg(r.n);
            return l;
        }
        // Each record must appear once, its stored key must equal the recomputed one, and each
        // entry must sort strictly after the previous by Antes; equal keys listing records in
        // another order are reported out of date.
        std::vector<bool> visto(r.n, false);
        Entrada esperada, anterior;
        for (size_t i = 0; i < hojas.size(); ++i) {
            const std::uint32_t reg = hojas[i].registro;
            if (reg < 1 || reg > r.n || visto[reg - 1]) {
                l.error = QStringLiteral("la etiqueta %1 nombra mal un registro").arg(le.e.def.nombre);
                return l;
            }
            visto[reg - 1] = true;
            ClaveDe(le.e, campos, r.datos + static_cast<size_t>(reg - 1) * static_cast<size_t>(r.largo),
                    esperada);
            esperada.registro = reg;
            if (esperada.clave != hojas[i].clave ||
                (i > 0 && !Antes(anterior, esperada, le.e.def.descendente))) {
                l.error = QStringLiteral("la etiqueta %1 no tiene la clave del registro %2 en su orden")
                              .arg(le.e.def.nombre)
                              .arg(reg);
                return l;
            }
            // Swapping reuses both entries' buffers for the next round.
            std::swap(anterior, esperada);
        }
    }
    // With no kept tags the file counts as current too.
    l.estado = LecturaMdx::Estado::AlDia;
    l.error.clear();
    return l;
}

} // namespace plat::dbf

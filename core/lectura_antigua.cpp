/*
 * Reads data files of versions 2 to G into the model's records. A text header of fifteen integers
 * sets the dimensions and counts. A Tomador then hands out the binary sections in file order:
 * subject names, groups, teachers and rooms with their grids, subject entries, teacher pools,
 * comment and connections. The Familia chosen by the version letter decodes each record's layout.
 * Every count is checked against the model's capacity before any record is written, and each code
 * is resolved only after the records it names are read. Any failure throws a Fallo, which
 * LeeRegistrosAntiguos catches so it can empty the model again.
 */
#include "core/lectura_antigua.h"

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/lectura_antigua_comun.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/preferencias.h"
#include "platform/codepage.h"

#include <string>

namespace antigua {

Cabecera LeeCabecera(const QByteArray &datos, int n, const char *que)
{
    const char *p = datos.constData();
    const qsizetype total = datos.size();
    Cabecera c;
    qsizetype i;
    // FirmaCabecera leaves `i` just past the signature, so the integers are read from there on.
    c.firma = lectura::FirmaCabecera(datos, i);
    lectura::CompruebaFirma(c.firma);
    c.version = c.firma[8];
    for (int k = 0; k < n; ++k) {
        long long valor;
        QByteArray texto;
        // Danado never returns, so the cases that fail do not fall through into the push below.
        switch (lectura::EnteroCabecera(datos, i, valor, &texto)) {
        case lectura::EnteroLeido::Bien:
            break;
        case lectura::EnteroLeido::NoNumero:
            Danado(QStringLiteral("%1: un valor de la cabecera no es un número").arg(QString::fromUtf8(que)));
        case lectura::EnteroLeido::FueraDeRango:
            Danado(QStringLiteral("%1: el número %2 de la cabecera está fuera de rango")
                       .arg(QString::fromUtf8(que), QString::fromLatin1(texto)));
        }
        c.valores.push_back(valor);
    }
    // The header must end in exactly one blank; the binary part starts on the byte after it, which
    // is what `fin` records.
    if (i >= total || p[i] != ' ')
        Danado(QStringLiteral("%1: falta el blanco final de la cabecera").arg(QString::fromUtf8(que)));
    c.fin = std::size_t(i) + 1;
    return c;
}

const char *Tomador::Toma(std::size_t n, const char *seccion)
{
    const std::size_t tamano = std::size_t(datos_.size());
    // Comparing against the bytes left, rather than computing pos_ + n, cannot wrap round. The min
    // keeps the subtraction from going below zero if pos_ was set past the end.
    if (n > tamano - std::min(pos_, tamano))
        Danado(QStringLiteral("%1: el archivo termina antes de tiempo (byte %2 de %3)")
                   .arg(QString::fromUtf8(seccion))
                   .arg(pos_)
                   .arg(tamano));
    const char *r = datos_.constData() + pos_;
    pos_ += n;
    return r;
}

namespace {

const Familia &FamiliaDe(char v)
{
    // Digits sort before capital letters, so '2'..'8' go to the first family and '9', 'A' and 'B'
    // to the second. Every other letter VersionAntigua lets through (C to G) goes to the third.
    if (v <= '8') return Familia2a8();
    if (v <= 'B') return Familia9aB();
    return FamiliaCaG();
}

// Connection numbers of the subject entries: 1 to 999. Old files wrote 0
// (or a sentinel) for none.
std::int16_t Conexion(std::int16_t n, const char *campo, int registro)
{
    // Zero, a negative value or either sentinel all mean no connection and become IdVacio. Only a
    // positive number at or above kMaxConex refuses the file.
    if (n <= 0 || n == IdVacio || n == IdVarios) return std::int16_t(IdVacio);
    if (n >= kMaxConex)
        Danado(QStringLiteral("asignaturas, registro %1: %2 fuera de rango")
                   .arg(registro)
                   .arg(QString::fromUtf8(campo)));
    return n;
}

class LectorAntiguo
{
public:
    LectorAntiguo(const QByteArray &datos, TablasLeidas &tablas)
        : datos_(datos), tablas_(tablas), t_(datos, 0)
    {
    }
    void Lee();

private:
    void LeeCabecera();
    void Nombres();
    void Recursos(ProfRec *lista, std::int32_t cuenta, Recurso tipo, const char *seccion);
    void Cuadro(ProfRec &r, bool aula, const char *seccion);
    void Entradas();
    void Equipos();
    void Conexiones();

    const QByteArray &datos_;
    TablasLeidas &tablas_;
    Tomador t_;
    const Familia *f_ = nullptr;
    char version_ = 0, variante_ = 0;
};

void LectorAntiguo::LeeCabecera()
{
    // Fifteen values are requested, so the v[0]..v[14] used below always exist.
    const Cabecera c = antigua::LeeCabecera(datos_, 15, "cabecera");
    version_ = c.version;
    // Only a letter of 2 to G is read here; any other version is incompatible.
    if (!VersionAntigua(version_)) throw Fallo{ResultadoLectura::Incompatible, {}};
    variante_ = c.firma.size() > 10 ? c.firma[10] : '\0';
    Firma = c.firma;
    VersionDatos = version_;
    f_ = &FamiliaDe(version_);
    t_.Desde(c.fin);

    const std::vector<long long> &v = c.valores;
    auto en = [](long long x, long long desde, long long hasta) { return x >= desde && x <= hasta; };
    // Each packed break value is second*21 + first, with both parts 0..20, hence the top of
    // 20*21+20. For example, 107 gives Corte1 = 107 % 21 = 2 and Corte5 = 107 / 21 = 5.
    if (!en(v[0], 1, 7) || !en(v[1], 1, 20)) Danado(QStringLiteral("cabecera: días u horas fuera de rango"));
    // Two breaks packed in each of the third and fourth values.
    if (!en(v[2], 0, 20 * 21 + 20) || !en(v[3], 0, 20 * 21 + 20) || !en(v[11], 0, 20) || !en(v[12], 0, 20))
        Danado(QStringLiteral("cabecera: recreo fuera de rango"));
    for (int k : {6, 7, 8, 9, 10, 14})
        if (v[k] < 0) Danado(QStringLiteral("cabecera: cuenta negativa"));
    const bool conEquipos = version_ >= 'A';
    // All counts are checked before any record is written, so the fixed lists are never overrun.
    // The pool count is only checked for versions that store pools.
    if (v[6] > MaxNomAsg || v[10] > MaxAsig || v[7] > MaxGrup || v[8] > MaxProf || v[9] > MaxAula ||
        (conEquipos && v[14] > MaxAsigProf))
        throw Fallo{ResultadoLectura::NoCabe, {}};

    NDias = std::int32_t(v[0]);
    NHoras = std::int32_t(v[1]);
    Corte1 = std::int32_t(v[2] % 21);
    Corte5 = std::int32_t(v[2] / 21);
    Corte2 = std::int32_t(v[3] % 21);
    Corte6 = std::int32_t(v[3] / 21);
    // The defaults of new teachers are hours of a day.
    MaxHoras = std::int32_t(std::clamp<long long>(v[4], 0, limites::kMaxHorasDia));
    MinHoras = std::int32_t(std::clamp<long long>(v[5], 0, limites::kMaxHorasDia));
    NNomAsg = std::int32_t(v[6]);
    NGrup = std::int32_t(v[7]);
    NProf = std::int32_t(v[8]);
    NAula = std::int32_t(v[9]);
    NAsig = std::int32_t(v[10]);
    Corte3 = std::int32_t(v[11]);
    Corte4 = std::int32_t(v[12]);
    MediasHoras = v[13] != 0;
    NAsigProf = conEquipos ? std::int32_t(v[14]) : 0;
    // These flags are not in the old header: they start cleared, and the sections read below set
    // those that their records call for.
    PrGrAs = ProfIndet = AulaIndet = ConexFlex = MacrosPref = NoNuevosNombres = 0;
    SesionesEnMitad = 0;
    NAsigDepart = 0;

    // CalculaBloques needs NHoras and runs before any grid is read.
    CalculaBloques(NHoras);
}

void LectorAntiguo::Nombres()
{
    const int largo = f_->LargoNombre(version_, variante_);
    // All the names are taken as one block, so a short file fails here before any record is
    // filled.
    const char *p = t_.Toma(std::size_t(NNomAsg) * std::size_t(largo), "nombres de asignaturas");
    for (int i = 0; i < NNomAsg; ++i) {
        NomAsgRec &r = ListaNomAsg[i];
        std::memset(&r, 0, sizeof r);
        r.ID = i;
        r.POND = 1;
        // Each record is emptied and given its defaults first. The family then overwrites only the
        // fields its layout stores.
        r.COLORFONDO = ColorPaleta(i);
        r.ESTILOFOND = 4;
        f_->Nombre(r, p + std::size_t(i) * std::size_t(largo), version_, variante_);
    }
}

void LectorAntiguo::Cuadro(ProfRec &r, bool aula, const char *seccion)
{
    std::memset(r.CUAD, '.', sizeof r.CUAD);
    if (f_->CuadroPorHoras()) {
        const char *p = t_.Toma(std::size_t(NDias * NHoras), seccion);
        for (int d = 0; d < NDias; ++d)
            for (int h = 0; h < NHoras; ++h)
                r.CUAD[d * NHoras * 2 + h * 2] = r.CUAD[d * NHoras * 2 + h * 2 + 1] = p[d * NHoras + h];
    } else {
        const int n = NDias * NHoras * 2;
        std::memcpy(r.CUAD, t_.Toma(std::size_t(n), seccion), std::size_t(n));
    }
    ReparaCuadro(r.CUAD, aula);
}

// Level, year and letter of a group that has none, from its abbreviation.
void PartesDeAbrev(ProfRec &g)
{
    // The parts already set by the family's ArreglaGrupo are kept; the abbreviation is used only
    // when all three are empty.
    if (g.NIVEL[0] || g.CURSO[0] || g.GRUPO[0]) return;
    const std::size_t n = std::strlen(g.ABREV);
    if (n == 0) return;
    // For an abbreviation of up to four characters, NIVEL is its first one or two characters.
    // CURSO is the character before the last, and GRUPO is the last. For example, "ABCD" gives AB,
    // C and D, and "AB" gives A, A and B; a longer one sets only GRUPO.
    if (n <= 4) Texto(g.NIVEL, g.ABREV, 0, n == 4 ? 2 : 1);
    if (n <= 4) Texto(g.CURSO, g.ABREV, n <= 2 ? 0 : int(n) - 2, 1);
    Texto(g.GRUPO, g.ABREV, int(n) - 1, 1);
}

void LectorAntiguo::Recursos(ProfRec *lista, std::int32_t cuenta, Recurso tipo, const char *seccion)
{
    const int largo = f_->LargoRecurso(version_);
    const char *p = t_.Toma(std::size_t(cuenta) * std::size_t(largo), seccion);
    for (int i = 0; i < cuenta; ++i) {
        ProfRec &r = lista[i];
        std::memset(&r, 0, sizeof r);
        r.ID = i;
        f_->LeeRecurso(r, p + std::size_t(i) * std::size_t(largo), tipo, version_);
        // Version 2 teacher records get the header's daily defaults for MAXHDIA and MINHDIA,
        // overwriting what LeeRecurso set.
        if (tipo == Recurso::Profesor && version_ == '2') {
            r.MAXHDIA = MaxHoras;
            r.MINHDIA = MinHoras;
        }
    }
    // The grids follow all the records of their kind.
    const std::string cuadros = std::string(seccion) + " (cuadros)";
    // This second pass is needed because the file stores every record of a kind before any of
    // their grids. The group repairs run only after the grid, following the order Familia
    // documents.
    for (int i = 0; i < cuenta; ++i) {
        ProfRec &r = lista[i];
        Cuadro(r, tipo == Recurso::Aula, cuadros.c_str());
        if (tipo == Recurso::Grupo) {
            f_->ArreglaGrupo(r, version_);
            PartesDeAbrev(r);
        }
        // MacrosPref is set once any group, teacher or room has preferences, even if the others
        // have none.
        if (r.PREF[0]) MacrosPref = 1;
    }
}

void LectorAntiguo::Entradas()
{
    const int largo = f_->LargoEntrada(version_);
    const char *p = t_.Toma(std::size_t(NAsig) * std::size_t(largo), "asignaturas");
    for (int i = 0; i < NAsig; ++i) {
        AsigRec &r = ListaAsig[i];
        std::memset(&r, 0, sizeof r);
        r.IdNomAsg = r.IdGrup = r.IdProf = r.IdAula = r.IdActiv = IdVacio;
        r.NCON = r.NCONFLEX = r.NIVELCON = IdVacio;
        std::memset(r.CUAD, '.', sizeof r.CUAD);
        r.ID = i;
        const char *q = p + std::size_t(i) * std::size_t(largo);
        // Every family stores the four codes first, five bytes each, so the frame reads them
        // itself and the family reads the rest.
        Texto(r.ASIG, q, 0, 5);
        Texto(r.GRUP, q, 5, 5);
        Texto(r.PROF, q, 10, 5);
        Texto(r.AULA[0], q, 15, 5);
        f_->Entrada(r, q, version_);
        r.NCON = Conexion(r.NCON, "la conexión", i);
        r.NCONFLEX = Conexion(r.NCONFLEX, "la conexión flexible", i);
        // Resolving the codes here relies on names, groups, teachers and rooms having been read
        // already.
        r.IdNomAsg = BuscaNomAsg(r.ASIG, -1);
        r.IdGrup = Busca(ListaGrup, NGrup, r.GRUP);
        r.IdProf = Busca(ListaProf, NProf, r.PROF);
        r.IdAula = Busca(ListaAula, NAula, r.AULA[0]);
        if (version_ == '9') {
            // Days were numbered: 1 is A.
            for (int k = 0; k < kItemsPref; ++k)
                if (r.PREF[4 * k] >= '1' && r.PREF[4 * k] <= '9') r.PREF[4 * k] = char(r.PREF[4 * k] + 16);
        }
        if (r.IdAula == IdVarios) AulaIndet = 1;
        if (r.IdProf == IdVarios) ProfIndet = 1;
        // This compares the value after Conexion has normalised it.
        if (r.NCONFLEX < IdVarios) ConexFlex = 1;
    }
    if (UsaMediasHoras()) MediasHoras = 1;
}

void LectorAntiguo::Equipos()
{
    constexpr int kLargo = 85;
    // Each pool record is 85 bytes: a 5-byte subject code, a 6-byte level, a 4-byte year, ten
    // 5-byte teacher codes, then ten bytes of NGR and ten of NGRSolucion.
    const char *p = t_.Toma(std::size_t(NAsigProf) * kLargo, "equipos de profesores");
    for (int i = 0; i < NAsigProf; ++i) {
        const char *q = p + std::size_t(i) * kLargo;
        AsigProfRec &r = ListaAsigProf[i];
        std::memset(&r, 0, sizeof r);
        r.IdNomAsg = IdVacio;
        std::fill(std::begin(r.IdPR), std::end(r.IdPR), IdVacio);
        r.ID = i;
        char abrev[6];
        Texto(abrev, q, 0, 5);
        const std::int32_t asig = BuscaNomAsg(abrev, -1);
        if (asig != IdVacio) {
            // The resolved name's own abbreviation is stored, not the file's bytes; a code that
            // does not resolve leaves ASIG empty and IdNomAsg none.
            std::memcpy(r.ASIG, ListaNomAsg[asig].ABREV, sizeof r.ASIG);
            r.IdNomAsg = asig;
        }
        Texto(r.NIVEL, q, 5, 6);
        Texto(r.CURSO, q, 11, 4);
        for (int k = 0; k < 10; ++k) {
            Texto(abrev, q, 15 + 5 * k, 5);
            const std::int32_t prof = Busca(ListaProf, NProf, abrev);
            // A slot whose teacher does not resolve keeps IdPR none and zero counts, and its NGR
            // bytes are ignored.
            if (prof < 0 || prof >= NProf) continue; // none, or a pattern
            std::memcpy(r.PR[k], ListaProf[prof].ABREV, sizeof r.PR[k]);
            r.IdPR[k] = prof;
            r.NGR[k] = U8(q, 65 + k);
            r.NGRSolucion[k] = U8(q, 75 + k);
        }
    }
}

void LectorAntiguo::Conexiones()
{
    // Their colours only: what a slot holds beyond them is rebuilt by the
    // next preparation.
    if (version_ >= 'D') {
        // Connection records are copied raw from version D on. Older files leave the list as
        // VaciaModelo left it, and the loop below runs for every version.
        const char *p = t_.Toma(std::size_t(kMaxConex) * 16, "conexiones");
        for (int k = 0; k < kMaxConex; ++k)
            std::memcpy(&ListaConex[k], p + std::size_t(k) * 16, 16);
    }
    for (int k = 0; k < kMaxConex; ++k) {
        ConexRec &c = ListaConex[k];
        c.RefAsigs = c.RefMatriz = 0;
        c.Tipo = c.Filas = c.Columnas = 0;
        AnexoConex[k].Libera();
    }
}

void LectorAntiguo::Lee()
{
    // The order of these calls follows the file's section order and must not change, because each
    // Toma continues where the last stopped.
    LeeCabecera();
    Nombres();
    Recursos(ListaGrup, NGrup, Recurso::Grupo, "grupos");
    Recursos(ListaProf, NProf, Recurso::Profesor, "profesores");
    Recursos(ListaAula, NAula, Recurso::Aula, "aulas");
    Entradas();
    if (version_ >= 'A') Equipos();
    if (version_ >= '4')
        std::memcpy(ComentarioDatos, t_.Toma(sizeof ComentarioDatos, "comentario de los datos"),
                    sizeof ComentarioDatos);
    // The terminating NUL is forced whether or not the file stored a comment.
    ComentarioDatos[sizeof ComentarioDatos - 1] = '\0';
    Conexiones();

    // The conversion runs once everything is read, so each text is converted only once.
    if (version_ <= 'A') CodificaOEM();
    // Lines of the data-entry grids, which these versions did not keep.
    if (version_ <= 'B')
        for (auto [lista, cuenta] : {std::pair{ListaGrup, NGrup}, {ListaProf, NProf}, {ListaAula, NAula}})
            for (int i = 0; i < cuenta; ++i)
                lista[i].N = (i + 1) * 10;

    lectura::AnotaDepartamentos(tablas_.departamentos);
}

// A text of a record in the OEM code page, up to its NUL.
template <std::size_t N> void Oem(char (&campo)[N])
{
    // Converts the whole array of N bytes in place.
    plat::OemAAnsiEnSitio(campo, N);
}

} // namespace
} // namespace antigua

bool EsVersionAntigua(char version)
{
    return antigua::VersionAntigua(version);
}

ResultadoLectura LeeRegistrosAntiguos(const QByteArray &datos, TablasLeidas &tablas, QString *detalle)
{
    // The model and tables are emptied before the read and again on a Fallo, so a refused file
    // never leaves part of a data set behind.
    VaciaModelo();
    tablas = {};
    try {
        antigua::LectorAntiguo(datos, tablas).Lee();
        return ResultadoLectura::Leido;
    } catch (const antigua::Fallo &f) {
        VaciaModelo();
        tablas = {};
        if (detalle) *detalle = f.detalle;
        return f.codigo;
    }
}

void CodificaOEM()
{
    using antigua::Oem;
    for (int i = 0; i < NNomAsg; ++i) {
        Oem(ListaNomAsg[i].NOMBRE);
        Oem(ListaNomAsg[i].ABREV);
    }
    for (int i = 0; i < NGrup; ++i) {
        GrupRec &g = ListaGrup[i];
        Oem(g.ABREV);
        Oem(g.TURNO);
        Oem(g.NIVEL);
        Oem(g.CURSO);
        Oem(g.GRUPO);
        // Group names are converted through TURNO, NIVEL, CURSO and GRUPO, the parts they are
        // split into, while teachers and rooms convert NOMBRE whole.
        Oem(g.PREF);
    }
    for (auto [lista, cuenta] : {std::pair{ListaProf, NProf}, {ListaAula, NAula}})
        for (int i = 0; i < cuenta; ++i) {
            Oem(lista[i].ABREV);
            Oem(lista[i].NOMBRE);
            Oem(lista[i].PREF);
        }
    for (int i = 0; i < NAsig; ++i) {
        AsigRec &e = ListaAsig[i];
        Oem(e.ASIG);
        Oem(e.GRUP);
        Oem(e.PROF);
        // Every room code of the entry is converted, not only AULA[0], which is the only one the
        // reader fills.
        for (auto &a : e.AULA)
            Oem(a);
        Oem(e.PREF);
    }
    Oem(ComentarioDatos);
}

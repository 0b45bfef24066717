/*
 * Runs one fuzz input through one of the program's readers, uses what was read as the program
 * would, and returns an empty string when every check held or a text naming the first that failed.
 * Datos and Solucion load a data set into the global model and require it to survive scoring,
 * rebuilding and a write-and-read round. Config and Ini round-trip configuration and INI files.
 * Dbf splits the input into a table and its index and memo files, edits, appends and deletes rows,
 * then reopens the table and compares each field with what Rellena recorded. Solucion, Ini and Dbf
 * remove the files they wrote before returning success.
 */
#include "fuzz/arneses.h"
#include "fuzz/arneses_comun.h"

#include "core/archivo_datos.h"
#include "core/comentarios.h"
#include "core/config.h"
#include "core/limites.h"
#include "engine/carga.h"
#include "core/solucion_antigua.h"
#include "engine/regenera.h"
#include "engine/soluciones.h"
#include "engine/valora.h"
#include "core/modelo.h"
#include "platform/codepage.h"
#include "platform/dbf/mdx.h"
#include "platform/dbf/tabla.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace arnes {
namespace {

using namespace comun;

// ---------------------------------------------------------------------------
// The dBase table.

// What a field should read after a value was set through it, or nothing
// when the value was refused.
struct Puesto
{
    // Index of the field; -1, in a result of one element, marks a failure whose message is in
    // texto.
    int campo;
    // Which of these is set says which accessor Comprueba compares; a field whose value was
    // refused with a message has none set and is skipped.
    std::optional<QString> texto;
    std::optional<double> numero;
    std::optional<bool> logico;
};

// Sets every field of the row being edited; what each will read.
std::vector<Puesto> Rellena(plat::Tabla &t, double numero, const QString &texto)
{
    std::vector<Puesto> puestos;
    for (int i = 0; i < t.FieldCount(); ++i) {
        plat::Campo &c = t.Fields(i);
        Puesto p{i, {}, {}, {}};
        // A refusal that carries a message is an accepted outcome: the field is still pushed, with
        // no expected value. Only a refusal without a message fails the harness.
        try {
            switch (c.Tipo()) {
            case plat::TipoCampo::Texto:
            case plat::TipoCampo::Fecha: {
                c.SetAsString(texto);
                // The expected text is the ANSI bytes cut to the field's width, with trailing
                // spaces and NULs dropped. For example, width 5 and "Ñandú 12" (Ñ and ú one byte
                // each) give "Ñandú".
                std::string b = plat::AAnsi(texto).substr(0, std::size_t(c.Ancho()));
                while (!b.empty() && (b.back() == ' ' || b.back() == '\0'))
                    b.pop_back();
                p.texto = plat::DesdeAnsi(b);
                break;
            }
            case plat::TipoCampo::Logico:
                // The truth value follows the sign: the default 1.5 stores true, the appended
                // row's -0.5 stores false.
                c.SetAsBoolean(numero > 0);
                p.logico = numero > 0;
                break;
            case plat::TipoCampo::EnteroCorto:
            case plat::TipoCampo::Entero:
            case plat::TipoCampo::Real: {
                c.SetAsFloat(numero);
                // The expected number is what the formatter's text for this width and decimals
                // reads back, so rounding to the field's decimals counts as agreement. Reaching an
                // empty text means SetAsFloat accepted a value the formatter refuses.
                const std::string s = plat::dbf::FormateaNumero(numero, c.Ancho(), c.Decimales());
                if (s.empty()) return {{-1, QStringLiteral("a number refused by the formatter was stored"), {}, {}}};
                p.numero = plat::dbf::LeeNumero(s);
                break;
            }
            case plat::TipoCampo::Memo:
                // A memo text is kept whole, when the table has its memo
                // file; binary memos are refused.
                c.SetAsString(texto);
                p.texto = texto;
                break;
            // A field of any type not listed fails the harness once SetAsString returns without
            // throwing.
            default:
                c.SetAsString(texto);
                return {{-1, QStringLiteral("a field of an unknown type took a value"), {}, {}}};
            }
        } catch (const plat::ErrorTabla &e) {
            if (e.Texto().isEmpty()) return {{-1, QStringLiteral("a value refused without a message"), {}, {}}};
        }
        puestos.push_back(p);
    }
    return puestos;
}

// Compares each recorded expectation with the current row's field through the matching accessor,
// numbers exactly, and names the first mismatch with the row label `fila`.
QString Comprueba(plat::Tabla &t, const std::vector<Puesto> &puestos, const char *fila)
{
    for (const Puesto &p : puestos) {
        plat::Campo &c = t.Fields(p.campo);
        const QString que = QStringLiteral("%1 row, field %2: ").arg(QString::fromUtf8(fila), c.FieldName());
        if (p.texto && c.AsString() != *p.texto)
            return que + QStringLiteral("reads «%1», was set to «%2»").arg(c.AsString(), *p.texto);
        if (p.logico && c.AsBoolean() != *p.logico) return que + QStringLiteral("reads another truth value");
        if (p.numero && c.AsFloat() != *p.numero)
            return que + QStringLiteral("reads %1, was set to %2").arg(c.AsFloat()).arg(*p.numero);
    }
    return {};
}

// Reads every field of every row the cursor shows, as every type.
QString LeeFilas(plat::Tabla &t)
{
    int filas = 0;
    // Results are discarded: the calls only exercise each reader.
    for (t.First(); !t.Eof(); t.Next()) {
        ++filas;
        for (int i = 0; i < t.FieldCount(); ++i) {
            plat::Campo &c = t.Fields(i);
            (void)c.IsNull();
            (void)c.AsString();
            (void)c.Value();
            (void)c.AsBoolean();
            // AsInteger may throw on a text that is no number; only a refusal without a message
            // fails.
            try {
                (void)c.AsInteger();
            } catch (const plat::ErrorTabla &e) {
                if (e.Texto().isEmpty()) return QStringLiteral("a text that is no number refused without a message");
            }
        }
        // Checked inside the loop, so a cursor that never reaches Eof stops once it passes the
        // count.
        if (filas > t.RecordCount()) return QStringLiteral("more rows than the cursor counts");
    }
    if (filas != t.RecordCount()) return QStringLiteral("fewer rows than the cursor counts");
    return {};
}

// A table's production index file, when its header claims one, holds its
// rows as they are.
QString CompruebaIndice(const QString &dbf, const QString &mdx)
{
    QFile f(dbf);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("the table written cannot be read");
    // The whole table file is parsed again from disk, independently of the Tabla object that wrote
    // it.
    const QByteArray d = f.readAll();
    plat::dbf::Estructura e;
    QString error;
    if (!plat::dbf::LeeEstructura(d.constData(), std::size_t(d.size()), std::uint64_t(d.size()), e, error))
        return QStringLiteral("the table written is damaged: ") + error;
    // A zero index flag in the header claims no production index, so there is nothing to check.
    if (d[plat::dbf::kOffsetMarcaIndice] == 0) return {};
    QFile i(mdx);
    if (!i.open(QIODevice::ReadOnly)) return QStringLiteral("the header claims an index file that is not there");
    // The rows are passed as a view starting right after the header, with the record count and
    // length parsed above.
    const plat::dbf::LecturaMdx l =
        plat::dbf::LeeMdx(i.readAll(), e.campos, {d.constData() + e.longCabecera, e.registros, e.longRegistro});
    // Any state other than AlDia means the index does not match the rows as written.
    if (l.estado != plat::dbf::LecturaMdx::Estado::AlDia)
        return QStringLiteral("the header claims an index file that does not hold the rows: ") + l.error;
    return {};
}

// The files an input may hold beside its table, each after a line of its own.
struct Companero
{
    QByteArray marca;
    QString extension;
};
// Each marker has a line end on both sides, so it counts only on a line of its own. Entry 0 is the
// index file; Dbf treats every later entry as a memo file (k > 0).
const Companero kCompaneros[] = {{QByteArrayLiteral("\n@@mdx@@\n"), QStringLiteral(".mdx")},
                                 {QByteArrayLiteral("\n@@dbt@@\n"), QStringLiteral(".dbt")},
                                 {QByteArrayLiteral("\n@@fpt@@\n"), QStringLiteral(".fpt")}};

double NumeroDe(const QByteArray &entrada)
{
    // The last eight bytes of the input are taken as a double in host byte order; an input shorter
    // than eight bytes gives 1.5.
    double v = 1.5;
    if (entrada.size() >= 8) std::memcpy(&v, entrada.constData() + entrada.size() - 8, sizeof v);
    return v;
}

} // namespace

// ---------------------------------------------------------------------------

QString Datos(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    // No data-file path is left from an earlier input.
    ArchivoDatos.clear();
    QString detalle;
    ResultadoLectura r = CargaDatos(entrada, &detalle);
    if (r != ResultadoLectura::Leido) {
        // A refused read must leave the model empty: any nonzero count, the loaded flag, or a
        // session counter above zero means state leaked from the refused file.
        if (DatosCargados || NAsig || NGrup || NProf || NAula || NNomAsg || UltimaSesion > 0)
            return Fallo("a refused file left data in memory");
        // A read refused as damaged must say where the damage is.
        if (r == ResultadoLectura::Danado && detalle.isEmpty()) return Fallo("damage refused without saying where");
        return {};
    }
    // Written and read again, what was read settles within one round: the
    // current reader may mend once what an older one took as stored (the
    // groups a pool teacher was given, counted again from the placements).
    if (QString f = CompruebaIdaYVuelta("the data file"); !f.isEmpty()) return f;
    // What the program does next with a data set it opened: the current
    // solution scored, and the stack rebuilt from the data with the
    // placements carried over, as a solution window asks before it shows it.
    Valora();
    Regenera();
    if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("after the stack was rebuilt: ") + f;
    // The old comments companion, read over the data set as the reader does.
    FundeComentariosCompanero(entrada);
    // Each comment text read from the companion must be ended (Terminado).
    for (int i = 0; i < ComentariosEnUso(); ++i)
        if (!Terminado(ComentariosHorarios[i].Texto)) return Fallo("companion comment not ended", i);
    return {};
}

QString Solucion(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    // Read once per process and reused by every input; an unreadable file leaves the bytes empty.
    static const QByteArray base = [] {
        QFile f(QStringLiteral(DARTOMEL_DATOS_ANTIGUOS));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ArchivoDatos.clear();
    // Reloaded for every input, since the previous input's solution changed the model.
    if (CargaDatos(base) != ResultadoLectura::Leido) return Fallo("the older data set is not read");
    const QDir dir(Carpeta().path());
    const QString ruta = dir.filePath(QStringLiteral("ANTIGUO.RO"));
    // A .TO file left by an earlier input is removed before this input is written as ANTIGUO.RO.
    QFile::remove(dir.filePath(QStringLiteral("ANTIGUO.TO")));
    if (!Escribe(ruta, entrada)) return Fallo("cannot write the input");
    // An accepted solution is checked, scored, serialized and reloaded, then checked again, so
    // what it placed must survive a data-file round.
    if (LeeSolucionAntigua(ruta)) {
        if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("as read: ") + f;
        Valora();
        const QByteArray escrito = SerializaDatos();
        QString detalle;
        if (CargaDatos(escrito, &detalle) != ResultadoLectura::Leido)
            return QStringLiteral("the data set with the solution read, as written, is refused: ") + detalle;
        if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("as written and read: ") + f;
    } else {
        // A refused solution must leave every session with a subject unplaced (Inicio -1); the
        // bound is inclusive.
        for (int i = 0; i <= UltimaSesion; ++i)
            if (Pila[i].Asig != IdVacio && Pila[i].Inicio != -1)
                return Fallo("a refused solution left a session placed", i);
    }
    QStringList textos;
    // The same bytes read as old free texts; only when accepted, each cell must lie in -1 to
    // kCeldasCuadro-1 and every line must be ended.
    if (LeeTextosAntiguos(entrada, &textos) == ResultadoLectura::Leido)
        for (int i = 0; i < NTextosLibres; ++i) {
            const TextoLibreRec &t = ListaTextosLibres[i];
            if (t.Celda < -1 || t.Celda >= kCeldasCuadro) return Fallo("old free text cell", i);
            for (const auto &l : t.Lineas)
                if (!Terminado(l)) return Fallo("old free text line not ended", i);
        }
    QFile::remove(ruta);
    return {};
}

QString Config(const QByteArray &entrada)
{
    EnCarpeta carpeta;
    // The configuration is written with DATOS.DAT in the harness folder as its data-file path.
    ArchivoDatos = QDir(Carpeta().path()).filePath(QStringLiteral("DATOS.DAT"));
    // What the defaults leave as it was, so that no input sees another's.
    PlantillaActual.clear();
    FuenteRejillaConf = FuentePorDefecto();
    QString resultado;
    // Each mode starts again from the defaults; the first failure in either mode ends both.
    for (int modo : {1, 2}) {
        ConfigPorDefecto();
        LeeDatosConfig(entrada, modo);
        if (QString f = CompruebaConfig(); !f.isEmpty()) {
            resultado = QStringLiteral("as read: ") + f;
            break;
        }
        QByteArray anterior = DatosConfig(modo);
        // Let W0 be the write of what the input read. Round 0 reads W0, writes W1 and keeps it.
        // Round 1 reads W1, writes W2 and requires W2 to equal W1. So one rewrite may still change
        // bytes, but a second may not.
        for (int vuelta = 0; vuelta < 2 && resultado.isEmpty(); ++vuelta) {
            ConfigPorDefecto();
            if (!LeeDatosConfig(anterior, modo)) {
                resultado = QStringLiteral("what was written is not read");
            } else if (QString f = CompruebaConfig(); !f.isEmpty()) {
                resultado = QStringLiteral("as written and read: ") + f;
            } else {
                const QByteArray otra = DatosConfig(modo);
                if (vuelta == 1 && otra != anterior)
                    resultado = QStringLiteral("writing what was read does not settle: byte %1")
                                    .arg(PrimeraDiferencia(anterior, otra));
                anterior = otra;
            }
        }
        if (!resultado.isEmpty()) break;
    }
    // Defaults are restored and the path cleared so that the next input starts from them.
    ConfigPorDefecto();
    ArchivoDatos.clear();
    return resultado;
}

QString Ini(const QByteArray &entrada)
{
    const QString ruta = QDir(Carpeta().path()).filePath(QStringLiteral("prueba.ini"));
    QFile::remove(ruta);
    if (!Escribe(ruta, entrada)) return Fallo("cannot write the input");
    plat::ArchivoIni ini(ruta);
    // Each value is also read as an integer with -1 as default, to exercise the integer parser on
    // every text.
    const Valores antes = TodosLosValores(ini);
    for (const auto &[clave, valor] : antes)
        (void)ini.LeeEntero(plat::DesdeAnsi(clave.first), plat::DesdeAnsi(clave.second), -1);

    // A value into the first section of the file, under its first key, and
    // into a section it lacks; each reads back, every other value stays.
    std::string seccion = "Nueva", clave = "Clave";
    if (!antes.empty()) {
        const std::string s = Limpio(antes.begin()->first.first), k = Limpio(antes.begin()->first.second);
        // The file's first section and key are used only if they can be written back as a line: no
        // ']' in the section, and a key without '=' that does not begin with ';' or '['.
        if (!s.empty() && s.find(']') == std::string::npos && !k.empty() && k.find('=') == std::string::npos &&
            k.front() != ';' && k.front() != '[') {
            seccion = s;
            clave = k;
        }
    }
    // Any value a line can hold (no line end) reads back as written.
    std::string valor(entrada.constData(), std::size_t(std::min<qsizetype>(entrada.size(), 24)));
    valor.erase(std::remove(valor.begin(), valor.end(), '\n'), valor.end());
    for (const auto &[s, k] : {std::pair{seccion, clave}, std::pair{std::string("Fuzz"), std::string("Valor")}}) {
        if (!ini.EscribeAnsi(s, k, valor)) return QStringLiteral("write refused: ") + ini.Error();
        const auto leido = ini.LeeAnsi(s, k);
        if (!leido || *leido != valor)
            return QStringLiteral("a value written does not read back in [%1] %2").arg(plat::DesdeAnsi(s), plat::DesdeAnsi(k));
    }
    const Valores despues = TodosLosValores(ini);
    for (const auto &[c, v] : antes) {
        // The overwritten key is matched by its upper-cased section and name, as the snapshot's
        // keys are compared here.
        if (c == std::pair{Mayusculas(seccion), Mayusculas(clave)}) continue;
        const auto it = despues.find(c);
        if (it == despues.end() || it->second != v)
            return QStringLiteral("a write changed [%1] %2").arg(plat::DesdeAnsi(c.first), plat::DesdeAnsi(c.second));
    }
    // Deleting a section takes the first of that name, as every access does.
    const auto secciones = [&ini] {
        return ini.Secciones().filter(QRegularExpression(QStringLiteral("^fuzz$"),
                                                         QRegularExpression::CaseInsensitiveOption)).size();
    };
    const qsizetype antesDeBorrar = secciones();
    if (!ini.BorraClave(plat::DesdeAnsi(seccion), plat::DesdeAnsi(clave)) || !ini.BorraSeccion(u"Fuzz"))
        return QStringLiteral("delete refused: ") + ini.Error();
    // The count must drop by exactly one: when the input already held sections named Fuzz, only
    // the first goes.
    if (secciones() != antesDeBorrar - 1) return Fallo("a deleted section is still there");
    QFile::remove(ruta);
    return {};
}

QString Dbf(const QByteArray &entrada)
{
    const QString carpeta = Carpeta().path();
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("tabla.dbf"));
    const QString mdx = QDir(carpeta).filePath(QStringLiteral("tabla.mdx"));
    // The table, then its index file and its memo files when the input has
    // them: each runs from the line that names it to the next such line.
    qsizetype finTabla = entrada.size();
    qsizetype donde[std::size(kCompaneros)];
    for (std::size_t k = 0; k < std::size(kCompaneros); ++k) {
        donde[k] = entrada.indexOf(kCompaneros[k].marca);
        if (donde[k] >= 0) finTabla = std::min(finTabla, donde[k]);
    }
    if (!Escribe(ruta, entrada.left(finTabla))) return Fallo("cannot write the input");
    qint64 memoAntes = 0;
    for (std::size_t k = 0; k < std::size(kCompaneros); ++k) {
        const QString archivo = QDir(carpeta).filePath(QStringLiteral("tabla") + kCompaneros[k].extension);
        // Each companion is removed first, so no file of an earlier input stays beside this table.
        QFile::remove(archivo);
        if (donde[k] < 0) continue;
        const qsizetype desde = donde[k] + kCompaneros[k].marca.size();
        qsizetype hasta = entrada.size();
        // A part ends at the next marker after its start, whichever companion that marker names.
        for (const qsizetype otra : donde)
            if (otra >= desde) hasta = std::min(hasta, otra);
        const QByteArray parte = entrada.mid(desde, hasta - desde);
        if (!Escribe(archivo, parte)) return Fallo("cannot write the input");
        // memoAntes holds the memo bytes as written, the base from which memoCrece measures
        // growth.
        if (k > 0) memoAntes += parte.size();
    }
    // Whatever the memo file's header says, a text goes right after its end:
    // the files grow by the texts written, a block each at most.
    const auto memoCrece = [&] {
        qint64 ahora = 0;
        for (const char *ext : {"tabla.dbt", "tabla.fpt"})
            ahora += QFileInfo(QDir(carpeta).filePath(QLatin1String(ext))).size();
        return ahora - memoAntes;
    };
    const double numero = NumeroDe(entrada);
    // A text with non-ASCII letters and the input size: a 12-byte input gives "Ñandú 12", and the
    // appended row adds " bis".
    const QString texto = QStringLiteral("Ñandú %1").arg(entrada.size());
    std::vector<Puesto> editados, anadidos;
    int filas = 0, memos = 0;
    {
        plat::Tabla t(carpeta, QStringLiteral("tabla"));
        try {
            t.Open();
        } catch (const plat::ErrorTabla &e) {
            // A table refused with a message is a valid outcome and gives an empty result.
            return e.Texto().isEmpty() ? Fallo("a table refused without a message") : QString();
        }
        // The number of memo fields sets the growth bound checked after the table closes.
        for (int i = 0; i < t.FieldCount(); ++i)
            if (t.Fields(i).Tipo() == plat::TipoCampo::Memo) ++memos;
        try {
            if (QString f = LeeFilas(t); !f.isEmpty()) return f;
            filas = t.RecordCount();
            // Every field as an index, as a grid sorts by a column.
            for (int i = 0; i < std::min(t.FieldCount(), 16); ++i) {
                t.SetIndexName(t.Fields(i).FieldName());
                if (QString f = LeeFilas(t); !f.isEmpty()) return f;
                // With rows, the first row's key is looked up exactly and nearest under the
                // current tag; refusals of the lookup are ignored.
                if (filas > 0) {
                    t.First();
                    const QString valor = t.Fields(i).AsString();
                    try {
                        t.FindKey({valor});
                        t.FindNearest({valor});
                    } catch (const plat::ErrorTabla &) {
                    }
                }
            }
            // With no index name the cursor returns to record order, so First is the first record,
            // the one edited next.
            t.SetIndexName(QString());
            if (filas > 0) {
                t.First();
                t.Edit();
                editados = Rellena(t, numero, texto);
                // The failure marker from Rellena carries its message in texto.
                if (!editados.empty() && editados[0].campo < 0) return *editados[0].texto;
                t.Post();
                if (QString f = Comprueba(t, editados, "edited"); !f.isEmpty()) return f;
            }
            t.Append();
            // -numero/3 makes the appended values differ from the edited ones: 1.5 gives -0.5,
            // which also stores false in logical fields.
            anadidos = Rellena(t, -numero / 3, texto + QStringLiteral(" bis"));
            if (!anadidos.empty() && anadidos[0].campo < 0) return *anadidos[0].texto;
            t.Post();
            if (QString f = Comprueba(t, anadidos, "appended"); !f.isEmpty()) return f;
            // With two or more rows the second is deleted, which leaves the edited first row and
            // the appended last row for the checks after reopening.
            if (filas >= 2) {
                t.First();
                t.Next();
                t.Delete();
            }
            t.Close();
        } catch (const plat::ErrorTabla &e) {
            return QStringLiteral("an operation on a table that opened failed: ") + e.Texto();
        }
    }
    // Two rows posted, each text of at most 64 bytes with its marks, in
    // blocks of at most 65 535.
    if (memoCrece() > qint64(memos) * 2 * (64 + 65535)) return Fallo("the memo file grew by", memoCrece());
    if (QString f = CompruebaIndice(ruta, mdx); !f.isEmpty()) return f;
    // What was written opens again and reads as it was set.
    plat::Tabla t(carpeta, QStringLiteral("tabla"));
    try {
        t.Open();
        // The rows read, plus the appended one, minus the deleted one when there were two or more:
        // 0 gives 1, 1 gives 2, 3 gives 3.
        const int esperadas = filas + 1 - (filas >= 2 ? 1 : 0);
        if (t.RecordCount() != esperadas) return Fallo("rows after the changes", t.RecordCount());
        if (QString f = LeeFilas(t); !f.isEmpty()) return f;
        t.First();
        // The edited expectations exist only when there was a row to edit.
        if (filas > 0)
            if (QString f = Comprueba(t, editados, "edited, opened again"); !f.isEmpty()) return f;
        t.Last();
        if (QString f = Comprueba(t, anadidos, "appended, opened again"); !f.isEmpty()) return f;
    } catch (const plat::ErrorTabla &e) {
        return QStringLiteral("the table as written does not open: ") + e.Texto();
    }
    t.Close();
    // The index is checked again after the reopened table closes, since reading it may rewrite the
    // files.
    if (QString f = CompruebaIndice(ruta, mdx); !f.isEmpty()) return QStringLiteral("opened again: ") + f;
    QFile::remove(ruta);
    for (const Companero &c : kCompaneros)
        QFile::remove(QDir(carpeta).filePath(QStringLiteral("tabla") + c.extension));
    return {};
}

} // namespace arnes

/*
 * The table operations of a folder: names of folders (aliases) resolved to paths, and tables with
 * their companion files (.mdx, .dbt, .fpt) created, deleted, renamed, emptied or read for their
 * fields. Creating, deleting and renaming refuse a table that has an open store, and keep the tags
 * Almacen holds by path in step with the file: a new table registers its tags, a deleted one
 * forgets them, a renamed one moves them. Emptying and reading go through the table's store,
 * shared with any cursor already on it.
 */
#include "platform/dbf/basedatos.h"

#include "platform/codepage.h"
#include "platform/dbf/almacen.h"
#include "platform/dbf/error.h"
#include "platform/dbf/mdx.h"
#include "platform/dbf/memo.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace plat {
namespace {

// The aliases of the process, by trimmed upper-case name, each to its folder as given; built on
// first use.
QHash<QString, QString> &Alias()
{
    static QHash<QString, QString> a;
    return a;
}

QString Visible(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// `que` is the verb for the message; the table counts as open while any store on its path exists.
void ExigeCerrada(const QString &ruta, const QString &que)
{
    if (dbf::Almacen::Abierto(ruta))
        throw ErrorTabla(
            QStringLiteral("No se puede %1 la tabla %2 mientras está abierta.").arg(que, Visible(ruta)));
}

} // namespace

void FijaAlias(const QString &alias, const QString &carpeta)
{
    // Trimmed and upper-cased, so " notas" and "NOTAS" are one alias; setting it again replaces
    // its folder.
    Alias().insert(alias.trimmed().toUpper(), carpeta);
}

void QuitaAlias(const QString &alias)
{
    Alias().remove(alias.trimmed().toUpper());
}

bool EsAlias(const QString &nombre)
{
    return Alias().contains(nombre.trimmed().toUpper());
}

// An empty base is the current folder. An alias is looked up first, so it hides a folder of the
// same name; otherwise a relative path is taken from the current folder, e.g. "datos" becomes
// DirActual()/datos, cleaned and found on disk by BuscaArchivo.
QString CarpetaBase(const QString &base)
{
    const QString b = base.trimmed();
    if (b.isEmpty()) return DirActual();
    const auto it = Alias().constFind(b.toUpper());
    if (it != Alias().constEnd()) return *it;
    QString ruta = RutaLocal(b);
    if (QDir::isRelativePath(ruta)) ruta = Une(DirActual(), ruta);
    return BuscaArchivo(QDir::cleanPath(ruta));
}

QString RutaTabla(const QString &base, const QString &nombre)
{
    QString n = nombre.trimmed();
    // Leading separators are dropped so that the name stays under the base: "\ALUMNOS" is
    // "ALUMNOS".
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    if (!EsNombrePlano(n))
        throw ErrorTabla(QStringLiteral("«%1» no es un nombre de tabla válido.").arg(nombre));
    // A name without extension is a .dbf: "ALUMNOS" becomes "ALUMNOS.dbf".
    if (SeparaRuta(n).ext.isEmpty()) n += QStringLiteral(".dbf");
    return BuscaArchivo(Une(CarpetaBase(base), n));
}

bool ExisteTabla(const QString &base, const QString &nombre)
{
    // An invalid name throws from RutaTabla instead of giving false.
    return QFileInfo(RutaTabla(base, nombre)).isFile();
}

void CreaTabla(const QString &base, const QString &nombre, const std::vector<DefCampo> &campos,
               const std::vector<DefIndice> &indices, ArchivoIndice archivo, bool provisional)
{
    const QString ruta = RutaTabla(base, nombre);
    ExigeCerrada(ruta, QStringLiteral("crear"));
    std::vector<dbf::CampoFisico> fisicos;
    QString error;
    // Disposicion lays the fields out in the record, or says why it cannot.
    if (!dbf::Disposicion(campos, fisicos, error))
        throw ErrorTabla(QStringLiteral("No se puede crear la tabla %1: %2.").arg(Visible(ruta), error));
    QSet<QString> nombres, etiquetas;
    for (const auto &c : fisicos)
        nombres.insert(DesdeAnsi(c.nombre));
    // Every tag is checked before anything is written: a name that shortens to nothing or to one
    // already used, no fields once split on '+', or a field the table lacks, refuses the whole
    // table.
    for (const DefIndice &d : indices) {
        const QString etiqueta = NombreCorto(d.nombre);
        if (etiqueta.isEmpty() || etiquetas.contains(etiqueta))
            throw ErrorTabla(
                QStringLiteral("No se puede crear la tabla %1: el índice «%2» falta o está repetido.")
                    .arg(Visible(ruta), d.nombre));
        etiquetas.insert(etiqueta);
        const QStringList partes = d.campos.split(QLatin1Char('+'), Qt::SkipEmptyParts);
        if (partes.isEmpty())
            throw ErrorTabla(QStringLiteral("No se puede crear la tabla %1: el índice %2 no tiene campos.")
                                 .arg(Visible(ruta), d.nombre));
        for (const QString &p : partes)
            if (!nombres.contains(NombreCorto(p)))
                throw ErrorTabla(
                    QStringLiteral("No se puede crear la tabla %1: el índice %2 usa el campo %3, que "
                                   "la tabla no tiene.")
                        .arg(Visible(ruta), d.nombre, p.trimmed()));
    }
    // The header for zero records followed by the end-of-file mark: the whole new table.
    std::string bytes = dbf::CabeceraCompleta(fisicos, 0);
    bytes.push_back(dbf::kFinArchivo);
    // An index file is written only for a production index with at least one tag; other tags live
    // only in the process registry.
    const bool conIndice = archivo == ArchivoIndice::Produccion && !indices.empty();
    const bool conMemo =
        std::any_of(fisicos.begin(), fisicos.end(), [](const dbf::CampoFisico &c) { return c.tipo == 'M'; });
    const QString rutaMdx = conIndice ? dbf::RutaHermano(ruta, QStringLiteral(".mdx")) : QString();
    const QString rutaDbt = conMemo ? dbf::RutaHermano(ruta, QStringLiteral(".dbt")) : QString();
    // A file of the table that the program may not replace (a link, a
    // folder, a FIFO, one this user may not write) is named before any
    // is written: no new index or memo file is left beside a table that
    // stays as it was.
    for (const QString &destino : {rutaMdx, rutaDbt, ruta})
        if (const QString motivo = destino.isEmpty() ? QString() : MotivoNoEscribible(destino);
            !motivo.isEmpty())
            throw ErrorTabla(
                QStringLiteral("No se puede crear la tabla %1: %2.").arg(Visible(destino), motivo));
    QStringList escritos;
    // Each file is written provisionally or safely as asked; on a failure the files this call
    // wrote before it are removed, so a failed table write takes its index and memo files with it.
    auto escribe = [&](const QString &destino, const QByteArray &datos) {
        if (provisional ? EscribeArchivoProvisional(destino, datos, &error)
                        : EscribeArchivoSeguro(destino, datos, &error)) {
            escritos << destino;
            return;
        }
        // The companions written for it belong to no table.
        for (const QString &e : escritos)
            BorraArchivoPropio(e);
        throw ErrorTabla(QStringLiteral("No se puede crear la tabla %1: %2.").arg(Visible(destino), error));
    };
    // The companions first: a table never claims a file that is not there.
    const std::string nombreAnsi = AAnsi(QFileInfo(ruta).completeBaseName());
    if (conIndice) {
        std::vector<dbf::EtiquetaMdx> etiquetas;
        for (const DefIndice &d : indices) {
            dbf::EtiquetaMdx e;
            if (!dbf::CompilaEtiqueta(d, fisicos, e))
                throw ErrorTabla(QStringLiteral("No se puede crear la tabla %1: el índice %2 no cabe en su "
                                                "archivo de índices.")
                                     .arg(Visible(ruta), d.nombre));
            // A tag on a single field marks that field's descriptor in the header as indexed.
            if (e.campos.size() == 1)
                bytes[static_cast<size_t>(dbf::kCabecera + dbf::kDescriptor * e.campos[0] +
                                          dbf::kOffsetCampoIndice)] = 1;
            etiquetas.push_back(std::move(e));
        }
        // The limit is checked only after every tag compiled, so a tag that does not fit is
        // reported first.
        if (etiquetas.size() > 47)
            throw ErrorTabla(
                QStringLiteral("No se puede crear la tabla %1: un archivo de índices admite 47 índices.")
                    .arg(Visible(ruta)));
        // The index file goes first and the header's claim is set after it, so the claim only
        // reaches disk once its file is there.
        escribe(rutaMdx, dbf::EscribeMdx(nombreAnsi, etiquetas, fisicos, {}));
        bytes[dbf::kOffsetMarcaIndice] = 1;
    }
    if (conMemo) {
        const std::string memo = dbf::CabeceraMemo(nombreAnsi);
        escribe(rutaDbt, QByteArray(memo.data(), static_cast<qsizetype>(memo.size())));
    }
    // The table is written last, after its companions.
    escribe(ruta, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Tags are registered under the short names the index file uses, so later lookups by name
    // match.
    std::vector<DefIndice> guardados = indices;
    for (DefIndice &d : guardados)
        d.nombre = NombreCorto(d.nombre);
    dbf::Almacen::RegistraIndices(ruta, guardados);
}

void GuardaIndices()
{
    dbf::Almacen::GuardaIndicesAbiertos();
}

bool BorraTabla(const QString &base, const QString &nombre)
{
    // Returns whether the table file itself was removed: false when only companions, or nothing,
    // stood there.
    const QString ruta = RutaTabla(base, nombre);
    ExigeCerrada(ruta, QStringLiteral("borrar"));
    QStringList archivos;
    // Companions found for each extension, in any letter case, are collected so that all can be
    // checked before any is removed.
    for (const QString &ext : {QStringLiteral(".mdx"), QStringLiteral(".dbt"), QStringLiteral(".fpt")})
        if (const QString h = BuscaArchivo(CambiaExtension(ruta, ext)); HayEntrada(h)) archivos << h;
    // Only files of this user are the table's to delete: nothing is deleted
    // while one of them is something else.
    for (const QString &a : archivos + QStringList{ruta})
        if (const QString motivo = MotivoAjeno(a); !motivo.isEmpty())
            throw ErrorTabla(QStringLiteral("No se puede borrar %1: %2.").arg(Visible(a), motivo));
    // Companions are removed before the table; a failure on one leaves the table and the rest in
    // place.
    for (const QString &h : archivos)
        if (!QFile::remove(h)) throw ErrorTabla(QStringLiteral("No se puede borrar %1.").arg(Visible(h)));
    bool borrada = false;
    if (HayEntrada(ruta)) {
        if (!QFile::remove(ruta))
            throw ErrorTabla(QStringLiteral("No se puede borrar la tabla %1.").arg(Visible(ruta)));
        borrada = true;
    }
    // The registered tags are forgotten even when no table file was there.
    dbf::Almacen::OlvidaIndices(ruta);
    return borrada;
}

void RenombraTabla(const QString &base, const QString &nombre, const QString &nuevo)
{
    // Checked in order: the table exists as a file, belongs to this user, and is not open; only
    // then is the new name looked at.
    const QString ruta = RutaTabla(base, nombre);
    if (!QFileInfo(ruta).isFile())
        throw ErrorTabla(QStringLiteral("No existe la tabla %1.").arg(Visible(ruta)));
    if (const QString motivo = MotivoAjeno(ruta); !motivo.isEmpty())
        throw ErrorTabla(QStringLiteral("No se puede renombrar la tabla %1: %2.").arg(Visible(ruta), motivo));
    ExigeCerrada(ruta, QStringLiteral("renombrar"));
    QString n = nuevo.trimmed();
    if (!EsNombrePlano(n))
        throw ErrorTabla(QStringLiteral("«%1» no es un nombre de tabla válido.").arg(nuevo));
    // A new name without extension keeps the old one's: "A.dbf" renamed "B" becomes "B.dbf".
    if (SeparaRuta(n).ext.isEmpty()) n += SeparaRuta(ruta).ext;
    const QString carpeta = SeparaRuta(ruta).dir;
    const QString destino = carpeta + n;
    // Whatever stands at the new name stays: a rename would replace it.
    const QString existente = BuscaArchivo(destino);
    // Whatever the new name finds is refused unless it is the table itself under the new name.
    if (HayEntrada(existente) && QFileInfo(existente).absoluteFilePath() != QFileInfo(ruta).absoluteFilePath())
        throw ErrorTabla(QStringLiteral("No se puede renombrar la tabla %1: ya existe %2.")
                             .arg(Visible(ruta), Visible(existente)));
    // The companions go with it, and only files of this user are moved: a
    // link, a FIFO, a folder or another user's file of a companion's name
    // stays, and so does the table, whose index would otherwise be left
    // behind. Nothing is moved onto a name something stands at.
    QStringList companeros;
    // Every companion is checked, and its new name too, before anything moves, so a refusal leaves
    // all files as they were.
    for (const QString &ext : {QStringLiteral(".mdx"), QStringLiteral(".dbt"), QStringLiteral(".fpt")}) {
        const QString h = BuscaArchivo(CambiaExtension(ruta, ext));
        if (!HayEntrada(h)) continue;
        if (const QString motivo = MotivoAjeno(h); !motivo.isEmpty())
            throw ErrorTabla(QStringLiteral("No se puede renombrar la tabla %1: %2: %3.")
                                 .arg(Visible(ruta), Visible(h), motivo));
        const QString nuevoH = BuscaArchivo(CambiaExtension(destino, SeparaRuta(h).ext));
        if (HayEntrada(nuevoH) && QFileInfo(nuevoH).absoluteFilePath() != QFileInfo(h).absoluteFilePath())
            throw ErrorTabla(QStringLiteral("No se puede renombrar la tabla %1: ya existe %2.")
                                 .arg(Visible(ruta), Visible(nuevoH)));
        companeros << h;
    }
    // The table moves first and its tags follow it at once; companions that fail to move are named
    // together afterwards, the table staying renamed.
    if (!QFile::rename(ruta, destino))
        throw ErrorTabla(QStringLiteral("No se puede renombrar la tabla %1 como %2.").arg(Visible(ruta), n));
    dbf::Almacen::MueveIndices(ruta, destino);
    QStringList fallidos;
    for (const QString &h : companeros)
        if (!QFile::rename(h, CambiaExtension(destino, SeparaRuta(h).ext))) fallidos << Visible(h);
    if (!fallidos.isEmpty())
        throw ErrorTabla(QStringLiteral("La tabla %1 se ha renombrado como %2, pero no %3.")
                             .arg(Visible(ruta), n, fallidos.join(QStringLiteral(", "))));
}

void VaciaTabla(const QString &base, const QString &nombre)
{
    const QString ruta = RutaTabla(base, nombre);
    // The store is the one open on the file if any, so cursors on it see the table emptied.
    auto a = dbf::Almacen::Abre(ruta);
    // A table already empty is not written.
    if (a->Registros() > 0) a->Vacia();
}

std::vector<DefCampo> LeeCampos(const QString &base, const QString &nombre)
{
    auto a = dbf::Almacen::Abre(RutaTabla(base, nombre));
    std::vector<DefCampo> v;
    // One definition per physical field, in the order of the file.
    for (const auto &c : a->Campos())
        v.push_back(c.Definicion());
    return v;
}

} // namespace plat

#include "core/tablas_trabajo.h"

#include "core/disposiciones.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_trabajo_textos.h"
#include "core/textos.h"
#include "platform/dbf/almacen.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <QDir>

namespace {

// clang-format off
const TablaTrabajo kTablas[] = {
    {"NomAsg.dbf", "NomAsg", true, true},
    {"Asig", "Asig", true, true},
    {"AsigTemp", "Asig", true},
    {"Prof", "Prof", true, true},
    {"profTemp", "Prof", true},
    {"Grup", "Grup", true, true},
    {"grupTemp", "Grup", true},
    {"Aula", "Aula", true, true},
    {"aulaTemp", "Aula", true},
    {"stocup", "stocup", true},
    {"Conex", "Conex", true},
    {"Errores", "Errores", false},
    {"Asigprof", "Asigprof", true},
    {"Soluc", "Soluc", true, true},
    {"SinColoc", "SesionesLista", true},
    {"Coloc", "SesionesLista", true},
    {"Fijas", "SesionesLista", true},
    {"Marcadas", "SesionesLista", true},
    {"Reasig", "SesionesLista", true},
    {"noprohib", "SesionesLista", true},
    {"noprefer", "SesionesLista", true},
    {"noalter", "SesionesLista", true},
    {"infoprof", "infoprof", true},
    {"profdisp", "profdisp", true},
    {"Textocel", "Textocel", true},
    {"Depart", "Depart", true},
    {"AsigDepart", "AsigDepart", true},
    {"inciden.dbf", "inciden", true},
};
// clang-format on

// The interchange templates kept in Import: the working layouts of these,
// and the subject entries in the interchange layout.
const char *const kPlantillasImport[] = {"NomAsg", "Prof", "Grup", "Aula"};

QString Base(const char *nombre)
{
    QString n = QString::fromLatin1(nombre);
    if (n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) n.chop(4);
    return n;
}

// The files of the folder, among which a table's are deleted.
QStringList Archivos(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Deletes the table's data file (and its index file of an older version)
// under every spelling the folder holds (`entradas`: its files, Archivos,
// before any table was made again). A file that a cursor holds open is
// left alone, so that creating the table over it fails with a message that
// names it; so is what is no file of this user (a link, a FIFO, another
// user's file); a deletion that fails is not an error.
void BorraArchivos(const QString &carpeta, const TablaTrabajo &t, const QStringList &entradas)
{
    QStringList buscados{Base(t.nombre) + QLatin1String(".dbf")};
    if (t.indice) buscados << Base(t.nombre) + QLatin1String(".mdx");
    for (const QString &e : entradas)
        for (const QString &b : buscados)
            if (e.compare(b, Qt::CaseInsensitive) == 0) {
                const QString ruta = plat::Une(carpeta, e);
                if (!plat::dbf::Almacen::Abierto(ruta)) plat::BorraArchivoPropio(ruta);
            }
}

void Crea(const QString &carpeta, const TablaTrabajo &t, const QStringList &entradas)
{
    BorraArchivos(carpeta, t, entradas);
    const DisposicionTabla &d = DisposicionDe(QString::fromLatin1(t.disposicion));
    // Made afresh at every start: nothing waits for the disk to hold them.
    plat::CreaTabla(carpeta, QString::fromLatin1(t.nombre), d.campos, d.indices,
                    t.produccion ? plat::ArchivoIndice::Produccion : plat::ArchivoIndice::Ninguno, true);
}

const TablaTrabajo &Busca(const char *nombre)
{
    for (const TablaTrabajo &t : kTablas)
        if (qstrcmp(t.nombre, nombre) == 0) return t;
    throw std::logic_error(std::string("no working table ") + nombre);
}

// The templates of Import, each made when the folder lacks it, the subject
// entries in the interchange layout. A table that is there is left as it
// is, whatever its fields: rows someone put there for the import are never
// dropped; the import tells what it cannot read.
void PlantillasImport(const QString &programa, QStringList &errores)
{
    const QString import = plat::CarpetaReal(plat::Une(programa, QStringLiteral("Import")));
    if (import.isEmpty()) {
        errores << plat::Une(programa, QStringLiteral("Import")) + QStringLiteral(": ") +
                       Mensaje(txt::Otros::SErrCarpeta);
        return;
    }
    auto intenta = [&](auto &&hacer) {
        try {
            hacer();
        } catch (const plat::ErrorTabla &e) {
            errores << e.Texto();
        }
    };
    for (const char *nombre : kPlantillasImport)
        intenta([&] {
            const QString n = QString::fromLatin1(nombre);
            if (plat::ExisteTabla(import, n)) return;
            const DisposicionTabla &d = DisposicionDe(n);
            plat::CreaTabla(import, n, d.campos, d.indices, plat::ArchivoIndice::Produccion);
        });
    intenta([&] {
        const QString nombre = QStringLiteral("Asig");
        if (plat::ExisteTabla(import, nombre)) return;
        const DisposicionTabla &d = DisposicionDe(QStringLiteral("AsigImport"));
        plat::CreaTabla(import, nombre, d.campos, d.indices, plat::ArchivoIndice::Produccion);
    });
}

} // namespace

std::span<const TablaTrabajo> TablasTrabajo()
{
    return kTablas;
}

bool CreaTablasTrabajo()
{
    if (DataMod) DataMod->CierraTablas();
    const QString programa = plat::DirPrograma();
    QStringList errores;
    // The folder is read once: no table's files are another's.
    const QStringList entradas = Archivos(programa);
    for (const TablaTrabajo &t : kTablas) {
        try {
            Crea(programa, t, entradas);
        } catch (const plat::ErrorTabla &e) {
            errores << e.Texto();
        }
    }
    PlantillasImport(programa, errores);
    if (errores.isEmpty()) return true;

    // One message for all: a read-only folder fails every table.
    constexpr int kMostrados = 6;
    QString texto = Mensaje(txt::Otros::SErrTablasTrabajo) + QStringLiteral("\n\n");
    texto += QStringList(errores.mid(0, kMostrados)).join(QLatin1Char('\n'));
    if (errores.size() > kMostrados) texto += QStringLiteral("\n…");
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    return false;
}

void CreaTablaAsig()
{
    Crea(plat::DirPrograma(), Busca("Asig"), Archivos(plat::DirPrograma()));
}

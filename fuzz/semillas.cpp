// Writes the seeds of the fuzz targets whose input is a folder of files,
// from what the program and its tests make: the interchange tables of a
// generated school (as a converter, the old format and the group organiser
// leave them), its department folder as the export writes it, the language
// files and templates that come with the program, and a line depot of
// every table that takes rows back. Each seed is packed as the harnesses
// unpack it (arnes::EmpaquetaArchivos):
//
//     build/bin/fuzz-semillas tests/data/semillas
//
// writes intercambio/, departamento/, diario/, idioma/, deposito/ and
// plantillas/ under the folder given.

#include "bench/escuela/escuela.h"
#include "core/config.h"
#include "core/departamentos.h"
#include "core/deposito.h"
#include "core/disposiciones.h"
#include "core/intercambio.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/tablas_trabajo.h"
#include "fuzz/arneses.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>
#include <functional>

namespace {

using Fila = std::vector<std::pair<const char *, QVariant>>;

QString Campo(const char *texto, std::size_t n)
{
    return plat::DesdeAnsiCampo(texto, n);
}

// A table of another program: its fields as a layout line, its rows.
void Tabla(const QString &carpeta, const char *nombre, const char *campos, const std::vector<Fila> &filas,
           const char *indices = "")
{
    QDir().mkpath(carpeta);
    plat::CreaTabla(carpeta, QLatin1String(nombre), CamposDeTexto(QLatin1String(campos)),
                    IndicesDeTexto(QLatin1String(indices)));
    plat::Tabla t(carpeta, QLatin1String(nombre));
    t.Open();
    for (const Fila &f : filas) {
        t.Append();
        for (const auto &[c, v] : f)
            t.FieldByName(QLatin1String(c)).SetValue(v);
        t.Post();
    }
}

// Every file under `carpeta` (one level of folders), named as the
// harnesses take them; `prefijo` puts the files of the folder itself into
// a folder of that name.
std::vector<arnes::ArchivoEntrada> Archivos(const QString &carpeta, const QString &prefijo = {})
{
    std::vector<arnes::ArchivoEntrada> r;
    const QDir d(carpeta);
    for (const QFileInfo &f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (f.isDir()) {
            for (const QFileInfo &g : QDir(f.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name)) {
                QByteArray datos;
                plat::LeeArchivo(g.absoluteFilePath(), datos);
                r.push_back({f.fileName() + QLatin1Char('/') + g.fileName(), datos});
            }
            continue;
        }
        QByteArray datos;
        plat::LeeArchivo(f.absoluteFilePath(), datos);
        r.push_back({prefijo.isEmpty() ? f.fileName() : prefijo + QLatin1Char('/') + f.fileName(), datos});
    }
    return r;
}

// Leaves the first `n` rows of a table: a seed small enough to mutate fast.
// The table is emptied in place, so that its index file stays beside it.
void Recorta(const QString &carpeta, const QString &nombre, int n)
{
    std::vector<std::vector<QVariant>> filas;
    {
        plat::Tabla t(carpeta, nombre);
        t.Open();
        for (t.First(); !t.Eof() && n > 0; t.Next(), --n) {
            filas.emplace_back();
            for (int i = 0; i < t.FieldCount(); ++i)
                filas.back().push_back(t.Fields(i).Value());
        }
    }
    plat::VaciaTabla(carpeta, nombre);
    plat::Tabla t(carpeta, nombre);
    t.Open();
    for (const std::vector<QVariant> &f : filas) {
        t.Append();
        for (int i = 0; i < t.FieldCount(); ++i)
            t.Fields(i).SetValue(f[std::size_t(i)]);
        t.Post();
    }
}

bool Guarda(const QString &salida, const char *objetivo, const char *nombre,
            const std::vector<arnes::ArchivoEntrada> &archivos)
{
    const QString carpeta = QDir(salida).filePath(QLatin1String(objetivo));
    QDir().mkpath(carpeta);
    QString error;
    if (!plat::EscribeArchivoSeguro(QDir(carpeta).filePath(QLatin1String(nombre)),
                                    arnes::EmpaquetaArchivos(archivos), &error)) {
        std::fprintf(stderr, "fuzz-semillas: %s/%s: %s\n", objetivo, nombre, qPrintable(error));
        return false;
    }
    return true;
}

// The names, groups, teachers, rooms, entries and periods of the school as
// a converter leaves them in ZTEMP.
void ZTemp(const QString &z)
{
    std::vector<Fila> nombres, grupos, profes, aulas, entradas, dias;
    for (int i = 0; i < NNomAsg; ++i)
        if (ListaNomAsg[i].ID != IdVacio)
            nombres.push_back({{"NOMBRE", Campo(ListaNomAsg[i].NOMBRE, 81)},
                               {"COD", Campo(ListaNomAsg[i].ABREV, 11)},
                               {"CODLARGO", Campo(ListaNomAsg[i].ABREV8, 9)},
                               {"ESTAREA", ListaNomAsg[i].ACTIV != 0}});
    for (int i = 0; i < NGrup; ++i) {
        const GrupRec &g = ListaGrup[i];
        grupos.push_back({{"ABREV", Campo(g.ABREV, 11)}, {"TURNO", Campo(g.TURNO, 2)}, {"NIVEL", Campo(g.NIVEL, 6)},
                          {"CURSO", Campo(g.CURSO, 4)}, {"GRUPO", Campo(g.GRUPO, 2)}, {"MAXALUM", g.MAXALUM}});
    }
    for (int i = 0; i < NProf; ++i)
        profes.push_back({{"ABREV", Campo(ListaProf[i].ABREV, 11)},
                          {"NOMBRE", Campo(ListaProf[i].NOMBRE, 81)},
                          {"DEPART", Campo(ListaProf[i].DEPART, 41)}});
    for (int i = 0; i < NAula; ++i)
        aulas.push_back({{"ABREV", Campo(ListaAula[i].ABREV, 11)},
                         {"NOMBRE", Campo(ListaAula[i].NOMBRE, 81)},
                         {"MAXALUM", ListaAula[i].MAXALUM}});
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &a = ListaAsig[i];
        if (a.ID == IdVacio) continue;
        entradas.push_back({{"CASIG", Campo(a.ASIG, sizeof a.ASIG)},
                            {"CPROF", Campo(a.PROF, sizeof a.PROF)},
                            {"CGRUP", Campo(a.GRUP, sizeof a.GRUP)},
                            {"CAULA", Campo(a.AULA[0], sizeof a.AULA[0])},
                            {"CTAREA", Campo(a.ACTIV, sizeof a.ACTIV)},
                            {"HORAS", Campo(a.NHORAS, sizeof a.NHORAS).toDouble()},
                            {"SESIONES", Campo(a.SESI, sizeof a.SESI)}});
    }
    for (int d = 0; d < NDias; ++d)
        for (int h = 0; h < NHoras; ++h)
            dias.push_back({{"DIA", d + 1},
                            {"TEXTODIA", NombresDias[d]},
                            {"HORA", h + 1},
                            {"TEXTOHOR", QStringLiteral("%1ª").arg(h + 1)},
                            {"HORADESDE", QStringLiteral("%1:00").arg(8 + h)},
                            {"MINUTOS", QStringLiteral("55")}});
    Tabla(z, "AsigNomt", "NOMBRE:c80 COD:c10 CODLARGO:c10 ESTAREA:l", nombres);
    Tabla(z, "GRUPOST", "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1 MAXALUM:s", grupos);
    Tabla(z, "PROFT", "ABREV:c10 NOMBRE:c80 DEPART:c40", profes);
    Tabla(z, "AULAT", "ABREV:c10 NOMBRE:c80 EDIFICIO:c1 MAXALUM:s", aulas);
    Tabla(z, "ASIGT", "CASIG:c10 CPROF:c10 CGRUP:c10 CAULA:c10 CTAREA:c10 HORAS:f SESIONES:c20", entradas);
    Tabla(z, "DIASHORAST", "DIA:s TEXTODIA:c20 HORA:s TEXTOHOR:c20 HORADESDE:c5 MINUTOS:c3", dias);
}

// The group organiser's tables: one group type per group of the school with
// the subjects of its entries, one connection shared by the first two
// subjects of each type, the hours of each subject at its level and course.
void Organizador(const QString &z)
{
    std::vector<Fila> tipos, conex, horas;
    QSet<QString> vistas;
    for (int g = 0; g < NGrup; ++g) {
        const GrupRec &gr = ListaGrup[g];
        Fila tipo{{"TNCG", Campo(gr.TURNO, 2) + Campo(gr.NIVEL, 6) + Campo(gr.CURSO, 4) + Campo(gr.GRUPO, 2)},
                  {"TNC", QStringLiteral("T%1").arg(g)}};
        int k = 0;
        for (int i = 0; i < NAsig && k < 20; ++i) {
            const AsigRec &a = ListaAsig[i];
            if (a.ID == IdVacio || a.IdGrup != g) continue;
            ++k;
            static const char *asig[20] = {"ASIG1",  "ASIG2",  "ASIG3",  "ASIG4",  "ASIG5",  "ASIG6",  "ASIG7",
                                           "ASIG8",  "ASIG9",  "ASIG10", "ASIG11", "ASIG12", "ASIG13", "ASIG14",
                                           "ASIG15", "ASIG16", "ASIG17", "ASIG18", "ASIG19", "ASIG20"};
            static const char *con[20] = {"CON1",  "CON2",  "CON3",  "CON4",  "CON5",  "CON6",  "CON7",
                                          "CON8",  "CON9",  "CON10", "CON11", "CON12", "CON13", "CON14",
                                          "CON15", "CON16", "CON17", "CON18", "CON19", "CON20"};
            const QString abrev = Campo(a.ASIG, sizeof a.ASIG);
            tipo.push_back({asig[k - 1], abrev});
            if (k <= 2) tipo.push_back({con[k - 1], QStringLiteral("C1")});
            const QString clave = Campo(gr.NIVEL, 6) + QLatin1Char('|') + Campo(gr.CURSO, 4) + QLatin1Char('|') + abrev;
            if (!vistas.contains(clave)) {
                vistas.insert(clave);
                horas.push_back({{"NIVEL", Campo(gr.NIVEL, 6)},
                                 {"CURSO", Campo(gr.CURSO, 4)},
                                 {"ASIG", abrev},
                                 {"HORAS", Campo(a.NHORAS, sizeof a.NHORAS).toDouble()}});
            }
        }
        tipos.push_back(tipo);
        conex.push_back({{"TNCCON", QStringLiteral("T%1C1").arg(g)}, {"NCON", 0}});
    }
    Tabla(z, "TIPGRUP", "TNCG:c10 TNC:c10 (ASIG#:c10 CON#:c3 DIV#:c3)*20", tipos);
    Tabla(z, "CONEX", "TNCCON:c10 NCON:s", conex, "TNCCON");
    Tabla(z, "ASIGCURT", "NIVEL:c5 CURSO:c3 ASIG:c10 HORAS:f", horas);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-semillas FOLDER (tests/data/semillas)\n");
        return 2;
    }
    const QString salida = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    plat::FijaDirPrograma(dir.path());
    if (!ReservaMemoria()) return 1;
    TDataMod modulo;
    CreaTablasTrabajo();
    const QString departamento = arnes::GeneraEscuelaBase();
    LlenaTablasDatos();
    SalvaAsigDepart();
    bool bien = true;

    // The interchange tables.
    const QString z = dir.filePath(QStringLiteral("ztemp"));
    ZTemp(z);
    bien = Guarda(salida, "intercambio", "ztemp.bin", Archivos(z, QStringLiteral("ZTEMP"))) && bien;
    plat::BorraTabla(z, QStringLiteral("ASIGT"));
    plat::BorraTabla(z, QStringLiteral("DIASHORAST"));
    Organizador(z);
    bien = Guarda(salida, "intercambio", "organizador.bin", Archivos(z, QStringLiteral("ZTEMP"))) && bien;
    QString error;
    if (!ExportaTablas(&error)) {
        std::fprintf(stderr, "fuzz-semillas: %s\n", qPrintable(error));
        return 1;
    }
    // What the old format's Import folder holds: the working tables.
    std::vector<arnes::ArchivoEntrada> importadas;
    for (const QString &t : QDir(CarpetaExport()).entryList(QDir::Files))
        if (t.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) Recorta(CarpetaExport(), t, 8);
    // Its subject entries in the interchange layout, as the old format has
    // them (the import replaces a table without TIPOCON by an empty one).
    {
        const QString asig = QStringLiteral("asig.dbf"), copia = QStringLiteral("asigimport.dbf");
        plat::CreaTabla(CarpetaExport(), copia, DisposicionDe(QStringLiteral("AsigImport")).campos);
        {
            plat::Tabla t(CarpetaExport(), asig), c(CarpetaExport(), copia);
            t.Open();
            c.Open();
            for (t.First(); !t.Eof(); t.Next()) {
                c.Append();
                for (int i = 0; i < c.FieldCount(); ++i)
                    if (plat::Campo *f = t.FindField(c.Fields(i).FieldName())) c.Fields(i).SetValue(f->Value());
                c.Post();
            }
        }
        plat::BorraTabla(CarpetaExport(), asig);
        plat::RenombraTabla(CarpetaExport(), copia, QStringLiteral("ASIG.DBF"));
    }
    for (const arnes::ArchivoEntrada &a : Archivos(CarpetaExport(), QStringLiteral("Import")))
        if (!a.nombre.contains(QLatin1String("soluc"), Qt::CaseInsensitive)) importadas.push_back(a);
    bien = Guarda(salida, "intercambio", "import.bin", importadas) && bien;

    // The department folder.
    if (!ExportaDepart(departamento, &error)) {
        std::fprintf(stderr, "fuzz-semillas: %s\n", qPrintable(error));
        return 1;
    }
    // Groups given to the teachers, as the tool leaves them.
    {
        plat::Tabla t(CarpetaDepartamentos(), QStringLiteral("AsigDeProf.dbf"));
        t.Open();
        int k = 0;
        for (t.First(); !t.Eof(); t.Next(), ++k) {
            t.Edit();
            t.FieldByName(QStringLiteral("NGRUPOSPROF")).SetAsInteger(k % 3);
            t.Post();
        }
    }
    std::vector<arnes::ArchivoEntrada> depart;
    for (arnes::ArchivoEntrada a : Archivos(CarpetaDepartamentos())) {
        a.nombre = a.nombre.toLower();
        depart.push_back(a);
    }
    bien = Guarda(salida, "departamento", "exportada.bin", depart) && bien;
    // The journals beside a department table, each a whole input.
    {
        const std::vector<arnes::ArchivoEntrada> diarios = arnes::SemillasDiario();
        bien = !diarios.empty() && bien;
        const QString carpeta = QDir(salida).filePath(QStringLiteral("diario"));
        QDir().mkpath(carpeta);
        for (const arnes::ArchivoEntrada &d : diarios)
            bien = plat::EscribeArchivoSeguro(QDir(carpeta).filePath(d.nombre), d.datos) && bien;
    }

    // The files that come with the program.
    const QString share = QStringLiteral(DARTOMEL_SHARE_DIR);
    std::vector<arnes::ArchivoEntrada> idioma;
    for (const char *n : {"Castellano.IDI", "Castellano.INI"}) {
        QByteArray datos;
        bien = plat::LeeArchivo(QDir(share).filePath(QLatin1String(n)), datos) && bien;
        idioma.push_back({QLatin1String(n), datos});
    }
    bien = Guarda(salida, "idioma", "castellano.bin", idioma) && bien;
    // Their first lines only: the same sections, fewer texts, many more
    // inputs a second.
    for (arnes::ArchivoEntrada &a : idioma)
        a.datos.truncate(a.datos.lastIndexOf('\n', 3000) + 1);
    bien = Guarda(salida, "idioma", "castellano_corto.bin", idioma) && bien;
    const QString plantillas = QDir(share).filePath(QStringLiteral("Plantillas"));
    std::vector<arnes::ArchivoEntrada> base;
    for (const arnes::ArchivoEntrada &a : Archivos(plantillas))
        if (!a.nombre.contains(QLatin1Char('/'))) base.push_back(a);
    bien = Guarda(salida, "plantillas", "base.bin", base) && bien;
    bien = Guarda(salida, "plantillas", "general.bin", Archivos(QDir(plantillas).filePath(QStringLiteral("general"))))
           && bien;

    // A depot of three rows of every table that takes rows back.
    const std::pair<plat::Tabla *, const char *> tablas[] = {{&DataMod->TablaNomAsg, "nomasg.dbf"},
                                                             {&DataMod->TablaAsig, "asig.dbf"},
                                                             {&DataMod->TablaAsigProf, "asigprof.dbf"},
                                                             {&DataMod->TablaAsigDepart, "asigdepart.dbf"}};
    for (const auto &[t, nombre] : tablas) {
        if (!t->Active()) t->Open();
        plat::CreaTabla(dir.path(), QString::fromLatin1(kArchivoDeposito), t->FieldDefs());
        {
            plat::Tabla d(dir.path(), QString::fromLatin1(kArchivoDeposito));
            d.Open();
            int n = 0;
            for (t->First(); !t->Eof() && n < 3; t->Next(), ++n) {
                d.Append();
                CopiaCampos(*t, d);
                d.Post();
            }
        }
        QByteArray datos;
        plat::LeeArchivo(QDir(dir.path()).filePath(QString::fromLatin1(kArchivoDeposito)), datos);
        const QString carpeta = QDir(salida).filePath(QStringLiteral("deposito"));
        QDir().mkpath(carpeta);
        bien = plat::EscribeArchivoSeguro(QDir(carpeta).filePath(QLatin1String(nombre)), datos) && bien;
    }
    return bien ? 0 : 1;
}

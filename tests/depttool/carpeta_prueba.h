/*
 * Builds a department folder in a fresh temporary directory and reads its fields back for the
 * assertions. The three row structs describe records, and CarpetaPrueba's writers turn them into
 * one table each: every writer creates its table anew and appends one record per row, in the order
 * given. conIndices is read by Indices and Archivo when a table is created, so it must be set
 * before the writers run. Each reader opens its own Tabla, so it sees what the file holds at that
 * moment, not a cached view.
 */
#pragma once
// A department folder for the tests, written with the dBase layer in the
// layout of the main program's department export: the four tables with
// their fields, kinds and widths, under the lower-case names the export
// copies them to.

#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"

#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

struct ProfePrueba
{
    ProfePrueba(QString a, QString n) : abrev(std::move(a)), nombre(std::move(n)) {}
    QString abrev, nombre;
    // Starts as 200 dots, the whole width of CUAD1; cuad2 starts empty, so CUAD2 is blank unless a
    // test fills it.
    std::string cuad1 = std::string(200, '.');
    std::string cuad2;
};

struct AsigPrueba
{
    QString asig, texto, nivel, curso;
    // Defaults let a brace list stop early; for example {"MAT", text, "ESO", "1", 3, 2.5} leaves
    // usados at 0.
    int grupos = 1;
    double horas = 1;
    int usados = 0; // NGRUPOSUSADOS
};

// How the counts are declared: small integers, as the export writes them, or
// the wider integers of another program.
using CampoCuenta = plat::DefCampo (*)(const QString &);

// One record of AsigDeProf.dbf: a teacher and a subject's text, with the
// subject's code, level and course of its line.
struct AsigDeProfPrueba
{
    QString prof, texto;
    // Defaults let a brace list stop after any field: {"ANA", kMat1, 2} gives 2 groups, 0 hours, 0
    // left and empty code, level and course.
    int grupos = 0;
    double horas = 0; // THORASPROF
    int sin = 0;      // NGRUPOSSIN
    QString asig = {}, nivel = {}, curso = {};
};

class CarpetaPrueba
{
public:
    QString Ruta() const { return dir_.path(); }
    // The tables made from here on carry the export's production indexes
    // (.mdx), which the tool writes again when it closes.
    bool conIndices = false;

    // With conRegistro false the table keeps its fields but holds no record. depart.dbf is always
    // created without indexes, whatever conIndices says.
    void Depart(const QString &depart, int ndias, int nhoras, int usarmh, bool conRegistro = true)
    {
        std::vector<plat::DefCampo> campos = {plat::CampoTexto("DEPART", 40), plat::CampoEnteroCorto("NDIAS"),
                                              plat::CampoEnteroCorto("NHORAS"),
                                              plat::CampoEnteroCorto("USARMH")};
        for (int k = 1; k <= 20; ++k)
            campos.push_back(plat::CampoTexto(QStringLiteral("HORA%1").arg(k), 20));
        // Fields 5 onward are HORA1..HORA20, each 20 wide, whatever nhoras is.
        plat::CreaTabla(Ruta(), QStringLiteral("depart.dbf"), campos);
        if (!conRegistro) return;
        plat::Tabla t(Ruta(), QStringLiteral("depart.dbf"));
        t.Open();
        t.Append();
        t.FieldByName("DEPART").SetAsString(depart);
        t.FieldByName("NDIAS").SetAsInteger(ndias);
        t.FieldByName("NHORAS").SetAsInteger(nhoras);
        t.FieldByName("USARMH").SetAsInteger(usarmh);
        // Only the first nhoras labels are filled, capped at 20; nhoras 6 gives "8:00" in HORA1
        // through "13:00" in HORA6.
        for (int k = 1; k <= nhoras && k <= 20; ++k)
            t.FieldByName(QStringLiteral("HORA%1").arg(k)).SetAsString(QStringLiteral("%1:00").arg(7 + k));
        t.Post();
    }

    void Profes(const std::vector<ProfePrueba> &profes)
    {
        plat::CreaTabla(Ruta(), QStringLiteral("profe.dbf"),
                        {plat::CampoTexto("NOMBRE", 40), plat::CampoTexto("ABREV", 10),
                         plat::CampoReal("THORAS"), plat::CampoTexto("DEPART", 40),
                         plat::CampoTexto("CUAD1", 200), plat::CampoTexto("CUAD2", 200)},
                        Indices({"NOMBRE", "ABREV"}), Archivo());
        plat::Tabla t(Ruta(), QStringLiteral("profe.dbf"));
        t.Open();
        for (const ProfePrueba &p : profes) {
            t.Append();
            t.FieldByName("NOMBRE").SetAsString(p.nombre);
            t.FieldByName("ABREV").SetAsString(p.abrev);
            t.FieldByName("THORAS").SetAsFloat(0);
            // Every teacher gets the same department text and 0 hours, whatever the rows hold.
            t.FieldByName("DEPART").SetAsString(QStringLiteral("Matemáticas"));
            t.FieldByName("CUAD1").SetAsAnsi(p.cuad1);
            t.FieldByName("CUAD2").SetAsAnsi(p.cuad2);
            t.Post();
        }
    }

    // `cuenta` sets the field kind of both NGRUPOS and NGRUPOSUSADOS; NHORAS and THORAS stay real.
    void Asignaturas(const std::vector<AsigPrueba> &asigs, CampoCuenta cuenta = plat::CampoEnteroCorto)
    {
        plat::CreaTabla(Ruta(), QStringLiteral("asigdepart.dbf"),
                        {plat::CampoTexto("ASIG", 10), plat::CampoTexto("ASIGTEXT", 100),
                         plat::CampoTexto("NIVEL", 5), plat::CampoTexto("CURSO", 3), cuenta("NGRUPOS"),
                         plat::CampoReal("NHORAS"), cuenta("NGRUPOSUSADOS"), plat::CampoReal("THORAS")},
                        Indices({"ASIGTEXT"}), Archivo());
        plat::Tabla t(Ruta(), QStringLiteral("asigdepart.dbf"));
        t.Open();
        for (const AsigPrueba &a : asigs) {
            t.Append();
            t.FieldByName("ASIG").SetAsString(a.asig);
            t.FieldByName("ASIGTEXT").SetAsString(a.texto);
            t.FieldByName("NIVEL").SetAsString(a.nivel);
            t.FieldByName("CURSO").SetAsString(a.curso);
            t.FieldByName("NGRUPOS").SetAsInteger(a.grupos);
            t.FieldByName("NHORAS").SetAsFloat(a.horas);
            t.FieldByName("NGRUPOSUSADOS").SetAsInteger(a.usados);
            // Stored as groups times hours: 3 groups of 2.5 give 7.5.
            t.FieldByName("THORAS").SetAsFloat(a.grupos * a.horas);
            t.Post();
        }
    }

    void AsigDeProf(const std::vector<AsigDeProfPrueba> &filas, CampoCuenta cuenta = plat::CampoEnteroCorto)
    {
        // `cuenta` sets the kind of NGRUPOSPROF and NGRUPOSSIN; THORASPROF stays real.
        plat::CreaTabla(Ruta(), QStringLiteral("asigdeprof.dbf"),
                        {plat::CampoTexto("PROF", 10), plat::CampoTexto("ASIG", 10),
                         plat::CampoTexto("ASIGTEXT", 100), plat::CampoTexto("NIVEL", 5),
                         plat::CampoTexto("CURSO", 3), cuenta("NGRUPOSPROF"), plat::CampoReal("THORASPROF"),
                         cuenta("NGRUPOSSIN")},
                        Indices({"PROF", "ASIGTEXT"}), Archivo());
        plat::Tabla t(Ruta(), QStringLiteral("asigdeprof.dbf"));
        t.Open();
        for (const AsigDeProfPrueba &f : filas) {
            t.Append();
            t.FieldByName("PROF").SetAsString(f.prof);
            t.FieldByName("ASIG").SetAsString(f.asig);
            t.FieldByName("ASIGTEXT").SetAsString(f.texto);
            t.FieldByName("NIVEL").SetAsString(f.nivel);
            t.FieldByName("CURSO").SetAsString(f.curso);
            t.FieldByName("NGRUPOSPROF").SetAsInteger(f.grupos);
            t.FieldByName("THORASPROF").SetAsFloat(f.horas);
            t.FieldByName("NGRUPOSSIN").SetAsInteger(f.sin);
            t.Post();
        }
    }

    // Every teacher with every subject, as the export writes them.
    void Todas(const std::vector<ProfePrueba> &profes, const std::vector<AsigPrueba> &asigs)
    {
        // Profes and Asignaturas run first, so profe.dbf and asigdepart.dbf are replaced as well.
        Profes(profes);
        Asignaturas(asigs);
        std::vector<AsigDeProfPrueba> filas;
        for (const ProfePrueba &p : profes)
            for (const AsigPrueba &a : asigs)
                filas.push_back({p.abrev, a.texto, 0, 0, 0, a.asig, a.nivel, a.curso});
        AsigDeProf(filas);
    }

    // A field of the `fila`-th record (record order, from 0), read from the file.
    QVariant Valor(const QString &tabla, int fila, const QString &campo) const
    {
        plat::Tabla t(Ruta(), tabla);
        t.Open();
        t.First();
        // The record is reached by stepping `fila` places from the first.
        t.MoveBy(fila);
        return t.FieldByName(campo).Value();
    }
    double Numero(const QString &tabla, int fila, const QString &campo) const
    {
        // A value that does not convert yields 0.
        return Valor(tabla, fila, campo).toDouble();
    }
    std::string Ansi(const QString &tabla, int fila, const QString &campo) const
    {
        plat::Tabla t(Ruta(), tabla);
        t.Open();
        t.First();
        t.MoveBy(fila);
        // The field's raw bytes, undecoded, so code strings compare byte for byte.
        return t.FieldByName(campo).AsAnsi();
    }
    // The record of AsigDeProf.dbf of a teacher and a subject's text, from 0; -1 none.
    int FilaAsigDeProf(const QString &prof, const QString &texto) const
    {
        plat::Tabla t(Ruta(), QStringLiteral("asigdeprof.dbf"));
        t.Open();
        int i = 0;
        // `i` counts records in file order, and the first record that matches gives the result; a
        // table with several such records still yields one.
        for (t.First(); !t.Eof(); t.Next(), ++i)
            if (t.FieldByName("PROF").AsString() == prof && t.FieldByName("ASIGTEXT").AsString() == texto)
                return i;
        return -1;
    }

private:
    std::vector<plat::DefIndice> Indices(std::initializer_list<const char *> campos) const
    {
        std::vector<plat::DefIndice> v;
        // With conIndices false the list is empty, so the table gets no index at all; otherwise
        // there is one index per named field.
        if (conIndices)
            for (const char *c : campos)
                v.push_back(plat::Indice(QString::fromLatin1(c)));
        return v;
    }
    plat::ArchivoIndice Archivo() const
    {
        return conIndices ? plat::ArchivoIndice::Produccion : plat::ArchivoIndice::Ninguno;
    }

    // Created with the object and, by QTemporaryDir's default, removed with everything in it when
    // the object is destroyed.
    QTemporaryDir dir_;
};

#include "core/lectura.h"

#include "core/archivo_datos.h"
#include "core/modulo.h"
#include "core/tablas_trabajo.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/lectura_dorado.h"

#include <functional>

// The records of a data file read and checked, without the generator: every
// check of the file is made here, before anything is laid into the grids.

namespace {

using namespace archivo_dorado;

TEST_F(Lectura, GoldenFileRecordsAreReadAsStored)
{
    const QByteArray dorado = Lee("dorado_o.dat");
    ASSERT_EQ(dorado.size(), kFin);
    ASSERT_EQ(LeeRegistrosDatos(dorado), ResultadoLectura::Leido);

    CompruebaRegistrosDorado();
    // The sessions stand as stored; laying them into the grids and counting
    // the pool teachers is the engine's.
    EXPECT_EQ(Pila[0].Inicio, 0);
    EXPECT_EQ(OcupGrup(0)[1], -1);
    EXPECT_EQ(ListaAsigProf[0].NGRSolucion[1], 0) << "the stored counts are not taken";
    EXPECT_EQ(DatosCargados, 0) << "loaded only when the read ends";

    TerminaLectura();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(ClavesPendientes, 1);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(DatosModificados, 0);
}

TEST_F(Lectura, FillsTheDepartmentAndCellTextTables)
{
    CarpetaPrograma carpeta;
    InteraccionGuionada ui;
    TDataMod modulo;
    ASSERT_TRUE(CreaTablasTrabajo());
    plat::Tabla &dep = modulo.TablaDepart;
    dep.Open();
    dep.Append();
    dep.FieldByName("DEP").SetAsString("Letras");
    dep.Post();
    dep.Close();

    ASSERT_EQ(LeeRegistrosDatos(Lee("dorado_o.dat")), ResultadoLectura::Leido);
    TerminaLectura();
    dep.Open();
    EXPECT_EQ(dep.RecordCount(), 2) << "a department the table holds is not added again";
    EXPECT_TRUE(dep.FindKey({QStringLiteral("Ciencias")}));
    dep.Close();
    plat::Tabla &textos = modulo.TablaTextosCelda;
    textos.Open();
    EXPECT_EQ(textos.RecordCount(), 2);
    EXPECT_TRUE(textos.FindKey({QStringLiteral("Tutoría")}));
    textos.Close();
}

TEST_F(Lectura, ShortFilesAreRefusedInEverySectionAndLeaveTheModelEmpty)
{
    const QByteArray dorado = Lee("dorado_o.dat");
    for (int corte : {40, kNombres + 100, kGrupos + 600, kProfes + 10, kAulas + 523, kEntradas + 1000,
                      kPools + 1, kDepart + 300, kConex + 16000, kMatrices + 50, kComentario + 600,
                      kSesiones + 250, kComentarioSol + 1199, kTextos + 148, kComentarios + 308}) {
        QString detalle;
        EXPECT_EQ(LeeRegistrosDatos(dorado.left(corte), &detalle), ResultadoLectura::Danado) << corte;
        EXPECT_FALSE(detalle.isEmpty());
        EXPECT_TRUE(ModeloVaciado()) << corte;
    }
}

// A save written in place over a longer file and killed before the file was
// cut to its length leaves the end of the old file after the new one:
// nothing is read after the last section, so the new content is what is read.
TEST_F(Lectura, WhatFollowsTheLastSectionIsNotRead)
{
    const QByteArray dorado = Lee("dorado_o.dat");
    ASSERT_EQ(LeeRegistrosDatos(dorado + QByteArray(20000, 'v')), ResultadoLectura::Leido);
    CompruebaRegistrosDorado();
}

TEST_F(Lectura, DamagedValuesAreRefused)
{
    const QByteArray dorado = Lee("dorado_o.dat");
    struct Caso {
        const char *que;
        std::function<void(QByteArray &)> dana;
        ResultadoLectura esperado;
    } casos[] = {
        {"family", [](QByteArray &d) { d[5] = 'X'; }, ResultadoLectura::Incompatible},
        {"version 1", [](QByteArray &d) { d[8] = '1'; }, ResultadoLectura::Incompatible},
        {"unknown version", [](QByteArray &d) { d[8] = 'P'; }, ResultadoLectura::Incompatible},
        {"days", [](QByteArray &d) { d[14] = '9'; }, ResultadoLectura::Danado},
        {"groups beyond capacity", [](QByteArray &d) { d.replace(20, 1, "2000"); }, ResultadoLectura::NoCabe},
        {"header not a number", [](QByteArray &d) { d[20] = 'x'; }, ResultadoLectura::Danado},
        {"teacher ID", [](QByteArray &d) { Pon<std::int32_t>(d, kProfes, 1000); }, ResultadoLectura::Danado},
        {"entry group", [](QByteArray &d) { Pon<std::int32_t>(d, kEntradas + 108, -3); }, ResultadoLectura::Danado},
        {"entry connection", [](QByteArray &d) { Pon<std::int16_t>(d, kEntradas + 162, 1000); },
         ResultadoLectura::Danado},
        {"pool teacher", [](QByteArray &d) { Pon<std::int32_t>(d, kPools + 40, 5000); }, ResultadoLectura::Danado},
        {"matrix wider than the week", [](QByteArray &d) { Pon<std::int32_t>(d, kConex + 32 + 28, 31); },
         ResultadoLectura::Danado},
        {"matrix cell entry", [](QByteArray &d) { Pon<std::int32_t>(d, kMatrices, 10000); },
         ResultadoLectura::Danado},
        {"session group", [](QByteArray &d) { Pon<std::int32_t>(d, kSesiones + 100 + 8, 5000); },
         ResultadoLectura::Danado},
        {"ring that never ends", [](QByteArray &d) { Pon<std::int32_t>(d, kSesiones + 100 + 52, 1); },
         ResultadoLectura::Danado},
        {"link past the stack", [](QByteArray &d) { Pon<std::int32_t>(d, kSesiones + 300 + 52, 4); },
         ResultadoLectura::Danado},
        {"free text cell", [](QByteArray &d) { Pon<std::int16_t>(d, kTextos, 280); }, ResultadoLectura::Danado},
        {"comment resource", [](QByteArray &d) { Pon<std::int32_t>(d, kComentarios + 4, 20000); },
         ResultadoLectura::Danado},
    };
    for (const Caso &c : casos) {
        QByteArray d = dorado;
        c.dana(d);
        EXPECT_EQ(LeeRegistrosDatos(d), c.esperado) << c.que;
        EXPECT_TRUE(ModeloVaciado()) << c.que;
    }

    // A header value that is a number, but of ten digits, is said to be one
    // out of range; one that is no number is said to be that.
    for (const auto &[archivo, dicho] : {std::pair{"danados/datos/cabecera_diez_cifras.dat",
                                                   "cabecera: el número 1234567890 está fuera de rango"},
                                         std::pair{"", "cabecera: un valor no es un número"}}) {
        QByteArray d = *archivo ? Lee(archivo) : dorado;
        if (!*archivo) d[20] = 'x';
        QString detalle;
        EXPECT_EQ(LeeRegistrosDatos(d, &detalle), ResultadoLectura::Danado) << archivo;
        EXPECT_EQ(detalle, QString::fromUtf8(dicho));
        EXPECT_TRUE(ModeloVaciado());
    }

    // The family is compared without regard to case.
    QByteArray minusculas = dorado;
    minusculas.replace(0, 8, "zelvar-v");
    EXPECT_EQ(LeeRegistrosDatos(minusculas), ResultadoLectura::Leido);
}

TEST_F(Lectura, RepairsWhatTheFileMayHoldWrong)
{
    QByteArray d = Lee("dorado_o.dat");
    d[kGrupos + 230 + 3] = 'q';                          // an unknown code in a group's grid
    std::memset(d.data() + kProfes + 524 + 108, 0, 81);  // a teacher without department
    std::memset(d.data() + kEntradas + 37, 0, 11);       // entry 0 names no room
    std::memcpy(d.data() + kEntradas + 520 + 48, "AU1", 4); // entry 1 names two rooms
    Pon<std::int32_t>(d, kPools, 7);                     // a pool row out of its slot
    ASSERT_EQ(LeeRegistrosDatos(d), ResultadoLectura::Leido);
    EXPECT_EQ(ListaGrup[0].CUAD[3], '.');
    EXPECT_STREQ(ListaProf[1].DEPART, "-");
    EXPECT_TRUE(UltimasTablasLeidas().departamentos.contains(QStringLiteral("-")));
    EXPECT_EQ(ListaAsig[0].IdAula, IdVacio);
    EXPECT_EQ(ListaAsig[1].IdAula, IdVarios);
    EXPECT_EQ(AulaIndet, 1);
    EXPECT_EQ(ListaAsigProf[0].ID, IdVacio);
    EXPECT_EQ(NAsigProf, 0);
}

TEST_F(Lectura, ValuesOutOfTheirRangesAreHeldToThem)
{
    // A header value changed by its place among the header's numbers.
    auto cabecera = [](QByteArray &d, int valor, const char *texto) {
        qsizetype fin = 0;
        for (int k = 0; k < 31; ++k)
            fin = d.indexOf(' ', fin) + 1;
        QList<QByteArray> v = d.left(fin - 1).split(' ');
        v[valor] = texto;
        d = v.join(' ') + ' ' + d.mid(fin);
    };
    QByteArray d = Lee("dorado_o.dat");
    std::memset(d.data() + kNombres + 4, 'x', 81);    // a name without its end
    Pon<std::int32_t>(d, kNombres + 112, 9);          // a brush style no window has
    Pon<std::int32_t>(d, kNombres + 120, 5);          // activity
    Pon<std::int32_t>(d, kGrupos + 100, -1);          // pupils of a group
    Pon<std::int32_t>(d, kAulas + 100, 1000000);      // pupils of a room
    Pon<std::int32_t>(d, kProfes + 4, 2000000000);    // a grid line
    Pon<std::int32_t>(d, kProfes + 104, -5);          // a daily minimum
    Pon<std::int16_t>(d, kEntradas + 158, -7);        // pupils of an entry
    d[kPools + 182] = char(200);                      // groups of a pool teacher: -56
    d[kPools + 183] = char(120);
    d[kDepart + 4] = 7;                               // a department line's mark
    Pon<std::int32_t>(d, kDepart + 108, -3);          // its groups
    Pon<std::int32_t>(d, kDepart + 312, 500);         // groups of its first teacher
    Pon<std::int32_t>(d, kConex + 32 + 16, 9);        // a connection's kind
    Pon<std::int32_t>(d, kConex + 32 + 8, 99);        // its brush style
    d[kSesiones + 56] = char(0xFF);                   // every flag of a session
    Pon<std::int32_t>(d, kSesiones + 68, 1000000000); // its pupils
    Pon<std::int16_t>(d, kTextos + 148, -1);          // a free text set free...
    std::memset(d.data() + kTextos + 148 + 16, 'y', 26); // ...with a line without its end
    cabecera(d, 17, "99");                            // the default daily maximum
    cabecera(d, 20, "7");                             // sessions at the half hour
    ASSERT_EQ(LeeRegistrosDatos(d), ResultadoLectura::Leido);
    EXPECT_EQ(std::strlen(ListaNomAsg[0].NOMBRE), 80u);
    EXPECT_EQ(ListaNomAsg[0].ESTILOFOND, 0);
    EXPECT_EQ(ListaNomAsg[0].ACTIV, 1);
    EXPECT_EQ(ListaGrup[0].MAXALUM, 0);
    EXPECT_EQ(ListaAula[0].MAXALUM, 999999);
    EXPECT_EQ(ListaProf[0].N, 999999);
    EXPECT_EQ(ListaProf[0].MINHDIA, 0);
    EXPECT_EQ(ListaAsig[0].NALUM, 0);
    EXPECT_EQ(ListaAsigProf[0].NGR[0], 0);
    EXPECT_EQ(ListaAsigProf[0].NGR[1], 99);
    EXPECT_EQ(ListaAsigDepart[0].MARCA, 1);
    EXPECT_EQ(ListaAsigDepart[0].NGRUPOS, 0);
    EXPECT_EQ(ListaAsigDepart[0].NGR[0], 99);
    EXPECT_EQ(ListaConex[1].Tipo, 0);
    EXPECT_EQ(ListaConex[1].EstiloFondo, 5);
    EXPECT_EQ(Pila[0].Flags, kFijada | kMarcada);
    EXPECT_EQ(Pila[0].NAlum, 9999);
    EXPECT_EQ(std::strlen(ListaTextosLibres[1].Lineas[0]), 25u);
    EXPECT_EQ(MaxHoras, 20);
    EXPECT_EQ(SesionesEnMitad, 1);
    // The capacities and pupils held are named, with both values, for the
    // user to be told.
    const QLatin1String grupo(ListaGrup[0].ABREV), aula(ListaAula[0].ABREV);
    const QLatin1String asig(ListaAsig[0].ASIG), grupoAsig(ListaAsig[0].GRUP);
    EXPECT_EQ(UltimosValoresAjustados(),
              (QStringList{QStringLiteral("Grupo %1: máximo de alumnos -1, queda en 0").arg(grupo),
                           QStringLiteral("Aula %1: máximo de alumnos 1000000, queda en 999999").arg(aula),
                           QStringLiteral("Asignatura %1 %2: -7 alumnos, quedan 0").arg(asig, grupoAsig)}));

    // A teacher whose daily maximum is 1 500 000 000 hours (twice that
    // overflowed the run's tests): the most hours a day has.
    ASSERT_EQ(LeeRegistrosDatos(Lee("danados/datos/maxhdia_enorme.dat")), ResultadoLectura::Leido);
    EXPECT_EQ(ListaProf[0].MAXHDIA, 20);
}

// Capacities other programs write for "no limit" (a room of 30000 pupils, a
// group of 12000) are kept as read, nothing told, and written back as read.
TEST_F(Lectura, LargeCapacitiesAreKeptAsRead)
{
    QByteArray d = Lee("dorado_o.dat");
    Pon<std::int32_t>(d, kGrupos + 100, 12000);
    Pon<std::int32_t>(d, kAulas + 100, 30000);
    ASSERT_EQ(LeeRegistrosDatos(d), ResultadoLectura::Leido);
    EXPECT_EQ(ListaGrup[0].MAXALUM, 12000);
    EXPECT_EQ(ListaAula[0].MAXALUM, 30000);
    EXPECT_TRUE(UltimosValoresAjustados().isEmpty());
    const QByteArray escrito = SerializaDatos();
    ASSERT_EQ(escrito.size(), d.size());
    EXPECT_EQ(escrito.mid(kGrupos + 100, 4), d.mid(kGrupos + 100, 4));
    EXPECT_EQ(escrito.mid(kAulas + 100, 4), d.mid(kAulas + 100, 4));
}

} // namespace

#pragma once
// The golden data file tests/data/dorado_o.dat as the reader's tests take
// it: its bytes, where its sections begin (from the layout tables), a way to
// damage a value, what its records read back as and the model a refused file
// must leave.

#include "core/lectura.h"
#include "core/modelo.h"
#include "platform/escritura.h"
#include "support/carpeta_programa.h"
#include "support/modelo_vacio.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstring>

namespace archivo_dorado {

inline QByteArray Lee(const QString &nombre)
{
    QByteArray d;
    plat::LeeArchivo(DatoPrueba(nombre), d);
    return d;
}

// Where the sections of dorado_o.dat begin.
constexpr int kNombres = 74, kGrupos = 322, kProfes = 1370, kAulas = 2418, kEntradas = 2942, kPools = 4502,
              kDepart = 4706, kConex = 5270, kMatrices = 37270, kComentario = 37558, kSesiones = 38758,
              kComentarioSol = 39158, kTextos = 40358, kComentarios = 40654, kFin = 42194;

template <class T> void Pon(QByteArray &d, int off, T v)
{
    std::memcpy(d.data() + off, &v, sizeof v);
}

// The records of dorado_o.dat as a read gives them, whether or not its
// placements are laid: the header's values, a field of each kind of record,
// the connection matrices at the stride of the week, the free texts, the
// comments and what goes to the working tables.
inline void CompruebaRegistrosDorado()
{
    EXPECT_EQ(VersionDatos, 'O');
    EXPECT_EQ(Corte1, 3);
    EXPECT_EQ(NBloques, 2);
    EXPECT_EQ(LimitesBloque[1], 6);
    EXPECT_EQ(LimitesBloque[2], 12);
    EXPECT_STREQ(ListaNomAsg[0].ABREV8, "MATES");
    EXPECT_STREQ(ListaGrup[1].NIVEL, "ESO");
    EXPECT_STREQ(ListaGrup[1].TUTOR, "PR2");
    EXPECT_STREQ(ListaProf[0].DEPART, "Ciencias");
    EXPECT_EQ(ListaAula[0].CUAD[2], '2');
    EXPECT_EQ(ListaAsig[0].IdAula, 0);
    EXPECT_EQ(ListaAsig[2].IdAula, IdVacio);
    EXPECT_STREQ(ListaAsigDepart[0].GR[0], "1A 1B");
    // The matrix comes back at the stride of the week: 30 columns.
    EXPECT_EQ(ListaConex[1].Columnas, 30);
    EXPECT_EQ(RegCeldaConex(1, 1, 2)->Asig, 1);
    EXPECT_EQ(RegCeldaConex(1, 2, 2)->Duracion, 1);
    EXPECT_EQ(RegCeldaConex(1, 0, 5)->Asig, IdVacio);
    EXPECT_EQ(ListaConex[2].Columnas, 7);
    EXPECT_EQ(NTextosLibres, 2);
    EXPECT_EQ(ListaTextosLibres[1].Grup, 1);
    EXPECT_STREQ(ComentariosHorarios[0].Texto, "Grupo de ma\xF1" "ana");
    EXPECT_EQ(UltimasTablasLeidas().departamentos, (QStringList{"Ciencias", "Letras"}));
    EXPECT_EQ(UltimasTablasLeidas().textosCelda, (QStringList{"Guardia", QStringLiteral("Tutoría")}));
}

inline bool ModeloVaciado()
{
    return NNomAsg == 0 && NGrup == 0 && NProf == 0 && NAula == 0 && NAsig == 0 && !DatosCargados &&
           !HaySolucion && Pila[0].Asig == IdVacio && OcupProf(0)[0] == -1 && OcupAula(0)[0] == -1 &&
           ListaConex[1].Filas == 0 && ComentariosHorarios[0].Id == IdVacio;
}

} // namespace archivo_dorado

class Lectura : public ModeloVacio
{
protected:
    void TearDown() override
    {
        ArchivoDatos.clear();
        NombreDatos.clear();
        DatosCargados = HaySolucion = 0;
    }
};

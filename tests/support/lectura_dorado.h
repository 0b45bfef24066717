#pragma once
// The golden data file tests/data/dorado_o.dat as the reader's tests take
// it: its bytes, where its sections begin (from the layout tables), a way to
// damage a value, and the model a refused file must leave.

#include "core/modelo.h"
#include "platform/escritura.h"
#include "support/carpeta_programa.h"
#include "support/modelo_vacio.h"

#include <QByteArray>
#include <QString>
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

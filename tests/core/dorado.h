/*
 * Builds a small timetable data set directly in the model's global tables, one field at a time.
 * Construye is the entry point and expects an emptied model. It fills, in turn, the settings,
 * subject names, groups, teachers, the room, entries, a pool row, a department row, connection 1's
 * matrix, four stack sessions and free texts. The helpers each build one record: Texto and
 * DORADO_TEXTO store UTF-8 text in fixed-width fields, CeldaVacia and CeldaDe make connection
 * cells, and Sesion and Entrada fill a stack slot or entry row in place and return it for later
 * edits.
 */
#pragma once
// The small data set of tests/data/dorado_o.dat, built in memory field by
// field. hacer_dorado.py writes the file from the format's layout tables;
// keep the two in step.

#include "core/modelo.h"
#include "platform/codepage.h"

#include <cstring>
#include <string_view>

namespace dorado {

// Converts the UTF-8 text to a QString and hands it to plat::CopiaAnsiCampo, which writes it into
// the ancho-byte field; the accented literals in Construye go through this conversion.
inline void Texto(char *campo, std::size_t ancho, std::string_view utf8)
{
    plat::CopiaAnsiCampo(campo, ancho, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}
// Takes sizeof of the field itself, so it only gives the field width for array members; on a
// pointer it would give the pointer's size.
#define DORADO_TEXTO(campo, texto) ::dorado::Texto(campo, sizeof(campo), texto)

// A cell with no occupant: IdVacio or -1 in every id and position, and 255 as duration.
inline CeldaConexRec CeldaVacia()
{
    CeldaConexRec c{};
    c.Asig = IdVacio;
    c.Duracion = 255;
    c.Parte = c.NPartes = -1;
    c.NCon = c.GrupoPartes = IdVacio;
    c.Inicio = c.Sesion = -1;
    return c;
}

// Starts from an empty cell and fills in a single-part occupant: part 0 of 1 in connection 1,
// leaving Inicio and Sesion at -1.
inline CeldaConexRec CeldaDe(int asig, int dur)
{
    CeldaConexRec c = CeldaVacia();
    c.Asig = asig;
    c.Duracion = std::uint8_t(dur);
    c.Parte = 0;
    c.NPartes = 1;
    c.NCon = 1;
    return c;
}

// Resets stack slot i with VaciaSesion before filling it, so nothing from an earlier test leaks
// in. Every session gets duration 2 and no pool row; callers override these on the returned
// reference, as session 2 does.
inline SesionRec &Sesion(int i, int asig, int nomasg, int grup, int prof, int aula, int sig, int flags,
                         int inicio, int nalum, char edificio, int ncon, int fila, int col)
{
    SesionRec &s = Pila[i];
    VaciaSesion(s);
    s.Asig = asig;
    s.NomAsg = nomasg;
    s.Grup = grup;
    s.Prof = prof;
    s.Aula = aula;
    s.FilaAsigProf = IdVacio;
    s.SigConectada = sig;
    s.Flags = std::uint8_t(flags);
    s.Inicio = inicio;
    s.Duracion = 2;
    s.NAlum = nalum;
    s.Tipo = ' ';
    s.Edificio = std::uint8_t(edificio);
    s.NCon = std::int16_t(ncon);
    s.FilaMatriz = std::int8_t(fila);
    s.ColMatriz = std::int8_t(col);
    return s;
}

// The ids list fills IdNomAsg, IdGrup, IdProf, IdAula and IdActiv in that order, and e.ID is set
// to the row index i.
inline AsigRec &Entrada(int i, const char *a, const char *g, const char *p, const char *aula,
                        std::initializer_list<int> ids, const char *nhoras, const char *sesi, int nalum, int ncon,
                        const char *sesicon)
{
    AsigRec &e = ListaAsig[i];
    e.ID = i;
    DORADO_TEXTO(e.ASIG, a);
    DORADO_TEXTO(e.GRUP, g);
    DORADO_TEXTO(e.PROF, p);
    DORADO_TEXTO(e.AULA[0], aula);
    std::int32_t *campos[5] = {&e.IdNomAsg, &e.IdGrup, &e.IdProf, &e.IdAula, &e.IdActiv};
    int k = 0;
    for (int v : ids)
        *campos[k++] = v;
    DORADO_TEXTO(e.NHORAS, nhoras);
    DORADO_TEXTO(e.SESI, sesi);
    e.NALUM = std::int16_t(nalum);
    e.TIPO = ' ';
    e.NCON = std::int16_t(ncon);
    DORADO_TEXTO(e.SESICON, sesicon);
    return e;
}

// The data set on an empty model (BorraDatos and BorraSolucion(1) done).
inline void Construye()
{
    NDias = 5;
    NHoras = 6;
    Corte1 = 3;
    Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    MaxHoras = 5;
    MinHoras = 2;
    MediasHoras = SesionesEnMitad = AulaIndet = ConexFlex = NoNuevosNombres = 0;
    PrGrAs = ProfIndet = MacrosPref = 1;

    NomAsgRec &m = ListaNomAsg[0];
    m.ID = 0;
    DORADO_TEXTO(m.NOMBRE, "Matemáticas");
    DORADO_TEXTO(m.ABREV, "MAT");
    DORADO_TEXTO(m.ABREV8, "MATES");
    m.POND = 1;
    m.COLORFONDO = 0x8080FF;
    m.ESTILOFOND = 5;
    NomAsgRec &l = ListaNomAsg[1];
    l.ID = 1;
    DORADO_TEXTO(l.NOMBRE, "Lengua");
    DORADO_TEXTO(l.ABREV, "LEN");
    l.POND = 2;
    l.COLORFONDO = ColorPaleta(1);
    l.ESTILOFOND = 4;
    l.COLORFUENT = 0x00FFFFFF;
    NNomAsg = 2;

    const char *letras[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        GrupRec &g = ListaGrup[i];
        g.ID = i;
        g.N = 10 * (i + 1);
        DORADO_TEXTO(g.TURNO, "M");
        DORADO_TEXTO(g.NIVEL, "ESO");
        DORADO_TEXTO(g.CURSO, "1");
        DORADO_TEXTO(g.GRUPO, letras[i]);
        DORADO_TEXTO(g.TUTOR, i ? "PR2" : "PR1");
        DORADO_TEXTO(g.ABREV, i ? "1B" : "1A");
        g.MAXALUM = i ? 28 : 30;
        DORADO_TEXTO(g.DESCRIP, i ? "Primero B" : "Primero A");
    }
    ListaGrup[0].CUAD[0] = ListaGrup[0].CUAD[1] = 'x';
    NGrup = 2;

    ProfRec &p1 = ListaProf[0];
    p1.ID = 0;
    p1.N = 10;
    DORADO_TEXTO(p1.NOMBRE, "Ana Pérez");
    DORADO_TEXTO(p1.ABREV, "PR1");
    p1.MAXHDIA = 5;
    p1.MINHDIA = 2;
    DORADO_TEXTO(p1.DEPART, "Ciencias");
    // Copies exactly four bytes, with no terminator.
    std::memcpy(p1.PREF, "Ax04", 4);
    p1.CUAD[58] = p1.CUAD[59] = 'p';
    ProfRec &p2 = ListaProf[1];
    p2.ID = 1;
    p2.N = 20;
    DORADO_TEXTO(p2.NOMBRE, "Luis Gómez");
    DORADO_TEXTO(p2.ABREV, "PR2");
    p2.MAXHDIA = 4;
    p2.MINHDIA = 1;
    DORADO_TEXTO(p2.DEPART, "Letras");
    NProf = 2;

    AulaRec &a = ListaAula[0];
    a.ID = 0;
    a.N = 10;
    DORADO_TEXTO(a.NOMBRE, "Aula 1");
    DORADO_TEXTO(a.ABREV, "AU1");
    a.MAXALUM = 30;
    DORADO_TEXTO(a.EDIFICIO, "A");
    // In the checker's reading, a digit in a room's CUAD is that slot's capacity; here slot 2 of
    // room 0 holds two.
    a.CUAD[2] = '2';
    NAula = 1;

    // Entry 0 asks for two hours and is matched by sessions 0 and 3, while entries 1 and 2 get one
    // session each. Entry 2 is the pool entry: teacher IdVarios, no room and no connection.
    Entrada(0, "MAT", "1A", "PR1", "AU1", {0, 0, 0, 0, IdVacio}, "2", "11", 25, 1, "1");
    Entrada(1, "LEN", "1B", "PR2", "AU1", {1, 1, 1, 0, IdVacio}, "1", "1", 20, 1, "1");
    Entrada(2, "MAT", "1B", "*", "", {0, 1, IdVarios, IdVacio, IdVacio}, "1", "1", 20, IdVacio, "");
    NAsig = 3;

    // Pool row 0 offers PR1 and PR2 for MAT. NGRSolucion[1] = 1 counts session 2, whose chosen
    // teacher is index 1.
    AsigProfRec &pool = ListaAsigProf[0];
    pool.ID = 0;
    pool.IdNomAsg = 0;
    DORADO_TEXTO(pool.ASIG, "MAT");
    DORADO_TEXTO(pool.NIVEL, "ESO");
    DORADO_TEXTO(pool.CURSO, "1");
    pool.IdPR[0] = 0;
    pool.IdPR[1] = 1;
    DORADO_TEXTO(pool.PR[0], "PR1");
    DORADO_TEXTO(pool.PR[1], "PR2");
    pool.NGR[0] = pool.NGR[1] = 1;
    pool.NGRSolucion[1] = 1;
    NAsigProf = 1;

    AsigDepartRec &d = ListaAsigDepart[0];
    d.ID = 0;
    d.MARCA = 1;
    DORADO_TEXTO(d.DEPART, "Ciencias");
    d.IdNomAsg = 0;
    DORADO_TEXTO(d.ASIG, "MAT");
    DORADO_TEXTO(d.NIVEL, "ESO");
    DORADO_TEXTO(d.CURSO, "1");
    DORADO_TEXTO(d.NHORAS, "2");
    DORADO_TEXTO(d.SESI, "11");
    d.NGRUPOS = 2;
    // Two groups at two hours each give THORAS 4.
    d.THORAS = 4;
    DORADO_TEXTO(d.GRUPOS, "1A 1B");
    d.IdPR[0] = 0;
    DORADO_TEXTO(d.PR[0], "PR1");
    d.NGR[0] = 2;
    DORADO_TEXTO(d.GR[0], "1A 1B");
    NAsigDepart = 1;

    // Connection 1 as a preparation leaves it: stride W = 30.
    const int w = NDias * NHoras;
    ListaConex[1].Filas = 2;
    ListaConex[1].Columnas = w;
    std::vector<CeldaConexRec> &mat = AnexoConex[1].Matriz;
    // Holds 3 * w + 1 cells for a two-row matrix. Row 0 has entry 0 at column 0. Index w + 2 = 32
    // puts entry 1 at row 1, column 2. The cells from 2w = 60 on get durations 0, 0 and 1.
    mat.assign(std::size_t(3 * w + 1), CeldaVacia());
    mat[0] = CeldaDe(0, 2);
    mat[std::size_t(w) + 2] = CeldaDe(1, 2);
    mat[std::size_t(2 * w)].Duracion = 0;
    mat[std::size_t(2 * w) + 1].Duracion = 0;
    mat[std::size_t(2 * w) + 2].Duracion = 1;
    // Connection 2 gets a column count but no matrix.
    ListaConex[2].Columnas = 7;

    DORADO_TEXTO(ComentarioDatos, "Datos de prueba");
    DORADO_TEXTO(ComentarioSolucion, "Solución");

    // Sessions 0 and 1 link to each other and form one ring, while sessions 2 and 3 each link to
    // themselves. Their matrix positions match connection 1: session 0 at (0, 0), session 1 at (1,
    // 2), and session 3 at (0, 1).
    Sesion(0, 0, 0, 0, 0, 0, 1, kFijada, 0, 25, 'A', 1, 0, 0);
    Sesion(1, 1, 1, 1, 1, 0, 0, 0, 0, 20, 'A', 1, 1, 2);
    // Session 2 has IdVarios as teacher, resolved through ProfElegido 1 and pool row 0; with 12
    // slots a day, Inicio 4 is day 0, slot 4.
    SesionRec &s2 = Sesion(2, 2, 0, 1, IdVarios, IdVacio, 2, kMarcada, 4, 20, '\0', IdVacio, 0, 0);
    s2.ProfElegido = 1;
    s2.FilaAsigProf = 0;
    // Left unplaced, with Inicio -1 and no connection.
    Sesion(3, 0, 0, 0, 0, 0, 3, 0, -1, 25, 'A', IdVacio, 0, 1);
    UltimaSesion = 3;

    // Free texts use slots 0 and 2 and leave slot 1 empty; NTextosLibres counts the two in use.
    TextoLibreRec &t0 = ListaTextosLibres[0];
    t0.Celda = 5;
    t0.Prof = 0;
    DORADO_TEXTO(t0.Lineas[0], "Guardia");
    TextoLibreRec &t2 = ListaTextosLibres[2];
    t2.Celda = 7;
    t2.Grup = 1;
    DORADO_TEXTO(t2.Lineas[0], "Tutoría");
    NTextosLibres = 2;

    ComentariosHorarios[0].Tipo = 'G';
    ComentariosHorarios[0].Id = 0;
    DORADO_TEXTO(ComentariosHorarios[0].Texto, "Grupo de mañana");
}

#undef DORADO_TEXTO

} // namespace dorado

/*
 * Keeps the pool of timetable comments in step with the resource tables: a resource is known by
 * its table's kind letter and its record's ID, and a record whose Id is IdVacio is free. Reads
 * copy a comment into ComentarioHorario, saves store that buffer back, deletion frees records, and
 * the merge refills the pool from companion data; each looks only at the first ComentariosEnUso
 * records.
 */
#include "core/comentarios.h"

#include "core/busquedas.h"

#include <algorithm>
#include <cstring>

namespace {

// A freed record holds zero bytes except Id, which is set to IdVacio, the free mark every search
// here tests.
void LiberaComentario(ComentarioHorarioRec &c)
{
    std::memset(&c, 0, sizeof c);
    c.Id = IdVacio;
}

// The id of the resource at `indice`, or IdVacio when there is none.
std::int32_t IdRecurso(const ProfRec *tabla, int indice)
{
    // An index outside the table's capacity names no resource, and neither does any index when
    // that capacity is negative.
    if (indice < 0 || indice >= CapacidadTabla(tabla)) return IdVacio;
    return tabla[indice].ID;
}

} // namespace

char TipoComentario(const ProfRec *tabla)
{
    if (!tabla) return 0;
    if (tabla == ListaProf) return 'P';
    if (tabla == ListaGrup) return 'G';
    if (tabla == ListaAula) return 'A';
    return 0;
}

int ComentariosEnUso()
{
    return std::clamp(NProf + NGrup + NAula, 0, NumComentariosHorarios());
}

int LeeComentario(const ProfRec *tabla, int indice)
{
    // Emptied first, so every return of 0 leaves the buffer empty.
    std::memset(ComentarioHorario, 0, sizeof ComentarioHorario);
    const char tipo = TipoComentario(tabla);
    const std::int32_t id = IdRecurso(tabla, indice);
    if (!tipo || id == IdVacio) return 0;

    const int n = ComentariosEnUso();
    int hallado = -1;
    // One pass finds the first record of the resource and frees later ones: with records 2 and 5
    // both for teacher ID 7, record 2 is read and record 5 freed.
    for (int i = 0; i < n; ++i) {
        ComentarioHorarioRec &c = ComentariosHorarios[i];
        if (c.Id == IdVacio) {
            LiberaComentario(c);
            continue;
        }
        if (hallado < 0) {
            if (c.Tipo == tipo && c.Id == id) hallado = i;
        } else if (c.Tipo == tipo && c.Id == id) {
            LiberaComentario(c);
        }
    }
    if (hallado < 0) return 0;
    std::memcpy(ComentarioHorario, ComentariosHorarios[hallado].Texto, sizeof ComentarioHorario);
    ComentarioHorario[sizeof ComentarioHorario - 1] = '\0';
    return 1;
}

void GuardaComentario(const ProfRec *tabla, int indice)
{
    const char tipo = TipoComentario(tabla);
    const std::int32_t id = IdRecurso(tabla, indice);
    if (!tipo || id == IdVacio) return;

    if (!ComentarioHorario[0]) return;
    const int n = ComentariosEnUso();
    int propio = -1, libre = -1;
    // Stops at the resource's own record; a free record met before it is remembered but used only
    // when no own record is in use.
    for (int i = 0; i < n && propio < 0; ++i) {
        const ComentarioHorarioRec &c = ComentariosHorarios[i];
        if (c.Tipo == tipo && c.Id == id)
            propio = i;
        else if (libre < 0 && c.Id == IdVacio)
            libre = i;
    }
    const int destino = propio >= 0 ? propio : libre;
    if (destino < 0) return;
    ComentarioHorarioRec &c = ComentariosHorarios[destino];
    c.Id = id;
    c.Tipo = tipo;
    std::memcpy(c.Texto, ComentarioHorario, sizeof c.Texto);
    c.Texto[sizeof c.Texto - 1] = '\0';
}

bool BorraComentario(const ProfRec *tabla, int indice)
{
    const char tipo = TipoComentario(tabla);
    const std::int32_t id = IdRecurso(tabla, indice);
    if (!tipo || id == IdVacio) return false;
    bool tenia = false;
    const int n = ComentariosEnUso();
    for (int i = 0; i < n; ++i) {
        ComentarioHorarioRec &c = ComentariosHorarios[i];
        if (c.Tipo != tipo || c.Id != id) continue;
        LiberaComentario(c);
        tenia = true;
    }
    return tenia;
}

int FundeComentariosCompanero(const QByteArray &datos)
{
    const int capacidad = NumComentariosHorarios();
    const char *p = datos.constData();
    const qsizetype total = datos.size();
    int leidos = 0;
    // Stops before a record the data hold only in part, or once the pool is full.
    for (qsizetype pos = kCabeceraCompanero; pos + kRegistroCompanero <= total && leidos < capacidad;
         pos += kRegistroCompanero) {
        const char *r = p + pos;
        const unsigned char tipo = static_cast<unsigned char>(r[0]);
        ProfRec *tabla = tipo == 'P' ? ListaProf : tipo == 'G' ? ListaGrup : tipo == 'A' ? ListaAula : nullptr;
        // An unknown kind ends the merge; kind 255 takes a slot as a free record.
        if (!tabla && tipo != kComentarioVacio) break;

        // Fills the pool from slot 0 on, over what those slots held; slots after the last one
        // taken keep theirs.
        ComentarioHorarioRec &c = ComentariosHorarios[leidos++];
        std::memset(&c, 0, sizeof c);
        c.Tipo = static_cast<char>(tipo);
        c.Id = IdVacio;
        if (tabla) {
            char abrev[6] = {};
            std::memcpy(abrev, r + 1, 5);
            std::int32_t cuenta = tabla == ListaProf ? NProf : tabla == ListaGrup ? NGrup : NAula;
            // BuscaAbrev bounds its search by *NBuscaAbrev, so it points at this table's count
            // during the call and is restored after.
            std::int32_t *antes = NBuscaAbrev;
            NBuscaAbrev = &cuenta;
            c.Id = BuscaAbrev(tabla, abrev, -1);
            NBuscaAbrev = antes;
        }
        std::memcpy(c.Texto, r + 6, 299);
        c.Texto[299] = '\0';
    }
    return leidos;
}

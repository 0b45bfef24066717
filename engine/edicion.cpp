/*
 * Manual editing of the timetable: describing the session or free text picked for a move, toggling
 * the fixed and marked flags of rings, removing, and putting at a cell. MuestraSesion and
 * MuestraTextoLibre set the shared SesionMovida and TextoMovido. PonEnCelda reads them, runs
 * DiagnosticoMovimiento into a VerCambios viewer, asks the user, then removes the displaced rings
 * and puts the session or text. Elecciones snapshots the chosen rooms and pool teachers so a
 * refused move can be undone. MarcasDelActo records the flags of placed fixed or marked rings and
 * gives them back after the stack is rebuilt, following sessions across EpocaSolucion.
 */
#include "engine/edicion.h"

#include "core/estados.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "engine/cuadros.h"
#include "engine/diagnostico.h"
#include "engine/edicion_textos.h"
#include "engine/hueco.h"
#include "engine/profindet.h"
#include "engine/propuestas.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "engine/vercambios.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

// The session picked for a move, -1 none. MuestraSesion sets it and MuestraTextoLibre clears it.
// When it is -1 and TextoMovido.Celda is -1, PonEnCelda has nothing to put.
std::int32_t SesionMovida = -1;
// The free text picked for a move. MuestraSesion empties it and MuestraTextoLibre copies a text
// into it, so at most one of the two is being moved.
TextoLibreRec TextoMovido = [] {
    TextoLibreRec t;
    VaciaTextoLibre(t);
    return t;
}();
// The fields of the last session description. Clearing it keeps PatronAula and MarcaPool.
SesionEscritaRec SesionEscrita;

namespace {

// Receiver of the descriptions, set by FijaVistaDescripcion. While it is null, Muestra does
// nothing.
VistaDescripcion *gVista = nullptr;

// The slot of a cell, or -1 outside the days and hours in use.
int CeldaDe(int dia, int mitad)
{
    // The slot is dia * CeldasDia() + mitad. With 12 half-hours a day, day 2 and half 3 give slot
    // 27, which must also be below CeldasUsadas().
    const int d = CeldasDia();
    if (dia < 0 || mitad < 0 || mitad >= d || dia * d + mitad >= CeldasUsadas()) return -1;
    return dia * d + mitad;
}

// The session of a cell of a timetable (a room's first layer); -1 none.
int SesionCelda(const ProfRec *tabla, int fila, int dia, int mitad)
{
    // The slot's entry counts only if SesionEnUso accepts it, so empty or stale values give -1.
    const std::int32_t *o = Ocupacion(tabla, fila);
    const int c = CeldaDe(dia, mitad);
    if (!o || c < 0) return -1;
    return SesionEnUso(o[c]) ? o[c] : -1;
}

QString Abrev(const ProfRec *tabla, std::int32_t id)
{
    // An id that is not a real resource gives an empty string.
    return RecursoReal(tabla, id) ? plat::DesdeAnsiCampo(tabla[id].ABREV, sizeof tabla[id].ABREV) : QString();
}

QString Reasignado(const ProfRec *tabla, std::int32_t id)
{
    // The reassigned resource's abbreviation in parentheses, appended after the original in the
    // descriptions.
    return RecursoReal(tabla, id) ? QStringLiteral("(%1)").arg(Abrev(tabla, id)) : QString();
}

void Muestra(const QString &estado, const QString &panel)
{
    if (gVista) gVista->Descripcion(estado, panel);
}

void PonBit(int s, std::uint8_t bit, bool valor)
{
    // Every member of the ring gets the same state of the bit, so a ring never shows mixed flags
    // after this.
    RecorreAnillo(s, [&](int, SesionRec &m) {
        m.Flags = valor ? std::uint8_t(m.Flags | bit) : std::uint8_t(m.Flags & ~bit);
        return true;
    });
    SolucionModificada = 1;
}

// Every session of the row's timetable, and its ring, gets the state that
// the cell's session has of `bit`; the other of fixed and marked is cleared.
void ExtiendeEnHorario(const ProfRec *tabla, int fila, int dia, int mitad, std::uint8_t bit)
{
    const int s = SesionCelda(tabla, fila, dia, mitad);
    if (s < 0) return;
    // Only the chosen bit survives in nuevo. Each session then keeps just kEnBusqueda plus nuevo,
    // which also clears the other of fixed and marked. A ring spanning several slots is walked
    // once per slot, always with the same value.
    const std::uint8_t nuevo = Pila[s].Flags & bit;
    const std::int32_t *o = Ocupacion(tabla, fila);
    const int usadas = CeldasUsadas();
    for (int c = 0; c < usadas; ++c)
        if (SesionEnUso(o[c]))
            RecorreAnillo(o[c], [&](int, SesionRec &m) {
                m.Flags = std::uint8_t((m.Flags & kEnBusqueda) | nuevo);
                return true;
            });
    SolucionModificada = 1;
}

bool TextoVacio(const TextoLibreRec &t)
{
    // A text counts as empty when every line starts with a terminating zero.
    for (const auto &l : t.Lineas)
        if (l[0] != 0) return false;
    return true;
}

// The pool rows of the members of s's ring that take their teacher from a pool.
std::set<int> FilasPool(int s)
{
    // A set, so a pool row shared by several members is recounted only once. Only members whose
    // teacher is IdVarios or above and whose row is in range count.
    std::set<int> filas;
    RecorreAnillo(s, [&](int, SesionRec &m) {
        if (TieneAsig(m) && m.Prof >= IdVarios && m.FilaAsigProf >= 0 && m.FilaAsigProf < MaxAsigProf)
            filas.insert(m.FilaAsigProf);
        return true;
    });
    return filas;
}

// The free texts at slot `celda` that share a teacher, group or room with the
// text being moved: those the move deletes.
void BorraTextosCompartidos(int celda)
{
    // Only ids below IdVarios can match, so pool or various markers never count as shared.
    auto comparte = [](std::int32_t x, std::int32_t y) { return x < IdVarios && x == y; };
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextoLibreRec *t = RegTextoLibre(i);
        if (!t || t->Celda != celda) continue;
        if (comparte(t->Prof, TextoMovido.Prof) || comparte(t->Grup, TextoMovido.Grup) ||
            comparte(t->Aula, TextoMovido.Aula))
            VaciaTextoLibre(*t);
    }
}

void PonTexto(int celda, const ProfRec *tabla, int fila)
{
    // Clashing texts are deleted before a free record is taken. With no free record (k < 0),
    // nothing is put.
    BorraTextosCompartidos(celda);
    const int k = NuevoTextoLibre();
    if (k < 0) return;
    TextoLibreRec &t = *RegTextoLibre(k);
    t = TextoMovido;
    t.Celda = std::int16_t(celda);
    // The copied owners are cleared so that only the target row's resource owns the text.
    t.Prof = t.Grup = t.Aula = IdVacio;
    // The owner is set only for a real resource of one of the three lists. Otherwise no owner is
    // set and the text is emptied just below.
    const bool fila_valida = fila >= 0 && fila < CapacidadTabla(tabla) && RecursoReal(tabla, tabla[fila].ID);
    if (fila_valida && tabla == ListaProf)
        t.Prof = tabla[fila].ID;
    else if (fila_valida && tabla == ListaGrup)
        t.Grup = tabla[fila].ID;
    else if (fila_valida && tabla == ListaAula)
        t.Aula = tabla[fila].ID;
    if (t.Prof == IdVacio && t.Grup == IdVacio && t.Aula == IdVacio) VaciaTextoLibre(t);
    // A text whose lines are all empty is not kept either. SolucionModificada is set in every case
    // that gets this far.
    if (TextoVacio(t)) VaciaTextoLibre(t);
    SolucionModificada = 1;
}

} // namespace

Elecciones::Elecciones()
{
    // One pair of (chosen room, chosen teacher) per stack entry, indexed like Pila.
    for (int i = 0; i <= UltimaSesion; ++i)
        v_.emplace_back(Pila[i].AulaElegida, Pila[i].ProfElegido);
}

void Elecciones::Restaura() const
{
    std::set<int> filas;
    for (int i = 0; i <= UltimaSesion && i < int(v_.size()); ++i) {
        SesionRec &s = Pila[i];
        // Only unplaced sessions get their choices back. Placed ones keep theirs.
        if (s.Inicio >= 0) continue;
        // A pool row is recounted only when its session's chosen teacher actually changes. The
        // recount runs after all choices are restored.
        if (s.ProfElegido != v_[std::size_t(i)].second && s.FilaAsigProf >= 0 && s.FilaAsigProf < MaxAsigProf)
            filas.insert(s.FilaAsigProf);
        s.AulaElegida = v_[std::size_t(i)].first;
        s.ProfElegido = v_[std::size_t(i)].second;
    }
    for (int f : filas)
        RecuentaProfIndet(f);
}

// ---------------------------------------------------------------------------
// Descriptions

void FijaVistaDescripcion(VistaDescripcion *v)
{
    gVista = v;
}

QString TextoDiaHora(int celda)
{
    const int dia = CeldasDia();
    // A negative slot or a zero-length day gives the unplaced message. Otherwise the day is celda
    // / d + 1 and the hour is (celda % d + 2) * 0.5. With d = 12 and slot 27, that is day 3, hour
    // 2.5.
    if (celda < 0 || dia == 0) return Mensaje(txt::Otros::SSinColocar);
    return Mensaje(txt::Otros::SDia) + QStringLiteral(": %1, ").arg(celda / dia + 1) +
           Mensaje(txt::Otros::SHora) + QStringLiteral(": ") +
           QString::number(double(celda % dia + 2) * 0.5, 'f', 1);
}

void MuestraSesion(int n)
{
    SesionEscritaRec &e = SesionEscrita;
    const SesionRec *s = SesionEnUso(n);
    QString grupR, profR, aulaR;
    // A session not in use or without a subject entry clears the description but leaves
    // SesionMovida as it was.
    if (!s || !TieneAsig(*s)) {
        const QString patron = e.PatronAula, marca = e.MarcaPool;
        e = SesionEscritaRec{};
        e.PatronAula = patron;
        e.MarcaPool = marca;
    } else {
        SesionMovida = n;
        e.Asig = s->NomAsg >= 0 && s->NomAsg < MaxNomAsg
                     ? plat::DesdeAnsiCampo(ListaNomAsg[s->NomAsg].ABREV, sizeof ListaNomAsg[s->NomAsg].ABREV)
                     : QString();
        // A fixed teacher or room shows its own abbreviation. A pool (IdVarios or above) shows the
        // one chosen.
        e.Prof = s->Prof < IdVarios ? Abrev(ListaProf, s->Prof) : Abrev(ListaProf, s->ProfElegido);
        e.MarcaPool = s->Prof == IdVarios ? QStringLiteral("*") : QString();
        e.Grup = Abrev(ListaGrup, s->Grup);
        e.Aula = s->Aula < IdVarios ? Abrev(ListaAula, s->Aula) : Abrev(ListaAula, s->AulaElegida);
        // For a room from a pool, the first room pattern of the subject entry is shown.
        e.PatronAula = s->Aula == IdVarios ? plat::DesdeAnsiCampo(ListaAsig[s->Asig].AULA[0],
                                                                  sizeof ListaAsig[s->Asig].AULA[0])
                                           : QString();
        grupR = Reasignado(ListaGrup, s->GrupReasig);
        profR = Reasignado(ListaProf, s->ProfReasig);
        aulaR = Reasignado(ListaAula, s->AulaReasig);
        // h counts half hours, and the text is h / 2 plus a half sign when h is odd. For example,
        // 3 parts of UnidadHora 1 give 1½.
        const int h = s->NPartes * UnidadHora();
        e.Sesion = QString::number(h / 2) + (h % 2 ? QString(QChar(0xBD)) : QString());
        e.Tipo = s->Tipo != 0 ? QString(QChar(plat::Cp1252AUnicode(s->Tipo))) : QString();
        e.Inicio = s->Inicio;
        e.DiaHora = TextoDiaHora(s->Inicio);
    }
    // Describing a session always drops any free text being moved.
    VaciaTextoLibre(TextoMovido);
    // An empty subject abbreviation, whether from a cleared description or from the entry itself,
    // blanks both displays.
    if (e.Asig.isEmpty()) {
        Muestra({}, {});
        return;
    }
    const QString dos = QStringLiteral("  ");
    const QString estado =
        Mensaje(txt::Otros::SAsig) + QStringLiteral(": ") + e.Asig + dos + Mensaje(txt::Otros::SGrup) +
        QStringLiteral(": ") + e.Grup + grupR + dos + Mensaje(txt::Otros::SProf) + QStringLiteral(": ") +
        e.Prof + profR + dos + Mensaje(txt::Otros::SAula) + QStringLiteral(": ") + e.Aula + aulaR + dos +
        Mensaje(txt::Otros::SSes) + QStringLiteral(": ") + e.Sesion + dos + Mensaje(txt::Otros::STipo) +
        QStringLiteral(": ") + e.Tipo + QStringLiteral(" (") + e.DiaHora + QStringLiteral(")");
    const QString panel = e.Asig + QStringLiteral(" ") + e.Grup + grupR + QStringLiteral(" ") + e.Prof +
                          profR + QStringLiteral(" ") + e.Aula + aulaR + dos + e.Sesion + dos + e.Tipo + dos +
                          QStringLiteral("\n") + e.DiaHora;
    Muestra(estado, panel);
}

void MuestraTextoLibre(int k)
{
    SesionEscritaRec &e = SesionEscrita;
    const TextoLibreRec *t = RegTextoLibre(k);
    // With no text record, the date is cleared but SesionMovida and TextoMovido stay as they were.
    if (!t) {
        e.Inicio = -1;
        e.DiaHora.clear();
        Muestra({}, {});
        return;
    }
    SesionMovida = -1;
    TextoMovido = *t;
    e.Inicio = t->Celda;
    e.DiaHora = TextoDiaHora(t->Celda);
    // An unplaced text stays the one being moved but shows nothing.
    if (t->Celda == -1) {
        Muestra({}, {});
        return;
    }
    const QString g = Abrev(ListaGrup, t->Grup), p = Abrev(ListaProf, t->Prof), a = Abrev(ListaAula, t->Aula);
    // Only the first line of the text is shown.
    const QString linea = plat::DesdeAnsiCampo(t->Lineas[0], sizeof t->Lineas[0]);
    const QString dos = QStringLiteral("  ");
    Muestra(Mensaje(txt::Otros::SGrup) + QStringLiteral(": ") + g + dos + Mensaje(txt::Otros::SProf) +
                QStringLiteral(": ") + p + dos + Mensaje(txt::Otros::SAula) + QStringLiteral(": ") + a + dos +
                Mensaje(txt::Otros::STexto) + QStringLiteral(": ") + linea + QStringLiteral("  (") +
                e.DiaHora + QStringLiteral(")"),
            g + QStringLiteral(" ") + p + QStringLiteral(" ") + a + QStringLiteral(" ") + linea +
                QStringLiteral(" \n") + e.DiaHora);
}

// ---------------------------------------------------------------------------
// Flags

void FijaSesion(const ProfRec *tabla, int fila, int dia, int mitad)
{
    const int s = SesionCelda(tabla, fila, dia, mitad);
    if (s < 0) return;
    // Fixed and marked exclude each other: marking is cleared before fixing is toggled for the
    // whole ring.
    if (Pila[s].Flags & kMarcada) PonBit(s, kMarcada, false);
    PonBit(s, kFijada, !(Pila[s].Flags & kFijada));
}

void MarcaSesion(const ProfRec *tabla, int fila, int dia, int mitad)
{
    const int s = SesionCelda(tabla, fila, dia, mitad);
    if (s < 0) return;
    // The mirror of FijaSesion: fixing is cleared before marking is toggled.
    if (Pila[s].Flags & kFijada) PonBit(s, kFijada, false);
    PonBit(s, kMarcada, !(Pila[s].Flags & kMarcada));
}

void FijaTodo(const ProfRec *tabla, int fila, int dia, int mitad)
{
    ExtiendeEnHorario(tabla, fila, dia, mitad, kFijada);
}

void MarcaTodo(const ProfRec *tabla, int fila, int dia, int mitad)
{
    ExtiendeEnHorario(tabla, fila, dia, mitad, kMarcada);
}

void FijaSolucion(const ProfRec *tabla, int fila, int dia, int mitad)
{
    const int s = SesionCelda(tabla, fila, dia, mitad);
    if (s < 0) return;
    // Every placed session takes the cell session's fixed state, keeping kEnBusqueda and dropping
    // marked, whether or not it shares a ring or row.
    const std::uint8_t nuevo = Pila[s].Flags & kFijada;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Inicio != -1) Pila[i].Flags = std::uint8_t((Pila[i].Flags & kEnBusqueda) | nuevo);
    SolucionModificada = 1;
}

// ---------------------------------------------------------------------------
// Removing and putting

void QuitaCelda(const ProfRec *tabla, int fila, int dia, int mitad)
{
    // A session at the cell takes precedence. Only when there is none is the row's free text at
    // that slot removed.
    const int s = SesionCelda(tabla, fila, dia, mitad);
    if (s >= 0) {
        QuitaAnillo(s);
        return;
    }
    const int k = BuscaTextoLibre(dia, mitad, tabla, fila);
    if (k < 0) return;
    VaciaTextoLibre(*RegTextoLibre(k));
    SolucionModificada = 1;
}

void QuitaAnillo(int s)
{
    if (!SesionEnUso(s)) return;
    SolucionModificada = 1;
    // The pool rows are recounted after the removal, so their counts reflect the freed teachers.
    QuitaSesion(s);
    LiberaProfIndet(s);
}

// Returns 1 when nothing is being moved, 0 when every matching session is already placed, and 2
// when the move is impossible, cancelled or refused by the grids. Otherwise it returns the
// viewer's answer, which is 0 when the viewer was not shown.
int PonEnCelda(int dia, int mitad, const ProfRec *tabla, int fila)
{
    if (SesionMovida == -1 && TextoMovido.Celda == -1) return 1;
    // Until the answer, a state kept from the viewer is the timetable before
    // the put test touched the choices (a caller that took the ring out
    // first recorded it before that).
    const EstadoVisto visto;
    const int celda = CeldaDe(dia, mitad);
    int s = SesionMovida;
    // Putting a placed session instead puts an unplaced one of the same connection, or of the same
    // subject entry when it has no connection. The first such session in the stack is taken.
    if (const SesionRec *x = SesionEnUso(s); x && x->Inicio != -1) {
        const bool conexion = x->NCon != IdVacio;
        int igual = -1;
        for (int i = 0; i <= UltimaSesion && igual < 0; ++i) {
            const SesionRec &y = Pila[i];
            if (y.Inicio == -1 && TieneAsig(y) && (conexion ? y.NCon == x->NCon : y.Asig == x->Asig))
                igual = i;
        }
        if (igual < 0) {
            plat::Ui().Caja(Mensaje(txt::Otros::STodasColoc), TituloAtencion, plat::Icono::Exclamacion,
                            plat::Botones::Ok);
            return 0;
        }
        s = igual;
    }
    const bool sesion = SesionEnUso(s) != nullptr;
    // Taken before the diagnosis, which may choose rooms and pool teachers that must be undone if
    // the move is not carried out.
    const Elecciones antes;
    if (sesion) SesionMovida = s;

    plat::Prog().Estado(Mensaje(txt::Otros::STrabajando));
    plat::Prog().CursorEspera(true);
    // Filled with -1 so unused entries are skipped. Only the first kMaxDesplazadas entries are
    // read back.
    std::int32_t lista[2 * kMaxDesplazadas];
    std::fill(std::begin(lista), std::end(lista), -1);
    const CambioEnCurso enCurso;
    VerCambios vista;
    FormVerCambios = &vista;
    // Every flag but fixed and marked is cleared, kEnBusqueda included, before the diagnosis runs.
    for (int i = 0; i <= UltimaSesion; ++i)
        Pila[i].Flags &= std::uint8_t(kFijada | kMarcada);

    int imposible = 0, mostrar = 0;
    DiagnosticoMovimiento(&vista, celda, imposible, mostrar, lista);
    if (imposible) AnadeLinea(&vista, Mensaje(txt::Otros::SImposibleColocar));
    plat::Prog().CursorEspera(false);
    int respuesta = 0;
    // The viewer opens only when there is a line worth showing or the move is impossible.
    if (mostrar || imposible) respuesta = MuestraCambios(vista, 1);
    FormVerCambios = nullptr;
    plat::Prog().Estado(QString());
    if (imposible || respuesta == plat::RespCancelar) {
        antes.Restaura();
        return 2;
    }

    // The displaced rings and their pool rows are recorded before any removal, so a refused put
    // can restore them.
    EstadoAnillos desplazadas;
    std::set<int> filas;
    for (int k = 0; k < kMaxDesplazadas; ++k)
        if (SesionEnUso(lista[k])) {
            desplazadas.Anota(lista[k]);
            filas.merge(FilasPool(lista[k]));
        }
    // All displaced rings are taken out before the put, so the target slot is free.
    for (int k = 0; k < kMaxDesplazadas; ++k)
        if (SesionEnUso(lista[k])) QuitaSesion(lista[k]);
    if (sesion) {
        // The diagnosis found room; a ring the grids still refuse changes nothing.
        if (!PonSesion(s, celda)) {
            desplazadas.Restaura();
            antes.Restaura();
            plat::Ui().Caja(Mensaje(txt::Otros::SImposibleColocar), TituloAtencion, plat::Icono::Exclamacion,
                            plat::Botones::Ok);
            return 2;
        }
        // The put session's pool rows are collected after it is placed. Rows of displaced and put
        // rings are recounted once each below.
        filas.merge(FilasPool(s));
        SolucionModificada = 1;
    } else {
        PonTexto(celda, tabla, fila);
    }
    for (int f : filas)
        RecuentaProfIndet(f);
    return respuesta;
}

void OcupaProfIndet(int s)
{
    // Recounts from the current state, so it serves both for taking and for freeing a pool
    // teacher. LiberaProfIndet is the same call.
    for (int f : FilasPool(s))
        RecuentaProfIndet(f);
}

void LiberaProfIndet(int s)
{
    OcupaProfIndet(s);
}

int DeshaceEdicion::Deshaz() const
{
    // After the restore, the pool rows of every restored session are recounted. The solution
    // counts as unmodified again only when Restaura returns 1.
    const int r = estado_.Restaura();
    std::set<int> filas;
    for (int s : estado_.Sesiones())
        filas.merge(FilasPool(s));
    for (int f : filas)
        RecuentaProfIndet(f);
    SolucionModificada = r == 1 ? modificada_ : 1;
    return r;
}

MarcasDelActo::MarcasDelActo() : epoca_(EpocaSolucion)
{
    // visto keeps a ring from being recorded twice when several of its members are fixed or
    // marked.
    std::vector<std::uint8_t> visto(std::size_t(std::max(UltimaSesion + 1, 0)), 0);
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec &m = Pila[i];
        if (visto[std::size_t(i)] || !TieneAsig(m) || m.Inicio < 0 || !(m.Flags & (kFijada | kMarcada)))
            continue;
        // anillos_ holds start offsets into miembros_, closed by a final sentinel. Two rings of 2
        // and 3 placed members give {0, 2, 5}, and ring a spans [anillos_[a], anillos_[a+1]).
        anillos_.push_back(miembros_.size());
        RecorreAnillo(i, [&](int k, SesionRec &x) {
            visto[std::size_t(k)] = 1;
            if (TieneAsig(x) && x.Inicio >= 0)
                miembros_.push_back(
                    {k, x.Asig, x.Inicio, x.Duracion, std::uint8_t(x.Flags & (kFijada | kMarcada))});
            return true;
        });
    }
    anillos_.push_back(miembros_.size());
}

namespace {

// A member as the flags follow it: its entry, start and length.
using Huella = std::tuple<std::int32_t, std::int32_t, std::int8_t>;

// The members of s's ring that have a subject entry and stand placed.
std::vector<std::pair<int, Huella>> HuellasAnillo(int s)
{
    std::vector<std::pair<int, Huella>> r;
    RecorreAnillo(s, [&](int k, SesionRec &x) {
        if (TieneAsig(x) && x.Inicio >= 0) r.push_back({k, Huella{x.Asig, x.Inicio, x.Duracion}});
        return true;
    });
    return r;
}

} // namespace

void MarcasDelActo::Devuelve() const
{
    // In the same epoch the recorded session numbers are used as they are. Otherwise SesionSeguida
    // maps them to today's stack, and a ring with any member lost is skipped.
    const bool misma = epoca_ == EpocaSolucion;
    // The placed sessions by entry and start, to find who stands where a
    // recorded ring stood.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<int>> donde;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (TieneAsig(Pila[i]) && Pila[i].Inicio >= 0) donde[{Pila[i].Asig, Pila[i].Inicio}].push_back(i);
    std::set<int> tomados;
    for (std::size_t a = 0; a + 1 < anillos_.size(); ++a) {
        // The recorded ring in today's stack: its own members, whose entries
        // a rebuilding may have renumbered.
        std::vector<std::pair<Huella, std::uint8_t>> antes;
        int propia = -1;
        bool perdida = false;
        for (std::size_t k = anillos_[a]; k < anillos_[a + 1]; ++k) {
            const Miembro &x = miembros_[k];
            const int hoy = misma ? x.Sesion : SesionSeguida(x.Sesion, epoca_);
            const SesionRec *m = SesionEnUso(hoy);
            if (!m || !TieneAsig(*m)) {
                perdida = true;
                break;
            }
            if (propia < 0) propia = hoy;
            // The footprint uses today's subject entry but the recorded start and length, so a
            // ring counts as found only where it stood.
            antes.push_back({Huella{m->Asig, x.Inicio, x.Duracion}, x.Flags});
        }
        if (perdida || antes.empty()) continue;
        std::vector<Huella> buscada;
        for (const auto &[h, f] : antes)
            buscada.push_back(h);
        std::sort(buscada.begin(), buscada.end());

        // Who stands at the first member's place: the ring itself first.
        const auto it = donde.find({std::get<0>(antes[0].first), std::get<1>(antes[0].first)});
        if (it == donde.end()) continue;
        std::vector<int> candidatas = it->second;
        // Sessions connected to the ring's own session come first, so the ring itself is preferred
        // over a look-alike at the same place.
        std::stable_partition(candidatas.begin(), candidatas.end(),
                              [&](int c) { return EstanConectadas(c, propia); });
        for (int c : candidatas) {
            const int anillo = MenorDelAnillo(c);
            // Each current ring takes the flags of at most one recorded ring, identified by
            // MenorDelAnillo.
            if (tomados.count(anillo)) continue;
            const std::vector<std::pair<int, Huella>> ahora = HuellasAnillo(c);
            std::vector<Huella> tiene;
            for (const auto &[k, h] : ahora)
                tiene.push_back(h);
            std::sort(tiene.begin(), tiene.end());
            // The placed footprints must match as sorted lists, so the same members at the same
            // starts and lengths.
            if (tiene != buscada) continue;
            tomados.insert(anillo);
            for (const auto &[k, h] : ahora) {
                // A member whose footprint is not among the recorded ones gets neither fixed nor
                // marked. With duplicate footprints, the first recorded flags are used.
                std::uint8_t f = 0;
                for (const auto &[hh, ff] : antes)
                    if (hh == h) {
                        f = ff;
                        break;
                    }
                Pila[k].Flags = std::uint8_t((Pila[k].Flags & ~(kFijada | kMarcada)) | f);
            }
            break;
        }
    }
}

bool MarcasDelActo::Marcada(int s) const
{
    // The map from session to its recorded start is built lazily, only from marked members. It is
    // rebuilt whenever EpocaSolucion has moved on since it was made.
    if (!marcadasHechas_ || marcadasEpoca_ != EpocaSolucion) {
        marcadas_.assign(std::size_t(std::max(UltimaSesion + 1, 0)), -1);
        for (const Miembro &x : miembros_) {
            if (!(x.Flags & kMarcada)) continue;
            const int hoy = epoca_ == EpocaSolucion ? x.Sesion : SesionSeguida(x.Sesion, epoca_);
            if (hoy >= 0 && hoy < int(marcadas_.size())) marcadas_[std::size_t(hoy)] = x.Inicio;
        }
        marcadasEpoca_ = EpocaSolucion;
        marcadasHechas_ = true;
    }
    const SesionRec *m = SesionEnUso(s);
    // True only while s stands placed at the start it had when it was marked.
    return m && s < int(marcadas_.size()) && m->Inicio >= 0 && marcadas_[std::size_t(s)] == m->Inicio;
}

// ---------------------------------------------------------------------------
// Free texts

int BuscaTextoLibre(int dia, int mitad, const ProfRec *tabla, int fila)
{
    const int c = CeldaDe(dia, mitad);
    // Any list other than ListaProf and ListaGrup is matched against the text's room. The first
    // text at the slot owned by the row's resource is returned.
    if (c < 0 || fila < 0 || fila >= CapacidadTabla(tabla)) return -1;
    const std::int32_t id = tabla[fila].ID;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TextoLibreRec *t = RegTextoLibre(i);
        if (!t || t->Celda != c) continue;
        const std::int32_t suyo = tabla == ListaProf ? t->Prof : tabla == ListaGrup ? t->Grup : t->Aula;
        if (suyo == id) return i;
    }
    return -1;
}

int NuevoTextoLibre()
{
    // The first record that is unplaced or empty is emptied and reused. Returns -1 when all
    // MaxTextosLibres records are taken.
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextoLibreRec *t = RegTextoLibre(i);
        if (t && (t->Celda == -1 || TextoVacio(*t))) {
            VaciaTextoLibre(*t);
            return i;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// The stack

int SaltaConexion(int n)
{
    // Steps back one stack entry from n, a negative n coming back unchanged. For a session whose
    // entry has a connection, it also skips the earlier entries of the same connection and start.
    // If 6 and 5 match session 7 and 4 does not, SaltaConexion(7) gives 4, and -1 when the run
    // reaches the stack's bottom.
    if (n < 0) return n;
    const int m0 = n - 1;
    const SesionRec *s = SesionEnUso(n);
    const AsigRec *e = s ? RegAsig(s->Asig) : nullptr;
    if (m0 < 0 || !e || e->NCON == IdVacio) return m0;
    int m = m0;
    while (m >= 0) {
        const AsigRec *em = RegAsig(Pila[m].Asig);
        if (!em || em->NCON != e->NCON || Pila[m].Inicio != s->Inicio) break;
        --m;
    }
    return m;
}

/*
 * Builds the lines that explain moving the picked session, or a free text, to half-slot t, and
 * appends the removal moves that move needs. DiagnosticoMovimiento appends the move itself first,
 * then runs the put test for each first-part member of the ring through DiagnosticoMiembro, and
 * only when nothing proved impossible lists the rings to displace with Desplazadas. The flags
 * imposible and mostrar are only ever set to 1 here, never cleared, and v->Imposible follows
 * imposible. A full move list stops the whole diagnosis.
 */
#include "engine/diagnostico.h"

#include "core/error_textos.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/evaluacion.h"
#include "engine/hueco.h"
#include "engine/poner.h"
#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "engine/valora.h"
#include "engine/vercambios.h"
#include "platform/codepage.h"

#include <algorithm>

namespace {

QString Etiqueta(const SesionRec &s)
{
    char buffer[kEtiquetaSesion];
    return plat::DesdeAnsi(EtiquetaSesion(s, buffer));
}

// The abbreviation of a record in use; empty for none.
QString Abrev(const ProfRec *tabla, std::int32_t id)
{
    // RecursoReal decides: any other id gives an empty name, so its line reads with a blank
    // abbreviation.
    return RecursoReal(tabla, id) ? plat::DesdeAnsiCampo(tabla[id].ABREV, sizeof tabla[id].ABREV) : QString();
}

QString AbrevNomAsg(std::int32_t id)
{
    return id >= 0 && id < MaxNomAsg
               ? plat::DesdeAnsiCampo(ListaNomAsg[id].ABREV, sizeof ListaNomAsg[id].ABREV)
               : QString();
}

// Preference codes as text, control characters shown as "-".
QString CodigosComoTexto(const char *codigos)
{
    std::string t = PrefATexto(codigos);
    // Characters below 32, control bytes, are shown as "-" so the line prints in one piece.
    for (char &c : t)
        if (static_cast<unsigned char>(c) < 32) c = '-';
    return plat::DesdeAnsi(t);
}

// The move appended; when the list is full the move is impossible.
bool Mueve(VerCambios *v, std::int32_t cabeza, std::int32_t destino, std::int32_t origen, int &imposible)
{
    // When AnadeMovimiento refuses, the move list is full: a line says so and both the caller's
    // flag and v->Imposible are set.
    if (AnadeMovimiento(cabeza, destino, origen)) return true;
    AnadeLinea(v, Mensaje(txt::Otros::SDemasiadosMov));
    imposible = 1;
    v->Imposible = 1;
    return false;
}

// The lines of the slot's conditions for member m (PrefSesion), or for the
// free text (PrefTextoLibre): the key by result, then the resource named.
void LineaCondicion(VerCambios *v, int r, const QString &g, const QString &t, const QString &a,
                    const QString &asig, const QString &codG, const QString &codT, const QString &codA,
                    const QString &codAsig, int &mostrar)
{
    QString linea;
    auto con = [](const TextoDef &k, const QString &abrev) {
        return Mensaje(k) + QStringLiteral(" ") + abrev;
    };
    // Results -1 to -8 name the resource whose slot code prohibits or is undesired at the slot;
    // -10 to -13 name one whose preference codes go unmet, with those codes shown; any other
    // result adds no line and leaves mostrar as it was.
    switch (r) {
    case -1:
        linea = con(txt::Otros::SCeldaProhibGrupo, g);
        break;
    case -2:
        linea = con(txt::Otros::SCeldaProhibProfe, t);
        break;
    case -3:
        linea = con(txt::Otros::SCeldaProhibAula, a);
        break;
    case -4:
        linea = con(txt::Otros::SCeldaNoDeseGrupo, g);
        break;
    case -5:
        linea = con(txt::Otros::SCeldaNoDeseProfe, t);
        break;
    case -6:
        linea = con(txt::Otros::SCeldaNoDeseAula, a);
        break;
    case -7:
        linea = con(txt::Otros::SCeldaProhibAsig, asig);
        break;
    case -8:
        linea = con(txt::Otros::SCeldaNoDeseAsig, asig);
        break;
    case -10:
        linea = MensajeF(txt::Otros::SNoPrefGrup, {codG, g});
        break;
    case -11:
        linea = MensajeF(txt::Otros::SNoPrefProf, {codT, t});
        break;
    case -12:
        linea = MensajeF(txt::Otros::SNoPrefAula, {codA, a});
        break;
    case -13:
        linea = MensajeF(txt::Otros::SNoPrefAsig, {codAsig, asig});
        break;
    default:
        return;
    }
    AnadeLinea(v, linea);
    mostrar = 1;
}

void DiagnosticoTexto(VerCambios *v, int t, int &imposible, int &mostrar)
{
    const TextoLibreRec &m = TextoMovido;
    const QString g = Abrev(ListaGrup, m.Grup), p = Abrev(ListaProf, m.Prof), a = Abrev(ListaAula, m.Aula);
    LineaCondicion(v, PrefTextoLibre(t), g, p, a, {}, {}, {}, {}, {}, mostrar);

    // Day and hour of the cell: with 12 half-slots a day, t 15 gives day 15 / 12 + 1 = 2 and hour
    // (3 + 2) × 0.5 = 2.5.
    const int dia = std::max(CeldasDia(), 1);
    auto comparte = [](std::int32_t x, std::int32_t y) { return x < IdVarios && x == y; };
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TextoLibreRec *x = RegTextoLibre(i);
        // Skips texts in other cells, unplaced ones even when t is -1, and those whose lines are
        // all empty.
        if (!x || x->Celda != t || x->Celda == -1) continue;
        bool vacio = true;
        for (const auto &l : x->Lineas)
            vacio = vacio && l[0] == 0;
        if (vacio) continue;
        // A text in the cell is removed only if it shares with the moved text a teacher, group or
        // room id below IdVarios.
        if (!comparte(x->Prof, m.Prof) && !comparte(x->Grup, m.Grup) && !comparte(x->Aula, m.Aula)) continue;
        AnadeLinea(v, MensajeF(txt::Otros::SElimTexto,
                               {Abrev(ListaProf, x->Prof), Abrev(ListaGrup, x->Grup),
                                Abrev(ListaAula, x->Aula), t / dia + 1, double(t % dia + 2) * 0.5}));
        // The removal takes the text from t to nowhere (-1); a full list ends the listing.
        if (!Mueve(v, kMovTexto, -1, t, imposible)) return;
        mostrar = 1;
    }
}

// The rings of the displacement list: one removal each, and their members listed.
void Desplazadas(VerCambios *v, const std::int32_t *lista, bool sesion, int &imposible, int &mostrar)
{
    bool alguna = false;
    // -1 marks an empty entry; when every entry is empty not even the heading line is written.
    for (int k = 0; k < kMaxDesplazadas; ++k)
        alguna = alguna || lista[k] != -1;
    if (!alguna) return;
    AnadeLinea(v, Mensaje(txt::Otros::SNecDespl) + QStringLiteral(" "));
    for (int k = 0; k < kMaxDesplazadas; ++k) {
        const int s = lista[k];
        if (!SesionEnUso(s)) continue;
        // The removal names the ring by the lowest of s and the SigConectada of its members with a
        // subject, and starts from the ring start of the first placed member with one; -1 when
        // none is placed.
        int menor = s, inicio = -1;
        RecorreAnillo(s, [&](int, SesionRec &x) {
            if (TieneAsig(x)) {
                menor = std::min<int>(menor, x.SigConectada);
                if (inicio < 0 && x.Inicio >= 0) inicio = InicioAnillo(x);
            }
            return true;
        });
        if (!Mueve(v, MiembroAnillo(menor), -1, inicio, imposible)) return;
        RecorreAnillo(s, [&](int, SesionRec &x) {
            // Lists first parts only, and with sesion only those with a subject; for a free-text
            // move every first part.
            if (x.Parte <= 0 && (!sesion || TieneAsig(x))) AnadeLinea(v, QStringLiteral(" - ") + Etiqueta(x));
            return true;
        });
        mostrar = 1;
    }
}

// The lines of one member of the ring; false when the move is impossible.
bool DiagnosticoMiembro(VerCambios *v, SesionRec &m, int t, std::int32_t *lista, int &imposible, int &mostrar)
{
    const QString etiqueta = Etiqueta(m);
    const QString corta = etiqueta.left(10);
    const int dia = std::max(CeldasDia(), 1);
    if (TieneAsig(m)) {
        QString linea = Mensaje(txt::Otros::SParaPoner) + QStringLiteral(" ") + etiqueta;
        // t of -1 means no target, so no day is named; the day index is clamped to 0 to 6 for
        // NombresDias.
        if (t != -1)
            linea += QStringLiteral(" -> ") + NombresDias[std::clamp(t / dia, 0, 6)] + QStringLiteral("(") +
                     QString::number(double(t % dia + 2) * 0.5, 'f', 1) + QStringLiteral(")");
        AnadeLinea(v, linea);
    }
    EnElCamino enCamino;
    const int r = TieneAsig(m) ? CompruebaPoner(m, t, lista, &enCamino) : 0;
    // CompruebaPoner packs a count in the low byte and flags above it: 3 + 256 × kPonCorte gives n
    // 3 and the break flag; a count of 10 or more is reported as too many.
    const int n = r % 256, bits = r / 256;

    if (n >= 10) {
        AnadeLinea(v, Mensaje(txt::Otros::SExcesoSesDespl));
        imposible = 1;
    }
    if (bits & kPonNoCabe) {
        AnadeLinea(v, Mensaje(txt::Otros::SParteNoCabe));
        imposible = 1;
    }
    if (bits & kPonSinAula) {
        AnadeLinea(v, corta + Mensaje(txt::Otros::SSinAulaHora));
        imposible = 1;
    }
    if (bits & kPonFija) {
        // What the put test met in the way at any hour of m: the fixed
        // sessions its group, teacher or room hold there (reassignments
        // followed), and its rooms closed there.
        for (int o : enCamino.Fijas)
            AnadeLinea(v, MensajeF(txt::Otros::SDesplazarSesFija, {Etiqueta(Pila[o])}));
        for (std::int32_t a : enCamino.Cerradas)
            AnadeLinea(v, MensajeF(txt::Otros::SAulaCerrada, {Abrev(ListaAula, a)}));
        imposible = 1;
    }
    if (bits & kPonSinProfes) {
        AnadeLinea(v, Mensaje(txt::Otros::SNoSufProfes) + QStringLiteral(" ") + QString::number(m.NCon) +
                          QStringLiteral("."));
        imposible = 1;
    }
    // A member without faults still stops here when imposible was already set, by the move itself
    // or by an earlier member.
    v->Imposible = imposible;
    if (imposible) return false;

    // Warnings add a line and set mostrar but never stop the diagnosis.
    auto aviso = [&](const QString &linea) {
        AnadeLinea(v, linea);
        mostrar = 1;
    };
    if (bits & kPonMismaAsig) aviso(corta + Mensaje(txt::Otros::SYaExiste));
    // The teacher whose day the put test counted: the one who teaches m.
    if (bits & kPonMaxHoras)
        aviso(Mensaje(txt::Otros::SMasHosrasProf) + QStringLiteral(" ") + Abrev(ListaProf, ProfSesion(m)));
    if (bits & kPonCorte) aviso(corta + Mensaje(txt::Otros::SSobreCorte));
    if (bits & kPonEdifProf) aviso(corta + Mensaje(txt::Otros::SCambioEdifProf));
    if (bits & kPonEdifGrup) aviso(corta + Mensaje(txt::Otros::SCambioEdifGrup));

    if (TieneAsig(m)) {
        bool colocada = false;
        // The alternation test runs only when some session of the same entry already stands on the
        // stack, indices 0 to UltimaSesion; it warns when level 2 gives less than 2.
        for (int i = 0; i <= UltimaSesion && !colocada; ++i)
            colocada = Pila[i].Asig == m.Asig && Pila[i].Inicio >= 0;
        if (colocada && ValoraAlternancia(m, t, 2) < 2)
            aviso(Mensaje(txt::Otros::SAterNoCumple) + QStringLiteral(" ") + etiqueta.left(9));
    }

    const int g = GrupSesion(m), p = ProfSesion(m), a = AulaSesion(m);
    const AsigRec *e = RegAsig(m.Asig);
    // Resource codes are shown only for ids of 0 or above; the subject's come from its entry
    // record, when there is one.
    LineaCondicion(v, PrefSesion(m, t), Abrev(ListaGrup, g), Abrev(ListaProf, p), Abrev(ListaAula, a),
                   AbrevNomAsg(m.NomAsg), g >= 0 ? CodigosComoTexto(ListaGrup[g].PREF) : QString(),
                   p >= 0 ? CodigosComoTexto(ListaProf[p].PREF) : QString(),
                   a >= 0 ? CodigosComoTexto(ListaAula[a].PREF) : QString(),
                   e ? CodigosComoTexto(e->PREF) : QString(), mostrar);
    return true;
}

} // namespace

void DiagnosticoMovimiento(VerCambios *v, int t, int &imposible, int &mostrar, std::int32_t *lista)
{
    VerCambios local;
    // With no target list a local one takes the lines, so a caller can ask for the flags alone.
    if (!v) v = &local;
    v->Imposible = 0;

    // A free text is diagnosed when no session is moved and the text has a cell.
    if (SesionMovida == -1 && TextoMovido.Celda != -1) {
        DiagnosticoTexto(v, t, imposible, mostrar);
        if (!imposible) Desplazadas(v, lista, false, imposible, mostrar);
        v->Imposible = imposible;
        return;
    }

    SesionRec *s = SesionEnUso(SesionMovida);
    // The session must exist and be unplaced; a placed session and a missing one each get their
    // own message.
    if (!s || s->Inicio != -1) {
        imposible = 1;
        AnadeLinea(v, Mensaje(s ? txt::Otros::SSesColoc : txt::Otros::SSesDesc));
        v->Imposible = 1;
        return;
    }
    // The ring's move from -1 to t is always the first of the list; a full list stops here.
    if (!Mueve(v, MiembroAnillo(SesionMovida), t, -1, imposible)) return;
    // CualquierAula is reset to -1 before any put test of the members runs.
    CualquierAula = -1;

    bool sigue = true;
    // Parts after the first are skipped, and the walk stops at the first member that returns
    // false.
    RecorreAnillo(SesionMovida, [&](int, SesionRec &m) {
        if (m.Parte <= 0) sigue = DiagnosticoMiembro(v, m, t, lista, imposible, mostrar);
        return sigue;
    });
    if (!sigue) return;
    // Only members with a subject are listed among the rings to displace.
    Desplazadas(v, lista, true, imposible, mostrar);
    v->Imposible = imposible;
}

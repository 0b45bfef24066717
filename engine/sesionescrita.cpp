/*
 * Turns the typed description of a session (SesionEscrita) into subject, group, teacher and room
 * indices and looks for a matching record in the session stack Pila. LeeSesionEscrita resolves the
 * names and stops at the first unknown one. BuscaSesionEscrita calls it, then scans Pila round
 * from a starting record. SiguienteSesionIgual steps from a known record to the next with the same
 * subject, group and teacher. Both searches leave in SesionMovida and in SesionEscrita.DiaHora
 * either the record found or -1 and a not-found text.
 */
#include "engine/sesionescrita.h"

#include "core/busquedas.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/hueco.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Shows the text in an error box and returns 1, the failure code LeeSesionEscrita passes on.
int Falla(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
    return 1;
}

// A group, teacher or room by its typed abbreviation (IdVacio for an empty
// text); false when the text names none.
bool Resuelve(const ProfRec *tabla, std::int32_t *cuenta, const QString &texto, std::int32_t &id)
{
    id = IdVacio;
    if (texto.isEmpty()) return true;
    // Set before each BuscaAbrev call so that it names the count of the table being searched.
    NBuscaAbrev = cuenta;
    const std::string t = plat::AAnsi(texto);
    id = BuscaAbrev(tabla, t.c_str(), -1);
    // BuscaAbrev answering IdVacio for a non-empty text is the unknown-name case.
    return id != IdVacio;
}

// Whether the typed teacher teaches session s: its own or reassigned
// teacher, or for a session from a pool its pool teacher or a teacher of
// its pool.
bool EsDelProfesor(const SesionRec &s, std::int32_t prof)
{
    if (s.Prof == prof || s.ProfReasig == prof) return true;
    // Only a session whose teacher is IdVarios goes on to the pool checks.
    if (s.Prof != IdVarios) return false;
    if (s.ProfElegido == prof) return true;
    // The record's own pool row is used; when it is out of range, the entry's auxiliary record
    // supplies one, or -1 when there is none.
    int fila = s.FilaAsigProf;
    if (fila < 0 || fila >= MaxAsigProf) {
        const AsigAuxRec *aux = RegAuxAsig(s.Asig);
        fila = aux ? aux->FilaAsigProf : -1;
    }
    if (fila < 0 || fila >= MaxAsigProf) return false;
    for (std::int32_t t : ListaAsigProf[fila].IdPR)
        if (t == prof) return true;
    return false;
}

// Whether the typed room is one a session of several rooms may take: its
// chosen room, or one its entry's room fields name. The session's own
// description gives its chosen room, which may be in any of those fields.
bool EsDeSusAulas(const SesionRec &s, std::int32_t aula, const std::string &texto)
{
    if (s.AulaElegida == aula) return true;
    for (const auto &campo : ListaAsig[s.Asig].AULA) {
        // A room field may fill its whole size with no terminator, so it is copied into a zeroed
        // buffer one byte longer; empty fields are skipped.
        char patron[sizeof campo + 1] = {};
        std::memcpy(patron, campo, sizeof campo);
        if (patron[0] && CoincideComodin(patron, texto.c_str(), 0)) return true;
    }
    return false;
}

} // namespace

int LeeSesionEscrita(std::int32_t &asig, std::int32_t &grup, std::int32_t &prof, std::int32_t &aula)
{
    const SesionEscritaRec &e = SesionEscrita;
    // The subject is required, unlike group, teacher and room, which may be left empty to match
    // any.
    if (e.Asig.isEmpty()) return Falla(Mensaje(txt::Otros::SEscriAsig));
    const std::string a = plat::AAnsi(e.Asig);
    asig = BuscaNomAsg(a.c_str(), -1);
    if (asig == IdVacio) return Falla(Mensaje(txt::Otros::SAsigDesc));
    if (!Resuelve(ListaGrup, &NGrup, e.Grup, grup)) return Falla(QStringLiteral("Grupo desconocido."));
    if (!Resuelve(ListaProf, &NProf, e.Prof, prof)) return Falla(Mensaje(txt::Otros::SProfDesc));
    if (!Resuelve(ListaAula, &NAula, e.Aula, aula)) return Falla(Mensaje(txt::Otros::SAulaDesc));
    return 0;
}

int BuscaSesionEscrita(int desde)
{
    std::int32_t asig, grup, prof, aula;
    // The user has already been told which name is unknown; only the moved session is cleared.
    if (LeeSesionEscrita(asig, grup, prof, aula)) {
        SesionMovida = -1;
        return -1;
    }
    const SesionEscritaRec &e = SesionEscrita;
    const std::string sesion = plat::AAnsi(e.Sesion), tipo = plat::AAnsi(e.Tipo),
                      aulaEscrita = plat::AAnsi(e.Aula);
    // A duration of 0 or less puts no condition on length.
    const int L = DuracionSesion(sesion.c_str(), 0);
    if (desde < 0) desde = 0;
    const int n = UltimaSesion + 1;
    const int u = UnidadHora();
    auto coincide = [&](const SesionRec &s, bool soloSinColocar) {
        if (!TieneAsig(s) || s.NomAsg != asig) return false;
        if (grup != IdVacio && s.Grup != grup) return false;
        if (prof != IdVacio && !EsDelProfesor(s, prof)) return false;
        if (aula != IdVacio && (s.Aula == IdVarios ? !EsDeSusAulas(s, aula, aulaEscrita) : s.Aula != aula))
            return false;
        // An undivided session is matched by its first part: with u = 2 and L = 4, only a session
        // of NPartes 2 passes.
        if (s.Desagregada == 0 && L > 0 && s.Parte == 0 && s.NPartes * u != L) return false;
        // Only the first character of the typed type is compared.
        if (!tipo.empty() && s.Tipo != std::uint8_t(tipo[0])) return false;
        return !soloSinColocar || s.Inicio == -1;
    };
    int hallada = -1;
    // From 0 the first pass takes only unplaced records and the second any record; from elsewhere
    // only the second pass runs. The index wraps: desde 5 with n 8 checks 5, 6, 7, 0 … 4.
    for (int pasada = desde == 0 ? 0 : 1; pasada < 2 && hallada < 0; ++pasada)
        for (int k = 0; k < n && hallada < 0; ++k) {
            const int i = (desde + k) % n;
            if (coincide(Pila[i], pasada == 0)) hallada = i;
        }
    if (hallada < 0) {
        SesionEscrita.DiaHora = Mensaje(txt::Otros::SSesDesc);
        plat::Ui().Caja(Mensaje(txt::Otros::SSesNoExiste), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
        SesionMovida = -1;
        return -1;
    }
    SesionMovida = hallada;
    const SesionRec &s = Pila[hallada];
    // Only an unplaced session of several rooms is given a room here. The room given is the typed
    // room when it is a real index below IdVarios, and IdVacio otherwise. It goes to each ring
    // member with a subject and several rooms that belongs to the typed teacher, or to the found
    // record alone when no teacher was typed.
    if (s.Aula == IdVarios && s.Inicio == -1) {
        const std::int32_t elegida = aula >= 0 && aula < IdVarios ? aula : IdVacio;
        std::vector<int> suyos;
        RecorreAnillo(hallada, [&](int k, SesionRec &m) {
            const bool suyo = prof == IdVacio ? k == hallada : EsDelProfesor(m, prof);
            if (TieneAsig(m) && suyo && m.Aula == IdVarios) suyos.push_back(k);
            return true;
        });
        // The room typed for every hour of their sessions: the put keeps
        // one room for a whole session.
        for (int k : suyos)
            DaAulaElegida(Pila[k], k, elegida);
    }
    SesionEscrita.DiaHora = TextoDiaHora(s.Inicio);
    return hallada;
}

int SiguienteSesionIgual(int n)
{
    // A negative n is handed back with nothing changed.
    if (n < 0) return n;
    const SesionRec *r = SesionEnUso(n);
    if (!r) {
        SesionEscrita.DiaHora = Mensaje(txt::Otros::SSesDesc);
        SesionMovida = -1;
        return -1;
    }
    const std::int32_t nomAsg = r->NomAsg, grup = r->Grup;
    // The teacher to match is the record's own when it is real, else its chosen pool teacher, else
    // IdVacio, which matches any teacher.
    const std::int32_t prof = r->Prof < IdVarios          ? r->Prof
                              : r->ProfElegido < IdVarios ? r->ProfElegido
                                                          : IdVacio;
    const int total = UltimaSesion + 1;
    // k runs from 1 to total, so n itself is checked last: n 3 with total 5 checks 4, 0, 1, 2, 3.
    for (int k = 1; k <= total; ++k) {
        const int i = (n + k) % total;
        const SesionRec &s = Pila[i];
        // Only the first part of a session can be the answer.
        if (!TieneAsig(s) || s.NomAsg != nomAsg || s.Parte != 0) continue;
        if (grup != IdVacio && s.Grup != grup) continue;
        if (prof != IdVacio && s.Prof != prof && !(s.Prof == IdVarios && s.ProfElegido == prof)) continue;
        SesionMovida = i;
        SesionEscrita.DiaHora = TextoDiaHora(s.Inicio);
        return i;
    }
    SesionEscrita.DiaHora = Mensaje(txt::Otros::SSesDesc);
    SesionMovida = -1;
    return -1;
}

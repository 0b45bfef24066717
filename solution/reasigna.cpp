// Reassignment, splitting and the free rooms of a session, shared by the
// session information panel and the session editor.

#include "solution/reasigna.h"

#include "core/busquedas.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/reasigna_textos.h"

#include <algorithm>
#include <string>

std::int32_t ConexMostrada = IdVacio;

namespace {

bool EsReal(const SesionRec &m)
{
    return m.Asig >= 0 && m.Asig < MaxAsig;
}

// Below 29998: a value that counts as a teacher, group or room.
bool Valor(std::int32_t v)
{
    return v >= 0 && v < IdVarios;
}

// The abbreviation a combo names: the exact ABREV, IdVarios for a pattern
// that matches some, IdVacio for an empty text or one that names nothing.
std::int32_t Resuelve(const ProfRec *tabla, std::int32_t *cuenta, const QString &texto)
{
    NBuscaAbrev = cuenta;
    const std::string t = plat::AAnsi(texto.left(10));
    return BuscaAbrev(tabla, t.c_str(), -1);
}

// The members of the ring of s, s first.
std::vector<int> Miembros(int s)
{
    std::vector<int> m;
    RecorreAnillo(s, [&](int i, SesionRec &) {
        m.push_back(i);
        return true;
    });
    return m;
}

std::int32_t ProfEfectivo(const SesionRec &m)
{
    if (Valor(m.ProfReasig)) return m.ProfReasig;
    if (Valor(m.Prof)) return m.Prof;
    if (Valor(m.ProfElegido)) return m.ProfElegido;
    return IdVacio;
}

QString GrupoMostrado(const SesionRec &m)
{
    if (Valor(m.GrupReasig)) return AbrevRecurso(ListaGrup, m.GrupReasig);
    if (Valor(m.Grup)) return AbrevRecurso(ListaGrup, m.Grup);
    return QStringLiteral("----");
}

QString ProfMostrado(const SesionRec &m)
{
    if (Valor(m.ProfReasig)) return AbrevRecurso(ListaProf, m.ProfReasig);
    if (m.Prof == IdVarios && Valor(m.ProfElegido)) return AbrevRecurso(ListaProf, m.ProfElegido);
    if (Valor(m.Prof)) return AbrevRecurso(ListaProf, m.Prof);
    return QStringLiteral("----");
}

bool Confirma(const QString &texto)
{
    return plat::Ui().Caja(texto, TituloAdvertencia, plat::Icono::Pregunta, plat::Botones::SiNo) ==
           plat::RespSi;
}

// Members of the ring that share s's part group (s alone without one).
bool MismaSesion(const SesionRec &m, int i, int s)
{
    const SesionRec &S = Pila[s];
    if (S.GrupoPartes == IdVacio) return i == s;
    return m.GrupoPartes == S.GrupoPartes;
}

// A reassignment removed from s is removed from the members it was given to
// with s: the parts of its session (for the room also the members taught by
// its teacher) that hold the same one.
void Deshace(int s, const std::vector<int> &anillo, std::int32_t antes, std::int32_t SesionRec::*campo,
             bool aula)
{
    if (!Valor(antes)) return;
    const std::int32_t profS = ProfEfectivo(Pila[s]);
    for (int i : anillo) {
        SesionRec &M = Pila[i];
        if (!EsReal(M) || M.*campo != antes) continue;
        const bool mismoProf = aula && profS != IdVacio && ProfEfectivo(M) == profS;
        if (mismoProf || MismaSesion(M, i, s)) M.*campo = IdVacio;
    }
    SolucionModificada = 1;
}

// Each step answers whether the reassignment goes on.
bool ReasignaProf(int s, const std::vector<int> &anillo, const TextosReasigna &t)
{
    SesionRec &S = Pila[s];
    const std::int32_t antes = S.ProfReasig;
    S.ProfReasig = IdVacio;
    if (t.prof == t.labProf) {
        Deshace(s, anillo, antes, &SesionRec::ProfReasig, false);
        return true;
    }
    const std::int32_t T = Resuelve(ListaProf, &NProf, t.prof);
    // Only a teacher can clash: "no teacher" is not one of anybody's. A
    // member clashes when T teaches it (its own, its pool's or given to it),
    // not when it was given to another; the parts of s's session take T with s.
    if (Valor(T))
        for (int i : anillo) {
            const SesionRec &M = Pila[i];
            if (i == s || !EsReal(M) || MismaSesion(M, i, s) || ProfEfectivo(M) != T) continue;
            if (!Confirma(MensajeF(txt::Otros::SProfReasig, {AbrevNomAsg(M.NomAsg), GrupoMostrado(M)})))
                return false;
        }
    for (int i : anillo)
        if (EsReal(Pila[i]) && MismaSesion(Pila[i], i, s)) Pila[i].ProfReasig = T;
    SolucionModificada = 1;
    return true;
}

bool ReasignaGrup(int s, const std::vector<int> &anillo, const TextosReasigna &t)
{
    SesionRec &S = Pila[s];
    const std::int32_t antes = S.GrupReasig;
    S.GrupReasig = IdVacio;
    if (t.grup == t.labGrup) {
        Deshace(s, anillo, antes, &SesionRec::GrupReasig, false);
        return true;
    }
    const std::int32_t G = Resuelve(ListaGrup, &NGrup, t.grup);
    // A member clashes when G takes it: its own group or one given to it.
    if (Valor(G))
        for (int i : anillo) {
            const SesionRec &M = Pila[i];
            const std::int32_t g = Valor(M.GrupReasig) ? M.GrupReasig : M.Grup;
            if (i == s || MismaSesion(M, i, s) || g != G) continue;
            if (!Confirma(MensajeF(txt::Otros::SGrupReasig, {AbrevNomAsg(M.NomAsg), ProfMostrado(M)})))
                return false;
        }
    for (int i : anillo)
        if (EsReal(Pila[i]) && MismaSesion(Pila[i], i, s)) Pila[i].GrupReasig = G;
    SolucionModificada = 1;
    return true;
}

bool ReasignaAula(int s, const std::vector<int> &anillo, const TextosReasigna &t, bool editor)
{
    SesionRec &S = Pila[s];
    const std::int32_t antes = S.AulaReasig;
    S.AulaReasig = IdVacio;
    if (t.aula == t.labAula || (!editor && t.aula.isEmpty())) {
        Deshace(s, anillo, antes, &SesionRec::AulaReasig, true);
        return true;
    }
    const std::int32_t R = Resuelve(ListaAula, &NAula, t.aula);
    const int columna = ColMatriz(s);
    if (Valor(R))
        for (int i : anillo) {
            const SesionRec &M = Pila[i];
            if (i == s || M.AulaReasig == R || ColMatriz(i) != columna || (M.Aula != R && M.AulaElegida != R))
                continue;
            if (!Confirma(MensajeF(txt::Otros::SAulaReasig,
                                   {AbrevNomAsg(M.NomAsg), ProfMostrado(M), GrupoMostrado(M)})))
                return false;
        }
    const std::int32_t profS = ProfEfectivo(S);
    for (int i : anillo) {
        SesionRec &M = Pila[i];
        if (M.Asig == IdVacio) continue;
        if (M.NConFlex != IdVacio && ColMatriz(i) != columna) continue;
        const bool mismoProf = profS != IdVacio && ProfEfectivo(M) == profS;
        if (mismoProf || MismaSesion(M, i, s)) M.AulaReasig = R;
    }
    SolucionModificada = 1;
    return true;
}

// The rooms in use by index, at most the count of the array.
std::vector<std::int32_t> AulasEnUso()
{
    std::vector<std::int32_t> v;
    v.reserve(std::size_t(std::max(NAula, 0)));
    for (int a = 0; a < NAula && a < MaxAula; ++a)
        if (ListaAula[a].ID != IdVacio) v.push_back(a);
    return v;
}

} // namespace

QString AbrevRecurso(const ProfRec *tabla, std::int32_t id)
{
    return RecursoReal(tabla, id) ? plat::DesdeAnsiCampo(tabla[id].ABREV, sizeof tabla[id].ABREV) : QString();
}

QString AbrevNomAsg(std::int32_t n)
{
    return n >= 0 && n < MaxNomAsg ? plat::DesdeAnsiCampo(ListaNomAsg[n].ABREV, sizeof ListaNomAsg[n].ABREV)
                                   : QString();
}

void ReasignaSesion(int s, const TextosReasigna &t, bool editor)
{
    const SesionRec *S = SesionEnUso(s);
    if (S && S->Inicio == -1) {
        const std::vector<int> anillo = Miembros(s);
        // A No keeps the steps done and ends the reassignment.
        if (ReasignaProf(s, anillo, t) && ReasignaGrup(s, anillo, t)) ReasignaAula(s, anillo, t, editor);
    }
    if (SesionEscrita.Sesion == QLatin1String(".")) SesionEscrita.Sesion.clear();
}

bool ReasignacionCambia(int s, const TextosReasigna &t, bool editor)
{
    const SesionRec *S = SesionEnUso(s);
    if (!S) return false;
    const std::int32_t prof = t.prof == t.labProf ? IdVacio : Resuelve(ListaProf, &NProf, t.prof);
    const std::int32_t grup = t.grup == t.labGrup ? IdVacio : Resuelve(ListaGrup, &NGrup, t.grup);
    const std::int32_t aula = t.aula == t.labAula || (!editor && t.aula.isEmpty())
                                  ? IdVacio
                                  : Resuelve(ListaAula, &NAula, t.aula);
    return prof != S->ProfReasig || grup != S->GrupReasig || aula != S->AulaReasig;
}

void DisgregaSesion(int s)
{
    SesionRec *S = SesionEnUso(s);
    if (!S) return;
    auto suelta = [](SesionRec &m) {
        m.Parte = 0;
        m.NPartes = 1;
        m.GrupoPartes = IdVacio;
        m.Desagregada = 1;
        m.Desplaz = 0;
    };
    if (S->NCon == IdVacio && S->NConFlex == IdVacio) {
        for (int i : Miembros(s)) {
            suelta(Pila[i]);
            Pila[i].SigConectada = i;
        }
    } else if (S->NCon != IdVacio) {
        const int C = S->NCon;
        const int filas = C >= 0 && C < kMaxConex ? ListaConex[C].Filas : 0;
        for (int i = 0; i <= UltimaSesion; ++i) {
            SesionRec &m = Pila[i];
            if (m.NCon != C) continue;
            suelta(m);
            const int fila = FilaMatriz(i), columna = ColMatriz(i);
            // Each column of the matrix a ring of its own: its members lie
            // consecutively from row 0, each linked to the one before.
            int enlace = fila != 0 ? i - 1 : i + filas - 1;
            if (!SesionEnUso(enlace)) enlace = i;
            m.SigConectada = enlace;
            if (CeldaConexRec *c = RegCeldaConex(C, fila, columna); c && fila < filas) {
                c->Parte = 0;
                c->NPartes = 1;
            }
        }
    }
    SolucionModificada = 1;
}

int AulasLibres(const SesionRec &s, int inicio, int n, std::vector<std::int32_t> &libres)
{
    const std::vector<std::int32_t> aulas = AulasEnUso();
    libres.clear();
    if (inicio < 0) {
        // Not placed: no slot to judge a room by.
        libres = aulas;
        return int(aulas.size());
    }
    const int usadas = CeldasUsadas();
    for (std::int32_t a : aulas) {
        const std::int32_t *o = OcupAula(a);
        const int capacidad = std::min(CapacidadAula(ListaAula[a].CUAD, inicio, n), kCapasAula);
        bool libre = o && capacidad > 0;
        for (int k = 0; libre && k < n; ++k) {
            const int celda = inicio + k;
            if (celda >= usadas) {
                libre = false;
                break;
            }
            bool hueco = false;
            for (int capa = 0; capa < capacidad && !hueco; ++capa)
                hueco = o[std::size_t(capa) * kCeldasCuadro + std::size_t(celda)] == -1;
            libre = hueco;
        }
        if (libre) libres.push_back(a);
    }
    (void)s;
    return int(aulas.size());
}

void LlenaAulasOcupadas(int s)
{
    const SesionRec *S = SesionEnUso(s);
    if (!S || !DataMod) return;
    const int n = (S->NPartes - S->Parte) * UnidadHora();
    std::vector<std::int32_t> libres;
    AulasLibres(*S, S->Inicio, n, libres);
    std::sort(libres.begin(), libres.end());
    plat::Tabla &t = DataMod->TablaSTOcup;
    bool llenando = false;
    try {
        t.Close();
        DataMod->VaciaTabla(t);
        t.SetIndexName(QStringLiteral("OCUP"));
        t.Open();
        t.DisableControls();
        ++DataMod->ActualizandoTablas;
        llenando = true;
        int numero = 0;
        for (std::int32_t a : AulasEnUso()) {
            t.Append();
            t.FieldByName(QStringLiteral("N")).SetAsInteger(++numero);
            t.FieldByName(QStringLiteral("ID")).SetAsInteger(a);
            t.FieldByName(QStringLiteral("OCUP"))
                .SetAsString(std::binary_search(libres.begin(), libres.end(), a) ? QString()
                                                                                 : QStringLiteral("X"));
            t.FieldByName(QStringLiteral("ABREV")).SetAsString(AbrevRecurso(ListaAula, a));
            t.FieldByName(QStringLiteral("NOMBRE"))
                .SetAsString(plat::DesdeAnsiCampo(ListaAula[a].NOMBRE, sizeof ListaAula[a].NOMBRE));
            t.Post();
        }
        --DataMod->ActualizandoTablas;
        llenando = false;
        t.First();
        t.EnableControls();
    } catch (const plat::ErrorTabla &) {
        // A list that could not be written offers the rooms it holds.
        if (llenando) --DataMod->ActualizandoTablas;
        while (t.ControlsDisabled())
            t.EnableControls();
    }
}

std::vector<int> SesionesDeEntrada(int asig)
{
    std::vector<int> v;
    if (asig < 0 || asig >= MaxAsig) return v;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Asig == asig) v.push_back(i);
    return v;
}

// The exchange command of a solution window: the sessions of two bands of the
// week (two cells, an hour on every day, two whole days) swap places, limited
// to the sessions of the teachers, groups and rooms the patterns name; or
// the teachers of two subject entries are swapped, their sessions staying
// where they are. Every move is diagnosed with all the sessions concerned
// taken out; the changes viewer shows the whole exchange when a move raised
// a warning or cannot be made, and the user keeps it, refuses it (everything
// back as it was) or keeps it and lets the generator place the rings it
// displaced.
//
// A ring is taken once, by the member earliest in time, and belongs to a
// band by the start of that member: the parts of a longer session and the
// sessions of a connection move together.

#include "solution/soluc.h"

#include "core/busquedas.h"
#include "core/cambios.h"
#include "core/estados.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dialogs/generar.h"
#include "dialogs/intercambiar.h"
#include "dialogs/intercambiar_textos.h"
#include "engine/diagnostico.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/hueco.h"
#include "engine/poner.h"
#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "engine/sesionescrita.h"
#include "engine/valora.h"
#include "engine/vercambios.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/permutar_textos.h"
#include "ui/combobusqueda.h"
#include "ui/principal.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <QSpinBox>
#include <set>
#include <vector>

ParamIntercambioRec ParamIntercambio;

namespace {

// A ring taken by an exchange: its earliest member and the start it had.
struct Movida
{
    std::int32_t Sesion, Inicio;
};

// The abbreviation of a record below IdVarios matches the pattern; a record
// of IdVarios or above (none, several) is not asked.
bool Pasa(const ProfRec *tabla, std::int32_t id, const std::string &patron)
{
    if (id < 0 || id >= IdVarios) return true;
    if (id >= CapacidadTabla(tabla)) return false;
    const std::string abrev(tabla[id].ABREV, strnlen(tabla[id].ABREV, sizeof tabla[id].ABREV));
    return CoincideComodin(patron.c_str(), abrev.c_str(), 0) != 0;
}

int CabezaAnillo(int s)
{
    int cabeza = s;
    RecorreAnillo(s, [&](int, SesionRec &m) {
        if (RegAsig(m.Asig) && m.SigConectada < cabeza) cabeza = m.SigConectada;
        return true;
    });
    return MiembroAnillo(cabeza);
}

// The rings of `listas`, taken out of the grids, their removal recorded in
// the working moves so that the viewer knows where each came from.
void Quita(const std::vector<Movida> &lista, DeshaceEdicion &vuelta)
{
    for (const Movida &m : lista) {
        vuelta.Anota(m.Sesion);
        if (m.Inicio < 0) continue;
        QuitaSesion(m.Sesion);
        AnadeMovimiento(CabezaAnillo(m.Sesion), -1, m.Inicio);
    }
}

// Diagnoses the moves of one list; the first impossible move ends it.
void Diagnostica(VerCambios &vista, const std::vector<Movida> &lista, const std::vector<int> &destinos,
                 int &imposible, int &mostrar)
{
    for (std::size_t k = 0; k < lista.size(); ++k) {
        if (destinos[k] < 0) continue;
        SesionMovida = lista[k].Sesion;
        std::int32_t desplazar[2 * kMaxDesplazadas];
        std::fill(std::begin(desplazar), std::end(desplazar), -1);
        DiagnosticoMovimiento(&vista, destinos[k], imposible, mostrar, desplazar);
        if (imposible) return;
    }
}

// The two lists of an exchange: the first until a move is impossible; the
// second's first move always, whole, and its others only while every move
// so far could be made. Once the exchange cannot be made the viewer says so
// without listing the rest of the second list, whose moves are undone with
// everything else.
void DiagnosticaDos(VerCambios &vista, const std::vector<Movida> &lista1, const std::vector<int> &destinos1,
                    const std::vector<Movida> &lista2, const std::vector<int> &destinos2, int &imposible,
                    int &mostrar)
{
    Diagnostica(vista, lista1, destinos1, imposible, mostrar);
    const int antes = imposible;
    imposible = 0;
    for (std::size_t k = 0; k < lista2.size(); ++k) {
        if (destinos2[k] < 0) continue;
        Diagnostica(vista, {lista2[k]}, {destinos2[k]}, imposible, mostrar);
        if (imposible || antes) break;
    }
    imposible = imposible || antes;
}

// Puts each ring of the list at its destination, the rings in its way taken
// out; false when the grids refuse one.
bool Aplica(const std::vector<Movida> &lista, const std::vector<int> &destinos, DeshaceEdicion &vuelta)
{
    for (std::size_t k = 0; k < lista.size(); ++k) {
        const int s = lista[k].Sesion, destino = destinos[k];
        if (destino < 0) continue;
        SesionMovida = s;
        AulaCualquiera = -1;
        RecorreAnillo(s, [&](int, SesionRec &m) {
            if (!RegAsig(m.Asig)) return true;
            std::int32_t desplazar[2 * kMaxDesplazadas];
            std::fill(std::begin(desplazar), std::end(desplazar), -1);
            CompruebaPoner(m, destino, desplazar);
            for (std::int32_t d : desplazar)
                if (SesionEnUso(d) && Pila[d].Inicio >= 0 && !EstanConectadas(d, s)) {
                    vuelta.Anota(d);
                    QuitaSesion(d);
                }
            return true;
        });
        if (!PonSesion(s, destino)) return false;
    }
    return true;
}

// The end of an exchange: the viewer shown when there is something to say
// (a state kept from it is `visto`, the timetable before the exchange),
// the way back taken on an impossible move or "No poner" (`antes` runs
// first: the teachers back), the generator run on "Poner desplazadas".
void Concluye(VerCambios &vista, int imposible, int mostrar, DeshaceEdicion &vuelta,
              std::optional<EstadoVisto> &visto, const std::function<void()> &antes,
              const std::function<bool()> &aplica)
{
    if (imposible) {
        AnadeLinea(&vista, Mensaje(txt::Otros::SImposibleCambios));
        vista.Imposible = 1;
    }
    int respuesta = 0;
    if (mostrar || imposible) respuesta = MuestraCambios(vista, 1);
    FormVerCambios = nullptr;
    visto.reset();
    if (imposible || respuesta == plat::RespCancelar) {
        if (antes) antes();
        vuelta.Deshaz();
        return;
    }
    if (!aplica()) {
        // The diagnosis found room; grids that still refuse a ring leave
        // everything as it was.
        if (antes) antes();
        vuelta.Deshaz();
        plat::Ui().Caja(Mensaje(txt::Otros::SImposibleCambios), TituloAtencion, plat::Icono::Error,
                        plat::Botones::Ok);
        return;
    }
    if (respuesta == plat::RespSi) GenerarHorario(QLatin1String(kPonerDesplazadas));
}

void Alto(const TextoDef &texto)
{
    plat::Ui().Caja(Mensaje(texto), TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

// The teacher of a subject entry in its working table row too, so that the
// data-entry window and the next reload of the tables keep it.
void EscribeProfEntrada(const AsigRec &e)
{
    if (!DataMod) return;
    try {
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("asig.dbf"));
        t.SetIndexName(QStringLiteral("ID"));
        t.Open();
        if (t.FindKey({e.ID})) {
            t.Edit();
            t.FieldByName(QStringLiteral("PROF")).SetAsAnsi({e.PROF, strnlen(e.PROF, sizeof e.PROF)});
            const bool real = e.IdProf >= 0 && e.IdProf < NProf && ListaProf[e.IdProf].ID != IdVacio;
            t.FieldByName(QStringLiteral("PROFN")).SetAsInteger(real ? ListaProf[e.IdProf].N : IdVacio);
            t.Post();
        }
        t.Close();
    } catch (const plat::ErrorTabla &) {
        // Without the working table the model holds the change, and the
        // tables are written from it when the data-entry window is made.
    }
}

} // namespace

void TMarcoSoluc::MIntercambiarClick()
{
    // One change at a time: the changes viewer waits for its answer.
    if (CambiosEnCurso > 0) return;
    int d, media, x;
    if (!CeldaActual(d, media, x)) return;
    Valora();
    LimpiaPropuestas(1);
    int r;
    {
        TFormIntercambiar dialogo(this);
        TraduceForm(&dialogo);
        dialogo.RecursosVista = RecursosVista;
        dialogo.RecursoActual = x;
        r = dialogo.exec();
        ParamIntercambioRec &p = ParamIntercambio;
        p.Dia1 = dialogo.EdDia1->value() - 1;
        p.Dia2 = dialogo.EdDia2->value() - 1;
        p.Hora1 = dialogo.EdHora1->value() - 1;
        p.Hora2 = dialogo.EdHora2->value() - 1;
        auto texto = [](const ComboBusqueda *c) { return c->Texto().left(10); };
        p.Prof = texto(dialogo.wwDBLookupComboDlgProfes);
        p.Grup = texto(dialogo.wwDBLookupComboDlgGrupos);
        p.Aula = texto(dialogo.wwDBLookupComboDlgAulas);
        p.Asig1 = texto(dialogo.wwDBLookupComboDlgNomAsg1);
        p.Grup1 = texto(dialogo.wwDBLookupComboDlgGrupos1);
        p.Prof1 = texto(dialogo.wwDBLookupComboDlgProfes1);
        p.Asig2 = texto(dialogo.wwDBLookupComboDlgNomAsg2);
        p.Grup2 = texto(dialogo.wwDBLookupComboDlgGrupos2);
        p.Prof2 = texto(dialogo.wwDBLookupComboDlgProfes2);
    }
    // The rings the exchange leaves where they were (all of them in a
    // teachers' exchange) keep their flags.
    MarcasDelActo marcas;
    if (r == plat::RespOk) {
        IntercambiaBandas();
    } else if (r == plat::RespSi) {
        const ParamIntercambioRec &p = ParamIntercambio;
        for (const QString *t : {&p.Asig1, &p.Grup1, &p.Prof1, &p.Asig2, &p.Grup2, &p.Prof2})
            if (t->trimmed().isEmpty()) return Alto(txt::Otros::SDatosImcompl);
        if (p.Prof1 == p.Prof2) return Alto(txt::Otros::SMismoProf);
        IntercambiaProfesores();
    }
    marcas.Devuelve();
    LimpiaTextosLibres();
    AvisaCambio(Cambio::Horario);
}

void TMarcoSoluc::IntercambiaBandas()
{
    const ParamIntercambioRec &p = ParamIntercambio;
    if (p.Dia1 == p.Dia2 && p.Hora1 == p.Hora2) return;
    if (p.Dia1 >= NDias || p.Dia2 >= NDias || p.Hora1 >= NHoras || p.Hora2 >= NHoras) return;
    if (p.Dia1 < -1 || p.Dia2 < -1 || p.Hora1 < -1 || p.Hora2 < -1) return;
    if ((p.Dia1 < 0) != (p.Dia2 < 0) || (p.Hora1 < 0) != (p.Hora2 < 0)) return;
    if (p.Dia1 < 0 && p.Hora1 < 0) return;
    const int medias = 2 * NHoras;
    const int h1 = p.Hora1 * 2, h2 = p.Hora2 * 2;
    const std::string prof = plat::AAnsi(p.Prof), grup = plat::AAnsi(p.Grup), aula = plat::AAnsi(p.Aula);

    auto pasa = [&](const SesionRec &s) {
        return Pasa(ListaProf, s.ProfReasig, prof) && Pasa(ListaProf, s.Prof, prof) &&
               Pasa(ListaProf, s.ProfElegido, prof) && Pasa(ListaGrup, s.GrupReasig, grup) &&
               Pasa(ListaGrup, s.Grup, grup) && Pasa(ListaAula, s.AulaReasig, aula) &&
               Pasa(ListaAula, s.Aula, aula) && Pasa(ListaAula, s.AulaElegida, aula);
    };
    auto enBanda = [&](int inicio, int dia, int hora) {
        const int e = inicio / medias, q = inicio % medias;
        if (dia >= 0 && e != dia) return false;
        return hora < 0 || q == hora || q == hora + 1;
    };
    std::vector<Movida> banda1, banda2;
    std::set<int> tomados;
    for (int i = UltimaSesion; i >= 0;) {
        const SesionRec *s = SesionEnUso(i);
        if (!s || !RegAsig(s->Asig) || s->Inicio < 0 || !pasa(*s)) {
            --i;
            continue;
        }
        const int primera = PrimeraDeAnillo(i);
        const int inicio = Pila[primera].Inicio;
        const bool en1 = inicio >= 0 && enBanda(inicio, p.Dia1, h1),
                   en2 = inicio >= 0 && enBanda(inicio, p.Dia2, h2);
        // The earliest member of a ring whose members start together
        // depends on where its walk begins: the ring is known by its
        // smallest member.
        if ((!en1 && !en2) || !tomados.insert(MenorDelAnillo(i)).second) {
            --i;
            continue;
        }
        (en2 ? banda2 : banda1).push_back({primera, inicio});
        i = SaltaConexion(i);
    }
    if (banda1.empty() && banda2.empty()) return;

    // A session of one band goes to the other, to the same place in it; a
    // cell or an hour takes it at its first half.
    auto destino = [&](const Movida &m, int dia, int hora) {
        const int e = m.Inicio / medias, q = m.Inicio % medias;
        if (p.Hora1 < 0) return dia * medias + q;
        return (dia >= 0 ? dia : e) * medias + hora;
    };
    std::vector<int> destinos1, destinos2;
    for (const Movida &m : banda1)
        destinos1.push_back(destino(m, p.Dia2, h2));
    for (const Movida &m : banda2)
        destinos2.push_back(destino(m, p.Dia1, h1));

    const CambioEnCurso enCurso;
    std::optional<EstadoVisto> visto(std::in_place);
    VerCambios vista;
    FormVerCambios = &vista;
    for (int i = 0; i <= UltimaSesion; ++i)
        Pila[i].Flags &= std::uint8_t(kFijada | kMarcada);
    DeshaceEdicion vuelta;
    Quita(banda1, vuelta);
    Quita(banda2, vuelta);
    int imposible = 0, mostrar = 0;
    DiagnosticaDos(vista, banda1, destinos1, banda2, destinos2, imposible, mostrar);
    Concluye(vista, imposible, mostrar, vuelta, visto, {},
             [&] { return Aplica(banda1, destinos1, vuelta) && Aplica(banda2, destinos2, vuelta); });
}

void TMarcoSoluc::IntercambiaProfesores()
{
    const ParamIntercambioRec &p = ParamIntercambio;
    // The names resolved as a typed session description resolves them; the
    // user's own description is kept.
    const SesionEscritaRec escrita = SesionEscrita;
    auto resuelve = [&](const QString &asig, const QString &grup, const QString &prof, std::int32_t &a,
                        std::int32_t &g, std::int32_t &t) {
        SesionEscrita = SesionEscritaRec{};
        SesionEscrita.Asig = asig;
        SesionEscrita.Grup = grup;
        SesionEscrita.Prof = prof;
        std::int32_t aula;
        const bool ok = LeeSesionEscrita(a, g, t, aula) == 0;
        SesionEscrita = escrita;
        return ok;
    };
    std::int32_t s1, g1, t1, s2, g2, t2;
    if (!resuelve(p.Asig1, p.Grup1, p.Prof1, s1, g1, t1)) return;
    if (!resuelve(p.Asig2, p.Grup2, p.Prof2, s2, g2, t2)) return;
    if (t1 == t2) return Alto(txt::Otros::SMismoProf);

    auto es = [](const SesionRec &s, std::int32_t a, std::int32_t g, std::int32_t t) {
        return s.NomAsg == a && s.Grup == g && s.Prof == t;
    };
    std::vector<Movida> lista1, lista2;
    std::set<int> tomados;
    for (int i = UltimaSesion; i >= 0;) {
        const SesionRec *s = SesionEnUso(i);
        const bool en1 = s && RegAsig(s->Asig) && es(*s, s1, g1, t1);
        const bool en2 = s && RegAsig(s->Asig) && !en1 && es(*s, s2, g2, t2);
        const int primera = en1 || en2 ? PrimeraDeAnillo(i) : -1;
        if (primera < 0 || !tomados.insert(MenorDelAnillo(i)).second) {
            --i;
            continue;
        }
        // The ring is named by a member of the entry: its teacher changes.
        (en1 ? lista1 : lista2).push_back({i, Pila[primera].Inicio});
        i = SaltaConexion(i);
    }
    if (lista1.empty()) return Alto(txt::Otros::SPrimAsig1);
    if (lista2.empty()) return Alto(txt::Otros::SPrimAsig2);

    // Only the members of the entry's subject, group and teacher change
    // teacher: the other sessions of a connection keep theirs.
    auto ponProf = [&](const std::vector<Movida> &lista, std::int32_t a, std::int32_t g, std::int32_t de,
                       std::int32_t a_) {
        for (const Movida &m : lista)
            RecorreAnillo(m.Sesion, [&](int, SesionRec &x) {
                if (RegAsig(x.Asig) && x.NomAsg == a && x.Grup == g && x.Prof == de) x.Prof = a_;
                return true;
            });
    };
    // The earliest member starts the ring; the moves name it.
    auto anillos = [](const std::vector<Movida> &lista) {
        std::vector<Movida> r;
        for (const Movida &m : lista)
            r.push_back({PrimeraDeAnillo(m.Sesion), m.Inicio});
        return r;
    };
    const std::vector<Movida> anillos1 = anillos(lista1), anillos2 = anillos(lista2);
    std::vector<int> destinos1, destinos2;
    for (const Movida &m : anillos1)
        destinos1.push_back(m.Inicio);
    for (const Movida &m : anillos2)
        destinos2.push_back(m.Inicio);

    const CambioEnCurso enCurso;
    std::optional<EstadoVisto> visto(std::in_place);
    VerCambios vista;
    FormVerCambios = &vista;
    for (int i = 0; i <= UltimaSesion; ++i)
        Pila[i].Flags &= std::uint8_t(kFijada | kMarcada);
    DeshaceEdicion vuelta;
    Quita(anillos1, vuelta);
    Quita(anillos2, vuelta);
    ponProf(lista1, s1, g1, t1, t2);
    ponProf(lista2, s2, g2, t2, t1);
    int imposible = 0, mostrar = 0;
    DiagnosticaDos(vista, anillos1, destinos1, anillos2, destinos2, imposible, mostrar);
    bool hecho = false;
    Concluye(
        vista, imposible, mostrar, vuelta, visto,
        [&] {
            ponProf(lista1, s1, g1, t2, t1);
            ponProf(lista2, s2, g2, t1, t2);
        },
        [&] {
            if (Aplica(anillos1, destinos1, vuelta) && Aplica(anillos2, destinos2, vuelta)) {
                hecho = true;
                return true;
            }
            // Out of the grids of the teacher they were placed under before
            // the teachers go back.
            for (const auto *l : {&anillos1, &anillos2})
                for (const Movida &m : *l)
                    QuitaSesion(m.Sesion);
            return false;
        });
    if (!hecho) return;

    // The entries take the other teacher, in memory and in their table.
    auto entrada = [](const std::vector<Movida> &lista, std::int32_t t) {
        std::set<int> hechas;
        for (const Movida &m : lista) {
            AsigRec *e = RegAsig(Pila[m.Sesion].Asig);
            if (!e || !hechas.insert(e->ID).second) continue;
            std::memset(e->PROF, 0, sizeof e->PROF);
            std::memcpy(e->PROF, ListaProf[t].ABREV, std::min(sizeof e->PROF, sizeof ListaProf[t].ABREV));
            e->PROF[sizeof e->PROF - 1] = 0;
            e->IdProf = t;
            EscribeProfEntrada(*e);
        }
    };
    entrada(lista1, t2);
    entrada(lista2, t1);
    DatosModificados = 1;
    SolucionModificada = 1;
}

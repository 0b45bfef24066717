// Values refused where they are typed. An abbreviation of a subject name,
// teacher, group or room names its entries, pools and sessions: one left
// empty or equal to another's would take them off or join them to the other
// one, so it is refused in the cell (or box) with the message the checks give
// for it, and the old value stays. A number its field's range or a sibling
// field forbids (a daily minimum above the maximum, more hours than the week
// has) is refused the same way instead of being held to its range silently.
// A text with characters the data file cannot hold (it keeps Windows-1252
// texts) is refused in every cell and box alike, the characters named, and
// offered again where it was typed to be spelt otherwise.

#include "dataentry/datos.h"

#include "core/busquedas.h"
#include "core/error.h"
#include "core/horas.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "dataentry/datos_campos_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/codepage.h"
#include "platform/formato.h"
#include "platform/interfaz.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/mascara.h"
#include "ui/rejilladatos.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace o = txt::Otros;

QString Sin(const QString &s)
{
    QString r = s;
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    return r;
}

// Another live slot of a teacher, group or room array with exactly this
// abbreviation; -1 when none.
int Repetida(const ProfRec *lista, int cuenta, int propio, const std::string &abrev)
{
    const int n = std::min(cuenta, CapacidadTabla(lista));
    for (int s = 0; s < n; ++s) {
        const ProfRec &r = lista[s];
        if (s == propio || r.ID != s) continue;
        std::string otra(r.ABREV, strnlen(r.ABREV, sizeof r.ABREV));
        while (!otra.empty() && otra.back() == ' ')
            otra.pop_back();
        if (otra == abrev) return s;
    }
    return -1;
}

// The number of the subject name of slot `id` as its grid shows it (its N):
// the line that already holds an abbreviation typed again. `otra` is the
// line the checks gave it, for a row the table does not show.
int NumeroDeFila(plat::Tabla &t, int id, int otra)
{
    const plat::Campo *cid = t.FindField(QStringLiteral("ID"));
    const plat::Campo *cn = t.FindField(QStringLiteral("N"));
    if (cid && cn)
        for (std::uint32_t r : t.Filas()) {
            const QVariant v = t.ValorGuardado(r, cid->Index());
            if (v.isNull() || v.toInt() != id) continue;
            const QVariant n = t.ValorGuardado(r, cn->Index());
            if (!n.isNull() && n.toInt() > 0) return n.toInt();
            break;
        }
    return otra;
}

// Hours typed into an entry or a department line that the week cannot hold.
QString HorasDeLaSemana(const QString &valor)
{
    const std::string ansi = plat::AAnsi(valor);
    const int semana = NDias * NHoras;
    if (CuentaMediasHoras(ansi.c_str()) <= semana * 2) return {};
    return MensajeF(o::SHorasFueraSemana, {valor.trimmed(), semana});
}

} // namespace

QString TMarcoDatos::LetrasFueraDeAnsi(const QString &texto, const QString &letras, const TextoDef *mensaje)
{
    const TextoDef &m = mensaje ? *mensaje : o::SLetrasFueraDeAnsi;
    QStringList citadas;
    for (qsizetype i = 0; i < letras.size(); ++i) {
        const qsizetype largo = plat::UnidadesLetra(letras, i);
        citadas << QStringLiteral("«%1»").arg(letras.mid(i, largo));
        i += largo - 1;
    }
    // Formatted outside the message buffer, which holds Windows-1252 texts
    // and would show the very characters it names as "?".
    QString r =
        plat::FormateaSeguro(TextoCrudo(m), m.Defecto(), {texto.trimmed(), citadas.join(QLatin1Char(' '))});
    return r.replace(QStringLiteral("\\n"), QStringLiteral(" \n"));
}

namespace {

// The texts typed and not yet in the data set that the window holds that
// the data file cannot hold: the message that refuses each, and what drops
// it.
void NoGuardables(TMarcoDatos &m, const std::function<void(const QString &, std::function<void()>)> &f)
{
    auto caja = [&f](const QString &texto, std::function<void()> descarta) {
        if (const QString rechazo = dialogo::RechazoLetras(texto); !rechazo.isEmpty())
            f(rechazo, std::move(descarta));
    };
    for (EditorCampo *e : m.findChildren<EditorCampo *>())
        if (e->Pendiente()) caja(e->text(), [e] { e->Descarta(); });
    for (ComboBusqueda *c : m.findChildren<ComboBusqueda *>())
        if (c->Pendiente()) caja(c->Texto(), [c] { c->Descarta(); });
    for (RejillaDatos *g : m.findChildren<RejillaDatos *>())
        if (g->Editando()) caja(g->TextoEnEdicion(), [g] { g->DescartaEdicion(); });
    if (m.ComentarioCambiado())
        if (const QString r = TMarcoDatos::RechazoComentario(m.MemoComent->TextoCRLF()); !r.isEmpty())
            f(r, [&m] { m.MuestraComentario(); });
}

} // namespace

QString TMarcoDatos::RechazoNoGuardable()
{
    QString r;
    NoGuardables(*this, [&r](const QString &rechazo, const std::function<void()> &) {
        if (r.isEmpty()) r = rechazo;
    });
    return r;
}

void TMarcoDatos::DescartaNoGuardables()
{
    std::vector<std::function<void()>> descartes;
    NoGuardables(*this, [&descartes](const QString &, std::function<void()> descarta) {
        descartes.push_back(std::move(descarta));
    });
    for (const auto &d : descartes)
        d();
}

QString TMarcoDatos::RechazoCampo(plat::Tabla &t, const plat::Campo &campo) const
{
    const QString nombre = campo.FieldName().toUpper();
    const QString valor = campo.AsString();
    TDataMod &m = *DataMod;

    if (&t == &m.TablaNomAsg) {
        const int linea = t.FieldByName(QStringLiteral("N")).AsInteger();
        if (nombre == QLatin1String("ABREV")) {
            const QString abrev = Sin(valor);
            if (abrev.isEmpty()) return MensajeF(o::SErrSinNomAsig, {linea});
            const std::int32_t otra = BuscaNomAsg(plat::AAnsi(abrev).c_str(), IdDeFila(t));
            if (otra != IdVacio)
                return MensajeF(o::SErrAbrevRep, {NumeroDeFila(t, otra,
                                                               std::size_t(otra) < LineasNomAsg.size()
                                                                   ? LineasNomAsg[std::size_t(otra)]
                                                                   : 0)});
        } else if (nombre == QLatin1String("POND")) {
            if (!valor.trimmed().isEmpty() && (campo.AsInteger() < 1 || campo.AsInteger() > 5))
                return MensajeF(o::SErrPond, {linea});
        }
        return {};
    }

    const ProfRec *lista = &t == &m.TablaProf ? ListaProf : &t == &m.TablaGrup ? ListaGrup
                                                        : &t == &m.TablaAula   ? ListaAula
                                                                               : nullptr;
    if (lista) {
        const int id = IdDeFila(t);
        if (nombre == QLatin1String("ABREV")) {
            const int linea = LineaRecurso(lista, id) + 1;
            const QString abrev = Sin(valor);
            if (abrev.isEmpty()) return MensajeF(o::SErrSinAbrev, {linea});
            const int cuenta = lista == ListaProf ? NProf : lista == ListaGrup ? NGrup : NAula;
            // "*" names the undetermined teacher or room in the entries.
            if (abrev == QLatin1String("*")) return MensajeF(o::SErrAbrevRep, {linea});
            // Named by the line that already holds it, numbered as the
            // checks number this table's lines.
            const int otra = Repetida(lista, cuenta, id, plat::AAnsi(abrev));
            if (otra >= 0) return MensajeF(o::SErrAbrevRep, {LineaRecurso(lista, otra) + 1});
        } else if (lista == ListaProf && (nombre == QLatin1String("MAXHDIA") || nombre == QLatin1String("MINHDIA"))) {
            if (valor.trimmed().isEmpty()) return {};
            const int horas = campo.AsInteger();
            const int dia = std::min(NHoras, limites::kMaxHorasDia);
            if (horas < 0 || horas > dia) return FueraDeMargen(valor.trimmed(), 0, dia);
            return dialogo::RechazoMaxMinHoras(t, campo);
        } else if (lista != ListaProf && nombre == QLatin1String("MAXALUM")) {
            if (!valor.trimmed().isEmpty() &&
                (campo.AsInteger() < 0 || campo.AsInteger() > limites::kMaxCapacidad))
                return FueraDeMargen(valor.trimmed(), 0, limites::kMaxCapacidad);
        }
        return {};
    }

    if ((&t == &m.TablaAsig || &t == &m.TablaAsigEstruct || &t == &m.TablaAsigDepart) &&
        nombre == QLatin1String("NHORAS"))
        return HorasDeLaSemana(valor);
    return {};
}

void TMarcoDatos::ConectaValidaciones()
{
    using Gancho = std::function<void(plat::Tabla &, plat::Campo &)>;
    auto previos = std::make_shared<std::vector<std::pair<plat::Tabla *, Gancho>>>();
    for (plat::Tabla *t : {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup,
                           &DataMod->TablaAula, &DataMod->TablaAsig, &DataMod->TablaAsigEstruct,
                           &DataMod->TablaAsigDepart, &DataMod->TablaAsigProf, &DataMod->TablaDepart}) {
        Gancho previo = t->OnFieldChange;
        previos->emplace_back(t, previo);
        t->OnFieldChange = [this, previo](plat::Tabla &tabla, plat::Campo &campo) {
            if (previo) previo(tabla, campo);
            // Values the program writes itself (rows in bulk, renumbering,
            // the checks, a new row's defaults, an import) are not typed.
            if (tabla.ControlsDisabled() || !DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando ||
                DataMod->Sincronizando || DataMod->IdNuevo >= 0 || DataMod->CargaMasiva)
                return;
            // A letter the data file cannot hold would be saved as "?": the
            // text is refused with it named, and offered again to be spelt
            // otherwise, so that neither it nor the value it replaces is lost.
            if (!campo.FueraDeAnsi().isEmpty()) dialogo::CompruebaLetras(campo, this);
            const QString rechazo = RechazoCampo(tabla, campo);
            if (!rechazo.isEmpty()) dialogo::RechazaValor(rechazo, this);
        };
    }
    TDataMod *modulo = DataMod;
    validaciones_ = std::shared_ptr<void>(nullptr, [previos, modulo](void *) {
        if (DataMod != modulo) return;
        for (auto &[t, g] : *previos)
            t->OnFieldChange = g;
    });
}

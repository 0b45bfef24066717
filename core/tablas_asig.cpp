// The subject entries and teacher pools read back from their tables, row by
// row: what the user typed becomes the record of the row's slot, its names
// resolved to ids; the derived columns of an entry row are written back.

#include "core/busquedas.h"
#include "core/cambios.h"
#include "core/error.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A text field of the current row into a fixed-width record field.
template <std::size_t N> void Copia(char (&destino)[N], plat::Tabla &t, const QString &campo)
{
    plat::CopiaAnsiCampo(destino, N, t.FieldByName(campo).AsAnsi());
}

std::string_view Texto(const char *campo, std::size_t ancho)
{
    return {campo, strnlen(campo, ancho)};
}

// The leading decimal number of a field's text (what the input masks let
// through); no leading digits give 0. `signo` also takes a leading minus.
int Numero(plat::Tabla &t, const QString &campo, bool signo = false)
{
    const QString s = t.FieldByName(campo).AsString().trimmed();
    int i = 0;
    const bool negativo = signo && s.startsWith(QLatin1Char('-'));
    if (negativo) ++i;
    long long v = 0;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i)
        v = std::min<long long>(v * 10 + (s[i].unicode() - '0'), 1000000);
    return int(negativo ? -v : v);
}

// The first character of a field's text, 0 when it is empty.
char Caracter(plat::Tabla &t, const char *campo)
{
    const std::string s = t.FieldByName(QLatin1String(campo)).AsAnsi();
    return s.empty() ? '\0' : s[0];
}

std::int16_t EnRango(int v, int desde, int hasta)
{
    return std::int16_t(v >= desde && v <= hasta ? v : IdVacio);
}

// The id of a group or teacher named exactly; a pattern that only matches
// names none.
std::int32_t Exacto(const ProfRec *lista, std::int32_t *cuenta, const char *abrev)
{
    NBuscaAbrev = cuenta;
    const std::int32_t id = BuscaAbrev(lista, abrev, -1);
    return id < IdVarios ? id : IdVacio;
}

// While a row is completed the change handlers stand still.
class Actualizando
{
public:
    Actualizando() { DataMod->ActualizandoTablas = 1; }
    ~Actualizando() { DataMod->ActualizandoTablas = 0; }
};

// The room id of an entry from its packed room texts: none, several or a
// pattern (IdVarios), or the room named by the one text.
std::int32_t AulaDeEntrada(const AsigRec &a)
{
    int aulas = 0;
    bool comodin = false;
    for (const char *x : a.AULA) {
        const std::string_view s = Texto(x, sizeof a.AULA[0]);
        if (!s.empty()) ++aulas;
        if (s.find('*') != std::string_view::npos) comodin = true;
    }
    if (aulas == 0) return IdVacio;
    if (aulas > 1 || comodin) return IdVarios;
    NBuscaAbrev = &NAula;
    return BuscaAbrev(ListaAula, std::string(Texto(a.AULA[0], sizeof a.AULA[0])).c_str(), -1);
}

} // namespace

void ConservaBlancos(AsigRec &r, char tipo, char edificio)
{
    if (r.ID == IdVacio) return;
    if (r.TIPO == '\0' && tipo == ' ') r.TIPO = ' ';
    if (r.EDIFICIO == '\0' && edificio == ' ') r.EDIFICIO = ' ';
}

void ConservaCuentas(AsigProfRec &r, const AsigProfRec &antes)
{
    if (r.ID == IdVacio || antes.ID != r.ID || antes.IdNomAsg != r.IdNomAsg ||
        std::memcmp(antes.NIVEL, r.NIVEL, sizeof r.NIVEL) != 0 ||
        std::memcmp(antes.CURSO, r.CURSO, sizeof r.CURSO) != 0)
        return;
    for (int k = 0; k < 10; ++k)
        if (r.IdPR[k] != IdVacio && r.IdPR[k] == antes.IdPR[k]) r.NGRSolucion[k] = antes.NGRSolucion[k];
}

void LeeLineaAsig(plat::Tabla &t, int slot)
{
    if (!DataMod || !ListaAsig || slot < 0 || slot >= MaxAsig || !t.Active() || !t.FindField(QStringLiteral("SESICON")))
        return;
    if (AsigAuxRec *aux = RegAuxAsig(slot))
        aux->Linea = limites::Acotado(t.FieldByName(QStringLiteral("N")).AsInteger(), 0, limites::kMaxLinea);

    AsigRec &r = ListaAsig[slot];
    const char tipo = r.TIPO, edificio = r.EDIFICIO;
    VaciaAsig(r);

    Copia(r.ASIG, t, QStringLiteral("ASIG"));
    r.ID = slot;
    if (const std::int32_t n = BuscaNomAsg(r.ASIG, -1); n != IdVacio) r.IdNomAsg = n;
    Copia(r.GRUP, t, QStringLiteral("GRUP"));
    r.IdGrup = Exacto(ListaGrup, &NGrup, r.GRUP);
    Copia(r.PROF, t, QStringLiteral("PROF"));
    r.IdProf = Exacto(ListaProf, &NProf, r.PROF);
    if (r.PROF[0] == '*') r.IdProf = IdVarios;

    // The rooms packed to the front, in their order.
    int n = 0;
    for (int k = 0; k < 5; ++k) {
        char aula[sizeof r.AULA[0]] = {};
        Copia(aula, t, QStringLiteral("AULA%1").arg(k));
        if (aula[0]) std::memcpy(r.AULA[n++], aula, sizeof aula);
    }
    r.IdAula = AulaDeEntrada(r);

    Copia(r.ACTIV, t, QStringLiteral("ACTIV"));
    if (const std::int32_t a = BuscaNomAsg(r.ACTIV, -1); a != IdVacio) r.IdActiv = a;
    DataMod->ActualizandoTablas = 0;

    r.EDIFICIO = Caracter(t, "EDIFICIO");
    r.NALUM = std::int16_t(limites::Acotado(Numero(t, QStringLiteral("NALUM")), 0, limites::kMaxAlumnos));
    Copia(r.NHORAS, t, QStringLiteral("NHORAS"));
    Copia(r.SESI, t, QStringLiteral("SESI"));
    r.TIPO = Caracter(t, "TIPO");
    r.NCON = EnRango(Numero(t, QStringLiteral("NCON")), 1, 999);
    r.NCONFLEX = EnRango(Numero(t, QStringLiteral("NCONFLEX")), 1, 999);
    r.NIVELCON = EnRango(Numero(t, QStringLiteral("NIVELCON")), 1, 20);
    Copia(r.SESICON, t, QStringLiteral("SESICON"));
    ConservaBlancos(r, tipo, edificio);

    if (slot >= NAsig) NAsig = slot + 1;
    AvisaCambio(Cambio::Datos);
    CompletaLineaAsig(t, slot);
}

void CompletaLineaAsig(plat::Tabla &t, int slot)
{
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando) return;
    if (!ListaAsig || slot < 0 || slot >= MaxAsig || !t.Active()) return;
    if (t.State() == plat::EstadoTabla::Consulta && t.IsEmpty()) return;
    const AsigRec &r = ListaAsig[slot];
    Actualizando actualizando;
    t.Edit();
    for (int k = 0; k < 5; ++k)
        t.FieldByName(QStringLiteral("AULA%1").arg(k)).SetAsAnsi(Texto(r.AULA[k], sizeof r.AULA[k]));
    t.FieldByName(QStringLiteral("GRUPN")).SetAsInteger(r.IdGrup);
    t.FieldByName(QStringLiteral("PROFN")).SetAsInteger(r.IdProf);
    t.FieldByName(QStringLiteral("AULAN")).SetAsInteger(r.IdAula);
    // A typed 7 shows as the 007 it means; what names no connection stays
    // as typed, for the checks to point at.
    for (auto [campo, valor] : {std::pair{"NCON", r.NCON}, {"NCONFLEX", r.NCONFLEX}}) {
        if (valor == IdVacio) continue;
        plat::Campo &c = t.FieldByName(QLatin1String(campo));
        const QString tres = QString::asprintf("%03d", int(valor));
        if (c.AsString() != tres) c.SetAsString(tres);
    }
    t.Post();
}

void LeeLineaAsigProf(int slot)
{
    if (!DataMod || !ListaAsigProf || slot < 0 || slot >= MaxAsigProf) return;
    plat::Tabla &t = DataMod->TablaAsigProf;
    if (!t.Active() || (t.State() == plat::EstadoTabla::Consulta && t.IsEmpty())) return;
    // A placeholder row names no subject yet: the slot keeps what it held.
    const QString asig = t.FieldByName(QStringLiteral("ASIG")).AsString();
    if (asig.isEmpty() || asig == QLatin1String("-") || asig == QLatin1String(".")) return;

    AsigProfRec &r = ListaAsigProf[slot];
    const AsigProfRec antes = r;
    std::memset(&r, 0, sizeof r);
    r.IdNomAsg = IdVacio;
    std::fill(std::begin(r.IdPR), std::end(r.IdPR), IdVacio);
    r.ID = slot;
    if (LineasAsigProf.size() < std::size_t(MaxAsigProf)) LineasAsigProf.resize(std::size_t(MaxAsigProf), 0);
    LineasAsigProf[std::size_t(slot)] =
        limites::Acotado(t.FieldByName(QStringLiteral("N")).AsInteger(), 0, limites::kMaxLinea);
    Copia(r.ASIG, t, QStringLiteral("ASIG"));
    r.IdNomAsg = BuscaNomAsg(r.ASIG, -1);
    Copia(r.NIVEL, t, QStringLiteral("NIVEL"));
    Copia(r.CURSO, t, QStringLiteral("CURSO"));
    for (int k = 0; k < 10; ++k) {
        const QString pr = QStringLiteral("PR%1").arg(k + 1);
        if (t.FieldByName(pr).AsString() != QLatin1String("*")) Copia(r.PR[k], t, pr);
        const std::int32_t id = Exacto(ListaProf, &NProf, r.PR[k]);
        if (id == IdVacio) continue;
        r.IdPR[k] = id;
        // As the data file's reader takes them: a count below 0 is none.
        r.NGR[k] = std::uint8_t(limites::Acotado(Numero(t, QStringLiteral("NGR%1").arg(k + 1), true), 0,
                                                 limites::kMaxGruposProfesor));
    }
    ConservaCuentas(r, antes);
    if (slot >= NAsigProf) NAsigProf = slot + 1;
    AvisaCambio(Cambio::Datos);
}

void LeeTablaAsigProf()
{
    if (!DataMod || !ListaAsigProf) return;
    plat::Tabla &t = DataMod->TablaAsigProf;
    if (!t.Active()) t.Open();
    if (t.State() == plat::EstadoTabla::Edicion || t.State() == plat::EstadoTabla::Insercion) t.Post();
    const plat::Marca marca = t.GetBookmark();
    const std::vector<AsigProfRec> antes(ListaAsigProf, ListaAsigProf + MaxAsigProf);
    for (int i = 0; i < MaxAsigProf; ++i) {
        AsigProfRec &r = ListaAsigProf[i];
        std::memset(&r, 0, sizeof r);
        r.ID = r.IdNomAsg = IdVacio;
        std::fill(std::begin(r.IdPR), std::end(r.IdPR), IdVacio);
    }
    t.DisableControls();
    struct Habilita
    {
        plat::Tabla &t;
        ~Habilita() { t.EnableControls(); }
    } habilita{t};
    NAsigProf = 0;
    const int id = t.FieldByName(QStringLiteral("ID")).Index();
    for (t.First(); !t.Eof(); t.Next()) {
        const QVariant v = t.Fields(id).Value();
        if (!v.isNull()) LeeLineaAsigProf(v.toInt());
    }
    for (int i = 0; i < MaxAsigProf; ++i)
        ConservaCuentas(ListaAsigProf[i], antes[std::size_t(i)]);
    t.GotoBookmarkIfValid(marca);
    CompruebaAsigProf();
    VDatos().AjustaPanelErrores();
}

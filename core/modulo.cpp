#include "core/modulo.h"

#include "core/disposiciones.h"
#include "core/modelo.h"
#include "core/modulo_textos.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "platform/dbf/basedatos.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

TDataMod *DataMod = nullptr;

// ---------------------------------------------------------------- databases

TDatabase::TDatabase(TDataMod *modulo, QString alias, QString relativa)
    : modulo_(modulo), alias_(std::move(alias)), relativa_(std::move(relativa))
{
}

bool TDatabase::Open()
{
    QString relativa = relativa_;
    relativa.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString pedida =
        relativa.isEmpty() ? plat::DirPrograma() : plat::Une(plat::DirPrograma(), relativa);
    carpeta_ = plat::CarpetaReal(pedida);
    const bool bien = !carpeta_.isEmpty();
    if (!bien) carpeta_ = plat::BuscaArchivo(pedida);
    plat::FijaAlias(alias_, carpeta_);
    return bien;
}

void TDatabase::Close()
{
    for (plat::Tabla *t : modulo_->Tablas())
        if (t->DatabaseName().compare(alias_, Qt::CaseInsensitive) == 0) {
            try {
                t->Close();
            } catch (...) {
                // A row the table refuses to post is dropped with the cursor.
                t->Cancel();
                t->Close();
            }
        }
    carpeta_.clear();
}

// ---------------------------------------------------------------- module

namespace {

// Carries a template key retyped to the course subjects that name it
// (below, with the template events).
void RenombraEnCursos(const plat::Tabla &modulo);

} // namespace

TDataMod::TDataMod()
{
    struct Def
    {
        plat::Tabla *t;
        const TDatabase *base;
        const char *archivo, *disposicion, *indice;
    };
    // clang-format off
    const Def defs[] = {
        {&TablaNomAsg, &Database, "Nomasg.dbf", "NomAsg", "N"},
        {&TablaNomAsgList, &Database, "Nomasg.dbf", "NomAsg", "ABREV"},
        {&TablaProf, &Database, "prof.dbf", "Prof", "N"},
        {&TablaProfList, &Database, "prof.dbf", "Prof", "ABREV"},
        {&TablaGrup, &Database, "grup.DBF", "Grup", "N"},
        {&TablaGrupList, &Database, "grup.DBF", "Grup", "ABREV"},
        {&TablaAula, &Database, "aula.DBF", "Aula", "N"},
        {&TablaAulaList, &Database, "aula.DBF", "Aula", "ABREV"},
        {&TablaAsig, &Database, "asig.dbf", "Asig", "ASIG"},
        {&TablaAsigEstruct, &Database, "asig.DBF", "Asig", "PROF"},
        {&TablaAsigEditSes, &Database, "asig.DBF", "Asig", "N"},
        {&TablaAsigProf, &Database, "AsigProf.DBF", "Asigprof", "N"},
        {&TablaConex, &Database, "conex.dbf", "Conex", "ABREV"},
        {&TablaDepart, &Database, "Depart.dbf", "Depart", "DEP"},
        {&TablaAsigDepart, &Database, "AsigDepart.DBF", "AsigDepart", "N"},
        {&TablaTextosCelda, &Database, "textocel.dbf", "Textocel", "TEXTO"},
        {&TablaErrores, &Database, "errores.dbf", "Errores", ""},
        {&TablaSoluc, &Database, "soluc.DBF", "Soluc", ""},
        {&TablaConfGen, &Database, "confgen.DBF", "confgen", ""},
        {&TablaSTOcup, &Database, "stocup.DBF", "stocup", "ABREV"},
        {&TablaSinColocar, &Database, "SinColoc.DBF", "SesionesLista", "NUM"},
        {&TablaColocadas, &Database, "Coloc.DBF", "SesionesLista", "NUM"},
        {&TablaFijas, &Database, "Fijas.DBF", "SesionesLista", "NUM"},
        {&TablaMarcadas, &Database, "Marcadas.DBF", "SesionesLista", "NUM"},
        {&TablaReasig, &Database, "Reasig.DBF", "SesionesLista", "NUM"},
        {&TablaNoPref, &Database, "noprefer.DBF", "SesionesLista", "NUM"},
        {&TablaNoProhib, &Database, "noprohib.DBF", "SesionesLista", "NUM"},
        {&TablaNoAlter, &Database, "noalter.DBF", "SesionesLista", "NUM"},
        {&TablaInfoProf, &Database, "infoprof.DBF", "infoprof", "NUM"},
        {&TablaProfDisp, &Database, "profdisp.DBF", "profdisp", "NUM"},
        {&TablaProfTemp, &Database, "proftemp.dbf", "Prof", "ABREV"},
        {&TablaGrupTemp, &Database, "gruptemp.dbf", "Grup", "ABREV"},
        {&TablaAulaTemp, &Database, "aulatemp.dbf", "Aula", "ABREV"},
        {&TablaAsigTemp, &Database, "asigtemp.dbf", "Asig", "N"},
        {&TablaNomAsgPl, &DatabasePlanti, "NomAsgpl.dbf", "NomAsgpl", "N"},
        {&TablaNomAsgPlList, &DatabasePlanti, "NomAsgpl.dbf", "NomAsgpl", "ABREV"},
        {&TablaNivCurPl, &DatabasePlanti, "NivCurPl.dbf", "NivCurPl", "NIVCUR"},
        {&TablaNivCurPlList, &DatabasePlanti, "NivCurPl.dbf", "NivCurPl", "NIVCUR"},
        // The template editor makes it a detail of its course rows.
        {&TablaAsigCurPl, &DatabasePlanti, "AsigCurPl.DBF", "AsigCurPl", "NIVCUR"},
    };
    // clang-format on
    for (const Def &d : defs)
        Prepara(*d.t, *d.base, QString::fromLatin1(d.archivo), QString::fromLatin1(d.disposicion),
                QString::fromLatin1(d.indice));
    // The structure view shows the entries of one teacher, group, room or
    // connection: its users set the condition.
    TablaAsigEstruct.SetFiltered(true);

    TablaNomAsgPl.OnNewRecord = [this](plat::Tabla &t) { TablaNomAsgPlNewRecord(t); };
    TablaNomAsgPl.BeforePost = [this](plat::Tabla &t) { TablaNomAsgPlBeforePost(t); };
    TablaNomAsgPl.BeforeDelete = [this](plat::Tabla &t) { TablaNomAsgPlBeforeDelete(t); };
    TablaNivCurPl.BeforePost = [this](plat::Tabla &t) { TablaNivCurPlBeforePost(t); };
    // A retyped key reaches the course subjects that name it once its row is written.
    TablaNomAsgPl.AfterPost = [this](plat::Tabla &) { RenombraEnCursos(TablaAsigCurPl); };
    TablaNivCurPl.AfterPost = [this](plat::Tabla &) { RenombraEnCursos(TablaAsigCurPl); };
    TablaAsigCurPl.OnNewRecord = [this](plat::Tabla &t) { TablaAsigCurPlNewRecord(t); };
    TablaAsigCurPl.BeforePost = [this](plat::Tabla &t) { TablaAsigCurPlBeforePost(t); };
    // Deleting a course keeps its subjects; deleting from the group look-up
    // list has no consequence of its own: no handlers.

    const std::pair<plat::Tabla *, void (TDataMod::*)(plat::Tabla &)> nuevas[] = {
        {&TablaNomAsg, &TDataMod::TablaNomAsgNewRecord},
        {&TablaProf, &TDataMod::TablaProfNewRecord},
        {&TablaGrup, &TDataMod::TablaGrupNewRecord},
        {&TablaAula, &TDataMod::TablaAulaNewRecord},
        {&TablaAsig, &TDataMod::TablaAsigNewRecord},
        {&TablaAsigEstruct, &TDataMod::TablaAsigEstructNewRecord},
        {&TablaAsigProf, &TDataMod::TablaAsigProfNewRecord},
        {&TablaAsigDepart, &TDataMod::TablaAsigDepartNewRecord},
    };
    // Named copies, not structured bindings: clang 14 (the fuzz build) cannot capture those.
    for (const auto &par : nuevas) {
        const auto evento = par.second;
        par.first->OnNewRecord = [this, evento](plat::Tabla &t) { (this->*evento)(t); };
    }
    const std::pair<plat::Tabla *, void (TDataMod::*)(plat::Tabla &)> borrados[] = {
        {&TablaNomAsg, &TDataMod::TablaNomAsgBeforeDelete},
        {&TablaProf, &TDataMod::TablaProfBeforeDelete},
        {&TablaGrup, &TDataMod::TablaGrupBeforeDelete},
        {&TablaAula, &TDataMod::TablaAulaBeforeDelete},
        {&TablaAsig, &TDataMod::TablaAsigBeforeDelete},
        {&TablaAsigEstruct, &TDataMod::TablaAsigEstructBeforeDelete},
        {&TablaAsigProf, &TDataMod::TablaAsigProfBeforeDelete},
        {&TablaAsigDepart, &TDataMod::TablaAsigDepartBeforeDelete},
    };
    for (const auto &par : borrados) {
        const auto evento = par.second;
        par.first->BeforeDelete = [this, evento](plat::Tabla &t) { (this->*evento)(t); };
    }

    // The order of closing; the statistics tables, left out of the old list,
    // last.
    tablas_ = {&TablaNomAsg,      &TablaProf,      &TablaGrup,         &TablaAula,        &TablaNomAsgList,
               &TablaProfList,    &TablaGrupList,  &TablaAulaList,     &TablaAsig,        &TablaAsigProf,
               &TablaAsigEstruct, &TablaErrores,   &TablaConex,        &TablaTextosCelda, &TablaDepart,
               &TablaAsigDepart,  &TablaProfTemp,  &TablaGrupTemp,     &TablaAulaTemp,    &TablaAsigTemp,
               &TablaNomAsgPl,    &TablaNivCurPl,  &TablaNivCurPlList, &TablaAsigCurPl,   &TablaNomAsgPlList,
               &TablaAsigEditSes, &TablaSoluc,     &TablaSinColocar,   &TablaFijas,       &TablaMarcadas,
               &TablaReasig,      &TablaColocadas, &TablaNoPref,       &TablaNoProhib,    &TablaNoAlter,
               &TablaConfGen,     &TablaSTOcup,    &TablaInfoProf,     &TablaProfDisp};

    DataMod = this;
    DataModCreate();
}

TDataMod::~TDataMod()
{
    DataModDestroy();
    if (DataMod == this) DataMod = nullptr;
}

void TDataMod::Prepara(plat::Tabla &t, const TDatabase &base, const QString &archivo,
                       const QString &disposicion, const QString &indice)
{
    t.SetDatabaseName(base.DatabaseName());
    t.SetTableName(archivo);
    t.SetIndexName(indice);
    // Tags that a file from an earlier run brings no record of.
    t.DefineIndices(DisposicionDe(disposicion).indices);
}

void TDataMod::DataModCreate()
{
    CierraTablas();
    for (TDatabase *b : {&Database, &DatabasePlanti, &DatabaseDepart}) {
        b->Close();
        b->Open();
    }
}

void TDataMod::DataModDestroy()
{
    // Every cursor, the department lines included: a row being edited is
    // posted, so nothing typed is lost with the program.
    CierraTablas();
}

void TDataMod::CierraTablas()
{
    for (plat::Tabla *t : tablas_) {
        try {
            t->Close();
        } catch (...) {
            t->Cancel();
            t->Close();
        }
    }
}

void TDataMod::VaciaTabla(plat::Tabla &t)
{
    plat::VaciaTabla(t.DatabaseName(), t.TableName());
}

bool TDataMod::ApuntaPlantillas(const QString &nombre)
{
    if (!nombre.isEmpty() && !plat::EsNombrePlano(nombre)) return false;
    DatabasePlanti.Close();
    DatabasePlanti.SetPath(nombre.isEmpty() ? QStringLiteral("plantillas")
                                            : QStringLiteral("plantillas\\") + nombre);
    DatabasePlanti.Open();
    return true;
}

// ---------------------------------------------------------------- template events

namespace {

// A duplicate refused: told once, then the post is abandoned without a
// second word and the row stays as typed for correction.
[[noreturn]] void Rechaza(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    throw plat::Aborta{};
}
[[noreturn]] void Rechaza(const TextoDef &texto)
{
    Rechaza(Mensaje(texto));
}

// Whether the table of the same database and file holds the key on that
// index, among the rows `filtro` lets through (exact key, letter case counts).
bool Existe(const plat::Tabla &t, const QString &indice, const QString &clave,
            const plat::Condicion &filtro = plat::Condicion())
{
    plat::Tabla busca(t.DatabaseName(), t.TableName());
    busca.SetIndexName(indice);
    if (!filtro.Vacia()) {
        busca.SetFilter(filtro);
        busca.SetFiltered(true);
    }
    busca.Open();
    return busca.FindKey({clave});
}

// Whether the key a row is posted with is another than the one the table
// holds for it: always for a new row; for an edited one only when the key
// was retyped, so that a row kept as it was is not refused for itself.
bool ClaveNueva(plat::Tabla &t, const QString &campo)
{
    if (t.State() == plat::EstadoTabla::Insercion) return true;
    if (t.State() != plat::EstadoTabla::Edicion || t.RecNo() < 1) return false;
    const plat::Campo &c = t.FieldByName(campo);
    return t.ValorGuardado(std::uint32_t(t.RecNo() - 1), c.Index()).toString().trimmed() !=
           c.AsString().trimmed();
}

QString NivCurActual(plat::Tabla &cursos)
{
    if (!cursos.Active() || cursos.IsEmpty()) return {};
    return cursos.FieldByName(QStringLiteral("NIVCUR")).AsString();
}

// The field of the row being edited as the table holds it.
QString Guardado(plat::Tabla &t, const QString &campo)
{
    if (t.RecNo() < 1) return {};
    return t.ValorGuardado(std::uint32_t(t.RecNo() - 1), t.FieldByName(campo).Index()).toString().trimmed();
}

// The course subjects of the template, read through a cursor of their own
// (the module's shows the editor those of one level and course).
struct CursosPl
{
    explicit CursosPl(const plat::Tabla &modulo) : t(modulo.DatabaseName(), modulo.TableName()) { t.Open(); }
    // The records whose `campo` holds `valor`.
    std::vector<std::uint32_t> Con(const QString &campo, const QString &valor) const
    {
        std::vector<std::uint32_t> r;
        const int i = t.FindField(campo)->Index();
        for (const std::uint32_t f : t.Filas())
            if (t.ValorGuardado(f, i).toString().trimmed() == valor) r.push_back(f);
        return r;
    }
    // Whether some level and course lists both subjects.
    bool Ambas(const QString &abrev1, const QString &abrev2) const
    {
        const int n = t.FindField(QStringLiteral("NIVCUR"))->Index();
        std::set<QString> con1;
        for (const std::uint32_t f : Con(QStringLiteral("ABREV"), abrev1))
            con1.insert(t.ValorGuardado(f, n).toString().trimmed());
        for (const std::uint32_t f : Con(QStringLiteral("ABREV"), abrev2))
            if (con1.count(t.ValorGuardado(f, n).toString().trimmed())) return true;
        return false;
    }
    mutable plat::Tabla t;
};

// A subject the course subjects name stays in the template under its
// abbreviation: emptied or deleted, it would leave them naming no subject,
// and the groups made of them would get entries of no subject. Refused with
// `texto`, the levels and courses named; nothing when none names it.
void CompruebaAsigSinCursos(const plat::Tabla &cursosModulo, const QString &abrev, const TextoDef &texto)
{
    if (abrev.isEmpty()) return;
    const CursosPl cursos(cursosModulo);
    const std::vector<std::uint32_t> filas = cursos.Con(QStringLiteral("ABREV"), abrev);
    if (filas.empty()) return;
    const int n = cursos.t.FindField(QStringLiteral("NIVCUR"))->Index();
    QStringList claves;
    for (const std::uint32_t f : filas)
        if (const QString c = cursos.t.ValorGuardado(f, n).toString().trimmed(); !claves.contains(c))
            claves << c;
    Rechaza(MensajeF(texto, {claves.join(QStringLiteral(", "))}));
}

// The key of the template row being posted that its course subjects follow
// once it is written: the field of AsigCurPl.DBF that holds it, its old
// value and its new one. Set by the checks before the post, taken after it.
struct RenombrePl
{
    QString campo, antes, despues;
};
RenombrePl PendientePl;

// The course subjects that named the row posted by its old key take the
// new one.
void RenombraEnCursos(const plat::Tabla &modulo)
{
    const RenombrePl r = std::exchange(PendientePl, RenombrePl{});
    if (r.campo.isEmpty()) return;
    CursosPl cursos(modulo);
    plat::Campo &c = cursos.t.FieldByName(r.campo);
    for (const std::uint32_t f : cursos.Con(r.campo, r.antes)) {
        plat::Marca m;
        m.registro = f;
        if (!cursos.t.GotoBookmarkIfValid(m)) continue;
        cursos.t.Edit();
        c.SetAsString(r.despues);
        cursos.t.Post();
    }
}

} // namespace

void TDataMod::TablaNomAsgPlNewRecord(plat::Tabla &t)
{
    t.FieldByName(QStringLiteral("N")).SetAsInteger(NSiguiente);
    t.FieldByName(QStringLiteral("POND")).SetAsInteger(1);
    t.FieldByName(QStringLiteral("COLORFONDO")).SetAsString(QString::number(ColorPaleta(NSiguiente)));
    t.FieldByName(QStringLiteral("ESTILOFOND")).SetAsInteger(4);
    t.FieldByName(QStringLiteral("COLORFUENT")).SetAsString(QStringLiteral("0"));
}

void TDataMod::TablaAsigCurPlNewRecord(plat::Tabla &t)
{
    t.FieldByName(QStringLiteral("N")).SetAsInteger(NSiguiente);
    t.FieldByName(QStringLiteral("NIVCUR")).SetAsString(NivCurActual(TablaNivCurPl));
}

void TDataMod::TablaNivCurPlBeforePost(plat::Tabla &t)
{
    PendientePl = {};
    const bool nueva = t.State() == plat::EstadoTabla::Insercion;
    if (!t.Active() || (!nueva && t.State() != plat::EstadoTabla::Edicion)) return;
    const QString nivel = t.FieldByName(QStringLiteral("NIVEL")).AsString();
    const QString curso = t.FieldByName(QStringLiteral("CURSO")).AsString();
    const QString clave = nivel.isEmpty() || curso.isEmpty() ? QString() : nivel + curso;
    if (nueva) {
        if (clave.isEmpty()) return;
        if (Existe(t, QStringLiteral("NIVCUR"), clave)) Rechaza(txt::Otros::SCursoExist);
        t.FieldByName(QStringLiteral("NIVCUR")).SetAsString(clave);
        return;
    }
    // A level or course retyped keys the row anew, and its course subjects,
    // which are found by that key, follow it (once the row is written).
    const QString antes = Guardado(t, QStringLiteral("NIVCUR"));
    if (clave == antes) return;
    if (clave.isEmpty()) {
        // A course that has its subjects keeps a key to find them by; one
        // without is no longer the course it was.
        if (!antes.isEmpty() && !CursosPl(TablaAsigCurPl).Con(QStringLiteral("NIVCUR"), antes).empty())
            Rechaza(txt::Otros::SCursoSinClave);
        t.FieldByName(QStringLiteral("NIVCUR")).Clear();
        return;
    }
    if (Existe(t, QStringLiteral("NIVCUR"), clave)) Rechaza(txt::Otros::SCursoExist);
    t.FieldByName(QStringLiteral("NIVCUR")).SetAsString(clave);
    if (!antes.isEmpty()) PendientePl = {QStringLiteral("NIVCUR"), antes, clave};
}

// A subject is found by its abbreviation (the group dialog takes its name
// and its course subjects by it): one retyped into an existing row is
// checked as a new row's is, and the course subjects that name it follow it
// (once the row is written).
void TDataMod::TablaNomAsgPlBeforePost(plat::Tabla &t)
{
    PendientePl = {};
    if (!t.Active() || !ClaveNueva(t, QStringLiteral("ABREV"))) return;
    const QString abrev = t.FieldByName(QStringLiteral("ABREV")).AsString();
    if (!abrev.isEmpty() && Existe(t, QStringLiteral("ABREV"), abrev)) Rechaza(txt::Otros::SAsigExist);
    if (t.State() != plat::EstadoTabla::Edicion) return;
    const QString antes = Guardado(t, QStringLiteral("ABREV"));
    const CursosPl cursos(TablaAsigCurPl);
    if (antes.isEmpty() || cursos.Con(QStringLiteral("ABREV"), antes).empty()) return;
    // Course subjects left without a subject, or a level and course that
    // would list one subject twice, are refused.
    if (abrev.isEmpty()) CompruebaAsigSinCursos(TablaAsigCurPl, antes, txt::Otros::SAsigPlSinAbrev);
    if (cursos.Ambas(antes, abrev)) Rechaza(txt::Otros::SAsigExist);
    PendientePl = {QStringLiteral("ABREV"), antes, abrev};
}

void TDataMod::TablaNomAsgPlBeforeDelete(plat::Tabla &t)
{
    if (t.RecNo() < 1) return;
    CompruebaAsigSinCursos(TablaAsigCurPl, Guardado(t, QStringLiteral("ABREV")), txt::Otros::SAsigPlBorrada);
}

void TDataMod::TablaAsigCurPlBeforePost(plat::Tabla &t)
{
    if (!t.Active() || !ClaveNueva(t, QStringLiteral("ABREV"))) return;
    const QString abrev = t.FieldByName(QStringLiteral("ABREV")).AsString();
    if (abrev.isEmpty()) return;
    const auto delCurso = plat::Condicion::Igual(QStringLiteral("NIVCUR"), NivCurActual(TablaNivCurPl));
    if (Existe(t, QStringLiteral("ABREV"), abrev, delCurso)) Rechaza(txt::Otros::SAsigExist);
}

// ---------------------------------------------------------------- field orders

const std::vector<CampoPersistente> &TDataMod::CamposNomAsg()
{
    static const std::vector<CampoPersistente> v = {
        {"N", true},           {"N2", true},   {"ABREV", true},       {"ABREV8", true},
        {"NOMBRE", true},      {"POND", true}, {"COLORFUENT", false}, {"COLORFONDO", false},
        {"ESTILOFOND", false}, {"ID", true},   {"ACTIV", true},
    };
    return v;
}

const std::vector<CampoPersistente> &TDataMod::CamposAsig()
{
    static const std::vector<CampoPersistente> v = {
        {"N", true},        {"ASIG", true},    {"GRUP", true},     {"PROF", true},     {"AULA0", true},
        {"AULA1", true},    {"AULA2", true},   {"AULA3", true},    {"AULA4", true},    {"ACTIV", true},
        {"EDIFICIO", true}, {"NALUM", true},   {"NHORAS", true},   {"SESI", true},     {"TIPO", true},
        {"NCON", true},     {"SESICON", true}, {"NCONFLEX", true}, {"NIVELCON", true}, {"AULAN", false},
        {"N2", false},      {"ID", false},     {"PREF", false},    {"PROFN", false},   {"GRUPN", false},
        {"CUAD1", false},   {"CUAD2", false},
    };
    return v;
}

const std::vector<CampoPersistente> &TDataMod::CamposAsigEstruct()
{
    static const std::vector<CampoPersistente> v = [] {
        std::vector<CampoPersistente> c(CamposAsig().begin(), CamposAsig().begin() + 19);
        for (const char *oculto : {"N2", "PREF", "ID", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"})
            c.push_back({oculto, false});
        return c;
    }();
    return v;
}

// ---------------------------------------------------------------- data-set events

namespace {

// The lowest free slot below the capacity; -1 when none is free.
template <class Rec> int SlotLibre(const Rec *lista, int capacidad)
{
    for (int i = 0; lista && i < capacidad; ++i)
        if (lista[i].ID == IdVacio) return i;
    return -1;
}

// The count of an array once a slot was freed: one past its last slot in use.
template <class Rec> std::int32_t Recuenta(const Rec *lista, int capacidad)
{
    for (int i = capacidad - 1; lista && i >= 0; --i)
        if (lista[i].ID != IdVacio) return i + 1;
    return 0;
}

// An insert that finds no room ends with a word, never silently.
[[noreturn]] void TablaLlena(int capacidad)
{
    plat::Ui().Caja(MensajeF(txt::Otros::STablaLlena, {capacidad}), TituloAtencion, plat::Icono::Exclamacion,
                    plat::Botones::Ok);
    throw plat::Aborta{};
}

// Refused without a word: the grid stays as it was.
[[noreturn]] void Rehusa()
{
    throw plat::Aborta{};
}

plat::Campo &F(plat::Tabla &t, const char *campo)
{
    return t.FieldByName(QLatin1String(campo));
}

// The abbreviation of a table's current row; empty without one.
QString Actual(plat::Tabla &t, const char *campo)
{
    if (!t.Active() || t.IsEmpty()) return {};
    return F(t, campo).AsString();
}

// The slot a deleted row names; -1 outside the array.
int SlotDeFila(plat::Tabla &t, int capacidad)
{
    const int id = F(t, "ID").AsInteger();
    return id >= 0 && id < capacidad ? id : -1;
}

// A row inserted into or deleted from a data-set table: the data set changed.
void Cambios()
{
    CambiosEnPagina = 1;
    CambiosEnDatos = 1;
    DatosModificados = 1;
}

// IdNuevo for the length of a new-row handler, -1 again however it ends.
class FilaNueva
{
public:
    FilaNueva(TDataMod &m, int id) : m_(m) { m_.IdNuevo = id; }
    ~FilaNueva() { m_.IdNuevo = -1; }

private:
    TDataMod &m_;
};

std::string_view Texto(const char *campo, std::size_t ancho)
{
    return {campo, strnlen(campo, ancho)};
}

void Vacia(char *campo, std::size_t ancho)
{
    std::memset(campo, 0, ancho);
}

template <std::size_t N> void PonTexto(char (&campo)[N], const char *texto)
{
    Vacia(campo, N);
    std::strncpy(campo, texto, N - 1);
}

// The three kinds of resource that share one record and one scheme.
enum class Recurso { Prof, Grup, Aula };

struct Lista
{
    ProfRec *registros;
    int capacidad;
    std::int32_t &cuenta;
};

Lista ListaDe(Recurso r)
{
    switch (r) {
    case Recurso::Prof:
        return {ListaProf, MaxProf, NProf};
    case Recurso::Grup:
        return {ListaGrup, MaxGrup, NGrup};
    case Recurso::Aula:
        break;
    }
    return {ListaAula, MaxAula, NAula};
}

// A record freed: every field zero, ID IdVacio, a free condition grid, and
// its occupancy empty (every layer of a room's).
void LiberaRecurso(Recurso r, int slot)
{
    ProfRec &p = ListaDe(r).registros[slot];
    std::memset(&p, 0, sizeof p);
    p.ID = IdVacio;
    std::memset(p.CUAD, '.', sizeof p.CUAD);
    std::int32_t *ocup = r == Recurso::Prof   ? OcupProf(slot)
                         : r == Recurso::Grup ? OcupGrup(slot)
                                              : OcupAula(slot);
    const int celdas = r == Recurso::Aula ? kCeldasCuadro * kCapasAula : kCeldasCuadro;
    if (ocup) std::fill(ocup, ocup + celdas, -1);
}

// The session fields that name a resource of the kind.
std::vector<std::int32_t *> CamposSesion(SesionRec &s, Recurso r)
{
    switch (r) {
    case Recurso::Prof:
        return {&s.Prof, &s.ProfElegido, &s.ProfElegidoGuardado, &s.ProfReasig};
    case Recurso::Grup:
        return {&s.Grup, &s.GrupReasig};
    case Recurso::Aula:
        break;
    }
    return {&s.Aula, &s.AulaElegida, &s.AulaGuardada, &s.AulaReasig};
}

std::int32_t &IdEntrada(AsigRec &a, Recurso r)
{
    return r == Recurso::Prof ? a.IdProf : r == Recurso::Grup ? a.IdGrup : a.IdAula;
}

// The room columns of an entry that name the room by its abbreviation: a
// room named in AULA1 to AULA4 alone leaves the entry's room id at
// IdVarios, yet the entry uses it.
bool NombraAula(const AsigRec &a, std::string_view abrev)
{
    if (abrev.empty()) return false;
    for (const auto &c : a.AULA)
        if (Texto(c, sizeof c) == abrev) return true;
    return false;
}

bool UsaEntrada(AsigRec &a, Recurso r, int id, std::string_view abrevAula)
{
    return a.ID != IdVacio && (IdEntrada(a, r) == id || (r == Recurso::Aula && NombraAula(a, abrevAula)));
}

bool UsaPool(const AsigProfRec &p, int id)
{
    for (std::int32_t t : p.IdPR)
        if (t == id) return true;
    return false;
}

// Whether the stack, the entries or (teachers) the pools use the resource.
bool EnUso(Recurso r, int id, std::string_view abrevAula)
{
    for (int s = 0; s <= UltimaSesion; ++s)
        if (SesionRec *ses = RegSesion(s))
            for (std::int32_t *c : CamposSesion(*ses, r))
                if (*c == id) return true;
    for (int i = 0; i < NAsig; ++i)
        if (AsigRec *a = RegAsig(i); a && UsaEntrada(*a, r, id, abrevAula)) return true;
    if (r == Recurso::Prof)
        for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i)
            if (ListaAsigProf[i].ID != IdVacio && UsaPool(ListaAsigProf[i], id)) return true;
    return false;
}

// N of the next teacher, group or room: ten past the largest in use.
int SiguienteN(const Lista &l)
{
    int n = 0;
    bool alguno = false;
    for (int i = 0; i < l.capacidad; ++i)
        if (l.registros[i].ID != IdVacio) {
            n = alguno ? std::max(n, l.registros[i].N) : l.registros[i].N;
            alguno = true;
        }
    return alguno ? n + 10 : 10;
}

// The subject-entry table rewritten from its array: by the data-entry
// window, which also looks after its own cursors, or without it by the
// writer it uses.
void ReescribeEntradas()
{
    if (VDatos().Existe())
        VDatos().LlenaTablaAsig();
    else
        LlenaTablaAsig();
}

} // namespace

void TDataMod::TablaNomAsgNewRecord(plat::Tabla &t)
{
    if (ActualizandoTablas || CargaMasiva || !ListaNomAsg) return;
    if (NoNuevosNombres) Rehusa();
    const int slot = SlotLibre(ListaNomAsg, MaxNomAsg);
    if (slot < 0) TablaLlena(MaxNomAsg);
    FilaNueva nueva(*this, 1);
    NSiguiente = t.RecordCount() + 1;
    F(t, "N").SetAsInteger(NSiguiente);
    F(t, "ID").SetAsInteger(slot);
    F(t, "POND").SetAsInteger(1);
    F(t, "COLORFONDO").SetAsString(QString::number(ColorPaleta(NSiguiente)));
    F(t, "ESTILOFOND").SetAsInteger(4);
    F(t, "COLORFUENT").SetAsString(QStringLiteral("0"));
    CambiosEnPagina = 1;
}

void TDataMod::NuevoRecurso(plat::Tabla &t, int tipo)
{
    const Recurso r = Recurso(tipo);
    const Lista l = ListaDe(r);
    if (ActualizandoTablas || CargaMasiva || !l.registros) return;
    if (NoNuevosNombres) Rehusa();
    const int slot = SlotLibre(l.registros, l.capacidad);
    if (slot < 0 || t.RecordCount() >= l.capacidad) TablaLlena(l.capacidad);
    {
        FilaNueva nueva(*this, slot);
        const int n = SiguienteN(l);
        const QString libre(200, QLatin1Char('.'));
        F(t, "N").SetAsInteger(n);
        F(t, "ID").SetAsInteger(slot);
        F(t, "ABREV").SetAsString(QString::number(n));
        F(t, "CUAD1").SetAsString(libre);
        F(t, "CUAD2").SetAsString(libre);
        if (r == Recurso::Prof) {
            F(t, "MAXHDIA").SetAsInteger(MaxHoras);
            F(t, "MINHDIA").SetAsInteger(MinHoras);
        } else {
            F(t, "MAXALUM").SetAsInteger(0);
        }
        VDatos().ActualizaPanelPref();
        t.Post();
    }
    Cambios();
    // The posted row into its slot, which the count takes in.
    switch (r) {
    case Recurso::Prof:
        LeeLineaProf(slot);
        break;
    case Recurso::Grup:
        LeeLineaGrup(slot);
        break;
    case Recurso::Aula:
        LeeLineaAula(slot);
        break;
    }
}

void TDataMod::TablaProfNewRecord(plat::Tabla &t)
{
    NuevoRecurso(t, int(Recurso::Prof));
}
void TDataMod::TablaGrupNewRecord(plat::Tabla &t)
{
    NuevoRecurso(t, int(Recurso::Grup));
}
void TDataMod::TablaAulaNewRecord(plat::Tabla &t)
{
    NuevoRecurso(t, int(Recurso::Aula));
}

void TDataMod::TablaAsigNewRecord(plat::Tabla &t)
{
    if (ActualizandoTablas || CargaMasiva || !ListaAsig) return;
    const int slot = SlotLibre(ListaAsig, MaxAsig);
    if (slot < 0) TablaLlena(MaxAsig);
    // The row reader keeps a slot's conditions: a slot taken again starts
    // with none of a former entry's.
    VaciaEntrada(ListaAsig[slot]);
    {
        FilaNueva nueva(*this, slot);
        NSiguiente = t.RecordCount() + 1;
        F(t, "ID").SetAsInteger(slot);
        F(t, "N").SetAsInteger(NSiguiente);
        F(t, "ASIG").SetAsString(QStringLiteral("."));
        using Filtro = VentanaDatos::Filtro;
        const std::pair<Filtro, const char *> combos[] = {
            {Filtro::Asig, "ASIG"}, {Filtro::Prof, "PROF"}, {Filtro::Grup, "GRUP"}, {Filtro::Aula, "AULA0"}};
        for (const auto &[filtro, campo] : combos) {
            const QString texto = VDatos().TextoFiltro(filtro);
            if (!texto.trimmed().isEmpty()) F(t, campo).SetAsString(texto);
        }
        const QString conex = VDatos().TextoFiltro(Filtro::Conex);
        bool numero = false;
        const int n = conex.trimmed().toInt(&numero);
        if (numero && n >= 1 && n <= 999)
            F(t, ListaConex && ListaConex[n].Tipo != 0 ? "NCONFLEX" : "NCON").SetAsString(conex);
        // The grid keeps its order while the row is typed: changing it now
        // would post the row half made.
    }
    Cambios();
}

void TDataMod::TablaAsigEstructNewRecord(plat::Tabla &t)
{
    if (ActualizandoTablas || CargaMasiva || !ListaAsig) return;
    const int slot = SlotLibre(ListaAsig, MaxAsig);
    if (slot < 0) TablaLlena(MaxAsig);
    // The row reader keeps a slot's conditions: a slot taken again starts
    // with none of a former entry's.
    VaciaEntrada(ListaAsig[slot]);
    {
        FilaNueva nueva(*this, slot);
        t.DisableControls();
        struct Habilita
        {
            plat::Tabla &t;
            ~Habilita() { t.EnableControls(); }
        } habilita{t};
        F(t, "ID").SetAsInteger(slot);
        F(t, "N").SetAsInteger(NSiguiente);
        F(t, "ASIG").SetAsString(QStringLiteral("."));
        const QString pagina = VDatos().PaginaActiva();
        if (pagina == QLatin1String("TabProfes")) {
            F(t, "PROF").SetAsString(Actual(TablaProf, "ABREV"));
        } else if (pagina == QLatin1String("TabGrupos")) {
            F(t, "GRUP").SetAsString(Actual(TablaGrup, "ABREV"));
        } else if (pagina == QLatin1String("TabAulas")) {
            const QString aula = Actual(TablaAula, "ABREV");
            F(t, "AULA0").SetAsString(aula);
            for (const char *c : {"AULA1", "AULA2", "AULA3", "AULA4"})
                F(t, c).Clear();
            if (aula == QLatin1String("*")) F(t, "AULAN").SetAsInteger(IdVarios);
        } else if (pagina == QLatin1String("TabConex")) {
            const bool flexible = VDatos().TextoLFlex().toLower() == QLatin1String("flexible");
            F(t, flexible ? "NCONFLEX" : "NCON").SetAsString(Actual(TablaConex, "ABREV"));
        }
    }
    Cambios();
}

void TDataMod::TablaAsigProfNewRecord(plat::Tabla &t)
{
    if (ActualizandoTablas || CargaMasiva || !ListaAsigProf) return;
    if (TablaNomAsgList.Active()) TablaNomAsgList.First();
    const int slot = SlotLibre(ListaAsigProf, MaxAsigProf);
    if (slot < 0) TablaLlena(MaxAsigProf);
    {
        FilaNueva nueva(*this, slot);
        NSiguiente = t.RecordCount() + 1;
        F(t, "ID").SetAsInteger(slot);
        F(t, "N").SetAsInteger(NSiguiente);
        F(t, "ASIG").SetAsString(QStringLiteral("."));
    }
    Cambios();
}

void TDataMod::TablaAsigDepartNewRecord(plat::Tabla &t)
{
    if (ActualizandoTablas || CargaMasiva || !ListaAsigDepart) return;
    // A line not typed into yet holds its slot only by its row's ID: two
    // new rows must not share one.
    std::vector<bool> enFila(std::size_t(MaxAsigDepart), false);
    {
        plat::Tabla filas(t.DatabaseName(), t.TableName());
        filas.Open();
        plat::Campo &id = filas.FieldByName(QStringLiteral("ID"));
        for (filas.First(); !filas.Eof(); filas.Next())
            if (!id.IsNull() && id.AsInteger() >= 0 && id.AsInteger() < MaxAsigDepart)
                enFila[std::size_t(id.AsInteger())] = true;
    }
    int slot = -1;
    for (int i = 0; i < MaxAsigDepart && slot < 0; ++i)
        if (ListaAsigDepart[i].ID == IdVacio && !enFila[std::size_t(i)]) slot = i;
    if (slot < 0) TablaLlena(MaxAsigDepart);
    {
        FilaNueva nueva(*this, 1);
        // After the department's lines: the number the entries' grid left
        // in NSiguiente is no line's.
        F(t, "MARCA").SetAsBoolean(true);
        F(t, "DEPART").SetAsString(Actual(TablaDepart, "DEP"));
        F(t, "ID").SetAsInteger(slot);
        F(t, "N").SetAsInteger(t.RecordCount() + 1);
        F(t, "ASIG").SetAsString(QStringLiteral("."));
    }
    // Posted once typed into, as the other lines: one left as its defaults
    // made it is dropped.
    Cambios();
}

void TDataMod::BorraEntrada(plat::Tabla &t)
{
    const int slot = SlotDeFila(t, MaxAsig);
    if (slot >= 0) {
        VaciaEntrada(ListaAsig[slot]);
        NAsig = Recuenta(ListaAsig, MaxAsig);
    }
    Cambios();
}

void TDataMod::TablaAsigBeforeDelete(plat::Tabla &t)
{
    BorraEntrada(t);
}
void TDataMod::TablaAsigEstructBeforeDelete(plat::Tabla &t)
{
    BorraEntrada(t);
}

void TDataMod::TablaAsigProfBeforeDelete(plat::Tabla &t)
{
    const int slot = SlotDeFila(t, MaxAsigProf);
    if (slot >= 0) {
        AsigProfRec &p = ListaAsigProf[slot];
        std::memset(&p, 0, sizeof p);
        p.ID = p.IdNomAsg = IdVacio;
        std::fill(std::begin(p.IdPR), std::end(p.IdPR), IdVacio);
        NAsigProf = Recuenta(ListaAsigProf, MaxAsigProf);
    }
    Cambios();
}

void TDataMod::TablaAsigDepartBeforeDelete(plat::Tabla &t)
{
    const int slot = SlotDeFila(t, MaxAsigDepart);
    if (slot >= 0) {
        AsigDepartRec &d = ListaAsigDepart[slot];
        std::memset(&d, 0, sizeof d);
        d.ID = d.IdNomAsg = IdVacio;
        std::fill(std::begin(d.IdPR), std::end(d.IdPR), IdVacio);
        NAsigDepart = Recuenta(ListaAsigDepart, MaxAsigDepart);
    }
    Cambios();
}

bool NomAsgEnUso(int id)
{
    for (int s = 0; s <= UltimaSesion; ++s)
        if (const SesionRec *ses = RegSesion(s); ses && ses->NomAsg == id) return true;
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
        const AsigRec &a = ListaAsig[i];
        if (!EntradaLibre(a) && (a.IdNomAsg == id || a.IdActiv == id)) return true;
    }
    for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i)
        if (ListaAsigProf[i].ID != IdVacio && ListaAsigProf[i].IdNomAsg == id) return true;
    return false;
}

void TDataMod::TablaNomAsgBeforeDelete(plat::Tabla &t)
{
    if (NoNuevosNombres) Rehusa();
    const int id = SlotDeFila(t, MaxNomAsg);
    // A name in use leaves its entries, pools and sessions without a
    // subject: the user says so first, whichever road deletes the row.
    if (id >= 0 && id != NomAsgConfirmado && NomAsgEnUso(id) &&
        plat::Ui().Caja(Mensaje(txt::Otros::SAsigUsada), TituloAtencion, plat::Icono::Pregunta,
                        plat::Botones::SiNo) != plat::RespSi)
        Rehusa();
    CambiosEnPagina = 1;
    if (id < 0) return;
    DatosModificados = 1;
    NomAsgRec &n = ListaNomAsg[id];
    std::memset(&n, 0, sizeof n);
    n.ID = IdVacio;
    NNomAsg = Recuenta(ListaNomAsg, MaxNomAsg);
    for (int i = 0; i < NAsig; ++i) {
        AsigRec *a = RegAsig(i);
        if (!a) break;
        if (a->IdNomAsg == id) {
            PonTexto(a->ASIG, "-");
            a->IdNomAsg = IdVacio;
        }
        if (a->IdActiv == id) {
            PonTexto(a->ACTIV, "-");
            a->IdActiv = IdVacio;
        }
    }
    ReescribeEntradas();
    for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i)
        if (ListaAsigProf[i].IdNomAsg == id) {
            PonTexto(ListaAsigProf[i].ASIG, "-");
            ListaAsigProf[i].IdNomAsg = IdVacio;
        }
    LlenaTablaAsigProf();
    for (int s = 0; s <= UltimaSesion; ++s)
        if (SesionRec *ses = RegSesion(s); ses && ses->NomAsg == id) ses->NomAsg = IdVacio;
}

void TDataMod::BorraRecurso(plat::Tabla &t, int tipo)
{
    if (NoNuevosNombres) Rehusa();
    const Recurso r = Recurso(tipo);
    const Lista l = ListaDe(r);
    const int idFila = F(t, "ID").AsInteger();
    // The pseudo row "*" of an undetermined teacher or room stays.
    if (r != Recurso::Grup && idFila == IdVarios && F(t, "ABREV").AsString() == QLatin1String("*")) Rehusa();
    const int id = idFila >= 0 && idFila < l.capacidad ? idFila : -1;
    if (id < 0) {
        Cambios();
        return;
    }
    // A room's abbreviation, by which entries may name it in any room column.
    std::string abrevAula;
    if (r == Recurso::Aula) abrevAula = std::string(Texto(ListaAula[id].ABREV, sizeof ListaAula[id].ABREV));
    const bool usado = EnUso(r, id, abrevAula);
    if (usado && plat::Ui().Caja(Mensaje(txt::Otros::SAsigUsada), TituloAtencion, plat::Icono::Pregunta,
                                 plat::Botones::SiNo) != plat::RespSi)
        Rehusa();
    LiberaRecurso(r, id);
    l.cuenta = Recuenta(l.registros, l.capacidad);
    Cambios();
    if (!usado) return;

    for (int i = 0; i < NAsig; ++i) {
        AsigRec *a = RegAsig(i);
        if (!a) break;
        if (a->ID == IdVacio) continue;
        bool aulaQuitada = false;
        if (IdEntrada(*a, r) == id) {
            switch (r) {
            case Recurso::Prof:
                Vacia(a->PROF, sizeof a->PROF);
                break;
            case Recurso::Grup:
                Vacia(a->GRUP, sizeof a->GRUP);
                break;
            case Recurso::Aula:
                Vacia(a->AULA[0], sizeof a->AULA[0]);
                aulaQuitada = true;
                break;
            }
            IdEntrada(*a, r) = IdVacio;
        }
        if (r != Recurso::Aula) continue;
        // Every room column that still names the room lets it go too, and
        // only it: the rooms the entry still has move up into the columns
        // left empty, so that one room left is its room (read from the
        // first column) and the sessions that stand in it keep it.
        for (auto &c : a->AULA)
            if (!abrevAula.empty() && Texto(c, sizeof c) == abrevAula) {
                Vacia(c, sizeof c);
                aulaQuitada = true;
            }
        if (!aulaQuitada) continue;
        int k = 0;
        for (auto &c : a->AULA)
            if (c[0]) {
                if (&c != &a->AULA[k]) {
                    std::memcpy(a->AULA[k], c, sizeof c);
                    Vacia(c, sizeof c);
                }
                ++k;
            }
    }
    NAsig = Recuenta(ListaAsig, MaxAsig);
    ReescribeEntradas();
    if (!TablaAsigEstruct.Active()) TablaAsigEstruct.Open();
    if (r == Recurso::Prof) {
        for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i) {
            AsigProfRec &p = ListaAsigProf[i];
            for (int k = 0; k < 10; ++k)
                if (p.IdPR[k] == id) {
                    Vacia(p.PR[k], sizeof p.PR[k]);
                    p.IdPR[k] = IdVacio;
                }
        }
        LlenaTablaAsigProf();
    }
    // The sessions that name it keep their place where nothing forbids it:
    // the timetable takes them out, clears their references and puts them
    // back (the generator's, which the program hands over).
    std::vector<int> sesiones;
    for (int s = 0; s <= UltimaSesion; ++s) {
        SesionRec *ses = RegSesion(s);
        if (!ses) break;
        for (std::int32_t *c : CamposSesion(*ses, r))
            if (*c == id) {
                sesiones.push_back(s);
                break;
            }
    }
    auto limpia = [&sesiones, r, id] {
        for (int s : sesiones)
            if (SesionRec *ses = RegSesion(s))
                for (std::int32_t *c : CamposSesion(*ses, r))
                    if (*c == id) *c = IdVacio;
    };
    if (sesiones.empty()) return;
    if (SigueBorrado)
        SigueBorrado(sesiones, limpia);
    else
        limpia();
}

void TDataMod::TablaProfBeforeDelete(plat::Tabla &t)
{
    BorraRecurso(t, int(Recurso::Prof));
}
void TDataMod::TablaGrupBeforeDelete(plat::Tabla &t)
{
    BorraRecurso(t, int(Recurso::Grup));
}
void TDataMod::TablaAulaBeforeDelete(plat::Tabla &t)
{
    BorraRecurso(t, int(Recurso::Aula));
}

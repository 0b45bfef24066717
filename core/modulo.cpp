#include "core/modulo.h"

#include "core/disposiciones.h"
#include "core/modelo.h"
#include "core/modulo_textos.h"
#include "core/principal.h"
#include "core/textos.h"
#include "platform/dbf/basedatos.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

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
    TablaNivCurPl.BeforePost = [this](plat::Tabla &t) { TablaNivCurPlBeforePost(t); };
    TablaAsigCurPl.OnNewRecord = [this](plat::Tabla &t) { TablaAsigCurPlNewRecord(t); };
    TablaAsigCurPl.BeforePost = [this](plat::Tabla &t) { TablaAsigCurPlBeforePost(t); };
    // Deleting a course keeps its subjects; deleting from the group look-up
    // list has no consequence of its own: no handlers.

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

void Avisa(const TextoDef &texto)
{
    plat::Ui().Caja(Mensaje(texto), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

// A duplicate refused: told once, then the post is abandoned without a
// second word and the row stays as typed for correction.
[[noreturn]] void Rechaza(const TextoDef &texto)
{
    Avisa(texto);
    throw plat::Aborta{};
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

QString NivCurActual(plat::Tabla &cursos)
{
    if (!cursos.Active() || cursos.IsEmpty()) return {};
    return cursos.FieldByName(QStringLiteral("NIVCUR")).AsString();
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
    if (!t.Active() || t.State() != plat::EstadoTabla::Insercion) return;
    const QString nivel = t.FieldByName(QStringLiteral("NIVEL")).AsString();
    const QString curso = t.FieldByName(QStringLiteral("CURSO")).AsString();
    if (nivel.isEmpty() || curso.isEmpty()) return;
    const QString clave = nivel + curso;
    if (Existe(t, QStringLiteral("NIVCUR"), clave)) Rechaza(txt::Otros::SCursoExist);
    t.FieldByName(QStringLiteral("NIVCUR")).SetAsString(clave);
}

void TDataMod::TablaNomAsgPlBeforePost(plat::Tabla &t)
{
    if (!t.Active() || t.State() != plat::EstadoTabla::Insercion) return;
    const QString abrev = t.FieldByName(QStringLiteral("ABREV")).AsString();
    if (!abrev.isEmpty() && Existe(t, QStringLiteral("ABREV"), abrev)) Rechaza(txt::Otros::SAsigExist);
}

void TDataMod::TablaAsigCurPlBeforePost(plat::Tabla &t)
{
    if (!t.Active() || t.State() != plat::EstadoTabla::Insercion) return;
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

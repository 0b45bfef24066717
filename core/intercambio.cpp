#include "core/intercambio.h"

#include "core/config.h"
#include "core/intercambio_textos.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/tablas_trabajo_textos.h"
#include "core/textos.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include <cmath>
#include <cstring>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace {

// A grid with every slot free, as CUAD1 and CUAD2 hold it.
const QString &CuadLibre()
{
    static const QString c(200, QLatin1Char('.'));
    return c;
}

// Cursors on the tables this file reads and writes, by folder: no data
// module handler runs on them.
class Cursor : public plat::Tabla
{
public:
    Cursor(const QString &carpeta, const QString &nombre) : plat::Tabla(carpeta, nombre) { Open(); }
    QString Texto(const char *campo) { return FieldByName(QLatin1String(campo)).AsString(); }
    // An optional field: null when the table has none.
    plat::Campo *Opcional(const char *campo) { return FindField(QLatin1String(campo)); }
    void Pon(const char *campo, const QString &v) { FieldByName(QLatin1String(campo)).SetAsString(v); }
    void PonAnsi(const char *campo, std::string_view v) { FieldByName(QLatin1String(campo)).SetAsAnsi(v); }
    void Pon(const char *campo, int v) { FieldByName(QLatin1String(campo)).SetAsInteger(v); }
    void PonReal(const char *campo, double v) { FieldByName(QLatin1String(campo)).SetAsFloat(v); }
};

// A number of another program's table held to the range a data file's is
// held to: the working column would refuse a larger one and stop the import.
std::int32_t Acotado(const plat::Campo &c, std::int32_t hasta)
{
    return limites::Acotado(c.AsInteger(), 0, hasta);
}

// A working table of the program folder, emptied for the rows of an import.
class Destino : public Cursor
{
public:
    explicit Destino(const char *nombre) : Cursor(plat::DirPrograma(), QLatin1String(nombre))
    {
        EmptyTable();
    }
};

bool HayTabla(const QString &carpeta, const char *nombre)
{
    return !carpeta.isEmpty() && plat::ExisteTabla(carpeta, QLatin1String(nombre));
}

// A whole number written as text ("3", " 3 ", or "3" from a numeric
// field); nothing for anything else.
std::optional<int> Entero(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (ok) return n;
    return std::nullopt;
}

// The whole number a text begins with ("2" of "2½", "3" of " 3.7"); 0 when
// it begins with none.
double ParteEntera(const QString &texto)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*([-+]?\\d{1,9})"));
    const QRegularExpressionMatch m = inicio.match(texto);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// A text cut to `bytes` Windows-1252 bytes.
QString Corta(const QString &texto, int bytes)
{
    std::string b = plat::AAnsi(texto);
    if (b.size() > static_cast<std::size_t>(bytes)) b.resize(static_cast<std::size_t>(bytes));
    return plat::DesdeAnsi(b);
}

// A text and its length byte in a period record.
void PonConLargo(char *campo, std::size_t ancho, std::uint8_t &largo, const QString &texto)
{
    largo = static_cast<std::uint8_t>(plat::CopiaAnsiCampo(campo, ancho, plat::AAnsi(Corta(texto, 9))));
}

// The local folder of a Windows folder name, found without regard to case.
QString Carpeta(const QString &windows)
{
    return plat::BuscaArchivo(plat::RutaLocal(windows));
}

QString Abrev(const ProfRec *tabla, int cuenta, int capacidad, std::int32_t i)
{
    if (i < 0 || i >= IdVarios || i >= capacidad || i >= cuenta || tabla[i].ID == IdVacio) return {};
    return plat::DesdeAnsiCampo(tabla[i].ABREV, sizeof tabla[i].ABREV);
}

// The first of the ids that names a record: the reassigned one, the own one,
// the one chosen among several.
std::int32_t Primero(std::initializer_list<std::int32_t> ids, int cuenta)
{
    for (std::int32_t i : ids)
        if (i >= 0 && i < IdVarios && i < cuenta) return i;
    return -1;
}

// One row per session of the stack (empty sessions left out), in stack order.
void LlenaSoluc(const QString &carpeta, bool conTarea)
{
    plat::VaciaTabla(carpeta, QStringLiteral("Soluc"));
    Cursor t(carpeta, QStringLiteral("Soluc"));
    const int horasDia = 2 * std::max(1, int(NHoras));
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec *r = RegSesion(s);
        if (!r || r->Asig == IdVacio) continue;
        t.Append();
        if (r->NomAsg >= 0 && r->NomAsg < NNomAsg && r->NomAsg < MaxNomAsg)
            t.PonAnsi("ASIG", plat::AAnsi(plat::DesdeAnsiCampo(ListaNomAsg[r->NomAsg].ABREV, 11)));
        const std::int32_t prof = Primero({r->ProfReasig, r->Prof, r->ProfElegido}, std::min(NProf, MaxProf));
        if (prof >= 0) t.Pon("PROF", Abrev(ListaProf, NProf, MaxProf, prof));
        const std::int32_t grup = Primero({r->GrupReasig, r->Grup}, std::min(NGrup, MaxGrup));
        if (grup >= 0) {
            const GrupRec &g = ListaGrup[grup];
            t.Pon("CODGRUPO", Abrev(ListaGrup, NGrup, MaxGrup, grup));
            t.Pon("TURNO", plat::DesdeAnsiCampo(g.TURNO, sizeof g.TURNO));
            t.Pon("NIVEL", plat::DesdeAnsiCampo(g.NIVEL, sizeof g.NIVEL));
            t.Pon("CURSO", plat::DesdeAnsiCampo(g.CURSO, sizeof g.CURSO));
            t.Pon("GRUPO", plat::DesdeAnsiCampo(g.GRUPO, sizeof g.GRUPO));
        }
        const std::int32_t aula = Primero({r->AulaReasig, r->Aula, r->AulaElegida}, std::min(NAula, MaxAula));
        if (aula >= 0) t.Pon("AULA", Abrev(ListaAula, NAula, MaxAula, aula));
        if (conTarea)
            if (const AsigRec *a = RegAsig(r->Asig))
                t.Pon("TAREA", plat::DesdeAnsiCampo(a->ACTIV, sizeof a->ACTIV));
        if (r->Inicio >= 0) {
            t.Pon("DIA", r->Inicio / horasDia + 1);
            t.PonReal("HORA", (r->Inicio % horasDia + 2) * 0.5);
        } else {
            t.Pon("DIA", 0);
            t.PonReal("HORA", 0);
        }
        t.PonReal("SESIONES", r->Duracion * 0.5);
        t.Post();
    }
    t.Close();
}

// The file of that name in `carpeta`, an existing one found without regard
// to letter case.
QString EnCarpeta(const QString &carpeta, const QString &nombre)
{
    return plat::BuscaArchivo(plat::Une(carpeta, nombre));
}

bool Copia(const QString &destino, const QString &origen, QString *error)
{
    QString e;
    if (plat::CopiaArchivo(destino, origen, &e)) return true;
    if (error)
        *error = MensajeF(txt::Otros::SErrCopiaIntercambio, {QFileInfo(origen).fileName(), destino, e});
    return false;
}

// The folder made when missing; empty (and why in `error`) when it cannot be.
QString HazCarpeta(const QString &ruta, QString *error)
{
    const QString c = plat::CarpetaReal(ruta);
    if (c.isEmpty() && error) *error = ruta + QStringLiteral(": ") + Mensaje(txt::Otros::SErrCarpeta);
    return c;
}

// Deletes every row whose ABREV is "*" (the undetermined teacher or room).
void QuitaIndeterminado(const QString &carpeta, const char *tabla)
{
    if (!HayTabla(carpeta, tabla)) return;
    Cursor t(carpeta, QLatin1String(tabla));
    t.First();
    while (!t.Eof()) {
        if (t.Texto("ABREV") == QLatin1String("*"))
            t.Delete();
        else
            t.Next();
    }
    t.Close();
}

// Appends to an interchange name table every row of a working table whose
// key it lacks (keys compared as exact texts).
struct Copiado
{
    const char *origen, *campo;
};
void AnadeQueFaltan(const QString &ztemp, const char *tabla, const char *clave, const char *trabajo,
                    const char *claveTrabajo, std::initializer_list<Copiado> campos, bool sinIndeterminado)
{
    if (!HayTabla(ztemp, tabla)) return;
    Cursor fuente(plat::DirPrograma(), QLatin1String(trabajo));
    Cursor destino(ztemp, QLatin1String(tabla));
    QSet<QString> claves;
    for (destino.First(); !destino.Eof(); destino.Next())
        claves.insert(destino.Texto(clave));
    for (fuente.First(); !fuente.Eof(); fuente.Next()) {
        const QString k = fuente.Texto(claveTrabajo);
        if (sinIndeterminado && k == QLatin1String("*")) continue;
        if (claves.contains(k)) continue;
        destino.Append();
        for (const Copiado &c : campos)
            destino.Pon(c.campo, fuente.Texto(c.origen));
        destino.Post();
        claves.insert(k);
    }
}

// A field of a day-and-period row read as text: numbers as the windows show
// them (1, not 1.0000).
QString ComoTexto(plat::Tabla &t, const char *campo)
{
    return t.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

// Every row of an interchange table appended, in its order, to a working
// table emptied first: numbered N = paso, 2·paso, ... and ID from 0, the
// `campos` copied as they stand, then `resto` writes the rest of the row.
template <class Resto>
void ImportaFilas(const QString &carpeta, const char *tabla, const char *trabajo, int paso,
                  std::initializer_list<const char *> campos, Resto resto)
{
    if (!HayTabla(carpeta, tabla)) return;
    Cursor f(carpeta, QLatin1String(tabla));
    Destino d(trabajo);
    int i = 0;
    for (f.First(); !f.Eof(); f.Next(), ++i) {
        d.Append();
        d.Pon("N", paso * (i + 1));
        d.Pon("ID", i);
        for (const char *c : campos)
            d.Pon(c, f.Texto(c));
        resto(f, d, i);
        d.Post();
    }
}

// The look a new subject name starts with: its palette colour, black text.
void PonAspectoNomAsg(Cursor &d, int i)
{
    d.Pon("COLORFONDO", QString::number(ColorPaleta(i)));
    d.Pon("COLORFUENT", QStringLiteral("0"));
    d.Pon("ESTILOFOND", 5);
    d.Pon("POND", 1);
}

// An optional capacity copied when the other table has one.
void PonMaxAlum(Cursor &f, Cursor &d)
{
    if (plat::Campo *maxAlum = f.Opcional("MAXALUM"))
        d.Pon("MAXALUM", Acotado(*maxAlum, limites::kMaxCapacidad));
}

void PonCuadrosLibres(Cursor &d)
{
    d.Pon("CUAD1", CuadLibre());
    d.Pon("CUAD2", CuadLibre());
}

} // namespace

QString CarpetaZTemp()
{
    return Carpeta(QStringLiteral("\\ZTEMP"));
}

QString CarpetaImport()
{
    return EnCarpeta(plat::DirPrograma(), QStringLiteral("Import"));
}

QString CarpetaExport()
{
    return EnCarpeta(plat::DirPrograma(), QStringLiteral("Export"));
}

// ------------------------------------------------------------------- import

namespace {

// A table a source's import reads and the fields it cannot do without ("A|B":
// either). `datos`: it holds part of the data set; otherwise it is read only
// when it is there.
struct TablaFuente
{
    const char *nombre;
    QStringList campos;
    bool datos = true;
};

std::vector<TablaFuente> TablasFuente(int rutina)
{
    if (rutina == 1)
        return {
            {"ASIG",
             {"ASIG", "PROF", "GRUP", "AULA|AULA0", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "EDIFICIO",
              "PREF"}},
            {"NOMASG", {"NOMBRE", "ABREV", "ABREV8"}},
            {"GRUP", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM", "PREF"}},
            {"PROF", {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF"}},
            {"AULA", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF"}},
        };
    std::vector<TablaFuente> t = {
        {"AsigNomt", {"NOMBRE", "COD", "CODLARGO"}},
        {"GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}},
        {"proft", {"ABREV", "NOMBRE", "DEPART"}},
        {"AULAT", {"ABREV", "NOMBRE", "EDIFICIO"}},
    };
    if (rutina == 2) {
        QStringList tipos = {"TNC", "TNCG"};
        for (const char *c : {"ASIG", "CON", "DIV"})
            for (int k = 1; k <= 20; ++k)
                tipos << QLatin1String(c) + QString::number(k);
        t.push_back({"TIPGRUP", tipos});
    } else {
        t.push_back({"ASIGT", {"CASIG", "CPROF", "CGRUP", "CAULA", "HORAS", "SESIONES"}});
        t.push_back({"DIASHORAST", {"DIA", "TEXTODIA", "HORA", "HORADESDE", "MINUTOS"}, false});
    }
    return t;
}

// The fields of `campos` the table lacks (of alternatives, the first named).
QStringList Faltan(const QString &carpeta, const char *tabla, const QStringList &campos)
{
    const std::vector<plat::DefCampo> tiene = plat::LeeCampos(carpeta, QLatin1String(tabla));
    QStringList faltan;
    for (const QString &alternativas : campos) {
        bool hay = false;
        for (const QString &nombre : alternativas.split(QLatin1Char('|')))
            for (const plat::DefCampo &c : tiene)
                hay = hay || c.nombre.compare(nombre, Qt::CaseInsensitive) == 0;
        if (!hay) faltan << alternativas.section(QLatin1Char('|'), 0, 0);
    }
    return faltan;
}

} // namespace

ComprobacionFuente CompruebaFuente(int rutina)
{
    ComprobacionFuente r;
    r.carpeta = rutina == 1 ? CarpetaImport() : CarpetaZTemp();
    if (r.carpeta.isEmpty())
        r.carpeta = rutina == 1 ? plat::Une(plat::DirPrograma(), QStringLiteral("Import"))
                                : plat::RutaLocal(QStringLiteral("\\ZTEMP"));
    auto faltas = [&](const char *tabla, const QStringList &campos) {
        for (const QString &c : Faltan(r.carpeta, tabla, campos))
            r.faltas.emplace_back(QLatin1String(tabla), c);
    };
    bool tipos = false;
    for (const TablaFuente &t : TablasFuente(rutina)) {
        if (t.datos) ++r.tablasDatos;
        if (!HayTabla(r.carpeta, t.nombre)) {
            if (t.datos) r.sinDatos << QLatin1String(t.nombre);
            continue;
        }
        faltas(t.nombre, t.campos);
        const bool vacia = Cursor(r.carpeta, QLatin1String(t.nombre)).RecordCount() == 0;
        if (t.datos && vacia) r.sinDatos << QLatin1String(t.nombre);
        tipos = tipos || (qstrcmp(t.nombre, "TIPGRUP") == 0 && !vacia);
    }
    // The group types are read with the connections, the groups and the
    // hours of each course.
    if (tipos)
        for (const TablaFuente &t : std::vector<TablaFuente>{
                 {"CONEX", {"TNCCON", "NCON"}}, {"GRUPOST", {}}, {"ASIGCURT", {"NIVEL", "CURSO", "ASIG", "HORAS"}}}) {
            if (HayTabla(r.carpeta, t.nombre))
                faltas(t.nombre, t.campos);
            else
                r.faltas.emplace_back(QLatin1String(t.nombre), QString());
        }
    return r;
}

void ImportaNombres()
{
    const QString z = CarpetaZTemp();
    ImportaFilas(z, "AsigNomt", "NomAsg", 1, {}, [](Cursor &f, Cursor &d, int i) {
        d.Pon("NOMBRE", f.Texto("NOMBRE"));
        d.Pon("ABREV", f.Texto("COD"));
        d.Pon("ABREV8", f.Texto("CODLARGO"));
        PonAspectoNomAsg(d, i);
        const plat::Campo *tarea = f.Opcional("ESTAREA");
        d.Pon("ACTIV", tarea && tarea->AsBoolean() ? 1 : 0);
    });
    ImportaFilas(z, "GRUPOST", "Grup", 10, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"},
                 [](Cursor &f, Cursor &d, int) {
                     PonMaxAlum(f, d);
                     PonCuadrosLibres(d);
                     if (plat::Campo *descrip = f.Opcional("DESCRIP")) d.Pon("DESCRIP", descrip->AsString());
                     if (plat::Campo *tutor = f.Opcional("TUTOR")) d.Pon("TUTOR", tutor->AsString());
                 });
    ImportaFilas(z, "proft", "Prof", 10, {"ABREV", "NOMBRE", "DEPART"}, [](Cursor &, Cursor &d, int) {
        d.Pon("MAXHDIA", 5);
        d.Pon("MINHDIA", 2);
        PonCuadrosLibres(d);
    });
    ImportaFilas(z, "AULAT", "Aula", 10, {"ABREV", "NOMBRE", "EDIFICIO"}, [](Cursor &f, Cursor &d, int) {
        PonMaxAlum(f, d);
        PonCuadrosLibres(d);
    });
}

namespace {

// A sessions text cut to its first 14 sessions: a half sign belongs to the
// number before it, so "2½" is one session.
QString CatorceSesiones(const QString &sesiones)
{
    static const QChar kMedia(0xBD);
    int n = 0, i = 0;
    for (; i < sesiones.size(); ++i)
        if (sesiones[i] != kMedia && ++n > 14) break;
    return sesiones.left(i);
}

// Weekly hours and sessions of an entry from an hours number and a sessions
// text: the whole part of the hours; below 1, one hour in one session.
void PonHoras(Cursor &d, double horas, const QString &sesiones)
{
    const double h = std::trunc(horas);
    if (h >= 1) {
        d.Pon("NHORAS", QString::number(static_cast<long long>(std::min(h, 1e9))));
        d.Pon("SESI", CatorceSesiones(sesiones));
    } else {
        d.Pon("NHORAS", QStringLiteral("1"));
        d.Pon("SESI", QStringLiteral("1"));
    }
}

// The same from an hours text, which may end in a half ("3½"): kept as it
// is when it is a number of hours with or without a half, of at least one.
void PonHoras(Cursor &d, const QString &horas, const QString &sesiones)
{
    static const QRegularExpression medias(QStringLiteral("^\\d{1,2}\u00BD?$"));
    const QString h = horas.trimmed();
    if (!medias.match(h).hasMatch() || ParteEntera(h) < 1) {
        PonHoras(d, ParteEntera(h), sesiones);
        return;
    }
    d.Pon("NHORAS", h);
    d.Pon("SESI", CatorceSesiones(sesiones));
}

} // namespace

void ImportaAsigT()
{
    ImportaFilas(CarpetaZTemp(), "ASIGT", "Asig", 1, {}, [](Cursor &f, Cursor &d, int) {
        d.Pon("ASIG", f.Texto("CASIG"));
        d.Pon("PROF", f.Texto("CPROF"));
        d.Pon("GRUP", f.Texto("CGRUP"));
        d.Pon("AULA0", f.Texto("CAULA"));
        const plat::Campo *tarea = f.Opcional("CTAREA");
        d.Pon("ACTIV", tarea ? tarea->AsString() : QString());
        d.Pon("NALUM", QStringLiteral("0"));
        PonHoras(d, f.FieldByName(QStringLiteral("HORAS")).AsFloat(), f.Texto("SESIONES"));
    });
}

void ImportaDiasHoras()
{
    const QString z = CarpetaZTemp();
    if (!HayTabla(z, "DIASHORAST")) return;
    Cursor f(z, QStringLiteral("DIASHORAST"));
    plat::Campo *textoHora = f.Opcional("TEXTOHOR");
    const int paso = MediasHoras ? 1 : 2;
    for (f.First(); !f.Eof(); f.Next()) {
        if (const auto d = Entero(ComoTexto(f, "DIA")); d && *d >= 1 && *d <= 7) {
            const QString nombre = f.Texto("TEXTODIA");
            if (!nombre.isEmpty()) NombresDias[*d - 1] = Corta(nombre, kNombreDia - 1);
        }
        const auto p = Entero(ComoTexto(f, "HORA"));
        if (!p || *p < 1 || *p > 40) continue;
        const int fila = (*p - 1) * paso;
        if (fila >= 2 * NHoras || fila >= 40) continue;
        HoraRec &h = TextosHoras[fila];
        if (textoHora && !textoHora->AsString().isEmpty())
            plat::CopiaAnsiCampo(h.TEXTOHOR, sizeof h.TEXTOHOR, plat::AAnsi(textoHora->AsString()));
        if (const QString desde = f.Texto("HORADESDE"); !desde.isEmpty())
            PonConLargo(h.HORADESDE, sizeof h.HORADESDE, h.LargoDesde, desde);
        if (const QString minutos = f.Texto("MINUTOS"); !minutos.isEmpty())
            PonConLargo(h.MINUTOS, sizeof h.MINUTOS, h.LargoMinutos, minutos);
    }
}

void ImportaTablas(int rutina)
{
    switch (rutina) {
    case 1:
        ImportaTablasV2001();
        break;
    case 2:
        ImportaTablasGrupos();
        break;
    default:
        ImportaNombres();
        ImportaAsigT();
        ImportaDiasHoras();
        break;
    }
}

void ImportaTablasV2001()
{
    const QString imp = CarpetaImport();
    // Grids copied as they come; an empty one is a free grid.
    auto cuadros = [](Cursor &f, Cursor &d) {
        for (const char *c : {"CUAD1", "CUAD2"}) {
            const QString v = f.Opcional(c) ? f.Texto(c) : QString();
            d.Pon(c, v.isEmpty() ? CuadLibre() : v);
        }
    };
    // Fields of the working layout, which the export writes, are copied when
    // the table has them: the rooms past the first, the activity, the pupils
    // and the level in a flexible connection.
    ImportaFilas(imp, "ASIG", "Asig", 1, {"ASIG", "PROF", "GRUP"}, [&](Cursor &f, Cursor &d, int) {
        d.Pon("AULA0", f.Texto(f.Opcional("AULA") ? "AULA" : "AULA0"));
        for (const char *c : {"AULA1", "AULA2", "AULA3", "AULA4", "ACTIV", "NIVELCON"})
            if (plat::Campo *x = f.Opcional(c)) d.Pon(c, x->AsString());
        const plat::Campo *alumnos = f.Opcional("NALUM");
        d.Pon("NALUM",
              alumnos && Entero(alumnos->AsString()) ? alumnos->AsString().trimmed() : QStringLiteral("0"));
        PonHoras(d, f.Texto("NHORAS"), f.Texto("SESI"));
        d.Pon("TIPO", f.Texto("TIPO"));
        d.Pon("NCON", f.Texto("NCON"));
        d.Pon("SESICON", CatorceSesiones(f.Texto("SESICON")));
        if (plat::Campo *flex = f.Opcional("NCONFLEX")) d.Pon("NCONFLEX", flex->AsString());
        d.Pon("EDIFICIO", f.Texto("EDIFICIO"));
        d.Pon("PREF", f.Texto("PREF"));
        cuadros(f, d);
    });
    // The weighting and the look of a name come with it when the table has
    // them (the working layout); the palette's colour otherwise.
    ImportaFilas(imp, "NOMASG", "NomAsg", 1, {"NOMBRE", "ABREV", "ABREV8"}, [](Cursor &f, Cursor &d, int i) {
        PonAspectoNomAsg(d, i);
        if (const plat::Campo *pond = f.Opcional("POND");
            pond && pond->AsInteger() >= 1 && pond->AsInteger() <= 5)
            d.Pon("POND", pond->AsInteger());
        if (const plat::Campo *activ = f.Opcional("ACTIV")) d.Pon("ACTIV", activ->AsInteger() ? 1 : 0);
        for (const char *c : {"COLORFONDO", "COLORFUENT"})
            if (const plat::Campo *color = f.Opcional(c); color && Entero(color->AsString()))
                d.Pon(c, color->AsString().trimmed());
        if (const plat::Campo *estilo = f.Opcional("ESTILOFOND");
            estilo && !estilo->AsString().trimmed().isEmpty())
            d.Pon("ESTILOFOND", limites::Acotado(estilo->AsInteger(), 0, limites::kMaxEstiloFondo));
    });
    ImportaFilas(imp, "GRUP", "Grup", 10, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "PREF"},
                 [&](Cursor &f, Cursor &d, int) {
                     d.Pon("MAXALUM",
                           Acotado(f.FieldByName(QStringLiteral("MAXALUM")), limites::kMaxCapacidad));
                     cuadros(f, d);
                     for (const char *c : {"DESCRIP", "TUTOR"})
                         if (plat::Campo *x = f.Opcional(c)) d.Pon(c, x->AsString());
                 });
    ImportaFilas(imp, "PROF", "Prof", 10, {"ABREV", "NOMBRE", "DEPART", "PREF"},
                 [&](Cursor &f, Cursor &d, int) {
                     const int maxima = f.FieldByName(QStringLiteral("MAXHDIA")).AsInteger();
                     const int minima = f.FieldByName(QStringLiteral("MINHDIA")).AsInteger();
                     // A row whose limits were never filled holds 0 in both;
                     // a minimum of 0 beside a maximum is no minimum.
                     d.Pon("MAXHDIA", limites::Acotado(maxima == 0 ? 5 : maxima, 0, limites::kMaxHorasDia));
                     d.Pon("MINHDIA", limites::Acotado(minima == 0 && maxima == 0 ? 2 : minima, 0,
                                                       limites::kMaxHorasDia));
                     cuadros(f, d);
                 });
    ImportaFilas(
        imp, "AULA", "Aula", 10, {"ABREV", "NOMBRE", "EDIFICIO", "PREF"}, [&](Cursor &f, Cursor &d, int) {
            d.Pon("MAXALUM", Acotado(f.FieldByName(QStringLiteral("MAXALUM")), limites::kMaxCapacidad));
            cuadros(f, d);
        });
}

void ImportaTablasGrupos()
{
    ImportaNombres();
    const QString z = CarpetaZTemp();
    if (!HayTabla(z, "TIPGRUP")) return;
    Cursor tipos(z, QStringLiteral("TIPGRUP"));
    Cursor conex(z, QStringLiteral("CONEX"));
    conex.SetIndexName(QStringLiteral("TNCCON"));
    Cursor grupos(z, QStringLiteral("GRUPOST"));
    Cursor horas(z, QStringLiteral("ASIGCURT"));
    Destino asig("Asig");

    // The connections numbered in key order; a row "@" repeats the number
    // before it.
    int numero = 0;
    for (conex.First(); !conex.Eof(); conex.Next()) {
        if (conex.Texto("TNCCON") != QLatin1String("@")) ++numero;
        if (numero > 999) break;
        conex.Edit();
        conex.Pon("NCON", numero);
        conex.Post();
    }

    // Hours of a subject at a level and course: the first ASIGCURT row.
    auto horasDe = [&](const QString &nivel, const QString &curso,
                       const QString &a) -> std::optional<double> {
        for (horas.First(); !horas.Eof(); horas.Next())
            if (horas.Texto("NIVEL") == nivel && horas.Texto("CURSO") == curso && horas.Texto("ASIG") == a)
                return horas.FieldByName(QStringLiteral("HORAS")).AsFloat();
        return std::nullopt;
    };
    const QString unos(14, QLatin1Char('1')), doses(14, QLatin1Char('2'));
    QSet<QString> vistas;
    int l = 0;
    for (tipos.First(); !tipos.Eof(); tipos.Next()) {
        const QString tnc = tipos.Texto("TNC"), tncg = tipos.Texto("TNCG");
        for (grupos.First(); !grupos.Eof(); grupos.Next()) {
            const QString nivel = grupos.Texto("NIVEL"), curso = grupos.Texto("CURSO");
            if (grupos.Texto("TURNO") + nivel + curso + grupos.Texto("GRUPO") != tncg) continue;
            const QString grupo = grupos.Texto("ABREV");
            for (int k = 1; k <= 20; ++k) {
                const QByteArray n = QByteArray::number(k);
                const QString a = tipos.Texto(("ASIG" + n).constData());
                const QString c = tipos.Texto(("CON" + n).constData());
                const QString v = tipos.Texto(("DIV" + n).constData());
                if (a.isEmpty()) continue;
                // Group code, subject and division, kept apart so that no
                // two different keys read alike.
                const QString clave = tncg + QChar(1) + a + QChar(1) + v;
                if (vistas.contains(clave)) continue;
                vistas.insert(clave);
                asig.Append();
                asig.Pon("N", l + 1);
                asig.Pon("ID", l);
                asig.Pon("ASIG", a);
                asig.Pon("PROF", QString());
                asig.Pon("GRUP", grupo);
                asig.Pon("AULA0", QString());
                asig.Pon("NALUM", QStringLiteral("0"));
                if (const auto h = horasDe(nivel, curso, a)) {
                    const long long entero = static_cast<long long>(std::clamp(std::trunc(*h), -1e9, 1e9));
                    asig.Pon("NHORAS", QString::number(entero));
                    QString sesi;
                    if (entero <= NDias)
                        sesi = unos.left(int(std::max(0LL, entero)));
                    else
                        sesi = doses.left(int(std::min(14LL, entero / 2))) +
                               (entero % 2 ? QStringLiteral("1") : QString());
                    asig.Pon("SESI", sesi);
                    if (!c.isEmpty() && conex.FindKey({tnc + c})) {
                        asig.Pon("NCON", conex.Texto("NCON"));
                        asig.Pon("SESICON", sesi);
                    }
                }
                asig.Post();
                ++l;
            }
        }
    }
}

// ------------------------------------------------------------------- export

bool ExportaTablas(QString *error)
{
    const QString programa = plat::DirPrograma();
    const QString exp = HazCarpeta(plat::Une(programa, QStringLiteral("Export")), error);
    if (exp.isEmpty()) return false;
    static const char *const kTablas[] = {"nomasg", "prof", "grup", "aula", "asig", "soluc"};
    plat::GuardaIndices(); // the copies carry index files that hold their rows
    const QStringList archivos = QDir(programa).entryList(QDir::Files);
    for (const char *ext : {".dbf", ".mdx"})
        for (const QString &a : archivos) {
            bool es = false;
            for (const char *t : kTablas)
                es = es || a.compare(QLatin1String(t) + QLatin1String(ext), Qt::CaseInsensitive) == 0;
            if (es && !Copia(EnCarpeta(exp, a), plat::Une(programa, a), error)) return false;
        }
    QuitaIndeterminado(exp, "Prof");
    QuitaIndeterminado(exp, "Aula");
    if (!HayTabla(exp, "Soluc")) {
        // No working solution table to copy: one of its layout.
        if (error)
            *error =
                MensajeF(txt::Otros::SErrCopiaIntercambio, {QStringLiteral("soluc.dbf"), exp, QString()});
        return false;
    }
    LlenaSoluc(exp, false);
    return true;
}

bool ExportaTablasZTemp(QString *error)
{
    const QString z = HazCarpeta(plat::RutaLocal(QStringLiteral("\\ZTEMP")), error);
    if (z.isEmpty()) return false;
    AnadeQueFaltan(z, "AsigNomt", "COD", "NomAsg", "ABREV",
                   {{"NOMBRE", "NOMBRE"}, {"ABREV", "COD"}, {"ABREV8", "CODLARGO"}}, false);
    AnadeQueFaltan(
        z, "GRUPOST", "ABREV", "Grup", "ABREV",
        {{"ABREV", "ABREV"}, {"TURNO", "TURNO"}, {"NIVEL", "NIVEL"}, {"CURSO", "CURSO"}, {"GRUPO", "GRUPO"}},
        false);
    AnadeQueFaltan(z, "proft", "ABREV", "Prof", "ABREV",
                   {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}}, true);
    AnadeQueFaltan(z, "AULAT", "ABREV", "Aula", "ABREV",
                   {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}}, true);

    const QString programa = plat::DirPrograma();
    plat::GuardaIndices();
    for (const char *ext : {"DBF", "MDX"}) {
        const QString origen = EnCarpeta(programa, QStringLiteral("SOLUC.") + QLatin1String(ext));
        if (!QFileInfo::exists(origen)) {
            if (QLatin1String(ext) == QLatin1String("MDX")) continue; // a table made by an older version
            if (error)
                *error =
                    MensajeF(txt::Otros::SErrCopiaIntercambio, {QStringLiteral("soluc.dbf"), z, QString()});
            return false;
        }
        if (!Copia(EnCarpeta(z, QStringLiteral("SOLUC.") + QLatin1String(ext)), origen, error)) return false;
    }
    LlenaSoluc(z, true);

    if (!HayTabla(z, "DiasHorast")) return true;
    Cursor t(z, QStringLiteral("DiasHorast"));
    plat::Campo *textoHora = t.Opcional("TEXTOHOR");
    const int paso = MediasHoras ? 1 : 2;
    for (int d = 0; d < NDias && d < 7; ++d)
        for (int r = 0; r < 2 * NHoras && r < 40; r += paso) {
            const QString dia = QString::number(d + 1), periodo = QString::number(r / paso + 1);
            const HoraRec &h = TextosHoras[r];
            const QString desde = plat::DesdeAnsiCampo(h.HORADESDE, sizeof h.HORADESDE);
            const QString minutos = plat::DesdeAnsiCampo(h.MINUTOS, sizeof h.MINUTOS);
            const QString hasta = HoraHasta(desde, minutos);
            bool hallado = false;
            for (t.First(); !t.Eof(); t.Next()) {
                if (ComoTexto(t, "DIA") != dia || ComoTexto(t, "HORA") != periodo) continue;
                hallado = true;
                t.Edit();
                t.Pon("TEXTODIA", NombresDias[d]);
                if (textoHora) textoHora->SetAsString(plat::DesdeAnsiCampo(h.TEXTOHOR, sizeof h.TEXTOHOR));
                t.Pon("HORADESDE", desde.size() < 5 ? QStringLiteral("0") + desde : desde);
                if (!hasta.isEmpty()) t.Pon("HORAHASTA", hasta);
                t.Pon("MINUTOS", minutos);
                t.Post();
            }
            if (hallado) continue;
            t.Append();
            t.Pon("DIA", dia);
            t.Pon("HORA", periodo);
            t.Pon("DIHO", dia + periodo);
            t.Pon("TEXTODIA", NombresDias[d]);
            t.Pon("HORADESDE", desde);
            if (!hasta.isEmpty()) t.Pon("HORAHASTA", hasta);
            t.Pon("MINUTOS", minutos);
            t.Post();
        }
    return true;
}

QString HoraHasta(const QString &desde, const QString &minutos)
{
    QTime inicio;
    for (const char *forma : {"H:mm", "H:mm:ss"}) {
        inicio = QTime::fromString(desde.trimmed(), QLatin1String(forma));
        if (inicio.isValid()) break;
    }
    if (!inicio.isValid() || inicio.msecsSinceStartOfDay() == 0) return {};
    bool numero = false;
    const double m = minutos.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numero);
    if (!numero || !std::isfinite(m)) return {};
    // A time of day (past midnight it starts again), its seconds dropped.
    const double segundos = inicio.msecsSinceStartOfDay() / 1000.0 + std::fmod(m, 1440.0) * 60.0;
    const long long dia = 24 * 60;
    const long long t = ((static_cast<long long>(std::floor(segundos / 60.0)) % dia) + dia) % dia;
    return QStringLiteral("%1:%2").arg(t / 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
}

/*
 * Turns a data table into a list report. TFormListas picks the table and title for its ListaDatos,
 * works out the columns, reads every record as a row of texts, and hands these to the MarcoListado
 * frame to lay out. Columns follow a per-list display order and widths, then the table's remaining
 * fields in table order, less the fields the list leaves out. Titles come from a field-name map
 * where it names the field. A table that is not open is read through a cursor of its own.
 */
#include "reports/listas.h"

#include "core/archivos_textos.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/visualizacion.h"
#include "dataentry/datos_textos.h"
#include "dialogs/incidencias.h"
#include "dialogs/incidencias_textos.h"
#include "engine/edicion_textos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "reports/listados_textos.h"
#include "solution/buscases_textos.h"
#include "solution/soluc_estado_textos.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Points at the list report while ImprimeListado runs it, and is null otherwise.
TFormListas *FormListas = nullptr;

namespace {

namespace o = txt::Otros;

// A field's display entry: its name, its width in characters, and a label that is left empty to
// keep the field's name.
struct Visualizacion
{
    const char *campo;
    int ancho;
    QString etiqueta;
};

// The column lists the grids apply to their tables' fields: the listed
// fields first, in that order, with those widths and labels.
std::vector<Visualizacion> ListaColumnas(ListaDatos l)
{
    // Lists with no entry here (NomAsg, AsigProf) show every field in table order at its own
    // width.
    switch (l) {
    case ListaDatos::Incidencias:
        return {{"TEXTO", 200, Mensaje(txt::Incidencias::ColAdvertencias)}};
    case ListaDatos::Errores:
        return {{"TEXTO", 122, QStringLiteral("TEXTO")}};
    case ListaDatos::Asig:
        return {{"N", 4, {}},       {"ASIG", 10, {}},    {"GRUP", 10, {}},    {"PROF", 10, {}},
                {"AULA0", 10, {}},  {"AULA1", 10, {}},   {"AULA2", 10, {}},   {"AULA3", 10, {}},
                {"AULA4", 10, {}},  {"ACTIV", 10, {}},   {"EDIFICIO", 3, {}}, {"NALUM", 4, {}},
                {"NHORAS", 3, {}},  {"SESI", 8, {}},     {"TIPO", 4, {}},     {"NCON", 4, {}},
                {"SESICON", 8, {}}, {"NCONFLEX", 4, {}}, {"NIVELCON", 4, {}}};
    case ListaDatos::Prof:
        return {{"ABREV", 4, QStringLiteral("Abrev.")},
                {"NOMBRE", 40, QStringLiteral("Nombre")},
                {"MAXHDIA", 10, QStringLiteral("MaxHDia")},
                {"MINHDIA", 10, QStringLiteral("MinHDia")},
                {"PREF", 80, QStringLiteral("Preferencias")}};
    case ListaDatos::Grup:
        return {{"ABREV", 4, QStringLiteral("Abrev")},       {"TURNO", 4, QStringLiteral("Turno")},
                {"NIVEL", 5, QStringLiteral("Nivel")},       {"CURSO", 4, QStringLiteral("Curso")},
                {"GRUPO", 4, QStringLiteral("Grupo")},       {"MAXALUM", 10, QStringLiteral("MaxAlum")},
                {"PREF", 80, QStringLiteral("Preferencias")}};
    case ListaDatos::Aula:
        return {{"ABREV", 4, QStringLiteral("Abrev.")},
                {"NOMBRE", 40, QStringLiteral("Nombre")},
                {"MAXALUM", 10, QStringLiteral("MaxAlum")},
                {"PREF", 80, QStringLiteral("Preferencias")}};
    case ListaDatos::NomAsg:
    case ListaDatos::AsigProf:
        break;
    }
    return {};
}

// The fields a list leaves out.
bool Omitido(ListaDatos l, const QString &campo)
{
    // Matching ignores case, so a field named id or Id is left out like ID.
    auto en = [&](std::initializer_list<const char *> nombres) {
        return std::any_of(nombres.begin(), nombres.end(), [&](const char *n) {
            return campo.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
        });
    };
    switch (l) {
    case ListaDatos::Incidencias:
        return en({"NASIG"});
    case ListaDatos::NomAsg:
        return en({"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID", "N2"});
    case ListaDatos::Asig:
        return en({"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"});
    case ListaDatos::Prof:
    case ListaDatos::Grup:
    case ListaDatos::Aula:
        return en({"ID", "N", "CUAD1", "CUAD2", "PREF"});
    case ListaDatos::Errores:
    case ListaDatos::AsigProf:
        break;
    }
    return false;
}

// The title a field's name gives a column wherever it is printed; empty
// for a field the map does not name.
QString TituloCampo(const QString &campo)
{
    // Names are compared upper-cased, so the map matches whatever case the table uses.
    const QString c = campo.toUpper();
    if (c == QLatin1String("N")) return Mensaje(o::SNum);
    if (c == QLatin1String("ABREV")) return Mensaje(o::SAbrev);
    if (c == QLatin1String("ABREV8")) return Mensaje(o::SAbrevLarga);
    if (c == QLatin1String("NOMBRE")) return Mensaje(o::SNombre);
    if (c == QLatin1String("POND")) return Mensaje(o::SPond);
    if (c == QLatin1String("ASIG")) return Mensaje(o::SAsig);
    if (c == QLatin1String("GRUP")) return Mensaje(o::SGrupo);
    if (c == QLatin1String("PROF")) return Mensaje(o::SProf);
    // AULA0 to AULA4 take the room title followed by a number one higher: AULA0 gives 1 and AULA4
    // gives 5.
    if (c.size() == 5 && c.startsWith(QLatin1String("AULA")) && c[4] >= QLatin1Char('0') &&
        c[4] <= QLatin1Char('4'))
        return Mensaje(o::SAula) + QChar(c[4].unicode() + 1);
    if (c == QLatin1String("ACTIV")) return Mensaje(o::SActiv);
    if (c == QLatin1String("NALUM")) return Mensaje(o::SAlum);
    if (c == QLatin1String("NHORAS")) return Mensaje(o::SHoras);
    if (c == QLatin1String("SESI")) return Mensaje(o::SSesiones);
    if (c == QLatin1String("TIPO")) return Mensaje(o::STipo);
    if (c == QLatin1String("NCON")) return Mensaje(o::SConex);
    if (c == QLatin1String("SESICON")) return Mensaje(o::SSesiones) + Mensaje(o::SCon);
    if (c == QLatin1String("NCONFLEX")) return Mensaje(o::SConex) + Mensaje(o::SFlex);
    if (c == QLatin1String("NIVEL")) return Mensaje(o::SNivel);
    if (c == QLatin1String("NIVELCON")) return Mensaje(o::SNivel) + Mensaje(o::SCon) + Mensaje(o::SFlex);
    if (c == QLatin1String("EDIFICIO")) return Mensaje(o::SEdif);
    if (c == QLatin1String("CURSO")) return Mensaje(o::SCurso);
    return {};
}

QString Texto(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole numbers print without a decimal part (3.0 as 3), and the 1e15 bound keeps the
        // conversion within qint64. Other doubles use QString::number's default format, such as
        // 2.5.
        if (std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d);
    }
    // Logical fields print as S or N.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    return v.toString();
}

} // namespace

QString TituloListaDatos(ListaDatos l)
{
    switch (l) {
    case ListaDatos::Incidencias:
        return Mensaje(o::SListaInciden);
    case ListaDatos::Errores:
        return Mensaje(o::SListaErrores);
    case ListaDatos::NomAsg:
        return Mensaje(o::SListaNomAsig);
    case ListaDatos::Asig:
        return Mensaje(o::SListaAsig);
    case ListaDatos::Prof:
        return Mensaje(o::SListaProf);
    case ListaDatos::Grup:
        return Mensaje(o::SListaGrup);
    case ListaDatos::Aula:
        return Mensaje(o::SListaAulas);
    case ListaDatos::AsigProf:
        return Mensaje(o::SListaAsigProf);
    }
    return {};
}

plat::Tabla *TablaListaDatos(ListaDatos l)
{
    // The incidences come from the incidences window's table, so that list has no table unless the
    // window exists.
    if (l == ListaDatos::Incidencias) return FormIncidencias ? &FormIncidencias->wwTableIncidencias : nullptr;
    // Every other list needs the data module; without it there is no table and the report stays
    // empty.
    if (!DataMod) return nullptr;
    switch (l) {
    case ListaDatos::Incidencias:
        break;
    case ListaDatos::Errores:
        return &DataMod->TablaErrores;
    case ListaDatos::NomAsg:
        return &DataMod->TablaNomAsg;
    case ListaDatos::Asig:
        return &DataMod->TablaAsig;
    case ListaDatos::Prof:
        return &DataMod->TablaProf;
    case ListaDatos::Grup:
        return &DataMod->TablaGrup;
    case ListaDatos::Aula:
        return &DataMod->TablaAula;
    case ListaDatos::AsigProf:
        return &DataMod->TablaAsigProf;
    }
    return nullptr;
}

std::vector<ColumnaDatos> ColumnasListaDatos(ListaDatos l, const std::vector<plat::DefCampo> &campos)
{
    // The fields in display order, with the display widths and labels.
    std::vector<ColumnaDatos> orden;
    // puesto marks the fields already placed, so a field matched by several display entries, or
    // again in the second pass, appears only once.
    std::vector<bool> puesto(campos.size(), false);
    for (const Visualizacion &v : ListaColumnas(l))
        for (std::size_t i = 0; i < campos.size(); ++i)
            if (!puesto[i] && campos[i].nombre.compare(QLatin1String(v.campo), Qt::CaseInsensitive) == 0) {
                orden.push_back(
                    {campos[i].nombre, v.ancho, v.etiqueta.isEmpty() ? campos[i].nombre : v.etiqueta});
                puesto[i] = true;
            }
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (!puesto[i]) {
            const plat::DefCampo &c = campos[i];
            // A remaining field is as wide as its declared text width, or 10 characters for other
            // types or a width of 0.
            orden.push_back(
                {c.nombre, c.tipo == plat::TipoCampo::Texto && c.ancho > 0 ? c.ancho : 10, c.nombre});
        }
    const bool recursos = l == ListaDatos::Prof || l == ListaDatos::Grup || l == ListaDatos::Aula;
    std::vector<ColumnaDatos> r;
    for (ColumnaDatos c : orden) {
        if (Omitido(l, c.Campo)) continue;
        // For teachers, groups and rooms the abbreviation is set to 10 characters and the level to
        // 7, whatever the display list says.
        if (recursos && c.Campo.compare(QLatin1String("ABREV"), Qt::CaseInsensitive) == 0) c.Ancho = 10;
        if (recursos && c.Campo.compare(QLatin1String("NIVEL"), Qt::CaseInsensitive) == 0) c.Ancho = 7;
        // No column is narrower than 3 characters.
        c.Ancho = std::max(3, c.Ancho);
        const QString propio = TituloCampo(c.Campo);
        if (!propio.isEmpty()) {
            c.Titulo = propio;
        } else {
            // A label without a mapped title loses only its first tilde; any further ones stay.
            const qsizetype tilde = c.Titulo.indexOf(QLatin1Char('~'));
            if (tilde >= 0) c.Titulo.remove(tilde, 1);
        }
        r.push_back(c);
    }
    return r;
}

std::vector<QStringList> FilasTabla(plat::Tabla &t, const std::vector<ColumnaDatos> &columnas)
{
    std::vector<QStringList> filas;
    plat::Tabla *tabla = &t;
    std::vector<int> indices;
    for (const ColumnaDatos &c : columnas) {
        // Field positions are looked up once. A column whose field the table lacks gets -1 and an
        // empty cell in every row, so each row keeps one cell per column.
        const plat::Campo *campo = tabla->FindField(c.Campo);
        indices.push_back(campo ? campo->Index() : -1);
    }
    // Rows follow the table's record order as Filas gives it.
    for (std::uint32_t registro : tabla->Filas()) {
        QStringList fila;
        for (int i : indices)
            fila << (i < 0 ? QString() : Texto(tabla->Valor(registro, i)));
        filas.push_back(fila);
    }
    return filas;
}

// Asks for the paper in the dialog; both constructors narrow the character width by 2 pixels.
TFormListas::TFormListas(ListaDatos lista, QWidget *duena) : Lista(lista)
{
    PasosMarco(duena, true);
    Prepara();
}

// Takes the given paper without a dialog, for prints made from code.
TFormListas::TFormListas(ListaDatos lista, bool a3, bool apaisado) : Lista(lista)
{
    PasosPapel(a3, apaisado, true);
    Prepara();
}

void TFormListas::Prepara()
{
    // The hidden grids of the teachers, groups and rooms give those tables
    // their columns whichever list is printed, and they stay so.
    for (auto [l, v] : {std::pair{ListaDatos::Prof, &VisualizacionProf},
                        {ListaDatos::Grup, &VisualizacionGrup},
                        {ListaDatos::Aula, &VisualizacionAula}}) {
        v->clear();
        for (const Visualizacion &c : ListaColumnas(l))
            v->push_back({QLatin1String(c.campo), c.ancho, c.etiqueta});
    }
    // The title is set before the table check, so a list without a table still names itself in the
    // empty-list message.
    Titulo = TituloListaDatos(Lista);
    plat::Tabla *t = TablaListaDatos(Lista);
    // With no table there are no columns, rows or pages, so the preview reports an empty list.
    if (!t) return;
    // A table no window holds open is read through a cursor of its own, in
    // the same order. Throws plat::ErrorTabla when it cannot be opened.
    std::unique_ptr<plat::Tabla> propia;
    if (!t->Active()) {
        // The new cursor opens the same database and table, with the held one's index when it has
        // one, so the rows come in the same order.
        propia = std::make_unique<plat::Tabla>(t->DatabaseName(), t->TableName());
        if (!t->IndexName().isEmpty()) propia->SetIndexName(t->IndexName());
        propia->Open();
        // propia owns the cursor until Prepara returns, after the columns and rows have been read
        // through it.
        t = propia.get();
    }
    ColumnasDatos = ColumnasListaDatos(Lista, t->FieldDefs());
    for (const ColumnaDatos &c : ColumnasDatos)
        AnadeColumna(c.Titulo, c.Ancho, c.Campo);
    Filas = FilasTabla(*t, ColumnasDatos);
    // The pages are laid at once, so Tag and the pages are both set when the constructor returns.
    Construye();
}

void ImprimeListaDatos(ListaDatos lista, QWidget *duena)
{
    // The list is passed as the first constructor argument ahead of the owner, so
    // TFormListas(lista, duena) runs, with the paper dialog.
    ImprimeListado(FormListas, duena, lista);
}

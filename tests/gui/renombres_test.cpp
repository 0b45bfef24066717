// Renames. A teacher, room, group or subject given another abbreviation by
// each road of the program that gives one, then the data set saved: the
// saved file, read straight from its bytes, holds the record under its new
// abbreviation in its own slot, no second record, and every entry and pool
// that named it names it so (a teacher's groups as their tutor and its
// department lines too); its session records follow their entries and stay
// placed; opened again, the program shows the record with its entries.
// And a key of a template retyped in the template editor: the course
// subjects that named it follow it in the template's tables, and the group
// dialog finds them there.

#include "app/mainform.h"
#include "core/config.h"
#include "core/departamentos.h"
#include "core/instalacion.h"
#include "dataentry/datos.h"
#include "dialogs/anadirbloque.h"
#include "dialogs/anadirgrupo.h"
#include "dialogs/buscar.h"
#include "dialogs/planti.h"
#include "platform/escritura.h"
#include "platform/rutas.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "datos_tecleados.h"
#include "support/dbf_propio.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <set>
#include <string>
#include <vector>

namespace {

// Kinds of record, as the data file lays out their sections.
enum Clase { Asig, Grup, Prof, Aula };

// The records of a saved data file that name one another by abbreviation,
// straight from its bytes by the offsets of the format's layout: the
// abbreviation of every record in use, the texts by which each subject entry
// names its subject, group, teacher and rooms, the teachers of each pool row,
// and the other texts that name a teacher (each group's tutor, the teachers
// of each department line).
struct Archivo
{
    std::map<int, std::string> abrevs[4]; // by slot
    struct Entrada
    {
        std::string asig, grup, prof, aulas[5];
    };
    std::vector<Entrada> entradas;
    std::vector<std::vector<std::string>> pools;
    std::vector<std::string> otros; // tutors and department lines' teachers
    std::string error;

    explicit Archivo(const QString &ruta)
    {
        QByteArray d;
        if (!plat::LeeArchivo(ruta, d)) {
            error = "cannot read " + ruta.toStdString();
            return;
        }
        qsizetype p = d.indexOf(' ');
        if (p < 9 || d.left(8).toUpper() != "ZELVAR-V" || d[8] != 'O') {
            error = "not a version O data file";
            return;
        }
        ++p;
        long long cabecera[30] = {};
        for (long long &v : cabecera) {
            const qsizetype fin = d.indexOf(' ', p);
            bool bien = false;
            if (fin > 0) v = d.mid(p, fin - p).toLongLong(&bien);
            if (!bien) {
                error = "a short header";
                return;
            }
            p = fin + 1;
        }
        using namespace sesiones_archivo;
        const long long ancho[4] = {kNomAsg, kRecurso, kRecurso, kRecurso};
        long long largo = p + cabecera[6] * kEntrada + cabecera[7] * kPool + cabecera[26] * kDepart;
        for (int k = 0; k < 4; ++k)
            largo += cabecera[2 + k] * ancho[k];
        if (largo > d.size()) {
            error = "the file ends before its department lines";
            return;
        }
        auto texto = [&d](qsizetype o) {
            return std::string(d.constData() + o, strnlen(d.constData() + o, 11));
        };
        auto i32 = [&d](qsizetype o) {
            std::int32_t v;
            std::memcpy(&v, d.constData() + o, sizeof v);
            return v;
        };
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < cabecera[2 + k]; ++r, p += qsizetype(ancho[k])) {
                if (i32(p) != r) continue;
                abrevs[k][r] = texto(p + (k == Asig ? 85 : 89));
                if (k == Grup && d[p + 22] != '\0') otros.push_back(texto(p + 22));
            }
        for (int r = 0; r < cabecera[6]; ++r, p += kEntrada) {
            if (i32(p) != r || d[p + 4] == '\0') continue;
            Entrada e{texto(p + 4), texto(p + 15), texto(p + 26), {}};
            for (int k = 0; k < 5; ++k)
                e.aulas[k] = texto(p + 37 + 11 * k);
            entradas.push_back(e);
        }
        for (int r = 0; r < cabecera[7]; ++r, p += kPool) {
            if (i32(p) != r) continue;
            pools.emplace_back();
            for (int k = 0; k < 10; ++k)
                if (i32(p + 32 + 4 * k) != kVacio) pools.back().push_back(texto(p + 72 + 11 * k));
        }
        for (int r = 0; r < cabecera[26]; ++r, p += kDepart)
            for (int k = 0; i32(p) == r && k < 10; ++k)
                if (d[p + 200 + 11 * k] != '\0') otros.push_back(texto(p + 200 + 11 * k));
    }

    // The texts of the entries (and, for a teacher, of the pools, tutors and
    // department lines) that name `abrev` as a record of the kind.
    int Nombran(Clase c, const std::string &abrev) const
    {
        return EnEntradas(c, abrev) + EnPools(c, abrev) + EnOtros(c, abrev);
    }
    int EnEntradas(Clase c, const std::string &abrev) const
    {
        int n = 0;
        for (const Entrada &e : entradas)
            for (const std::string &t : Textos(c, e))
                n += t == abrev;
        return n;
    }
    int EnPools(Clase c, const std::string &abrev) const
    {
        int n = 0;
        for (const auto &p : pools)
            n += c == Prof ? int(std::count(p.begin(), p.end(), abrev)) : 0;
        return n;
    }
    int EnOtros(Clase c, const std::string &abrev) const
    {
        return c == Prof ? int(std::count(otros.begin(), otros.end(), abrev)) : 0;
    }
    // The texts of entries, pools, tutors and department lines that name no
    // record of their kind
    // ("*" and patterns with it stand for several, an empty one for none).
    std::set<std::string> Huerfanos() const
    {
        std::set<std::string> r;
        auto mira = [&](Clase c, const std::string &t) {
            if (!t.empty() && t.find('*') == std::string::npos && Slot(c, t) < 0)
                r.insert("kind " + std::to_string(c) + " " + t);
        };
        for (const Entrada &e : entradas)
            for (Clase c : {Asig, Grup, Prof, Aula})
                for (const std::string &t : Textos(c, e))
                    mira(c, t);
        for (const auto &p : pools)
            for (const std::string &t : p)
                mira(Prof, t);
        for (const std::string &t : otros)
            mira(Prof, t);
        return r;
    }
    int Slot(Clase c, const std::string &abrev) const
    {
        for (const auto &[s, a] : abrevs[c])
            if (a == abrev) return s;
        return -1;
    }
    // The subjects of a group's entries.
    std::multiset<std::string> AsigDe(const std::string &grupo) const
    {
        std::multiset<std::string> r;
        for (const Entrada &e : entradas)
            if (e.grup == grupo) r.insert(e.asig);
        return r;
    }

private:
    static std::vector<std::string> Textos(Clase c, const Entrada &e)
    {
        switch (c) {
        case Asig:
            return {e.asig};
        case Grup:
            return {e.grup};
        case Prof:
            return {e.prof};
        case Aula:
            return {std::begin(e.aulas), std::end(e.aulas)};
        }
        return {};
    }
};

// What is renamed: a record of the data set (teacher, room, group, subject
// name), or a key of a template (a level of its courses, the abbreviation
// of one of its subject names).
enum class Que { Prof, Aula, Grup, Asig, NivelPl, AsigPl };
// The road that renames it.
enum class Via {
    Dialogo,    // Añadir profesores / Añadir aulas: the row of the list retyped
    Pestana,    // the abbreviation box of its tab
    Celda,      // the Abrev cell of the subject names' grid
    Reemplazar, // Buscar's "Reemplazar todo" over that column
    Plantilla,  // Configurar plantillas: the level box of Cursos, or the Abrev
                // cell of Nombres de asignaturas
};
// Which record: the first in the file that entries name and no pool, the
// last such one, or one that pools name.
enum class Cual { Llano, Ultimo, ConPools };
enum class Guardado { CtrlS, SalvarComo };

struct Caso
{
    const char *nombre;
    Que que;
    Via via;
    Cual cual;
    escuela::Perfil perfil;
    Guardado guardado;
    const char *nuevo;
};

// A department line for each teacher, taught by that teacher alone.
void LineasPorProfesor()
{
    int n = 0;
    for (int i = 0; i < NProf && n < MaxAsigDepart; ++i) {
        if (ListaProf[i].ID != i) continue;
        AsigDepartRec &d = ListaAsigDepart[n];
        VaciaLineaDepart(d);
        d.ID = n++;
        std::memcpy(d.DEPART, ListaProf[i].DEPART, sizeof d.DEPART - 1);
        d.IdNomAsg = 0;
        std::memcpy(d.ASIG, ListaNomAsg[0].ABREV, sizeof d.ASIG);
        std::memcpy(d.NIVEL, ListaGrup[0].NIVEL, sizeof d.NIVEL);
        std::memcpy(d.CURSO, ListaGrup[0].CURSO, sizeof d.CURSO);
        std::memcpy(d.NHORAS, "1", 2);
        std::memcpy(d.SESI, "1", 2);
        d.NGRUPOS = 1;
        d.THORAS = 1;
        std::memcpy(d.GRUPOS, ListaGrup[0].GRUPO, sizeof ListaGrup[0].GRUPO);
        std::memcpy(d.PR[0], ListaProf[i].ABREV, sizeof d.PR[0]);
        d.IdPR[0] = i;
        d.NGR[0] = 1;
        std::memcpy(d.GR[0], ListaGrup[0].GRUPO, sizeof ListaGrup[0].GRUPO);
    }
    NAsigDepart = n;
}

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

Clase ClaseDe(Que q)
{
    return q == Que::Prof ? Prof : q == Que::Aula ? Aula : q == Que::Grup ? Grup : Asig;
}

const Caso kCasos[] = {
    {"TeacherWithPlainEntriesInAnadirProfesores", Que::Prof, Via::Dialogo, Cual::Llano,
     escuela::Perfil::Pequeno, Guardado::CtrlS, "XQ"},
    // Retyped, the row goes to the top of the list, which is written back
    // from its first row.
    {"TeacherRetypedToTheTopOfTheListInAnadirProfesores", Que::Prof, Via::Dialogo, Cual::Ultimo,
     escuela::Perfil::Densa, Guardado::SalvarComo, "AQ"},
    {"TeacherOfPoolsInAnadirProfesores", Que::Prof, Via::Dialogo, Cual::ConPools, escuela::Perfil::Escuela,
     Guardado::CtrlS, "RENOMBRADO"},
    {"TeacherInTheTab", Que::Prof, Via::Pestana, Cual::Llano, escuela::Perfil::Escuela, Guardado::SalvarComo,
     "XQ"},
    {"RoomInAnadirAulas", Que::Aula, Via::Dialogo, Cual::Llano, escuela::Perfil::Pequeno, Guardado::CtrlS,
     "AULANUEVA"},
    {"RoomInTheTab", Que::Aula, Via::Pestana, Cual::Llano, escuela::Perfil::Escuela, Guardado::SalvarComo,
     "AQ"},
    {"GroupInTheTab", Que::Grup, Via::Pestana, Cual::Llano, escuela::Perfil::Pequeno, Guardado::CtrlS, "GQ"},
    {"SubjectInItsGrid", Que::Asig, Via::Celda, Cual::Llano, escuela::Perfil::Pequeno, Guardado::SalvarComo,
     "ASQ"},
    {"SubjectByReplaceAll", Que::Asig, Via::Reemplazar, Cual::Llano, escuela::Perfil::Escuela,
     Guardado::CtrlS, "ASR"},
    {"TemplateLevel", Que::NivelPl, Via::Plantilla, Cual::Llano, escuela::Perfil::Pequeno, Guardado::CtrlS,
     "BTO"},
    {"TemplateSubject", Que::AsigPl, Via::Plantilla, Cual::Llano, escuela::Perfil::Pequeno,
     Guardado::SalvarComo, "MATX"},
};

class Renombres : public DatosTecleados, public ::testing::WithParamInterface<Caso>
{
public:
    Renombres() : DatosTecleados({1400, 900}) {}

    void SetUp() override
    {
        DatosTecleados::SetUp();
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
        FijaPlantillaActual(QStringLiteral("general"));
    }

protected:
    // A click on a tab of the data-entry window.
    static void Pestana(Pagina *p)
    {
        QTabBar *pestanas = MarcoDatos->PageControl->Pestanas();
        Clic(pestanas, pestanas->tabRect(p->Indice()).center());
    }
    // A navigator moved row by row until the box shows `abrev`.
    static void Hasta(Navegador *nav, const QLineEdit *caja, const QString &abrev)
    {
        Clic(nav->BotonDe(kNavPrimero));
        for (int k = nav->Tabla()->RecordCount(); k > 0 && caja->text() != abrev; --k)
            Clic(nav->BotonDe(kNavSiguiente));
        ASSERT_EQ(caja->text(), abrev);
    }

    // The data set written by the road; the file written.
    QString Guarda(Guardado g)
    {
        InteraccionGuionada ui;
        Activa(w.get());
        if (g == Guardado::CtrlS) {
            ::Pulsa(w.get(), Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(DatosModificados);
            return ArchivoDatos;
        }
        const QString otro = prog.Ruta(QStringLiteral("renombrada.DAT"));
        ui.EsperaGuardar(otro);
        w->MSalvarDatosComo->trigger();
        EXPECT_FALSE(ui.Pendientes());
        return otro;
    }

    // The record of the kind the case renames, from the file as it opened:
    // the first (or last) in the file's order that entries name and no
    // pool; or one that pools name, entries too where the school has one.
    static int Elige(const Caso &c, const Archivo &a)
    {
        const Clase k = ClaseDe(c.que);
        int elegido = -1;
        for (const auto &[s, abrev] : a.abrevs[k]) {
            if (abrev == "*") continue;
            const int entradas = a.EnEntradas(k, abrev), pools = a.EnPools(k, abrev);
            if (c.cual == Cual::Llano && entradas > 0 && pools == 0) return s;
            if (c.cual == Cual::Ultimo && entradas > 0 && pools == 0) elegido = s;
            if (c.cual == Cual::ConPools && pools > 0) {
                if (entradas > 0) return s;
                if (elegido < 0) elegido = s;
            }
        }
        return elegido;
    }

    // The record renamed through the road, from the tab it is on.
    void Renombra(const Caso &c, const QString &viejo)
    {
        TMarcoDatos &m = *MarcoDatos;
        const QString nuevo = QLatin1String(c.nuevo);
        struct Tab
        {
            Pagina *pagina;
            Navegador *nav;
            EditorCampo *abrev;
            QPushButton *anadir;
        };
        const Tab tab =
            c.que == Que::Prof   ? Tab{m.TabProfes, m.wwDBNavigator1, m.wwDBEditAbrevProf, m.BAnadirProfes}
            : c.que == Que::Aula ? Tab{m.TabAulas, m.wwDBNavigator3, m.wwDBEditAbrevAula, m.BAnadirAulas}
                                 : Tab{m.TabGrupos, m.wwDBNavigator2, m.wwDBEditAbrevGrup, nullptr};
        switch (c.via) {
        case Via::Dialogo: {
            Pestana(tab.pagina);
            RespuestaModal rm([&](QWidget *d) {
                auto *b = dynamic_cast<FormaAnadirBloque *>(d);
                ASSERT_TRUE(b);
                Activa(b);
                RetecleaCelda(b, b->Grid, viejo, nuevo);
                Clic(b->BOK);
            });
            Clic(tab.anadir);
            EXPECT_TRUE(rm.Hecha());
            break;
        }
        case Via::Pestana:
            Pestana(tab.pagina);
            ASSERT_NO_FATAL_FAILURE(Hasta(tab.nav, tab.abrev, viejo));
            Clic(tab.abrev);
            Reteclea(w.get(), nuevo);
            break;
        case Via::Celda:
            Pestana(m.TabNomAsg);
            RetecleaCelda(w.get(), m.DBGridNomAsg, viejo, nuevo);
            break;
        case Via::Reemplazar: {
            Pestana(m.TabNomAsg);
            ASSERT_NO_FATAL_FAILURE(ReemplazaAbrev(m.DBGridNomAsg, viejo, nuevo));
            break;
        }
        case Via::Plantilla:
            break;
        }
    }

    // A template table read straight from its file.
    dbf_propio::TablaLeida Plantilla(const char *tabla)
    {
        return dbf_propio::Lee(plat::BuscaArchivo(prog.Ruta(QStringLiteral("Plantillas/general/") + tabla)));
    }
    static QStringList Valores(const dbf_propio::TablaLeida &t, const std::vector<int> &filas,
                               const char *campo)
    {
        QStringList r;
        for (int f : filas)
            r << t.Valor(f, QLatin1String(campo));
        return r;
    }

    // The template editor from the menu, `accion` run on it, closed with
    // Salir.
    void Editor(const std::function<void(TMarcoPlanti *)> &accion)
    {
        RespuestaModal rm([&](QWidget *d) {
            auto *e = qobject_cast<TMarcoPlanti *>(d);
            ASSERT_TRUE(e);
            Activa(e);
            accion(e);
            Clic(e->BSalir);
        });
        w->MConfigurarPlantillas->trigger();
        EXPECT_TRUE(rm.Hecha());
        Activa(w.get());
    }

    // A group of the level and course `nivcur` made in Añadir grupo with the
    // optional subject `optativa` moved in with "›": its abbreviation.
    QString GrupoCon(const QString &nivcur, const QString &optativa)
    {
        Pestana(MarcoDatos->TabGrupos);
        QString abrev;
        RespuestaModal rm([&](QWidget *d) {
            auto *g = qobject_cast<TFormAnadirGrupo *>(d);
            ASSERT_TRUE(g);
            Activa(g);
            Clic(g->wwDBLookupComboNivCur->Linea());
            Reteclea(g, nivcur);
            Clic(g->EdGrupo);
            Reteclea(g, QStringLiteral("Q"));
            abrev = g->EdAbrev->text();
            int fila = -1;
            for (int f = 0; f < g->SGOptativas->rowCount() && fila < 0; ++f)
                if (g->SGOptativas->item(f, 0) && g->SGOptativas->item(f, 0)->text() == optativa) fila = f;
            ASSERT_GE(fila, 0) << "offered among the optional subjects";
            EXPECT_FALSE(g->SGOptativas->item(fila, 1)->text().isEmpty()) << "with its name";
            Clic(g->SGOptativas->viewport(),
                 g->SGOptativas->visualItemRect(g->SGOptativas->item(fila, 0)).center());
            Clic(g->SBDer);
            Clic(g->BCrearGrupo);
            Clic(g->BSalir);
        });
        Clic(MarcoDatos->BAnadirGrupo);
        EXPECT_TRUE(rm.Hecha());
        return abrev;
    }
};

} // namespace

TEST_P(Renombres, TheNewAbbreviationReachesWhatNamesTheRecordInTheSavedFile)
{
    const Caso &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela(c.perfil, LineasPorProfesor));
    Activa(w.get());
    const QString nuevo = QLatin1String(c.nuevo);

    if (c.via == Via::Plantilla) {
        // The template's level BACH and its first course, or its subject MAT1.
        const bool nivel = c.que == Que::NivelPl;
        const QString viejo = nivel ? QStringLiteral("BACH1") : QStringLiteral("MAT1");
        const QString clave = nivel ? nuevo + QStringLiteral("1") : nuevo;
        const char *campo = nivel ? "NIVCUR" : "ABREV";
        const auto cursosAntes = Plantilla("AsigCurPl.DBF");
        ASSERT_EQ(cursosAntes.error, "");
        const int nombran = int(cursosAntes.Busca({{campo, viejo}}).size());
        ASSERT_GT(nombran, 0);
        ASSERT_NO_FATAL_FAILURE(Editor([&](TMarcoPlanti *e) {
            if (nivel) {
                PestanaDe(e->PageControl, e->TabCursos);
                Clic(e->wwDBNavigator2->BotonDe(kNavPrimero));
                for (int k = 0; k < 20 && e->EditNivel->text() + e->EditCurso->text() != viejo; ++k)
                    Clic(e->wwDBNavigator2->BotonDe(kNavSiguiente));
                ASSERT_EQ(e->EditNivel->text() + e->EditCurso->text(), viejo);
                Clic(e->EditNivel);
                Reteclea(e, nuevo);
                // Into its subjects: the course keyed anew still lists them.
                Clic(e->DBGridAsigCurPl);
                EXPECT_EQ(e->DBGridAsigCurPl->Modelo()->rowCount(), nombran);
                GuardaCaptura(e, QStringLiteral("renombre_plantilla_nivel"));
            } else {
                RetecleaCelda(e, e->DBGridNomAsgPl, viejo, nuevo);
                // The courses tab names the subject by its new abbreviation,
                // with its name.
                PestanaDe(e->PageControl, e->TabCursos);
                Clic(e->wwDBNavigator2->BotonDe(kNavPrimero));
                for (int k = 0; k < 20 && e->EditNivel->text() != QLatin1String("BACH"); ++k)
                    Clic(e->wwDBNavigator2->BotonDe(kNavSiguiente));
                const QStringList abrevs = Columna(e->DBGridAsigCurPl, QStringLiteral("ABREV"));
                const int fila = int(abrevs.indexOf(nuevo));
                ASSERT_GE(fila, 0);
                EXPECT_FALSE(abrevs.contains(viejo));
                EXPECT_EQ(Columna(e->DBGridAsigCurPl, QStringLiteral("NOMBRE"))[fila], "Matemáticas I");
            }
        }));
        const auto cursos = Plantilla("AsigCurPl.DBF");
        EXPECT_EQ(cursos.Busca({{campo, viejo}}).size(), 0u);
        EXPECT_EQ(int(cursos.Busca({{campo, clave}}).size()), nombran);
        if (nivel) {
            const auto niveles = Plantilla("NivCurPl.dbf");
            EXPECT_TRUE(niveles.Busca({{"NIVCUR", viejo}}).empty());
            EXPECT_EQ(niveles.Busca({{"NIVCUR", clave}, {"NIVEL", nuevo}, {"CURSO", "1"}}).size(), 1u);
        } else {
            const auto nombres = Plantilla("NomAsgpl.dbf");
            EXPECT_EQ(nombres.Busca({{"ABREV", nuevo}, {"NOMBRE", "Matemáticas I"}}).size(), 1u);
        }
        // A group of that level and course takes the optional subject.
        const QString optativa = nivel ? QStringLiteral("MAT1") : nuevo;
        const QString grupo = GrupoCon(nivel ? clave : QStringLiteral("BACH1"), optativa);
        ASSERT_FALSE(grupo.isEmpty());
        const QString guardado = Guarda(c.guardado);
        const Archivo a(guardado);
        ASSERT_EQ(a.error, "");
        const std::multiset<std::string> asig = a.AsigDe(grupo.toStdString());
        EXPECT_EQ(asig.count(optativa.toStdString()), 1u) << "the subject moved in";
        for (const char *comun : {"LCL", "ING", "FIL", "EF", "TUT"})
            EXPECT_EQ(asig.count(comun), 1u) << comun;
        EXPECT_GE(a.Slot(Asig, optativa.toStdString()), 0);
        CompruebaSesionesGuardadas(guardado);
        return;
    }

    const Archivo antes(ArchivoDatos);
    ASSERT_EQ(antes.error, "");
    const Clase k = ClaseDe(c.que);
    const int slot = Elige(c, antes);
    ASSERT_GE(slot, 0) << "the school has such a record";
    const std::string viejo = antes.abrevs[k].at(slot);
    const int colocadas = sesiones_archivo::Colocadas(ArchivoDatos);
    ASSERT_GT(colocadas, 0);

    ASSERT_NO_FATAL_FAILURE(Renombra(c, QString::fromStdString(viejo)));
    const QString guardado = Guarda(c.guardado);
    GuardaCaptura(w.get(), QStringLiteral("renombre_") + QLatin1String(c.nombre));

    const Archivo a(guardado);
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.abrevs[k].at(slot), c.nuevo) << "the record renamed in its own slot";
    EXPECT_EQ(a.Slot(k, viejo), -1) << "no record keeps the old abbreviation";
    EXPECT_EQ(a.abrevs[k].size(), antes.abrevs[k].size()) << "no second record";
    EXPECT_EQ(a.EnEntradas(k, c.nuevo), antes.EnEntradas(k, viejo)) << "its entries follow";
    EXPECT_EQ(a.EnPools(k, c.nuevo), antes.EnPools(k, viejo)) << "its pools follow";
    EXPECT_EQ(a.EnOtros(k, c.nuevo), antes.EnOtros(k, viejo))
        << "its groups' tutor and department lines follow";
    EXPECT_EQ(a.Nombran(k, viejo), 0);
    EXPECT_EQ(a.Huerfanos(), antes.Huerfanos()) << "every name names a record";
    CompruebaSesionesGuardadas(guardado);
    EXPECT_EQ(sesiones_archivo::Colocadas(guardado), colocadas) << "nothing taken off the timetable";

    // Opened again, its tab shows the record with its entries.
    ASSERT_NO_FATAL_FAILURE(AbreArchivo(guardado));
    TMarcoDatos &m = *MarcoDatos;
    if (c.que == Que::Prof || c.que == Que::Grup) {
        const bool prof = c.que == Que::Prof;
        Pestana(prof ? m.TabProfes : m.TabGrupos);
        ASSERT_NO_FATAL_FAILURE(Hasta(prof ? m.wwDBNavigator1 : m.wwDBNavigator2,
                                      prof ? m.wwDBEditAbrevProf : m.wwDBEditAbrevGrup, nuevo));
        EXPECT_EQ((prof ? m.DBGridAsigProf : m.DBGridAsigGrup)->Modelo()->rowCount(),
                  a.EnEntradas(k, c.nuevo));
    }
}

INSTANTIATE_TEST_SUITE_P(Caminos, Renombres, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

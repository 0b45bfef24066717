// Data sets whose teachers, groups and rooms are all of different counts,
// each kind in turn the most numerous, opened in the program as a user
// opens them. Every timetable view printed through the print command (one
// timetable a page and all as one table) to PDF and read back, and copied
// with "Copiar horarios": every teacher, group or room of the view's own
// kind, each with its own sessions, also for a range of positions past the
// counts of the other kinds typed in the options dialog; the subject
// timetable holds every session of its subject, the printed report tabs
// every session and every teacher.

#include "escuela_propia.h"
#include "impresion_pdf.h"

#include "app/mainform.h"
#include "core/archivo_datos.h"
#include "core/lectura.h"
#include "core/tablas_datos.h"
#include "engine/claves.h"
#include "engine/numerar.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "reports/confimp.h"
#include "reports/copiaclip.h"
#include "reports/horarioasig.h"
#include "reports/selecimp.h"
#include "reports/vistaprevia.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "ui/combobusqueda.h"
#include "ui/paginas.h"

#include <map>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <set>

namespace {

// How many groups, teachers and rooms a data set has.
struct Forma
{
    const char *nombre;
    int grupos, profes, aulas;
};

void PrintTo(const Forma &f, std::ostream *os)
{
    *os << f.nombre;
}

const char *const kAsignaturas[] = {"MAT", "LEN", "HIS"};

// The abbreviations of the three kinds never coincide, so that a word of a
// page tells whose it is.
QString AbrevDe(char tipo, int i)
{
    const char *prefijo = tipo == 'P' ? "PR" : tipo == 'G' ? "GR" : "AU";
    return QStringLiteral("%1%2").arg(QLatin1String(prefijo)).arg(i + 1, 2, 10, QLatin1Char('0'));
}

QString NombreProf(int i)
{
    return QStringLiteral("Docente%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

template <std::size_t N> void Pon(char (&campo)[N], const QString &texto)
{
    plat::CopiaAnsiCampo(campo, N, texto);
}

// Entry e of a data set: subject e mod 3, group e mod G, teacher e mod T,
// room e mod R, two sessions of an hour at hours 2e and 2e + 1 of the week.
// As many entries as the largest count, so that every teacher, group and
// room has sessions, all at hours of their own: no two of them meet.
int Entradas(const Forma &f)
{
    return std::max({f.grupos, f.profes, f.aulas});
}
int Grupo(const Forma &f, int e)
{
    return e % f.grupos;
}
int Profe(const Forma &f, int e)
{
    return e % f.profes;
}
int Aula(const Forma &f, int e)
{
    return e % f.aulas;
}

// The data set in memory, its sessions placed; false when it could not be
// prepared.
bool ConstruyeDatos(const Forma &f)
{
    VaciaModelo();
    SemanaPorDefecto();
    // No undetermined teacher or room: their "*" records would take the
    // first positions of the prints' ranges.
    MediasHoras = SesionesEnMitad = PrGrAs = ProfIndet = AulaIndet = ConexFlex = MacrosPref =
        NoNuevosNombres = 0;
    for (int n = 0; n < int(std::size(kAsignaturas)); ++n) {
        NomAsgRec &r = ListaNomAsg[n];
        r.ID = n;
        Pon(r.ABREV, QLatin1String(kAsignaturas[n]));
        Pon(r.NOMBRE, QStringLiteral("Asignatura %1").arg(QLatin1String(kAsignaturas[n])));
        r.POND = 1;
        // Black on light yellow (Windows colour values).
        r.COLORFONDO = 0xC0FFFF;
        r.COLORFUENT = 0;
    }
    NNomAsg = int(std::size(kAsignaturas));
    for (int i = 0; i < f.profes; ++i) {
        ProfRec &p = ListaProf[i];
        p.ID = i;
        p.N = i + 1;
        Pon(p.ABREV, AbrevDe('P', i));
        Pon(p.NOMBRE, NombreProf(i));
        p.MAXHDIA = std::int8_t(NHoras);
    }
    NProf = f.profes;
    for (int i = 0; i < f.grupos; ++i) {
        GrupRec &g = ListaGrup[i];
        g.ID = i;
        g.N = i + 1;
        Pon(g.ABREV, AbrevDe('G', i));
        Pon(g.NIVEL, QStringLiteral("ESO"));
        Pon(g.CURSO, QString::number(i / 4 + 1));
        Pon(g.GRUPO, QString(QLatin1Char(char('A' + i % 4))));
        // The tutor heads each group's timetable.
        Pon(g.TUTOR, AbrevDe('P', i % f.profes));
    }
    NGrup = f.grupos;
    for (int i = 0; i < f.aulas; ++i) {
        AulaRec &a = ListaAula[i];
        a.ID = i;
        a.N = i + 1;
        Pon(a.ABREV, AbrevDe('A', i));
        Pon(a.NOMBRE, QStringLiteral("Sala%1").arg(i + 1));
    }
    NAula = f.aulas;
    for (int e = 0; e < Entradas(f); ++e) {
        AsigRec &a = *RegAsig(e);
        a.ID = e;
        Pon(a.ASIG, QLatin1String(kAsignaturas[e % 3]));
        Pon(a.GRUP, AbrevDe('G', Grupo(f, e)));
        Pon(a.PROF, AbrevDe('P', Profe(f, e)));
        Pon(a.AULA[0], AbrevDe('A', Aula(f, e)));
        Pon(a.NHORAS, QStringLiteral("2"));
        Pon(a.SESI, QStringLiteral("11"));
    }
    NAsig = Entradas(f);
    DatosCargados = 1;

    if (!ApilaPropia()) return false;
    for (int e = 0; e < Entradas(f); ++e) {
        int k = 0;
        for (int i = 0; i <= UltimaSesion; ++i) {
            if (Pila[i].Asig != e || Pila[i].Parte != 0) continue;
            const int hora = 2 * e + k++;
            if (PonSesion(i, IndiceCelda(hora / NHoras, hora % NHoras, 0)) != 1) return false;
        }
        if (k != 2) return false;
    }
    HaySolucion = 1;
    return true;
}

// A view printed and copied, and the kind of its rows.
struct Vista
{
    Pagina *TMarcoSoluc::*pagina;
    char tipo;
    bool todas;
    const char *nombre;
};

class ImpresionRecuentos : public ProgramaAbierto, public ::testing::WithParamInterface<Forma>
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        const Forma &f = GetParam();
        {
            // The preparation asks whether to check the data first.
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
            ASSERT_TRUE(ConstruyeDatos(f));
        }
        ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("recuentos.DAT"), SerializaDatos()));
        VaciaModelo();
        // What was built in memory is on disk: nothing is left to save.
        DatosModificados = SolucionModificada = 0;
        w->LeeConfig(1);
        w->resize(1280, 1000);
        w->show();
        {
            InteraccionGuionada ui;
            ui.EsperaAbrir(prog.Ruta("recuentos.DAT"));
            w->MAbrirDatos0->trigger();
        }
        ASSERT_EQ(NGrup, f.grupos);
        ASSERT_EQ(NProf, f.profes);
        ASSERT_EQ(NAula, f.aulas);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        w->PonAltoPanelSol(700);
        QApplication::processEvents();
    }

    static int Cuenta(char tipo)
    {
        const Forma &f = GetParam();
        return tipo == 'P' ? f.profes : tipo == 'G' ? f.grupos : f.aulas;
    }

    // How a row of the kind is named: teachers by their name in the
    // all-rows views, everything else by its abbreviation.
    static std::map<QString, int> Nombres(char tipo, bool todas)
    {
        std::map<QString, int> r;
        for (int i = 0; i < Cuenta(tipo); ++i)
            r[todas && tipo == 'P' ? NombreProf(i) : AbrevDe(tipo, i)] = i;
        return r;
    }

    // What the cells of slot x of the kind show of each of its sessions
    // (teachers their groups, groups and rooms their teachers).
    static QSet<QString> Companeros(char tipo, int x)
    {
        const Forma &f = GetParam();
        QSet<QString> r;
        for (int e = 0; e < Entradas(f); ++e) {
            const int suyo = tipo == 'P' ? Profe(f, e) : tipo == 'G' ? Grupo(f, e) : Aula(f, e);
            if (suyo == x) r.insert(tipo == 'P' ? AbrevDe('G', Grupo(f, e)) : AbrevDe('P', Profe(f, e)));
        }
        return r;
    }

    // The print command on the view in front: the range typed in the
    // options dialog (none when `desde` is 0), the preview's "Imprimir..."
    // to the PDF `ruta`. The preview's page count.
    int Imprime(const QString &ruta, int desde, int hasta, const QString &captura)
    {
        return ImprimePorOrden(
            w->MImprimir, ruta,
            [&](TFormSelecImprimir &o) {
                if (desde > 0) EscribeRango(o, desde, hasta);
                if (!captura.isEmpty()) GuardaCaptura(&o, QStringLiteral("recuentos_opciones_") + captura);
            },
            [&](TFormVistaPrevia &p) {
                if (captura.isEmpty()) return;
                p.resize(1000, 900);
                QApplication::processEvents();
                GuardaCaptura(&p, QStringLiteral("recuentos_vista_") + captura);
            });
    }

    // "Copiar horarios" on the view in front, the range typed in its
    // dialog; the one-timetable copies name each timetable.
    QString Copia(bool todas, int desde, int hasta)
    {
        return CopiaVista(w->SpeedButtonCopiaClip, [&](TFormSelecClip &c) {
            // The box's square, left of its text.
            if (!todas) QTest::mouseClick(c.CBIdent, Qt::LeftButton, {}, QPoint(8, c.CBIdent->height() / 2));
            if (desde > 0) EscribeRango(c, desde, hasta);
        });
    }

    // The words of each timetable's parts of a printed PDF; `numeros` gets
    // the numbers of the one-timetable headers ("Nº 3").
    static Partes PartesPdf(const std::vector<Palabra> &ps, int paginas,
                            const std::map<QString, int> &nombres, bool todas, std::set<int> &numeros)
    {
        Partes r;
        for (const Tramo &t : Tramos(ps, paginas, nombres, todas)) {
            QSet<QString> &palabras = r[t.x];
            for (const Palabra &w : ps)
                if (w.pagina == t.pagina && w.y0 >= t.arriba && w.y0 < t.abajo) palabras.insert(w.texto);
        }
        for (std::size_t i = 0; !todas && i + 1 < ps.size(); ++i)
            if (ps[i].texto == QString::fromUtf8("Nº")) numeros.insert(ps[i + 1].texto.toInt());
        return r;
    }

    // Every one of `esperados` has its part, and no other; each part holds
    // what the cells of its sessions show.
    static void Comprueba(const Partes &partes, const std::set<int> &esperados, char tipo)
    {
        std::set<int> hallados;
        for (const auto &[x, palabras] : partes) {
            hallados.insert(x);
            for (const QString &c : Companeros(tipo, x))
                EXPECT_TRUE(palabras.contains(c))
                    << AbrevDe(tipo, x).toStdString() << " without " << c.toStdString();
        }
        EXPECT_EQ(hallados, esperados);
    }

    TMarcoSoluc *m = nullptr;
};

// The table of cases: every view of each data set; the whole view, and
// the positions past the largest count below the view's own.
TEST_P(ImpresionRecuentos, EveryTimetablePrintedAndCopied)
{
    const Forma &f = GetParam();
    const Vista vistas[] = {
        {&TMarcoSoluc::TabProfe, 'P', false, "profesor"}, {&TMarcoSoluc::TabGrupo, 'G', false, "grupo"},
        {&TMarcoSoluc::TabAula, 'A', false, "aula"},      {&TMarcoSoluc::TabProfes, 'P', true, "profesores"},
        {&TMarcoSoluc::TabGrupos, 'G', true, "grupos"},   {&TMarcoSoluc::TabAulas, 'A', true, "aulas"}};
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    for (const Vista &v : vistas) {
        const int n = Cuenta(v.tipo);
        int menor = 0;
        for (char otro : {'P', 'G', 'A'})
            if (otro != v.tipo && Cuenta(otro) < n) menor = std::max(menor, Cuenta(otro));
        for (const bool rango : {false, true}) {
            // A view of the smallest kind has no positions past the others.
            if (rango && menor == 0) continue;
            SCOPED_TRACE(std::string(v.nombre) + (rango ? " range" : ""));
            const int desde = rango ? menor + 1 : 0, hasta = rango ? n : 0;
            std::set<int> esperados;
            for (int x = rango ? menor : 0; x < n; ++x)
                esperados.insert(x);
            MuestraVista(m, m->*v.pagina);
            const std::map<QString, int> nombres = Nombres(v.tipo, v.todas);

            const QString nombre =
                QStringLiteral("%1_%2%3").arg(QLatin1String(f.nombre), QLatin1String(v.nombre),
                                              rango ? QStringLiteral("_rango") : QString());
            const QString ruta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/recuentos_%1.pdf").arg(nombre);
            QFile::remove(ruta);
            // The pictures: the groups' views of the data set of most groups.
            const bool captura = v.tipo == 'G' && f.grupos > f.profes && f.grupos > f.aulas;
            const int previstas = Imprime(ruta, desde, hasta, captura ? nombre : QString());
            int paginas = 0;
            const std::vector<Palabra> ps = LeePdf(ruta, paginas);
            ASSERT_GT(paginas, 0);
            EXPECT_EQ(paginas, previstas);
            std::set<int> numeros;
            Comprueba(PartesPdf(ps, paginas, nombres, v.todas, numeros), esperados, v.tipo);
            if (!v.todas) {
                // The timetables are numbered in the print from 1.
                std::set<int> uno;
                for (int i = 1; i <= int(esperados.size()); ++i)
                    uno.insert(i);
                EXPECT_EQ(numeros, uno);
            }

            int inicios = 0;
            Comprueba(PartesCopia(Copia(v.todas, desde, hasta), nombres, v.todas, inicios), esperados,
                      v.tipo);
            if (!v.todas) {
                EXPECT_EQ(inicios, int(esperados.size()));
            }
        }
    }
}

// "Horario por asignatura" from the menu, printed to PDF: every session of
// the subject, its teacher with its group and room, whatever the counts.
TEST_P(ImpresionRecuentos, SubjectTimetableHoldsEverySession)
{
    const Forma &f = GetParam();
    const QString ruta =
        QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/recuentos_%1_asignatura.pdf").arg(QLatin1String(f.nombre));
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    QFile::remove(ruta);
    ASSERT_TRUE(w->MHorarioAsignat->isEnabled());
    std::unique_ptr<RespuestaModal> vista;
    {
        RespuestaModal selector([&](QWidget *d) {
            auto *s = qobject_cast<TFormSelecAsig *>(d);
            ASSERT_TRUE(s);
            QTest::keyClicks(s->wwDBLookupComboDlgNomAsg->Linea(), QStringLiteral("MAT"));
            vista = std::make_unique<RespuestaModal>([&](QWidget *v) {
                auto *p = qobject_cast<TFormVistaPrevia *>(v);
                ASSERT_TRUE(p);
                ImprimeAPdf(p, ruta);
            });
            QTest::mouseClick(s->BOK, Qt::LeftButton);
        });
        w->MHorarioAsignat->trigger();
    }
    vista.reset();
    int paginas = 0;
    const std::vector<Palabra> ps = LeePdf(ruta, paginas);
    ASSERT_GT(paginas, 0);
    std::map<QString, int> vistas;
    for (const Palabra &p : ps)
        ++vistas[p.texto];
    // Entries 0, 3, 6, ... are MAT, each of two sessions.
    for (int e = 0; e < Entradas(f); e += 3) {
        const QString entrada =
            QStringLiteral("(%1-%2)").arg(AbrevDe('G', Grupo(f, e)), AbrevDe('A', Aula(f, e)));
        EXPECT_EQ(vistas[entrada], 2) << entrada.toStdString();
        EXPECT_GE(vistas[NombreProf(Profe(f, e))], 2) << NombreProf(Profe(f, e)).toStdString();
    }
}

// The solution window's report tabs printed through the print command:
// "Colocadas" lists every session with its group, teacher and room;
// "Info. prof" and "Prof. disp" a row for every teacher.
TEST_P(ImpresionRecuentos, ReportListsHoldEveryOne)
{
    const Forma &f = GetParam();
    const struct
    {
        Pagina *TMarcoSoluc::*pagina;
        bool otros;
        int columnaProf;
    } casos[] = {{&TMarcoSoluc::TabColocadas, false, 2},
                 {&TMarcoSoluc::TabInfHorProf, true, 1},
                 {&TMarcoSoluc::TabProfDisp, true, 1}};
    for (const auto &c : casos) {
        Pagina *p = m->*c.pagina;
        SCOPED_TRACE(p->objectName().toStdString());
        if (c.otros) {
            m->TabOtros->Control()->Pestanas()->setCurrentIndex(m->TabOtros->Indice());
            QApplication::processEvents();
        }
        p->Control()->Pestanas()->setCurrentIndex(p->Indice());
        QApplication::processEvents();
        std::vector<QStringList> filas;
        std::unique_ptr<RespuestaModal> vista;
        {
            RespuestaModal papel([&](QWidget *d) {
                auto *confImp = qobject_cast<TFormConfImp *>(d);
                ASSERT_TRUE(confImp);
                vista = std::make_unique<RespuestaModal>([&](QWidget *v) {
                    auto *pv = qobject_cast<TFormVistaPrevia *>(v);
                    ASSERT_TRUE(pv);
                    for (const PaginaInforme &pg : pv->InformeMostrado().Paginas())
                        filas.insert(filas.end(), pg.Filas.begin(), pg.Filas.end());
                    pv->BCerrar->click();
                });
                QTest::mouseClick(confImp->BOK, Qt::LeftButton);
            });
            w->MImprimir->trigger();
        }
        vista.reset();
        std::set<QString> profes, grupos, aulas;
        for (const QStringList &l : filas) {
            if (l.size() <= c.columnaProf) continue;
            profes.insert(l[c.columnaProf].trimmed());
            if (c.columnaProf == 2 && l.size() > 6) {
                grupos.insert(l[4].trimmed());
                aulas.insert(l[6].trimmed());
            }
        }
        std::set<QString> todos;
        for (int i = 0; i < f.profes; ++i)
            todos.insert(AbrevDe('P', i));
        EXPECT_EQ(profes, todos);
        if (c.columnaProf != 2) {
            EXPECT_EQ(int(filas.size()), f.profes);
            continue;
        }
        EXPECT_EQ(int(filas.size()), 2 * Entradas(f));
        todos.clear();
        for (int i = 0; i < f.grupos; ++i)
            todos.insert(AbrevDe('G', i));
        EXPECT_EQ(grupos, todos);
        todos.clear();
        for (int i = 0; i < f.aulas; ++i)
            todos.insert(AbrevDe('A', i));
        EXPECT_EQ(aulas, todos);
    }
}

// Each kind in turn the most numerous, the three counts all different.
INSTANTIATE_TEST_SUITE_P(Formas, ImpresionRecuentos,
                         ::testing::Values(Forma{"mas_grupos", 14, 9, 4}, Forma{"mas_profesores", 4, 14, 9},
                                           Forma{"mas_aulas", 9, 4, 14}),
                         [](const ::testing::TestParamInfo<Forma> &i) {
                             return std::string(i.param.nombre);
                         });

} // namespace

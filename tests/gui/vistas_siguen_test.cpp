// Every open view follows the timetable. The program with the small school
// and five solution windows: the docked one, where the user acts on a
// teacher's timetable, and four floating ones in front of "Colocadas", "Sin
// colocar", "Info. prof" and "Prof. disp". Each road that changes the
// timetable (every hand act, a generation, a kept state recovered, a
// rebuilding after a change of the data) is taken as the user takes it,
// the first a teacher's session of one hour cut; then the data set is
// saved, and each report in front, and the list printed from it and
// exported as CSV, holds what the saved file holds, read by a reader of
// its own. After a drag and the panel's Poner the session panel names the
// hour the file gives the session.

#include "datos_tecleados.h"
#include "informes_comun.h"
#include "ventana_soluc.h"

#include "core/estados.h"
#include "dialogs/estados.h"
#include "dialogs/generar.h"
#include "dialogs/intercambiar.h"
#include "engine/cuadros.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "reports/confimp.h"
#include "reports/listasd.h"
#include "solution/infosesion.h"
#include "solution/permutar.h"
#include "solution/soluc_informes.h"
#include "support/movimientos_escuela.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <map>
#include <optional>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <set>

namespace {

enum class Via {
    Cortar,           // "Cortar (Quitar)" of the timetable's popup
    Arrastre,         // dragged to a free hour
    CortarPegar,      // cut, and "Pegar (Poner)" on a free hour
    Permutar,         // marked with another of its teacher's, permuted
    Intercambiar,     // its hour exchanged with a free one
    PanelQuitar,      // the session panel's Quitar
    PanelPoner,       // the panel's Quitar, then its Poner on a free hour
    PonerDesplazadas, // dragged onto another lesson, "Poner desplazadas (Generar)"
    Generar,          // cut, then Generar > Poner > Sesiones no colocadas
    Estado,           // a state kept, the session cut, the state recovered
    Reorganizar,      // its line given another teacher, Reorganizar sistema
};

struct Caso
{
    const char *nombre;
    Via via;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

const Caso kCasos[] = {
    {"CutOfATeachersOneHourSession", Via::Cortar},
    {"Drag", Via::Arrastre},
    {"CutAndPaste", Via::CortarPegar},
    {"Permute", Via::Permutar},
    {"Exchange", Via::Intercambiar},
    {"PanelQuitar", Via::PanelQuitar},
    {"PanelPoner", Via::PanelPoner},
    {"PonerDesplazadas", Via::PonerDesplazadas},
    {"Generation", Via::Generar},
    {"KeptStateRecovered", Via::Estado},
    {"RebuildAfterATeacherRetyped", Via::Reorganizar},
};

using sesiones_archivo::Archivo;

// What the saved file says the four reports list, read by the reader of
// saved session records: the sessions (first parts) placed and unplaced by
// subject, teacher, group and the day and hour of their start; each
// teacher's hours placed and not, and the hours it has free.
struct Esperado
{
    std::multiset<QStringList> colocadas, sinColocar;
    std::map<QString, double> puestas; // teacher: hours placed
    std::map<QString, QString> libres;                  // teacher: a letter an hour, "D" free
    std::map<int, int> inicios;                         // record: start
};

Esperado LeeGuardado(const QString &ruta)
{
    Esperado e;
    QByteArray d;
    EXPECT_TRUE(plat::LeeArchivo(ruta, d)) << ruta.toStdString();
    Archivo a(d);
    std::string error;
    EXPECT_TRUE(a.Lee(error)) << error;
    using S = Archivo::Seccion;
    auto abrevs = [&a](S s) {
        std::map<std::int32_t, QString> r;
        for (const Archivo::Registro &x : a.Registros(s))
            r[x.at(QStringLiteral("ID")).toInt()] = x.at(QStringLiteral("ABREV"));
        return r;
    };
    const std::map<std::int32_t, QString> profes = abrevs(S::Profes), grupos = abrevs(S::Grupos);
    std::map<std::int32_t, Archivo::Registro> entradas;
    for (const Archivo::Registro &x : a.Registros(S::Entradas))
        entradas[x.at(QStringLiteral("ID")).toInt()] = x;
    auto nombre = [](const std::map<std::int32_t, QString> &m, std::int32_t id) {
        const auto i = m.find(id);
        return i == m.end() ? QString() : i->second;
    };
    const int dias = int(a.Cabecera(0)), horas = int(a.Cabecera(1)), celdasDia = 2 * horas;
    // The half hours each teacher's timetable holds: a teacher who takes
    // several groups at once in a connection has each hour once.
    std::map<QString, std::set<int>> ocupadas;
    const std::vector<Archivo::Sesion> sesiones = a.Sesiones();
    for (std::size_t i = 0; i < sesiones.size(); ++i) {
        const Archivo::Sesion &s = sesiones[i];
        if (!entradas.count(s.entrada)) continue;
        // The teacher whose timetable holds it: reassigned, own, or chosen.
        const std::int32_t efectivo = s.profReasig < sesiones_archivo::kVarios ? s.profReasig
                                      : s.prof < sesiones_archivo::kVarios   ? s.prof
                                                                             : s.profElegido;
        const QString prof = nombre(profes, efectivo);
        if (s.inicio >= 0)
            for (int k = 0; k < s.largo; ++k)
                ocupadas[prof].insert(s.inicio + k);
        if (s.parte != 0) continue;
        e.inicios[int(i)] = s.inicio;
        const QString asig = entradas[s.entrada].at(QStringLiteral("ASIG"));
        const QString propio = nombre(profes, s.prof < sesiones_archivo::kVarios ? s.prof : s.profElegido);
        const QString grupo = nombre(grupos, s.grup);
        if (s.inicio < 0) {
            e.sinColocar.insert({asig, propio, grupo, QStringLiteral(".......")});
        } else {
            const QString dia = NombresDias[s.inicio / celdasDia] + QStringLiteral(" (%1)").arg(
                                                                        (s.inicio % celdasDia + 2) * 0.5, 0, 'f', 1);
            e.colocadas.insert({asig, propio, grupo, dia});
        }
    }
    for (const auto &[id, prof] : profes) {
        e.puestas[prof] = double(ocupadas[prof].size()) * 0.5;
        QString l;
        for (int c = 0; c < dias * celdasDia; c += 2)
            l += ocupadas[prof].count(c) || ocupadas[prof].count(c + 1) ? QLatin1Char('.') : QLatin1Char('D');
        e.libres[prof] = l;
    }
    return e;
}

// The rows of a session report by the same four columns.
std::multiset<QStringList> FilasSesiones(const std::vector<QStringList> &filas, int asig, int prof, int grup,
                                         int dia)
{
    std::multiset<QStringList> r;
    for (const QStringList &f : filas)
        r.insert({f.value(asig).trimmed(), f.value(prof).trimmed(), f.value(grup).trimmed(),
                  f.value(dia).trimmed()});
    return r;
}

// The rows a report shows and the file does not hold, and those it leaves out.
QString Diferencia(const std::multiset<QStringList> &vistas, const std::multiset<QStringList> &archivo)
{
    std::vector<QStringList> sobran, faltan;
    std::set_difference(vistas.begin(), vistas.end(), archivo.begin(), archivo.end(), std::back_inserter(sobran));
    std::set_difference(archivo.begin(), archivo.end(), vistas.begin(), vistas.end(), std::back_inserter(faltan));
    QString r;
    for (const QStringList &f : sobran)
        r += QStringLiteral("\nshown, not in the file: ") + f.join(QLatin1Char('|'));
    for (const QStringList &f : faltan)
        r += QStringLiteral("\nin the file, not shown: ") + f.join(QLatin1Char('|'));
    return r;
}

double Numero(const QString &t)
{
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
}

class VistasSiguen : public DatosTecleados, public ::testing::WithParamInterface<Caso>
{
public:
    VistasSiguen() : DatosTecleados({1400, 900}) {}

protected:
    void SetUp() override
    {
        DatosTecleados::SetUp();
        automatico_ = ReorganizarAutomat;
        ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Pequeno));
        ReorganizarAutomat = 0;
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupo, &ConfCeldaAula})
            c->Rec.HoraHasta = NHoras;
        w->PonAltoPanelSol(600);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        cruce = movimientos::BuscaCruce();
        ASSERT_GE(cruce.x, 0) << "two lessons of a group, the teacher of one busy at the other's hour";
        x = cruce.x;
        ASSERT_EQ(Pila[x].Duracion, 2) << "a session of one hour";
        prof = Pila[x].Prof;
        libre = HoraLibre();
        ASSERT_GE(libre, 0) << "an hour where the session's teacher, group and room are free";
        ASSERT_NO_FATAL_FAILURE(AbreInformes());
        ASSERT_NO_FATAL_FAILURE(MuestraProfesor());
    }
    void TearDown() override
    {
        ReorganizarAutomat = automatico_;
        DatosTecleados::TearDown();
    }

    // An hour of another day where x's teacher, group and room are free.
    int HoraLibre() const
    {
        const SesionRec &s = Pila[x];
        const int dia = CeldasDia();
        auto libres = [](const std::int32_t *o, int c) { return o && o[c] == -1 && o[c + 1] == -1; };
        for (int c = 0; c + 1 < NDias * dia; c += 2)
            if (c / dia != s.Inicio / dia && libres(OcupProf(s.Prof), c) && libres(OcupGrup(s.Grup), c) &&
                libres(OcupAula(s.Aula), c))
                return c;
        return -1;
    }

    // Four floating windows, each in front of one report.
    void AbreInformes()
    {
        Pagina *TMarcoSoluc::*paginas[] = {&TMarcoSoluc::TabColocadas, &TMarcoSoluc::TabSinColocar,
                                           &TMarcoSoluc::TabInfHorProf, &TMarcoSoluc::TabProfDisp};
        for (int k = 0; k < 4; ++k) {
            w->AbreMarcoSoluc();
            TMarcoSoluc *o = ListaMarcoSoluc[k + 1];
            ASSERT_TRUE(o);
            o->resize(1100, 420);
            o->move(1450, 60 + k * 40);
            Activa(o);
            Asienta();
            Pagina *p = o->*paginas[k];
            if (p->Control() == o->PageControlOtros) PestanaDe(o->PageControl, o->TabOtros);
            PestanaDe(p->Control(), p);
            ASSERT_TRUE(EsperaQue([&] { return p->Control()->PaginaActiva() == p; }, 3000))
                << k << " visible " << o->isVisible() << " rect "
                << p->Control()->Pestanas()->tabRect(p->Indice()).x() << ","
                << p->Control()->Pestanas()->tabRect(p->Indice()).width() << " active "
                << (p->Control()->PaginaActiva() ? p->Control()->PaginaActiva()->objectName().toStdString() : "-")
                << " otros " << (o->PageControl->PaginaActiva() == o->TabOtros);
            informes[k] = o;
        }
        Activa(w.get());
    }

    // The docked window on x's teacher.
    void MuestraProfesor()
    {
        Activa(w.get());
        PestanaDe(m->PageControl, m->TabProfe);
        ASSERT_TRUE(EsperaQue([&] { return m->TipoVista == kVistaProf; }));
        ASSERT_TRUE(m->wwSearchDialogProf->Localiza(plat::DesdeAnsi(ListaProf[prof].ABREV)));
        ASSERT_TRUE(EsperaQue([&] { return m->RecursoActual == prof; }));
    }

    QWidget *Vista() const { return m->RejillaActual->viewport(); }
    QPoint Punto(int celda) const
    {
        const int dia = CeldasDia();
        const QRect r = m->RejillaActual->RectCelda(celda / dia + 1, celda % dia / 2 - m->ConfVista->Rec.HoraDesde + 2);
        EXPECT_FALSE(r.isEmpty()) << "cell " << celda << " in sight";
        return r.center();
    }
    // A click on the cell, and an item of the popup there.
    void ClicEn(int celda) { Clic(Vista(), Punto(celda)); }
    void Orden(int celda, QAction *a)
    {
        ClicEn(celda);
        ClicDerecho(Vista(), Punto(celda));
        EligeDelMenu(m->PopupMenuSol, a);
    }
    void Permuta(int celda, QPushButton *TFormPermutar::*boton)
    {
        RespuestaModal r([boton](QWidget *v) {
            auto *d = dynamic_cast<TFormPermutar *>(v);
            ASSERT_TRUE(d);
            Clic(d->*boton);
        });
        Orden(celda, m->MPermutar);
    }
    // x cut, and the report windows showing it (the act before the one
    // looked at).
    void EsperaCortada()
    {
        Orden(Pila[x].Inicio, m->MQuitar);
        ASSERT_EQ(Pila[x].Inicio, -1);
        int sinColocar = 0;
        for (int i = 0; i <= UltimaSesion; ++i)
            sinColocar += TieneAsig(Pila[i]) && Pila[i].Parte == 0 && Pila[i].Inicio < 0;
        ASSERT_TRUE(EsperaQue([&] { return informes[1]->DBGridSinColocar->Modelo()->rowCount() == sinColocar; }));
    }

    // Each teacher's hours placed as the file has them, and those of its
    // load left over.
    static std::map<QString, std::pair<double, double>> Horas(const Esperado &e)
    {
        std::map<QString, std::pair<double, double>> r;
        for (int p = 0; p < NProf; ++p) {
            if (ListaProf[p].ID == IdVacio) continue;
            const QString abrev = plat::DesdeAnsi(ListaProf[p].ABREV);
            const double puestas = e.puestas.count(abrev) ? e.puestas.at(abrev) : 0;
            r[abrev] = {puestas, std::max(0.0, CargaHoraria(2, p) * 0.5 - puestas)};
        }
        return r;
    }

    // The road of the case.
    void Actua()
    {
        const int desde = Pila[x].Inicio;
        switch (GetParam().via) {
        case Via::Cortar:
            Orden(desde, m->MQuitar);
            break;
        case Via::Arrastre: {
            Visor visor(plat::RespOk);
            Arrastra(Vista(), Punto(desde), Vista(), Punto(libre));
            break;
        }
        case Via::CortarPegar: {
            Orden(desde, m->MQuitar);
            Visor visor(plat::RespOk);
            Orden(libre, m->MPoner);
            break;
        }
        case Via::Permutar: {
            Visor visor(plat::RespOk);
            Permuta(desde, &TFormPermutar::BMarcar);
            Permuta(Pila[cruce.y].Inicio, &TFormPermutar::BMarcar);
            Permuta(desde, &TFormPermutar::BPermutar);
            break;
        }
        case Via::Intercambiar: {
            Visor visor(plat::RespOk);
            const int dia = CeldasDia();
            RespuestaModal r([&](QWidget *v) {
                auto *d = dynamic_cast<TFormIntercambiar *>(v);
                ASSERT_TRUE(d);
                d->EdDia1->setValue(desde / dia + 1);
                d->EdHora1->setValue(desde % dia / 2 + 1);
                d->EdDia2->setValue(libre / dia + 1);
                d->EdHora2->setValue(libre % dia / 2 + 1);
                Clic(d->BOKdh);
            });
            Orden(desde, m->MIntercambiar);
            break;
        }
        case Via::PanelQuitar:
            ClicEn(desde);
            ASSERT_TRUE(EsperaQue([] { return FormInfoSesion && FormInfoSesion->BQuitar->isEnabled(); }));
            Clic(FormInfoSesion->BQuitar);
            break;
        case Via::PanelPoner: {
            ClicEn(desde);
            ASSERT_TRUE(EsperaQue([] { return FormInfoSesion && FormInfoSesion->BQuitar->isEnabled(); }));
            Clic(FormInfoSesion->BQuitar);
            ASSERT_EQ(Pila[x].Inicio, -1);
            ClicEn(libre);
            Visor visor(plat::RespOk);
            Clic(FormInfoSesion->BPoner);
            break;
        }
        case Via::PonerDesplazadas: {
            // Onto the hour of the group's other lesson, where the teacher
            // teaches another group: both are displaced, and the run places
            // them again where it can.
            Visor visor(plat::RespSi);
            RespuestaModal r([](QWidget *v) {
                auto *d = dynamic_cast<TFormGenerar *>(v);
                ASSERT_TRUE(d);
                d->TrackBarPotencia->setValue(1);
                d->BGenerar->click();
                for (int k = 0; k < 50 && d->BGenerar->isVisible(); ++k)
                    d->BGenerar->click();
                d->BSalir->click();
            });
            SemillaGen = 1;
            Arrastra(Vista(), Punto(desde), Vista(), Punto(Pila[cruce.y].Inicio));
            SemillaGen.reset();
            break;
        }
        case Via::Generar:
            ASSERT_NO_FATAL_FAILURE(EsperaCortada());
            Genera(w->MPonerNoColocadas);
            ASSERT_GE(Pila[x].Inicio, 0) << "placed again";
            break;
        case Via::Estado: {
            // Kept with "Salvar estado actual", and recovered by choosing
            // it in the list of "Recuperar estados anteriores".
            w->MSalvarestadoactual->trigger();
            ASSERT_TRUE(QFileInfo::exists(RutaEstado(1)));
            ASSERT_NO_FATAL_FAILURE(EsperaCortada());
            {
                InteraccionGuionada ui;
                ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
                RespuestaModal r([](QWidget *v) {
                    auto *d = dynamic_cast<TFormEstados *>(v);
                    ASSERT_TRUE(d);
                    QListWidget *l = d->ListBoxEstados;
                    ASSERT_EQ(l->count(), 1);
                    Clic(l->viewport(), l->visualItemRect(l->item(0)).center());
                    Clic(d->BRecuperar);
                });
                w->MRecuperarEstadosAnteriores->trigger();
                EXPECT_TRUE(r.Hecha());
            }
            ASSERT_GE(Pila[x].Inicio, 0) << "placed as the state kept it";
            // The windows of the data set came again: the docked one, and
            // the reports opened anew.
            m = ListaMarcoSoluc[0];
            ASSERT_TRUE(m);
            ASSERT_NO_FATAL_FAILURE(AbreInformes());
            break;
        }
        case Via::Reorganizar: {
            // Another teacher, free at its hour, typed in its line.
            int otro = -1;
            for (int p = 0; p < NProf && otro < 0; ++p)
                if (p != prof && ListaProf[p].ID != IdVacio && ListaProf[p].ABREV[0] != '*' &&
                    OcupProf(p)[desde] == -1 && OcupProf(p)[desde + 1] == -1)
                    otro = p;
            ASSERT_GE(otro, 0);
            TMarcoDatos &d = *MarcoDatos;
            PestanaDe(d.PageControl, d.TabAsig);
            const AsigRec &e = ListaAsig[Pila[x].Asig];
            const QStringList asig = Columna(d.DBGridAsig, QStringLiteral("ASIG")),
                              grup = Columna(d.DBGridAsig, QStringLiteral("GRUP")),
                              pr = Columna(d.DBGridAsig, QStringLiteral("PROF"));
            int fila = -1;
            for (int i = 0; i < asig.size() && fila < 0; ++i)
                if (asig[i] == plat::DesdeAnsi(e.ASIG) && grup[i] == plat::DesdeAnsi(e.GRUP) &&
                    pr[i] == plat::DesdeAnsi(e.PROF))
                    fila = i;
            ASSERT_GE(fila, 0);
            ClicCelda(d.DBGridAsig, fila, "PROF");
            ::Pulsa(w.get(), Qt::Key_F2);
            ASSERT_TRUE(d.DBGridAsig->Editando());
            Reteclea(w.get(), plat::DesdeAnsi(ListaProf[otro].ABREV));
            // The line written as the tab is left; the open windows follow
            // the notice of its record, then that of the rebuilding.
            PestanaDe(d.PageControl, d.TabProfes);
            {
                InteraccionGuionada ui;
                ui.PermiteOtras(true);
                w->MReorganizarSistema->trigger();
            }
            ASSERT_TRUE(Regenerado);
            ASSERT_EQ(ProfSesion(Pila[SesionSeguida(x, epoca)]), otro);
            break;
        }
        }
    }

    // The report in front of window `o`: its grid's rows against the file,
    // then the list printed from it and its CSV.
    void Compara(int k, const Esperado &e)
    {
        TMarcoSoluc *o = informes[k];
        SCOPED_TRACE(o->NombreInforme.toStdString());
        auto filas = [](RejillaDatos *g, const QStringList &campos) {
            std::vector<QStringList> r(std::size_t(g->Modelo()->rowCount()));
            for (const QString &c : campos) {
                const QStringList col = Columna(g, c);
                for (int i = 0; i < col.size(); ++i)
                    r[std::size_t(i)] << col[i];
            }
            return r;
        };
        const QStringList sesion = {"ASIG", "PROF", "GRUP", "DIAHORA"};
        if (k < 2) {
            const std::multiset<QStringList> &esperado = k == 0 ? e.colocadas : e.sinColocar;
            RejillaDatos *g = k == 0 ? o->DBGridColocadas : o->DBGridSinColocar;
            std::multiset<QStringList> vistas;
            EXPECT_TRUE(EsperaQue([&] { return (vistas = FilasSesiones(filas(g, sesion), 0, 1, 2, 3)) == esperado; }))
                << Diferencia(vistas, esperado).toStdString();
        } else if (k == 2) {
            std::map<QString, std::pair<double, double>> vistas;
            const std::map<QString, std::pair<double, double>> horas = Horas(e);
            EXPECT_TRUE(EsperaQue([&] {
                vistas.clear();
                for (const QStringList &f : filas(o->DBGridInfoProf, {"PROF", "PUESTAS", "SINPONER"}))
                    vistas[f[0]] = {Numero(f[1]), Numero(f[2])};
                return vistas == horas;
            })) << "placed and unplaced hours" << [&] {
                std::string r;
                for (const auto &[p, h] : horas)
                    if (vistas[p] != h)
                        r += "\n" + p.toStdString() + ": " + std::to_string(vistas[p].first) + "/" +
                             std::to_string(vistas[p].second) + " file " + std::to_string(h.first) + "/" +
                             std::to_string(h.second);
                return r;
            }();
        } else {
            QStringList campos = {"PROF"};
            for (int d = 0; d < NDias; ++d)
                for (int h = 1; h <= NHoras; ++h)
                    campos << QLatin1Char("LMXJVSD"[d]) + QString::number(h);
            std::map<QString, QString> vistas;
            EXPECT_TRUE(EsperaQue([&] {
                vistas.clear();
                for (const QStringList &f : filas(o->DBGridProfDisp, campos)) {
                    QString l;
                    for (int i = 1; i < f.size(); ++i)
                        l += f[i].trimmed() == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('.');
                    vistas[f[0]] = l;
                }
                return vistas == e.libres;
            })) << "free hours";
        }

        // Printed from the window in front, exported as CSV.
        Activa(o);
        ASSERT_TRUE(EsperaQue([&] { return MarcoSoluc == o; }));
        RespuestaModal r([](QWidget *v) { static_cast<TFormConfImp *>(v)->BOK->click(); });
        const QString csv = prog.Ruta(QStringLiteral("informe%1.csv").arg(k));
        std::vector<QStringList> lineas;
        auto lee = [&](const Informe &i) {
            for (const QString &l : CsvInforme(i, csv).mid(1))
                lineas.push_back(l.split(QLatin1Char(';')));
        };
        if (k < 2) {
            TFormListasd l(nullptr);
            lee(l.QR);
            const std::multiset<QStringList> impresas = FilasSesiones(lineas, 1, 2, 4, 13);
            EXPECT_TRUE(impresas == (k == 0 ? e.colocadas : e.sinColocar))
                << "the CSV of the printed list" << Diferencia(impresas, k == 0 ? e.colocadas : e.sinColocar).toStdString();
        } else {
            TFormListasE l(nullptr);
            lee(l.QR);
            std::map<QString, std::pair<double, double>> horas;
            std::map<QString, QString> libres;
            for (const QStringList &f : lineas) {
                horas[f.value(1)] = {Numero(f.value(3)), Numero(f.value(4))};
                QString c;
                for (int i = 3; i < f.size(); ++i)
                    c += f[i].trimmed() == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('.');
                libres[f.value(1)] = c;
            }
            if (k == 2) {
                EXPECT_TRUE(horas == Horas(e)) << "the CSV of the printed list";
            } else {
                EXPECT_TRUE(libres == e.libres) << "the CSV of the printed list";
            }
        }
        EXPECT_TRUE(r.Hecha());
    }

    TMarcoSoluc *m = nullptr;
    TMarcoSoluc *informes[4] = {};
    movimientos::Cruce cruce;
    int x = -1, prof = -1, libre = -1;
    std::uint32_t epoca = 0;
    std::uint8_t automatico_ = 0;
};

} // namespace

TEST_P(VistasSiguen, EveryReportInFrontAndItsPrintHoldWhatTheSavedFileHolds)
{
    const std::vector<std::int32_t> antes = [] {
        std::vector<std::int32_t> v;
        for (int i = 0; i <= UltimaSesion; ++i)
            v.push_back(Pila[i].Inicio);
        return v;
    }();
    epoca = EpocaSolucion;
    ASSERT_NO_FATAL_FAILURE(Actua());
    const Via via = GetParam().via;
    {
        std::vector<std::int32_t> ahora;
        for (int i = 0; i <= UltimaSesion; ++i)
            ahora.push_back(Pila[i].Inicio);
        if (via != Via::Estado && via != Via::Reorganizar) {
            EXPECT_NE(ahora, antes) << "the act changed the timetable";
        }
    }

    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    ASSERT_EQ(DatosModificados, 0);
    const Esperado e = LeeGuardado(ArchivoDatos);
    for (int k = 0; k < 4; ++k)
        ASSERT_NO_FATAL_FAILURE(Compara(k, e));

    // The session panel names the hour the file gives the session moved.
    if (via == Via::Arrastre || via == Via::PanelPoner) {
        const int inicio = e.inicios.at(x);
        ASSERT_GE(inicio, 0);
        const QString dia = QStringLiteral("Día: %1, Hora: %2")
                                .arg(inicio / CeldasDia() + 1)
                                .arg((inicio % CeldasDia() + 2) * 0.5, 0, 'f', 1);
        EXPECT_TRUE(EsperaQue([&] { return FormInfoSesion->labdh->text() == dia; }))
            << "the panel says " << FormInfoSesion->labdh->text().toStdString() << ", the file " << dia.toStdString();
    }
    Activa(w.get());
    GuardaCaptura(w.get(), QStringLiteral("vistas_siguen_") + QLatin1String(GetParam().nombre));
    if (via == Via::Cortar)
        for (int k = 0; k < 4; ++k)
            GuardaCaptura(informes[k], QStringLiteral("vistas_siguen_informe_") + informes[k]->NombreInforme);
}

INSTANTIATE_TEST_SUITE_P(Caminos, VistasSiguen, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

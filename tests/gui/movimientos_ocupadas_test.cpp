// Every act by hand of a solution window (a drag, Cortar and Pegar,
// Permutar, Intercambiar by bands and by teachers, the session panel's
// Quitar and Poner) onto cells where another ring holds the group, the
// teacher or the room of what moves, on a school of the test's own whose
// connection has members that choose among rooms. The changes viewer lists
// every member of what moves and then each ring in the way to displace, and
// offers to make the move: a member whose rooms are all held takes one of
// them, as a member of one room does, and what holds it leaves; "Parte de
// la sesión no cabe." is said of none, for every member fits within its
// day. "Poner" makes it, and the file saved holds it: the rings moved where
// they went with the rooms they took, the rings in the way unplaced, no
// room twice at one hour.

#include "datos_abiertos.h"
#include "escuela_propia.h"

#include "dialogs/intercambiar.h"
#include "dialogs/vercambios.h"
#include "engine/cuadros.h"
#include "engine/sesiones.h"
#include "platform/escritura.h"
#include "solution/infosesion.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "solution/selecaula.h"
#include "solution/soluc.h"
#include "support/gui/cola.h"
#include "support/sesiones_archivo.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/paginas.h"

#include <functional>
#include <optional>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <set>
#include <tuple>
#include <vector>

namespace {

enum Entrada : int { kMat1A, kMat1B, kBio1A, kFis1B, kQui2A, kTec2B, kLen3A, kHis3B, kIng1B, kEti2B };
enum Aula : int { kA1, kA2, kA3, kA4, kLab1, kLab2 };

// Five days of six hours. BIO of 1A (any "LAB" room) and FIS of 1B (A3 or
// A4) are one connection of two rings; every other entry has one room.
void EscuelaOcupadas()
{
    SemanaPropia(5, 6, {});
    MaxHoras = 6;
    MinHoras = 0;
    MediasHoras = SesionesEnMitad = 0;
    ProfIndet = MacrosPref = PrGrAs = NoNuevosNombres = ConexFlex = 0;
    AulaIndet = 1;
    const char *const nombres[][2] = {{"MAT", "Matemáticas"}, {"BIO", "Biología"},   {"FIS", "Física"},
                                      {"QUI", "Química"},     {"TEC", "Tecnología"}, {"LEN", "Lengua"},
                                      {"HIS", "Historia"},    {"ING", "Inglés"},     {"ETI", "Ética"}};
    NombresAsig(nombres, 1);
    const char *const profes[][3] = {
        {"ANA", "Ana Gil", "CIENCIAS"},        {"BEA", "Bea Lara", "LETRAS"},
        {"CARLOS", "Carlos Peña", "CIENCIAS"}, {"DAVID", "David Soto", "CIENCIAS"},
        {"EVA", "Eva Ruiz", "CIENCIAS"},       {"FELIX", "Félix Mora", "TECNOLOGÍA"},
        {"GEMA", "Gema Sanz", "LETRAS"},       {"HANS", "Hans Vidal", "LETRAS"}};
    Profesores(profes, 6, 0);
    const char *const grupos[][4] = {{"1A", "1", "A", "1º A"}, {"1B", "1", "B", "1º B"},
                                     {"2A", "2", "A", "2º A"}, {"2B", "2", "B", "2º B"},
                                     {"3A", "3", "A", "3º A"}, {"3B", "3", "B", "3º B"}};
    Grupos(grupos, "ESO", 30);
    const char *const aulas[][3] = {{"A1", "Aula 1", "A"},          {"A2", "Aula 2", "A"},
                                    {"A3", "Aula 3", "A"},          {"A4", "Aula 4", "A"},
                                    {"LAB1", "Laboratorio 1", "A"}, {"LAB2", "Laboratorio 2", "A"}};
    Aulas(aulas, 30);
    const EntradaPropia entradas[] = {
        {"MAT", "1A", "ANA", "A1", "", "4", "1111", 25, 0},
        {"MAT", "1B", "ANA", "A2", "", "4", "1111", 25, 0},
        {"BIO", "1A", "CARLOS", "LAB*", "", "2", "11", 25, 5},
        {"FIS", "1B", "DAVID", "A3", "A4", "2", "11", 25, 5},
        {"QUI", "2A", "EVA", "LAB1", "", "3", "111", 25, 0},
        {"TEC", "2B", "FELIX", "LAB2", "", "3", "111", 25, 0},
        {"LEN", "3A", "GEMA", "A3", "", "3", "111", 25, 0},
        {"HIS", "3B", "HANS", "A4", "", "3", "111", 25, 0},
        {"ING", "1B", "BEA", "A1", "", "3", "111", 25, 0},
        {"ETI", "2B", "EVA", "A2", "", "1", "1", 25, 0},
    };
    Entradas(entradas);
    DatosCargados = 1;
}

// The k-th session of entry e (its first part), or -1.
int DeEntrada(int e, int k = 0)
{
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Asig == e && Pila[i].Parte == 0 && k-- == 0) return i;
    return -1;
}

// Half-slots of the week: day d (0 Monday), hour h (0 the first).
constexpr int Celda(int d, int h)
{
    return d * 12 + 2 * h;
}
constexpr int kLun1 = Celda(0, 0), kLun2 = Celda(0, 1), kMar1 = Celda(1, 0), kMar2 = Celda(1, 1),
              kMie1 = Celda(2, 0), kJue1 = Celda(3, 0);

enum class Acto { Arrastre, Pegar, Permutar, IntercambiarBandas, IntercambiarProfesores, PanelPoner };

// What an entry's session is expected to be in the file: placed at a start
// (and, for a member of several rooms, in a room), or not at that start.
struct Sesion
{
    int entrada, inicio;
    int aula = -1; // the chosen room the file holds; -1 not asked
};

struct Caso
{
    const char *nombre;
    Acto acto;
    int mueve; // the entry whose first session (and its ring) the act takes
    int grupo; // the group whose timetable the act is made in
    int desde, hasta;
    bool aula;                             // the room picker is asked (and answered OK)
    int miembros;                          // "Para poner" lines
    std::vector<Sesion> puestas;           // where the moved sessions stand
    std::vector<Sesion> fuera;             // the sessions displaced: no longer at that start
    std::vector<const char *> desplazadas; // the viewer's lines of the rings to displace
};

class MovimientosOcupadas : public DatosAbiertos, public ::testing::WithParamInterface<Caso>
{
protected:
    // The school laid out by hand: MAT of 1A on Monday's first hour and MAT
    // of 1B on its second (Ana both); the connection on Tuesday's and
    // Wednesday's first hours, BIO in LAB1 and FIS in A3; on Tuesday's
    // second hour QUI of 2A in LAB1, TEC of 2B in LAB2, LEN of 3A in A3,
    // HIS of 3B in A4 and ING of 1B; on Thursday's first QUI in LAB1, LEN in
    // A3 and HIS in A4, LAB2 free; ETI of 2B (Eva) on Tuesday's first.
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        automatico_ = ReorganizarAutomat;
        ReorganizarAutomat = 0;
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
            ui.PermiteOtras(true);
            EscuelaOcupadas();
            ASSERT_TRUE(ApilaPropia());
        }
        auto pon = [](int e, int k, int celda, int aula = -1) {
            const int s = DeEntrada(e, k);
            ASSERT_GE(s, 0) << "entry " << e << " session " << k;
            if (aula >= 0)
                RecorreAnillo(s, [&](int, SesionRec &m) {
                    if (m.Asig == e) m.AulaElegida = aula;
                    return true;
                });
            ASSERT_EQ(PonSesion(s, celda), 1) << "entry " << e << " session " << k;
        };
        pon(kMat1A, 0, kLun1);
        pon(kMat1B, 0, kLun2);
        for (int k : {0, 1}) {
            const int bio = DeEntrada(kBio1A, k);
            ASSERT_GE(bio, 0);
            ASSERT_TRUE(EstanConectadas(bio, DeEntrada(kFis1B, k))) << "BIO and FIS are one ring";
            RecorreAnillo(bio, [](int, SesionRec &m) {
                m.AulaElegida = m.Asig == kBio1A ? kLab1 : kA3;
                return true;
            });
            ASSERT_EQ(PonSesion(bio, k == 0 ? kMar1 : kMie1), 1);
        }
        pon(kQui2A, 0, kMar2);
        pon(kTec2B, 0, kMar2);
        pon(kLen3A, 0, kMar2);
        pon(kHis3B, 0, kMar2);
        pon(kIng1B, 0, kMar2);
        pon(kQui2A, 1, kJue1);
        pon(kLen3A, 1, kJue1);
        pon(kHis3B, 1, kJue1);
        pon(kEti2B, 0, kMar1);
        HaySolucion = 1;
        ClavesPendientes = 1;
        AbreDatos(QStringLiteral("ocupadas.DAT"));
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupo, &ConfCeldaAula})
            c->Rec.HoraHasta = NHoras;
        w->PonAltoPanelSol(640);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        QTabBar *pestanas = m->TabGrupo->Control()->Pestanas();
        Clic(pestanas, pestanas->tabRect(m->TabGrupo->Indice()).center());
        ASSERT_EQ(m->TipoVista, kVistaGrup);
        ASSERT_EQ(m->RejillaActual->FilasVisibles(), NHoras);
    }
    void TearDown() override
    {
        ReorganizarAutomat = automatico_;
        DatosAbiertos::TearDown();
    }

    // Group g's timetable in front.
    void MuestraGrupo(int g)
    {
        ASSERT_TRUE(m->wwSearchDialogGrup->Localiza(plat::DesdeAnsi(ListaGrup[g].ABREV)));
        Asienta();
        ASSERT_EQ(m->RecursoActual, g);
    }
    QWidget *Vista() const { return m->RejillaActual->viewport(); }
    // The middle of the cell of half-slot `celda` of the timetable in front.
    QPoint Punto(int celda) const
    {
        const QRect r = m->RejillaActual->RectCelda(
            celda / CeldasDia() + 1, celda % CeldasDia() / 2 - m->ConfVista->Rec.HoraDesde + 2);
        EXPECT_FALSE(r.isEmpty()) << "cell " << celda << " in sight";
        return r.center();
    }
    // The cell clicked, then an item of its popup (which opens without a
    // loop of its own).
    void Orden(int celda, const QString &item)
    {
        Clic(Vista(), Punto(celda));
        Clic(Vista(), Punto(celda), Qt::RightButton);
        ASSERT_TRUE(EsperaQue([] { return MenuAbierto() != nullptr; })) << "the popup of cell " << celda;
        EligeEnMenu(MenuAbierto(), item);
    }
    // The permutation dialog answered with one of its buttons; `antes` runs
    // in it first.
    void Permuta(int celda, QPushButton *TFormPermutar::*boton, const std::function<void()> &antes = {})
    {
        RespuestaModal r([&](QWidget *d) {
            auto *p = dynamic_cast<TFormPermutar *>(d);
            if (!p) {
                ADD_FAILURE() << d->objectName().toStdString() << " where the permutation dialog was awaited";
                return CierraModal(d);
            }
            if (antes) antes();
            Clic(p->*boton);
        });
        ASSERT_NO_FATAL_FAILURE(Orden(celda, QStringLiteral("Permutar")));
        EXPECT_TRUE(r.Hecha());
    }
    // A spin box or a lookup line cleared and typed into.
    static void Teclea(QWidget *campo, const QString &texto)
    {
        ::Clic(campo);
        ::Pulsa(campo, Qt::Key_A, Qt::ControlModifier);
        ::Escribe(campo, texto);
    }

    // What the move brings, awaited from the moment the act is about to
    // make it: the room picker when the case asks it, answered OK as it
    // opens, then the changes viewer, answered Poner with what it showed
    // kept.
    void Espera()
    {
        if (GetParam().aula)
            aula_.emplace([this](QWidget *d) {
                auto *s = dynamic_cast<TFormSelecAula *>(d);
                if (!s) {
                    ADD_FAILURE() << d->objectName().toStdString() << " where the room picker was awaited";
                    return CierraModal(d);
                }
                preguntas = s->labAulaActual->text() + s->labAulasDisp->text();
                EsperaVisor();
                Clic(s->BOK);
            });
        else
            EsperaVisor();
    }
    void EsperaVisor()
    {
        visor_.emplace([this](QWidget *d) {
            auto *v = dynamic_cast<TFormVerCambios *>(d);
            if (!v) {
                ADD_FAILURE() << d->objectName().toStdString() << " where the changes viewer was awaited";
                return CierraModal(d);
            }
            vistos = true;
            poner = v->BPoner->isVisible();
            for (int k = 0; k < v->ListBox->count(); ++k)
                lineas << v->ListBox->item(k)->text();
            GuardaCaptura(v, QStringLiteral("Cambios_ocupadas_") + QLatin1String(GetParam().nombre));
            Clic(poner ? v->BPoner : v->BNoPoner);
        });
    }

    // The act of the case, up to the changes viewer's answer.
    void Actua()
    {
        const Caso &c = GetParam();
        const int s = DeEntrada(c.mueve);
        ASSERT_NO_FATAL_FAILURE(MuestraGrupo(c.grupo));
        InteraccionGuionada ui;
        switch (c.acto) {
        case Acto::Arrastre:
            Espera();
            Arrastra(Vista(), Punto(c.desde), Vista(), Punto(c.hasta));
            break;
        case Acto::Pegar:
            ASSERT_NO_FATAL_FAILURE(Orden(c.desde, QStringLiteral("Cortar (Quitar)")));
            ASSERT_EQ(Pila[s].Inicio, -1) << "cut";
            Espera();
            ASSERT_NO_FATAL_FAILURE(Orden(c.hasta, QStringLiteral("Pegar (Poner)")));
            break;
        case Acto::PanelPoner:
            Clic(Vista(), Punto(c.desde));
            ASSERT_TRUE(FormInfoSesion);
            Clic(FormInfoSesion->BQuitar);
            ASSERT_EQ(Pila[s].Inicio, -1) << "taken out";
            Clic(Vista(), Punto(c.hasta));
            Espera();
            Clic(FormInfoSesion->BPoner);
            break;
        case Acto::Permutar:
            // The ring, then QUI of 2A where it goes: each to the other's cell.
            ASSERT_NO_FATAL_FAILURE(Permuta(c.desde, &TFormPermutar::BMarcar));
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(2));
            ASSERT_NO_FATAL_FAILURE(Permuta(c.hasta, &TFormPermutar::BMarcar));
            ASSERT_NO_FATAL_FAILURE(Permuta(c.hasta, &TFormPermutar::BPermutar, [this] { Espera(); }));
            break;
        case Acto::IntercambiarBandas: {
            // The two cells; the sessions of 1A only, as the dialog opens
            // in 1A's timetable: the ring goes whole.
            RespuestaModal r([&](QWidget *d) {
                auto *x = dynamic_cast<TFormIntercambiar *>(d);
                if (!x) {
                    ADD_FAILURE() << d->objectName().toStdString()
                                  << " where the exchange dialog was awaited";
                    return CierraModal(d);
                }
                const int dia = CeldasDia();
                Teclea(x->EdDia1, QString::number(c.desde / dia + 1));
                Teclea(x->EdHora1, QString::number(c.desde % dia / 2 + 1));
                Teclea(x->EdDia2, QString::number(c.hasta / dia + 1));
                Teclea(x->EdHora2, QString::number(c.hasta % dia / 2 + 1));
                Espera();
                Clic(x->BOKdh);
            });
            ASSERT_NO_FATAL_FAILURE(Orden(c.desde, QStringLiteral("Intercambiar")));
            EXPECT_TRUE(r.Hecha());
            break;
        }
        case Acto::IntercambiarProfesores: {
            // Carlos's BIO of 1A for Eva's QUI of 2A: the connection stays
            // where it is, taught by Eva, who has ETI of 2B there.
            RespuestaModal r([&](QWidget *d) {
                auto *x = dynamic_cast<TFormIntercambiar *>(d);
                if (!x) {
                    ADD_FAILURE() << d->objectName().toStdString()
                                  << " where the exchange dialog was awaited";
                    return CierraModal(d);
                }
                QTabBar *pestanas = x->PageControl->Pestanas();
                Clic(pestanas, pestanas->tabRect(x->TabTextoLibre->Indice()).center());
                Teclea(x->wwDBLookupComboDlgNomAsg1->Linea(), QStringLiteral("BIO"));
                Teclea(x->wwDBLookupComboDlgGrupos1->Linea(), QStringLiteral("1A"));
                Teclea(x->wwDBLookupComboDlgProfes1->Linea(), QStringLiteral("CARLOS"));
                Teclea(x->wwDBLookupComboDlgNomAsg2->Linea(), QStringLiteral("QUI"));
                Teclea(x->wwDBLookupComboDlgGrupos2->Linea(), QStringLiteral("2A"));
                Teclea(x->wwDBLookupComboDlgProfes2->Linea(), QStringLiteral("EVA"));
                Espera();
                Clic(x->BOKProfes);
            });
            ASSERT_NO_FATAL_FAILURE(Orden(c.desde, QStringLiteral("Intercambiar")));
            EXPECT_TRUE(r.Hecha());
            break;
        }
        }
        if (aula_) {
            EXPECT_TRUE(aula_->Hecha());
        }
        aula_.reset();
        ASSERT_TRUE(visor_);
        EXPECT_TRUE(visor_->Hecha());
        visor_.reset();
    }

    std::optional<RespuestaModal> aula_, visor_;
    TMarcoSoluc *m = nullptr;
    std::uint8_t automatico_ = 0;
    bool vistos = false, poner = false;
    QStringList lineas;
    QString preguntas;
};

TEST_P(MovimientosOcupadas, WhatHoldsTheCellsIsDisplacedAndTheFileHoldsTheMove)
{
    const Caso &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Actua());
    const QString dichas = lineas.join('\n');
    EXPECT_TRUE(vistos);
    // The picker offers the rooms free there only.
    if (c.aula) {
        EXPECT_TRUE(preguntas.contains(QStringLiteral("LAB2, "))) << preguntas.toStdString();
        EXPECT_FALSE(preguntas.contains(QStringLiteral("LAB1, "))) << preguntas.toStdString();
    }
    EXPECT_TRUE(poner) << "the move can be made:\n" << dichas.toStdString();
    EXPECT_FALSE(dichas.contains(QStringLiteral("no cabe"))) << dichas.toStdString();
    EXPECT_FALSE(dichas.contains(QStringLiteral("Imposible"))) << dichas.toStdString();
    EXPECT_EQ(lineas.filter(QRegularExpression(QStringLiteral("^Para poner "))).size(), c.miembros)
        << dichas.toStdString();
    // The rings in the way, each once, after the members of the ring whose
    // diagnosis met them.
    QStringList listadas;
    bool tras = false;
    for (const QString &l : lineas) {
        if (l.startsWith(QStringLiteral("Para poner "))) tras = false;
        if (l == QStringLiteral("Es necesario desplazar: ")) tras = true;
        if (l.startsWith(QStringLiteral(" - "))) {
            EXPECT_TRUE(tras) << l.toStdString() << " in\n" << dichas.toStdString();
            listadas << l;
        }
    }
    EXPECT_EQ(listadas.size(), qsizetype(c.desplazadas.size())) << dichas.toStdString();
    for (const char *d : c.desplazadas)
        EXPECT_EQ(listadas.filter(QStringLiteral(" - ") + QString::fromUtf8(d)).size(), 1)
            << d << " in\n"
            << dichas.toStdString();

    // The file saved and read as it is.
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    EXPECT_EQ(SolucionModificada, 0);
    CompruebaSesionesGuardadas(ArchivoDatos);
    QByteArray datos;
    ASSERT_TRUE(plat::LeeArchivo(ArchivoDatos, datos));
    sesiones_archivo::Archivo archivo(datos);
    std::string error;
    ASSERT_TRUE(archivo.Lee(error)) << error;
    const std::vector<sesiones_archivo::Archivo::Sesion> registros = archivo.Sesiones();
    auto en = [&](int entrada, int inicio) {
        std::vector<sesiones_archivo::Archivo::Sesion> r;
        for (const auto &x : registros)
            if (x.entrada == entrada && x.inicio == inicio) r.push_back(x);
        return r;
    };
    for (const Sesion &p : c.puestas) {
        const auto r = en(p.entrada, p.inicio);
        ASSERT_EQ(r.size(), 1u) << "entry " << p.entrada << " at " << p.inicio;
        if (p.aula >= 0) {
            EXPECT_EQ(r[0].aulaElegida, p.aula) << "the room of entry " << p.entrada;
        }
    }
    for (const Sesion &f : c.fuera)
        EXPECT_TRUE(en(f.entrada, f.inicio).empty())
            << "entry " << f.entrada << " displaced from " << f.inicio;
    // No room holds two sessions at one half hour.
    std::set<std::pair<int, int>> ocupadas;
    const std::int32_t aulaDe[] = {kA1, kA2, -1, -1, kLab1, kLab2, kA3, kA4, kA1, kA2};
    for (const auto &x : registros) {
        if (x.entrada < 0 || x.entrada > kEti2B || x.inicio < 0) continue;
        const int a = aulaDe[x.entrada] >= 0 ? aulaDe[x.entrada] : x.aulaElegida;
        for (int k = x.inicio; k < x.inicio + x.largo; ++k) {
            EXPECT_TRUE(ocupadas.insert({a, k}).second) << "room " << a << " twice at " << k;
        }
    }
}

const Caso kCasos[] = {
    // A lesson of its own onto the hour its teacher teaches another group.
    {"ArrastreProfesorOcupado",
     Acto::Arrastre,
     kMat1A,
     0,
     kLun1,
     kLun2,
     false,
     1,
     {{kMat1A, kLun2}},
     {{kMat1B, kLun2}},
     {"MAT  1B"}},
    // The connection onto the hour where every room of BIO and of FIS is
    // held, and 1B (FIS's group) too: each member takes the room its
    // entry's other ring uses.
    {"ArrastreTodasLasAulasOcupadas",
     Acto::Arrastre,
     kBio1A,
     0,
     kMar1,
     kMar2,
     false,
     2,
     {{kBio1A, kMar2, kLab1}, {kFis1B, kMar2, kA3}},
     {{kQui2A, kMar2}, {kLen3A, kMar2}, {kIng1B, kMar2}},
     {"QUI  2A", "LEN  3A", "ING  1B"}},
    // Onto Thursday's first hour, LAB2 free: BIO is asked and takes it;
    // FIS finds A3 and A4 held, and takes A3.
    {"ArrastreUnaAulaLibre",
     Acto::Arrastre,
     kBio1A,
     0,
     kMar1,
     kJue1,
     true,
     2,
     {{kBio1A, kJue1, kLab2}, {kFis1B, kJue1, kA3}},
     {{kLen3A, kJue1}},
     {"LEN  3A"}},
    {"Pegar",
     Acto::Pegar,
     kBio1A,
     0,
     kMar1,
     kJue1,
     true,
     2,
     {{kBio1A, kJue1, kLab2}, {kFis1B, kJue1, kA3}},
     {{kLen3A, kJue1}},
     {"LEN  3A"}},
    // The connection and QUI of 2A swap: BIO keeps LAB1, which QUI leaves;
    // QUI meets Eva's ETI of 2B.
    {"Permutar",
     Acto::Permutar,
     kBio1A,
     0,
     kMar1,
     kJue1,
     false,
     3,
     {{kBio1A, kJue1, kLab1}, {kFis1B, kJue1, kA3}, {kQui2A, kMar1}},
     {{kLen3A, kJue1}, {kEti2B, kMar1}},
     {"LEN  3A", "ETI  2B"}},
    // BIO's LAB1 is held there: the user is asked among the free rooms.
    {"IntercambiarBandas",
     Acto::IntercambiarBandas,
     kBio1A,
     0,
     kMar1,
     kJue1,
     true,
     2,
     {{kBio1A, kJue1, kLab2}, {kFis1B, kJue1, kA3}},
     {{kLen3A, kJue1}},
     {"LEN  3A"}},
    {"IntercambiarProfesores",
     Acto::IntercambiarProfesores,
     kBio1A,
     0,
     kMar1,
     kMar1,
     false,
     6,
     {{kBio1A, kMar1, kLab1}, {kFis1B, kMar1, kA3}, {kBio1A, kMie1}, {kQui2A, kMar2}},
     {{kEti2B, kMar1}},
     {"ETI  2B"}},
    {"PanelPoner",
     Acto::PanelPoner,
     kBio1A,
     0,
     kMar1,
     kMar2,
     false,
     2,
     {{kBio1A, kMar2, kLab1}, {kFis1B, kMar2, kA3}},
     {{kQui2A, kMar2}, {kLen3A, kMar2}, {kIng1B, kMar2}},
     {"QUI  2A", "LEN  3A", "ING  1B"}},
};

INSTANTIATE_TEST_SUITE_P(Actos, MovimientosOcupadas, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

} // namespace

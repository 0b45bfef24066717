// Every act by hand of a solution window (a drag, Cortar and Pegar,
// Permutar, Intercambiar by bands and by teachers, the session panel's
// Quitar and Poner) onto cells where another ring holds the group, the
// teacher or the room of what moves, on a school of the test's own whose
// connections have members that choose among rooms. The changes viewer
// lists every member of what moves and then each ring in the way to
// displace, and offers to make the move: a member whose rooms are all held
// takes one of them, as a member of one room does, and what holds it
// leaves; "Parte de la sesión no cabe." is said of none, for every member
// fits within its day. "Poner" makes it, and the file saved holds it: the
// rings moved where they went with the rooms they took, every hour of a
// session of several hours in the room chosen for it, the rings in the way
// unplaced, no room twice at one hour; opened again, the room's timetable
// shows the session at every hour of it. Where a fixed session stands under
// any hour of what moves, or its room is closed there, the viewer names it
// before saying the move cannot be made, and nothing changes.

#include "mano_en_soluc.h"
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
#include <memory>
#include <optional>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <set>
#include <tuple>
#include <vector>

namespace {

enum Entrada : int {
    kMat1A,
    kMat1B,
    kBio1A,
    kFis1B,
    kQui2A,
    kTec2B,
    kLen3A,
    kHis3B,
    kIng1B,
    kEti2B,
    kEf3A,
    kEf1B,
    kTut3B,
    kPla2A,
    kMus2B
};
enum Aula : int { kA1, kA2, kA3, kA4, kLab1, kLab2, kGim1, kGim2, kTal1, kTal2 };

// Five days of six hours. BIO of 1A (any "LAB" room) and FIS of 1B (A3 or
// A4) are one connection of two rings; EF of 3A is a session of two hours
// in either gym; PLA of 2A (two hours in either workshop) and MUS of 2B (two
// hours in A1) are another connection; every other entry has one room.
void EscuelaOcupadas()
{
    SemanaPropia(5, 6, {});
    MaxHoras = 6;
    MinHoras = 0;
    MediasHoras = SesionesEnMitad = 0;
    ProfIndet = MacrosPref = PrGrAs = NoNuevosNombres = ConexFlex = 0;
    AulaIndet = 1;
    const char *const nombres[][2] = {{"MAT", "Matemáticas"},     {"BIO", "Biología"},   {"FIS", "Física"},
                                      {"QUI", "Química"},         {"TEC", "Tecnología"}, {"LEN", "Lengua"},
                                      {"HIS", "Historia"},        {"ING", "Inglés"},     {"ETI", "Ética"},
                                      {"EF", "Educación Física"}, {"TUT", "Tutoría"},    {"PLA", "Plástica"},
                                      {"MUS", "Música"}};
    NombresAsig(nombres, 1);
    const char *const profes[][3] = {
        {"ANA", "Ana Gil", "CIENCIAS"},        {"BEA", "Bea Lara", "LETRAS"},
        {"CARLOS", "Carlos Peña", "CIENCIAS"}, {"DAVID", "David Soto", "CIENCIAS"},
        {"EVA", "Eva Ruiz", "CIENCIAS"},       {"FELIX", "Félix Mora", "TECNOLOGÍA"},
        {"GEMA", "Gema Sanz", "LETRAS"},       {"HANS", "Hans Vidal", "LETRAS"},
        {"IRENE", "Irene Gil", "EF"},          {"JUAN", "Juan Mora", "EF"},
        {"KARL", "Karl Ruiz", "ARTES"},        {"LOLA", "Lola Díaz", "ARTES"}};
    Profesores(profes, 6, 0);
    const char *const grupos[][4] = {{"1A", "1", "A", "1º A"}, {"1B", "1", "B", "1º B"},
                                     {"2A", "2", "A", "2º A"}, {"2B", "2", "B", "2º B"},
                                     {"3A", "3", "A", "3º A"}, {"3B", "3", "B", "3º B"}};
    Grupos(grupos, "ESO", 30);
    const char *const aulas[][3] = {{"A1", "Aula 1", "A"},          {"A2", "Aula 2", "A"},
                                    {"A3", "Aula 3", "A"},          {"A4", "Aula 4", "A"},
                                    {"LAB1", "Laboratorio 1", "A"}, {"LAB2", "Laboratorio 2", "A"},
                                    {"GIM1", "Gimnasio 1", "A"},    {"GIM2", "Gimnasio 2", "A"},
                                    {"TAL1", "Taller 1", "A"},      {"TAL2", "Taller 2", "A"}};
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
        {"EF", "3A", "IRENE", "GIM*", "", "2", "2", 25, 0},
        {"EF", "1B", "JUAN", "GIM1", "", "1", "1", 25, 0},
        {"TUT", "3B", "IRENE", "A4", "", "1", "1", 25, 0},
        {"PLA", "2A", "KARL", "TAL*", "", "2", "2", 25, 6},
        {"MUS", "2B", "LOLA", "A1", "", "2", "2", 25, 6},
    };
    Entradas(entradas);
    DatosCargados = 1;
}

constexpr int kLun1 = Celda(0, 0), kLun2 = Celda(0, 1), kMar1 = Celda(1, 0), kMar2 = Celda(1, 1),
              kMar3 = Celda(1, 2), kMie1 = Celda(2, 0), kMie3 = Celda(2, 2), kJue1 = Celda(3, 0),
              kJue2 = Celda(3, 1), kVie1 = Celda(4, 0), kVie3 = Celda(4, 2);

// What a case adds to the school's timetable before it is opened.
// TUT of 3B (Irene, who teaches EF of 3A) fixed on Tuesday's third hour.
bool TutoriaFija()
{
    const int s = DeEntrada(kTut3B);
    if (s < 0 || Pila[s].Inicio != kMar3) return false;
    Pila[s].Flags = kFijada;
    return true;
}
// A2 closed on Friday's first hour, where TEC of 2B stands.
bool A2Cerrada()
{
    ListaAula[kA2].CUAD[kVie1] = ListaAula[kA2].CUAD[kVie1 + 1] = 'z';
    return PonDe(kTec2B, 1, kVie1);
}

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
    // The rooms the picker offers and does not offer.
    const char *ofrecida = "LAB2, ", *noOfrecida = "LAB1, ";
    int otroGrupo = 2;           // the group whose timetable Permutar's second mark is made in
    bool (*prepara)() = nullptr; // before the data set is opened
    // Refused: the line that names what is in the way, before the viewer
    // says the move cannot be made; the timetable stays as it was.
    const char *estorbo = nullptr;
    // Answered "Poner desplazadas": the generator places the rings in the
    // way, each hour of entry `generada`'s session in the one room chosen.
    int generada = -1;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

class MovimientosOcupadas : public ManoEnSoluc, public ::testing::WithParamInterface<Caso>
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
        ManoEnSoluc::SetUp();
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
            ui.PermiteOtras(true);
            EscuelaOcupadas();
            ASSERT_TRUE(ApilaPropia());
        }
        auto pon = [](int e, int k, int celda, int aula = -1) {
            ASSERT_TRUE(PonDe(e, k, celda, aula)) << "entry " << e << " session " << k;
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
        // EF of 3A over Wednesday's third and fourth hours in GIM1; EF of
        // 1B in GIM1 on Tuesday's third, TUT of 3B (Irene) there too; the
        // connection of PLA and MUS over Friday's third and fourth, PLA in
        // TAL1.
        ASSERT_EQ(Pila[DeEntrada(kEf3A)].NPartes, 2);
        pon(kEf3A, 0, kMie3, kGim1);
        pon(kEf1B, 0, kMar3);
        pon(kTut3B, 0, kMar3);
        ASSERT_TRUE(EstanConectadas(DeEntrada(kPla2A), DeEntrada(kMus2B))) << "PLA and MUS are one ring";
        pon(kPla2A, 0, kVie3, kTal1);
        if (GetParam().prepara) {
            ASSERT_TRUE(GetParam().prepara());
        }
        ASSERT_NO_FATAL_FAILURE(AbreConHorario(QStringLiteral("ocupadas.DAT")));
        QTabBar *pestanas = m->TabGrupo->Control()->Pestanas();
        Clic(pestanas, pestanas->tabRect(m->TabGrupo->Indice()).center());
        ASSERT_EQ(m->TipoVista, kVistaGrup);
        ASSERT_EQ(m->RejillaActual->FilasVisibles(), NHoras);
    }
    // Group g's timetable in front.
    void MuestraGrupo(int g)
    {
        ASSERT_TRUE(m->wwSearchDialogGrup->Localiza(plat::DesdeAnsi(ListaGrup[g].ABREV)));
        Asienta();
        ASSERT_EQ(m->RecursoActual, g);
    }
    // The entry of the session that the timetable of room `aula` shows at
    // half-slot `celda`, as a click there finds it; -1 none.
    int EnAula(int aula, int celda)
    {
        if (m->TipoVista != kVistaAula) {
            QTabBar *pestanas = m->TabAula->Control()->Pestanas();
            Clic(pestanas, pestanas->tabRect(m->TabAula->Indice()).center());
        }
        EXPECT_EQ(m->TipoVista, kVistaAula);
        EXPECT_TRUE(m->wwSearchDialogAula->Localiza(plat::DesdeAnsi(ListaAula[aula].ABREV)));
        Asienta();
        EXPECT_EQ(m->RecursoActual, aula);
        Clic(Vista(), Punto(celda));
        const SesionRec *s = SesionEnUso(m->ConfVista->Rec.CursorSesion);
        return s ? s->Asig : -1;
    }

    // What the move brings, awaited from the moment the act is about to
    // make it: the room picker when the case asks it, answered OK as it
    // opens, then the changes viewer, answered Poner with what it showed
    // kept.
    void Espera()
    {
        // The room is asked for once in an act: a picker beyond the one the
        // case awaits fails the test and is cancelled, so that the act goes
        // on to its end.
        otroSelector_ = std::make_unique<QTimer>();
        otroSelector_->setInterval(10);
        QObject::connect(otroSelector_.get(), &QTimer::timeout, [this] {
            auto *s = dynamic_cast<TFormSelecAula *>(QApplication::activeModalWidget());
            if (!s || s == selector_ || !s->isVisible() || (GetParam().aula && !preguntado_)) return;
            ADD_FAILURE() << "the room picker asked again: " << s->labAulaActual->text().toStdString();
            CierraModal(s);
        });
        otroSelector_->start();
        if (GetParam().aula)
            aula_.emplace([this](QWidget *d) {
                auto *s = dynamic_cast<TFormSelecAula *>(d);
                if (!s) {
                    ADD_FAILURE() << d->objectName().toStdString() << " where the room picker was awaited";
                    return CierraModal(d);
                }
                selector_ = s;
                preguntado_ = true;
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
            if (!poner) return Clic(v->BNoPoner);
            if (GetParam().generada < 0) return Clic(v->BPoner);
            // The generation dialog that "Poner desplazadas" opens, run to
            // its end with seed 1.
            SemillaGen = 1;
            generacion_.emplace([](QWidget *d) {
                auto *g = dynamic_cast<TFormGenerar *>(d);
                if (!g) {
                    ADD_FAILURE() << d->objectName().toStdString()
                                  << " where the generation dialog was awaited";
                    return CierraModal(d);
                }
                Clic(g->BGenerar);
                Clic(g->BSalir);
            });
            Clic(v->BPonerDesplazadas);
        });
    }

    // The act of the case, up to the changes viewer's answer.
    void Actua()
    {
        const Caso &c = GetParam();
        const int s = DeEntrada(c.mueve);
        ASSERT_NO_FATAL_FAILURE(MuestraGrupo(c.grupo));
        InteraccionGuionada ui;
        // The generator's run says what it did in boxes of its own.
        ui.PermiteOtras(c.generada >= 0);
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
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(c.otroGrupo));
            ASSERT_NO_FATAL_FAILURE(Permuta(c.hasta, &TFormPermutar::BMarcar));
            ASSERT_NO_FATAL_FAILURE(Permuta(c.hasta, &TFormPermutar::BPermutar, [this] { Espera(); }));
            break;
        case Acto::IntercambiarBandas: {
            // The two cells; the sessions of 1A only, as the dialog opens
            // in 1A's timetable: the ring goes whole.
            ASSERT_NO_FATAL_FAILURE(IntercambiaCeldas(c.desde, c.hasta, [this] { Espera(); }));
            break;
        }
        case Acto::IntercambiarProfesores: {
            // Carlos's BIO of 1A for Eva's QUI of 2A: the connection stays
            // where it is, taught by Eva, who has ETI of 2B there.
            ASSERT_NO_FATAL_FAILURE(Intercambia(c.desde, [this](TFormIntercambiar *x) {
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
            }));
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
        if (generacion_) {
            EXPECT_TRUE(generacion_->Hecha());
        }
        generacion_.reset();
        SemillaGen.reset();
        otroSelector_.reset();
    }

    std::optional<RespuestaModal> aula_, visor_, generacion_;
    std::unique_ptr<QTimer> otroSelector_;
    QPointer<QWidget> selector_;
    bool preguntado_ = false;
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
        EXPECT_TRUE(preguntas.contains(QLatin1String(c.ofrecida))) << preguntas.toStdString();
        if (c.noOfrecida) {
            EXPECT_FALSE(preguntas.contains(QLatin1String(c.noOfrecida))) << preguntas.toStdString();
        }
    }
    EXPECT_FALSE(dichas.contains(QStringLiteral("no cabe"))) << dichas.toStdString();
    if (c.estorbo) {
        // What stands in the way is named before the viewer says the move
        // cannot be made.
        EXPECT_FALSE(poner) << dichas.toStdString();
        qsizetype nombrado = -1, imposible = -1;
        for (qsizetype k = 0; k < lineas.size(); ++k) {
            if (nombrado < 0 && lineas[k].startsWith(QString::fromUtf8(c.estorbo))) nombrado = k;
            if (imposible < 0 && lineas[k].contains(QStringLiteral("Imposible"))) imposible = k;
        }
        EXPECT_GE(nombrado, 0) << c.estorbo << " in\n" << dichas.toStdString();
        EXPECT_GT(imposible, nombrado) << dichas.toStdString();
    } else {
        EXPECT_TRUE(poner) << "the move can be made:\n" << dichas.toStdString();
        EXPECT_FALSE(dichas.contains(QStringLiteral("Imposible"))) << dichas.toStdString();
    }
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
    // Each hour of a session in a room: where the room's timetable is to
    // show it once the file is opened again.
    std::vector<Sesion> enAulas;
    for (const Sesion &p : c.puestas) {
        const auto r = en(p.entrada, p.inicio);
        ASSERT_EQ(r.size(), 1u) << "entry " << p.entrada << " at " << p.inicio;
        if (p.aula >= 0) {
            EXPECT_EQ(r[0].aulaElegida, p.aula) << "the room of entry " << p.entrada << " at " << p.inicio;
            enAulas.push_back(p);
        }
    }
    for (const Sesion &f : c.fuera)
        EXPECT_TRUE(en(f.entrada, f.inicio).empty())
            << "entry " << f.entrada << " displaced from " << f.inicio;
    if (c.generada >= 0) {
        // Placed by the generator, wherever it went: every hour of it, one
        // after the other, in one room of its own.
        std::vector<sesiones_archivo::Archivo::Sesion> horas;
        for (const auto &x : registros)
            if (x.entrada == c.generada) horas.push_back(x);
        ASSERT_EQ(horas.size(), 2u);
        EXPECT_GE(horas[0].inicio, 0) << "placed";
        EXPECT_EQ(horas[1].inicio, horas[0].inicio + horas[0].largo) << "its hours one after the other";
        EXPECT_TRUE(horas[0].aulaElegida == kGim1 || horas[0].aulaElegida == kGim2) << horas[0].aulaElegida;
        EXPECT_EQ(horas[1].aulaElegida, horas[0].aulaElegida) << "every hour in the room chosen for it";
        for (const auto &x : horas)
            if (x.inicio >= 0) enAulas.push_back({c.generada, x.inicio, x.aulaElegida});
    }
    // No room holds two sessions at one half hour.
    std::set<std::pair<int, int>> ocupadas;
    const std::int32_t aulaDe[] = {kA1, kA2, -1, -1,    kLab1, kLab2, kA3, kA4,
                                   kA1, kA2, -1, kGim1, kA4,   -1,    kA1};
    for (const auto &x : registros) {
        if (x.entrada < 0 || x.entrada > kMus2B || x.inicio < 0) continue;
        const int a = aulaDe[x.entrada] >= 0 ? aulaDe[x.entrada] : x.aulaElegida;
        for (int k = x.inicio; k < x.inicio + x.largo; ++k) {
            EXPECT_TRUE(ocupadas.insert({a, k}).second) << "room " << a << " twice at " << k;
        }
    }

    // Opened again: the room's timetable shows the session at every hour.
    ASSERT_NO_FATAL_FAILURE(AbreArchivo(ArchivoDatos));
    m = ListaMarcoSoluc[0];
    ASSERT_TRUE(m);
    for (const Sesion &p : enAulas)
        EXPECT_EQ(EnAula(p.aula, p.inicio), p.entrada)
            << "the timetable of room " << p.aula << " at " << p.inicio << " after opening the file";
}

// A case of the table made by another act, under its own name; `miembros`
// the "Para poner" lines when they differ.
Caso Por(Caso c, const char *nombre, Acto acto, int miembros = -1)
{
    c.nombre = nombre;
    c.acto = acto;
    if (miembros >= 0) c.miembros = miembros;
    return c;
}

// EF of 3A, two hours in either gym, onto Tuesday's second and third hours,
// where LEN of 3A and Irene's TUT of 3B are to leave and GIM1 is held at the
// third: asked, it takes GIM2 for both hours.
const Caso kDosHoras{"ArrastreDosHorasEnUnAula",
                     Acto::Arrastre,
                     kEf3A,
                     4,
                     kMie3,
                     kMar2,
                     true,
                     1,
                     {{kEf3A, kMar2, kGim2}, {kEf3A, kMar3, kGim2}, {kEf1B, kMar3}},
                     {{kLen3A, kMar2}, {kTut3B, kMar3}, {kEf3A, kMie3}},
                     {"LEN  3A", "TUT  3B"},
                     "GIM2, ",
                     "GIM1, "};
// The same by swapping EF with LEN of 3A: GIM1, which EF had, is held at
// Tuesday's third hour.
const Caso kDosHorasCambiadas{"PermutarDosHorasEnUnAula",
                              Acto::Permutar,
                              kEf3A,
                              4,
                              kMie3,
                              kMar2,
                              true,
                              2,
                              {{kEf3A, kMar2, kGim2}, {kEf3A, kMar3, kGim2}, {kLen3A, kMie3}, {kEf1B, kMar3}},
                              {{kTut3B, kMar3}},
                              {"TUT  3B"},
                              "GIM2, ",
                              "GIM1, ",
                              4};

// The same with TUT of 3B fixed at the third hour: the move is refused by
// name; EF stays where it was (a drag), cut (Cortar, the panel's Quitar),
// or the swap is undone.
constexpr const char *kFijaNombrada = "Es necesario desplazar una sesión fija: (TUT  3B";
const Caso kFija{"ArrastreFijaBajoLaSegundaHora",
                 Acto::Arrastre,
                 kEf3A,
                 4,
                 kMie3,
                 kMar2,
                 false,
                 1,
                 {{kEf3A, kMie3, kGim1}, {kEf3A, kMie3 + 2, kGim1}, {kLen3A, kMar2}, {kTut3B, kMar3}},
                 {},
                 {},
                 "LAB2, ",
                 "LAB1, ",
                 4,
                 TutoriaFija,
                 kFijaNombrada};
const Caso kFijaCortada{"PegarFijaBajoLaSegundaHora",
                        Acto::Pegar,
                        kEf3A,
                        4,
                        kMie3,
                        kMar2,
                        false,
                        1,
                        {{kLen3A, kMar2}, {kTut3B, kMar3}},
                        {{kEf3A, kMie3}},
                        {},
                        "LAB2, ",
                        "LAB1, ",
                        2,
                        TutoriaFija,
                        kFijaNombrada};

// ETI of 2B, of room A2, onto Friday's first hour, where its group and
// teacher are free but for TEC of 2B and A2 is closed: refused by name.
constexpr const char *kCerradaNombrada = "El aula A2 está cerrada a esa hora.";
const Caso kCerrada{"ArrastreAulaCerrada",
                    Acto::Arrastre,
                    kEti2B,
                    3,
                    kMar1,
                    kVie1,
                    false,
                    1,
                    {{kEti2B, kMar1}, {kTec2B, kVie1}},
                    {},
                    {},
                    "LAB2, ",
                    "LAB1, ",
                    3,
                    A2Cerrada,
                    kCerradaNombrada};
const Caso kCerradaCortada{
    "PegarAulaCerrada", Acto::Pegar,       kEti2B, 3,        kMar1,    kVie1, false,     1,
    {{kTec2B, kVie1}},  {{kEti2B, kMar1}}, {},     "LAB2, ", "LAB1, ", 2,     A2Cerrada, kCerradaNombrada};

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

    kDosHoras,
    Por(kDosHoras, "PegarDosHorasEnUnAula", Acto::Pegar),
    Por(kDosHoras, "PanelDosHorasEnUnAula", Acto::PanelPoner),
    kDosHorasCambiadas,
    Por(kDosHorasCambiadas, "IntercambiarBandasDosHorasEnUnAula", Acto::IntercambiarBandas),
    // LEN of 3A onto EF's first hour; the generator places EF again.
    {"PonerDesplazadasDosHorasEnUnAula",
     Acto::Arrastre,
     kLen3A,
     4,
     kMar2,
     kMie3,
     false,
     1,
     {{kLen3A, kMie3}},
     {{kEf3A, kMie3}},
     {"EF   3A"},
     "LAB2, ",
     "LAB1, ",
     2,
     nullptr,
     nullptr,
     kEf3A},
    // The connection of PLA (two hours in either workshop) and MUS onto
    // Thursday's first and second hours, where QUI of 2A is to leave: PLA
    // keeps TAL1, free at both, without a question.
    {"ConexionDosHorasEnUnAula",
     Acto::Arrastre,
     kPla2A,
     2,
     kVie3,
     kJue1,
     false,
     2,
     {{kPla2A, kJue1, kTal1}, {kPla2A, kJue2, kTal1}, {kMus2B, kJue1}, {kMus2B, kJue2}},
     {{kQui2A, kJue1}, {kPla2A, kVie3}},
     {"QUI  2A"}},

    kFija,
    kFijaCortada,
    Por(kFijaCortada, "PanelFijaBajoLaSegundaHora", Acto::PanelPoner),
    Por(kFija, "PermutarFijaBajoLaSegundaHora", Acto::Permutar),
    Por(kFija, "IntercambiarBandasFijaBajoLaSegundaHora", Acto::IntercambiarBandas, 2),

    kCerrada,
    kCerradaCortada,
    Por(kCerradaCortada, "PanelAulaCerrada", Acto::PanelPoner),
    Por(kCerrada, "PermutarAulaCerrada", Acto::Permutar),
    Por(kCerrada, "IntercambiarBandasAulaCerrada", Acto::IntercambiarBandas, 2),
};

INSTANTIATE_TEST_SUITE_P(Actos, MovimientosOcupadas, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

} // namespace

// The room of a session that may go to either of two rooms, as every act
// by hand of a solution window gives it (a drag, also in the room's own
// timetable, Cortar and Pegar, the session panel's Quitar and Poner, a
// session found by its description and put with the room typed for it,
// Permutar, Intercambiar, a drag answered "Poner desplazadas"), on a school
// of the test's own with sessions of one, two and three hours and rooms
// closed at some hours. A room serves a session when it is open and free
// at every hour of it. The session keeps the room it has when that serves
// it there, without a question. When it does not, the room picker says
// why (held, or closed) and offers only the rooms that serve; when none
// does, the session takes the room it has without asking, and what holds
// it leaves; a room closed at any hour is never offered, and when every
// room is closed at some hour the picker offers none and the move cannot
// be made. The file saved holds every hour of the session in the one room
// it took.

#include "mano_en_soluc.h"
#include "escuela_propia.h"

#include "dialogs/intercambiar.h"
#include "dialogs/vercambios.h"
#include "engine/cuadros.h"
#include "engine/sesiones.h"
#include "platform/escritura.h"
#include "solution/buscases.h"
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
#include <vector>

namespace {

enum Entrada : int { kTec, kBio, kQui, kPla, kCie, kIng };
enum Aula : int { kA1, kLab1, kLab2, kTal1, kTal2 };
// The group of each entry, and the one room of those of a single room.
constexpr int kGrupoDe[] = {1, 0, 2, 4, 6, 7};
constexpr int kAulaDe[] = {-1, -1, -1, kTal2, kLab2, kA1};

// Five days of six hours. TEC of 2A is one session of three hours in either
// workshop, BIO of 1A one of two hours in either laboratory, QUI of 3A one
// of one hour in either laboratory; PLA of 2B (three sessions of an hour in
// TAL2) and CIE of 1C (three in LAB2) hold rooms where a case puts them;
// ING of 2C, an hour in A1, is the lesson TEC is permuted with.
void EscuelaAulas()
{
    SemanaPropia(5, 6, {});
    MaxHoras = 6;
    MinHoras = 0;
    MediasHoras = SesionesEnMitad = 0;
    ProfIndet = MacrosPref = PrGrAs = NoNuevosNombres = ConexFlex = 0;
    AulaIndet = 1;
    const char *const nombres[][2] = {{"TEC", "Tecnología"}, {"BIO", "Biología"}, {"QUI", "Química"},
                                      {"PLA", "Plástica"},   {"CIE", "Ciencias"}, {"ING", "Inglés"}};
    NombresAsig(nombres, 1);
    const char *const profes[][3] = {
        {"FELIX", "Félix Mora", "TECNOLOGÍA"}, {"CARLOS", "Carlos Peña", "CIENCIAS"},
        {"EVA", "Eva Ruiz", "CIENCIAS"},       {"BEA", "Bea Lara", "ARTES"},
        {"GEMA", "Gema Sanz", "CIENCIAS"},     {"HANS", "Hans Vidal", "LETRAS"}};
    Profesores(profes, 6, 0);
    const char *const grupos[][4] = {{"1A", "1", "A", "1º A"}, {"2A", "2", "A", "2º A"},
                                     {"3A", "3", "A", "3º A"}, {"1B", "1", "B", "1º B"},
                                     {"2B", "2", "B", "2º B"}, {"3B", "3", "B", "3º B"},
                                     {"1C", "1", "C", "1º C"}, {"2C", "2", "C", "2º C"}};
    Grupos(grupos, "ESO", 30);
    const char *const aulas[][3] = {{"A1", "Aula 1", "A"},
                                    {"LAB1", "Laboratorio 1", "A"},
                                    {"LAB2", "Laboratorio 2", "A"},
                                    {"TAL1", "Taller 1", "A"},
                                    {"TAL2", "Taller 2", "A"}};
    Aulas(aulas, 30);
    const EntradaPropia entradas[] = {
        {"TEC", "2A", "FELIX", "TAL*", "", "3", "3", 25, 0},
        {"BIO", "1A", "CARLOS", "LAB*", "", "2", "2", 25, 0},
        {"QUI", "3A", "EVA", "LAB*", "", "1", "1", 25, 0},
        {"PLA", "2B", "BEA", "TAL2", "", "3", "111", 25, 0},
        {"CIE", "1C", "GEMA", "LAB2", "", "3", "111", 25, 0},
        {"ING", "2C", "HANS", "A1", "", "1", "1", 25, 0},
    };
    Entradas(entradas);
    DatosCargados = 1;
}

constexpr int kLun1 = Celda(0, 0), kMar1 = Celda(1, 0), kMar2 = Celda(1, 1), kMar3 = Celda(1, 2),
              kMar4 = Celda(1, 3), kMar5 = Celda(1, 4), kMie1 = Celda(2, 0), kJue1 = Celda(3, 0);

// Room r closed at the hour of half-slot c.
void Cierra(int r, int c)
{
    ListaAula[r].CUAD[c] = ListaAula[r].CUAD[c + 1] = 'z';
}

// What a case adds to the timetable before the data set is opened.
// TAL2, TEC's room, held at Tuesday's second hour.
bool SuAulaOcupada()
{
    return PonDe(kPla, 0, kMar2);
}
// TAL2 held at Tuesday's first and second hours, TAL1 closed at the third.
bool OtraCerradaALaTercera()
{
    Cierra(kTal1, kMar3);
    return PonDe(kPla, 0, kMar1) && PonDe(kPla, 1, kMar2);
}
// LAB2, BIO's room, held at Tuesday's fourth hour, LAB1 closed at the fifth.
bool OtraCerradaALaSegunda()
{
    Cierra(kLab1, kMar5);
    return PonDe(kCie, 0, kMar4);
}
// TAL2 closed at Tuesday's third hour.
bool SuAulaCerradaALaTercera()
{
    Cierra(kTal2, kMar3);
    return true;
}
// TAL2 closed at Tuesday's third hour and TAL1 at its first.
bool TodasCerradas()
{
    Cierra(kTal2, kMar3);
    Cierra(kTal1, kMar1);
    return true;
}
// Both laboratories closed at Tuesday's fourth hour.
bool LaboratoriosCerrados()
{
    Cierra(kLab1, kMar4);
    Cierra(kLab2, kMar4);
    return true;
}

enum class Acto { Arrastre, Pegar, PanelPoner, Buscar, Permutar, Intercambiar };

struct Sesion
{
    int entrada, inicio;
};

struct Caso
{
    const char *nombre;
    Acto acto;
    int mueve; // the entry whose session moves
    int desde, hasta;
    bool (*prepara)(); // before the data set is opened
    // The room picker: its heading, a room it offers ("TAL1, ") or none
    // (only Cancelar), one it does not; not asked when the heading is null.
    const char *encabezado;
    const char *ofrecida;
    const char *noOfrecida;
    bool visor;                            // the changes viewer has something to say
    bool puesta;                           // the move is made; else nothing changes
    int aula;                              // the room every hour of the session holds in the file
    std::vector<const char *> desplazadas; // the viewer's lines of the rings to leave
    std::vector<Sesion> fuera;             // sessions no longer at that start
    std::vector<Sesion> en;                // sessions at that start
    int pareja = kIng;                     // the entry of the second mark of Permutar
    bool vistaAula = false;                // the drag made in the timetable of its room
    bool generar = false;                  // answered "Poner desplazadas (Generar)"
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

class MovimientosAulas : public ManoEnSoluc, public ::testing::WithParamInterface<Caso>
{
protected:
    // TEC on Monday's first three hours in TAL2, BIO on Wednesday's first
    // two in LAB2, QUI on Thursday's first in LAB1, ING on Tuesday's first.
    void SetUp() override
    {
        ManoEnSoluc::SetUp();
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
            ui.PermiteOtras(true);
            EscuelaAulas();
            ASSERT_TRUE(ApilaPropia());
        }
        ASSERT_EQ(Pila[DeEntrada(kTec)].NPartes, 3);
        ASSERT_EQ(Pila[DeEntrada(kBio)].NPartes, 2);
        ASSERT_TRUE(PonDe(kTec, 0, kLun1, kTal2));
        ASSERT_TRUE(PonDe(kBio, 0, kMie1, kLab2));
        ASSERT_TRUE(PonDe(kQui, 0, kJue1, kLab1));
        ASSERT_TRUE(PonDe(kIng, 0, kMar1));
        if (GetParam().prepara) {
            ASSERT_TRUE(GetParam().prepara());
        }
        ASSERT_NO_FATAL_FAILURE(AbreConHorario(QStringLiteral("aulas.DAT")));
        ASSERT_NO_FATAL_FAILURE(Pestana(m->TabGrupo));
        ASSERT_EQ(m->TipoVista, kVistaGrup);
    }
    // The timetable of group g, or of room r, in front.
    void MuestraGrupo(int g)
    {
        ASSERT_TRUE(m->wwSearchDialogGrup->Localiza(plat::DesdeAnsi(ListaGrup[g].ABREV)));
        ASSERT_TRUE(EsperaQue([&] { return m->RecursoActual == g; }));
    }
    void MuestraAula(int r)
    {
        if (m->TipoVista != kVistaAula) {
            ASSERT_NO_FATAL_FAILURE(Pestana(m->TabAula));
        }
        ASSERT_TRUE(EsperaQue([&] { return m->TipoVista == kVistaAula; }));
        ASSERT_TRUE(m->wwSearchDialogAula->Localiza(plat::DesdeAnsi(ListaAula[r].ABREV)));
        ASSERT_TRUE(EsperaQue([&] { return m->RecursoActual == r; }));
    }
    // The entry of the session a click at half-slot `celda` of the
    // timetable in front finds; -1 none.
    int EnCelda(int celda)
    {
        Clic(Vista(), Punto(celda));
        const SesionRec *s = SesionEnUso(m->ConfVista->Rec.CursorSesion);
        return s ? s->Asig : -1;
    }

    // What the act brings from the moment it is about to make the move:
    // the room picker when the case awaits it (answered OK as it opens, or
    // Cancelar when it offers no room), then the changes viewer when the
    // case awaits it (answered Poner, "Poner desplazadas" or, for a move
    // that cannot be made, No poner). Any other picker or viewer fails the
    // test and is closed, so that the act comes to its end.
    void Espera()
    {
        const Caso &c = GetParam();
        otro_ = std::make_unique<QTimer>();
        otro_->setInterval(10);
        QObject::connect(otro_.get(), &QTimer::timeout, [this, &c] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d || !d->isVisible()) return;
            if (auto *s = dynamic_cast<TFormSelecAula *>(d)) {
                if (s == selector_ || (c.encabezado && !selector_)) return;
                ADD_FAILURE() << "the room picker asked: " << s->labAulaActual->text().toStdString() << " "
                              << s->labAulasDisp->text().toStdString();
                CierraModal(s);
            } else if (auto *v = dynamic_cast<TFormVerCambios *>(d)) {
                if (v == visto_ || (c.visor && !visto_)) return;
                ADD_FAILURE() << "the changes viewer showed";
                CierraModal(v);
            }
        });
        otro_->start();
        if (c.encabezado)
            aula_.emplace([this, &c](QWidget *d) {
                auto *s = dynamic_cast<TFormSelecAula *>(d);
                if (!s) {
                    ADD_FAILURE() << d->objectName().toStdString() << " where the room picker was awaited";
                    return CierraModal(d);
                }
                selector_ = s;
                encabezado_ = s->labAulaActual->text();
                disponibles_ = s->labAulasDisp->text();
                okVisible_ = s->BOK->isVisible();
                GuardaCaptura(s, QStringLiteral("SelecAula_") + QLatin1String(c.nombre));
                if (c.visor) EsperaVisor();
                Clic(c.ofrecida ? s->BOK : s->BCancelar);
            });
        else if (c.visor)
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
            visto_ = v;
            vistos_ = true;
            poner_ = v->BPoner->isVisible();
            for (int k = 0; k < v->ListBox->count(); ++k)
                lineas_ << v->ListBox->item(k)->text();
            if (!poner_) return Clic(v->BNoPoner);
            if (!GetParam().generar) return Clic(v->BPoner);
            // The run "Poner desplazadas" opens, to its end with seed 1.
            SemillaGen = 1;
            generacion_.emplace([](QWidget *g) {
                auto *f = dynamic_cast<TFormGenerar *>(g);
                if (!f) {
                    ADD_FAILURE() << g->objectName().toStdString()
                                  << " where the generation dialog was awaited";
                    return CierraModal(g);
                }
                Clic(f->BGenerar);
                Clic(f->BSalir);
            });
            Clic(v->BPonerDesplazadas);
        });
    }

    // The act of the case, up to the last answer.
    void Actua()
    {
        const Caso &c = GetParam();
        const int s = DeEntrada(c.mueve);
        if (c.vistaAula) {
            ASSERT_NO_FATAL_FAILURE(MuestraAula(Pila[s].AulaElegida));
        } else {
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(kGrupoDe[c.mueve]));
        }
        InteraccionGuionada ui;
        // The generator's run says what it did in boxes of its own.
        ui.PermiteOtras(c.generar);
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
        case Acto::Buscar: {
            // Taken out, then found again by its description with the other
            // workshop typed as its room, and put.
            Clic(Vista(), Punto(c.desde));
            ASSERT_TRUE(FormInfoSesion);
            Clic(FormInfoSesion->BQuitar);
            ASSERT_EQ(Pila[s].Inicio, -1) << "taken out";
            RespuestaModal r([](QWidget *d) {
                auto *b = dynamic_cast<TFormBuscarSesion *>(d);
                if (!b) {
                    ADD_FAILURE() << d->objectName().toStdString() << " where the find dialog was awaited";
                    return CierraModal(d);
                }
                Teclea(b->wwDBLookupComboDlgNomAsg->Linea(), QStringLiteral("TEC"));
                Teclea(b->wwDBLookupComboDlgGrupos->Linea(), QStringLiteral("2A"));
                Teclea(b->wwDBLookupComboDlgAulas->Linea(), QStringLiteral("TAL1"));
                Clic(b->BOK);
            });
            Clic(FormInfoSesion->BBuscaSesion);
            ASSERT_TRUE(r.Hecha());
            ASSERT_TRUE(EstanConectadas(FormInfoSesion->SesionMostrada, s)) << "found";
            Clic(Vista(), Punto(c.hasta));
            Espera();
            Clic(FormInfoSesion->BPoner);
            break;
        }
        case Acto::Permutar:
            // The session, then the other lesson where it goes: each to the
            // other's cell.
            ASSERT_NO_FATAL_FAILURE(Permuta(c.desde, &TFormPermutar::BMarcar));
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(kGrupoDe[c.pareja]));
            ASSERT_NO_FATAL_FAILURE(Permuta(c.hasta, &TFormPermutar::BMarcar));
            ASSERT_NO_FATAL_FAILURE(Permuta(c.hasta, &TFormPermutar::BPermutar, [this] { Espera(); }));
            break;
        case Acto::Intercambiar: {
            // The two cells, for the sessions of the group in front only.
            ASSERT_NO_FATAL_FAILURE(IntercambiaCeldas(c.desde, c.hasta, [this] { Espera(); }));
            break;
        }
        }
        for (std::optional<RespuestaModal> *r : {&aula_, &visor_, &generacion_}) {
            if (*r) {
                EXPECT_TRUE((*r)->Hecha());
            }
            r->reset();
        }
        SemillaGen.reset();
        otro_.reset();
    }

    std::optional<RespuestaModal> aula_, visor_, generacion_;
    std::unique_ptr<QTimer> otro_;
    QPointer<QWidget> selector_, visto_;
    bool vistos_ = false, poner_ = false, okVisible_ = false;
    QStringList lineas_;
    QString encabezado_, disponibles_;
};

TEST_P(MovimientosAulas, TheRoomTheSessionHasServesItWhenFreeAndOpenAtEveryHour)
{
    const Caso &c = GetParam();
    const int s = DeEntrada(c.mueve);
    ASSERT_NO_FATAL_FAILURE(Actua());
    const QString dichas = lineas_.join('\n');

    // The picker: why, and only the rooms open and free at every hour.
    if (c.encabezado) {
        EXPECT_EQ(encabezado_, QString::fromUtf8(c.encabezado)) << disponibles_.toStdString();
        EXPECT_FALSE(disponibles_.contains(QLatin1String(c.noOfrecida))) << disponibles_.toStdString();
        if (c.ofrecida) {
            EXPECT_TRUE(disponibles_.contains(QLatin1String(c.ofrecida))) << disponibles_.toStdString();
        } else {
            EXPECT_TRUE(disponibles_.startsWith(QStringLiteral("A esa hora, no hay aula disponible")))
                << disponibles_.toStdString();
            EXPECT_FALSE(okVisible_) << "only Cancelar";
        }
    }
    if (c.visor) {
        EXPECT_TRUE(vistos_) << "the changes viewer";
        EXPECT_EQ(poner_, c.puesta) << dichas.toStdString();
        if (!c.puesta) {
            EXPECT_TRUE(dichas.contains(QStringLiteral("no tiene aula a esa hora"))) << dichas.toStdString();
        }
        EXPECT_FALSE(dichas.contains(QStringLiteral("cerrada"))) << "no closed room is taken\n"
                                                                 << dichas.toStdString();
        QStringList listadas = lineas_.filter(QRegularExpression(QStringLiteral("^ - ")));
        EXPECT_EQ(listadas.size(), qsizetype(c.desplazadas.size())) << dichas.toStdString();
        for (const char *d : c.desplazadas) {
            const QString etiqueta = QStringLiteral(" - ") + QString::fromUtf8(d);
            qsizetype k = 0;
            while (k < listadas.size() && !listadas[k].startsWith(etiqueta))
                ++k;
            EXPECT_LT(k, listadas.size()) << d << " in\n" << dichas.toStdString();
            if (k < listadas.size()) listadas.removeAt(k);
        }
    }

    // The session's timetable in front shows it at every hour of it.
    const int partes = Pila[s].NPartes;
    const bool sacada = c.acto == Acto::Pegar || c.acto == Acto::PanelPoner || c.acto == Acto::Buscar;
    const int inicio = c.puesta ? c.hasta : sacada ? -1 : c.desde;
    if (c.vistaAula) {
        ASSERT_EQ(m->TipoVista, kVistaAula);
        for (int k = 0; k < partes; ++k)
            EXPECT_EQ(EnCelda(inicio + 2 * k), c.mueve) << "the timetable of its room, hour " << k + 1;
    }

    // The file saved, read as it is.
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    EXPECT_EQ(SolucionModificada, 0);
    QByteArray datos;
    ASSERT_TRUE(plat::LeeArchivo(ArchivoDatos, datos));
    sesiones_archivo::Archivo archivo(datos);
    std::string error;
    ASSERT_TRUE(archivo.Lee(error)) << error;
    const std::vector<sesiones_archivo::Archivo::Sesion> registros = archivo.Sesiones();
    auto en = [&](int entrada, int desde) {
        int n = 0;
        for (const auto &x : registros)
            n += x.entrada == entrada && x.parte == 0 && x.inicio == desde;
        return n;
    };
    // Every hour of the session where the act leaves it, in the one room.
    int horas = 0;
    for (const auto &x : registros) {
        if (x.entrada != c.mueve) continue;
        ++horas;
        EXPECT_EQ(x.inicio, inicio < 0 ? -1 : inicio + 2 * x.parte) << "hour " << x.parte + 1;
        EXPECT_EQ(x.aulaElegida, c.aula) << "the room of hour " << x.parte + 1;
    }
    EXPECT_EQ(horas, partes);
    for (const Sesion &f : c.fuera)
        EXPECT_EQ(en(f.entrada, f.inicio), 0) << "entry " << f.entrada << " gone from " << f.inicio;
    for (const Sesion &e : c.en)
        EXPECT_EQ(en(e.entrada, e.inicio), 1) << "entry " << e.entrada << " at " << e.inicio;
    if (c.generar) {
        // The two PLA displaced placed again by the generator, wherever
        // they went.
        int puestas = 0;
        for (const auto &x : registros)
            puestas += x.entrada == kPla && x.inicio >= 0;
        EXPECT_EQ(puestas, 2) << "PLA placed again";
    }
    // No room holds two sessions at one half hour, and none at an hour it
    // is closed.
    std::set<std::pair<int, int>> ocupadas;
    for (const auto &x : registros) {
        if (x.entrada < kTec || x.entrada > kIng || x.inicio < 0) continue;
        const int a = kAulaDe[x.entrada] >= 0 ? kAulaDe[x.entrada] : x.aulaElegida;
        ASSERT_GE(a, 0) << "entry " << x.entrada << " without a room";
        for (int k = x.inicio; k < x.inicio + x.largo; ++k) {
            EXPECT_TRUE(ocupadas.insert({a, k}).second) << "room " << a << " twice at " << k;
            EXPECT_NE(ListaAula[a].CUAD[k], 'z') << "room " << a << " closed at " << k;
        }
    }
}

// A case of the table made by another act.
Caso Por(Caso c, const char *nombre, Acto acto)
{
    c.nombre = nombre;
    c.acto = acto;
    return c;
}

// Both workshops free and open at Tuesday's first three hours: TEC keeps
// TAL2 without a word.
const Caso kLibre{"DragThreeHoursOwnRoomFree",
                  Acto::Arrastre,
                  kTec,
                  kLun1,
                  kMar1,
                  nullptr,
                  nullptr,
                  nullptr,
                  nullptr,
                  false,
                  true,
                  kTal2,
                  {},
                  {},
                  {}};
// TAL2 held at the second hour: asked why, and offered TAL1.
const Caso kOcupada{"DragThreeHoursOwnRoomHeldAtSecondHour",
                    Acto::Arrastre,
                    kTec,
                    kLun1,
                    kMar1,
                    SuAulaOcupada,
                    "El aula TAL2 está ocupada.",
                    "TAL1, ",
                    "TAL2, ",
                    false,
                    true,
                    kTal1,
                    {},
                    {},
                    {{kPla, kMar2}}};
// TAL2 held at the first two hours, TAL1 closed at the third: TEC keeps
// TAL2 without a question, and what holds it leaves.
const Caso kOtraCerrada{"DragThreeHoursHeldOwnRoomOtherClosedAtThirdHour",
                        Acto::Arrastre,
                        kTec,
                        kLun1,
                        kMar1,
                        OtraCerradaALaTercera,
                        nullptr,
                        nullptr,
                        nullptr,
                        true,
                        true,
                        kTal2,
                        {"PLA  2B", "PLA  2B"},
                        {{kPla, kMar1}, {kPla, kMar2}},
                        {}};
// TAL2 closed at the third hour: asked why, and offered TAL1.
const Caso kSuyaCerrada{"DragThreeHoursOwnRoomClosedAtThirdHour",
                        Acto::Arrastre,
                        kTec,
                        kLun1,
                        kMar1,
                        SuAulaCerradaALaTercera,
                        "El aula TAL2 está cerrada a esa hora.",
                        "TAL1, ",
                        "TAL2, ",
                        false,
                        true,
                        kTal1,
                        {},
                        {},
                        {}};
// TAL2 closed at the third hour and TAL1 at the first: no room is offered,
// and the move cannot be made.
const Caso kCerradas{"DragThreeHoursEveryRoomClosedAtAnHour",
                     Acto::Arrastre,
                     kTec,
                     kLun1,
                     kMar1,
                     TodasCerradas,
                     "El aula TAL2 está cerrada a esa hora.",
                     nullptr,
                     "TAL",
                     true,
                     false,
                     kTal2,
                     {},
                     {},
                     {}};

Caso Permutada(Caso c, const char *nombre)
{
    c = Por(c, nombre, Acto::Permutar);
    // ING goes where TEC was, or stays when nothing moves.
    c.en.push_back({kIng, c.puesta ? kLun1 : kMar1});
    return c;
}

const Caso kCasos[] = {
    kLibre,
    [] {
        Caso c = Por(kLibre, "DragInItsRoomsTimetable", Acto::Arrastre);
        c.vistaAula = true;
        return c;
    }(),
    {"CutPasteTwoHoursOwnRoomFree",
     Acto::Pegar,
     kBio,
     kMie1,
     kMar4,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     false,
     true,
     kLab2,
     {},
     {},
     {}},
    {"PanelPutOneHourOwnRoomFree",
     Acto::PanelPoner,
     kQui,
     kJue1,
     kMar4,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     false,
     true,
     kLab1,
     {},
     {},
     {}},
    Permutada(kLibre, "PermuteThreeHoursOwnRoomFree"),
    Por(kLibre, "ExchangeThreeHoursOwnRoomFree", Acto::Intercambiar),
    // Taken out from its second hour, found by its description with TAL1
    // typed: it takes TAL1, free there, for every hour.
    [] {
        Caso c = Por(kLibre, "FoundWithARoomTypedTakesIt", Acto::Buscar);
        c.desde = kLun1 + 2;
        c.aula = kTal1;
        return c;
    }(),

    kOcupada,
    Por(kOcupada, "CutPasteThreeHoursOwnRoomHeldAtSecondHour", Acto::Pegar),
    Permutada(kOcupada, "PermuteThreeHoursOwnRoomHeldAtSecondHour"),

    kOtraCerrada,
    {"DragTwoHoursHeldOwnRoomOtherClosedAtSecondHour",
     Acto::Arrastre,
     kBio,
     kMie1,
     kMar4,
     OtraCerradaALaSegunda,
     nullptr,
     nullptr,
     nullptr,
     true,
     true,
     kLab2,
     {"CIE  1C"},
     {{kCie, kMar4}},
     {}},
    Por(kOtraCerrada, "CutPasteThreeHoursHeldOwnRoomOtherClosedAtThirdHour", Acto::Pegar),
    Por(kOtraCerrada, "PanelPutThreeHoursHeldOwnRoomOtherClosedAtThirdHour", Acto::PanelPoner),
    Por(kOtraCerrada, "ExchangeThreeHoursHeldOwnRoomOtherClosedAtThirdHour", Acto::Intercambiar),
    // Permuted with the PLA that holds TAL2 at the first hour, which goes
    // to TEC's cell; the one at the second leaves.
    [] {
        Caso c = Por(kOtraCerrada, "PermuteThreeHoursHeldOwnRoomOtherClosedAtThirdHour", Acto::Permutar);
        c.pareja = kPla;
        c.desplazadas = {"PLA  2B"};
        c.fuera = {{kPla, kMar2}};
        c.en = {{kPla, kLun1}};
        return c;
    }(),
    [] {
        Caso c =
            Por(kOtraCerrada, "PonerDesplazadasThreeHoursHeldOwnRoomOtherClosedAtThirdHour", Acto::Arrastre);
        c.generar = true;
        return c;
    }(),

    kSuyaCerrada,
    Permutada(kSuyaCerrada, "PermuteThreeHoursOwnRoomClosedAtThirdHour"),

    kCerradas,
    Permutada(kCerradas, "PermuteThreeHoursEveryRoomClosedAtAnHour"),
    // QUI, cut, finds both laboratories closed: it stays cut, in its room.
    {"CutPasteOneHourEveryRoomClosed",
     Acto::Pegar,
     kQui,
     kJue1,
     kMar4,
     LaboratoriosCerrados,
     "El aula LAB1 está cerrada a esa hora.",
     nullptr,
     "LAB",
     true,
     false,
     kLab1,
     {},
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Actos, MovimientosAulas, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

} // namespace

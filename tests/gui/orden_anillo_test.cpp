// A ring whose members take two hours lists its members in one order in
// every hour it covers, and each member once however many of a room's
// layers hold the ring: on the screen, in both prints (and so in their
// exports) and in the clipboard copy, with the groups a teacher takes at
// once gathered on one line or not.

#include "ventana_soluc.h"

#include "engine/sesiones.h"
#include "reports/celdaimpresa.h"
#include "reports/copiaclip.h"
#include "reports/horarios.h"
#include "ui/lienzo.h"

#include <cstring>
#include <functional>
#include <QStringList>

namespace {

class OrdenAnillo : public SolucDelante
{
protected:
    // The small school and LEN given at once to 1A and 1B in A1 and to 2A in
    // LAB, all by P3, in one session of two hours (connection 4) placed on
    // Monday's second and third hours.
    void SetUp() override
    {
        SolucDelante::SetUp();
        Base();
        const char *grupos[] = {"1A", "1B", "2A"}, *aulas[] = {"A1", "A1", "LAB"};
        for (int k = 0; k < 3; ++k) {
            Entrada(5 + k, "LEN", grupos[k], "P3", aulas[k], "2", "2").NCON = 4;
            Pon(ListaAsig[5 + k].SESICON, "2");
        }
        for (int p = 0; p < NProf; ++p)
            ListaProf[p].MAXHDIA = NHoras;
        ASSERT_NO_FATAL_FAILURE(PreparaPila());
        ASSERT_EQ(PonSesion(SesionDe(5), IndiceCelda(0, 1, 0)), 1);
        ASSERT_NO_FATAL_FAILURE(AbreDelante());
    }
    void TearDown() override
    {
        ConfigPorDefecto();
        SolucDelante::TearDown();
    }
    // The layout of a view: the group's abbreviation alone on each of four
    // lines, every hour of a session written in its cell.
    static void Disposicion(ConfCelda &c, bool acumula)
    {
        for (auto &cod : c.Rec.CodCelda)
            std::strcpy(cod, ".");
        std::strcpy(c.Rec.CodCelda[0], "Gr");
        const std::int32_t rect[4] = {4, 2, 200, 18};
        std::copy(std::begin(rect), std::end(rect), c.Rec.RectCelda[0]);
        c.Rec.AnchoCelda = 204;
        c.Rec.AltoCelda = 20;
        c.Rec.NLineas = 4;
        c.Rec.HoraDesde = 1;
        c.Rec.HoraHasta = NHoras;
        c.Rec.AcumularGrupos = acumula;
        c.Rec.RepEnCadaCelda = 1;
        c.Modelo = 0;
    }
};

// Every reader of a cell, in one table: the lines of the cells of Monday's
// second and third hours of P3 and of room A1 list the same groups in the
// same order, each group once.
TEST_F(OrdenAnillo, ARingListsItsMembersInOneOrderInEveryHour)
{
    struct Vista
    {
        const char *nombre;
        ConfCelda *una, *todas;
        int tipoUna, tipoTodas;
        Pagina *pagina;
        const char *abrev;
        const ProfRec *tabla;
        int x;
        bool acumula;
        QStringList grupos;
    };
    const Vista vistas[] = {
        {"P3", &ConfCeldaProfe, &ConfCeldaProfes, kVistaProf, kVistaProfes, m->TabProfe, "P3", ListaProf, 2, false,
         {"1A", "1B", "2A"}},
        {"P3 gathered", &ConfCeldaProfe, &ConfCeldaProfes, kVistaProf, kVistaProfes, m->TabProfe, "P3", ListaProf, 2, true,
         {"1A", "1B", "2A"}},
        {"A1", &ConfCeldaAula, &ConfCeldaAulas, kVistaAula, kVistaAulas, m->TabAula, "A1", ListaAula, 0, false,
         {"1A", "1B"}},
    };
    using Lector = std::function<QStringList(const Vista &, int h)>;
    const std::pair<const char *, Lector> lectores[] = {
        {"screen",
         [&](const Vista &v, int h) {
             Muestra(v.pagina, v.abrev);
             m->PreparaRejilla(m->RejillaActual, m->ConfVista);
             LienzoGrabador l;
             m->RejillaActual->PintaHorario(l, m->RejillaActual->AreaVisible());
             QStringList t;
             for (const LienzoGrabador::Trazo &x : l.Dentro(Rect(0, h)))
                 if (x.tipo == LienzoGrabador::Trazo::Tipo::Texto) t << x.texto.split(QLatin1Char(','));
             return t;
         }},
        {"print",
         [](const Vista &v, int h) {
             CeldasImpresas ci(*v.una, {v.tabla, v.x});
             ci.LlenaDia(0);
             QStringList t;
             for (const LineaImpresa &l : ci.LlenaCelda(0, h * 2, 4, false).Lineas)
                 if (l.Tipo == LineaImpresa::Clase::Sesion) t << l.Elementos[0].split(QLatin1Char(','));
             return t;
         }},
        {"print of all",
         [](const Vista &v, int h) {
             TFormHorarios f(*v.todas, v.tipoTodas, {v.x});
             f.PreparaPagina();
             f.Construye();
             QStringList t;
             if (f.QR.Paginas().empty()) return t;
             for (const QStringList &fila : f.QR.Paginas()[0].Filas)
                 if (fila.size() > NDias * NHoras)
                     for (const QString &linea : fila.value(1 + h).split(QStringLiteral(" / ")))
                         t << linea.split(QLatin1Char(','));
             return t;
         }},
        {"copy",
         [](const Vista &v, int h) {
             const std::int32_t *o = Ocupacion(v.tabla, v.x);
             std::int32_t capas[kCapasCelda];
             int n = 0;
             for (int k = 0; k < (v.tipoUna == kVistaAula ? kCapasAula : 1); ++k)
                 if (const std::int32_t s = o[k * kCeldasCuadro + IndiceCelda(0, h, 0)]; s >= 0) capas[n++] = s;
             QStringList t;
             for (int linea = 0;; ++linea) {
                 std::string salida;
                 const int r = TextoCeldaClip(v.una->Rec, v.tipoUna, capas, n, salida, '\n', '\t', linea, h + 1, 0,
                                              v.x, 0);
                 if (r != 1) break;
                 t << QString::fromLatin1(salida).trimmed().split(QLatin1Char(','));
             }
             return t;
         }},
    };
    for (const Vista &v : vistas) {
        SCOPED_TRACE(v.nombre);
        Disposicion(*v.una, v.acumula);
        Disposicion(*v.todas, v.acumula);
        for (const auto &[lector, lee] : lectores) {
            SCOPED_TRACE(lector);
            const QStringList primera = lee(v, 1), segunda = lee(v, 2);
            QStringList grupos = primera;
            grupos.sort();
            EXPECT_EQ(grupos, v.grupos) << primera.join(' ').toStdString();
            EXPECT_EQ(segunda, primera) << "the second hour lists " << segunda.join(' ').toStdString()
                                        << ", the first " << primera.join(' ').toStdString();
        }
    }
}

} // namespace

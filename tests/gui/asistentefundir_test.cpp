// The merge wizard as the user goes through it from the main window's
// menus: two files picked, their hours and start hours shown and edited,
// the merged data set shown with its windows; closed early, nothing changes.

#include "datos_abiertos.h"

#include "core/config.h"
#include "interchange/asistentefundir.h"
#include "support/gui/ventanas.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class AsistenteFundir : public DatosAbiertos
{
protected:
    // Two schools written beside each other, the second's groups renamed.
    void EscribeEscuelas()
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        horas1 = NHoras;
        entradas = NAsig;
        ASSERT_TRUE(EscribeDatos(prog.Ruta("manana.DAT")));
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
        for (int i = 0; i < NGrup; ++i)
            ListaGrup[i].ABREV[std::strlen(ListaGrup[i].ABREV) > 8 ? 8 : std::strlen(ListaGrup[i].ABREV)] =
                'T';
        for (int i = 0; i < NAsig; ++i)
            if (!EntradaLibre(ListaAsig[i]))
                ListaAsig[i].GRUP[std::strlen(ListaAsig[i].GRUP) > 8 ? 8 : std::strlen(ListaAsig[i].GRUP)] =
                    'T';
        horas2 = NHoras;
        entradas += NAsig;
        ASSERT_TRUE(EscribeDatos(prog.Ruta("tarde.DAT")));
        BorraDatos();
        BorraSolucion(1);
        DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;
    }
    int horas1 = 0, horas2 = 0, entradas = 0;
};

TEST_F(AsistenteFundir, TwoTimetablesPickedAndMergedAreShownAsANewDataSet)
{
    EscribeEscuelas();
    EXPECT_TRUE(w->MAsistenteCombinarHorarios1->isEnabled());
    EXPECT_TRUE(w->MAsistentes0->menuAction()->isEnabled());
    bool visto = false;
    RespuestaModal r([&](QWidget *m) {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Asistente para combinar horarios"));
        EXPECT_TRUE(a->Draw3D1->isVisible());
        {
            InteraccionGuionada ui;
            ui.EsperaAbrir(prog.Ruta("manana.DAT"));
            ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
            a->BHorario1->click();
            a->BHorario2->click();
        }
        EXPECT_TRUE(a->LHorario12->text().endsWith(QStringLiteral("tarde.DAT")));
        GuardaCaptura(a, QStringLiteral("asistente_fundir_1"));
        a->BSiguiente->click();
        ASSERT_TRUE(a->Draw3D2->isVisible());
        EXPECT_EQ(a->LHorario21->text(), QStringLiteral("manana.DAT"));
        EXPECT_EQ(a->LnHoras1->text(), QString::number(horas1));
        EXPECT_EQ(a->EdCom1->text(), QStringLiteral("1"));
        EXPECT_EQ(a->EdCom2->text(), QString::number(horas1 + 1));
        EXPECT_EQ(a->LComHor->text(), QStringLiteral("1"));
        EXPECT_EQ(a->LFinHor->text(), QString::number(horas1 + horas2));
        // A start of 0 is put back; a later start lengthens the day.
        a->EdCom1->setText(QStringLiteral("0"));
        emit a->EdCom1->textEdited(a->EdCom1->text());
        EXPECT_EQ(a->EdCom1->text(), QStringLiteral("1"));
        a->EdCom2->setText(QString::number(horas1 + 2));
        emit a->EdCom2->textEdited(a->EdCom2->text());
        EXPECT_EQ(a->LFinHor->text(), QString::number(horas1 + horas2 + 1));
        GuardaCaptura(a, QStringLiteral("asistente_fundir_2"));
        visto = true;
        a->BSiguiente->click();
    });
    w->MAsistenteCombinarHorarios1->trigger();
    ASSERT_TRUE(visto);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NHoras, horas1 + horas2 + 1);
    EXPECT_EQ(NAsig, entradas);
    EXPECT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    EXPECT_EQ(w->SolucAbierta[0], 1);
    EXPECT_EQ(ConfCeldaProfe.Rec.HoraHasta, NHoras);
}

TEST_F(AsistenteFundir, ClosedBeforeMergingTheDataSetComesBack)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const int entradasAntes = NAsig;
    DatosModificados = 1;
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    RespuestaModal r([](QWidget *m) {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        // The page the merge shows while it runs, pictured without running it.
        a->Draw3D1->hide();
        a->Draw3D3->show();
        GuardaCaptura(a, QStringLiteral("asistente_fundir_3"));
        a->BCerrar->click();
    });
    w->MAsistenteCombinarHorarios2->trigger();
    EXPECT_EQ(NAsig, entradasAntes);
    EXPECT_EQ(DatosCargados, 1);
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
}

TEST_F(AsistenteFundir, AFileThatFailsItsTestClosesTheWizardWithNothingLoaded)
{
    EscribeEscuelas();
    {
        InteraccionGuionada ui;
        // Step 2 with no second file: its message, and the wizard closes.
        ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
        RespuestaModal r([&](QWidget *m) {
            auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
            ASSERT_TRUE(a);
            a->LHorario11->setText(prog.Ruta("manana.DAT"));
            a->BSiguiente->click();
        });
        w->MAsistenteCombinarHorarios1->trigger();
    }
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(w->MenuActual(), w->MenuInicio);
}

} // namespace

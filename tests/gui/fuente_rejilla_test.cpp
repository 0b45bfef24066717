// The size of the grid font, given as the user gives it: chosen from the
// tool bar's size list, typed into that box and taken with Enter, or chosen
// in the "Fuente" dialog. A size of the range the grids draw at (6 to 48
// points) is put in force: the subject names' grid shows a row of names in
// it, on a window of a laptop's screen with the solution panel below, and both
// configuration files keep it. Any other (a number out of the range,
// letters, nothing) is refused with a word that names it, stays where it
// was typed, and the files keep the size they had. The files are read from
// their bytes.

#include "datos_abiertos.h"
#include "support/config_archivo.h"
#include "support/gui/cola.h"

#include "app/mainform.h"
#include "core/config.h"

#include <QComboBox>
#include <QFontDialog>
#include <QIntValidator>
#include <QLineEdit>

namespace {

// How the size is given.
enum class Via { Lista, Caja, Dialogo };

struct CasoTamano
{
    const char *nombre;
    Via via;
    const char *texto; // the size chosen or typed
    bool tomado;       // put in force
};

void PrintTo(const CasoTamano &c, std::ostream *os)
{
    *os << c.nombre;
}

const CasoTamano kCasos[] = {
    {"ElegidoDeLaLista", Via::Lista, "12", true},
    {"Tecleado", Via::Caja, "11", true},
    // The ends of the range.
    {"ElMayor", Via::Caja, "48", true},
    {"ElMenor", Via::Caja, "6", true},
    // Past them, letters and nothing.
    {"PorEncima", Via::Caja, "49", false},
    {"ElMayorDeOtrosTiempos", Via::Caja, "72", false},
    {"MuyGrande", Via::Caja, "999", false},
    {"PorDebajo", Via::Caja, "5", false},
    {"Cero", Via::Caja, "0", false},
    {"Letras", Via::Caja, "x3", false},
    {"Vacio", Via::Caja, "", false},
    // The font dialog's own size box.
    {"EnElDialogo", Via::Dialogo, "14", true},
    {"EnElDialogoPorEncima", Via::Dialogo, "80", false},
};

class TamanoFuente : public DatosAbiertos, public ::testing::WithParamInterface<CasoTamano>
{
protected:
    // A laptop's screen, less the desktop's panel.
    TamanoFuente() : DatosAbiertos({1024, 700}) {}

    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Pequeno));
        Pulsa(MarcoDatos->TabNomAsg);
        Activa(w.get());
        ASSERT_TRUE(w->OvcComboSizeFontBox->isVisible());
    }

    // The size both configuration files keep: the data set's as its save
    // writes it, the program's as its closing writes it. -1 when they
    // differ.
    int SizeGuardado()
    {
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->MSalvarDatos->trigger();
        }
        EXPECT_TRUE(SalvaConfig(1));
        const int datos = config_archivo::TamanoFuente(config_archivo::Lee(ArchivoConfig(2)));
        const int programa = config_archivo::TamanoFuente(config_archivo::Lee(ArchivoConfig(1)));
        EXPECT_EQ(datos, programa) << "both configuration files keep the size";
        return datos == programa ? datos : -1;
    }
};

TEST_P(TamanoFuente, ASizeTheGridsDrawAtIsKeptAndAnyOtherIsRefusedNamingIt)
{
    const CasoTamano &c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    const int antes = SizeGuardado();
    ASSERT_GT(antes, 0);
    ASSERT_NE(QString::number(antes), texto) << "a size other than the one in force";
    QLineEdit *caja = w->OvcComboSizeFontBox->lineEdit();
    // The refusal names what was typed.
    const QString dice = c.tomado          ? QString()
                         : texto.isEmpty() ? QStringLiteral("debe estar entre 6 y 48")
                                           : QStringLiteral("El valor %1 no es válido aquí").arg(texto);
    {
        InteraccionGuionada ui;
        if (!dice.isEmpty()) ui.EsperaCaja(dice, plat::RespOk);
        switch (c.via) {
        case Via::Lista:
            EligeEnLista(w->OvcComboSizeFontBox, texto);
            break;
        case Via::Caja:
            caja->setFocus();
            ::Pulsa(caja, Qt::Key_A, Qt::ControlModifier);
            ::Pulsa(caja, Qt::Key_Delete);
            Escribe(caja, texto);
            ::Pulsa(caja, Qt::Key_Return);
            break;
        case Via::Dialogo: {
            // Refused, the dialog shows again with the font chosen; the
            // user then leaves it.
            bool otraVez = false;
            std::unique_ptr<RespuestaModal> segunda;
            RespuestaModal r([&](QWidget *m) {
                auto *d = qobject_cast<QFontDialog *>(m);
                ASSERT_TRUE(d);
                // The dialog's size box: the line that takes whole numbers.
                QLineEdit *tamano = nullptr;
                for (QLineEdit *l : d->findChildren<QLineEdit *>())
                    if (qobject_cast<const QIntValidator *>(l->validator())) tamano = l;
                ASSERT_TRUE(tamano);
                if (!c.tomado)
                    segunda = std::make_unique<RespuestaModal>([&](QWidget *n) {
                        auto *e = qobject_cast<QFontDialog *>(n);
                        ASSERT_TRUE(e);
                        EXPECT_EQ(e->currentFont().pointSize(), texto.toInt())
                            << "shown with the font chosen";
                        otraVez = true;
                        e->reject();
                    });
                tamano->setFocus();
                ::Pulsa(tamano, Qt::Key_A, Qt::ControlModifier);
                Escribe(tamano, texto);
                ::Pulsa(tamano, Qt::Key_Return);
            });
            w->MFuente->trigger();
            EXPECT_TRUE(r.Hecha());
            EXPECT_EQ(otraVez, !c.tomado);
            break;
        }
        }
        EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }))
            << "refused with «" << dice.toStdString() << "»";
    }
    RejillaDatos *g = MarcoDatos->DBGridNomAsg;
    if (c.tomado) {
        EXPECT_EQ(FuenteRejilla->pointSize(), texto.toInt());
        EXPECT_EQ(g->font().pointSize(), texto.toInt()) << "the grid draws with it";
        // A whole row of names shows below the titles.
        EXPECT_TRUE(EsperaQue([&] {
            return g->Modelo()->rowCount() > 0 && g->rowViewportPosition(0) >= 0 &&
                   g->rowViewportPosition(0) + g->rowHeight(0) <= g->viewport()->height();
        })) << "row height "
            << g->rowHeight(0) << " in " << g->viewport()->height();
        if (texto == QLatin1String("48")) GuardaCaptura(w.get(), QStringLiteral("fuente_rejilla_48"));
        EXPECT_EQ(SizeGuardado(), texto.toInt());
    } else {
        EXPECT_EQ(FuenteRejilla->pointSize(), antes);
        if (c.via == Via::Caja) {
            EXPECT_EQ(caja->text(), texto) << "kept where it was typed";
            EXPECT_TRUE(EnFoco(caja)) << "to be mended";
        }
        EXPECT_EQ(SizeGuardado(), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Barra, TamanoFuente, ::testing::ValuesIn(kCasos),
                         [](const auto &i) { return std::string(i.param.nombre); });

} // namespace

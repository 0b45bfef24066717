// Every setting the data set's configuration file keeps, changed alone by
// the user through each window road to it, the data untouched: the program
// closed as the user closes it asks about it (unless the setting is written
// at once), Sí writes it and the next session shows it, No leaves the file
// as it was and the next session shows the old value. A choice left as it
// stood asks nothing. Through the main window's menus, tool bar and dialogs.

#include "datos_abiertos.h"

#include "core/config.h"
#include "core/instalacion.h"
#include "dialogs/confgenav2.h"
#include "dialogs/planti.h"
#include "dialogs/respaldo.h"
#include "engine/generar.h"
#include "platform/rutas.h"
#include "ui/navegador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

class AjustesDatos : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        // The files that come with the program: the weight sets, the
        // templates.
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), QStringLiteral(DARTOMEL_SHARE_DIR)));
        DatosAbiertos::SetUp();
        ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Pequeno));
        ruta_ = ArchivoDatos;
        // The data set with a configuration file of its own.
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
        ASSERT_TRUE(QFile::exists(Cfg()));
    }

    QString Cfg() const { return plat::CambiaExtension(ruta_, QStringLiteral(".CFG")); }
    static QByteArray Lee(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Reabre()
    {
        ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
        AbreArchivo(ruta_);
    }

    QString ruta_;
};

// The grid font as the window shows it.
QString Fuente()
{
    return FuenteRejilla->family() + QLatin1Char('/') + QString::number(FuenteRejilla->pointSize());
}

// A family of the tool bar's box other than the one in force.
int OtraFamilia(QFontComboBox *c)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i) != FuenteRejilla->family()) return i;
    return -1;
}

TEST_F(AjustesDatos, ASettingChangedAloneIsAskedAboutSavedOnYesAndDroppedOnNo)
{
    using Cambia = std::function<void(TMainForm &)>;
    using Valor = std::function<QString(TMainForm &)>;
    int vez = 0;
    const Valor fuente = [](TMainForm &) { return Fuente(); };
    const Cambia menuFuente = [](TMainForm &v) {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<QFontDialog *>(m);
            ASSERT_TRUE(d);
            QFont f = *FuenteRejilla;
            f.setPointSize(f.pointSize() + 2);
            d->setCurrentFont(f);
            d->accept();
        });
        v.MFuente->trigger();
        EXPECT_TRUE(r.Hecha());
    };
    const Cambia cajaFamilia = [](TMainForm &v) {
        const int i = OtraFamilia(v.OvcFontComboBox);
        ASSERT_GE(i, 0) << "a second font family";
        v.OvcFontComboBox->setCurrentIndex(i);
    };
    const Cambia cajaTamano = [](TMainForm &v) {
        QLineEdit *e = v.OvcComboSizeFontBox->lineEdit();
        e->setText(QString::number(FuenteRejilla->pointSize() + 3));
        QTest::keyClick(e, Qt::Key_Return);
    };
    const Valor sincro = [](TMainForm &v) { return QString::number(v.CBSincro->isChecked()); };
    const Valor reorganiza = [](TMainForm &v) { return QString::number(v.MReorganizarAutomat->isChecked()); };
    // The generation dialog, advanced, a weight set added in its dialog and
    // left without a run.
    const Cambia pesos = [&vez](TMainForm &v) {
        const int huecos = 70 + ++vez;
        RespuestaModal r([huecos](QWidget *m) {
            auto *d = dynamic_cast<TFormGenerar *>(m);
            ASSERT_TRUE(d);
            if (!d->CBGenAvanzada->isChecked()) d->CBGenAvanzada->click();
            {
                RespuestaModal c([huecos](QWidget *n) {
                    auto *s = dynamic_cast<TFormConfGenAv2 *>(n);
                    ASSERT_TRUE(s);
                    s->wwDBNavigator1->findChild<QToolButton *>(QStringLiteral("Insert"))->click();
                    s->wwDBEdit1->setPlainText(QStringLiteral("Conjunto %1").arg(huecos));
                    s->wwDBSpinEdit1->setValue(huecos);
                    s->BOK->click();
                });
                d->BConfGenAv->click();
                EXPECT_TRUE(c.Hecha());
            }
            d->BSalir->click();
        });
        v.MPonerTodas->trigger();
        EXPECT_TRUE(r.Hecha());
    };
    const Valor valorPesos = [](TMainForm &) {
        return QStringLiteral("%1,%2,%3,%4,%5").arg(PesoHuecos).arg(PesoProhib).arg(PesoPrefer).arg(PesoPonder).arg(
            PesoAlter);
    };
    // A new template made in the templates' window becomes the current one.
    const Cambia plantilla = [&vez](TMainForm &v) {
        const QString nombre = QStringLiteral("nueva%1").arg(++vez);
        RespuestaModal r([nombre](QWidget *m) {
            auto *d = qobject_cast<TMarcoPlanti *>(m);
            ASSERT_TRUE(d);
            {
                RespuestaModal p([nombre](QWidget *n) {
                    auto *i = qobject_cast<QInputDialog *>(n);
                    ASSERT_TRUE(i);
                    i->setTextValue(nombre);
                    i->accept();
                });
                d->BCrearPlantilla->click();
            }
            EXPECT_EQ(d->cbPlantillas->currentText(), nombre);
            d->close();
        });
        v.MConfigurarPlantillas->trigger();
        EXPECT_TRUE(r.Hecha());
    };
    // The backup interval, written at once.
    const Cambia respaldo = [](TMainForm &v) {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormRespaldo *>(m);
            ASSERT_TRUE(d);
            d->SpinIntervalo->setValue(d->SpinIntervalo->value() + 7);
            d->BOK->click();
        });
        v.MCopiaSeguridad->trigger();
        EXPECT_TRUE(r.Hecha());
    };

    const struct
    {
        const char *ajuste;
        Cambia cambia;
        Valor valor;
        int respuesta; // to the question on leaving; 0: none asked, written at once
        bool cambiado = true; // false: the choice left the setting as it stood
    } casos[] = {
        {"Fuente (menu)", menuFuente, fuente, plat::RespSi},
        {"Fuente (menu)", menuFuente, fuente, plat::RespNo},
        {"Fuente (caja de tipo)", cajaFamilia, fuente, plat::RespSi},
        {"Fuente (caja de tipo)", cajaFamilia, fuente, plat::RespNo},
        {"Fuente (caja de tamano)", cajaTamano, fuente, plat::RespSi},
        {"Fuente (caja de tamano)", cajaTamano, fuente, plat::RespNo},
        {"Sincronizar", [](TMainForm &v) { v.CBSincro->click(); }, sincro, plat::RespSi},
        {"Sincronizar", [](TMainForm &v) { v.CBSincro->click(); }, sincro, plat::RespNo},
        {"Reorganizar", [](TMainForm &v) { v.MReorganizarAutomat->trigger(); }, reorganiza, plat::RespSi},
        {"Reorganizar", [](TMainForm &v) { v.MReorganizarAutomat->trigger(); }, reorganiza, plat::RespNo},
        {"Pesos", pesos, valorPesos, plat::RespSi},
        {"Pesos", pesos, valorPesos, plat::RespNo},
        {"Plantilla", plantilla, [](TMainForm &) { return PlantillaActual; }, plat::RespSi},
        {"Plantilla", plantilla, [](TMainForm &) { return PlantillaActual; }, plat::RespNo},
        {"Respaldo", respaldo, [](TMainForm &) { return QString::number(MinutosRespaldo); }, 0},
        // The font dialog accepted as it came: nothing to ask.
        {"Fuente sin cambio",
         [](TMainForm &v) {
             RespuestaModal r([](QWidget *m) { static_cast<QDialog *>(m)->accept(); });
             v.MFuente->trigger();
             EXPECT_TRUE(r.Hecha());
         },
         fuente, 0, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.ajuste) + " " + std::to_string(c.respuesta));
        ASSERT_NO_FATAL_FAILURE(Reabre());
        const QByteArray cfg = Lee(Cfg());
        const QString antes = c.valor(*w);
        {
            InteraccionGuionada ui; // no message on the way
            ASSERT_NO_FATAL_FAILURE(c.cambia(*w));
            QApplication::processEvents();
        }
        const QString despues = c.valor(*w);
        EXPECT_EQ(despues != antes, c.cambiado) << antes.toStdString();
        EXPECT_EQ(DatosModificados, 0);
        EXPECT_EQ(SolucionModificada, 0);
        {
            InteraccionGuionada ui;
            if (c.respuesta) ui.EsperaCaja(QStringLiteral("ha sido modificado"), c.respuesta);
            EXPECT_TRUE(w->close());
        }
        if (c.respuesta == plat::RespNo) {
            EXPECT_EQ(Lee(Cfg()), cfg) << "the file as it was";
        }
        // The next session shows what the data set's configuration holds.
        ASSERT_NO_FATAL_FAILURE(Reabre());
        EXPECT_EQ(c.valor(*w), c.respuesta == plat::RespNo ? antes : despues);
    }
}

} // namespace

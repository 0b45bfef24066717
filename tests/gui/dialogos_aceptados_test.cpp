// What a dialog accepts reaches the data set's files, or is asked about when
// the program is left; what it cancels is gone, from memory and from the
// files. "Cambio de textos en impresión de horarios": a period's text and a
// cell label typed, the dialog left by Escape, its close box or OK, then
// "Salvar" or "Salir" answered Sí or No: the configuration file beside the
// data file read back, and the texts of the next session. The colour picker
// of a subject name: the colour highlighted by a click, the arrow keys or a
// double click is the one OK applies, Cancel none; the saved file read back.
// "Configuración de celda" left without a change each way: the
// configuration file as it was read; a layout changed by each road to it,
// and the print options: kept in the next session, or asked about when the
// program is left. Every other setting the data set's configuration keeps
// (the grid font by each road, Sincronizar, Reorganizar automáticamente, the
// generation weights, the current template, the backup interval) changed
// alone: asked about unless written at once, kept on Sí, gone on No. On the
// small generated school, through the main window's menus and tool bar and
// the mouse and keys.

#include "datos_abiertos.h"
#include "impresion_pdf.h"
#include "support/config_archivo.h"
#include "support/gui/cola.h"

#include "core/config.h"
#include "core/instalacion.h"
#include "core/principal.h"
#include "dialogs/color.h"
#include "dialogs/colornomasg.h"
#include "dialogs/confgenav2.h"
#include "dialogs/planti.h"
#include "dialogs/respaldo.h"
#include "engine/carga.h"
#include "engine/generar.h"
#include "interchange/idioma.h"
#include "interchange/idioma2.h"
#include "interchange/idioma2_textos.h"
#include "platform/codepage.h"
#include "platform/rutas.h"
#include "reports/confcelda.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/navegador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <vector>

namespace {

class DialogosAceptados : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        // The files that come with the program: the weight sets, the
        // templates.
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), QStringLiteral(DARTOMEL_SHARE_DIR)));
        DatosAbiertos::SetUp();
        Activa(w.get());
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

    // The program closed by the user, `respuesta` given to the question
    // on leaving (0: no question may come).
    void Cierra(int respuesta)
    {
        InteraccionGuionada ui;
        if (respuesta) ui.EsperaCaja(QStringLiteral("ha sido modificado"), respuesta);
        EXPECT_TRUE(w->close());
    }

    // The program started again and the data file opened in it.
    void Reabre()
    {
        ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
        AbreArchivo(ruta_);
    }

    // "Cambio de textos en impresión de horarios" opened from its menu,
    // active, and handed to `haz`; closed whatever `haz` found.
    void TextosImpresion(const std::function<void(TFormCambioIdioma *)> &haz)
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<TFormCambioIdioma *>(m);
            ASSERT_TRUE(d);
            const auto cierra = qScopeGuard([d] {
                if (d->isVisible()) d->reject();
            });
            Activa(d);
            haz(d);
        });
        w->MCambioTextosImpHorarios->trigger();
        ASSERT_TRUE(r.Hecha());
    }

    // A text typed into a cell of a table of the printed texts' dialog.
    static void TecleaCelda(QTableWidget *t, int fila, int columna, const QString &texto)
    {
        const QRect r = t->visualItemRect(t->item(fila, columna));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(t, Qt::Key_F2);
        QWidget *editor = Foco(t);
        ASSERT_TRUE(editor && editor != t);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QString ruta_;
};

QString Campo(const char *c, std::size_t n)
{
    return plat::DesdeAnsiCampo(c, n);
}

TEST_F(DialogosAceptados, PrintedTextsCancelledAreGoneAndAcceptedOnesAreKeptOrAskedAbout)
{
    enum class Salida { Escape, CierreVentana, Ok };
    const struct
    {
        Salida salida;
        int respuesta; // to the question on leaving; 0: none asked
        const char *hora, *etiqueta;
    } casos[] = {
        {Salida::Escape, 0, "Primera", "Entrada"},
        {Salida::CierreVentana, 0, "Segunda", "Llegada"},
        {Salida::Ok, plat::RespSi, "Tercera", "Acogida"},
        {Salida::Ok, plat::RespNo, "Cuarta", "Recibida"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.hora);
        const QByteArray cfg = Lee(Cfg());
        const QString hora = Campo(TextosHoras[0].TEXTOHOR, 21), etiqueta = Campo(EtiquetasCelda[1][0], 21);
        TextosImpresion([&](TFormCambioIdioma *d) {
            ASSERT_NO_FATAL_FAILURE(TecleaCelda(d->OvcTableHoras, 0, 1, QLatin1String(c.hora)));
            ASSERT_NO_FATAL_FAILURE(TecleaCelda(d->OvcTableDiasHoras, 0, 2, QLatin1String(c.etiqueta)));
            if (c.salida == Salida::Escape)
                QTest::keyClick(Foco(d), Qt::Key_Escape);
            else if (c.salida == Salida::CierreVentana)
                d->close();
            else
                QTest::mouseClick(d->BOK, Qt::LeftButton);
        });
        const bool aceptado = c.salida == Salida::Ok;
        EXPECT_EQ(Campo(TextosHoras[0].TEXTOHOR, 21), aceptado ? QLatin1String(c.hora) : hora);
        EXPECT_EQ(Campo(EtiquetasCelda[1][0], 21), aceptado ? QLatin1String(c.etiqueta) : etiqueta);
        if (!aceptado) {
            InteraccionGuionada ui;
            w->MSalvarDatos->trigger();
            EXPECT_EQ(Lee(Cfg()), cfg) << "nothing cancelled is saved";
        }
        Cierra(c.respuesta);
        const bool guardado = c.respuesta == plat::RespSi;
        EXPECT_EQ(Lee(Cfg()).contains(c.hora), guardado);
        if (!guardado) {
            EXPECT_EQ(Lee(Cfg()), cfg);
        }

        // The next session shows what the data set's files hold.
        ASSERT_NO_FATAL_FAILURE(Reabre());
        const QString esperada = guardado ? QLatin1String(c.hora) : hora;
        EXPECT_EQ(Campo(TextosHoras[0].TEXTOHOR, 21), esperada);
        EXPECT_EQ(Campo(EtiquetasCelda[1][0], 21), guardado ? QLatin1String(c.etiqueta) : etiqueta);
        TextosImpresion([&](TFormCambioIdioma *d) {
            EXPECT_EQ(d->OvcTableHoras->item(0, 1)->text(), esperada);
            if (c.respuesta == plat::RespSi) GuardaCaptura(d, QStringLiteral("textos_impresion_guardados"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
    }
}

TEST_F(DialogosAceptados, TheColourHighlightedIsTheOneOkApplies)
{
    enum class Modo { Clic, Flechas, DobleClic };
    const struct
    {
        const char *lista;
        Modo modo;
        bool ok;
    } casos[] = {
        {"fcColorListFondo", Modo::Clic, true},      {"fcColorListLetra", Modo::Clic, true},
        {"fcColorListFondo", Modo::Flechas, true},   {"fcColorListLetra", Modo::Flechas, true},
        {"fcColorListFondo", Modo::DobleClic, true}, {"fcColorListFondo", Modo::Clic, false},
    };
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabNomAsg);
    struct Visto
    {
        int id;
        std::int32_t fondo, letra;
    };
    std::vector<Visto> vistos;
    for (int k = 0; k < int(std::size(casos)); ++k) {
        const auto &c = casos[k];
        SCOPED_TRACE(k);
        ClickFila(m.DBGridNomAsg, k, "NOMBRE");
        ASSERT_TRUE(FormColorNomAsg && FormColorNomAsg->isVisible());
        const int id = DataMod->TablaNomAsg.FieldByName("ID").AsInteger();
        Visto v{id, ListaNomAsg[id].COLORFONDO, ListaNomAsg[id].COLORFUENT};
        const bool fondo = QLatin1String(c.lista) == QLatin1String("fcColorListFondo");
        RespuestaModal r([&](QWidget *d) {
            auto *p = qobject_cast<TFormColor *>(d);
            ASSERT_TRUE(p);
            const auto cierra = qScopeGuard([p] {
                if (p->isVisible()) p->reject();
            });
            Activa(p);
            auto *l = p->findChild<ListaColores *>(QLatin1String(c.lista));
            ASSERT_TRUE(l);
            const std::int32_t inicial = fondo ? p->ColorFondo : p->ColorFuente;
            std::int32_t elegido = -1;
            if (c.modo == Modo::Flechas) {
                // From the colour it holds (or the top) two rows down.
                l->setFocus(Qt::TabFocusReason);
                QTest::keyClick(l, Qt::Key_Down);
                QTest::keyClick(l, Qt::Key_Down);
                elegido = l->Seleccionado();
            } else {
                // "Rojo", or "Azul" when it holds red already.
                const int fila = l->ColorDe(9) == inicial ? 12 : 9;
                l->scrollToItem(l->item(fila));
                const QPoint punto = l->visualItemRect(l->item(fila)).center();
                if (c.modo == Modo::Clic)
                    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, punto);
                else
                    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, punto);
                elegido = l->ColorDe(fila);
            }
            ASSERT_GE(elegido, 0);
            ASSERT_NE(elegido, inicial);
            // The sample shows what OK applies.
            EXPECT_EQ(fondo ? p->ShapeMuestraSolido->Color : ColorTexto(p->LabelMuestra), elegido);
            if (c.ok) (fondo ? v.fondo : v.letra) = elegido;
            QTest::mouseClick(c.ok ? p->BOK : p->BCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(FormColorNomAsg->BColorAsig, Qt::LeftButton);
        ASSERT_TRUE(r.Hecha());
        EXPECT_EQ(ListaNomAsg[id].COLORFONDO, v.fondo);
        EXPECT_EQ(ListaNomAsg[id].COLORFUENT, v.letra);
        EXPECT_EQ(FormColorNomAsg->ShapeMuestraSolido->Color, v.fondo);
        vistos.push_back(v);
    }
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta_));
    for (const Visto &v : vistos) {
        EXPECT_EQ(ListaNomAsg[v.id].COLORFONDO, v.fondo) << v.id;
        EXPECT_EQ(ListaNomAsg[v.id].COLORFUENT, v.letra) << v.id;
    }
}

// "Configuración de celda" from the solution tool bar, left without a
// change by Escape, its close box or Cancelar: the configuration file is not
// written, and a "Salvar" writes it as the session read it, byte for byte.
// The focus is in the timetable grid, as entering the solution window gives
// it, on a cell other than the one the session before left selected: the
// release of the Escape that closed the dialog comes to the grid and moves
// nothing.
TEST_F(DialogosAceptados, CellLayoutLeftWithoutAChangeSavesTheConfigurationAsRead)
{
    // The session before: a later teacher's timetable, a cell of it chosen.
    PulsaSoluc(MarcoSoluc->TabProfe);
    MarcoSoluc->wwDBNavigatorProf->Pulsa(kNavAvanzar10);
    {
        RejillaHorario *g = MarcoSoluc->RejillaActual;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(2, 3).center());
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    enum class Salida { Escape, CierreVentana, Cancelar };
    for (const Salida salida : {Salida::Escape, Salida::CierreVentana, Salida::Cancelar}) {
        SCOPED_TRACE(int(salida));
        ASSERT_NO_FATAL_FAILURE(Reabre());
        const QByteArray cfg = Lee(Cfg());
        PulsaSoluc(MarcoSoluc->TabProfe);
        RejillaHorario *g = MarcoSoluc->RejillaActual;
        g->setFocus();
        ASSERT_NE(ConfCeldaProfe.Rec.CursorRecurso, MarcoSoluc->RecursoActual);
        RespuestaModal r([&](QWidget *d) {
            ASSERT_TRUE(qobject_cast<TFormConfCelda *>(d));
            if (salida == Salida::Escape)
                QTest::keyPress(d, Qt::Key_Escape);
            else if (salida == Salida::CierreVentana)
                d->close();
            else
                QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BCancelar")), Qt::LeftButton);
        });
        w->SpeedButtonConfCelda->click();
        ASSERT_TRUE(r.Hecha());
        if (salida == Salida::Escape) {
            // The key comes up where the focus is back.
            QWidget *foco = Foco(w.get());
            ASSERT_EQ(foco, g);
            QTest::keyRelease(foco, Qt::Key_Escape);
        }
        EXPECT_TRUE(Lee(Cfg()) == cfg) << "nothing written when the dialog is left";
        {
            InteraccionGuionada ui;
            w->MSalvarDatos->trigger();
        }
        EXPECT_TRUE(Lee(Cfg()) == cfg) << "the configuration saved as it was read";
    }
}

// The layout of the view of all teachers changed by every road the user
// has to it: "Conf. celda" from the grid's popup, from its key (Ctrl+D) and
// from the main window's tool button ("Acumular grupos en una sola línea"
// ticked or cleared, OK) writes it to the data set's configuration file at
// once, so Salir with nothing else changed has nothing to ask; "Imprimir"
// with a wider top margin keeps the option for the data set's next save, so
// Salir asks, Sí saves it and No leaves the file as it was. The next
// session shows what the file holds.
TEST_F(DialogosAceptados, ALayoutChangedIsKeptOrAskedAboutOnEveryRoad)
{
    enum class Camino { Menu, Tecla, Boton, Imprimir };
    const struct
    {
        Camino camino;
        int respuesta; // to the question on leaving; 0: none asked
    } casos[] = {{Camino::Menu, 0},
                 {Camino::Tecla, 0},
                 {Camino::Boton, 0},
                 {Camino::Imprimir, plat::RespSi},
                 {Camino::Imprimir, plat::RespNo}};
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.camino) * 10 + c.respuesta);
        ASSERT_NO_FATAL_FAILURE(Reabre());
        const QByteArray cfg = Lee(Cfg());
        TMarcoSoluc *m = MarcoSoluc;
        PulsaSoluc(m->TabProfes);
        RejillaHorario *g = m->RejillaActual;
        const ConfCeldaRec antes = ConfCeldaProfes.Rec;
        if (c.camino == Camino::Imprimir) {
            AceptaOpcionesImpresion(w->MImprimir, [&](TFormSelecImprimir &o) {
                o.EditMargenSup->setText(QString::number(int(antes.MargenSup) + 5));
            });
        } else {
            RespuestaModal r([](QWidget *d) {
                auto *f = qobject_cast<TFormConfCelda *>(d);
                ASSERT_TRUE(f);
                ASSERT_TRUE(f->CBAcumularGrupos->isVisible());
                f->CBAcumularGrupos->click();
                QTest::mouseClick(f->BOK, Qt::LeftButton);
            });
            const QPoint celda = g->RectCelda(1, 1).center();
            if (c.camino == Camino::Menu) {
                ClicDerecho(g->viewport(), celda);
                EligeDelMenu(m->PopupMenuSol, m->MConfigurarcelda);
            } else if (c.camino == Camino::Tecla) {
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda);
                QTest::keyClick(g, Qt::Key_D, Qt::ControlModifier);
            } else {
                w->SpeedButtonConfCelda->click();
            }
            ASSERT_TRUE(r.Hecha());
            EXPECT_NE(ConfCeldaProfes.Rec.AcumularGrupos, antes.AcumularGrupos);
            EXPECT_NE(Lee(Cfg()), cfg) << "written at once";
        }
        const ConfCeldaRec cambiado = ConfCeldaProfes.Rec;
        Cierra(c.respuesta);
        if (c.respuesta == plat::RespNo) {
            EXPECT_EQ(Lee(Cfg()), cfg) << "the file as it was";
        }
        ASSERT_NO_FATAL_FAILURE(Reabre());
        const ConfCeldaRec &leido = ConfCeldaProfes.Rec;
        const bool guardado = c.respuesta != plat::RespNo;
        EXPECT_EQ(leido.AcumularGrupos, guardado ? cambiado.AcumularGrupos : antes.AcumularGrupos);
        EXPECT_EQ(leido.MargenSup, guardado ? cambiado.MargenSup : antes.MargenSup);
    }
}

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

// A data set from another machine names fonts this one lacks: the grid font
// its files name by default ("MS Sans Serif"), and Arial in the cell layouts.
// The font dialog shows each as a family this machine has; accepted as it
// came, by the menu's Fuente and by a cell layout's font button (then OK),
// it changes nothing: no question on leaving, and the configuration file
// keeps every name, byte for byte.
TEST_F(DialogosAceptados, AFontThisMachineLacksAcceptedAsShownIsKeptAsItWas)
{
    QByteArray cfg = Lee(Cfg());
    const QByteArray ajena("MS Sans Serif");
    ASSERT_GT(cfg.size(), config_archivo::kFuenteRejilla + 56);
    cfg.replace(config_archivo::kFuenteRejilla + 4, 52, ajena + QByteArray(52 - ajena.size(), '\0'));
    {
        QFile f(Cfg());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(cfg) == cfg.size());
    }
    ASSERT_NO_FATAL_FAILURE(Reabre());
    ASSERT_EQ(FuenteRejilla->family(), QString::fromLatin1(ajena));
    ASSERT_TRUE(QFontDatabase::families().filter(QString::fromLatin1(ajena)).isEmpty()) << "a font this machine lacks";
    // A cell layout's first element, its font accepted as the dialog showed
    // it, and the layout accepted.
    PulsaSoluc(MarcoSoluc->TabProfe);
    {
        RespuestaModal r([](QWidget *d) {
            auto *f = qobject_cast<TFormConfCelda *>(d);
            ASSERT_TRUE(f);
            ElementoCelda *e = nullptr;
            for (ElementoCelda *x : f->Elementos)
                if (x && x->isVisible() && !e) e = x;
            ASSERT_TRUE(e);
            Clic(e);
            ASSERT_TRUE(f->BFuente->isEnabled()) << "an element chosen";
            {
                RespuestaModal fuente([](QWidget *m) {
                    ASSERT_TRUE(qobject_cast<QFontDialog *>(m));
                    static_cast<QDialog *>(m)->accept();
                });
                Clic(f->BFuente);
                EXPECT_TRUE(fuente.Hecha()) << "the element's font dialog";
            }
            Clic(f->BOK);
        });
        w->SpeedButtonConfCelda->click();
        EXPECT_TRUE(r.Hecha()) << "the cell layout";
    }
    const QString antes = Fuente();
    {
        RespuestaModal r([](QWidget *m) {
            ASSERT_TRUE(qobject_cast<QFontDialog *>(m));
            static_cast<QDialog *>(m)->accept();
        });
        w->MFuente->trigger();
    }
    EXPECT_EQ(Fuente(), antes);
    Cierra(0);
    EXPECT_TRUE(Lee(Cfg()) == cfg) << "the configuration file as it was";
    EXPECT_EQ(config_archivo::NombreFuente(Lee(Cfg())), QString::fromLatin1(ajena));
}

TEST_F(DialogosAceptados, ASettingChangedAloneIsAskedAboutSavedOnYesAndDroppedOnNo)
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
        EligeEnLista(v.OvcFontComboBox, v.OvcFontComboBox->itemText(i));
    };
    const Cambia cajaTamano = [](TMainForm &v) {
        QLineEdit *e = v.OvcComboSizeFontBox->lineEdit();
        Clic(e);
        ::Pulsa(e, Qt::Key_A, Qt::ControlModifier);
        Escribe(e, QString::number(FuenteRejilla->pointSize() + 3));
        ::Pulsa(e, Qt::Key_Return);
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
        Cierra(c.respuesta);
        if (c.respuesta == plat::RespNo) {
            EXPECT_EQ(Lee(Cfg()), cfg) << "the file as it was";
        }
        // The next session shows what the data set's configuration holds.
        ASSERT_NO_FATAL_FAILURE(Reabre());
        EXPECT_EQ(c.valor(*w), c.respuesta == plat::RespNo ? antes : despues);
    }
}


// The bytes of `despues` at `tramos` (start, length) over those of `antes`:
// what a file is once only those bytes changed.
QByteArray ConTramos(QByteArray antes, const QByteArray &despues, const std::vector<std::pair<int, int>> &tramos)
{
    for (const auto &[desde, n] : tramos)
        if (despues.size() >= desde + n) antes.replace(desde, n, despues.constData() + desde, n);
    return antes;
}

// Every act that writes the data set's configuration, each alone and each
// after the grid font was changed in "Fuente" and not saved, then the
// program left (No to its question): the data set's configuration file is
// the one the session read with the act's own bytes changed and no other,
// byte for byte, and the program's file keeps the grid font it had. The
// autosave writes its own configuration beside its copy (with the font
// the session had), a kept state none; "Cambio de idioma" writes the title
// its language now names otherwise; the dialogs accepted as they were
// shown change no file, the language file included. Keys and clicks
// through the window system's queue.
TEST_F(DialogosAceptados, EachWriterOfTheConfigurationWritesItsOwnSettingsAndNoOther)
{
    namespace ca = config_archivo;
    using Hace = std::function<void(int vez)>;
    using Comprueba = std::function<void(const QByteArray &antes, const QByteArray &ahora, int vez)>;
    const QString programa = prog.Ruta("DARTOMEL.CFG"), idioma = prog.Ruta("Castellano.IDI");
    const QString copia = prog.Ruta("RESPALDO.DAT"), configCopia = prog.Ruta("RESPALDO.CFG");
    constexpr int kProfe = ca::kVistas + 2 * ca::kAnchoVista, kRepEnCadaCelda = kProfe + 456;
    // The font the session changed and did not save, while it waits.
    int tamanoCambiado = 0;
    const struct
    {
        const char *acto;
        Hace hace;
        std::vector<std::pair<int, int>> suyos; // the bytes it may change
        Comprueba comprueba;
    } casos[] = {
        {"Copia de seguridad",
         [this](int vez) {
             RespuestaModal r([vez](QWidget *m) {
                 auto *d = qobject_cast<TFormRespaldo *>(m);
                 ASSERT_TRUE(d);
                 Clic(d->SpinIntervalo);
                 ::Pulsa(d->SpinIntervalo, Qt::Key_A, Qt::ControlModifier);
                 Escribe(d->SpinIntervalo, QString::number(20 + vez));
                 Clic(d->BOK);
             });
             w->MCopiaSeguridad->trigger();
             EXPECT_TRUE(r.Hecha());
         },
         {{ca::kRespaldo, 264}},
         [](const QByteArray &, const QByteArray &ahora, int vez) {
             EXPECT_EQ(ca::MinutosRespaldo(ahora), 20.0 + vez);
         }},
        {"Configurar celda",
         [this](int) {
             PulsaSoluc(MarcoSoluc->TabProfe);
             RespuestaModal r([](QWidget *m) {
                 auto *f = qobject_cast<TFormConfCelda *>(m);
                 ASSERT_TRUE(f);
                 Clic(f->CBRepEnCadaCelda);
                 Clic(f->BOK);
             });
             w->SpeedButtonConfCelda->click();
             EXPECT_TRUE(r.Hecha());
         },
         {{kProfe, ca::kAnchoVista}},
         [&](const QByteArray &antes, const QByteArray &ahora, int) {
             EXPECT_NE(ahora[kRepEnCadaCelda], antes[kRepEnCadaCelda]) << "the cell option written at once";
         }},
        {"Respaldo automatico",
         [&, this](int) {
             QFile::remove(copia);
             QFile::remove(configCopia);
             ASSERT_TRUE(PasanTicsDelRespaldo(2));
             ASSERT_TRUE(EsCopiaAutomatica(copia));
             // The copy opens with the settings of the session it holds.
             EXPECT_EQ(ca::TamanoFuente(Lee(configCopia)), tamanoCambiado ? tamanoCambiado : FuenteRejilla->pointSize());
         },
         {},
         {}},
        {"Salvar estado actual",
         [this](int) {
             const QString estado = plat::CambiaExtension(ruta_, QStringLiteral(".Z01"));
             QFile::remove(estado);
             w->MSalvarestadoactual->trigger();
             EXPECT_TRUE(QFile::exists(estado));
         },
         {},
         {}},
        {"Cambio de idioma",
         [this](int vez) {
             RespuestaModal r([vez](QWidget *m) {
                 auto *d = qobject_cast<TFormCambioIdioma2 *>(m);
                 ASSERT_TRUE(d);
                 EligeEnLista(d->ComboBoxSecciones, QStringLiteral("Otros"));
                 QTableWidget *t = d->ValueListEditor1;
                 int fila = -1;
                 for (int f = 0; f < t->rowCount(); ++f)
                     if (t->item(f, 0)->text() == QLatin1String("SProfe")) fila = f;
                 ASSERT_GE(fila, 0);
                 t->scrollToItem(t->item(fila, 1));
                 Clic(t->viewport(), t->visualItemRect(t->item(fila, 1)).center());
                 ::Pulsa(t, Qt::Key_F2);
                 ::Pulsa(t, Qt::Key_A, Qt::ControlModifier);
                 Escribe(t, QStringLiteral("Docente %1").arg(vez));
                 ::Pulsa(t, Qt::Key_Return);
                 Clic(d->BSalir);
             });
             w->MCambioIdioma->trigger();
             EXPECT_TRUE(r.Hecha());
         },
         {{ca::kTitulos + ca::kAnchoTitulo, ca::kAnchoTitulo}},
         [](const QByteArray &, const QByteArray &ahora, int vez) {
             EXPECT_EQ(ca::Titulo(ahora, 1), QStringLiteral("Docente %1").arg(vez));
         }},
        {"Textos de impresion tal como se muestran",
         [this](int) {
             TextosImpresion([](TFormCambioIdioma *d) { Clic(d->BOK); });
         },
         {},
         {}},
        {"Fuente tal como se muestra",
         [this](int) {
             RespuestaModal r([](QWidget *m) {
                 ASSERT_TRUE(qobject_cast<QFontDialog *>(m));
                 static_cast<QDialog *>(m)->accept();
             });
             w->MFuente->trigger();
             EXPECT_TRUE(r.Hecha());
         },
         {},
         {}},
    };
    int vez = 0;
    for (const auto &c : casos)
        for (const bool espera : {false, true}) {
            SCOPED_TRACE(std::string(c.acto) + (espera ? ", after the font changed" : ", alone"));
            ++vez;
            ASSERT_NO_FATAL_FAILURE(Reabre());
            const QByteArray cfg = Lee(Cfg()), antesPrograma = Lee(programa), antesIdioma = Lee(idioma);
            ASSERT_GT(antesPrograma.size(), ca::kRecientes);
            tamanoCambiado = 0;
            if (espera) {
                RespuestaModal r([&tamanoCambiado](QWidget *m) {
                    auto *d = qobject_cast<QFontDialog *>(m);
                    ASSERT_TRUE(d);
                    QFont f = *FuenteRejilla;
                    tamanoCambiado = f.pointSize() + 2;
                    f.setPointSize(tamanoCambiado);
                    d->setCurrentFont(f);
                    d->accept();
                });
                w->MFuente->trigger();
                ASSERT_TRUE(r.Hecha());
                // The user's window back in front once the dialog is gone.
                Activa(w.get());
            }
            {
                InteraccionGuionada ui; // no message on the way
                ASSERT_NO_FATAL_FAILURE(c.hace(vez));
            }
            Cierra(espera ? plat::RespNo : 0);
            const QByteArray ahora = Lee(Cfg());
            EXPECT_TRUE(ahora == ConTramos(cfg, ahora, c.suyos)) << "only the act's own settings written";
            EXPECT_EQ(ca::TamanoFuente(ahora), ca::TamanoFuente(cfg));
            EXPECT_EQ(ca::TamanoFuente(Lee(programa)), ca::TamanoFuente(antesPrograma))
                << "the font declined is not the program's either";
            if (c.comprueba) c.comprueba(cfg, ahora, vez);
            if (QLatin1String(c.acto) != QLatin1String("Cambio de idioma")) {
                EXPECT_TRUE(Lee(idioma) == antesIdioma) << "the language file as it was";
            }
        }
}


// A data set without a configuration file of its own prints the titles in
// force, those of the program's configuration: "Cambio de textos en
// impresión de horarios" shows those, not the language's, and accepted as
// shown changes nothing: the titles the prints use, the language file, no
// configuration file made, nothing asked on leaving.
TEST_F(DialogosAceptados, PrintedTitlesShowWhatIsInForceAndAcceptedAsShownChangeNothing)
{
    ASSERT_TRUE(QFile::remove(Cfg()));
    ASSERT_NO_FATAL_FAILURE(Reabre());
    const QString idioma = prog.Ruta("Castellano.IDI");
    const QByteArray antesIdioma = Lee(idioma);
    const QString horario = Campo(TituloHorario, 21), profesor = Campo(TituloProfesor, 21);
    ASSERT_NE(horario, Mensaje(txt::Otros::SHorario)) << "the titles in force are not the language's";
    TextosImpresion([&](TFormCambioIdioma *d) {
        EXPECT_EQ(d->EdHorario->text(), horario);
        EXPECT_EQ(d->EdProf->text(), profesor);
        Clic(d->BOK);
    });
    EXPECT_EQ(Campo(TituloHorario, 21), horario);
    EXPECT_EQ(Campo(TituloProfesor, 21), profesor);
    Cierra(0);
    EXPECT_FALSE(QFile::exists(Cfg()));
    EXPECT_TRUE(Lee(idioma) == antesIdioma);
}

} // namespace

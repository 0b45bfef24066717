/*
 * Builds the merge wizard's three steps and runs the merge command around it. The constructor lays
 * the three step panels into Cuerpo, and MuestraPaso shows one of them by Paso. Step 2 tests both
 * files through CompruebaArchivo and fills MapaIds with their hours and default start hours. Step
 * 3 keeps the current data set in a DatosPrevios, runs FusionHorarios::Funde, reports losses with
 * AvisaFusion and checks the result with ComprueboFusion, restoring the kept data set on failure
 * or refusal. Tag and Fundido carry the outcome to CombinaHorarios, which closes the data windows,
 * makes the working tables again, runs the wizard modally and, after a merge, marks the model
 * loaded and modified.
 */
#include "interchange/asistentefundir.h"

#include "core/config.h"
#include "core/error.h"
#include "core/lectura.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/tablas_trabajo.h"
#include "dataentry/datos.h"
#include "engine/carga.h"
#include "engine/generar.h"
#include "engine/vistas.h"
#include "interchange/asistentefundir_textos.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points at that instance, so
// destroying an older wizard never clears a newer one's pointer.
TFormAsistenteFundirHorarios *FormAsistenteFundirHorarios = nullptr;

namespace {

namespace t = txt::AsistenteFundirHorarios;

// A text label named from its TextoDef through Nombra; `ajusta` turns on word wrap, which the long
// advice paragraphs of each step need.
QLabel *Etiqueta(QWidget *padre, const TextoDef &texto, bool ajusta = false)
{
    auto *l = Nombra(new QLabel(padre), texto);
    l->setWordWrap(ajusta);
    return l;
}

// A value label: named, shown as it is ("----" until it has a value).
QLabel *Valor(QWidget *padre, const char *nombre, const QString &texto = QStringLiteral("----"))
{
    // Marked with NoTraducir because its text is data, such as file names and hour counts, not a
    // caption; bold so it stands apart from the captions beside it.
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    NoTraducir(l);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Lays out the three step panels and opens at step 1, with both path labels empty until a file is
// picked.
TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(QWidget *owner)
    : Asistente(owner, QStringLiteral("FormAsistenteFundirHorarios"), t::FormAsistenteFundirHorarios,
                {t::LTitulo, t::BAnterior, t::BSiguiente, t::BAyuda, t::BCerrar}, QSize(620, 330), 10004, 3)
{
    FormAsistenteFundirHorarios = this;

    // Step 1: the two files.
    Draw3D1 = NuevoPaso("Draw3D1");
    LTexto11 = Destacado(Etiqueta(Draw3D1, t::LTexto11, true));
    LTexto12 = Etiqueta(Draw3D1, t::LTexto12, true);
    BHorario1 = Nombra(new QPushButton(Draw3D1), t::BHorario1);
    BHorario2 = Nombra(new QPushButton(Draw3D1), t::BHorario2);
    // Empty rather than "----": going on from step 1 tests these labels with isEmpty, so a
    // placeholder would count as a chosen file.
    LHorario11 = Valor(Draw3D1, "LHorario11", QString());
    LHorario12 = Valor(Draw3D1, "LHorario12", QString());
    // A long path wraps inside the grid's stretching column and can be selected to be copied.
    for (QLabel *l : {LHorario11, LHorario12}) {
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto *archivos = new QGridLayout;
    // Column 1 takes the width the buttons leave, so the paths get the most room.
    archivos->setColumnStretch(1, 1);
    archivos->addWidget(BHorario1, 0, 0);
    archivos->addWidget(LHorario11, 0, 1);
    archivos->addWidget(BHorario2, 1, 0);
    archivos->addWidget(LHorario12, 1, 1);
    auto *v1 = new QVBoxLayout(Draw3D1);
    v1->addWidget(LTexto11);
    v1->addWidget(LTexto12);
    v1->addSpacing(12);
    v1->addLayout(archivos);
    v1->addStretch(1);

    // Step 2: hours and start hours.
    Draw3D2 = NuevoPaso("Draw3D2");
    LTexto21 = Destacado(Etiqueta(Draw3D2, t::LTexto21, true));
    LTexto22 = Etiqueta(Draw3D2, t::LTexto22, true);
    LHorario = Etiqueta(Draw3D2, t::LHorario);
    LHoras = Etiqueta(Draw3D2, t::LHoras);
    LComienzo = Etiqueta(Draw3D2, t::LComienzo);
    LHorario21 = Valor(Draw3D2, "LHorario21");
    LHorario22 = Valor(Draw3D2, "LHorario22");
    LnHoras1 = Valor(Draw3D2, "LnHoras1");
    LnHoras2 = Valor(Draw3D2, "LnHoras2");
    // The boxes react to textEdited, which fires only on the user's typing: the setText calls of
    // step 2 do not run EdComChange, and MuestraPaso calls MuestraCombinado itself.
    EdCom1 = new QLineEdit(Draw3D2);
    EdCom1->setObjectName(QStringLiteral("EdCom1"));
    EdCom2 = new QLineEdit(Draw3D2);
    EdCom2->setObjectName(QStringLiteral("EdCom2"));
    for (QLineEdit *e : {EdCom1, EdCom2}) {
        e->setMaximumWidth(60);
        connect(e, &QLineEdit::textEdited, this, [this] { EdComChange(); });
    }
    LHorComb = Etiqueta(Draw3D2, t::LHorComb);
    LComienzoHorComb = Etiqueta(Draw3D2, t::LComienzoHorComb);
    LFinalHorComb = Etiqueta(Draw3D2, t::LFinalHorComb);
    LComHor = Valor(Draw3D2, "LComHor");
    LFinHor = Valor(Draw3D2, "LFinHor");
    auto *tabla = new QGridLayout;
    tabla->setHorizontalSpacing(24);
    tabla->addWidget(LHorario, 0, 0);
    tabla->addWidget(LHoras, 0, 1);
    tabla->addWidget(LComienzo, 0, 2);
    tabla->addWidget(LHorario21, 1, 0);
    tabla->addWidget(LnHoras1, 1, 1);
    tabla->addWidget(EdCom1, 1, 2);
    tabla->addWidget(LHorario22, 2, 0);
    tabla->addWidget(LnHoras2, 2, 1);
    tabla->addWidget(EdCom2, 2, 2);
    tabla->addWidget(LHorComb, 3, 0);
    tabla->addWidget(LComienzoHorComb, 3, 1);
    tabla->addWidget(LFinalHorComb, 3, 2);
    tabla->addWidget(LComHor, 4, 1);
    tabla->addWidget(LFinHor, 4, 2);
    // Row 3 keeps a gap between the two files' rows and the combined day's captions.
    tabla->setRowMinimumHeight(3, 28);
    tabla->setColumnStretch(3, 1);
    auto *v2 = new QVBoxLayout(Draw3D2);
    v2->addWidget(LTexto21);
    v2->addWidget(LTexto22);
    v2->addSpacing(8);
    v2->addLayout(tabla);
    v2->addStretch(1);

    // Step 3: the merge running.
    Draw3D3 = NuevoPaso("Draw3D3");
    LTexto3 = Destacado(Etiqueta(Draw3D3, t::LTexto3));
    LTexto3->setAlignment(Qt::AlignCenter);
    auto *v3 = new QVBoxLayout(Draw3D3);
    v3->addWidget(LTexto3);

    // The three panels share one layout; MuestraPaso hides all of them and shows the step's own.
    auto *pasos = new QVBoxLayout(Cuerpo);
    pasos->setContentsMargins(16, 12, 16, 12);
    for (QWidget *w : {Draw3D1, Draw3D2, Draw3D3})
        pasos->addWidget(w);

    // Both buttons share one handler, which tells them apart by the button passed in.
    connect(BHorario1, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario1); });
    connect(BHorario2, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario2); });
    Paso = 1;
    MuestraPaso();
}

TFormAsistenteFundirHorarios::~TFormAsistenteFundirHorarios()
{
    if (FormAsistenteFundirHorarios == this) FormAsistenteFundirHorarios = nullptr;
}

int TFormAsistenteFundirHorarios::CompruebaArchivo(const QString &ruta, int n)
{
    // HorasLeidas is overwritten on each call, so MuestraPaso copies it into MapaIds right after
    // each test, before the next one.
    return CompruebaArchivoFusion(ruta, &HorasLeidas, n);
}

QString TFormAsistenteFundirHorarios::RechazoComienzo(int n) const
{
    // Trimmed text that toInt reads as a number from 1 to limites::kMaxHorasDia is accepted with
    // an empty result. For example, " 5 " becomes "5" and passes; "0", "5x" or an empty box yield
    // the message, naming the file shown in LHorario21 or LHorario22 and the text as typed.
    const QString texto = (n == 1 ? EdCom1 : EdCom2)->text().trimmed();
    bool numero = false;
    const int hora = texto.toInt(&numero);
    if (numero && hora >= 1 && hora <= limites::kMaxHorasDia) return {};
    return MensajeF(txt::Otros::SFusionComienzoMal,
                    {(n == 1 ? LHorario21 : LHorario22)->text(), texto, limites::kMaxHorasDia});
}

void TFormAsistenteFundirHorarios::BSiguienteClick()
{
    // Going on from step 1 is refused while either path label is still empty.
    if (Paso == 1 && (LHorario11->text().isEmpty() || LHorario12->text().isEmpty())) {
        plat::Ui().Caja(Mensaje(txt::Otros::SFusionSinElegir), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
        return;
    }
    // The merge takes the start hours as the boxes hold them: one that is no
    // hour of the combined day is told, and mended where it was typed.
    if (Paso == 2)
        for (int n : {1, 2})
            if (const QString rechazo = RechazoComienzo(n); !rechazo.isEmpty()) {
                plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
                QLineEdit *caja = n == 1 ? EdCom1 : EdCom2;
                caja->setFocus();
                caja->selectAll();
                return;
            }
    // The base's step advance is reached only once every check of the current step passed.
    Asistente::BSiguienteClick();
}

void TFormAsistenteFundirHorarios::BHorario1Click(QPushButton *boton)
{
    // The dialog opens in UltimoDir with a default "dat" extension; cancelling it returns an empty
    // path and keeps the file chosen before.
    plat::DialogoArchivo d;
    d.titulo = Mensaje(txt::Otros::SSeleccionarArchivo);
    d.carpeta = UltimoDir;
    d.filtros = {Mensaje(txt::Otros::SArchivosZelvar)};
    d.extensionDefecto = QStringLiteral("dat");
    const QString ruta = plat::EligeArchivoAbrir(d);
    if (ruta.isEmpty()) return;
    (boton == BHorario1 ? LHorario11 : LHorario12)->setText(QDir::toNativeSeparators(ruta));
}

void TFormAsistenteFundirHorarios::MuestraCombinado()
{
    // CalculaCombinado works from the start hours last accepted by EdComChange, which may no
    // longer match a box holding bad text.
    FusionHorarios &f = MapaIds;
    f.CalculaCombinado();
    // A box that holds no hour yet gives no combined day: none is shown
    // rather than one the boxes do not say.
    const bool horas = RechazoComienzo(1).isEmpty() && RechazoComienzo(2).isEmpty();
    LComHor->setText(horas ? QString::number(f.ComienzoComb) : QStringLiteral("----"));
    LFinHor->setText(horas ? QString::number(f.FinalComb) : QStringLiteral("----"));
}

void TFormAsistenteFundirHorarios::EdComChange()
{
    // What is typed stays as typed: a text that is no hour is told when the
    // wizard goes on.
    FusionHorarios &f = MapaIds;
    // Only a box that passes RechazoComienzo updates its start hour. For example, typing "3" sets
    // Comienzo1 to 3; typing "3x" then leaves Comienzo1 at 3 while the combined day shows "----".
    if (RechazoComienzo(1).isEmpty()) f.Comienzo1 = EdCom1->text().trimmed().toInt();
    if (RechazoComienzo(2).isEmpty()) f.Comienzo2 = EdCom2->text().trimmed().toInt();
    MuestraCombinado();
}

void TFormAsistenteFundirHorarios::MuestraPaso()
{
    // All panels are hidden first so only the step's own panel ends up shown.
    for (QWidget *w : {Draw3D1, Draw3D2, Draw3D3})
        w->hide();
    FusionHorarios &f = MapaIds;
    // The paths are read back from the labels, converted from the native separators BHorario1Click
    // put there.
    const QString ruta1 = QDir::fromNativeSeparators(LHorario11->text());
    const QString ruta2 = QDir::fromNativeSeparators(LHorario12->text());
    // Previous works only at step 2: step 1 has nothing before it, and step 3 runs the merge and
    // closes.
    BAnterior->setEnabled(Paso > 1 && Paso < 3);
    if (Paso == 1) {
        Draw3D1->show();
        return;
    }
    if (Paso == 2) {
        LHorario21->setText(QFileInfo(ruta1).fileName());
        LHorario22->setText(QFileInfo(ruta2).fileName());
        Draw3D2->show();
        // The counts and start hours are cleared before testing, so each entry into step 2 retests
        // both files and puts back the default start hours over any typed before.
        f.Archivos = 0;
        f.Comienzo1 = f.Comienzo2 = f.Horas1 = f.Horas2 = 0;
        // Both files are tested (the second also after the first failed),
        // each saying why it cannot be merged.
        bool cierra = false;
        // File 1 starts at hour 1 and file 2 right after file 1's hours: with 6 and 5 hours per
        // day, Comienzo1 is 1 and Comienzo2 is 7.
        if (CompruebaArchivo(ruta1, 1)) {
            f.Horas1 = HorasLeidas;
            f.Comienzo1 = 1;
            f.Archivos = 1;
        } else {
            cierra = true;
        }
        if (CompruebaArchivo(ruta2, 2)) {
            f.Horas2 = HorasLeidas;
            f.Comienzo2 = f.Horas1 + 1;
            f.Archivos = 2;
        } else {
            cierra = true;
        }
        // A file that failed its test closes the wizard with Cancel; the merge has not run, so the
        // model is as it was.
        if (cierra) {
            done(plat::RespCancelar);
            return;
        }
        LnHoras1->setText(QString::number(f.Horas1));
        LnHoras2->setText(QString::number(f.Horas2));
        EdCom1->setText(QString::number(f.Comienzo1));
        EdCom2->setText(QString::number(f.Comienzo2));
        MuestraCombinado();
        return;
    }
    // Step 3: the merge, then the wizard closes.
    Draw3D3->show();
    // Next is disabled so the merge cannot start twice; repaint and processEvents draw the step-3
    // message before the merge holds the event loop.
    BSiguiente->setEnabled(false);
    LTexto3->repaint();
    QApplication::processEvents();
    // The data set the merge replaces comes back when the merge fails or
    // the user does not keep it.
    const DatosPrevios previos;
    // Success is assumed first and each failure lowers it: a failed Funde keeps Fundido true with
    // Tag 0, which CombinaHorarios reports as Fallida, while a refused check clears Fundido as
    // well, reported as Cerrada.
    HayErrores = 0;
    Fundido = true;
    Tag = 1;
    if (!f.Funde(ruta1, ruta2)) {
        previos.Restaura();
        Tag = 0;
    } else if (AvisaFusion(QFileInfo(ruta2).fileName()); !ComprueboFusion()) {
        previos.Restaura();
        Fundido = false;
        Tag = 0;
    }
    // Tag, as the merge and checks left it, chooses Ok or Cancel as the dialog's result.
    done(Tag == 1 ? plat::RespOk : plat::RespCancelar);
}

namespace {

// Room for the lists a message names: the message buffer's width would cut
// them.
constexpr int kTextoLista = 8000;

// The names, one a line, at most ten, and how many more.
QString Lista(const QStringList &nombres)
{
    // At most ten names stay; the rest are counted in one SYMas line. With 13 names, 10 lines are
    // followed by a line for 3 more.
    QStringList lineas = nombres.mid(0, 10);
    if (nombres.size() > 10) lineas << MensajeF(txt::Otros::SYMas, {int(nombres.size() - 10)});
    return lineas.join(QLatin1Char('\n'));
}

} // namespace

void TFormAsistenteFundirHorarios::AvisaFusion(const QString &archivo2)
{
    // One paragraph is built for each kind of loss, and the paragraphs are joined with a blank
    // line.
    const FusionHorarios &f = MapaIds;
    QStringList parrafos;
    // The reasons for the unplaced sessions go one per line inside the one paragraph, each only
    // when its count is above zero.
    if (f.SinColocar() > 0) {
        QStringList motivos;
        if (f.FueraDelDia > 0) motivos << MensajeF(txt::Otros::SFusionFueraDia, {f.FueraDelDia, NHoras});
        if (f.CruzanCorte > 0) motivos << MensajeF(txt::Otros::SFusionCruzanCorte, {f.CruzanCorte});
        if (f.Cerradas > 0) motivos << MensajeF(txt::Otros::SFusionCerradas, {f.Cerradas});
        if (f.Coinciden > 0) motivos << MensajeF(txt::Otros::SFusionCoinciden, {f.Coinciden});
        parrafos << MensajeF(txt::Otros::SFusionSinColocar, {f.SinColocar(), motivos.join(QLatin1Char('\n'))},
                             kTextoLista);
    }
    if (f.SinHorario2) parrafos << MensajeF(txt::Otros::SFusionSegundoSinHorario, {archivo2}, kTextoLista);
    if (!f.CortesFuera.empty()) {
        QStringList horas;
        // The break hours left out are listed in one line, separated by commas.
        for (int h : f.CortesFuera)
            horas << QString::number(h);
        parrafos << MensajeF(txt::Otros::SFusionCortesFuera, {horas.join(QStringLiteral(", "))});
    }
    if (f.TextosFuera > 0) parrafos << MensajeF(txt::Otros::SFusionTextosFuera, {NHoras, f.TextosFuera});
    if (!f.LineasFuera.empty())
        parrafos << MensajeF(
            txt::Otros::SFusionLineasFuera,
            {int(f.LineasFuera.size()), Lista(QStringList(f.LineasFuera.begin(), f.LineasFuera.end()))},
            kTextoLista);
    if (!f.CondicionesFuera.empty()) {
        QStringList registros;
        for (const FusionHorarios::Nombrado &r : f.CondicionesFuera) {
            // Each record is labelled by its kind: Profesores and Grupos have their own text, and
            // any other kind takes the classroom text.
            const TextoDef &clase = r.tipo == FusionHorarios::Profesores ? txt::Otros::SFusionProfesor
                                    : r.tipo == FusionHorarios::Grupos   ? txt::Otros::SFusionGrupo
                                                                         : txt::Otros::SFusionAula;
            registros << MensajeF(clase, {r.abrev.trimmed()});
        }
        parrafos << MensajeF(txt::Otros::SFusionCondicionesFuera, {Lista(registros)}, kTextoLista);
    }
    // With nothing lost no box is shown.
    if (parrafos.isEmpty()) return;
    plat::Ui().Caja(parrafos.join(QStringLiteral("\n\n")), TituloInformacion, plat::Icono::Informacion,
                    plat::Botones::Ok);
}

bool TFormAsistenteFundirHorarios::ComprueboFusion()
{
    // The checks number their rows by the tables' lines.
    LlenaTablasDatos();
    // A data set that passes every check is kept without a question.
    if (CompruebaDatosGen()) return true;
    QStringList filas;
    int mas = 0;
    for (const LineaError &e : LeeErrores()) {
        // Only rows with a LINEA of zero or more are listed. The first ten give their text and the
        // rest are counted: 14 such rows show 10 texts and a line for 4 more.
        if (e.LINEA < 0) continue;
        if (filas.size() < 10)
            filas << e.TEXTO;
        else
            ++mas;
    }
    if (mas > 0) filas << MensajeF(txt::Otros::SYMas, {mas});
    const int r = plat::Ui().Caja(MensajeF(txt::Otros::SFusionNoPasa, {filas.join(QLatin1Char('\n'))}),
                                  TituloAdvertencia, plat::Icono::Pregunta, plat::Botones::SiNo);
    // Only a Yes keeps the merged data set; No makes MuestraPaso restore the one before.
    return r == plat::RespSi;
}

ResultadoFusion CombinaHorarios(Principal &p, bool desdeDatos)
{
    // The data set's windows go before their working tables are made again,
    // whichever menu the command came from: a window left open would hold
    // its tables, which could then not be made, and show them emptied
    // behind the wizard.
    bool ventanas = MarcoDatos != nullptr;
    // Any nonzero entry of SolucAbierta, or a MarcoDatos, counts as an open window.
    for (int abierta : p.SolucAbierta)
        ventanas = ventanas || abierta;
    if (desdeDatos || ventanas) {
        // When PuedeDejarDatos refuses, the command ends as Cancelada before any window is closed.
        if (!PuedeDejarDatos()) return ResultadoFusion::Cancelada;
        // EventosDatos is 0 only while the windows close, and 1 again afterwards.
        EventosDatos = 0;
        p.CierraVentanas();
        EventosDatos = 1;
    }
    // A window closed just before, still to be freed, lets go of its tables.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Tables that cannot be made (the user was told which and why) leave
    // nothing to merge into: the data set stays as it was.
    if (!CreaTablasTrabajo()) return ResultadoFusion::Cerrada;
    int tag = 0;
    bool fundido = false;
    {
        TFormAsistenteFundirHorarios asistente(p.Ventana());
        TraduceForm(&asistente);
        asistente.exec();
        tag = asistente.Tag;
        fundido = asistente.Fundido;
    }
    // The order decides the result: without a merge it is Cerrada whatever Tag says, and only a
    // merge that set no Tag 1 is Fallida.
    if (!fundido) return ResultadoFusion::Cerrada;
    if (tag != 1) return ResultadoFusion::Fallida;
    DatosCargados = HaySolucion = SolucionModificada = DatosModificados = ClavesPendientes = 1;
    Regenerado = 0;
    // Each of the six cell layouts shows from hour 1 to the merged data set's NHoras.
    for (ConfCelda *c : {&ConfCeldaGrupo, &ConfCeldaGrupos, &ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaAula,
                         &ConfCeldaAulas}) {
        c->Rec.HoraDesde = 1;
        c->Rec.HoraHasta = NHoras;
    }
    // The default layouts show every name and line of the merged data set
    // from the first view on.
    AjustaVistasADatos();
    // The merged data set is named anonimo.dat in the last data folder, or in the current folder
    // when UltimoDir is empty.
    const QString carpeta = UltimoDir.isEmpty() ? plat::DirActual() : UltimoDir;
    ArchivoDatos = QDir(carpeta).filePath(QStringLiteral("anonimo.dat"));
    return ResultadoFusion::Fundida;
}

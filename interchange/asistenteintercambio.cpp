/*
 * The two converter wizards share one base that builds a heading, a radio group of systems in two
 * columns and a wait label, and drives two steps. Step 1 shows the choice; on step 2 MuestraPaso
 * hands over to the subclass's Actua, which either closes at once, or resets the hand-shake key,
 * starts the chosen converter and waits. During the wait a timer reads the key every 200 ms, and
 * the converter's Terminado signal reads it once more. A key that is no longer 0 stops the timer
 * and the converter and calls the subclass's FinEspera, which closes the wizard. Import and export
 * differ only in their option tables, the options that close at once and the answer they close
 * with.
 */
#include "interchange/asistenteintercambio.h"

#include "core/intercambio.h"
#include "core/principal.h"
#include "interchange/asistenteintercambio_textos.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "ui/traduccion.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Each constructor sets its pointer, and each destructor clears it only while it still points to
// that wizard, so a newer wizard's pointer is left alone.
TFormAsistenteImportarDatos *FormAsistenteImportarDatos = nullptr;
TFormAsistenteExportar *FormAsistenteExportar = nullptr;

namespace {

// How often, in milliseconds, the wait reads the hand-shake key again.
constexpr int kIntervaloEsperaMs = 200;

} // namespace

// argumento_ keeps only the pointer, so the text must outlive the wizard; both subclasses pass
// string literals.
AsistenteIntercambio::AsistenteIntercambio(QWidget *owner, const QString &nombre, const TextoDef &caption,
                                           const Textos &textos, QSize cliente, int contextoAyuda,
                                           const TextoDef &grupo, const TextoDef &texto11,
                                           const std::vector<Opcion> &opciones, const char *argumento)
    : Asistente(owner, nombre, caption, textos, cliente, contextoAyuda, 2), opciones_(opciones),
      argumento_(argumento)
{
    LTexto11 = Nombra(new QLabel(Cuerpo), texto11);
    LTexto11->setWordWrap(true);
    QFont negrita(QStringLiteral("Arial"));
    negrita.setBold(true);
    negrita.setPointSize(10);
    LTexto11->setFont(negrita);
    LTexto11->setStyleSheet(QStringLiteral("color: #800000;"));

    // Each button's id is its index in opciones_, so checkedId() is directly an index into that
    // table.
    RadioGroup1 = Nombra(new QGroupBox(Cuerpo), grupo);
    Opciones = new QButtonGroup(this);
    Opciones->setExclusive(true);
    auto *rejilla = new QGridLayout(RadioGroup1);
    rejilla->setHorizontalSpacing(24);
    rejilla->setVerticalSpacing(2);
    // Rows are half the options, rounded up, and items fill the first column first: with 21
    // options filas is 11, so item 14 goes to row 3 of column 1, and the second column ends one
    // short.
    const int filas = int(opciones_.size() + 1) / 2;
    for (int i = 0; i < int(opciones_.size()); ++i) {
        auto *b = Nombra(new QRadioButton(RadioGroup1), opciones_[size_t(i)].texto);
        Opciones->addButton(b, i);
        rejilla->addWidget(b, i % filas, i / filas);
    }

    // Its text is set at run time by Espera and by the Terminado handler, so it is kept out of the
    // translation.
    LEspera = new QLabel(Cuerpo);
    LEspera->setObjectName(QStringLiteral("LEspera"));
    LEspera->setWordWrap(true);
    LEspera->setAlignment(Qt::AlignCenter);
    QFont espera = LEspera->font();
    espera.setPointSize(espera.pointSize() + 1);
    LEspera->setFont(espera);
    NoTraducir(LEspera);

    auto *todo = new QVBoxLayout(Cuerpo);
    todo->setContentsMargins(16, 12, 16, 12);
    todo->addWidget(LTexto11);
    todo->addWidget(RadioGroup1, 1);
    todo->addWidget(LEspera, 1);

    espera_.setInterval(kIntervaloEsperaMs);
    connect(&espera_, &QTimer::timeout, this, [this] { MiraTransformado(); });
    // Terminado can arrive after the wait is over, for example after Anterior or Cerrar;
    // Esperando() is then false and nothing is shown.
    connect(&Proceso, &ProcesoTransformador::Terminado, this, [this] {
        // Most converters write the key and end at once: only one that ended
        // without writing it is said to have done so.
        if (!Esperando() || MiraTransformado()) return;
        LEspera->setText(Mensaje(txt::Otros::STransformadorAcabado));
    });
}

// QButtonGroup::checkedId returns -1 while no button is checked, as in the export wizard before
// the user chooses.
int AsistenteIntercambio::Elegido() const
{
    return Opciones->checkedId();
}

// An index without a button is ignored, because button() then returns null.
void AsistenteIntercambio::Elige(int indice)
{
    if (QAbstractButton *b = Opciones->button(indice)) b->setChecked(true);
}

// Every part is hidden first, so going from step 2 back to 1 leaves neither the wait text nor the
// group box in a stale state.
void AsistenteIntercambio::MuestraPaso()
{
    RadioGroup1->hide();
    LTexto11->hide();
    LEspera->hide();
    BAnterior->setVisible(Paso != 1);
    BSiguiente->setVisible(Paso != 2);
    if (Paso == 1) {
        RadioGroup1->show();
        LTexto11->show();
        BSiguiente->show();
        // Told when a converter is to be waited for (Reinicia).
        PonTransformado(0, false);
        return;
    }
    // Step 2 shows nothing of its own: Actua decides whether the wizard closes, waits, or goes
    // back to step 1.
    Actua();
}

void AsistenteIntercambio::BAnteriorClick()
{
    // On step 1 there is nothing to go back to, and no wait or converter needs ending.
    if (Paso <= 1) return;
    // The timer and the converter are ended before the step changes, so a late key cannot call
    // FinEspera and close the wizard after the user went back.
    TerminaEspera();
    --Paso;
    MuestraPaso();
}

void AsistenteIntercambio::BCerrarClick()
{
    TerminaEspera();
    // Set after TerminaEspera, which does not touch the flag; Espera clears it again on the next
    // wait.
    EsperaCancelada = true;
    done(plat::RespCancelar);
}

bool AsistenteIntercambio::Reinicia()
{
    // A key that cannot be put back to 0 may still hold the answer of an
    // earlier run, which would pass for this converter's.
    return PonTransformado(0);
}

bool AsistenteIntercambio::LanzaTransformador(const Transformador &t)
{
    QString error;
    // The converter is given the wizard's word and the native window id; on failure Lanza fills
    // error, which is shown as it is.
    if (Proceso.Lanza(t, QLatin1String(argumento_), quintptr(winId()), &error)) return true;
    plat::Ui().Caja(error, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    return false;
}

void AsistenteIntercambio::Espera(bool conTransformador)
{
    // A new wait starts uncancelled, whatever an earlier Cerrar left behind.
    EsperaCancelada = false;
    LEspera->setText(
        Mensaje(conTransformador ? txt::Otros::SEsperaTransformador : txt::Otros::SEsperaSinTransformador));
    LEspera->show();
    espera_.start();
}

// Returns false while the key still reads 0, so the timer keeps running; it is the only place
// FinEspera is called from.
bool AsistenteIntercambio::MiraTransformado()
{
    if (LeeTransformado() == 0) return false;
    // The timer is stopped before FinEspera closes the wizard, so no further timeout reads the key
    // again.
    TerminaEspera();
    FinEspera();
    return true;
}

void AsistenteIntercambio::TerminaEspera()
{
    espera_.stop();
    Proceso.Termina();
}

// ------------------------------------------------------------------- import

const std::vector<AsistenteIntercambio::Opcion> &TFormAsistenteImportarDatos::Fuentes()
{
    namespace t = txt::AsistenteImportarDatos;
    // Built once on the first call. Items 0 to 3 and 20 close at once in Actua; item 19, with no
    // program, still resets the key and waits for it.
    static const std::vector<Opcion> fuentes{
        {t::RadioGroup1_0, {}},
        {t::RadioGroup1_1, {}},
        {t::RadioGroup1_2, {}},
        {t::RadioGroup1_3, {}},
        {t::RadioGroup1_4, {"TransZelvarDelphos"}},
        {t::RadioGroup1_5, {"TransZelvarValencia"}},
        {t::RadioGroup1_6, {"ZelvarIES", true}},
        {t::RadioGroup1_7, {"TransZelvarSaga"}},
        {t::RadioGroup1_8, {"TransZelvarSauce"}},
        {t::RadioGroup1_9, {"TransZelvarSeneca"}},
        {t::RadioGroup1_10, {"TransZelvarSice"}},
        {t::RadioGroup1_11, {"TransZelvarRayuela"}},
        {t::RadioGroup1_12, {"TransZelvarDAE"}},
        {t::RadioGroup1_13, {"TransZelvarIB"}},
        {t::RadioGroup1_14, {"TransZelvarYedra"}},
        {t::RadioGroup1_15, {"TransZelvarItaca"}},
        {t::RadioGroup1_16, {"TransZelvarPeKade"}},
        {t::RadioGroup1_17, {"TransZelvarRacima"}},
        {t::RadioGroup1_18, {"TransZelvarXadeCSV"}},
        {t::RadioGroup1_19, {}},
        {t::RadioGroup1_20, {}},
    };
    return fuentes;
}

// Help context 10048 and the word passed to the converters ("exportar") belong to the import.
TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget *owner)
    : AsistenteIntercambio(owner, QStringLiteral("FormAsistenteImportarDatos"),
                           txt::AsistenteImportarDatos::FormAsistenteImportarDatos,
                           {txt::AsistenteImportarDatos::LTitulo, txt::AsistenteImportarDatos::BAnterior,
                            txt::AsistenteImportarDatos::BSiguiente, txt::AsistenteImportarDatos::BAyuda,
                            txt::AsistenteImportarDatos::BCerrar},
                           QSize(731, 361), 10048, txt::AsistenteImportarDatos::RadioGroup1,
                           txt::AsistenteImportarDatos::LTexto11, Fuentes(), "exportar")
{
    // The first source is preselected, so Elegido is never -1 until the user changes it.
    Elige(0);
    FormAsistenteImportarDatos = this;
    // Step 1 is shown here, not by the base constructor, where the virtual calls would not yet
    // reach this class.
    MuestraPaso();
}

TFormAsistenteImportarDatos::~TFormAsistenteImportarDatos()
{
    if (FormAsistenteImportarDatos == this) FormAsistenteImportarDatos = nullptr;
}

void TFormAsistenteImportarDatos::Actua()
{
    BAnterior->show();
    // Tag holds the chosen index for the caller once the wizard has closed, and for FinEspera and
    // BCerrarClick.
    Tag = Elegido();
    // The subject catalogue belongs to the first source only. A converter
    // of this user made it: anything else of that name stays.
    if (Tag != 0) {
        const QString ztemp = plat::BuscaArchivo(plat::RutaLocal(QStringLiteral("C:\\ZTEMP")));
        for (const char *n : {"MATIB.DBF", "MATIB.MDX"})
            plat::BorraArchivoPropio(plat::BuscaArchivo(plat::Une(ztemp, QLatin1String(n))));
    }
    // Out-of-range choices and sources 0 to 3 and 20 close with OK at once, leaving Tag for the
    // caller.
    if (Tag < 0 || Tag >= int(opciones_.size()) || Tag <= 3 || Tag == 20) {
        done(plat::RespOk);
        return;
    }
    const Transformador &t = opciones_[size_t(Tag)].transformador;
    // A key that cannot be reset or a converter that cannot be started sends the user back to the
    // choice, already told why.
    if (!Reinicia() || (t.programa && !LanzaTransformador(t))) {
        Paso = 1;
        MuestraPaso();
        return;
    }
    // Source 19 has no program, so it waits for the key with the message for a wait without a
    // converter.
    Espera(t.programa != nullptr);
}

void TFormAsistenteImportarDatos::FinEspera()
{
    // "IES 2000" is imported however its converter ended.
    done(Tag == kFuenteIES ? plat::RespCancelar : plat::RespOk);
}

void TFormAsistenteImportarDatos::BCerrarClick()
{
    // Closing while "IES 2000" is converting still imports what it left.
    if (!(Tag == kFuenteIES && Paso == 2)) Tag = -1;
    AsistenteIntercambio::BCerrarClick();
}

// ------------------------------------------------------------------- export

const std::vector<AsistenteIntercambio::Opcion> &TFormAsistenteExportar::Destinos()
{
    namespace t = txt::AsistenteExportar;
    // Items 0 to 2, 15 and 21 close at once in Actua; item 20, with no program, resets the key and
    // waits for it.
    static const std::vector<Opcion> destinos{
        {t::RadioGroup1_0, {}},
        {t::RadioGroup1_1, {}},
        {t::RadioGroup1_2, {}},
        {t::RadioGroup1_3, {"TransZelvarDelphos"}},
        {t::RadioGroup1_4, {"TransZelvarValencia"}},
        {t::RadioGroup1_5, {"ZelvarIES", true}},
        {t::RadioGroup1_6, {"TransZelvarSaga"}},
        {t::RadioGroup1_7, {"TransZelvarSauce"}},
        {t::RadioGroup1_8, {"TransZelvarSeneca"}},
        {t::RadioGroup1_9, {"TransZelvarSice"}},
        {t::RadioGroup1_10, {"TransZelvarRayuela"}},
        {t::RadioGroup1_11, {"TransZelvarDAE"}},
        {t::RadioGroup1_12, {"TransZelvarIB"}},
        {t::RadioGroup1_13, {"TransZelvarEduca"}},
        {t::RadioGroup1_14, {"TransZelvarYedra"}},
        {t::RadioGroup1_15, {}},
        {t::RadioGroup1_16, {"TransZelvarItaca"}},
        {t::RadioGroup1_17, {"TransZelvarPeKade"}},
        {t::RadioGroup1_18, {"TransZelvarRacima"}},
        {t::RadioGroup1_19, {"TransZelvarXadeCSV"}},
        {t::RadioGroup1_20, {}},
        {t::RadioGroup1_21, {}},
    };
    return destinos;
}

// Help context 10050 and the word "importar" belong to the export; no item is preselected, so
// Elegido starts at -1.
TFormAsistenteExportar::TFormAsistenteExportar(QWidget *owner)
    : AsistenteIntercambio(owner, QStringLiteral("FormAsistenteExportar"),
                           txt::AsistenteExportar::FormAsistenteExportar,
                           {txt::AsistenteExportar::LTitulo, txt::AsistenteExportar::BAnterior,
                            txt::AsistenteExportar::BSiguiente, txt::AsistenteExportar::BAyuda,
                            txt::AsistenteExportar::BCerrar},
                           QSize(634, 359), 10050, txt::AsistenteExportar::RadioGroup1,
                           txt::AsistenteExportar::LTexto11, Destinos(), "importar")
{
    FormAsistenteExportar = this;
    MuestraPaso();
}

TFormAsistenteExportar::~TFormAsistenteExportar()
{
    if (FormAsistenteExportar == this) FormAsistenteExportar = nullptr;
}

void TFormAsistenteExportar::Actua()
{
    BAnterior->show();
    const int i = Elegido();
    // These destinations need no converter: the user is told the process is done and the wizard
    // closes.
    if (i == 0 || i == 1 || i == 2 || i == 15 || i == 21) {
        plat::Ui().Caja(Mensaje(txt::Otros::SProcesoFin), TituloInformacion, plat::Icono::Informacion,
                        plat::Botones::Ok);
        done(plat::RespOk);
        return;
    }
    // Reached when Elegido is -1, since the export preselects nothing.
    if (i < 0 || i >= int(opciones_.size())) {
        // No target: nothing would ever answer a wait. The export wrote its
        // tables before the wizard showed; the user is told where.
        plat::Ui().Caja(MensajeF(txt::Otros::SExportarSinDestino, {QDir::toNativeSeparators(CarpetaExport()),
                                                                   QDir::toNativeSeparators(CarpetaZTemp())}),
                        TituloInformacion, plat::Icono::Informacion, plat::Botones::Ok);
        done(plat::RespOk);
        return;
    }
    const Transformador &t = opciones_[size_t(i)].transformador;
    if (!Reinicia() || (t.programa && !LanzaTransformador(t))) {
        Paso = 1;
        MuestraPaso();
        return;
    }
    // Item 20 has no program, so only the key is waited for.
    Espera(t.programa != nullptr);
}

// Every destination that was waited for closes with OK, however its converter ended.
void TFormAsistenteExportar::FinEspera()
{
    done(plat::RespOk);
}

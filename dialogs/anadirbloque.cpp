#include "dialogs/anadirbloque.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "dialogs/anadiraulas.h"
#include "dialogs/anadirbloque_textos.h"
#include "dialogs/anadirprofes.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/foco.h"
#include "ui/giro.h"
#include "ui/navegador.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The capacity of the teachers' and rooms' tables.
constexpr int kCapacidad = 1000;
// The width of their ABREV field.
constexpr std::size_t kAnchoAbrev = 10;

QStringList Campos(bool profes, bool escritos)
{
    if (profes) {
        QStringList c{QStringLiteral("ABREV"),   QStringLiteral("NOMBRE"),  QStringLiteral("DEPART"),
                      QStringLiteral("MAXHDIA"), QStringLiteral("MINHDIA"), QStringLiteral("PREF"),
                      QStringLiteral("CUAD1"),   QStringLiteral("CUAD2")};
        if (!escritos) c.prepend(QStringLiteral("N"));
        return c;
    }
    return {QStringLiteral("ABREV"),   QStringLiteral("NOMBRE"), QStringLiteral("EDIFICIO"),
            QStringLiteral("MAXALUM"), QStringLiteral("PREF"),   QStringLiteral("CUAD1"),
            QStringLiteral("CUAD2")};
}

bool Entero(const QString &campo)
{
    return campo == QLatin1String("MAXHDIA") || campo == QLatin1String("MINHDIA") ||
           campo == QLatin1String("MAXALUM") || campo == QLatin1String("N");
}

void Informa(const plat::ErrorTabla &e)
{
    plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Error, plat::Botones::Ok);
}

void Advierte(const QString &texto)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

// A text field as a key compares it: without its trailing blanks.
QString SinBlancos(const QString &s)
{
    QString r = s;
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    return r;
}

} // namespace

FormaAnadirBloque::FormaAnadirBloque(QWidget *owner, bool profes)
    : FormaModal(owner), profes_(profes), campos_(Campos(profes, false)), escritos_(Campos(profes, true)),
      trabajo_(std::make_unique<plat::Tabla>(QStringLiteral("Zelvar"), profes ? QStringLiteral("PROF.DBF")
                                                                              : QStringLiteral("AULA.DBF"))),
      scratch_(profes ? &DataMod->TablaProfTemp : &DataMod->TablaAulaTemp)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    LExplica = new QLabel(this);
    LExplica->setObjectName(QStringLiteral("LExplica"));
    LExplica->setWordWrap(true);
    BOK = new QPushButton(this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BCancelar = new QPushButton(this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BAnadirBloque = new QPushButton(this);
    BAnadirBloque->setObjectName(QStringLiteral("BAnadirBloque"));
    BAnadirBloque->setMaximumWidth(290);
    EdNumProf = new Giro(this);
    EdNumProf->setObjectName(QStringLiteral("EdNumProf"));
    EdNumProf->setRange(1, 99);
    EdNumProf->setValue(5);
    // The texts a block's rows take theirs from: an abbreviation leaves two
    // characters for the number, a name room for a blank and the number.
    EdAbrevEmpieza = new QLineEdit(this);
    EdAbrevEmpieza->setObjectName(QStringLiteral("EdAbrevEmpieza"));
    dialogo::CajaGuardable(EdAbrevEmpieza, {8});
    EdNombreEmpieza = new QLineEdit(this);
    EdNombreEmpieza->setObjectName(QStringLiteral("EdNombreEmpieza"));
    dialogo::CajaGuardable(EdNombreEmpieza, {70});
    wwDBNavigator1 = new Navegador(
        this, QStringLiteral("wwDBNavigator1"),
        {{kNavPrimero}, {kNavAnterior}, {kNavSiguiente}, {kNavUltimo}, {kNavInsertar}, {kNavBorrar}});
    const TextoDef *pistas[6] = {&txt::Otros::SIrPrimerRegistro,    &txt::Otros::SIrRegistroAnterior,
                                 &txt::Otros::SIrSiguienteRegistro, &txt::Otros::SIrUltimoRegistro,
                                 &txt::Otros::SInsertarRegistro,    &txt::Otros::SBorrarRegistroActual};
    for (int b = kNavPrimero; b <= kNavBorrar; ++b)
        if (QToolButton *t = wwDBNavigator1->BotonDe(b)) t->setToolTip(Mensaje(*pistas[b]));
    Grid = new RejillaDatos(this);
    Grid->setObjectName(profes ? QStringLiteral("DBGridProfes") : QStringLiteral("DBGridAulas"));
    Grid->PonOpcionesTeclas(RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar |
                            RejillaDatos::kEnterATab);
    Grid->setMinimumHeight(300);

    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    connect(BAnadirBloque, &QPushButton::clicked, this, [this] { BAnadirBloqueClick(); });
    scratch_->BeforePost = [this](plat::Tabla &) { AntesDePostar(); };
    // An abbreviation typed that another row or record holds is refused in
    // its cell, the old value back, as the data-entry window refuses it.
    scratch_->OnFieldChange = [this](plat::Tabla &t, plat::Campo &c) {
        if (!tecleado_) return;
        // Nor a letter the data file cannot hold, in any field.
        dialogo::CompruebaLetras(c, this);
        // Nor a teacher's daily minimum above the maximum, as the teachers'
        // tab refuses it.
        if (const QString rechazo = dialogo::RechazoMaxMinHoras(t, c); !rechazo.isEmpty())
            dialogo::RechazaValor(rechazo, this);
        if (c.FieldName().compare(QLatin1String("ABREV"), Qt::CaseInsensitive) != 0) return;
        const QString rechazo =
            AbrevRechazada(c.AsString(), t.State() == plat::EstadoTabla::Insercion ? -1 : t.RecNo() - 1);
        if (!rechazo.isEmpty()) dialogo::RechazaValor(rechazo, this);
    };
}

FormaAnadirBloque::~FormaAnadirBloque()
{
    Grid->PonTabla(nullptr);
    wwDBNavigator1->PonTabla(nullptr);
    scratch_->BeforePost = nullptr;
    scratch_->OnFieldChange = nullptr;
    try {
        if (scratch_->State() == plat::EstadoTabla::Edicion ||
            scratch_->State() == plat::EstadoTabla::Insercion)
            scratch_->Cancel();
        trabajo_->Close();
    } catch (const plat::ErrorTabla &) {
        // The scratch copy is the dialog's own; nothing is lost with it.
    }
}

void FormaAnadirBloque::Construye(QWidget *esquema, const QString &nombrePrefijo, const QString &abrevPrefijo,
                                  std::vector<ColumnaTabla> columnas)
{
    auto *todo = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    todo->addLayout(cabecera);
    cabecera->addWidget(LExplica, 1);
    cabecera->addWidget(BOK);
    cabecera->addWidget(BCancelar);
    BOK->setDefault(true);

    auto *cuerpo = new QHBoxLayout;
    todo->addLayout(cuerpo, 1);
    auto *izquierda = new QVBoxLayout;
    esquema_ = esquema;
    esquema->setMaximumWidth(290);
    izquierda->addWidget(esquema);
    izquierda->addWidget(BAnadirBloque);
    izquierda->addStretch();
    cuerpo->addLayout(izquierda);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(wwDBNavigator1, 0, Qt::AlignLeft);
    derecha->addWidget(Grid, 1);
    cuerpo->addLayout(derecha, 1);

    EdNombreEmpieza->setText(nombrePrefijo);
    EdAbrevEmpieza->setText(abrevPrefijo);
    Abre();
    Grid->PonTabla(scratch_);
    Grid->FijaColumnas(std::move(columnas));
    Grid->PonLineasTitulo(2);
    wwDBNavigator1->PonTabla(scratch_);
    scratch_->First();
    tecleado_ = true;
}

void FormaAnadirBloque::Abre()
{
    trabajo_->SetIndexName(QStringLiteral("ABREV"));
    trabajo_->Open();
    // The empty row a data-entry grid leaves in an empty table is no teacher
    // or room: it is not copied, and goes on OK.
    vacia_ = -1;
    if (trabajo_->RecordCount() == 1) {
        trabajo_->First();
        if (trabajo_->FieldByName(QStringLiteral("NOMBRE")).AsString().isEmpty()) vacia_ = trabajo_->RecNo();
    }
    if (!scratch_->Active()) scratch_->Open();
    scratch_->EmptyTable();
    scratch_->SetIndexName(QStringLiteral("ABREV"));
    origen_.clear();
    for (trabajo_->First(); !trabajo_->Eof() && scratch_->RecordCount() < kCapacidad; trabajo_->Next()) {
        if (trabajo_->RecNo() == vacia_) continue;
        scratch_->Append();
        for (const QString &c : campos_)
            scratch_->FieldByName(c).SetValue(trabajo_->FieldByName(c).Value());
        scratch_->Post();
        origen_[scratch_->RecNo() - 1] =
            SinBlancos(trabajo_->FieldByName(QStringLiteral("ABREV")).AsString());
    }
}

bool FormaAnadirBloque::PrefijosGuardables()
{
    return dialogo::GuardablesAhora(esquema_);
}

QString FormaAnadirBloque::AbrevRechazada(const QString &abrev, std::int64_t registro)
{
    const QString a = SinBlancos(abrev);
    const std::vector<std::uint32_t> filas = scratch_->Filas();
    if (a.trimmed().isEmpty()) {
        const auto fila = std::find(filas.begin(), filas.end(), registro);
        const int n = registro < 0 ? scratch_->FilaInsercion() : int(fila - filas.begin());
        return MensajeF(txt::Otros::SSinAbrevBloque, {QString::number(n + 1)});
    }
    // A listed row retyped renames its record (OK): not the row that
    // stands for the undetermined teacher or room, nor a teacher while the
    // data set forbids changing names.
    if (const auto o = origen_.find(registro); o != origen_.end() && o->second != a) {
        if (o->second == QLatin1String("*")) return Mensaje(txt::Otros::SAbrevIndetFija);
        if (profes_ && NoNuevosNombres) return Mensaje(txt::Otros::SAbrevProfFija);
    }
    auto repetida = [&a](const QString &nombre) {
        return MensajeF(txt::Otros::SAbrevRepetidaBloque, {a, nombre.isEmpty() ? a : nombre});
    };
    const int iAbrev = scratch_->FieldByName(QStringLiteral("ABREV")).Index();
    const int iNombre = scratch_->FieldByName(QStringLiteral("NOMBRE")).Index();
    for (std::uint32_t r : filas)
        if (r != registro && SinBlancos(scratch_->ValorGuardado(r, iAbrev).toString()) == a)
            return repetida(scratch_->ValorGuardado(r, iNombre).toString());
    // A record whose copy in the list is this row keeps its abbreviation;
    // any other holder of it stays in the table (OK deletes nothing), and
    // the row would be written over it.
    if (const auto o = origen_.find(registro); o != origen_.end() && o->second == a) return {};
    if (trabajo_->FindKey({a}) && trabajo_->RecNo() != vacia_)
        return repetida(trabajo_->FieldByName(QStringLiteral("NOMBRE")).AsString());
    return {};
}

bool FormaAnadirBloque::ListaRechazada()
{
    const int iAbrev = scratch_->FieldByName(QStringLiteral("ABREV")).Index();
    for (std::uint32_t r : scratch_->Filas()) {
        const QString rechazo = AbrevRechazada(scratch_->ValorGuardado(r, iAbrev).toString(), r);
        if (rechazo.isEmpty()) continue;
        plat::Marca m;
        m.registro = r;
        scratch_->GotoBookmarkIfValid(m);
        Advierte(rechazo);
        return true;
    }
    return false;
}

void FormaAnadirBloque::BAnadirBloqueClick()
{
    if (!GirosAceptables(this)) return;
    const int n = EdNumProf->value();
    if (n < 1 || !PrefijosGuardables()) return;
    tecleado_ = false;
    const auto tecleado = qScopeGuard([this] { tecleado_ = true; });
    try {
        if (scratch_->State() != plat::EstadoTabla::Consulta) scratch_->Post();
        const std::string puntos(200, '.');
        for (int k = 0; k < n; ++k) {
            int h = 1;
            auto abrev = [&] { return EdAbrevEmpieza->text() + QString::asprintf("%02d", h); };
            // An abbreviation longer than the field is looked up and kept
            // cut to it: Pr100 would be found as Pr10 for ever, and written
            // over that row on OK.
            auto larga = [&] { return plat::AAnsi(abrev()).size() > kAnchoAbrev; };
            // The lowest number free in the working table and in the list
            // alike: one that a record holds although the list no longer
            // shows it would be written over that record on OK.
            while (!larga() && (trabajo_->FindKey({abrev()}) || scratch_->FindKey({abrev()})))
                ++h;
            if (larga()) {
                Advierte(MensajeF(txt::Otros::SAbrevBloqueLarga, {abrev(), QString::number(kAnchoAbrev)}));
                return;
            }
            scratch_->Append();
            scratch_->FieldByName(QStringLiteral("ABREV")).SetAsString(abrev());
            scratch_->FieldByName(QStringLiteral("NOMBRE"))
                .SetAsString(EdNombreEmpieza->text() + QLatin1Char(' ') + QString::number(h));
            ValoresBloque(*scratch_);
            scratch_->FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(puntos);
            scratch_->FieldByName(QStringLiteral("CUAD2")).SetAsAnsi(puntos);
            scratch_->FieldByName(QStringLiteral("PREF")).Clear();
            scratch_->Post();
        }
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
    }
}

void FormaAnadirBloque::BOKClick()
{
    try {
        if (scratch_->State() != plat::EstadoTabla::Consulta) scratch_->Post();
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
        return;
    } catch (const plat::Aborta &) {
        return;
    }
    // Nothing is written while two rows would fall on one record.
    if (ListaRechazada()) return;
    try {
        AlConfirmar();
        plat::Tabla &t = *trabajo_;
        if (vacia_ >= 0) {
            plat::Marca m;
            m.registro = vacia_;
            if (t.GotoBookmarkIfValid(m)) t.Delete();
            vacia_ = -1;
        }
        ProfRec *lista = profes_ ? ListaProf : ListaAula;
        const int capacidad = profes_ ? MaxProf : MaxAula;
        std::vector<int> dados;
        auto libre = [&] {
            for (int s = 0; s < capacidad; ++s)
                if (lista[s].ID == IdVacio && std::find(dados.begin(), dados.end(), s) == dados.end())
                    return s;
            return -1;
        };
        // The rows from the first that finds no room on are not written.
        int sinSitio = 0;
        auto lleno = [&] {
            for (; !scratch_->Eof(); scratch_->Next())
                ++sinSitio;
        };
        for (scratch_->First(); !scratch_->Eof(); scratch_->Next()) {
            if (t.RecordCount() >= kCapacidad) {
                lleno();
                break;
            }
            const QString abrev = scratch_->FieldByName(QStringLiteral("ABREV")).AsString();
            // A listed row under another abbreviation is its record renamed.
            const auto origen = origen_.find(scratch_->RecNo() - 1);
            const bool renombra = origen != origen_.end() && origen->second != SinBlancos(abrev);
            if (!t.FindKey({renombra ? origen->second : abrev})) {
                const int slot = lista ? libre() : -1;
                if (slot < 0) {
                    lleno();
                    break;
                }
                const int antes = t.RecordCount();
                t.Append();
                t.FieldByName(QStringLiteral("N")).SetAsInteger(10 * (antes + 1));
                t.FieldByName(QStringLiteral("ID")).SetAsInteger(slot);
                dados.push_back(slot);
            } else {
                t.Edit();
                if (renombra)
                    cambiadas_.push_back(
                        {t.FieldByName(QStringLiteral("ID")).AsInteger(), plat::AAnsi(origen->second)});
            }
            for (const QString &c : escritos_) {
                plat::Campo &origen = scratch_->FieldByName(c);
                if (Entero(c))
                    t.FieldByName(c).SetAsInteger(origen.AsInteger());
                else
                    t.FieldByName(c).SetValue(origen.Value());
            }
            t.Post();
        }
        t.Close();
        // The rows written stay; the user learns which did not fit.
        if (sinSitio > 0)
            plat::Ui().Caja(MensajeF(txt::Otros::SBloqueSinSitio, {QString::number(sinSitio)}),
                            TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    } catch (const plat::ErrorTabla &e) {
        Informa(e);
        return;
    }
    done(plat::RespOk);
}

namespace {

template <class Dialogo>
int Ejecuta(QWidget *owner, plat::Tabla &tabla, bool leeAntes, const std::function<void()> &lee,
            std::vector<AbrevCambiada> *cambiadas)
{
    tabla.DisableControls();
    if (leeAntes) lee();
    int r = plat::RespCancelar;
    {
        Dialogo d(owner);
        TraduceForm(&d);
        if (const QScreen *pantalla = d.screen())
            d.move(pantalla->availableGeometry().center() - d.rect().center());
        // The number of the block is typed first.
        r = EjecutaParaTeclear(&d, d.EdNumProf);
        if (cambiadas) *cambiadas = r == plat::RespOk ? d.Cambiadas() : std::vector<AbrevCambiada>{};
    }
    tabla.EnableControls();
    // Cancelled, the working table is as it was: nothing to read, nothing
    // modified.
    if (r == plat::RespOk) {
        DatosModificados = 1;
        lee();
    }
    return r;
}

} // namespace

int EjecutaAnadirProfes(QWidget *owner, std::function<void()> lee, std::vector<AbrevCambiada> *cambiadas)
{
    if (!DataMod) return plat::RespCancelar;
    if (!lee) lee = [] { LeeTablaProf(); };
    return Ejecuta<TFormAnadirProfes>(owner, DataMod->TablaProf, true, lee, cambiadas);
}

int EjecutaAnadirAulas(QWidget *owner, std::function<void()> lee, std::vector<AbrevCambiada> *cambiadas)
{
    if (!DataMod) return plat::RespCancelar;
    if (!lee) lee = [] { LeeTablaAula(); };
    return Ejecuta<TFormAnadirAulas>(owner, DataMod->TablaAula, false, lee, cambiadas);
}

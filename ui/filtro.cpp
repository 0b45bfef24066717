/*
 * Filters a table's rows by per-field criteria, each either a value with '%' wildcards and
 * "or"/"and" words, or a from..to range. CumpleCriterio decides whether one stored value passes
 * one criterion. VentanaFiltro edits the criteria one field at a time: Guarda stores the boxes
 * into the criterion of the field on screen, and Muestra loads another field's criterion into
 * them. DialogoFiltro keeps the criteria, at most one per field regardless of case. Ejecuta runs
 * the window and, on OK, takes its criteria and calls Aplica. Aplica installs a row filter on the
 * table that every criterion must pass.
 */
#include "ui/filtro.h"

#include "core/principal.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/componentes_textos.h"
#include "ui/foco.h"
#include "ui/formas.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

// ---------------------------------------------------------------- criteria

bool CriterioFiltro::Vacio() const
{
    // A value criterion is empty when its value is blank; a range is empty only when both ends are
    // blank, so a range with one end set still filters.
    if (tipo == Tipo::Valor) return valor.trimmed().isEmpty();
    return desde.trimmed().isEmpty() && hasta.trimmed().isEmpty();
}

bool CriterioFiltro::Invertido() const
{
    // Ends are trimmed, and a range with an open end is never inverted.
    const QString d = desde.trimmed(), h = hasta.trimmed();
    if (tipo != Tipo::Rango || d.isEmpty() || h.isEmpty()) return false;
    // Text order is checked first: if from sorts at or before to, the range is not inverted.
    if (d.compare(h, mayusculas ? Qt::CaseSensitive : Qt::CaseInsensitive) <= 0) return false;
    bool okD = false, okH = false;
    const double nd = QString(d).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okD);
    const double nh = QString(h).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okH);
    // Numbers can contradict text order. For "9" .. "10", text says "9" > "10", but as numbers 9 <
    // 10, so the range is not inverted. A comma is read as the decimal point ("1,5" is 1.5). When
    // either end is not a number, the text order decides.
    return !(okD && okH) || nd > nh;
}

QString CriterioFiltro::Resumen() const
{
    // Gives "NOMBRE: 1 .. 5" for a range. For a value "GAR" it gives "NOMBRE = GAR" for Exacta,
    // "NOMBRE = GAR%" for Comienzo and "NOMBRE = %GAR%" for Cualquiera. ActualizaResumen relies on
    // the field name coming first.
    if (tipo == Tipo::Rango) return campo + QStringLiteral(": ") + desde + QStringLiteral(" .. ") + hasta;
    QString v = valor;
    if (coincidencia == Coincidencia::Comienzo) v += QLatin1Char('%');
    if (coincidencia == Coincidencia::Cualquiera) v = QLatin1Char('%') + v + QLatin1Char('%');
    return campo + QStringLiteral(" = ") + v;
}

namespace {

// One term of a value: "%" any run of characters, anchored as the match asks.
bool CumpleTermino(const QString &termino, const QString &texto, CriterioFiltro::Coincidencia c,
                   bool mayusculas)
{
    // The word "null", in any case, matches blank text instead of being read as letters.
    if (termino.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return texto.trimmed().isEmpty();
    // Each piece between '%' signs is escaped and the pieces are joined by ".*". For Comienzo,
    // "A%B" becomes "^A.*B"; Exacta also adds "$"; Cualquiera is unanchored. Any other regex
    // character in a term is matched literally.
    QStringList partes = termino.split(QLatin1Char('%'));
    for (QString &p : partes)
        p = QRegularExpression::escape(p);
    QString patron = partes.join(QStringLiteral(".*"));
    if (c != CriterioFiltro::Coincidencia::Cualquiera) patron.prepend(QLatin1Char('^'));
    if (c == CriterioFiltro::Coincidencia::Exacta) patron.append(QLatin1Char('$'));
    // Lets '%' span line breaks inside a text value.
    QRegularExpression re(patron, QRegularExpression::DotMatchesEverythingOption);
    if (!mayusculas) re.setPatternOptions(re.patternOptions() | QRegularExpression::CaseInsensitiveOption);
    return re.match(texto).hasMatch();
}

bool EsNumero(const QVariant &v)
{
    // Only int, double and long long values count as numbers; every other type is compared as
    // text.
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::LongLong;
}

} // namespace

bool CumpleCriterio(const CriterioFiltro &c, const QVariant &valor)
{
    // An empty criterion passes every value.
    if (c.Vacio()) return true;
    // A null value is tested as empty text, so a "null" term matches it.
    const QString texto = valor.isNull() ? QString() : valor.toString();
    const Qt::CaseSensitivity cs = c.mayusculas ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (c.tipo == CriterioFiltro::Tipo::Valor) {
        // " or " separates alternatives and " and " separates the terms inside each, in any case
        // but only with whitespace around them. "A% or %Z and %M%" passes a value that begins with
        // A, or that contains Z and M (with '%' around them). The first alternative whose terms
        // all pass accepts the value.
        static const QRegularExpression o(QStringLiteral("\\s+or\\s+"),
                                          QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression y(QStringLiteral("\\s+and\\s+"),
                                          QRegularExpression::CaseInsensitiveOption);
        for (const QString &alternativa : c.valor.trimmed().split(o)) {
            bool todos = true;
            for (const QString &termino : alternativa.split(y))
                todos = todos && CumpleTermino(termino.trimmed(), texto, c.coincidencia, c.mayusculas);
            if (todos) return true;
        }
        return false;
    }
    // A null value fails every non-empty range.
    if (valor.isNull()) return false;
    const QString desde = c.desde.trimmed(), hasta = c.hasta.trimmed();
    // Numeric values are compared as numbers when each non-empty end parses; an empty end stays an
    // open side. With "2" .. "10", the value 5 passes, where text order would put "5" after "10".
    if (EsNumero(valor)) {
        bool okD = true, okH = true;
        const double d = desde.isEmpty() ? 0 : QString(desde).replace(',', '.').toDouble(&okD);
        const double h = hasta.isEmpty() ? 0 : QString(hasta).replace(',', '.').toDouble(&okH);
        if (okD && okH) {
            const double v = valor.toDouble();
            return (desde.isEmpty() || v >= d) && (hasta.isEmpty() || v <= h);
        }
    }
    // Otherwise the text is compared with the criterion's case setting, so a text range keeps
    // alphabetical order.
    return (desde.isEmpty() || texto.compare(desde, cs) >= 0) &&
           (hasta.isEmpty() || texto.compare(hasta, cs) <= 0);
}

// ---------------------------------------------------------------- the window

class VentanaFiltro : public FormaModal
{
public:
    // campos holds pairs of field name and label, in the order the caller offers them. porDefecto
    // is the match type shown for a field that has no criterion yet. The window edits its own copy
    // of the criteria.
    VentanaFiltro(const std::vector<std::pair<QString, QString>> &campos,
                  std::vector<CriterioFiltro> criterios, const QString &campoInicial,
                  CriterioFiltro::Coincidencia porDefecto, QWidget *padre)
        : FormaModal(padre), campos_(campos), criterios_(std::move(criterios)), porDefecto_(porDefecto)
    {
        setObjectName(QStringLiteral("FilterDialog"));
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        auto radio = [this](const char *nombre, const TextoDef &t) {
            auto *r = new QRadioButton(TextoComponentes(t), this);
            r->setObjectName(QLatin1String(nombre));
            return r;
        };
        auto boton = [this](const char *nombre, const TextoDef &t) {
            auto *b = new QPushButton(TextoComponentes(t), this);
            b->setObjectName(QLatin1String(nombre));
            // Not auto-default, so Enter in a text box reaches the dialog's OK instead of pressing
            // one of these buttons.
            b->setAutoDefault(false);
            return b;
        };
        auto linea = [this](const char *nombre) {
            auto *l = new QLineEdit(this);
            l->setObjectName(QLatin1String(nombre));
            return l;
        };

        // Left: the fields.
        auto *etiquetaCampos = new QLabel(TextoComponentes(txt::Otros::SwwBuscarCar), this);
        lista_ = new QListWidget(this);
        lista_->setObjectName(QStringLiteral("Campos"));
        etiquetaCampos->setBuddy(lista_);
        // "All" lists every offered field; "Searched" lists only fields that already have a
        // criterion.
        todos_ = radio("Todos", txt::Otros::SwwTodos);
        buscados_ = radio("Buscados", txt::Otros::SwwBuscados);
        auto *grupoCuales = new QButtonGroup(this);
        grupoCuales->addButton(todos_);
        grupoCuales->addButton(buscados_);
        todos_->setChecked(true);
        auto *orden = new QGroupBox(TextoComponentes(txt::Otros::SwwOrdenCampos), this);
        alfabetico_ = radio("Alfabetico", txt::Otros::SwwAlfebetico);
        logico_ = radio("Logico", txt::Otros::SwwLogico);
        // Radio buttons of one parent exclude each other unless grouped.
        auto *grupoOrden = new QButtonGroup(this);
        grupoOrden->addButton(alfabetico_);
        grupoOrden->addButton(logico_);
        // The logical order is the order of campos_; the alphabetical order sorts by label.
        logico_->setChecked(true);
        auto *vOrden = new QVBoxLayout(orden);
        vOrden->addWidget(alfabetico_);
        vOrden->addWidget(logico_);
        auto *izquierda = new QVBoxLayout;
        izquierda->addWidget(etiquetaCampos);
        auto *cuales = new QHBoxLayout;
        cuales->addWidget(todos_);
        cuales->addWidget(buscados_);
        izquierda->addLayout(cuales);
        izquierda->addWidget(lista_, 1);
        izquierda->addWidget(orden);

        // Right: the value of the field.
        auto *valor = new QGroupBox(TextoComponentes(txt::Otros::SwwValorCampo), this);
        auto *tipo = new QGroupBox(TextoComponentes(txt::Otros::SwwTipoBusqueda), valor);
        exacta_ = radio("Exacta", txt::Otros::SwwCoincExacta);
        comienzo_ = radio("Comienzo", txt::Otros::SwwParcialComienzo);
        cualquiera_ = radio("Cualquiera", txt::Otros::SwwParcial);
        auto *grupoTipo = new QButtonGroup(this);
        grupoTipo->addButton(exacta_);
        grupoTipo->addButton(comienzo_);
        grupoTipo->addButton(cualquiera_);
        // The case box belongs to the match-type group, and its setting is saved per field with
        // the rest of the criterion.
        mayusculas_ = new QCheckBox(TextoComponentes(txt::Otros::SwwSensiMayusc), this);
        mayusculas_->setObjectName(QStringLiteral("Mayusculas"));
        auto *vTipo = new QVBoxLayout(tipo);
        for (QWidget *w : {static_cast<QWidget *>(exacta_), static_cast<QWidget *>(comienzo_),
                           static_cast<QWidget *>(cualquiera_), static_cast<QWidget *>(mayusculas_)})
            vTipo->addWidget(w);
        porValor_ = radio("PorValor", txt::Otros::SwwPorValor);
        porRango_ = radio("PorRango", txt::Otros::SwwPorRango);
        auto *grupoModo = new QButtonGroup(this);
        grupoModo->addButton(porValor_);
        grupoModo->addButton(porRango_);
        valor_ = linea("Valor");
        desde_ = linea("Desde");
        hasta_ = linea("Hasta");
        // Each clear button empties only its own range box; the criterion changes when Guarda next
        // runs.
        auto *vaciarDesde = boton("VaciarDesde", txt::Otros::SwwVaciar);
        auto *vaciarHasta = boton("VaciarHasta", txt::Otros::SwwVaciar);
        auto *etDesde = new QLabel(TextoComponentes(txt::Otros::SwwComienzoInterv), this);
        auto *etHasta = new QLabel(TextoComponentes(txt::Otros::SwwFinalInterv), this);
        etDesde->setBuddy(desde_);
        etHasta->setBuddy(hasta_);
        auto *gValor = new QGridLayout(valor);
        gValor->addWidget(tipo, 0, 0, 1, 3);
        gValor->addWidget(porValor_, 1, 0);
        gValor->addWidget(valor_, 1, 1, 1, 2);
        gValor->addWidget(porRango_, 2, 0, 1, 3);
        gValor->addWidget(etDesde, 3, 0);
        gValor->addWidget(desde_, 3, 1);
        gValor->addWidget(vaciarDesde, 3, 2);
        gValor->addWidget(etHasta, 4, 0);
        gValor->addWidget(hasta_, 4, 1);
        gValor->addWidget(vaciarHasta, 4, 2);
        auto *limpiar = boton("Limpiar", txt::Otros::SwwLimpiar);
        auto *otra = boton("OtraBusqueda", txt::Otros::SwwOtraBusqueda);
        auto *verResumen = boton("VerResumen", txt::Otros::SwwVerResumen);
        limpiar->setToolTip(limpiar->text());
        otra->setToolTip(otra->text());
        verResumen->setToolTip(verResumen->text());
        // Hidden until "See summary" shows it.
        resumen_ = new QListWidget(this);
        resumen_->setObjectName(QStringLiteral("Resumen"));
        resumen_->hide();
        auto *derecha = new QVBoxLayout;
        derecha->addWidget(valor);
        auto *acciones = new QHBoxLayout;
        acciones->addWidget(limpiar);
        acciones->addWidget(otra);
        acciones->addWidget(verResumen);
        derecha->addLayout(acciones);
        derecha->addWidget(resumen_, 1);
        derecha->addStretch();

        auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto *arriba = new QHBoxLayout;
        arriba->addLayout(izquierda, 1);
        arriba->addLayout(derecha, 2);
        auto *todo = new QVBoxLayout(this);
        todo->addLayout(arriba, 1);
        todo->addWidget(botones);

        connect(botones, &QDialogButtonBox::accepted, this, [this] {
            // Saved first so the field on screen is counted.
            Guarda();
            // A range that no value can pass would empty the list without
            // a word: told, and shown to be mended.
            for (const CriterioFiltro &c : criterios_)
                if (c.Invertido()) {
                    // The first inverted range is brought on screen and reported with its label,
                    // or its field name when not offered. The dialog then stays open with the "to"
                    // box selected for correction.
                    const QString *e = Etiqueta(c.campo);
                    const CriterioFiltro mal = c;
                    Elige(mal.campo);
                    plat::Ui().Caja(MensajeF(txt::Otros::SwwIntervaloInvertido,
                                             {e ? *e : mal.campo, mal.desde.trimmed(), mal.hasta.trimmed()}),
                                    TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
                    hasta_->setFocus();
                    hasta_->selectAll();
                    return;
                }
            accept();
        });
        connect(botones, &QDialogButtonBox::rejected, this, &VentanaFiltro::reject);
        // A null item, or one for the field already shown, changes nothing. Otherwise the boxes
        // are saved to the field being left before the new field is shown; in the other order,
        // what was typed would land on the wrong field.
        connect(lista_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
            const QString campo = item ? item->data(Qt::UserRole).toString() : QString();
            if (campo.isEmpty() || campo == actual_) return;
            Guarda();
            Muestra(campo);
        });
        // toggled fires on uncheck as well, so connecting one button of each pair reacts to either
        // choice.
        connect(todos_, &QRadioButton::toggled, this, [this] { Llena(); });
        connect(alfabetico_, &QRadioButton::toggled, this, [this] { Llena(); });
        // Enables the value box or the range boxes to match the chosen mode.
        connect(porValor_, &QRadioButton::toggled, this, [this] { Modo(); });
        connect(vaciarDesde, &QPushButton::clicked, desde_, &QLineEdit::clear);
        connect(vaciarHasta, &QPushButton::clicked, hasta_, &QLineEdit::clear);
        // Emptying the boxes and saving removes the current field's criterion, since an empty
        // criterion is dropped.
        connect(limpiar, &QPushButton::clicked, this, [this] {
            valor_->clear();
            desde_->clear();
            hasta_->clear();
            Guarda();
            ActualizaResumen();
        });
        // Drops every criterion, shows the current field with defaults and refills the list, which
        // empties under "Searched".
        connect(otra, &QPushButton::clicked, this, [this] {
            criterios_.clear();
            Muestra(actual_);
            Llena();
            ActualizaResumen();
        });
        // Toggles the summary. With no criteria it is hidden and the user is told.
        connect(verResumen, &QPushButton::clicked, this, [this] {
            Guarda();
            if (criterios_.empty()) {
                resumen_->hide();
                plat::Ui().Caja(TextoComponentes(txt::Otros::SwwNoCriterio), TituloInformacion,
                                plat::Icono::Informacion, plat::Botones::Ok);
                return;
            }
            ActualizaResumen();
            resumen_->setVisible(!resumen_->isVisible());
        });

        // Filled while actual_ is still empty, so no item is selected yet. The first field comes
        // from the first criterion, else from campoInicial, else from the first offered field.
        Llena();
        QString inicial = !criterios_.empty() ? criterios_.front().campo : campoInicial;
        if (!Etiqueta(inicial) && !campos_.empty()) inicial = campos_.front().first;
        Elige(inicial);
        resize(620, 420);
    }

    const std::vector<CriterioFiltro> &Criterios() const { return criterios_; }
    // The box the value of the field in sight is typed into.
    QWidget *CajaInicial() const { return porRango_->isChecked() ? desde_ : valor_; }

private:
    // Match regardless of case. The pointer is into criterios_, so a push_back or erase
    // invalidates it.
    CriterioFiltro *De(const QString &campo)
    {
        for (CriterioFiltro &c : criterios_)
            if (c.campo.compare(campo, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }

    // The shown value becomes the field's criterion (an empty one goes).
    void Guarda()
    {
        // Nothing is saved before a field has been shown.
        if (actual_.isEmpty()) return;
        CriterioFiltro c;
        c.campo = actual_;
        c.tipo = porRango_->isChecked() ? CriterioFiltro::Tipo::Rango : CriterioFiltro::Tipo::Valor;
        c.valor = valor_->text();
        c.desde = desde_->text();
        c.hasta = hasta_->text();
        // With neither Exacta nor Cualquiera checked, the match type is Comienzo.
        c.coincidencia = exacta_->isChecked()       ? CriterioFiltro::Coincidencia::Exacta
                         : cualquiera_->isChecked() ? CriterioFiltro::Coincidencia::Cualquiera
                                                    : CriterioFiltro::Coincidencia::Comienzo;
        c.mayusculas = mayusculas_->isChecked();
        CriterioFiltro *hay = De(actual_);
        if (c.Vacio()) {
            // The position is found by subtracting the vector's start from the pointer.
            if (hay) criterios_.erase(criterios_.begin() + (hay - criterios_.data()));
        } else if (hay) {
            *hay = c;
        } else {
            criterios_.push_back(c);
        }
    }

    void Muestra(const QString &campo)
    {
        actual_ = campo;
        // A field without a criterion shows default values with the window's default match type.
        CriterioFiltro c;
        c.coincidencia = porDefecto_;
        if (const CriterioFiltro *hay = De(campo)) c = *hay;
        valor_->setText(c.valor);
        desde_->setText(c.desde);
        hasta_->setText(c.hasta);
        exacta_->setChecked(c.coincidencia == CriterioFiltro::Coincidencia::Exacta);
        comienzo_->setChecked(c.coincidencia == CriterioFiltro::Coincidencia::Comienzo);
        cualquiera_->setChecked(c.coincidencia == CriterioFiltro::Coincidencia::Cualquiera);
        mayusculas_->setChecked(c.mayusculas);
        (c.tipo == CriterioFiltro::Tipo::Rango ? porRango_ : porValor_)->setChecked(true);
        Modo();
    }

    void Modo()
    {
        const bool rango = porRango_->isChecked();
        valor_->setEnabled(!rango);
        desde_->setEnabled(rango);
        hasta_->setEnabled(rango);
    }

    // The label of a field offered, null for one not offered.
    const QString *Etiqueta(const QString &campo) const
    {
        for (const auto &[c, e] : campos_)
            if (c.compare(campo, Qt::CaseInsensitive) == 0) return &e;
        return nullptr;
    }

    // The list shows the fields' labels; each item keeps its field.
    void Llena()
    {
        // std::stable_sort keeps the offered order among equal labels.
        std::vector<std::pair<QString, QString>> v;
        for (const auto &c : campos_)
            if (todos_->isChecked() || De(c.first)) v.push_back(c);
        if (alfabetico_->isChecked())
            std::stable_sort(v.begin(), v.end(), [](const auto &a, const auto &b) {
                return a.second.compare(b.second, Qt::CaseInsensitive) < 0;
            });
        // Blocked so that clearing and refilling do not reach the change handler, which would save
        // and reload the boxes.
        const QSignalBlocker b(lista_);
        lista_->clear();
        for (const auto &[campo, etiqueta] : v) {
            auto *item = new QListWidgetItem(etiqueta, lista_);
            item->setData(Qt::UserRole, campo);
        }
        // The field on screen stays selected if it is still listed.
        if (QListWidgetItem *item = Item(actual_)) lista_->setCurrentItem(item);
    }

    QListWidgetItem *Item(const QString &campo) const
    {
        for (int i = 0; i < lista_->count(); ++i)
            if (lista_->item(i)->data(Qt::UserRole).toString().compare(campo, Qt::CaseInsensitive) == 0)
                return lista_->item(i);
        return nullptr;
    }

    void Elige(const QString &campo)
    {
        // The field is shown first; then the item is selected with signals blocked, so the change
        // handler does not run.
        Muestra(campo);
        const QSignalBlocker b(lista_);
        if (QListWidgetItem *item = Item(campo)) lista_->setCurrentItem(item);
    }

    // Each criterion under its field's label.
    void ActualizaResumen()
    {
        resumen_->clear();
        for (const CriterioFiltro &c : criterios_) {
            const QString *e = Etiqueta(c.campo);
            // The field name at the start of the summary line is replaced by its label: "NOMBRE =
            // GAR%" under the label "Nombre" becomes "Nombre = GAR%".
            resumen_->addItem(e ? *e + c.Resumen().mid(c.campo.size()) : c.Resumen());
        }
    }

    std::vector<std::pair<QString, QString>> campos_;
    std::vector<CriterioFiltro> criterios_;
    CriterioFiltro::Coincidencia porDefecto_;
    QString actual_;
    // lista_ lists the fields; resumen_ holds one line per criterion.
    QListWidget *lista_, *resumen_;
    QRadioButton *todos_, *buscados_, *alfabetico_, *logico_, *exacta_, *comienzo_, *cualquiera_, *porValor_,
        *porRango_;
    QCheckBox *mayusculas_;
    QLineEdit *valor_, *desde_, *hasta_;
};

// ---------------------------------------------------------------- the dialog

DialogoFiltro::DialogoFiltro() = default;
// Defaulted where VentanaFiltro is complete.
DialogoFiltro::~DialogoFiltro() = default;

void DialogoFiltro::PonCriterios(std::vector<CriterioFiltro> criterios)
{
    // Each criterion goes through AnadeCriterio, so empty criteria are dropped and fields stay
    // unique.
    criterios_.clear();
    for (const CriterioFiltro &c : criterios)
        AnadeCriterio(c);
}

void DialogoFiltro::AnadeCriterio(const CriterioFiltro &c)
{
    // An empty criterion is dropped.
    if (c.Vacio()) return;
    for (CriterioFiltro &hay : criterios_)
        if (hay.campo.compare(c.campo, Qt::CaseInsensitive) == 0) {
            // A second criterion for the same field, regardless of case, replaces the first in its
            // place. [A="x", a="y"] gives one criterion, a="y".
            hay = c;
            return;
        }
    criterios_.push_back(c);
}

bool DialogoFiltro::Pasa(const plat::Tabla &t, std::uint32_t registro) const
{
    for (const CriterioFiltro &c : criterios_) {
        // Fields are looked up on every call, through a const_cast because FindField is called on
        // a non-const table. A criterion whose field the table lacks is skipped.
        const plat::Campo *f = const_cast<plat::Tabla &>(t).FindField(c.campo);
        if (f && !CumpleCriterio(c, t.ValorGuardado(registro, f->Index()))) return false;
    }
    return true;
}

void DialogoFiltro::Aplica()
{
    // Without a table there is nothing to filter.
    if (!tabla_) return;
    // With no criteria, the table's row filter is removed.
    if (criterios_.empty()) {
        tabla_->SetFiltroFilas(nullptr);
        return;
    }
    // The fields found once; a field the table lacks asks nothing.
    std::vector<std::pair<int, CriterioFiltro>> porCampo;
    for (const CriterioFiltro &c : criterios_)
        if (const plat::Campo *f = tabla_->Active() ? tabla_->FindField(c.campo) : nullptr)
            porCampo.emplace_back(f->Index(), c);
    tabla_->SetFiltroFilas([porCampo](const plat::Tabla &t, std::uint32_t r) {
        for (const auto &[campo, c] : porCampo)
            if (!CumpleCriterio(c, t.ValorGuardado(r, campo))) return false;
        return true;
    });
}

bool DialogoFiltro::Ejecuta(QWidget *padre)
{
    // When no fields were given, every field of the table is offered under its own name. A listed
    // field is offered only if the table has it. An inactive table offers none.
    std::vector<std::pair<QString, QString>> campos;
    if (tabla_ && tabla_->Active()) {
        if (campos_.empty())
            for (const plat::DefCampo &d : tabla_->FieldDefs())
                campos.emplace_back(d.nombre, d.nombre);
        for (const auto &c : campos_)
            if (tabla_->FindField(c.first)) campos.push_back(c);
    }
    // A local window; abierta_ points to it only while it runs.
    VentanaFiltro v(campos, criterios_, campoDefecto_, coincidencia_, padre);
    v.setWindowTitle(titulo_);
    abierta_ = &v;
    // Run with the box the current field's value is typed into: the range's "from" box or the
    // value box.
    const int r = EjecutaParaTeclear(&v, v.CajaInicial());
    abierta_ = nullptr;
    // Any answer but OK leaves the criteria and the table's filter as they were.
    if (r != plat::RespOk) return false;
    // Taken through PonCriterios so they are checked again for empty criteria and repeated fields
    // before the filter is installed.
    PonCriterios(v.Criterios());
    Aplica();
    return true;
}

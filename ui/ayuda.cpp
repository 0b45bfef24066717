/*
 * Reads every HTML page of the help folder into memory when the window is built, taking from each
 * its title, its context numbers and index words from meta tags, and its plain text. It also
 * builds the contents tree from the nested lists of contenido.html. TFormAyuda owns one
 * BibliotecaAyuda, fills its tree and index list from it, and shows pages in a QTextBrowser
 * subclass that loads linked files from the same folder. The opening functions share one window,
 * held in a guarded pointer, which each makes or re-parents before showing a page. Contexts travel
 * as a dynamic property on widgets and actions, and an application-wide filter turns a bare F1
 * into the nearest context's page.
 */
#include "ui/ayuda.h"

#include "core/textos.h"
#include "platform/escritura.h"
#include "platform/rutas.h"
#include "ui/ayuda_textos.h"
#include "ui/foco.h"
#include "ui/principal.h"

#include <algorithm>
#include <map>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

namespace t = txt::Ayuda;

// The property name that both PonContextoAyuda and ContextoAyuda use, so a context set by one is
// found by the other.
const char *const kPropiedad = "ContextoAyuda";
// The contents page: its lists build the tree, and it is left out of the index and the search.
const QString kContenido = QStringLiteral("contenido.html");
const QString kComoUsar = QStringLiteral("como-usar-ayuda.html");

// The help window's own page: how to use the help.
constexpr int kContextoComoUsar = 20000;

// Lower case without accents, so that "dias" finds "días".
QString Normaliza(const QString &s)
{
    // Decomposition splits "í" into "i" plus a combining accent, a non-spacing mark that the loop
    // drops; so "Días" becomes "d", "i", accent, "as", then "dias".
    const QString d = s.toLower().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) r += c;
    return r;
}

QString TextoDeHtml(const QString &html)
{
    // Parsing as rich text decodes entities and drops tags; titles, keywords and the whole page
    // text pass through here.
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// The attributes of one tag, by lower-case name.
std::map<QString, QString> Atributos(const QString &etiqueta)
{
    // Only double-quoted values match, so single-quoted or unquoted attributes are ignored; a name
    // given twice keeps its last value.
    static const QRegularExpression re(QStringLiteral(R"((\w+)\s*=\s*"([^"]*)\")"));
    std::map<QString, QString> r;
    for (auto it = re.globalMatch(etiqueta); it.hasNext();) {
        const auto m = it.next();
        r[m.captured(1).toLower()] = m.captured(2);
    }
    return r;
}

QString DecodificaHtml(const QByteArray &datos)
{
    // The encoding comes from the page's byte order mark or charset declaration; when that gives
    // no valid decoder, the bytes are read as UTF-8.
    QStringDecoder d = QStringDecoder::decoderForHtml(datos);
    if (!d.isValid()) d = QStringDecoder(QStringDecoder::Utf8);
    return d.decode(datos);
}

// A page, a picture or the style sheet is read only when it is a file: a
// FIFO in the help folder would keep the window waiting.
QString LeeHtml(const QString &ruta)
{
    QByteArray datos;
    // An unreadable file gives an empty string, which the constructor takes as a page to skip.
    return plat::LeeArchivo(ruta, datos) ? DecodificaHtml(datos) : QString();
}

// The page view, which reads the files of the help folder itself, on the
// same terms.
class NavegadorAyuda final : public QTextBrowser
{
public:
    explicit NavegadorAyuda(const QString &carpeta) : carpeta_(carpeta) {}

    // A relative name resolves against the page shown, so links and pictures between pages work; a
    // name with no scheme and no local page is taken from the help folder. Any other scheme goes
    // to the base class, and a file that cannot be read gives an empty QVariant.
    QVariant loadResource(int tipo, const QUrl &nombre) override
    {
        QUrl url = nombre;
        if (url.isRelative() && source().isLocalFile()) url = source().resolved(url);
        QString ruta;
        if (url.isLocalFile())
            ruta = url.toLocalFile();
        else if (url.scheme().isEmpty())
            ruta = QDir(carpeta_).filePath(url.path());
        if (ruta.isEmpty()) return QTextBrowser::loadResource(tipo, nombre);
        QByteArray datos;
        if (!plat::LeeArchivo(ruta, datos)) return {};
        // HTML is decoded by its own charset, style sheets are taken as UTF-8, and anything else,
        // such as a picture, is returned as raw bytes.
        if (tipo == QTextDocument::HtmlResource) return DecodificaHtml(datos);
        if (tipo == QTextDocument::StyleSheetResource) return QString::fromUtf8(datos);
        return datos;
    }

private:
    QString carpeta_;
};

} // namespace

void PonContextoAyuda(QObject *o, int contexto)
{
    // A null object is ignored; storing 0 amounts to clearing the context, since 0 reads back as
    // none.
    if (o) o->setProperty(kPropiedad, contexto);
}

int ContextoAyuda(const QObject *o)
{
    // A missing property converts to 0, the value that means no context.
    return o ? o->property(kPropiedad).toInt() : 0;
}

int ContextoAyudaCercano(const QWidget *w)
{
    // The first nonzero context going up the parents wins; a null `w` gives the main window's
    // context at once.
    for (; w; w = w->parentWidget())
        if (const int c = ContextoAyuda(w)) return c;
    return kContextoPrincipal;
}

QString CarpetaAyuda()
{
    return plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QStringLiteral("Ayuda")));
}

// ---------------------------------------------------------------- pages

BibliotecaAyuda::BibliotecaAyuda(const QString &carpeta) : carpeta_(carpeta)
{
    // Non-greedy and across lines, so only the first title is taken; a page without one gets an
    // empty title.
    static const QRegularExpression reTitulo(QStringLiteral("<title>(.*?)</title>"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression reMeta(QStringLiteral("<meta\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QDir dir(carpeta);
    // Files only, by name: this order is the order of paginas_, which decides the page
    // PaginaDeContexto returns when two claim one context and the order of equal scores in Busca.
    for (const QString &archivo : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString html = LeeHtml(dir.filePath(archivo));
        // An empty or unreadable file is not a page at all: it is neither shown by name nor found
        // by search.
        if (html.isEmpty()) continue;
        PaginaAyuda p;
        p.archivo = archivo;
        p.titulo = TextoDeHtml(reTitulo.match(html).captured(1)).simplified();
        for (auto it = reMeta.globalMatch(html); it.hasNext();) {
            const auto a = Atributos(it.next().captured(0));
            const auto nombre = a.find(QStringLiteral("name")), valor = a.find(QStringLiteral("content"));
            if (nombre == a.end() || valor == a.end()) continue;
            if (nombre->second.compare(QLatin1String("contexto"), Qt::CaseInsensitive) == 0) {
                // "1029, 1116" gives 1029 and 1116; a part that is not a number converts to 0, and
                // it and any negative are dropped.
                for (const QString &n : valor->second.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    if (const int c = n.trimmed().toInt(); c > 0) p.contextos.push_back(c);
            } else if (nombre->second.compare(QLatin1String("keywords"), Qt::CaseInsensitive) == 0) {
                // Entities are decoded before splitting on ';', and blank words are dropped.
                for (const QString &k : TextoDeHtml(valor->second).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    if (!k.trimmed().isEmpty()) p.claves << k.trimmed();
            }
        }
        // The whole document, so the title's text is counted again here by the search.
        p.texto = TextoDeHtml(html);
        paginas_.push_back(std::move(p));
    }

    // The contents: the items of the lists of the contents page, a level
    // per list open; an item is a link to a page or a heading of its own.
    static const QRegularExpression reToken(
        QStringLiteral(R"(<(/?)ul\b[^>]*>|<li\b[^>]*>([^<]*)|<a\b([^>]*)>(.*?)</a>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A missing contents file reads as empty, leaving the tree empty.
    const QString indice = LeeHtml(dir.filePath(kContenido));
    // The level is -1 until the first <ul>, so text before any list is skipped; each <ul> adds one
    // and each </ul> takes one away, making the outer list level 0.
    int nivel = -1;
    for (auto it = reToken.globalMatch(indice); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<u"), Qt::CaseInsensitive) ||
            m.captured(0).startsWith(QLatin1String("</u"), Qt::CaseInsensitive)) {
            // Group 1 holds the slash only for a closing tag.
            nivel += m.capturedLength(1) ? -1 : 1;
            continue;
        }
        if (nivel < 0) continue;
        // No group 3 means the <li> branch matched, and its text runs up to the next tag. For
        // "<li><a href=...>Título</a>" that text is empty and skipped, and the next match, the
        // link, makes the entry.
        if (m.capturedStart(3) < 0) {
            const QString titulo = TextoDeHtml(m.captured(2)).simplified();
            if (!titulo.isEmpty()) contenido_.push_back({nivel, titulo, {}});
            continue;
        }
        const auto a = Atributos(QLatin1Char(' ') + m.captured(3));
        const auto href = a.find(QStringLiteral("href"));
        // A link without href makes no entry.
        if (href != a.end()) contenido_.push_back({nivel, TextoDeHtml(m.captured(4)).simplified(), href->second});
    }
}

const PaginaAyuda *BibliotecaAyuda::Pagina(const QString &archivo) const
{
    // A linear, case-insensitive search by file name; the first match in file-name order wins.
    for (const PaginaAyuda &p : paginas_)
        if (p.archivo.compare(archivo, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const PaginaAyuda *BibliotecaAyuda::PaginaDeContexto(int contexto) const
{
    // The first page in file-name order that lists the context; 0 is never stored, so it finds
    // nothing.
    for (const PaginaAyuda &p : paginas_)
        if (std::find(p.contextos.begin(), p.contextos.end(), contexto) != p.contextos.end()) return &p;
    return nullptr;
}

std::vector<std::pair<QString, QString>> BibliotecaAyuda::Indice() const
{
    std::vector<std::pair<QString, QString>> r;
    for (const PaginaAyuda &p : paginas_) {
        if (p.archivo == kContenido) continue;
        r.emplace_back(p.titulo, p.archivo);
        for (const QString &k : p.claves)
            r.emplace_back(k, p.archivo);
    }
    // Sorted by the normalized word, then by file, so "Días" and "dias" sit together.
    std::sort(r.begin(), r.end(), [](const auto &a, const auto &b) {
        const QString na = Normaliza(a.first), nb = Normaliza(b.first);
        return na != nb ? na < nb : a.second < b.second;
    });
    // Only exact duplicates go, same word and same file, such as a keyword equal to its page's
    // title; these are always adjacent after the sort.
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

std::vector<const PaginaAyuda *> BibliotecaAyuda::Busca(const QString &consulta) const
{
    // Any run of non-word characters separates words.
    static const QRegularExpression separador(QStringLiteral("[^\\w]+"));
    const QStringList palabras = Normaliza(consulta).split(separador, Qt::SkipEmptyParts);
    std::vector<std::pair<int, const PaginaAyuda *>> hallados;
    if (palabras.isEmpty()) return {};
    for (const PaginaAyuda &p : paginas_) {
        if (p.archivo == kContenido) continue;
        const QString texto = Normaliza(p.titulo + QLatin1Char(' ') + p.texto);
        const QString titulo = Normaliza(p.titulo);
        int puntos = 0;
        bool todas = true;
        for (const QString &w : palabras) {
            // Occurrences are counted as substrings, so "dia" also counts inside "dias". For the
            // query "bandas dias", with "bandas" 3 times in the text and once in the title, and
            // "dias" once: 3 + 20 + 1 = 24 points.
            const int n = int(texto.count(w));
            if (n == 0) {
                todas = false;
                break;
            }
            puntos += n + (titulo.contains(w) ? 20 : 0);
        }
        // A page missing any word is dropped, however many hits the rest have.
        if (todas) hallados.emplace_back(puntos, &p);
    }
    // The stable sort keeps file-name order among equal scores.
    std::stable_sort(hallados.begin(), hallados.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<const PaginaAyuda *> r;
    for (const auto &h : hallados)
        r.push_back(h.second);
    return r;
}

// ---------------------------------------------------------------- the window

TFormAyuda::TFormAyuda(QWidget *padre) : QWidget(padre, Qt::Window), biblioteca_(CarpetaAyuda())
{
    setObjectName(QStringLiteral("FormAyuda"));
    setWindowTitle(Mensaje(t::FormAyuda));
    // The window's own context, so F1 inside it opens the page on using the help through
    // MuestraContexto.
    PonContextoAyuda(this, kContextoComoUsar);

    // Returns the pointer it was given, so making, naming and storing a widget fit on one line.
    auto nombra = [](auto *w, const char *nombre) {
        w->setObjectName(QLatin1String(nombre));
        return w;
    };
    PestanasAyuda = nombra(new QTabWidget, "PestanasAyuda");
    ArbolContenido = nombra(new QTreeWidget, "ArbolContenido");
    ArbolContenido->setHeaderHidden(true);
    PestanasAyuda->addTab(ArbolContenido, Mensaje(t::TabContenido));

    auto *indice = new QWidget;
    auto *vi = new QVBoxLayout(indice);
    vi->addWidget(new QLabel(Mensaje(t::LIndice)));
    EditIndice = nombra(new QLineEdit, "EditIndice");
    ListaIndice = nombra(new QListWidget, "ListaIndice");
    vi->addWidget(EditIndice);
    vi->addWidget(ListaIndice, 1);
    PestanasAyuda->addTab(indice, Mensaje(t::TabIndice));

    auto *busca = new QWidget;
    auto *vb = new QVBoxLayout(busca);
    vb->addWidget(new QLabel(Mensaje(t::LBuscar)));
    auto *fila = new QHBoxLayout;
    EditBuscar = nombra(new QLineEdit, "EditBuscar");
    BBuscar = nombra(new QPushButton(Mensaje(t::BBuscar)), "BBuscar");
    fila->addWidget(EditBuscar, 1);
    fila->addWidget(BBuscar);
    vb->addLayout(fila);
    ListaResultados = nombra(new QListWidget, "ListaResultados");
    vb->addWidget(ListaResultados, 1);
    PestanasAyuda->addTab(busca, Mensaje(t::TabBuscar));

    auto *derecha = new QWidget;
    auto *vd = new QVBoxLayout(derecha);
    vd->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QHBoxLayout;
    BAtras = nombra(new QPushButton(Mensaje(t::BAtras)), "BAtras");
    BAdelante = nombra(new QPushButton(Mensaje(t::BAdelante)), "BAdelante");
    BInicio = nombra(new QPushButton(Mensaje(t::BInicio)), "BInicio");
    for (QPushButton *b : {BAtras, BAdelante, BInicio}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    barra->addStretch(1);
    vd->addLayout(barra);
    Pagina = nombra(new NavegadorAyuda(biblioteca_.Carpeta()), "Pagina");
    // Clicked links are followed inside the browser, through loadResource, rather than handed to
    // the desktop.
    Pagina->setOpenExternalLinks(false);
    Pagina->setSearchPaths({biblioteca_.Carpeta()});
    // The pages' look, for every page shown.
    QByteArray estilo;
    // Without estilo.css the pages keep the browser's default look.
    if (plat::LeeArchivo(QDir(biblioteca_.Carpeta()).filePath(QStringLiteral("estilo.css")), estilo))
        Pagina->document()->setDefaultStyleSheet(QString::fromUtf8(estilo));
    vd->addWidget(Pagina, 1);

    auto *division = new QSplitter(Qt::Horizontal);
    division->addWidget(PestanasAyuda);
    division->addWidget(derecha);
    division->setStretchFactor(1, 1);
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(6, 6, 6, 6);
    todo->addWidget(division);
    // The size is set before the widths below, which read width().
    resize(960, 680);

    // The tree is filled before AnchoContenido, which measures its items.
    LlenaContenido();
    LlenaIndice();
    // The contents pane takes its longest title whole, up to a share of the
    // window that leaves the page room; the tooltips tell a title cut short
    // after the user narrows it.
    const int izquierda = std::min(AnchoContenido(), width() * 9 / 20);
    division->setSizes({izquierda, width() - izquierda});

    // Both stay off until the browser reports history to go through.
    BAtras->setEnabled(false);
    BAdelante->setEnabled(false);
    connect(Pagina, &QTextBrowser::backwardAvailable, BAtras, &QWidget::setEnabled);
    connect(Pagina, &QTextBrowser::forwardAvailable, BAdelante, &QWidget::setEnabled);
    connect(BAtras, &QPushButton::clicked, Pagina, &QTextBrowser::backward);
    connect(BAdelante, &QPushButton::clicked, Pagina, &QTextBrowser::forward);
    connect(BInicio, &QPushButton::clicked, this, [this] { MuestraContenido(); });
    // After every page change, by link, back, forward or index, the tree selects that page's item.
    connect(Pagina, &QTextBrowser::sourceChanged, this,
            [this](const QUrl &u) { SeleccionaEnContenido(QFileInfo(u.toLocalFile()).fileName()); });
    // Headings without a file open nothing.
    auto abreTema = [this](QTreeWidgetItem *i) {
        if (i && !i->data(0, Qt::UserRole).toString().isEmpty()) MuestraArchivo(i->data(0, Qt::UserRole).toString());
    };
    connect(ArbolContenido, &QTreeWidget::itemActivated, this, abreTema);
    connect(ArbolContenido, &QTreeWidget::itemClicked, this, abreTema);
    connect(EditIndice, &QLineEdit::textChanged, this, [this](const QString &s) { FiltraIndice(s); });
    // Enter opens the first item the filter left visible; with none visible it does nothing.
    connect(EditIndice, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < ListaIndice->count(); ++i)
            if (!ListaIndice->item(i)->isHidden()) {
                ListaIndice->setCurrentRow(i);
                MuestraArchivo(ListaIndice->item(i)->data(Qt::UserRole).toString());
                return;
            }
    });
    // Search results carry in UserRole + 1 the word to mark on the page; index items carry none.
    auto abreItem = [this](QListWidgetItem *i) {
        if (i && !i->data(Qt::UserRole).toString().isEmpty())
            MuestraArchivo(i->data(Qt::UserRole).toString(), i->data(Qt::UserRole + 1).toString());
    };
    connect(ListaIndice, &QListWidget::itemActivated, this, abreItem);
    connect(ListaIndice, &QListWidget::itemClicked, this, abreItem);
    connect(ListaResultados, &QListWidget::itemActivated, this, abreItem);
    connect(ListaResultados, &QListWidget::itemClicked, this, abreItem);
    connect(BBuscar, &QPushButton::clicked, this, [this] { Busca(); });
    connect(EditBuscar, &QLineEdit::returnPressed, this, [this] { Busca(); });
}

void TFormAyuda::LlenaContenido()
{
    ArbolContenido->clear();
    std::vector<QTreeWidgetItem *> padres;
    for (const EntradaContenido &e : biblioteca_.Contenido()) {
        // padres holds the chain of open ancestors; a level more than one deeper than the last
        // item is clamped, so levels 0 then 2 nest the second item directly under the first.
        const int nivel = std::min<int>(e.nivel, int(padres.size()));
        padres.resize(nivel);
        auto *item = padres.empty() ? new QTreeWidgetItem(ArbolContenido) : new QTreeWidgetItem(padres.back());
        item->setText(0, e.titulo);
        item->setToolTip(0, e.titulo);
        item->setData(0, Qt::UserRole, e.archivo);
        padres.push_back(item);
    }
    ArbolContenido->expandAll();
}

int TFormAyuda::AnchoContenido() const
{
    // The tree sits in the tab pane's frame, with room for its scroll bar.
    const QStyle *estilo = PestanasAyuda->style();
    // Both frames count on each side, plus one scroll bar's width.
    const int marcos = 2 * (ArbolContenido->frameWidth() +
                            estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PestanasAyuda)) +
                       estilo->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ArbolContenido);
    // The tree's own measure (indentation included), public on its base.
    const QAbstractItemView *vista = ArbolContenido;
    return vista->sizeHintForColumn(0) + marcos;
}

void TFormAyuda::LlenaIndice()
{
    ListaIndice->clear();
    for (const auto &[palabra, archivo] : biblioteca_.Indice()) {
        auto *i = new QListWidgetItem(palabra, ListaIndice);
        i->setData(Qt::UserRole, archivo);
        const PaginaAyuda *p = biblioteca_.Pagina(archivo);
        // When the word is a keyword rather than the title, the tooltip tells which page it leads
        // to.
        if (p && p->titulo != palabra) i->setToolTip(p->titulo);
    }
}

void TFormAyuda::FiltraIndice(const QString &texto)
{
    // Prefix match on normalized text; an empty box shows every item and selects the first.
    const QString buscado = Normaliza(texto.trimmed());
    bool primero = true;
    for (int i = 0; i < ListaIndice->count(); ++i) {
        QListWidgetItem *item = ListaIndice->item(i);
        const bool ve = Normaliza(item->text()).startsWith(buscado);
        item->setHidden(!ve);
        if (ve && primero) {
            ListaIndice->setCurrentItem(item);
            ListaIndice->scrollToItem(item);
            primero = false;
        }
    }
}

void TFormAyuda::Busca()
{
    ListaResultados->clear();
    const QString consulta = EditBuscar->text();
    const auto paginas = biblioteca_.Busca(consulta);
    static const QRegularExpression separador(QStringLiteral("[^\\w]+"));
    // The first word as typed, not normalized, is the one marked on the page a result opens.
    const QString primera = consulta.split(separador, Qt::SkipEmptyParts).value(0);
    if (paginas.empty()) {
        auto *i = new QListWidgetItem(Mensaje(t::SSinResultados), ListaResultados);
        // Enabled but not selectable, and with no file, so clicking it opens nothing.
        i->setFlags(Qt::ItemIsEnabled);
        return;
    }
    for (const PaginaAyuda *p : paginas) {
        auto *i = new QListWidgetItem(p->titulo, ListaResultados);
        i->setData(Qt::UserRole, p->archivo);
        i->setData(Qt::UserRole + 1, primera);
    }
    ListaResultados->setCurrentRow(0);
}

void TFormAyuda::MuestraArchivo(const QString &archivo, const QString &resaltar)
{
    const PaginaAyuda *p = biblioteca_.Pagina(archivo);
    // An unknown file, as with no help folder at all, shows a message naming the folder instead.
    if (!p) {
        Pagina->setHtml(QStringLiteral("<p>%1</p>")
                            .arg(MensajeF(t::SSinCarpeta, {biblioteca_.Carpeta()}).toHtmlEscaped()));
        return;
    }
    // Loading by source goes through loadResource and adds to the back and forward history.
    Pagina->setSource(QUrl::fromLocalFile(QDir(biblioteca_.Carpeta()).filePath(p->archivo)));
    if (!resaltar.isEmpty()) {
        // The first place of the word, selected, so that the user sees why
        // the page was found.
        Pagina->moveCursor(QTextCursor::Start);
        Pagina->find(resaltar);
    }
}

void TFormAyuda::MuestraContenido()
{
    PestanasAyuda->setCurrentIndex(0);
    MuestraArchivo(kContenido);
}

void TFormAyuda::MuestraContexto(int contexto)
{
    // Checked first, so this page opens even though no page needs to claim the window's context.
    if (contexto == kContextoComoUsar) {
        MuestraArchivo(kComoUsar);
        return;
    }
    if (const PaginaAyuda *p = biblioteca_.PaginaDeContexto(contexto)) {
        MuestraArchivo(p->archivo);
        return;
    }
    MuestraContenido();
    // Without a contents page there is no document to put the note in.
    if (!biblioteca_.Pagina(kContenido)) return;
    // Said above the contents, so that the user knows why they are shown.
    QTextCursor c(Pagina->document());
    c.movePosition(QTextCursor::Start);
    c.insertHtml(QStringLiteral("<p><i>%1</i></p>").arg(MensajeF(t::SSinPagina, {contexto}).toHtmlEscaped()));
}

QString TFormAyuda::TituloPagina() const
{
    return Pagina->documentTitle();
}

void TFormAyuda::SeleccionaEnContenido(const QString &archivo)
{
    // File names match case-insensitively and the first item wins; with no match the selection
    // stays as it was.
    for (QTreeWidgetItemIterator it(ArbolContenido); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().compare(archivo, Qt::CaseInsensitive) == 0) {
            ArbolContenido->setCurrentItem(*it);
            return;
        }
}

// ---------------------------------------------------------------- opening it

namespace {

// The guarded pointer becomes null when the window is deleted, so FormAyuda then returns null and
// Ventana makes a new one.
QPointer<TFormAyuda> gAyuda;

// The help window, made or brought over the window in front: a modal
// dialog blocks every window but its own, so the help window becomes one of
// them while the dialog is open.
TFormAyuda *Ventana()
{
    // The owner is the open modal dialog if there is one, else the main window.
    QWidget *duena = QApplication::activeModalWidget();
    if (!duena && PrincipalInstalada()) duena = PrincipalInstalada()->Ventana();
    if (!gAyuda) {
        gAyuda = new TFormAyuda(duena);
    } else if (gAyuda->parentWidget() != duena) {
        // Changing the parent can move the window, so its place is kept and put back.
        const QRect donde = gAyuda->geometry();
        gAyuda->setParent(duena, Qt::Window);
        gAyuda->setGeometry(donde);
    }
    MuestraParaTeclear(gAyuda);
    return gAyuda;
}

class FiltroTeclaAyuda : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // Only F1 with no modifier counts, the keypad flag aside; Shift+F1 and the rest pass on.
        if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        int contexto = 0;
        auto *menu = qobject_cast<QMenu *>(o);
        // On an open menu, the highlighted item's context comes before that of the widget.
        if (menu && menu->activeAction()) contexto = ContextoAyuda(menu->activeAction());
        if (!contexto) {
            // The key goes to the focused control.
            const QWidget *w = qobject_cast<QWidget *>(o);
            // A receiver that is not a widget falls back to the focused widget.
            if (!w) w = QApplication::focusWidget();
            contexto = ContextoAyudaCercano(w);
        }
        // The menu is closed before the help window opens.
        if (menu) menu->close();
        AbreAyuda(contexto);
        // The key is consumed, so the widget never acts on F1.
        return true;
    }
};

} // namespace

TFormAyuda *AbreAyuda(int contexto)
{
    TFormAyuda *a = Ventana();
    a->MuestraContexto(contexto);
    return a;
}

TFormAyuda *AbreContenidoAyuda()
{
    TFormAyuda *a = Ventana();
    a->MuestraContenido();
    return a;
}

TFormAyuda *AbreComoUsarAyuda()
{
    return AbreAyuda(kContextoComoUsar);
}

TFormAyuda *FormAyuda()
{
    return gAyuda;
}

void ConectaBotonAyuda(QAbstractButton *b)
{
    b->setEnabled(true);
    // The context is looked up at each click, so one set after connecting still counts; the button
    // as context object ends the connection with it.
    QObject::connect(b, &QAbstractButton::clicked, b, [b] { AbreAyuda(ContextoAyudaCercano(b)); });
}

void InstalaTeclaAyuda()
{
    static QPointer<FiltroTeclaAyuda> filtro;
    // The static guarded pointer makes every later call return while the filter lives; without an
    // application nothing is installed, and the application owns the filter.
    if (filtro || !qApp) return;
    filtro = new FiltroTeclaAyuda(qApp);
    qApp->installEventFilter(filtro);
}

#pragma once
// Help: the program's manual, HTML pages in the folder "Ayuda" of the
// program folder, shown in the help window at the page of a help context.
//
// Every window and control may carry a help context (PonContextoAyuda). F1
// anywhere, and every "Ayuda" button (ConectaBotonAyuda), opens the page of
// the nearest context up the widget's parents; on an open menu, the page of
// the item under the pointer when it has one. A page names the contexts it
// serves and its index words in its head:
//
//   <meta name="contexto" content="1029, 1116">
//   <meta name="keywords" content="intercambiar; bandas; días">
//   <title>Intercambiar</title>
//
// The contents are the nested lists of links of "contenido.html"; the
// search looks for every word asked, without regard to case or accents, in
// the text of every page.
//
//   PonContextoAyuda(this, 1031);          // the window's page
//   ConectaBotonAyuda(BAyuda);             // opens it
//   InstalaTeclaAyuda();                   // once: F1 in every window

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The main window's context: the page of the program as a whole. Contexts
// from 20000 up are the program's own, for windows that had none or whose
// number another window's page uses.
inline constexpr int kContextoPrincipal = 1000;

// A window's or control's own help context (0: none), kept as its property
// "ContextoAyuda"; menu items (QAction) carry theirs the same way.
void PonContextoAyuda(QObject *o, int contexto);
int ContextoAyuda(const QObject *o);
// The context of the nearest of `w` and its parents that has one; the main
// window's when none has.
int ContextoAyudaCercano(const QWidget *w);

// The folder of the pages: "Ayuda" in the program folder.
QString CarpetaAyuda();

struct PaginaAyuda
{
    QString archivo; // its file name in the folder
    QString titulo;
    std::vector<int> contextos;
    QStringList claves; // index words
    QString texto;      // its text without tags, for the search
};

struct EntradaContenido
{
    int nivel = 0;
    QString titulo, archivo;
};

// The pages of a help folder, read whole when made (a missing folder or a
// page that cannot be read gives fewer pages, never an error).
class BibliotecaAyuda
{
public:
    explicit BibliotecaAyuda(const QString &carpeta);

    const QString &Carpeta() const { return carpeta_; }
    const std::vector<PaginaAyuda> &Paginas() const { return paginas_; }
    const PaginaAyuda *Pagina(const QString &archivo) const;
    const PaginaAyuda *PaginaDeContexto(int contexto) const;
    // The contents tree, in reading order.
    const std::vector<EntradaContenido> &Contenido() const { return contenido_; }
    // The index: each word with the page it leads to, in alphabetical order.
    std::vector<std::pair<QString, QString>> Indice() const;
    // The pages that hold every word of `consulta`, those with most hits
    // first; empty when it has no word.
    std::vector<const PaginaAyuda *> Busca(const QString &consulta) const;

private:
    QString carpeta_;
    std::vector<PaginaAyuda> paginas_;
    std::vector<EntradaContenido> contenido_;
};

// The help window: contents, index and search on the left, the page on the
// right, with back and forward.
class TFormAyuda : public QWidget
{
    Q_OBJECT
public:
    explicit TFormAyuda(QWidget *padre = nullptr);

    // The page of a context (the contents page, with a word that none serves
    // it, when no page does).
    void MuestraContexto(int contexto);
    // A page by its file name; `resaltar`: a word marked on it.
    void MuestraArchivo(const QString &archivo, const QString &resaltar = {});
    void MuestraContenido();
    // The title of the page shown.
    QString TituloPagina() const;
    const BibliotecaAyuda &Biblioteca() const { return biblioteca_; }

    QTabWidget *PestanasAyuda;
    QTreeWidget *ArbolContenido;
    QLineEdit *EditIndice;
    QListWidget *ListaIndice;
    QLineEdit *EditBuscar;
    QPushButton *BBuscar;
    QListWidget *ListaResultados;
    QPushButton *BAtras, *BAdelante, *BInicio;
    QTextBrowser *Pagina;

private:
    void LlenaContenido();
    // The width the contents pane needs to show every title whole.
    int AnchoContenido() const;
    void LlenaIndice();
    void FiltraIndice(const QString &texto);
    void Busca();
    void SeleccionaEnContenido(const QString &archivo);

    BibliotecaAyuda biblioteca_;
};

// The help window, opened (or brought forward) at a context's page, the
// contents, or the page on using the help. It stands above the window in
// front, modal dialogs included, and can be used while they are open.
TFormAyuda *AbreAyuda(int contexto);
TFormAyuda *AbreContenidoAyuda();
TFormAyuda *AbreComoUsarAyuda();
// The help window while it is open, null otherwise.
TFormAyuda *FormAyuda();

// An "Ayuda" button: a click opens the page of its nearest context.
void ConectaBotonAyuda(QAbstractButton *b);
// F1 in any window of the application opens the page of the focused
// control's nearest context. Installed once; more calls do nothing.
void InstalaTeclaAyuda();

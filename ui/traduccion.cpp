/*
 * Translates a window's texts from a language file. The section comes from the window's name, and
 * each named component that has a text gets the value stored under its own name in that section.
 * TextoComponente and PonTextoComponente decide which kinds of object have a text and where it is
 * kept; the two must agree, because a component is written only when TextoComponente gives a
 * value. Windows inside the walk are skipped and translated from their own sections.
 * CargaTraduccionesQt installs Qt's Spanish base translations once per application.
 */
#include "ui/traduccion.h"

#include "core/modelo.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "ui/paginas.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>

namespace {

// Names of dynamic properties set on objects: one marks a component left untranslated
// (NoTraducir), the other a window translated on its own.
constexpr const char *kSinTraducir = "dartomelSinTraducir";
constexpr const char *kVentana = "dartomelVentana";

// A window inside another (the data-entry window docked in the main window)
// is translated from its own section, so a walk stops at it.
bool EsOtraVentana(const QObject *c)
{
    if (c->property(kVentana).toBool()) return true;
    auto *w = qobject_cast<const QWidget *>(c);
    // A menu is a top-level widget in Qt, yet its texts belong to the window that holds it.
    return w && w->isWindow() && !qobject_cast<const QMenu *>(c);
}

void Componentes(const QObject *padre, QList<QObject *> &lista)
{
    for (QObject *c : padre->children()) {
        // Neither the other window nor any of its children is collected.
        if (EsOtraVentana(c)) continue;
        lista.append(c);
        Componentes(c, lista);
    }
}

// The tab widget that shows `c` as one of its pages, or null.
QTabWidget *PaginaDe(const QObject *c)
{
    auto *w = qobject_cast<const QWidget *>(c);
    // A tab page's parent is the tab widget's internal QStackedWidget, whose parent is the
    // QTabWidget; indexOf confirms that the widget is one of its pages.
    if (!w || !w->parentWidget() || !qobject_cast<QStackedWidget *>(w->parentWidget())) return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
    return tabs && tabs->indexOf(const_cast<QWidget *>(w)) >= 0 ? tabs : nullptr;
}

} // namespace

QString SeccionVentana(const QString &nombreVentana)
{
    QString s = nombreVentana;
    if (s.isEmpty()) return {};
    // For example, "FormDatos_2" becomes "FormDatos" and then "Datos", and "MarcoSoluc" becomes
    // "Soluc" and then "Soluciones". A name of exactly "MainForm" gives "Menu" whatever the
    // earlier steps produced.
    if (const int i = s.indexOf(QLatin1Char('_')); i >= 0) s.truncate(i);
    if (s.startsWith(QLatin1String("Form"))) s = s.mid(4, 50);
    if (s.startsWith(QLatin1String("Marco"))) s = s.mid(5, 50);
    if (s == QLatin1String("Soluc")) s = QStringLiteral("Soluciones");
    if (nombreVentana == QLatin1String("MainForm")) s = QStringLiteral("Menu");
    return s;
}

QString RutaArchivoIdioma()
{
    return plat::BuscaArchivo(plat::Une(plat::DirPrograma(), NombreIdioma + QStringLiteral(".IDI")));
}

std::optional<QString> TextoComponente(const QObject *c)
{
    if (auto *l = qobject_cast<const QLabel *>(c)) return l->text();
    // Tool buttons are left out here and in PonTextoComponente alike.
    if (auto *b = qobject_cast<const QAbstractButton *>(c); b && !qobject_cast<const QToolButton *>(c))
        return b->text();
    if (auto *m = qobject_cast<const QMenu *>(c)) return m->title();
    if (auto *a = qobject_cast<const QAction *>(c)) return a->text();
    if (auto *p = qobject_cast<const Pagina *>(c)) return p->Titulo();
    if (QTabWidget *t = PaginaDe(c))
        return t->tabText(t->indexOf(static_cast<QWidget *>(const_cast<QObject *>(c))));
    if (auto *g = qobject_cast<const QGroupBox *>(c)) return g->title();
    return std::nullopt;
}

bool PonTextoComponente(QObject *c, const QString &texto)
{
    if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(texto);
    else if (auto *b = qobject_cast<QAbstractButton *>(c); b && !qobject_cast<QToolButton *>(c))
        b->setText(texto);
    else if (auto *m = qobject_cast<QMenu *>(c))
        m->setTitle(texto);
    else if (auto *a = qobject_cast<QAction *>(c))
        a->setText(texto);
    else if (auto *p = qobject_cast<Pagina *>(c))
        p->PonTitulo(texto);
    else if (QTabWidget *t = PaginaDe(c))
        t->setTabText(t->indexOf(static_cast<QWidget *>(c)), texto);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(texto);
    else
        return false;
    return true;
}

void NoTraducir(QObject *c)
{
    c->setProperty(kSinTraducir, true);
}

void TraduceVentana(QWidget *ventana)
{
    if (!ventana) return;
    const QString nombre = ventana->objectName();
    const QString seccion = SeccionVentana(nombre);
    if (seccion.isEmpty()) return;
    // Read afresh on every call, so an edited language file shows at the next translation.
    ventana->setProperty(kVentana, true);
    const plat::ArchivoIni idioma(RutaArchivoIdioma());
    if (auto t = idioma.Lee(seccion, nombre)) ventana->setWindowTitle(*t);
    // Last to first, as the components were made.
    QList<QObject *> componentes;
    Componentes(ventana, componentes);
    for (auto it = componentes.crbegin(); it != componentes.crend(); ++it) {
        QObject *c = *it;
        // Skips components that have no name, that are marked with NoTraducir, or whose kind has
        // no text. A name missing from the section leaves the text unchanged.
        if (c->objectName().isEmpty() || c->property(kSinTraducir).toBool() || !TextoComponente(c)) continue;
        if (auto t = idioma.Lee(seccion, c->objectName())) PonTextoComponente(c, *t);
    }
}

bool CargaTraduccionesQt()
{
    // Owned by the application: a new application loads them again.
    static QPointer<QTranslator> cargado;
    // The QPointer becomes null when the application deletes the translator.
    if (cargado) return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    // If the file is not found in Qt's translations directory, the translator is deleted and
    // nothing is installed, so the next call tries again.
    if (!t->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    cargado = t;
    return true;
}

// Every text box of the dialogs and windows whose text a file keeps (the
// data file, the configuration file, the language file, a table of the
// program's folder or of a template), in one table, typed as the user types:
// a text with a letter Windows-1252 has no byte for, a text longer than the
// box takes, nothing at all, and a text it takes. Each is then committed as
// its window commits it (OK, Poner, leaving the tab or the cell), and the
// file is read back. A letter is refused with its name and the file keeps
// what it had; a key beyond the length is refused where it is typed, the
// length named, and the file holds what the box shows; an empty box is
// refused where a text is needed, else kept empty; a text taken reaches the
// file as typed. The refusal of a letter names the file that keeps the
// text. The files are read back apart from the program's readers: the
// configuration files and the language file from their bytes, the tables
// of the program's folder as another dBase reader reads them. On the small
// school solved once by gen-run.

#include "datos_abiertos.h"
#include "support/config_archivo.h"
#include "support/dbf_propio.h"
#include "support/gen_run.h"
#include "support/gui/cola.h"

#include "core/comentarios.h"
#include "core/config.h"
#include "core/instalacion.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "dialogs/anadiraulas.h"
#include "dialogs/anadirgrupo.h"
#include "dialogs/anadirprofes.h"
#include "dialogs/buscar.h"
#include "dialogs/confgenav2.h"
#include "dialogs/planti.h"
#include "dialogs/respaldo.h"
#include "engine/carga.h"
#include "interchange/idioma.h"
#include "interchange/idioma2.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "solution/editases.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/paginas.h"

#include <cstring>
#include <functional>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>

namespace {

// What is typed into the box.
enum class Tecleo { Bien, Letra, Largo, Vacio, DosUnidades };

class CajasTexto;

// A box: where it is, how the user types into it and commits it, and what
// the file holds of it read back.
struct Caja
{
    const char *nombre = "";
    // The characters its field keeps (0: as many as the user types).
    int largo = 0;
    // What refuses an empty text; null when the file keeps it empty.
    const char *vacioDice = nullptr;
    // The box refuses a key beyond `largo` as it is typed (else it takes
    // the text whole, and `largoDice` refuses it when it is committed).
    bool tecla = true;
    // Opens the window the box is on and runs `en` with it: a modal dialog
    // from inside its own loop.
    std::function<void(CajasTexto &, const std::function<void(QWidget *)> &en)> abre;
    // The user types `texto` in place of what the box holds, keys in the
    // box (the line, the memo, the cell's editor).
    std::function<void(QWidget *ventana, const QString &texto)> teclea;
    // What the box shows now.
    std::function<QString(QWidget *ventana)> muestra;
    // What takes the text (OK, Poner, leaving the tab or the cell).
    std::function<void(QWidget *ventana)> confirma;
    // Leaves the window once a text was refused (Cancel, or nothing).
    std::function<void(QWidget *ventana)> cierra;
    // Leaves the window once the text was taken, when taking it did not
    // (OK after a cell was left).
    std::function<void(QWidget *ventana)> termina;
    // What the file holds of the box: read back (`relee`), or as the
    // program opened it.
    std::function<QString(CajasTexto &, bool relee)> lee;
    // What the file holds of `tecleado` once taken (the text itself,
    // unless the window adds to it).
    std::function<QString(const QString &tecleado)> guardado = [](const QString &t) { return t; };
    // What refuses a text as long as the field when it is committed (one
    // the box takes whole, or that something else cannot keep); null when
    // the box's own refusal of the key beyond it is all.
    const char *largoDice = nullptr;
    // The words that name the file in the refusal of a letter.
    const char *archivoDice = "el archivo de datos";
    // The text it takes in the case of a good one, when the table's own
    // would not do (a box of its own form).
    std::function<QString()> bien;
};

Caja Nueva(const char *nombre, int largo, const char *vacioDice)
{
    Caja c;
    c.nombre = nombre;
    c.largo = largo;
    c.vacioDice = vacioDice;
    return c;
}

void PrintTo(const Caja &c, std::ostream *os)
{
    *os << c.nombre;
}

class CajasTexto : public DatosAbiertos, public ::testing::WithParamInterface<std::tuple<Caja, Tecleo>>
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
        FijaPlantillaActual(QStringLiteral("general"));
        std::memcpy(titulos_, TituloHorario, sizeof titulos_[0]);
        std::memcpy(titulos_[1], TituloProfesor, sizeof titulos_[1]);
        std::memcpy(titulos_[2], TituloGrupo, sizeof titulos_[2]);
        std::memcpy(titulos_[3], TituloAula, sizeof titulos_[3]);
        std::memcpy(horas_, TextosHoras, sizeof horas_);
        std::memcpy(etiquetas_, EtiquetasCelda, sizeof etiquetas_);
        respaldo_ = NombreRespaldo;
        const QString resuelta = EscuelaResueltaUnaVez(escuela::Perfil::Pequeno, 1);
        ASSERT_FALSE(resuelta.isEmpty());
        ASSERT_EQ(LeeDatos(resuelta), 1);
        ruta = prog.Ruta(QStringLiteral("pequena.DAT"));
        ASSERT_NO_FATAL_FAILURE(AbreDatos(QStringLiteral("pequena.DAT")));
        ASSERT_TRUE(ListaMarcoSoluc[0]);
        FijaPlantillaActual(QStringLiteral("general"));
    }
    void TearDown() override
    {
        DatosAbiertos::TearDown();
        CambiaIdioma(QStringLiteral("Castellano"));
        LeeTitulosYDias();
        std::memcpy(TituloHorario, titulos_[0], sizeof titulos_[0]);
        std::memcpy(TituloProfesor, titulos_[1], sizeof titulos_[1]);
        std::memcpy(TituloGrupo, titulos_[2], sizeof titulos_[2]);
        std::memcpy(TituloAula, titulos_[3], sizeof titulos_[3]);
        std::memcpy(TextosHoras, horas_, sizeof horas_);
        std::memcpy(EtiquetasCelda, etiquetas_, sizeof etiquetas_);
        NombreRespaldo = respaldo_;
        FijaPlantillaActual(QString());
    }

public:
    using DatosAbiertos::ClickFila;
    using DatosAbiertos::Columna;
    using DatosAbiertos::Pulsa;
    using DatosAbiertos::PulsaSoluc;
    TMainForm *Programa() const { return w.get(); }

    // The data set saved, and its file read back.
    void ReleeDatos(bool relee = true)
    {
        if (!relee || !DatosCargados) return;
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->MSalvarDatos->trigger();
        }
        BorraDatos();
        ASSERT_EQ(LeeDatos(ruta), 1);
    }
    // The program's configuration file as the program writes it when it
    // closes, read from its bytes.
    static QByteArray ConfigPrograma()
    {
        EXPECT_TRUE(SalvaConfig(1));
        return config_archivo::Lee(ArchivoConfig(1));
    }
    // An entry of section [Otros] of the language file, read from its lines
    // as Windows-1252 text (Latin-1 for the letters typed here).
    static QString Idioma(const char *clave)
    {
        QFile f(plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QStringLiteral("Castellano.IDI"))));
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(none)");
        bool otros = false;
        const QString prefijo = QString::fromLatin1(clave) + QLatin1Char('=');
        for (const QByteArray &l : f.readAll().split('\n')) {
            const QString linea = QString::fromLatin1(l).trimmed();
            if (linea.startsWith(QLatin1Char('[')))
                otros = linea.compare(QLatin1String("[Otros]"), Qt::CaseInsensitive) == 0;
            else if (otros && linea.startsWith(prefijo, Qt::CaseInsensitive))
                return linea.mid(prefijo.size());
        }
        return QStringLiteral("(none)");
    }
    // A column of a table of the program's folder (or below it), its rows
    // joined, as another dBase reader reads it.
    static QString ColumnaTabla(const QString &carpeta, const char *tabla, const char *campo)
    {
        const dbf_propio::TablaLeida t = dbf_propio::Lee(
            plat::BuscaArchivo(QDir(plat::BuscaArchivo(plat::Une(plat::DirPrograma(), carpeta)))
                                   .filePath(QLatin1String(tabla))));
        EXPECT_TRUE(t.error.isEmpty()) << t.error.toStdString();
        QStringList r;
        for (int f = 0; f < int(t.filas.size()); ++f)
            r << t.Valor(f, QLatin1String(campo));
        return r.join(QLatin1Char('|'));
    }
    // A field of every record of a resource list, joined.
    template <class Rec, std::size_t N>
    static QString Lista(const Rec *lista, int cuenta, char (Rec::*campo)[N])
    {
        QStringList r;
        for (int i = 0; i < cuenta; ++i)
            if (lista[i].ID == i) r << plat::DesdeAnsiCampo(lista[i].*campo, N);
        return r.join(QLatin1Char('|'));
    }
    // The first line of every free text placed.
    static QString TextosLibres()
    {
        QStringList r;
        for (int k = 0; k < MaxTextosLibres; ++k)
            if (ListaTextosLibres[k].Celda >= 0)
                r << plat::DesdeAnsiCampo(ListaTextosLibres[k].Lineas[0],
                                          sizeof ListaTextosLibres[k].Lineas[0]);
        return r.join(QLatin1Char('|'));
    }

    // The docked solution window on the first teacher's timetable, its
    // cell of the last day and hour current.
    TMarcoSoluc *EnHorario()
    {
        TMarcoSoluc *m = ListaMarcoSoluc[0];
        PulsaSoluc(m->TabProfe);
        RejillaHorario *g = m->RejillaActual;
        const QRect r = g->RectCelda(NDias, NHoras);
        Clic(g->viewport(), QPoint(r.center().x(), r.top() + r.height() / 4));
        return m;
    }

    QString ruta;
    // The record a box of the table writes, found before anything changes.
    QString objetivo;
    const ProfRec *tablaObjetivo = nullptr;
    int recursoObjetivo = -1;

private:
    char titulos_[4][21];
    HoraRec horas_[40];
    char etiquetas_[7][40][21];
    QString respaldo_;
};

// ---------------------------------------------------------------- typing

// The user replaces what a line or a memo holds: all of it chosen and
// deleted, and the text typed.
void Reemplaza(QWidget *caja, const QString &texto)
{
    ASSERT_TRUE(caja);
    caja->setFocus();
    Pulsa(caja, Qt::Key_A, Qt::ControlModifier);
    Pulsa(caja, Qt::Key_Delete);
    Escribe(caja, texto);
}
void EnLinea(QLineEdit *l, const QString &texto)
{
    Reemplaza(l, texto);
}
void EnMemo(QPlainTextEdit *m, const QString &texto)
{
    Reemplaza(m, texto);
}

// The user opens a cell of a table with F2 and replaces what it holds; the
// editor stays open.
void EnCelda(QTableWidget *t, int fila, int columna, const QString &texto)
{
    ASSERT_TRUE(t);
    t->setFocus();
    t->setCurrentCell(fila, columna);
    Pulsa(t, Qt::Key_F2);
    auto *e = qobject_cast<QLineEdit *>(t->viewport()->focusWidget());
    ASSERT_TRUE(e) << "the cell's editor";
    EnLinea(e, texto);
}

// The text of a cell, or of its editor while it is open.
QString DeCelda(QTableWidget *t, int fila, int columna)
{
    for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (e->isVisible()) return e->text();
    const QTableWidgetItem *i = t->item(fila, columna);
    return i ? i->text() : QString();
}

// The user replaces what a cell of a data grid holds (the current row);
// the editor stays open.
void EnRejilla(RejillaDatos *g, const char *campo, const QString &texto)
{
    ASSERT_TRUE(g);
    const int c = g->ColumnaDeCampo(QLatin1String(campo));
    ASSERT_GE(c, 0) << campo;
    g->setFocus();
    g->setCurrentIndex(g->Modelo()->index(std::max(g->currentIndex().row(), 0), c));
    Pulsa(g, Qt::Key_F2);
    auto *e = qobject_cast<QLineEdit *>(Foco(g));
    ASSERT_TRUE(e) << campo;
    EnLinea(e, texto);
}

QString DeRejilla(RejillaDatos *g, const char *campo)
{
    if (g->Editando())
        if (auto *e = qobject_cast<QLineEdit *>(Foco(g))) return e->text();
    return g->Modelo()
        ->data(g->Modelo()->index(g->currentIndex().row(), g->ColumnaDeCampo(QLatin1String(campo))))
        .toString();
}

void Cierra(QWidget *w)
{
    if (w && w->isVisible()) CierraModal(w);
}

// ---------------------------------------------------------------- the boxes

// The free texts: a line of the session editor and of the session panel.
// The free texts: line 1 of the session editor's tab and of the session
// panel's, over the first teacher's last cell; the file holds the first line
// of every free text placed.
Caja TextoLibre(const char *nombre,
                std::function<void(CajasTexto &, const std::function<void(QWidget *)> &)> abre,
                std::function<ComboBusqueda *(QWidget *)> linea, std::function<void(QWidget *)> confirma,
                std::function<void(QWidget *)> cierra)
{
    Caja c = Nueva(nombre, 25, nullptr);
    c.abre = std::move(abre);
    c.teclea = [linea](QWidget *w, const QString &t) { EnLinea(linea(w)->Linea(), t); };
    c.muestra = [linea](QWidget *w) { return linea(w)->Texto(); };
    c.confirma = std::move(confirma);
    c.cierra = std::move(cierra);
    c.lee = [](CajasTexto &p, bool relee) {
        p.ReleeDatos(relee);
        return CajasTexto::TextosLibres();
    };
    return c;
}

Caja TextoEditor()
{
    return TextoLibre(
        "Editar sesión, Texto libre: línea 1",
        [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
            TMarcoSoluc *m = p.EnHorario();
            EnModal([m] { m->MEditarClick(); },
                    [en](QWidget *d) {
                        auto *e = dynamic_cast<TFormEditarSesion1 *>(d);
                        ASSERT_TRUE(e);
                        e->PageControl->PonPaginaActiva(e->TabTextoLibre);
                        QApplication::processEvents();
                        en(e);
                    });
        },
        [](QWidget *w) { return static_cast<TFormEditarSesion1 *>(w)->wwDBLookupComboDlgTexto[0]; },
        [](QWidget *w) { Clic(static_cast<TFormEditarSesion1 *>(w)->BOKTextos); },
        [](QWidget *w) { Cierra(w); });
}

Caja TextoPanel()
{
    return TextoLibre(
        "Información de la sesión, Texto libre: línea 1",
        [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
            p.EnHorario();
            ASSERT_TRUE(FormInfoSesion);
            FormInfoSesion->PageControl->PonPaginaActiva(FormInfoSesion->TabTextoLibre);
            QApplication::processEvents();
            en(FormInfoSesion);
        },
        [](QWidget *w) { return static_cast<TFormInfoSesion *>(w)->DBLookupComboDlgTexto[0]; },
        [](QWidget *w) { Clic(static_cast<TFormInfoSesion *>(w)->BPonerTexto); }, [](QWidget *) {});
}

// The printed texts: a title, and a cell of each table.
Caja TextoImpresion(const char *nombre, int largo, const char *vacioDice,
                    std::function<QWidget *(TFormCambioIdioma *)> caja, int fila, int columna,
                    std::function<QString(CajasTexto &, bool)> lee)
{
    Caja c = Nueva(nombre, largo, vacioDice);
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        EnModal([&p] { p.Programa()->MCambioTextosImpHorarios->trigger(); }, en);
    };
    c.teclea = [caja, fila, columna](QWidget *w, const QString &t) {
        QWidget *x = caja(static_cast<TFormCambioIdioma *>(w));
        if (auto *l = qobject_cast<QLineEdit *>(x))
            EnLinea(l, t);
        else
            EnCelda(qobject_cast<QTableWidget *>(x), fila, columna, t);
    };
    c.muestra = [caja, fila, columna](QWidget *w) {
        QWidget *x = caja(static_cast<TFormCambioIdioma *>(w));
        if (auto *l = qobject_cast<QLineEdit *>(x)) return l->text();
        return DeCelda(qobject_cast<QTableWidget *>(x), fila, columna);
    };
    c.confirma = [](QWidget *w) { Clic(static_cast<TFormCambioIdioma *>(w)->BOK); };
    c.cierra = [](QWidget *w) { Cierra(w); };
    c.lee = std::move(lee);
    return c;
}

Caja TituloImpresion(const char *nombre, QLineEdit *TFormCambioIdioma::*caja, const char *clave)
{
    Caja c = TextoImpresion(
        nombre, 20, "no puede quedar vacía", [caja](TFormCambioIdioma *d) { return d->*caja; }, 0, 0,
        [clave](CajasTexto &, bool) { return CajasTexto::Idioma(clave); });
    c.archivoDice = "el archivo de idioma";
    return c;
}

// A cell of the periods or of the cell labels: the program's configuration
// file holds what `valor` reads of it.
Caja CeldaImpresion(const char *nombre, int largo, QTableWidget *TFormCambioIdioma::*tabla, int columna,
                    std::function<QString(const QByteArray &)> valor)
{
    Caja c = TextoImpresion(
        nombre, largo, nullptr, [tabla](TFormCambioIdioma *d) { return d->*tabla; }, 0, columna,
        [valor](CajasTexto &, bool) { return valor(CajasTexto::ConfigPrograma()); });
    c.archivoDice = "los archivos de configuración";
    return c;
}

Caja NombreRespaldoCaja()
{
    Caja c = Nueva("Copia de seguridad: nombre del archivo", 255, "no puede quedar vacía");
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        EnModal([&p] { p.Programa()->MCopiaSeguridad->trigger(); }, en);
    };
    c.teclea = [](QWidget *w, const QString &t) { EnLinea(static_cast<TFormRespaldo *>(w)->EdArchivo, t); };
    c.muestra = [](QWidget *w) { return static_cast<TFormRespaldo *>(w)->EdArchivo->text(); };
    c.confirma = [](QWidget *w) { Clic(static_cast<TFormRespaldo *>(w)->BOK); };
    c.cierra = [](QWidget *w) { Cierra(w); };
    c.lee = [](CajasTexto &, bool) { return config_archivo::NombreRespaldo(CajasTexto::ConfigPrograma()); };
    // A name of 255 characters fits the configuration file, and a data
    // file named after it does not fit the folder.
    c.largoDice = "demasiado largo";
    c.archivoDice = "los archivos de configuración";
    return c;
}

Caja TextoIdioma()
{
    Caja c = Nueva("Cambio de idioma: texto de SAtencion", 0, nullptr);
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        EnModal([&p] { p.Programa()->MCambioIdioma->trigger(); },
                [en](QWidget *x) {
                    auto *d = qobject_cast<TFormCambioIdioma2 *>(x);
                    ASSERT_TRUE(d);
                    d->ComboBoxSecciones->setCurrentIndex(d->ComboBoxSecciones->findText("Otros"));
                    d->ComboBoxSeccionesChange();
                    en(d);
                });
    };
    auto fila = [](TFormCambioIdioma2 *d) {
        for (int f = 0; f < d->ValueListEditor1->rowCount(); ++f)
            if (d->ValueListEditor1->item(f, 0)->text() == QLatin1String("SAtencion")) return f;
        return -1;
    };
    c.teclea = [fila](QWidget *w, const QString &t) {
        auto *d = static_cast<TFormCambioIdioma2 *>(w);
        EnCelda(d->ValueListEditor1, fila(d), 1, t);
    };
    c.muestra = [fila](QWidget *w) {
        auto *d = static_cast<TFormCambioIdioma2 *>(w);
        return DeCelda(d->ValueListEditor1, fila(d), 1);
    };
    c.confirma = [](QWidget *w) { Clic(static_cast<TFormCambioIdioma2 *>(w)->BSalir); };
    c.cierra = [](QWidget *w) { Cierra(w); };
    c.lee = [](CajasTexto &, bool) { return CajasTexto::Idioma("SAtencion"); };
    c.archivoDice = "el archivo de idioma";
    return c;
}

Caja DescripcionConfGen()
{
    Caja c = Nueva("Configuración avanzada: descripción", 200, nullptr);
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        EnModal(
            [&p] {
                TFormConfGenAv2 d(p.Programa());
                d.exec();
            },
            en);
    };
    c.teclea = [](QWidget *w, const QString &t) { EnMemo(static_cast<TFormConfGenAv2 *>(w)->wwDBEdit1, t); };
    c.muestra = [](QWidget *w) { return static_cast<TFormConfGenAv2 *>(w)->wwDBEdit1->toPlainText(); };
    c.confirma = [](QWidget *w) { Clic(static_cast<TFormConfGenAv2 *>(w)->BOK); };
    c.cierra = [](QWidget *w) {
        // Closing keeps what was typed: the user puts back the description
        // the table holds first.
        auto *d = static_cast<TFormConfGenAv2 *>(w);
        if (!d->isVisible()) return;
        d->wwDBEdit1->setPlainText(DataMod->TablaConfGen.FieldByName(QStringLiteral("DESCRIP")).AsString());
        d->BOK->click();
    };
    c.lee = [](CajasTexto &, bool) {
        if (DataMod) DataMod->TablaConfGen.Close();
        return CajasTexto::ColumnaTabla(QString(), "confgen.DBF", "DESCRIP").section(QLatin1Char('|'), 0, 0);
    };
    c.archivoDice = "las tablas de la carpeta del programa";
    return c;
}

// A memo of the solution window's comments, taken as the tab is left.
Caja ComentarioSoluc(const char *nombre, int largo, Memo *TMarcoSoluc::*memo,
                     std::function<QString(CajasTexto &)> valor)
{
    Caja c = Nueva(nombre, largo, nullptr);
    c.abre = [](CajasTexto &, const std::function<void(QWidget *)> &en) {
        TMarcoSoluc *m = ListaMarcoSoluc[0];
        CajasTexto::PulsaSoluc(m->TabComent);
        en(m);
    };
    c.teclea = [memo](QWidget *w, const QString &t) { EnMemo(static_cast<TMarcoSoluc *>(w)->*memo, t); };
    c.muestra = [memo](QWidget *w) { return (static_cast<TMarcoSoluc *>(w)->*memo)->toPlainText(); };
    c.confirma = [](QWidget *w) { CajasTexto::PulsaSoluc(static_cast<TMarcoSoluc *>(w)->TabProfe); };
    c.cierra = [](QWidget *) {};
    c.lee = [valor](CajasTexto &p, bool relee) {
        // The timetable the tab shows, found before anything changes.
        if (!p.tablaObjetivo) {
            p.tablaObjetivo = ListaMarcoSoluc[0]->RecursosVista;
            p.recursoObjetivo = ListaMarcoSoluc[0]->RecursoActual;
        }
        p.ReleeDatos(relee);
        return valor(p);
    };
    return c;
}

// The block dialogs of teachers and rooms: a box of the scheme (a block
// of one) or a cell of the list, then OK.
Caja Bloque(const char *nombre, int largo, bool profes,
            std::function<void(FormaAnadirBloque *, const QString &)> teclea,
            std::function<QString(FormaAnadirBloque *)> muestra, std::function<QString()> valor,
            std::function<QString(const QString &)> guardado = {})
{
    Caja c = Nueva(nombre, largo, nullptr);
    c.abre = [profes](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        TMarcoDatos &m = *MarcoDatos;
        CajasTexto::Pulsa(profes ? m.TabProfes : m.TabAulas);
        EnModal([&m, profes] { (profes ? m.BAnadirProfes : m.BAnadirAulas)->click(); }, en);
        (void)p;
    };
    c.teclea = [teclea](QWidget *w, const QString &t) { teclea(static_cast<FormaAnadirBloque *>(w), t); };
    c.muestra = [muestra](QWidget *w) { return muestra(static_cast<FormaAnadirBloque *>(w)); };
    c.confirma = [](QWidget *w) {
        auto *d = static_cast<FormaAnadirBloque *>(w);
        // A cell of the list is left with Enter, then OK (termina).
        if (d->Grid->Editando()) {
            Pulsa(d, Qt::Key_Return);
            return;
        }
        // A box of the scheme: a block of one, then OK.
        d->EdNumProf->setValue(1);
        Clic(d->BAnadirBloque);
        Clic(d->BOK);
    };
    c.termina = [](QWidget *w) {
        auto *d = static_cast<FormaAnadirBloque *>(w);
        if (d->isVisible()) Clic(d->BOK);
    };
    c.cierra = [](QWidget *w) {
        if (w->isVisible()) Clic(static_cast<FormaAnadirBloque *>(w)->BCancelar);
    };
    c.lee = [valor](CajasTexto &p, bool relee) {
        p.ReleeDatos(relee);
        return valor();
    };
    if (guardado) c.guardado = std::move(guardado);
    return c;
}

// A box of "Añadir grupo": the shift and the group letter form the
// abbreviation with the level and course shown (a group letter typed for
// the shift's case), then "3 - Crear grupo"; the file holds the field of
// the group created last.
template <std::size_t N>
Caja CajaGrupo(const char *nombre, int largo, const char *vacioDice, QLineEdit *TFormAnadirGrupo::*caja,
               char (GrupRec::*campo)[N])
{
    Caja c = Nueva(nombre, largo, vacioDice);
    c.abre = [](CajasTexto &, const std::function<void(QWidget *)> &en) {
        TMarcoDatos &m = *MarcoDatos;
        CajasTexto::Pulsa(m.TabGrupos);
        EnModal([&m] { m.BAnadirGrupo->click(); }, en);
    };
    c.teclea = [caja](QWidget *w, const QString &t) {
        EnLinea(static_cast<TFormAnadirGrupo *>(w)->*caja, t);
    };
    c.muestra = [caja](QWidget *w) { return (static_cast<TFormAnadirGrupo *>(w)->*caja)->text(); };
    c.confirma = [caja](QWidget *w) {
        auto *d = static_cast<TFormAnadirGrupo *>(w);
        if (caja == &TFormAnadirGrupo::EdTurno) EnLinea(d->EdGrupo, QStringLiteral("Q"));
        Clic(d->BCrearGrupo);
        Clic(d->BSalir);
    };
    c.cierra = [](QWidget *w) {
        if (w->isVisible()) Clic(static_cast<TFormAnadirGrupo *>(w)->BSalir);
    };
    c.lee = [campo](CajasTexto &p, bool relee) {
        p.ReleeDatos(relee);
        return CajasTexto::Lista(ListaGrup, NGrup, campo).section(QLatin1Char('|'), -1);
    };
    return c;
}

// The template editor: a name of the template's subjects, and the name of
// a template made new.
Caja NombrePlantilla()
{
    Caja c = Nueva("Configurar plantillas: nombre de una asignatura", 40, nullptr);
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        EnModal([&p] { p.Programa()->MConfigurarPlantillas->trigger(); }, en);
    };
    c.teclea = [](QWidget *w, const QString &t) {
        auto *d = static_cast<TMarcoPlanti *>(w);
        d->DBGridNomAsgPl->setCurrentIndex(d->DBGridNomAsgPl->Modelo()->index(0, 0));
        EnRejilla(d->DBGridNomAsgPl, "NOMBRE", t);
    };
    c.muestra = [](QWidget *w) {
        return DeRejilla(static_cast<TMarcoPlanti *>(w)->DBGridNomAsgPl, "NOMBRE");
    };
    c.confirma = [](QWidget *w) { Pulsa(w, Qt::Key_Return); };
    c.termina = [](QWidget *w) { Clic(static_cast<TMarcoPlanti *>(w)->BSalir); };
    c.cierra = [](QWidget *w) {
        auto *d = static_cast<TMarcoPlanti *>(w);
        if (d->DBGridNomAsgPl->Editando()) Pulsa(d, Qt::Key_Escape);
        if (d->isVisible()) Clic(d->BSalir);
    };
    c.lee = [](CajasTexto &, bool) {
        return CajasTexto::ColumnaTabla(QStringLiteral("Plantillas/general"), "NomAsgpl.dbf", "NOMBRE")
            .section(QLatin1Char('|'), 0, 0);
    };
    c.archivoDice = "las tablas de la carpeta del programa";
    return c;
}

// The level of a course of the template editor (BACH 1), taken and written
// as ▶ leaves the course; the template's file holds the level of that
// course's row.
Caja NivelPlantilla()
{
    Caja c = Nueva("Configurar plantillas: nivel de un curso", 5, "no pueden quedar vacíos");
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        EnModal([&p] { p.Programa()->MConfigurarPlantillas->trigger(); },
                [en](QWidget *w) {
                    auto *d = static_cast<TMarcoPlanti *>(w);
                    QTabBar *pestanas = d->PageControl->Pestanas();
                    Clic(pestanas, pestanas->tabRect(d->TabCursos->Indice()).center());
                    DataMod->TablaNivCurPl.FindKey({QStringLiteral("BACH1")});
                    en(d);
                });
    };
    c.teclea = [](QWidget *w, const QString &t) { EnLinea(static_cast<TMarcoPlanti *>(w)->EditNivel, t); };
    c.muestra = [](QWidget *w) { return static_cast<TMarcoPlanti *>(w)->EditNivel->text(); };
    c.confirma = [](QWidget *w) {
        Clic(static_cast<TMarcoPlanti *>(w)->wwDBNavigator2->BotonDe(kNavSiguiente));
    };
    c.termina = [](QWidget *w) { Clic(static_cast<TMarcoPlanti *>(w)->BSalir); };
    c.cierra = [](QWidget *w) {
        if (w->isVisible()) Clic(static_cast<TMarcoPlanti *>(w)->BSalir);
    };
    c.lee = [](CajasTexto &, bool) {
        // The row of BACH 1, fifth in the file.
        return CajasTexto::ColumnaTabla(QStringLiteral("Plantillas/general"), "NivCurPl.dbf", "NIVEL")
            .section(QLatin1Char('|'), 4, 4);
    };
    c.archivoDice = "las tablas de la carpeta del programa";
    return c;
}

Caja PlantillaNueva()
{
    Caja c = Nueva("Configurar plantillas: plantilla nueva", 40, "no puede quedar vacía");
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        EnModal([&p] { p.Programa()->MConfigurarPlantillas->trigger(); },
                [en](QWidget *d) {
                    const auto sale = qScopeGuard([d] {
                        if (d->isVisible()) static_cast<TMarcoPlanti *>(d)->BSalir->click();
                    });
                    EnModal([d] { static_cast<TMarcoPlanti *>(d)->BCrearPlantilla->click(); }, en);
                });
    };
    c.teclea = [](QWidget *w, const QString &t) { EnLinea(w->findChild<QLineEdit *>(), t); };
    c.muestra = [](QWidget *w) { return w->findChild<QLineEdit *>()->text(); };
    c.confirma = [](QWidget *w) { static_cast<QInputDialog *>(w)->accept(); };
    c.cierra = [](QWidget *w) { static_cast<QInputDialog *>(w)->reject(); };
    c.lee = [](CajasTexto &, bool) {
        QStringList r = QDir(plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QStringLiteral("Plantillas"))))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        r.removeAll(QStringLiteral("general"));
        return r.join(QLatin1Char('|'));
    };
    // The template in force is kept in the configuration files.
    c.archivoDice = "los archivos de configuración";
    return c;
}

// Find and replace over the names of the subjects: the name of the row
// under the cursor.
Caja Reemplazo()
{
    Caja c = Nueva("Buscar y reemplazar: Reemplazar", 80, nullptr);
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        TMarcoDatos &m = *MarcoDatos;
        CajasTexto::Pulsa(m.TabNomAsg);
        CajasTexto::ClickFila(m.DBGridNomAsg, 0, "NOMBRE");
        p.Programa()->MBuscar->trigger();
        ASSERT_TRUE(FormBuscar);
        en(FormBuscar);
        FormBuscar->hide();
    };
    c.teclea = [](QWidget *w, const QString &t) {
        EnLinea(static_cast<TFormBuscar *>(w)->TextoReemplazar, t);
    };
    c.muestra = [](QWidget *w) { return static_cast<TFormBuscar *>(w)->TextoReemplazar->text(); };
    c.confirma = [](QWidget *w) { Clic(static_cast<TFormBuscar *>(w)->BReemplazar); };
    c.cierra = [](QWidget *) {};
    c.lee = [](CajasTexto &p, bool relee) {
        // The subject of the grid's first row, chosen before anything
        // changes.
        if (p.objetivo.isEmpty())
            p.objetivo = CajasTexto::Columna(MarcoDatos->DBGridNomAsg, QStringLiteral("ABREV")).value(0);
        p.ReleeDatos(relee);
        for (int i = 0; i < NNomAsg; ++i)
            if (ListaNomAsg[i].ID == i &&
                plat::DesdeAnsiCampo(ListaNomAsg[i].ABREV, sizeof ListaNomAsg[i].ABREV) == p.objetivo)
                return plat::DesdeAnsiCampo(ListaNomAsg[i].NOMBRE, sizeof ListaNomAsg[i].NOMBRE);
        return QStringLiteral("(none)");
    };
    // The dialog takes the text whole and the column refuses it, length
    // named.
    c.tecla = false;
    c.largoDice = "admite 80 caracteres";
    return c;
}

// The font name of the main window's tool bar, over the data-entry window:
// taken on Enter, kept in the grid font record of the program's
// configuration file and of the data set's, which its save writes. Only a
// font of the box's list is taken.
Caja NombreFuente()
{
    Caja c = Nueva("Barra de herramientas: fuente", 51, "no puede quedar vacía");
    c.abre = [](CajasTexto &p, const std::function<void(QWidget *)> &en) {
        CajasTexto::Pulsa(MarcoDatos->TabNomAsg);
        TMainForm *w = p.Programa();
        Activa(w);
        ASSERT_TRUE(w->OvcFontComboBox->isVisible());
        en(w);
    };
    auto linea = [](QWidget *w) { return static_cast<TMainForm *>(w)->OvcFontComboBox->lineEdit(); };
    c.teclea = [linea](QWidget *w, const QString &t) { EnLinea(linea(w), t); };
    c.muestra = [linea](QWidget *w) { return linea(w)->text(); };
    c.confirma = [linea](QWidget *w) { Pulsa(linea(w), Qt::Key_Return); };
    c.cierra = [](QWidget *) {};
    c.lee = [](CajasTexto &p, bool) {
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            p.Programa()->MSalvarDatos->trigger();
        }
        const QString datos = config_archivo::NombreFuente(config_archivo::Lee(ArchivoConfig(2)));
        const QString programa = config_archivo::NombreFuente(CajasTexto::ConfigPrograma());
        return datos == programa ? datos : datos + QStringLiteral(" | ") + programa;
    };
    // The longest name the record keeps is no font's.
    c.largoDice = "No hay ninguna fuente";
    c.archivoDice = "los archivos de configuración";
    // A font of this machine other than the one in force, whose name begins
    // no other's (the box completes a name typed).
    c.bien = [] {
        const QStringList familias = QFontDatabase::families();
        for (const QString &f : familias) {
            if (f == FuenteRejilla->family() || f.size() > 51 || !plat::FueraDeAnsi(f).isEmpty() ||
                QFontDatabase::isPrivateFamily(f))
                continue;
            bool prefijo = false;
            for (const QString &g : familias)
                prefijo = prefijo || (g != f && g.startsWith(f, Qt::CaseInsensitive));
            if (!prefijo) return f;
        }
        return QString();
    };
    return c;
}

std::vector<Caja> Cajas()
{
    auto profNombres = [] { return CajasTexto::Lista(ListaProf, NProf, &ProfRec::NOMBRE); };
    auto aulas = [] { return CajasTexto::Lista(ListaAula, NAula, &AulaRec::EDIFICIO); };
    // The first teacher of the list (after the row "*").
    auto enLista = [](FormaAnadirBloque *d, const QString &t) {
        const int fila =
            CajasTexto::Columna(d->Grid, QStringLiteral("ABREV")).indexOf(QStringLiteral("*")) == 0;
        d->Grid->setCurrentIndex(d->Grid->Modelo()->index(fila, 0));
        EnRejilla(d->Grid, "NOMBRE", t);
    };
    // The periods' start and length have a form of their own.
    Caja horaDesde = CeldaImpresion("Textos de impresión: HORAS, hora", 5, &TFormCambioIdioma::OvcTableHoras,
                                    2, [](const QByteArray &d) { return config_archivo::HoraDesde(d, 0); });
    horaDesde.bien = [] { return QStringLiteral("08:15"); };
    horaDesde.largoDice = "no es válida";
    Caja minutos =
        CeldaImpresion("Textos de impresión: HORAS, duración", 3, &TFormCambioIdioma::OvcTableHoras, 3,
                       [](const QByteArray &d) { return config_archivo::Minutos(d, 0); });
    minutos.bien = [] { return QStringLiteral("55"); };
    minutos.largoDice = "no es válida";
    Caja dias = TextoImpresion(
        "Textos de impresión: DIAS, lunes", 20, "no puede quedar vacía",
        [](TFormCambioIdioma *d) { return d->OvcTableDias; }, 0, 1,
        [](CajasTexto &, bool) { return CajasTexto::Idioma("SLunes"); });
    dias.archivoDice = "el archivo de idioma";
    // The box a user types in most first.
    return {
        CajaGrupo("Añadir grupo: abreviatura", 10, "no puede quedar vacía ni ser «*»",
                  &TFormAnadirGrupo::EdAbrev, &GrupRec::ABREV),
        // Without a group letter nor a level and course chosen there is no
        // abbreviation.
        CajaGrupo("Añadir grupo: grupo", 1, "Escriba la abreviatura del grupo", &TFormAnadirGrupo::EdGrupo,
                  &GrupRec::GRUPO),
        CajaGrupo("Añadir grupo: turno", 1, nullptr, &TFormAnadirGrupo::EdTurno, &GrupRec::TURNO),
        TextoEditor(),
        TextoPanel(),
        NombreFuente(),
        TituloImpresion("Textos de impresión: Horario", &TFormCambioIdioma::EdHorario, "SHorario"),
        TituloImpresion("Textos de impresión: Profesor", &TFormCambioIdioma::EdProf, "SProfe"),
        TituloImpresion("Textos de impresión: Grupo", &TFormCambioIdioma::EdGrup, "SGrupo"),
        TituloImpresion("Textos de impresión: Aula", &TFormCambioIdioma::EdAula, "SAula"),
        dias,
        CeldaImpresion("Textos de impresión: HORAS, texto", 15, &TFormCambioIdioma::OvcTableHoras, 1,
                       [](const QByteArray &d) { return config_archivo::TextoHora(d, 0); }),
        horaDesde,
        minutos,
        CeldaImpresion("Textos de impresión: etiqueta de una celda", 15,
                       &TFormCambioIdioma::OvcTableDiasHoras, 1,
                       [](const QByteArray &d) { return config_archivo::Etiqueta(d, 0, 0); }),
        NombreRespaldoCaja(),
        TextoIdioma(),
        DescripcionConfGen(),
        ComentarioSoluc(
            "Soluciones, Coment.: comentario de la solución", 1190, &TMarcoSoluc::MemoComent,
            [](CajasTexto &) { return plat::DesdeAnsiCampo(ComentarioSolucion, sizeof ComentarioSolucion); }),
        ComentarioSoluc("Soluciones, Coment.: comentario del horario", kLargoComentarioHorario,
                        &TMarcoSoluc::MemoComentIndiv,
                        [](CajasTexto &p) {
                            return LeeComentario(p.tablaObjetivo, p.recursoObjetivo)
                                       ? plat::DesdeAnsiCampo(ComentarioHorario, sizeof ComentarioHorario)
                                       : QString();
                        }),
        Bloque(
            "Añadir profesores: Nombre empieza con", 70, true,
            [](FormaAnadirBloque *d, const QString &t) { EnLinea(d->EdNombreEmpieza, t); },
            [](FormaAnadirBloque *d) { return d->EdNombreEmpieza->text(); },
            [profNombres] { return profNombres().section(QLatin1Char('|'), -1); },
            [](const QString &t) { return t + QStringLiteral(" 1"); }),
        Bloque(
            "Añadir profesores: Departamento", 40, true,
            [](FormaAnadirBloque *d, const QString &t) {
                EnLinea(static_cast<TFormAnadirProfes *>(d)->wwDBLookupDepartProf->Linea(), t);
            },
            [](FormaAnadirBloque *d) {
                return static_cast<TFormAnadirProfes *>(d)->wwDBLookupDepartProf->Texto();
            },
            [] {
                return CajasTexto::Lista(ListaProf, NProf, &ProfRec::DEPART).section(QLatin1Char('|'), -1);
            },
            // A teacher without a department is in "-".
            [](const QString &t) { return t.isEmpty() ? QStringLiteral("-") : t; }),
        Bloque(
            "Añadir profesores: nombre en la lista", 80, true, enLista,
            [](FormaAnadirBloque *d) { return DeRejilla(d->Grid, "NOMBRE"); },
            [] {
                // The list is in the order of the abbreviations.
                std::vector<std::pair<QString, QString>> v;
                for (int i = 0; i < NProf; ++i)
                    if (ListaProf[i].ID == i)
                        v.emplace_back(plat::DesdeAnsiCampo(ListaProf[i].ABREV, 11),
                                       plat::DesdeAnsiCampo(ListaProf[i].NOMBRE, 81));
                std::sort(v.begin(), v.end());
                return v.empty() ? QStringLiteral("(none)") : v[0].second;
            }),
        Bloque(
            "Añadir aulas: Edificio", 1, false,
            [](FormaAnadirBloque *d, const QString &t) {
                EnLinea(static_cast<TFormAnadirAulas *>(d)->EdEdificio, t);
            },
            [](FormaAnadirBloque *d) { return static_cast<TFormAnadirAulas *>(d)->EdEdificio->text(); },
            [aulas] { return aulas().section(QLatin1Char('|'), -1); }),
        NombrePlantilla(),
        NivelPlantilla(),
        PlantillaNueva(),
        Reemplazo(),
    };
}

// A letter of two UTF-16 units, which the files cannot hold, and the
// longest box it is typed into at its last place.
constexpr int kCabeDosUnidades = 40;
const QString kDosUnidades = QString::fromUtf8("\xF0\x9F\x98\x80");

// The text typed in each case: a letter outside Windows-1252 (Ŝ) at its
// head, one character more than the box takes, nothing, a text of
// Windows-1252 letters, each within the box, and a letter of two UTF-16
// units (an emoji) typed where the box has one place left.
QString Texto(const Caja &c, Tecleo t)
{
    const int cabe = c.largo > 0 ? c.largo : 300;
    switch (t) {
    case Tecleo::DosUnidades:
        return QString(std::min(cabe, kCabeDosUnidades) - 1, QLatin1Char('x')) + kDosUnidades;
    case Tecleo::Letra:
        return (QStringLiteral("Ŝala") + QString(cabe, QLatin1Char('x'))).left(std::min(cabe, 8));
    case Tecleo::Largo: {
        QString s;
        for (int i = 0; i < cabe + 1; ++i)
            s += QChar(u'a' + i % 26);
        return s;
    }
    case Tecleo::Vacio:
        return {};
    case Tecleo::Bien:
        if (c.bien) return c.bien();
        return QStringLiteral("Ñandú Çà").left(std::min(cabe, 8));
    }
    return {};
}

TEST_P(CajasTexto, WhatIsTypedReachesTheFileAsTypedOrIsRefusedWithAWord)
{
    const Caja &c = std::get<0>(GetParam());
    const Tecleo tecleo = std::get<1>(GetParam());
    const QString tecleado = Texto(c, tecleo);
    const QString antes = c.lee(*this, false);
    if (HasFatalFailure()) return;
    // A refusal: the words that must name it; empty when the text is taken.
    QString dice;
    if (tecleo == Tecleo::Letra) dice = QStringLiteral("«Ŝ»");
    if (tecleo == Tecleo::DosUnidades) dice = QStringLiteral("«%1»").arg(kDosUnidades);
    if (tecleo == Tecleo::Largo && c.largoDice) dice = QString::fromUtf8(c.largoDice);
    if (tecleo == Tecleo::Vacio && c.vacioDice) dice = QString::fromUtf8(c.vacioDice);
    // What the box holds once typed: a key beyond its length refused.
    const QString cabe =
        tecleo == Tecleo::Largo && c.tecla && c.largo > 0 ? tecleado.left(c.largo) : tecleado;
    bool abierta = false;
    // The words a window says on its way that the case does not look at.
    InteraccionGuionada camino;
    camino.PermiteOtras(true);
    c.abre(*this, [&](QWidget *v) {
        abierta = true;
        ASSERT_NO_FATAL_FAILURE(c.teclea(v, tecleado));
        EXPECT_EQ(c.muestra(v), cabe) << "the box holds what the user typed";
        if (cabe != tecleado) {
            EXPECT_TRUE(QToolTip::isVisible()) << "the key beyond the length is refused with a word";
            EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("%1 caracteres").arg(c.largo)))
                << QToolTip::text().toStdString();
        }
        {
            InteraccionGuionada ui;
            if (!dice.isEmpty()) ui.EsperaCaja(dice, plat::RespOk);
            c.confirma(v);
            EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }))
                << "refused with «" << dice.toStdString() << "»";
            if ((tecleo == Tecleo::Letra || tecleo == Tecleo::DosUnidades) && !ui.Vistas().empty()) {
                EXPECT_TRUE(ui.Vistas().front().texto.contains(QString::fromUtf8(c.archivoDice)))
                    << "the refusal names " << c.archivoDice << ": "
                    << ui.Vistas().front().texto.toStdString();
            }
            ui.PermiteOtras(true);
            if (!dice.isEmpty()) {
                EXPECT_TRUE(EsperaQue([&] { return c.muestra(v) == cabe; }))
                    << "offered again where it was typed: " << c.muestra(v).toStdString();
                c.cierra(v);
            } else if (c.termina) {
                c.termina(v);
            }
            QApplication::processEvents();
        }
    });
    ASSERT_TRUE(abierta);
    // A text refused and still offered: leaving the data set asks first.
    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    if (!dice.isEmpty())
        EXPECT_EQ(c.lee(*this, true), antes) << "the file keeps what it had";
    else
        EXPECT_EQ(c.lee(*this, true), c.guardado(cabe)) << "the file holds what the box showed";
}

// Every box with each text; the letter of two units where the box's last
// place is reached with a short typing.
std::vector<std::tuple<Caja, Tecleo>> Casos()
{
    std::vector<std::tuple<Caja, Tecleo>> r;
    for (const Caja &c : Cajas()) {
        for (Tecleo t : {Tecleo::Bien, Tecleo::Letra, Tecleo::Largo, Tecleo::Vacio})
            r.emplace_back(c, t);
        if (c.largo > 0 && c.largo <= kCabeDosUnidades) r.emplace_back(c, Tecleo::DosUnidades);
    }
    return r;
}

std::string NombreCaso(const ::testing::TestParamInfo<std::tuple<Caja, Tecleo>> &i)
{
    static const char *const tecleos[] = {"Bien", "Letra", "Largo", "Vacio", "DosUnidades"};
    static const std::vector<Caja> cajas = Cajas();
    std::size_t k = 0;
    while (k < cajas.size() && std::strcmp(cajas[k].nombre, std::get<0>(i.param).nombre) != 0)
        ++k;
    std::string n;
    for (char ch : std::string(std::get<0>(i.param).nombre))
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
    return std::to_string(k) + n.substr(0, 40) + "_" + tecleos[int(std::get<1>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(Cajas, CajasTexto, ::testing::ValuesIn(Casos()), NombreCaso);

// A cell of a table of texts refused, then left for another cell as it was
// offered again: the other cell takes the typing and Intro, the refused one
// keeps what it had, the user told once; the dialog's own button writes
// both as they stand. Every table whose cells refuse what their file cannot
// keep, each key and click through the window system's queue.
struct CeldaDejada
{
    const char *nombre;
    QAction *TMainForm::*orden;
    // The table, once the dialog shows it.
    QTableWidget *(*tabla)(QWidget *dialogo);
    // The button that takes the table and closes the dialog.
    QPushButton *(*cierra)(QWidget *dialogo);
    // What the file holds of a row, by its number and its key (column 0).
    QString (*lee)(int fila, const QString &clave);
};

const CeldaDejada kCeldasDejadas[] = {
    {"the cell labels", &TMainForm::MCambioTextosImpHorarios,
     [](QWidget *d) { return static_cast<TFormCambioIdioma *>(d)->OvcTableDiasHoras; },
     [](QWidget *d) { return static_cast<TFormCambioIdioma *>(d)->BOK; },
     [](int fila, const QString &) {
         return config_archivo::Etiqueta(CajasTexto::ConfigPrograma(), 0, fila);
     }},
    {"the periods' texts", &TMainForm::MCambioTextosImpHorarios,
     [](QWidget *d) { return static_cast<TFormCambioIdioma *>(d)->OvcTableHoras; },
     [](QWidget *d) { return static_cast<TFormCambioIdioma *>(d)->BOK; },
     [](int fila, const QString &) { return config_archivo::TextoHora(CajasTexto::ConfigPrograma(), fila); }},
    {"the language's texts", &TMainForm::MCambioIdioma,
     [](QWidget *d) {
         auto *x = static_cast<TFormCambioIdioma2 *>(d);
         EligeEnLista(x->ComboBoxSecciones, QStringLiteral("Otros"));
         return x->ValueListEditor1;
     },
     [](QWidget *d) { return static_cast<TFormCambioIdioma2 *>(d)->BSalir; },
     [](int, const QString &clave) { return CajasTexto::Idioma(clave.toLatin1().constData()); }},
};

// The column typed into; the refused row and the other, neither chosen
// when the dialog opens (a click on the chosen cell opens its editor).
constexpr int kColumna = 1, kRefusada = 2, kOtra = 4;

class CeldasDejadas : public CajasTexto
{
};

TEST_F(CeldasDejadas, AfterARefusalAnotherCellTakesTheTypingAndKeepsIt)
{
    for (const CeldaDejada &c : kCeldasDejadas) {
        SCOPED_TRACE(c.nombre);
        QString claves[kOtra + 1], refusada;
        bool abierta = false;
        EnModal([&] { (Programa()->*c.orden)->trigger(); },
                [&](QWidget *v) {
                    abierta = true;
                    QTableWidget *t = c.tabla(v);
                    for (int f : {kRefusada, kOtra})
                        claves[f] = t->item(f, 0)->text();
                    refusada = t->item(kRefusada, kColumna)->text();
                    auto clic = [t](int fila) {
                        const QModelIndex i = t->model()->index(fila, kColumna);
                        t->scrollTo(i);
                        Clic(t->viewport(), t->visualRect(i).center());
                    };
                    clic(kRefusada);
                    {
                        InteraccionGuionada ui;
                        ui.EsperaCaja(QStringLiteral("«Ŝ»"), plat::RespOk);
                        Escribe(v, QStringLiteral("aŜ"));
                        ::Pulsa(v, Qt::Key_Return);
                        ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); })) << "the letter refused";
                        ASSERT_TRUE(EsperaQue([&] {
                            return DeCelda(t, kRefusada, kColumna) == QStringLiteral("aŜ");
                        })) << "offered again where it was typed";
                    }
                    // No word more: a message now fails the case.
                    InteraccionGuionada ui;
                    clic(kOtra);
                    Escribe(v, QStringLiteral("Bien"));
                    ::Pulsa(v, Qt::Key_Return);
                    EXPECT_TRUE(EsperaQue([&] {
                        return t->item(kOtra, kColumna)->text() == QStringLiteral("Bien");
                    })) << t->item(kOtra, kColumna)->text().toStdString();
                    EXPECT_TRUE(v->isVisible()) << "Intro ended the cell's edit, not the dialog";
                    EXPECT_EQ(t->item(kRefusada, kColumna)->text(), refusada);
                    if (v->isVisible()) Clic(c.cierra(v));
                    EXPECT_TRUE(EsperaQue([v] { return !v->isVisible(); })) << "its button takes the table";
                });
        ASSERT_TRUE(abierta);
        EXPECT_EQ(c.lee(kOtra, claves[kOtra]), QStringLiteral("Bien"));
        EXPECT_EQ(c.lee(kRefusada, claves[kRefusada]), refusada);
    }
}

} // namespace

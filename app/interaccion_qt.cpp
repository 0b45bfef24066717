/*
 * Implements the program's message boxes and file dialogs with Qt widgets. Caja maps the
 * platform's icon and button sets onto a QMessageBox and turns the button pressed back into a
 * platform answer code. AbreArchivo and GuardaArchivo build a file dialog from a DialogoArchivo,
 * run it modally, free it and return the chosen path, which is empty when the dialog is cancelled.
 */
#include "app/interaccion_qt.h"

#include "core/archivos_textos.h"
#include "core/principal.h"
#include "core/textos.h"
#include "platform/rutas.h"
#include "ui/dialogoarchivo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Ninguno, or any value outside the enumeration, falls through to NoIcon.
QMessageBox::Icon IconoQt(plat::Icono i)
{
    switch (i) {
    case plat::Icono::Informacion: return QMessageBox::Information;
    case plat::Icono::Exclamacion: return QMessageBox::Warning;
    case plat::Icono::Pregunta: return QMessageBox::Question;
    case plat::Icono::Error: return QMessageBox::Critical;
    case plat::Icono::Ninguno: break;
    }
    return QMessageBox::NoIcon;
}

struct BotonCaja {
    QMessageBox::StandardButton qt;
    int respuesta;
};

// Each button set becomes its buttons in display order, each paired with the answer it returns. A
// set not listed falls back to OK alone.
std::vector<BotonCaja> BotonesDe(plat::Botones b)
{
    using QB = QMessageBox;
    switch (b) {
    case plat::Botones::Ok: return {{QB::Ok, plat::RespOk}};
    case plat::Botones::OkCancelar: return {{QB::Ok, plat::RespOk}, {QB::Cancel, plat::RespCancelar}};
    case plat::Botones::SiNo: return {{QB::Yes, plat::RespSi}, {QB::No, plat::RespNo}};
    case plat::Botones::SiNoCancelar:
        return {{QB::Yes, plat::RespSi}, {QB::No, plat::RespNo}, {QB::Cancel, plat::RespCancelar}};
    case plat::Botones::ReintentarCancelar: return {{QB::Retry, plat::RespReintentar}, {QB::Cancel, plat::RespCancelar}};
    }
    return {{QB::Ok, plat::RespOk}};
}

int Pregunta(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
             int porDefecto)
{
    // Parented to the active window, so it opens over the window in front.
    QMessageBox caja(IconoQt(icono), titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    caja.setObjectName(QStringLiteral("CajaMensaje"));
    const auto lista = BotonesDe(botones);
    for (const BotonCaja &b : lista) {
        QPushButton *p = caja.addButton(b.qt);
        // Only the button whose answer equals porDefecto becomes the default. A porDefecto that
        // matches none leaves the choice to Qt.
        if (b.respuesta == porDefecto)
            caja.setDefaultButton(p);
    }
    caja.exec();
    const auto pulsado = caja.standardButton(caja.clickedButton());
    for (const BotonCaja &b : lista)
        if (b.qt == pulsado)
            return b.respuesta;
    // Closed with Escape or the frame: Cancel where there is one, else No or OK.
    for (const BotonCaja &b : lista)
        if (b.respuesta == plat::RespCancelar)
            return b.respuesta;
    // For example, SiNo closed with Escape has no Cancel and yields RespNo, its last entry, while
    // Ok yields RespOk.
    return lista.back().respuesta;
}

// The save dialog with a default extension. A name typed without one names
// the file of that name with the extension in whatever letter case the
// folder holds it (Qt's own default suffix looks for the lower-case one
// alone, and the program would then write beside a file nobody asked
// about); the question before replacing is about the file that is written.
class DialogoGuardar final : public QFileDialog
{
public:
    DialogoGuardar(QWidget *padre, const QString &titulo, const QString &carpeta, const QString &extension)
        : QFileDialog(padre, titulo, carpeta), extension_(extension)
    {
        // accept() asks its own question about replacing, about the name finally written, so Qt's
        // check is turned off.
        setOption(QFileDialog::DontConfirmOverwrite, true);
    }

    // The file chosen, once accepted.
    const QString &Elegido() const { return elegido_; }

    void accept() override
    {
        elegido_.clear();
        const QStringList elegidos = selectedFiles();
        const QFileInfo info(elegidos.value(0));
        if (elegidos.size() != 1 || info.fileName().isEmpty() || info.isDir()) {
            QFileDialog::accept(); // a folder is entered
            return;
        }
        QString destino = elegidos.first();
        // Only a name with no dot gets the extension. With extension "dat", "horario" is looked up
        // as horario.dat through BuscaArchivo, while "horario.v2" is kept as typed.
        if (!info.fileName().contains(QLatin1Char('.')))
            destino = plat::BuscaArchivo(destino + QLatin1Char('.') + extension_);
        // Any answer but RespSi, with RespNo as the default, returns without accepting, so the
        // dialog stays open for another name.
        if (QFileInfo::exists(destino) &&
            Pregunta(MensajeF(txt::Otros::SArchivoExiste, {QDir::toNativeSeparators(destino)}),
                     TituloAdvertencia, plat::Icono::Pregunta, plat::Botones::SiNo,
                     plat::RespNo) != plat::RespSi)
            return;
        // Set only here, so Elegido() stays empty unless a file was accepted.
        elegido_ = destino;
        QFileDialog::accept();
    }

private:
    QString extension_;
    QString elegido_;
};

QFileDialog *Dialogo(const plat::DialogoArchivo &d, bool guardar)
{
    // DialogoGuardar is used only for a save with a default extension; otherwise a plain dialog is
    // made. Both are parented to the active window.
    auto *f = guardar && !d.extensionDefecto.isEmpty()
                  ? new DialogoGuardar(QApplication::activeWindow(), d.titulo, d.carpeta, d.extensionDefecto)
                  : new QFileDialog(QApplication::activeWindow(), d.titulo, d.carpeta);
    f->setObjectName(guardar ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    PreparaDialogoArchivo(f);
    f->setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open must name an existing file; a save may name a new one.
    f->setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!d.filtros.isEmpty())
        f->setNameFilters(d.filtros);
    // Qt's default suffix is used only when opening; when saving, the extension is left to
    // DialogoGuardar.
    if (!d.extensionDefecto.isEmpty() && !guardar)
        f->setDefaultSuffix(d.extensionDefecto);
    if (!d.nombre.isEmpty())
        f->selectFile(d.nombre);
    return f;
}

QString Ejecuta(QFileDialog *f)
{
    QString r;
    if (f->exec() == QDialog::Accepted) {
        // A save dialog's resolved name is returned rather than selectedFiles().
        if (auto *g = dynamic_cast<DialogoGuardar *>(f))
            r = g->Elegido();
        else if (!f->selectedFiles().isEmpty())
            r = f->selectedFiles().first();
    }
    // The caller gets only the string; the dialog is freed here whatever the outcome.
    delete f;
    return r;
}

} // namespace

int InteraccionQt::Caja(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
                        int porDefecto)
{
    return Pregunta(texto, titulo, icono, botones, porDefecto);
}

QString InteraccionQt::AbreArchivo(const plat::DialogoArchivo &d) { return Ejecuta(Dialogo(d, false)); }
QString InteraccionQt::GuardaArchivo(const plat::DialogoArchivo &d) { return Ejecuta(Dialogo(d, true)); }

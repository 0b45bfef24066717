#include "app/interaccion_qt.h"

#include "ui/dialogoarchivo.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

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

QFileDialog *Dialogo(const plat::DialogoArchivo &d, bool guardar)
{
    auto *f = new QFileDialog(QApplication::activeWindow(), d.titulo, d.carpeta);
    f->setObjectName(guardar ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    PreparaDialogoArchivo(f);
    f->setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    f->setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!d.filtros.isEmpty())
        f->setNameFilters(d.filtros);
    if (!d.extensionDefecto.isEmpty())
        f->setDefaultSuffix(d.extensionDefecto);
    if (!d.nombre.isEmpty())
        f->selectFile(d.nombre);
    return f;
}

QString Ejecuta(QFileDialog *f)
{
    QString r;
    if (f->exec() == QDialog::Accepted && !f->selectedFiles().isEmpty())
        r = f->selectedFiles().first();
    delete f;
    return r;
}

} // namespace

int InteraccionQt::Caja(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
                        int porDefecto)
{
    QMessageBox caja(IconoQt(icono), titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    caja.setObjectName(QStringLiteral("CajaMensaje"));
    const auto lista = BotonesDe(botones);
    for (const BotonCaja &b : lista) {
        QPushButton *p = caja.addButton(b.qt);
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
    return lista.back().respuesta;
}

QString InteraccionQt::AbreArchivo(const plat::DialogoArchivo &d) { return Ejecuta(Dialogo(d, false)); }
QString InteraccionQt::GuardaArchivo(const plat::DialogoArchivo &d) { return Ejecuta(Dialogo(d, true)); }

/*
 * A proxy over Qt's file system model rewrites the size, type and date columns, and the column
 * titles, with a Spanish locale and the program's messages. The name column and every other role
 * pass through unchanged. `PreparaDialogoArchivo` forces Qt's own dialog, because only that dialog
 * uses a proxy model, and installs the proxy. `EligeCarpeta` builds a folder-only dialog prepared
 * that way.
 */
#include "ui/dialogoarchivo.h"

#include "core/textos.h"
#include "ui/dialogoarchivo_textos.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The file list's columns: name, size, type, date modified.
enum { kNombre, kTamano, kTipo, kFecha };

// The dialog's file list with its sizes, types, dates and titles as a
// Spanish machine shows them.
class ModeloArchivosEs : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &indice, int rol) const override
    {
        // Over any other source model every value passes through.
        const auto *fs = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (rol != Qt::DisplayRole || !fs || !indice.isValid() || indice.column() == kNombre)
            return QIdentityProxyModel::data(indice, rol);
        const QModelIndex origen = mapToSource(indice);
        const QFileInfo info = fs->fileInfo(origen);
        switch (indice.column()) {
        case kTamano:
            // Folders show no size.
            return info.isDir() ? QString() : es_.formattedDataSize(info.size());
        case kTipo:
            if (info.isDir()) return Mensaje(txt::Otros::SCarpeta);
            // The extension goes into the message in capitals: "informe.pdf" gives "PDF".
            return info.suffix().isEmpty() ? Mensaje(txt::Otros::SArchivo)
                                           : MensajeF(txt::Otros::SArchivoDe, {info.suffix().toUpper()});
        case kFecha:
            return es_.toString(info.lastModified(), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(indice, rol);
        }
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        if (o != Qt::Horizontal || rol != Qt::DisplayRole)
            return QIdentityProxyModel::headerData(seccion, o, rol);
        switch (seccion) {
        case kNombre:
            return Mensaje(txt::Otros::SColNombre);
        case kTamano:
            return Mensaje(txt::Otros::SColTamano);
        case kTipo:
            return Mensaje(txt::Otros::SColTipo);
        case kFecha:
            return Mensaje(txt::Otros::SColFecha);
        default:
            return QIdentityProxyModel::headerData(seccion, o, rol);
        }
    }

private:
    // Fixed, whatever the machine's locale is.
    const QLocale es_{QLocale::Spanish, QLocale::Spain};
};

} // namespace

void PreparaDialogoArchivo(QFileDialog *f)
{
    // Native dialogs ignore proxy models, so Qt's own dialog is required.
    f->setOption(QFileDialog::DontUseNativeDialog, true);
    // Parented to the dialog, so it is freed with it.
    f->setProxyModel(new ModeloArchivosEs(f));
}

QString EligeCarpeta(QWidget *padre, const QString &titulo)
{
    QFileDialog f(padre, titulo);
    f.setObjectName(QStringLiteral("DialogoCarpeta"));
    PreparaDialogoArchivo(&f);
    f.setFileMode(QFileDialog::Directory);
    f.setOption(QFileDialog::ShowDirsOnly, true);
    // Cancelled, or nothing selected, gives an empty string.
    if (f.exec() != QDialog::Accepted || f.selectedFiles().isEmpty()) return {};
    return f.selectedFiles().first();
}

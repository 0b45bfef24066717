/*
 * Sets up the department tool's Qt application, answers the platform's message-box questions with
 * QMessageBox, and starts the tool's window on a folder. notify catches what escapes an event
 * handler and shows it in an error box so the event loop goes on. Caja turns the platform's icon
 * and button sets into Qt's and the clicked button back into a platform answer.
 */
#include "depttool/aplicaciondep.h"

#include "depttool/zelvardep.h"
#include "platform/dbf/error.h"
#include "platform/errores.h"

#include <exception>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <vector>

AplicacionDep::AplicacionDep(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(TFormZelvarDep::Titulo());
    auto *t = new QTranslator(this);
    // The translator is installed only if Qt's qtbase catalogue for Spanish (Spain) loads from
    // Qt's translations folder; otherwise it is deleted.
    if (t->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(t);
    else
        delete t;
}

bool AplicacionDep::notify(QObject *receptor, QEvent *evento)
{
    QString error;
    try {
        return QApplication::notify(receptor, evento);
    } catch (const plat::Aborta &) {
        return false;
    } catch (const plat::ErrorTabla &e) {
        error = e.Texto();
    } catch (const std::exception &e) {
        error = plat::TextoExcepcion(e);
    } catch (...) {
        error = QStringLiteral("Error inesperado");
    }
    // Reached only after a caught error, whose text is shown before the loop goes on.
    plat::Ui().Caja(error, TFormZelvarDep::Titulo(), plat::Icono::Error, plat::Botones::Ok);
    return false;
}

int InteraccionDep::Caja(const QString &texto, const QString &titulo, plat::Icono icono,
                         plat::Botones botones, int porDefecto)
{
    QMessageBox::Icon i = QMessageBox::NoIcon;
    switch (icono) {
    case plat::Icono::Informacion:
        i = QMessageBox::Information;
        break;
    case plat::Icono::Exclamacion:
        i = QMessageBox::Warning;
        break;
    case plat::Icono::Pregunta:
        i = QMessageBox::Question;
        break;
    case plat::Icono::Error:
        i = QMessageBox::Critical;
        break;
    case plat::Icono::Ninguno:
        break;
    }
    QMessageBox caja(i, titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    caja.setObjectName(QStringLiteral("CajaMensaje"));
    std::vector<std::pair<QMessageBox::StandardButton, int>> lista;
    switch (botones) {
    case plat::Botones::Ok:
        lista = {{QMessageBox::Ok, plat::RespOk}};
        break;
    case plat::Botones::OkCancelar:
        lista = {{QMessageBox::Ok, plat::RespOk}, {QMessageBox::Cancel, plat::RespCancelar}};
        break;
    case plat::Botones::SiNo:
        lista = {{QMessageBox::Yes, plat::RespSi}, {QMessageBox::No, plat::RespNo}};
        break;
    case plat::Botones::SiNoCancelar:
        lista = {{QMessageBox::Yes, plat::RespSi},
                 {QMessageBox::No, plat::RespNo},
                 {QMessageBox::Cancel, plat::RespCancelar}};
        break;
    case plat::Botones::ReintentarCancelar:
        lista = {{QMessageBox::Retry, plat::RespReintentar}, {QMessageBox::Cancel, plat::RespCancelar}};
        break;
    }
    for (const auto &[boton, respuesta] : lista) {
        QPushButton *p = caja.addButton(boton);
        // The button whose answer equals porDefecto becomes the default: for SiNo with porDefecto
        // RespNo, No is the default.
        if (respuesta == porDefecto) caja.setDefaultButton(p);
    }
    caja.exec();
    const QMessageBox::StandardButton pulsado = caja.standardButton(caja.clickedButton());
    // The clicked standard button is matched back to the platform answer it was added with.
    for (const auto &[boton, respuesta] : lista)
        if (boton == pulsado) return respuesta;
    // Closed without a button: the last one (Cancel or No where there is one).
    return lista.back().second;
}

int EjecutaZelvarDep(const QString &carpeta)
{
    TFormZelvarDep ventana(carpeta);
    // A window that could not open its folder shows why, and the tool exits with 1 without running
    // the event loop.
    if (!ventana.Abierta()) {
        plat::Ui().Caja(ventana.ErrorApertura(), TFormZelvarDep::Titulo(), plat::Icono::Error,
                        plat::Botones::Ok);
        return 1;
    }
    ventana.show();
    return QApplication::exec();
}

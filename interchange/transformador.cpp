/*
 * Finds external converter programs, starts them and keeps the hand-shake value in the program's
 * ini file. PonTransformado and LeeTransformado open that file afresh on each call.
 * CarpetasTransformador gives the folders in search order, BuscaTransformador takes the first
 * executable match from them, and Lanza starts it. A ProcesoTransformador owns at most one
 * QProcess: Lanza ends any earlier one first, and Termina kills it and schedules its deletion.
 * Terminado is emitted only when the current process ends on its own, not when Termina ends it.
 */
#include "interchange/transformador.h"

#include "core/archivo_datos.h"
#include "core/principal.h"
#include "core/textos.h"
#include "interchange/asistenteintercambio_textos.h"
#include "platform/errores.h"
#include "platform/ini.h"
#include "platform/rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool PonTransformado(int valor, bool avisa)
{
    plat::ArchivoIni ini(ArchivoIniPrograma());
    // Only a failed write reaches the warning, and only when `avisa` is set.
    if (ini.Escribe(u"Transformadores", u"Transformado", QString::number(valor))) return true;
    if (avisa) AvisaConfigNoGuardada(ini.Ruta(), ini.Error());
    return false;
}

int LeeTransformado()
{
    // Passes 0 as the fallback, the same value the wizard writes before it starts a converter.
    return plat::ArchivoIni(ArchivoIniPrograma()).LeeEntero(u"Transformadores", u"Transformado", 0);
}

QStringList CarpetasTransformador(const Transformador &t)
{
    // The program folder always comes first; the executable's folder is added only when it
    // differs, so no folder is searched twice.
    QStringList r{plat::DirPrograma()};
    const QString ejecutable = QCoreApplication::applicationDirPath();
    if (!ejecutable.isEmpty() && QDir(ejecutable) != QDir(plat::DirPrograma())) r << ejecutable;
    if (t.enZelvaries) r << plat::BuscaArchivo(plat::RutaLocal(QStringLiteral("c:\\zelvaries")));
    return r;
}

QString BuscaTransformador(const Transformador &t)
{
    // A null `programa` means there is no converter, so the path is empty.
    if (!t.programa) return {};
    const QString nombre = QLatin1String(t.programa);
    for (const QString &carpeta : CarpetasTransformador(t)) {
        // Only files with execute permission are listed.
        const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files | QDir::Executable);
        // In each folder the bare name is tried before the ".exe" form, and folders in order. So
        // "Trans" in the program folder wins over "Trans.exe" there, and over any later folder;
        // "TRANS.EXE" still matches "Trans.exe".
        for (const QString &buscado : {nombre, nombre + QStringLiteral(".exe")})
            for (const QFileInfo &f : archivos)
                if (f.fileName().compare(buscado, Qt::CaseInsensitive) == 0 && f.isExecutable())
                    return f.absoluteFilePath();
    }
    return {};
}

QString TextoVentana(quintptr id)
{
    // Example: id 0xabc gives "00000ABC". A width of 8 is only a minimum, so a longer id keeps all
    // its digits.
    return QStringLiteral("%1").arg(quint64(id), 8, 16, QLatin1Char('0')).toUpper();
}

ProcesoTransformador::ProcesoTransformador(QObject *padre) : QObject(padre) {}

ProcesoTransformador::~ProcesoTransformador()
{
    Termina();
}

bool ProcesoTransformador::Lanza(const Transformador &t, const QString &argumento, quintptr ventana,
                                 QString *error)
{
    // Ending the earlier converter first keeps this object from owning two.
    Termina();
    const QString programa = BuscaTransformador(t);
    // Used only in the error message; a null `programa` gives an empty name.
    const QString nombre = QLatin1String(t.programa ? t.programa : "");
    if (programa.isEmpty()) {
        QStringList carpetas;
        for (const QString &c : CarpetasTransformador(t))
            carpetas << QDir::toNativeSeparators(c);
        if (error)
            *error = MensajeF(txt::Otros::SNoTransformador, {nombre, carpetas.join(QStringLiteral(", "))});
        return false;
    }
    // "ZelvarIES" starts in its own folder; where that folder is missing
    // (the converter lies beside the program) it starts where the others do.
    QString carpeta = plat::DirActual();
    // The converter's own folder is used only when it is a directory; otherwise the current folder
    // stays.
    if (t.enZelvaries)
        if (const QString z = plat::BuscaArchivo(plat::RutaLocal(QStringLiteral("c:\\zelvaries")));
            QFileInfo(z).isDir())
            carpeta = z;
    auto *p = new QProcess(this);
    p->setProgram(programa);
    // The arguments are passed as a list with no shell: the word first, then the window id.
    p->setArguments({argumento, TextoVentana(ventana)});
    p->setWorkingDirectory(carpeta);
    // The converter's output goes to this program's own channels, and its input is empty, so it
    // cannot wait on the console.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    p->start();
    // Waits up to 10 s. On failure it kills, waits up to 1 s and deletes later; proceso_ stays
    // null, so Corriendo reports false.
    if (!p->waitForStarted(10000)) {
        if (error) *error = MensajeF(txt::Otros::SErrTransformador, {programa, plat::TextoErrorQt(p->errorString())});
        p->kill();
        p->waitForFinished(1000);
        p->deleteLater();
        return false;
    }
    proceso_ = p;
    // Skips a finish caused by Termina (terminando_ set) or by a process that is no longer
    // current.
    connect(p, &QProcess::finished, this, [this, p] {
        if (terminando_ || p != proceso_) return;
        emit Terminado();
    });
    return true;
}

bool ProcesoTransformador::Corriendo() const
{
    // False when nothing was started or the process has already exited.
    return proceso_ && proceso_->state() != QProcess::NotRunning;
}

void ProcesoTransformador::Termina()
{
    if (!proceso_) return;
    // Set before the kill so that a finished signal delivered during waitForFinished is filtered
    // out by the lambda in Lanza.
    terminando_ = true;
    if (proceso_->state() != QProcess::NotRunning) {
        proceso_->kill();
        proceso_->waitForFinished(3000);
    }
    // Possibly inside one of its own signals: freed once they are done.
    proceso_->deleteLater();
    proceso_ = nullptr;
    terminando_ = false;
}

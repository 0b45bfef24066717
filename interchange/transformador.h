#pragma once
// The external converters: outside programs that translate between a
// school-management system's own files and the interchange tables of ZTEMP
// (core/intercambio.h). A converter is started with two arguments: the word
// "exportar" (it exports from the management system, for an import here)
// or "importar" (it imports into it, after an export here), and the window
// id of the wizard that started it, as eight or more upper-case hexadecimal
// digits. It says it has finished by writing a value other than 0 under key
// "Transformado" of section "Transformadores" of Dartomel.ini in the
// program folder: 1 or more when its data may be imported. The wizard
// writes 0 there first, and ends a converter that still runs afterwards.
//
// A converter is a program (or a script) of that name, with or without
// ".exe", whatever the letter case, in the program folder or in the folder
// of the program's executable; "ZelvarIES" may also lie in its own folder
// "c:\zelvaries" (mapped onto the program folder), where it is started
// wherever it lies (in the current folder when there is no such folder).
// Folders that happen to be current while the user browses are never
// searched, so that no file brought in with data can pass for a converter.
// It is started directly, never through a shell, with its arguments as a
// list; the others start in the current folder.

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// The hand-shake key: written and read afresh every time, so that what the
// converter wrote is seen at the next read. False when it could not be
// written, the user told which file and why when `avisa`.
bool PonTransformado(int valor, bool avisa = true);
int LeeTransformado();

struct Transformador
{
    const char *programa;     // "TransZelvarDelphos"; null: none
    bool enZelvaries = false; // "ZelvarIES", started in c:\zelvaries
};

// The folders searched for a converter, in order.
QStringList CarpetasTransformador(const Transformador &t);
// The converter's executable file; empty when there is none.
QString BuscaTransformador(const Transformador &t);
// The window id as the converters take it.
QString TextoVentana(quintptr id);

// A converter started by a wizard.
class ProcesoTransformador : public QObject
{
    Q_OBJECT
public:
    explicit ProcesoTransformador(QObject *padre = nullptr);
    ~ProcesoTransformador() override;

    // Starts the converter with `argumento` ("exportar" or "importar") and
    // the window id. False, and why in `error`, when there is no converter
    // or it could not be started.
    bool Lanza(const Transformador &t, const QString &argumento, quintptr ventana, QString *error);
    bool Corriendo() const;
    // Ends the converter when it still runs.
    void Termina();

signals:
    // The converter ended by itself.
    void Terminado();

private:
    QProcess *proceso_ = nullptr;
    bool terminando_ = false;
};

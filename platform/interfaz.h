#pragma once
// The narrow interfaces through which the headless libraries reach the user.
// The windows implement them; tests script them; with nothing installed a
// quiet headless implementation answers (for command-line tools).

#include <QString>
#include <QStringList>

namespace plat {

enum class Icono { Ninguno, Informacion, Exclamacion, Pregunta, Error };
enum class Botones { Ok, OkCancelar, SiNo, SiNoCancelar, ReintentarCancelar };

// The numbers the windows compare answers with (a dialog's modal result).
enum Respuesta : int {
    RespOk = 1,
    RespCancelar = 2,
    RespAbortar = 3,
    RespReintentar = 4,
    RespIgnorar = 5,
    RespSi = 6,
    RespNo = 7,
};

struct DialogoArchivo {
    QString titulo;
    QString carpeta;           // folder shown first; empty: the tracked current folder
    QString nombre;            // file name proposed
    QStringList filtros;       // "Datos (*.DAT)", ...
    // Without the dot, added when the user typed none; in a save dialog a
    // file of that name whose extension differs only in letter case is the
    // one chosen.
    QString extensionDefecto;
};

class Interaccion {
public:
    virtual ~Interaccion() = default;
    // A modal message box; the answer as a Respuesta. `porDefecto` is the
    // answer of the default button, 0 for the first one.
    virtual int Caja(const QString &texto, const QString &titulo, Icono icono, Botones botones,
                     int porDefecto = 0) = 0;
    // The chosen file, empty when cancelled.
    virtual QString AbreArchivo(const DialogoArchivo &d) = 0;
    virtual QString GuardaArchivo(const DialogoArchivo &d) = 0;
};

class Progreso {
public:
    virtual ~Progreso() = default;
    virtual void Estado(const QString &texto) = 0;  // panel 0 of the status line
    virtual void Medidor(int porcentaje) = 0;        // the meter, 0 to 100
    virtual void CursorEspera(bool activo) = 0;
    virtual void AtiendeEventos() = 0;               // let pending events run
};

// What answers the boxes and file dialogs: the interaction installed, each
// box and dialog counted by the witnesses alive.
Interaccion &Ui();
// nullptr restores the headless implementation. The caller keeps ownership
// and installs nullptr again before it ends.
void FijaInteraccion(Interaccion *i);
Progreso &Prog();
void FijaProgreso(Progreso *p);

class InteraccionAtestiguada;

// For its scope, counts the boxes and file dialogs shown, whoever answers
// them. A witness installs nothing: it stands beside the interaction in
// force and beside the other witnesses, so that any number of them may
// live at once and end in any order, and none changes who answers. A mouse
// press whose handling shows one has lost its release to it.
class TestigoDialogos final {
public:
    TestigoDialogos();
    ~TestigoDialogos();
    TestigoDialogos(const TestigoDialogos &) = delete;
    TestigoDialogos &operator=(const TestigoDialogos &) = delete;
    int Vistos() const { return vistos_; }

private:
    friend class InteraccionAtestiguada;
    int vistos_ = 0;
};

// Lets pending events run, at most once every few tens of milliseconds
// however often long loops call it.
void ProcesaMensajes();
inline constexpr int kIntervaloEventosMs = 40;

// The wait cursor for a scope; nested scopes keep it until the outermost ends.
class CursorOcupado {
public:
    CursorOcupado();
    ~CursorOcupado();
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;
};

// The answer of the first button of a set (what the headless side gives).
int PrimeraRespuesta(Botones b);

} // namespace plat

namespace plat {
// The file dialogs as the program uses them: the folder of a chosen file
// becomes the tracked current folder.
QString EligeArchivoAbrir(DialogoArchivo d);
QString EligeArchivoGuardar(DialogoArchivo d);
} // namespace plat

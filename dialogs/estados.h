#pragma once
// "Estados anteriores": the kept states of the data set (core/estados.h),
// one line each with its number and the date and time it was kept. The user
// chooses one to restore, deletes one, or deletes them all. Restoring is the
// main window's: the dialog closes with OK and names the state chosen.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

class TFormEstados : public QDialog
{
public:
    explicit TFormEstados(QWidget *padre = nullptr);
    ~TFormEstados() override;

    QLabel *LFechayhora;
    QListWidget *ListBoxEstados;
    QPushButton *BRecuperar, *BCancelar, *BBorrar, *BBorrartodos;

    // Lists the kept states of the data set as the folder holds them now.
    void FormCreate();
    // The selected state, when its file is still there, becomes the one
    // chosen and the dialog closes with OK; a state whose file has gone is
    // reported and the list made again.
    void BRecuperarClick();
    void BBorrarClick();
    void BBorrartodosClick();
    // Deletes kept state n (1 to 99), or all of them with -1.
    void BorraEstado(int n);

    // The file of the state chosen with Recuperar; empty when none.
    QString EstadoElegido;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void ActualizaBotones();
};

// The dialog while it is shown; null otherwise.
extern TFormEstados *FormEstados;

// Shows the dialog modally over `padre`: the file of the kept state to
// restore, empty when none was chosen.
QString EligeEstado(QWidget *padre);

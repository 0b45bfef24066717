#pragma once
// Forms: modal results as the program's numbers and a memo that keeps to
// the length its stored text allows. Docking: acople.h.

#include "platform/interfaz.h"
#include "ui/acople.h"

#include <QDialog>
#include <QPlainTextEdit>

// The numbers a modal window ends with, which callers compare and keep:
// plat::RespOk 1, plat::RespCancelar 2, kModalOtraVez 3, plat::RespSi 6.
// A dialog that refuses its input and must be shown again ends with 3; its
// caller shows it again while it does.
inline constexpr int kModalOtraVez = 3;

// A modal window whose frame's close button and Escape end it with
// Cancelar (2) and whose accept() ends it with OK (1), like every modal form
// of the program; done(n) ends it with any other number.
class FormaModal : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void accept() override { done(plat::RespOk); }
    void reject() override { done(plat::RespCancelar); }
};

// Intro typed into a box of the dialog confirms that box: it presses the
// button the dialog itself made its default (the OK of a dialog whose Intro
// means OK) and no other. Qt makes every button of a dialog one that may be
// the default, and at each showing makes the first of them the default of a
// dialog that has none of its own, so that Intro in a box pressed a button
// that writes records ("Crear grupo") which the user never pressed. A
// button keeps taking Intro while it has the focus: the user pressed it.
// Every dialog is settled so when it is translated (TraduceForm).
void IntroSoloDeSuDialogo(QDialog *dialogo);

// A memo whose text the user cannot make longer than a maximum length,
// counted as the program stores it: Windows-1252 bytes, a line break as the
// two bytes CR LF. A key that would go beyond it is refused, a paste keeps
// what fits, and either names the maximum; text set by code is not cut. 0:
// no maximum.
class Memo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit Memo(QWidget *padre = nullptr);
    void PonLongitudMaxima(int n);
    int LongitudMaxima() const { return maximo_; }
    // The length of the text as stored.
    int Longitud() const;
    // The text with CR LF line breaks, as stored, and back.
    QString TextoCRLF() const;
    void PonTextoCRLF(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *datos) override;

private:
    // How many more stored bytes fit in place of the selection.
    int Cabe() const;
    int maximo_ = 0;
};

#pragma once
// An edit box over one field of a table cursor: it shows the field of the
// cursor's current row and writes what the user typed into it when the
// typing ends (Enter, or the focus leaving) or the cursor is about to leave
// or post the row (a navigator's button takes no focus), putting the row in
// edit state; the row is posted when the cursor moves on, as a grid's row is.
// Another window taking the focus (a question) leaves what it holds typed.
// Numeric fields take digits (and a leading minus) only, and what is typed is
// checked whole when it is written: a minus alone or a number outside the
// box's range is refused with the message the number cells give; a text
// field takes at most its width.
//
//   auto *e = new EditorCampo(panel);
//   e->setObjectName("wwDBEditAbrevProf");
//   e->EnlazaCampo(&TablaProf, "ABREV");
//
// A value the cursor refuses (a handler's Aborta) leaves the field as it
// was; one refused to be corrected (RechazoTecleado) stays typed in the box,
// which takes the focus back once the refusal is told, and until then stops
// the cursor leaving or posting its row (as a check that refuses the row
// does); a failure of the table is shown. Without a row to show the box is empty and takes no
// typing.

#include "ui/foco.h"

#include <functional>
#include <memory>
#include <QLineEdit>
#include <utility>

namespace plat {
class Campo;
class Tabla;
}

class EditorCampo : public QLineEdit, public ContenedorFoco
{
    Q_OBJECT
public:
    explicit EditorCampo(QWidget *padre = nullptr);
    ~EditorCampo() override;

    // Null unbinds.
    void EnlazaCampo(plat::Tabla *tabla, const QString &campo);
    plat::Tabla *Tabla() const;
    const QString &Campo() const { return campo_; }

    // Writes a pending change now (as leaving the box does).
    void Escribe();
    // Something typed into the box is not written yet.
    bool Pendiente() const { return sucio_; }
    // What is typed and not written dropped: the box shows the field again.
    void Descarta() { Muestra(); }
    // The whole numbers a number field's box takes, asked when it writes;
    // without it, what the field's width holds.
    void PonMargen(std::function<std::pair<int, int>()> margen) { margen_ = std::move(margen); }

    std::function<void()> OnEnter, OnExit;

protected:
    void EntraFoco() override;
    void SaleFoco() override;

private:
    struct Enlace;
    void Muestra();

    // The message that refuses `valor` for the number field `c`; empty when
    // it is taken.
    QString RechazoNumerico(const plat::Campo &c, const QString &valor) const;

    std::unique_ptr<Enlace> enlace_;
    std::function<std::pair<int, int>()> margen_;
    QString campo_;
    bool sucio_ = false;
    // The text refused to be corrected, while its refusal is being told.
    QString aCorregir_;
};

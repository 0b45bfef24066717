#pragma once
// The two ways a table operation ends early.
//
// ErrorTabla: something is wrong (a damaged or missing file, an unknown field
// or index, a value that does not fit, a write the disk refused). Its text
// names the table and the fault, in the user's language, ready for a message
// box. The operation that raised it changed nothing: the cursor keeps its
// state and its edit buffer, so the user may correct and post again.
//
// Aborta: an event handler (BeforePost, BeforeDelete, OnNewRecord, ...) asks
// that the operation be abandoned without a word. The handler throws it; the
// operation undoes what it had begun and lets it travel on to its caller, so
// that the caller's own loop or handler ends as well. The top of the event
// loop drops it silently. It is deliberately not a std::exception, so that
// a generic error handler never shows it as a message.

#include <functional>
#include <memory>
#include <QString>
#include <stdexcept>

namespace plat {

class ErrorTabla : public std::runtime_error
{
public:
    explicit ErrorTabla(const QString &texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString &Texto() const { return texto_; }

private:
    QString texto_;
};

struct Aborta
{
};

// A typed value refused so that the user corrects it rather than loses it:
// the field keeps its previous value, as with Aborta, and the handler that
// refused it tells the user. A control that took the typing offers the text
// again by setting `DeNuevo`, which the handler runs once the user has read
// why (a control that sets nothing shows its field's value again).
struct RechazoTecleado : Aborta
{
    std::shared_ptr<std::function<void()>> DeNuevo = std::make_shared<std::function<void()>>();
};

} // namespace plat

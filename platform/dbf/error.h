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

} // namespace plat

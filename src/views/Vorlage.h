#pragma once
// Page templates: HTML files with placeholders "<#Name>" or "<#Name p1 p2>".
// Each placeholder is replaced by the text its name stands for; names are
// compared with case, an unknown name becomes the empty string. Parameters
// are separated by blanks; a value in double or single quotes may hold
// blanks and the other quote (<#Name titel="Zwei Worte">), the quotes are dropped.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace wk::views {

// A template that cannot be read; text() is the German message.
class VorlageFehler : public std::runtime_error {
public:
    explicit VorlageFehler(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

using Ersetzer = std::function<QString(const QString& name, const QStringList& parameter)>;

QString vorlageFuellen(const QString& vorlage, const Ersetzer& ersetzen);
// With a table of values: unknown names are empty, and the parameters of
// parameterAnwenden shape each value.
QString vorlageFuellen(const QString& vorlage, const QHash<QString, QString>& werte);

// Parameters every placeholder understands (their texts are the template's
// own HTML): titel="Überschrift" puts <h2>Überschrift</h2> before a value that
// is not empty, vor="..." and nach="..." stand around such a value, and
// leer="..." replaces an empty one.
QString parameterAnwenden(const QString& wert, const QStringList& parameter);

// The file's text; the encoding is the one the file declares (<meta charset>),
// UTF-8 when it declares none. Throws VorlageFehler.
QString vorlageLesen(const QString& pfad);

} // namespace wk::views

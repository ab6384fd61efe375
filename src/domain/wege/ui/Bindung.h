#pragma once
// Glue between input widgets and the columns of an editing dataset: user
// changes go to the edit buffer, anzeigen() shows the current row again.
#include "db/Datensatz.h"

#include <QPointer>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace wk {
class GradBox;
class SprungBox;
}

namespace wk::wege {

class Bindung {
public:
    explicit Bindung(db::Datensatz& ds) : ds_(ds) {}

    void text(QLineEdit* e, const QString& spalte);
    void memo(QPlainTextEdit* e, const QString& spalte);
    void flag(QCheckBox* c, const QString& spalte);             // "T"/"F"
    void liste(QComboBox* c, const QString& spalte);            // item data = stored number, empty entry NULL
    void grad(GradBox* b, const QString& spalte);
    void sprung(SprungBox* b, const QString& spalte);

    // Fills a list from rows: key column and text built from the row; first an empty entry.
    static void fuellen(QComboBox* c, const QVector<QVariantMap>& zeilen, const QString& schluessel,
                        const std::function<QString(const QVariantMap&)>& text);

    void anzeigen();                  // current row into every widget, without signals
    void leeren();
    db::Datensatz& datensatz() { return ds_; }

private:
    db::Datensatz& ds_;
    std::vector<std::function<void()>> anzeige_;
    std::vector<std::function<void()>> leere_;
    bool laedt_ = false;
};

} // namespace wk::wege

#pragma once
// The record kinds a tag type may be put on: one checkable line per kind,
// with "Alle" and "Keine".
#include "tags/Markierungstypen.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace wk::tags {

class TVerwendbarkeitListe : public QWidget {
    Q_OBJECT
public:
    TVerwendbarkeitListe(const QString& titel, const QString& hinweis, QWidget* eltern = nullptr);

    void fuellen(const QVector<Verwendung>& liste);   // no change signal
    QVector<int> gewaehlt() const;                    // the checked kinds
    void alleSetzen(bool an);

    QListWidget* Liste = nullptr;
    QPushButton* BtnAlle = nullptr;
    QPushButton* BtnKeine = nullptr;

Q_SIGNALS:
    void geaendert();   // the user checked or cleared a line

private:
    bool fuellt_ = false;
};

} // namespace wk::tags

/*
 * A checkable list of record kinds with "Alle" and "Keine" buttons. Each line keeps its kind
 * number under Qt::UserRole, and gewaehlt returns the checked numbers in list order. geaendert
 * fires for each check the user changes and once per bulk setting; the flag fuellt_ silences the
 * per-line signals while the list is filled or set in bulk.
 */
#include "tags/ui/VerwendbarkeitListe.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace wk::tags {

TVerwendbarkeitListe::TVerwendbarkeitListe(const QString& titel, const QString& hinweis, QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("Verwendbarkeit"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(titel);
    Liste = new QListWidget;
    Liste->setObjectName(QStringLiteral("ListeVerwendbarkeit"));
    Liste->setAccessibleName(titel);
    Liste->setToolTip(hinweis);
    Liste->setMinimumHeight(60);
    l->setBuddy(Liste);
    BtnAlle = new QPushButton(QStringLiteral("Alle"));
    BtnAlle->setObjectName(QStringLiteral("BtnAlle"));
    BtnAlle->setToolTip(QStringLiteral("alles markieren"));
    BtnKeine = new QPushButton(QStringLiteral("Keine"));
    BtnKeine->setObjectName(QStringLiteral("BtnKeine"));
    BtnKeine->setToolTip(QStringLiteral("alle Markierungen aufheben"));
    g->addWidget(l, 0, 0, 1, 2);
    // The list spans three rows beside the two buttons, and the stretch on row 3 keeps the buttons
    // at the top.
    g->addWidget(Liste, 1, 0, 3, 1);
    g->addWidget(BtnAlle, 1, 1);
    g->addWidget(BtnKeine, 2, 1);
    g->setRowStretch(3, 1);
    connect(BtnAlle, &QPushButton::clicked, this, [this] { alleSetzen(true); });
    connect(BtnKeine, &QPushButton::clicked, this, [this] { alleSetzen(false); });
    // itemChanged also fires for check changes made by code, so fuellt_ filters those out.
    connect(Liste, &QListWidget::itemChanged, this, [this] {
        if (!fuellt_) Q_EMIT geaendert();
    });
}

void TVerwendbarkeitListe::fuellen(const QVector<Verwendung>& liste)
{
    fuellt_ = true;
    Liste->clear();
    for (const Verwendung& v : liste) {
        auto* i = new QListWidgetItem(v.name, Liste);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        i->setCheckState(v.verwendbar ? Qt::Checked : Qt::Unchecked);
        // The kind number travels with the line, so gewaehlt needs no second lookup.
        i->setData(Qt::UserRole, v.zieltyp);
    }
    fuellt_ = false;
}

QVector<int> TVerwendbarkeitListe::gewaehlt() const
{
    QVector<int> r;
    for (int i = 0; i < Liste->count(); ++i)
        if (Liste->item(i)->checkState() == Qt::Checked) r << Liste->item(i)->data(Qt::UserRole).toInt();
    return r;
}

void TVerwendbarkeitListe::alleSetzen(bool an)
{
    fuellt_ = true;
    for (int i = 0; i < Liste->count(); ++i) Liste->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
    fuellt_ = false;
    // One geaendert covers the whole bulk change; it is sent even when no line actually changed.
    Q_EMIT geaendert();
}

} // namespace wk::tags

/*
 * TDLG_Spell edits one dictionary entry through eintragLesen, eintragSpeichern and
 * eintragLoeschen. It tracks the entry's key in id_ (0 means a new entry) and records in
 * geaendert_ whether anything was written. TDLG_Spelling shows a rename preview in which only
 * renames without hindernis can be ticked. auswahl turns the items back into Umbenennung values
 * through the index stored on each item.
 */
#include "domain/wege/ui/DlgSpell.h"

#include "config/Dialoge.h"
#include "db/Fb.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wk::woerterbuch {

TDLG_Spell::TDLG_Spell(bool wege, int id, QWidget* eltern) : QDialog(eltern), wege_(wege), id_(id)
{
    setObjectName(QStringLiteral("DLG_Spell"));
    setWindowTitle(wege ? QStringLiteral("Wörterbuch Wege") : QStringLiteral("Wörterbuch Gipfel"));
    auto* l = new QVBoxLayout(this);
    auto* kopf = new QLabel(QStringLiteral("Spell"));
    QFont f = kopf->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    kopf->setFont(f);
    l->addWidget(kopf);
    // Builds one titled group holding a single line edit limited to 200 characters. The hint is
    // used both as the tooltip and as the placeholder.
    const auto gruppe = [l](const QString& titel, const QString& hinweis, const char* name) {
        auto* g = new QGroupBox(titel);
        auto* gl = new QVBoxLayout(g);
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setAccessibleName(titel);
        e->setToolTip(hinweis);
        e->setPlaceholderText(hinweis);
        e->setMaxLength(200);
        gl->addWidget(e);
        l->addWidget(g);
        return e;
    };
    EditAlt = gruppe(QStringLiteral("alte / fremde Schreibweise"), QStringLiteral("Schreibweise die ersetzt werden soll"), "EditAlt");
    EditNeu = gruppe(QStringLiteral("neue / eigene Schreibweise"), QStringLiteral("Schreibweise die stattdessen verwendet werden soll"),
                     "EditNeu");
    auto* k = new QHBoxLayout;
    BtnNeu = new QPushButton(QStringLiteral("Neu"));
    BtnNeu->setObjectName(QStringLiteral("BtnNeu"));
    BtnLoeschen = new QPushButton(QStringLiteral("Löschen"));
    BtnLoeschen->setObjectName(QStringLiteral("BtnLoeschen"));
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern"));
    BtnSpeichern->setObjectName(QStringLiteral("BtnSpeichern"));
    BtnSpeichern->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    k->addWidget(BtnNeu);
    k->addWidget(BtnLoeschen);
    k->addStretch(1);
    k->addWidget(BtnSpeichern);
    k->addWidget(BtnAbbrechen);
    l->addLayout(k);

    // An id that no longer exists leaves both fields empty, because eintragLesen then returns an
    // empty Eintrag.
    if (id_ > 0) {
        const Eintrag e = eintragLesen(wege_, id_);
        EditAlt->setText(e.alt);
        EditNeu->setText(e.neu);
    }
    BtnLoeschen->setEnabled(id_ > 0);
    connect(BtnNeu, &QPushButton::clicked, this, [this] { neu(); });
    // The dialog closes only when the entry was really deleted. A refused question or a failed
    // delete keeps it open.
    connect(BtnLoeschen, &QPushButton::clicked, this, [this] {
        if (loeschen()) accept();
    });
    // The dialog closes whether or not a row was written; hatGeaendert tells the caller which
    // happened.
    connect(BtnSpeichern, &QPushButton::clicked, this, [this] {
        speichern();
        accept();
    });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, sizeHint().height());
}

void TDLG_Spell::neu()
{
    // With id_ at 0 the next speichern inserts a new row, and einfuegen reports true.
    id_ = 0;
    EditAlt->clear();
    EditNeu->clear();
    BtnLoeschen->setEnabled(false);
    EditAlt->setFocus();
}

bool TDLG_Spell::speichern()
{
    // The trimmed texts are written back to the fields so they show exactly what is stored.
    EditAlt->setText(EditAlt->text().trimmed());
    EditNeu->setText(EditNeu->text().trimmed());
    try {
        const int id = eintragSpeichern(wege_, id_, EditAlt->text(), EditNeu->text());
        // A result of 0 (equal or empty texts, or a row gone before the update) returns false
        // without a message.
        if (id <= 0) return false;
        // After an insert id_ holds the new key, so a second Speichern updates that row instead of
        // inserting another.
        id_ = id;
        geaendert_ = true;
        BtnLoeschen->setEnabled(true);
        return true;
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return false;
    }
}

bool TDLG_Spell::loeschen()
{
    if (id_ <= 0 || !wk::dialoge().frageJaNein(QStringLiteral("Möchtest du diesen Eintrag tatsächlich löschen?"))) return false;
    bool weg = false;
    try {
        // A database error is handled like any other failed delete: the info message below is
        // shown.
        weg = eintragLoeschen(wege_, id_);
    } catch (const wk::db::DbFehler&) {
    }
    if (!weg) {
        wk::dialoge().info(QStringLiteral("Eintrag konnte nicht gelöscht werden."));
        return false;
    }
    wk::dialoge().info(QStringLiteral("Eintrag wurde gelöscht."));
    geaendert_ = true;
    return true;
}

TDLG_Spelling::TDLG_Spelling(const QVector<Umbenennung>& liste, QWidget* eltern) : QDialog(eltern), liste_(liste)
{
    setObjectName(QStringLiteral("DLG_Spelling"));
    setWindowTitle(QStringLiteral("Spelling"));
    auto* l = new QVBoxLayout(this);
    int frei = 0;
    // frei counts the renames that can be run. For example, 5 entries with 2 free give "2 Wege
    // werden umbenannt, 3 bleiben wie sie sind". A single blocked entry gives "einer bleibt", and
    // none gives a closing ".".
    for (const Umbenennung& u : liste_) frei += u.hindernis.isEmpty() ? 1 : 0;
    LblText = new QLabel(QStringLiteral("\"Spelling\" ändert Wegenamen entsprechend des jeweils passenden Eintrages im Wörterbuch.\n") +
                         (frei == 1 ? QStringLiteral("Ein Weg wird umbenannt") : QString::number(frei) + QStringLiteral(" Wege werden umbenannt")) +
                         (liste_.size() - frei == 1 ? QStringLiteral(", einer bleibt wie er ist (siehe Grund).")
                          : liste_.size() > frei      ? QStringLiteral(", ") + QString::number(liste_.size() - frei) +
                                                           QStringLiteral(" bleiben wie sie sind (siehe Grund).")
                                                      : QStringLiteral(".")));
    LblText->setWordWrap(true);
    l->addWidget(LblText);
    Liste = new QTreeWidget;
    Liste->setObjectName(QStringLiteral("ListeSpelling"));
    Liste->setAccessibleName(QStringLiteral("Umbenennungen"));
    Liste->setHeaderLabels({QStringLiteral("Gipfel"), QStringLiteral("Weg"), QStringLiteral("wird zu"), QStringLiteral("Grund")});
    Liste->setRootIsDecorated(false);
    Liste->setAlternatingRowColors(true);
    for (int i = 0; i < liste_.size(); ++i) {
        const Umbenennung& u = liste_[i];
        auto* it = new QTreeWidgetItem(Liste, {u.gipfel, u.alt, u.neu, u.hindernis});
        // The index into liste_ is stored on the item, so auswahl does not depend on the item's
        // position.
        it->setData(0, Qt::UserRole, i);
        if (u.hindernis.isEmpty()) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Checked);
        } else {
            // Blocked rows have no check box, and their route and new-name columns are shown in
            // the disabled text colour.
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
            it->setForeground(1, palette().color(QPalette::Disabled, QPalette::Text));
            it->setForeground(2, palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    // Only the first three columns are sized to fit. The reason column comes last and takes the
    // rest of the width.
    for (int c = 0; c < 3; ++c) Liste->resizeColumnToContents(c);
    l->addWidget(Liste, 1);
    auto* k = new QHBoxLayout;
    BtnAusfuehren = new QPushButton(QStringLiteral("Spelling jetzt ausführen"));
    BtnAusfuehren->setObjectName(QStringLiteral("BtnAusfuehren"));
    BtnAusfuehren->setDefault(true);
    // Running is offered only when at least one rename is possible.
    BtnAusfuehren->setEnabled(frei > 0);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    k->addStretch(1);
    k->addWidget(BtnAusfuehren);
    k->addWidget(BtnAbbrechen);
    l->addLayout(k);
    connect(BtnAusfuehren, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 460);
}

QVector<Umbenennung> TDLG_Spelling::auswahl() const
{
    QVector<Umbenennung> r;
    for (int i = 0; i < Liste->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Liste->topLevelItem(i);
        // Blocked entries are returned whatever their check state, so that pcdSpelling writes
        // their reason into the protocol.
        const Umbenennung& u = liste_[it->data(0, Qt::UserRole).toInt()];
        // Routes left alone stay in the list so the protocol names them.
        if (!u.hindernis.isEmpty() || it->checkState(0) == Qt::Checked) r << u;
    }
    return r;
}

} // namespace wk::woerterbuch

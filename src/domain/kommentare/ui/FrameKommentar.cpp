/*
 * Shows one comment read-only. kommentarZeigen loads it into k_ and fills the labels and the text
 * box, and k_ then drives everything else. menueAnpassen enables the context-menu entries from k_
 * and the current text selection. uebernehmen passes the selected text to fctAlsWegbeschreibung
 * for the comment's route, and loeschen asks, deletes and emits geloescht. Database errors from
 * these calls are shown in an error dialog instead of being passed on.
 */
#include "domain/kommentare/ui/FrameKommentar.h"

#include "config/Dialoge.h"
#include "db/Fb.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace wk::kommentare {

TFrameKommentar::TFrameKommentar(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("FrameKommentar"));
    setAutoFillBackground(true);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(4, 4, 4, 4);
    Gruppe = new QGroupBox(QStringLiteral("Kommentar"), this);
    auto* form = new QFormLayout(Gruppe);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Each call adds one selectable, wrapping label row to the form and returns it for the member
    // pointer.
    const auto zeile = [this, form](const QString& beschriftung) {
        auto* l = new QLabel(this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setAccessibleName(beschriftung);
        l->setWordWrap(true);
        form->addRow(beschriftung, l);
        return l;
    };
    LabelAutor = zeile(QStringLiteral("Autor"));
    LabelZeit = zeile(QStringLiteral("Zeitstempel"));
    LabelQualitaet = zeile(QStringLiteral("Qualität"));
    LabelQuelle = zeile(QStringLiteral("Quelle"));
    MemoKommentar = new QPlainTextEdit(this);
    MemoKommentar->setObjectName(QStringLiteral("MemoKommentar"));
    MemoKommentar->setReadOnly(true);
    MemoKommentar->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoKommentar->setAccessibleName(QStringLiteral("Kommentar"));
    // With ActionsContextMenu the memo's right-click menu lists the actions added to it below, in
    // the order added, so the separator splits the take-over entries from the editing ones.
    MemoKommentar->setContextMenuPolicy(Qt::ActionsContextMenu);
    form->addRow(MemoKommentar);
    aussen->addWidget(Gruppe, 1);

    const auto aktion = [this](const QString& text, const char* name) {
        auto* a = new QAction(text, MemoKommentar);
        a->setObjectName(QString::fromLatin1(name));
        MemoKommentar->addAction(a);
        return a;
    };
    AktUebernehmen = aktion(QStringLiteral("Als Wegbeschreibung übernehmen"), "AktUebernehmen");
    AktUebernehmenMarkieren = aktion(QStringLiteral("... und markieren"), "AktUebernehmenMarkieren");
    auto* trenner = new QAction(MemoKommentar);
    trenner->setSeparator(true);
    MemoKommentar->addAction(trenner);
    AktAusschneiden = aktion(QStringLiteral("Ausschneiden"), "AktAusschneiden");
    AktKopieren = aktion(QStringLiteral("Kopieren"), "AktKopieren");
    AktAllesMarkieren = aktion(QStringLiteral("Alles Markieren"), "AktAllesMarkieren");
    // The comment is not the user's to change: cutting stays off.
    AktAusschneiden->setEnabled(false);
    connect(AktUebernehmen, &QAction::triggered, this, [this] { uebernehmen(false); });
    connect(AktUebernehmenMarkieren, &QAction::triggered, this, [this] { uebernehmen(true); });
    connect(AktKopieren, &QAction::triggered, MemoKommentar, &QPlainTextEdit::copy);
    connect(AktAllesMarkieren, &QAction::triggered, MemoKommentar, &QPlainTextEdit::selectAll);
    // Every selection change runs menueAnpassen again, so the take-over and copy entries follow
    // the selection.
    connect(MemoKommentar, &QPlainTextEdit::selectionChanged, this, &TFrameKommentar::menueAnpassen);

    BtnLoeschen = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Kommentar"), this);
    BtnLoeschen->setObjectName(QStringLiteral("ButtonLoeschen"));
    BtnLoeschen->setToolTip(QStringLiteral("Diesen Kommentar löschen"));
    BtnLoeschen->setAccessibleName(QStringLiteral("Diesen Kommentar löschen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnLoeschen);
    knoepfe->addStretch();
    aussen->addLayout(knoepfe);
    connect(BtnLoeschen, &QPushButton::clicked, this, &TFrameKommentar::loeschen);
    // k_ is still empty here, so the take-over and copy entries start disabled.
    menueAnpassen();
}

void TFrameKommentar::kommentarZeigen(int id)
{
    try {
        // A missing comment comes back with id 0 rather than as an exception.
        k_ = fctKommentarLesen(id);
    } catch (const wk::db::DbFehler& e) {
        // On a database error the cleared k_ blanks every field below and disables delete, instead
        // of leaving the previous comment on show.
        k_ = {};
        wk::dialoge().fehler(e.meldung());
    }
    LabelAutor->setText(k_.nic);
    // An invalid timestamp shows as an empty label.
    LabelZeit->setText(k_.zeitstempel.isValid() ? k_.zeitstempel.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString());
    // Trimming removes the joining space when one part is empty: q empty and qText "gut" gives
    // "gut".
    LabelQualitaet->setText((k_.q + QLatin1Char(' ') + k_.qText).trimmed());
    // Source "Quelle" with abbreviation "Q" shows as "Quelle (Q)"; without an abbreviation only
    // the name shows.
    LabelQuelle->setText(k_.akz.isEmpty() ? k_.quelle : QStringLiteral("%1 (%2)").arg(k_.quelle, k_.akz));
    MemoKommentar->setPlainText(k_.text);
    // Only a found comment, with id above 0, can be deleted.
    BtnLoeschen->setEnabled(k_.id > 0);
    menueAnpassen();
}

void TFrameKommentar::menueAnpassen()
{
    const bool auswahl = MemoKommentar->textCursor().hasSelection();
    // Taking over needs a loaded comment on a route (target type 7) and a non-empty selection;
    // copying needs only the selection.
    const bool weg = k_.id > 0 && k_.zielTyp == 7;
    AktUebernehmen->setEnabled(weg && auswahl);
    AktUebernehmenMarkieren->setEnabled(weg && auswahl);
    AktKopieren->setEnabled(auswahl);
}

void TFrameKommentar::loeschen()
{
    // Nothing is loaded, or loading failed.
    if (k_.id <= 0) return;
    if (!wk::dialoge().frageJaNein(QStringLiteral("Soll dieser Kommentar von %1 gelöscht werden?").arg(k_.nic))) return;
    // The key is kept before k_ is cleared, so the signal still carries it.
    const int id = k_.id;
    try {
        pcdKommentarLoeschen(id);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    // After deletion k_ is empty, so later delete and take-over calls return at once; the labels
    // keep the old text until kommentarZeigen runs again.
    k_ = {};
    Q_EMIT geloescht(id);
}

void TFrameKommentar::uebernehmen(bool markieren)
{
    // Repeats menueAnpassen's rule, so a direct call does nothing for a comment without a route.
    if (k_.id <= 0 || k_.zielTyp != 7) return;
    // A selection across lines comes with paragraph separators.
    const QString text = MemoKommentar->textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    // Two selected lines "a" and "b" arrive as "a", U+2029, "b" and are passed on as "a\r\nb"; an
    // empty selection passes nothing.
    if (text.isEmpty()) return;
    try {
        // Whether the description changed is not used here, so an unchanged description gives no
        // message.
        fctAlsWegbeschreibung(k_.zielId, text, markieren);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

} // namespace wk::kommentare

/*
 * Bindung connects each input to one dataset column through an Eintrag holding show, clear, text
 * and error callbacks, and writes user changes straight into the dataset's edit buffer. anzeigen()
 * and leeren() run those callbacks with laedt_ set and the widget's signals blocked, so showing a
 * row never counts as an edit. FormBasis owns a Bindung plus the Speichern and Verwerfen buttons;
 * speichern() first asks Bindung::pruefen for values the database would refuse, then runs
 * vorSpeichern and the post in one Arbeitsschritt, and redisplays afterwards. Change notices from
 * elsewhere reload the shown row unless it is being edited or saved.
 */
#include "domain/ui/Formular.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "domain/grade/ui/GradBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolTip>
#include <utility>

namespace wk::formular {

namespace {
// An empty text is stored as NULL, never as an empty string.
QVariant leerAlsNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// Both an invalid QVariant and a null one of any type count as empty.
bool leer(const QVariant& v) { return !v.isValid() || v.isNull(); }
// Dynamic property marking a widget as holding unstorable text; problemFaerben sets it, and
// pflichtfarbenSetzen reads it so the problem colour wins over the required-field colour.
const char* const MarkeProblem = "wkTextProblem";

void problemFaerben(QWidget* w, bool problem)
{
    // Returns early when the state is unchanged, so a colour the widget already carries is not
    // reset on every keystroke.
    if (w->property(MarkeProblem).toBool() == problem) return;
    w->setProperty(MarkeProblem, problem);
    if (!problem) {
        w->setPalette(QPalette());   // back to the inherited colours
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(255, 200, 200));
    w->setPalette(p);
}
} // namespace

// The stored number keeps red in the low byte: 0x336699 gives red 0x99 (153), green 0x66 (102),
// blue 0x33 (51).
QColor bgrFarbe(qint64 bgr) { return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)); }
QColor farbePflichtfeld() { return bgrFarbe(wk::einstellung::FarbePflichtfeld.lesen()); }

// ================================================================ Bindung

Bindung::Bindung(db::Datensatz& ds, QObject* eltern) : QObject(eltern), ds_(ds) {}

// The column is upper-cased so feld() finds it whatever case the caller uses. The returned
// reference points into eintraege_ and is only good until the next neu(), so each binding method
// fills it at once.
Bindung::Eintrag& Bindung::neu(QWidget* w, const QString& spalte)
{
    const QString s = spalte.toUpper();
    if (w->objectName().isEmpty()) w->setObjectName(s);
    felder_.insert(s, w);
    eintraege_.push_back({s, w, {}, {}, {}});
    return eintraege_.back();
}

bool Bindung::bearbeitbar() const
{
    // Editable needs a writable form, an active dataset, and either an edit in progress or a
    // current row.
    return !nurLesen_ && ds_.aktiv() && (ds_.bearbeitet() || !ds_.leer());
}

void Bindung::schreiben(const QString& spalte, const QVariant& wert)
{
    // Writes made while a row is being shown, or while nothing is editable, are dropped.
    if (laedt_ || !bearbeitbar()) return;
    ds_.setzeWert(spalte, wert);
    Q_EMIT geaendert(spalte);
}

bool zeichenPruefen(QWidget* w, const QString& text)
{
    const QString fremd = db::nichtLatin1(text);
    const bool problem = !fremd.isEmpty();
    const bool vorher = w->property(MarkeProblem).toBool();
    problemFaerben(w, problem);
    if (problem) {
        QString zeilen = db::textNichtSpeicherbar(fremd);
        zeilen.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The original tooltip is saved only on the change from fine to problem, so a second bad
        // keystroke does not save the warning text as the original.
        if (!vorher) w->setProperty("wkTooltipVorher", w->toolTip());
        w->setToolTip(zeilen);
        // The tooltip is shown at once only for a visible widget, just below it.
        if (w->isVisible()) QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())), zeilen, w);
    } else if (vorher) {
        w->setToolTip(w->property("wkTooltipVorher").toString());
        QToolTip::hideText();
    }
    return !problem;
}

void Bindung::textPruefen(QWidget* w, const QString& text)
{
    const bool vorher = w->property(MarkeProblem).toBool();
    // On a problem the message is sent every time; the empty message that clears the status text
    // is sent only once, when the problem goes away.
    if (!zeichenPruefen(w, text)) Q_EMIT textProblem(w, db::textNichtSpeicherbar(db::nichtLatin1(text)));
    else if (vorher) Q_EMIT textProblem(w, QString());
}

QLineEdit* Bindung::text(QLineEdit* e, const QString& spalte)
{
    Eintrag& n = neu(e, spalte);
    const QString s = n.spalte;
    // Changes made by code (autocorrection, a cleared input) count like typing.
    connect(e, &QLineEdit::textChanged, this, [this, e, s](const QString& t) {
        if (laedt_) return;
        textPruefen(e, t);
        // Text equal to the stored value, or empty against NULL, is not written, so setting the
        // same text by code does not start an edit.
        if (t == ds_.text(s) || (t.isEmpty() && leer(ds_.wert(s)))) return;
        schreiben(s, leerAlsNull(t));
    });
    n.zeigen = [this, e, s] {
        const QVariant w = ds_.wert(s);
        e->setText(leer(w) ? QString() : ds_.text(s));
        textPruefen(e, e->text());
    };
    n.leeren = [e] { e->clear(); };
    n.text = [e] { return e->text(); };
    return e;
}

QLineEdit* Bindung::zahl(QLineEdit* e, const QString& spalte, int min, int max)
{
    Eintrag& n = neu(e, spalte);
    const QString s = n.spalte;
    e->setValidator(new QIntValidator(min, max, e));
    // The validator lets partial input such as "-" through; toInt fails on it and NULL is written
    // until a number is complete.
    connect(e, &QLineEdit::textChanged, this, [this, s](const QString& t) {
        if (laedt_) return;
        bool ok = false;
        const int z = t.trimmed().toInt(&ok);
        schreiben(s, ok ? QVariant(z) : QVariant());
    });
    n.zeigen = [this, e, s] {
        const QVariant w = ds_.wert(s);
        e->setText(leer(w) ? QString() : QString::number(w.toLongLong()));
    };
    n.leeren = [e] { e->clear(); };
    return e;
}

QPlainTextEdit* Bindung::memo(QPlainTextEdit* e, const QString& spalte)
{
    Eintrag& n = neu(e, spalte);
    const QString s = n.spalte;
    e->setTabChangesFocus(true);
    connect(e, &QPlainTextEdit::textChanged, this, [this, e, s] {
        if (laedt_) return;
        const QString t = e->toPlainText();
        textPruefen(e, t);
        // Only what the user typed: a shown text that equals the stored one is no edit.
        if (t == ds_.text(s) || (t.isEmpty() && leer(ds_.wert(s)))) return;
        schreiben(s, leerAlsNull(t));
    });
    n.zeigen = [this, e, s] {
        e->setPlainText(ds_.text(s));
        textPruefen(e, e->toPlainText());
    };
    n.leeren = [e] { e->clear(); };
    n.text = [e] { return e->toPlainText(); };
    return e;
}

QLineEdit* Bindung::datum(QLineEdit* e, const QString& spalte)
{
    Eintrag& n = neu(e, spalte);
    const QString s = n.spalte;
    e->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    e->setMaxLength(10);
    const auto lesen = [](const QString& t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd.MM.yyyy")); };
    connect(e, &QLineEdit::textChanged, this, [this, e, s, lesen](const QString& t) {
        if (laedt_) return;
        const QDate d = lesen(t);
        // Only an empty text (NULL) or a whole valid date is written; anything else is tinted and
        // left in the field for pruefen to refuse on save.
        const bool ok = t.trimmed().isEmpty() || d.isValid();
        problemFaerben(e, !ok);
        if (!ok) return;   // typed on, or refused by the save
        const QVariant neu = d.isValid() ? QVariant(d) : QVariant();
        // Nothing is written when both the date and its null state match the stored value, so
        // retyping the same date does not start an edit.
        if (ds_.wert(s).toDate() == d && ds_.wert(s).isNull() == neu.isNull()) return;
        schreiben(s, neu);
    });
    n.zeigen = [this, e, s] {
        const QVariant w = ds_.wert(s);
        e->setText(leer(w) ? QString() : w.toDate().toString(QStringLiteral("dd.MM.yyyy")));
        problemFaerben(e, false);
    };
    n.leeren = [e] { e->clear(); };
    // Read by pruefen: empty for no text or a valid date, otherwise a message quoting the trimmed
    // text.
    n.fehler = [e, lesen] {
        const QString t = e->text().trimmed();
        if (t.isEmpty() || lesen(t).isValid()) return QString();
        return QStringLiteral("\u201E%1\u201C ist kein Datum. Bitte gib es als TT.MM.JJJJ ein (zum Beispiel 01.05.1970).").arg(t);
    };
    return e;
}

QCheckBox* Bindung::flag(QCheckBox* c, const QString& spalte)
{
    Eintrag& n = neu(c, spalte);
    const QString s = n.spalte;
    connect(c, &QCheckBox::toggled, this, [this, s](bool an) { schreiben(s, an ? QStringLiteral("T") : QStringLiteral("F")); });
    // Trimmed, so a stored "T " still counts as checked; any other value shows as unchecked.
    n.zeigen = [this, c, s] { c->setChecked(ds_.text(s).trimmed() == QLatin1String("T")); };
    n.leeren = [c] { c->setChecked(false); };
    return c;
}

QComboBox* Bindung::liste(QComboBox* c, const QString& spalte)
{
    Eintrag& n = neu(c, spalte);
    const QString s = n.spalte;
    // activated comes only from user choices, so filling or setting the list by code writes
    // nothing.
    connect(c, &QComboBox::activated, this, [this, c, s](int i) {
        const QVariant v = c->itemData(i);
        schreiben(s, leer(v) ? QVariant() : v);
    });
    n.zeigen = [this, c, s] {
        const QVariant v = ds_.wert(s);
        int i = -1;
        if (!leer(v)) {
            // If the stored value's type differs from the item data, the second lookup tries it
            // again as an int.
            i = c->findData(v);
            if (i < 0) i = c->findData(v.toInt());
        }
        // A value missing from the list falls back to the null entry, and failing that to the
        // first item.
        if (i < 0) {
            for (int k = 0; k < c->count() && i < 0; ++k)
                if (leer(c->itemData(k))) i = k;
        }
        c->setCurrentIndex(qMax(0, i));
    };
    n.leeren = [c] { c->setCurrentIndex(c->count() ? 0 : -1); };
    return c;
}

GradBox* Bindung::grad(GradBox* b, const QString& spalte)
{
    Eintrag& n = neu(b, spalte);
    const QString s = n.spalte;
    connect(b, &GradBox::gradGewaehlt, this, [this, s](int g) { schreiben(s, g > 0 ? QVariant(g) : QVariant()); });
    n.zeigen = [this, b, s] { b->setGrad(int(ds_.zahl(s))); };
    n.leeren = [b] { b->setGrad(0); };
    return b;
}

SprungBox* Bindung::sprung(SprungBox* b, const QString& spalte)
{
    Eintrag& n = neu(b, spalte);
    const QString s = n.spalte;
    connect(b, &SprungBox::sprungGewaehlt, this, [this, s](int g) { schreiben(s, g > 0 ? QVariant(g) : QVariant()); });
    n.zeigen = [this, b, s] { b->setSprung(int(ds_.zahl(s))); };
    n.leeren = [b] { b->setSprung(0); };
    return b;
}

void Bindung::fuellen(QComboBox* c, const QVector<QVariantMap>& zeilen, const QString& schluessel,
                      const std::function<QString(const QVariantMap&)>& text)
{
    // Blocked so clearing and refilling the list sends no change signals.
    const QSignalBlocker sperre(c);
    c->clear();
    c->addItem(QString(), QVariant());
    // The key is looked up upper-cased, so rows must carry upper-case column names.
    for (const QVariantMap& r : zeilen) c->addItem(text(r), r.value(schluessel.toUpper()));
}

void Bindung::anzeigen()
{
    // Maximum lengths are read once, on the first showing after the database is connected. Inputs
    // with a validator (numbers) are skipped, and a failed lookup leaves that input's length as it
    // was.
    if (!laengenGesetzt_ && db::dm1().verbunden()) {
        // The column sizes are known once the database is there.
        laengenGesetzt_ = true;
        for (const Eintrag& e : eintraege_) {
            auto* l = qobject_cast<QLineEdit*>(e.widget.data());
            if (!l || l->validator()) continue;
            try {
                const int max = db::dm1().verbindung().spaltenLaenge(ds_.definition().tabelle, e.spalte);
                if (max > 0) l->setMaxLength(max);
            } catch (const db::DbFehler&) {
            }
        }
    }
    // laedt_ and the per-widget blocker together keep the show and clear callbacks from writing
    // back.
    laedt_ = true;
    const bool an = bearbeitbar();
    for (Eintrag& e : eintraege_) {
        if (!e.widget) continue;
        const QSignalBlocker sperre(e.widget.data());
        // The same test as bearbeitbar() without the read-only flag: a row that exists is shown
        // even on a read-only form.
        if (ds_.aktiv() && (ds_.bearbeitet() || !ds_.leer())) e.zeigen();
        else e.leeren();
        // Text inputs become read-only, every other widget disabled.
        if (auto* l = qobject_cast<QLineEdit*>(e.widget.data())) l->setReadOnly(!an);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(e.widget.data())) m->setReadOnly(!an);
        else e.widget->setEnabled(an);
    }
    laedt_ = false;
}

void Bindung::leeren()
{
    laedt_ = true;
    for (Eintrag& e : eintraege_) {
        if (!e.widget) continue;
        const QSignalBlocker sperre(e.widget.data());
        e.leeren();
    }
    laedt_ = false;
}

void Bindung::setzeNurLesen(bool an)
{
    nurLesen_ = an;
    anzeigen();
}

// Entries are checked in the order they were bound and the first problem is returned; an entry
// with an error check (dates) skips the character check.
QString Bindung::pruefen(QWidget** feld) const
{
    for (const Eintrag& e : eintraege_) {
        if (!e.widget) continue;
        if (e.fehler) {
            const QString f = e.fehler();
            if (f.isEmpty()) continue;
            if (feld) *feld = e.widget;
            return f;
        }
        if (!e.text) continue;
        const QString fremd = db::nichtLatin1(e.text());
        if (fremd.isEmpty()) continue;
        if (feld) *feld = e.widget;
        return db::textNichtSpeicherbar(fremd);
    }
    return {};
}

// ================================================================ FormBasis

FormBasis::FormBasis(db::Datensatz& ds, QWidget* eltern) : QWidget(eltern), ds_(ds), bindung_(new Bindung(ds, this))
{
    // The form area's picture must not show through the fields.
    setAutoFillBackground(true);
    navigator_ = new QWidget(this);
    auto* l = new QHBoxLayout(navigator_);
    l->setContentsMargins(0, 0, 0, 0);
    speichern_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Speichern"), navigator_);
    speichern_->setObjectName(QStringLiteral("NavPost"));
    speichern_->setAccessibleName(QStringLiteral("Speichern"));
    speichern_->setToolTip(QStringLiteral("Änderungen speichern"));
    verwerfen_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Verwerfen"), navigator_);
    verwerfen_->setObjectName(QStringLiteral("NavAbbrechen"));
    verwerfen_->setAccessibleName(QStringLiteral("Verwerfen"));
    verwerfen_->setToolTip(QStringLiteral("Änderungen verwerfen"));
    l->addWidget(speichern_);
    l->addWidget(verwerfen_);
    l->addStretch();
    connect(speichern_, &QPushButton::clicked, this, [this] { speichern(); });
    connect(verwerfen_, &QPushButton::clicked, this, [this] { verwerfen(); });
    // Every state change of the dataset (edit start, post, cancel) updates the two buttons.
    connect(&ds_, &db::Datensatz::zustandWechsel, this, [this] { navigatorAnpassen(); });
    connect(bindung_, &Bindung::geaendert, this, [this] { pflichtfarbenSetzen(); });
    connect(bindung_, &Bindung::textProblem, this, [this](QWidget*, const QString& m) {
        Q_EMIT statusText(1, QString(m).replace(QLatin1Char('\r'), QLatin1Char(' ')));
    });
    // Notices keep the shown record and its status bar text current.
    connect(&db::Aenderungen::instanz(), &db::Aenderungen::geaendert, this, [this](const db::Aenderung& a) {
        fremdeAenderung(a);
        if (!isHidden() && ds_.aktiv() && !ds_.leer() && statusBetroffen(a)) statusMelden();
    });
    navigatorAnpassen();
}

void FormBasis::fremdeAenderung(const db::Aenderung& a)
{
    // Unsaved edits are never overwritten, and the notices caused by this form's own save are
    // ignored through speichert_.
    if (speichert_ || ds_.bearbeitet() || !ds_.aktiv() || ds_.leer()) return;
    if (!a.betrifft(ds_.definition().art)) return;
    // A batch notice (Stapel) applies whatever the id; other notices only when they name the shown
    // record.
    if (a.vorgang != db::Vorgang::Stapel && a.id != id()) return;
    if (a.vorgang == db::Vorgang::Geloescht) ds_.schliessen();
    else ds_.aktualisieren();
    felderAnzeigen();
}

void FormBasis::navigatorAnpassen()
{
    // Both buttons are enabled only while there are unsaved edits on a writable form.
    const bool b = ds_.bearbeitet() && !bindung_->nurLesen();
    speichern_->setEnabled(b);
    verwerfen_->setEnabled(b);
}

bool FormBasis::speichern()
{
    // Nothing to save counts as success, so ausstehendeSpeichern can call it freely.
    if (!ds_.bearbeitet()) return true;
    QWidget* feld = nullptr;
    const QString problem = bindung_->pruefen(&feld);
    if (!problem.isEmpty()) {
        wk::dialoge().fehler(problem);
        if (feld) feld->setFocus();
        return false;
    }
    speichert_ = true;
    try {
        // The form's writes are one unit of work (one step to undo).
        db::Arbeitsschritt schritt;
        // vorSpeichern shows its own message; abschliessen(false) ends the unit of work without
        // committing.
        if (!vorSpeichern()) {
            schritt.abschliessen(false);
            speichert_ = false;
            return false;
        }
        ds_.post();
        schritt.abschliessen();
    } catch (const db::DbFehler& e) {
        // A failed post leaves the dataset in edit, so the user's input stays for correction.
        speichert_ = false;
        wk::dialoge().fehler(e.meldung());
        return false;
    }
    speichert_ = false;
    felderAnzeigen();
    nachSpeichern();
    Q_EMIT gespeichert(id());
    return true;
}

void FormBasis::verwerfen()
{
    const int i = id();
    ds_.abbrechen();
    felderAnzeigen();
    Q_EMIT verworfen(i);
}

bool FormBasis::ausstehendeSpeichern()
{
    if (!ds_.bearbeitet()) return true;
    // The previous flag is restored afterwards, so a nested call cannot clear it early.
    const bool vorher = std::exchange(verlassen_, true);
    const bool ok = speichern();
    verlassen_ = vorher;
    return ok;
}

namespace {
// A button Return presses: not a check or radio box, which Space toggles.
QAbstractButton* knopfMitFokus(const QWidget* form)
{
    auto* k = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    // Check and radio boxes are left out, so Return on them presses the default button instead.
    if (!k || !form->isAncestorOf(k) || qobject_cast<QCheckBox*>(k) || qobject_cast<QRadioButton*>(k)) return nullptr;
    return k;
}

bool druecken(QAbstractButton* k)
{
    // A disabled or hidden button is not pressed, and the key then goes on to QWidget's handler.
    if (!k || !k->isEnabled() || !k->isVisible()) return false;
    k->click();
    return true;
}
} // namespace

QAbstractButton* FormBasis::standardKnopf() const
{
    return speichern_;
}

QAbstractButton* FormBasis::abbruchKnopf() const
{
    // Escape discards only while a new record is being entered; for an existing record it does
    // nothing here.
    return ds_.zustand() == db::Datensatz::Zustand::Einfuegen ? verwerfen_ : nullptr;
}

void FormBasis::keyPressEvent(QKeyEvent* e)
{
    // The keypad modifier is ignored, so the numeric pad's Enter works like Return.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        QAbstractButton* k = knopfMitFokus(this);
        if (druecken(k ? k : standardKnopf())) return e->accept();
    }
    if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier && druecken(abbruchKnopf())) return e->accept();
    QWidget::keyPressEvent(e);
}

void FormBasis::setzeNurLesen(bool an)
{
    bindung_->setzeNurLesen(an);
    navigatorAnpassen();
}

void FormBasis::felderAnzeigen()
{
    bindung_->anzeigen();
    pflichtfarbenSetzen();
    navigatorAnpassen();
    nachAnzeigen();
}

void FormBasis::pflichtfeld(QLineEdit* e, const QColor& farbe)
{
    pflicht_.append({e, farbe});
    connect(e, &QLineEdit::textChanged, this, [this] { pflichtfarbenSetzen(); });
}

void FormBasis::pflichtfarbenSetzen()
{
    for (const Pflicht& p : pflicht_) {
        // Fields marked for unstorable characters keep their problem colour.
        if (!p.e || p.e->property(MarkeProblem).toBool()) continue;
        const QColor f = p.farbe.isValid() ? p.farbe : farbePflichtfeld();
        QPalette pal = p.e->palette();
        // Non-empty fields get the form's own base colour back; blanks alone count as empty.
        pal.setColor(QPalette::Base, p.e->text().trimmed().isEmpty() ? f : palette().color(QPalette::Base));
        p.e->setPalette(pal);
    }
}

} // namespace wk::formular

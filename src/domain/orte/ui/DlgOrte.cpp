#include "domain/orte/ui/DlgOrte.h"

#include "config/Dialoge.h"
#include "db/DM1.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::orte {

using wk::db::dm1;

int fctAusgangspunktSuchen(const QString& text)
{
    if (text.trimmed().isEmpty()) return 0;
    try {
        return dm1()
            .fctSQLWert(QStringLiteral("select id from alporte where osupper(ort)=") + wk::db::sqlText(text.toUpper()),
                        QStringLiteral("ID"))
            .toInt();
    } catch (const wk::db::DbFehler&) {
        return 0;
    }
}

QStringList fctAusgangspunkte()
{
    QStringList r;
    try {
        for (const QVariantMap& z : dm1().fctSQLZeilen(QStringLiteral("select distinct ort from alporte")))
            r << z.value(QStringLiteral("ORT")).toString();
    } catch (const wk::db::DbFehler&) {
    }
    return r;
}

TDLG_Orte::TDLG_Orte(int aktuelleId, QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("DLG_Orte"));
    setWindowTitle(QStringLiteral("Ausgangspunkt"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    l->addLayout(f);
    suche = new QComboBox(this);
    suche->setObjectName(QStringLiteral("Suche"));
    suche->setEditable(true);
    suche->setInsertPolicy(QComboBox::NoInsert);
    suche->lineEdit()->installEventFilter(this);
    f->addRow(QStringLiteral("Name"), suche);
    typ = new QComboBox(this);
    typ->setObjectName(QStringLiteral("TYP"));
    typ->addItem(QString(), QVariant());
    try {
        for (const QVariantMap& z : dm1().fctSQLZeilen(QStringLiteral("select * from ortstypen order by id")))
            typ->addItem(z.value(QStringLiteral("TYP")).toString(), z.value(QStringLiteral("ID")).toInt());
    } catch (const wk::db::DbFehler&) {
    }
    f->addRow(QStringLiteral("Art"), typ);
    hoehe = new QLineEdit(this);
    hoehe->setObjectName(QStringLiteral("H"));
    hoehe->setValidator(new QIntValidator(-999, 9999, hoehe));
    f->addRow(QStringLiteral("Höhe (m)"), hoehe);
    zugang = new QPlainTextEdit(this);
    zugang->setObjectName(QStringLiteral("ZUGANG"));
    f->addRow(QStringLiteral("Zugang"), zugang);
    notiz = new QPlainTextEdit(this);
    notiz->setObjectName(QStringLiteral("NOTIZ"));
    f->addRow(QStringLiteral("Notiz"), notiz);
    zeit = new QLineEdit(this);
    zeit->setObjectName(QStringLiteral("TZ"));
    f->addRow(QStringLiteral("Zeit (Stunden)"), zeit);

    auto* knoepfe = new QDialogButtonBox(this);
    knopfNeu = knoepfe->addButton(QStringLiteral("Neuen Ort anlegen"), QDialogButtonBox::ActionRole);
    knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    l->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &TDLG_Orte::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &TDLG_Orte::reject);
    connect(knopfNeu, &QPushButton::clicked, this, [this] { neuerOrt(); });
    connect(suche, &QComboBox::textActivated, this, [this](const QString& t) { suchen(t); });

    auto& ds = dm1().SetOrte();
    const auto schreiben = [this, &ds](const QString& spalte, const QVariant& w) {
        if (liest_ || !ds.aktiv()) return;
        ds.setzeWert(spalte, w);
    };
    connect(typ, &QComboBox::activated, this, [this, schreiben](int i) { schreiben(QStringLiteral("TYP"), typ->itemData(i)); });
    connect(hoehe, &QLineEdit::textEdited, this, [schreiben](const QString& t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        schreiben(QStringLiteral("H"), ok ? QVariant(n) : QVariant());
    });
    connect(zeit, &QLineEdit::textEdited, this,
            [schreiben](const QString& t) { schreiben(QStringLiteral("TZ"), t.isEmpty() ? QVariant() : QVariant(t)); });
    connect(zugang, &QPlainTextEdit::textChanged, this, [this, schreiben] {
        schreiben(QStringLiteral("ZUGANG"), zugang->toPlainText().isEmpty() ? QVariant() : QVariant(zugang->toPlainText()));
    });
    connect(notiz, &QPlainTextEdit::textChanged, this, [this, schreiben] {
        schreiben(QStringLiteral("NOTIZ"), notiz->toPlainText().isEmpty() ? QVariant() : QVariant(notiz->toPlainText()));
    });

    ds.abbrechen();
    ds.oeffnen(aktuelleId > 0 ? aktuelleId : 0);
    if (aktuelleId > 0 && !ds.leer()) suche->setEditText(ds.text(QStringLiteral("ORT")));
    felderLesen();
}

std::optional<int> TDLG_Orte::fctAuswaehlen(int aktuelleId, QWidget* eltern)
{
    TDLG_Orte dlg(aktuelleId, eltern);
    // OK without any place chooses nothing (a key 0 would point nowhere).
    if (dlg.exec() != QDialog::Accepted || dlg.gewaehlt() <= 0) return std::nullopt;
    return dlg.gewaehlt();
}

bool TDLG_Orte::eventFilter(QObject* o, QEvent* e)
{
    if (o == suche->lineEdit()) {
        if (e->type() == QEvent::FocusIn && !listeGefuellt_) {
            const QString t = suche->currentText();
            suche->clear();
            suche->addItems(fctAusgangspunkte());
            suche->setEditText(t);
            listeGefuellt_ = true;
        } else if (e->type() == QEvent::FocusOut) {
            suchen(suche->currentText());
        }
    }
    return QDialog::eventFilter(o, e);
}

void TDLG_Orte::felderLesen()
{
    liest_ = true;
    auto& ds = dm1().SetOrte();
    const QVariant t = ds.wert(QStringLiteral("TYP"));
    const int i = t.isNull() ? 0 : typ->findData(t.toInt());
    typ->setCurrentIndex(i < 0 ? 0 : i);
    hoehe->setText(ds.wert(QStringLiteral("H")).isNull() ? QString() : ds.text(QStringLiteral("H")));
    zeit->setText(ds.text(QStringLiteral("TZ")));
    zugang->setPlainText(ds.text(QStringLiteral("ZUGANG")));
    notiz->setPlainText(ds.text(QStringLiteral("NOTIZ")));
    liest_ = false;
}

void TDLG_Orte::suchen(const QString& text)
{
    auto& ds = dm1().SetOrte();
    const QString name = text.trimmed();
    if (name.isEmpty()) return;
    // The row already shown: nothing to look up.
    if (ds.aktiv() && !ds.leer() && ds.text(QStringLiteral("ORT")) == name && ds.zustand() != wk::db::Datensatz::Zustand::Einfuegen)
        return;
    if (ds.zustand() == wk::db::Datensatz::Zustand::Einfuegen && ds.text(QStringLiteral("ORT")) == name) return;
    const int id = fctAusgangspunktSuchen(name);
    ds.abbrechen();
    if (id > 0) {
        ds.oeffnen(id);
    } else {
        ds.einfuegen();
        ds.setzeWert(QStringLiteral("ID"), 0);   // the database draws the key
        ds.setzeWert(QStringLiteral("ORT"), name);
    }
    felderLesen();
}

void TDLG_Orte::neuerOrt()
{
    auto& ds = dm1().SetOrte();
    ds.abbrechen();
    ds.einfuegen();
    ds.setzeWert(QStringLiteral("ID"), 0);
    const QString name = suche->currentText().trimmed();
    if (!name.isEmpty() && fctAusgangspunktSuchen(name) == 0) ds.setzeWert(QStringLiteral("ORT"), name);
    felderLesen();
}

void TDLG_Orte::accept()
{
    auto& ds = dm1().SetOrte();
    suchen(suche->currentText());
    if (ds.bearbeitet() && ds.text(QStringLiteral("ORT")).trimmed().isEmpty()) {
        wk::dialoge().warnung(TextOhneName);
        return;
    }
    try {
        ds.post();
        dm1().commitRetaining();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
        return;
    }
    gewaehlt_ = ds.leer() ? 0 : int(ds.zahl(QStringLiteral("ID")));
    QDialog::accept();
}

void TDLG_Orte::reject()
{
    dm1().SetOrte().abbrechen();
    QDialog::reject();
}

} // namespace wk::orte

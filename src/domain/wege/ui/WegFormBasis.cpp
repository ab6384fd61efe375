/*
 * Shared base of the route forms over dm1().SetWege(): save and discard buttons, a "new ascent"
 * and a "delete route" button, and common inputs. Derived forms create these inputs through the
 * *Anlegen helpers and bind them with gemeinsameFelderBinden. zeigen runs vorOeffnen,
 * listenOeffnen, vorAnzeige, opens the dataset and then felderAnzeigen; neuZeigen runs the same
 * steps without opening. wegId_ holds the shown route's key and neuAnlage_ marks an unsaved new
 * route. The two route buttons are enabled only while a saved route is shown.
 */
#include "domain/wege/ui/WegFormBasis.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/wege/Wege.h"
#include "domain/wege/ui/WegFelder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace wk::wege {

using db::dm1;
using wk::formular::Bindung;
using namespace felder;

WegFormBasis::WegFormBasis(QWidget* parent) : FormBasis(dm1().SetWege(), parent)
{
    BtnPost = knopfSpeichern();
    BtnAbbrechen = knopfVerwerfen();
    BtnBegehung = new QPushButton(QStringLiteral("Begehung"), this);
    BtnBegehung->setToolTip(QStringLiteral("Neue Begehung dieses Weges anlegen"));
    BtnBegehung->setAccessibleName(QStringLiteral("Neue Begehung"));
    BtnWeg = new QPushButton(QStringLiteral("Weg"), this);
    BtnWeg->setToolTip(QStringLiteral("Diesen Weg löschen"));
    BtnWeg->setAccessibleName(QStringLiteral("Weg löschen"));
    BtnWeg->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(BtnBegehung, &QPushButton::clicked, this, [this] {
        // A new ascent needs a successful save and a route key above 0.
        if (speichern() && wegId_ > 0) Q_EMIT neueBegehung(wegId_);
    });
    connect(BtnWeg, &QPushButton::clicked, this, [this] { loeschen(); });
    // A new route thrown away leaves no new-route state behind.
    connect(this, &FormBasis::verworfen, this, [this] { neuAnlage_ = false; });
}

bool WegFormBasis::vorSpeichern()
{
    // A name of only whitespace counts as missing; klettersteig() only picks the wording of the
    // warning.
    if (dm1().SetWege().text(QStringLiteral("WEG")).trimmed().isEmpty()) {
        dialoge().warnung(klettersteig() ? QStringLiteral("Bitte gib einen Namen für den Klettersteig ein.")
                                         : QStringLiteral("Bitte gib einen Namen für den Weg ein."));
        return false;
    }
    return true;
}

void WegFormBasis::nachSpeichern()
{
    // Takes the dataset's key after saving, so a newly created route gets its wegId_ and enables
    // the buttons.
    wegId_ = id();
    neuAnlage_ = false;
    knoepfeFreigeben(true);
}

bool WegFormBasis::vorOeffnen()
{
    // Pending edits of the current route are saved first; a failed save stops the opening.
    if (!ausstehendeSpeichern()) return false;
    knoepfeFreigeben(!neuAnlage_);
    return true;
}

void WegFormBasis::knoepfeFreigeben(bool an)
{
    BtnBegehung->setEnabled(an);
    BtnWeg->setEnabled(an);
}

void WegFormBasis::loeschen()
{
    // A pending edit is cancelled so it is not posted during the deletion.
    if (dm1().SetWege().bearbeitet()) dm1().SetWege().abbrechen();
    const int id = wegId_;
    try {
        // False from wegLoeschen leaves the route and the form unchanged.
        if (!wegLoeschen(id, klettersteig())) return;
    } catch (const db::DbFehler& e) {
        // Nothing was deleted: the route stays shown.
        dialoge().fehler(e.meldung());
        return;
    }
    dm1().SetWege().schliessen();
    // Empties the bound inputs so none of them shows the deleted route.
    bindung().leeren();
    wegId_ = 0;
    // Nothing can be made under the deleted route.
    knoepfeFreigeben(false);
    Q_EMIT geloescht(id);
}

void WegFormBasis::namenAnlegen(QWidget* eltern, const QString& nameHinweis)
{
    EditName = new QLineEdit(eltern);
    EditName->setToolTip(nameHinweis);
    EditName->setAccessibleName(QStringLiteral("Name"));
    pflichtfeld(EditName);
    EditName2 = new QLineEdit(eltern);
    EditName2->setToolTip(QStringLiteral("Weitere Namen, landessprachliche Bezeichnung"));
}

void WegFormBasis::bedeutendAnlegen(QWidget* eltern) { CheckB = new QCheckBox(QStringLiteral("bedeutend"), eltern); }

void WegFormBasis::bewertungAnlegen(QWidget* eltern)
{
    BoxQW = new QComboBox(eltern);
    BoxSI = new QComboBox(eltern);
}

void WegFormBasis::texteAnlegen(QWidget* eltern)
{
    MemoBeschreibung = notizfeld(eltern);
    MemoTipp = notizfeld(eltern);
    MemoNotiz = notizfeld(eltern);
}

void WegFormBasis::gemeinsameFelderBinden()
{
    auto& b = bindung();
    b.text(EditName, QStringLiteral("WEG"));
    b.text(EditName2, QStringLiteral("NAME2"));
    b.flag(CheckB, QStringLiteral("B"));
    b.liste(BoxQW, QStringLiteral("QW"));
    b.liste(BoxSI, QStringLiteral("SI"));
    b.memo(MemoBeschreibung, QStringLiteral("BESCHREIBUNG"));
    b.memo(MemoTipp, QStringLiteral("TIPP"));
    b.memo(MemoNotiz, QStringLiteral("NOTIZ"));
}

QHBoxLayout* WegFormBasis::knopfZeile()
{
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnPost);
    knoepfe->addWidget(BtnAbbrechen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(BtnBegehung);
    knoepfe->addWidget(BtnWeg);
    return knoepfe;
}

void WegFormBasis::listenOeffnen()
{
    if (listenOffen_) return;
    listenOffen_ = true;
    Bindung::fuellen(BoxQW, fctNachschlag(Nachschlag::Q), QStringLiteral("ID"),
                     [](const QVariantMap& r) { return (feld(r, "Q") + QLatin1Char(' ') + feld(r, "W_HINT")).trimmed(); });
    Bindung::fuellen(BoxSI, fctNachschlag(Nachschlag::SI), QStringLiteral("ID"),
                     [](const QVariantMap& r) { return (feld(r, "AKZ") + QLatin1Char(' ') + feld(r, "TEXT")).trimmed(); });
}

void WegFormBasis::zeigen(int id)
{
    if (!vorOeffnen()) return;
    listenOeffnen();
    // vorAnzeige runs while wegId_ still holds the previous route's key.
    vorAnzeige(id);
    wegId_ = id;
    dm1().SetWege().oeffnen(id);
    felderAnzeigen();
}

void WegFormBasis::neuZeigen()
{
    neuAnlage_ = true;
    knoepfeFreigeben(false);
    listenOeffnen();
    vorAnzeige(0);
    wegId_ = id();
    felderAnzeigen();
    // A new route starts with the required name.
    EditName->setFocus();
}

} // namespace wk::wege

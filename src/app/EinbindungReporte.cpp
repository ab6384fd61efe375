/*
 * Connects the report, export and summit-list commands to the main window. One report window and
 * one export window are created with the form as parent; menu entries and the tree's context-menu
 * entries call their methods with the session's person or user id. Handlers that build reports are
 * wrapped in sicher, so an exception ends in an error dialog. The message pane gets its own copy
 * and save menu, and the form's steps get a way to load a summit list file.
 */
#include "app/EinbindungReporte.h"

#include "app/FormMain.h"
#include "app/HilfeFenster.h"
#include "app/Menue.h"
#include "config/Dialoge.h"
#include "db/DM1.h"
#include "output/Gipfelliste.h"
#include "output/Reporte.h"
#include "output/ui/FormExport.h"
#include "output/ui/FormReporte.h"
#include "tree/Baum.h"
#include "tree/Filter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QTextEdit>

namespace wk::app {

namespace {

using wk::db::Sitzung;
using wk::output::TForm_Export;
using wk::output::TForm_Reporte;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;
namespace ansicht = wk::tree::ansicht;

const QString HilfeOptionen = QStringLiteral("hilfe_reportoptionen.htm");
const QString HilfeOptionenTitel = QStringLiteral("Hilfe zu den Optionen des Jahresreports");

// Every handler runs at the edge: what fails is told, nothing leaves the slot.
template <class F>
std::function<void()> sicher(F f)
{
    // Catches only exceptions derived from std::exception; the callable is copied into the
    // returned function.
    return [f] {
        try {
            f();
        } catch (const std::exception& e) {
            wk::dialoge().fehler(QStringLiteral("Der Report ist gescheitert: ") + QString::fromLocal8Bit(e.what()));
        }
    };
}

// The report window is closed first; no routes means an info message and no file dialog. The
// suggested name comes from reportDateiname in the user's report folder, and a missing suffix is
// added, so "neu" becomes "neu.rtf".
void neueWegeRtf(TFormMain& f, TForm_Reporte* fenster)
{
    fenster->close();
    int wege = 0;
    const QByteArray inhalt = wk::output::neueWegeRtf(Sitzung::nutzerId, &wege).toLatin1();
    if (wege == 0) {
        wk::dialoge().info(QStringLiteral("Keine markierten Wege."));
        return;
    }
    wk::output::TReport r;
    r.titel = QStringLiteral("Neue Wege");
    const QString ordner = wk::output::reportOrdner(Sitzung::nutzerId);
    QString datei = wk::dialoge().dateiSpeichern(QStringLiteral("Neue Wege"), QDir(ordner).filePath(wk::output::reportDateiname(r, ".rtf")),
                                                 QStringLiteral("RTF Datei (*.rtf)"));
    if (datei.isEmpty()) return;
    if (QFileInfo(datei).suffix().isEmpty()) datei += QStringLiteral(".rtf");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file untouched.
    QSaveFile s(datei);
    if (!s.open(QIODevice::WriteOnly) || s.write(inhalt) != inhalt.size() || !s.commit())
        wk::dialoge().fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(datei, s.errorString()));
}

// datei empty: the file dialog chooses.
void gipfellisteLaden(TBaum& baum, QString datei = {})
{
    if (datei.isEmpty())
        datei = wk::dialoge().dateiOeffnen(QStringLiteral("Gipfelliste laden"), wk::output::reportOrdner(Sitzung::nutzerId),
                                           QStringLiteral("WK VI Gipfelliste (*.tbl)"));
    // Still empty after the dialog means it was cancelled.
    if (datei.isEmpty()) return;
    const wk::output::GipfellisteLaden l = wk::output::fctGipfellisteLaden(datei);
    if (!l.fehler.isEmpty()) {
        wk::dialoge().fehler(l.fehler);
        return;
    }
    // The filter is set only after the file loaded without error; the message then shows the
    // file's info and its summit count.
    wk::tree::pcdFilterSetzen(baum, wk::tree::FilterArt::Gipfelliste);
    wk::dialoge().info(QStringLiteral("Informationen zur Datei:\r") + l.info + QStringLiteral("\r\r%1 Gipfel").arg(l.gipfel));
}

void meldungsbereichMenue(TFormMain& f)
{
    QTextEdit* pane = f.RichEdit1;
    // A form without the pane gets no menu.
    if (!pane) return;
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(pane, &QWidget::customContextMenuRequested, pane, [pane](const QPoint& pos) {
        QMenu m(pane);
        QAction* kopieren = m.addAction(QStringLiteral("Kopieren"), pane, [pane] {
            // Qt puts U+2029 between paragraphs in selectedText, so it is turned into a newline
            // for the clipboard.
            QApplication::clipboard()->setText(pane->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
        });
        kopieren->setObjectName(QStringLiteral("MeldungKopieren"));
        // "Kopieren" is enabled only with a selection; the other two work on the whole text.
        kopieren->setEnabled(pane->textCursor().hasSelection());
        m.addAction(QStringLiteral("Text kopieren"), pane, [pane] { QApplication::clipboard()->setText(pane->toPlainText()); })
            ->setObjectName(QStringLiteral("MeldungTextKopieren"));
        m.addAction(QStringLiteral("Speichern unter ..."), pane, [pane] {
             const QString datei = wk::dialoge().dateiSpeichern(QStringLiteral("Speichern unter"), QString(), QString());
             if (datei.isEmpty()) return;
             QSaveFile s(datei);
             const QByteArray text = pane->toPlainText().toUtf8();
             if (!s.open(QIODevice::WriteOnly) || s.write(text) != text.size() || !s.commit())
                 wk::dialoge().fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(datei, s.errorString()));
         })->setObjectName(QStringLiteral("MeldungSpeichern"));
        // exec blocks until the menu closes, and the menu on the stack is deleted afterwards.
        m.exec(pane->mapToGlobal(pos));
    });
}

} // namespace

void reporteEinbinden(TFormMain& f, TBaum& baum)
{
    auto* fenster = new TForm_Reporte(&f);
    QObject::connect(fenster, &TForm_Reporte::hilfeAngefordert, fenster, [fenster] { hilfeZeigen(fenster, HilfeOptionen, HilfeOptionenTitel); });
    auto* export_ = new TForm_Export(&f);

    f.verbinden(QLatin1String(menue::ReportBegehungenJahr), sicher([&f, fenster] {
        const int jahr = wk::output::jahrWaehlen(&f, Sitzung::personId);
        // A year of 0 or below means no year was chosen, and no report is made.
        if (jahr > 0) fenster->jahresreport(Sitzung::personId, jahr);
    }));
    // The menu passes the user id, 68 and true; the tag context menu passes the tag's id and
    // false.
    f.verbinden(QLatin1String(menue::ReportNeueWege), sicher([fenster] { fenster->zielReport(Sitzung::nutzerId, 68, true); }));
    f.verbinden(QLatin1String(menue::ReportNeueWegeRTF), sicher([&f, fenster] { neueWegeRtf(f, fenster); }));
    f.verbinden(QLatin1String(menue::HilfeJahresreport), [&f] { hilfeZeigen(&f, HilfeOptionen, HilfeOptionenTitel); });
    f.verbinden(QLatin1String(menue::ExportGipfelliste), [export_] { export_->zeigen(0); });
    f.verbinden(QLatin1String(menue::ExportBegehungen), [export_] { export_->zeigen(2); });
    f.verbinden(QLatin1String(menue::FilterGipfelliste), sicher([&baum] { gipfellisteLaden(baum); }));
    // Builds the wrapped handler and calls it at once, so errors from a file opened this way also
    // end in a dialog.
    f.schritte().gipfellisteOeffnen = [&baum](const QString& datei) { sicher([&baum, datei] { gipfellisteLaden(baum, datei); })(); };
    meldungsbereichMenue(f);

    // The report entries of the tree's context menus.
    baum.beimKontextmenue([fenster](QMenu& m, TKnoten* k, int ansichtCode) {
        if (!k) return;
        const auto eintrag = [&m](const QString& text, const char* name, std::function<void()> tun) {
            QAction* a = m.addAction(text, &m, sicher(std::move(tun)));
            a->setObjectName(QString::fromLatin1(name));
        };
        const int id = k->id();
        if (ansichtCode == ansicht::Kalendarisch && k->typ() == typ::Jahr && id > 0)
            eintrag(QStringLiteral("Begehungen des Jahres"), "ReportJahr", [fenster, id] { fenster->jahresreport(Sitzung::personId, id); });
        if (ansichtCode == ansicht::Kalendarisch && k->typ() == typ::Tag) {
            // The date is read when the menu opens and copied into the action.
            const QDate d = k->daten.datum();
            eintrag(QStringLiteral("Klettertag"), "ReportKlettertag", [fenster, d] { fenster->klettertag(Sitzung::personId, d); });
        }
        if (ansichtCode == ansicht::Personen && k->typ() == typ::Person)
            eintrag(QStringLiteral("Report Gemeinsame Begehungen"), "ReportGemeinsameBegehungen",
                    [fenster, id] { fenster->gemeinsameBegehungen(Sitzung::personId, id); });
        if (ansichtCode == ansicht::Geografisch && k->typ() == typ::Gipfel)
            eintrag(QStringLiteral("Tagesplanung"), "ReportTagesplanung", [fenster, id] { fenster->tagesplanung(Sitzung::personId, id); });
        if (ansichtCode == ansicht::Geografisch && k->typ() == typ::Gebiet)
            eintrag(QStringLiteral("** Wege"), "ReportSternchenwege", [fenster, id] { fenster->sternchenwege(Sitzung::personId, id, 2); });
        if (ansichtCode == ansicht::Geografisch && k->typ() == typ::Region)
            eintrag(QStringLiteral("Unbestiegene Gipfel"), "ReportUnbestiegeneGipfel",
                    [fenster, id] { fenster->unbestiegeneGipfel(Sitzung::personId, id); });
        if (ansichtCode == ansicht::Markierungen && k->typ() == typ::Markierungstyp)
            eintrag(QStringLiteral("Report"), "ReportMarkierung", [fenster, id] { fenster->zielReport(Sitzung::nutzerId, id, false); });
    });
}

} // namespace wk::app

#include "config/Fortschritt.h"

#include <QCoreApplication>

namespace wk {

namespace {
StillerFortschritt g_stillerFortschritt;
Fortschritt* g_fortschritt = nullptr;
StillerMeldungsbereich g_stillerBereich;
Meldungsbereich* g_bereich = nullptr;
bool g_abbruch = false;
} // namespace

void StillerFortschritt::zeigenBalken(const QString& text)
{
    sichtbar_ = true;
    text_ = text;
    // Only the position is reset; the maximum stays from before.
    pos_ = 0;
}

void StillerFortschritt::zeigenBeschaeftigt(const QString& text)
{
    sichtbar_ = true;
    // Busy mode keeps the current position.
    text_ = text;
}

void StillerFortschritt::setzeText(const QString& text)
{
    // Text changes while hidden are dropped, as the interface requires.
    if (sichtbar_) text_ = text;
}

void StillerFortschritt::schliessen()
{
    sichtbar_ = false;
    text_.clear();
    // The maximum is kept for the next bar.
    pos_ = 0;
}

Fortschritt& fortschritt() { return g_fortschritt ? *g_fortschritt : g_stillerFortschritt; }
void setzeFortschritt(Fortschritt* f) { g_fortschritt = f; }

bool abbruchAngefordert() { return g_abbruch; }
void setzeAbbruch(bool an) { g_abbruch = an; }

void ereignisseVerarbeiten()
{
    // Without an application object, as in some tests, nothing runs.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

Meldungsbereich& meldungsbereich() { return g_bereich ? *g_bereich : g_stillerBereich; }
void setzeMeldungsbereich(Meldungsbereich* m) { g_bereich = m; }

} // namespace wk

#pragma once
// The progress display that long operations share, the main window's cancel
// flag and its message pane ("Info"). Lower modules report through these; the
// main window installs its real ones at start. Without it (tests, tools) a
// quiet stand-in keeps the values so they can be read back.
//
// The pattern every long operation follows:
//   wk::setzeAbbruch(false);
//   wk::FortschrittSchliesser zu;                 // closes in every way out
//   wk::fortschritt().zeigenBalken("Text");
//   wk::fortschritt().abbruchKnopf(true);
//   wk::fortschritt().setzeMaximum(n);
//   for (...) { ...; wk::fortschritt().setzePosition(i + 1);
//               wk::ereignisseVerarbeiten(); if (wk::abbruchAngefordert()) break; }
#include <QString>
#include <QStringList>

namespace wk {

class Fortschritt {
public:
    virtual ~Fortschritt() = default;
    // Bar mode: bar at 0, patience notice and animation hidden.
    virtual void zeigenBalken(const QString& text = {}) = 0;
    // Busy mode: no bar, patience notice and animation shown.
    virtual void zeigenBeschaeftigt(const QString& text = {}) = 0;
    // Only while the window is shown.
    virtual void setzeText(const QString& text) = 0;
    virtual QString text() const = 0;
    virtual void setzeMaximum(int maximum) = 0;
    virtual void setzePosition(int position) = 0;
    virtual int maximum() const = 0;
    virtual int position() const = 0;
    // Shown only where the operation checks for cancellation.
    virtual void abbruchKnopf(bool sichtbar) = 0;
    // Dots behind the current text; below 1 means 50 ms.
    virtual void punkteStarten(int intervallMs = 50) = 0;
    virtual void schliessen() = 0;
    virtual bool sichtbar() const = 0;
    // The small bar in the status bar, set directly by some operations.
    virtual void statusBalkenMaximum(int maximum) = 0;
    virtual void statusBalkenPosition(int position) = 0;
};

// Keeps the values, shows nothing.
class StillerFortschritt : public Fortschritt {
public:
    void zeigenBalken(const QString& text = {}) override;
    void zeigenBeschaeftigt(const QString& text = {}) override;
    void setzeText(const QString& text) override;
    QString text() const override { return text_; }
    void setzeMaximum(int maximum) override { max_ = maximum; }
    void setzePosition(int position) override { pos_ = position; }
    int maximum() const override { return max_; }
    int position() const override { return pos_; }
    void abbruchKnopf(bool) override {}
    void punkteStarten(int = 50) override {}
    void schliessen() override;
    bool sichtbar() const override { return sichtbar_; }
    void statusBalkenMaximum(int maximum) override { statusMax_ = maximum; }
    void statusBalkenPosition(int position) override { statusPos_ = position; }
    int statusMax_ = 0, statusPos_ = 0;
private:
    QString text_;
    int max_ = 100, pos_ = 0;
    bool sichtbar_ = false;
};

Fortschritt& fortschritt();
void setzeFortschritt(Fortschritt* f);   // nullptr: back to the quiet one; not owned

// The main window's cancel request, set by the progress window's button.
bool abbruchAngefordert();
void setzeAbbruch(bool an);

// Lets pending window messages run (repaint, the cancel button's click).
void ereignisseVerarbeiten();

// Closes the progress display when it goes out of scope.
struct FortschrittSchliesser {
    FortschrittSchliesser() = default;
    FortschrittSchliesser(const FortschrittSchliesser&) = delete;
    FortschrittSchliesser& operator=(const FortschrittSchliesser&) = delete;
    ~FortschrittSchliesser() { fortschritt().schliessen(); }
};

// The message pane of the main window. Parts that report step by step:
//   meldungsbereich().formulareVerbergen(); meldungsbereich().zeigen();
//   meldungsbereich().leeren(); meldungsbereich().zeile("...");
class Meldungsbereich {
public:
    virtual ~Meldungsbereich() = default;
    // Hides every record form (and the pane); keeps the last message first.
    virtual void formulareVerbergen() = 0;
    virtual void zeigen(bool fokus = false) = 0;
    virtual bool sichtbar() const = 0;
    virtual void leeren() = 0;
    virtual void zeile(const QString& text) = 0;     // appends one line
    virtual QStringList zeilen() const = 0;
    // Saves the pane's text to "LetzteMeldung.txt" before it disappears.
    virtual void letzteMeldungBehalten() = 0;
};

// Keeps the lines, shows nothing.
class StillerMeldungsbereich : public Meldungsbereich {
public:
    void formulareVerbergen() override { sichtbar_ = false; }
    void zeigen(bool = false) override { sichtbar_ = true; }
    bool sichtbar() const override { return sichtbar_; }
    void leeren() override { zeilen_.clear(); }
    void zeile(const QString& text) override { zeilen_ << text; }
    QStringList zeilen() const override { return zeilen_; }
    void letzteMeldungBehalten() override {}
private:
    QStringList zeilen_;
    bool sichtbar_ = false;
};

Meldungsbereich& meldungsbereich();
void setzeMeldungsbereich(Meldungsbereich* m);   // nullptr: back to the quiet one; not owned

} // namespace wk

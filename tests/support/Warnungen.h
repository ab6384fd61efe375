#pragma once
// Every Qt warning or critical message during a test fails that test: a
// warning on stderr is a fault. A test that provokes one on purpose names it:
//   wk::test::WarnungErwartet w(QStringLiteral("Unerwarteter Fehler"));
#include <QString>

namespace wk::test {

void warnungenPruefen();   // installs the handler; called by the shared main

class WarnungErwartet {
public:
    explicit WarnungErwartet(const QString& anfang);
    ~WarnungErwartet();
    WarnungErwartet(const WarnungErwartet&) = delete;
    WarnungErwartet& operator=(const WarnungErwartet&) = delete;
    int anzahl() const { return anzahl_; }   // how often it came
    bool nimmt(const QString& text);          // counts a message that starts so

private:
    QString anfang_;
    int anzahl_ = 0;
};

} // namespace wk::test

#pragma once
// The bare SQL beside a measured view: the same statements, prepared once,
// every row fetched and nothing built.
#include "db/DM1.h"
#include "db/Fb.h"

#include <QElapsedTimer>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace wk::bench {

struct Anweisung {
    QString text;
    wk::db::Parameter parameter;
};

// Uhr: start() and nsecsElapsed(), wall clock by default.
template <class Uhr = QElapsedTimer>
class NackteAbfragen {
public:
    // Milliseconds on the clock for the whole list.
    double ms(const std::vector<Anweisung>& liste)
    {
        Uhr t;
        t.start();
        for (const Anweisung& a : liste) {
            auto& q = abfrage(a.text);
            for (const auto& [name, wert] : a.parameter) q.param(name, wert);
            q.oeffnen();
            while (!q.eof()) q.weiter();
            q.schliessen();
        }
        return t.nsecsElapsed() / 1e6;
    }

private:
    wk::db::FbAbfrage& abfrage(const QString& text)
    {
        auto& q = abfragen_[text];
        if (!q) {
            q = std::make_unique<wk::db::FbAbfrage>(wk::db::dm1().verbindung());
            q->setSql(text);
        }
        return *q;
    }
    std::map<QString, std::unique_ptr<wk::db::FbAbfrage>> abfragen_;
};

} // namespace wk::bench

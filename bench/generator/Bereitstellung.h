#pragma once
// What every benchmark on a synthetic logbook does before it measures: make the
// logbook when asked or when it is missing, then open it as the program would,
// with an empty configuration and the logbook's first user logged in.
#include "generator/Logbuch.h"

#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <QTemporaryDir>
#include <functional>

namespace wk::bench {

// Copies the template to pfad and fills it when neu or when pfad is missing;
// nachher writes more on the same connection before the commit. Progress,
// the time taken and errors go to stderr; false on an error.
bool logbuchBereitstellen(const QString& vorlage, const QString& pfad, bool neu, const LogbuchGroesse& g,
                          const std::function<void(wk::db::FbVerbindung&, const Logbuch&)>& nachher = {});

// The session of a benchmark: an empty configuration in a scratch folder and
// the data module; oeffnen() connects and logs the first user in.
class BenchSitzung {
public:
    BenchSitzung();
    ~BenchSitzung();
    BenchSitzung(const BenchSitzung&) = delete;
    BenchSitzung& operator=(const BenchSitzung&) = delete;

    // False (said on stderr) when the logbook does not open or holds no
    // benchmark logbook (no user, or no ascent when mitBegehung).
    bool oeffnen(const QString& pfad, bool mitBegehung = false);

    wk::db::TDM1& dm() { return dm_; }
    const Logbuch& logbuch() const { return lb_; }
    // The scratch folder (the configuration lives there).
    QString ordner() const { return ordner_.path(); }

private:
    QTemporaryDir ordner_;
    wk::Konfiguration konfig_;
    wk::db::TDM1 dm_;
    Logbuch lb_;
};

} // namespace wk::bench

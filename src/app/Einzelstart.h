#pragma once
// One program per logbook: a second start on the same logbook hands its file
// arguments to the running program, which brings its window to the front,
// and ends; no second program reaches for the locked logbook.
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;

namespace wk::app {

class Einzelstart : public QObject {
    Q_OBJECT
public:
    // logbuch: the database path; a local file counts by its real path.
    explicit Einzelstart(const QString& logbuch, QObject* parent = nullptr);
    ~Einzelstart() override;

    // The name of the local socket (a path) for this logbook and user.
    QString name() const { return name_; }

    // True when a program on this logbook took the files (and shows its
    // window); this start then ends. Otherwise this start is the one, and
    // later starts wait until lauschen() is called.
    bool anLaufendesUebergeben(const QStringList& dateien);
    // From now on later starts are answered (aufgerufen).
    bool lauschen();

signals:
    // A later start on this logbook, with its file arguments.
    void aufgerufen(const QStringList& dateien);

private:
    QString name_;
    std::unique_ptr<QLockFile> sperre_;
    QLocalServer* server_ = nullptr;
};

} // namespace wk::app

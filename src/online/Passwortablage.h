#pragma once
// Where the password of the online account is kept. The desktop's keyring
// (through QtKeychain) when there is one; the logbook may be shared by
// several people on one computer or a server, so it never holds the
// password itself. Without a keyring the password is kept for this run only
// (SpeicherAblage) and the logbook gets a salted one-way hash of it, which
// shows nobody the password.
#include <QHash>
#include <QString>
#include <optional>

namespace wk::online {

class Passwortablage {
public:
    virtual ~Passwortablage() = default;
    // false: nothing was stored (no keyring, or it refused).
    virtual bool speichern(const QString& schluessel, const QString& passwort) = 0;
    virtual std::optional<QString> lesen(const QString& schluessel) = 0;
    virtual void loeschen(const QString& schluessel) = 0;
};

// The desktop's keyring; every call waits for its answer (it may ask the user
// to unlock it; at most two minutes).
class SchluesselbundAblage : public Passwortablage {
public:
    bool speichern(const QString& schluessel, const QString& passwort) override;
    std::optional<QString> lesen(const QString& schluessel) override;
    void loeschen(const QString& schluessel) override;
};

// Kept in this process only, gone when the program ends.
class SpeicherAblage : public Passwortablage {
public:
    bool speichern(const QString& schluessel, const QString& passwort) override;
    std::optional<QString> lesen(const QString& schluessel) override;
    void loeschen(const QString& schluessel) override;

private:
    QHash<QString, QString> werte_;
};

// The keyring in use (the desktop's unless set; nullptr: back to it). Not owned.
Passwortablage& schluesselbund();
void setzeSchluesselbund(Passwortablage* a);
// The store of this run for when the keyring refuses.
SpeicherAblage& sitzungsablage();

// "pbkdf2$<salt>$<hash>" (base64): what the logbook keeps without a keyring.
QString passwortPruefwert(const QString& passwort);
bool passwortPasst(const QString& passwort, const QString& pruefwert);

} // namespace wk::online

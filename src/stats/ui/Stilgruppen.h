#pragma once
// The groups of the user's own ascent styles for the grade pyramid: a table
// (style, text, group) that can stand in any window, and a small dialog around
// it. Saving writes the settings (Stil<id>@Stilgruppen@Pyramide@Statistik).
#include "stats/Statistik.h"

#include <QDialog>
#include <QTableWidget>

namespace wk::stats {

class TStilgruppenTabelle : public QTableWidget {
    Q_OBJECT
public:
    explicit TStilgruppenTabelle(QWidget* eltern = nullptr);
    // Shows the styles with the groups stored for them.
    void laden(const QVector<EigenerStil>& stile);
    // The group chosen in row i (Keine: automatic).
    Stilgruppe gruppe(int zeile) const;
    void setzeGruppe(int zeile, Stilgruppe g);
    // Writes every row's group into the settings.
    void speichern() const;

private:
    QVector<EigenerStil> stile_;
};

class TDLG_Stilgruppen : public QDialog {
    Q_OBJECT
public:
    TDLG_Stilgruppen(const QVector<EigenerStil>& stile, QWidget* eltern = nullptr);
    TStilgruppenTabelle* tabelle() const { return tabelle_; }

private:
    TStilgruppenTabelle* tabelle_ = nullptr;
};

} // namespace wk::stats

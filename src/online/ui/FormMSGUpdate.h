/*
 * A modal dialog holding a read-only text of the check's lines and two labels for the database and
 * program versions; zeigen shows it in a single call.
 */
#pragma once
// TForm_MSGUpdate: the result of the online update check.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wk::online {

class TForm_MSGUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TForm_MSGUpdate(QWidget* eltern = nullptr);
    void setzen(const QStringList& liste, const QString& dbVersion, const QString& programmVersion);
    static void zeigen(const QStringList& liste, const QString& dbVersion, const QString& programmVersion, QWidget* eltern);

    QPlainTextEdit* Memo = nullptr;
    QLabel* LabelDB = nullptr;
    QLabel* LabelProgramm = nullptr;
    QPushButton* ButtonOK = nullptr;
};

} // namespace wk::online

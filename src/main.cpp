#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel l(QStringLiteral("Wandkladde VI"));
    l.resize(400, 200);
    l.show();
    return app.exec();
}

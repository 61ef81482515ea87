// The baseline of the start probe (start_probe.py): a bare Qt main window of
// the program's size with the title given, shown until it is closed.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bare"));
    window.resize(1600, 1000);
    window.show();
    return app.exec();
}

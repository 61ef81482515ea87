// The baseline of the start probe (start_probe.py): a bare Qt main window of
// the program's size with the title given, shown until it is closed; a
// width and height after the title give it another size (the start
// centre's, for a first start).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bare"));
    window.resize(argc > 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 1600,
                  argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1000);
    window.show();
    return app.exec();
}

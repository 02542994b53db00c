// Crash reporter entry point; the report window comes with the crash handler.
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}

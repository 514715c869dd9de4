// The program: the game's one window, the event loop, and the exit status.
#include <exception>

#include <QApplication>
#include <QMessageBox>

#include "FmMain_.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    try {
        InitApplication();
        // On main's stack, never deleted on close: a close during a think must not free the window
        // under the engine.
        TFmMain window;
        if (!window.TableCreated())
            return 1;
        window.show();
        application.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), QString::fromLocal8Bit(error.what()));
    }
    return 0;
}

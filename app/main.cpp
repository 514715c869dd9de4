// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The program: its command line, the display, the application, the game's one window with the
// platform's mends, the event loop, and the exit status.
#include <cstdio>
#include <exception>
#include <vector>

#include <QMessageBox>

#include "AccessibilityBridge.h"
#include "Application.h"
#include "DisplayCheck.h"
#include "FmMain_.h"
#include "Language.h"
#include "Mends.h"
#include "TeardownLimit.h"
#include "command_line.h"
#include "exit_status.h"

int main(int argc, char *argv[])
{
    LoadTranslation();
    TCommandLine commandLine = ReadCommandLine(argc, argv);
    if (commandLine.status)
        return *commandLine.status;
    // Qt keeps argc and argv for the application's life, and takes its options out of them.
    std::vector<char *> qtArgv;
    for (QByteArray &argument : commandLine.qtArguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(commandLine.qtArguments.size());

    KeepAccessibilityBridgeOn();
    TDisplayCheck displayCheck;
    TApplication application(qtArgc, qtArgv.data());
    displayCheck.Opened();
    InstallTranslation();
    // Destroyed before the application object, whose teardown it limits.
    TTeardownLimit teardown;
    // Under Wayland the window is matched to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVELLO_APP_ID));
    try {
        InitApplication();
        // On main's stack, never deleted on close: a close during a think must not free the window
        // under the engine.
        TFmMain window;
        if (!window.TableCreated()) {
            std::fputs(
                TranslatedForTerminal("CommandLine", "tavello : pas assez de mémoire pour la table de transposition\n")
                    .constData(),
                stderr);
            teardown.status = exit_status::FAILED;
            return teardown.status;
        }
        window.show();
        const TPlatformMends mends(window);
        application.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), QString::fromLocal8Bit(error.what()));
        // The box is the person's notice; the status is the caller's.
        teardown.status = exit_status::FAILED;
        return teardown.status;
    }
    return 0;
}

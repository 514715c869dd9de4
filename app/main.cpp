// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The program: its two informational options, the game's one window, the event loop, and the exit status.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMessageBox>

#include "Application.h"
#include "FmMain_.h"
#include "quote.h"

namespace {

constexpr int EXIT_NO_TABLE = 1;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr char HELP_TEXT[] =
    "Utilisation : tavello [-h | --help] [-v | --version] [options de Qt]\n"
    "Quatre en ligne contre la machine, dans une fenêtre.\n"
    "\n"
    "Options :\n"
    "  -h, --help     affiche cette aide et quitte\n"
    "  -v, --version  affiche la version et quitte\n"
    "\n"
    "Les options de Qt (-platform, -style, ...) sont acceptées ; tout autre argument est refusé.\n";
constexpr char VERSION_TEXT[] = "tavello " TAVELLO_FULL_VERSION "\n";

// Standard output may be a full disk or a closed pipe: say so rather than end as if all was written.
int Print(const char *text)
{
    errno = 0;
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tavello : impossible d'écrire la réponse : %s\n",
                     errno != 0 ? std::strerror(errno) : "erreur d'écriture");
        return EXIT_WRITE_FAILED;
    }
    return 0;
}

// -h and -v, answered before the window system is reached, so that they work with no display.
// Returns the exit status when one of them was given.
std::optional<int> AnswerInformationOptions(int argc, char *argv[])
{
    int scratchArgc = argc;
    const QCoreApplication scratch(scratchArgc, argv);
    QCommandLineParser parser;
    // Qt's own single-dash options (-reverse, -style ...) are words, not bundles of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({help, version});
    // Other arguments are errors only once the application has taken Qt's options out.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help))
        return Print(HELP_TEXT);
    if (parser.isSet(version))
        return Print(VERSION_TEXT);
    return std::nullopt;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = AnswerInformationOptions(argc, argv))
        return *status;
    TApplication application(argc, argv);
    // Under Wayland the window is matched to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVELLO_APP_ID));
    if (argc > 1) {
        std::fprintf(stderr, "tavello : argument inconnu %s (tavello --help donne les options)\n",
                     QuoteArgument(argv[1]).c_str());
        return EXIT_USAGE;
    }
    try {
        InitApplication();
        // On main's stack, never deleted on close: a close during a think must not free the window
        // under the engine.
        TFmMain window;
        if (!window.TableCreated()) {
            std::fprintf(stderr, "tavello : pas assez de mémoire pour la table de transposition\n");
            return EXIT_NO_TABLE;
        }
        window.show();
        application.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), QString::fromLocal8Bit(error.what()));
    }
    return 0;
}

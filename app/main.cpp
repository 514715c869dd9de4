// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The program: its command line, the game's one window, the event loop, and the exit status.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStringList>

#include "Application.h"
#include "FmMain_.h"
#include "quote.h"

namespace {

constexpr int EXIT_NO_TABLE = 1;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int EXIT_START_UP_FAILED = 1;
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

struct QtOption {
    std::string_view name;
    bool takesValue;
};

// Qt's own options, as Qt 6.4 documents them for QGuiApplication and QApplication: Qt has no call
// that lists them. -dialogs and -fontengine belong to other platforms and are passed on all the same.
constexpr QtOption QT_OPTIONS[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},  {"display", true},
    {"geometry", true},      {"dialogs", true},
    {"fontengine", true},
};

constexpr std::string_view HELP_NAMES[] = {"h", "help"};
constexpr std::string_view VERSION_NAMES[] = {"v", "version"};

const QtOption *FindQtOption(std::string_view name)
{
    for (const QtOption &option : QT_OPTIONS) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

bool IsInformationOption(std::string_view name)
{
    for (const std::span<const std::string_view> names : {std::span(HELP_NAMES), std::span(VERSION_NAMES)}) {
        for (const std::string_view known : names) {
            if (known == name)
                return true;
        }
    }
    return false;
}

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QStringList Names(std::span<const std::string_view> names)
{
    QStringList list;
    for (const std::string_view name : names)
        list << Latin1(name);
    return list;
}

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

enum class Refusal { Unknown, UnexpectedValue, MissingValue };

// The first argument that the parser refuses and why, by the parser's own rules: its error text
// is in English and names no argument for a word that is not an option.
void ReportRefused(int argc, char *argv[])
{
    int index = argc - 1;
    Refusal refusal = Refusal::Unknown;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            index = i;
            break;
        }
        const std::string_view option = word.substr(0, word.find('='));
        const std::string_view name = option.substr(option.starts_with("--") ? 2 : 1);
        const bool hasValue = option.size() < word.size();
        const QtOption *qtOption = FindQtOption(name);
        if (qtOption == nullptr && !IsInformationOption(name)) {
            index = i;
            break;
        }
        const bool takesValue = qtOption != nullptr && qtOption->takesValue;
        if (hasValue && !takesValue) {
            index = i;
            refusal = Refusal::UnexpectedValue;
            break;
        }
        if (takesValue && !hasValue && ++i == argc) {
            index = argc - 1;
            refusal = Refusal::MissingValue;
            break;
        }
    }
    const std::string_view refused = argv[index];
    switch (refusal) {
    case Refusal::Unknown:
        std::fprintf(stderr, "tavello : argument inconnu %s (tavello --help donne les options)\n",
                     QuoteArgument(refused).c_str());
        break;
    case Refusal::UnexpectedValue:
        std::fprintf(stderr, "tavello : l'option %s ne prend pas de valeur (tavello --help donne les options)\n",
                     QuoteArgument(refused.substr(0, refused.find('='))).c_str());
        break;
    case Refusal::MissingValue:
        std::fprintf(stderr, "tavello : l'option %s demande une valeur (tavello --help donne les options)\n",
                     QuoteArgument(refused).c_str());
        break;
    }
}

// What the command line asks for: an answer and its exit status, or the game with Qt's options,
// each written as -name [value], the form Qt reads for all of them.
struct TCommandLine {
    std::optional<int> status;
    std::vector<QByteArray> qtArguments;
};

// Read before any Qt application object exists: -h and -v need no display, their answer goes to
// the standard output the program was given, and a refused argument is told the same way with or
// without a display.
TCommandLine ReadCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // Qt's single-dash options (-reverse, -style ...) are words, not bundles of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(Names(HELP_NAMES));
    const QCommandLineOption version(Names(VERSION_NAMES));
    parser.addOptions({help, version});
    for (const QtOption &option : QT_OPTIONS) {
        const QString name = Latin1(option.name);
        parser.addOption(option.takesValue ? QCommandLineOption(name, QString(), QStringLiteral("valeur"))
                                           : QCommandLineOption(name));
    }
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        ReportRefused(argc, argv);
        return {EXIT_USAGE, {}};
    }
    if (parser.isSet(help))
        return {Print(HELP_TEXT), {}};
    if (parser.isSet(version))
        return {Print(VERSION_TEXT), {}};

    TCommandLine commandLine;
    commandLine.qtArguments.push_back(QByteArray(argv[0]));
    // The names come in the order given, once per use; each use takes the next of its values.
    std::map<QString, qsizetype> used;
    for (const QString &name : parser.optionNames()) {
        commandLine.qtArguments.push_back("-" + name.toLatin1());
        if (FindQtOption(name.toStdString())->takesValue)
            commandLine.qtArguments.push_back(parser.values(name).at(used[name]++).toLocal8Bit());
    }
    return commandLine;
}

}  // namespace

int main(int argc, char *argv[])
{
    TCommandLine commandLine = ReadCommandLine(argc, argv);
    if (commandLine.status)
        return *commandLine.status;
    // Qt keeps argc and argv for the application's life, and takes its options out of them.
    std::vector<char *> qtArgv;
    for (QByteArray &argument : commandLine.qtArguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(commandLine.qtArguments.size());
    // Qt reads the desktop's accessibility status only at its start: with its bridge kept on, a
    // screen reader started after the game still finds it. Whoever set the variable is obeyed.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    TApplication application(qtArgc, qtArgv.data());
    // Under Wayland the window is matched to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVELLO_APP_ID));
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
        // The box is the person's notice; the status is the caller's.
        return EXIT_START_UP_FAILED;
    }
    return 0;
}

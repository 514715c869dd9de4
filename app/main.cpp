// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The program: its command line, the game's one window, the event loop, and the exit status.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStringList>

#include "Application.h"
#include "CloseOnTerm.h"
#include "FmMain_.h"
#include "Language.h"
#include "StrayKeys.h"
#include "WindowGone.h"
#include "quote.h"

namespace {

constexpr int EXIT_NO_TABLE = 1;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int EXIT_START_UP_FAILED = 1;
constexpr int EXIT_NO_DISPLAY = 1;
constexpr int EXIT_USAGE = 2;

constexpr char HELP_TEXT[] =
    QT_TRANSLATE_NOOP("CommandLine",
                      "Utilisation : tavello [-h | --help] [-v | --version] [options de Qt]\n"
                      "Quatre en ligne contre la machine, dans une fenêtre.\n"
                      "\n"
                      "Options :\n"
                      "  -h, --help     affiche cette aide et quitte\n"
                      "  -v, --version  affiche la version et quitte\n"
                      "\n"
                      "Les options de Qt (-platform, -style, ...) sont acceptées ; tout autre argument est refusé.\n");
constexpr char VERSION_TEXT[] = "tavello " TAVELLO_FULL_VERSION "\n";

struct QtOption {
    std::string_view name;
    bool takesValue;
};

// Qt's own options, as Qt 6.4 documents them for QGuiApplication and QApplication, with those its
// X11 platform reads (-display to -visual, and -geometry, -title and -icon, which it takes for
// -qwindow...): Qt has no call that lists them. -dialogs and -fontengine belong to other platforms
// and are passed on all the same.
constexpr QtOption QT_OPTIONS[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},  {"testability", false},
    {"display", true},       {"name", true},
    {"nograb", false},       {"dograb", false},
    {"visual", true},        {"geometry", true},
    {"title", true},         {"icon", true},
    {"dialogs", true},       {"fontengine", true},
};

bool TakesValue(const QString &name)
{
    for (const QtOption &option : QT_OPTIONS)
        if (name == QLatin1StringView(option.name.data(), qsizetype(option.name.size())))
            return option.takesValue;
    return false;
}

constexpr std::string_view HELP_NAMES[] = {"h", "help"};
constexpr std::string_view VERSION_NAMES[] = {"v", "version"};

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
        const int error = errno;
        std::fputs(Translated("CommandLine", "tavello : impossible d'écrire la réponse : %1\n")
                       .arg(error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                       : Translated("CommandLine", "erreur d'écriture"))
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return EXIT_WRITE_FAILED;
    }
    return 0;
}

// The program's options and Qt's, read with Qt's single-dash words (-reverse, -style ...) as words,
// not bundles of one-letter options.
struct TParser {
    QCommandLineParser parser;
    QCommandLineOption help{Names(HELP_NAMES)};
    QCommandLineOption version{Names(VERSION_NAMES)};

    TParser()
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version});
        for (const QtOption &option : QT_OPTIONS) {
            const QString name = Latin1(option.name);
            parser.addOption(option.takesValue ? QCommandLineOption(name, QString(), QStringLiteral("valeur"))
                                               : QCommandLineOption(name));
        }
    }

    bool Accepts(const QStringList &arguments)
    {
        return parser.parse(arguments) && parser.positionalArguments().isEmpty();
    }
};

// Tells the first argument refused and why. The parser's own error text is in English and names no
// argument for a word that is not an option, so the words are given to it one more at a time: the
// first that it refuses is the one. A last option that lacks its value may yet take the next word.
void ReportRefused(const QStringList &arguments, char *argv[])
{
    TParser reader;
    for (qsizetype count = 2; count <= arguments.size(); ++count) {
        if (reader.Accepts(arguments.first(count)))
            continue;
        const std::string_view refused = argv[count - 1];
        const bool unknown =
            !reader.parser.unknownOptionNames().isEmpty() || !reader.parser.positionalArguments().isEmpty();
        if (unknown) {
            std::fputs(Translated("CommandLine", "tavello : argument inconnu %1 (tavello --help donne les options)\n")
                           .arg(QString::fromUtf8(QuoteArgument(refused)))
                           .toLocal8Bit()
                           .constData(),
                       stderr);
            return;
        }
        // An option written with a value that it does not take.
        if (refused.find('=') != std::string_view::npos) {
            std::fputs(Translated("CommandLine",
                                  "tavello : l'option %1 ne prend pas de valeur (tavello --help donne les options)\n")
                           .arg(QString::fromUtf8(QuoteArgument(refused.substr(0, refused.find('=')))))
                           .toLocal8Bit()
                           .constData(),
                       stderr);
            return;
        }
        if (count == arguments.size()) {
            std::fputs(Translated("CommandLine",
                                  "tavello : l'option %1 demande une valeur (tavello --help donne les options)\n")
                           .arg(QString::fromUtf8(QuoteArgument(refused)))
                           .toLocal8Bit()
                           .constData(),
                       stderr);
            return;
        }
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
    TParser reader;
    if (!reader.Accepts(arguments)) {
        ReportRefused(arguments, argv);
        return {EXIT_USAGE, {}};
    }
    const QCommandLineParser &parser = reader.parser;
    if (parser.isSet(reader.help))
        return {Print(TranslatedForTerminal("CommandLine", HELP_TEXT).constData()), {}};
    if (parser.isSet(reader.version))
        return {Print(VERSION_TEXT), {}};

    TCommandLine commandLine;
    commandLine.qtArguments.push_back(QByteArray(argv[0]));
    // The names come in the order given, once per use; each use takes the next of its values.
    std::map<QString, qsizetype> used;
    for (const QString &name : parser.optionNames()) {
        commandLine.qtArguments.push_back("-" + name.toLatin1());
        // Qt 6.8 and later warn when a flag is asked for its values.
        if (TakesValue(name))
            commandLine.qtArguments.push_back(parser.values(name).at(used[name]++).toLocal8Bit());
    }
    return commandLine;
}

// Qt ends the process (qFatal) when no platform can be opened: no X server at DISPLAY, no Wayland
// compositor at WAYLAND_DISPLAY, or a -platform it has no plugin for. Whatever the cause, Qt has
// decided by then, so the program answers that fatal message rather than guessing beforehand; Qt's
// own lines of the attempt, in English and advising a reinstall, are held back and dropped.
namespace display_check {

struct THeldMessage {
    QtMsgType type;
    const char *file, *function, *category;  // Qt's, static
    int line;
    QString text;
};
QtMessageHandler qtHandler = nullptr;
std::vector<THeldMessage> held;

void HoldOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs(TranslatedForTerminal("CommandLine",
                                         "tavello : aucun affichage n'a pu être ouvert : ni un serveur X (DISPLAY), "
                                         "ni un compositeur Wayland (WAYLAND_DISPLAY)\n")
                       .constData(),
                   stderr);
        std::_Exit(EXIT_NO_DISPLAY);
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

void Start() { qtHandler = qInstallMessageHandler(HoldOrEnd); }

// The platform is open: Qt's lines go out as they would have, and later ones straight away.
void End()
{
    qInstallMessageHandler(qtHandler);
    for (const THeldMessage &message : held)
        qtHandler(message.type, QMessageLogContext(message.file, message.line, message.function, message.category),
                  message.text);
    held.clear();
}

}  // namespace display_check

// Qt 6.4's Wayland client can deadlock at its teardown, joining its event thread while that thread
// waits for a read that will never come: the window is gone but the process lives on. By then
// nothing is left to save, so a teardown that outlasts this ends the process with its status.
constexpr auto TEARDOWN_LIMIT = std::chrono::seconds(3);

struct TTeardownLimit {
    int status = 0;
    ~TTeardownLimit()
    {
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            return;
        std::thread([status = status] {
            std::this_thread::sleep_for(TEARDOWN_LIMIT);
            std::fflush(nullptr);
            std::_Exit(status);
        }).detach();
    }
};

}  // namespace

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
    // Qt reads the desktop's accessibility status only at its start: with its bridge kept on, a
    // screen reader started after the game still finds it. Whoever set the variable is obeyed.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    display_check::Start();
    TApplication application(qtArgc, qtArgv.data());
    display_check::End();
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
            teardown.status = EXIT_NO_TABLE;
            return EXIT_NO_TABLE;
        }
        window.show();
        const TWindowGone gone(&window);
        const TStrayKeys strayKeys(&window);
        const TCloseOnTerm term(&window);
        application.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), QString::fromLocal8Bit(error.what()));
        // The box is the person's notice; the status is the caller's.
        teardown.status = EXIT_START_UP_FAILED;
        return EXIT_START_UP_FAILED;
    }
    return 0;
}

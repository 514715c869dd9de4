// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string_view>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "Language.h"
#include "exit_status.h"
#include "quote.h"

namespace {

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
        return exit_status::FAILED;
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

}  // namespace

TCommandLine ReadCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TParser reader;
    if (!reader.Accepts(arguments)) {
        ReportRefused(arguments, argv);
        return {exit_status::USAGE, {}};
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "DisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "Language.h"
#include "exit_status.h"
#include "quote.h"

namespace {

// Holds Qt's messages while the platform opens, then either replays them or puts one line on
// stderr in their place. HoldOrEnd queues all but a fatal message in `held`; on a fatal one,
// MissingPlatform searches that queue for the plugin warning, which decides the line printed.
// Opened ends the holding, called directly or by the destructor.
struct THeldMessage {
    QtMsgType type;
    const char *file, *function, *category;  // Qt's, static
    int line;
    QString text;
};
std::vector<THeldMessage> held;

// The warning Qt gives before its fatal message when it has no plugin for the platform asked for,
// with the platform's name between the first pair of double quotes.
constexpr char NO_PLUGIN_PREFIX[] = "Could not find the Qt platform plugin \"";

std::optional<std::string> MissingPlatform()
{
    for (const THeldMessage &message : held) {
        if (message.text.startsWith(QLatin1String(NO_PLUGIN_PREFIX))) {
            // sizeof counts the closing null, hence the - 1: the rest starts just after the
            // opening quote, and `abc" in` gives abc. Without a closing quote, indexOf gives -1
            // and left keeps the whole rest.
            const QString rest = message.text.mid(qsizetype(sizeof NO_PLUGIN_PREFIX - 1));
            return rest.left(rest.indexOf(QLatin1Char('"'))).toStdString();
        }
    }
    return std::nullopt;
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        held.push_back({type, context.file, context.function, context.category, context.line, text});
        return;
    }
    if (const std::optional<std::string> platform = MissingPlatform()) {
        std::fputs(Translated("CommandLine",
                              "tavello : Qt n'a pas de module pour la plateforme %1 (-platform, QT_QPA_PLATFORM)\n")
                       .arg(QString::fromUtf8(QuoteArgument(*platform)))
                       .toLocal8Bit()
                       .constData(),
                   stderr);
    } else {
        std::fputs(TranslatedForTerminal("CommandLine",
                                         "tavello : aucun affichage n'a pu être ouvert : ni un serveur X (DISPLAY), "
                                         "ni un compositeur Wayland (WAYLAND_DISPLAY)\n")
                       .constData(),
                   stderr);
    }
    // Ends here without running destructors or exit handlers; if the handler returned, Qt would
    // abort the process.
    std::_Exit(exit_status::FAILED);
}

}  // namespace

TDisplayCheck::TDisplayCheck() : qtHandler(qInstallMessageHandler(HoldOrEnd)) {}

TDisplayCheck::~TDisplayCheck() { Opened(); }

void TDisplayCheck::Opened()
{
    if (opened) {
        return;
    }
    opened = true;
    // Put back before the replay, so that a message arriving meanwhile goes straight out instead
    // of growing `held` during the loop.
    qInstallMessageHandler(qtHandler);
    for (const THeldMessage &message : held) {
        qtHandler(message.type, QMessageLogContext(message.file, message.line, message.function, message.category),
                  message.text);
    }
    held.clear();
}

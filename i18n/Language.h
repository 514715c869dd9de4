// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The language of the program's texts. They are written in French, which needs no catalogue; a
// person whose first language with a catalogue is another (English) reads them in that one.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

// Reads the catalogue of the first of `languages` (as QLocale::uiLanguages gives them) that has
// one; French has an empty one, so that French first keeps the program French. Needs no
// application object, so that the command line is answered in the same language. Returns the
// language loaded ("en", "fr"), or an empty string when none of `languages` has a catalogue.
QString LoadTranslation(const QStringList &languages = QLocale::system().uiLanguages());

// Hands the loaded catalogue to the application object, for tr() and QCoreApplication::translate.
void InstallTranslation();

// `source` of `context` in the loaded language, with or without an application object.
QString Translated(const char *context, const char *source);
// The same, encoded for the terminal.
QByteArray TranslatedForTerminal(const char *context, const char *source);

// A text of the engine's report (its best line, its statistics) with its caption in the loaded
// language; the engine writes them in French, without Qt.
QString ShownEngineText(const char *text);

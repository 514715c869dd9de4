// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The program's command line: its own options, -h and -v, answered here, and Qt's, passed on.
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>

// What the command line asks for: an answer and its exit status, or the game with Qt's options,
// each written as -name [value], the form Qt reads for all of them.
struct TCommandLine {
    std::optional<int> status;
    std::vector<QByteArray> qtArguments;
};

// Read before any Qt application object exists: -h and -v need no display, their answer goes to
// the standard output the program was given, and a refused argument is told the same way with or
// without a display.
TCommandLine ReadCommandLine(int argc, char *argv[]);

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// What the board says to a screen reader, sentence by sentence; columns are counted from 0 here
// and named from 1.
#pragma once

#include <cstdint>

#include <QString>

QString FullColumnSentence(int column);
QString NewGameSentence(bool personRed);
QString PersonMoveSentence(int column);
QString MachineMoveSentence(int column);
// `colour`: the winner's; `personWon`: whether that is the person's.
QString WinSentence(std::uint8_t colour, bool personWon);
QString DrawSentence();

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Speech.h"

#include "engine.h"

// Builds the French sentences for a game's moves and results, each from its arguments alone, with
// no state kept. Column indices become spoken numbers by adding 1, so 0 is said as 1 and 6 as 7.
QString FullColumnSentence(int column) { return QStringLiteral("Colonne %1 pleine.").arg(column + 1); }

QString NewGameSentence(bool personRed)
{
    return personRed ? QStringLiteral("Nouvelle partie : vous avez les rouges, à vous de jouer.")
                     : QStringLiteral("Nouvelle partie : vous avez les jaunes, la machine commence.");
}

QString PersonMoveSentence(int column)
{
    return QStringLiteral("Vous jouez en colonne %1. La machine réfléchit.").arg(column + 1);
}

QString MachineMoveSentence(int column)
{
    return QStringLiteral("La machine joue en colonne %1, à vous.").arg(column + 1);
}

QString WinSentence(std::uint8_t colour, bool personWon)
{
    // Both texts go in with one arg() call, %1 the colour and %2 the winner. Any colour but RED is
    // named yellow.
    return QStringLiteral("%1 gagne : %2.")
        .arg(colour == RED ? QStringLiteral("Rouge") : QStringLiteral("Jaune"),
             personWon ? QStringLiteral("vous avez gagné") : QStringLiteral("la machine a gagné"));
}

QString DrawSentence() { return QStringLiteral("Plateau plein : partie nulle."); }

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board's news queue: what a screen reader is told of the game, and when. While the host lacks
// the keyboard focus (a menu, a box), the news waits until it has it back.
#pragma once

#include <cstdint>

#include <QStringList>

#include "engine.h"

class QWidget;
class TBoard;
class TBoardAccessible;

class TBoardNews {
public:
    TBoardNews(const TBoard &board, TBoardAccessible &accessible, const QWidget *host);

    // Tells a screen reader of the stones that came or went, moves its focus to the chosen place
    // when that changed, and then says `news`, when not empty.
    void Tell(const QString &news = QString());
    // Keeps `news` to be said once the host has the focus back, after the box about to open.
    void TellOnReturn(const QString &news);
    // The host has the keyboard focus back: AnnounceAgain, called from a later pass of events,
    // puts the reader back on the chosen place and says the news kept meanwhile, unless a Tell
    // has done so by then.
    void FocusReturned();
    void AnnounceAgain();

private:
    // Tells the screen reader of the cells whose stone came or went since it was last told: it
    // keeps the names it has read until then.
    void TellChangedCells();
    bool ReaderIsOn(int column, int row) const;
    void FocusChosenPlace();
    void SayKeptNews();
    bool HostFocused() const;

    const TBoard &board;
    TBoardAccessible &accessible;
    const QWidget *host;
    // The place the reader's focus was last moved to, as column and row; none at first.
    int toldColumn = -1;
    int toldRow = 0;
    bool focusRereadPending = false;
    QStringList keptNews;
    std::uint8_t toldCells[CELLS + 1];  // the board as the screen reader was last told of it
};

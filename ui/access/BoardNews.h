// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board's news queue: what a screen reader is told of the game, and when. While the host lacks
// the keyboard focus (a menu, a box), the news waits until it has it back.
#pragma once

#include <cstdint>

#include <QStringList>
#include <QTimer>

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
    // The person's stone, the machine to answer: as Tell, but the chosen column's new name waits for
    // the reply's Tell to be heard, or for the focus to leave the column. A reader that speaks the
    // focused column's name changes (Orca 48) then reads the column once a move, after the reply.
    void TellPersonStone(const QString &news);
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
    void TellNews(const QString &news, bool holdChosenColumn);
    void TellChangedCells(bool holdChosenColumn = false);
    void TellHeldColumn();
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
    int heldColumn = -1;  // the column whose name change waits, or none
    // About the time espeak takes over the machine's reply at Orca's default rate (1.75 s): a
    // name change told sooner would cut it off.
    static constexpr int HELD_COLUMN_AFTER_NEWS_MS = 2000;
    QTimer heldColumnRelease;
    QStringList keptNews;
    std::uint8_t toldCells[CELLS + 1];  // the board as the screen reader was last told of it
};

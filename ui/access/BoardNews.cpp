// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "BoardNews.h"

#include <QWidget>

#include <cstring>

#include "Board.h"
#include "BoardAccessible.h"

TBoardNews::TBoardNews(const TBoard &shown, TBoardAccessible &objects, const QWidget *paintedOn)
    : board(shown), accessible(objects), host(paintedOn)
{
    std::memcpy(toldCells, board.Cells(), sizeof toldCells);
    heldColumnRelease.setSingleShot(true);
    heldColumnRelease.setInterval(HELD_COLUMN_AFTER_NEWS_MS);
    heldColumnRelease.callOnTimeout([this] { TellHeldColumn(); });
}

bool TBoardNews::HostFocused() const { return host != nullptr && host->hasFocus(); }

void TBoardNews::Tell(const QString &news) { TellNews(news, false); }

void TBoardNews::TellPersonStone(const QString &news) { TellNews(news, true); }

void TBoardNews::TellNews(const QString &news, bool holdChosenColumn)
{
    TellChangedCells(holdChosenColumn);
    if (!news.isEmpty()) {
        keptNews << news;
    }
    if (!HostFocused()) {
        if (!holdChosenColumn) {
            TellHeldColumn();
        }
        return;
    }
    // The chosen place is told now: a re-reading on its way would repeat it. A focus that leaves
    // the held column lets it go after the focus event; staying, it is let go once the news has
    // been heard, so that a reader that reads it (Orca 48) says the reply first and then the column.
    focusRereadPending = false;
    FocusChosenPlace();
    SayKeptNews();
    if (!holdChosenColumn && heldColumn >= 0) {
        heldColumnRelease.start();
    }
}

void TBoardNews::TellOnReturn(const QString &news)
{
    TellChangedCells();
    TellHeldColumn();
    keptNews << news;
}

void TBoardNews::FocusReturned()
{
    focusRereadPending = true;
    // The reader was elsewhere: the chosen place is news to it, even unchanged.
    toldColumn = -1;
}

void TBoardNews::AnnounceAgain()
{
    if (!focusRereadPending) {
        return;
    }
    focusRereadPending = false;
    TellChangedCells();
    TellHeldColumn();
    FocusChosenPlace();
    SayKeptNews();
}

void TBoardNews::SayKeptNews()
{
    if (!keptNews.isEmpty()) {
        // Said as one: each would cut off the one before.
        accessible.Say(keptNews.join(QLatin1Char(' ')));
        keptNews.clear();
    }
}

void TBoardNews::FocusChosenPlace()
{
    if (toldColumn == board.ChosenColumn() && toldRow == board.ChosenRow()) {
        return;
    }
    toldColumn = board.ChosenColumn();
    toldRow = board.ChosenRow();
    Send(accessible.Place(toldColumn, toldRow), QAccessible::Focus);
    // Away from the held column, or down into its cells: its name change is no longer read aloud.
    if (heldColumn >= 0 && !(heldColumn == toldColumn && toldRow == 0)) {
        TellHeldColumn();
    }
}

void TBoardNews::TellHeldColumn()
{
    heldColumnRelease.stop();
    if (heldColumn >= 0) {
        Send(accessible.Place(heldColumn, 0), QAccessible::NameChanged);
        heldColumn = -1;
    }
}

void TBoardNews::TellChangedCells(bool holdChosenColumn)
{
    const std::uint8_t *cells = board.Cells();
    for (int n = 1; n <= CELLS; ++n) {
        if (toldCells[n] == cells[n]) {
            continue;
        }
        toldCells[n] = cells[n];
        const int column = ColumnOfCell(n);
        Send(accessible.Place(column, RowOfCell(n) + 1), QAccessible::NameChanged);
        // A held column is told once, when it is let go.
        if (column == heldColumn || (holdChosenColumn && column == board.ChosenColumn() && board.ChosenRow() == 0)) {
            heldColumn = column;
        } else {
            Send(accessible.Place(column, 0), QAccessible::NameChanged);
        }
    }
}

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
}

bool TBoardNews::HostFocused() const { return host != nullptr && host->hasFocus(); }

void TBoardNews::Tell(const QString &news)
{
    TellChangedCells();
    if (!news.isEmpty()) {
        keptNews << news;
    }
    if (!HostFocused()) {
        return;
    }
    // The chosen place is told now: a re-reading on its way would repeat it.
    focusRereadPending = false;
    FocusChosenPlace();
    SayKeptNews();
}

void TBoardNews::TellOnReturn(const QString &news)
{
    TellChangedCells();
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
}

bool TBoardNews::ReaderIsOn(int column, int row) const
{
    return HostFocused() && column == toldColumn && row == toldRow;
}

void TBoardNews::TellChangedCells()
{
    const std::uint8_t *cells = board.Cells();
    bool readerPlaceChanged = false;
    for (int n = 1; n <= CELLS; ++n) {
        if (toldCells[n] == cells[n]) {
            continue;
        }
        toldCells[n] = cells[n];
        const int column = ColumnOfCell(n);
        for (const int row : {RowOfCell(n) + 1, 0}) {
            if (ReaderIsOn(column, row)) {
                readerPlaceChanged = true;
            } else {
                Send(accessible.Place(column, row), QAccessible::NameChanged);
            }
        }
    }
    // The place the reader is on is focused again instead: both Orcas say nothing then, and read
    // its new name when asked (where-am-I). Renamed, it would be read aloud by Orca 48, the column
    // with all its stones, on top of the move's own news.
    if (readerPlaceChanged) {
        Send(accessible.Place(toldColumn, toldRow), QAccessible::Focus);
    }
}

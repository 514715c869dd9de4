// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board, painted on the window's client area rather than a control of its own: its picture,
// which column a press falls in, and the place in it that the keys have chosen.
#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include "engine.h"

class QPainter;

class TBoard {
public:
    // Where the column numbers stand below the board, in client pixels.
    static constexpr int DIGITS_TOP = 345;
    // The column chosen with Left and Right at the start of every game: the middle one.
    static constexpr int FIRST_CHOSEN_COLUMN = 3;

    // `shown`: the board it shows, CELLS + 1 entries numbered as in the engine, read at each paint
    // and each question of a screen reader.
    explicit TBoard(const std::uint8_t *shown) : cells(shown) {}
    TBoard(const TBoard &) = delete;
    TBoard &operator=(const TBoard &) = delete;

    const std::uint8_t *Cells() const { return cells; }

    // The board as its cells hold it, the column numbers in `font` and `digitColour`; nothing else.
    void Paint(QPainter &painter, const QFont &font, const QColor &digitColour);
    // What a paint covers: the board with its grid and the column numbers.
    static QRect Area();
    // The column (0 to 6) under a press at `at`, or -1 outside the board.
    static int ColumnAt(const QPoint &at);
    // The 50-pixel square of a cell (1 to 42).
    static QRect CellRect(int cell);

    // The column that Left, Right and Return act on, and where in it a screen reader is: 0 on
    // the column itself, 1 to 6 on its cell of that row, counted from the bottom.
    int ChosenColumn() const { return chosenColumn; }
    int ChosenRow() const { return chosenRow; }
    // A column chosen, by any means, puts the reader on the column itself.
    void ChooseColumn(int column)
    {
        chosenColumn = column;
        chosenRow = 0;
    }
    void ChooseRow(int row) { chosenRow = row; }
    // From the keyboard's first use on, the chosen column's number is painted as selected.
    void MarkChosenColumn() { chosenColumnMarked = true; }

private:
    const std::uint8_t *cells;
    int chosenColumn = FIRST_CHOSEN_COLUMN;
    int chosenRow = 0;
    bool chosenColumnMarked = false;
    // The column numbers' pen, chosen once for the text colour, font and device pixel ratio it was
    // last painted with.
    struct DigitPen {
        QColor wanted;
        QFont font;
        qreal ratio = 0;
        QColor pen;
    };
    DigitPen digitPen;
    // The stones, drawn once for the device pixel ratio they were last painted at.
    QImage redStone;
    QImage yellowStone;
    qreal stoneRatio = 0;
};

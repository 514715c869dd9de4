// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board, painted on the window's client area rather than a control of its own: its picture,
// which column a press falls in, and what a screen reader finds there (the table "Plateau", its
// 42 cells, and the news spoken as focus moves from cell to cell).
#pragma once

#include <cstdint>

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "engine.h"

class QPainter;
class TBoardTable;

// What a key press does on the board.
struct TBoardKey {
    enum Action { None, Left, Right, PlayChosen, PlayColumn };
    Action action = None;
    int column = -1;  // the column (0 to 6) that PlayColumn plays
};

// Left and Right move the chosen column, Return, Enter and Space play it, and the digits 1 to 7
// of the top row and of the keypad play their column, as do on a French keyboard the unshifted
// top row & é " ' ( - è. With Ctrl, Alt or Meta no key is the board's; with Shift only the digits
// are, Shift being how a French keyboard types them.
TBoardKey BoardKeyOf(int key, Qt::KeyboardModifiers modifiers);

class TBoard {
public:
    // Where the column numbers stand below the board, in client pixels.
    static constexpr int DIGITS_TOP = 345;
    // The column chosen with Left and Right at the start of every game: the middle one.
    static constexpr int FIRST_CHOSEN_COLUMN = 3;

    // `shown`: the board it shows, CELLS + 1 entries numbered as in the engine, read at each paint
    // and each question of a screen reader. `paintedOn`: the widget it is painted on, which places
    // its accessible table on the screen and among its own children; none, for a picture only.
    TBoard(const std::uint8_t *shown, QWidget *paintedOn);
    ~TBoard();
    TBoard(const TBoard &) = delete;
    TBoard &operator=(const TBoard &) = delete;

    // The board as its cells hold it, the column numbers in `font` and `digitColour`; nothing else.
    void Paint(QPainter &painter, const QFont &font, const QColor &digitColour);
    // What a paint covers: the board with its grid and the column numbers.
    static QRect Area();
    // The column (0 to 6) under a press at `at`, or -1 outside the board.
    static int ColumnAt(const QPoint &at);
    // The 50-pixel square of a cell (1 to 42).
    static QRect CellRect(int cell);

    // The lowest free cell of `column`, or its top cell when the column is full.
    int ColumnCell(int column) const;
    bool Full() const;

    // The column that Left, Right and Return act on.
    int ChosenColumn() const { return chosenColumn; }
    void ChooseColumn(int column) { chosenColumn = column; }

    // The table "Plateau"; the cells are its children, each made once.
    QAccessibleInterface *Table() const;
    // The interface of the host widget, with the table after the widget's own children.
    QAccessibleInterface *NewHostInterface() const;

    // Moves the screen reader's focus to `cell` and says `sentence` there, as the cell's
    // description until the next news at that cell or the stone's going; a sentence that is not
    // empty also becomes the table's, to be read again later.
    void Announce(int cell, const QString &sentence);
    // The same without telling the screen reader, before the window is shown.
    void SetFocusedCell(int cell, const QString &sentence);
    // The host has the keyboard focus back: AnnounceAgain, called from a later pass of events,
    // tells the focused cell again unless news has come or is on its way by then.
    void FocusReturned() { focusRereadPending = true; }
    // News is on its way from a later pass of events (a new game's, told at the opening think's
    // first pause): until it comes, the focus is not put back on the last game's cell.
    void ExpectNews() { newsExpected = true; }
    void AnnounceAgain();

private:
    friend class TBoardTable;
    friend class TBoardCell;

    const std::uint8_t *cells;
    QWidget *host;
    int chosenColumn = FIRST_CHOSEN_COLUMN;
    // Tells the screen reader of the cells whose stone came or went since it was last told: it
    // keeps the names and descriptions it has read until then. A cell emptied loses its news.
    void TellChangedCells();

    int focusedCell;
    bool focusRereadPending = false;
    bool newsExpected = false;
    // The cells' descriptions: each the news last told there, which a screen reader may ask for
    // only once the game has gone on.
    QString sentences[CELLS + 1];
    QString latestSentence;             // the table's description
    std::uint8_t toldCells[CELLS + 1];  // the board as the screen reader was last told of it
    QAccessible::Id tableId = 0;
    TBoardTable *table = nullptr;
    // The stones, drawn once for the device pixel ratio they were last painted at.
    QImage redStone;
    QImage yellowStone;
    qreal stoneRatio = 0;
};

// The window's client area, below the menu bar: the board is painted on it, its presses are the
// person's moves, and it holds the keyboard focus for the board's keys, which it leaves to the
// window.
class TClientArea : public QWidget {
    Q_OBJECT

public:
    // `cells`: the board it shows, as for TBoard.
    TClientArea(QWidget *parent, const std::uint8_t *cells);

    TBoard board;

signals:
    void Painting(QPainter &painter);
    void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;  // a double click's second press comes here too
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

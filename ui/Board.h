// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board, painted on the window's client area rather than a control of its own: its picture,
// which column a press falls in, and what a screen reader finds there: the list "Plateau" of its
// 7 columns, each with its 6 cells, and the news of the game.
#pragma once

#include <array>
#include <cstdint>

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "engine.h"

class QPainter;
class TBoardReader;

// What a key press does on the board.
struct TBoardKey {
    enum Action { None, Left, Right, Up, Down, PlayChosen, PlayColumn, ReadThinking };
    Action action = None;
    int column = -1;  // the column (0 to 6) that PlayColumn plays
};

// Left and Right move the chosen column, Return, Enter and Space play it, and the digits 1 to 7
// of the top row and of the keypad play their column, as do on a French keyboard the unshifted
// top row & é " ' ( - è. With Ctrl, Alt or Meta no key is the board's; with Shift only the digits
// are, Shift being how a French keyboard types them. Up and Down go through the chosen column's
// cells, and R reads the machine's latest thinking.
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
    bool ChosenColumnMarked() const { return chosenColumnMarked; }

    // The objects that carry the news, each in turn: as many as a screen reader may have yet to read.
    static constexpr int NEWS_OBJECTS = 8;
    using NewsIds = std::array<QAccessible::Id, NEWS_OBJECTS>;

    // The list "Plateau": its 7 columns, each made once with its cells.
    QAccessibleInterface *List() const;
    // The object whose appearance a screen reader announces that carries the latest news.
    QAccessibleInterface *News() const;
    // The interface of the host widget, with the list and the news after the widget's own children.
    QAccessibleInterface *NewHostInterface() const;

    // Tells a screen reader of the stones that came or went, moves its focus to the chosen place
    // when that changed, and then says `news`, when not empty. While the host lacks the keyboard
    // focus (a menu, a box), all that waits until it has it back.
    void Tell(const QString &news = QString());
    // Keeps `news` to be said once the host has the focus back, after the box about to open.
    void TellOnReturn(const QString &news);
    // The host has the keyboard focus back: AnnounceAgain, called from a later pass of events,
    // puts the reader back on the chosen place and says the news kept meanwhile, unless a Tell
    // has done so by then.
    void FocusReturned();
    void AnnounceAgain();
    // The latest news said or kept.
    const QString &LatestNews() const { return latestNews; }

private:
    friend class TBoardReader;

    const std::uint8_t *cells;
    QWidget *host;
    int chosenColumn = FIRST_CHOSEN_COLUMN;
    int chosenRow = 0;
    bool chosenColumnMarked = false;
    // Tells the screen reader of the cells whose stone came or went since it was last told: it
    // keeps the names it has read until then.
    void TellChangedCells();
    void FocusChosenPlace();
    void Say(const QString &news);
    void SayKeptNews();

    // The place the reader's focus was last moved to, as column and row; none at first.
    int toldColumn = -1;
    int toldRow = 0;
    bool focusRereadPending = false;
    QStringList keptNews;
    QString latestNews;
    std::uint8_t toldCells[CELLS + 1];  // the board as the screen reader was last told of it
    TBoardReader *reader = nullptr;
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

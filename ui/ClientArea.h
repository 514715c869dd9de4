// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The window's client area, below the menu bar: the board is painted on it, its presses are the
// person's moves, and it holds the keyboard focus for the board's keys, which it leaves to the
// window. A screen reader finds the board among its children and hears the board's news from it.
#pragma once

#include <cstdint>

#include <QWidget>

#include "Board.h"
#include "BoardAccessible.h"
#include "BoardNews.h"

class TClientArea : public QWidget {
    Q_OBJECT

public:
    // `cells`: the board it shows, as for TBoard.
    TClientArea(QWidget *parent, const std::uint8_t *cells);

    TBoard board;
    TBoardAccessible accessible{board, this};
    TBoardNews news{board, accessible, this};

signals:
    void Painting(QPainter &painter);
    void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;  // a double click's second press comes here too
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
